/*
 * Shows one table as text and edits it through a single edit control laid over the field at the
 * table's cursor. MoveCursor commits the editor's text to the table, moves the cursor, loads the
 * new field and then refreshes the other views. Scrolling works in whole lines and columns:
 * m_cursorTableOrigin is kept at minus m_topLine, and m_cursorLine is the caret's line counted
 * from the window top. After a change of the top line or of a field's height, PlaceEditor and
 * UpdateScrollBars must follow, or the editor parts from its cell.
 */
#include "tableeditor/FsmTableView.h"

#include "documents/DocStrings.h"
#include "documents/FsmDoc.h"
#include "machineview/EditField.h"
#include "machineview/FsmChildFrame.h"
#include "machineview/TableStrings.h"
#include "model/dict/StateName.h"
#include "model/support/StringTable.h"
#include "model/table/Field.h"
#include "model/table/Table.h"
#include "model/table/TextDrawing.h"
#include "platform/core/UiServices.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/ToolTips.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The part of a name up to its first blank, tab, CR or LF.
std::string FirstWord(const std::string& text) {
    // Without a separator the whole text is the word. A text starting with a blank gives an empty
    // word, which RenameStateIfChanged takes as no name.
    return text.substr(0, text.find_first_of(" \t\r\n"));
}

} // namespace

CFsmTableView::CFsmTableView(QWidget* parent) : CFsmView(parent) {
    m_vScroll = new QScrollBar(Qt::Vertical, this);
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    // Line and page steps scroll; the thumb is ignored.
    auto step = [this](QScrollBar* bar, bool vertical) {
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, vertical](int action) {
            const int line = vertical ? 1 : 2;
            const int page = vertical ? 10 : 16;
            int n = 0;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                n = line;
                break;
            case QAbstractSlider::SliderSingleStepSub:
                n = -line;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                n = page;
                break;
            case QAbstractSlider::SliderPageStepSub:
                n = -page;
                break;
            default:
                break;
            }
            // At this point Qt has moved the slider position but not yet the value. Putting the
            // position back cancels the bar's own step, so that ScrollLines or ScrollColumns
            // decides the new value; a dragged thumb returns too, as n is then 0.
            bar->setSliderPosition(bar->value());
            if (vertical)
                ScrollLines(n);
            else
                ScrollColumns(n);
        });
    };
    step(m_vScroll, true);
    step(m_hScroll, false);
    setMouseTracking(true);
    RegisterCommands();
}

CFsmTableView::~CFsmTableView() = default;

void CFsmTableView::OnDestroy() {
    if (CFsmDoc* doc = GetFsmDoc())
        doc->TableViewClosed();
    CFsmView::OnDestroy();
}

// When position is set, the diagrams are given it instead of the table (see OnActivateView). Call
// this before OnInitialUpdate, which otherwise takes the document's current table.
void CFsmTableView::SetShownTable(CTable* table, CTable* position) {
    m_table = table;
    m_position = position;
}

// line is minus the top line, column the plain left column: a view scrolled 12 lines down and 4
// columns right gives -12 and 4.
void CFsmTableView::GetCursorOrigin(int& line, int& column) const {
    line = m_cursorTableOrigin;
    column = m_leftColumn;
}

CRect CFsmTableView::GetCursorCellRect() const {
    CRect rect;
    if (m_table != nullptr) {
        const CSize cell = GetCharCellSize();
        m_table->GetCursorRect(&rect, m_cursorTableOrigin, m_leftColumn, &cell);
    }
    return rect;
}

int CFsmTableView::GetCursorKind() const {
    return m_table != nullptr ? m_table->GetCursorKind() : FIELD_NONE;
}

int CFsmTableView::FieldKindAt(CPoint point) const {
    if (m_table == nullptr)
        return FIELD_NONE;
    const CSize cell = GetCharCellSize();
    return m_table->HitTestField(point, -m_topLine, -m_leftColumn, &cell);
}

