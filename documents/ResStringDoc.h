#pragma once
// The project's string resources, "StringRes.txt": one line per text, a name and the text. The
// document reads and writes the file for its editor; lines it cannot read as an entry stay where
// they stood, between the entries around them.

#include "platform/core/Document.h"
#include "platform/core/Types.h"

#include <cstddef>
#include <string>
#include <vector>

class CResString {
public:
    CResString() = default;
    CResString(std::string name, std::string text) : m_strName(std::move(name)), m_strText(std::move(text)) {}

    std::string m_strName;
    std::string m_strText;
    // The lines before this entry that are no entry (comments, empty lines), as they stood.
    std::vector<std::string> m_otherLinesBefore;
};

class CResStringDoc : public CDocument {
    DECLARE_STORABLE_CLASS(CResStringDoc)
public:
    CResStringDoc() = default;

    // Reads or writes the whole text file; each entry is written as name, two TABs, text, CR LF.
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    // The title is always "String resources".
    void SetTitle(const std::string& title) override;
    // The file does not go into the recent-file list.
    void SetPathName(const std::string& path, BOOL addToRecent = TRUE) override;

    // A new entry, not added: "IDS_STRING%d" with the first number from the next number on that no
    // entry's name has (ignoring case), and the text "String".
    CResString NewString();
    // TRUE when an entry has the name, ignoring case.
    BOOL NameExists(const std::string& name) const;
    // TRUE when the entry's line, as written, is read back as this entry: a name that begins with
    // an ASCII letter and holds no blank or TAB, and a text that is not empty.
    static BOOL ReadsBack(const std::string& name, const std::string& text);
    // TRUE when unmodified; otherwise saves under its path without asking first.
    BOOL SaveIfModified();

    // The entries in file order; the editor works on them directly.
    std::vector<CResString> m_entries;
    // Inserting and removing keep the other lines in place: a removed entry leaves the lines before it
    // to the entry that follows (or to the end of the file).
    void InsertString(std::size_t index, CResString entry);
    void RemoveString(std::size_t index);

    int GetNextNumber() const { return m_nextNumber; }
    // The lines after the last entry that are no entry.
    const std::vector<std::string>& GetOtherLinesAtEnd() const { return m_otherLinesAtEnd; }

    // The file's text as the document reads it; the number of entries is entries.size().
    void ParseText(const std::string& text);
    std::string FormatText() const;

private:
    int m_nextNumber = 1;
    std::vector<std::string> m_otherLinesAtEnd;
};
