/*
 * Edits a project's member files on a working copy and hands the result back only when the dialog
 * is accepted. The working list owns the members, while the rows of the list widget hold plain
 * pointers to them, which the delegate and MemberAt read back. Each change to the members is
 * therefore followed by marking the duplicate prefixes and by Refill, which rebuilds the rows.
 * RunEditProject drives the whole exchange with the project.
 */
#include "project/EditProject.h"

#include "documents/PrjDoc.h"
#include "model/support/TextHelpers.h"
#include "platform/core/UiServices.h"
#include "platform/qt/TextCodec.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The row data holds the member's address as an integer and does not own the member, so a row must
// not outlive the member it points to.
constexpr int kMemberRole = Qt::UserRole;
constexpr int kShowPrefixRole = Qt::UserRole + 1;
constexpr int kPathOffset = 48;

// The prefix in upper case, then the path in a column of its own; red for a duplicate prefix.
class CMemberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the whole row itself, without the base class, so the selection background and the
    // focus frame have to be painted here too. A duplicate prefix stays red even on a selected
    // row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* member = reinterpret_cast<const CVfsmFile*>(index.data(kMemberRole).value<quintptr>());
        if (member == nullptr)
            return;
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QPalette& palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        QColor text = selected ? palette.highlightedText().color() : palette.text().color();
        if (member->IsDuplicatePrefix())
            text = QColor(255, 0, 0);
        painter->setPen(text);
        const bool showPrefix = index.data(kShowPrefixRole).toBool();
        QRect r = option.rect.adjusted(3, 0, 0, 0);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        if (showPrefix)
            painter->drawText(r, flags, ToQt(ToUpperAscii(member->GetPrefix())));
        // With the prefix shown, the path starts 48 pixels further right, at 51 from the row's
        // edge; without it, the path takes the prefix's place at 3.
        r.setLeft(r.left() + (showPrefix ? kPathOffset : 0));
        painter->drawText(r, flags, ToQt(member->GetPathName()));
        if ((option.state & QStyle::State_HasFocus) != 0) {
            painter->setPen(QPen(text, 1, Qt::DotLine));
            // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it
            // is made one smaller to stay within the row.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, 20}; }
};

} // namespace

CEditProject::CEditProject(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Project files"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Files in Project:"), this);
    head->addWidget(label);
    head->addStretch(1);
    m_showPrefix = new QCheckBox(QStringLiteral("&Show prefix"), this);
    m_showPrefix->setChecked(true);
    // clicked is emitted for the user's clicks but not for setChecked, so SetShowPrefix can set
    // the box without being called again.
    connect(m_showPrefix, &QCheckBox::clicked, this, [this] { OnShowPrefix(); });
    head->addWidget(m_showPrefix);
    left->addLayout(head);
    m_list = new QListWidget(this);
    // The list widget does not take ownership of a delegate; the parent given here is what deletes
    // it.
    m_list->setItemDelegate(new CMemberDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setMinimumSize(420, 220);
    label->setBuddy(m_list);
    left->addWidget(m_list, 1);
    layout->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* add = new QPushButton(QStringLiteral("&Add"), this);
    auto* remove = new QPushButton(QStringLiteral("D&elete"), this);
    // Buttons in a dialog are auto-default, so Enter would press Add or Delete while one of them
    // has the focus. With this off, Enter goes to OK.
    for (QPushButton* button : {add, remove})
        button->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addSpacing(12);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

void CEditProject::SetCaption(const std::string& name) {
    setWindowTitle(ToQt("Edit project - " + name));
}

// The old rows still point to the members removed here, so Refill has to run before a row is read
// or drawn again.
void CEditProject::SetMembers(std::vector<std::unique_ptr<CVfsmFile>> members) {
    m_files.RemoveAll();
    for (auto& member : members)
        m_files.AddSorted(std::move(member));
    MarkDuplicatePrefixes(m_files);
    Refill(nullptr);
}

// Makes new objects, so the dialog's own list and rows stay valid after the project has taken the
// copies.
std::vector<std::unique_ptr<CVfsmFile>> CEditProject::CopyMembers() const {
    std::vector<std::unique_ptr<CVfsmFile>> copies;
    for (const auto& member : m_files)
        copies.push_back(std::make_unique<CVfsmFile>(*member));
    return copies;
}

void CEditProject::SetShowPrefix(BOOL show) {
    m_bShowPrefix = show;
    m_showPrefix->setChecked(show != FALSE);
    // The current member is looked up before the rows are cleared and is selected again by its
    // address, since the new sort order may move it to another row.
    Refill(MemberAt(m_list->currentRow()));
}

CVfsmFile* CEditProject::MemberAt(int row) const {
    const QListWidgetItem* item = row >= 0 ? m_list->item(row) : nullptr;
    return item == nullptr ? nullptr : reinterpret_cast<CVfsmFile*>(item->data(kMemberRole).value<quintptr>());
}

// Rebuilds the rows from the working list. The argument is only compared by address; null, or a
// member not in the list, leaves no row selected by this method.
void CEditProject::Refill(const CVfsmFile* select) {
    std::vector<CVfsmFile*> order;
    for (const auto& member : m_files)
        order.push_back(member.get());
    // The order depends on whether prefixes are shown, so it is made here on plain pointers and
    // m_files keeps its own. Members that compare equal stay in the order of m_files.
    std::stable_sort(order.begin(), order.end(), [this](const CVfsmFile* a, const CVfsmFile* b) {
        return a->Compare(*b, m_bShowPrefix) < 0;
    });
    m_list->clear();
    for (CVfsmFile* member : order) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(kMemberRole, QVariant::fromValue(reinterpret_cast<quintptr>(member)));
        item->setData(kShowPrefixRole, m_bShowPrefix != FALSE);
        // The text serves accessibility and type-ahead; the delegate draws the line.
        item->setText(ToQt(member->GetPathName()));
        if (member == select)
            m_list->setCurrentItem(item);
    }
}

