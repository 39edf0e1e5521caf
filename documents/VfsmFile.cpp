/*
 * Describes the member files of a project and keeps them in a sorted list. A member knows its
 * path, kind, prefix and file time; the kind and prefix come from the file's own header, and the
 * time tells later whether the file changed on disk. Two members may not build output files of the
 * same name, and MakeMemberFile applies this and the prefix rule before a file is offered to the
 * list.
 */
#include "documents/VfsmFile.h"

#include "documents/DocStrings.h"
#include "documents/PrefixDoc.h"
#include "model/messages/ArrayForPrjMessages.h"
#include "model/support/FileDosTime.h"
#include "model/support/FileVersion.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "platform/core/Archive.h"
#include "platform/core/UiServices.h"

#include <map>

IMPLEMENT_STORABLE_CLASS(CVfsmFile, CObject, 0)

namespace {

// The header of a file of one kind, whatever version of that kind the documents open.
class CMemberHeaderDoc : public CPrefixDoc {
public:
    explicit CMemberHeaderDoc(int kind) : m_docKind(kind) {}
    int GetDocKind() const override { return m_docKind; }

private:
    int m_docKind;
};

// Only these kinds can clash over output files; members of another kind may share a title with
// anything.
bool WritesOutput(DWORD kind) {
    return kind == MEMBER_KIND_VFSM || kind == MEMBER_KIND_UNIT || kind == MEMBER_KIND_TEMPLATE;
}

} // namespace

CVfsmFile::CVfsmFile(const std::string& fullPath, WORD dosDate, WORD dosTime) : m_fileTime(dosDate, dosTime) {
    SetPathName(fullPath);
}

void CVfsmFile::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The order and the widths are the archive format and must match the reading below: the
        // kind is held as a DWORD but stored as a WORD.
        ar << static_cast<WORD>(m_nKind) << m_strPrefix << GetPathName() << m_fileTime.m_date.GetDosDate()
           << m_fileTime.m_time.GetDosTime();
        return;
    }
    WORD kind = 0;
    std::string path;
    WORD date = 0;
    WORD time = 0;
    ar >> kind >> m_strPrefix >> path >> date >> time;
    m_nKind = kind;
    SetPathName(ToNativePath(path));
    m_fileTime = CDosDateTime(date, time);
}

void CVfsmFile::SetPathName(const std::string& fullPath) {
    SplitPath(fullPath, m_strDir, m_strFileName);
}

std::string CVfsmFile::GetTitle() const {
    // The last dot counts: "a.b.tml" has the title "a.b" and the extension ".tml". A name without
    // a dot is returned whole both as title and as extension.
    const std::size_t dot = m_strFileName.find_last_of('.');
    return dot == std::string::npos ? m_strFileName : m_strFileName.substr(0, dot);
}

std::string CVfsmFile::GetExtension() const {
    const std::size_t dot = m_strFileName.find_last_of('.');
    return dot == std::string::npos ? m_strFileName : m_strFileName.substr(dot);
}

BOOL CVfsmFile::Exists() const {
    return FileExists(GetPathName()) ? TRUE : FALSE;
}

// FALSE means only that the file is missing. If its time cannot be read, the result is still TRUE
// and the stored time is reset to the default.
BOOL CVfsmFile::RefreshFileTime() {
    if (!Exists())
        return FALSE;
    WORD date = 0;
    WORD time = 0;
    m_fileTime = GetFileDosTime(GetPathName(), &date, &time) ? CDosDateTime(date, time) : CDosDateTime();
    return TRUE;
}

BOOL CVfsmFile::HasChangedOnDisk() const {
    // A missing file does not count as changed, whereas an unreadable or unknown time does. The
    // comparison asks for any difference, so a file replaced by an older one is noticed too.
    if (!Exists())
        return FALSE;
    WORD date = 0;
    WORD time = 0;
    if (!GetFileDosTime(GetPathName(), &date, &time) || !m_fileTime.IsKnown())
        return TRUE;
    return CompareDosDateTime(CDosDateTime(date, time), m_fileTime) != 0 ? TRUE : FALSE;
}

