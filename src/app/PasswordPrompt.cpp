#include "PasswordPrompt.h"

#include "DialogServices.h"
#include "ZelmoraThreadCenter.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <utility>

namespace {

// Windows inside a critical open, not owned. Read and written on the main
// thread only, so it needs no lock. Callers end the bracket before a window
// goes; should one be freed inside it all the same, its entry turns null and
// can never be mistaken for a later window at the same address.
QList<QPointer<QObject>> CriticalThreadOpenForms;

bool inCriticalList(const QObject *object)
{
    for (const QPointer<QObject> &form : std::as_const(CriticalThreadOpenForms))
        if (form && form.data() == object)
            return true;
    return false;
}

bool isWindow(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->isWindow();
}

bool onMainThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Runs proc on the main thread and waits for it. Without a thread centre a
// call on the main thread still runs; one from another thread is dropped.
void runOnMainThread(const TZelmoraThreadProc &proc)
{
    if (ThreadCenter)
        ThreadCenter->Synchronize(proc);
    else if (onMainThread())
        proc();
}

} // namespace

unsigned char AskPasswordCallbackForCore(void *generalInfo, void *passwordInfos)
{
    return AskPasswordCallback(generalInfo, passwordInfos) ? 1 : 0;
}

bool AskPasswordCallback(void *generalInfo, void *passwordInfos)
{
    // Shared by the calling thread and the main thread for the call.
    struct {
        void *generalInfo;
        void *passwordInfos;
        bool IsOK = false;
    } request{generalInfo, passwordInfos};

    if (!generalInfo || !passwordInfos || !ThreadCenter)
        return false;
    ThreadCenter->Synchronize([&request] {
        if (const auto run = DialogServices().RunAskPasswordDialog)
            request.IsOK = run(request.generalInfo, request.passwordInfos);
    });
    return request.IsOK;
}

void BeginCriticalThreadOpen(QObject *AOwner)
{
    runOnMainThread([AOwner] {
        CriticalThreadOpenForms.removeIf([](const QPointer<QObject> &form) { return !form; });
        if (isWindow(AOwner) && !inCriticalList(AOwner))
            CriticalThreadOpenForms.append(AOwner);
    });
}

void EndCriticalThreadOpen(QObject *AOwner)
{
    // Only windows ever enter the list, so removing by address is enough and
    // never touches the object itself.
    runOnMainThread([AOwner] {
        CriticalThreadOpenForms.removeIf(
            [AOwner](const QPointer<QObject> &form) { return !form || form.data() == AOwner; });
    });
}

bool IsCriticalThreadOpen(QObject *AOwner)
{
    return AOwner && isWindow(AOwner) && inCriticalList(AOwner);
}
