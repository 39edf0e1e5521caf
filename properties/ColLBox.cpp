/*
 * Paints each list line as two columns and lets the user drag the boundary between them. The
 * boundary is stored as a percentage, so it moves in proportion when the list is resized; painting
 * and hit testing both derive its pixel position from DividerX. A drag runs from press to release
 * with the mouse grabbed, and its events bypass the base list, leaving the selection alone.
 */
#include "properties/ColLBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Draws a line's two columns, split at the first tab, the second at the list's divider.
class CColumnDelegate : public QStyledItemDelegate {
public:
    explicit CColumnDelegate(CColLBox* list) : QStyledItemDelegate(list), m_pList(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem first = option;
        initStyleOption(&first, index);
        const QString text = first.text;
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        const int divider = m_pList->DividerX();
        first.text = tab < 0 ? text : text.left(tab);
        QStyleOptionViewItem whole = first;
        whole.text.clear();
        // The base paint fills its option from the index again; the invalid index keeps the text
        // empty, where the real one would draw the whole line under the columns.
        QStyledItemDelegate::paint(painter, whole, QModelIndex()); // background and focus
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->save();
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        QRect left = option.rect.adjusted(2, 0, 0, 0);
        // Leaves a gap around the divider: at 120, the first column ends at 118 and the second
        // starts at 123.
        left.setRight(divider - 2);
        painter->drawText(left, Qt::AlignVCenter | Qt::TextSingleLine, first.text);
        if (tab >= 0) {
            QRect right = option.rect;
            right.setLeft(divider + 3);
            painter->drawText(right, Qt::AlignVCenter | Qt::TextSingleLine, text.mid(tab + 1));
        }
        painter->restore();
    }

private:
    CColLBox* m_pList;
};

} // namespace

int DividerPercentAt(int x, int clientWidth) {
    // Avoids dividing by zero before the list has a width.
    if (clientWidth <= 0)
        return 50;
    return std::clamp(100 * x / clientWidth, 5, 95);
}

CColLBox::CColLBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new CColumnDelegate(this));
    // Moves must arrive with no button held, or the cursor would not change over the divider.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

int CColLBox::DividerX() const {
    return viewport()->width() * m_nDividerPercent / 100;
}

void CColLBox::SetDividerPercent(int percent) {
    m_nDividerPercent = std::clamp(percent, 5, 95);
    viewport()->update();
    // Emitted even when the value is unchanged, so a connected slot must not call back into the
    // same list.
    emit dividerMoved(m_nDividerPercent);
}

BOOL CColLBox::HitDivider(int x, int) const {
    return m_bDraggable && std::abs(x - DividerX()) < 3 ? TRUE : FALSE;
}

void CColLBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && HitDivider(event->position().toPoint().x(), 0)) {
        m_bDragging = true;
        viewport()->grabMouse();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void CColLBox::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (m_bDragging) {
        SetDividerPercent(DividerPercentAt(x, viewport()->width()));
        viewport()->repaint();
        return;
    }
    m_bOverDivider = HitDivider(x, 0) != FALSE;
    viewport()->setCursor(m_bOverDivider ? Qt::SplitHCursor : Qt::ArrowCursor);
    QListWidget::mouseMoveEvent(event);
}

void CColLBox::mouseReleaseEvent(QMouseEvent* event) {
    if (m_bDragging) {
        // Any button's release ends the drag and frees the grab taken on press.
        m_bDragging = false;
        viewport()->releaseMouse();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}
