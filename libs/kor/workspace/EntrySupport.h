// What the charts workspace entries share: the workspace behind a form
// service and the conversions of their arguments.
#pragma once

#include "KorEntryDecls.h"
#include "entries/EntryFlag.h"
#include "WorkspaceOperations.h"
#include "store/KorText.h"

#include <string>
#include <vector>

namespace korlib::workspace::entry {

inline std::shared_ptr<WorkspaceService> workspace(void *context, void *formService)
{
    return WorkspaceService::of(context, formService);
}

// Building a std::string from a null pointer is undefined, so null becomes an empty text;
// afterwards the two cannot be told apart.
inline std::string text(const char *bytes) { return bytes ? std::string(bytes) : std::string(); }

using korlib::flag;

// Hands a text out through out (when given); nil when there is none.
inline void giveText(char **out, const std::optional<std::string> &value)
{
    // out is overwritten with null when there is no value, so the caller does not go on reading an
    // older pointer.
    if (out)
        *out = value ? handOutText(*value) : nullptr;
}

// An absent vector counts as an empty one. The result holds bare pointers and does nothing itself
// to keep the objects alive.
inline std::vector<void *> handles(void *vector)
{
    std::vector<void *> items;
    if (!vector)
        return items;
    const std::int32_t count = kor_handleVectorCount(vector);
    for (std::int32_t i = 0; i < count; ++i)
        items.push_back(kor_handleVectorItem(vector, i));
    return items;
}

// A null item becomes an empty text instead of being skipped, so positions still match the source.
inline std::vector<std::string> texts(void *vector)
{
    std::vector<std::string> items;
    if (!vector)
        return items;
    const std::int32_t count = kor_stringVectorCount(vector);
    for (std::int32_t i = 0; i < count; ++i)
        items.push_back(text(kor_stringVectorItem(vector, i)));
    return items;
}

// Items pass as C strings, so a text ends at its first zero byte.
inline void *stringVector(const std::vector<std::string> &items)
{
    void *vector = kor_stringVectorCreate();
    for (const std::string &item : items)
        kor_stringVectorAdd(vector, item.c_str());
    return vector;
}

// Order, duplicates and null handles are passed on unchanged.
inline void *handleVector(const std::vector<void *> &items)
{
    void *vector = kor_handleVectorCreate();
    for (void *item : items)
        kor_handleVectorAdd(vector, item);
    return vector;
}

} // namespace korlib::workspace::entry
