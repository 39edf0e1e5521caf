#pragma once
// The base of the rows of two text cells under the cursor (the input-action and transition rows):
// the cursor moves between them, the row is as high as the higher one, and the record is the
// height and the two cells. Not stored on its own: the rows keep their own class names.

#include "model/table/TableItem.h"

class CTwoFieldRow : public CTableItem {
    DECLARE_RUNTIME_CLASS(CTwoFieldRow)
public:
    void Serialize(CArchive& ar) override;
    // The three cells side by side.
    void Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) override;
    CField* GetCurrentField() const override;
    BOOL MoveCursorVertical(int dir, int* old) override;
    BOOL MoveCursorHorizontal(int dir) override;
    // A cell index (one left of the text cells gives the first, one right the second), CURSOR_FIRST,
    // CURSOR_LAST or CURSOR_KEEP; anything else names no cell and changes nothing.
    void SetCursor(int where, BOOL select) override;
    int SetCursorFieldHeight(int lines) override;
    int CalcHeight(CDC* pDC, const CSize* cell, UINT flags) override;
    int GetCursorKind() const override;
    BOOL UsesToken(const CToken& token) const override;

    // Empties both text cells (the last input row of a table is emptied instead of deleted).
    void Clear();

protected:
    // firstTextCell: the cell index of the first text cell, where the cursor starts; the second
    // follows it. The kinds are the field kinds the two text cells stand for.
    CTwoFieldRow(int firstTextCell, int firstKind, int secondKind)
        : m_firstTextCell(firstTextCell), m_textKinds{firstKind, secondKind} {
        m_cursor = firstTextCell;
    }
    // Copies the height and both text cells and puts the cursor on cell 0.
    void AssignRow(const CTwoFieldRow& other);
    // The cell at index 0, 1 or 2.
    virtual CField& Cell(int index) const = 0;
    // n: 0 or 1.
    CField& TextCell(int n) const { return Cell(m_firstTextCell + n); }
    // TRUE when a text cell holds a name or raw text kept from a lenient parse: the row then has an
    // XML element, so that an export loses nothing.
    BOOL HasXmlContent() const;

private:
    int m_firstTextCell;
    int m_textKinds[2];

    CField* CellAt(int index) const;
    void UpdateHeight();
};
