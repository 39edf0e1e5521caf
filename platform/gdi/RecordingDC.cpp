/*
 * Turns drawing calls into a list of records that can be read back as text. The hooks for state
 * changes, output and printing format their arguments into one line and pass it to Add, which also
 * copies the pen, brush, font, colours and modes current at that moment. A hook then fills in
 * further fields, such as points or rectangles, on the record Add returns. Lines and Find read the
 * list in call order. Text is measured by fixed metrics or by a provider asked for the current
 * font, both passed through Sanitized first.
 */
#include "platform/gdi/RecordingDC.h"

#include <charconv>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

const char* StockName(int index) {
    switch (index) {
    case WHITE_BRUSH:
        return "WHITE_BRUSH";
    case LTGRAY_BRUSH:
        return "LTGRAY_BRUSH";
    case GRAY_BRUSH:
        return "GRAY_BRUSH";
    case DKGRAY_BRUSH:
        return "DKGRAY_BRUSH";
    case BLACK_BRUSH:
        return "BLACK_BRUSH";
    case NULL_BRUSH:
        return "NULL_BRUSH";
    case WHITE_PEN:
        return "WHITE_PEN";
    case BLACK_PEN:
        return "BLACK_PEN";
    case NULL_PEN:
        return "NULL_PEN";
    case OEM_FIXED_FONT:
        return "OEM_FIXED_FONT";
    case ANSI_FIXED_FONT:
        return "ANSI_FIXED_FONT";
    case ANSI_VAR_FONT:
        return "ANSI_VAR_FONT";
    case SYSTEM_FONT:
        return "SYSTEM_FONT";
    case DEVICE_DEFAULT_FONT:
        return "DEVICE_DEFAULT_FONT";
    case SYSTEM_FIXED_FONT:
        return "SYSTEM_FIXED_FONT";
    case DEFAULT_GUI_FONT:
        return "DEFAULT_GUI_FONT";
    default:
        return "?";
    }
}

// Round caps and joins have no bits of their own, so they are not written out. A geometric dashed
// pen with flat caps reads PS_GEOMETRIC|PS_DASH|PS_ENDCAP_FLAT.
std::string PenStyleName(int style) {
    static const char* const names[] = {"PS_SOLID",       "PS_DASH",       "PS_DOT",
                                        "PS_DASHDOT",     "PS_DASHDOTDOT", "PS_NULL",
                                        "PS_INSIDEFRAME", "PS_USERSTYLE",  "PS_ALTERNATE"};
    const int base = style & PS_STYLE_MASK;
    // The mask lets through values up to 15 but the table ends at 8; a higher base is written as a
    // number, such as PS_12.
    std::string name = base <= PS_ALTERNATE ? names[base] : "PS_" + std::to_string(base);
    if ((style & PS_TYPE_MASK) == PS_GEOMETRIC)
        name = "PS_GEOMETRIC|" + name;
    if ((style & PS_ENDCAP_MASK) == PS_ENDCAP_SQUARE)
        name += "|PS_ENDCAP_SQUARE";
    else if ((style & PS_ENDCAP_MASK) == PS_ENDCAP_FLAT)
        name += "|PS_ENDCAP_FLAT";
    if ((style & PS_JOIN_MASK) == PS_JOIN_BEVEL)
        name += "|PS_JOIN_BEVEL";
    else if ((style & PS_JOIN_MASK) == PS_JOIN_MITER)
        name += "|PS_JOIN_MITER";
    return name;
}

// Numbers joined by commas, formatted without temporary strings: tables record thousands of calls.
template <std::size_t N> std::string JoinNumbers(const LONG (&values)[N]) {
    // A 32-bit number takes at most 11 characters with its sign, so 12 for each also leaves room
    // for the comma.
    char buffer[N * 12];
    char* out = buffer;
    for (std::size_t i = 0; i < N; ++i) {
        if (i != 0)
            *out++ = ',';
        out = std::to_chars(out, buffer + sizeof buffer, values[i]).ptr;
    }
    // to_chars writes no terminating zero, so the string is built from the range up to out.
    return std::string(buffer, out);
}

std::string Point(CPoint p) {
    return JoinNumbers({p.x, p.y});
}

std::string Rect(const CRect& r) {
    return JoinNumbers({r.left, r.top, r.right, r.bottom});
}

