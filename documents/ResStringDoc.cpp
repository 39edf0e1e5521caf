/*
 * Splits a text into named entries and the lines that are none, and writes both back in order.
 * ParseText gives each line to ParseEntry and gathers the refused ones until the next entry takes
 * them; those left over go to the end list. FormatText walks the same lists in the other
 * direction, and Serialize connects the two to the archive. Inserting and removing work on these
 * lists too, so they decide where the other lines land in the next save.
 */
#include "documents/ResStringDoc.h"

#include "documents/DocStrings.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "platform/core/Archive.h"

#include <cstdio>

IMPLEMENT_STORABLE_CLASS(CResStringDoc, CDocument, 0)

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// An entry from a line without its line end; false when the line is none. The text keeps its
// trailing blanks, which the compiler keeps too.
bool ParseEntry(const std::string& line, CResString& entry) {
    // Worked on "IDS_OK", two TABs, "Done " and a CR: the CR is cut, split is 6 and text is 8,
    // which gives the name "IDS_OK" and the text "Done " with its blank.
    std::size_t begin = 0;
    while (begin < line.size() && (IsBlank(line[begin]) || line[begin] == '\r' || line[begin] == '\n'))
        ++begin;
    std::size_t end = line.size();
    while (end > begin && (line[end - 1] == '\r' || line[end - 1] == '\n'))
        --end;
    if (begin == end || !IsAsciiLetter(line[begin]))
        return false;
    std::size_t split = begin;
    while (split < end && !IsBlank(line[split]))
        ++split;
    // A name alone is no entry, nor is a name followed by blanks only, which the check on text
    // catches below.
    if (split == end)
        return false;
    std::size_t text = split;
    while (text < end && IsBlank(line[text]))
        ++text;
    if (text == end)
        return false;
    entry.m_strName = line.substr(begin, split - begin);
    entry.m_strText = line.substr(text, end - text);
    return true;
}

} // namespace

void CResStringDoc::ParseText(const std::string& text) {
    m_entries.clear();
    m_otherLinesAtEnd.clear();
    std::vector<std::string> others;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t lf = text.find('\n', pos);
        std::size_t next = lf == std::string::npos ? text.size() : lf + 1;
        // For "A x", CR LF, "B y" the first LF is at 4 and the CR before it moves end to 3; the
        // next line starts at 5 and, having no LF, ends at the size, 8.
        std::size_t end = lf == std::string::npos ? text.size() : lf;
        if (lf != std::string::npos && end > pos && text[end - 1] == '\r')
            --end;
        std::string line = text.substr(pos, end - pos);
        pos = next;
        CResString entry;
        if (ParseEntry(line, entry)) {
            entry.m_otherLinesBefore = std::move(others);
            // A moved-from vector has no specified content, so it is emptied before it gathers
            // lines for the next entry.
            others.clear();
            m_entries.push_back(std::move(entry));
        } else {
            others.push_back(std::move(line));
        }
    }
    m_otherLinesAtEnd = std::move(others);
    // Three entries give 4 as the next number; NewString still checks that the name is free.
    m_nextNumber = static_cast<int>(m_entries.size()) + 1;
}

// The line is put together as FormatText does and parsed again. The name "MY ID" fails because it
// is split at the blank, and the text " x" because its leading blank is taken as part of the gap.
BOOL CResStringDoc::ReadsBack(const std::string& name, const std::string& text) {
    CResString read;
    return ParseEntry(name + "\t\t" + text, read) && read.m_strName == name && read.m_strText == text ? TRUE
                                                                                                     : FALSE;
}

// Spacing and line ends become uniform: an entry read with one blank between name and text is
// written with two TABs.
std::string CResStringDoc::FormatText() const {
    std::string text;
    for (const CResString& entry : m_entries) {
        for (const std::string& line : entry.m_otherLinesBefore)
            text += line + "\r\n";
        text += entry.m_strName + "\t\t" + entry.m_strText + "\r\n";
    }
    for (const std::string& line : m_otherLinesAtEnd)
        text += line + "\r\n";
    return text;
}

void CResStringDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const std::string text = FormatText();
        ar.Write(text.data(), text.size());
        return;
    }
    std::string text(static_cast<std::size_t>(ar.BytesLeft()), '\0');
    ar.Read(text.data(), text.size());
    ParseText(text);
}

void CResStringDoc::DeleteContents() {
    CDocument::DeleteContents();
    m_entries.clear();
    m_otherLinesAtEnd.clear();
    m_nextNumber = 1;
}

void CResStringDoc::SetTitle(const std::string&) {
    CDocument::SetTitle(GetString(IDS_STRING_RESOURCES_TITLE));
}

void CResStringDoc::SetPathName(const std::string& path, BOOL) {
    CDocument::SetPathName(path, FALSE);
}

CResString CResStringDoc::NewString() {
    std::string name;
    // The counter stops on the number it found, not after it, so a second call before the entry is
    // added proposes the same name. With the counter at 4 and "ids_string4" present, the result is
    // "IDS_STRING5".
    for (;; ++m_nextNumber) {
        name = "IDS_STRING" + std::to_string(m_nextNumber);
        if (!NameExists(name))
            break;
    }
    return CResString(name, "String");
}

BOOL CResStringDoc::NameExists(const std::string& name) const {
    for (const CResString& entry : m_entries)
        if (EqualsNoCase(entry.m_strName, name))
            return TRUE;
    return FALSE;
}

BOOL CResStringDoc::SaveIfModified() {
    if (!IsModified())
        return TRUE;
    return DoSave(GetPathName());
}

void CResStringDoc::InsertString(std::size_t index, CResString entry) {
    // An index past the end appends. The entry now at the index keeps the lines before it, so the
    // new entry is written ahead of those lines.
    if (index > m_entries.size())
        index = m_entries.size();
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
}

void CResStringDoc::RemoveString(std::size_t index) {
    if (index >= m_entries.size())
        return;
    // Taken out first, because erasing the entry would destroy them.
    std::vector<std::string> lines = std::move(m_entries[index].m_otherLinesBefore);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // After the erase the index names the follower. Its own lines stay behind the inherited ones:
    // removing A with line c1 before B with line c2 leaves B with c1, c2.
    std::vector<std::string>& heir =
        index < m_entries.size() ? m_entries[index].m_otherLinesBefore : m_otherLinesAtEnd;
    heir.insert(heir.begin(), lines.begin(), lines.end());
}
