/*
 * Supplies the parts that form windows are built from: a view that runs commands, an owner-drawn
 * list with its cell painting helpers, and a pair of spin arrows. In the view, button clicks and
 * watched key presses both end in RunCommand, which offers the command to the view and then to its
 * document. The list hands each row to a draw function through a delegate that gives it a device
 * context, so the drawing code works with CDC calls and not with Qt.
 */
#include "editors/FormView.h"

#include "editors/EditorStrings.h"
#include "platform/core/Document.h"
#include "platform/gdi/Colors.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/Font.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/SelectedEdit.h"
#include "platform/qt/TextCodec.h"

#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

// --- CFormView

CFormView::CFormView(QWidget* parent) : CQtView(parent) {
    // A form paints its background like a dialog, not through OnDraw.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // With the opaque attribute off, Qt fills the background before paintEvent runs.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    // Save and Save As of the window's document (the unit's and the template's ask for a prefix).
    OnCommand(ID_FILE_SAVE, [this] {
        if (CDocument* doc = GetDocument())
            doc->OnFileSave();
    });
    OnCommand(ID_FILE_SAVE_AS, [this] {
        if (CDocument* doc = GetDocument())
            doc->OnFileSaveAs();
    });
}

// Goes straight to QWidget, passing over CQtView's own handler.
void CFormView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
}

// Routes twice: first with a CCmdUI to ask whether the command is enabled, then with null to carry
// it out. The first result is ignored here, so m_enabled alone decides, while IsCommandEnabled
// also needs that call to succeed.
BOOL CFormView::RunCommand(UINT id) {
    std::vector<CCmdTarget*> chain{this};
    // The cast gives null when there is no document or it takes no commands; the view is then
    // alone in the chain.
    if (auto* target = dynamic_cast<CCmdTarget*>(GetDocument()))
        chain.push_back(target);
    CCmdUI ui(id);
    RouteCommand(chain, id, &ui);
    if (!ui.m_enabled)
        return FALSE;
    return RouteCommand(chain, id, nullptr);
}

bool CFormView::IsCommandEnabled(UINT id) {
    std::vector<CCmdTarget*> chain{this};
    if (auto* target = dynamic_cast<CCmdTarget*>(GetDocument()))
        chain.push_back(target);
    CCmdUI ui(id);
    return RouteCommand(chain, id, &ui) != FALSE && ui.m_enabled;
}

QPushButton* CFormView::Button(UINT id) const {
    for (const auto& [bid, button] : m_buttons)
        if (bid == id)
            return button;
    return nullptr;
}

QPushButton* CFormView::AddButton(UINT id, const char* text) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    // Otherwise Return could press the focused button when the form sits in a dialog.
    button->setAutoDefault(false);
    m_buttons.emplace_back(id, button);
    connect(button, &QPushButton::clicked, this, [this, id] { RunCommand(id); });
    WatchKeys(button);
    return button;
}

void CFormView::WatchKeys(QWidget* control) {
    control->installEventFilter(this);
}

const CFormView::Accelerator* CFormView::Find(const QKeyEvent* event) const {
    // The mask drops the keypad flag. Together with the mapping of Enter to Return below, Ctrl
    // with the keypad's Enter finds an accelerator stored as Ctrl and Return.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    int key = event->key();
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    for (const Accelerator& a : m_accelerators)
        if (a.key == key && a.modifiers == mods)
            return &a;
    return nullptr;
}

bool CFormView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        if (const Accelerator* a = Find(static_cast<QKeyEvent*>(event))) {
            // Accepting ShortcutOverride makes Qt deliver the key as a normal KeyPress instead of
            // triggering a shortcut. The command waits for that KeyPress, so it runs once per
            // press. The key is consumed even if the command turns out to be disabled.
            event->accept();
            if (event->type() == QEvent::KeyPress)
                RunCommand(a->command);
            return true;
        }
    }
    return CQtView::eventFilter(watched, event);
}

// --- COwnerDrawList

namespace {

// Paints each item through the owner's draw function on a picture of the item's size.
class COwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit COwnerDrawDelegate(COwnerDrawList* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect r = option.rect;
        // Sized in device pixels but drawn in logical ones: a 200 by 18 row at ratio 2 gets a 400
        // by 36 picture, and Draw still sees 200 by 18. The pixels start undefined, so the draw
        // function must cover the whole rectangle, as DrawListItemBack does.
        QImage picture(r.size() * painter->device()->devicePixelRatio(), QImage::Format_RGB32);
        picture.setDevicePixelRatio(painter->device()->devicePixelRatio());
        {
            // The inner block ends this context before the picture is painted to the screen.
            CQtDC dc(&picture);
            CFont font;
            LOGFONT lf = MakeLogFont(m_list->font(), 1.0);
            font.CreateFontIndirect(&lf);
            dc.SelectObject(font);
            UINT state = 0;
            if (option.state & QStyle::State_Selected)
                state |= ODS_SELECTED;
            if ((option.state & QStyle::State_HasFocus) && m_list->hasFocus())
                state |= ODS_FOCUS;
            m_list->Draw(&dc, CRect(0, 0, r.width(), r.height()), index.row(), state);
        }
        painter->drawImage(r.topLeft(), picture);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), m_list->ItemHeight());
    }

