/*
 * Writes the state and command names of a template twice: as a readable list and as C
 * enumerations. Both files walk the dictionaries in sorted order and use the same prefixes, so
 * names and numbers agree between them. BuildTemplateDoc checks the document and finds the output
 * path, then WriteTemplateFiles does the work. The list is written first, and the header is not
 * tried when the list fails.
 */
#include "generators/TemplateBuild.h"

#include "generators/BuildText.h"
#include "generators/GeneratedFile.h"
#include "documents/TemplateDoc.h"
#include "model/dict/Dict.h"
#include "model/support/PathOps.h"
#include "model/services/Template.h"
#include "model/dict/TmplCmdName.h"
#include "platform/core/File.h"

namespace {
// A command carries its own number, unlike a state, whose number is its sorted position. An entry
// that is not a CTmplCmdName counts as 0.
WORD CommandNumber(const CDict& commands, WORD position) {
    const auto* command = dynamic_cast<const CTmplCmdName*>(commands.GetAtSorted(position));
    return command != nullptr ? command->GetValue() : WORD{0};
}
} // namespace

int WriteTemplateFiles(const ITemplate& tmpl, const std::string& prefix, const std::string& basePath) {
    if (basePath.empty())
        return 1;
    if (!EnsureFileDirectory(basePath)) {
        ReportBuildFailure("the directory of \"" + basePath + "\" cannot be created");
        return 1;
    }
    const CDict& states = tmpl.GetStates();
    const CDict& commands = tmpl.GetCommands();
    // With the prefix "X", a state Idle is written as XS_Idle and a command Go as XC_Go.
    const std::string statePrefix = prefix + "S_";
    const std::string commandPrefix = prefix + "C_";

    if (!WriteGeneratedFile(basePath + ".iod", [&](CTextOutput& out) {
            out << "H " << out.GetFilePath() << "\n";
            // An empty dictionary leaves out its whole section, heading included.
            if (states.GetCount() > 0) {
                out << "\nS  #\tName    - State List -\n";
                // Positions count from 0 and the printed numbers from 1, to match the enumeration
                // in the header. The width of 25 pads the bare name, without its prefix.
                for (WORD p = 0; p < states.GetCount(); ++p)
                    out << StrPrintf("%4d\t%s%-25s\n", p + 1, statePrefix.c_str(),
                                     states.GetNameAtSorted(p)->c_str());
            }
            if (commands.GetCount() > 0) {
                out << "\nC  #\tName    - Cmd List -      \t  Value\n";
                for (WORD p = 0; p < commands.GetCount(); ++p)
                    out << StrPrintf("%4d\t%s%-25s\t%5d\n", p + 1, commandPrefix.c_str(),
                                     commands.GetNameAtSorted(p)->c_str(), CommandNumber(commands, p));
            }
            return TRUE;
        }))
        return 1;

    if (!WriteGeneratedFile(basePath + ".h", [&](CTextOutput& out) {
            out << "/*    " << out.GetFilePath() << "    */\n";
            out << "#define\t_TABLE_H\t1\n\n";
            // Skipped when there are no states, since C does not allow an enumeration without
            // members.
            if (states.GetCount() > 0) {
                out << "typedef enum\n{\n";
                for (WORD p = 0; p < states.GetCount(); ++p) {
                    // The comma goes before each name but the first, so none is left after the
                    // last one.
                    if (p > 0)
                        out << ",\n";
                    out << "\t" << statePrefix << *states.GetNameAtSorted(p);
                    // Only the first state gets a value and the compiler counts on from it, so the
                    // third sorted state is 3, as in the list.
                    if (p == 0)
                        out << " = 1";
                }
                out << "\n} STATE_NAMES_" << prefix << ";\n\n";
            }
            if (commands.GetCount() > 0) {
                out << "typedef enum\n{\n";
                for (WORD p = 0; p < commands.GetCount(); ++p) {
                    if (p > 0)
                        out << ",\n";
                    // Each command needs its value written out, because the numbers stored with
                    // the commands need not follow the sorted order.
                    out << "\t" << commandPrefix << *commands.GetNameAtSorted(p) << " = "
                        << static_cast<int>(CommandNumber(commands, p));
                }
                out << "\n} CMD_NAMES_" << prefix << ";\n\n";
            }
            return TRUE;
        }))
        return 1;
    return 0;
}

int BuildTemplateDoc(CPrefixDoc& doc) {
    auto* tmpl = dynamic_cast<CTemplateDoc*>(&doc);
    // A document of another type is refused with 1, as is an empty output path below.
    if (tmpl == nullptr)
        return 1;
    const std::string base = tmpl->GetOutputBasePath(FALSE);
    if (base.empty())
        return 1;
    return WriteTemplateFiles(*tmpl, tmpl->GetPrefix(), base);
}
