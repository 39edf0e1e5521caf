/*
 * Edits a private copy of the tool list, which the caller reads back through Tools after OK. List
 * row i stands for m_tools[i], and one extra row at the end takes the name of a new tool. The
 * three line edits show the tool at m_shown; StoreEdits writes them back to it, and this must
 * happen before the selection or the order changes. Adding, deleting and moving change m_tools
 * first and then rebuild the list with Fill, which sets m_filling so that the list's own signals
 * are ignored meanwhile.
 */
#include "app/ToolsDlg.h"

#include "platform/core/UiServices.h"

#include <QCursor>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// This text also serves as a marker: RowRenamed compares with it to tell an untouched last row
// from a typed name.
constexpr const char* kNewToolRow = "--> Enter new tool";

struct Macro {
    const char* name;
    const char* description;
};
constexpr Macro kArgumentMacros[] = {{"$ActiveFile", "Active document file"},
                                     {"$KrdFile", "Current project KRD file"},
                                     {"$XmlFile", "Current xml project file"}};
constexpr Macro kDirectoryMacros[] = {{"$ConfDir", "Configuration files directory"},
                                      {"$XmlDir", "XML files directory"}};

// A tool's fields are settings in the file system's form, not model text.
std::string Utf8(const QString& text) {
    return text.toStdString();
}

} // namespace

