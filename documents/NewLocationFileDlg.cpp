/*
 * Finds a new path for a member file that is missing, either silently in the remembered folder or
 * through the file chooser. DoModal first tries the apply-to-all folder with the member's own file
 * name and opens the chooser only when that fails. Both routes go through TestLocation, so a path
 * reaches m_strPathName only after the same checks.
 */
#include "documents/NewLocationFileDlg.h"

#include "documents/DocStrings.h"
#include "model/support/FileDosTime.h"
#include "model/support/PathOps.h"
#include "model/support/StringTable.h"
#include "platform/core/UiServices.h"

#include <memory>

namespace {

struct KindFilter {
    const char* filter;
    const char* extension;
};

KindFilter FilterOfKind(DWORD kind) {
    switch (kind) {
    case MEMBER_KIND_VFSM:
        return {"VFSM Type|*.fsm||", "fsm"};
    case MEMBER_KIND_UNIT:
        return {"UNIT Type|*.unt||", "unt"};
    case MEMBER_KIND_TEMPLATE:
        return {"TMPL Type|*.tml||", "tml"};
    default:
        return {"All files|*||", ""};
    }
}

std::string FolderOf(const std::string& path) {
    std::string dir;
    std::string file;
    SplitPath(path, dir, file);
    return dir;
}

} // namespace

CNewLocationFileDlg::CNewLocationFileDlg(const CVfsmFileList& members, const CVfsmFile& missing)
    : m_members(members), m_missing(missing) {}

CNewLocationFileDlg::~CNewLocationFileDlg() = default;

BOOL CNewLocationFileDlg::TestLocation(const std::string& path) const {
    if (m_missing.GetKind() == MEMBER_KIND_OTHER) {
        // A string resource file has no header to read: it must be there and be no other member.
        WORD date = 0;
        WORD time = 0;
        if (!GetFileDosTime(path, &date, &time)) {
            Ui().MessageBox(FormatString1("File \"%1\" \nnot exist", path), MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        for (const auto& member : m_members) {
            // The missing member is skipped by address, so its own old path, once the file is back
            // there, does not count as a duplicate.
            if (member.get() != &m_missing && member->GetPathName() == path) {
                Ui().MessageBox(FormatString1("File \"%1\"\nis already in project", path),
                                MB_OK | MB_ICONEXCLAMATION);
                return FALSE;
            }
        }
        return TRUE;
    }
    std::unique_ptr<CVfsmFile> candidate;
    if (MakeMemberFile(path, m_members, candidate, &m_missing, false) != MEMBER_FILE_OK)
        return FALSE;
    // MakeMemberFile accepts a file of another kind, so the kind is compared separately: a unit
    // file cannot replace a missing machine.
    if (candidate->GetKind() != m_missing.GetKind()) {
        Ui().MessageBox(GetString(IDS_PRJ_DIFFERENT_TYPE), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

int CNewLocationFileDlg::DoModal() {
    m_bApplyToAll = FALSE;
    if (!m_strApplyToAllDir.empty()) {
        std::string candidate = m_strApplyToAllDir;
        // The folder may lack its final slash: "/a/b" and "/a/b/" both lead to "/a/b/x.fsm" for a
        // member named x.fsm.
        if (candidate.back() != '/')
            candidate += '/';
        candidate += m_missing.GetFileName();
        // A file that does not fit here is no end: control falls through to the chooser.
        if (TestLocation(candidate)) {
            m_strPathName = candidate;
            return IDOK;
        }
    }
    const KindFilter kind = FilterOfKind(m_missing.GetKind());
    FileDialogRequest request;
    request.title = FormatString1(GetString(IDS_PRJ_NEW_LOCATION_TITLE), m_missing.GetFileName());
    request.initialPath = m_missing.GetPathName();
    request.filter = kind.filter;
    request.defaultExtension = kind.extension;
    request.extraButton = GetString(IDS_PRJ_APPLY_TO_ALL);
    // The chooser calls this with the picked path. False refuses the pick, and the folder is
    // forgotten then, so a refused choice never steers the next missing members.
    request.check = [this](const std::string& path, bool applyToAll) {
        m_bApplyToAll = applyToAll ? TRUE : FALSE;
        if (!TestLocation(path)) {
            m_strApplyToAllDir.clear();
            return false;
        }
        // A plain OK also empties the folder, which ends an earlier "Apply To All".
        m_strApplyToAllDir = applyToAll ? FolderOf(path) : std::string();
        return true;
    };
    FileDialogAnswer answer;
    if (!Ui().AskFiles(request, answer) || answer.paths.empty())
        return IDCANCEL;
    m_strPathName = answer.paths.front();
    return IDOK;
}
