#pragma once
// The in-place editor over the table cursor's cell. It wraps its text with the cells' own word
// wrapping (same width, same font metrics), so that its line count is the cell's height and its
// text never holds wrap breaks; typed characters go through the cell filter, keys that leave the
// cell become cursor moves of the view.

#include "model/table/TextDrawing.h"
#include "platform/gdi/Font.h"

#include <QImage>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class CFsmView;

// Pasted text with every line feed made the cells' CR LF line break.
std::string WithCellLineBreaks(const std::string& text);

class CEditField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChildId = 10001;
    // The tip text of a field kind (empty for none).
    static std::string TipTextOf(int kind);

    CEditField(CFsmView* owner, QWidget* parent);

    // Loads the cell's text: caret at the start, not modified.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text; }
    const std::string& GetLoadedText() const { return m_loaded; }
    void SetTableFont(const LOGFONT& font);
    // Over the cell's rectangle (view coordinates); the text wraps at its width less the margins.
    void PlaceOver(const CRect& rect, bool redraw);
    const CRect& GetPlacement() const { return m_place; }

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    // The lines the text would take in the editor as it stands (its font and width).
    int LineCountOf(const std::string& text) const;
    int LineOfPosition(int position) const;
    int GetCaretLine() const { return LineOfPosition(m_caret); }
    // The line the view's scrolling code follows.
    int GetCurrentLine() const { return m_currentLine; }
    void SetCurrentLine(int line) { m_currentLine = line; }

    int GetSelStart() const { return std::min(m_anchor, m_caret); }
    int GetSelEnd() const { return std::max(m_anchor, m_caret); }
    void SetSel(int start, int end);
    int GetCaret() const { return m_caret; }
    std::string GetSelectedText() const;
    // Replaces the selection (also under the state-name lock).
    void ReplaceSel(const std::string& text);
    void Copy();
    void Cut();
    void Paste();
    // Pastes the text at the selection: into a name field it is refused with the beep when the code
    // page cannot hold it; into a comment such characters become "?" and the status bar says so.
    void PasteText(const QString& given);
    // Ctrl+Z: back one edit of the text since it was loaded.
    void Undo();

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool GetStateNameLock() const { return m_stateNameLock; }
    void SetStateNameLock(bool lock) { m_stateNameLock = lock; }
    // Whether the cursor row is the comment line (every printable character is allowed there).
    void SetOnComment(bool onComment) { m_onComment = onComment; }

    // The cell filter: what may be typed into a cell (any printable byte on the comment line).
    static bool IsAllowedChar(unsigned char c, bool onComment);
    // Types one character as the keyboard would.
    void TypeChar(unsigned char c);

    // The word around the caret (letters, digits, "_") becomes the selection.
    void SelectWord();
    // The caret at the view point's character (coordinates of the editor).
    int PositionAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CFsmView* m_owner;
    std::string m_text;
    std::string m_loaded;
    LOGFONT m_logFont{};
    CFont m_font;
    QImage m_measure; // a device to measure on outside painting
    CRect m_place;
    std::vector<WrappedLine> m_lines;
    int m_lineHeight = 16;
    int m_caret = 0;
    int m_anchor = 0;
    int m_currentLine = 0;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_stateNameLock = false;
    bool m_onComment = true;
    bool m_dragging = false;
    std::vector<std::pair<std::string, int>> m_undo; // text and caret before each edit

    void RememberForUndo();

    int WrapWidth() const { return std::max<int>(m_place.Width() - 2, 1); }
    // Where the first line stands, as in the cell below: the comment's text at its top, a field's
    // half a line down.
    int TextTop() const { return m_onComment ? 0 : m_lineHeight / 2; }
    void Relayout();
    // The text wrapped at the editor's width, with the caret's line after a final line break.
    std::vector<WrappedLine> LinesOf(const std::string& text) const;
    void TextChanged();
    void MoveCaret(int position, bool extend);
    void InsertTyped(const std::string& text);
    void DeleteRange(int from, int to);
    int XOf(int position) const;
    // The position on the line nearest to x.
    int PositionOnLine(int line, int x) const;
};