CToolsDlg::CToolsDlg(std::vector<CToolDescr> tools, QWidget* parent) : QDialog(parent), m_tools(std::move(tools)) {
    setWindowTitle(QStringLiteral("Customize tools"));
    setObjectName(QStringLiteral("ToolsDialog"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("MenuContents"));
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    auto makeButton = [this](const char* text, const char* name) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::fromLatin1(name));
        // In a dialog, push buttons are auto-default unless told otherwise, and Enter could then
        // click one of these instead of OK.
        button->setAutoDefault(false);
        return button;
    };
    QPushButton* add = makeButton("&New", "New");
    QPushButton* remove = makeButton("D&elete", "Delete");
    QPushButton* up = makeButton("Move &Up", "Up");
    QPushButton* down = makeButton("Move &Down", "Down");
    m_command = new QLineEdit(this);
    m_command->setObjectName(QStringLiteral("Command"));
    m_arguments = new QLineEdit(this);
    m_arguments->setObjectName(QStringLiteral("Arguments"));
    m_directory = new QLineEdit(this);
    m_directory->setObjectName(QStringLiteral("Directory"));
    QPushButton* browseCommand = makeButton("...", "BrowseCommand");
    QPushButton* argumentMacros = makeButton(">", "ArgumentMacros");
    QPushButton* browseDirectory = makeButton("...", "BrowseDirectory");
    QPushButton* directoryMacros = makeButton(">", "DirectoryMacros");
    for (QPushButton* small : {browseCommand, argumentMacros, browseDirectory, directoryMacros})
        small->setFixedWidth(32);

    // Each action shows the description and carries the macro name as its data, which the handlers
    // below put into the field.
    m_argumentsMenu = new QMenu(this);
    for (const Macro& macro : kArgumentMacros)
        m_argumentsMenu->addAction(QString::fromLatin1(macro.description))->setData(QString::fromLatin1(macro.name));
    m_directoryMenu = new QMenu(this);
    for (const Macro& macro : kDirectoryMacros)
        m_directoryMenu->addAction(QString::fromLatin1(macro.description))->setData(QString::fromLatin1(macro.name));
    // The macro replaces the whole field. Setting text from code does not emit editingFinished, so
    // StoreEdits has to be called here; the directory menu and both browse buttons do the same.
    connect(m_argumentsMenu, &QMenu::triggered, this, [this](QAction* action) {
        m_arguments->setText(action->data().toString());
        StoreEdits();
    });
    connect(m_directoryMenu, &QMenu::triggered, this, [this](QAction* action) {
        m_directory->setText(action->data().toString());
        StoreEdits();
    });
    connect(argumentMacros, &QPushButton::clicked, this, [this] { m_argumentsMenu->popup(QCursor::pos()); });
    connect(directoryMacros, &QPushButton::clicked, this, [this] { m_directoryMenu->popup(QCursor::pos()); });
    connect(browseCommand, &QPushButton::clicked, this, [this] {
        FileDialogRequest request;
        request.title = "Browse";
        request.filter = "All files (*)|*|";
        std::string path;
        if (Ui().AskFileName(request, path) && !path.empty()) {
            m_command->setText(QString::fromStdString(path));
            StoreEdits();
        }
    });
    connect(browseDirectory, &QPushButton::clicked, this, [this] {
        std::string path;
        if (Ui().AskFolder("Browse", path) && !path.empty()) {
            m_directory->setText(QString::fromStdString(path));
            StoreEdits();
        }
    });
    for (QLineEdit* edit : {m_command, m_arguments, m_directory})
        connect(edit, &QLineEdit::editingFinished, this, &CToolsDlg::StoreEdits);
    // When this signal arrives m_shown still names the row being left, so StoreEdits saves the
    // typed fields to the right tool. ShowSelected first would overwrite them with the new row's
    // values.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling) {
            StoreEdits();
            ShowSelected();
        }
    });
    connect(m_list, &QListWidget::itemChanged, this, &CToolsDlg::RowRenamed);
    // Opens the last row for typing and creates nothing yet; RowRenamed adds the tool when the
    // label edit ends with a new text.
    connect(add, &QPushButton::clicked, this, [this] {
        m_list->setCurrentRow(m_list->count() - 1);
        m_list->editItem(m_list->item(m_list->count() - 1));
    });
    connect(remove, &QPushButton::clicked, this, &CToolsDlg::DeleteSelected);
    connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSelected(1); });

    auto* side = new QVBoxLayout;
    for (QPushButton* button : {add, remove, up, down})
        side->addWidget(button);
    side->addStretch();
    auto* top = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStringLiteral("Menu contents:"), this));
    listColumn->addWidget(m_list);
    top->addLayout(listColumn, 1);
    top->addLayout(side);
    auto* fields = new QGridLayout;
    auto label = [this](const char* text, QWidget* buddy) {
        auto* made = new QLabel(QString::fromLatin1(text), this);
        made->setBuddy(buddy);
        return made;
    };
    fields->addWidget(label("&Command:", m_command), 0, 0);
    fields->addWidget(m_command, 0, 1);
    fields->addWidget(browseCommand, 0, 2);
    fields->addWidget(label("&Arguments:", m_arguments), 1, 0);
    fields->addWidget(m_arguments, 1, 1);
    fields->addWidget(argumentMacros, 1, 2);
    fields->addWidget(label("&Initial directory:", m_directory), 2, 0);
    fields->addWidget(m_directory, 2, 1);
    auto* directoryButtons = new QHBoxLayout;
    directoryButtons->setSpacing(2);
    directoryButtons->addWidget(browseDirectory);
    directoryButtons->addWidget(directoryMacros);
    fields->addLayout(directoryButtons, 2, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    resize(460, 360);
    // Needs the list and the line edits to exist, so it comes last.
    Fill(0);
}

