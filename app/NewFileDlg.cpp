/*
 * Two dialogs ask what to create and, for a new machine, what to base it on. In the first, the
 * picked row decides whether the name and location fields are open, and the location field shows a
 * base folder joined with the typed name. That base is kept apart from the shown text, and a flag
 * tells the dialog's own writes to the field from the user's typing. In the second, two radio
 * buttons and a template list hold each other in step, and OK is refused while a template is asked
 * for but none is picked. Both hand over their results through getters that read the widgets.
 */
#include "app/NewFileDlg.h"

#include "app/FsmApp.h"
#include "model/services/TmplMap.h"
#include "platform/core/UiServices.h"
#include "platform/qt/CommandIcons.h"
#include "platform/qt/SvgPicture.h"
#include "platform/qt/TextCodec.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One row of the type list. Rows are added in array order and KindChanged compares the row number
// with Project, so the order here must match that constant.
struct FileKind {
    const char* text;
    const char* icon;
};
constexpr FileKind kKinds[] = {
    {"VFSM File", "vfsm-files"}, {"UNIT File", "unit-files"}, {"TEMPLATE File", "states"}, {"Project", "machine-diagram"}};

} // namespace

CNewFileDlg::CNewFileDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("New"));
    setObjectName(QStringLiteral("NewFileDialog"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("FileType"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setIconSize(QSize(32, 32));
    m_list->setGridSize(QSize(100, 64));
    // Icon mode lets items be dragged by default; Static keeps the kinds in their places.
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMinimumSize(430, 90);
    m_list->setMaximumHeight(110);
    for (const FileKind& kind : kKinds)
        new QListWidgetItem(SvgPictureIcon(IconPicture(kind.icon)), QString::fromLatin1(kind.text), m_list);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Name"));
    m_locationEdit = new QLineEdit(this);
    m_locationEdit->setObjectName(QStringLiteral("Location"));
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setObjectName(QStringLiteral("Browse"));
    m_browse->setFixedWidth(32);
    // Push buttons in a QDialog are auto-default, so without this Enter could open the folder
    // picker instead of pressing OK.
    m_browse->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("File type:"), this), 0, 0, 1, 3);
    grid->addWidget(m_list, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), this), 2, 0);
    grid->addWidget(m_name, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Location:"), this), 3, 0);
    grid->addWidget(m_locationEdit, 3, 1);
    grid->addWidget(m_browse, 3, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    m_location = QDir::currentPath();
    m_settingLocation = true;
    m_locationEdit->setText(m_location);
    m_settingLocation = false;
    // Connected after the first setText, so filling in the current directory runs none of these
    // slots.
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CNewFileDlg::KindChanged);
    connect(m_name, &QLineEdit::textChanged, this, &CNewFileDlg::NameChanged);
    connect(m_locationEdit, &QLineEdit::textChanged, this, &CNewFileDlg::LocationEdited);
    connect(m_browse, &QPushButton::clicked, this, &CNewFileDlg::Browse);
    // A double click or Enter on a kind is OK.
    connect(m_list, &QListWidget::itemActivated, this, [this] { accept(); });
    m_list->setCurrentRow(0);
    KindChanged();
}

std::string CNewFileDlg::GetName() const {
    return FromQt(m_name->text());
}

// Returns the text as shown, so after a name was typed it is the joined path, such as
// "/work/Pump", not the base folder.
std::string CNewFileDlg::GetLocation() const {
    return FromQt(m_locationEdit->text());
}

// Opens the name, location and browse controls for the project row alone; with nothing selected
// they are closed too.
void CNewFileDlg::KindChanged() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    m_project = !selected.isEmpty() && m_list->row(selected.front()) == Project;
    m_name->setEnabled(m_project);
    m_locationEdit->setEnabled(m_project);
    m_browse->setEnabled(m_project);
}

// Rebuilds the shown path from the base and the name: base "  /work" and name "Pump" give
// "/work/Pump", while an empty base gives just "Pump". For other kinds or an empty name the field
// stays as it is.
void CNewFileDlg::ShowLocationWithName() {
    if (!m_project || m_name->text().isEmpty())
        return;
    qsizetype blanks = 0;
    while (blanks < m_location.size() && m_location.at(blanks).isSpace())
        ++blanks;
    // The blanks are cut from the stored base itself, so later rebuilds start from the trimmed
    // folder.
    m_location.remove(0, blanks);
    QString text = m_location;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    text += m_name->text();
    // setText emits textChanged at once. Without the flag LocationEdited would take the joined
    // path as the new base, and typing "Pu" would grow into "/work/P/Pu".
    m_settingLocation = true;
    m_locationEdit->setText(text);
    m_settingLocation = false;
}

