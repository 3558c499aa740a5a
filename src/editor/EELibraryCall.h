// Calls a libolm entry; an unbound entry (library not loaded) does nothing
// and answers the result type's empty value.
#pragma once

#include <type_traits>

template <class Fn, class... Args> auto ee(Fn fn, Args... args) -> decltype(fn(args...))
{
    using Result = decltype(fn(args...));
    if (!fn) {
        if constexpr (std::is_void_v<Result>)
            return;
        else
            return Result{};
    }
    return fn(args...);
}
