// Listening to the events of widgets one does not own: one chain per
// watched object, installed as that object's event filter, calls every
// registered listener after the event has been looked at. Code that must
// react to another window's moves, resizes, showing and hiding registers a
// listener here instead of filtering the object itself.
//
// A listener may unregister itself or others while an event is dispatched:
// each dispatch works on a copy of the list and calls a listener only while
// it is still registered. A chain goes when its object is destroyed, so no
// listener is ever called for, and nothing is ever done to, a destroyed
// object. Main thread only.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

class QEvent;

// A listener: Sender is the watched object. Listeners are told apart by
// their owner and tag, so that one owner can register several.
struct TWndProcHookEvent {
    const void *Owner = nullptr;
    int Tag = 0;
    std::function<void(QObject *Sender, QEvent *Event)> Handler;
    bool SameAs(const TWndProcHookEvent &other) const { return Owner == other.Owner && Tag == other.Tag; }
};

class TWndProcHookManager;

// Owned by its object: it is deleted with it and then leaves the manager.
class TWndProcHookChain : public QObject
{
public:
    TWndProcHookChain(QObject *AControl, TWndProcHookManager *AManager);
    ~TWndProcHookChain() override;

    QObject *Control() const { return FControl; }
    // Adds the listener unless an equal one is registered.
    void AddListener(const TWndProcHookEvent &AListener);
    // Removes the equal listener, if any.
    void RemoveListener(const TWndProcHookEvent &AListener);
    int ListenerCount() const { return int(FListenerList.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QObject *FControl;
    TWndProcHookManager *FManager;
    QList<TWndProcHookEvent> FListenerList;
};

class TWndProcHookManager
{
public:
    TWndProcHookManager() = default;
    TWndProcHookManager(const TWndProcHookManager &) = delete;
    TWndProcHookManager &operator=(const TWndProcHookManager &) = delete;

    // Registering the same listener twice on an object is harmless.
    void RegisterHook(QObject *AControl, const TWndProcHookEvent &AEvent);
    void UnregisterHook(QObject *AControl, const TWndProcHookEvent &AEvent);
    // The chain of an object, or nil when it has none.
    TWndProcHookChain *ChainOf(QObject *AControl) const { return FChainDict.value(AControl); }

private:
    friend class TWndProcHookChain;
    QHash<QObject *, TWndProcHookChain *> FChainDict;
};

// The one manager of the process.
TWndProcHookManager &GlobalWndProcHookManager();
