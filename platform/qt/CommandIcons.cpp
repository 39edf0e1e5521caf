#include "platform/qt/CommandIcons.h"

#include <QFont>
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

QPixmap Scissors() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(64, 64, 64), 1.2));
    p.drawLine(QPointF(5, 1), QPointF(10, 10));
    p.drawLine(QPointF(11, 1), QPointF(6, 10));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(160, 20, 20), 1.5));
    p.drawEllipse(QPointF(5, 12), 2.3, 2.3);
    p.drawEllipse(QPointF(11, 12), 2.3, 2.3);
    return pixmap;
}

QPixmap TwoPages() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 8, 10);
    p.drawRect(6, 4, 8, 10);
    return pixmap;
}

QPixmap Clipboard() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setPen(QColor(90, 60, 20));
    p.setBrush(QColor(200, 150, 80));
    p.drawRect(2, 2, 11, 13);
    p.setBrush(QColor(180, 180, 180));
    p.drawRect(5, 1, 5, 3);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawRect(6, 6, 8, 9);
    return pixmap;
}

QPixmap Printer() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 8, 6);
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(1, 6, 14, 6);
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 8, 5);
    return pixmap;
}

// A small labelled tile for commands without a picture of their own.
QPixmap Tile(const QString& label) {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setPen(QColor(70, 90, 130));
    p.setBrush(QColor(225, 232, 245));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
    QFont font = p.font();
    font.setPixelSize(label.size() > 2 ? 7 : 9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(20, 30, 70));
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, label);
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
    if (name == "cut")
        return QIcon(Scissors());
    if (name == "copy")
        return QIcon(TwoPages());
    if (name == "paste")
        return QIcon(Clipboard());
    if (name == "print")
        return QIcon(Printer());
    // "tile:AB": a tile labelled AB.
    if (name.rfind("tile:", 0) == 0)
        return QIcon(Tile(QString::fromStdString(name.substr(5))));
    return {};
}
