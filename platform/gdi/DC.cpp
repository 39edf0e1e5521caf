// The state side of the device context: objects, colours and modes, mapping, clipping, saved
// states and the print job.

#include "platform/gdi/DC.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Adds in 64 bits and then clamps to the 32-bit range, so 2147483647 + 1 stays 2147483647 instead
// of overflowing.
LONG AddSaturated(LONG a, long long b) {
    return LONG(std::clamp((long long)a + b, (long long)INT32_MIN, (long long)INT32_MAX));
}

CRect NormalizedRect(CRect r) {
    r.NormalizeRect();
    return r;
}

// Far enough out to stand for "everything" and still convert without overflow in sane mappings.
constexpr LONG kFar = 1 << 26;

} // namespace

// The stock objects go straight into the state without OnSelect, since a virtual call from a base
// constructor would not reach the back end. The dereferences rely on each index giving an object
// of the expected kind.
CDC::CDC(const CDeviceCaps& caps, bool printing) : m_caps(caps), m_printing(printing) {
    m_state.pen = *GetStockObject(BLACK_PEN).AsPen();
    m_state.brush = *GetStockObject(WHITE_BRUSH).AsBrush();
    m_state.font = *GetStockObject(SYSTEM_FONT).AsFont();
}

// --- objects

CPen CDC::SelectObject(const CPen& pen) {
    if (!pen.IsCreated())
        return CPen();
    CPen previous = std::exchange(m_state.pen, pen);
    // The hook runs after the exchange, so a back end that reads GetCurrentPen already gets the
    // new pen.
    OnSelect(CGdiObject(m_state.pen));
    return previous;
}

CBrush CDC::SelectObject(const CBrush& brush) {
    if (!brush.IsCreated())
        return CBrush();
    CBrush previous = std::exchange(m_state.brush, brush);
    OnSelect(CGdiObject(m_state.brush));
    return previous;
}

CFont CDC::SelectObject(const CFont& font) {
    if (!font.IsCreated())
        return CFont();
    CFont previous = std::exchange(m_state.font, font);
    OnSelect(CGdiObject(m_state.font));
    return previous;
}

// The matching typed overload does the selection and the hook call; an object that holds none of
// the three kinds changes nothing.
CGdiObject CDC::SelectObject(const CGdiObject& object) {
    if (const CPen* pen = object.AsPen())
        return SelectObject(*pen);
    if (const CBrush* brush = object.AsBrush())
        return SelectObject(*brush);
    if (const CFont* font = object.AsFont())
        return SelectObject(*font);
    return {};
}

CGdiObject CDC::SelectStockObject(int index) {
    return SelectObject(GetStockObject(index));
}

// --- colours and modes

COLORREF CDC::SetTextColor(COLORREF color) {
    const COLORREF previous = std::exchange(m_state.textColor, color);
    OnChange(Change::TextColor);
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF color) {
    const COLORREF previous = std::exchange(m_state.bkColor, color);
    OnChange(Change::BkColor);
    return previous;
}

int CDC::SetBkMode(int mode) {
    // The valid modes are 1 and 2, so the result 0 can only mean a refusal; the state is then
    // untouched and no hook runs.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    const int previous = std::exchange(m_state.bkMode, mode);
    OnChange(Change::BkMode);
    return previous;
}

UINT CDC::SetTextAlign(UINT align) {
    const UINT previous = std::exchange(m_state.textAlign, align);
    OnChange(Change::TextAlign);
    return previous;
}

int CDC::SetROP2(int rop) {
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    const int previous = std::exchange(m_state.rop2, rop);
    OnChange(Change::ROP2);
    return previous;
}

int CDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    const int previous = std::exchange(m_state.polyFillMode, mode);
    OnChange(Change::PolyFillMode);
    return previous;
}

// --- mapping

int CDC::SetMapMode(int mode) {
    const int previous = m_state.mapping.SetMapMode(mode, m_caps);
    // 0 is taken as a refusal by the mapping, so the back end hears only of accepted modes.
    if (previous != 0)
        OnChange(Change::MapMode);
    return previous;
}

CPoint CDC::SetWindowOrg(int x, int y) {
    const CPoint previous = GetWindowOrg();
    m_state.mapping.SetWindowOrg(CPoint(x, y));
    OnChange(Change::WindowOrg);
    return previous;
}

// SetWindowOrg reports the change and returns the origin from before the move; the sums stop at
// the LONG limits.
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    const CPoint previous = GetWindowOrg();
    return SetWindowOrg(AddSaturated(previous.x, dx), AddSaturated(previous.y, dy));
}

