/*
 * Draws rows of names and values and edits the selected one through a single line edit, button and
 * drop-down list that move from row to row. The selection m_nSel decides where these editors sit,
 * and PositionEditors has to run after each change of selection, size or scroll position. Edited
 * text stays in the line edit until CommitEdit or CommitChoice builds a proposed value and
 * CommitProposed has the parent check it. A refused value stops a change of selection, so methods
 * that move the selection commit first and MoveSelection itself does not.
 */
#include "properties/PropGrid.h"

#include "documents/DocDialogs.h"
#include "model/support/StringTable.h"
#include "model/support/TextHelpers.h"
#include "platform/core/UiServices.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/TextCodec.h"
#include "properties/PropGridParts.h"
#include "properties/PropStrings.h"
#include "properties/PropTip.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>

#include <cstdio>
#include <limits>

namespace {

constexpr int kTextLeft = 5; // name and value start this far right of their edge
constexpr int kTextTop = 2;

bool IsReadOnlyType(int type) {
    return type == PROP_HEADER || type == PROP_READONLY;
}

bool HasButton(int type) {
    return type == PROP_CHOICE || type == PROP_CHOICE_EDIT || type == PROP_LIST || type == PROP_MULTILINE;
}

// The "Empty" command's text and prompt from the command table.
const CCommandInfo* EmptyCommand() {
    // Static, so the table is parsed once and the entry handed out does not die with this call.
    static const CCommandTable table = CCommandTable::Parse(CommandTableData());
    return table.Find(ID_PROP_EMPTY);
}

} // namespace

// Joins the entries with line breaks between them and none at the end. Numbered entries "A" and
// "B" give "[ 0 ] A", a line break and "[ 1 ] B"; an empty list gives an empty text, which
// UpdateTip takes as no tip.
std::string ListRowTipText(const CPropInfo& row) {
    std::string text;
    for (std::size_t i = 0; i < row.m_rows.size(); ++i) {
        if (i > 0)
            text += '\n';
        if (row.m_bNumbered) {
            // The longest int takes 11 characters, so with the brackets, the spaces and the final
            // zero at most 17 of the 24 are used.
            char number[24];
            std::snprintf(number, sizeof number, "[ %d ] ", static_cast<int>(i));
            text += number;
        }
        text += row.m_rows[i].text;
    }
    return text;
}

CPropGrid::CPropGrid(QWidget* parent, UINT ctrlId)
    : QAbstractScrollArea(parent), m_nCtrlId(ctrlId), m_normalFont(QApplication::font()),
      m_boldFont(QApplication::font()) {
    RegisterResourceStrings();
    m_boldFont.setBold(true);
    const QFontMetrics metrics(m_normalFont);
    // The 4 extra pixels leave kTextTop, 2, above the text and 2 below it: a font 16 high makes
    // rows of 20.
    m_nRowHeight = metrics.height() + 4;
    m_nIndent = 3 * metrics.averageCharWidth();
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking Qt sends move events only while a button is down, and neither the tips nor
    // the divider cursor would follow a hovering mouse.
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    verticalScrollBar()->setSingleStep(m_nRowHeight);

    m_pEdit = new CGridEdit(this, viewport());
    m_pEdit->setFont(m_normalFont);
    m_pEdit->hide();
    m_pDigits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    m_pButton = new CPropBtn(this, viewport());
    m_pButton->hide();
    m_pList = new CPropListBox(this);
    m_pList->hide();
    m_pTip = new CPropTip(viewport());
    m_pMenu = new QMenu(this);
    // When the table lacks the command, the menu exists but stays empty.
    if (const CCommandInfo* empty = EmptyCommand()) {
        QAction* action = m_pMenu->addAction(ToQt(empty->menuText));
        action->setStatusTip(ToQt(empty->prompt));
        action->setData(ID_PROP_EMPTY);
        connect(action, &QAction::triggered, this, [this] { OnEmpty(); });
    }
}

CPropGrid::~CPropGrid() {
    // Deleting a child takes it off its parent's list, so Qt does not delete these two a second
    // time.
    delete m_pList; // top-level windows of their own
    delete m_pTip;
}

QLineEdit* CPropGrid::Edit() const {
    return m_pEdit;
}

QToolButton* CPropGrid::Button() const {
    return m_pButton;
}

QListWidget* CPropGrid::DropList() const {
    return m_pList;
}

