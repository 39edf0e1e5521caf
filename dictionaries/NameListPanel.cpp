/*
 * Shows the input, output and state names of the active view's document on three tabbed pages and
 * puts the chosen name or operator into that view. FollowCursor drives the panel: it refills the
 * lists when the view or its document changes and turns to the page that suits the field under the
 * cursor. A page keeps only sorted dictionary positions and looks names up when it draws or
 * inserts, so RefreshList must run after the dictionary changes. The selected row is remembered in
 * the document, separately for each page.
 */
#include "dictionaries/NameListPanel.h"

#include "dictionaries/DictStrings.h"
#include "dictionaries/DictionaryDialogs.h"
#include "documents/FsmDoc.h"
#include "model/dict/AllDict.h"
#include "model/dict/IdDict.h"
#include "model/dict/InputDict.h"
#include "model/dict/OutName.h"
#include "model/tokens/TokenList.h"
#include "platform/core/UiServices.h"
#include "platform/qt/TextCodec.h"

#include <QDockWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

// The id is stored as the action's data, by which Button finds it again. In the text Qt takes a
// single ampersand as a shortcut mark, so "&&" shows one.
struct PanelButton {
    UINT id;
    const char* text;
    const char* tip;
};

// 0: a separator.
const PanelButton kInputButtons[] = {{125, "Ins", "Insert name"},       {139, "Edit", "Edit names"},
                                     {0, nullptr, nullptr},             {32917, "(", "Insert \"(\""},
                                     {147, "&&", "Insert \"AND\""},     {146, "|", "Insert \"OR\""},
                                     {32918, ")", "Insert \")\""},      {150, "Alw", "Insert \"Always\""},
                                     {0, nullptr, nullptr},             {151, "Full", "Full line"}};
const PanelButton kOutputButtons[] = {
    {125, "Ins", "Insert name"}, {139, "Edit", "Edit names"}, {0, nullptr, nullptr}, {151, "Full", "Full line"}};
const PanelButton kStateButtons[] = {{125, "Ins", "Insert name"}, {139, "Edit", "Edit names"}};

const char* const kPageTitles[] = {"Input Name", "Output Name", "State Name"};

// Field kinds of conditions, where the operators go.
constexpr int kInputActionCondition = 4;
constexpr int kTransitionCondition = 7;

} // namespace

// On the input page m_skip is 1, which leaves the first sorted entry out of the list. Every way
// from a row to the dictionary must add m_skip again.
CPanelNameDlg::CPanelNameDlg(WORD kind, CPropertyPanel* panel)
    : QWidget(panel), m_kind(kind), m_panel(panel), m_skip(kind == 0 ? 1 : 0) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 0, 3, 5);
    layout->setSpacing(1);
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(16, 15));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const PanelButton* first = kind == 0 ? kInputButtons : kind == 1 ? kOutputButtons : kStateButtons;
    const std::size_t count = kind == 0 ? std::size(kInputButtons) : kind == 1 ? std::size(kOutputButtons)
                                                                                : std::size(kStateButtons);
    for (std::size_t i = 0; i < count; ++i) {
        const PanelButton& b = first[i];
        if (b.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_toolBar->addAction(QString::fromLatin1(b.text));
        action->setToolTip(QString::fromLatin1(b.tip));
        action->setData(uint(b.id));
        action->setCheckable(b.id == 151);
        // Narrow buttons, so that the whole bar fits the panel's usual width.
        if (QWidget* button = m_toolBar->widgetForAction(action))
            button->setFixedWidth(button->fontMetrics().horizontalAdvance(action->text().remove(QLatin1Char('&'))) + 10);
        const UINT id = b.id;
        connect(action, &QAction::triggered, this, [this, id] {
            if (RefusesInput())
                return;
            if (id == 125)
                OnInsertName();
            else if (id == 139)
                OnEditNames();
            else if (id == 151)
                OnFullLine();
            else
                OnOperator(id);
        });
    }
    layout->addWidget(m_toolBar);
    m_list = new CDictListBox(this);
    m_list->setObjectName(QStringLiteral("NameList%1").arg(kind));
    m_list->SetRowLook([this](int row) { return Look(row); });
    layout->addWidget(m_list, 1);
    // Mouse events of a list arrive at its viewport, so the filter has to sit there to stop them.
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 is not stored, so losing the current row does not wipe what the document
        // remembers.
        if (m_doc != nullptr && row >= 0)
            m_doc->NameListSelection()[m_kind] = row;
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnInsertName(); });
}

QToolButton* CPanelNameDlg::Button(UINT id) const {
    for (QAction* action : m_toolBar->actions())
        if (action->data().toUInt() == id)
            return qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action));
    return nullptr;
}

CDict* CPanelNameDlg::Dictionary() const {
    return m_doc != nullptr ? m_doc->GetAllDict().GetDict(m_kind) : nullptr;
}