// Pairs are separated by spaces, as in 0,0 10,0 10,5; an empty list gives an empty string.
std::string Points(const std::vector<CPoint>& points) {
    std::string s;
    for (const CPoint& p : points) {
        if (!s.empty())
            s += ' ';
        s += Point(p);
    }
    return s;
}

// One horizontal and one vertical name are written even for the defaults, so 0 reads
// TA_LEFT|TA_TOP. The masks are needed because these values are not independent bits.
std::string AlignName(UINT align) {
    std::string s;
    switch (align & TA_HORIZONTAL_MASK) {
    case TA_RIGHT:
        s = "TA_RIGHT";
        break;
    case TA_CENTER:
        s = "TA_CENTER";
        break;
    default:
        s = "TA_LEFT";
        break;
    }
    switch (align & TA_VERTICAL_MASK) {
    case TA_BOTTOM:
        s += "|TA_BOTTOM";
        break;
    case TA_BASELINE:
        s += "|TA_BASELINE";
        break;
    default:
        s += "|TA_TOP";
        break;
    }
    if (align & TA_UPDATECP)
        s += "|TA_UPDATECP";
    return s;
}

std::string RopName(int rop) {
    static const char* const names[] = {"R2_BLACK",      "R2_NOTMERGEPEN", "R2_MASKNOTPEN", "R2_NOTCOPYPEN",
                                        "R2_MASKPENNOT", "R2_NOT",         "R2_XORPEN",     "R2_NOTMASKPEN",
                                        "R2_MASKPEN",    "R2_NOTXORPEN",   "R2_NOP",        "R2_MERGENOTPEN",
                                        "R2_COPYPEN",    "R2_MERGEPENNOT", "R2_MERGEPEN",   "R2_WHITE"};
    // The codes start at 1 and the table at 0: R2_COPYPEN, 13, is found at index 12. Codes outside
    // the table are written as numbers.
    return rop >= R2_BLACK && rop <= R2_WHITE ? names[rop - 1] : std::to_string(rop);
}

std::string MapModeName(int mode) {
    static const char* const names[] = {"MM_TEXT",      "MM_LOMETRIC", "MM_HIMETRIC",  "MM_LOENGLISH",
                                        "MM_HIENGLISH", "MM_TWIPS",    "MM_ISOTROPIC", "MM_ANISOTROPIC"};
    return mode >= MM_TEXT && mode <= MM_ANISOTROPIC ? names[mode - 1] : std::to_string(mode);
}

std::string Hex(UINT value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", value);
    return buffer;
}

// Only these two bits are named; with neither set the text is 0, even if others are. The full
// value stays in the options field of the record.
std::string Options(UINT options) {
    std::string s;
    if (options & ETO_OPAQUE)
        s = "ETO_OPAQUE";
    if (options & ETO_CLIPPED)
        s += s.empty() ? "ETO_CLIPPED" : "|ETO_CLIPPED";
    return s.empty() ? "0" : s;
}

// Brings metrics into a consistent range so that the measuring code needs no checks of its own.
// The height comes first because ascent and internal leading are limited by it: height 10 with
// ascent 14 becomes ascent 10, and the descent 0 rather than negative.
CFixedFontMetrics Sanitized(CFixedFontMetrics m) {
    m.height = std::max<LONG>(m.height, 1);
    m.ascent = std::clamp<LONG>(m.ascent, 0, m.height);
    m.charWidth = std::max<LONG>(m.charWidth, 0);
    m.internalLeading = std::clamp<LONG>(m.internalLeading, 0, m.height);
    m.externalLeading = std::max<LONG>(m.externalLeading, 0);
    LONG widest = m.charWidth;
    for (auto& [c, w] : m.charWidths) {
        w = std::max<LONG>(w, 0);
        widest = std::max(widest, w);
    }
    // A missing maximum is derived from the corrected widths: a default of 8 with one character of
    // 14 gives 14. A positive maximum is kept as given, whatever the single widths are.
    if (m.maxCharWidth <= 0)
        m.maxCharWidth = widest;
    return m;
}

} // namespace

std::string DescribeColor(COLORREF color) {
    // Exactly the number sign, six hex digits and the terminating zero.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", GetRValue(color), GetGValue(color),
                  GetBValue(color));
    return buffer;
}

