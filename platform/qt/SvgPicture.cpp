/*
 * Reads the SVG text once from start to end and paints each shape as its start tag arrives,
 * without building a tree. A stack of styles mirrors the open elements: a start tag pushes its
 * parent's style changed by its own attributes, and an end tag pops it. Shapes become a
 * QPainterPath, which Draw fills and strokes with the style on top of the stack. The icon engine
 * paints through the same function and keeps the pixmaps it makes in QPixmapCache.
 */
#include "platform/qt/SvgPicture.h"

#include <QColor>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QXmlStreamReader>

#include <vector>

namespace {

struct Style {
    QString fill = QStringLiteral("black");
    QString stroke = QStringLiteral("none");
    double strokeWidth = 1.0;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    double opacity = 1.0;
};

// Copies the parent's style and replaces what the element itself sets. Opacity is multiplied
// instead: a shape of 0.5 inside a group of 0.5 is drawn at 0.25. It acts on each shape
// separately, so overlapping shapes of a faint group show through one another.
Style Inherit(const Style& parent, const QXmlStreamAttributes& a) {
    Style s = parent;
    if (a.hasAttribute(QStringLiteral("fill")))
        s.fill = a.value(QStringLiteral("fill")).toString();
    if (a.hasAttribute(QStringLiteral("stroke")))
        s.stroke = a.value(QStringLiteral("stroke")).toString();
    if (a.hasAttribute(QStringLiteral("stroke-width")))
        s.strokeWidth = a.value(QStringLiteral("stroke-width")).toDouble();
    const QString cap = a.value(QStringLiteral("stroke-linecap")).toString();
    if (cap == QLatin1String("round"))
        s.cap = Qt::RoundCap;
    else if (cap == QLatin1String("square"))
        s.cap = Qt::SquareCap;
    const QString join = a.value(QStringLiteral("stroke-linejoin")).toString();
    if (join == QLatin1String("round"))
        s.join = Qt::RoundJoin;
    else if (join == QLatin1String("bevel"))
        s.join = Qt::BevelJoin;
    if (a.hasAttribute(QStringLiteral("opacity")))
        s.opacity *= a.value(QStringLiteral("opacity")).toDouble();
    return s;
}

double Number(const QXmlStreamAttributes& a, const char* name) {
    return a.value(QLatin1String(name)).toDouble();
}

// The numbers of a points list or path data, in order.
class CNumberReader {
public:
    explicit CNumberReader(const QString& text) : m_text(text) {}
    // The coordinate loops end on this test, at a command letter or at the end of the text.
    bool AtNumber() {
        SkipSeparators();
        if (m_at >= m_text.size())
            return false;
        const QChar c = m_text[m_at];
        return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.');
    }
    // Reads an optional sign, then digits with at most one dot. A second dot or a new sign starts
    // the next number, so "1.5.5-2" gives 1.5, 0.5 and -2 without separators. Where no digit is
    // found the result is 0.
    double Next() {
        SkipSeparators();
        const qsizetype start = m_at;
        if (m_at < m_text.size() && (m_text[m_at] == QLatin1Char('-') || m_text[m_at] == QLatin1Char('+')))
            ++m_at;
        bool dot = false;
        while (m_at < m_text.size() && (m_text[m_at].isDigit() || (!dot && m_text[m_at] == QLatin1Char('.')))) {
            dot = dot || m_text[m_at] == QLatin1Char('.');
            ++m_at;
        }
        return m_text.mid(start, m_at - start).toDouble();
    }
    // The next command letter, or 0 at the end.
    QChar Command() {
        SkipSeparators();
        return m_at < m_text.size() ? m_text[m_at++] : QChar();
    }

private:
    void SkipSeparators() {
        while (m_at < m_text.size() && (m_text[m_at].isSpace() || m_text[m_at] == QLatin1Char(',')))
            ++m_at;
    }
    // A reference, not a copy: the string given to the constructor must outlive the reader.
    const QString& m_text;
    qsizetype m_at = 0;
};

QPolygonF Points(const QString& text) {
    QPolygonF points;
    CNumberReader numbers(text);
    while (numbers.AtNumber()) {
        // x is read in a statement of its own because C++ does not fix the order in which
        // arguments are evaluated; two Next() calls in one argument list could swap x and y.
        const double x = numbers.Next();
        points << QPointF(x, numbers.Next());
    }
    return points;
}

QPainterPath PathData(const QString& d) {
    QPainterPath path;
    CNumberReader numbers(d);
    QPointF at;
    // The first point of the current subpath, while "at" is the point reached so far.
    QPointF start;
    for (QChar command = numbers.Command(); !command.isNull(); command = numbers.Command()) {
        const bool relative = command.isLower();
        const QPointF base = relative ? at : QPointF();
        auto point = [&] {
            const double x = numbers.Next();
            return QPointF(x, numbers.Next()) + base;
        };
        switch (command.toUpper().unicode()) {
        case 'M':
            at = start = point();
            path.moveTo(at);
            // Further pairs after M are lines: "M0 0 10 0 10 10" moves once and draws two lines.
            while (numbers.AtNumber())
                path.lineTo(at = point());
            break;
        case 'L':
            while (numbers.AtNumber())
                path.lineTo(at = point());
            break;
        case 'H':
            // One number moves x and keeps y, so "M2 3H8" draws from (2, 3) to (8, 3); V does the
            // same for y.
            while (numbers.AtNumber())
                path.lineTo(at = QPointF(numbers.Next() + (relative ? at.x() : 0), at.y()));
            break;
        case 'V':
            while (numbers.AtNumber())
                path.lineTo(at = QPointF(at.x(), numbers.Next() + (relative ? at.y() : 0)));
            break;
        case 'C':
            while (numbers.AtNumber()) {
                // Both control points are read before the cubicTo call, so that the six numbers
                // are used up in their written order.
                const QPointF c1 = point();
                const QPointF c2 = point();
                path.cubicTo(c1, c2, at = point());
            }
            break;
        case 'Z':
            path.closeSubpath();
            // Closing returns the pen to the subpath's start; without this a following H or V
            // would take its other coordinate from the last point drawn.
            at = start;
            break;
        default:
            return path; // not one of ours: the rest is left out
        }
    }
    return path;
}

// The painter keeps its opacity, brush and pen from one shape to the next, so all three are set
// anew each time. The stroke width is in picture units and grows with the painter's scale.
void Draw(QPainter& painter, const QPainterPath& path, const Style& style, bool fillable) {
    painter.setOpacity(style.opacity);
    const bool fill = fillable && style.fill != QLatin1String("none");
    painter.setBrush(fill ? QBrush(QColor(style.fill)) : QBrush(Qt::NoBrush));
    // A width of 0 must not reach QPen, which would draw it as a line one pixel wide.
    if (style.stroke != QLatin1String("none") && style.strokeWidth > 0)
        painter.setPen(QPen(QColor(style.stroke), style.strokeWidth, Qt::SolidLine, style.cap, style.join));
    else
        painter.setPen(Qt::NoPen);
    painter.drawPath(path);
}

} // namespace

