/*
 * Turns the user's actions on two scroll bars into codes for the view's handler and takes ranges
 * and positions back. Each action is first undone on the bar; the handler then scrolls and reports
 * the position reached through SetPos. The setters block the bar's signals while they change it.
 */
#include "platform/qt/ViewScrollBars.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWidget>

CViewScrollBars::CViewScrollBars(QWidget* view, Handler handler)
    : m_view(view), m_horz(new QScrollBar(Qt::Horizontal, view)), m_vert(new QScrollBar(Qt::Vertical, view)),
      m_handler(std::move(handler)) {
    for (QScrollBar* bar : {m_horz, m_vert}) {
        bar->setSingleStep(1);
        bar->setPageStep(5);
        bar->setFocusPolicy(Qt::NoFocus);
    }
    Connect(kHorz);
    Connect(kVert);
    Layout();
}

void CViewScrollBars::Connect(Bar which) {
    QScrollBar* bar = Get(which);
    // The slot captures this, so the object must stay at its address while the bars can send
    // actions.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, which, bar](int action) {
        // Qt sends actionTriggered when the slider position has changed but the value has not:
        // target is where the user wants to go, value() is still the old place.
        const int target = bar->sliderPosition();
        // The bar itself moves nowhere: the view scrolls and sets the position it reached.
        const int shown = bar->value();
        bar->setSliderPosition(shown);
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            m_handler(which, kLineUp, 0);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            m_handler(which, kLineDown, 0);
            break;
        case QAbstractSlider::SliderPageStepSub:
            m_handler(which, kPageUp, 0);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            m_handler(which, kPageDown, 0);
            break;
        case QAbstractSlider::SliderMove:
            m_handler(which, kThumbTrack, target);
            break;
        default:
            break;
        }
        // After the signal Qt copies the slider position into the value. If the user drags to 14
        // and the view stops at 12, this leaves 12 standing.
        bar->setSliderPosition(bar->value());
    });
}

void CViewScrollBars::Layout() {
    const int sb = m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int w = m_view->width();
    const int h = m_view->height();
    // Both bars stop one bar thickness short of the corner, so they do not overlap there.
    m_vert->setGeometry(w - sb, 0, sb, h - sb);
    m_horz->setGeometry(0, h - sb, w - sb, sb);
}

QRect CViewScrollBars::ClientRect() const {
    const int sb = m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return {0, 0, std::max(m_view->width() - sb, 0), std::max(m_view->height() - sb, 0)};
}

void CViewScrollBars::SetRange(Bar which, int minimum, int maximum) {
    QScrollBar* bar = Get(which);
    const QSignalBlocker block(bar);
    const int position = bar->value();
    // A maximum below the minimum is raised to it, which leaves nothing to scroll.
    bar->setRange(minimum, std::max(minimum, maximum));
    bar->setValue(position);
}

void CViewScrollBars::SetPos(Bar which, int position) {
    QScrollBar* bar = Get(which);
    const QSignalBlocker block(bar);
    bar->setValue(position);
    bar->setSliderPosition(bar->value());
}

int CViewScrollBars::GetPos(Bar which) const {
    return Get(which)->value();
}
int CViewScrollBars::GetMin(Bar which) const {
    return Get(which)->minimum();
}
int CViewScrollBars::GetMax(Bar which) const {
    return Get(which)->maximum();
}
