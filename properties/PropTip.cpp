/*
 * Shows a cell's full text in a small window over the cell when the cell is too narrow for it.
 * Text, margins and font have to be set before Show, which measures with them: NeedsMoreThan
 * decides, PopupRect sizes the window and Popup displays it. The tip takes no focus, hides when
 * the mouse leaves it and passes clicks on to its owner, so the cell beneath can still be clicked.
 */
#include "properties/PropTip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {
// Room for the border and a little air right of the text.
constexpr int kRightAir = 5;
} // namespace

CPropTip::CPropTip(QWidget* owner)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      m_pOwner(owner), m_font(QApplication::font()) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setGeometry(0, 0, 10, 10);
}

void CPropTip::SetText(const QString& text) {
    m_text = text;
    update();
}

void CPropTip::SetMargins(int horizontal, int vertical) {
    m_nMarginX = horizontal;
    m_nMarginY = vertical;
}

void CPropTip::SetTipFont(const QFont& font) {
    m_font = font;
}

QSize CPropTip::TextSize() const {
    const QFontMetrics metrics(m_font);
    int width = 0;
    // An empty text splits into one empty line, so the height is one line, not zero.
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return QSize(width, metrics.height() * int(lines.size()));
}

bool CPropTip::NeedsMoreThan(const QRect& cell) const {
    // In the cell's own right-exclusive terms: the right edge the text needs.
    return cell.left() + TextSize().width() + m_nMarginX + kRightAir > cell.left() + cell.width();
}

QRect CPropTip::PopupRect(QRect cell, int screenWidth) const {
    // Right edges are exclusive here, as the cell's width counts them.
    const QSize text = TextSize();
    const int needed = text.width() + m_nMarginX + kRightAir;
    int left = cell.left();
    int right = std::max(left + cell.width(), left + needed);
    // A cell at 900, 100 wide, with 200 needed ends at 1100; on a screen 1024 wide the tip moves
    // left by 76 to 824.
    if (right > screenWidth) {
        left -= right - screenWidth;
        right = left + needed;
    }
    int height = cell.height();
    // Two lines of 15 in a cell 18 high give 30 plus both vertical margins; a cell high enough for
    // the text keeps its own height.
    if (height < text.height())
        height = text.height() + 2 * m_nMarginY;
    return QRect(left, cell.top(), right - left, height);
}

void CPropTip::Popup(const QRect& cell) {
    const QScreen* screen = m_pOwner != nullptr ? m_pOwner->screen() : QApplication::primaryScreen();
    // QRect::right() is the last pixel inside, so 1 is added for the exclusive edge PopupRect
    // expects.
    const int screenWidth = screen != nullptr ? screen->geometry().right() + 1 : cell.right() + 1;
    setGeometry(PopupRect(cell, screenWidth));
    show();
    update();
}

void CPropTip::Show(const QRect& cell) {
    if (NeedsMoreThan(cell))
        Popup(cell);
    else
        Hide();
}

void CPropTip::Hide() {
    if (isVisible())
        hide();
}

void CPropTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(m_font);
    const QFontMetrics metrics(m_font);
    int y = m_nMarginY;
    for (const QString& line : m_text.split(QLatin1Char('\n'))) {
        // drawText takes the baseline, hence the ascent.
        painter.drawText(QPoint(m_nMarginX, y + metrics.ascent()), line);
        y += metrics.height();
    }
}

void CPropTip::ForwardClick(QMouseEvent* event, bool doubleClick) {
    Hide();
    if (m_pOwner == nullptr)
        return;
    const QPointF global = event->globalPosition();
    const QPointF local = m_pOwner->mapFromGlobal(global);
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent forwarded(type, local, global, event->button(), buttons, event->modifiers());
        QApplication::sendEvent(m_pOwner, &forwarded);
    };
    if (doubleClick) {
        send(QEvent::MouseButtonDblClick, event->buttons());
        return;
    }
    // The owner gets the whole click at once, the release with no button held.
    send(QEvent::MouseButtonPress, event->buttons());
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

void CPropTip::mousePressEvent(QMouseEvent* event) {
    ForwardClick(event, false);
}

void CPropTip::mouseDoubleClickEvent(QMouseEvent* event) {
    ForwardClick(event, true);
}

void CPropTip::leaveEvent(QEvent*) {
    Hide();
}
