#pragma once
// An edit field that takes only the classes of characters it is given (control characters always)
// and steps the number it holds between a minimum and a maximum for a spin control.

#include "platform/core/Types.h"

#include <QLineEdit>

enum : WORD {
    SEL_DIGITS = 1,    // "0" to "9"
    SEL_LETTERS = 2,   // "A" to "Z", "a" to "z"
    SEL_OTHER = 4,     // every other printable character
    SEL_BLANK = 8,     // the blank
    SEL_OPERATORS = 16 // "&", "(", ")", "|"
};

class CSelectedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CSelectedEdit(WORD classes, QWidget* parent = nullptr);

    // The class bit of a character; 0 for a control character, which every mask accepts.
    static WORD CharClass(char32_t c);
    bool Accepts(char32_t c) const;
    bool Accepts(const QString& text) const;

    void SetRange(WORD minimum, WORD maximum) {
        m_min = minimum;
        m_max = maximum;
    }
    WORD Minimum() const { return m_min; }
    WORD Maximum() const { return m_max; }
    // A spin control's line up (up) or line down: the number one further, kept in the range; the
    // minimum (up) or the maximum (down) when the text is no number. The text is selected after.
    void Spin(bool up);
    // Pastes the clipboard's text unless it holds a refused character (then beeps); the keyboard,
    // the context menu and dropped text go through the same test.
    BOOL Paste();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    BOOL InsertChecked(const QString& text);

    WORD m_classes;
    WORD m_min = 0;
    WORD m_max = 65535;
};
