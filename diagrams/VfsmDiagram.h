#pragma once
// The project's machine diagram in its own window: the machines and units as boxes with their ports,
// the routed connections by signal kind and their labels, drawn by the items themselves in diagram
// units (tenths of a millimetre) with the project's zoom and scroll origin. Boxes and labels are
// selected by click, Ctrl+click and rubber band and dragged, snapping to the project's grid; every
// move is stored in the project.

#include "documents/MachineDiagramDraw.h"
#include "documents/PrjWindows.h"
#include "platform/core/CommandIds.h"
#include "platform/qt/MdiFrame.h"
#include "platform/qt/ViewScrollBars.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGraphVfsm;
class CPrjDoc;
class CVfsmConn;
class QDialog;
class QMdiArea;
class QMenu;
class QPrinter;
struct CDiagramPrintSettings;

// The machine diagram's print settings, kept while the program runs: the printer, its page (tenths
// of a millimetre) and the dialog's choices.
CDiagramPrintSettings& SmsDiagramPrintSettings();

class CVfsmDiagram : public CQtView, public IVfsmDiagramView {
    Q_OBJECT
public:
    explicit CVfsmDiagram(QWidget* parent = nullptr);
    ~CVfsmDiagram() override;

    int GetViewKind() const override { return KIND_MACHINE_DIAGRAM; }
    CPrjDoc* GetPrjDoc() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM hint, CObject* pHint) override;
    void OnActivateView(BOOL activate, CView* pActivateView, CView* pDeactiveView) override;
    void OnDraw(CDC* pDC) override;
    void SaveFrameRect() override;

    // The project's zoom and scroll origin on the device context.
    void PrepareMapping(CDC* pDC) const;
    CPoint ToDiagram(QPoint device) const;
    QPoint ToDevice(CPoint diagram) const;
    const CVfsmDrawSet& DrawSet() const { return m_drawSet; }

    // ---- mouse (device pixels; flags MK_ of the keys held) and keys
    // The same flags as the state diagram's.
    enum : UINT { kFlagShift = 0x4, kFlagControl = 0x8 };
    void OnLButtonDown(UINT flags, QPoint point);
    void OnMouseMove(UINT flags, QPoint point);
    void OnLButtonUp(UINT flags, QPoint point);
    void OnLButtonDblClk(UINT flags, QPoint point);
    void OnCaptureChanged();
    // FALSE when the key is not the view's own.
    BOOL OnKeyDown(int key, Qt::KeyboardModifiers modifiers);

    CGraphVfsm* HitTest(CPoint point);
    void SelectItem(CGraphVfsm* pItem);
    void DeselectItem(CGraphVfsm* pItem);
    void DeselectAll();
    const std::vector<CGraphVfsm*>& GetSelection() const { return m_selection; }
    CVfsmConn* GetSelectedConn() const { return m_pSelectedConn; }
    bool IsDragging() const { return !m_dragCopies.empty() || m_segmentCopy != nullptr; }
    bool IsDraggingSegment() const { return m_draggingSegment; }

    // ---- zoom and scrolling
    void Zoom(int step);
    void ScrollBy(int dx, int dy);
    void UpdateScrollBars();
    void RestoreDefaults();
    std::string BuildTooltip(CPoint point);

    // ---- page lines: the printer's page in diagram units at 100 % (cx 0 when none is known), taken
    // from the print dialog's settings when the view opens and after each print dialog
    CSize GetPrinterPageSize() const { return m_printerPage; }
    void SetPrinterPageSize(CSize page) { m_printerPage = page; }
    bool HasPrinterPage() const { return m_printerPage.cx > 0 && m_printerPage.cy > 0; }
    // The zoom the pages are drawn at: with fit to page the one that fits the diagram on one page
    // (at most 100, at least 1), otherwise the printer zoom.
    int GetFitZoom() const;
    // The pages the diagram takes at the printer zoom (columns × rows); 0 without a page size.
    int GetPageCount(int* columns, int* rows) const;

    // ---- commands (VfsmDiagramCommands.cpp)
    BOOL RunCommand(UINT id);
    // The command's menu state: enabled and checked.
    CCmdUI CommandState(UINT id);
    void ShowConnectionsOf(int flags);
    void ZoomToAll();
    // The client area without the scroll bars, in pixels.
    QRect ClientRect() const { return m_scrollBars.ClientRect(); }
    void ChangePrinterZoom(int step);
    void OnGridSettings();
    void OnSelectionSettings();
    // The settings dialogs and the context menu run through these in tests; empty: modally.
    void SetDialogRunner(std::function<int(QDialog&)> run) { m_runDialog = std::move(run); }
    void SetMenuRunner(std::function<void(QMenu&, QPoint)> run) { m_runMenu = std::move(run); }
    // The right button at the point (client pixels): the item there becomes the selection and the
    // context menu opens, except on a label.
    void OnContextMenu(QPoint point);

    // ---- pictures (VfsmDiagramPictures.cpp): the diagram without selection, at least 1000 x 750
    // units, as a metafile (to the file, or with an empty name its bytes into *bytes), on the
    // clipboard and as a JPEG file (dpi -1: the screen's)
    CRect PictureBounds() const;
    BOOL CreateDiagramMetafile(const std::string& file, std::vector<std::uint8_t>* bytes);
    BOOL SaveDiagramAsJpeg(const std::string& file, int dpi);
    void CopyDiagramPicture();
    void SaveDiagramPicture();

    // ---- printing (VfsmDiagramPrint.cpp): the print dialog, then every page; the number of pages
    // printed (0 when nothing was)
    int OnFilePrint();
    int PrintPages(QPrinter& printer, int columns, int rows, int pages);
    // Which edges of page p (top, right, bottom, left) are edges of the whole printout of columns x
    // rows pages; the others are where pages meet.
    static std::array<bool, 4> OuterPageEdges(int p, int columns, int rows);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    CVfsmDrawSet m_drawSet;
    std::vector<CGraphVfsm*> m_selection;
    std::vector<std::unique_ptr<CGraphVfsm>> m_dragCopies;
    std::vector<std::unique_ptr<CVfsmConn>> m_connCopies;
    CVfsmConn* m_pSelectedConn = nullptr;
    bool m_draggingItems = false;
    bool m_draggingSegment = false;
    std::unique_ptr<CVfsmConn> m_segmentCopy; // the selected connection with its segment moved
    LONG m_segmentY = 0;
    bool m_rubberBand = false;
    QRect m_band; // device pixels
    QPoint m_bandStart;
    CPoint m_pressPoint{-1000, -1000};
    QPoint m_lastMouse;
    bool m_captured = false;
    bool m_labelsOutdated = false;
    bool m_initialised = false;
    QImage m_pressImage; // the diagram as it stood at the press; the ghosts are drawn over it
    CViewScrollBars m_scrollBars;
    QPoint m_wheelRest;
    CSize m_printerPage;
    // How OnDraw draws: on the screen with its own mapping, or a picture or a printed page into a
    // mapping set by the caller, without selection and page lines.
    enum class DrawMode { kScreen, kPicture, kPrinting };
    DrawMode m_drawMode = DrawMode::kScreen;
    std::function<int(QDialog&)> m_runDialog;
    std::function<void(QMenu&, QPoint)> m_runMenu;

    void RegisterCommands();
    void RegisterViewCommands();
    int RunDialog(QDialog& dialog);
    // Draws in picture or printing mode: the selection is kept aside and the labels measured again.
    void DrawWithoutSelection(CDC* pDC, DrawMode mode);
    int ViewZoom() const;
    void DrawPageLines(CDC* pDC) const;
    void TakePressImage();
    void StartDrag(CPoint delta);
    void StepDrag(CPoint step);
    // Where the drag's ghosts lie, in device pixels.
    QRect GhostArea() const;
    void ClearDragCopies();
    void EndDrag();
    void MoveSegment(LONG dy);
    void ApplyDrag();
    void UpdateBand(QPoint point);
    void ShowSelectionProperties();
    CRect Snapped(const CRect& rect) const;
    UINT FlagsOf(Qt::KeyboardModifiers modifiers) const;
};

class CFsmDiagramFrame : public CMdiChildWnd {
    Q_OBJECT
public:
    using CMdiChildWnd::CMdiChildWnd;

protected:
    // Closing the diagram never closes the project, even when it is the project's last window.
    void closeEvent(QCloseEvent* event) override;
};

// Gives the project its machine diagram template (string id 10) with its frames in the area.
class CPrjWindowServices : public IPrjWindowServices {
public:
    explicit CPrjWindowServices(QMdiArea* area);
    ~CPrjWindowServices() override;
    CDocTemplate* GetSmsDiagramTemplate() override { return m_template.get(); }

private:
    std::unique_ptr<CDocTemplate> m_template;
};
