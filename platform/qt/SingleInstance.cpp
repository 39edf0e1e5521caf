#include "platform/qt/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

CSingleInstance::CSingleInstance(QObject* parent) : QObject(parent) {}

CSingleInstance::~CSingleInstance() {
    Release();
}

QString CSingleInstance::InstanceName() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QByteArray key = QByteArray::number(uint(::getuid())) + '|' + config.toUtf8();
    return QStringLiteral("PendralMutex-") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

bool CSingleInstance::TellRunning() const {
    QLocalSocket socket;
    socket.connectToServer(InstanceName());
    if (!socket.waitForConnected(500))
        return false;
    socket.write("alert\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

bool CSingleInstance::Acquire() {
    const QString dir = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(dir + QLatin1Char('/') + InstanceName() + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    // Another start may be between taking the lock and listening: try a few times.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (m_lock->tryLock(0)) {
            QLocalServer::removeServer(InstanceName());
            m_server = new QLocalServer(this);
            m_server->setSocketOptions(QLocalServer::UserAccessOption);
            connect(m_server, &QLocalServer::newConnection, this, [this] {
                while (QLocalSocket* socket = m_server->nextPendingConnection()) {
                    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                    emit secondStarted();
                }
            });
            m_server->listen(InstanceName());
            return true;
        }
        if (TellRunning())
            break;
        QThread::msleep(50);
    }
    m_lock.reset();
    return false;
}

void CSingleInstance::Release() {
    if (m_server != nullptr) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}