BOOL CVfsmFile::ReadFileHeader() {
    // The header sets the document version context; whoever reads around us keeps theirs.
    const CFileVersionScope keepVersion(g_FileVersion.major, g_FileVersion.minor);
    // Each kind is tried on a new document and a newly opened file, because a failed attempt
    // leaves both half read. The first kind that loads wins, and kind and prefix stay untouched if
    // none does.
    for (int kind : {DOC_KIND_VFSM, DOC_KIND_UNIT, DOC_KIND_TEMPLATE}) {
        CMemberHeaderDoc doc(kind);
        try {
            CDiskFile file(GetPathName());
            CArchive ar(&file, CArchive::load);
            doc.Serialize(ar);
        } catch (...) {
            continue; // not this kind, or no file at all
        }
        // The document kind is stored as the member kind, which WritesOutput compares with the
        // MEMBER_KIND constants, so the two sets of numbers must agree.
        m_nKind = static_cast<DWORD>(kind);
        m_strPrefix = doc.GetPrefix();
        return TRUE;
    }
    return FALSE;
}

int CVfsmFile::Compare(const CVfsmFile& other, BOOL byPrefix) const {
    if (byPrefix)
        return CompareNoCase(m_strPrefix, other.m_strPrefix);
    // Putting the extension first groups the members by file type: "b.tml" sorts before "a.unt".
    return CompareNoCase(GetExtension() + GetTitle(), other.GetExtension() + other.GetTitle());
}

BOOL CVfsmFile::SharesOutputWith(const CVfsmFile& other) const {
    // Directory and extension play no part: "x/Door.unt" and "y/door.tml" clash.
    return WritesOutput(m_nKind) && WritesOutput(other.m_nKind) && EqualsNoCase(GetTitle(), other.GetTitle())
               ? TRUE
               : FALSE;
}

std::size_t CVfsmFileList::AddSorted(std::unique_ptr<CVfsmFile> member) {
    std::size_t at = 0;
    // Stops at the first member that is not smaller, so a new member goes in front of an equal
    // one. The search relies on the list being sorted already.
    while (at < m_members.size() && member->Compare(*m_members[at], FALSE) > 0)
        ++at;
    m_members.insert(m_members.begin() + static_cast<std::ptrdiff_t>(at), std::move(member));
    return at;
}

std::unique_ptr<CVfsmFile> CVfsmFileList::AddUnlessClashing(std::unique_ptr<CVfsmFile> member,
                                                            std::size_t* position) {
    // On a clash the member is handed back to the caller, who owns it again; a null result means
    // that the list took it. The position is written only in that case.
    if (const CVfsmFile* other = FindOutputClash(*member)) {
        Ui().MessageBox(
            FormatString2(GetString(IDS_MEMBER_OUTPUT_CLASH), member->GetPathName(), other->GetPathName()),
            MB_OK | MB_ICONEXCLAMATION);
        return member;
    }
    const std::size_t at = AddSorted(std::move(member));
    if (position != nullptr)
        *position = at;
    return nullptr;
}

const CVfsmFile* CVfsmFileList::FindOutputClash(const CVfsmFile& member) const {
    // The comparison by address lets a member already in the list be tested without clashing with
    // itself.
    for (const auto& entry : m_members)
        if (entry.get() != &member && entry->SharesOutputWith(member))
            return entry.get();
    return nullptr;
}

std::vector<std::pair<const CVfsmFile*, const CVfsmFile*>> CVfsmFileList::FindOutputClashes() const {
    std::vector<std::pair<const CVfsmFile*, const CVfsmFile*>> clashes;
    // Starting at i + 1 gives each pair once and no member paired with itself; three files of one
    // name make three pairs. The pointers stay owned by the list and end with their members.
    for (std::size_t i = 0; i < m_members.size(); ++i)
        for (std::size_t j = i + 1; j < m_members.size(); ++j)
            if (m_members[i]->SharesOutputWith(*m_members[j]))
                clashes.emplace_back(m_members[i].get(), m_members[j].get());
    return clashes;
}

std::unique_ptr<CVfsmFile> CVfsmFileList::RemoveAt(std::size_t position) {
    // The position must be valid. The member is moved out first, since erasing the entry would
    // otherwise delete it.
    std::unique_ptr<CVfsmFile> member = std::move(m_members[position]);
    m_members.erase(m_members.begin() + static_cast<std::ptrdiff_t>(position));
    return member;
}

