// The name and object lists of the .iod file, and the own commands that the .h file enumerates too.

#include "generators/FsmBuild.h"

#include "generators/BuildStrings.h"
#include "generators/BuildText.h"
#include "model/dict/AllDict.h"
#include "model/services/AppServices.h"
#include "model/types/DictTypes.h"
#include "model/dict/FsmName.h"
#include "model/services/FsmViewServices.h"
#include "model/dict/IdName.h"
#include "model/services/Template.h"
#include "model/dict/TmplCmdName.h"
#include "model/messages/Warning.h"
#include "platform/core/File.h"

namespace {
// The columns that a continuation line of a name on machine objects leaves blank.
const char* const kContinuation = "    \t                              \t";

// Both command directions are written as the one type TYPE_CMD; other types pass through
// unchanged.
WORD TypeInObjectList(WORD type) {
    return type == TYPE_CMD_IN || type == TYPE_CMD_OUT ? WORD{TYPE_CMD} : type;
}
} // namespace

// Asks for the view at most once, before or after the warning as the caller chooses. The
// dictionary dialog comes after the warning in both cases, and without a view the warning is all
// the user gets.
void CFsmBuild::ReportEntry(UINT messageId, const std::string& insert1, const std::string& insert2,
                            WORD dictKind, WORD row, WORD column, bool viewBeforeWarning) {
    const std::string text = FormatString2(GetBuildString(messageId), insert1, insert2);
    IFsmView* view = nullptr;
    if (viewBeforeWarning && m_machine.errorView)
        view = m_machine.errorView();
    ShowWarning(text);
    if (!viewBeforeWarning && m_machine.errorView)
        view = m_machine.errorView();
    if (view != nullptr)
        view->EditDictionary(dictKind, row, column);
}

// Goes from the pair's object to the template named by its description, then looks up the pair's
// value there as a state id. The slot must hold a name, since it is used unchecked; WriteInputList
// skips empty slots before calling.
WORD CFsmBuild::ResolveMachinePair(WORD inputSlot, WORD pairIndex) {
    const CInputDict& inputs = m_machine.pDicts->GetInputDict();
    const CInputName* name = inputs.GetInputAt(inputSlot);
    const WORD objectSlot = name->GetIdSlotAt(pairIndex);
    const CIdName* object = Ids().GetIdAt(objectSlot);
    // A missing object is reported by the same message as an empty description, so its name falls
    // back to an empty text here.
    const std::string objectName = object != nullptr ? object->GetName() : std::string();
    const WORD objectRow = Ids().GetSortedPos(objectSlot);
    if (object == nullptr || object->GetDescription().empty()) {
        ReportEntry(IDS_BUILD_NO_DESCRIPTION, objectName, {}, DICT_ID, objectRow, 0xFFFF, false);
        return 0;
    }
    const ITemplate* tmpl = FindTemplateByName(object->GetDescription());
    if (tmpl == nullptr) {
        ReportEntry(IDS_BUILD_VFSM_TEMPLATE_MISSING, object->GetDescription(), objectName, DICT_ID, objectRow,
                    0xFFFF, true);
        return 0;
    }
    const WORD position = tmpl->FindStateById(name->GetValueAt(pairIndex));
    if (position == kNoSlot) {
        ReportEntry(IDS_BUILD_BAD_STATE_VALUE, name->GetName(), {}, DICT_INPUT,
                    inputs.GetListRow(inputSlot, pairIndex), 121, true);
        return 0;
    }
    // Adding 1 keeps 0 free as the failure result: a state at sorted position 4 returns 5, and the
    // one at position 0 returns 1.
    return static_cast<WORD>(position + 1);
}

