/*
 * Draws, measures, stores and edits the cells of a table row on a character grid. A row hands one
 * drawing origin from cell to cell; each Draw paints at it and moves it on to where the next cell
 * starts. Ordinary text passes through the token list, formatted for display and parsed on input,
 * and CalcHeight wraps it at the width Draw uses. The state field forwards text, cursor and height
 * calls to its current sub-field. Dummy cells share one counted brush.
 */
#include "model/table/Field.h"

#include "model/support/ArchiveFields.h"
#include "model/table/TextDrawing.h"
#include "platform/core/Archive.h"
#include "platform/gdi/DC.h"

#include <algorithm>
#include <optional>

IMPLEMENT_RUNTIME_CLASS(CField, CObject)
IMPLEMENT_RUNTIME_CLASS(CStateField, CField)
IMPLEMENT_RUNTIME_CLASS(CStaticField, CField)
IMPLEMENT_RUNTIME_CLASS(CDummyField, CField)
IMPLEMENT_RUNTIME_CLASS(CEmptyField, CField)

namespace {

// The brush all dummy cells share, and the number of live dummy cells.
std::optional<CBrush> g_dummyBrush;
// Has to go up in each constructor and down in the destructor, because reaching zero releases the
// brush.
int g_dummyCount = 0;

} // namespace

int GetCellMargin(const CSize* cell) {
    // The minimum keeps text off the border with small fonts: a character width of 6 gives 4, a
    // width of 12 gives 6.
    return std::max(cell->cx / 2, 4);
}

// ---- CField

CField::CField(IMachineContext* machine, int kind, int width) : m_width(width), m_tokens(machine, kind) {}

CField::CField(const CField& other)
    : CObject(other), m_height(other.m_height), m_width(other.m_width), m_tokens(other.m_tokens) {}

CField::~CField() = default;

CField& CField::operator=(const CField& other) {
    if (this != &other) {
        m_tokens = other.m_tokens;
        m_height = other.m_height;
        m_width = other.m_width;
        // The cursor belongs to the place in the table, not to the content, so it does not travel
        // with a copy.
        m_selected = FALSE;
    }
    return *this;
}

void CField::Serialize(CArchive& ar) {
    SerializeHeight(ar, m_height);
    m_tokens.Serialize(ar);
}

BOOL CField::WriteXml(CXMLWriter&) const {
    return TRUE;
}

BOOL CField::ReadXml(CXmlNode&) {
    return TRUE;
}

CRect CField::GetFrameRect(const CPoint& origin, const CSize* cell, int heightPx) const {
    // The top lies one pixel above the origin, so the frame covers the bottom border of the cell
    // above instead of doubling it.
    return {origin.x, origin.y - 1, origin.x + (m_width + 1) * cell->cx, origin.y + heightPx};
}

CRect CField::GetTextArea(const CRect& frame, const CSize* cell) {
    const int m = GetCellMargin(cell);
    // The extra pixel at the top cancels the one by which the frame starts above the origin, so
    // the text begins half a line below the origin.
    return {frame.left + m, frame.top + cell->cy / 2 + 1, frame.right - m, frame.bottom - cell->cy / 2};
}

void CField::AdvancePastCell(CPoint& origin, const CSize* cell) const {
    // One pixel less than the frame width, so the next frame draws its left border over this one's
    // right border. With width 20 and 8 pixels per character the step is 21 * 8 - 1 = 167.
    origin.x += (m_width + 1) * cell->cx - 1;
}

void CField::Draw(CDC* pDC, CPoint& origin, const CSize* cell, int heightPx, UINT flags) {
    const CRect frame = GetFrameRect(origin, cell, heightPx);
    // A picture has no useful visible region to test against, so that flag forces the drawing. The
    // origin moves on below even for a skipped cell, otherwise the cells after it would shift
    // left.
    if (pDC->RectVisible(frame) || (flags & DRAW_NO_VISIBILITY_TEST)) {
        pDC->Rectangle(frame);
        if (m_selected && !(flags & DRAW_NO_CURSOR_MARK)) {
            // A second frame three pixels inside the first marks the cursor cell.
            CRect inner = frame;
            inner.DeflateRect(3, 3);
            pDC->Rectangle(inner);
        }
        // Under the cursor in the plain display the in-place editor shows the text.
        if (flags != 0 || !m_selected) {
            CRect text = GetTextArea(frame, cell);
            std::string content;
            GetText(content, flags);
            text.left += 1;
            text.right -= 1;
            DrawWrappedText(pDC, content, &text, kCellTextFormat);
        }
    }
    AdvancePastCell(origin, cell);
}

