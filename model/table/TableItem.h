#pragma once
// The base of the rows of a state table (State.h, Input.h, Trans.h, Comment.h). A row owns its
// cells, keeps its height in text lines (it occupies height + 1 grid lines) and the index of the
// cell under its cursor, draws its cells side by side, stores and loads them, measures itself and
// moves its cursor among them.

#include "model/table/Field.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <string>

class CArchive;
class CDC;
class CXMLWriter;
class CXmlNode;

class CTableItem : public CObject {
    DECLARE_RUNTIME_CLASS(CTableItem)
public:
    ~CTableItem() override = default;

    void Serialize(CArchive& ar) override = 0;
    virtual void Draw(CDC* pDC, CPoint& origin, const CSize* cell, UINT flags) = 0;
    // The cell under the row cursor, or null (the comment, or a cursor left outside the cells).
    virtual CField* GetCurrentField() const = 0;
    virtual void GetCursorRect(CPoint& origin, const CSize* cell, CRect* out) = 0;
    // The base works on the cell under the cursor: empty text, nothing set (0) and height 0
    // without one.
    virtual void GetCursorText(std::string& out, UINT flags) const;
    virtual int SetCursorText(const std::string& text, UINT flags);
    // TRUE when the cursor stayed inside the row; old receives the cell index it had.
    virtual BOOL MoveCursorVertical(int dir, int* old) = 0;
    virtual BOOL MoveCursorHorizontal(int dir) = 0;
    virtual void SetCursor(int where, BOOL select) = 0;
    // Stores the height of the cursor cell and returns the recomputed row height.
    virtual int SetCursorFieldHeight(int lines) = 0;
    virtual int GetCursorFieldHeight() const;
    virtual int CalcHeight(CDC* pDC, const CSize* cell, UINT flags) = 0;
    // The row's XML element; FALSE when a cell could not be written. The base writes nothing.
    virtual BOOL WriteXml(CXMLWriter& writer) const;
    // node: the row's element.
    virtual BOOL ReadXml(CXmlNode& node);
    virtual int GetCursorKind() const = 0;
    virtual BOOL UsesToken(const CToken& token) const;

    int GetHeight() const { return m_height; }
    void SetHeight(int lines) { m_height = lines; }
    // For the editor's line bookkeeping.
    int* GetHeightPtr() { return &m_height; }
    int GetCursorCell() const { return m_cursor; }

protected:
    CTableItem() = default;
    CTableItem(const CTableItem&) = default;
    CTableItem& operator=(const CTableItem&) = default;

    int m_height = 1;
    int m_cursor = 0;
};