// Needs a table. On a state row the cursor's line within the row comes on top of the row's own
// line, so 20 and 3 give 23.
int CFsmTableView::CursorLineInTable() const {
    int line = m_table->GetCursorLine();
    if (m_table->IsCursorOnStateRow())
        line += m_table->GetCursorLineInRow();
    return line;
}

void CFsmTableView::PlaceEditor() {
    m_edit->SetOnComment(m_table == nullptr || m_table->GetCursorRowKind() == CTable::ROW_COMMENT);
    m_edit->PlaceOver(GetCursorCellRect(), true);
}

// Replaces the editor's text by the table's, so typing that must be kept has to be committed
// first. m_storedLineCount becomes the base from which OnEditUpdate measures growth.
void CFsmTableView::LoadEditor(bool caretAtEnd) {
    std::string text;
    m_table->GetCursorText(text, UINT(m_viewMode));
    PlaceEditor();
    m_edit->SetText(text);
    if (caretAtEnd) {
        const int end = static_cast<int>(text.size());
        m_edit->SetSel(end, end);
        m_edit->SetCurrentLine(m_edit->GetLineCount() - 1);
    }
    m_storedLineCount = m_edit->GetLineCount();
}

void CFsmTableView::UpdateScrollBars() {
    const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_vScroll->setGeometry(width() - sb, 0, sb, height() - sb);
    m_hScroll->setGeometry(0, height() - sb, width() - sb, sb);
    QSignalBlocker v(m_vScroll);
    QSignalBlocker h(m_hScroll);
    m_vScroll->setRange(0, m_totalLines);
    m_vScroll->setValue(m_topLine + m_cursorLine);
    m_hScroll->setRange(0, kTableColumns);
    m_hScroll->setValue(m_leftColumn);
}

// Uses the editor as a measuring device: each field's text is put into it and the field grows to
// its line count. Heights do not shrink here: 4 lines stay 4 when the editor counts 3. Afterwards
// the table's cursor is no longer on the first field and the editor holds another field's text, so
// the caller must set both again.
void CFsmTableView::FitFieldHeights() {
    const CSize cell = GetCharCellSize();
    m_table->SetCursor(CURSOR_FIRST, TRUE);
    do {
        std::string text;
        m_table->GetCursorText(text, UINT(m_viewMode));
        CRect rect;
        m_table->GetCursorRect(&rect, 0, 0, &cell);
        m_edit->PlaceOver(rect, false);
        m_edit->SetText(text);
        m_table->SetCursorFieldHeight(std::max(m_table->GetCursorFieldHeight(), m_edit->GetLineCount()));
    } while (m_table->MoveCursorHorizontal(1));
}

void CFsmTableView::OnInitialUpdate() {
    CQtView::OnInitialUpdate();
    if (m_table == nullptr)
        if (CFsmDoc* doc = GetFsmDoc())
            m_table = doc->GetCurrentTable();
    if (m_table == nullptr)
        return;
    m_topLine = m_leftColumn = m_cursorTableOrigin = m_cursorLine = 0;
    m_layoutChanged = false;
    m_table->SetCursor(CURSOR_FIRST, TRUE);
    WithMeasuringDC(m_font, [this](CDC* dc) {
        const CSize cell = GetCharCellSize();
        m_table->CalcHeight(dc, &cell, UINT(m_viewMode));
    });
    FitFieldHeights();
    // Read after both height passes, since FitFieldHeights raises what CalcHeight computed.
    m_totalLines = m_table->GetRowLine(nullptr);
    m_table->SetCursor(CURSOR_KEEP, FALSE);
    m_table->SetCursor(CURSOR_FIRST, TRUE);
    m_onComment = m_table->GetCursorRowKind() == CTable::ROW_COMMENT;
    LoadEditor(false);
    m_recalc = false;
    ShowVersionNotices();

    // The frame fits the table's width and its lines, at most half the screen high.
    if (auto* child = dynamic_cast<QWidget*>(GetParentFrame())) {
        const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int border = child->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, child);
        const int title = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int screenHeight = screen != nullptr ? screen->geometry().height() : 768;
        const int w = (kTableColumns + 2) * m_charWidth + 2 + sb;
        // 20 lines of 16 pixels with a 17 pixel bar give 339; 40 lines would need 659 and are cut
        // to 540 on a screen 1080 high.
        const int h = std::min(m_totalLines * m_lineHeight + 2 + sb, screenHeight / 2);
        child->resize(w + 2 * border, h + title + border);
    }
    UpdateScrollBars();
    update();
}

