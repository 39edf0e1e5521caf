/*
 * Draws device-context calls with a QPainter, on a paint device or a printer. The drawing
 * functions first call Prepare, which refuses when nothing can be painted and otherwise sets the
 * clip and composition mode; they then map logical points to device pixels and make the pen and
 * brush afresh from the current objects. Fonts are the exception: CurrentFont keeps them with
 * their metrics, widths and laid-out texts, for drawing and measuring alike. On a paint device the
 * painter runs from construction to destruction; on a printer the first DoStartPage begins it and
 * DoEndDoc or DoAbortDoc ends it.
 */
#include "platform/qt/QtDC.h"

#include "platform/qt/TextCodec.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

QColor ToColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Codes outside the list, R2_COPYPEN among them, paint plainly over what is there. The raster
// operations work on the bits of the pixels, so R2_XORPEN drawn twice restores them.
QPainter::CompositionMode CompositionOf(int rop) {
    switch (rop) {
    case R2_XORPEN:
        return QPainter::RasterOp_SourceXorDestination;
    case R2_NOT:
        return QPainter::RasterOp_NotDestination;
    case R2_NOTXORPEN:
        return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MASKPEN:
        return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN:
        return QPainter::RasterOp_SourceOrDestination;
    case R2_NOTCOPYPEN:
        return QPainter::RasterOp_NotSource;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace

// 25.4 mm to the inch: 1920 pixels at 96 dpi give 508 mm. A resolution of zero or less gives 0
// instead of a division by zero.
int MillimetresOf(int pixels, double dpi) {
    return dpi > 0 ? int(std::lround(pixels * 25.4 / dpi)) : 0;
}

int PhysicalMillimetres(double reportedMm, int pixels, double dpi) {
    return reportedMm >= 1 ? int(std::lround(reportedMm)) : MillimetresOf(pixels, dpi);
}

CDeviceCaps DeviceCapsOf(const QPaintDevice& device, int technology) {
    CDeviceCaps caps;
    caps.technology = technology;
    caps.horzRes = device.width();
    caps.vertRes = device.height();
    caps.logPixelsX = std::max(1, device.logicalDpiX());
    caps.logPixelsY = std::max(1, device.logicalDpiY());
    caps.horzSize = PhysicalMillimetres(device.widthMM(), caps.horzRes, caps.logPixelsX);
    caps.vertSize = PhysicalMillimetres(device.heightMM(), caps.vertRes, caps.logPixelsY);
    caps.bitsPixel = std::max(1, device.depth());
    return caps;
}

CDeviceCaps QueryScreenDeviceCaps() {
    CDeviceCaps caps;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return caps;
    const QRect geometry = screen->geometry();
    caps.horzRes = geometry.width();
    caps.vertRes = geometry.height();
    caps.logPixelsX = std::max(1, int(std::lround(screen->logicalDotsPerInchX())));
    caps.logPixelsY = std::max(1, int(std::lround(screen->logicalDotsPerInchY())));
    const QSizeF mm = screen->physicalSize();
    // Screens that report no size (0 mm, as virtual and offscreen ones do) get it from the resolution.
    caps.horzSize = PhysicalMillimetres(mm.width(), caps.horzRes, caps.logPixelsX);
    caps.vertSize = PhysicalMillimetres(mm.height(), caps.vertRes, caps.logPixelsY);
    caps.bitsPixel = std::max(1, screen->depth());
    return caps;
}

QString DesktopFontFamily(const std::string& faceName) {
    const std::string face = faceName.empty() ? "Arial" : faceName;
    // The dialog font of the other platform is this desktop's user-interface font.
    if (face == "MS Sans Serif" || face == "MS Shell Dlg" || face == "MS Shell Dlg 2" || face == "System")
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // Other names stay as stored, so that a font read and written back keeps its name; fontconfig's
    // aliases, which Qt's font matching asks, find the installed font for them (Arial: a
    // metric-compatible sans).
    return QString::fromLatin1(face.c_str());
}

QFont MakeQFont(const LOGFONT& lf, double heightScale) {
    QFont font(DesktopFontFamily(lf.lfFaceName));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferMatch | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    const double height = std::abs(double(lf.lfHeight)) * heightScale;
    int pixels = std::max(1, int(std::lround(height)));
    if (lf.lfHeight == 0) {
        pixels = std::max(1, int(std::lround(13 * heightScale)));
    } else if (lf.lfHeight > 0) {
        // A cell height: the character height is what remains without the font's internal leading.
        font.setPixelSize(pixels);
        // The font is first set to the cell height to see how tall its cell comes out, then scaled
        // by that ratio: 20 pixels with a metrics height of 24 give 20 * 20 / 24, rounded to 17.
        const QFontMetrics fm(font);
        if (fm.height() > 0)
            pixels = std::max(1, int(std::lround(double(pixels) * pixels / fm.height())));
    }
    font.setPixelSize(pixels);
    if (lf.lfWeight != FW_DONTCARE)
        font.setWeight(QFont::Weight(std::clamp(int(lf.lfWeight), 100, 900)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    // The low two bits hold the pitch and the higher ones the family, so the family is masked off
    // before the comparison.
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        font.setFixedPitch(true);
    return font;
}

// The way back from MakeQFont for a character height: 24 pixels at scale 2 become -12. A font set
// in points has no pixel size, and its ascent stands in for it.
LOGFONT MakeLogFont(const QFont& font, double heightScale) {
    LOGFONT lf;
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).ascent();
    lf.lfHeight = -LONG(std::lround(pixels / (heightScale > 0 ? heightScale : 1.0)));
    lf.lfWeight = LONG(font.weight());
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.lfPitchAndFamily = BYTE((font.fixedPitch() ? FIXED_PITCH : VARIABLE_PITCH) | FF_SWISS);
    lf.lfFaceName = font.family().toStdString().substr(0, LF_FACESIZE - 1);
    return lf;
}

// --- CQtDC

CQtDC::CQtDC(QPaintDevice* device, int technology) : CDC(DeviceCapsOf(*device, technology), false) {
    const CRect area(0, 0, device->width(), device->height());
    SetDeviceArea(&area);
    m_painter.begin(device);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

CQtDC::CQtDC(QPrinter* printer) : CDC(DeviceCapsOf(*printer, DT_RASPRINTER), true), m_printer(printer) {
    // The painter is not begun here but in DoStartPage, so that the document and output names
    // DoStartDoc gives the printer are in place first.
    const CRect area(0, 0, printer->width(), printer->height());
    SetDeviceArea(&area);
}

CQtDC::~CQtDC() {
    if (m_painter.isActive())
        m_painter.end();
}

// Nothing has to be passed on to the painter here: pens, brushes, fonts and colours are read from
// the current state when something is drawn.
void CQtDC::OnSelect(const CGdiObject&) {}
void CQtDC::OnChange(Change) {}

// Device pixels per logical unit vertically, measured over 1000 units so that the integer mapping
// keeps three decimals: a scale of 1.25 maps 1000 to 1250.
double CQtDC::HeightScale() const {
    const CSize unit = GetMapping().LPtoDP(CSize(1000, 1000));
    return std::abs(unit.cy) / 1000.0;
}

QPoint CQtDC::Device(CPoint p) const {
    const CPoint d = GetMapping().LPtoDP(p);
    return QPoint(d.x, d.y);
}

// The mapping may flip an axis, so the corners are put in order: device points (10, 50) and (30,
// 20) give left 10, top 20, width 20, height 30. The right and bottom edges are outside, as
// QRect's right() is left + width - 1.
QRect CQtDC::DeviceRect(const CRect& rect) const {
    const QPoint a = Device(rect.TopLeft());
    const QPoint b = Device(rect.BottomRight());
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

// False means that the caller must draw nothing: the painter is not running, a path is being
// recorded, which OnPath paints later, or the clip is empty. The composition mode is set anew at
// each successful call, so one set by DoInvertRect does not last into the next drawing.
bool CQtDC::Prepare(bool useRop) {
    if (!m_painter.isActive() || IsPathOpen())
        return false;
    CRect clip;
    if (GetDeviceClip(clip)) {
        if (clip.IsRectEmpty())
            return false;
        SetClip(&clip);
    } else {
        SetClip(nullptr);
    }
    // The raster operation is the pen's and the shapes' only: fills with a brush of their own and
    // text copy whatever it says.
    m_painter.setCompositionMode(useRop ? CompositionOf(GetROP2()) : QPainter::CompositionMode_SourceOver);
    return true;
}

void CQtDC::SetClip(const CRect* clip) {
    // Skips the painter when it already has this clip. m_clipKnown must be false once the
    // painter's clip has been changed elsewhere or the painter begun anew, or a stale clip would
    // stay in force.
    if (m_clipKnown && m_clipping == (clip != nullptr) && (clip == nullptr || *clip == m_clip))
        return;
    if (clip != nullptr) {
        m_painter.setClipRect(QRect(clip->left, clip->top, clip->Width(), clip->Height()));
        m_clip = *clip;
    } else {
        m_painter.setClipping(false);
    }
    m_clipping = clip != nullptr;
    m_clipKnown = true;
}

// The pen's width is logical: 3 under a twofold mapping is 6 pixels. A result of 1 or less becomes
// a cosmetic pen, one pixel wide whatever the scale, and DrawLine and DoRectangle choose their way
// of drawing by that.
QPen CQtDC::MakePen() const {
    const CPen& pen = GetCurrentPen();
    if (!pen.IsCreated() || pen.IsNull())
        return QPen(Qt::NoPen);
    int width = pen.GetWidth();
    if (width > 0)
        width = std::max(1, int(std::abs(GetMapping().LPtoDP(CSize(width, 0)).cx)));
    QPen result(ToColor(pen.GetColor()));
    result.setWidth(width <= 1 ? 0 : width);
    result.setCosmetic(width <= 1);
    // Flat ends leave out a line's last pixel, as the device-context rule asks.
    result.setCapStyle(Qt::FlatCap);
    result.setJoinStyle(Qt::MiterJoin);
    switch (pen.GetPenStyle()) {
    case PS_DASH:
        result.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
    case PS_ALTERNATE:
        result.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        result.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        result.setStyle(Qt::DashDotDotLine);
        break;
    default:
        break;
    }
    return result;
}

QBrush CQtDC::MakeBrush(const CBrush& brush) const {
    if (!brush.IsCreated() || brush.IsNull())
        return QBrush(Qt::NoBrush);
    if (brush.GetStyle() == BS_HATCHED) {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // The hatch code indexes the table, so the table's order has to follow the HS_ codes from
        // 0 to 5; the clamp keeps other values inside it.
        const LONG hatch = std::clamp(brush.GetLog().lbHatch, LONG(0), LONG(5));
        return QBrush(ToColor(brush.GetColor()), hatches[hatch]);
    }
    return QBrush(ToColor(brush.GetColor()));
}

void CQtDC::DrawLine(QPoint a, QPoint b, QPen pen) {
    if (a == b || pen.style() == Qt::NoPen)
        return;
    if (!pen.isCosmetic()) {
        m_painter.setPen(pen);
        m_painter.drawLine(QLineF(a, b));
        return;
    }
    // One pixel wide: every pixel from the start up to, not including, the end, whichever way the
    // line runs. The line is drawn to the pixel before the end, both ends included.
    pen.setCapStyle(Qt::SquareCap);
    m_painter.setPen(pen);
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    QPoint last;
    // The longer axis steps back one pixel and the other follows the slope: from (0, 0) to (5, 2)
    // x becomes 4 and y 2 * 4 / 5 = 1.6, rounded to 2, so last is (4, 2). Equal points were turned
    // away above, so the divisor is not 0.
    if (std::abs(dx) >= std::abs(dy)) {
        const int x = b.x() - (dx > 0 ? 1 : -1);
        last = QPoint(x, a.y() + int(std::lround(double(dy) * (x - a.x()) / dx)));
    } else {
        const int y = b.y() - (dy > 0 ? 1 : -1);
        last = QPoint(a.x() + int(std::lround(double(dx) * (y - a.y()) / dy)), y);
    }
    if (last == a)
        m_painter.drawPoint(a);
    else
        m_painter.drawLine(a, last);
}

QPolygon CQtDC::DevicePolygon(const std::vector<CPoint>& points) const {
    QPolygon polygon;
    for (const CPoint& p : points)
        polygon << Device(p);
    return polygon;
}

void CQtDC::DoLineTo(CPoint from, CPoint to) {
    if (Prepare())
        DrawLine(Device(from), Device(to), MakePen());
}

void CQtDC::DoRectangle(const CRect& rect) {
    if (!Prepare())
        return;
    const QRect r = DeviceRect(rect);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QPen pen = MakePen();
    const QBrush brush = MakeBrush(GetCurrentBrush());
    if (pen.style() == Qt::NoPen) {
        // Without an outline the shape is one pixel smaller on the right and at the bottom.
        m_painter.fillRect(QRect(r.topLeft(), QSize(r.width() - 1, r.height() - 1)), brush);
        return;
    }
    m_painter.fillRect(r, brush);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than its size each way, hence the minus
    // 1. A wide pen is centred on its line, so the line moves in by half the width: 4 pixels are
    // inset by 2 and stay inside r.
    if (pen.isCosmetic())
        m_painter.drawRect(QRect(r.topLeft(), QSize(r.width() - 1, r.height() - 1)));
    else
        m_painter.drawRect(
            QRectF(r).adjusted(pen.widthF() / 2, pen.widthF() / 2, -pen.widthF() / 2, -pen.widthF() / 2));
}

void CQtDC::DoRoundRect(const CRect& rect, CSize corner) {
    if (!Prepare())
        return;
    const QRect r = DeviceRect(rect);
    // The corner is the full width and height of the corner ellipse, while Qt takes radii, hence
    // the halves below.
    const CSize c = GetMapping().LPtoDP(corner);
    m_painter.setPen(MakePen());
    m_painter.setBrush(MakeBrush(GetCurrentBrush()));
    m_painter.drawRoundedRect(QRect(r.topLeft(), QSize(r.width() - 1, r.height() - 1)), std::abs(c.cx) / 2.0,
                              std::abs(c.cy) / 2.0, Qt::AbsoluteSize);
}

void CQtDC::DoEllipse(const CRect& rect) {
    if (!Prepare())
        return;
    const QRect r = DeviceRect(rect);
    m_painter.setPen(MakePen());
    m_painter.setBrush(MakeBrush(GetCurrentBrush()));
    m_painter.drawEllipse(QRect(r.topLeft(), QSize(r.width() - 1, r.height() - 1)));
}

void CQtDC::DoPolygon(const std::vector<CPoint>& points) {
    if (!Prepare())
        return;
    m_painter.setPen(MakePen());
    m_painter.setBrush(MakeBrush(GetCurrentBrush()));
    m_painter.drawPolygon(DevicePolygon(points),
                          GetPolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void CQtDC::DoPolyline(const std::vector<CPoint>& points) {
    if (!Prepare())
        return;
    // Segment by segment, so that each leaves out its last pixel as a line does.
    const QPolygon polygon = DevicePolygon(points);
    const QPen pen = MakePen();
    for (qsizetype i = 1; i < polygon.size(); ++i)
        DrawLine(polygon[i - 1], polygon[i], pen);
}

// One start point, then three points to a curve: 7 points give two curves. Points left over that
// do not make a full three are not drawn.
void CQtDC::DoPolyBezier(const std::vector<CPoint>& points) {
    if (!Prepare() || points.empty())
        return;
    QPainterPath path(Device(points.front()));
    for (std::size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(Device(points[i]), Device(points[i + 1]), Device(points[i + 2]));
    m_painter.setPen(MakePen());
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(path);
}

void CQtDC::DoFillRect(const CRect& rect, const CBrush& brush) {
    if (Prepare(false))
        m_painter.fillRect(DeviceRect(rect), MakeBrush(brush));
}

void CQtDC::DoFrameRect(const CRect& rect, const CBrush& brush) {
    if (!Prepare(false))
        return;
    const QRect r = DeviceRect(rect);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QBrush b = MakeBrush(brush);
    // The frame is one device pixel thick at any scale, and its four strips lie inside the
    // rectangle, as right() and bottom() are its last pixels.
    m_painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), b);
    m_painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), b);
    m_painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), b);
    m_painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), b);
}