int CField::CalcHeight(CDC* pDC, const CSize* cell, UINT flags) {
    // The same width Draw leaves for the text: both margins and one pixel on each side are taken
    // off. With width 27 and 8 pixels per character that is 224 - 2 - 8 = 214.
    CRect rect(0, 0, (m_width + 1) * cell->cx - 2 - 2 * GetCellMargin(cell), 0);
    std::string content;
    GetText(content, flags);
    const int h = DrawWrappedText(pDC, content, &rect, kCellMeasureFormat);
    if (cell->cy <= 0)
        return 1;
    // Rounds up, so a partly filled last line still counts as a line.
    int lines = h / cell->cy;
    if (lines * cell->cy < h)
        ++lines;
    return std::max(lines, 1);
}

void CField::GetTextRect(CPoint& origin, const CSize* cell, CRect* out) {
    const int m = GetCellMargin(cell);
    out->SetRect(origin.x + m, origin.y, origin.x + (m_width + 1) * cell->cx - m,
                 origin.y + (m_height + 1) * cell->cy);
}

void CField::GetText(std::string& out, UINT flags) const {
    if (flags & DRAW_DEBUG_TEXT)
        m_tokens.FormatDebug(out);
    else
        m_tokens.Format(out);
}

int CField::SetText(const std::string& text, UINT flags) {
    // The debugging form is for display and is not parsed back; returning 0 reports no error and
    // leaves the list as it was.
    if (flags & DRAW_DEBUG_TEXT)
        return 0;
    return m_tokens.Parse(text, FALSE, (flags & TEXT_CHECK_ONLY) ? TRUE : FALSE);
}

BOOL CField::UsesToken(const CToken& token) const {
    return m_tokens.UsesToken(token);
}

// ---- CStateField

CStateField::CStateField(IMachineContext* machine)
    : CField(machine, FIELD_STATE_FIELD, kStateFieldWidth),
      m_sub{CField(machine, FIELD_ENTRY_ACTION, kSubFieldWidth),
            CField(machine, FIELD_CLEAR_ACTION, kSubFieldWidth),
            CField(machine, FIELD_EXIT_ACTION, kSubFieldWidth)} {
    // The default total of 3 is one line each for entry and exit plus the margin line between
    // them; the hidden clear action must take no space.
    m_height = m_totalHeight;
    m_sub[CLEAR].SetHeight(0);
}

CStateField::CStateField(const CStateField& other)
    : CField(other), m_sub{CField(other.m_sub[0]), CField(other.m_sub[1]), CField(other.m_sub[2])} {
    m_totalHeight = other.m_totalHeight;
    m_height = m_totalHeight;
}

CStateField::~CStateField() = default;

CStateField& CStateField::operator=(const CStateField& other) {
    if (this != &other) {
        m_totalHeight = other.m_totalHeight;
        // The base assignment is not called, so this field's own token list, width and selection
        // stay as they are; the content is in the sub-fields.
        m_height = m_totalHeight;
        for (int i = 0; i < 3; ++i)
            m_sub[i] = other.m_sub[i];
        m_current = ENTRY;
    }
    return *this;
}

void CStateField::Serialize(CArchive& ar) {
    SerializeHeight(ar, m_totalHeight);
    SerializeHeight(ar, m_height);
    // The clear record is part of the sequence although the cell is never shown; leaving it out
    // would make loading take the wrong record for the exit action.
    for (auto& sub : m_sub)
        sub.Serialize(ar);
}

BOOL CStateField::WriteXml(CXMLWriter& writer) const {
    // Entry comes before exit, and a failure in the first stops the second. The clear action is
    // not part of the XML.
    if (!GetEntry().GetTokenList()->WriteXml(writer))
        return FALSE;
    return GetExit().GetTokenList()->WriteXml(writer);
}

BOOL CStateField::ReadXml(CXmlNode& node) {
    if (!GetEntry().GetTokenList()->ReadXml(node))
        return FALSE;
    return GetExit().GetTokenList()->ReadXml(node);
}

