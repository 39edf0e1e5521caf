#include "platform/qt/CodePageInput.h"

#include "platform/core/UiServices.h"
#include "platform/qt/TextCodec.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

CCodePageInput::CCodePageInput(QObject* parent, std::function<void()> notice)
    : QObject(parent), m_notice(std::move(notice)) {}

void CCodePageInput::Watch(QObject* field) {
    field->installEventFilter(this);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
        edit->viewport()->installEventFilter(this);
}

void CCodePageInput::Paste(QObject* field) {
    bool replaced = false;
    const QString text = ToQt(FromQt(QGuiApplication::clipboard()->text(), &replaced));
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->insert(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->insertPlainText(text);
    if (replaced && m_notice)
        m_notice();
}

bool CCodePageInput::eventFilter(QObject* watched, QEvent* event) {
    QObject* field = watched;
    if (qobject_cast<QLineEdit*>(field) == nullptr && qobject_cast<QPlainTextEdit*>(field) == nullptr)
        field = watched->parent();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            Paste(field);
            return true;
        }
        const QString text = key->text();
        for (char32_t c : text.toUcs4()) {
            if (c >= 0x20 && !IsCodePageChar(c)) {
                Ui().Beep(MB_OK);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
