// TFetchIdentifiersThread: loads the identifiers of one scope holder
// (connection, database or schema) from the core library's identifier cache
// into an auto-complete editor's list 100001, filling the cache from the
// server first when it was never filled. One pass, then it ends. Detaching
// the editor (SetEEMemo(nullptr)) and terminating it turns a running fetch
// into one that installs nothing.
#pragma once

#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>

class TEEAutoCompleteMemo;

class TFetchIdentifiersThread : public QThread
{
    Q_OBJECT
public:
    TFetchIdentifiersThread(TEEAutoCompleteMemo *EEMemo, void *ScopeHolderHandle, quint32 FormID,
                            std::function<void(bool)> OnFetchComplete);

    // Main thread.
    TEEAutoCompleteMemo *EEMemo() const { return FEEMemo; }
    void SetEEMemo(TEEAutoCompleteMemo *Value) { FEEMemo = Value; }
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated.load(); }
    void *ScopeHolderHandle() const { return FScopeHolderHandle; }
    // The termination handler: the editor forgets the thread; the callback
    // learns whether the fetch ran to its end.
    void ThreadDone();

    // The core library's step, on this thread; tests put their own in place.
    std::function<void(void *scope, void *callback, void *preparator)> ObtainIdentifiers;

protected:
    void run() override;

private:
    QPointer<TEEAutoCompleteMemo> FEEMemo;
    void *FScopeHolderHandle;
    quint32 FFormID;
    std::function<void(bool)> FOnFetchComplete;
    std::atomic<bool> FTerminated{false};
};
