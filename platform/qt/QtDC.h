#pragma once
// The QPainter back end of the device context: the screen (a widget), raster pictures (QImage) and
// printers (QPrinter). It keeps the device-context rules of the drawing code: right and bottom edges
// are exclusive, a line leaves out its last pixel, text is placed by the text alignment and filled
// behind in opaque mode, and the exclusive-or raster operations work on raster images (the widgets'
// backing store is one).

#include "platform/gdi/DC.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPaintDevice;
class QPrinter;
class QWidget;

// A Qt rectangle as a device-context one: right and bottom exclusive.
inline CRect ToCRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// A physical size as reported, or worked out from pixels and resolution when it is reported as 0.
int MillimetresOf(int pixels, double dpi);
int PhysicalMillimetres(double reportedMm, int pixels, double dpi);
// The device's values; a device that reports no physical size gets it from its resolution.
CDeviceCaps DeviceCapsOf(const QPaintDevice& device, int technology);
// The primary screen's values (the defaults where there is no screen).
CDeviceCaps QueryScreenDeviceCaps();

// The desktop's font family for a face name of the stored files and drawing code: the dialog faces
// ("MS Sans Serif") give the desktop's user-interface font, other names go to fontconfig's matching
// as they stand. The one place where face names meet the desktop's fonts.
QString DesktopFontFamily(const std::string& faceName);
// A logical font made into a Qt font for a device whose pixels are the given height in logical units
// (heightScale: device pixels per logical unit on the y axis).
QFont MakeQFont(const LOGFONT& logFont, double heightScale);
// The logical-font description of a Qt font, its height in logical units.
LOGFONT MakeLogFont(const QFont& font, double heightScale);

class CQtDC : public CDC {
public:
    // Paints on the device from now until the object goes (or EndDoc for a printer).
    CQtDC(QPaintDevice* device, int technology = DT_RASDISPLAY);
    explicit CQtDC(QPrinter* printer);
    ~CQtDC() override;

    QPainter& Painter() { return m_painter; }

protected:
    void OnSelect(const CGdiObject& object) override;
    void OnChange(Change what) override;

    void DoLineTo(CPoint from, CPoint to) override;
    void DoRectangle(const CRect& rect) override;
    void DoRoundRect(const CRect& rect, CSize corner) override;
    void DoEllipse(const CRect& rect) override;
    void DoPolygon(const std::vector<CPoint>& points) override;
    void DoPolyline(const std::vector<CPoint>& points) override;
    void DoPolyBezier(const std::vector<CPoint>& points) override;
    void DoFillRect(const CRect& rect, const CBrush& brush) override;
    void DoFrameRect(const CRect& rect, const CBrush& brush) override;
    void DoInvertRect(const CRect& rect) override;
    void DoDrawFocusRect(const CRect& rect) override;
    void DoTextOut(CPoint at, UINT align, UINT options, const CRect* rect, std::string_view text,
                   const int* dx) override;
    void OnPath(PathCall call) override;
    int DoStartDoc(const DOCINFO& info) override;
    int DoStartPage() override;
    int DoEndPage() override;
    int DoEndDoc() override;
    void DoAbortDoc() override;

    CSize DoGetTextExtent(std::string_view text) const override;
    void DoGetTextMetrics(TEXTMETRIC& metrics) const override;
    std::vector<LONG> DoGetPartialExtents(std::string_view text) const override;

private:
    // Sets clip and (with useRop) the raster operation for the next primitive; false when nothing
    // can be seen.
    bool Prepare(bool useRop = true);
    // Setting the same clip again costs the painter as much as a new one: the last one set is kept.
    void SetClip(const CRect* clip);
    void ForgetClip() { m_clipKnown = false; }
    QPoint Device(CPoint p) const;
    QRect DeviceRect(const CRect& rect) const; // normalised, right and bottom exclusive as a QRect
    QPen MakePen() const;
    QPolygon DevicePolygon(const std::vector<CPoint>& points) const;
    // A line by the device-context rule: its last pixel left out.
    void DrawLine(QPoint a, QPoint b, QPen pen);
    QBrush MakeBrush(const CBrush& brush) const;
    // The selected font made for this device, with its metrics; made once per logical font and
    // scale, since building a font and its metrics costs more than most texts drawn with it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    struct CachedFont {
        LOGFONT logFont; // without escapement: one font serves every angle
        double scale;
        const QPaintDevice* device; // a printer's painter starts with its first page
        QFont font;
        QFontMetrics metrics;
        std::vector<int> advances; // of each 8-bit character, -1 until asked for
        // The metrics in pixels, asked of the font engine once (the average width is worked out
        // anew at each call).
        struct PixelMetrics {
            bool known = false;
            int ascent = 0, descent = 0, leading = 0, averageCharWidth = 0, maxWidth = 0;
        } pixels;
        // Widths of whole texts in pixels: a crowded diagram measures the same label thousands of
        // times, and each measure shapes the text again.
        std::unordered_map<std::string, int, TextHash, std::equal_to<>> widths;
        // The same texts laid out once, since shaping costs more than drawing them.
        std::unordered_map<std::string, std::shared_ptr<QTextLayout>, TextHash, std::equal_to<>> layouts;
    };
    // The text laid out in the font for this device, or null where drawing it as laid out would
    // not give the pixels of a text drawn whole (a decorated font, long texts).
    const QTextLayout* LayoutOf(CachedFont& cached, std::string_view text);
    int PixelWidth(CachedFont& cached, std::string_view text) const;
    CachedFont& CurrentFont() const;
    double HeightScale() const;
    void FillPolygonPath(const QPainterPath& path, bool fill, bool stroke);

    QPainter m_painter;
    mutable std::vector<CachedFont> m_fonts;
    mutable std::size_t m_lastFont = 0;
    bool m_clipKnown = false;
    bool m_clipping = false;
    CRect m_clip;
    QPrinter* m_printer = nullptr;
    int m_pages = 0;
};