private:
    COwnerDrawList* m_list;
};

} // namespace

COwnerDrawList::COwnerDrawList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list is the delegate's parent and so deletes it; setItemDelegate itself takes no
    // ownership.
    setItemDelegate(new COwnerDrawDelegate(this));
    SetItemHeight(fontMetrics().height() + 2);
}

void COwnerDrawList::SetItemHeight(int height) {
    m_itemHeight = height;
    // Makes the view ask sizeHint again, which reads the new height.
    doItemsLayout();
}

// An index out of range, such as -1, appends. The result is the position really used.
int COwnerDrawList::InsertItem(int index, WORD value) {
    if (index < 0 || index > count())
        index = count();
    auto* item = new QListWidgetItem;
    item->setData(Qt::UserRole, int(value));
    insertItem(index, item);
    return index;
}

// 0xFFFF means there is no such row, so it should not be stored as a value.
WORD COwnerDrawList::ItemValue(int index) const {
    const QListWidgetItem* it = item(index);
    return it != nullptr ? WORD(it->data(Qt::UserRole).toInt()) : WORD(0xFFFF);
}

// Goes by the selection and not by Qt's current row, which can remain set after Select has cleared
// the selection.
int COwnerDrawList::CurrentIndex() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

void COwnerDrawList::Select(int index) {
    if (index < 0 || index >= count()) {
        clearSelection();
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(index));
}

void COwnerDrawList::Draw(CDC* pDC, const CRect& rect, int index, UINT state) const {
    if (m_draw)
        m_draw(pDC, rect, index, state);
}

// A row that is not valid is painted as unselected whatever its state says.
void DrawListItemBack(CDC* pDC, const CRect& rect, bool valid, UINT state) {
    const bool selected = valid && (state & ODS_SELECTED) != 0;
    pDC->FillSolidRect(rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    pDC->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    pDC->SetBkMode(TRANSPARENT);
}

namespace {

void DrawLine(CDC* pDC, CPoint from, CPoint to) {
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    CPen old = pDC->SelectObject(pen);
    pDC->MoveTo(from);
    pDC->LineTo(to);
    pDC->SelectObject(old);
}

} // namespace

void DrawListItemColumnLine(CDC* pDC, const CRect& rect, int x) {
    DrawLine(pDC, CPoint(x, rect.top), CPoint(x, rect.bottom));
}

// The separator takes the last pixel row. For a rectangle from 0 to 18 it lies at y 17, and with
// focusAboveLine the focus frame's bottom becomes 17, which keeps it off the line.
void DrawListItemEnd(CDC* pDC, const CRect& rect, UINT state, bool focusAboveLine) {
    DrawLine(pDC, CPoint(rect.left, rect.bottom - 1), CPoint(rect.right, rect.bottom - 1));
    if (state & ODS_FOCUS) {
        CRect focus = rect;
        if (focusAboveLine)
            focus.bottom -= 1;
        pDC->DrawFocusRect(focus);
    }
}

UINT ListCellFormat() {
    // DT_VCENTER works only together with DT_SINGLELINE; DT_NOPREFIX shows "&" as it is.
    return DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT;
}

std::string FieldText(const QLineEdit* edit) {
    return FromQt(edit->text());
}

// --- CUpDown

CUpDown::CUpDown(CSelectedEdit* buddy, QWidget* parent) : QWidget(parent), m_buddy(buddy) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (bool up : {true, false}) {
        auto* arrow = new QToolButton(this);
        arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        arrow->setObjectName(up ? QStringLiteral("up") : QStringLiteral("down"));
        // Keeps the focus in the edit field while an arrow is clicked.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRepeat(true);
        // Each arrow gets half the field's height: 11 each for a field of 22.
        arrow->setFixedSize(16, buddy->sizeHint().height() / 2);
        connect(arrow, &QToolButton::clicked, this, [this, up] { Step(up); });
        layout->addWidget(arrow);
    }
    buddy->installEventFilter(this);
}

void CUpDown::Step(bool up) {
    m_buddy->Spin(up);
}

bool CUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up and Down in the field act like the arrows and are consumed, so the field does not
        // handle them as well.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
