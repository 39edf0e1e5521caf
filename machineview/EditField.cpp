/*
 * Implements the text editor that lies over a table cell: it wraps, paints and edits the text and
 * passes cursor moves beyond the text to the owning view. Positions are byte offsets into m_text,
 * with m_caret as the moving end of the selection and m_anchor as the fixed one. m_lines is
 * derived from the text, so a change of m_text must be followed by Relayout. Edits save the old
 * state with RememberForUndo, change the text and end in TextChanged, which rewraps and tells the
 * owner. m_loaded holds the text as it was set, for Escape and for telling whether anything was
 * edited.
 */
#include "machineview/EditField.h"

#include "machineview/FsmView.h"
#include "machineview/TableStrings.h"
#include "model/support/StringTable.h"
#include "model/table/Field.h"
#include "platform/core/UiServices.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/TextCodec.h"
#include "platform/qt/ToolTips.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

// Adds a CR only to an LF that has none, so "a\nb\r\nc" becomes "a\r\nb\r\nc". The caret and
// delete code steps over CR LF as one unit and relies on this form.
std::string WithCellLineBreaks(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            lines += '\r';
        lines += text[i];
    }
    return lines;
}

// The tip strings are numbered in the order of the field kinds, so kind 2 takes IDS_TIP_FIRST + 2.
// A kind outside the range gives an empty text.
std::string CEditField::TipTextOf(int kind) {
    return kind >= 0 && kind <= FIELD_COMMENT ? GetString(IDS_TIP_FIRST + UINT(kind)) : std::string();
}

CEditField::CEditField(CFsmView* owner, QWidget* parent)
    : QWidget(parent), m_owner(owner), m_measure(4, 4, QImage::Format_ARGB32_Premultiplied) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setCursor(Qt::IBeamCursor);
    setGeometry(0, 0, 300, 100);
    // m_place must match the geometry set above, since PlaceOver compares widths with it. The
    // layout that follows makes sure m_lines has at least one line from the start.
    m_place = CRect(0, 0, 300, 100);
    Relayout();
}

// A comment takes every byte except control codes and 0x7F, including those from 0x80 up. Other
// fields take only ASCII letters, digits, the blank and & ( ) _ |.
bool CEditField::IsAllowedChar(unsigned char c, bool onComment) {
    if (onComment)
        return c >= 0x20 && c != 0x7F;
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '&' || c == '(' || c == ')' || c == '_' || c == '|';
}

// Loads a new text as the unedited state. It does not go through TextChanged, so the owner gets no
// update call and m_modified stays false. The undo list is dropped because its entries belong to
// the text before.
void CEditField::SetText(const std::string& text) {
    m_text = text;
    m_loaded = text;
    m_undo.clear();
    m_caret = m_anchor = 0;
    m_currentLine = 0;
    m_modified = false;
    Relayout();
    update();
}

void CEditField::SetTableFont(const LOGFONT& font) {
    m_logFont = font;
    m_font.CreateFontIndirect(&m_logFont);
    Relayout();
    update();
}

void CEditField::PlaceOver(const CRect& rect, bool redraw) {
    // Must be worked out before m_place is overwritten. Moving the editor or changing its height
    // leaves the line breaks as they are, so only a new width costs a new layout.
    const bool widthChanged = rect.Width() != m_place.Width();
    m_place = rect;
    setGeometry(rect.left, rect.top, std::max<int>(rect.Width(), 1), std::max<int>(rect.Height(), 1));
    if (widthChanged)
        Relayout();
    if (redraw)
        update();
}

void CEditField::Relayout() {
    {
        CQtDC dc(&m_measure);
        if (m_font.IsCreated())
            dc.SelectObject(m_font);
        // At least 1, because the height is a divisor when a click is turned into a line. The
        // enclosing block ends this device context before LinesOf opens another one on the same
        // image.
        m_lineHeight = std::max(GetTextHeight(&dc), 1);
    }
    m_lines = LinesOf(m_text);
}

