// The machine's template: its name, the template data made from a machine, and the command values
// of command outputs resolved against their templates.

#include "documents/FsmDoc.h"

#include "documents/FillableTemplate.h"
#include "model/services/AppServices.h"
#include "model/types/DictTypes.h"
#include "model/dict/IdName.h"
#include "model/dict/OutName.h"
#include "model/services/Template.h"

std::string CFsmDoc::GetTemplateName() const {
    return GetIdDictRef().GetTemplateName();
}

// Null when the machine has no template name, so no lookup is made with an empty one.
ITemplate* CFsmDoc::GetTemplateDoc() const {
    const std::string name = GetTemplateName();
    return name.empty() ? nullptr : FindTemplateByName(name);
}

// Returns 1 even for a null template, so the result does not tell whether anything was filled.
// States and prefix are copied whether or not a command input exists.
int CFsmDoc::FillTemplate(IFillableTemplate* pTemplate) {
    if (pTemplate == nullptr)
        return 1;
    pTemplate->MarkMadeFromMachine();
    const CIdDict& ids = GetIdDictRef();
    for (WORD position = 0; position < ids.GetCount(); ++position) {
        const auto* id = dynamic_cast<const CIdName*>(ids.GetAtSorted(position));
        if (id != nullptr && id->GetType() == TYPE_CMD_IN) {
            // Only the first command input in sorted order supplies commands. The dictionary is
            // walked by position but the template is given the slot, hence the conversion.
            pTemplate->BuildCommandsFromInputs(m_dicts->GetInputDict(), ids.GetSlotAt(position));
            break;
        }
    }
    pTemplate->CopyStatesFrom(m_dicts->GetStateDict());
    pTemplate->SetTemplatePrefix(GetPrefix());
    return 1;
}

// Replaces an output's command value by the slot that holds this command in the template: value 7
// found in slot 2 becomes 2. Afterwards the number is a slot, so a second run would compare slots
// with command values. Outputs without an object, template or match keep their value.
int CFsmDoc::ResolveTemplateCommands() {
    const CIdDict& ids = GetIdDictRef();
    CIODict& outputs = m_dicts->GetOutputDict();
    for (WORD position = 0; position < outputs.GetCount(); ++position) {
        auto* name = dynamic_cast<COutName*>(outputs.GetAtSorted(position));
        if (name == nullptr || name->GetIdSlot() == kNoSlot)
            continue;
        const CIdName* id = ids.GetIdAt(name->GetIdSlot());
        if (id == nullptr || id->GetType() != TYPE_CMD_OUT || id->GetDescription().empty())
            continue;
        const ITemplate* pTemplate = FindTemplateByName(id->GetDescription());
        if (pTemplate == nullptr)
            continue;
        const CDict& commands = pTemplate->GetCommands();
        for (WORD slot = 0; slot < commands.GetSlotCount(); ++slot) {
            // Slots can be empty, so each is tested first; the lowest matching slot wins.
            if (commands.GetAt(slot) != nullptr && pTemplate->GetCommandValue(slot) == name->GetValue()) {
                name->SetValue(slot);
                break;
            }
        }
    }
    return 1;
}