void CQtDC::DoInvertRect(const CRect& rect) {
    if (!Prepare())
        return;
    // Has to follow Prepare, which sets the mode of the current raster operation. Inverting takes
    // no account of the source, so the black below does not matter, and a second call restores the
    // pixels.
    m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    m_painter.fillRect(DeviceRect(rect), Qt::black);
}

void CQtDC::DoDrawFocusRect(const CRect& rect) {
    if (!Prepare())
        return;
    const QRect r = DeviceRect(rect);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // Every other pixel of the frame inverted: drawing it twice leaves nothing.
    m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    m_painter.setPen(Qt::black);
    // A pixel inverted twice would be lost, so the sides start two below the top and stop before
    // the bottom, and a frame one pixel high or wide skips its second edge. A 5 by 5 frame at (0,
    // 0) gets x 0, 2, 4 at top and bottom and y 2 at both sides.
    for (int x = r.left(); x <= r.right(); x += 2) {
        m_painter.drawPoint(x, r.top());
        if (r.bottom() != r.top())
            m_painter.drawPoint(x, r.bottom());
    }
    for (int y = r.top() + 2; y < r.bottom(); y += 2) {
        m_painter.drawPoint(r.left(), y);
        if (r.right() != r.left())
            m_painter.drawPoint(r.right(), y);
    }
}

