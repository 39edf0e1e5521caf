#pragma once
// Keeps text fields to the characters of the model's code page: a typed character that windows-1250
// lacks is refused with a beep; pasted or dropped text has such characters replaced by '?', and the status
// bar says so once per paste.

#include <QObject>

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;

class CCodePageInput : public QObject {
    Q_OBJECT
public:
    // notice: the status text to show after a paste lost characters.
    CCodePageInput(QObject* parent, std::function<void()> notice);
    // Watches the field (a QLineEdit or a QPlainTextEdit).
    void Watch(QObject* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paste(QObject* field);
    // Inserts the text with the characters the code page lacks replaced, and says so.
    void Insert(QObject* field, const QString& text);
    std::function<void()> m_notice;
};

// The Paste entry of a field's standard context menu, or null.
QAction* FindPasteAction(const QMenu* menu);