// A stock pen is described by name alone, while an ordinary pen with the same look gets style,
// width and colour, as in PS_SOLID 1 #ff0000. The user dash pattern is not in the text; it can be
// read from the pen copied into the record.
std::string DescribePen(const CPen& pen) {
    if (!pen.IsCreated())
        return "(none)";
    if (pen.GetStockIndex() >= 0)
        return StockName(pen.GetStockIndex());
    return PenStyleName(pen.GetStyle()) + " " + std::to_string(pen.GetWidth()) + " " +
           DescribeColor(pen.GetColor());
}

std::string DescribeBrush(const CBrush& brush) {
    static const char* const hatches[] = {"HS_HORIZONTAL", "HS_VERTICAL", "HS_FDIAGONAL",
                                          "HS_BDIAGONAL",  "HS_CROSS",    "HS_DIAGCROSS"};
    if (!brush.IsCreated())
        return "(none)";
    // The stock name comes before the style, so a stock null brush reads NULL_BRUSH while one made
    // otherwise reads BS_NULL.
    if (brush.GetStockIndex() >= 0)
        return StockName(brush.GetStockIndex());
    switch (brush.GetStyle()) {
    case BS_NULL:
        return "BS_NULL";
    case BS_HATCHED:
        return std::string("BS_HATCHED ") + hatches[brush.GetLog().lbHatch] + " " +
               DescribeColor(brush.GetColor());
    default:
        return "BS_SOLID " + DescribeColor(brush.GetColor());
    }
}

// Face, height and weight are written for every font that is not a stock one, the rest only where
// it differs from zero. A bold italic font might read "Sans" -12 700 italic.
std::string DescribeFont(const CFont& font) {
    if (!font.IsCreated())
        return "(none)";
    if (font.GetStockIndex() >= 0)
        return StockName(font.GetStockIndex());
    const LOGFONT& lf = font.GetLog();
    std::string s =
        QuoteText(lf.lfFaceName) + " " + std::to_string(lf.lfHeight) + " " + std::to_string(lf.lfWeight);
    if (lf.lfWidth != 0)
        s += " width " + std::to_string(lf.lfWidth);
    if (lf.lfItalic)
        s += " italic";
    if (lf.lfUnderline)
        s += " underline";
    if (lf.lfStrikeOut)
        s += " strikeout";
    if (lf.lfEscapement != 0)
        s += " escapement " + std::to_string(lf.lfEscapement);
    return s;
}

// Escapes quotes, backslashes and control characters, so that a text with line breaks still gives
// a single line and its end can be told from what follows. Bytes from 0x80 up are copied
// unchanged, whatever encoding they belong to.
std::string QuoteText(std::string_view text) {
    std::string s = "\"";
    s.reserve(text.size() + 2);
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 is negative and would pass for a control
        // character in the test below.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            s += "\\\"";
            break;
        case '\\':
            s += "\\\\";
            break;
        case '\r':
            s += "\\r";
            break;
        case '\n':
            s += "\\n";
            break;
        case '\t':
            s += "\\t";
            break;
        default:
            if (u < 0x20 || u == 0x7F) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\x%02x", u);
                s += buffer;
            } else {
                s += c;
            }
        }
    }
    return s + "\"";
}

CRecordingDC::CRecordingDC(const CDeviceCaps& caps, bool printing)
    : CDC(caps, printing), m_metrics(Sanitized(CFixedFontMetrics())) {
    // Only spares early reallocations and is no limit. Growth beyond it can move the records,
    // which matters to holders of references and pointers into the list.
    m_records.reserve(1024);
}

void CRecordingDC::SetFontMetrics(const CFixedFontMetrics& metrics) {
    m_metrics = Sanitized(metrics);
    // A provider takes precedence over m_metrics, so it has to go for the fixed metrics to count.
    m_provider = nullptr;
}

// The fixed metrics are kept, so passing an empty function brings them back into use.
void CRecordingDC::SetFontMetrics(std::function<CFixedFontMetrics(const LOGFONT&)> provider) {
    m_provider = std::move(provider);
}

// The provider is asked anew on each call, with the font selected at that time, and its answer is
// corrected each time as nothing is cached.
CFixedFontMetrics CRecordingDC::GetFontMetrics() const {
    return m_provider ? Sanitized(m_provider(GetCurrentFont().GetLog())) : m_metrics;
}

