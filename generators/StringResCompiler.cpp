/*
 * Compiles lines of "name text" into a binary table of zero-terminated strings and a header of
 * #define numbers. ParseStringResources yields the entries, whose order fixes both the place in
 * the table and the low word of the number. MakeTable must run before MakeHeader, because the
 * check sum it computes is the high word of each number. CompileStringResources builds both
 * outputs in memory first, then writes and commits them together, and puts the old table back if
 * only the header fails.
 */
#include "generators/StringResCompiler.h"

#include "generators/BuildStrings.h"
#include "generators/GeneratedFile.h"
#include "model/messages/ArrayForPrjMessages.h"
#include "model/support/StringTable.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

// The index of an entry is the low 16 bits of its number, so 65536 entries (0 to 65535) are the
// most that fit without spilling into the check sum.
constexpr std::size_t kMaxEntries = 65536;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Takes the character after a backslash as it is unless it is n or t, so a doubled backslash gives
// one, and an unknown escape such as \q gives just q.
std::string Unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            break; // a backslash at the end is dropped
        const char c = text[i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

// Splits one line at its first run of blanks. For "IDS_A  One # two" the name is IDS_A and the
// text is "One # two": a comment sign counts only as the first non-blank character.
void ParseLine(const std::string& text, std::size_t begin, std::size_t end, std::vector<CResString>& out) {
    std::size_t pos = begin;
    while (pos < end && IsBlank(text[pos]))
        ++pos;
    if (pos == end || text[pos] == '#' || text[pos] == ';')
        return;
    std::size_t nameEnd = pos;
    while (nameEnd < end && !IsBlank(text[nameEnd]))
        ++nameEnd;
    // A name with no blank after it, or with nothing but blanks, defines no entry and is skipped
    // without a message.
    if (nameEnd == end)
        return;
    std::size_t textBegin = nameEnd;
    while (textBegin < end && IsBlank(text[textBegin]))
        ++textBegin;
    if (textBegin == end)
        return;
    out.emplace_back(text.substr(pos, nameEnd - pos), Unescape(text.substr(textBegin, end - textBegin)));
}

// Writes the low byte first whatever the byte order of the machine: 10 becomes the bytes 10, 0, 0,
// 0.
void WriteU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Every byte taken as a signed 8-bit value, modulo 65536.
void AddToSum(WORD& sum, const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        sum = static_cast<WORD>(sum + static_cast<std::int8_t>(bytes[i]));
}

// Lays out one 32-bit offset per entry, then the 16-bit check sum, then the texts, each ended by a
// zero byte. For "Hi" and "A" the offsets are 10 and 13 and the table is 15 bytes long. The sum is
// 10 + 13 for the offsets plus 72 + 105 + 65 for the characters, 265, stored as the bytes 9 and 1.
std::vector<std::uint8_t> MakeTable(const std::vector<CResString>& entries, WORD& sum) {
    std::vector<std::uint8_t> table;
    // Offsets count from the start of the table, so the first text follows 4 bytes per entry and
    // the 2 bytes of the sum.
    std::uint32_t offset = static_cast<std::uint32_t>(4 * entries.size() + 2);
    for (const CResString& entry : entries) {
        WriteU32(table, offset);
        offset += static_cast<std::uint32_t>(entry.m_strText.size() + 1);
    }
    // The offsets are summed before the two sum bytes are added, so the sum does not cover itself.
    // The terminating zeros are left out too, which changes nothing in the result.
    sum = 0;
    AddToSum(sum, table.data(), table.size());
    const std::size_t sumAt = table.size();
    table.resize(table.size() + 2);
    for (const CResString& entry : entries) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(entry.m_strText.data());
        table.insert(table.end(), bytes, bytes + entry.m_strText.size());
        table.push_back(0);
        AddToSum(sum, bytes, entry.m_strText.size());
    }
    // The sum is known only after the last text, so its reserved place is filled in here, low byte
    // first like the offsets.
    table[sumAt] = static_cast<std::uint8_t>(sum);
    table[sumAt + 1] = static_cast<std::uint8_t>(sum >> 8);
    return table;
}

// Numbers each name as sum * 65536 + index. With a sum of 265 the first name gets 17367040 and the
// second 17367041. The arithmetic is unsigned, and the largest case, 65535 * 65536 + 65535, still
// fits 32 bits.
std::string MakeHeader(const std::vector<CResString>& entries, WORD sum, const std::string& inputPath,
                       const std::string& tablePath, const std::string& headerPath) {
    std::string text = "/*  File name: " + headerPath + "\n\n    Created from: " + inputPath +
                       "\n\n    Out file name: " + tablePath + "\n*/\n\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += "#define " + entries[i].m_strName + "\t" +
                std::to_string(static_cast<std::uint32_t>(sum) * 65536u + static_cast<std::uint32_t>(i)) +
                "\n";
    text += "\n";
    return text;
}

