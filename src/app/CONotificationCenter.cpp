/*
 * Connects QObject handlers to the notification center of libkor, which keeps the observations and
 * decides whom to call. Registration passes the raw object pointers and UTF-8 names to libkor; a
 * post comes back through a C callback, which looks the handler up by name in Qt's meta-object
 * data and invokes it. On this side the center holds just the library's handle and, under a lock,
 * one connection per registered object to its destroyed signal, so that a dying object's
 * observations are withdrawn. Entry points of libkor may be null, and each call tests its own
 * first.
 */
#include "CONotificationCenter.h"

#include "CodePage.h"
#include "libkor.h"

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <iterator>

TCONotificationCenter *NotificationCenter = nullptr;

namespace {

// Handler names are looked up as at most this many bytes of UTF-8.
constexpr qsizetype HandlerNameLimit = 255;

QByteArray utf8(const QString &text) { return EncodeToCodePage(text, CodePageUTF8); }

// The name cut to the limit; a character that the cut would split is left
// out whole.
QString cutHandlerName(const QString &name)
{
    QByteArray bytes = utf8(name);
    if (bytes.size() <= HandlerNameLimit)
        return name;
    qsizetype end = HandlerNameLimit;
    // Steps back while the first byte to be dropped is a UTF-8 continuation byte. If a three-byte
    // character fills bytes 254 to 256, byte 255 is a continuation and end moves to 254, the lead
    // byte, so 254 bytes remain and the whole character goes.
    while (end > 0 && (static_cast<quint8>(bytes[end]) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    return DecodeFromCodePage(bytes, CodePageUTF8);
}

// Whether method can be called with the handler's arguments.
bool isHandler(const QMetaMethod &method)
{
    if (method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot)
        return false;
    if (method.returnMetaType() != QMetaType::fromType<void>())
        return false;
    // Types must match exactly: a slot taking a QObject subclass pointer or a typed pointer
    // instead of void * is not a handler.
    const QMetaType parameters[] = {QMetaType::fromType<QObject *>(), QMetaType::fromType<QString>(),
                                    QMetaType::fromType<void *>(), QMetaType::fromType<void *>(),
                                    QMetaType::fromType<void *>()};
    if (method.parameterCount() != int(std::size(parameters)))
        return false;
    for (int i = 0; i < method.parameterCount(); ++i)
        if (method.parameterMetaType(i) != parameters[i])
            return false;
    return true;
}

// The handler of that name, looked for in the object's own class first and
// then in each ancestor; letter case does not count.
QMetaMethod findHandler(const QObject *object, const QString &methodName)
{
    const QString name = cutHandlerName(methodName);
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
        // Starting at methodOffset leaves inherited methods to the later rounds, so a subclass's
        // handler wins over its ancestor's. An overload of the right name but with other
        // parameters is passed over and the search goes on.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (QString::compare(QString::fromUtf8(method.name()), name, Qt::CaseInsensitive) == 0
                && isHandler(method))
                return method;
        }
    }
    return {};
}

QString decodeText(const char *text)
{
    return text ? DecodeFromCodePage(QByteArray(text), CodePageUTF8) : QString();
}

} // namespace

// The handler runs on methodObject; observer is merely its first argument. The direct connection
// runs it on the calling thread and finishes before returning to libkor, so the raw pointers need
// to stay valid only for that time. A null target or a name without a matching handler ends the
// call silently.
extern "C" void NotificationDispatchCallback(void *observer, void *methodObject,
                                             const char *methodName, const char *notificationName,
                                             void *subject, void *ccUserInfo, void *uiUserInfo)
{
    // Nothing may escape into libkor, which called us.
    try {
        // This cast relies on addObserver having converted a QObject * to void *; a pointer to
        // another base of the object would give a wrong address here.
        auto *target = static_cast<QObject *>(methodObject);
        if (!target)
            return;
        const QString method = decodeText(methodName);
        const QString name = decodeText(notificationName);
        const QMetaMethod handler = findHandler(target, method);
        if (!handler.isValid())
            return;
        handler.invoke(target, Qt::DirectConnection, Q_ARG(QObject *, static_cast<QObject *>(observer)),
                       Q_ARG(QString, name), Q_ARG(void *, subject), Q_ARG(void *, ccUserInfo),
                       Q_ARG(void *, uiUserInfo));
    } catch (...) {
    }
}

