#include "libwyseDLL.h"

#include "Localization.h"
#include "RuntimeLibrary.h"

namespace wyse {

#define ZENTRY(position, ordinal, result, name, params) name##_t name = nullptr;
#include "WyseEntries.inc"
#undef ZENTRY

} // namespace wyse

const char *const LibwyseFileName = "libwyse.so";

namespace {

zplatform::RuntimeLibrary &wyseLibrary()
{
    static zplatform::RuntimeLibrary instance(QString::fromLatin1(LibwyseFileName),
                                              Localization::rsLibWyseFunctionCannotBeLinked);
    return instance;
}

void clearWyseEntries()
{
#define ZENTRY(position, ordinal, result, name, params) wyse::name = nullptr;
#include "WyseEntries.inc"
#undef ZENTRY
}

} // namespace

void *BindLibwyseEntry(quint16 ordinal) { return wyseLibrary().bindOrdinal(ordinal); }

void LoadLibwyse()
{
    UnloadLibwyse();
    wyseLibrary().load([](zplatform::RuntimeLibrary &) {
#define ZENTRY(position, ordinal, result, name, params) \
    wyse::name = reinterpret_cast<wyse::name##_t>(BindLibwyseEntry(ordinal));
#include "WyseEntries.inc"
#undef ZENTRY
    });
}

void UnloadLibwyse()
{
    clearWyseEntries();
    wyseLibrary().unload();
}

void *LibwyseHandle() { return wyseLibrary().handle(); }

quint8 LibwyseLoadStatus() { return wyseLibrary().status(); }

bool LibwyseUsable() { return wyseLibrary().status() == zplatform::LoadStatusLoaded; }

QString LibwyseUnavailableReason()
{
    switch (wyseLibrary().status()) {
    case zplatform::LoadStatusLoaded:
        return {};
    case zplatform::LoadStatusFileMissing:
        return Localization::rsTheQueryBuilderIsNotAvailableTheLibrary1Coul
            .arg(QString::fromLatin1(LibwyseFileName));
    case zplatform::LoadStatusEntryMissing:
        return Localization::rsTheQueryBuilderIsNotAvailableTheLibrary1Lack
            .arg(QString::fromLatin1(LibwyseFileName));
    default:
        return Localization::rsTheQueryBuilderIsNotAvailableTheLibrary1IsNo
            .arg(QString::fromLatin1(LibwyseFileName));
    }
}