void AddError(CArrayForPrjMessages* messages, const std::string& text) {
    if (messages != nullptr)
        messages->AddError(text);
}

// The second set limits the output to one error per name: a name defined three times fails the
// first insert twice, but enters reported only once.
void ReportDuplicates(const std::vector<CResString>& entries, const std::string& inputPath,
                      CArrayForPrjMessages* messages) {
    std::set<std::string> seen;
    std::set<std::string> reported;
    for (const CResString& entry : entries)
        if (!seen.insert(entry.m_strName).second && reported.insert(entry.m_strName).second)
            AddError(messages,
                     FormatString2(GetBuildString(IDS_BUILD_RES_DUPLICATE), entry.m_strName, inputPath));
}

// The table as it was before the compilation replaced it; a table that was not there goes again.
void RestoreOldTable(const std::string& tablePath, const std::optional<std::vector<std::uint8_t>>& oldTable) {
    // Called only once the new table has been committed. An exception here must not escape, or it
    // would replace the header error that the caller is about to rethrow.
    try {
        if (oldTable.has_value())
            WriteWholeFile(tablePath, oldTable->data(), oldTable->size());
        else
            RemoveFilePath(tablePath);
    } catch (const std::exception&) {
        // The header's failure is the one reported.
    }
}

} // namespace

std::vector<CResString> ParseStringResources(const std::string& text) {
    std::vector<CResString> entries;
    // Text mode: CR LF is a line end like LF; a CR elsewhere is kept.
    CTextInput input = CTextInput::FromText(text);
    std::string line;
    while (input.ReadLine(line))
        ParseLine(line, 0, line.size(), entries);
    return entries;
}

int CompileStringResources(const std::string& inputPath, const std::string& tablePath,
                           const std::string& headerPath, CArrayForPrjMessages* messages,
                           std::vector<CResString>* entries) {
    // Cleared before any work, so that an early return does not leave the entries of an earlier
    // call in the caller's list.
    if (entries != nullptr)
        entries->clear();
    std::string input;
    try {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(inputPath);
        input.assign(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        AddError(messages, FormatString1(GetBuildString(IDS_BUILD_RES_CANNOT_OPEN), inputPath));
        return STRRES_NO_INPUT;
    }
    std::vector<CResString> parsed = ParseStringResources(input);
    // Handed over before the checks below, so the caller also gets the entries when there are too
    // many of them or a file cannot be written.
    if (entries != nullptr)
        *entries = parsed;
    ReportDuplicates(parsed, inputPath, messages);
    if (parsed.size() > kMaxEntries) {
        AddError(messages, FormatString1(GetBuildString(IDS_BUILD_RES_TOO_MANY), inputPath));
        return STRRES_TOO_MANY;
    }

    WORD sum = 0;
    const std::vector<std::uint8_t> table = MakeTable(parsed, sum);
    const std::string header = MakeHeader(parsed, sum, inputPath, tablePath, headerPath);
    // Neither file replaces its old copy unless both are written: they are committed together, and
    // a header that cannot replace its old copy after the table did puts the old table back.
    std::optional<std::vector<std::uint8_t>> oldTable;
    // The old table has to be read before the commit, since afterwards its content is gone from
    // the disk.
    try {
        oldTable = ReadWholeFile(tablePath);
    } catch (const std::exception&) {
        // none yet (or unreadable): a failed header removes the new one
    }
    // failure and failedPath name the file being worked on, so the one handler at the end can
    // report whichever step threw. They start with the header because its file is opened first.
    int failure = STRRES_HEADER_FAILED;
    const std::string* failedPath = &headerPath;
    auto stage = [&](int code, const std::string& path) {
        failure = code;
        failedPath = &path;
    };
    try {
        CSafeFile headerFile(headerPath);
        CTextOutput headerOut(headerFile);
        stage(STRRES_TABLE_FAILED, tablePath);
        CSafeFile tableOut(tablePath);
        tableOut.Write(table.data(), table.size());
        // Both files are flushed before either is committed, so a write error such as a full disk
        // shows up while both old copies are still in place.
        tableOut.Flush();
        stage(STRRES_HEADER_FAILED, headerPath);
        headerOut << header;
        headerOut.Flush();
        try {
            CSafeFile::CommitTogether({&tableOut, &headerFile});
        } catch (const std::exception&) {
            // If the table was not committed, the error belongs to it and nothing needs undoing.
            // Otherwise the header failed after the table was replaced, and the code set before
            // the commit already says so.
            if (!tableOut.IsCommitted())
                stage(STRRES_TABLE_FAILED, tablePath);
            else
                RestoreOldTable(tablePath, oldTable);
            throw;
        }
    } catch (const std::exception& error) {
        AddError(messages,
                 FormatString2(GetBuildString(IDS_BUILD_RES_CANNOT_WRITE), *failedPath, TextOf(error)));
        return failure;
    }
    return STRRES_OK;
}
