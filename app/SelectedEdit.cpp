/*
 * Limits a line edit to chosen character classes, given as a bit mask at construction, and steps a
 * number held in it. CharClass sorts a code point into one class and Accepts tests that class
 * against the mask; the key handler and the validator both rely on this one test. Spin reads the
 * text as a number and keeps the result between m_min and m_max.
 */
#include "app/SelectedEdit.h"

#include "platform/core/UiServices.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

namespace {

// Pasted or dropped text that holds a refused character is refused whole, with the beep. A text set
// by the program is not judged, so only characters beyond the refused ones already there count.
class CClassValidator : public QValidator {
public:
    explicit CClassValidator(CSelectedEdit* edit) : QValidator(edit), m_edit(edit) {}
    State validate(QString& input, int&) const override {
        if (Refused(input) > Refused(m_edit->text())) {
            Ui().Beep();
            return Invalid;
        }
        return Acceptable;
    }

private:
    int Refused(const QString& text) const {
        int count = 0;
        // toUcs4 joins surrogate pairs, so a character beyond the 16-bit range counts once.
        for (uint c : text.toUcs4())
            if (!m_edit->Accepts(c))
                ++count;
        return count;
    }
    CSelectedEdit* m_edit;
};

} // namespace

CSelectedEdit::CSelectedEdit(WORD classes, QWidget* parent) : QLineEdit(parent), m_classes(classes) {
    setValidator(new CClassValidator(this));
}

// Zero stands for control characters, which Accepts lets through whatever the mask, so that
// Backspace or Enter still reaches the line edit. Only ASCII letters are SEL_LETTERS; an accented
// one is SEL_OTHER.
WORD CSelectedEdit::CharClass(char32_t c) {
    if (c < 32)
        return 0;
    if (c >= '0' && c <= '9')
        return SEL_DIGITS;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return SEL_LETTERS;
    if (c == ' ')
        return SEL_BLANK;
    if (c == '&' || c == '(' || c == ')' || c == '|')
        return SEL_OPERATORS;
    return SEL_OTHER;
}

bool CSelectedEdit::Accepts(char32_t c) const {
    const WORD cls = CharClass(c);
    return cls == 0 || (m_classes & cls) != 0;
}

bool CSelectedEdit::Accepts(const QString& text) const {
    const QList<uint> chars = text.toUcs4();
    return std::all_of(chars.begin(), chars.end(), [this](char32_t c) { return Accepts(c); });
}

void CSelectedEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Ctrl and Alt combinations pass unjudged, so that shortcuts keep working.
    if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        !Accepts(text)) {
        Ui().Beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CSelectedEdit::Spin(bool up) {
    setFocus();
    bool isNumber = false;
    // Empty text, or a number too long for 64 bits, counts as no number: up then gives m_min and
    // down m_max. With a range of 0 to 9, up from 9 stays at 9 and up from 20 gives 9.
    const long long value = text().trimmed().toLongLong(&isNumber);
    long long result = 0;
    if (isNumber)
        result = std::clamp<long long>(value + (up ? 1 : -1), m_min, m_max);
    else
        result = up ? m_min : m_max;
    setText(QString::number(result));
    selectAll();
}