BOOL CFsmBuild::WriteObjectList(CTextOutput& out) {
    out << "\nB  #\tName    - Object List -\t\tType\tDescription\n";
    const CIdDict& ids = Ids();
    // The list starts over with one empty entry, so the first object written lands at index 1 and
    // a second call does not append to old names.
    m_objectNames.assign(1, std::string());
    for (WORD position = 0; position < ids.GetCount(); ++position) {
        const CIdName* object = ids.GetIdAt(ids.GetSlotAt(position));
        if (object == nullptr)
            continue;
        out << StrPrintf("%4d\t%-25s\t%4d\t", position + 1, object->GetName().c_str(),
                         TypeInObjectList(object->GetType()))
            << object->GetDescription() << "\n";
        m_objectNames.push_back(RemoveBlanks(object->GetName()));
    }
    return TRUE;
}

// A plain name takes one line with its stored value. A name on machine objects takes one line for
// each pair, with the value resolved to a state number. The first pair that cannot be resolved
// ends the list with FALSE, after ResolveMachinePair has told the user.
BOOL CFsmBuild::WriteInputList(CTextOutput& out) {
    out << "\nI  #\tName    - VI List -      \t  B#  \tValue\tInit\n";
    const CInputDict& inputs = m_machine.pDicts->GetInputDict();
    const char* prefix = m_machine.prefix.c_str();
    for (WORD position = 0; position < inputs.GetCount(); ++position) {
        const WORD slot = inputs.GetSlotAt(position);
        const CInputName* name = inputs.GetInputAt(slot);
        if (name == nullptr)
            continue;
        // The entry at position 0 is written as a plain name with object number 0, whatever its
        // class. A machine name without pairs is also treated as plain, so pair 0 is resolved only
        // where it exists.
        const auto* fsmName = position > 0 ? dynamic_cast<const CFsmName*>(name) : nullptr;
        if (fsmName != nullptr && fsmName->GetPairCount() == 0)
            fsmName = nullptr;
        const WORD objectNumber = position == 0 ? WORD{0} : ObjectNumber(name->GetIdSlotAt(0));

        WORD value = name->GetValueAt(0);
        if (fsmName != nullptr && (value = ResolveMachinePair(slot, 0)) == 0)
            return FALSE;
        // The negation mark is part of the value column, which is why the value is formatted as
        // text: a negated 5 becomes "~5".
        const std::string valueText = (name->GetNegated() ? "~" : "") + std::to_string(value);
        out << StrPrintf("%4d\t%sI_%-25s\t%4d\t%4s\t%4d\n", position + 1, prefix, name->GetName().c_str(),
                         objectNumber, valueText.c_str(), name->GetInit() ? 1 : 0);
        if (fsmName == nullptr)
            continue;

        // Pair 0 is already on the name's own line. With states 2 and 5 on object 3 and state 1 on
        // object 4, the lines show 3 and 2, then a blank and 5, then 4 and 1.
        for (WORD pair = 1; pair < fsmName->GetPairCount(); ++pair) {
            const WORD pairValue = ResolveMachinePair(slot, pair);
            if (pairValue == 0)
                return FALSE;
            out << kContinuation;
            if (fsmName->IsFirstPairOfObject(pair))
                out << StrPrintf("%4d", ObjectNumber(fsmName->GetPairObject(pair)));
            else
                out << "    ";
            out << StrPrintf("\t%5d\n", pairValue);
        }
    }
    return TRUE;
}

