#pragma once
// What the three form views share: their keys, which run commands as the window's accelerators do
// whichever control has the focus, the running of a command through the view and its document, and
// the owner-drawn list whose items are drawn through the device-context interface.

#include "platform/core/Types.h"
#include "platform/qt/MdiFrame.h"

#include <QListWidget>

#include <functional>
#include <vector>

class CDC;
class QPushButton;

class CFormView : public CQtView {
    Q_OBJECT
public:
    struct Accelerator {
        int key;
        Qt::KeyboardModifiers modifiers;
        UINT command;
    };

    explicit CFormView(QWidget* parent = nullptr);

    // Runs the command through the view and its document, as the main frame routes it; FALSE when
    // it is disabled or nobody handles it.
    BOOL RunCommand(UINT id);
    // Whether the command is enabled in this view.
    bool IsCommandEnabled(UINT id);
    // The form's button of the command, or null.
    QPushButton* Button(UINT id) const;

protected:
    // The keys of the window; checked before the control with the focus sees them.
    void SetAccelerators(std::vector<Accelerator> keys) { m_accelerators = std::move(keys); }
    // A button of the form that runs the command when clicked.
    QPushButton* AddButton(UINT id, const char* text);
    // Every control of the form passes its keys through the view first.
    void WatchKeys(QWidget* control);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const Accelerator* Find(const QKeyEvent* event) const;
    std::vector<Accelerator> m_accelerators;
    std::vector<std::pair<UINT, QPushButton*>> m_buttons;
};

// The item state bits the draw function is given.
enum : UINT { ODS_SELECTED = 1, ODS_FOCUS = 2 };

// A list of fixed-height items without strings: each item holds a value (a dictionary slot) and
// is drawn by the owner through a device context.
class COwnerDrawList : public QListWidget {
    Q_OBJECT
public:
    using DrawItem = std::function<void(CDC* pDC, const CRect& rect, int index, UINT state)>;

    explicit COwnerDrawList(QWidget* parent = nullptr);
    void SetDrawItem(DrawItem draw) { m_draw = std::move(draw); }
    void SetItemHeight(int height);
    int ItemHeight() const { return m_itemHeight; }

    // An item with the value at the index (at the end when beyond it); its index.
    int InsertItem(int index, WORD value);
    WORD ItemValue(int index) const;
    // The selected index, or -1.
    int CurrentIndex() const;
    void Select(int index);
    // Draws item index into the rectangle (for painting and for the recording back end).
    void Draw(CDC* pDC, const CRect& rect, int index, UINT state) const;

private:
    DrawItem m_draw;
    int m_itemHeight = 16;
};

// The drawing of a list item: the background in the window's or (selected and valid) the
// highlight's colours, with the text colour selected; the vertical line at x; the line along the
// item's bottom and the focus rectangle (without the bottom line when asked).
void DrawListItemBack(CDC* pDC, const CRect& rect, bool valid, UINT state);
void DrawListItemColumnLine(CDC* pDC, const CRect& rect, int x);
void DrawListItemEnd(CDC* pDC, const CRect& rect, UINT state, bool focusAboveLine);
// The format of a cell's text: one line, centred vertically, no prefix characters.
UINT ListCellFormat();

// The text of a control's character as the model holds it (windows-1250).
std::string FieldText(const QLineEdit* edit);

class CSelectedEdit;

// The up-down arrows of a number field: each step spins the field's number within its range; the
// Up and Down keys in the field do the same.
class CUpDown : public QWidget {
    Q_OBJECT
public:
    CUpDown(CSelectedEdit* buddy, QWidget* parent = nullptr);
    CSelectedEdit* Buddy() const { return m_buddy; }
    void Step(bool up);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CSelectedEdit* m_buddy;
};