// Wraps any text with the cell's font and width without touching the state, so LineCountOf can
// measure a text that is not in the editor. The small m_measure image only serves to get text
// extents.
std::vector<WrappedLine> CEditField::LinesOf(const std::string& text) const {
    CQtDC dc(const_cast<QImage*>(&m_measure));
    if (m_font.IsCreated())
        dc.SelectObject(m_font);
    std::vector<WrappedLine> lines = WrapTextLines(&dc, text, WrapWidth());
    const int length = static_cast<int>(text.size());
    // The caret needs a line after a final line break, and an empty text one line.
    if (lines.empty() || (length > 0 && text.back() == '\n'))
        lines.push_back({length, length});
    return lines;
}

int CEditField::LineCountOf(const std::string& text) const {
    return static_cast<int>(LinesOf(text).size());
}

// Finds the last line that begins at or before the position. A position where one line ends and
// the next begins therefore belongs to the later line.
int CEditField::LineOfPosition(int position) const {
    int line = 0;
    for (int i = 0; i < GetLineCount(); ++i)
        if (position >= m_lines[i].begin)
            line = i;
    return line;
}

int CEditField::XOf(int position) const {
    const int line = LineOfPosition(position);
    const int begin = m_lines[line].begin;
    // A position beyond the visible end of its line, such as one inside a line break, is measured
    // as the end of the line.
    const int end = std::clamp(position, begin, std::max(m_lines[line].end, begin));
    CQtDC dc(const_cast<QImage*>(&m_measure));
    if (m_font.IsCreated())
        dc.SelectObject(m_font);
    // The 1 is the left margin and must agree with the x that paintEvent passes to TextOut, or the
    // caret would stand beside its character.
    return 1 +
           (end > begin
                ? static_cast<int>(dc.GetTextExtent(std::string_view(m_text).substr(begin, end - begin)).cx)
                : 0);
}

