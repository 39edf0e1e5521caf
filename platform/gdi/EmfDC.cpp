/*
 * Records drawing calls as the byte stream of an enhanced metafile. The hooks that CDC calls
 * append records to m_data through Begin, Put and End, and those that draw also grow the picture's
 * bounds in device units. Pens, brushes and fonts are written on first use and then named by their
 * slot in a handle table. Text is measured by a reference context, which must outlive the
 * recording and is brought to this context's font and mapping when needed. The header's place is
 * kept from the start, but Close fills it in, since sizes, counts and bounds are known only then;
 * nothing is recorded afterwards.
 */
#include "platform/gdi/EmfDC.h"

#include "platform/core/CodePage.h"
#include "platform/core/File.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kHeaderSize = 108; // with both header extensions
constexpr std::uint32_t kSignature = 0x464D4520;
// This bit marks a handle as a stock object's index, which keeps it apart from the slot numbers of
// m_handles.
constexpr std::uint32_t kStock = 0x80000000;
constexpr std::uint32_t kGraphicsModeCompatible = 1;
constexpr std::uint32_t kRgnCopy = 5;
constexpr std::size_t kMostHandles = 1024; // beyond it, objects not in use are deleted and reused

// A copy of the reference's values, taken once at construction. Resolutions are kept at 1 or more
// because they are divisors here and in the millimetre scales below.
CDeviceCaps CapsOf(const CDC& reference) {
    CDeviceCaps caps;
    caps.technology = reference.GetDeviceCaps(TECHNOLOGY);
    caps.horzRes = std::max(reference.GetDeviceCaps(HORZRES), 1);
    caps.vertRes = std::max(reference.GetDeviceCaps(VERTRES), 1);
    caps.logPixelsX = std::max(reference.GetDeviceCaps(LOGPIXELSX), 1);
    caps.logPixelsY = std::max(reference.GetDeviceCaps(LOGPIXELSY), 1);
    caps.bitsPixel = reference.GetDeviceCaps(BITSPIXEL);
    caps.planes = reference.GetDeviceCaps(PLANES);
    // A device that reports no physical size: millimetres from its resolution.
    caps.horzSize = reference.GetDeviceCaps(HORZSIZE);
    // 1920 pixels at 96 per inch give 1920 * 254 / 960 = 508 mm.
    if (caps.horzSize <= 0)
        caps.horzSize = std::max(1, MulDiv(caps.horzRes, 254, caps.logPixelsX * 10));
    caps.vertSize = reference.GetDeviceCaps(VERTSIZE);
    if (caps.vertSize <= 0)
        caps.vertSize = std::max(1, MulDiv(caps.vertRes, 254, caps.logPixelsY * 10));
    return caps;
}

// Overwrites four bytes already in the buffer, lowest byte first; it does not grow the vector, so
// at + 4 must lie within it.
void Store(std::vector<std::uint8_t>& data, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        data[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

} // namespace

// Gives exactly one unit for each byte, which lets DoTextOut pair characters with advances by
// index. A byte the code page has no character for becomes a question mark, while a real NUL stays
// NUL.
std::u16string Utf16FromModelText(std::string_view text) {
    std::u16string out(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = Windows1250Char((unsigned char)text[i]);
        out[i] = c || text[i] == '\0' ? c : u'?';
    }
    return out;
}

CEmfDC::CEmfDC(CDC& reference, const CRect* frame, std::string_view description)
    : CDC(CapsOf(reference), false), m_reference(&reference) {
    SetDeviceArea(nullptr);
    if (frame) {
        m_hasFrame = true;
        m_frame = *frame;
    }
    // A metafile description ends with two NULs, and a single one inside it parts the program's
    // name from the picture's. They are added here, so the caller passes the text without them.
    if (!description.empty()) {
        m_description = Utf16FromModelText(description);
        m_description += u'\0';
        m_description += u'\0';
    }
    // The header is written when the metafile is closed; its place and the description's are kept.
    const std::size_t descriptionBytes = (m_description.size() * 2 + 3) / 4 * 4;
    m_data.assign(kHeaderSize + descriptionBytes, 0);
    // The header counts as the first record.
    m_records = 1;
    m_data.reserve(1 << 16);
    // The player's defaults, made explicit: not every reader starts from them.
    Select(CGdiObject(GetCurrentPen()), m_pen);
    Select(CGdiObject(GetCurrentBrush()), m_brush);
}

// --- records

std::size_t CEmfDC::Begin(std::uint32_t type) {
    const std::size_t start = m_data.size();
    Put(type);
    Put(0); // the size, set by End
    return start;
}

// Pads the record to a multiple of four, then puts its full size, type and size fields included,
// into the place Begin left. A record with one value is 4 + 4 + 4 = 12 bytes.
void CEmfDC::End(std::size_t start) {
    while (m_data.size() % 4 != 0)
        m_data.push_back(0);
    Store(m_data, start + 4, std::uint32_t(m_data.size() - start));
    ++m_records;
}

void CEmfDC::Put(std::uint32_t value) {
    const std::uint8_t bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                                   std::uint8_t(value >> 24)};
    m_data.insert(m_data.end(), bytes, bytes + 4);
}

