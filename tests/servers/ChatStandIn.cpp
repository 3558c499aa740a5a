/*
 * Turns each request that the HttpStandIn member hands to answer() into a reply: the key, the path
 * and the one-shot failure are settled first, and only then is the chat body read. The last user
 * message goes through fillAnswer, and when that yields nothing the echo or the reply file
 * supplies the text. The finished text leaves either as one completion object or cut into events.
 * The switches a test flips between requests are atomics.
 */
#include "ChatStandIn.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray errorBody(const char *message, const char *type)
{
    return QJsonDocument(QJsonObject{{"error", QJsonObject{{"message", message}, {"type", type}}}})
        .toJson(QJsonDocument::Compact);
}

QByteArray event(const QJsonObject &data)
{
    return "data: " + QJsonDocument(data).toJson(QJsonDocument::Compact) + "\n\n";
}

// A table fill's answer: the prompt's JSON block names the fields to fill
// and the records; each record gets "AI's <field> <#>" in every field, so
// that the values carry a quote.
QString fillAnswer(const QString &said)
{
    // The last such block counts, so one quoted earlier in the message is passed over. An empty
    // result tells answer() that the message is no table fill.
    const qsizetype from = said.lastIndexOf(QStringLiteral("```json\n{\"fill\":"));
    if (from < 0)
        return QString();
    // The opening fence with its line break is 8 characters long, so start falls on the brace.
    const qsizetype start = from + 8;
    const qsizetype end = said.indexOf(QStringLiteral("\n```"), start);
    const QJsonObject block = QJsonDocument::fromJson(said.mid(start, end - start).toUtf8()).object();
    QJsonArray records;
    for (const QJsonValue &record : block.value("records").toArray()) {
        const int number = record.toObject().value("#").toInt();
        QJsonObject filled{{"#", number}};
        for (const QJsonValue &field : block.value("fill").toArray())
            filled.insert(field.toString(), QStringLiteral("AI's %1 %2").arg(field.toString()).arg(number));
        records.append(filled);
    }
    return QStringLiteral("```json\n") + QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact)) +
           QStringLiteral("\n```");
}

} // namespace

// The handler uses the other members, which is why m_server is declared last: it is built after
// them and destroyed before them.
ChatStandIn::ChatStandIn(QByteArray key, QStringList models)
    : m_key(std::move(key)), m_models(std::move(models)),
      m_server([this](const StandInRequest &request) { return answer(request); })
{
}

StandInResponse ChatStandIn::answer(const StandInRequest &request)
{
    if (request.header("Authorization") != "Bearer " + m_key)
        return {401, errorBody(WrongKeyMessage, "invalid_request_error")};
    if (request.method == "GET" && request.target == "/v1/models") {
        QJsonArray data;
        for (const QString &model : m_models)
            data.append(QJsonObject{{"id", model}, {"object", "model"}});
        return {200, QJsonDocument(QJsonObject{{"object", "list"}, {"data", data}}).toJson(QJsonDocument::Compact)};
    }
    if (request.method != "POST" || request.target != "/v1/chat/completions")
        return {404, errorBody("Unknown path.", "not_found")};
    // exchange reads and clears the flag in one step, so a single request fails. Being below the
    // key and path checks, it is not used up by a wrong key or a model list.
    if (m_failNext.exchange(false))
        return {500, errorBody(OverloadedMessage, "server_error")};

    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    QString said;
    for (const QJsonValue &message : body.value("messages").toArray())
        if (message.toObject().value("role").toString() == QLatin1String("user"))
            said = message.toObject().value("content").toString();
    const QString filled = fillAnswer(said);
    QString text = filled.isEmpty() ? QStringLiteral("You said: ") + said : filled;
    // A table fill goes before the reply file. A file that is missing, unreadable or blank leaves
    // the echo in place.
    if (filled.isEmpty() && !m_replyFile.isEmpty()) {
        QFile reply(m_replyFile);
        if (reply.open(QIODevice::ReadOnly)) {
            const QString written = QString::fromUtf8(reply.readAll());
            if (!written.trimmed().isEmpty())
                text = written;
        }
    }
    if (!body.value("stream").toBool() || !m_streaming) {
        const QJsonObject message{{"role", "assistant"}, {"content", text}};
        const QJsonObject choice{{"index", 0}, {"message", message}, {"finish_reason", "stop"}};
        return {200, QJsonDocument(QJsonObject{{"id", "c1"}, {"object", "chat.completion"},
                                               {"choices", QJsonArray{choice}}})
                         .toJson(QJsonDocument::Compact)};
    }
    StandInResponse response;
    response.contentType = "text/event-stream";
    const QStringList words = text.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
        // The space goes in front of each later word, so the pieces joined give the text back
        // unchanged: "You said: hi" is sent as "You", " said:" and " hi".
        const QString piece = (i ? QStringLiteral(" ") : QString()) + words.at(i);
        const QJsonObject choice{{"index", 0}, {"delta", QJsonObject{{"content", piece}}}};
        response.chunks.append(event(QJsonObject{{"id", "c1"}, {"object", "chat.completion.chunk"},
                                                 {"choices", QJsonArray{choice}}}));
    }
    response.chunks.append("data: [DONE]\n\n");
    response.chunkDelayMs = m_slow ? 400 : 0;
    return response;
}