// Without an active view the old list stays; a view without a document empties it. m_rows maps a
// list row to a sorted position less m_skip. If the input positions 1 to 3 hold "b", "B" and "a",
// m_rows starts as 0, 1, 2 and is ordered to 1, 2, 0; row 0 then leads to position 1 + 1 = 2,
// which is "B".
void CPanelNameDlg::RefreshList() {
    INameListView* view = m_panel->ActiveView();
    if (view == nullptr)
        return;
    m_doc = view->NameListDocument();
    if (m_doc == nullptr) {
        m_rows.clear();
        m_list->clear();
        return;
    }
    const CDict* dict = Dictionary();
    m_rows.clear();
    if (dict != nullptr) {
        for (WORD position = m_skip; position < dict->GetCount(); ++position)
            m_rows.push_back(WORD(position - m_skip));
        // By name, case-sensitively by character codes.
        std::vector<const char*> names(m_rows.size());
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            names[i] = dict->GetAtSorted(WORD(m_rows[i] + m_skip))->GetName().c_str();
        std::vector<std::size_t> order(m_rows.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Sorts indexes instead of names, so that m_rows can be rearranged by the same order;
        // equal names keep their dictionary order.
        std::stable_sort(order.begin(), order.end(),
                         [&names](std::size_t a, std::size_t b) { return std::strcmp(names[a], names[b]) < 0; });
        std::vector<WORD> sorted(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            sorted[i] = m_rows[order[i]];
        m_rows = std::move(sorted);
    }
    const int remembered = m_doc->NameListSelection()[m_kind];
    // Without the block, refilling the list would report new current rows, and the handler would
    // overwrite the row remembered in the document.
    const QSignalBlocker block(m_list);
    m_list->setUpdatesEnabled(false);
    if (m_list->count() != int(m_rows.size()))
        m_list->SetRowCount(int(m_rows.size()));
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setText(ToQt(RowName(row))); // for the keyboard search; the rows draw themselves
    // A remembered row that the list no longer has gives -1, which selects nothing.
    m_list->setCurrentRow(remembered >= 0 && remembered < m_list->count() ? remembered : -1);
    m_list->setUpdatesEnabled(true);
    m_list->viewport()->update();
}

std::string CPanelNameDlg::RowName(int row) const {
    const CDict* dict = Dictionary();
    if (dict == nullptr || row < 0 || std::size_t(row) >= m_rows.size())
        return {};
    const CDictItem* item = dict->GetAtSorted(WORD(m_rows[std::size_t(row)] + m_skip));
    return item != nullptr ? item->GetName() : std::string();
}

int CPanelNameDlg::FindRow(const std::string& name) const {
    for (int row = 0; std::size_t(row) < m_rows.size(); ++row)
        if (RowName(row) == name)
            return row;
    return -1;
}

// An invalid row or missing entry gives a look without texts, which draws as a blank row. The
// second column is the name of the object in the entry's slot, or an empty text when that slot
// yields none. The state page and full-line mode have the name alone.
DictRowLook CPanelNameDlg::Look(int row) const {
    DictRowLook look;
    const CDict* dict = Dictionary();
    if (dict == nullptr || row < 0 || std::size_t(row) >= m_rows.size())
        return look;
    const CDictItem* item = dict->GetAtSorted(WORD(m_rows[std::size_t(row)] + m_skip));
    if (item == nullptr)
        return look;
    look.texts = {item->GetName()};
    const auto* name = dynamic_cast<const COutName*>(item);
    if (m_kind != 2 && !m_fullLine && name != nullptr) {
        const CIdDict* ids = m_doc->GetIdDict();
        const CDictItem* object = ids != nullptr ? ids->GetAt(name->GetIdSlot()) : nullptr;
        look.texts.push_back(object != nullptr ? object->GetName() : std::string());
    }
    return look;
}

// Beeps as a side effect when it refuses, so it should be asked once for each user action.
bool CPanelNameDlg::RefusesInput() const {
    if (m_panel->IsInputLocked() || m_panel->ActiveView() == nullptr) {
        Ui().Beep(MB_ICONEXCLAMATION);
        return true;
    }
    return false;
}

void CPanelNameDlg::mousePressEvent(QMouseEvent* event) {
    if (RefusesInput())
        return;
    QWidget::mousePressEvent(event);
}

bool CPanelNameDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list->viewport()) {
        // Returning true eats the click, so a locked panel neither changes its selection nor
        // inserts by double-click. A permitted click goes on to the list.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return RefusesInput();
        if (event->type() == QEvent::Resize) {
            // The divider at the middle; one column on the state page and in full-line mode.
            const int width = m_list->viewport()->width();
            m_list->SetBoundaries(m_kind == 2 || m_fullLine ? std::vector<int>{} : std::vector<int>{width / 2});
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Does nothing, without a beep, when there is no view, no current row or no place for a name at
// the cursor.
void CPanelNameDlg::OnInsertName() {
    INameListView* view = m_panel->ActiveView();
    const int row = m_list->currentRow();
    if (view == nullptr || row < 0 || !view->CanInsertName())
        return;
    const std::string name = RowName(row);
    if (!name.empty())
        view->InsertText(name, m_kind);
}

void CPanelNameDlg::OnOperator(UINT id) {
    INameListView* view = m_panel->ActiveView();
    // 255 stands for no usable field; it matches neither condition kind, so the test below covers
    // a missing view as well.
    const int kind = view != nullptr && view->CanInsertName() ? view->GetCursorKind() : 255;
    if (kind != kInputActionCondition && kind != kTransitionCondition)
        return;
    // The ids not named here fall through to kAlwaysName; among the operator buttons that is only
    // 150.
    const char* text = id == 32917 ? "(" : id == 32918 ? ")" : id == 146 ? "|" : id == 147 ? "&" : kAlwaysName;
    view->InsertText(text, m_kind);
}

void CPanelNameDlg::OnFullLine() {
    m_fullLine = !m_fullLine;
    // setChecked does not emit triggered, so setting the button to match m_fullLine does not call
    // this method again.
    if (QToolButton* button = Button(151))
        button->setChecked(m_fullLine);
    const int width = m_list->viewport()->width();
    m_list->SetBoundaries(m_kind == 2 || m_fullLine ? std::vector<int>{} : std::vector<int>{width / 2});
    m_list->RedrawNow();
}

void CPanelNameDlg::OnEditNames() {
    IDictionaryDialogs* dialogs = GetDictionaryDialogs();
    INameListView* view = m_panel->ActiveView();
    CFsmDoc* doc = m_doc != nullptr ? m_doc : view != nullptr ? view->NameListDocument() : nullptr;
    if (dialogs == nullptr || doc == nullptr || !dialogs->CanEditDictionary(m_kind))
        return;
    WORD initial = kNoSelection;
    const int row = m_list->currentRow();
    if (row >= 0 && m_doc != nullptr && std::size_t(row) < m_rows.size()) {
        const WORD position = WORD(m_rows[std::size_t(row)] + m_skip);
        if (m_kind == 0) {
            CInputDict& inputs = doc->GetAllDict().GetInputDict();
            // The input dialog has one row for each pair of a name, so a position here need not be
            // the same row there. The slot is therefore turned into the row of the name's first
            // pair; the other dictionaries take the position itself.
            initial = inputs.GetListRow(inputs.GetSlotAt(position), 0);
        } else {
            initial = position;
        }
    }
    if (dialogs->EditDictionary(*doc, m_kind, initial, kNoSelection, nullptr))
        RefreshList();
}

CPropertyPanel::CPropertyPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NameListPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    const char* const tabs[] = {"Input", "Output", "State"};
    for (WORD kind = 0; kind < 3; ++kind) {
        m_pages[kind] = new CPanelNameDlg(kind, this);
        m_tabs->addTab(m_pages[kind], QString::fromLatin1(tabs[kind]));
    }
    m_title = QStringLiteral("Name lists");
    // Connected after the pages are added, because the first addTab already changes the current
    // tab. m_showing keeps out changes made by ShowTab itself, so only a page picked by the user
    // comes through.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!m_showing && ActiveView() != nullptr)
            ShowTab(tab);
    });
}

