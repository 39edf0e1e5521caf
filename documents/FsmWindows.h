#pragma once
// What the machine document needs of the windows that show it: its diagram views, its table views
// and their frames, and the application's templates for them. The editors implement these; the
// document finds them among its views by their interfaces. Without window services (no windows, as
// in the builds and the driver) no table view opens.

#include "platform/core/Types.h"

#include <string>

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CTable;
class CView;

// A diagram view of a machine.
class IFsmGraphicView {
public:
    virtual ~IFsmGraphicView() = default;
    // Keeps the frame's window rectangle in the document when it changed.
    virtual void SaveFrameRect() = 0;
    // Marks the table (or its list position) as the one an active table window shows.
    virtual BOOL SetCurrentTable(CTable*) { return FALSE; }
};

// A table view: the table it shows and that table's list position.
class IFsmTableView {
public:
    virtual ~IFsmTableView() = default;
    virtual void SetShownTable(CTable* table, CTable* position) = 0;
    virtual CTable* GetShownTable() const = 0;
};

// A frame of a machine document's views.
class IFsmChildFrame {
public:
    virtual ~IFsmChildFrame() = default;
    virtual CView* GetActiveView() const = 0;
    // The view in the frame's first pane, or null.
    virtual CView* GetFirstPaneView() const = 0;
    // Screen coordinates.
    virtual CRect GetWindowRect() const = 0;
    // To a rectangle in screen coordinates (the frame converts it to its parent's).
    virtual void MoveWindowTo(const CRect& screenRect) = 0;
    virtual void SetWindowText(const std::string& title) = 0;
    // The close request the frame gets from its close box.
    virtual void SendClose() = 0;
};

class IFsmWindowServices {
public:
    virtual ~IFsmWindowServices() = default;
    // The machine template with the diagram view (1) or with the table view (2); null when none.
    virtual CDocTemplate* GetFsmViewTemplate(int which) = 0;
    // A new diagram window for a document opened without one; null when none can be made.
    virtual CFrameWnd* ShowInDiagramWindow(CDocument* pDoc) = 0;
    // The main window's rectangle on the screen.
    virtual CRect GetMainWindowRect() const = 0;
    // A view's window rectangle on the screen.
    virtual CRect GetViewWindowRect(const CView* pView) const = 0;
};

// The installed services, or null. Not owned.
IFsmWindowServices* FsmWindows();
void SetFsmWindows(IFsmWindowServices* services);

// The frame's active view, else the view in its first pane; null when it has none.
CView* GetFrameView(CFrameWnd* pFrame);
