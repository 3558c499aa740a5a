#include "InstanceChannel.h"

#include "InstanceRequest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace zplatform {

namespace {

// One request a connection (InstanceRequest); the answer is one byte, 1 or 0.

// How long a new channel waits for the lock of a take-over, and for the
// holder of a socket it finds to answer.
constexpr int TakeOverLockMs = 3000;
constexpr int TakeOverProbeMs = 1000;

bool samePeer(const QLocalSocket &socket)
{
    return PeerUserId(socket) == static_cast<qint64>(::getuid());
}

// What is left of deadline for one wait; false when it is used up.
bool timeLeft(const QDeadlineTimer &deadline, int &ms)
{
    const qint64 left = deadline.remainingTime();
    if (left == 0)
        return false;
    ms = left < 0 ? -1 : int(std::min<qint64>(left, std::numeric_limits<int>::max()));
    return true;
}

// The sending side runs before the second copy has a window: it may wait,
// but never longer than its one deadline, whatever the other side does.
bool readExactly(QLocalSocket &socket, char *into, qint64 size, const QDeadlineTimer &deadline)
{
    qint64 done = 0;
    while (done < size) {
        int ms = 0;
        if (socket.bytesAvailable() == 0 && (!timeLeft(deadline, ms) || !socket.waitForReadyRead(ms)))
            return false;
        const qint64 got = socket.read(into + done, size - done);
        if (got < 0)
            return false;
        done += got;
    }
    return true;
}

using Presence = InstanceChannel::Presence;

// One request and its one-byte answer, within one deadline.
Presence exchange(const QString &name, const QByteArray &request, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(name);
    int ms = 0;
    if (!timeLeft(deadline, ms) || !socket.waitForConnected(ms)) {
        // Refused: the socket is there but nobody listens on it any more.
        const QLocalSocket::LocalSocketError error = socket.error();
        return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
                   ? Presence::Absent
                   : Presence::NotAnswering;
    }
    if (!samePeer(socket))
        return Presence::NotAnswering;
    socket.write(request);
    while (socket.bytesToWrite() > 0) {
        if (!timeLeft(deadline, ms) || !socket.waitForBytesWritten(ms))
            return Presence::NotAnswering;
    }
    char answer = 0;
    if (!readExactly(socket, &answer, 1, deadline))
        return Presence::NotAnswering;
    return answer == 1 ? Presence::Running : Presence::Idle;
}

// Where QLocalServer keeps the socket of name.
QString socketPath(const QString &name)
{
    return name.startsWith(QLatin1Char('/')) ? name : QDir::tempPath() + QLatin1Char('/') + name;
}

} // namespace

qint64 PeerUserId(const QLocalSocket &socket)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return -1;
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return -1;
    return credentials.uid;
}

QString InstanceChannel::defaultName()
{
    return QStringLiteral("ZelmoraPlotforge-%1").arg(::getuid());
}

InstanceChannel::InstanceChannel(const QString &name, std::function<bool()> probe,
                                 std::function<void(const QByteArray &)> deliver, QObject *parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_probe(std::move(probe)),
      m_deliver(std::move(deliver))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Listening puts the new socket in place of whatever has the name, so
    // whoever holds it is asked first: only a socket left behind by a copy
    // that is gone (it refuses connections) is replaced, never that of a
    // live copy, busy or not. The lock keeps two copies starting at once
    // from each replacing the socket that the other has just made.
    QLockFile lock(socketPath(name) + QStringLiteral(".lock"));
    if (lock.tryLock(TakeOverLockMs) && lookup(name, TakeOverProbeMs) == Presence::Absent) {
        QLocalServer::removeServer(name);
        m_server->listen(name);
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::isListening() const { return m_server->isListening(); }

void InstanceChannel::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!samePeer(*socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // The request is read as it arrives, on the window's own event loop and
    // never with a wait: a client that is silent, slow or sends too much
    // costs the window nothing. One deadline covers the whole request; a
    // client that has not sent it by then is cut off without an answer.
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    deadline->start(RequestDeadlineMs);
    auto request = std::make_shared<InstanceRequest>(MaxPayload);
    auto reading = std::make_shared<QMetaObject::Connection>();
    const auto readMore = [this, socket, request, deadline, reading] {
        request->readFrom(*socket);
        if (request->stillNeeded() > 0)
            return; // more to come
        deadline->stop();
        disconnect(*reading);
        answer(socket, *request);
    };
    *reading = connect(socket, &QLocalSocket::readyRead, this, readMore);
    readMore(); // what came with the connection
}

void InstanceChannel::answer(QLocalSocket *socket, const InstanceRequest &request)
{
    char answer = 0;
    if (request.isProbe()) {
        answer = m_probe && m_probe() ? 1 : 0;
    } else if (request.isDelivery()) {
        // The sender waits for the answer, so the payload is taken before
        // it is released.
        QPointer<QLocalSocket> guard(socket);
        if (m_deliver)
            m_deliver(request.payload());
        if (!guard)
            return;
        answer = 1;
    }
    socket->write(&answer, 1);
    socket->flush();
    socket->disconnectFromServer();
}

InstanceChannel::Presence InstanceChannel::lookup(const QString &name, int timeoutMs)
{
    return exchange(name, QByteArray(1, InstanceRequest::Probe), timeoutMs);
}

bool InstanceChannel::probe(const QString &name, int timeoutMs)
{
    return lookup(name, timeoutMs) == Presence::Running;
}

bool InstanceChannel::send(const QString &name, const QByteArray &payload, int timeoutMs)
{
    if (payload.size() > MaxPayload)
        return false;
    return exchange(name, InstanceRequest::delivery(payload), timeoutMs) == Presence::Running;
}

} // namespace zplatform
