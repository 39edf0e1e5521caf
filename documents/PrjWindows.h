#pragma once
// What the project needs of the windows that show its machine diagram: the diagram's template, and
// the diagram view's frame placement. The diagram window implements these; without services (no
// windows, as in the driver) the diagram is not shown.

class CDocTemplate;

// A machine diagram view of the project.
class IVfsmDiagramView {
public:
    virtual ~IVfsmDiagramView() = default;
    // Keeps the frame's rectangle in the project and under "SMSDiagram" when it changed.
    virtual void SaveFrameRect() = 0;
};

class IPrjWindowServices {
public:
    virtual ~IPrjWindowServices() = default;
    // The machine diagram's template; null when none.
    virtual CDocTemplate* GetSmsDiagramTemplate() = 0;
};

// The installed services, or null. Not owned.
IPrjWindowServices* PrjWindows();
void SetPrjWindows(IPrjWindowServices* services);
