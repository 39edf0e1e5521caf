#pragma once
// One running program per user (per configuration directory): the first start holds a lock file and
// listens on a local socket; a later start finds it, tells it, and ends.

#include <QObject>
#include <QString>

class QLocalServer;

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit CSingleInstance(QObject* parent = nullptr);
    ~CSingleInstance() override;

    // True when this is the first instance (it now holds the lock); false when another runs, which
    // has been told of this start. The first listens for later starts from Listen on (opening the
    // socket costs start-up time, so the program does it once its window is painted; a later start
    // keeps trying to reach it for a second).
    bool Acquire();
    void Listen();
    void Release();

    // The path of the socket (and, with ".lock", of the lock) of the current user's configuration
    // directory, in the user's runtime folder.
    static QString InstanceName();

signals:
    // Another start was refused.
    void secondStarted();

private:
    bool TellRunning() const;
    int m_lockFd = -1; // an exclusive lock the system drops when the process ends
    QLocalServer* m_server = nullptr;
};
