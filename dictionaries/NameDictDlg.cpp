/*
 * Checks names, draws the rows of dictionary lists and runs the frame of the dialogs that edit a
 * dictionary in place. DoModal calls the subclass's Open first and enters the dialog loop only if
 * that succeeds. The frame ends through QDialog::done, in OnOk after CommitOk or in OnCancel after
 * RestoreBackup. The list holds empty items and asks a callback for a row's look while painting,
 * so the dictionary can change without its text being copied into items.
 */
#include "dictionaries/NameDictDlg.h"

#include "dictionaries/DictDialogLoop.h"
#include "dictionaries/DictStrings.h"
#include "model/support/StringTable.h"
#include "platform/core/UiServices.h"
#include "platform/gdi/Colors.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/TextLayout.h"
#include "platform/qt/QtDC.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

// The name must not be null. Range tests keep the result independent of the locale: "Go_2" passes,
// "Go 2" fails at the blank.
BOOL IsValidName(const char* name) {
    for (const char* p = name; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool ok =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!ok)
            return FALSE;
    }
    return TRUE;
}

void ShowInvalidNameMessage(const std::string& name) {
    if (name.empty())
        Ui().Beep(MB_ICONEXCLAMATION);
    else
        Ui().MessageBox(GetString(IDS_INVALID_NAME), MB_OK | MB_ICONHAND);
}

// A text starts 5 pixels after the item's left edge or its column line and ends 5 pixels before
// the next line or the right edge. With an item 200 wide and one boundary at 100, the texts get 5
// to 95 and 105 to 195. Texts with no line to start from are dropped.
void DrawDictRow(CDC& dc, const CRect& item, const DictRowLook& look, const std::vector<int>& boundaries,
                 UINT state) {
    const bool selected = (state & DICT_ROW_SELECTED) != 0;
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF back = GetSysColor(COLOR_WINDOW);
    // Protection goes before selection: a selected protected row takes the highlight background
    // but keeps its grey text.
    if (look.isProtected) {
        text = GetSysColor(COLOR_GRAYTEXT);
        back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    } else if (selected) {
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        back = GetSysColor(COLOR_HIGHLIGHT);
    }
    dc.FillSolidRect(item, back);
    dc.SetTextColor(text);
    dc.SetBkMode(TRANSPARENT);
    for (std::size_t column = 0; column < look.texts.size(); ++column) {
        const int left = column == 0 ? 0 : (column - 1 < boundaries.size() ? boundaries[column - 1] + 5 : -1);
        if (left < 0)
            break;
        const int right = column < boundaries.size() ? item.left + boundaries[column] - 5 : item.right - 5;
        CRect cell(item.left + (column == 0 ? 5 : left), item.top, right, item.bottom);
        if (!look.texts[column].empty() && cell.right > cell.left)
            dc.DrawText(look.texts[column], &cell, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
    }
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    CPen old = dc.SelectObject(pen);
    for (int x : boundaries) {
        dc.MoveTo(item.left + x, item.top);
        dc.LineTo(item.left + x, item.bottom);
    }
    if (look.bottomLine) {
        dc.MoveTo(item.left, item.bottom - 1);
        dc.LineTo(item.right, item.bottom - 1);
    }
    dc.SelectObject(old);
    if ((state & DICT_ROW_FOCUS) != 0) {
        CRect focus = item;
        focus.bottom -= 1;
        dc.DrawFocusRect(focus);
    }
}

CDictListBox::CDictListBox(QWidget* parent, bool multiple) : QListWidget(parent) {
    setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUniformItemSizes(true);
}

void CDictListBox::InsertRow(int row) {
    auto* item = new QListWidgetItem;
    item->setSizeHint(QSize(1, fontMetrics().height() + 4));
    insertItem(row, item);
}

void CDictListBox::SetRowCount(int count) {
    clear();
    for (int row = 0; row < count; ++row)
        InsertRow(row);
}

void CDictListBox::RedrawNow() {
    viewport()->update();
    viewport()->repaint();
}

void CDictListBox::paintEvent(QPaintEvent* event) {
    CQtDC dc(viewport());
    // The list's own font rather than the device's default one.
    const LOGFONT logFont = MakeLogFont(font(), 1.0);
    CFont rowFont;
    rowFont.CreateFontIndirect(&logFont);
    const CFont oldFont = dc.SelectObject(rowFont);
    dc.FillSolidRect(CRect(0, 0, viewport()->width(), viewport()->height()), GetSysColor(COLOR_WINDOW));
    const QRect area = event->rect();
    for (int row = 0; row < count(); ++row) {
        const QRect r = visualItemRect(item(row));
        if (!r.intersects(area))
            continue;
        UINT state = 0;
        if (item(row)->isSelected())
            state |= DICT_ROW_SELECTED;
        if (row == currentRow() && hasFocus())
            state |= DICT_ROW_FOCUS;
        // QRect's bottom is the last pixel inside, CRect's is one past it: a row at 20 with height
        // 18 has bottom() 37 and is drawn to 38.
        DrawDictRow(dc, CRect(0, r.top(), viewport()->width(), r.bottom() + 1), RowLook(row), m_boundaries,
                    state);
    }
    dc.SelectObject(oldFont);
}

CNameDictDlg::CNameDictDlg(const std::string& caption, QWidget* parent)
    : QDialog(parent), m_caption(caption), m_closeQuestion(IDS_ITEMS_CHANGED) {
    setWindowTitle(QString::fromLatin1(caption.c_str()));
}

int CNameDictDlg::DoModal() {
    if (!Open())
        return QDialog::Rejected;
    return RunDictionaryDialog(*this);
}

// The list must be filled already; a position at or past its count is ignored. The focus is set
// last, so that nothing LoadRow does can move it away. Both requests are then cleared, so they
// work once.
void CNameDictDlg::ApplyInitialSelection(CDictListBox* list) {
    if (m_initialPos != kNoSelectionValue && m_initialPos < list->count()) {
        list->setCurrentRow(m_initialPos);
        LoadRow(m_initialPos);
    }
    m_initialPos = kNoSelectionValue;
    if (m_initialControl != kNoSelectionValue) {
        if (QWidget* control = Control(m_initialControl))
            control->setFocus();
    }
    m_initialControl = kNoSelectionValue;
}

// Fields at x 10, 110 and 210 give lines at 99 and 199. The result is right only once the layout
// has placed the fields.
void CNameDictDlg::ComputeBoundaries(CDictListBox* list, const std::vector<QWidget*>& fields) {
    std::vector<int> boundaries;
    for (std::size_t i = 1; i < fields.size(); ++i)
        boundaries.push_back(fields[i]->x() - fields[0]->x() - 1);
    list->SetBoundaries(std::move(boundaries));
}

void CNameDictDlg::ProposeOnFocus(QWidget* name, std::function<void()> propose) {
    m_proposingField = name;
    m_propose = std::move(propose);
    name->installEventFilter(this);
}

void CNameDictDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_boundaryList != nullptr)
        ComputeBoundaries(m_boundaryList, m_boundaryFields);
}

void CNameDictDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_boundaryList != nullptr)
        ComputeBoundaries(m_boundaryList, m_boundaryFields);
}

bool CNameDictDlg::eventFilter(QObject* watched, QEvent* event) {
    // Only the field registered last counts; the event goes on, so the field still takes its
    // focus.
    if (watched == m_proposingField && m_propose && event->type() == QEvent::FocusIn)
        m_propose();
    return QDialog::eventFilter(watched, event);
}

QVBoxLayout* CNameDictDlg::MakeButtonColumn(const std::vector<DictButton>& buttons, WORD defaultId) {
    auto* column = new QVBoxLayout;
    for (const DictButton& b : buttons) {
        auto* button = new QPushButton(b.text, this);
        SetControlId(button, b.id);
        // Otherwise Qt would make a focused button the default one, and Enter would no longer go
        // to defaultId.
        button->setAutoDefault(false);
        button->setDefault(b.id == defaultId);
        connect(button, &QPushButton::clicked, this, b.handler);
        column->addWidget(button);
        if (b.id == 2)
            column->addSpacing(12);
    }
    column->addStretch(1);
    return column;
}

QPushButton* CNameDictDlg::Button(WORD id) const {
    return qobject_cast<QPushButton*>(Control(id));
}

// Searches nested children too. A widget without the property reads as 0, so 0 can't serve as an
// id.
QWidget* CNameDictDlg::Control(WORD id) const {
    for (QWidget* child : findChildren<QWidget*>())
        if (child->property("controlId").toInt() == id)
            return child;
    return nullptr;
}

void CNameDictDlg::SetControlId(QWidget* control, WORD id) {
    control->setProperty("controlId", int(id));
}

bool CNameDictDlg::ConfirmUnappliedEdit() {
    return !m_edited || Ui().MessageBox(GetString(IDS_EDIT_NOT_TERMINATED), MB_YESNO) == IDYES;
}

void CNameDictDlg::OnOk() {
    if (!ConfirmUnappliedEdit())
        return;
    if (!CommitOk())
        return;
    // Calls the base's done, since accept() is overridden to come back to OnOk.
    QDialog::done(QDialog::Accepted);
}

void CNameDictDlg::OnCancel() {
    RestoreBackup();
    QDialog::done(QDialog::Rejected);
}

// Without changes, closing counts as Cancel. Yes takes the whole path of OnOk, so an unapplied
// edit or a refused commit can still keep the dialog open.
void CNameDictDlg::OnClose() {
    if (!m_changed) {
        OnCancel();
        return;
    }
    switch (Ui().MessageBox(GetString(m_closeQuestion), MB_YESNOCANCEL | MB_ICONQUESTION, m_caption)) {
    case IDYES:
        OnOk();
        break;
    case IDNO:
        OnCancel();
        break;
    default:
        break;
    }
}

void CNameDictDlg::closeEvent(QCloseEvent* event) {
    // Keeps Qt from closing the window itself; OnClose decides whether the dialog ends.
    event->ignore();
    OnClose();
}

void CNameDictDlg::keyPressEvent(QKeyEvent* event) {
    // Caught here because QDialog would turn Escape into reject(), and so into OnCancel, even
    // where SwallowsEscape wants the key ignored.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!SwallowsEscape())
            OnCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}
