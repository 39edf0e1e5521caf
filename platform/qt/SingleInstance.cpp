#include "platform/qt/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The user's own runtime folder (mode 0700): in the shared temporary folder another user could take
// the names first and so keep the program from starting, or answer its starts.
QString InstanceFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace

CSingleInstance::CSingleInstance(QObject* parent) : QObject(parent) {}

CSingleInstance::~CSingleInstance() {
    Release();
}

QString CSingleInstance::InstanceName() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QByteArray key = QByteArray::number(uint(::getuid())) + '|' + config.toUtf8();
    return InstanceFolder() + QStringLiteral("/PendralMutex-") +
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
    const QByteArray lockPath = (InstanceName() + QStringLiteral(".lock")).toLocal8Bit();
    m_lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd < 0)
        return true; // without a lock file the program still runs, as a single start
    // Another start may be between taking the lock and listening: try a few times.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (TellRunning())
            break;
        QThread::msleep(50);
    }
    ::close(m_lockFd);
    m_lockFd = -1;
    return false;
}

void CSingleInstance::Listen() {
    if (m_server != nullptr || m_lockFd < 0)
        return;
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
}

void CSingleInstance::Release() {
    if (m_server != nullptr) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd); // drops the lock
    m_lockFd = -1;
}
