#include "AIAssistantAttachmentSender.h"

#include "CCZelmora.h"
#include "ZelmoraThreadCenter.h"

#include <QMutex>

struct TAIAssistantAttachmentSender::TState {
    QMutex Lock;        // one set at a time reaches the core library
    quint64 Started = 0; // numbers handed out, main thread
    quint64 Sent = 0;    // the newest number sent, under Lock
};

TAIAssistantAttachmentSender::TAIAssistantAttachmentSender() : FState(std::make_shared<TState>())
{
    SendSet = [](const TAIAssistantAttachmentSet &set) {
        if (TCCZelmora *facade = CoreFacade) {
            facade->aiAssistantSetAttachForms(set.Session, set.FormServices);
            facade->aiAssistantSetAttachObjects(set.Session, set.Objects, set.IncludeFieldTypes,
                                                set.IncludePrimaryKeys, set.IncludeForeignKeys);
        }
    };
    RunTask = [](std::function<void()> task) {
        if (ThreadCenter)
            ThreadCenter->StartThread(std::move(task));
        else
            task();
    };
}

void TAIAssistantAttachmentSender::Send(const TAIAssistantAttachmentSet &ASet)
{
    const quint64 number = ++FState->Started;
    const std::shared_ptr<TState> state = FState;
    const TSend send = SendSet;
    RunTask([state, send, number, ASet] {
        QMutexLocker locker(&state->Lock);
        if (number < state->Sent)
            return; // a newer set is already there
        state->Sent = number;
        send(ASet);
    });
}