TCONotificationCenter::TCONotificationCenter(void *CCZelmoraHandle)
{
    if (kor::notificationCenterCreate)
        FCCHandle = kor::notificationCenterCreate(CCZelmoraHandle, &NotificationDispatchCallback);
}

TCONotificationCenter::~TCONotificationCenter()
{
    {
        // The connections have no context object that would end them with the center, so they are
        // cut here; otherwise an object outliving the center would call Forget on freed memory.
        QMutexLocker locker(&FWatchedLock);
        for (const QMetaObject::Connection &connection : std::as_const(FWatched))
            QObject::disconnect(connection);
        FWatched.clear();
    }
    if (kor::notificationCenterDestroy)
        kor::notificationCenterDestroy(FCCHandle);
}

qint32 TCONotificationCenter::addObserver(QObject *observer, QObject *methodObject,
                                          const QString &methodName, const QString &notificationName,
                                          void *subject, void *uiUserInfo)
{
    if (!kor::notificationCenterAddObserver)
        return 0;
    // Both objects are watched before libkor learns their addresses. The result is 0 when the
    // entry point is missing, and then nothing is watched either.
    Watch(observer);
    Watch(methodObject);
    return kor::notificationCenterAddObserver(FCCHandle, observer, methodObject,
                                              utf8(methodName).constData(),
                                              utf8(notificationName).constData(), subject, uiUserInfo);
}

void TCONotificationCenter::Watch(QObject *object)
{
    if (!object)
        return;
    // One lock spans the test and the insert, so two threads registering the same object cannot
    // connect it twice.
    QMutexLocker locker(&FWatchedLock);
    if (FWatched.contains(object))
        return;
    // Direct: the observations must be gone before the object's memory is.
    FWatched.insert(object, QObject::connect(object, &QObject::destroyed, [this, object] { Forget(object); }));
}

// Runs while the object is being destroyed, so the pointer serves only as a key and is not
// dereferenced. Dropping the entry lets a new object at the same address be watched afresh. The
// lock is released before libkor is called, and both removals are needed because the object may
// have been registered as observer, as method object or as both.
void TCONotificationCenter::Forget(QObject *object)
{
    {
        QMutexLocker locker(&FWatchedLock);
        FWatched.remove(object);
    }
    removeAllObserver(object);
    removeAllObserverWithMethodInstance(object);
}

void TCONotificationCenter::removeObserver(qint32 observerID)
{
    if (kor::notificationCenterRemoveObserver)
        kor::notificationCenterRemoveObserver(FCCHandle, observerID);
}

// Removing observations leaves the object watched; its later destruction just asks libkor for the
// removal again.
void TCONotificationCenter::removeAllObserver(QObject *observer)
{
    if (kor::notificationCenterRemoveAllObserver)
        kor::notificationCenterRemoveAllObserver(FCCHandle, observer);
}

void TCONotificationCenter::removeAllObserver(QObject *observer, const QString &notificationName)
{
    if (kor::notificationCenterRemoveAllObserverOfName)
        kor::notificationCenterRemoveAllObserverOfName(FCCHandle, observer,
                                                       utf8(notificationName).constData());
}

void TCONotificationCenter::removeAllObserver(QObject *observer, const QString &notificationName,
                                              void *subject)
{
    if (kor::notificationCenterRemoveAllObserverOfNameAndSubject)
        kor::notificationCenterRemoveAllObserverOfNameAndSubject(
            FCCHandle, observer, utf8(notificationName).constData(), subject);
}

void TCONotificationCenter::removeAllObserverWithMethodInstance(QObject *methodObject)
{
    if (kor::notificationCenterRemoveAllObserverWithMethodInstance)
        kor::notificationCenterRemoveAllObserverWithMethodInstance(FCCHandle, methodObject);
}

void TCONotificationCenter::postNotification(const QString &notificationName, void *subject,
                                             void *userInfo)
{
    // The UTF-8 bytes are a temporary that lives until the call returns, handlers run within it
    // included.
    if (kor::notificationCenterPostNotification)
        kor::notificationCenterPostNotification(FCCHandle, utf8(notificationName).constData(),
                                                subject, userInfo);
}
