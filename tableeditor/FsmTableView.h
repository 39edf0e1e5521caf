#pragma once
// The table view of a machine: one table (a state, or the "Always" table) drawn by the table itself,
// scrolled in lines and character columns, with the in-place editor over the cursor cell, the tip
// that names the field kind under the mouse, and the row commands.

#include "documents/FsmWindows.h"
#include "machineview/EditField.h"
#include "machineview/FsmView.h"

#include <memory>
#include <string>

class CTable;
class QScrollBar;

class CFsmTableView : public CFsmView, public IFsmTableView {
    Q_OBJECT
public:
    // The frame's caption: the document's title and the state's name.
    void SetStateRenamed() override;
    explicit CFsmTableView(QWidget* parent = nullptr);
    ~CFsmTableView() override;

    int GetViewKind() const override { return KIND_FSM_TABLE; }
    // What the status bar's field-kind pane shows.
    int GetCursorFieldKind() const override { return GetCursorKind(); }

    // IFsmTableView
    void SetShownTable(CTable* table, CTable* position) override;
    CTable* GetShownTable() const override { return m_table; }

    // CFsmView
    CTable* GetTable() const override { return m_table; }
    BOOL CommitEdit(BOOL keepOnError) override;
    BOOL MoveCursor(int code, BOOL keepOnError) override;
    BOOL SelectFieldAtPoint(CPoint point);
    BOOL GotoPosition(int table, int field, int position) override;
    int GetCursorKind() const override;
    BOOL CanInsertName() const override;
    BOOL InsertText(const std::string& text, int dictKind) override;
    void CheckEditText() override;
    void OnEditUpdate() override;
    void StoreEditOnFocusLoss() override;
    void KeepCaretLineInView(int oldLine, int dir) override;
    void ClickAt(UINT flags, CPoint point) override;
    BOOL Rebuild(BOOL redraw) override;
    void SetTableFont(const LOGFONT& font) override;
    void GetCursorOrigin(int& line, int& column) const override;
    BOOL ReloadEditText() override;
    // Find: the editor's selection opens the dialog, which searches all the machine's tables
    // through the diagram view; searched here directly, only the view's own table.
    void GetSelectedText(std::string& out) const override;
    CFsmView* FindTarget() override;

    void ScrollLines(int lines);
    void ScrollColumns(int columns);
    BOOL EnsureCursorVisible();

    // The tip text of a field kind (empty for none) and the kind under a point of the view.
    static std::string TipTextOf(int kind) { return CEditField::TipTextOf(kind); }
    int FieldKindAt(CPoint point) const;
    std::string GetTipText(CPoint point) const { return TipTextOf(FieldKindAt(point)); }

    // The view's state, for its commands and tests.
    int GetTopLine() const { return m_topLine; }
    int GetLeftColumn() const { return m_leftColumn; }
    int GetTotalLines() const { return m_totalLines; }
    int GetCursorLineOnScreen() const { return m_cursorLine; }
    int GetVisibleRows() const { return VisibleRows(); }
    int GetVisibleColumns() const { return VisibleColumns(); }
    CRect GetCursorCellRect() const;
    const CTable* GetStateBuffer() const { return m_stateBuffer.get(); }

    void OnDestroy() override;

    // CView
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM hint, CObject* pHint) override;
    void OnActivateView(BOOL activate, CView* pActivateView, CView* pDeactiveView) override;
    void OnDraw(CDC* pDC) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    CTable* m_table = nullptr;    // not owned
    void FindTableRange(int& first, int& last) const override;
    CTable* m_position = nullptr; // the table's list position
    std::unique_ptr<CTable> m_stateBuffer;
    bool m_layoutChanged = false;
    int m_storedLineCount = 1;
    CPoint m_clickPoint;
    UINT m_clickFlags = 0;
    QScrollBar* m_vScroll = nullptr;
    QScrollBar* m_hScroll = nullptr;

    void RegisterCommands();
    void FitFieldHeights();
    void PlaceEditor();
    void LoadEditor(bool caretAtEnd);
    void UpdateScrollBars();
    // The state's diagram texts and the other views follow an edit.
    void RefreshOthers();
    int CursorLineInTable() const;
    // The commit's rename step; FALSE when renaming failed (the user was told).
    BOOL RenameStateIfChanged(std::string& text);

    // Row commands.
    void InsertRow(bool append);
    void DeleteRow();
    void MoveRow(bool up);
    void ToggleDebugView();
    void ExpandExpressions();
    bool CanEditRows() const;
};
