#pragma once
// Runs a script of steps against the running program, one step a line, each after the previous one
// finished (waits included). A step that opens a modal dialog does not hold the script: the next
// steps run in the dialog's event loop and can type into it.

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>

class CFsmApp;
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
    bool Run(const QString& line, QString& error);
    // The script ends: a step failed (error not empty) or none is left. The program is closed; one
    // that refuses to close, or a dialog still open, ends it all the same with status 2.
    void Finish(const QString& error);
    // Closes the main window as the user would; quits when the program refuses.
    void Quit();
    QWidget* FindWindow(const QString& name) const;
    // The window and the point of "WINDOW X Y" at the start of parts; false when they do not name one.
    bool WindowPoint(QStringList& parts, int numbers, QWidget*& window, QList<int>& values) const;
    bool Mouse(const QString& step, const QString& rest, QString& error);
    bool Dump(const QString& path, QString& error) const;
    bool Keys(const QString& text, QString& error);

    CFsmApp& m_app;
    QStringList m_lines;
    int m_next = 0;
    int& m_status;
    bool m_finished = false;
    QTimer m_step; // the next step, started before a step runs
};