CPropInfo* CPropGrid::SelectedRow() const {
    // The range check gives null for "no selection" (-1) and also for an index that no longer
    // matches a row, so callers need only test the pointer.
    return m_nSel >= 0 && m_nSel < GetCount() ? Rows()[std::size_t(m_nSel)].get() : nullptr;
}

// Returns the former flag, so a caller can restore it. The edit's own flag is set along with it.
BOOL CPropGrid::SetModified(BOOL modified) {
    const BOOL old = m_bModified;
    m_bModified = modified;
    m_pEdit->setModified(modified != FALSE);
    return old;
}

// --- geometry ---

int CPropGrid::DividerX() const {
    return viewport()->width() * m_nDividerPercent / 100;
}

void CPropGrid::SetDividerPercent(int percent) {
    // The limits keep both columns reachable; a divider dragged to the very edge could not be
    // grabbed again.
    m_nDividerPercent = std::clamp(percent, 5, 95);
    PositionEditors();
    viewport()->update();
}

QRect CPropGrid::LineRect(int line) const {
    return QRect(0, line * m_nRowHeight - verticalScrollBar()->value(), viewport()->width(), m_nRowHeight);
}

QRect CPropGrid::ValueCellRect(int line) const {
    QRect cell = LineRect(line);
    // Starts one pixel right of the divider line and ends one above the row's bottom line, so the
    // editors do not cover the grid.
    cell.setLeft(DividerX() + 1);
    cell.setBottom(cell.bottom() - 1);
    return cell;
}

int CPropGrid::LineAt(QPoint point) const {
    const int line = (point.y() + verticalScrollBar()->value()) / m_nRowHeight;
    return point.y() >= 0 && line < GetCount() ? line : -1;
}

void CPropGrid::UpdateScrollRange() {
    const int total = GetCount() * m_nRowHeight;
    verticalScrollBar()->setPageStep(viewport()->height());
    // Ten rows of 20 in a viewport 150 high give a range of 0 to 50. When all rows fit, the
    // maximum is 0 rather than negative.
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

void CPropGrid::EnsureVisible(int line) {
    const int top = line * m_nRowHeight;
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value())
        bar->setValue(top);
    else if (top + m_nRowHeight > bar->value() + viewport()->height())
        bar->setValue(top + m_nRowHeight - viewport()->height());
}

// --- the hooks of the rows ---

void CPropGrid::OnRowAdded(CPropInfo&) {
    UpdateScrollRange();
    viewport()->update();
}

void CPropGrid::OnRowChanged(CPropInfo& row) {
    // This refreshes the place, kind and enabled state of the editors, but not the text in the
    // edit, which only MoveSelection and the edit paths set.
    if (&row == SelectedRow())
        PositionEditors();
    viewport()->update();
}

void CPropGrid::OnCleared() {
    HideEditors();
    m_pList->hide();
    m_pTip->Hide();
    // Dropped before the scroll bar moves: a scroll calls scrollContentsBy and with it
    // PositionEditors, which must find no selected row.
    m_nSel = -1;
    m_nEditorType = -1;
    verticalScrollBar()->setValue(0);
    verticalScrollBar()->setRange(0, 0);
    viewport()->update();
}

// --- drawing ---

void CPropGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPalette& colors = palette();
    const QColor gridLine = colors.color(QPalette::Mid);
    const int divider = DividerX();
    const int width = viewport()->width();
    const QRect dirty = event->rect();
    painter.fillRect(dirty, colors.color(QPalette::Base));
    const int first = std::max(0, (dirty.top() + verticalScrollBar()->value()) / m_nRowHeight);
    for (int line = first; line < GetCount(); ++line) {
        const QRect r = LineRect(line);
        if (r.top() > dirty.bottom())
            break;
        const CPropInfo& row = *Rows()[std::size_t(line)];
        const bool disabled = row.m_bDisabled != FALSE;
        const bool selected = line == m_nSel;
        const QColor text =
            disabled ? colors.color(QPalette::Disabled, QPalette::WindowText) : colors.color(QPalette::Text);
        QColor background = colors.color(QPalette::Base);
        if (!disabled && row.m_nType == PROP_READONLY)
            background = colors.color(QPalette::Midlight);
        QRect nameCell(0, r.top(), divider, r.height() - 1);
        QRect valueCell(divider + 1, r.top(), width - divider - 1, r.height() - 1);
        QColor nameText = text;
        QColor nameBack = background;
        QColor valueBack = background;
        if (selected) {
            // A disabled selected row is greyed across both cells, while an enabled one has only
            // its name highlighted.
            if (disabled) {
                nameBack = colors.color(QPalette::Button);
                valueBack = nameBack;
            } else {
                nameBack = colors.color(QPalette::Highlight);
                nameText = colors.color(QPalette::HighlightedText);
            }
        }
        painter.fillRect(nameCell, nameBack);
        painter.fillRect(valueCell, valueBack);
        const QFont& nameFont = disabled ? m_normalFont : m_boldFont;
        const int indent = row.m_bIndent ? m_nIndent : 0;
        const int ascent = QFontMetrics(nameFont).ascent();
        painter.setFont(nameFont);
        painter.setPen(nameText);
        // Keeps a long name off the divider; the max guards against a negative width when the
        // column is very narrow.
        painter.setClipRect(QRect(0, r.top(), std::max(0, divider - 2), r.height()));
        painter.drawText(QPoint(kTextLeft + indent, r.top() + kTextTop + ascent), ToQt(row.m_strName));
        painter.setClipping(false);
        QString value;
        const QFont* valueFont = &m_normalFont;
        if (row.m_nType == PROP_LIST) {
            // A list row shows one fixed text; its entries appear only in the tip.
            value = ToQt(GetString(IDS_PROP_LIST_ROW));
            valueFont = &nameFont;
        } else {
            value = ToQt(row.m_value.text);
            if (IsReadOnlyType(row.m_nType))
                valueFont = &nameFont;
        }
        painter.setFont(*valueFont);
        painter.setPen(text);
        painter.setClipRect(valueCell);
        painter.drawText(QPoint(divider + kTextLeft, r.top() + kTextTop + QFontMetrics(*valueFont).ascent()),
                         value);
        painter.setClipping(false);
        painter.setPen(gridLine);
        // The fills above stop one pixel short of the row's bottom to leave room for this line.
        painter.drawLine(0, r.bottom(), width, r.bottom());
        painter.drawLine(divider, r.top(), divider, r.bottom());
    }
}

void CPropGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
    PositionEditors();
}

void CPropGrid::scrollContentsBy(int, int) {
    // The editors are child widgets at fixed viewport positions, so they have to be moved by hand
    // along with their row.
    PositionEditors();
    viewport()->update();
}

// --- editors ---

void CPropGrid::HideEditors() {
    m_pEdit->hide();
    m_pButton->hide();
}

QString CPropGrid::EditText() const {
    return m_pEdit->text();
}

// Fits the editors to the selected row, or hides them when there is none or it is read-only. It
// changes geometry and state but never the text, so it can run in the middle of an edit without
// losing input.
void CPropGrid::PositionEditors() {
    const CPropInfo* row = SelectedRow();
    if (row == nullptr || IsReadOnlyType(row->m_nType)) {
        HideEditors();
        m_nEditorType = row != nullptr ? row->m_nType : -1;
        return;
    }
    const int type = row->m_nType;
    const QRect cell = ValueCellRect(m_nSel);
    const int side = cell.height();
    // A square at the right end of the cell. QRect::right() is the last pixel inside, hence the +
    // 1: with a right edge of 299 and a side of 19 the button covers 281 to 299.
    const QRect button(cell.right() - side + 1, cell.top(), side, side);
    QRect edit(cell.left(), cell.top() + 2, cell.width(), cell.height() - 2);
    if (type != PROP_TEXT)
        edit.setWidth(edit.width() - side);
    const bool enabled = row->m_bDisabled == FALSE;
    m_pEdit->setGeometry(edit);
    m_pButton->setGeometry(button);
    m_pButton->SetGlyph(type == PROP_CHOICE || type == PROP_CHOICE_EDIT);
    m_pButton->setEnabled(enabled);
    m_pEdit->setEnabled(enabled);
    // A pure choice row takes its text from the list and the keys handled in OnEditKey, never from
    // free typing.
    m_pEdit->setReadOnly(type == PROP_CHOICE);
    m_pEdit->setValidator(row->m_bNumeric ? m_pDigits : nullptr);
    m_nEditorType = type;
    m_pEdit->setVisible(type != PROP_LIST);
    m_pButton->setVisible(HasButton(type));
    // Passes the click that selected the row on to the edit, so one click both selects the row and
    // places the caret. A negative x means that no click is waiting.
    if (m_lastMouseDown.x() >= 0 && m_pEdit->isVisible() && edit.contains(m_lastMouseDown)) {
        m_pEdit->setFocus(Qt::MouseFocusReason);
        m_pEdit->setCursorPosition(m_pEdit->cursorPositionAt(m_lastMouseDown - edit.topLeft()));
    }
    // Used once only; otherwise the next scroll or resize would pull the focus back into the edit.
    m_lastMouseDown = QPoint(-1, -1);
}