// Save and restore keep the scale, pen, brush and opacity set here from the caller. Malformed text
// makes atEnd() true, so the loop ends and what was painted until then stays.
void PaintSvgPicture(QPainter& painter, std::string_view svg, const QRectF& target) {
    QXmlStreamReader xml(QByteArray(svg.data(), qsizetype(svg.size())));
    std::vector<Style> styles{Style()};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // The first entry is the default style and is kept, so that styles.back() stays valid.
            if (styles.size() > 1)
                styles.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // Pushed even for elements that draw nothing, because each end element pops one; a
        // self-closing tag yields an end element too.
        styles.push_back(Inherit(styles.back(), a));
        const Style& style = styles.back();
        const QStringView name = xml.name();
        QPainterPath path;
        bool fillable = true;
        if (name == QLatin1String("svg")) {
            const QPolygonF box = Points(a.value(QStringLiteral("viewBox")).toString());
            // The four numbers arrive as two points: the box's corner and its size. With "0 0 24
            // 24" and a 48 by 48 target the scale is 2 both ways. The sides are scaled separately,
            // so other proportions stretch the picture. The painter applies the three calls to a
            // point in reverse: corner to origin, scale, then move to the target.
            if (box.size() == 2 && box[1].x() > 0 && box[1].y() > 0) {
                painter.translate(target.topLeft());
                painter.scale(target.width() / box[1].x(), target.height() / box[1].y());
                painter.translate(-box[0]);
            }
            continue;
        } else if (name == QLatin1String("rect")) {
            const double r = Number(a, "rx");
            path.addRoundedRect(QRectF(Number(a, "x"), Number(a, "y"), Number(a, "width"), Number(a, "height")), r, r);
        } else if (name == QLatin1String("circle")) {
            const double r = Number(a, "r");
            path.addEllipse(QPointF(Number(a, "cx"), Number(a, "cy")), r, r);
        } else if (name == QLatin1String("ellipse")) {
            path.addEllipse(QPointF(Number(a, "cx"), Number(a, "cy")), Number(a, "rx"), Number(a, "ry"));
        } else if (name == QLatin1String("line")) {
            path.moveTo(Number(a, "x1"), Number(a, "y1"));
            path.lineTo(Number(a, "x2"), Number(a, "y2"));
            fillable = false;
        } else if (name == QLatin1String("polyline") || name == QLatin1String("polygon")) {
            path.addPolygon(Points(a.value(QStringLiteral("points")).toString()));
            if (name == QLatin1String("polygon"))
                path.closeSubpath();
        } else if (name == QLatin1String("path")) {
            path = PathData(a.value(QStringLiteral("d")).toString());
        } else {
            continue;
        }
        Draw(painter, path, style, fillable);
    }
    painter.restore();
}

