// A loopback chat endpoint of the OpenAI-compatible kind for the tests of
// the AI assistant centre: /v1/models, and /v1/chat/completions answering
// "You said: " and the last user message (a table fill gets its records
// back filled, see fillAnswer), in one piece or, with
// "stream": true, as server-sent events a word at a time. A wrong key gets
// 401 with an OpenAI-style error body. Slow mode spaces the events so that
// a test can cancel mid-stream; without streaming the endpoint answers in
// one piece even when asked to stream; failNext makes the next chat request fail
// with 500 and an error body; a reply file replaces the echo.
#pragma once

#include "HttpStandIn.h"

#include <QStringList>

#include <atomic>

class ChatStandIn {
public:
    ChatStandIn(QByteArray key, QStringList models);

    QString base() const { return m_server.base(); }
    QList<StandInRequest> requests() const { return m_server.requests(); }
    void setSlow(bool slow) { m_slow = slow; }
    void setStreaming(bool streaming) { m_streaming = streaming; }
    void failNext() { m_failNext = true; }
    // While this file holds text, every chat answer is that text instead of
    // the echo; it is read again at each request.
    void setReplyFile(const QString &path) { m_replyFile = path; }

    static constexpr char WrongKeyMessage[] = "Incorrect API key provided.";
    static constexpr char OverloadedMessage[] = "The model is overloaded, try again.";

private:
    StandInResponse answer(const StandInRequest &request);

    QByteArray m_key;
    QStringList m_models;
    std::atomic<bool> m_slow{false};
    std::atomic<bool> m_streaming{true};
    std::atomic<bool> m_failNext{false};
    QString m_replyFile;
    HttpStandIn m_server;
};