void CStateField::Draw(CDC* pDC, CPoint& origin, const CSize* cell, int heightPx, UINT flags) {
    const int cx = cell->cx;
    const int cy = cell->cy;
    // The outer frame spans the 31 label columns and the 28 of a sub-field, which together make
    // m_width + 4 = 59.
    pDC->Rectangle(origin.x, origin.y - 1, origin.x - 1 + (m_width + 4) * cx, origin.y - 1 + heightPx);
    // Keeps the label texts from painting their own background over the filled boxes.
    pDC->SetBkMode(TRANSPARENT);
    const CBrush face(GetSysColor(COLOR_BTNFACE));

    CBrush previous = pDC->SelectObject(face);
    const int entryPx = (GetEntry().GetHeight() + 1) * cy;
    pDC->Rectangle(origin.x, origin.y - 1, origin.x + kLabelColumns * cx, origin.y + entryPx);
    pDC->TextOut(origin.x + cx / 2, origin.y + cy / 2, "Entry action");
    // The label brush is put back before the cell is drawn, so the cell is not filled with the
    // label colour.
    pDC->SelectObject(previous);

    CPoint at(origin.x - 1 + kLabelColumns * cx, origin.y);
    GetEntry().Draw(pDC, at, cell, entryPx, flags);
    const int y = origin.y + entryPx;

    previous = pDC->SelectObject(face);
    pDC->Rectangle(origin.x, y - 1, origin.x + kLabelColumns * cx, y + (GetExit().GetHeight() + 1) * cy);
    pDC->TextOut(origin.x + cx / 2, y + cy / 2, "eXit action");
    pDC->SelectObject(previous);

    // The exit cell fills the rest of the row.
    const int exitPx = heightPx - (y - origin.y) - 1;
    at = CPoint(origin.x - 1 + kLabelColumns * cx, y);
    GetExit().Draw(pDC, at, cell, exitPx, flags);
    // The origin ends at the right edge and, because of the pixel taken off exitPx, at heightPx -
    // 1 below the start.
    origin = CPoint(at.x, y + exitPx);
}

void CStateField::GetTextRect(CPoint& origin, const CSize* cell, CRect* out) {
    // The exit cell starts below the entry cell's text lines and its margin line. The caller's
    // origin is moved, so a caller that still needs the top of the row has to save it first.
    if (m_current == EXIT)
        origin.y += (GetEntry().GetHeight() + 1) * cell->cy;
    // The 2 pixels are the borders shared with the name cell and with the label box.
    origin.x += kLabelColumns * cell->cx - 2;
    Current().GetTextRect(origin, cell, out);
}

void CStateField::GetText(std::string& out, UINT flags) const {
    Current().GetText(out, flags);
}

int CStateField::SetText(const std::string& text, UINT flags) {
    return Current().SetText(text, flags);
}

BOOL CStateField::UsesToken(const CToken& token) const {
    // Searches the clear action too, so a token used only there still counts as used.
    return std::any_of(std::begin(m_sub), std::end(m_sub),
                       [&](const auto& sub) { return sub.UsesToken(token); });
}

void CStateField::SetCursor(int where, BOOL select) {
    if (where == CURSOR_FIRST)
        m_current = ENTRY;
    else if (where == CURSOR_LAST)
        m_current = EXIT;
    else if (where >= ENTRY && where <= EXIT)
        m_current = where;
    // CURSOR_KEEP, and any value that names no sub-field, keep the current one.
    Current().SetSelected(select);
}

// Moving by 1 from the entry gives 1, the clear index, and is pushed on to 2, the exit; moving by
// -1 from the exit gives 1 and then 0. A step to 3 or -1 leaves the field.
BOOL CStateField::MoveCursor(int delta, int* old) {
    Current().SetSelected(FALSE);
    if (old != nullptr)
        *old = m_current;
    int next = m_current + delta;
    if (next == CLEAR) // never shown, never reached
        next += delta;
    if (next >= ENTRY && next <= EXIT) {
        m_current = next;
        Current().SetSelected(TRUE);
        return TRUE;
    }
    // The next visit starts at the entry action unless SetCursor names another place.
    m_current = ENTRY;
    return FALSE;
}

void CStateField::UpdateTotalHeight() {
    // Each cell takes its height plus one line, and a row of height h takes h + 1, so heights 2
    // and 3 give 3 + 4 = 7 lines, which is a total of 6.
    m_totalHeight = GetEntry().GetHeight() + GetExit().GetHeight() + 1;
    m_height = m_totalHeight;
}

