#pragma once
// The state-transition diagram of one machine: the "Always" box, a node per state and the
// transition arrows, drawn by the diagram objects themselves in diagram units, with the page lines
// of the printer's page, tips under the mouse, and a double click that opens a state's table view.

#include "documents/FsmWindows.h"
#include "platform/gdi/Font.h"
#include "tableeditor/FsmView.h"

#include <string>

class CFsmDoc;
class CTable;

// How the diagram is drawn: on the screen, into a printer page, or into a picture.
struct CDiagramDrawOptions {
    CSize pageSize; // diagram units; cx 0 when no printer is known
    bool printing = false;
    bool picture = false;
    const CFont* font = nullptr; // the diagram font, selected while the objects draw
};

// Draws the machine's diagram (page lines, "Always" box, nodes, the current one highlighted) on a
// device context whose mapping is set.
void DrawDiagram(CDC* pDC, CFsmDoc& doc, const CDiagramDrawOptions& options);
// Sets the diagram view's mapping on the device context from the document's view settings.
void PrepareDiagramMapping(CDC* pDC, const CFsmDoc& doc);
// The tip text at a point in diagram units; empty where nothing is hit.
std::string DiagramTipText(const CFsmDoc& doc, CPoint point);
// The table whose node (or, when onArrow is set, one of whose arrows) lies at the point; the
// "Always" table for its box; null for empty space.
CTable* DiagramTableAt(const CFsmDoc& doc, CPoint point, bool* onArrow);

class CFsmGraphicView : public CFsmView, public IFsmGraphicView {
    Q_OBJECT
public:
    explicit CFsmGraphicView(QWidget* parent = nullptr);
    ~CFsmGraphicView() override;

    int GetViewKind() const override { return 2159; }

    // CFsmView: the diagram has no cell edit of its own.
    BOOL CommitEdit(BOOL) override { return TRUE; }
    BOOL Rebuild(BOOL) override { return TRUE; }
    BOOL GotoPosition(int table, int field, int position) override;

    BOOL SetCurrentTable(CTable* table);
    std::string GetToolTipText();
    // IFsmGraphicView: the frame's rectangle in the MDI area's coordinates into the document.
    void SaveFrameRect() override;

    // From device to diagram units.
    CPoint ToDiagram(QPoint device) const;
    CSize GetPageSize() const { return m_pageSize; }
    bool HasPrinter() const { return m_hasPrinter; }
    // Opens the table view of what lies at the point (diagram units) as a double click does.
    void OpenTableAt(CPoint point, bool keepOpenView);

    void OnDestroy() override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM hint, CObject* pHint) override;
    void OnActivateView(BOOL activate, CView* pActivateView, CView* pDeactiveView) override;
    void OnDraw(CDC* pDC) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::string m_tipText;
    CSize m_pageSize;
    bool m_hasPrinter = false;
    bool m_printing = false;
    bool m_drawingPicture = false;
    bool m_initialised = false;
    CPoint m_lastPoint;
    CFont m_diagramFont;
};
