/*
 * Holds one block of plain text as a table item without cells or inner cursor positions. Calls
 * that ask for a field or a cursor move are therefore answered with constants, while the text and
 * height calls act on the comment itself. The selected flag is set through SetSelected, because
 * SetCursor does nothing here.
 */
#pragma once
// The state's description above the rows of its table, kept by the table apart from its row list.

#include "model/table/TableItem.h"

#include <string>

class CComment : public CTableItem {
    DECLARE_RUNTIME_CLASS(CComment)
public:
    CComment() = default;
    CComment& operator=(const CComment& other);

    // u16 text height, then the text.
    void Serialize(CArchive& ar) override;
    void Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) override;
    CField* GetCurrentField() const override { return nullptr; }
    void GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) override;
    void GetCursorText(std::string& out, UINT) const override { out = m_text; }
    int SetCursorText(const std::string& text, UINT) override;
    // There is no second position inside the text to move to, in either direction.
    BOOL MoveCursorVertical(int, int*) override { return FALSE; }
    BOOL MoveCursorHorizontal(int) override { return FALSE; }
    void SetCursor(int, BOOL) override {}
    int SetCursorFieldHeight(int lines) override;
    int GetCursorFieldHeight() const override { return m_textHeight; }
    int CalcHeight(CDC* pDC, const CSize* cell, UINT flags) override;
    int GetCursorKind() const override { return FIELD_COMMENT; }

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    int GetTextHeight() const { return m_textHeight; }
    int* GetTextHeightPtr() { return &m_textHeight; }
    BOOL IsSelected() const { return m_selected; }
    void SetSelected(BOOL selected) { m_selected = selected; }

private:
    // Counted in text lines, not pixels, and without the margin line that GetCursorRect adds.
    int m_textHeight = 1;
    BOOL m_selected = FALSE;
    std::string m_text;
};