// Puts the selected row's value into the editors and shows them.
void CPropGrid::MoveSelection(int line) {
    // The edit's text is overwritten below, so callers must have committed it first.
    m_nSel = line;
    if (const CPropInfo* row = SelectedRow()) {
        // The limit first: a limit set after the text would cut it.
        m_pEdit->setMaxLength(row->m_nTextLimit > 0 ? row->m_nTextLimit : std::numeric_limits<int>::max());
        m_pEdit->setText(ToQt(row->m_value.text));
        m_pEdit->setModified(false);
        EnsureVisible(line);
    }
    PositionEditors();
    viewport()->update();
}

// FALSE means that the pending edit was refused and the selection has not moved. A line out of
// range clears the selection; the current line returns at once, without a commit.
BOOL CPropGrid::SetCurSel(int line) {
    if (line == m_nSel)
        return TRUE;
    if (!CommitEdit())
        return FALSE;
    MoveSelection(line >= 0 && line < GetCount() ? line : -1);
    return TRUE;
}

// Returns the line now selected: the old one when the pending edit is refused. An unknown id gives
// -1 and leaves the selection alone. If several rows share the id, the first one wins.
int CPropGrid::SelectProp(UINT id) {
    if (!CommitEdit())
        return m_nSel;
    const CPropInfo* target = FindProp(id);
    int line = -1;
    for (int i = 0; i < GetCount() && target != nullptr; ++i)
        if (Rows()[std::size_t(i)]->m_nId == id) {
            line = i;
            break;
        }
    if (line < 0)
        return -1;
    MoveSelection(line);
    // List and read-only rows show no edit, so the focus stays where it was.
    if (m_pEdit->isVisible()) {
        m_pEdit->setFocus();
        m_pEdit->selectAll();
    }
    return line;
}

BOOL CPropGrid::CommitCurrent() {
    return CommitEdit();
}

int CPropGrid::Notify(UINT code, CPropInfo& row, CPropValue* pValue) {
    // Without a listener the answer is 0, which CommitProposed reads as "accepted".
    if (!m_notify)
        return 0;
    NMPROPCTRL record{code, m_nCtrlId, row.m_nId, pValue, &row};
    return m_notify(record);
}

// The one place where an edited value enters a row. The listener is called with the new value
// already stored and the old one kept for going back. It must leave the row alive, because the row
// is used again after each call.
BOOL CPropGrid::CommitProposed(CPropInfo& row, const CPropValue& proposed) {
    if (proposed == row.m_value)
        return TRUE;
    const CPropValue old = row.m_value;
    row.m_value = proposed;
    // A listener that moves the focus or the selection can lead back into CommitEdit; while the
    // flag is set, that call returns TRUE and does nothing.
    m_bCommitting = true;
    // The parent may put the text into its stored form (trimmed) while it checks it.
    if (Notify(PCN_VALIDATE, row, &row.m_value) != 0) {
        row.m_value = old;
        m_bCommitting = false;
        // The refused text stays in the edit, and the focus returns there so the user can correct
        // it.
        if (m_pEdit->isVisible())
            m_pEdit->setFocus();
        return FALSE;
    }
    Notify(PCN_CHANGED, row, &row.m_value);
    m_bCommitting = false;
    m_bModified = TRUE;
    // Shows the form that the listener may have rewritten. It is set only when different, as
    // setting the text moves the caret.
    if (&row == SelectedRow() && EditText() != ToQt(row.m_value.text))
        m_pEdit->setText(ToQt(row.m_value.text));
    viewport()->update();
    return TRUE;
}

