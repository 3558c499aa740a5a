#include "ZParser.h"

#include "Localization.h"
#include "RuntimeLibrary.h"

namespace zparser {

#define ZNAMED(position, result, name, params) name##_t name = nullptr;
#include "ZParserEntries.inc"
#undef ZNAMED

} // namespace zparser

const char *const ZParserFileName = "libzparser.so";

namespace {

zplatform::RuntimeLibrary &parserLibrary()
{
    static zplatform::RuntimeLibrary instance(QString::fromLatin1(ZParserFileName),
                                              Localization::rsCannotGetFunctionAddressOfN);
    return instance;
}

// The status outlives the module: unloading frees the file only.
quint8 loadStatus = zplatform::LoadStatusNotLoaded;

} // namespace

void *ZParserEntryAddress(const QString &name)
{
    return parserLibrary().bindName(name.toUtf8().constData());
}

void BindZParserEntries()
{
#define ZNAMED(position, result, name, params) BindZParserEntry(zparser::name, QStringLiteral(#name));
#include "ZParserEntries.inc"
#undef ZNAMED
}

void LoadZParser()
{
    UnloadZParser();
    parserLibrary().load([](zplatform::RuntimeLibrary &) { BindZParserEntries(); });
    loadStatus = parserLibrary().status();
}

void UnloadZParser()
{
    // No one calls the entries, but a variable still pointing into a freed
    // file would be a trap for the first who does.
#define ZNAMED(position, result, name, params) zparser::name = nullptr;
#include "ZParserEntries.inc"
#undef ZNAMED
    parserLibrary().unload();
}

void *ZParserHandle() { return parserLibrary().handle(); }

quint8 ZParserLoadStatus() { return loadStatus; }
