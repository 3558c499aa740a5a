// The windows' road to libkor's notification centre. The centre keeps no
// observer list of its own: every subscription, removal and post is one
// libkor call, and libkor delivers through NotificationDispatchCallback,
// which calls the subscriber's handler by its method name.
//
// A handler is a Q_INVOKABLE method or a slot of the method object's class
// (or of an ancestor) with the signature
//   void On<Name>(QObject *observer, const QString &notificationName,
//                 void *subject, void *ccUserInfo, void *uiUserInfo);
// It runs on the thread that posted, often one of libkor's own threads, and
// hands window work to the thread centre.
#pragma once

#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QtGlobal>

class QObject;
class QString;

class TCONotificationCenter {
public:
    // Makes libkor's notification centre for the context CCZelmoraHandle.
    explicit TCONotificationCenter(void *CCZelmoraHandle);
    // Frees libkor's notification centre: nothing is delivered afterwards.
    virtual ~TCONotificationCenter();
    TCONotificationCenter(const TCONotificationCenter &) = delete;
    TCONotificationCenter &operator=(const TCONotificationCenter &) = delete;

    // subject nil: the notification whatever its subject. Returns libkor's id
    // of the observation, unchecked. Observations of an observer or method
    // object that is destroyed without removing them end with it, so that no
    // delivery ever reaches a freed object.
    qint32 addObserver(QObject *observer, QObject *methodObject, const QString &methodName,
                       const QString &notificationName, void *subject, void *uiUserInfo);
    void removeObserver(qint32 observerID);
    // Every observation of observer; when this returns, none of its handlers
    // runs again.
    void removeAllObserver(QObject *observer);
    void removeAllObserver(QObject *observer, const QString &notificationName);
    void removeAllObserver(QObject *observer, const QString &notificationName, void *subject);
    // Every observation whose handler lives on methodObject.
    void removeAllObserverWithMethodInstance(QObject *methodObject);
    void postNotification(const QString &notificationName, void *subject, void *userInfo);

private:
    void Watch(QObject *object);
    void Forget(QObject *object);

    void *FCCHandle = nullptr;
    QMutex FWatchedLock;
    QHash<QObject *, QMetaObject::Connection> FWatched;
};

// The one centre, made by start-up over the context and freed first at
// shut-down.
extern TCONotificationCenter *NotificationCenter;

// What libkor calls for each delivery. methodName and notificationName are
// zero-terminated UTF-8. A method object without a handler of that name is
// passed over silently.
extern "C" void NotificationDispatchCallback(void *observer, void *methodObject,
                                             const char *methodName, const char *notificationName,
                                             void *subject, void *ccUserInfo, void *uiUserInfo);