CPoint CDC::SetViewportOrg(int x, int y) {
    const CPoint previous = GetViewportOrg();
    m_state.mapping.SetViewportOrg(CPoint(x, y));
    OnChange(Change::ViewportOrg);
    return previous;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    const CPoint previous = GetViewportOrg();
    return SetViewportOrg(AddSaturated(previous.x, dx), AddSaturated(previous.y, dy));
}

CSize CDC::SetWindowExt(int cx, int cy) {
    const CSize previous = GetWindowExt();
    // The previous extent is returned even when the mapping refuses the new one; the hook is what
    // depends on acceptance.
    if (m_state.mapping.SetWindowExt(CSize(cx, cy), m_caps))
        OnChange(Change::WindowExt);
    return previous;
}

CSize CDC::SetViewportExt(int cx, int cy) {
    const CSize previous = GetViewportExt();
    if (m_state.mapping.SetViewportExt(CSize(cx, cy), m_caps))
        OnChange(Change::ViewportExt);
    return previous;
}

void CDC::LPtoDP(CPoint* points, int count) const {
    for (int i = 0; points && i < count; ++i)
        points[i] = m_state.mapping.LPtoDP(points[i]);
}

// Converts just two corners, so a mapping that flips an axis can leave top greater than bottom.
// Callers that need ordered edges normalise afterwards.
void CDC::LPtoDP(CRect* rect) const {
    if (!rect)
        return;
    const CPoint tl = m_state.mapping.LPtoDP(rect->TopLeft()),
                 br = m_state.mapping.LPtoDP(rect->BottomRight());
    *rect = CRect(tl, br);
}

void CDC::LPtoDP(CSize* size) const {
    if (size)
        *size = m_state.mapping.LPtoDP(*size);
}

void CDC::DPtoLP(CPoint* points, int count) const {
    for (int i = 0; points && i < count; ++i)
        points[i] = m_state.mapping.DPtoLP(points[i]);
}

void CDC::DPtoLP(CRect* rect) const {
    if (!rect)
        return;
    const CPoint tl = m_state.mapping.DPtoLP(rect->TopLeft()),
                 br = m_state.mapping.DPtoLP(rect->BottomRight());
    *rect = CRect(tl, br);
}

void CDC::DPtoLP(CSize* size) const {
    if (size)
        *size = m_state.mapping.DPtoLP(*size);
}

bool CDC::YGrowsUp() const {
    const CSize w = GetWindowExt(), v = GetViewportExt();
    // Device y runs downward, so logical y grows upward when exactly one extent is negative: -100
    // against 100 gives true, while -100 against -100 cancels out.
    return (w.cy < 0) != (v.cy < 0);
}

// --- clipping

