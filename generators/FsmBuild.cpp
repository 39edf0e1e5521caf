/*
 * Generates the files of one state machine as a set. WriteFiles makes a CGeneratedFiles available
 * through m_files for the length of the call, WriteFilesTogether checks the input and sends each
 * file's content through WriteFile, and the set is then committed. The int results are 0 for
 * success and 1 for failure.
 */
#include "generators/FsmBuild.h"

#include "generators/BuildStrings.h"
#include "generators/BuildText.h"
#include "generators/GeneratedFile.h"
#include "model/dict/AllDict.h"
#include "model/dict/IdName.h"
#include "model/messages/Warning.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "model/types/DictTypes.h"
#include "platform/core/File.h"

#include <algorithm>
#include <set>

CFsmBuild::CFsmBuild(CMachineData machine) : m_machine(std::move(machine)) {
    RegisterBuildStrings();
}

// Needs both the dictionaries and their id dictionary; WriteFilesTogether checks them before the
// build gets here.
CIdDict& CFsmBuild::Ids() const {
    return *m_machine.pDicts->GetIdDict();
}

WORD CFsmBuild::ObjectNumber(WORD idSlot) const {
    if (Ids().GetAt(idSlot) == nullptr)
        return 0;
    // Numbers start at 1, so the first sorted object gives 1 and 0 is left to mean an empty slot.
    return static_cast<WORD>(Ids().GetSortedPos(idSlot) + 1);
}

std::string CFsmBuild::GetMachineName(const std::string& basePath) {
    const std::size_t slash = basePath.rfind('/');
    return slash == std::string::npos ? basePath : basePath.substr(slash + 1);
}

// Works only while WriteFiles is running, since m_files is null outside it.
bool CFsmBuild::WriteFile(const std::string& path, const std::function<BOOL(CTextOutput&)>& body) {
    return m_files->Write(path, body);
}

bool CFsmBuild::CheckCommandObjectNames(const std::string& basePath) {
    // The set starts with the machine's own four files and grows by two for each command object. A
    // failed insert therefore means a clash with either a fixed file or an earlier object: with
    // base path "out/door", object "A" claims "out/doorA.iod" and "out/doorA.h".
    std::set<std::string> targets = {StrFileOf(basePath), IodFileOf(basePath), OutHeaderFileOf(basePath),
                                     HeaderFileOf(basePath)};
    const CIdDict& ids = Ids();
    for (WORD position = 1; position < ids.GetCount(); ++position) {
        const CIdName* object = ids.GetIdAt(ids.GetSlotAt(position));
        if (object == nullptr || object->GetType() != TYPE_CMD_IN)
            continue;
        const std::string& name = object->GetName();
        // The name becomes part of a path, so a separator or ".." could lead out of the output
        // directory, and an embedded null would cut the path short where it is used as a C string.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name.find("..") != std::string::npos || name.find('\0') != std::string::npos) {
            ShowWarning(FormatString1(GetBuildString(IDS_BUILD_BAD_COMMAND_FILE_NAME), name));
            return false;
        }
        for (const std::string& file : {basePath + name + ".iod", basePath + name + ".h"}) {
            if (!targets.insert(file).second) {
                ShowWarning(FormatString2(GetBuildString(IDS_BUILD_COMMAND_FILE_TAKEN), name, file));
                return false;
            }
        }
    }
    return true;
}

int CFsmBuild::WriteFiles(const std::string& basePath) {
    CGeneratedFiles files;
    m_files = &files;
    int result = 1;
    try {
        result = WriteFilesTogether(basePath);
    } catch (...) {
        // The set is a local object: m_files must be cleared before the exception leaves, or it
        // would point to a destroyed one.
        m_files = nullptr;
        throw;
    }
    // A failed commit turns even a successful generation into 1. The list of written files is
    // taken from what was committed, not from what was attempted.
    if (!files.Commit())
        result = 1;
    m_files = nullptr;
    m_writtenFiles = files.GetCommitted();
    return result;
}

int CFsmBuild::WriteFilesTogether(const std::string& basePath) {
    if (basePath.empty() || m_machine.pDicts == nullptr || m_machine.pDicts->GetIdDict() == nullptr ||
        m_machine.tables.empty())
        return 1;
    if (!EnsureFileDirectory(basePath)) {
        ReportBuildFailure("the directory of \"" + basePath + "\" cannot be created");
        return 1;
    }
    // The names are checked before the first file is generated, so a clash ends the build with
    // none begun.
    if (!CheckCommandObjectNames(basePath))
        return 1;

    const std::string name = GetMachineName(basePath);
    const std::string upperName = ToUpperAscii(name);

    if (!WriteFile(StrFileOf(basePath), [&](CTextOutput& out) { return WriteCodedTable(out, name); }))
        return 1;

    if (!WriteFile(IodFileOf(basePath), [&](CTextOutput& out) {
            out << "H " << out.GetFilePath() << "\n";
            // The sections are written in this order, and the first that fails stops the rest and
            // fails the file.
            return WriteObjectList(out) && WriteInputList(out) && WriteOutputList(out) &&
                   WriteStateList(out) && WriteCommands(out, TRUE);
        }))
        return 1;

    if (!WriteFile(OutHeaderFileOf(basePath), [&](CTextOutput& out) {
            // The closing #endif below has no #if written here, so the calls before it must have
            // opened the guard. For the machine "door" the macro defined at the end is DOOR_OUT_H.
            WriteOutHeaderHead(out, name, upperName);
            if (!(WriteOutputFunctionDecls(out, name) && WriteActionTable(out, name) &&
                  WriteInputNameSets(out, name)))
                return FALSE;
            out << "\n#define " << upperName << "_OUT_H 1\n#endif\n";
            return TRUE;
        }))
        return 1;

    if (!WriteFile(HeaderFileOf(basePath), [&](CTextOutput& out) {
            out << "/*    " << out.GetFilePath() << "    */\n";
            out << "#ifndef _" << m_machine.prefix << "_H\n\n";
            // The result is kept rather than returned at once, so the guard is closed even after a
            // failed section. This guard is built from the machine's prefix, not from the file
            // name as in the other header.
            const BOOL ok = WriteNameEnums(out) && WriteCommands(out, FALSE);
            out << "#define _" << m_machine.prefix << "_H\n#endif\n";
            return ok;
        }))
        return 1;

    return WriteCommandObjectFiles(basePath) ? 0 : 1;
}