// Tries every position of the line and keeps the nearest. With positions at x 1, 9 and 17, an x of
// 12 picks the second; on a tie the earlier one stays, because only a smaller distance replaces
// it.
int CEditField::PositionOnLine(int line, int x) const {
    line = std::clamp(line, 0, GetLineCount() - 1);
    const WrappedLine& l = m_lines[line];
    int best = l.begin;
    int bestDistance = std::abs(XOf(l.begin) - x);
    for (int p = l.begin + 1; p <= l.end; ++p) {
        const int distance = std::abs(XOf(p) - x);
        if (distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    return best;
}

int CEditField::PositionAt(QPoint point) const {
    // May come out negative or past the last line when a drag leaves the editor; PositionOnLine
    // clamps it.
    const int line = (point.y() - TextTop()) / std::max(m_lineHeight, 1);
    return PositionOnLine(line, point.x());
}

// The end becomes the caret and start the anchor, so start may be greater than end. Both are
// clamped to the text, which keeps later substr and replace calls in range.
void CEditField::SetSel(int start, int end) {
    const int length = static_cast<int>(m_text.size());
    m_anchor = std::clamp(start, 0, length);
    m_caret = std::clamp(end, 0, length);
    update();
}

std::string CEditField::GetSelectedText() const {
    return m_text.substr(static_cast<std::size_t>(GetSelStart()),
                         static_cast<std::size_t>(GetSelEnd() - GetSelStart()));
}

// The common end of every edit. The layout is renewed before the owner is called, so that it sees
// the new line count. Callers that restore the original text must reset m_modified after this
// call, not before.
void CEditField::TextChanged() {
    m_modified = true;
    Relayout();
    update();
    if (m_owner != nullptr)
        m_owner->OnEditUpdate();
}

// Must be called before the text changes, as it stores the whole text and the caret as they stand.
void CEditField::RememberForUndo() {
    m_undo.push_back({m_text, m_caret});
}

void CEditField::Undo() {
    if (m_undo.empty() || m_readOnly)
        return;
    m_text = std::move(m_undo.back().first);
    // The selection is not stored, so an undo leaves a bare caret.
    m_caret = m_anchor = std::min(m_undo.back().second, static_cast<int>(m_text.size()));
    m_undo.pop_back();
    TextChanged();
    // Undone back to the cell's own text: leaving it is no edit.
    if (m_text == m_loaded)
        m_modified = false;
}

// Replaces the selection, or inserts at the caret when it is empty, and leaves the caret behind
// the new text. It does not check the locks; callers that act for the user do that first.
void CEditField::ReplaceSel(const std::string& text) {
    RememberForUndo();
    const int from = GetSelStart();
    m_text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(GetSelEnd() - from), text);
    m_caret = m_anchor = from + static_cast<int>(text.size());
    TextChanged();
}

void CEditField::InsertTyped(const std::string& text) {
    if (m_readOnly || m_stateNameLock)
        return;
    ReplaceSel(text);
}

// An empty or reversed range returns before the undo entry is made, so a delete that does nothing
// leaves no step to undo.
void CEditField::DeleteRange(int from, int to) {
    if (to <= from)
        return;
    RememberForUndo();
    m_text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    m_caret = m_anchor = from;
    TextChanged();
}

void CEditField::Copy() {
    // Without a selection the clipboard keeps what it holds.
    if (GetSelEnd() > GetSelStart())
        QApplication::clipboard()->setText(ToQt(GetSelectedText()));
}

void CEditField::Cut() {
    // Checked ahead of Copy, so a refused cut does not change the clipboard either.
    if (m_stateNameLock || m_readOnly || GetSelEnd() == GetSelStart())
        return;
    Copy();
    DeleteRange(GetSelStart(), GetSelEnd());
}

void CEditField::Paste() {
    if (m_stateNameLock || m_readOnly)
        return;
    PasteText(QApplication::clipboard()->text());
}

void CEditField::PasteText(const QString& given) {
    // Otherwise pasted text is not filtered: the cell's parser refuses at commit what the grammar
    // does not allow.
    bool replaced = false;
    const std::string text = FromQt(given, &replaced);
    // A text that could not be taken over unchanged is refused with a beep outside comments. In a
    // comment it goes in with the replacements, and the status line says so.
    if (replaced && !m_onComment) {
        Ui().Beep(MB_OK);
        return;
    }
    ReplaceSel(WithCellLineBreaks(text));
    if (replaced)
        Ui().SetStatusText(GetString(IDS_CELL_PASTE_REPLACED));
}

void CEditField::TypeChar(unsigned char c) {
    // Backspace, CR and Escape lie below 0x20, so they are not allowed characters in either mode
    // and reach the branches below.
    if (IsAllowedChar(c, m_onComment)) {
        InsertTyped(std::string(1, static_cast<char>(c)));
        return;
    }
    if (m_readOnly || m_stateNameLock)
        return;
    if (c == '\b') {
        // A selection goes as a whole. Otherwise one character is removed, or both bytes of a line
        // break: with "ab\r\n" and the caret at 4, the range is 2 to 4.
        if (GetSelEnd() > GetSelStart())
            DeleteRange(GetSelStart(), GetSelEnd());
        else if (m_caret > 0)
            DeleteRange(m_caret >= 2 && m_text.compare(m_caret - 2, 2, "\r\n") == 0 ? m_caret - 2
                                                                                    : m_caret - 1,
                        m_caret);
    } else if (c == '\r') {
        InsertTyped("\r\n");
    } else if (c == 27) {
        // Escape discards the undo steps as well, so it cannot itself be undone.
        m_undo.clear();
        m_text = m_loaded;
        m_caret = m_anchor = 0;
        m_currentLine = 0;
        TextChanged();
        // The cell's own text again: leaving it must not count as an edit.
        m_modified = false;
    }
}

// With extend the anchor stays and the selection grows or shrinks; without it the anchor follows
// and the selection is gone. Callers may pass -1 or a position past the end, which is clamped
// here.
void CEditField::MoveCaret(int position, bool extend) {
    m_caret = std::clamp(position, 0, static_cast<int>(m_text.size()));
    if (!extend)
        m_anchor = m_caret;
    update();
}

// Grows from the caret in both directions: in "foo_1 & b" a caret at 2 selects 0 to 5. Between two
// characters that belong to no word, the selection is empty.
void CEditField::SelectWord() {
    int from = m_caret;
    int to = m_caret;
    while (from > 0 && IsWordChar(m_text[from - 1]))
        --from;
    while (to < static_cast<int>(m_text.size()) && IsWordChar(m_text[to]))
        ++to;
    SetSel(from, to);
}

namespace {

// The keys the editor uses itself: the views' accelerators, typing, and the editing and caret keys
// with Shift or Ctrl. The rest (Ctrl+O, Ctrl+S, F1, ...) are the main window's shortcuts.
bool EditorUsesKey(const QKeyEvent* event) {
    if (CFsmView::IsAccelerator(event))
        return true;
    // Shift is left out of the mask, so Shift with a caret key or a letter counts as unmodified
    // and stays with the editor.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return false;
    if (mods == Qt::NoModifier)
        return true;
    if (mods != Qt::ControlModifier)
        return false;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CEditField::event(QEvent* event) {
    // The views' keys and the editing keys are the editor's; the others stay shortcuts of the frame.
    if (event->type() == QEvent::ShortcutOverride) {
        if (!EditorUsesKey(static_cast<QKeyEvent*>(event)))
            return QWidget::event(event);
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // triggering a shortcut.
        event->accept();
        return true;
    }
    // The editor's tip names the field kind of the cursor cell under it.
    if (event->type() == QEvent::ToolTip && m_owner != nullptr) {
        ShowTip(static_cast<QHelpEvent*>(event), TipTextOf(m_owner->GetCursorKind()), this);
        return true;
    }
    // Tab moves the table cursor, not the focus.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // QWidget::event would use these keys to move the focus before keyPressEvent saw them,
            // so they are passed on directly.
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QWidget::event(event);
}

void CEditField::keyPressEvent(QKeyEvent* event) {
    // The view's accelerators go first; a key it handles does not reach the editing code below.
    if (m_owner != nullptr && m_owner->HandleAccelerator(event))
        return;
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const int length = static_cast<int>(m_text.size());
    // Taken before the key acts, so KeepCaretLineInView below receives the line the caret came
    // from.
    const int line = GetCaretLine();
    switch (event->key()) {
    case Qt::Key_Tab:
        m_owner->NextField();
        return;
    case Qt::Key_Backtab:
        m_owner->PrevField();
        return;
    case Qt::Key_Left:
        // At the start of the text, Left leaves the cell for the previous field. With Shift it
        // stays, since the user is selecting. Right mirrors this at the end of the text.
        if (GetSelStart() == 0 && !shift) {
            m_owner->PrevField();
            return;
        }
        // The caret must not stop between CR and LF, or the next insertion would split the pair.
        MoveCaret(m_caret >= 2 && m_text.compare(m_caret - 2, 2, "\r\n") == 0 ? m_caret - 2 : m_caret - 1,
                  shift);
        m_owner->KeepCaretLineInView(line, 0);
        return;
    case Qt::Key_Right:
        if (GetSelStart() == length && !shift) {
            m_owner->NextField();
            return;
        }
        MoveCaret(m_text.compare(m_caret, 2, "\r\n") == 0 ? m_caret + 2 : m_caret + 1, shift);
        m_owner->KeepCaretLineInView(line, 0);
        return;
    case Qt::Key_Up:
        // Up on the first line and Down on the last move the table cursor instead of the caret.
        if (line == 0) {
            m_owner->CursorUp();
            return;
        }
        MoveCaret(PositionOnLine(line - 1, XOf(m_caret)), shift);
        m_owner->KeepCaretLineInView(line, -1);
        return;
    case Qt::Key_Down:
        if (line == GetLineCount() - 1) {
            m_owner->CursorDown();
            return;
        }
        MoveCaret(PositionOnLine(line + 1, XOf(m_caret)), shift);
        m_owner->KeepCaretLineInView(line, 1);
        return;
    case Qt::Key_Home:
        MoveCaret(ctrl ? 0 : m_lines[line].begin, shift);
        if (ctrl)
            m_owner->KeepCaretLineInView(line, 0);
        return;
    case Qt::Key_End:
        MoveCaret(ctrl ? length : m_lines[line].end, shift);
        if (ctrl)
            m_owner->KeepCaretLineInView(line, 0);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Returning without ignoring the event keeps the page keys from going on to the parent
        // widget.
        return;
    case Qt::Key_Delete:
        if (m_stateNameLock || m_readOnly)
            return;
        if (GetSelEnd() > GetSelStart())
            DeleteRange(GetSelStart(), GetSelEnd());
        else if (m_caret < length)
            DeleteRange(m_caret, m_text.compare(m_caret, 2, "\r\n") == 0 ? m_caret + 2 : m_caret + 1);
        return;
    case Qt::Key_Backspace:
        TypeChar('\b');
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        TypeChar('\r');
        return;
    case Qt::Key_Escape:
        TypeChar(27);
        return;
    default:
        break;
    }
    if (ctrl && event->key() == Qt::Key_Z && !m_stateNameLock) {
        Undo();
        return;
    }
    // Ctrl combinations can carry control characters as their text, which TypeChar would take for
    // editing keys, so they end here.
    if (ctrl)
        return;
    bool replaced = false;
    const std::string typed = FromQt(event->text(), &replaced);
    if (replaced) {
        QApplication::beep();
        return;
    }
    // Each character passes the filter of TypeChar on its own and, when inserted, makes its own
    // undo step.
    for (char c : typed)
        TypeChar(static_cast<unsigned char>(c));
}

void CEditField::paintEvent(QPaintEvent*) {
    // Everything is drawn into an image first and copied in one go. The inner block ends the
    // device context before the image is used.
    QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
    {
        CQtDC dc(&picture);
        const COLORREF window = GetSysColor(COLOR_WINDOW);
        dc.FillSolidRect(CRect(0, 0, width(), height()), window);
        if (m_font.IsCreated())
            dc.SelectObject(m_font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        const int top = TextTop();
        for (int i = 0; i < GetLineCount(); ++i) {
            const WrappedLine& l = m_lines[i];
            const int y = top + i * m_lineHeight;
            const int selFrom = std::clamp(GetSelStart(), l.begin, l.end);
            const int selTo = std::clamp(GetSelEnd(), l.begin, l.end);
            // The highlight is filled before the text, which is drawn over it with a transparent
            // background.
            if (selTo > selFrom)
                dc.FillSolidRect(CRect(XOf(selFrom), y, XOf(selTo), y + m_lineHeight),
                                 GetSysColor(COLOR_HIGHLIGHT));
            if (l.end > l.begin)
                dc.TextOut(1, y, std::string_view(m_text).substr(l.begin, l.end - l.begin));
        }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
    if (hasFocus()) {
        const int line = GetCaretLine();
        const int x = XOf(m_caret);
        const int y = TextTop() + line * m_lineHeight;
        painter.fillRect(QRect(x, y, 1, m_lineHeight), Qt::black);
    }
}

void CEditField::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // A click in the bottom half line is handed to the view, in the view's coordinates. With a
    // height of 100 and lines of 16, that is y from 92 on.
    if (event->button() == Qt::LeftButton && p.y() >= height() - m_lineHeight / 2) {
        m_owner->ClickAt(0, CPoint(m_place.left + p.x(), m_place.top + p.y()));
        return;
    }
    // A middle click pastes the primary selection there, as text fields on this desktop do.
    if (event->button() == Qt::MiddleButton && !m_readOnly && !m_stateNameLock &&
        QApplication::clipboard()->supportsSelection()) {
        const QString text = QApplication::clipboard()->text(QClipboard::Selection);
        if (!text.isEmpty()) {
            setFocus();
            MoveCaret(PositionAt(p), false);
            PasteText(text);
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus();
    m_dragging = true;
    MoveCaret(PositionAt(p), false);
}

void CEditField::mouseMoveEvent(QMouseEvent* event) {
    // The anchor stays where the button went down, so dragging in either direction selects from
    // there.
    if (m_dragging)
        MoveCaret(PositionAt(event->position().toPoint()), true);
}

void CEditField::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    m_currentLine = GetCaretLine();
    // Ignoring the event lets Qt pass the release on to the parent widget.
    event->ignore();
}

void CEditField::mouseDoubleClickEvent(QMouseEvent* event) {
    // Unlike QWidget's own handler this does not call mousePressEvent, so m_dragging stays false
    // and small mouse moves after the double click do not disturb the selected word.
    MoveCaret(PositionAt(event->position().toPoint()), false);
    SelectWord();
}

void CEditField::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (m_owner != nullptr)
        m_owner->CheckEditText();
    update();
}

void CEditField::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The release may go to another widget once the focus is lost, so the drag ends here.
    m_dragging = false;
    // Leaving the editor hands its text to the view, except when it is read-only and cannot hold
    // an edit.
    if (m_owner != nullptr && !m_readOnly)
        m_owner->StoreEditOnFocusLoss();
    update();
}
