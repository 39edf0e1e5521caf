#pragma once
// The cells of a state table. Each cell owns the token list that holds its content, knows its width
// in character cells and its height in text lines, and draws and measures itself on the table grid:
// a cell occupies width + 1 character widths and height + 1 lines (half a line of margin above and
// below its text); neighbouring cells share one border pixel.

#include "model/tokens/TokenList.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <memory>
#include <string>

class CArchive;
class CDC;
class CXMLWriter;
class CXmlNode;
class IMachineContext;

// Flags passed from the views through tables, rows and cells.
enum : UINT {
    DRAW_NO_CURSOR_MARK = 1,     // do not mark the cursor cell (printing, pictures)
    DRAW_DEBUG_TEXT = 2,         // cell texts in the debugging form; nothing is stored
    DRAW_NO_VISIBILITY_TEST = 8, // draw every cell and wrap texts ourselves (pictures)
    TEXT_CHECK_ONLY = 16,        // storing a cell text: only try it
};

// Text formats of the cells: word break, no clipping, no prefix; and the same measuring only.
inline constexpr UINT kCellTextFormat = 0x910;
inline constexpr UINT kCellMeasureFormat = 0xD10;

// Cursor codes of SetCursor.
enum : int { CURSOR_KEEP = -3, CURSOR_FIRST = -2, CURSOR_LAST = -1 };

// Cursor kinds beyond the cell kinds 0..7 of the token lists.
enum : int { FIELD_NONE = -1, FIELD_COMMENT = 8, FIELD_STATE_FIELD = 125 };

// Column widths in characters.
inline constexpr int kTableColumns = 80;
inline constexpr int kStateNameWidth = 20;
inline constexpr int kStateFieldWidth = 55;
inline constexpr int kSubFieldWidth = 27;
inline constexpr int kFirstCellWidth = 20;
inline constexpr int kConditionWidth = 30;
inline constexpr int kActionWidth = 27;
inline constexpr int kNextStateWidth = 20;
inline constexpr int kDummyWidth = 27;
// The label column inside the state field: the condition width + 1.
inline constexpr int kLabelColumns = kConditionWidth + 1;

// The margin of a cell text inside its frame: half a character, at least 4 pixels.
int GetCellMargin(const CSize* cell);

class CField : public CObject {
    DECLARE_RUNTIME_CLASS(CField)
public:
    CField(IMachineContext* machine, int kind, int width);
    CField(const CField& other);
    ~CField() override;
    // Copies the token list, height and width; the copy is not selected.
    CField& operator=(const CField& other);

    // u16 height, then the token list's record.
    void Serialize(CArchive& ar) override;
    // Ordinary cells are written and read by their rows through the token lists.
    virtual BOOL WriteXml(CXMLWriter& writer) const;
    virtual BOOL ReadXml(CXmlNode& node);
    // Draws the cell with its top-left corner at origin and advances origin.x to the next cell.
    virtual void Draw(CDC* pDC, CPoint& origin, const CSize* cell, int heightPx, UINT flags);
    // The lines the content needs at the cell's width (at least 1); not stored.
    virtual int CalcHeight(CDC* pDC, const CSize* cell, UINT flags);
    // Where the in-place editor goes.
    virtual void GetTextRect(CPoint& origin, const CSize* cell, CRect* out);
    virtual void GetText(std::string& out, UINT flags) const;
    // 0, or the 1-based position of the first error; the list is unchanged on an error.
    virtual int SetText(const std::string& text, UINT flags);
    virtual BOOL UsesToken(const CToken& token) const;

    int GetHeight() const { return m_height; }
    void SetHeight(int lines) { m_height = lines; }
    int GetWidth() const { return m_width; }
    BOOL IsSelected() const { return m_selected; }
    void SetSelected(BOOL selected) { m_selected = selected; }
    int GetKind() const { return m_tokens.GetKind(); }
    CTokenList* GetTokenList() const { return &m_tokens; }

protected:
    int m_height = 1;
    int m_width;
    BOOL m_selected = FALSE;
    // Inside the field, not an allocation of its own: a document has many fields. The field hands it
    // out for change, as it always has.
    mutable CTokenList m_tokens;

