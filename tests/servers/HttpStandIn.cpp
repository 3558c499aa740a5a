#include "HttpStandIn.h"

#include <QEventLoop>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QStringList>
#include <QTcpServer>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 401:
        return "Unauthorized";
    case 500:
        return "Internal Server Error";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

// Reads one request from the socket's buffer; false while it is incomplete.
bool takeRequest(QByteArray &buffer, StandInRequest &request)
{
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        if (line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    if (buffer.size() < end + 4 + length)
        return false;
    request.body = buffer.mid(end + 4, length);
    buffer.remove(0, end + 4 + length);
    return true;
}

// Waits ms milliseconds, or until the client goes away.
void pause(QTcpSocket *socket, int ms)
{
    if (ms <= 0)
        return;
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    QObject::connect(socket, &QTcpSocket::disconnected, &wait, &QEventLoop::quit);
    wait.exec();
}

} // namespace

HttpStandIn::HttpStandIn(Handler handler) : m_handler(std::move(handler)) { start(new QTcpServer); }

HttpStandIn::HttpStandIn(Handler handler, const QByteArray &certificatePem, const QByteArray &keyPem)
    : m_handler(std::move(handler)), m_tls(true)
{
    auto *server = new QSslServer;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(certificatePem, QSsl::Pem));
    tls.setPrivateKey(QSslKey(keyPem, QSsl::Rsa, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(tls);
    start(server);
}

void HttpStandIn::start(QTcpServer *server)
{
    QSemaphore ready;
    server->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::started, server, [this, server, &ready] {
        server->listen(QHostAddress::LocalHost, 0);
        m_port = server->serverPort();
        QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, [this, server] {
            while (QTcpSocket *socket = server->nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                // A client that hangs up while an answer waits in a pause
                // must not take the socket away under the answer: the socket
                // goes once the answer has given up.
                auto answering = std::make_shared<bool>(false);
                auto hungUp = std::make_shared<bool>(false);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, answering, hungUp] {
                    *answering = true;
                    const auto finish = qScopeGuard([socket, answering, hungUp] {
                        *answering = false;
                        if (*hungUp)
                            socket->deleteLater();
                    });
                    buffer->append(socket->readAll());
                    StandInRequest request;
                    while (takeRequest(*buffer, request)) {
                        {
                            QMutexLocker locker(&m_lock);
                            m_requests.append(request);
                        }
                        const StandInResponse response = m_handler(request);
                        pause(socket, response.delayMs);
                        if (socket->state() != QAbstractSocket::ConnectedState)
                            return;
                        const QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                                                reasonOf(response.status) +
                                                "\r\nContent-Type: " + response.contentType +
                                                (response.location.isEmpty() ? QByteArray()
                                                                             : "\r\nLocation: " + response.location);
                        if (response.chunks.isEmpty()) {
                            socket->write(head + "\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                                          "\r\nConnection: close\r\n\r\n" + response.body);
                        } else {
                            socket->write(head + "\r\nConnection: close\r\n\r\n" + response.body);
                            for (const QByteArray &chunk : response.chunks) {
                                socket->write(chunk);
                                socket->flush();
                                pause(socket, response.chunkDelayMs);
                                if (socket->state() != QAbstractSocket::ConnectedState)
                                    return;
                            }
                        }
                        socket->disconnectFromHost();
                        request = StandInRequest();
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, answering, hungUp] {
                    if (*answering)
                        *hungUp = true;
                    else
                        socket->deleteLater();
                });
            }
        });
        ready.release();
    });
    QObject::connect(&m_thread, &QThread::finished, server, &QObject::deleteLater);
    m_thread.start();
    ready.acquire();
}

HttpStandIn::~HttpStandIn()
{
    m_thread.quit();
    m_thread.wait();
}

QList<StandInRequest> HttpStandIn::requests() const
{
    QMutexLocker locker(&m_lock);
    return m_requests;
}

StandInResponse OpenAICompatibleAnswer(const StandInRequest &request, const QByteArray &key,
                                       const QStringList &models)
{
    if (request.header("Authorization") != "Bearer " + key)
        return {401, R"({"error":{"message":"Incorrect API key provided.","type":"invalid_request_error"}})"};
    if (request.method == "GET" && request.target.endsWith("/models")) {
        QByteArray data;
        for (const QString &model : models)
            data += (data.isEmpty() ? "" : ",") + QByteArray(R"({"id":")") + model.toUtf8() +
                    R"(","object":"model"})";
        return {200, R"({"object":"list","data":[)" + data + "]}"};
    }
    if (request.method == "POST" && request.target.endsWith("/chat/completions"))
        return {200, R"({"id":"c1","object":"chat.completion","choices":[{"index":0,"message":{"role":"assistant","content":"Hi"}}]})"};
    return {404, R"({"error":{"message":"Unknown path."}})"};
}
