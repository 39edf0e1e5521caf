/*
 * Filters what enters a line edit by character class and steps its number for a spin control.
 * Typing, pasting and dropping each reach Accepts() before QLineEdit changes the text, and a
 * refusal beeps and leaves the field as it was. Spin() writes its result directly, without that
 * test.
 */
#include "platform/qt/SelectedEdit.h"

#include "platform/core/UiServices.h"
#include "platform/qt/CodePageInput.h"
#include "platform/qt/TextCodec.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

CSelectedEdit::CSelectedEdit(WORD classes, QWidget* parent) : QLineEdit(parent), m_classes(classes) {}

BOOL CSelectedEdit::Paste() {
    return InsertChecked(QGuiApplication::clipboard()->text());
}

// insert() replaces the selected text, so the test comes first to keep the selection when the text
// is refused.
BOOL CSelectedEdit::InsertChecked(const QString& text) {
    // A text with a refused character is refused whole.
    if (!Accepts(text)) {
        Ui().Beep();
        return FALSE;
    }
    insert(text);
    return TRUE;
}

// Only ASCII letters are SEL_LETTERS; an accented letter falls through to SEL_OTHER.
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
    // The text goes to the model in windows-1250: a character it lacks would come back as "?".
    if (c >= 32 && !IsCodePageChar(c))
        return false;
    const WORD cls = CharClass(c);
    // With digits and blank allowed the mask is 1 + 8 = 9: "5" (1) passes, "a" (2) gives 9 & 2 = 0
    // and is refused.
    return cls == 0 || (m_classes & cls) != 0;
}

// UCS-4 makes a surrogate pair one character for the test. An empty text passes.
bool CSelectedEdit::Accepts(const QString& text) const {
    const QList<uint> chars = text.toUcs4();
    return std::all_of(chars.begin(), chars.end(), [this](char32_t c) { return Accepts(c); });
}

void CSelectedEdit::keyPressEvent(QKeyEvent* event) {
    // Caught here because QLineEdit's own paste would insert without the test.
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly())
            Paste();
        event->accept();
        return;
    }
    const QString text = event->text();
    // Keys without text, such as the arrows, and Ctrl or Alt combinations go to QLineEdit
    // untested.
    if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        !Accepts(text)) {
        Ui().Beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CSelectedEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (QAction* paste = FindPasteAction(menu)) {
        // The standard slot must go, or the menu would paste a second time, unchecked.
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { Paste(); });
    }
    // popup() returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CSelectedEdit::dropEvent(QDropEvent* event) {
    if (event->mimeData()->hasText() && !Accepts(event->mimeData()->text())) {
        Ui().Beep();
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

// In the range 1 to 10, "10" stepped up gives 11, clamped to 10; "abc" gives 1 going up and 10
// going down. The minimum must not exceed the maximum, as std::clamp requires.
void CSelectedEdit::Spin(bool up) {
    setFocus();
    bool isNumber = false;
    const long long value = text().trimmed().toLongLong(&isNumber);
    long long result = 0;
    if (isNumber)
        result = std::clamp<long long>(value + (up ? 1 : -1), m_min, m_max);
    else
        result = up ? m_min : m_max;
    setText(QString::number(result));
    selectAll();
}
