#pragma once
// Tooltips of the views: a model text shown at the help event's place.

#include <string>

class QHelpEvent;
class QWidget;

// Shows tip (8-bit model text) for the help event over widget; an empty tip hides the tooltip.
void ShowTip(const QHelpEvent* event, const std::string& tip, QWidget* widget);
