// The wrapper every export runs in: the store's lock, no C++ exception out of
// the library (a failure answers the entry's failure value), and the one
// change notice posted after the lock is released.
#pragma once

#include "DrawModel.h"

#include "ZAbi.h"

#include <cstring>
#include <mutex>

namespace zdraw {

// fn(store) under the lock; any exception gives `failure`.
template <class R, class F> R readLocked(R failure, F &&fn)
{
    try {
        DrawStore &store = DrawStore::instance();
        std::lock_guard<std::recursive_mutex> guard(store.mutex());
        return fn(store);
    } catch (...) {
        return failure;
    }
}

// fn(store, notice) under the lock, then the notice goes to the sink once.
template <class R, class F> R changeLocked(R failure, F &&fn)
{
    try {
        DrawStore &store = DrawStore::instance();
        Notice notice;
        R result = failure;
        {
            std::lock_guard<std::recursive_mutex> guard(store.mutex());
            result = fn(store, notice);
        }
        store.postNotice(notice);
        return result;
    } catch (...) {
        return failure;
    }
}

// Texts given to the library: zero-terminated strict UTF-8.
inline bool textArgument(const char *text, QString &out)
{
    return text && decodeUtf8(text, std::strlen(text), out);
}

} // namespace zdraw
