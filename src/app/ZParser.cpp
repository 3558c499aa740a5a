#include "ZParser.h"

#include "Localization.h"
#include "RuntimeLibrary.h"

#define ZLOADER_NAMESPACE zparser
#define ZLOADER_ENTRIES "ZParserEntries.inc"
#include "RuntimeEntryDefinitions.inc"

ZPLATFORM_DEFINE_LOADER_LIBRARY(ZParser, "libzparser.so", Localization::rsCannotGetFunctionAddressOfN)

namespace {

// The status outlives the module: unloading frees the file only.
quint8 loadStatus = zplatform::LoadStatusNotLoaded;

} // namespace

void *ZParserEntryAddress(const QString &name)
{
    return ZParserLibrary().bindName(name.toUtf8().constData());
}

void BindZParserEntries() { zparser::bindAllEntries(ZParserLibrary()); }

void LoadZParser()
{
    UnloadZParser();
    ZParserLibrary().load(zparser::bindAllEntries);
    loadStatus = ZParserLibrary().status();
}

void UnloadZParser()
{
    // No one calls the entries, but a variable still pointing into a freed
    // file would be a trap for the first who does.
    zparser::clearAllEntries();
    ZParserLibrary().unload();
}

void *ZParserHandle() { return ZParserLibrary().handle(); }

quint8 ZParserLoadStatus() { return loadStatus; }