// Lines are numbered by sorted position + 1, so a skipped entry leaves a gap and the later names
// keep their numbers.
BOOL CFsmBuild::WriteOutputList(CTextOutput& out) {
    out << "\nO  #\tName    - VO List -      \t  B#  \tValue\n";
    const CIODict& outputs = m_machine.pDicts->GetOutputDict();
    const char* prefix = m_machine.prefix.c_str();
    for (WORD position = 0; position < outputs.GetCount(); ++position) {
        const auto* name = dynamic_cast<const COutName*>(outputs.GetAtSorted(position));
        if (name == nullptr)
            continue;
        const WORD objectSlot = name->GetIdSlot();
        WORD value = name->GetValue();
        const CIdName* object = Ids().GetIdAt(objectSlot);
        // For a command object with a description, the stored value is an index into the
        // template's commands and not the number to write. If the stored value is 3 and the
        // command at index 3 has the value 17, the line shows 17. Other outputs write the stored
        // value as it is.
        if (object != nullptr && object->GetType() == TYPE_CMD_OUT && !object->GetDescription().empty()) {
            const ITemplate* tmpl = FindTemplateByName(object->GetDescription());
            if (tmpl == nullptr) {
                ReportEntry(IDS_BUILD_CMD_TEMPLATE_MISSING, object->GetDescription(), object->GetName(),
                            DICT_ID, Ids().GetSortedPos(objectSlot), 0xFFFF, true);
                return FALSE;
            }
            // The cast gives null both for an index without an entry and for an entry of another
            // class, so one check covers both.
            const auto* command = dynamic_cast<const CTmplCmdName*>(tmpl->GetCommands().GetAt(value));
            if (command == nullptr) {
                ReportEntry(IDS_BUILD_BAD_COMMAND_VALUE, name->GetName(), {}, DICT_OUTPUT, position, 121,
                            true);
                return FALSE;
            }
            value = command->GetValue();
        }
        out << StrPrintf("%4d\t%sO_%-25s\t%4d\t%5d\n", position + 1, prefix, name->GetName().c_str(),
                         ObjectNumber(objectSlot), value);
    }
    return TRUE;
}

// The number is sorted position + 1, the same counting by which WriteCodedTable turns a state
// number back into a position for IsBState.
BOOL CFsmBuild::WriteStateList(CTextOutput& out) {
    out << "\nS  #\tName    - State List -\n";
    const CStateDict& states = m_machine.pDicts->GetStateDict();
    const char* prefix = m_machine.prefix.c_str();
    for (WORD position = 0; position < states.GetCount(); ++position)
        out << StrPrintf("%4d\t%sS_%-25s\n", position + 1, prefix, states.GetNameAtSorted(position)->c_str());
    return TRUE;
}

// The entries are cleared first, so a false result comes with an empty list.
bool CFsmBuild::GetOwnCommands(std::vector<CommandEntry>& entries) const {
    entries.clear();
    if (!Ids().GetTemplateName().empty() && FindTemplateByName(Ids().GetTemplateName()) == nullptr)
        return false;
    const CInputDict& inputs = m_machine.pDicts->GetInputDict();
    // Position 0 and the template's commands that follow it are passed over. With 2 template
    // commands, 6 uses of id 0 and 10 inputs, first is 3 and last is min(6, 9) = 6, so positions 3
    // to 6 are read.
    const int first = inputs.GetTmplCmdCount() + 1;
    // The cap keeps last inside the dictionary; an empty one gives -1, and the loop does not run.
    const int last = std::min<int>(inputs.CountIdUses(0), inputs.GetCount() - 1);
    for (int position = first; position <= last; ++position) {
        const CInputName* name = inputs.GetInputAt(inputs.GetSlotAt(static_cast<WORD>(position)));
        if (name == nullptr || name->GetNegated())
            continue;
        entries.push_back({name->GetName(), name->GetValueAt(0)});
    }
    return true;
}

// Returns TRUE in both forms even when the template is not loaded, so that case does not end the
// build here. The list form then writes its heading without entries, and the enumeration is left
// out altogether.
BOOL CFsmBuild::WriteCommands(CTextOutput& out, BOOL listForm) {
    std::vector<CommandEntry> entries;
    const bool known = GetOwnCommands(entries);
    const std::string& prefix = m_machine.prefix;
    if (listForm) {
        out << "\nC  #\tName    - Cmd List -      \t  Value\n";
        int n = 0;
        for (const CommandEntry& entry : entries)
            out << StrPrintf("%4d\t%sC_%-25s\t%5d\n", ++n, prefix.c_str(), entry.name.c_str(), entry.value);
        return TRUE;
    }
    if (!known || entries.empty())
        return TRUE;
    out << "typedef enum\n{\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The comma goes before each entry but the first, so none trails after the last
        // enumerator.
        if (i > 0)
            out << ",\n";
        out << "  " << prefix << "C_" << entries[i].name << " = " << static_cast<int>(entries[i].value);
    }
    out << "\n} CMD_NAMES_" << prefix << ";\n\n";
    return TRUE;
}