std::vector<std::string> CRecordingDC::Lines() const {
    std::vector<std::string> lines;
    for (const CDrawRecord& r : m_records)
        lines.push_back(r.line);
    return lines;
}

std::vector<std::string> CRecordingDC::Lines(std::string_view op) const {
    std::vector<std::string> lines;
    for (const CDrawRecord& r : m_records)
        if (r.op == op)
            lines.push_back(r.line);
    return lines;
}

// The pointers lead into m_records itself. They must not be kept across further drawing, since a
// new record can move the others.
std::vector<const CDrawRecord*> CRecordingDC::Find(std::string_view op) const {
    std::vector<const CDrawRecord*> found;
    for (const CDrawRecord& r : m_records)
        if (r.op == op)
            found.push_back(&r);
    return found;
}

// Joins op and line with a space, as in LineTo 10,5, or uses op alone when line is empty. The
// returned reference is meant for filling in fields at once, because the next Add may invalidate
// it.
CDrawRecord& CRecordingDC::Add(std::string op, std::string line) {
    CDrawRecord& r = m_records.emplace_back();
    r.op = std::move(op);
    r.line.reserve(r.op.size() + 1 + line.size());
    r.line = r.op;
    if (!line.empty()) {
        r.line += ' ';
        r.line += line;
    }
    // The drawing state is stored with each record, so a later selection or colour change does not
    // alter what earlier records show.
    r.pen = GetCurrentPen();
    r.brush = GetCurrentBrush();
    r.font = GetCurrentFont();
    r.textColor = GetTextColor();
    r.bkColor = GetBkColor();
    r.bkMode = GetBkMode();
    r.rop2 = GetROP2();
    return r;
}

// --- state

void CRecordingDC::OnSelect(const CGdiObject& object) {
    // An object that is neither pen, brush nor font leaves no record.
    if (const CPen* pen = object.AsPen())
        Add("SelectObject", "pen " + DescribePen(*pen));
    else if (const CBrush* brush = object.AsBrush())
        Add("SelectObject", "brush " + DescribeBrush(*brush));
    else if (const CFont* font = object.AsFont())
        Add("SelectObject", "font " + DescribeFont(*font));
}

// The new value is not passed in but read back through the getters, so the record shows what the
// DC holds, not what the caller asked for.
void CRecordingDC::OnChange(Change what) {
    switch (what) {
    case Change::TextColor:
        Add("SetTextColor", DescribeColor(GetTextColor()));
        break;
    case Change::BkColor:
        Add("SetBkColor", DescribeColor(GetBkColor()));
        break;
    case Change::BkMode:
        Add("SetBkMode", GetBkMode() == TRANSPARENT ? "TRANSPARENT" : "OPAQUE");
        break;
    case Change::TextAlign:
        // The raw bits are kept next to the name, which shows only the known ones.
        Add("SetTextAlign", AlignName(GetTextAlign())).flags = GetTextAlign();
        break;
    case Change::ROP2:
        Add("SetROP2", RopName(GetROP2()));
        break;
    case Change::PolyFillMode:
        Add("SetPolyFillMode", GetPolyFillMode() == WINDING ? "WINDING" : "ALTERNATE");
        break;
    case Change::MapMode:
        Add("SetMapMode", MapModeName(GetMapMode()));
        break;
    case Change::WindowOrg:
        // Origins are also stored as a point for reading without parsing; extents are in the text
        // only.
        Add("SetWindowOrg", Point(GetWindowOrg())).points = {GetWindowOrg()};
        break;
    case Change::ViewportOrg:
        Add("SetViewportOrg", Point(GetViewportOrg())).points = {GetViewportOrg()};
        break;
    case Change::WindowExt:
        Add("SetWindowExt", std::to_string(GetWindowExt().cx) + "," + std::to_string(GetWindowExt().cy));
        break;
    case Change::ViewportExt:
        Add("SetViewportExt",
            std::to_string(GetViewportExt().cx) + "," + std::to_string(GetViewportExt().cy));
        break;
    }
}

void CRecordingDC::OnIntersectClipRect(const CRect& rect) {
    Add("IntersectClipRect", Rect(rect)).rect = rect;
}

