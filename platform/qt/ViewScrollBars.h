#pragma once
// Scroll bars a view lays along its right and bottom edges. The view owns the scrolling: a line or
// page step, or the thumb dragged to a position, is handed to the view as a code, and the bar shows
// only the range and position the view sets.

#include "platform/core/Types.h"

#include <QRect>

#include <functional>

class QScrollBar;
class QWidget;

class CViewScrollBars {
public:
    enum Bar : int { kHorz = 0, kVert = 1 };
    enum Code : UINT { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbTrack = 5 };
    using Handler = std::function<void(Bar bar, Code code, int position)>;

    CViewScrollBars(QWidget* view, Handler handler);

    // Along the view's edges; call when the view's size changes.
    void Layout();
    // The view's area that the bars leave free, in its own pixels.
    QRect ClientRect() const;

    void SetRange(Bar bar, int minimum, int maximum);
    void SetPos(Bar bar, int position);
    int GetPos(Bar bar) const;
    int GetMin(Bar bar) const;
    int GetMax(Bar bar) const;
    QScrollBar* Get(Bar bar) const { return bar == kVert ? m_vert : m_horz; }

private:
    QWidget* m_view;
    QScrollBar* m_horz;
    QScrollBar* m_vert;
    Handler m_handler;

    void Connect(Bar bar);
};
