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

    // Whether an instance listens under name and counts as running.
    static bool probe(const QString &name, int timeoutMs = 2000);
    // Hands payload to the instance under name and waits until it has taken
    // it. False when none answered.
    static bool send(const QString &name, const QByteArray &payload, int timeoutMs = 5000);

    // The largest payload a receiver accepts.
    static constexpr qint64 MaxPayload = 4 * 1024 * 1024;

private:
    void serve(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
    std::function<bool()> m_probe;
    std::function<void(const QByteArray &)> m_deliver;
};

// The user id of the process at the other end of a connected local socket,
// or -1 when it cannot be learnt.
qint64 PeerUserId(const QLocalSocket &socket);

} // namespace zplatform
