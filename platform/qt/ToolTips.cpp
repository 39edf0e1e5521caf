/*
 * Converts model text to Unicode and shows it as a tooltip at the event's screen position.
 */
#include "platform/qt/ToolTips.h"

#include "platform/qt/TextCodec.h"

#include <QHelpEvent>
#include <QToolTip>

void ShowTip(const QHelpEvent* event, const std::string& tip, QWidget* widget) {
    if (tip.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), ToQt(tip), widget);
}
