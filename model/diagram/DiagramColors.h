#pragma once
// The fill colours of the diagrams that the user chooses ("FColor" and "FColorSel" in the
// settings). The application sets them at start-up, before anything is drawn; they are read and
// written on the user-interface thread only.

#include "platform/gdi/Colors.h"

struct CDiagramColors {
    COLORREF field = RGB(120, 200, 170);         // state nodes and machine boxes
    COLORREF fieldSelected = RGB(150, 230, 200); // the current one
};

const CDiagramColors& GetDiagramColors();
void SetDiagramColors(const CDiagramColors& colors);