void CPropertyPanel::ShowTab(int tab) {
    // The page shown is the current one, so that the cursor's next field switches from it.
    m_currentTab = tab >= 0 && tab < 3 ? tab : -1;
    // setCurrentIndex emits currentChanged at once; without this mark its handler would call
    // ShowTab again from inside. A tab outside 0 to 2 leaves the visible page alone and only
    // resets the title and m_currentTab.
    m_showing = true;
    if (tab >= 0 && tab < 3)
        m_tabs->setCurrentIndex(tab);
    m_showing = false;
    m_title = tab >= 0 && tab < 3 ? QString::fromLatin1(kPageTitles[tab]) : QStringLiteral("Name lists");
    // The cast gives null when the parent is no dock; listeners get the title through TitleChanged
    // in either case.
    if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()))
        dock->setWindowTitle(m_title);
    emit TitleChanged(m_title);
}

// A tab outside 0 to 2 refreshes all three pages.
void CPropertyPanel::RefreshLists(int tab) {
    for (int kind = 0; kind < 3; ++kind)
        if (tab < 0 || tab > 2 || tab == kind)
            m_pages[std::size_t(kind)]->RefreshList();
}

void CPropertyPanel::DetachDocument() {
    for (CPanelNameDlg* page : m_pages)
        page->DetachDocument();
    // Makes the next view count as new, so FollowCursor refills the lists even if it is the same
    // view as before.
    m_lastView = nullptr;
}

// A field of kind 0 to 2 brings up its page if another one is current, even one the user picked by
// hand. A field without a dictionary keeps the present page: with m_currentTab at 1 nothing
// happens, with -1 the input page is shown.
void CPropertyPanel::FollowCursor() {
    INameListView* view = ActiveView();
    if (view != nullptr) {
        if (view != m_lastView || m_pages[0]->Document() != view->NameListDocument())
            RefreshLists(-1);
        const WORD kind = GetFieldDictKind(view->GetCursorKind());
        if (kind <= 2 && int(kind) != m_currentTab)
            ShowTab(kind);
        else if (kind > 2 && m_currentTab < 0)
            ShowTab(0);
    } else if (m_lastView != nullptr) {
        // Runs once when the last view goes, since m_lastView becomes null below.
        ShowTab(-1);
    }
    m_lastView = view;
}