void CEmfDC::PutFloat(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put(bits);
}

void CEmfDC::PutPoint(CPoint p) {
    PutSigned(p.x);
    PutSigned(p.y);
}

void CEmfDC::PutRect(const CRect& r) {
    PutSigned(r.left);
    PutSigned(r.top);
    PutSigned(r.right);
    PutSigned(r.bottom);
}

// The m_closed test, here and in the other record writers, matters because Close moves the buffer
// out: a later write would start a new, headerless stream.
void CEmfDC::Bare(std::uint32_t type) {
    if (m_closed)
        return;
    End(Begin(type));
}

void CEmfDC::Simple(std::uint32_t type, std::uint32_t value) {
    if (m_closed)
        return;
    const std::size_t start = Begin(type);
    Put(value);
    End(start);
}

void CEmfDC::PointRecord(std::uint32_t type, CPoint p) {
    if (m_closed)
        return;
    const std::size_t start = Begin(type);
    PutPoint(p);
    End(start);
}

void CEmfDC::RectRecord(std::uint32_t type, const CRect& rect) {
    if (m_closed)
        return;
    const std::size_t start = Begin(type);
    PutRect(rect);
    End(start);
}

// The layout shared by the polygon, polyline and Bezier records: device bounds, count, then the
// points in logical units.
void CEmfDC::PointsRecord(std::uint32_t type, const std::vector<CPoint>& points) {
    if (m_closed)
        return;
    const std::size_t start = Begin(type);
    PutRect(DeviceBounds(points));
    Put(std::uint32_t(points.size()));
    for (const CPoint& p : points)
        PutPoint(p);
    End(start);
}

// --- bounds

void CEmfDC::AddDevice(CRect rect) {
    rect.NormalizeRect();
    // The first rectangle is taken as it is; joining it to a zero rectangle would pull the origin
    // into the bounds.
    if (!m_hasBounds) {
        m_bounds = rect;
        m_hasBounds = true;
        return;
    }
    m_bounds.left = std::min(m_bounds.left, rect.left);
    m_bounds.top = std::min(m_bounds.top, rect.top);
    m_bounds.right = std::max(m_bounds.right, rect.right);
    m_bounds.bottom = std::max(m_bounds.bottom, rect.bottom);
}

// How far the pen reaches to each side of a line, in device pixels. A plain pen of width 0 or 1 is
// one pixel at any scale and gives 1 / 2 = 0; one that comes to 5 pixels gives 2. The absolute
// value is for mappings that flip an axis.
LONG CEmfDC::PenReach() const {
    const CPen& pen = GetCurrentPen();
    if (pen.IsNull())
        return 0;
    CSize width(pen.GetWidth(), pen.GetWidth());
    if (pen.IsGeometric() || width.cx > 1)
        LPtoDP(&width);
    return std::max<LONG>(std::abs(width.cx), 1) / 2;
}