// Finds the entry for the current font, scale and device, or makes it. The reference is for use at
// once: making another font may clear the cache it points into.
CQtDC::CachedFont& CQtDC::CurrentFont() const {
    const CFont& font = GetCurrentFont();
    LOGFONT lf;
    if (font.IsCreated())
        lf = font.GetLog();
    if (lf.lfFaceName.empty())
        lf.lfFaceName = "Arial";
    // DoTextOut turns the text with the painter's transform, so a font used at several angles
    // shares one entry.
    lf.lfEscapement = lf.lfOrientation = 0;
    const double scale = HeightScale();
    const QPaintDevice* device = m_painter.device();
    auto matches = [&](const CachedFont& f) { return f.scale == scale && f.device == device && f.logFont == lf; };
    if (m_lastFont < m_fonts.size() && matches(m_fonts[m_lastFont]))
        return m_fonts[m_lastFont];
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        if (matches(m_fonts[i])) {
            m_lastFont = i;
            return m_fonts[i];
        }
    // A drawing uses a handful of fonts; a zoom sweep must not grow the cache without end.
    if (m_fonts.size() >= 32)
        m_fonts.clear();
    QFont made = MakeQFont(lf, scale);
    // The metrics belong to the device: a printer's resolution is not the screen's.
    QFontMetrics metrics = device != nullptr ? QFontMetrics(made, device) : QFontMetrics(made);
    m_fonts.push_back({lf, scale, device, made, metrics, {}, {}, {}, {}});
    m_lastFont = m_fonts.size() - 1;
    return m_fonts.back();
}

