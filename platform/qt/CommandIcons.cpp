#include "platform/qt/CommandIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

QPixmap Canvas() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap Page() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
    p.drawPolyline(QPolygon({QPoint(10, 1), QPoint(10, 4), QPoint(13, 4)}));
    return pixmap;
}

QPixmap Folder() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setPen(QColor(120, 80, 0));
    p.setBrush(QColor(240, 200, 80));
    p.drawPolygon(
        QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 5), QPoint(14, 5), QPoint(14, 13), QPoint(1, 13)}));
    p.setBrush(QColor(250, 220, 120));
    p.drawPolygon(QPolygon({QPoint(1, 13), QPoint(3, 7), QPoint(15, 7), QPoint(14, 13)}));
    return pixmap;
}

QPixmap Disk() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setPen(QColor(20, 40, 90));
    p.setBrush(QColor(60, 100, 180));
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(3, 9, 9, 5);
    return pixmap;
}

} // namespace

QIcon CommandIcon(const std::string& name) {
    if (name == "new")
        return QIcon(Page());
    if (name == "open")
        return QIcon(Folder());
    if (name == "save")
        return QIcon(Disk());
    return {};
}