CRect CEmfDC::DeviceBounds(const std::vector<CPoint>& points) const {
    // A box whose right and bottom lie before its left and top stands for no bounds, as bounds are
    // inclusive.
    if (points.empty())
        return CRect(0, 0, -1, -1);
    CRect box(points.front(), points.front());
    for (const CPoint& p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    // Two opposite corners are enough because the mapping only scales and shifts each axis. It may
    // also flip one, hence the normalizing.
    CPoint corners[2] = {box.TopLeft(), box.BottomRight()};
    LPtoDP(corners, 2);
    CRect device(corners[0], corners[1]);
    device.NormalizeRect();
    const LONG reach = PenReach();
    device.InflateRect(reach, reach);
    return device;
}

void CEmfDC::AddLogical(const CRect& rect, bool withPen) {
    CPoint corners[2] = {rect.TopLeft(), rect.BottomRight()};
    LPtoDP(corners, 2);
    CRect device(corners[0], corners[1]);
    device.NormalizeRect();
    // Right and bottom edges are exclusive: the inclusive bounds end a pixel before them.
    device.right = std::max(device.left, device.right - 1);
    device.bottom = std::max(device.top, device.bottom - 1);
    if (withPen) {
        const LONG reach = PenReach();
        device.InflateRect(reach, reach);
    }
    AddDevice(device);
}

void CEmfDC::AddPoints(const std::vector<CPoint>& points, bool withPen) {
    if (points.empty())
        return;
    CRect device = DeviceBounds(points);
    // DeviceBounds has already added the pen's reach, so a shape drawn without an outline takes
    // the same amount off again.
    if (!withPen) {
        const LONG reach = PenReach();
        device.DeflateRect(reach, reach);
    }
    AddDevice(device);
}

// The result is false until something has been drawn, and bounds then has no meaning.
bool CEmfDC::GetBounds(CRect& bounds) const {
    bounds = m_bounds;
    return m_hasBounds;
}

// --- objects

std::uint32_t CEmfDC::HandleOf(const CGdiObject& object) {
    int stock = -1;
    if (const CPen* pen = object.AsPen())
        stock = pen->GetStockIndex();
    else if (const CBrush* brush = object.AsBrush())
        stock = brush->GetStockIndex();
    else if (const CFont* font = object.AsFont())
        stock = font->GetStockIndex();
    if (stock >= 0)
        return kStock | std::uint32_t(stock);
    for (std::size_t i = 1; i < m_handles.size(); ++i)
        if (m_handles[i].used && m_handles[i].object == object)
            return std::uint32_t(i);
    // A picture with very many distinct objects: those no state can select again are deleted.
    if (m_handles.size() > kMostHandles && m_depth == 0) {
        for (std::size_t i = 1; i < m_handles.size(); ++i) {
            if (m_handles[i].used && i != m_pen && i != m_brush && i != m_font) {
                Simple(EMR_DELETEOBJECT, std::uint32_t(i));
                m_handles[i] = CHandle{};
            }
        }
    }
    // Takes the lowest free slot. Slot 0 is never given out, which lets 0 mean that no selection
    // is known.
    std::size_t slot = 1;
    while (slot < m_handles.size() && m_handles[slot].used)
        ++slot;
    if (slot == m_handles.size())
        m_handles.emplace_back();
    m_handles[slot] = CHandle{object, true};
    WriteCreate(std::uint32_t(slot), object);
    return std::uint32_t(slot);
}

void CEmfDC::WriteCreate(std::uint32_t handle, const CGdiObject& object) {
    if (m_closed)
        return;
    if (const CPen* pen = object.AsPen()) {
        // The simple pen record has room for style, width and colour only; a geometric pen, a dash
        // pattern of its own or cap and join flags need the extended one.
        const bool extended = pen->IsGeometric() || !pen->GetUserStyle().empty() ||
                              (pen->GetStyle() & (PS_ENDCAP_MASK | PS_JOIN_MASK)) != 0;
        if (!extended) {
            const std::size_t start = Begin(EMR_CREATEPEN);
            Put(handle);
            Put(std::uint32_t(pen->GetStyle()));
            // The record holds the width as a point, of which only x is used.
            PutPoint(CPoint(pen->GetWidth(), 0));
            Put(pen->GetColor());
            End(start);
            return;
        }
        const std::size_t start = Begin(EMR_EXTCREATEPEN);
        Put(handle);
        Put(0), Put(0), Put(0), Put(0); // no pattern bitmap
        Put(std::uint32_t(pen->GetStyle()));
        Put(std::uint32_t(pen->GetWidth()));
        Put(BS_SOLID);
        Put(pen->GetColor());
        Put(0);
        Put(std::uint32_t(pen->GetUserStyle().size()));
        for (DWORD entry : pen->GetUserStyle())
            Put(entry);
        End(start);
    } else if (const CBrush* brush = object.AsBrush()) {
        const std::size_t start = Begin(EMR_CREATEBRUSHINDIRECT);
        Put(handle);
        Put(brush->GetStyle());
        Put(brush->GetColor());
        Put(std::uint32_t(brush->GetLog().lbHatch));
        End(start);
    } else if (const CFont* font = object.AsFont()) {
        const LOGFONT& lf = font->GetLog();
        const std::size_t start = Begin(EMR_EXTCREATEFONTINDIRECTW);
        Put(handle);
        PutSigned(lf.lfHeight);
        PutSigned(lf.lfWidth);
        PutSigned(lf.lfEscapement);
        PutSigned(lf.lfOrientation);
        PutSigned(lf.lfWeight);
        const std::uint8_t bytes[8] = {lf.lfItalic,        lf.lfUnderline,     lf.lfStrikeOut, lf.lfCharSet,
                                       lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,   lf.lfPitchAndFamily};
        m_data.insert(m_data.end(), bytes, bytes + 8);
        std::u16string face = Utf16FromModelText(lf.lfFaceName);
        // The face name is a fixed field of 32 units, so shorter names are filled with NULs and
        // longer ones cut to 31 to keep the closing NUL. With the 28 bytes before it, the font
        // takes 92.
        face.resize(LF_FACESIZE, u'\0');
        face.back() = u'\0';
        for (char16_t c : face) {
            m_data.push_back(std::uint8_t(c));
            m_data.push_back(std::uint8_t(c >> 8));
        }
        End(start);
    }
}

// Writes a selection only when the handle differs from the last one written. HandleOf comes first,
// so the create record stands before the selection that uses it.
void CEmfDC::Select(const CGdiObject& object, std::uint32_t& selected) {
    const std::uint32_t handle = HandleOf(object);
    if (handle == selected)
        return;
    Simple(EMR_SELECTOBJECT, handle);
    selected = handle;
}

void CEmfDC::OnSelect(const CGdiObject& object) {
    if (object.AsPen())
        Select(object, m_pen);
    else if (object.AsBrush())
        Select(object, m_brush);
    else if (object.AsFont()) {
        Select(object, m_font);
        // Widths cached for the old font no longer apply; the next measurement brings the
        // reference up to date.
        m_referenceDirty = true;
    }
}

// Puts the context's own pen and brush back after FillArea has selected others. The font is not
// touched there, so it is left out.
void CEmfDC::Reselect() {
    Select(CGdiObject(GetCurrentPen()), m_pen);
    Select(CGdiObject(GetCurrentBrush()), m_brush);
}

// --- state

void CEmfDC::OnChange(Change what) {
    switch (what) {
    case Change::TextColor:
        Simple(EMR_SETTEXTCOLOR, GetTextColor());
        break;
    case Change::BkColor:
        Simple(EMR_SETBKCOLOR, GetBkColor());
        break;
    case Change::BkMode:
        Simple(EMR_SETBKMODE, std::uint32_t(GetBkMode()));
        break;
    case Change::TextAlign:
        break; // written with the text that uses it: DrawText places its lines by its own alignment
    case Change::ROP2:
        Simple(EMR_SETROP2, std::uint32_t(GetROP2()));
        break;
    case Change::PolyFillMode:
        Simple(EMR_SETPOLYFILLMODE, std::uint32_t(GetPolyFillMode()));
        break;
    case Change::MapMode:
        Simple(EMR_SETMAPMODE, std::uint32_t(GetMapMode()));
        // Every mapping change marks the reference as out of date, because text extents are in
        // logical units and depend on the scale.
        m_referenceDirty = true;
        break;
    case Change::WindowOrg:
        PointRecord(EMR_SETWINDOWORGEX, GetWindowOrg());
        m_referenceDirty = true;
        break;
    case Change::WindowExt: {
        const CSize ext = GetWindowExt();
        // An extent is two signed values like a point, so the same record writer serves.
        PointRecord(EMR_SETWINDOWEXTEX, CPoint(ext.cx, ext.cy));
        m_referenceDirty = true;
        break;
    }
    case Change::ViewportOrg:
        PointRecord(EMR_SETVIEWPORTORGEX, GetViewportOrg());
        m_referenceDirty = true;
        break;
    case Change::ViewportExt: {
        const CSize ext = GetViewportExt();
        PointRecord(EMR_SETVIEWPORTEXTEX, CPoint(ext.cx, ext.cy));
        m_referenceDirty = true;
        break;
    }
    }
}

void CEmfDC::OnIntersectClipRect(const CRect& rect) {
    RectRecord(EMR_INTERSECTCLIPRECT, rect);
}

void CEmfDC::OnSelectClipRgn(const CRgn* rgn) {
    if (m_closed)
        return;
    const std::size_t start = Begin(EMR_EXTSELECTCLIPRGN);
    CRect box;
    if (!rgn || rgn->GetRgnBox(&box) == RGN_ERROR) {
        Put(0); // no region: the clip is removed
        Put(kRgnCopy);
        End(start);
        return;
    }
    // The region is recorded as its bounding box: 32 bytes of header and 16 for the rectangle make
    // 48. The box is put twice, first as the header's bounds and then as the one rectangle.
    Put(48); // the region data: its header and one rectangle, in device units
    Put(kRgnCopy);
    Put(32);
    Put(1); // rectangles
    Put(1);
    Put(16);
    PutRect(box);
    PutRect(box);
    End(start);
}

void CEmfDC::OnSaveDC(int level) {
    m_depth = level;
    Bare(EMR_SAVEDC);
}

void CEmfDC::OnRestoreDC(int savedDC) {
    // The record takes the level relative to the current one.
    const int level = savedDC < 0 ? m_depth + savedDC + 1 : savedDC;
    Simple(EMR_RESTOREDC, std::uint32_t(level - m_depth - 1));
    m_depth = level - 1;
    // What the player's context holds now is the saved state, which this one also went back to, but
    // the objects may be ones this side has not seen as selected: select again on next use.
    m_pen = m_brush = m_font = 0;
    // No alignment equals -1, so the next text writes its own again. In the same way, the unknown
    // position makes the next line write a move first.
    m_align = -1;
    m_positionKnown = false;
    m_referenceDirty = true;
}

void CEmfDC::OnPath(PathCall call) {
    if (m_closed)
        return;
    switch (call) {
    case PathCall::Begin:
        Bare(EMR_BEGINPATH);
        break;
    case PathCall::End:
        Bare(EMR_ENDPATH);
        break;
    case PathCall::Abort:
        Bare(EMR_ABORTPATH);
        break;
    case PathCall::CloseFigure:
        Bare(EMR_CLOSEFIGURE);
        break;
    case PathCall::Stroke:
    case PathCall::Fill:
    case PathCall::StrokeAndFill: {
        // Shapes added to an open path did not count towards the bounds, so they are counted here,
        // when the path is painted. CDC clears the path only after this call, so GetPath still has
        // it.
        std::vector<CPoint> points;
        for (const auto& figure : GetPath().Flatten())
            points.insert(points.end(), figure.begin(), figure.end());
        const CRect bounds = DeviceBounds(points);
        AddPoints(points, call != PathCall::Fill);
        RectRecord(call == PathCall::Stroke ? EMR_STROKEPATH
                   : call == PathCall::Fill ? EMR_FILLPATH
                                            : EMR_STROKEANDFILLPATH,
                   bounds);
        break;
    }
    }
}

// --- drawing

void CEmfDC::DoMoveTo(CPoint to) {
    PointRecord(EMR_MOVETOEX, to);
    // m_position follows the player's current position, so that DoLineTo can leave out moves that
    // are not needed.
    m_position = to;
    m_positionKnown = true;
}

void CEmfDC::DoLineTo(CPoint from, CPoint to) {
    // CDC's position can change without a move record, for example after text with TA_UPDATECP,
    // and after a restore the player's is not known. In a plain run of lines the test fails and
    // each line is one record.
    if (!m_positionKnown || m_position != from)
        DoMoveTo(from);
    PointRecord(EMR_LINETO, to);
    m_position = to;
    if (!IsPathOpen())
        AddPoints({from, to}, true);
}

void CEmfDC::DoRectangle(const CRect& rect) {
    RectRecord(EMR_RECTANGLE, rect);
    // Inside an open path nothing is painted yet, so the bounds do not grow; OnPath adds them when
    // the path is used. The shapes below do the same.
    if (!IsPathOpen())
        AddLogical(rect, true);
}

void CEmfDC::DoRoundRect(const CRect& rect, CSize corner) {
    if (m_closed)
        return;
    const std::size_t start = Begin(EMR_ROUNDRECT);
    PutRect(rect);
    PutPoint(CPoint(corner.cx, corner.cy));
    End(start);
    if (!IsPathOpen())
        AddLogical(rect, true);
}

void CEmfDC::DoEllipse(const CRect& rect) {
    RectRecord(EMR_ELLIPSE, rect);
    if (!IsPathOpen())
        AddLogical(rect, true);
}

void CEmfDC::DoPolygon(const std::vector<CPoint>& points) {
    PointsRecord(EMR_POLYGON, points);
    if (!IsPathOpen())
        AddPoints(points, true);
}

void CEmfDC::DoPolyline(const std::vector<CPoint>& points) {
    PointsRecord(EMR_POLYLINE, points);
    if (!IsPathOpen())
        AddPoints(points, true);
}

void CEmfDC::DoPolyBezier(const std::vector<CPoint>& points) {
    PointsRecord(EMR_POLYBEZIER, points);
    // A Bezier curve stays within the hull of its control points, so their box may be too large
    // but not too small.
    if (!IsPathOpen())
        AddPoints(points, true);
}

void CEmfDC::FillArea(const CRect& rect, const CBrush& brush) {
    // A rectangle without a pen fills one device pixel less on the right and at the bottom than the
    // fill of a rectangle: it is given that pixel more.
    CRect device = rect;
    // The extra pixel is a device pixel, so it is added in device units and the result converted
    // back. A fill from 10 to 20 is written as 10 to 21 and paints pixels 10 to 19, which is also
    // what AddDevice gets.
    LPtoDP(&device);
    device.NormalizeRect();
    if (device.IsRectEmpty())
        return;
    const CRect filled = device;
    device.right += 1;
    device.bottom += 1;
    DPtoLP(&device);
    // This leaves the brush and the null pen selected in the record stream. Callers finish with
    // Reselect, once for all their fills, or later shapes would be drawn without an outline.
    Select(CGdiObject(brush), m_brush);
    Select(GetStockObject(NULL_PEN), m_pen);
    RectRecord(EMR_RECTANGLE, device);
    AddDevice(CRect(filled.left, filled.top, filled.right - 1, filled.bottom - 1));
}

void CEmfDC::DoFillRect(const CRect& rect, const CBrush& brush) {
    FillArea(rect, brush);
    Reselect();
}

void CEmfDC::DoFrameRect(const CRect& rect, const CBrush& brush) {
    CRect device = rect;
    LPtoDP(&device);
    device.NormalizeRect();
    if (device.IsRectEmpty())
        return;
    // Built in device units so that each side is one pixel thick at any scale.
    const CRect sides[4] = {
        {device.left, device.top, device.right, device.top + 1},
        {device.left, device.bottom - 1, device.right, device.bottom},
        {device.left, device.top, device.left + 1, device.bottom},
        {device.right - 1, device.top, device.right, device.bottom},
    };
    for (CRect side : sides) {
        DPtoLP(&side);
        FillArea(side, brush);
    }
    Reselect();
}

void CEmfDC::DoInvertRect(const CRect& rect) {
    // R2_NOT inverts what is already there and ignores the brush's colour; the black brush only
    // makes the rectangle fill. The context's own mode was never changed, so GetROP2 gives the
    // value to put back.
    Simple(EMR_SETROP2, R2_NOT);
    FillArea(rect, *GetStockObject(BLACK_BRUSH).AsBrush());
    Simple(EMR_SETROP2, std::uint32_t(GetROP2()));
    Reselect();
}

void CEmfDC::DoDrawFocusRect(const CRect& rect) {
    Simple(EMR_SETROP2, R2_NOT);
    DoFrameRect(rect, *GetStockObject(BLACK_BRUSH).AsBrush());
    Simple(EMR_SETROP2, std::uint32_t(GetROP2()));
}

void CEmfDC::DoTextOut(CPoint at, UINT align, UINT options, const CRect* rect, std::string_view text,
                       const int* dx) {
    if (m_closed)
        return;
    // CDC has already resolved the current position into the point and moves it itself, so the
    // player must not do so as well.
    align &= ~UINT(TA_UPDATECP);
    // Alignment is compared with the last one written, since OnChange records none. This must be
    // done before the text record is begun.
    if (m_align != (long long)align) {
        Simple(EMR_SETTEXTALIGN, align);
        m_align = align;
    }
    // Each character's advance as the reference measures it; the last one takes what kerning leaves,
    // so that the advances add up to the text's extent.
    std::vector<std::uint32_t> advances(text.size());
    if (dx) {
        for (std::size_t i = 0; i < text.size(); ++i)
            advances[i] = std::uint32_t(dx[i]);
    } else if (!text.empty()) {
        const CWidths& widths = Widths(text);
        long long sum = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            advances[i] = std::uint32_t(widths.width[(unsigned char)text[i]]);
            sum += widths.width[(unsigned char)text[i]];
        }
        const long long total = GetTextExtent(text).cx;
        // Single widths of 10 and 9 add up to 19; if the pair measures 17 with kerning, the last
        // advance becomes 9 + 17 - 19 = 7. It does not go below zero.
        advances.back() = std::uint32_t(std::max(0LL, (long long)LONG(advances.back()) + total - sum));
    }

    CRect box = TextBox(at, align, text);
    // Clipped text marks only what lies inside the rectangle. Both are normalized first, as an
    // intersection needs ordered sides, and text wholly outside leaves an empty box.
    if (rect && (options & ETO_CLIPPED)) {
        CRect clipped;
        CRect r = *rect;
        r.NormalizeRect();
        box.NormalizeRect();
        box = clipped.IntersectRect(box, r) ? clipped : CRect();
    }
    // The background fills the whole rectangle however short the text is, so it is joined after
    // the clipping.
    if (rect && (options & ETO_OPAQUE))
        box.UnionRect(box, *rect);
    CRect device = box;
    LPtoDP(&device);
    device.NormalizeRect();
    const bool empty = device.IsRectEmpty();
    if (!empty) {
        device.right -= 1;
        device.bottom -= 1;
        AddDevice(device);
    }

    const std::u16string units = Utf16FromModelText(text);
    const std::size_t start = Begin(EMR_EXTTEXTOUTW);
    PutRect(empty ? CRect(0, 0, -1, -1) : device);
    Put(kGraphicsModeCompatible);
    // Scales from the device's units to 0.01 mm.
    PutFloat(float(GetDeviceCaps(HORZSIZE) * 100.0 / GetDeviceCaps(HORZRES)));
    PutFloat(float(GetDeviceCaps(VERTSIZE) * 100.0 / GetDeviceCaps(VERTRES)));
    // The fixed part before the string: 8 bytes of type and size, 16 of bounds, 4 of mode, 8 of
    // scales, 8 of point, 12 of count, offset and options, 16 of rectangle and 4 of dxOffset make
    // 76. Three characters take 6 bytes, padded to 8, so their advances start at 84.
    const std::uint32_t stringOffset = 76;
    const std::uint32_t dxOffset = stringOffset + std::uint32_t((units.size() * 2 + 3) / 4 * 4);
    PutPoint(at);
    Put(std::uint32_t(units.size()));
    Put(stringOffset);
    Put(rect ? options : 0);
    PutRect(rect ? *rect : CRect(0, 0, -1, -1));
    Put(dxOffset);
    for (char16_t c : units) {
        m_data.push_back(std::uint8_t(c));
        m_data.push_back(std::uint8_t(c >> 8));
    }
    // This padding has to agree with the rounding in dxOffset, or a reader would look for the
    // advances in the wrong place.
    while ((m_data.size() - start) % 4 != 0)
        m_data.push_back(0);
    for (std::uint32_t advance : advances)
        Put(advance);
    End(start);
}

