#pragma once
// The "Project Options" dialog: the error and warning level, the three output directories and the
// description (text and link) of the project.

#include "platform/core/Types.h"

#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class CPrjDoc;

// A field's directory as OK stores it: blanks trimmed on both sides, then trailing "\", "/" and ":".
std::string TrimDirectoryField(const std::string& field);
// A chosen folder inside the project directory (whole path components, case included) becomes
// relative to it; one outside stays as chosen. projectDir ends with '/'.
std::string DirectoryRelativeToProject(const std::string& folder, const std::string& projectDir);

class CProjOptions : public QDialog {
    Q_OBJECT
public:
    explicit CProjOptions(QWidget* parent = nullptr);

    // Set by the caller before the dialog runs; the level and directories come from the project.
    std::string m_strProjectDir; // ends with '/'
    std::string m_strDescription; // line breaks escaped
    std::string m_strLink;
    // Read by the caller after OK.
    int m_nWarningLevel = 0;
    std::string m_strConfDir;
    std::string m_strXmlDir;
    std::string m_strGraphicsDir;

    // What opening does: the fields from the project (none: nothing selected, empty directories).
    void Prepare(const CPrjDoc* project);
    void accept() override;
    // A directory button: the folder chooser from the field's folder; FALSE when cancelled.
    BOOL BrowseDirectory(int which);
    void OnEditor();

    QComboBox* LevelCombo() const { return m_level; }
    QLineEdit* DirectoryEdit(int which) const { return m_dirs[which]; }
    QLineEdit* TextEdit() const { return m_text; }
    QLineEdit* LinkEdit() const { return m_link; }

    enum : int { kConf = 0, kXml = 1, kGraphics = 2 };

private:
    QComboBox* m_level;
    QLineEdit* m_dirs[3];
    QLineEdit* m_projectDir;
    QLineEdit* m_text;
    QLineEdit* m_link;
};

// The project's "Options..." command: the dialog filled from the project; after OK the values are
// stored, the graphics directory made and the message window refilled at the new level. run shows
// the dialog (tests answer it); TRUE after OK.
BOOL RunProjectOptions(CPrjDoc& project, QWidget* parent, const std::function<int(CProjOptions&)>& run);