void ReportOutputClashes(const CVfsmFileList& members, CArrayForPrjMessages& messages) {
    for (const auto& [first, second] : members.FindOutputClashes())
        messages.AddError(FormatString2(GetString(IDS_MEMBER_OUTPUT_CLASH_ERROR), first->GetPathName(),
                                        second->GetPathName()));
}

BOOL MarkDuplicatePrefixes(const std::vector<std::string>& prefixes, std::vector<bool>& marks) {
    // The first pass notes 0 for a new prefix and 1 once it is met again. A second pass is needed
    // because the first holder of a prefix is known to have a double only at the end: "AB", "CD",
    // "ab" give true, false, true. Two empty prefixes count as duplicates too.
    std::map<std::string, int> seen;
    for (const std::string& prefix : prefixes) {
        auto [it, added] = seen.emplace(ToUpperAscii(prefix), 0);
        if (!added)
            it->second = 1;
    }
    marks.assign(prefixes.size(), false);
    BOOL any = FALSE;
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        marks[i] = seen[ToUpperAscii(prefixes[i])] != 0;
        if (marks[i])
            any = TRUE;
    }
    return any;
}

BOOL MarkDuplicatePrefixes(const CVfsmFileList& members) {
    std::vector<std::string> prefixes;
    for (const auto& member : members)
        prefixes.push_back(member->GetPrefix());
    std::vector<bool> marks;
    const BOOL any = MarkDuplicatePrefixes(prefixes, marks);
    // The marks follow the order in which the prefixes were collected, so the list must not change
    // in between. Members without a duplicate have their old mark cleared.
    std::size_t i = 0;
    for (const auto& member : members)
        member->SetDuplicatePrefix(marks[i++] ? TRUE : FALSE);
    return any;
}

int MakeMemberFile(const std::string& path, const CVfsmFileList& members, std::unique_ptr<CVfsmFile>& member,
                   const CVfsmFile* skip, bool inDialog) {
    // Cleared first, so that every result but MEMBER_FILE_OK leaves the caller with no member.
    member.reset();
    WORD date = 0;
    WORD time = 0;
    if (!GetFileDosTime(path, &date, &time)) {
        Ui().MessageBox(FormatString1("File \"%1\" \nnot exist", path), MB_OK | MB_ICONEXCLAMATION);
        return MEMBER_FILE_MISSING;
    }
    auto candidate = std::make_unique<CVfsmFile>(path, date, time);
    // The one failure that shows no message here; the caller has only the result to go by.
    if (!candidate->ReadFileHeader())
        return MEMBER_FILE_UNREADABLE;
    for (const auto& entry : members) {
        // Leaves out one member of the list, so that a file is not refused because of the entry
        // the caller names.
        if (entry.get() == skip)
            continue;
        // Linux file names are case-sensitive: only the same path is the same file.
        if (entry->GetPathName() == candidate->GetPathName()) {
            Ui().MessageBox(FormatString1("File \"%1\"\nis already in project", path), MB_OK | MB_ICONEXCLAMATION);
            return MEMBER_FILE_ALREADY_MEMBER;
        }
        // The project's own clash test, so that the dialog refuses what the list would drop.
        if (entry->SharesOutputWith(*candidate)) {
            std::string base;
            GetFileBaseName(path, base);
            Ui().MessageBox(FormatString1("File with name \"%1\"\nis already in project", base),
                            MB_OK | MB_ICONEXCLAMATION);
            return MEMBER_FILE_SAME_NAME;
        }
        // Prefixes must differ across all kinds, ignoring case. This test comes last for each
        // entry, so a file that breaks several rules against it is reported for its path or its
        // name first.
        if (EqualsNoCase(entry->GetPrefix(), candidate->GetPrefix())) {
            const std::string shown =
                inDialog ? candidate->GetPrefix() + " (" + candidate->GetPathName() + ") " : candidate->GetPrefix();
            Ui().MessageBox(FormatString1("File with prefix \"%1\"\nis already in project", shown),
                            MB_OK | MB_ICONEXCLAMATION);
            return MEMBER_FILE_SAME_PREFIX;
        }
    }
    member = std::move(candidate);
    return MEMBER_FILE_OK;
}