// --- metrics from the reference

void CEmfDC::SyncReference() const {
    if (!m_referenceDirty)
        return;
    m_referenceDirty = false;
    CDC& ref = *m_reference;
    ref.SelectObject(GetCurrentFont());
    const CMapping& mapping = GetMapping();
    ref.SetMapMode(mapping.GetMapMode());
    // Only these two modes take extents from the caller; the others fix their own. The mode is set
    // before the extents, and the window extent before the viewport's, as isotropic mapping needs.
    if (mapping.GetMapMode() == MM_ISOTROPIC || mapping.GetMapMode() == MM_ANISOTROPIC) {
        ref.SetWindowExt(mapping.GetWindowExt());
        ref.SetViewportExt(mapping.GetViewportExt());
    }
    ref.SetWindowOrg(mapping.GetWindowOrg());
    ref.SetViewportOrg(mapping.GetViewportOrg());
    // Looks for widths already measured with this font and mapping, so switching back and forth
    // does not measure again. It is kept as an index because adding an entry may move the vector.
    m_currentWidths = m_widths.size();
    for (std::size_t i = 0; i < m_widths.size(); ++i) {
        if (m_widths[i].font == GetCurrentFont() && m_widths[i].mapping == mapping) {
            m_currentWidths = i;
            break;
        }
    }
    if (m_currentWidths == m_widths.size()) {
        CWidths widths{GetCurrentFont(), mapping, {}};
        // -1 marks a character as not measured yet; Widths fills it in on first use.
        widths.width.fill(-1);
        m_widths.push_back(widths);
    }
}

