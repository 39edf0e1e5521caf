#pragma once
// The tip laid exactly over a cell that is too narrow for its text, widened to the whole text. The
// property grid and the "Name lists" panel use it. It never takes the focus, and a click on it goes
// to the owner beneath, so it never stands between the user and the cell.

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class CPropTip : public QWidget {
    Q_OBJECT
public:
    // A hidden top-most popup with a thin border and an empty text; clicks go to the owner.
    explicit CPropTip(QWidget* owner);

    void SetText(const QString& text);
    QString Text() const { return m_text; }
    // Set by the user of the tip before each showing.
    void SetMargins(int horizontal, int vertical);
    void SetTipFont(const QFont& font);

    // The size of the text: the widest line, and the sum of the line heights (lines split at LF).
    QSize TextSize() const;
    // Where the tip goes over a cell (screen coordinates): widened to the text and moved left to
    // stay within screenWidth.
    QRect PopupRect(QRect cell, int screenWidth) const;
    // Whether the text needs more than the cell.
    bool NeedsMoreThan(const QRect& cell) const;

    // Shows the tip over the cell, widened to the text.
    void Popup(const QRect& cell);
    // Like Popup when the text does not fit the cell; otherwise hides the tip.
    void Show(const QRect& cell);
    void Hide();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QWidget* m_pOwner;
    QString m_text;
    int m_nMarginX = 0;
    int m_nMarginY = 0;
    QFont m_font;
    void ForwardClick(QMouseEvent* event, bool doubleClick);
};
