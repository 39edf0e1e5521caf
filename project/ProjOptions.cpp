/*
 * Moves project settings through an edit dialog and back. RunProjectOptions loads the dialog's
 * strings, Prepare copies them and the project's own values into the controls, and accept reads
 * the controls back into the same members, which are applied to the project only when the run ends
 * in Accepted. The chooser and text editor buttons change only the line edits, so Cancel discards
 * their results too. Directories inside the project are shortened to relative paths by the
 * chooser, whose starting folder is found by the reverse step.
 */
#include "project/ProjOptions.h"

#include "documents/DocDialogs.h"
#include "documents/PrjDoc.h"
#include "documents/ProjectWindows.h"
#include "model/support/TextHelpers.h"
#include "platform/core/UiServices.h"
#include "platform/qt/TextCodec.h"
#include "properties/FolderPicker.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Indexed by kConf, kXml and kGraphics, so the order must match that enum.
const char* const kBrowseTitles[] = {"Configuration output directory", "XML output directory",
                                     "Graphic files output directory"};

std::string Field(const QLineEdit* edit) {
    return FromQt(edit->text());
}

} // namespace

std::string TrimDirectoryField(const std::string& field) {
    const std::size_t begin = field.find_first_not_of(" \t");
    // An empty or blank field ends here; substr would throw with npos as its start.
    if (begin == std::string::npos)
        return {};
    std::string text = field.substr(begin, field.find_last_not_of(" \t") - begin + 1);
    // Repeats until another character is last: " out/xml// " gives "out/xml", and "/" alone gives
    // an empty string.
    while (!text.empty() && (text.back() == '\\' || text.back() == '/' || text.back() == ':'))
        text.pop_back();
    return text;
}

std::string DirectoryRelativeToProject(const std::string& folder, const std::string& projectDir) {
    if (projectDir.empty())
        return folder;
    // The base loses its final slash so that the project folder itself can match with or without
    // one.
    const std::string base = projectDir.back() == '/' ? projectDir.substr(0, projectDir.size() - 1) : projectDir;
    if (folder == base)
        return {};
    // The character after the base must be a slash, or a sibling would match: with base
    // "/work/plant", "/work/plant/out" becomes "out" but "/work/plant2" stays whole.
    if (folder.size() > base.size() && folder.compare(0, base.size(), base) == 0 && folder[base.size()] == '/')
        return folder.substr(base.size() + 1);
    return folder;
}

CProjOptions::CProjOptions(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Project Options"));
    auto* layout = new QVBoxLayout(this);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(new QLabel(QStringLiteral("Error and Warning Level"), this));
    m_level = new QComboBox(this);
    m_level->addItems({QStringLiteral("Errors only"), QStringLiteral("Warning level 1"), QStringLiteral("Warning level 2")});
    levelRow->addWidget(m_level, 1);
    layout->addLayout(levelRow);

    auto* dirs = new QGroupBox(QStringLiteral("Output directories"), this);
    auto* dirForm = new QFormLayout(dirs);
    // Same order as the directory enum, since the loop index selects the label, the edit and the
    // folder that the button browses for.
    const char* const labels[] = {"Configuration", "XML", "Graphics"};
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        m_dirs[i] = new QLineEdit(dirs);
        m_dirs[i]->setMinimumWidth(280);
        auto* browse = new QPushButton(QStringLiteral("..."), dirs);
        browse->setFixedWidth(32);
        // Buttons in a dialog are auto-default in Qt; without this, Enter could open the chooser
        // instead of confirming the dialog.
        browse->setAutoDefault(false);
        // The index is captured by value because the click comes long after the loop variable is
        // gone.
        connect(browse, &QPushButton::clicked, this, [this, i] { BrowseDirectory(i); });
        row->addWidget(m_dirs[i], 1);
        row->addWidget(browse);
        dirForm->addRow(QString::fromLatin1(labels[i]), row);
    }
    m_projectDir = new QLineEdit(dirs);
    m_projectDir->setReadOnly(true);
    dirForm->addRow(QStringLiteral("Project directory"), m_projectDir);
    layout->addWidget(dirs);

    auto* description = new QGroupBox(QStringLiteral("Description"), this);
    auto* descForm = new QFormLayout(description);
    auto* textRow = new QHBoxLayout;
    m_text = new QLineEdit(description);
    auto* editor = new QPushButton(QStringLiteral("Editor"), description);
    editor->setAutoDefault(false);
    connect(editor, &QPushButton::clicked, this, [this] { OnEditor(); });
    textRow->addWidget(m_text, 1);
    textRow->addWidget(editor);
    descForm->addRow(QStringLiteral("Text"), textRow);
    m_link = new QLineEdit(description);
    descForm->addRow(QStringLiteral("Link"), m_link);
    layout->addWidget(description);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CProjOptions::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CProjOptions::reject);
    layout->addWidget(buttons);
}