BOOL CPropGrid::CommitEdit() {
    CPropInfo* row = SelectedRow();
    // Rows without text to take over count as committed, so leaving them is never refused.
    if (row == nullptr || m_bCommitting || IsReadOnlyType(row->m_nType) || row->m_nType == PROP_LIST)
        return TRUE;
    CPropValue proposed = row->m_value;
    proposed.text = FromQt(EditText());
    // The data follows the text. With the choices "A" (10) and "B" (20), typing "B" gives index 1
    // and data 20; a text not in the list gives -1 for both.
    if (!row->m_choices.empty()) {
        row->m_nChoiceIndex = row->FindChoice(proposed.text);
        proposed.data = row->m_nChoiceIndex >= 0 ? row->m_choices[std::size_t(row->m_nChoiceIndex)].data : -1;
    } else if (!EqualsNoCase(proposed.text, row->m_value.text)) {
        proposed.data = -1;
    }
    return CommitProposed(*row, proposed);
}

// Takes the data from the picked entry instead of looking it up by text, so the entry's own data
// is stored even if another has the same text.
BOOL CPropGrid::CommitChoice(const std::string& text, int data) {
    CPropInfo* row = SelectedRow();
    if (row == nullptr || m_bCommitting || IsReadOnlyType(row->m_nType))
        return TRUE;
    row->m_nChoiceIndex = row->FindChoice(text);
    CPropValue proposed = row->m_value;
    proposed.text = text;
    proposed.data = data;
    return CommitProposed(*row, proposed);
}

void CPropGrid::FocusEditor() {
    const CPropInfo* row = SelectedRow();
    if (row == nullptr || IsReadOnlyType(row->m_nType))
        return;
    if (row->m_nType == PROP_LIST) {
        m_pButton->setFocus();
        return;
    }
    m_pEdit->setFocus();
    m_pEdit->selectAll();
}

// --- keys ---

void CPropGrid::TypeAhead(CPropInfo& row, QChar key) {
    const int count = static_cast<int>(row.m_choices.size());
    const QChar wanted = key.toLower();
    for (int step = 1; step < count; ++step) {
        // Walks on from the current choice and wraps round: with 4 choices and index 1 it tries 2,
        // 3 and 0. Pressing the same letter again thus moves to the next match.
        const int i = ((row.m_nChoiceIndex < 0 ? -1 : row.m_nChoiceIndex) + step + count) % count;
        const QString text = ToQt(row.m_choices[std::size_t(i)].text);
        if (i != row.m_nChoiceIndex && !text.isEmpty() && text.at(0).toLower() == wanted) {
            row.m_nChoiceIndex = i;
            m_pEdit->setText(text);
            m_pEdit->selectAll();
            // Only the edit and the index have changed so far; the row gets the value at the next
            // commit.
            m_pEdit->setModified(false);
            return;
        }
    }
}

void CPropGrid::StepChoice(CPropInfo& row, int step) {
    const int count = static_cast<int>(row.m_choices.size());
    int current = row.FindChoice(FromQt(EditText()), row.m_nChoiceIndex < 0 ? 0 : row.m_nChoiceIndex);
    // Stops at the ends instead of wrapping: in a list of 3, Down on index 2 stays there. A text
    // not in the list goes to the first entry. The list must not be empty, which OnEditKey checks
    // before calling.
    const int next = current < 0 ? 0 : std::clamp(current + step, 0, count - 1);
    m_pEdit->setText(ToQt(row.m_choices[std::size_t(next)].text));
    m_pEdit->selectAll();
    m_pEdit->setModified(false);
}

// True tells the caller that the key has been dealt with; false leaves it to the edit's normal
// handling.
bool CPropGrid::OnEditKey(QKeyEvent* event) {
    CPropInfo* row = SelectedRow();
    if (row == nullptr)
        return false;
    const int key = event->key();
    const QString text = event->text();
    if (row->m_nType == PROP_CHOICE && !row->m_choices.empty() && text.size() == 1 &&
        text.at(0).isLetterOrNumber()) {
        TypeAhead(*row, text.at(0));
        return true;
    }
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Focus returns to the grid only when the value is accepted. The key is used up either
        // way, so a refused value keeps the user in the edit.
        if (CommitEdit())
            setFocus();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (row->m_choices.empty())
            return false;
        StepChoice(*row, key == Qt::Key_Up ? -1 : 1);
        return true;
    case Qt::Key_Escape:
        // Goes back to the last committed value, not to an empty text.
        m_pEdit->setText(ToQt(row->m_value.text));
        m_pEdit->setModified(false);
        return true;
    default:
        break;
    }
    // A choice list takes no typing; the read-only edit refuses cut, paste and undo itself.
    return row->m_nType == PROP_CHOICE && !text.isEmpty();
}

