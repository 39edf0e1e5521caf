/*
 * Turns a list of text files into C++ source, one string array per readable file, followed by a
 * function that enters the arrays in a map. Write drives the steps through m_stream, which points
 * to the open output only while the callback runs. WriteFileTable appends to m_tables as it goes,
 * and WriteInitTables reads that list afterwards, so it has to run last. FormatSpecCppComment
 * stands apart and prepares the comment text that a caller can hand to Write.
 */
#include "generators/SpecCppWriter.h"

#include "generators/BuildStrings.h"
#include "generators/BuildText.h"
#include "generators/GeneratedFile.h"
#include "model/messages/ArrayForPrjMessages.h"
#include "model/support/PathOps.h"
#include "model/support/TextHelpers.h"
#include "platform/core/File.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// Compares only the last three characters, so suffix must be three lower-case letters. A text
// shorter than three characters gives an empty tail and does not match.
bool EndsWithNoCase(const std::string& text, const char* suffix) {
    const std::string tail = text.size() >= 3 ? ToLowerAscii(text.substr(text.size() - 3)) : std::string();
    return tail == suffix;
}

// Puts a backslash before each quote and backslash so that a line survives as a C++ string
// literal: a\"b" style input keeps its exact characters once compiled.
std::string EscapeQuotes(const std::string& line) {
    std::string out;
    out.reserve(line.size() + 8);
    for (char c : line) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

std::string FileNameOf(const std::string& path) {
    std::string directory;
    std::string name;
    SplitPath(path, directory, name);
    return name;
}

} // namespace

BOOL CSpecCppWriter::Write(const std::string& path, const std::string& comment,
                           const std::vector<std::string>& files) {
    // Array numbers come from the size of m_tables, so it must be emptied for every run to start
    // again at A0.
    m_tables.clear();
    m_broken = false;
    const bool written = WriteGeneratedFile(path, [&](CTextOutput& out) {
        m_stream = &out;
        WriteHeader(comment);
        // The result is ignored on purpose of the numbering: an unreadable file adds nothing to
        // m_tables, so the next file takes its number and no gap arises.
        for (const std::string& file : files)
            WriteFileTable(file);
        WriteInitTables();
        // TRUE even after a broken table; that state reaches the caller through m_broken and not
        // through the result of Write.
        return TRUE;
    });
    // The stream belongs to WriteGeneratedFile and must not be used after the callback, so the
    // pointer is cleared.
    m_stream = nullptr;
    return written ? TRUE : FALSE;
}

void CSpecCppWriter::WriteHeader(const std::string& comment) {
    *m_stream << comment << "\n"
              << "\n\n#pragma warning ( disable: 4786 4788 )\n"
              << "#include \"vsembedded.h\"\n\n";
}

BOOL CSpecCppWriter::WriteFileTable(const std::string& path) {
    std::optional<CTextInput> input;
    // The file is opened before anything is written, so a failure leaves no half-started array in
    // the output.
    try {
        input.emplace(path);
    } catch (const std::exception&) {
        return FALSE;
    }
    const bool nameList = EndsWithNoCase(path, "iod");
    const bool codedTable = EndsWithNoCase(path, "str");
    CTextOutput& out = *m_stream;
    out << "string A" << int(m_tables.size()) << "[] = \n{\n";
    bool broken = false;
    std::string line;
    while (input->ReadLine(line)) {
        // The coded-table writer leaves an empty line where a condition was too complex to code.
        if (codedTable && line.empty()) {
            std::string machine;
            GetFileBaseName(path, machine);
            AddProjectError("spec.cpp");
            AddProjectError("   too complex transition condition in " + machine + " encountered");
            AddProjectError("   giving up -> the spec.cpp is not correct");
            broken = true;
            break;
        }
        out << "\"" << EscapeQuotes(line) << "\",\n";
    }
    // A name list gets one extra empty string ahead of the end marker.
    if (nameList)
        out << "\"\",\n";
    // The error lines stand outside any string literal, so a source file with a broken table does
    // not compile.
    if (broken)
        out << "\n!!! ERROR: Broke up processing the previous line\n!!! ERROR: This constant is not "
               "correct\n\n};\n\n";
    else
        out << "\"__FILE_END__\"\n};\n\n";
    m_broken = m_broken || broken;
    m_tables.push_back(path);
    return TRUE;
}

void CSpecCppWriter::WriteInitTables() {
    CTextOutput& out = *m_stream;
    out << "bool CEmbeddedFile::initTables()\n{\n";
    // The index n matches the number WriteFileTable gave the array. A third file named Motor.STR
    // is registered as "motor.str" with A2.
    for (std::size_t n = 0; n < m_tables.size(); ++n)
        out << "\tm_Tables.insert(TMap::value_type(\"" << EscapeQuotes(ToLowerAscii(FileNameOf(m_tables[n])))
            << "\" ,A" << int(n) << "));\n";
    out << "\treturn true;\n}\n//END OF FILE\n";
}

std::string FormatSpecCppComment(const std::string& outputName, const std::tm& date,
                                 const std::string& projectName) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An out-of-range month falls back to January, which keeps the index inside kMonths. tm_year
    // counts from 1900, so 124 prints as 2024.
    const int month = date.tm_mon >= 0 && date.tm_mon < 12 ? date.tm_mon : 0;
    const std::string when = StrPrintf("%02d-%s-%d", date.tm_mday, kMonths[month], date.tm_year + 1900);
    // Each insert stays on its comment line, or the rest of it would become source code.
    auto oneLine = [](std::string text) {
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        return text;
    };
    return FormatTextArgs(GetBuildString(IDS_BUILD_SPEC_CPP_COMMENT),
                          {oneLine(outputName), when, oneLine(projectName)});
}
