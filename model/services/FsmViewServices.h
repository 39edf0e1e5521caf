#pragma once
// What the tables need of the table views that show them: the operations the model and the
// documents call on a view, and the view's geometry for the frame around the cursor cell. The table
// views of the editor implement it; tests use a stand-in.
//
// The views call the tables in this order, on which the tables rely:
// - before every drawing pass CDummyField::InitFillBrush, then CTable::Draw with the display flags
//   (DRAW_DEBUG_TEXT while texts are shown in the debugging form);
// - a click first unselects the old cursor cell with CTable::SetCursor(CURSOR_KEEP, FALSE), then
//   calls CTable::SetCursorAtPoint;
// - the in-place editor lies over CTable::GetCursorRect, takes its text from CTable::GetCursorText,
//   tries typed text with CTable::SetCursorText and the flags plus TEXT_CHECK_ONLY, and stores it
//   on commit with the display flags;
// - inserting a row before the cursor row: the view commits the edit, inserts the row at the
//   cursor row's position and then calls CTable::OffsetCursorRowIndex(+1);
// - deleting the cursor row: the view commits the edit and moves the cursor off the row (one row
//   down, or up from the table's last row) before CTable::DeleteInputRow or DeleteTransRow.

#include "platform/core/Types.h"

class CDC;
class CTable;

class IFsmView {
public:
    virtual ~IFsmView() = default;

    // Moves the cursor to the cell (table index: 0 the "Always" table; list index in the order of
    // CTable::GetTokenLists; position in the text) and shows the string of the error code. FALSE
    // when the cell cannot be reached.
    virtual BOOL ShowErrorAt(WORD tableIndex, WORD listIndex, WORD position, WORD errorCode) = 0;
    // Opens the dialog of a dictionary (0 inputs, 1 outputs, 2 states, 3 object ids) with a row
    // selected; column 0xFFFF for none.
    virtual void EditDictionary(WORD dictKind, WORD row, WORD column) = 0;
    // Commits the pending in-place edit: TRUE when nothing was pending or the text was accepted.
    virtual BOOL CommitEdit(BOOL forced) = 0;
    virtual BOOL CanFind() const = 0;
    // The state table the view shows, or null.
    virtual CTable* GetTable() const = 0;

    // The line and column the view passes to CTable::GetCursorRect for its table.
    virtual void GetCursorOrigin(int& line, int& column) const = 0;
    // The character cell of the view's font: cx from GetCharCellWidth, cy from GetTextHeight.
    virtual CSize GetCharCellSize() const = 0;
    // The view's device context while the cursor frame is drawn; null when it has none.
    virtual CDC* GetDC() = 0;
    virtual void ReleaseDC(CDC* pDC) = 0;
};
