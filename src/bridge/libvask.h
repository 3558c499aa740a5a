// libvask, the in-house library that loads libcurl and SQLite for the other
// in-house libraries and gives paths in the form the file system takes: its
// module, its load status and one typed variable per entry, bound by name.
#pragma once

#include "RuntimeLoader.h"

#include "ZAbi.h"

#include <QString>
#include <QtGlobal>

#define ZLOADER_NAMESPACE vask
#define ZLOADER_ENTRIES "VaskEntries.inc"
#include "RuntimeEntryDeclarations.inc"

// Loads libvask (unloading it first) and binds the six entries in list order.
// Failures are shown in an error box; LibvaskLoadStatus tells what happened.
// Frees libvask when loaded; the status becomes 0 and the entry variables nil.
ZPLATFORM_DECLARE_LOADER(Libvask)

// The export of this name; a missing one sets status 2 and throws
// "libvask function <name> cannot linked".
void *BindLibvaskEntry(const char *name);

// The path in the form libvask gives for file-system use, or the path itself
// when libvask has no answer for it (or is not loaded). Keeps no state; any
// thread may call it.
QString ObtainExtendedFilePath(const QString &path);
