#pragma once
// "spec.cpp": one source file of the target program that embeds every coded table (.str) and name
// list (.iod) of the project as string constants, with a function that registers each array under
// its file name, for targets without a file system.

#include "platform/core/Types.h"

#include <ctime>
#include <string>
#include <vector>

class CTextOutput;

class CSpecCppWriter {
public:
    // Writes the file: the comment block, one array per listed file that can be read (in list
    // order) and the registration function. The file replaces its old copy only when it was written
    // whole; FALSE, with the reason reported, when it could not be written.
    BOOL Write(const std::string& path, const std::string& comment, const std::vector<std::string>& files);

    // Whether the last Write gave up on a coded table with a condition too complex to code (the
    // file is then written but not correct; the project's messages say so).
    bool HasBrokenTable() const { return m_broken; }

private:
    void WriteHeader(const std::string& comment);
    // FALSE, with nothing written or recorded, when the file cannot be read.
    BOOL WriteFileTable(const std::string& path);
    void WriteInitTables();

    CTextOutput* m_stream = nullptr;   // while Write runs
    std::vector<std::string> m_tables; // the path of every embedded file; its index names its array
    bool m_broken = false;
};

// The comment block of the file: text 8005 with the output's file name, the date ("05-Mar-2024",
// English month names whatever the locale) and the project file's name.
std::string FormatSpecCppComment(const std::string& outputName, const std::tm& date,
                                 const std::string& projectName);
