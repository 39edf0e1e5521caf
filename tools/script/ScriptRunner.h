#pragma once
// Runs a script of steps against the running program, one step a line, each after the previous one
// finished (waits included).

#include <QObject>
#include <QString>
#include <QStringList>

class CFsmApp;
class QAction;
class QKeySequence;
class QWidget;

class CScriptRunner : public QObject {
    Q_OBJECT
public:
    // The runner is a child of the application and goes with it; its status is kept in status,
    // which outlives both.
    CScriptRunner(CFsmApp& app, QStringList lines, int& status);
    void Start();
    // 0 when every step ran, 2 when a step failed.
    int Status() const { return m_status; }

    static const char* Help();

private:
    void Next();
    // False with an error text when the step cannot run.
    bool Run(const QString& line, int& waitMs, QString& error);
    QWidget* FindWindow(const QString& name) const;
    bool Dump(const QString& path, QString& error) const;
    bool Keys(const QString& text, QString& error);
    // The enabled command action whose shortcut the keys are, or null.
    QAction* ShortcutAction(const QKeySequence& sequence) const;

    CFsmApp& m_app;
    QStringList m_lines;
    int m_next = 0;
    int& m_status;
};
