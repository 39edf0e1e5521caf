#pragma once
// The in-place parts of the property grid: the value edit, the value button and the drop-down list
// of choices. Each hands its keys and choices to the grid.

#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

class CPropGrid;

class CGridEdit : public QLineEdit {
    Q_OBJECT
public:
    CGridEdit(CPropGrid* grid, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    CPropGrid* m_pGrid;
};

class CPropBtn : public QToolButton {
    Q_OBJECT
public:
    CPropBtn(CPropGrid* grid, QWidget* parent);
    // A down arrow for choices, an ellipsis for lists and texts.
    void SetGlyph(bool downArrow);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CPropGrid* m_pGrid;
};

// A top-most list that closes on Escape and on losing the focus.
class CPropListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CPropListBox(CPropGrid* grid);
    // Opens below the cell (screen coordinates): as wide as the cell and 100 pixels high at first,
    // widened to the widest entry, lowered to the entries, kept on the screen.
    void ShowAt(const QRect& cell);
    // The rectangle ShowAt gives for a cell on a screen of that size.
    QRect PlaceBelow(const QRect& cell, const QSize& screen) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CPropGrid* m_pGrid;
};
