// The road between two running copies of the program for one user: a local
// socket in place of the window search and the copy-data message. Only the
// user who owns the program may connect, and each side checks that the peer
// is that user.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace zplatform {

class InstanceRequest;

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    // The channel's name for the current user (tests give their own).
    static QString defaultName();

    // Listens under name. probe answers whether this instance counts as
    // running (it shows its workspace window); deliver receives the payload
    // of a hand-over on the main thread, before the sender is released. A
    // socket left under name by a copy that is gone is replaced; one that a
    // live copy holds, busy or not, is never taken over: this instance then
    // does not listen.
    InstanceChannel(const QString &name, std::function<bool()> probe,
                    std::function<void(const QByteArray &payload)> deliver,
                    QObject *parent = nullptr);
    ~InstanceChannel() override;

    bool isListening() const;

    // What stands behind a channel's name.
    enum class Presence {
        Absent,       // nothing: no socket, or one whose owner is gone
        Idle,         // an instance that does not count as running
        Running,      // an instance that counts as running
        NotAnswering, // an instance holds the socket but gave no answer in time
    };
    // Asks the instance under name, waiting at most timeoutMs in all,
    // whatever the other side does. Only a refused connection (or no
    // socket) means the owner is gone: a copy that is busy or stopped still
    // holds its socket and takes the connection, and is NotAnswering.
    static Presence lookup(const QString &name, int timeoutMs);
    // Whether an instance listens under name and counts as running, within
    // timeoutMs.
    static bool probe(const QString &name, int timeoutMs = 1500);
    // Hands payload to the instance under name and waits until it has taken
    // it. False when none answered.
    static bool send(const QString &name, const QByteArray &payload, int timeoutMs = 4000);

    // The largest payload a receiver accepts; a larger one is refused from
    // its announced size, without reading it.
    static constexpr qint64 MaxPayload = 4 * 1024 * 1024;
    // How long a client has to send its whole request.
    static constexpr int RequestDeadlineMs = 5000;

private:
    void serve(QLocalSocket *socket);
    // Answers a request (one that is not whole cannot be served) and lets
    // the client go.
    void answer(QLocalSocket *socket, const InstanceRequest &request);

    QLocalServer *m_server = nullptr;
    std::function<bool()> m_probe;
    std::function<void(const QByteArray &)> m_deliver;
};

// The user id of the process at the other end of a connected local socket,
// or -1 when it cannot be learnt.
qint64 PeerUserId(const QLocalSocket &socket);

} // namespace zplatform
