// Texts that libkor hands out: zero-terminated copies that the program gives
// back through stringFree.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace korlib {

// A heap copy of text with a closing zero, for the program to free with
// stringFree. Never nil: an empty text is one zero byte.
inline char *handOutText(std::string_view text)
{
    auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// Hands a copy of text out through out, when the caller asked for it.
inline void handOutTo(char **out, std::string_view text)
{
    if (out)
        *out = handOutText(text);
}

inline void freeHandedOutText(char *text) { std::free(text); }

} // namespace korlib
