#pragma once
// The build of one machine: from its tables and dictionaries it writes the coded table (.str), the
// name and object lists (.iod), the output-function header (_out.h), the name header (.h) and a
// command list and header for every further command-input object. Each writer returns whether it
// succeeded; the first failure ends the build.
//
// Every file replaces its old copy only when it was written whole; a file whose writer failed
// leaves the old copy as it was, and the files written before it are the new ones.

#include "platform/core/Types.h"

#include <functional>
#include <string>
#include <vector>

class CAllDict;
class CGeneratedFiles;
class CIdDict;
class CTable;
class CTextOutput;
class IFsmView;
class ITemplate;

// What the build needs of a machine.
struct CMachineData {
    CAllDict* pDicts = nullptr;  // the state, input and output names; it reaches the object ids
    std::vector<CTable*> tables; // the "Always" table first, then the state tables in table order
    std::string prefix;          // empty when none is set
    // The view that shows a faulty entry; may be empty or give null (no window).
    std::function<IFsmView*()> errorView;
};

class CFsmBuild {
public:
    explicit CFsmBuild(CMachineData machine);

    // The files of the machine under the base path (the directory is made when missing):
    // 0 when every file was written, 1 when the build failed.
    int WriteFiles(const std::string& basePath);

    // The text after the last '/' of the base path (all of it without one).
    static std::string GetMachineName(const std::string& basePath);

    // The coded table; the state checks add their messages to the current project's list. TRUE.
    BOOL WriteCodedTable(CTextOutput& out, const std::string& machineName);
    // TRUE when the state name at that sorted position begins with "_B_".
    BOOL IsBState(WORD position) const;

    // The lists of the .iod file. The object list fills the object-name list.
    BOOL WriteObjectList(CTextOutput& out);
    BOOL WriteInputList(CTextOutput& out);
    BOOL WriteOutputList(CTextOutput& out);
    BOOL WriteStateList(CTextOutput& out);
    // The list of the own commands, or (listForm FALSE) their enumeration for the .h file.
    BOOL WriteCommands(CTextOutput& out, BOOL listForm);

    // The parts of the _out.h file; the input-name sets empty the object-name list.
    BOOL WriteOutputFunctionDecls(CTextOutput& out, const std::string& name);
    BOOL WriteActionTable(CTextOutput& out, const std::string& name);
    BOOL WriteInputNameSets(CTextOutput& out, const std::string& name);
    // The enumerations of the .h file.
    BOOL WriteNameEnums(CTextOutput& out);

    // The command list and header of every command-input object but the machine's own.
    BOOL WriteCommandObjectFiles(const std::string& basePath);

    // The object names by object number (from 1), without blanks; filled while the object list is
    // written, emptied by the input-name sets.
    const std::vector<std::string>& GetObjectNames() const { return m_objectNames; }
    // The files the last WriteFiles wrote, in order.
    const std::vector<std::string>& GetWrittenFiles() const { return m_writtenFiles; }

private:
    CMachineData m_machine;
    std::vector<std::string> m_objectNames; // index 0 unused
    std::vector<std::string> m_writtenFiles;
    CGeneratedFiles* m_files = nullptr; // the files of the running WriteFiles

    struct CommandEntry {
        std::string name;
        WORD value;
    };
    // The own commands; false when the machine's template is named but not loaded.
    bool GetOwnCommands(std::vector<CommandEntry>& entries) const;

    // The template state number (sorted position + 1) of one pair of a name on machine objects;
    // 0 after the warning about it (the dictionary dialog opened at the entry).
    WORD ResolveMachinePair(WORD inputSlot, WORD pairIndex);
    void ReportEntry(UINT messageId, const std::string& insert1, const std::string& insert2, WORD dictKind,
                     WORD row, WORD column, bool viewBeforeWarning);

    // The object's number (sorted position + 1), 0 for no object.
    WORD ObjectNumber(WORD idSlot) const;
    CIdDict& Ids() const;

    // Items 1 to 6 of the _out.h file.
    void WriteOutHeaderHead(CTextOutput& out, const std::string& name, const std::string& upperName);
    // Validates the command-object file names before anything is written.
    bool CheckCommandObjectNames(const std::string& basePath);
    // Writes one file through the body; false (file not replaced) when the body failed or the file
    // could not be written, which is reported.
    bool WriteFile(const std::string& path, const std::function<BOOL(CTextOutput&)>& body);
    int WriteFilesTogether(const std::string& basePath); // into m_files, committed by WriteFiles
};

// The path of each main output of a base path.
inline std::string StrFileOf(const std::string& base) {
    return base + ".str";
}
inline std::string IodFileOf(const std::string& base) {
    return base + ".iod";
}
inline std::string OutHeaderFileOf(const std::string& base) {
    return base + "_out.h";
}
inline std::string HeaderFileOf(const std::string& base) {
    return base + ".h";
}
