#pragma once
// The "Project files" dialog of the project's "Edit..." command: the member files listed by prefix
// and path (or path only), added and deleted on a working copy that the caller applies on OK.
// Members whose prefix another member also uses are drawn in red.

#include "documents/VfsmFile.h"
#include "platform/core/Types.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class CPrjDoc;

class CEditProject : public QDialog {
    Q_OBJECT
public:
    explicit CEditProject(QWidget* parent = nullptr);

    // "Edit project - " and the name.
    void SetCaption(const std::string& name);
    // Takes the working list (a copy of the project's) and lists it.
    void SetMembers(std::vector<std::unique_ptr<CVfsmFile>> members);
    // Copies of the working list, for the project to take.
    std::vector<std::unique_ptr<CVfsmFile>> CopyMembers() const;
    const CVfsmFileList& Members() const { return m_files; }

    void SetShowPrefix(BOOL show);
    BOOL GetShowPrefix() const { return m_bShowPrefix; }

    // "Add": asks for files and adds each that MakeMemberFile accepts; FALSE when none was added.
    BOOL OnAdd();
    // "Delete": removes the selected member; a beep without a selection.
    BOOL OnDelete();
    void OnShowPrefix();

    QListWidget* List() const { return m_list; }
    QCheckBox* ShowPrefixBox() const { return m_showPrefix; }
    // The member on a line of the list.
    CVfsmFile* MemberAt(int row) const;

private:
    void Refill(const CVfsmFile* select);

    CVfsmFileList m_files;
    QListWidget* m_list;
    QCheckBox* m_showPrefix;
    BOOL m_bShowPrefix = TRUE;
};

// The project's "Edit..." command: the dialog on a copy of the members with the option to show the
// prefixes, which keeps the dialog's choice; on OK the project takes the list, reloads its
// templates and marks its duplicate prefixes. run shows the dialog (tests answer it).
BOOL RunEditProject(CPrjDoc& project, QWidget* parent, BOOL& showPrefix,
                    const std::function<int(CEditProject&)>& run);
