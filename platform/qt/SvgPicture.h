#pragma once
// Paints the plain SVG pictures the program carries (its icons): rect, circle, ellipse, line,
// polyline, polygon and path (M L H V C Z, absolute and relative) in groups, with fill, stroke,
// stroke-width, the line caps and joins, and opacity. The icons are drawn for it, so it needs no
// SVG module and no icon theme; anything else in a file is left out.

#include <QIcon>
#include <QRectF>

#include <string_view>

class QPainter;

// Paints the picture's view box scaled into the target rectangle.
void PaintSvgPicture(QPainter& painter, std::string_view svg, const QRectF& target);
// The picture as an icon of any size, drawn when shown; the text must live as long as the icon.
QIcon SvgPictureIcon(std::string_view svg);
