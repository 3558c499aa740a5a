// A loopback HTTP server on a thread of its own, standing in for an AI
// provider's endpoint (the chat-completions protocol) or for an HTTP proxy.
// Each request is recorded and answered by the handler.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

#include <functional>

struct StandInRequest {
    QByteArray method;
    QByteArray target; // path, or the absolute address a proxy receives
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        }
        return QByteArray();
    }
};

struct StandInResponse {
    int status = 200;
    QByteArray body;
    int delayMs = 0;
    // A streamed answer: sent piece by piece after body, chunkDelayMs apart,
    // without a length (the end of the connection ends it).
    QList<QByteArray> chunks = {};
    int chunkDelayMs = 0;
    QByteArray contentType = "application/json";
    // Sent as the Location header when set (a redirect).
    QByteArray location = {};
};

class QTcpServer;

class HttpStandIn {
public:
    using Handler = std::function<StandInResponse(const StandInRequest &)>;

    explicit HttpStandIn(Handler handler);
    // Over TLS with this certificate and private key (PEM), for the
    // certificate checks of the clients.
    HttpStandIn(Handler handler, const QByteArray &certificatePem, const QByteArray &keyPem);
    ~HttpStandIn();

    quint16 port() const { return m_port; }
    QString base() const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_port);
    }
    QList<StandInRequest> requests() const;

private:
    void start(QTcpServer *server);

    Handler m_handler;
    bool m_tls = false;
    QThread m_thread;
    quint16 m_port = 0;
    mutable QMutex m_lock;
    QList<StandInRequest> m_requests;
};

// The answers of an OpenAI-compatible endpoint that knows one key.
StandInResponse OpenAICompatibleAnswer(const StandInRequest &request, const QByteArray &key,
                                       const QStringList &models);