void CFsmTableView::OnUpdate(CView* pSender, LPARAM hint, CObject* pHint) {
    Rebuild(TRUE);
    CFsmView::OnUpdate(pSender, hint, pHint);
}

void CFsmTableView::OnActivateView(BOOL activate, CView* pActivateView, CView* pDeactiveView) {
    CFsmView::OnActivateView(activate, pActivateView, pDeactiveView);
    CFsmDoc* doc = GetFsmDoc();
    if (doc == nullptr || m_table == nullptr)
        return;
    if (activate) {
        for (CView* view : doc->GetViews())
            if (auto* diagram = dynamic_cast<IFsmGraphicView*>(view))
                diagram->SetCurrentTable(m_position != nullptr ? m_position : m_table);
    } else if (m_edit->IsModified()) {
        // TRUE accepts the text even where the table reports an error in it, so leaving the view
        // does not pull the caret back.
        CommitEdit(TRUE);
        doc->UpdateStateGraphics(m_table);
    }
}

void CFsmTableView::OnDraw(CDC* pDC) {
    if (m_table == nullptr)
        return;
    CDummyField::InitFillBrush();
    const CGdiObject oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
    pDC->SetBkColor(GetSysColor(COLOR_WINDOW));
    pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    const CFont oldFont = pDC->SelectObject(m_font);
    const CSize cell = GetCharCellSize();
    if (m_recalc) {
        m_table->CalcHeight(pDC, &cell, UINT(m_viewMode));
        m_recalc = false;
    }
    // Two pixels of inset, then whole columns and lines: left column 3 at 8 pixels each gives x =
    // 2 - 24 = -22.
    CPoint origin(2 - m_leftColumn * m_charWidth, -m_topLine * m_lineHeight);
    m_table->Draw(pDC, origin, &cell, UINT(m_viewMode));
    // Set for the duration of ShowCursorFrame and cleared at once, since the device context
    // belongs to this paint call.
    m_paintDC = pDC;
    ShowCursorFrame(this, m_table);
    m_paintDC = nullptr;
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldBrush);
}

// ---- scrolling

void CFsmTableView::ScrollLines(int n) {
    if (m_topLine + n < 0)
        n = -m_topLine;
    else if (n > 0 && m_topLine + VisibleRows() + n >= m_totalLines + 2)
        n = std::max(m_totalLines - VisibleRows() - m_topLine, 0);
    if (n == 0)
        return;
    // The top line and the two values relative to the window move in opposite directions, so the
    // caret keeps its table line. The editor is placed after them, as its rectangle is computed
    // from the origin.
    m_topLine += n;
    m_cursorTableOrigin -= n;
    m_cursorLine -= n;
    PlaceEditor();
    m_layoutChanged = true;
    UpdateScrollBars();
    update();
}

void CFsmTableView::ScrollColumns(int n) {
    const int visible = VisibleColumns();
    if (!((n > 0 || m_leftColumn != 0) && (m_leftColumn < kTableColumns - visible || n < 0)))
        return;
    m_leftColumn = std::clamp(m_leftColumn + n, 0, std::max(kTableColumns - visible, 0));
    PlaceEditor();
    UpdateScrollBars();
    update();
}

