#pragma once
// The member files of a project: where each file is, the time it had when the project last looked
// at it, its kind and prefix, and the type dictionary the project made from it; and the member list,
// ordered by file type and name.

#include "documents/DosDateTime.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CArchive;
class CArrayForPrjMessages;
class CFsmDict;

enum : DWORD {
    MEMBER_KIND_VFSM = 0,
    MEMBER_KIND_UNIT = 1,
    MEMBER_KIND_TEMPLATE = 2,
    MEMBER_KIND_OTHER = 3,
};

class CVfsmFile : public CObject {
    DECLARE_STORABLE_CLASS(CVfsmFile)
public:
    CVfsmFile() = default;
    CVfsmFile(const std::string& fullPath, WORD dosDate, WORD dosTime);
    CVfsmFile(const CVfsmFile& other) = default;
    CVfsmFile& operator=(const CVfsmFile& other) = default;

    // kind, prefix, full path, DOS date, DOS time. The mark and the type dictionary are not stored.
    void Serialize(CArchive& ar) override;

    DWORD GetKind() const { return m_nKind; }
    void SetKind(DWORD kind) { m_nKind = kind; }
    std::string GetPrefix() const { return m_strPrefix; }
    void SetPrefix(const std::string& prefix) { m_strPrefix = prefix; }
    std::string GetDir() const { return m_strDir; }
    void SetDir(const std::string& dir) { m_strDir = dir; }
    std::string GetFileName() const { return m_strFileName; }
    std::string GetPathName() const { return m_strDir + m_strFileName; }
    void SetPathName(const std::string& fullPath);
    // The file name without its extension; the whole name when it has no ".".
    std::string GetTitle() const;
    // The file name from its last "." on; the whole name when it has no ".".
    std::string GetExtension() const;

    const CDosDateTime& GetFileTime() const { return m_fileTime; }
    void SetFileTime(const CDosDateTime& time) { m_fileTime = time; }

    CFsmDict* GetTypeDict() const { return m_pTypeDict; }
    void SetTypeDict(CFsmDict* pDict) { m_pTypeDict = pDict; }
    BOOL IsLinkedTo(const CFsmDict* pDict) const { return m_pTypeDict == pDict ? TRUE : FALSE; }
    BOOL IsDuplicatePrefix() const { return m_bDuplicatePrefix; }
    void SetDuplicatePrefix(BOOL duplicate) { m_bDuplicatePrefix = duplicate; }

    // Whether the file is there, asked of the file system.
    BOOL Exists() const;
    // Takes the file's last-write time from disk; FALSE, and nothing changed, when the file is not
    // there. A time with no DOS form (before 1980) is recorded as unknown.
    BOOL RefreshFileTime();
    // TRUE when the file is there and its time is not the recorded one; a time with no DOS form never
    // matches, so such a file is scanned again.
    BOOL HasChangedOnDisk() const;
    // Reads the file's header to learn its kind and prefix; FALSE, and nothing changed, when the file
    // is not a machine, unit or template file the program can open (any version from 0.95 on).
    BOOL ReadFileHeader();

    // With byPrefix the prefixes, else extension + title, compared without case.
    int Compare(const CVfsmFile& other, BOOL byPrefix) const;
    // Members that write generated files (machines, units, templates) and whose titles are equal
    // ignoring case would write the same files.
    BOOL SharesOutputWith(const CVfsmFile& other) const;

private:
    BOOL m_bDuplicatePrefix = FALSE;
    std::string m_strDir; // ends with '/', empty when the path had no directory
    std::string m_strFileName;
    CDosDateTime m_fileTime;
    DWORD m_nKind = MEMBER_KIND_OTHER;
    CFsmDict* m_pTypeDict = nullptr; // not owned
    std::string m_strPrefix;
};

// The members in the order of CVfsmFile::Compare without prefix. The list owns its members.
class CVfsmFileList {
public:
    using Members = std::vector<std::unique_ptr<CVfsmFile>>;

    // Inserts before the first entry that does not compare lower; the position of the new member.
    std::size_t AddSorted(std::unique_ptr<CVfsmFile> member);
    std::size_t Add(std::unique_ptr<CVfsmFile> member) { return AddSorted(std::move(member)); }
    // As AddSorted, unless a member already writes the same generated files: then the user is told
    // and the member comes back. Null when it was added.
    std::unique_ptr<CVfsmFile> AddUnlessClashing(std::unique_ptr<CVfsmFile> member,
                                                 std::size_t* position = nullptr);
    // The first other entry whose generated files the member would share, or null.
    const CVfsmFile* FindOutputClash(const CVfsmFile& member) const;
    // Every pair of entries that share their generated files, in list order.
    std::vector<std::pair<const CVfsmFile*, const CVfsmFile*>> FindOutputClashes() const;

    std::unique_ptr<CVfsmFile> RemoveAt(std::size_t position);
    void RemoveAll() { m_members.clear(); }

    std::size_t GetCount() const { return m_members.size(); }
    bool IsEmpty() const { return m_members.empty(); }
    CVfsmFile* GetAt(std::size_t position) const { return m_members[position].get(); }
    Members::const_iterator begin() const { return m_members.begin(); }
    Members::const_iterator end() const { return m_members.end(); }

private:
    Members m_members;
};

// One error in the message list for each pair of members that share their generated files.
void ReportOutputClashes(const CVfsmFileList& members, CArrayForPrjMessages& messages);

// Marks every prefix that another entry also uses, comparing without regard to case; an empty prefix
// counts like any other. TRUE when any entry is marked.
BOOL MarkDuplicatePrefixes(const std::vector<std::string>& prefixes, std::vector<bool>& marks);
// The same marks set on the members themselves.
BOOL MarkDuplicatePrefixes(const CVfsmFileList& members);

// The checks of a file that is to become a member, against the members except skip: 0 with the
// new record; 1 the file is missing, 2 its header cannot be read, 3 it is already a member (the
// same path), 4 it would share its generated files with a member (the same base name, ignoring
// case), 5 a member has its prefix (ignoring case); each refusal but 2 with its warning.
// inDialog: the prefix warning names the file too, as the member dialog shows it.
enum : int {
    MEMBER_FILE_OK = 0,
    MEMBER_FILE_MISSING = 1,
    MEMBER_FILE_UNREADABLE = 2,
    MEMBER_FILE_ALREADY_MEMBER = 3,
    MEMBER_FILE_SAME_NAME = 4,
    MEMBER_FILE_SAME_PREFIX = 5,
};
int MakeMemberFile(const std::string& path, const CVfsmFileList& members, std::unique_ptr<CVfsmFile>& member,
                   const CVfsmFile* skip, bool inDialog);
