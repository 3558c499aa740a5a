#include "WndProcHookManager.h"

#include <QEvent>

#include <algorithm>

TWndProcHookChain::TWndProcHookChain(QObject *AControl, TWndProcHookManager *AManager)
    : FControl(AControl), FManager(AManager)
{
    // The watched object owns its chain: the chain goes with it.
    setParent(AControl);
    AControl->installEventFilter(this);
}

TWndProcHookChain::~TWndProcHookChain()
{
    if (FManager && FManager->FChainDict.value(FControl) == this)
        FManager->FChainDict.remove(FControl);
}

void TWndProcHookChain::AddListener(const TWndProcHookEvent &AListener)
{
    for (const TWndProcHookEvent &listener : std::as_const(FListenerList))
        if (listener.SameAs(AListener))
            return;
    FListenerList.append(AListener);
}

void TWndProcHookChain::RemoveListener(const TWndProcHookEvent &AListener)
{
    for (qsizetype i = 0; i < FListenerList.size(); ++i) {
        if (FListenerList[i].SameAs(AListener)) {
            FListenerList.removeAt(i);
            return;
        }
    }
}

bool TWndProcHookChain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FControl || FListenerList.isEmpty())
        return false;
    const QList<TWndProcHookEvent> listeners = FListenerList;
    for (const TWndProcHookEvent &listener : listeners) {
        const bool stillThere = std::any_of(FListenerList.begin(), FListenerList.end(),
                                            [&](const TWndProcHookEvent &l) { return l.SameAs(listener); });
        if (stillThere && listener.Handler)
            listener.Handler(FControl, event);
    }
    return false;
}

void TWndProcHookManager::RegisterHook(QObject *AControl, const TWndProcHookEvent &AEvent)
{
    if (!AControl)
        return;
    TWndProcHookChain *chain = FChainDict.value(AControl);
    if (!chain) {
        chain = new TWndProcHookChain(AControl, this);
        FChainDict.insert(AControl, chain);
    }
    chain->AddListener(AEvent);
}

void TWndProcHookManager::UnregisterHook(QObject *AControl, const TWndProcHookEvent &AEvent)
{
    if (TWndProcHookChain *chain = FChainDict.value(AControl))
        chain->RemoveListener(AEvent);
}

TWndProcHookManager &GlobalWndProcHookManager()
{
    static TWndProcHookManager *const manager = new TWndProcHookManager; // outlives every window
    return *manager;
}