    // The frame of the cell and the rectangle of its text inside it.
    CRect GetFrameRect(const CPoint& origin, const CSize* cell, int heightPx) const;
    static CRect GetTextArea(const CRect& frame, const CSize* cell);
    void AdvancePastCell(CPoint& origin, const CSize* cell) const;
};

// The right-hand cell of a state row: the entry, clear and exit actions, with two label boxes.
// The clear sub-field is stored and searched but never shown (its height stays 0).
class CStateField : public CField {
    DECLARE_RUNTIME_CLASS(CStateField)
public:
    enum : int { ENTRY = 0, CLEAR = 1, EXIT = 2 };

    explicit CStateField(IMachineContext* machine);
    CStateField(const CStateField& other);
    ~CStateField() override;
    CStateField& operator=(const CStateField& other);

    // u16 total height, u16 cell height, then the entry, clear and exit sub-field records.
    void Serialize(CArchive& ar) override;
    BOOL WriteXml(CXMLWriter& writer) const override;
    BOOL ReadXml(CXmlNode& node) override;
    void Draw(CDC* pDC, CPoint& origin, const CSize* cell, int heightPx, UINT flags) override;
    void GetTextRect(CPoint& origin, const CSize* cell, CRect* out) override;
    void GetText(std::string& out, UINT flags) const override;
    int SetText(const std::string& text, UINT flags) override;
    BOOL UsesToken(const CToken& token) const override;

    // where: CURSOR_KEEP, CURSOR_FIRST (entry), CURSOR_LAST (exit) or a sub-field index.
    void SetCursor(int where, BOOL select);
    // FALSE when the cursor leaves the state field (then nothing is selected); old receives the
    // sub-field index the cursor had.
    BOOL MoveCursor(int delta, int* old);
    BOOL MoveCursorBy(int delta) { return MoveCursor(delta, nullptr); }
    void SetSubFieldHeight(int lines);
    int GetSubFieldHeight() const { return Current().GetHeight(); }
    int CalcSubFieldHeights(CDC* pDC, const CSize* cell, UINT flags);
    // The line of the current sub-field in the row: -1 for the entry, entry height + 1 for the exit.
    int GetSubFieldLine() const;

    int GetCurrentIndex() const { return m_current; }
    int GetTotalHeight() const { return m_totalHeight; }
    CField& GetSubField(int index) const { return m_sub[static_cast<std::size_t>(index)]; }
    CField& GetEntry() const { return m_sub[ENTRY]; }
    CField& GetClear() const { return m_sub[CLEAR]; }
    CField& GetExit() const { return m_sub[EXIT]; }
    CField& Current() const { return m_sub[static_cast<std::size_t>(m_current)]; }

private:
    int m_current = ENTRY;
    int m_totalHeight = 3;
    mutable CField m_sub[3]; // parts of the field, handed out for change

    void UpdateTotalHeight();
};

// A cell with a fixed text (the "Always" cell of the Always table's rows).
class CStaticField : public CField {
    DECLARE_RUNTIME_CLASS(CStaticField)
public:
    CStaticField(int width, std::string text);
    CStaticField& operator=(const CStaticField& other);

    void Draw(CDC* pDC, CPoint& origin, const CSize* cell, int heightPx, UINT flags) override;
    const std::string& GetStaticText() const { return m_text; }

private:
    std::string m_text;
};

// A filled, non-editable cell (the third cell of a transition row). All of them share one brush of
// the button-face colour, which lives from the first drawing pass until the last one is destroyed.
class CDummyField : public CField {
    DECLARE_RUNTIME_CLASS(CDummyField)
public:
    explicit CDummyField(int width);
    CDummyField(const CDummyField& other);
    ~CDummyField() override;
    CDummyField& operator=(const CDummyField& other);

    void Draw(CDC* pDC, CPoint& origin, const CSize* cell, int heightPx, UINT flags) override;

    // The views call it before every drawing pass.
    static void InitFillBrush();
    static bool HasFillBrush();
    static int GetLiveCount();
};

// A blank, non-editable cell (the first cell of an input row), drawn as its left border only.
class CEmptyField : public CField {
    DECLARE_RUNTIME_CLASS(CEmptyField)
public:
    explicit CEmptyField(int width);
    CEmptyField& operator=(const CEmptyField& other);

    void Draw(CDC* pDC, CPoint& origin, const CSize* cell, int heightPx, UINT flags) override;
};