void CStateField::SetSubFieldHeight(int lines) {
    Current().SetHeight(lines);
    UpdateTotalHeight();
}

int CStateField::CalcSubFieldHeights(CDC* pDC, const CSize* cell, UINT flags) {
    // The clear action is skipped, so its height stays 0 and GetSubFieldLine can count it as a
    // single line.
    for (int index : {ENTRY, EXIT})
        m_sub[index].SetHeight(m_sub[index].CalcHeight(pDC, cell, flags));
    UpdateTotalHeight();
    return m_totalHeight;
}

int CStateField::GetSubFieldLine() const {
    // For the exit with an entry height of 2, the loop adds 3 for the entry and 1 for the clear
    // action: -1 + 3 + 1 = 3.
    int line = -1;
    for (int i = 0; i < m_current; ++i)
        line += m_sub[i].GetHeight() + 1;
    return line;
}

// ---- CStaticField

CStaticField::CStaticField(int width, std::string text)
    : CField(nullptr, 0, width), m_text(std::move(text)) {}

CStaticField& CStaticField::operator=(const CStaticField& other) {
    m_width = other.m_width;
    m_text = other.m_text;
    return *this;
}

void CStaticField::Draw(CDC* pDC, CPoint& origin, const CSize* cell, int heightPx, UINT flags) {
    const CRect frame = GetFrameRect(origin, cell, heightPx);
    if (pDC->RectVisible(frame) || (flags & DRAW_NO_VISIBILITY_TEST)) {
        pDC->Rectangle(frame);
        CRect text = GetTextArea(frame, cell);
        text.left += 1;
        text.right -= 1;
        // Pictures use the wrapping of DrawWrappedText; other output leaves it to the device
        // context.
        if (flags & DRAW_NO_VISIBILITY_TEST)
            DrawWrappedText(pDC, m_text, &text, kCellTextFormat);
        else
            pDC->DrawText(m_text, &text, kCellTextFormat);
    }
    AdvancePastCell(origin, cell);
}

// ---- CDummyField

CDummyField::CDummyField(int width) : CField(nullptr, 0, width) {
    ++g_dummyCount;
}

CDummyField::CDummyField(const CDummyField& other) : CField(nullptr, 0, other.m_width) {
    // A copy is destroyed like any other cell, so it has to be counted too; otherwise the brush
    // would go while cells still live.
    ++g_dummyCount;
}

CDummyField::~CDummyField() {
    if (--g_dummyCount == 0)
        g_dummyBrush.reset();
}

CDummyField& CDummyField::operator=(const CDummyField& other) {
    m_width = other.m_width;
    return *this;
}

void CDummyField::InitFillBrush() {
    // Repeated calls keep the existing brush, so calling this before each pass costs nothing more.
    if (!g_dummyBrush)
        g_dummyBrush.emplace(GetSysColor(COLOR_BTNFACE));
}

bool CDummyField::HasFillBrush() {
    return g_dummyBrush.has_value();
}

int CDummyField::GetLiveCount() {
    return g_dummyCount;
}

void CDummyField::Draw(CDC* pDC, CPoint& origin, const CSize* cell, int heightPx, UINT) {
    // A drawing pass that did not make the brush first still gets one.
    InitFillBrush();
    pDC->SelectObject(*g_dummyBrush);
    pDC->Rectangle(GetFrameRect(origin, cell, heightPx));
    // Leaves a hollow brush selected, so the frames drawn after this cell are not filled and the
    // shared brush is no longer in use by the context.
    pDC->SelectStockObject(NULL_BRUSH);
    AdvancePastCell(origin, cell);
}

// ---- CEmptyField

CEmptyField::CEmptyField(int width) : CField(nullptr, 0, width) {}

CEmptyField& CEmptyField::operator=(const CEmptyField& other) {
    m_width = other.m_width;
    return *this;
}

void CEmptyField::Draw(CDC* pDC, CPoint& origin, const CSize* cell, int heightPx, UINT) {
    // Starts one pixel above the origin, like the frames of the other cells, so the border joins
    // up from row to row.
    pDC->MoveTo(origin.x, origin.y - 1);
    pDC->LineTo(origin.x, origin.y + heightPx);
    if (!pDC->GetCurrentBrush().IsNull()) // later frames are drawn hollow
        pDC->SelectStockObject(NULL_BRUSH);
    AdvancePastCell(origin, cell);
}
