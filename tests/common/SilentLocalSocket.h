// A local socket under a channel's name that takes connections and never
// reads them: what another copy of the program looks like while it is busy
// or stopped. close() leaves the socket file behind, as a copy that crashed
// does.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

class SilentLocalSocket {
public:
    explicit SilentLocalSocket(const QString &name)
        : m_path(QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + name))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(m_path.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, m_path.constData(), size_t(m_path.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (m_fd >= 0 && (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
                          ::listen(m_fd, 8) != 0))
            close();
    }
    ~SilentLocalSocket()
    {
        close();
        ::unlink(m_path.constData());
    }
    SilentLocalSocket(const SilentLocalSocket &) = delete;
    SilentLocalSocket &operator=(const SilentLocalSocket &) = delete;

    bool isListening() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    QByteArray m_path;
    int m_fd = -1;
};
