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

namespace {

bool EndsWithNoCase(const std::string& text, const char* suffix) {
    const std::string tail = text.size() >= 3 ? ToLowerAscii(text.substr(text.size() - 3)) : std::string();
    return tail == suffix;
}

// The lines of a file read in text mode: a line ends at LF, a CR before it is part of the line end.
// A last line without LF counts; the empty rest after a final LF does not.
std::vector<std::string> SplitLines(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        std::size_t end = begin;
        while (end < bytes.size() && bytes[end] != '\n')
            ++end;
        std::size_t stop = end;
        if (end < bytes.size() && stop > begin && bytes[stop - 1] == '\r')
            --stop;
        lines.emplace_back(bytes.begin() + std::ptrdiff_t(begin), bytes.begin() + std::ptrdiff_t(stop));
        begin = end + 1;
    }
    return lines;
}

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
    m_tables.clear();
    m_broken = false;
    const bool written = WriteGeneratedFile(path, [&](CTextOutput& out) {
        m_stream = &out;
        WriteHeader(comment);
        for (const std::string& file : files)
            WriteFileTable(file);
        WriteInitTables();
        return TRUE;
    });
    m_stream = nullptr;
    return written ? TRUE : FALSE;
}

void CSpecCppWriter::WriteHeader(const std::string& comment) {
    *m_stream << comment << "\n"
              << "\n\n#pragma warning ( disable: 4786 4788 )\n"
              << "#include \"vsembedded.h\"\n\n";
}

BOOL CSpecCppWriter::WriteFileTable(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const std::exception&) {
        return FALSE;
    }
    const bool nameList = EndsWithNoCase(path, "iod");
    const bool codedTable = EndsWithNoCase(path, "str");
    CTextOutput& out = *m_stream;
    out << "string A" << int(m_tables.size()) << "[] = \n{\n";
    bool broken = false;
    for (const std::string& line : SplitLines(bytes)) {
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
    if (nameList)
        out << "\"\",\n";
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
    for (std::size_t n = 0; n < m_tables.size(); ++n)
        out << "\tm_Tables.insert(TMap::value_type(\"" << EscapeQuotes(ToLowerAscii(FileNameOf(m_tables[n])))
            << "\" ,A" << int(n) << "));\n";
    out << "\treturn true;\n}\n//END OF FILE\n";
}

std::string FormatSpecCppComment(const std::string& outputName, const std::tm& date,
                                 const std::string& projectName) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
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
