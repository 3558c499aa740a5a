// The SQL parser library (libzparser): its module, its load status and its
// five entries, bound by name. The program needs the file to load; the
// program block ends the program when it did not.
#pragma once

#include "RuntimeLoader.h"

#include "ZAbi.h"

#include <QString>
#include <QtGlobal>

#define ZLOADER_NAMESPACE zparser
#define ZLOADER_ENTRIES "ZParserEntries.inc"
#include "RuntimeEntryDeclarations.inc"

// LoadZParser unloads, loads the library and binds its entries; the status
// becomes 1, 2 or 3. A failure is shown in one error box; nothing is thrown
// out. UnloadZParser frees the library when loaded, clears the handle and the
// entry variables. Unlike the other loaders' statuses, the load status keeps
// its value: after shut-down it still says whether the load succeeded.
ZPLATFORM_DECLARE_LOADER(ZParser)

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
