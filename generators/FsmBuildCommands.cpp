// The command list and header of every further command-input object of a machine.

#include "generators/FsmBuild.h"

#include "generators/BuildText.h"
#include "model/dict/AllDict.h"
#include "model/types/DictTypes.h"
#include "model/dict/IdName.h"
#include "model/dict/InputName.h"
#include "platform/core/File.h"

// Position 0 is the machine's own object, whose commands WriteCommands handles, so the loop starts
// at 1. The first file that fails ends the whole run with FALSE.
BOOL CFsmBuild::WriteCommandObjectFiles(const std::string& basePath) {
    const CIdDict& ids = Ids();
    const CInputDict& inputs = m_machine.pDicts->GetInputDict();
    const std::string& prefix = m_machine.prefix;
    for (WORD position = 1; position < ids.GetCount(); ++position) {
        const WORD objectSlot = ids.GetSlotAt(position);
        const CIdName* object = ids.GetIdAt(objectSlot);
        if (object == nullptr || object->GetType() != TYPE_CMD_IN)
            continue;

        struct Entry {
            const CInputName* name;
            WORD value;
        };
        std::vector<Entry> entries;
        for (WORD p = 0; p < inputs.GetCount(); ++p) {
            const CInputName* name = inputs.GetInputAt(inputs.GetSlotAt(p));
            // Only the object of the name's first pair counts, and the value is taken from that
            // same pair.
            if (name != nullptr && name->GetIdSlotAt(0) == objectSlot)
                entries.push_back({name, name->GetValueAt(0)});
        }

        // The object name is appended without a separator: base path "out/door" and object "Lamp"
        // give "out/doorLamp.iod" and "out/doorLamp.h".
        const std::string base = basePath + object->GetName();
        if (!WriteFile(base + ".iod", [&](CTextOutput& out) {
                out << "H " << out.GetFilePath() << "\n";
                out << "\nC  #\tName    - Cmd List -      \t  Value\n";
                // Numbers count the entries from 1 and are not the names' positions in the input
                // dictionary.
                int n = 0;
                for (const Entry& entry : entries)
                    out << StrPrintf("%4d\t%sC_%-25s\t%5d\n", ++n, prefix.c_str(),
                                     entry.name->GetName().c_str(), entry.value);
                return TRUE;
            }))
            return FALSE;
        if (!WriteFile(base + ".h", [&](CTextOutput& out) {
                out << "/*  " << out.GetFilePath() << "  */\n\n";
                out << "typedef enum\n{\n";
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    if (i > 0)
                        out << ",\n";
                    // The enumerators carry the bare input name, while the list above writes
                    // prefix and "C_" before it. The prefix appears here only in the type name,
                    // which also takes the object name, so that the headers of two objects declare
                    // different types.
                    out << "  " << entries[i].name->GetName() << " = " << static_cast<int>(entries[i].value);
                }
                out << "\n} CMD_NAMES_" << prefix << "_" << object->GetName() << ";\n";
                return TRUE;
            }))
            return FALSE;
    }
    return TRUE;
}
