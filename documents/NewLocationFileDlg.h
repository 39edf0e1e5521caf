#pragma once
// The question for the new location of a member file that was not found when the project opened:
// a file chooser of the member's kind with the extra button "Apply To All", which makes the chosen
// file's folder the first place where the following missing members are looked for. A file is
// taken only when it could be the member: it passes MakeMemberFile against the other members and is
// of the member's kind.

#include "documents/VfsmFile.h"

#include <string>

class CNewLocationFileDlg {
public:
    // Neither is owned; both outlive the dialog.
    CNewLocationFileDlg(const CVfsmFileList& members, const CVfsmFile& missing);
    ~CNewLocationFileDlg();

    // IDOK with the chosen path; IDCANCEL when the user gave none. With an apply-to-all folder that
    // holds a fitting file of the member's name, that file is taken without asking.
    int DoModal();
    const std::string& GetPathName() const { return m_strPathName; }

    // Set before DoModal, read back after IDOK: the folder (ending in "/") that "Apply To All" chose,
    // empty when the file was confirmed with OK.
    std::string m_strApplyToAllDir;

private:
    // Whether the file could be the missing member; refusals are explained to the user.
    BOOL TestLocation(const std::string& path) const;

    const CVfsmFileList& m_members;
    const CVfsmFile& m_missing;
    std::string m_strPathName;
    BOOL m_bApplyToAll = FALSE;
};