// A region is reduced to its bounding box, so different regions with the same box give the same
// line. A null region is written as none.
void CRecordingDC::OnSelectClipRgn(const CRgn* rgn) {
    CRect box;
    if (rgn)
        rgn->GetRgnBox(&box);
    Add("SelectClipRgn", rgn ? Rect(box) : "none").rect = box;
}

void CRecordingDC::OnSaveDC(int level) {
    Add("SaveDC", std::to_string(level));
}

void CRecordingDC::OnRestoreDC(int savedDC) {
    Add("RestoreDC", std::to_string(savedDC));
}

void CRecordingDC::OnPath(PathCall call) {
    // Indexed by the value of the call, so the names must stay in the order of PathCall.
    static const char* const names[] = {"BeginPath",  "EndPath",  "AbortPath",        "CloseFigure",
                                        "StrokePath", "FillPath", "StrokeAndFillPath"};
    Add(names[int(call)], "");
}

// --- output

void CRecordingDC::DoMoveTo(CPoint to) {
    Add("MoveTo", Point(to)).points = {to};
}

void CRecordingDC::DoLineTo(CPoint from, CPoint to) {
    // The text names only the end point; the start is found as the first of the two stored points.
    Add("LineTo", Point(to)).points = {from, to};
}

void CRecordingDC::DoRectangle(const CRect& rect) {
    Add("Rectangle", Rect(rect)).rect = rect;
}

void CRecordingDC::DoRoundRect(const CRect& rect, CSize corner) {
    CDrawRecord& r =
        Add("RoundRect", Rect(rect) + " " + std::to_string(corner.cx) + "," + std::to_string(corner.cy));
    r.rect = rect;
    // Here the single point holds the corner's width and height, not a position.
    r.points = {CPoint(corner.cx, corner.cy)};
}

void CRecordingDC::DoEllipse(const CRect& rect) {
    Add("Ellipse", Rect(rect)).rect = rect;
}

void CRecordingDC::DoPolygon(const std::vector<CPoint>& points) {
    Add("Polygon", Points(points)).points = points;
}

void CRecordingDC::DoPolyline(const std::vector<CPoint>& points) {
    Add("Polyline", Points(points)).points = points;
}

void CRecordingDC::DoPolyBezier(const std::vector<CPoint>& points) {
    Add("PolyBezier", Points(points)).points = points;
}

// The brush passed in goes to fill, since the brush field already holds the one selected in the
// DC, which this call need not use.
void CRecordingDC::DoFillRect(const CRect& rect, const CBrush& brush) {
    CDrawRecord& r = Add("FillRect", Rect(rect) + " " + DescribeBrush(brush));
    r.rect = rect;
    r.fill = brush;
}

void CRecordingDC::DoFrameRect(const CRect& rect, const CBrush& brush) {
    CDrawRecord& r = Add("FrameRect", Rect(rect) + " " + DescribeBrush(brush));
    r.rect = rect;
    r.fill = brush;
}

// The colour is stored apart from bkColor, which stays the background colour the DC reports.
void CRecordingDC::DoFillSolidRect(const CRect& rect, COLORREF color) {
    CDrawRecord& r = Add("FillSolidRect", Rect(rect) + " " + DescribeColor(color));
    r.rect = rect;
    r.color = color;
}

void CRecordingDC::DoInvertRect(const CRect& rect) {
    Add("InvertRect", Rect(rect)).rect = rect;
}

void CRecordingDC::DoDrawFocusRect(const CRect& rect) {
    Add("DrawFocusRect", Rect(rect)).rect = rect;
}

// A call without options, rectangle or spacing reads TextOut 10,20 "abc". Anything else becomes
// ExtTextOut, with the options and then the rectangle, or a dash for none, before the text. The
// spacing values are not recorded; their presence only selects the longer form, as in ExtTextOut
// 10,20 0 - "abc".
void CRecordingDC::DoTextOut(CPoint at, UINT align, UINT options, const CRect* rect, std::string_view text,
                             const int* dx) {
    const bool plain = options == 0 && !rect && !dx;
    std::string line = Point(at) + " ";
    if (!plain)
        line += Options(options) + " " + (rect ? Rect(*rect) : std::string("-")) + " ";
    CDrawRecord& r = Add(plain ? "TextOut" : "ExtTextOut", line + QuoteText(text));
    r.points = {at};
    r.text = std::string(text);
    r.flags = align;
    r.options = options;
    // The box the text covers by the current metrics and alignment, whereas clipRect keeps the
    // caller's rectangle, also when it is given for ETO_OPAQUE alone.
    r.rect = TextBox(at, align, text);
    if (rect)
        r.clipRect = *rect;
}

