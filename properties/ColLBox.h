#pragma once
// A list box with a column divider that the user drags. Its lines are two columns, split at the
// first tab: the first drawn from the left edge, the second from the divider. The lists of the
// "Name lists" panel derive from it.

#include "platform/core/Types.h"

#include <QListWidget>

class CColLBox : public QListWidget {
    Q_OBJECT
public:
    explicit CColLBox(QWidget* parent = nullptr);

    // TRUE when the divider can be dragged and x lies less than 3 pixels from it.
    BOOL HitDivider(int x, int y) const;
    int DividerPercent() const { return m_nDividerPercent; }
    // Kept between 5 and 95.
    void SetDividerPercent(int percent);
    int DividerX() const;
    void SetDividerDraggable(bool draggable) { m_bDraggable = draggable; }
    bool IsDragging() const { return m_bDragging; }

signals:
    void dividerMoved(int percent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_nDividerPercent = 60;
    bool m_bDraggable = true;
    bool m_bDragging = false;
    bool m_bOverDivider = false;
};

// The divider percent for a mouse at x over a client of that width: clamped to 5..95.
int DividerPercentAt(int x, int clientWidth);