// Paints from back to front: the opaque rectangle, the box behind the text, then the text. Both
// ETO_ options work on the upright rectangle, so they come before the rotation.
void CQtDC::DoTextOut(CPoint at, UINT align, UINT options, const CRect* rect, std::string_view text,
                      const int* dx) {
    if (!Prepare(false))
        return;
    CachedFont& cached = CurrentFont();
    const QFontMetrics& fm = cached.metrics;
    if (rect != nullptr && (options & ETO_OPAQUE) != 0)
        m_painter.fillRect(DeviceRect(*rect), ToColor(GetBkColor()));
    if (rect != nullptr && (options & ETO_CLIPPED) != 0) {
        const QRect clip = DeviceRect(*rect);
        // This narrows the painter's clip behind SetClip's back, so the remembered clip must be
        // forgotten; otherwise later drawing could stay confined to this rectangle.
        m_painter.setClipRect(clip, m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        ForgetClip();
    }
    // The text's width only places it when it is not left-aligned and fills behind it when opaque;
    // measuring it for nothing cost a second shaping of every line drawn.
    const bool needsWidth = (align & TA_HORIZONTAL_MASK) != TA_LEFT || GetBkMode() == OPAQUE;
    QRect box = DeviceRect(TextBox(at, align, needsWidth ? text : std::string_view()));
    // Escapement turns the text counterclockwise about its reference point, in tenths of a degree;
    // the alignment places it within the turned frame.
    const LONG escapement = GetCurrentFont().IsCreated() ? GetCurrentFont().GetLog().lfEscapement % 3600 : 0;
    const QPoint origin = Device(at);
    // The painter's transform alone changes: saving its whole state cost as much as the text.
    const QTransform transform = m_painter.worldTransform();
    if (escapement != 0) {
        m_painter.translate(origin);
        // Qt's positive angles turn clockwise, hence the minus: an escapement of 900 rotates by
        // -90 degrees and the text runs upwards. The reference point is now (0, 0), so the box is
        // moved to match.
        m_painter.rotate(-escapement / 10.0);
        box.translate(-origin);
    }
    if (GetBkMode() == OPAQUE)
        m_painter.fillRect(box, ToColor(GetBkColor()));
    m_painter.setFont(cached.font);
    m_painter.setPen(ToColor(GetTextColor()));
    const int baseline = box.top() + fm.ascent();
    if (dx == nullptr) {
        // The layout is placed by its top and drawText by the baseline, so the line's ascent is
        // taken off: a baseline of 40 with an ascent of 12 starts at 28.
        if (const QTextLayout* layout = LayoutOf(cached, text))
            layout->draw(&m_painter, QPointF(box.left(), baseline - layout->lineAt(0).ascent()));
        else
            m_painter.drawText(QPoint(box.left(), baseline), ToQt(text));
    } else {
        // dx holds logical advances and needs one for every character of the converted text. Their
        // sum is mapped from the start, not step by step, so that rounding does not add up along
        // the line.
        const QString qtext = ToQt(text);
        long long x = 0;
        for (qsizetype i = 0; i < qtext.size(); ++i) {
            const QPoint p = Device(CPoint(LONG(at.x + x), at.y));
            m_painter.drawText(QPoint(box.left() + (p.x() - origin.x()), baseline), QString(qtext[i]));
            x += dx[i];
        }
    }
    if (escapement != 0)
        m_painter.setWorldTransform(transform);
}

// Returns the text laid out in one line and kept in the font's entry, or null, on which DoTextOut
// falls back to drawText. The cache owns the layout, and a later call may clear it, so the pointer
// is for use at once.
const QTextLayout* CQtDC::LayoutOf(CachedFont& cached, std::string_view text) {
    constexpr std::size_t kLongestKept = 256;
    constexpr std::size_t kMostKept = 4096;
    // Underline and strike-out are placed otherwise by a laid-out text.
    if (text.empty() || text.size() > kLongestKept || cached.font.underline() || cached.font.strikeOut() ||
        m_painter.layoutDirection() != Qt::LeftToRight)
        return nullptr;
    if (const auto known = cached.layouts.find(text); known != cached.layouts.end())
        return known->second.get();
    if (cached.layouts.size() >= kMostKept)
        cached.layouts.clear();
    auto layout = std::make_shared<QTextLayout>(ToQt(text), cached.font, m_painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    // NoWrap and this great width leave the text in the one line created; if there is no line, the
    // layout is given up below.
    if (line.isValid())
        line.setLineWidth(1e6);
    layout->endLayout();
    if (layout->lineCount() != 1)
        return nullptr;
    return cached.layouts.emplace(std::string(text), std::move(layout)).first->second.get();
}

void CQtDC::FillPolygonPath(const QPainterPath& path, bool fill, bool stroke) {
    m_painter.setPen(stroke ? MakePen() : QPen(Qt::NoPen));
    m_painter.setBrush(fill ? MakeBrush(GetCurrentBrush()) : QBrush(Qt::NoBrush));
    m_painter.drawPath(path);
}

// The other path calls need no painting. The figures are mapped to pixels here, so the mapping,
// pen and brush that count are those in force when the path is painted.
void CQtDC::OnPath(PathCall call) {
    if (call != PathCall::Stroke && call != PathCall::Fill && call != PathCall::StrokeAndFill)
        return;
    if (!Prepare())
        return;
    QPainterPath path;
    path.setFillRule(GetPolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    for (const CPathFigure& figure : GetPath().Figures()) {
        path.moveTo(Device(figure.start));
        for (const CPathSegment& s : figure.segments) {
            if (s.bezier)
                path.cubicTo(Device(s.control1), Device(s.control2), Device(s.end));
            else
                path.lineTo(Device(s.end));
        }
        if (figure.closed)
            path.closeSubpath();
    }
    FillPolygonPath(path, call != PathCall::Stroke, call != PathCall::Fill);
}

int CQtDC::DoStartDoc(const DOCINFO& info) {
    if (m_printer == nullptr)
        return SP_ERROR;
    m_printer->setDocName(ToQt(info.lpszDocName));
    if (!info.lpszOutput.empty())
        m_printer->setOutputFileName(ToQt(info.lpszOutput));
    m_pages = 0;
    return 1;
}

// The first page comes with begin, so newPage is needed from the second on: three pages take one
// begin and two newPage calls.
int CQtDC::DoStartPage() {
    if (m_printer == nullptr)
        return SP_ERROR;
    if (!m_painter.isActive()) {
        if (!m_painter.begin(m_printer))
            return SP_ERROR;
    } else if (!m_printer->newPage()) {
        return SP_ERROR;
    }
    ForgetClip();
    ++m_pages;
    return 1;
}

// Nothing is left to finish here: the next DoStartPage moves to a new page, so the document does
// not end with an empty one.
int CQtDC::DoEndPage() {
    return m_printer != nullptr && m_painter.isActive() ? 1 : SP_ERROR;
}

int CQtDC::DoEndDoc() {
    if (m_printer == nullptr)
        return SP_ERROR;
    if (m_painter.isActive())
        m_painter.end();
    return 1;
}

void CQtDC::DoAbortDoc() {
    if (m_printer != nullptr) {
        // The abort comes before end, since ending the painter completes the print job.
        m_printer->abort();
        if (m_painter.isActive())
            m_painter.end();
    }
}

CSize CQtDC::DoGetTextExtent(std::string_view text) const {
    CachedFont& cached = CurrentFont();
    CSize size(PixelWidth(cached, text), cached.metrics.height());
    size = GetMapping().DPtoLP(size);
    return CSize(std::abs(size.cx), std::abs(size.cy));
}

// Widths are kept in device pixels, which hold within one font entry because its scale and device
// are fixed; the caller maps them to logical units.
int CQtDC::PixelWidth(CachedFont& cached, std::string_view text) const {
    // Labels and names are short; a long cell text is measured as it stands.
    constexpr std::size_t kLongestKept = 256;
    constexpr std::size_t kMostKept = 8192;
    if (text.size() > kLongestKept)
        return cached.metrics.horizontalAdvance(ToQt(text));
    if (const auto known = cached.widths.find(text); known != cached.widths.end())
        return known->second;
    if (cached.widths.size() >= kMostKept)
        cached.widths.clear();
    const int width = cached.metrics.horizontalAdvance(ToQt(text));
    cached.widths.emplace(std::string(text), width);
    return width;
}

// extents[i] is the width of the first i + 1 characters. The running sum stays in pixels and is
// mapped anew each time, so that rounding does not add up: advances of 7, 5 and 6 give 7, 12 and
// 18 pixels before mapping.
std::vector<LONG> CQtDC::DoGetPartialExtents(std::string_view text) const {
    // The characters' own advances, which the font engine keeps: shaping a long text once per
    // prefix is what this is for avoiding.
    CachedFont& cached = CurrentFont();
    if (cached.advances.empty())
        cached.advances.assign(256, -1);
    std::vector<LONG> extents(text.size());
    long long pixels = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The table has one place per byte value, -1 until measured. The cast is needed because a
        // plain char may be negative for codes above 127.
        int& advance = cached.advances[static_cast<unsigned char>(text[i])];
        if (advance < 0) {
            const QString character = ToQt(text.substr(i, 1));
            advance = character.size() == 1 ? cached.metrics.horizontalAdvance(character[0])
                                            : cached.metrics.horizontalAdvance(character);
        }
        pixels += advance;
        extents[i] = std::abs(GetMapping().DPtoLP(CSize(LONG(pixels), 0)).cx);
    }
    return extents;
}

void CQtDC::DoGetTextMetrics(TEXTMETRIC& tm) const {
    CachedFont& cached = CurrentFont();
    const QFont& font = cached.font;
    CachedFont::PixelMetrics& px = cached.pixels;
    // The font is asked for its figures once per entry; they are kept in pixels and mapped at each
    // call.
    if (!px.known) {
        const QFontMetrics& fm = cached.metrics;
        px = {true, fm.ascent(), fm.descent(), fm.leading(), fm.averageCharWidth(), fm.maxWidth()};
    }
    auto logical = [this](int pixels) { return std::abs(GetMapping().DPtoLP(CSize(0, pixels)).cy); };
    tm = TEXTMETRIC();
    tm.tmAscent = logical(px.ascent);
    tm.tmDescent = logical(px.descent);
    // Summed after mapping, so that the height is exactly ascent plus descent whatever the
    // rounding. At scale 1 an ascent of 15, a descent of 4 and a pixel size of 16 give a height of
    // 19 and an internal leading of 3.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, int(tm.tmHeight - logical(font.pixelSize())));
    tm.tmExternalLeading = logical(std::max(0, px.leading));
    tm.tmAveCharWidth = std::abs(GetMapping().DPtoLP(CSize(px.averageCharWidth, 0)).cx);
    tm.tmMaxCharWidth = std::abs(GetMapping().DPtoLP(CSize(px.maxWidth, 0)).cx);
    tm.tmWeight = LONG(font.weight());
    tm.tmItalic = font.italic() ? 1 : 0;
    tm.tmUnderlined = font.underline() ? 1 : 0;
    tm.tmStruckOut = font.strikeOut() ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    // TMPF_FIXED_PITCH means the reverse of its name: when set, it marks a font of variable pitch.
    tm.tmPitchAndFamily = BYTE((font.fixedPitch() ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE | FF_SWISS);
    tm.tmCharSet = EASTEUROPE_CHARSET;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = GetDeviceCaps(LOGPIXELSY);
}
