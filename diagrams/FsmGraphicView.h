#pragma once
// The state-transition diagram of one machine: the "Always" box, a node per state and the
// transition arrows, drawn by the diagram objects themselves in diagram units, with the page lines
// of the printer's page, tips under the mouse, and a double click that opens a state's table view.
// The diagram is edited with the mouse (FsmGraphicEdit.cpp: selecting, dragging nodes, the box and
// arrows' middle points, drawing transitions with the right button) and zoomed and scrolled
// (FsmGraphicZoom.cpp).

#include "documents/FsmWindows.h"
#include "machineview/FsmView.h"
#include "platform/core/CommandIds.h"
#include "platform/gdi/Font.h"
#include "platform/qt/ViewScrollBars.h"
#include "print/PrintDialogs.h"
#include "print/PrinterCore.h"

#include <QImage>

#include <string>

class CFsmDoc;
class CFsmGraphicObjectState;
class CFsmPrintPageView;
class QKeyEvent;
class CTable;

// Message ids of the diagram view.
enum : UINT {
    IDS_STATE_INDEX_HEADING = 164,
    IDS_ASK_DELETE_TRANSITION = 160,
    IDS_STATE_NOT_DELETABLE = 161,
};

// How the diagram is drawn: on the screen, into a printer page, or into a picture.
struct CDiagramDrawOptions {
    CSize pageSize; // diagram units; cx 0 when no printer is known
    bool printing = false;
    bool picture = false;
    const CFont* font = nullptr; // the diagram font, selected while the objects draw
    // The part of the device a paint covers (device units); null: all the context shows.
    const CRect* paintArea = nullptr;
};

// Draws the machine's diagram (page lines, "Always" box, nodes, the current one highlighted) on a
// device context whose mapping is set.
void DrawDiagram(CDC* pDC, CFsmDoc& doc, const CDiagramDrawOptions& options);
// The page lines over a diagram: columns × rows pages of the grid's step from the origin, dotted in
// light blue, each numbered in its corner when asked.
void DrawPageLines(CDC* pDC, CPoint origin, const CPageGrid& grid, int columns, int rows, bool numbered);
// Sets the diagram view's mapping on the device context from the document's view settings.
void PrepareDiagramMapping(CDC* pDC, const CFsmDoc& doc);
// The tip text at a point in diagram units; empty where nothing is hit.
std::string DiagramTipText(const CFsmDoc& doc, CPoint point);
// Whether the key is one the diagram view handles itself (Delete, Space, the arrows, the keypad's
// plus and minus).
bool IsDiagramKey(const QKeyEvent& event);
// The flags of the mouse handlers (kFlagShift, kFlagControl) for the keys held.
UINT DiagramKeyFlags(Qt::KeyboardModifiers modifiers);
// The node of a state table; null for the "Always" table and a table without one.
CFsmGraphicObjectState* DiagramNodeOf(const CTable* table);
// "Always" for the "Always" table, else the state's name.
std::string DiagramTableName(const CTable* table);
// The table whose node (or, when onArrow is set, one of whose arrows) lies at the point; the
// "Always" table for its box; null for empty space.
CTable* DiagramTableAt(const CFsmDoc& doc, CPoint point, bool* onArrow);
// Tells that the table view's cell text does not parse, with that view in front.
void ReportCommitFailure(CView* view);

class CFsmGraphicView : public CFsmView, public IFsmGraphicView {
    Q_OBJECT
public:
    explicit CFsmGraphicView(QWidget* parent = nullptr);
    ~CFsmGraphicView() override;

    int GetViewKind() const override { return KIND_FSM_DIAGRAM; }

    // CFsmView: the diagram has no cell edit of its own.
    BOOL CommitEdit(BOOL) override { return TRUE; }
    BOOL Rebuild(BOOL) override { return TRUE; }
    BOOL GotoPosition(int table, int field, int position) override;

    BOOL SetCurrentTable(CTable* table) override;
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
    // While an object is dragged, only its exclusive-or outline: the paint lays it over the image
    // of the diagram taken at the press.
    void OnDraw(CDC* pDC) override;

