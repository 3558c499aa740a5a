// The SQL parser library (libzparser): its module, its load status and its
// five entries, bound by name. The program needs the file to load; the
// program block ends the program when it did not.
#pragma once

#include "ZAbi.h"

#include <QString>
#include <QtGlobal>

namespace zparser {

// One procedure variable per entry, nil until bound.
#define ZNAMED(position, result, name, params) \
    using name##_t = result(*) params;         \
    extern name##_t name;
#include "ZParserEntries.inc"
#undef ZNAMED

} // namespace zparser

extern const char *const ZParserFileName;

// Unloads, loads the library and binds its entries; the status becomes 1, 2
// or 3. A failure is shown in one error box; nothing is thrown out.
void LoadZParser();
// Frees the library when loaded and clears the handle. The load status keeps
// its value: after shut-down it still says whether the load succeeded.
void UnloadZParser();

// Looks the export up by name and stores its address in the variable; a
// missing one sets the status to 2 and throws
// "Cannot get function address of <name>".
void *ZParserEntryAddress(const QString &name);
template <class Entry>
void BindZParserEntry(Entry &variable, const QString &name)
{
    variable = reinterpret_cast<Entry>(ZParserEntryAddress(name));
}
// Binds the five entries in list order.
void BindZParserEntries();

void *ZParserHandle();
quint8 ZParserLoadStatus();
