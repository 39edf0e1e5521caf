#pragma once
// The fill colours of the diagrams that the user chooses ("FColor", "FColorSel", "LColor" and
// "LColorSel" in the settings). The application sets them at start-up, before anything is drawn;
// they are read and written on the user-interface thread only.

#include "platform/gdi/Colors.h"

struct CDiagramColors {
    COLORREF field = RGB(120, 200, 170);         // state nodes and machine boxes
    COLORREF fieldSelected = RGB(150, 230, 200); // the current one
    COLORREF label = RGB(255, 255, 220);         // the machine diagram's labels
    COLORREF labelSelected = RGB(250, 240, 240);
};

const CDiagramColors& GetDiagramColors();
void SetDiagramColors(const CDiagramColors& colors);