void CProjOptions::Prepare(const CPrjDoc* project) {
    if (project != nullptr) {
        // Levels count from 1 and combo rows from 0: level 1 selects "Errors only". accept adds
        // the 1 back, so no selection (-1) yields level 0.
        m_level->setCurrentIndex(static_cast<int>(project->GetWarningLevel()) - 1);
        m_strConfDir = project->m_strConfDir;
        m_strXmlDir = project->m_strXmlDir;
        m_strGraphicsDir = project->m_strGraphicsDir;
    } else {
        m_level->setCurrentIndex(-1);
    }
    // Setting the edits comes last, as they show the members whichever branch ran. The project
    // directory, description and link are never fetched here, so the caller must have set them
    // before.
    m_dirs[kConf]->setText(ToQt(m_strConfDir));
    m_dirs[kXml]->setText(ToQt(m_strXmlDir));
    m_dirs[kGraphics]->setText(ToQt(m_strGraphicsDir));
    m_projectDir->setText(ToQt(m_strProjectDir));
    m_text->setText(ToQt(m_strDescription));
    m_link->setText(ToQt(m_strLink));
}

void CProjOptions::accept() {
    // The graphics field is trimmed like the other two, so that no form of it reaches the root.
    m_strConfDir = TrimDirectoryField(Field(m_dirs[kConf]));
    m_strXmlDir = TrimDirectoryField(Field(m_dirs[kXml]));
    m_strGraphicsDir = TrimDirectoryField(Field(m_dirs[kGraphics]));
    m_strDescription = Field(m_text);
    m_strLink = Field(m_link);
    m_nWarningLevel = m_level->currentIndex() + 1;
    // The base call closes the dialog with Accepted, so the members are already complete when the
    // caller resumes.
    QDialog::accept();
}

BOOL CProjOptions::BrowseDirectory(int which) {
    const std::string field = Field(m_dirs[which]);
    std::string start = m_strProjectDir;
    // An absolute field is used as it is. A relative one is appended directly, which relies on the
    // project directory's final slash: "/work/plant/" and "out" give "/work/plant/out". An empty
    // field starts at the project directory.
    if (!field.empty())
        start = field.front() == '/' ? field : m_strProjectDir + field;
    CFolderPicker picker(kBrowseTitles[which], start);
    if (!picker.Browse())
        return FALSE;
    m_dirs[which]->setText(ToQt(DirectoryRelativeToProject(picker.m_strPath, m_strProjectDir)));
    return TRUE;
}

void CProjOptions::OnEditor() {
    std::string text = Field(m_text);
    // The line edit holds the description on one line with escaped breaks; the editor gets real
    // ones, and they are escaped again on the way back.
    UnescapeNewlines(text);
    if (DocDialogs().RunTextEdit("Project description text", text, true) != IDOK)
        return;
    EscapeNewlines(text);
    m_text->setText(ToQt(text));
}

BOOL RunProjectOptions(CPrjDoc& project, QWidget* parent, const std::function<int(CProjOptions&)>& run) {
    CProjOptions dialog(parent);
    // These three must be set before Prepare, which writes them into the controls.
    dialog.m_strProjectDir = project.GetProjectDir();
    dialog.m_strDescription = project.GetEscapedDescription();
    dialog.m_strLink = project.m_strLink;
    dialog.Prepare(&project);
    if (run(dialog) != QDialog::Accepted)
        return FALSE;
    project.ApplyProjectOptions(static_cast<WORD>(dialog.m_nWarningLevel), dialog.m_strXmlDir, dialog.m_strConfDir,
                                dialog.m_strGraphicsDir, dialog.m_strDescription, dialog.m_strLink);
    // Refilled only after the options are applied, so that the messages follow the new level;
    // skipped when no project windows are registered.
    if (IProjectWindows* windows = ProjectWindows())
        windows->RefillMessages(project);
    return TRUE;
}
