/*
 * Edits an ordered list of entries by means of a second list of choosable objects. The caller adds
 * entries and choices first, then exec or Prepare fills both widgets. The buttons change m_lines,
 * which is the real data, and Refill rebuilds the entry widget from it, so a widget row is always
 * an index into m_lines. Derived classes decide where a new line goes, how it reads and what is
 * selected after a deletion.
 */
#include "properties/ObjectListDlg.h"

#include "model/support/StringTable.h"
#include "platform/qt/TextCodec.h"
#include "properties/PropStrings.h"
#include "resources/Resources.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CObjectListDlg::CObjectListDlg(QWidget* parent, UINT titleId, UINT entriesLabelId, const char* entriesId,
                               const char* objectsId, const char* buttonIds[4])
    : QDialog(parent), m_nTitleId(titleId), m_pEntries(new QListWidget(this)),
      m_pObjects(new QListWidget(this)) {
    RegisterResourceStrings();
    setWindowTitle(ToQt(GetString(titleId)));
    m_pEntries->setObjectName(QString::fromLatin1(entriesId));
    m_pObjects->setObjectName(QString::fromLatin1(objectsId));
    auto* entriesLabel = new QLabel(ToQt(GetString(entriesLabelId)), this);
    entriesLabel->setBuddy(m_pEntries);
    auto* objectsLabel = new QLabel(ToQt(GetString(IDS_OBJECTS_LIST)), this);
    objectsLabel->setBuddy(m_pObjects);

    // These two arrays and buttonIds run in parallel: index 0 is Insert, 1 Append, 2 Modify and 3
    // Delete, so callers must pass the ids in that order.
    const UINT texts[4] = {IDS_INSERT_BUTTON, IDS_APPEND_BUTTON, IDS_MODIFY_BUTTON, IDS_DELETE_BUTTON};
    void (CObjectListDlg::*actions[4])() = {&CObjectListDlg::OnInsert, &CObjectListDlg::OnAppend,
                                            &CObjectListDlg::OnModify, &CObjectListDlg::OnDelete};
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addStretch();
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(ToQt(GetString(texts[i])), this);
        button->setObjectName(QString::fromLatin1(buttonIds[i]));
        // A push button in a dialog is auto-default otherwise, and Enter could then press it
        // instead of OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, actions[i]);
        buttonColumn->addWidget(button);
    }
    buttonColumn->addStretch();
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &CObjectListDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CObjectListDlg::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(entriesLabel, 0, 0);
    grid->addWidget(objectsLabel, 0, 2);
    grid->addWidget(m_pEntries, 1, 0);
    grid->addLayout(buttonColumn, 1, 1);
    grid->addWidget(m_pObjects, 1, 2);
    grid->addWidget(box, 2, 0, 1, 3);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(2, 2);
    resize(520, 320);
}

// The object's name is set after construction, so the caption is completed here. Both widgets are
// cleared before filling, so a second call doubles nothing.
void CObjectListDlg::Prepare() {
    setWindowTitle(ToQt(GetString(m_nTitleId) + m_strObjectName));
    m_pObjects->clear();
    for (const CPropValue& choice : m_choices) {
        auto* item = new QListWidgetItem(ToQt(choice.text), m_pObjects);
        item->setData(Qt::UserRole, choice.data);
    }
    Refill(-1);
}

int CObjectListDlg::exec() {
    Prepare();
    return QDialog::exec();
}

// m_result is written here alone, so Cancel leaves it as it was.
void CObjectListDlg::accept() {
    m_result = m_lines;
    QDialog::accept();
}

QString CObjectListDlg::LineText(int index) const {
    return ToQt(m_lines[std::size_t(index)].text);
}

// The widget is rebuilt whole because a line's text may contain its index, which shifts after an
// insert or delete. A negative index leaves no line selected.
void CObjectListDlg::Refill(int selected) {
    m_pEntries->clear();
    for (int i = 0; i < LineCount(); ++i) {
        auto* item = new QListWidgetItem(LineText(i), m_pEntries);
        item->setData(Qt::UserRole, m_lines[std::size_t(i)].data);
    }
    m_pEntries->setCurrentRow(selected);
    if (selected < 0)
        m_pEntries->clearSelection();
}

// The object must be selected, not just current. A position past the end is cut to the count: 9
// with 3 lines inserts at 3.
void CObjectListDlg::InsertSelectedObject(int at) {
    const QListWidgetItem* object = m_pObjects->currentItem();
    if (object == nullptr || at < 0 || !object->isSelected())
        return;
    const int selected = m_pEntries->currentItem() != nullptr && m_pEntries->currentItem()->isSelected()
                             ? m_pEntries->currentRow()
                             : -1;
    m_lines.insert(m_lines.begin() + std::min(at, LineCount()),
                   CPropValue(FromQt(object->text()), object->data(Qt::UserRole).toInt()));
    Refill(selected);
}

static int SelectedRow(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item != nullptr && item->isSelected() ? list->row(item) : -1;
}

void CObjectListDlg::OnInsert() {
    InsertSelectedObject(InsertAt(SelectedRow(m_pEntries)));
}

void CObjectListDlg::OnAppend() {
    InsertSelectedObject(AppendAt(SelectedRow(m_pEntries)));
}

void CObjectListDlg::OnModify() {
    const int line = SelectedRow(m_pEntries);
    const QListWidgetItem* object = SelectedRow(m_pObjects) >= 0 ? m_pObjects->currentItem() : nullptr;
    if (line < 0 || object == nullptr)
        return;
    m_lines[std::size_t(line)] = CPropValue(FromQt(object->text()), object->data(Qt::UserRole).toInt());
    Refill(line);
}

void CObjectListDlg::OnDelete() {
    const int line = SelectedRow(m_pEntries);
    if (line < 0)
        return;
    m_lines.erase(m_lines.begin() + line);
    Refill(SelectedAfterDelete(line));
}

namespace {
const char* kTableRowButtons[4] = {"207", "210", "209", "208"};
const char* kSubstringButtons[4] = {"7021", "7022", "7023", "7024"};
} // namespace

CTableRows::CTableRows(QWidget* parent)
    : CObjectListDlg(parent, IDS_TABLE_ROWS_TITLE, IDS_TABLE_ROWS_LIST, "205", "211", kTableRowButtons) {}

// With 3 rows and row 1 selected, Insert yields 1 and Append 2. Without a selection both yield 3,
// the end.
int CTableRows::InsertAt(int selected) const {
    return selected >= 0 ? selected : LineCount();
}

int CTableRows::AppendAt(int selected) const {
    return selected >= 0 ? selected + 1 : LineCount();
}

// Numbers start at 0. The integer -1 marks a row without object and decides the display, whatever
// the text says.
QString CTableRows::LineText(int index) const {
    const CPropValue& line = Lines()[std::size_t(index)];
    return QStringLiteral("[ %1 ]").arg(index) + (line.data == -1 ? QStringLiteral("NULL") : ToQt(line.text));
}

CSubStrings::CSubStrings(QWidget* parent)
    : CObjectListDlg(parent, IDS_SUBSTRINGS_TITLE, IDS_SUBSTRINGS_LIST, "7019", "7020", kSubstringButtons) {}
