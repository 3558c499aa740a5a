// Named picture resources: the PNG pictures that the program itself and its
// resource-only libraries (libresgrid, libresvista) carry.
//
// Each holder keeps a table of rows sorted by name. Names are compared
// without regard to ASCII letter case and are stored in upper case, so
// "Logo" and "LOGO" name the same picture. A resource-only library exports
// one C function, ZABI_RESOURCE_LOOKUP_SYMBOL, that looks a name up in its
// table; the program finds it with dlsym on the library's handle.
#pragma once

#include "ZAbi.h"

#include <cstdint>

struct ZResourceRow {
    const char *name;          // upper case, zero-terminated
    const unsigned char *data; // the PNG file's bytes
    std::uint32_t size;
};

// Looks name up. True with the picture's bytes, which stay valid while the
// library is loaded; false, touching nothing, when the library has no such
// picture or name is null.
#define ZABI_RESOURCE_LOOKUP_SYMBOL "zelmora_find_resource"
using ZResourceLookupFunction = ZBool (*)(const char *name, const unsigned char **data, std::uint32_t *size);

namespace zabi {

inline char resourceNameChar(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Compares a name with a stored (upper-case) name, ignoring ASCII case.
inline int compareResourceName(const char *name, const char *stored)
{
    for (;; ++name, ++stored) {
        const unsigned char a = static_cast<unsigned char>(resourceNameChar(*name));
        const unsigned char b = static_cast<unsigned char>(*stored);
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
    }
}

// Binary search over a sorted table; null when absent.
inline const ZResourceRow *findResourceRow(const ZResourceRow *rows, std::uint32_t count, const char *name)
{
    if (!name)
        return nullptr;
    std::uint32_t low = 0, high = count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const int order = compareResourceName(name, rows[middle].name);
        if (order == 0)
            return &rows[middle];
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return nullptr;
}

} // namespace zabi

// Defines the exported lookup of a resource-only library over its table.
#define ZABI_EXPORT_RESOURCE_LOOKUP(rows, count)                                                  \
    ZABI_EXPORT ZBool zelmora_find_resource(const char *name, const unsigned char **data,        \
                                            std::uint32_t *size)                                  \
    {                                                                                             \
        const ZResourceRow *row = zabi::findResourceRow(rows, count, name);                       \
        if (!row)                                                                                 \
            return 0;                                                                             \
        if (data)                                                                                 \
            *data = row->data;                                                                    \
        if (size)                                                                                 \
            *size = row->size;                                                                    \
        return 1;                                                                                 \
    }
