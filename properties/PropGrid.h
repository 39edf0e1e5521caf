#pragma once
// The property grid: the two columns (name, value) of the rows that the objects fill through
// CPropCtrl, with the in-place editors of the value column: an edit, a button (a down arrow for
// choices, an ellipsis for lists and texts), the drop-down list of choices and the cell tip. The
// parent hears of proposed and taken values and of list edits through the notify handler.

#include "model/services/PropCtrl.h"

#include <QAbstractScrollArea>
#include <QFont>

#include <functional>
#include <utility>

class CGridEdit;
class CPropBtn;
class CPropListBox;
class CPropTip;
class QListWidget;
class QLineEdit;
class QMenu;
class QToolButton;
class QValidator;

// Notification codes: a value proposed (a nonzero answer refuses it), a value taken (the answer is
// ignored), a list row's button pressed (a zero answer: the parent changed the row's entries).
enum : UINT { PCN_VALIDATE = 1, PCN_CHANGED = 2, PCN_EDITLIST = 3 };

struct NMPROPCTRL {
    UINT code = 0;
    UINT ctrlId = 0;
    UINT propId = 0;
    CPropValue* pNewValue = nullptr; // null for PCN_EDITLIST
    CPropInfo* pRow = nullptr;
};

class CPropGrid : public QAbstractScrollArea, public CPropCtrl {
    Q_OBJECT
public:
    using NotifyHandler = std::function<int(NMPROPCTRL&)>;

    explicit CPropGrid(QWidget* parent = nullptr, UINT ctrlId = 7042);
    ~CPropGrid() override;

    void SetNotifyHandler(NotifyHandler handler) { m_notify = std::move(handler); }

    // Commits the pending edit, selects the first line of the id and puts the focus into its edit
    // with the whole text selected; the line, or -1 when no row has the id.
    int SelectProp(UINT id);
    // Commits the pending edit of the selected row; TRUE when nothing is selected.
    BOOL CommitCurrent();
    BOOL IsModified() const { return m_bModified; }
    // Returns the old flag.
    BOOL SetModified(BOOL modified);

    int GetCount() const { return static_cast<int>(Rows().size()); }
    int GetCurSel() const { return m_nSel; }
    // Selects a line as a click would (after committing); FALSE when the commit was refused.
    BOOL SetCurSel(int line);
    int DividerPercent() const { return m_nDividerPercent; }
    void SetDividerPercent(int percent);
    int DividerX() const;
    int RowHeight() const { return m_nRowHeight; }
    // In viewport coordinates.
    QRect LineRect(int line) const;
    QRect ValueCellRect(int line) const;
    int LineAt(QPoint point) const;

    // The value button: choices drop down, a list row asks the parent, a text opens the text editor.
    void OnButton();
    // The "Empty" command of the button's context menu.
    void OnEmpty();
    // The menu with "Empty" over the button of the selected row (types 1, 2 and 32 only).
    void ShowButtonMenu(const QPoint& globalPos);
    // What the tip would show for the mouse at the point; the tip follows mouse moves.
    void UpdateTip(QPoint point);

    const QFont& NormalFont() const { return m_normalFont; }
    const QFont& BoldFont() const { return m_boldFont; }
    QLineEdit* Edit() const;
    QToolButton* Button() const;
    QListWidget* DropList() const;
    CPropTip* Tip() const { return m_pTip; }
    QMenu* ButtonMenu() const { return m_pMenu; }
    // The type of the row whose editors are shown, -1 for none.
    int EditorType() const { return m_nEditorType; }

    // The parts call back into the grid.
    bool OnEditKey(QKeyEvent* event);
    void OnEditFocusOut();
    void OnListChosen(int index);
    void OnButtonKey(QKeyEvent* event);
    // The list closed because the button took the focus: that press only closes the list.
    void NoteListClosedForButton() { m_bListClosedForButton = true; }
    bool TakeListClosedForButton() { return std::exchange(m_bListClosedForButton, false); }

protected:
    void OnRowAdded(CPropInfo& row) override;
    void OnRowChanged(CPropInfo& row) override;
    void OnCleared() override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    UINT m_nCtrlId;
    NotifyHandler m_notify;
    int m_nSel = -1;
    int m_nDividerPercent = 50;
    bool m_bDragging = false;
    bool m_bOverDivider = false;
    int m_nEditorType = -1;
    QPoint m_lastMouseDown{-1, -1};
    bool m_bCommitting = false;
    bool m_bListClosedForButton = false;
    BOOL m_bModified = FALSE;
    QFont m_normalFont;
    QFont m_boldFont;
    int m_nRowHeight = 0;
    int m_nIndent = 0; // three average character widths
    CGridEdit* m_pEdit = nullptr;
    CPropBtn* m_pButton = nullptr;
    CPropListBox* m_pList = nullptr;
    CPropTip* m_pTip = nullptr;
    QMenu* m_pMenu = nullptr;
    QValidator* m_pDigits = nullptr;

    CPropInfo* SelectedRow() const;
    BOOL CommitEdit();
    // The commit of a text with a given integer (a choice taken from the list).
    BOOL CommitChoice(const std::string& text, int data);
    BOOL CommitProposed(CPropInfo& row, const CPropValue& proposed);
    int Notify(UINT code, CPropInfo& row, CPropValue* pValue);
    void PositionEditors();
    void HideEditors();
    void UpdateScrollRange();
    void EnsureVisible(int line);
    void MoveSelection(int line);
    QString EditText() const;
    void FocusEditor();
    void TypeAhead(CPropInfo& row, QChar key);
    void StepChoice(CPropInfo& row, int step);
};

// The text of the tip over a list row: the entries joined by LF, each after "[ %d ] " when numbered.
std::string ListRowTipText(const CPropInfo& row);
