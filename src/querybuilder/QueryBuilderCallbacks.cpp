/*
 * Runs the engine's operations on worker threads or on the main thread and lets the engine call
 * back into the program's own functions. An operation is an opaque pointer that ends in
 * qb_runOperation, and the threading helpers use the thread centre when it exists and plain Qt
 * otherwise. In the other direction, QBRunModifier and QBCallIfInstanceAlive wrap a function in a
 * reference-counted object, which the two invoke callbacks hold while it runs.
 */
#include "QueryBuilderCallbacks.h"

#include "ApplicationState.h"
#include "CCZelmora.h"
#include "CodePage.h"
#include "DarkTheme.h"
#include "MessageDialogs.h"
#include "QBFunctionObjects.h"
#include "ZelmoraThreadCenter.h"
#include "libwyseDLL.h"

#include <QCoreApplication>
#include <QThread>

namespace {

bool onMainThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void queueOnMainThread(void *operation)
{
    if (ThreadCenter) {
        ThreadCenter->Queue([operation] { wyse::qb_runOperation(operation); });
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [operation] { wyse::qb_runOperation(operation); }, Qt::QueuedConnection);
}

} // namespace

// The reference from creation is given back as soon as edit returns, so whoever keeps the object
// longer needs an AddRef of its own.
void QBRunModifier(const std::function<bool(void *)> &modifier, const std::function<void(void *)> &edit)
{
    auto *object = new TQBFunctionObject(modifier);
    edit(object);
    object->Release();
}

// Without a usable library the procedure is not called at all, not even with false.
void QBCallIfInstanceAlive(qint32 instanceID, const std::function<void(bool)> &procedure)
{
    if (!LibwyseUsable())
        return;
    auto *object = new TQBProcedureObject(procedure);
    wyse::qb_callIfInstanceAlive(instanceID, object);
    object->Release();
}

bool RegisterQueryBuilderCallbacks()
{
    if (!LibwyseUsable())
        return false;
    wyse::qb_setGlobalCallbacks(QBThreadOperationCallback, QBMainThreadOperationCallback, QBFormatIdentifierCallback,
                                QBIsDarkThemeCallback, QBShowErrorCallback, QBInvokeFunctionCallback,
                                QBInvokeProcedureCallback);
    return true;
}

void QBStartThread(const std::function<void()> &work)
{
    if (ThreadCenter) {
        ThreadCenter->StartThread(work);
        return;
    }
    QThread *thread = QThread::create(work);
    // Nobody keeps this pointer, so the thread object deletes itself once the work has finished.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void QBSynchronize(const std::function<void()> &procedure)
{
    // A blocking queued call to the thread it is made from would deadlock, hence the direct call.
    // A worker that calls this must not hold a lock the main thread may be waiting for.
    if (onMainThread())
        procedure();
    else if (ThreadCenter)
        ThreadCenter->Synchronize(procedure);
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), procedure, Qt::BlockingQueuedConnection);
}

void QBThreadOperationCallback(void *operation)
{
    QBStartThread([operation] { wyse::qb_runOperation(operation); });
}

void QBMainThreadOperationCallback(void *operation)
{
    if (!onMainThread()) {
        queueOnMainThread(operation);
        return;
    }
    // Asked on the main thread, the work still runs only after the engine
    // call that asked for it has returned.
    if (ThreadCenter) {
        // The worker does nothing but queue the operation back; the operation itself does not run
        // there.
        ThreadCenter->StartThread([operation] { queueOnMainThread(operation); });
        return;
    }
    // The queued connection posts an event, which is handled once control is back in the event
    // loop.
    queueOnMainThread(operation);
}

std::uint32_t QBConnTypeOfDatabaseType(std::int32_t databaseType)
{
    switch (databaseType) {
    case QBDatabaseMySQL:
    case QBDatabasePostgreSQL:
    case QBDatabaseOracle:
    case QBDatabaseSQLite:
    case QBDatabaseSQLServer:
    case QBDatabaseMariaDB:
    case QBDatabaseMongoDB:
    case QBDatabaseSnowflake:
    case QBDatabaseDameng:
        return static_cast<std::uint32_t>(databaseType);
    default:
        return 0;
    }
}

QByteArray QBFormatIdentifier(const QByteArray &identifier, std::int32_t databaseType, std::int32_t serverVersion)
{
    const std::uint32_t connType = QBConnTypeOfDatabaseType(databaseType);
    if (!CoreFacade || connType == 0)
        return {};
    return CoreFacade->smartFormatIdentifier(identifier, static_cast<libkorInterface::TCCConnType>(connType),
                                             serverVersion);
}

void QBFormatIdentifierCallback(const char *identifier, std::int32_t databaseType, std::int32_t serverVersion,
                                const char **result)
{
    // Kept until the next call on this thread: the engine reads it after the
    // callback has returned.
    static thread_local QByteArray formatted;
    // constData of a QByteArray is not null even when it is empty, so the engine receives an empty
    // string and not a null pointer.
    formatted = QBFormatIdentifier(QByteArray(identifier ? identifier : ""), databaseType, serverVersion);
    if (result)
        *result = formatted.constData();
}

ZBool QBIsDarkThemeCallback() { return CurrentTheme() == themeDark ? 1 : 0; }

void QBShowErrorCallback(void *, const char *message)
{
    // The message is copied into a QString before the thread changes. Whether the application has
    // ended is asked inside the lambda, at the moment the box would open.
    const QString text = DecodeFromCodePage(QByteArray(message ? message : ""), CodePageUTF8);
    auto show = [text] {
        if (!ApplicationTerminated())
            ShowErrorMessage(text);
    };
    QBSynchronize(show);
}

ZBool QBInvokeFunctionCallback(void *functionObject, void *argument)
{
    auto *object = static_cast<TQBFunctionObject *>(functionObject);
    if (!object)
        return 0;
    // The extra reference keeps the object alive even if the function it runs causes another
    // holder to release it.
    object->AddRef();
    const bool answer = object->Invoke(argument);
    object->Release();
    return answer ? 1 : 0;
}

void QBInvokeProcedureCallback(void *procedureObject, ZBool argument)
{
    auto *object = static_cast<TQBProcedureObject *>(procedureObject);
    if (!object)
        return;
    object->AddRef();
    object->Invoke(argument != 0);
    object->Release();
}