    // ---- mouse and keys (points in diagram units; flags MK_ of the buttons and keys held)
    enum DragMode : int { kIdle = 0, kDrawTrans = 1, kMoveMiddle = 2, kMoveState = 3, kMoveAlways = 4 };
    enum : UINT { kFlagShift = 0x4, kFlagControl = 0x8 };
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, QPoint device);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    // FALSE when the key is not the view's own.
    BOOL OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    int GetDragMode() const { return m_dragMode; }
    // Selects the box, the node or the arrow at the point, as a click does.
    void SelectAt(CPoint point);

    // ---- zoom, scrolling and page settings
    void ScrollVert(BOOL down, int steps);
    void ScrollHorz(BOOL right, int steps);
    void ScrollVertTo(int position);
    void ScrollHorzTo(int position);
    void OnVScroll(UINT code, int position);
    void OnHScroll(UINT code, int position);
    void ZoomIn(int percent);
    void ZoomOut(int percent);
    void ZoomToAll();
    void ResetViewSettings();
    void ChangePrinterZoom(BOOL up);
    void RescalePageSize(int oldLevel, int newLevel);
    void TogglePageLines();
    void ToggleFitToPage();

    // ---- printing the diagram (FsmGraphicPrint.cpp)
    void OnPrintDiagram();
    void OnPrintSetup();
    void OnPrintPageView();
    // part 1: the diagram on the current page, 2: the "Always" comment on the current page, 3: the
    // state index on pages of its own (their number is returned).
    int PrintPart(CDC* pDC, int part);
    // The print settings of the diagram's print dialog, kept while the view lives.
    CDiagramPrintSettings& PrintSettings() { return m_printSettings; }
    // The area the scroll bars leave, in device pixels.
    QRect ClientRect() const { return m_scrollBars.ClientRect(); }
    const CViewScrollBars& ScrollBars() const { return m_scrollBars; }

    // ---- pictures of the whole diagram (FsmGraphicPictures.cpp)
    // The diagram as a metafile measured on the screen, fitted into 200 x 287 mm: written to the
    // file, or with an empty file name its bytes into *bytes. FALSE when the file could not be
    // written (told to the user).
    BOOL CreateDiagramMetafile(const std::string& file, std::vector<std::uint8_t>* bytes);
    // The diagram as a JPEG file at the scale in percent (-1: the screen's resolution).
    BOOL SaveDiagramAsJpeg(const std::string& file, int scale);
    bool RenderDiagram(CDIBitmap& bitmap, int scale);
    // The diagram's extent for pictures: at least 300 x 400 diagram units.
    CRect PictureExtent();
    void CopyDiagramPicture();
    void SaveDiagramPicture();
    void SaveAllPictures() override;

    // ---- the state commands (FsmGraphicStates.cpp)
    // A state named through the state-name asker, centred at the point (diagram units).
    BOOL InsertStateAt(int x, int y);
    // Insert at the middle of the visible area.
    BOOL InsertStateAtCentre();
    // After the question, the state with its arrows and their rows; null: the current table.
    // FALSE when there is no such table or it may not go.
    BOOL DeleteState(CTable* table);
    BOOL CanPickState() const override { return TRUE; }
    // The chosen state becomes current and is brought into the middle of the window.
    void PickState() override;
    // The "Name lists" panel inserts nothing into the diagram.
    BOOL CanInsertName() const override { return FALSE; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    int m_dragMode = kIdle;
    bool m_dragPending = false;
    bool m_captured = false;
    QPoint m_lastMovePoint{32000, 32000}; // device pixels
    QImage m_pressImage; // the diagram as it stood when the drag began
    CViewScrollBars m_scrollBars;
    QPoint m_wheelRest; // the part of a notch not yet used

    void RegisterCommands();
    void RegisterDiagramPictureCommands();
    void RegisterStateCommands();
    // The diagram as a picture shows it (no page lines, no highlight), on a mapping already set.
    void DrawPicture(CDC* pDC);
    void TakePressImage();
    void EndDrag();
    void DrawDragOutline(CDC* pDC);
    // Where the outline lies on the view (device pixels); the drag repaints only there.
    QRect DragOutlineArea() const;
    void UpdateDragOutline();
    QRect m_outlineArea;
    // While a paint event is handled: the area it covers (device pixels), the only part drawn.
    const CRect* m_paintArea = nullptr;
    CFsmGraphicObjectState* CurrentNode() const;
    void SyncScrollBars();
    void ApplyZoom(double factor, bool growUnchanged);
    void CentreOn(CPoint point);
    CSize ClientSizeInDiagram() const;
    BOOL DeleteSelectedTrans();
    UINT FlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const;

    std::string m_tipText;
    CSize m_pageSize;
    bool m_hasPrinter = false;
    bool m_printing = false;
    bool m_drawingPicture = false;
    bool m_initialised = false;
    CPoint m_lastPoint;
    CFont m_diagramFont;
    CDiagramPrintSettings m_printSettings;
    bool m_pageViewSetupDone = false;
    int m_orientation = 0;
    void RegisterPrintCommands();
    // Hints 100 (print settings changed) and 200 (printer changed) of the print settings.
    void OnPrintSettingsHint(LPARAM hint);
    // The page-view dialog's settings back into the document and the view.
    void StoreFromPageView(const CFsmPrintPageView& pageView);
};