void CPropGrid::OnEditFocusOut() {
    QWidget* now = QApplication::focusWidget();
    // Commits only when the focus goes back to the grid. On a move to the button, the drop-down
    // list or another window the edit is still under way, and its text waits for a later commit.
    if (now == this || now == viewport())
        CommitEdit();
}

void CPropGrid::OnButtonKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (const CPropInfo* row = SelectedRow())
            m_pEdit->setText(ToQt(row->m_value.text));
        return;
    }
    setFocus();
}

void CPropGrid::keyPressEvent(QKeyEvent* event) {
    const int count = GetCount();
    // At least one line, so the page keys still move when the viewport is lower than a row.
    const int page = std::max(1, viewport()->height() / m_nRowHeight);
    int target = m_nSel;
    switch (event->key()) {
    case Qt::Key_Tab:
        FocusEditor();
        return;
    case Qt::Key_Up:
        // With nothing selected, Up starts at the first row; Down gets there too, from -1 + 1.
        target = m_nSel < 0 ? 0 : m_nSel - 1;
        break;
    case Qt::Key_Down:
        target = m_nSel + 1;
        break;
    case Qt::Key_PageUp:
        target = m_nSel - page;
        break;
    case Qt::Key_PageDown:
        target = m_nSel + page;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (count > 0)
        SetCurSel(std::clamp(target, 0, count - 1));
}

bool CPropGrid::focusNextPrevChild(bool next) {
    // Qt offers Tab here before keyPressEvent, so without this override the focus would leave the
    // grid instead of entering the selected row's editor.
    if (hasFocus() && SelectedRow() != nullptr) {
        FocusEditor();
        return true;
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// --- button, list and menu ---

void CPropGrid::OnButton() {
    m_pTip->Hide();
    m_pList->hide();
    CPropInfo* row = SelectedRow();
    if (row == nullptr || row->m_bDisabled)
        return;
    switch (row->m_nType) {
    case PROP_CHOICE:
    case PROP_CHOICE_EDIT: {
        m_pList->clear();
        // Compared with the text in the edit, not the stored value, so a choice not yet committed
        // is the one preselected. Without a match the first entry is.
        const std::string text = FromQt(EditText());
        int current = 0;
        for (std::size_t i = 0; i < row->m_choices.size(); ++i) {
            auto* item = new QListWidgetItem(ToQt(row->m_choices[i].text), m_pList);
            item->setData(Qt::UserRole, row->m_choices[i].data);
            if (EqualsNoCase(row->m_choices[i].text, text))
                current = static_cast<int>(i);
        }
        m_pList->setCurrentRow(m_pList->count() > 0 ? current : -1);
        const QRect cell = ValueCellRect(m_nSel);
        // The list is a window of its own and needs screen coordinates.
        m_pList->ShowAt(QRect(viewport()->mapToGlobal(cell.topLeft()), cell.size()));
        break;
    }
    case PROP_LIST:
        // An answer of 0 means that the list was edited. List rows do not pass through
        // CommitProposed, so the flag and the change notice are set here.
        if (Notify(PCN_EDITLIST, *row, nullptr) == 0) {
            m_bModified = TRUE;
            Notify(PCN_CHANGED, *row, &row->m_value);
            viewport()->update();
        }
        setFocus();
        break;
    case PROP_MULTILINE: {
        std::string text = FromQt(EditText());
        // The one-line edit holds line breaks in escaped form. They are restored for the dialog
        // and escaped again after OK; the result then waits in the edit like typed text.
        UnescapeNewlines(text);
        if (DocDialogs().RunTextEdit(row->m_strName, text, false) == IDOK) {
            EscapeNewlines(text);
            m_pEdit->setText(ToQt(text));
            m_pEdit->setModified(true);
        }
        break;
    }
    default:
        break;
    }
}

void CPropGrid::OnListChosen(int index) {
    m_pList->hide();
    setFocus();
    if (index < 0 || index >= m_pList->count())
        return;
    // The item still belongs to the hidden list, which is cleared only when the button next opens
    // it.
    const QListWidgetItem* item = m_pList->item(index);
    m_pEdit->setText(item->text());
    CommitChoice(FromQt(item->text()), item->data(Qt::UserRole).toInt());
    m_pEdit->setModified(false);
}

void CPropGrid::ShowButtonMenu(const QPoint& globalPos) {
    const CPropInfo* row = SelectedRow();
    if (row == nullptr ||
        (row->m_nType != PROP_CHOICE && row->m_nType != PROP_CHOICE_EDIT && row->m_nType != PROP_MULTILINE))
        return;
    m_pMenu->popup(globalPos);
}

void CPropGrid::OnEmpty() {
    // Empties only the edit; the row keeps its value until the next commit, which can still refuse
    // the empty text. The grid counts as modified at once.
    m_pEdit->clear();
    m_bModified = TRUE;
    m_pEdit->setModified(true);
}

// --- mouse ---

void CPropGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // The divider can be grabbed from 2 pixels on either side. Dragging it changes no selection,
    // so nothing is committed.
    if (event->button() == Qt::LeftButton && std::abs(point.x() - DividerX()) < 3) {
        m_bDragging = true;
        m_pTip->Hide();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int line = LineAt(point);
    if (line < 0)
        return;
    // A click beside the visible edit's focus still has to place the caret, so the point is handed
    // to PositionEditors.
    if (line == m_nSel) {
        m_lastMouseDown = point;
        PositionEditors();
        return;
    }
    if (!CommitEdit())
        return;
    // Recorded only after the commit has succeeded, so a refused click does not stay pending, and
    // before MoveSelection, whose PositionEditors uses it.
    m_lastMouseDown = point;
    MoveSelection(line);
}

void CPropGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_bDragging) {
        const int width = viewport()->width();
        // At x = 90 in a viewport 300 wide this gives 30 percent. A width of 0 falls back to the
        // middle instead of dividing by zero.
        SetDividerPercent(width > 0 ? 100 * point.x() / width : 50);
        return;
    }
    m_bOverDivider = std::abs(point.x() - DividerX()) < 3;
    viewport()->setCursor(m_bOverDivider ? Qt::SplitHCursor : Qt::ArrowCursor);
    UpdateTip(point);
}

void CPropGrid::mouseReleaseEvent(QMouseEvent*) {
    m_bDragging = false;
}

void CPropGrid::UpdateTip(QPoint point) {
    const int line = LineAt(point);
    if (line < 0 || !LineRect(line).adjusted(1, 1, -1, -1).contains(point)) {
        m_pTip->Hide();
        return;
    }
    const CPropInfo& row = *Rows()[std::size_t(line)];
    const QRect r = LineRect(line);
    const int divider = DividerX();
    QString text;
    QRect cell;
    bool wanted = false;
    if (point.x() > divider) {
        cell = QRect(divider + 1, r.top(), r.width() - divider - 1, r.height() - 1);
        const bool list = row.m_nType == PROP_LIST;
        text = ToQt(list ? ListRowTipText(row) : row.m_value.text);
        const QFont& font = IsReadOnlyType(row.m_nType) ? m_boldFont : m_normalFont;
        // A list row's tip appears whenever it has entries, since the cell does not show them;
        // other values need one only when they are cut off. While the edit has the focus, no tip
        // covers it.
        wanted = !text.isEmpty() && (list || QFontMetrics(font).horizontalAdvance(text) > cell.width() - 4) &&
                 !m_pEdit->hasFocus();
        m_pTip->SetTipFont(m_normalFont);
        // The cell starts at the divider + 1, so a margin of 4 puts the tip's text at the divider
        // + 5, right over the text that paintEvent drew at kTextLeft.
        m_pTip->SetMargins(4, 2);
    } else {
        cell = QRect(0, r.top(), divider, r.height() - 1);
        text = ToQt(row.m_strName);
        const int indent = row.m_bIndent ? m_nIndent : 0;
        wanted = !text.isEmpty() &&
                 QFontMetrics(m_boldFont).horizontalAdvance(text) + kTextLeft + indent > cell.width();
        m_pTip->SetTipFont(m_boldFont);
        m_pTip->SetMargins(kTextLeft + indent, 2);
    }
    // Mouse moves within the same cell leave the visible tip as it is instead of popping it up
    // again.
    if (m_pTip->isVisible() && m_pTip->Text() == text)
        return;
    m_pTip->SetText(text);
    if (wanted)
        m_pTip->Popup(QRect(viewport()->mapToGlobal(cell.topLeft()), cell.size()));
    else
        m_pTip->Hide();
}