// Finds a button by the object name given in the constructor, such as "BrowseCommand"; the result
// is null for an unknown name.
QPushButton* CToolsDlg::Button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// Rebuilds the rows from m_tools and selects one. It ends by overwriting the line edits without
// saving them, so a caller that wants to keep typed text must call StoreEdits first.
void CToolsDlg::Fill(int select) {
    m_filling = true;
    m_list->clear();
    for (const CToolDescr& tool : m_tools) {
        auto* item = new QListWidgetItem(QString::fromStdString(tool.text), m_list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    auto* last = new QListWidgetItem(QString::fromLatin1(kNewToolRow), m_list);
    last->setFlags(last->flags() | Qt::ItemIsEditable);
    // The new-tool row is always there, so the upper bound is at least 0. After the last of three
    // tools is deleted, select is 2 and lands on the new-tool row.
    m_list->setCurrentRow(std::clamp(select, 0, m_list->count() - 1));
    m_filling = false;
    // The row signal was ignored during the rebuild, so the fields are refreshed by hand.
    ShowSelected();
}

// Gives -1 for the new-tool row as well as for no row, so a result of 0 or more is a valid index
// into m_tools.
int CToolsDlg::SelectedTool() const {
    const int row = m_list->currentRow();
    return row >= 0 && row < int(m_tools.size()) ? row : -1;
}

// Makes the selected tool the one that StoreEdits writes to. On the new-tool row m_shown becomes
// -1 and the fields are emptied and disabled, as there is no tool to hold them.
void CToolsDlg::ShowSelected() {
    const int tool = SelectedTool();
    m_shown = tool;
    const bool on = tool >= 0;
    m_command->setText(on ? QString::fromStdString(m_tools[std::size_t(tool)].command) : QString());
    m_arguments->setText(on ? QString::fromStdString(m_tools[std::size_t(tool)].arguments) : QString());
    m_directory->setText(on ? QString::fromStdString(m_tools[std::size_t(tool)].directory) : QString());
    for (QLineEdit* edit : {m_command, m_arguments, m_directory})
        edit->setEnabled(on);
}

// Writes to m_shown and not to the current row, since the two differ while the selection is
// changing. The tool's menu text is not among the fields; RowRenamed keeps that. Repeated calls do
// no harm.
void CToolsDlg::StoreEdits() {
    if (m_shown < 0 || m_shown >= int(m_tools.size()))
        return;
    CToolDescr& tool = m_tools[std::size_t(m_shown)];
    tool.command = Utf8(m_command->text());
    tool.arguments = Utf8(m_arguments->text());
    tool.directory = Utf8(m_directory->text());
}

// The fields of the tool shown so far are saved first, because Fill replaces them with the new
// tool's empty ones. The new tool ends up selected, ready for its command.
void CToolsDlg::AddTool(const QString& text) {
    StoreEdits();
    CToolDescr tool;
    tool.text = Utf8(text);
    m_tools.push_back(std::move(tool));
    Fill(int(m_tools.size()) - 1);
}

// Runs for every item change, not just for a finished label edit: setting an item's flags in Fill
// raises the signal too, hence the test of m_filling.
void CToolsDlg::RowRenamed(QListWidgetItem* item) {
    if (m_filling)
        return;
    const int row = m_list->row(item);
    const QString text = item->text();
    if (row == int(m_tools.size())) { // the new-tool row
        if (text.isEmpty() || text == QString::fromLatin1(kNewToolRow))
            return;
        // AddTool rebuilds the list, which deletes item, so it must not be used after this call.
        AddTool(text);
        return;
    }
    // An empty name is not stored; the tool keeps the one it had.
    if (row >= 0 && row < int(m_tools.size()) && !text.isEmpty())
        m_tools[std::size_t(row)].text = Utf8(text);
}

// The fields are not saved, as they belong to the tool being removed. The same row is selected
// again, so the next tool moves into view.
void CToolsDlg::DeleteSelected() {
    const int tool = SelectedTool();
    if (tool < 0 || m_list->count() <= 1)
        return;
    m_tools.erase(m_tools.begin() + tool);
    // The old index would now name the following tool. With -1, a StoreEdits before Fill has
    // updated the index writes nothing.
    m_shown = -1;
    Fill(tool);
}

// Swaps the selected tool with its neighbour, by being -1 or 1, and keeps it selected. The test
// for a negative index is needed because the new-tool row gives -1, and moving down from there
// would make the target 0. With three tools, moving index 2 down gives 3 and is refused.
void CToolsDlg::MoveSelected(int by) {
    StoreEdits();
    const int tool = SelectedTool();
    const int to = tool + by;
    if (tool < 0 || m_tools.size() < 2 || to < 0 || to >= int(m_tools.size()))
        return;
    std::swap(m_tools[std::size_t(tool)], m_tools[std::size_t(to)]);
    m_shown = -1;
    Fill(to);
}

// Saves the fields first, so that text still being typed is part of the result. The limit is
// checked here and not in AddTool, so the list may exceed it while being edited; LoadTools would
// drop a fifteenth tool.
void CToolsDlg::accept() {
    StoreEdits();
    if (int(m_tools.size()) > kMaxTools) {
        Ui().MessageBox("Too many tools !", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    QDialog::accept();
}