BOOL CFsmTableView::EnsureCursorVisible() {
    // Does nothing unless m_layoutChanged is set, and clears it; whoever wants the check, as
    // GotoPosition does, sets the flag first.
    if (!m_layoutChanged || m_table == nullptr)
        return FALSE;
    m_layoutChanged = false;
    bool moved = false;
    const CRect cell = GetCursorCellRect();
    const int clientHeight = height();
    const int caretBottom = cell.top + (m_edit->GetCurrentLine() + 1) * m_lineHeight;
    if (cell.top < 0 || caretBottom > clientHeight) {
        const bool below = caretBottom > clientHeight;
        m_topLine = std::max(CursorLineInTable() - 1, 0);
        if (below)
            m_topLine =
                std::max(CursorLineInTable() - (VisibleRows() - 3 - m_table->GetCursorFieldHeight()), 0);
        m_cursorTableOrigin = -m_topLine;
        m_cursorLine = CursorLineInTable() - m_topLine + m_edit->GetCurrentLine();
        moved = true;
    }
    const int columns = VisibleColumns();
    if (cell.left < 0 || cell.right > width()) {
        // Brings the cell's left edge near the window's: left at -40 with 8 pixel characters and
        // left column 10 gives -5 + 1 + 10 = 6.
        m_leftColumn = std::clamp(int(cell.left / std::max(m_charWidth, 1)) + 1 + m_leftColumn, 0,
                                  std::max(kTableColumns - columns, 0));
        moved = true;
    }
    if (moved) {
        UpdateScrollBars();
        PlaceEditor();
        update();
    }
    return moved ? TRUE : FALSE;
}

void CFsmTableView::resizeEvent(QResizeEvent* event) {
    CFsmView::resizeEvent(event);
    m_layoutChanged = true;
    UpdateScrollBars();
}

void CFsmTableView::wheelEvent(QWheelEvent* event) {
    if (event->buttons() == Qt::NoButton && event->modifiers() == Qt::NoModifier)
        ScrollLines(event->angleDelta().y() < 1 ? 1 : -1);
    event->accept();
}

// ---- cursor

BOOL CFsmTableView::MoveCursor(int code, BOOL keepOnError) {
    if (m_table == nullptr)
        return FALSE;
    // A click skips this: scrolling now would put another field under the clicked point.
    if (code != MOVE_TO_CLICK)
        EnsureCursorVisible();
    // Remembered now, since the mark is cleared further down, before the title and the other views
    // are brought up to date.
    const bool wasModified = m_edit->IsModified();
    m_edit->SetSel(m_edit->GetSelStart(), m_edit->GetSelStart());
    if (!CommitEdit(keepOnError)) {
        if (code == MOVE_TO_CLICK && m_layoutChanged && !EnsureCursorVisible())
            update();
        return FALSE;
    }
    const bool wasOnStateName = m_table->IsCursorOnStateName() != FALSE;
    m_table->SetCursorFieldHeight(m_edit->GetLineCount());
    m_totalLines = m_table->GetRowLine(nullptr);
    const auto place = [this] {
        return std::make_pair(m_table->GetCursorRowNumber(), m_table->GetCursorKind());
    };
    const auto before = place();
    // At an edge the cursor goes to the first or the last field.
    const auto toEdge = [this](bool last) {
        m_table->SetCursor(CURSOR_KEEP, FALSE);
        m_table->SetCursor(last ? CURSOR_LAST : CURSOR_FIRST, TRUE);
    };
    switch (code) {
    case MOVE_UP:
        if (!m_table->MoveCursorVertical(-1))
            toEdge(false);
        break;
    case MOVE_DOWN:
        if (!m_table->MoveCursorVertical(1))
            toEdge(true);
        break;
    case MOVE_NEXT_FIELD:
        if (!m_table->MoveCursorHorizontal(1))
            toEdge(true);
        break;
    case MOVE_PREV_FIELD:
        if (!m_table->MoveCursorHorizontal(-1))
            toEdge(false);
        break;
    case MOVE_TO_CLICK:
        SelectFieldAtPoint(m_clickPoint);
        break;
    default:
        break;
    }
    // A click into a state field counts as a move even when row and kind are the same, so the
    // field is loaded again and the caret set from the click.
    const bool moved = place() != before || (code == MOVE_TO_CLICK && m_table->IsCursorInStateField());
    m_onComment = m_table->GetCursorRowKind() == CTable::ROW_COMMENT;
    if (!moved) {
        m_edit->SetModified(false);
        update();
        return TRUE;
    }
    LoadEditor(code == 1 || code == 4);
    m_cursorLine = m_cursorTableOrigin + CursorLineInTable() + m_edit->GetCurrentLine();
    if (code == MOVE_TO_CLICK) {
        // The click is pulled one pixel inside the cell. The inner max keeps std::clamp's upper
        // bound from falling below the lower: a cell from 32 to 48 with a line height of 16 gives
        // 31, raised to 33.
        const CRect cell = GetCursorCellRect();
        const int x =
            std::clamp<int>(m_clickPoint.x, cell.left + 1, std::max<int>(cell.right - 1, cell.left + 1));
        const int y = std::clamp<int>(m_clickPoint.y, cell.top + 1,
                                      std::max<int>(cell.bottom - 1 - m_lineHeight, cell.top + 1));
        const int at = m_edit->PositionAt(QPoint(x - cell.left, y - cell.top));
        m_edit->SetSel(at, at);
        m_edit->SetCurrentLine(m_edit->GetCaretLine());
    }
    m_edit->SetStateNameLock(m_table->IsCursorOnStateName() != FALSE);
    if (m_cursorLine >= VisibleRows() - 2)
        ScrollLines(m_cursorLine - VisibleRows() + 3);
    else if (m_cursorLine < 0)
        ScrollLines(m_cursorLine);
    UpdateScrollBars();
    m_edit->SetModified(false);
    if (wasModified && wasOnStateName)
        SetStateRenamed();
    if (wasModified)
        RefreshOthers();
    update();
    return TRUE;
}

