// Hands a chat session's attachments to the core library on thread-centre
// threads, one set after another: every change sends the complete set, and
// a set that reaches its thread after a newer one has been sent is dropped,
// so the core library always ends with the latest set however the threads
// run. Start on the main thread; the sending runs on workers.
#pragma once

#include <QList>

#include <functional>
#include <memory>

struct TAIAssistantAttachmentSet {
    void *Session = nullptr;
    QList<void *> FormServices;
    QList<void *> Objects;
    bool IncludeFieldTypes = true;
    bool IncludePrimaryKeys = true;
    bool IncludeForeignKeys = true;
};

class TAIAssistantAttachmentSender
{
public:
    using TSend = std::function<void(const TAIAssistantAttachmentSet &)>;
    using TRun = std::function<void(std::function<void()>)>;

    // By default the set goes through the facade (forms, then objects) on a
    // thread-centre thread.
    TAIAssistantAttachmentSender();

    // Starts sending ASet; it is numbered after every set started before.
    void Send(const TAIAssistantAttachmentSet &ASet);

    // Seams for tests: what sending does, and where it runs.
    TSend SendSet;
    TRun RunTask;

private:
    struct TState;
    std::shared_ptr<TState> FState;
};