void CRecordingDC::DoDrawText(const CRect& rect, UINT format, std::string_view text,
                              const std::vector<CTextLine>& lines) {
    CDrawRecord& r = Add("DrawText", Rect(rect) + " " + Hex(format) + " " + QuoteText(text));
    r.rect = rect;
    r.text = std::string(text);
    r.flags = format;
    // The layout into single lines is kept here only; the description has the text as passed, with
    // its breaks escaped.
    r.lines = lines;
}

// Printing calls have no printer behind them: they are recorded and report 1, a success, so that a
// print job runs through to its end.
int CRecordingDC::DoStartDoc(const DOCINFO& info) {
    std::string line = QuoteText(info.lpszDocName);
    // The output name is added only when there is one, so ordinary jobs read StartDoc and the
    // quoted title.
    if (!info.lpszOutput.empty())
        line += " output " + QuoteText(info.lpszOutput);
    Add("StartDoc", line).text = info.lpszDocName;
    return 1;
}

int CRecordingDC::DoStartPage() {
    Add("StartPage", "");
    return 1;
}

int CRecordingDC::DoEndPage() {
    Add("EndPage", "");
    return 1;
}

int CRecordingDC::DoEndDoc() {
    Add("EndDoc", "");
    return 1;
}

void CRecordingDC::DoAbortDoc() {
    Add("AbortDoc", "");
}

// --- metrics

CSize CRecordingDC::DoGetTextExtent(std::string_view text) const {
    // Text extents are asked for often: without a provider the metrics are used in place.
    CFixedFontMetrics provided;
    if (m_provider)
        provided = GetFontMetrics();
    // Binding a reference avoids copying the table of widths when the fixed metrics are used.
    const CFixedFontMetrics& m = m_provider ? provided : m_metrics;
    // Summed in 64 bits, so that a long text cannot overflow before the width is limited to
    // INT32_MAX below.
    long long width = 0;
    for (const char c : text) {
        // Widths are looked up by unsigned byte value, and bytes without an entry take charWidth.
        // With a charWidth of 8 and an entry of 3 for i, the text hi is 11 wide. Each byte counts
        // as one character.
        const auto it = m.charWidths.find(static_cast<unsigned char>(c));
        width += it == m.charWidths.end() ? m.charWidth : it->second;
    }
    // An empty text has width 0 but still the full height.
    return CSize(LONG(std::min<long long>(width, INT32_MAX)), m.height);
}

// Sizes come from the metrics, while weight, style flags, character set and font family come from
// the selected font. The pitch bit is derived by comparing widths: an average of 8 with a maximum
// of 14 sets it, equal values leave it clear.
void CRecordingDC::DoGetTextMetrics(TEXTMETRIC& tm) const {
    CFixedFontMetrics provided;
    if (m_provider)
        provided = GetFontMetrics();
    const CFixedFontMetrics& m = m_provider ? provided : m_metrics;
    const LOGFONT& lf = GetCurrentFont().GetLog();
    tm = TEXTMETRIC();
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    // Not negative, because Sanitized keeps the ascent within the height.
    tm.tmDescent = m.height - m.ascent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.charWidth;
    tm.tmMaxCharWidth = m.maxCharWidth;
    // FW_DONTCARE is a request without a preference, not a real weight, so normal is reported for
    // it.
    tm.tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    tm.tmDigitizedAspectX = GetDeviceCaps(LOGPIXELSX);
    tm.tmDigitizedAspectY = GetDeviceCaps(LOGPIXELSY);
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    // The bit is set for variable-pitch fonts.
    tm.tmPitchAndFamily =
        BYTE((m.maxCharWidth != m.charWidth ? TMPF_FIXED_PITCH : 0) | (lf.lfPitchAndFamily & 0xF0));
    tm.tmCharSet = lf.lfCharSet;
}