namespace {

// Draws the picture when a size is first asked for, so that start-up rasterizes no icon it does
// not show; a disabled one is the picture in grey, half transparent.
class CSvgIconEngine : public QIconEngine {
public:
    explicit CSvgIconEngine(std::string_view svg) : m_svg(svg) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        PaintSvgPicture(*painter, m_svg, rect);
    }
    // The key joins the address of the picture's text with the size and mode; the address can
    // stand for the picture because the text stays in place while the program runs. The cache may
    // drop entries, in which case the pixmap is simply drawn again.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QString key = QStringLiteral("pendral-svg-%1-%2x%3-%4")
                                .arg(quintptr(m_svg.data()))
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode));
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap))
            return pixmap;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is converted and its pixels are
            // changed.
            QPainter painter(&image);
            PaintSvgPicture(painter, m_svg, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        if (mode == QIcon::Disabled) {
            // Plain ARGB is needed here: premultiplied pixels hold colours already darkened by
            // their alpha, and would not allow the new alpha to be set on its own.
            image = image.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    // Brightness 0 to 255 is pressed into 128 to 255: black becomes 128 and white
                    // 128 + 127 = 255. An opaque pixel's alpha goes from 255 to 127.
                    const int grey = 128 + qGray(line[x]) / 2;
                    line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
                }
            }
        }
        pixmap = QPixmap::fromImage(image);
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // Window managers take a window's icon at the sizes an icon says it has.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }
    // The copy views the same text and so finds the same cached pixmaps.
    QIconEngine* clone() const override { return new CSvgIconEngine(m_svg); }

private:
    std::string_view m_svg; // lives as long as the program
};

} // namespace

// QIcon takes ownership of the engine and deletes it.
QIcon SvgPictureIcon(std::string_view svg) {
    return QIcon(new CSvgIconEngine(svg));
}
