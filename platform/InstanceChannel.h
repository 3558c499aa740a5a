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

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    // The channel's name for the current user (tests give their own).
    static QString defaultName();

    // Listens under name. probe answers whether this instance counts as
    // running (it shows its workspace window); deliver receives the payload
    // of a hand-over on the main thread, before the sender is released.
    InstanceChannel(const QString &name, std::function<bool()> probe,
                    std::function<void(const QByteArray &payload)> deliver,
                    QObject *parent = nullptr);
    ~InstanceChannel() override;

    bool isListening() const;

    // Whether an instance listens under name and counts as running. Each
    // waits at most timeoutMs in all, whatever the other side does, so a
    // copy that does not answer (stuck, busy, or a socket left behind)
    // counts as none and this copy starts as the first.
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
    // Answers a whole request (empty: one that cannot be served) and lets
    // the client go.
    void answer(QLocalSocket *socket, const QByteArray &request);

    QLocalServer *m_server = nullptr;
    std::function<bool()> m_probe;
    std::function<void(const QByteArray &)> m_deliver;
};

// The user id of the process at the other end of a connected local socket,
// or -1 when it cannot be learnt.
qint64 PeerUserId(const QLocalSocket &socket);

} // namespace zplatform
