// TThreadList: a list that several threads share. Whoever walks or changes
// it locks it for the whole walk; the lock is re-entrant for its thread.
#pragma once

#include <QList>
#include <QRecursiveMutex>

template <class T> class TThreadList {
public:
    TThreadList() = default;
    TThreadList(const TThreadList &) = delete;
    TThreadList &operator=(const TThreadList &) = delete;

    // Locks the list and gives it; every LockList is paired with one
    // UnlockList, also when the work in between fails.
    QList<T> &LockList()
    {
        FLock.lock();
        return FList;
    }
    void UnlockList() { FLock.unlock(); }

private:
    QRecursiveMutex FLock;
    QList<T> FList;
};