// The result refers into m_widths and is good only until a SyncReference adds another entry.
const CEmfDC::CWidths& CEmfDC::Widths(std::string_view text) const {
    SyncReference();
    CWidths& widths = m_widths[m_currentWidths];
    for (char c : text) {
        LONG& width = widths.width[(unsigned char)c];
        if (width < 0)
            width = m_reference->GetTextExtent(std::string_view(&c, 1)).cx;
    }
    return widths;
}

CSize CEmfDC::DoGetTextExtent(std::string_view text) const {
    SyncReference();
    // Measures the text as a whole, so kerning counts, unlike the single widths above.
    return m_reference->GetTextExtent(text);
}

void CEmfDC::DoGetTextMetrics(TEXTMETRIC& metrics) const {
    SyncReference();
    m_reference->GetTextMetrics(&metrics);
}

// --- the end

std::vector<std::uint8_t> CEmfDC::Close() {
    if (m_closed)
        return {};
    // The last record is 8 + 4 + 4 + 4 = 20 bytes. It goes in before the header is filled, because
    // the header's total size and record count include it.
    const std::size_t eof = Begin(EMR_EOF);
    Put(0); // no palette
    Put(16);
    Put(20); // this record's size, as the last value
    End(eof);
    m_closed = true;

    const CRect bounds = m_hasBounds ? m_bounds : CRect(0, 0, -1, -1);
    CRect frame = m_frame;
    if (!m_hasFrame) {
        // The bounds in 0.01 mm of the reference device, the last pixel included.
        const double mmX = GetDeviceCaps(HORZSIZE) * 100.0 / GetDeviceCaps(HORZRES);
        const double mmY = GetDeviceCaps(VERTSIZE) * 100.0 / GetDeviceCaps(VERTRES);
        // Bounds are inclusive, so one pixel is added at the right and bottom: with 508 mm over
        // 1920 pixels, 0 to 95 is 96 pixels or about 2540 hundredths of a millimetre.
        frame = m_hasBounds ? CRect(LONG(bounds.left * mmX), LONG(bounds.top * mmY),
                                    LONG((bounds.right + 1) * mmX), LONG((bounds.bottom + 1) * mmY))
                            : CRect();
    }
    std::size_t at = 0;
    // Writes over the bytes kept by the constructor, so the order of the calls below is the
    // header's layout. Together they fill exactly kHeaderSize.
    auto put = [&](std::uint32_t value) {
        Store(m_data, at, value);
        at += 4;
    };
    auto putRect = [&](const CRect& r) {
        put(std::uint32_t(r.left)), put(std::uint32_t(r.top)), put(std::uint32_t(r.right)),
            put(std::uint32_t(r.bottom));
    };
    const std::size_t headerBytes = kHeaderSize + (m_description.size() * 2 + 3) / 4 * 4;
    put(EMR_HEADER);
    put(std::uint32_t(headerBytes));
    putRect(bounds);
    putRect(frame);
    put(kSignature);
    put(0x00010000);
    put(std::uint32_t(m_data.size()));
    put(m_records);
    // The count includes the unused slot 0. Only 16 bits are meant for it, and the cap keeps a
    // larger number out of the upper half.
    put(std::uint32_t(std::min<std::size_t>(m_handles.size(), 0xFFFF))); // and the reserved half
    put(std::uint32_t(m_description.size()));
    put(m_description.empty() ? 0 : std::uint32_t(kHeaderSize));
    put(0); // palette entries
    put(std::uint32_t(GetDeviceCaps(HORZRES)));
    put(std::uint32_t(GetDeviceCaps(VERTRES)));
    put(std::uint32_t(GetDeviceCaps(HORZSIZE)));
    put(std::uint32_t(GetDeviceCaps(VERTSIZE)));
    put(0), put(0), put(0); // no pixel format, no OpenGL
    // The device size once more, in micrometres: 508 mm is 508000.
    put(std::uint32_t(GetDeviceCaps(HORZSIZE) * 1000));
    put(std::uint32_t(GetDeviceCaps(VERTSIZE) * 1000));
    for (std::size_t i = 0; i < m_description.size(); ++i) {
        m_data[kHeaderSize + 2 * i] = std::uint8_t(m_description[i]);
        m_data[kHeaderSize + 2 * i + 1] = std::uint8_t(m_description[i] >> 8);
    }
    // The move avoids copying the whole picture and empties the member; m_closed then keeps later
    // calls from using it.
    return std::move(m_data);
}

// Ends the recording just as Close does, so it takes the place of Close and does not follow it:
// the bytes are handed out only once.
void CEmfDC::CloseToFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = Close();
    WriteWholeFile(path, bytes.data(), bytes.size());
}
