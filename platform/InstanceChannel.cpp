#include "InstanceChannel.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace zplatform {

namespace {

// One request a connection: 'P' asks whether the instance runs, 'D' carries a
// payload (a 32-bit little-endian size, then the bytes). The answer is one
// byte, 1 or 0.
constexpr char RequestProbe = 'P';
constexpr char RequestDeliver = 'D';

bool samePeer(const QLocalSocket &socket)
{
    return PeerUserId(socket) == static_cast<qint64>(::getuid());
}

bool readExactly(QLocalSocket &socket, char *into, qint64 size, int timeoutMs)
{
    qint64 done = 0;
    while (done < size) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeoutMs))
            return false;
        const qint64 got = socket.read(into + done, size - done);
        if (got < 0)
            return false;
        done += got;
    }
    return true;
}

bool exchange(const QString &name, const QByteArray &request, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs) || !samePeer(socket))
        return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    char answer = 0;
    if (!readExactly(socket, &answer, 1, timeoutMs))
        return false;
    return answer == 1;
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
    if (!m_server->listen(name)) {
        // A channel left behind by a copy that crashed: nobody answers on it.
        if (!InstanceChannel::probe(name, 500) && QLocalServer::removeServer(name))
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
        return;
    }
    // Requests are small; reading them on the main thread keeps the
    // hand-over synchronous for the sender, which waits for the answer.
    char kind = 0;
    bool ok = readExactly(*socket, &kind, 1, 2000);
    char answer = 0;
    if (ok && kind == RequestProbe) {
        answer = m_probe && m_probe() ? 1 : 0;
    } else if (ok && kind == RequestDeliver) {
        uchar sizeBytes[4];
        ok = readExactly(*socket, reinterpret_cast<char *>(sizeBytes), 4, 2000);
        const quint32 size = qFromLittleEndian<quint32>(sizeBytes);
        if (ok && size <= MaxPayload) {
            QByteArray payload(static_cast<qsizetype>(size), Qt::Uninitialized);
            if (readExactly(*socket, payload.data(), size, 5000)) {
                if (m_deliver)
                    m_deliver(payload);
                answer = 1;
            }
        }
    }
    QPointer<QLocalSocket> guard(socket);
    socket->write(&answer, 1);
    socket->flush();
    if (guard)
        socket->disconnectFromServer();
}

bool InstanceChannel::probe(const QString &name, int timeoutMs)
{
    return exchange(name, QByteArray(1, RequestProbe), timeoutMs);
}

bool InstanceChannel::send(const QString &name, const QByteArray &payload, int timeoutMs)
{
    if (payload.size() > MaxPayload)
        return false;
    QByteArray request(1, RequestDeliver);
    uchar sizeBytes[4];
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), sizeBytes);
    request.append(reinterpret_cast<const char *>(sizeBytes), 4);
    request.append(payload);
    return exchange(name, request, timeoutMs);
}

} // namespace zplatform