BOOL CEditProject::OnAdd() {
    FileDialogRequest request;
    request.defaultExtension = "fsm";
    request.filter = "VFSM files (*.fsm)|*.fsm|TEMPLATE files (*.tml)|*.tml|Unit Files (*.unt)|*.unt|"
                     "All project files (*.fsm; *.tml; *.unt)|*.fsm; *.tml; *.unt||";
    // Counted from 1, this is the combined filter "All project files".
    request.filterIndex = 4;
    request.multiple = true;
    FileDialogAnswer answer;
    if (!Ui().AskFiles(request, answer))
        return FALSE;
    // Each file on its own: a refused one is explained and dropped, the others still come in.
    const CVfsmFile* added = nullptr;
    for (const std::string& path : answer.paths) {
        std::unique_ptr<CVfsmFile> member;
        // The check gets the working list as it stands, including the files added earlier in this
        // loop.
        if (path.empty() || MakeMemberFile(path, m_files, member, nullptr, true) != MEMBER_FILE_OK)
            continue;
        // The address is taken before the move empties the pointer. After the loop it is the last
        // file added, which Refill then selects.
        added = member.get();
        m_files.AddSorted(std::move(member));
    }
    if (added == nullptr)
        return FALSE;
    MarkDuplicatePrefixes(m_files);
    Refill(added);
    return TRUE;
}

BOOL CEditProject::OnDelete() {
    const int row = m_list->currentRow();
    const CVfsmFile* selected = MemberAt(row);
    if (selected == nullptr) {
        Ui().Beep();
        return FALSE;
    }
    // The member is searched by address because the row order comes from the sort in Refill and
    // need not match the positions in m_files.
    for (std::size_t i = 0; i < m_files.GetCount(); ++i) {
        if (m_files.GetAt(i) == selected) {
            m_files.RemoveAt(i);
            break;
        }
    }
    MarkDuplicatePrefixes(m_files);
    Refill(nullptr);
    // The row above the deleted one becomes current: deleting row 3 selects row 2, and deleting
    // row 0 selects the new row 0.
    if (m_list->count() > 0)
        m_list->setCurrentRow(std::max(row - 1, 0));
    return TRUE;
}

void CEditProject::OnShowPrefix() {
    SetShowPrefix(m_bShowPrefix ? FALSE : TRUE);
}

BOOL RunEditProject(CPrjDoc& project, QWidget* parent, BOOL& showPrefix,
                    const std::function<int(CEditProject&)>& run) {
    CEditProject dialog(parent);
    dialog.SetCaption(project.GetTitle());
    dialog.SetShowPrefix(showPrefix);
    dialog.SetMembers(project.CopyMemberList());
    const int result = run(dialog);
    // Read back before the result is tested, so the choice of showing prefixes survives a Cancel
    // as well.
    showPrefix = dialog.GetShowPrefix();
    if (result != QDialog::Accepted)
        return FALSE;
    // The new list must be in place first, as the templates and the duplicate check work on the
    // project's members.
    project.ReplaceMemberList(dialog.CopyMembers());
    project.ReloadTemplates();
    project.CheckPrefixDuplicates();
    return TRUE;
}
