/*
 * Finds the icon for a command name: a registered picture comes first, then a drawn tile for names
 * starting with "tile:", and otherwise an empty icon. The registry keeps only views of the picture
 * data, so that data must stay alive as long as icons are requested.
 */
#include "platform/qt/CommandIcons.h"

#include "platform/qt/SvgPicture.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <map>

namespace {

std::map<std::string, std::string_view>& Pictures() {
    // Created on first use, so registering works even during static initialisation.
    static std::map<std::string, std::string_view> pictures;
    return pictures;
}

// A small labelled tile for commands without a picture of their own.
QPixmap Tile(const QString& label) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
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

void RegisterIconPictures(const std::pair<const char*, std::string_view>* pictures, std::size_t count) {
    // A name registered again takes the newer picture.
    for (std::size_t i = 0; i < count; ++i)
        Pictures()[pictures[i].first] = pictures[i].second;
}

std::string_view IconPicture(const std::string& name) {
    // Uses find because operator[] would add an entry for each unknown name.
    const auto it = Pictures().find(name);
    return it != Pictures().end() ? it->second : std::string_view();
}

QIcon CommandIcon(const std::string& name) {
    if (const std::string_view picture = IconPicture(name); !picture.empty())
        return SvgPictureIcon(picture);
    // "tile:AB": a tile labelled AB.
    if (name.rfind("tile:", 0) == 0)
        return QIcon(Tile(QString::fromStdString(name.substr(5))));
    return {};
}
