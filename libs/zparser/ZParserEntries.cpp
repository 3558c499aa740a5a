// The five exports of the SQL parser library. The library has no free entry:
// every answer lives in a slot of the calling thread and stays valid until
// that thread calls the same entry again.
#include "SqlText.h"

#include "ZAbi.h"

#include <string>
#include <vector>

#define ZNAMED(position, result, name, params) ZABI_EXPORT result name params;
#include "ZParserEntries.inc"
#undef ZNAMED

namespace {

struct TextVector {
    std::vector<std::string> items;
};

struct ThreadSlots {
    TextVector parsed;
    TextVector split;
    std::string dequoted;
};

thread_local ThreadSlots slots;

// A vector handed out on this thread, or nil for anything else.
TextVector *knownVector(void *vector)
{
    if (vector == &slots.parsed)
        return &slots.parsed;
    if (vector == &slots.split)
        return &slots.split;
    return nullptr;
}

} // namespace

void *NewParser(const char *sql)
{
    if (!sql)
        return nullptr;
    try {
        slots.parsed.items = zparser::tokenize(sql);
    } catch (...) {
        slots.parsed.items.clear();
        return nullptr;
    }
    return &slots.parsed;
}

void *NewSplitter(const char *sql)
{
    if (!sql)
        return nullptr;
    try {
        slots.split.items = zparser::splitStatements(sql);
    } catch (...) {
        slots.split.items.clear();
        return nullptr;
    }
    return &slots.split;
}

const char *iDequote(const char *identifier)
{
    if (!identifier)
        return nullptr;
    try {
        slots.dequoted = zparser::dequoteIdentifier(identifier);
    } catch (...) {
        return nullptr;
    }
    return slots.dequoted.c_str();
}

std::int32_t getVectorSize(void *vector)
{
    const TextVector *known = knownVector(vector);
    return known ? static_cast<std::int32_t>(known->items.size()) : 0;
}

const char *getVectorItem(void *vector, std::int32_t index)
{
    const TextVector *known = knownVector(vector);
    if (!known || index < 0 || static_cast<std::size_t>(index) >= known->items.size())
        return nullptr;
    return known->items[static_cast<std::size_t>(index)].c_str();
}