void CNewFileDlg::NameChanged() {
    ShowLocationWithName();
}

// Text typed by the user becomes the base in full, and the next name change appends to it.
void CNewFileDlg::LocationEdited() {
    if (!m_settingLocation)
        m_location = m_locationEdit->text();
}

// The current base goes in and the chosen folder comes back in the same string; a cancelled choice
// changes nothing.
void CNewFileDlg::Browse() {
    std::string folder = FromQt(m_location);
    if (!Ui().AskFolder("Select a directory", folder))
        return;
    m_location = ToQt(folder);
    m_settingLocation = true;
    // The bare folder is shown first, because the call below writes nothing while the name is
    // empty.
    m_locationEdit->setText(m_location);
    m_settingLocation = false;
    ShowLocationWithName();
}

void CNewFileDlg::accept() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // A list can have a current row without a selected one, so that row is the fallback. The kind
    // is stored before the dialog closes, and cancelling does not touch it.
    m_kind = selected.isEmpty() ? m_list->currentRow() : m_list->row(selected.front());
    QDialog::accept();
}

CNewFsmDlg::CNewFsmDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Base template for this VFSM"));
    setObjectName(QStringLiteral("NewFsmDialog"));
    m_onTemplate = new QRadioButton(QStringLiteral("On &Template"), this);
    m_onTemplate->setObjectName(QStringLiteral("OnTemplate"));
    m_generic = new QRadioButton(QStringLiteral("&Generic"), this);
    m_generic->setObjectName(QStringLiteral("Generic"));
    auto* group = new QButtonGroup(this);
    group->addButton(m_onTemplate, 0);
    group->addButton(m_generic, 1);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("Templates"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* label = new QLabel(QStringLiteral("&Available templates:"), this);
    label->setBuddy(m_list);
    // Only templates read from a template file can be a machine's base.
    if (CFsmApp* app = CFsmApp::Get())
        for (const auto& [name, pTemplate] : app->GetTemplateMap().Templates())
            if (pTemplate != nullptr && pTemplate->IsTemplateFile())
                m_list->addItem(ToQt(name));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The clicked signal comes from the user's click, not from setChecked, so SetMode can check
    // this button without clearing the list.
    connect(m_generic, &QRadioButton::clicked, m_list, &QListWidget::clearSelection);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing the selection also raises this signal; without the test, a click on Generic
        // would switch straight back to On Template.
        if (!m_list->selectedItems().isEmpty())
            m_onTemplate->setChecked(true);
    });
    auto* radios = new QVBoxLayout;
    radios->addWidget(m_onTemplate);
    radios->addWidget(m_generic);
    radios->addStretch();
    auto* lists = new QVBoxLayout;
    lists->addWidget(label);
    lists->addWidget(m_list);
    auto* row = new QHBoxLayout;
    row->addLayout(radios);
    row->addLayout(lists, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    SetMode(1, {});
}

// Mode 0 is On Template, and every other value is Generic, which ignores the name and leaves the
// list as it is.
void CNewFsmDlg::SetMode(int mode, const std::string& templateName) {
    (mode == 0 ? m_onTemplate : m_generic)->setChecked(true);
    if (mode != 0)
        return;
    // The list holds the template map's keys, so the name is turned into a key before comparing.
    // If no row matches, the selection stays unchanged.
    const QString key = ToQt(CTmplMap::MakeKey(templateName));
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->text() == key)
            m_list->setCurrentRow(row);
}

int CNewFsmDlg::GetMode() const {
    return m_onTemplate->isChecked() ? 0 : 1;
}

// Reports the selected row whatever the mode is, or an empty string without one; GetMode tells
// whether the template counts.
std::string CNewFsmDlg::GetTemplateName() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? std::string() : FromQt(selected.front()->text());
}

void CNewFsmDlg::accept() {
    // On Template needs a selected row; otherwise a beep sounds and the dialog stays open. Generic
    // passes without one.
    if (GetMode() == 0 && GetTemplateName().empty()) {
        Ui().Beep(0xFFFFFFFF);
        return;
    }
    QDialog::accept();
}