void CFsmTableView::SetStateRenamed() {
    CFsmDoc* doc = GetFsmDoc();
    auto* frame = dynamic_cast<IFsmChildFrame*>(GetParentFrame());
    if (doc == nullptr || frame == nullptr)
        return;
    std::string name;
    m_table->GetStateName(name);
    std::string title = GetString(IDS_TABLE_VIEW_TITLE);
    // Each pass fills the first "%s" still present, so the document title goes in before the state
    // name.
    for (const std::string* insert :
         {static_cast<const std::string*>(&doc->GetTitle()), static_cast<const std::string*>(&name)}) {
        const std::size_t at = title.find("%s");
        if (at != std::string::npos)
            title.replace(at, 2, *insert);
    }
    frame->SetWindowText(title);
}

void CFsmTableView::RefreshOthers() {
    if (CFsmDoc* doc = GetFsmDoc()) {
        doc->UpdateStateGraphics(m_table);
        doc->UpdateAllViews(this, HINT_FSM_TABLE_EDITED);
    }
}

BOOL CFsmTableView::SelectFieldAtPoint(CPoint point) {
    const CTable::RowKind kind = m_table->GetCursorRowKind();
    m_table->SetCursor(CURSOR_KEEP, FALSE);
    const CSize cell = GetCharCellSize();
    if (m_table->SetCursorAtPoint(point, -m_topLine, -m_leftColumn, &cell))
        return TRUE;
    // A miss sends a cursor that was on the comment row to the first field and leaves any other
    // where it was.
    if (kind == CTable::ROW_COMMENT)
        m_table->SetCursor(CURSOR_FIRST, TRUE);
    else
        m_table->SetCursor(CURSOR_KEEP, TRUE);
    return FALSE;
}

void CFsmTableView::ClickAt(UINT flags, CPoint point) {
    if (point.x > (kTableColumns - m_leftColumn) * m_charWidth)
        return; // right of the table
    m_clickPoint = point;
    m_clickFlags = flags;
    MoveCursor(MOVE_TO_CLICK, FALSE);
}

void CFsmTableView::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        ClickAt(0, CPoint(p.x(), p.y()));
    m_edit->setFocus();
}

void CFsmTableView::mouseReleaseEvent(QMouseEvent* event) {
    // The press came first and moved the cursor if the commit allowed it; the command works on the
    // field where it now stands.
    if (event->button() == Qt::RightButton && m_table != nullptr && !m_table->IsCursorOnStateName())
        RunCommand(ID_VALID_NAME);
}

void CFsmTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (p.x() <= (kTableColumns - m_leftColumn) * m_charWidth &&
        p.y() <= (m_totalLines - m_topLine) * m_lineHeight)
        m_edit->SelectWord();
}

void CFsmTableView::focusInEvent(QFocusEvent* event) {
    CFsmView::focusInEvent(event);
    m_edit->setFocus();
}

bool CFsmTableView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        ShowTip(help, GetTipText(CPoint(help->pos().x(), help->pos().y())), this);
        return true;
    }
    return CFsmView::event(event);
}

// ---- editing

BOOL CFsmTableView::RenameStateIfChanged(std::string& text) {
    std::string cell;
    m_table->GetCursorText(cell, UINT(m_viewMode));
    // The first word is the name; a change in the rest of the cell is no rename. The table must
    // still hold the old text here, so CommitEdit calls this before SetCursorText.
    if (FirstWord(cell) == FirstWord(text))
        return TRUE;
    CFsmDoc* doc = GetFsmDoc();
    CStateDict& states = doc->GetAllDict().GetStateDict();
    const WORD slot = states.Find(cell);
    bool renamed = false;
    // A state without a name is refused before the dictionary is touched.
    if (slot != kNoSlot && !FirstWord(text).empty()) {
        if (Ui().MessageBox(GetString(IDS_CHANGE_STATE_NAME), MB_YESNO | MB_ICONQUESTION) == IDYES) {
            CStateName copy(*states.GetStateAt(slot));
            copy.SetName(text);
            renamed = states.Modify(slot, copy) != 0;
        } else {
            // Answering No puts the old text into both the editor and the caller's string, so the
            // commit that follows stores the old text again.
            m_edit->SetText(cell);
            text = cell;
            return TRUE;
        }
    }
    if (!renamed) {
        Ui().MessageBox(GetString(IDS_CANNOT_CHANGE_STATE_NAME), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    doc->SetModifiedFlag();
    return TRUE;
}

BOOL CFsmTableView::CommitEdit(BOOL keepOnError) {
    if (m_table == nullptr)
        return TRUE;
    std::string text = m_edit->GetText();
    if (m_table->IsCursorOnStateName() && m_viewMode == 0 && !RenameStateIfChanged(text))
        return FALSE;
    const int error = m_table->SetCursorText(text, UINT(m_viewMode));
    if (error == 0 || keepOnError)
        return TRUE;
    const int oldLine = m_edit->GetCaretLine();
    // The error is a position counted from 1, with 0 meaning accepted: error 5 puts the caret at
    // index 4.
    m_edit->SetSel(error - 1, error - 1);
    const int newLine = m_edit->GetCaretLine();
    m_edit->SetCurrentLine(newLine);
    m_cursorLine += newLine - oldLine;
    if (m_cursorLine < 0 || m_cursorLine > VisibleRows() - 2) {
        ScrollLines(m_cursorLine < 0 ? m_cursorLine : m_cursorLine - (VisibleRows() - 2));
        PlaceEditor();
    }
    m_edit->setFocus();
    Ui().Beep(MB_ICONEXCLAMATION);
    return FALSE;
}

void CFsmTableView::StoreEditOnFocusLoss() {
    // A state name changes only through the commit and its question.
    if (m_table == nullptr || m_viewMode != 0 || m_table->IsCursorOnStateName())
        return;
    // The returned error is ignored: losing the focus neither beeps nor moves the caret.
    m_table->SetCursorText(m_edit->GetText(), 0);
}

void CFsmTableView::CheckEditText() {
    if (m_table != nullptr)
        m_table->SetCursorText(m_edit->GetText(), UINT(m_viewMode) | TEXT_CHECK_ONLY);
}

void CFsmTableView::OnEditUpdate() {
    if (m_table == nullptr)
        return;
    EnsureCursorVisible();
    // Lines of a pending paste count in advance: 3 lines in the editor, 2 pending and 3 stored
    // give a change of 2.
    const int lines = m_edit->GetLineCount() + m_pendingPasteLines;
    const int change = lines - m_storedLineCount;
    if (CFsmDoc* doc = GetFsmDoc())
        doc->SetModifiedFlag();
    if (change > 0 && m_cursorLine + m_pendingPasteLines >= VisibleRows() - 2)
        ScrollLines(change);
    if (change != 0) {
        m_storedLineCount = lines;
        m_table->SetCursorFieldHeight(lines);
        m_totalLines = m_table->GetRowLine(nullptr);
        PlaceEditor();
        UpdateScrollBars();
        const CRect cell = GetCursorCellRect();
        // What lies below the cell moved.
        QWidget::update(QRect(0, cell.top, width(), height() - cell.top));
    }
    const int caretLine = m_edit->GetCaretLine();
    // The caret's move inside the editor shifts its window line by the same amount; the editor's
    // current line still holds the old value until the next statement.
    m_cursorLine = std::max(m_cursorLine + caretLine - m_edit->GetCurrentLine(), 0);
    m_edit->SetCurrentLine(caretLine);
    m_pendingPasteLines = 0;
}

void CFsmTableView::KeepCaretLineInView(int oldLine, int dir) {
    const int line = m_edit->GetCaretLine();
    m_cursorLine += line - oldLine;
    m_edit->SetCurrentLine(line);
    if (dir <= 0 && m_cursorLine < 0) {
        ScrollLines(m_cursorLine);
        m_cursorLine = 0;
    } else if (dir >= 0 && m_cursorLine > VisibleRows() - 2) {
        ScrollLines(m_cursorLine - (VisibleRows() - 2));
        m_cursorLine = VisibleRows() - 2;
    }
}

BOOL CFsmTableView::CanInsertName() const {
    return m_table != nullptr && !m_table->IsCursorOnStateName();
}

BOOL CFsmTableView::InsertText(const std::string& text, int dictKind) {
    const int kind = GetCursorKind();
    bool accepted = false;
    if (m_viewMode == 0) {
        switch (dictKind) {
        case 0:
            accepted = kind == 2 || kind == 4 || kind == 7;
            break;
        case 1:
            accepted = kind == 1 || kind == 3 || kind == 5;
            break;
        case 2: {
            CFsmDoc* doc = GetFsmDoc();
            const bool firstState = doc != nullptr && doc->GetFirstStatePos() == m_table;
            accepted = kind == 6 || (kind == 0 && !firstState);
            break;
        }
        default:
            break;
        }
    }
    if (!accepted) {
        Ui().SetStatusText(GetString(m_viewMode != 0 ? IDS_DEBUG_VIEW_ACTIVE : IDS_INVALID_NAME_IN_FIELD));
        Ui().Beep(MB_ICONEXCLAMATION);
        return FALSE;
    }
    const std::string& current = m_edit->GetText();
    const int start = m_edit->GetSelStart();
    const int end = m_edit->GetSelEnd();
    auto isBreak = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
    std::string insert = text;
    // A blank is added on each side where the text would run on directly: inserting "X" between
    // "a" and "b" gives "a X b".
    if (!current.empty() && end < static_cast<int>(current.size()) && !isBreak(current[end]))
        insert += ' ';
    if (start > 0 && !isBreak(current[start - 1]))
        insert.insert(insert.begin(), ' ');
    m_edit->ReplaceSel(insert);
    m_edit->setFocus();
    return TRUE;
}

BOOL CFsmTableView::ReloadEditText() {
    if (m_table != nullptr)
        LoadEditor(false);
    return TRUE;
}

BOOL CFsmTableView::Rebuild(BOOL redraw) {
    if (m_table == nullptr)
        return TRUE;
    m_table->SetCursorFieldHeight(m_edit->GetLineCount());
    WithMeasuringDC(m_font, [this](CDC* dc) {
        const CSize cell = GetCharCellSize();
        m_table->CalcHeight(dc, &cell, UINT(m_viewMode));
    });
    m_totalLines = m_table->GetRowLine(nullptr);
    // The caret keeps its screen line.
    const int screenLine = m_cursorLine;
    m_topLine = std::max(CursorLineInTable() - screenLine, 0);
    m_cursorTableOrigin = -m_topLine;
    m_cursorLine = CursorLineInTable() - m_topLine;
    LoadEditor(false);
    UpdateScrollBars();
    if (redraw)
        update();
    return TRUE;
}

void CFsmTableView::SetTableFont(const LOGFONT& font) {
    CFsmView::SetTableFont(font);
    PlaceEditor();
}

BOOL CFsmTableView::GotoPosition(int table, int field, int position) {
    if (!CommitEdit(FALSE)) {
        Ui().MessageBox(GetString(IDS_ERROR_IN_EXPRESSION), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    CFsmDoc* doc = GetFsmDoc();
    // A negative number, or a missing document, means the table already shown.
    CTable* target = table < 0 || doc == nullptr ? m_table : doc->GetTableAt(table);
    if (target == nullptr)
        return FALSE;
    m_table->SetCursor(CURSOR_KEEP, FALSE);
    m_table->SetCursor(CURSOR_FIRST, TRUE);
    if (target != m_table) {
        m_table = target;
        m_position = target;
        // Starts the view afresh on the new table, which also resizes its frame. On either path
        // the cursor now stands on the first field, so the steps below count from there.
        OnInitialUpdate();
    }
    // Fields count from the comment line; a state table's hidden clear action is skipped.
    if (m_table->GetStateKind() != CTable::STATE_ALWAYS && field > 2)
        --field;
    for (int i = 0; i < field; ++i)
        m_table->MoveCursorHorizontal(1);
    m_topLine = m_leftColumn = 0;
    m_cursorTableOrigin = 0;
    LoadEditor(false);
    std::string text = m_edit->GetText();
    int caret = 0;
    // From 1000 up the rest is a character index: 1012 puts the caret at 12. Smaller values go to
    // the cell's token list, which turns them into a text length; 0, or a cell without a list,
    // leaves the caret at the start.
    if (position >= 1000) {
        caret = position - 1000;
    } else if (position > 0) {
        std::vector<CTokenList*> lists;
        int inputs = 0;
        int transitions = 0;
        m_table->GetTokenLists(lists, inputs, transitions);
        const int index = m_table->GetCursorCellIndex();
        if (index >= 0 && index < static_cast<int>(lists.size()))
            caret = lists[static_cast<std::size_t>(index)]->GetTextLength(position);
    }
    m_edit->SetSel(caret, caret);
    m_edit->SetCurrentLine(m_edit->GetCaretLine());
    m_cursorLine = CursorLineInTable() + m_edit->GetCurrentLine();
    m_layoutChanged = true;
    EnsureCursorVisible();
    m_onComment = m_table->GetCursorRowKind() == CTable::ROW_COMMENT;
    UpdateScrollBars();
    if (CFrameWnd* frame = GetParentFrame())
        frame->ActivateFrame();
    m_edit->setFocus();
    update();
    return TRUE;
}

void CFsmTableView::GetSelectedText(std::string& out) const {
    out = m_edit != nullptr ? m_edit->GetSelectedText() : std::string();
}

CFsmView* CFsmTableView::FindTarget() {
    // The first view that is both a diagram and a CFsmView becomes the target; with none open the
    // table view is its own target.
    if (CFsmDoc* doc = GetFsmDoc())
        for (CView* view : doc->GetViews())
            if (dynamic_cast<IFsmGraphicView*>(view) != nullptr)
                if (auto* diagram = dynamic_cast<CFsmView*>(view))
                    return diagram;
    return this;
}

void CFsmTableView::FindTableRange(int& first, int& last) const {
    const CFsmDoc* doc = GetFsmDoc();
    // Both stay -1 without a document or when the table is not in its list; otherwise both hold
    // its index, a range of one table.
    first = last = -1;
    if (doc == nullptr)
        return;
    for (int i = 0; i < doc->GetTableCount(); ++i)
        if (doc->GetTableAt(i) == m_table)
            first = last = i;
}
