/*
 * Filters the input events of text fields before the toolkit handles them. Typed characters are
 * checked one by one and refused, whereas the paste key, the menu's Paste and drops with
 * unsupported characters all end in Insert, which converts the text to the code page and back.
 * Returning true from the filter consumes an event; everything else goes on to the field's normal
 * handling.
 */
#include "platform/qt/CodePageInput.h"

#include "platform/core/UiServices.h"
#include "platform/qt/TextCodec.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>

QAction* FindPasteAction(const QMenu* menu) {
    if (menu == nullptr)
        return nullptr;
    if (auto* named = menu->findChild<QAction*>(QStringLiteral("edit-paste")))
        return named;
    // Older toolkits leave the actions unnamed: the entry is known by its text.
    const QString lineText = QCoreApplication::translate("QLineEdit", "&Paste");
    // Single-line and multi-line fields take their menu texts from different translation contexts,
    // so both are tried. The part after a tab is the shortcut and is cut off before comparing.
    const QString plainText = QCoreApplication::translate("QWidgetTextControl", "&Paste");
    for (QAction* action : menu->actions()) {
        const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
        if (text == lineText || text == plainText)
            return action;
    }
    return nullptr;
}

CCodePageInput::CCodePageInput(QObject* parent, std::function<void()> notice)
    : QObject(parent), m_notice(std::move(notice)) {}

void CCodePageInput::Watch(QObject* field) {
    field->installEventFilter(this);
    // A QPlainTextEdit receives keys itself, but drops and context menu events arrive at its
    // viewport, so both need the filter.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
        edit->viewport()->installEventFilter(this);
}

void CCodePageInput::Paste(QObject* field) {
    Insert(field, QGuiApplication::clipboard()->text());
}

void CCodePageInput::Insert(QObject* field, const QString& given) {
    bool replaced = false;
    // The round trip leaves only characters the code page can hold; the flag records whether any
    // was lost.
    const QString text = ToQt(FromQt(given, &replaced));
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->insert(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->insertPlainText(text);
    if (replaced && m_notice)
        m_notice();
}

bool CCodePageInput::eventFilter(QObject* watched, QEvent* event) {
    QObject* field = watched;
    // An event caught on the viewport belongs to the edit that is its parent.
    if (qobject_cast<QLineEdit*>(field) == nullptr && qobject_cast<QPlainTextEdit*>(field) == nullptr)
        field = watched->parent();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            Paste(field);
            // Consumed, or the toolkit would paste the unconverted text as well.
            return true;
        }
        const QString text = key->text();
        // Going by code points keeps a surrogate pair together as one character. Values below
        // 0x20, such as Enter or Backspace, pass unchecked.
        for (char32_t c : text.toUcs4()) {
            if (c >= 0x20 && !IsCodePageChar(c)) {
                Ui().Beep(MB_OK);
                return true;
            }
        }
    }
    if (event->type() == QEvent::Drop) {
        // Dropped text is pasted text; one that the code page holds keeps the toolkit's handling.
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        bool replaced = false;
        // The converted text is discarded here; the call is made only to learn whether something
        // would be replaced.
        if (data != nullptr && data->hasText() && (FromQt(data->text(), &replaced), replaced)) {
            Insert(field, data->text());
            // Reported as a copy, so that the source of a move does not delete its original
            // although characters were lost on the way.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
    }
    if (event->type() == QEvent::ContextMenu) {
        // The menu's Paste goes the same way as the key.
        QMenu* menu = nullptr;
        if (auto* line = qobject_cast<QLineEdit*>(field))
            menu = line->createStandardContextMenu();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
            menu = plain->createStandardContextMenu();
        if (menu != nullptr) {
            if (QAction* paste = FindPasteAction(menu)) {
                // The toolkit's own handler has to go first, otherwise one click would paste
                // twice.
                disconnect(paste, &QAction::triggered, nullptr, nullptr);
                connect(paste, &QAction::triggered, this, [this, field] { Paste(field); });
            }
            // popup returns at once, so the menu cannot be deleted here and disposes of itself
            // when closed.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