int CDC::SelectClipRgn(const CRgn* rgn) {
    if (!rgn) {
        m_state.clipped = false;
        OnSelectClipRgn(nullptr);
        return SIMPLEREGION;
    }
    // Refused before anything is written, so the old clip stays in force.
    if (!rgn->IsRectangular())
        return RGN_ERROR;
    CRect box;
    const int kind = rgn->GetRgnBox(&box);
    m_state.clipped = true;
    // The region's box is taken as device units without conversion, whereas IntersectClipRect
    // converts its logical rectangle first.
    m_state.clip = box;
    OnSelectClipRgn(rgn);
    return kind;
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    const CRect logical(left, top, right, bottom);
    CRect device = logical;
    LPtoDP(&device);
    // With y growing upward the converted corners arrive swapped, and the unordered rectangle
    // would count as empty.
    device.NormalizeRect();
    CRect clip;
    if (m_state.clipped)
        clip.IntersectRect(m_state.clip, device);
    else if (!device.IsRectEmpty())
        clip = device;
    // Set even when the result is empty: clipped with an empty rectangle means nothing can be
    // drawn, while not clipped means no limit. The hook gets the logical rectangle as the caller
    // gave it.
    m_state.clipped = true;
    m_state.clip = clip;
    OnIntersectClipRect(logical);
    return clip.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

// Null is an error here and keeps the clip, unlike in SelectClipRgn, where it removes the clip.
int CDC::IntersectClipRect(const CRect* rect) {
    return rect ? IntersectClipRect(*rect) : RGN_ERROR;
}

// The area lives outside the saved state, so RestoreDC does not bring back an earlier one. With
// null, m_area keeps its old value and m_hasArea keeps it from being used.
void CDC::SetDeviceArea(const CRect* area) {
    m_hasArea = area != nullptr;
    if (area)
        m_area = NormalizedRect(*area);
}

// On false, rect is left untouched, which GetClipBox relies on for its default. True means only
// that a limit exists; the rectangle may still be empty.
bool CDC::VisibleDeviceRect(CRect& rect) const {
    if (!m_state.clipped && !m_hasArea)
        return false;
    if (m_state.clipped && m_hasArea)
        rect.IntersectRect(m_state.clip, m_area);
    else
        rect = m_state.clipped ? m_state.clip : m_area;
    return true;
}

int CDC::GetClipBox(CRect* rect) const {
    // Stands in when nothing limits drawing: 67108864 units in each direction, converted to
    // logical units below.
    CRect device(-kFar, -kFar, kFar, kFar);
    VisibleDeviceRect(device);
    const bool empty = device.IsRectEmpty();
    if (rect) {
        *rect = empty ? CRect() : device;
        if (!empty)
            DPtoLP(rect);
    }
    return empty ? NULLREGION : SIMPLEREGION;
}

BOOL CDC::PtVisible(int x, int y) const {
    const CPoint p = m_state.mapping.LPtoDP(CPoint(x, y));
    CRect visible;
    return !VisibleDeviceRect(visible) || visible.PtInRect(p);
}

BOOL CDC::RectVisible(const CRect& rect) const {
    CRect device = rect;
    LPtoDP(&device);
    device.NormalizeRect();
    // An empty rectangle is invisible even when drawing is unlimited, so this test must come
    // before the one for limits.
    if (device.IsRectEmpty())
        return FALSE;
    CRect visible, common;
    return !VisibleDeviceRect(visible) || common.IntersectRect(device, visible);
}

// --- saved states

int CDC::SaveDC() {
    // Copies the whole state, including mapping, clip and current position. The path, the print
    // job and the device area are not part of it and are unaffected by a later restore.
    m_saved.push_back(m_state);
    const int level = int(m_saved.size());
    OnSaveDC(level);
    return level;
}

BOOL CDC::RestoreDC(int savedDC) {
    const long long depth = (long long)m_saved.size();
    // Negative values count back from the latest: with 3 saved states, -1 gives level 3 and -3
    // gives level 1, while -4 gives 0 and is refused. The 64-bit sum cannot overflow.
    const long long level = savedDC < 0 ? depth + savedDC + 1 : savedDC;
    if (savedDC == 0 || level < 1 || level > depth)
        return FALSE;
    // Copied before the resize destroys the entry. The restored level is dropped too: restoring
    // level 2 of 3 leaves one saved state, and the next SaveDC returns 2 again.
    m_state = m_saved[std::size_t(level - 1)];
    m_saved.resize(std::size_t(level - 1));
    // The back end gets the caller's argument, which may be negative, not the resolved level.
    OnRestoreDC(savedDC);
    return TRUE;
}

// --- print job

int CDC::StartDoc(const DOCINFO* info) {
    if (!info || m_docOpen)
        return SP_ERROR;
    const int job = DoStartDoc(*info);
    // The job counts as open only once the back end accepts it, so StartDoc can be tried again
    // after a failure.
    if (job > 0)
        m_docOpen = true;
    return job > 0 ? job : SP_ERROR;
}

int CDC::StartDoc(const char* docName) {
    DOCINFO info;
    info.lpszDocName = docName ? docName : "";
    return StartDoc(&info);
}

int CDC::StartPage() {
    if (!m_docOpen || m_pageOpen)
        return SP_ERROR;
    const int result = DoStartPage();
    if (result > 0)
        m_pageOpen = true;
    return result > 0 ? result : SP_ERROR;
}

int CDC::EndPage() {
    if (!m_pageOpen)
        return SP_ERROR;
    // Cleared before the back end is called, so the page counts as closed even when ending it
    // fails.
    m_pageOpen = false;
    const int result = DoEndPage();
    return result > 0 ? result : SP_ERROR;
}

int CDC::EndDoc() {
    if (!m_docOpen)
        return SP_ERROR;
    // A page that cannot be ended aborts the whole job. m_docOpen must still be true at this
    // point, because AbortDoc refuses to act without an open job.
    if (m_pageOpen && EndPage() <= 0) {
        AbortDoc();
        return SP_ERROR;
    }
    m_docOpen = false;
    const int result = DoEndDoc();
    return result > 0 ? result : SP_ERROR;
}

int CDC::AbortDoc() {
    if (!m_docOpen)
        return SP_ERROR;
    // Both flags fall together, keeping the rule that a page is open only inside an open job.
    m_docOpen = m_pageOpen = false;
    DoAbortDoc();
    return 1;
}
