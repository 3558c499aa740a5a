/*
 * Builds the loader of libwyse from shared macros and the entry list, and turns its load status
 * into answers for the query builder. The entry variables must be bound before anything calls the
 * engine, which is what LibwyseUsable tells.
 */
#include "libwyseDLL.h"

#include "Localization.h"
#include "RuntimeLibrary.h"

// Set before the include below, so that the entry variables are defined in namespace wyse, where
// the header declares them.
#define ZLOADER_NAMESPACE wyse
#define ZLOADER_ENTRIES "WyseEntries.inc"
#include "RuntimeEntryDefinitions.inc"

ZPLATFORM_DEFINE_LOADER_LIBRARY(Libwyse, "libwyse.so", Localization::rsLibWyseFunctionCannotBeLinked)

void *BindLibwyseEntry(quint16 ordinal) { return LibwyseLibrary().bindOrdinal(ordinal); }

ZPLATFORM_DEFINE_LOADER_ROUTINES(Libwyse, wyse)

bool LibwyseUsable() { return LibwyseLibrary().status() == zplatform::LoadStatusLoaded; }

QString LibwyseUnavailableReason()
{
    switch (LibwyseLibrary().status()) {
    case zplatform::LoadStatusLoaded:
        return {};
    case zplatform::LoadStatusFileMissing:
        return Localization::rsTheQueryBuilderIsNotAvailableTheLibrary1Coul
            .arg(QString::fromLatin1(LibwyseFileName));
    case zplatform::LoadStatusEntryMissing:
        return Localization::rsTheQueryBuilderIsNotAvailableTheLibrary1Lack
            .arg(QString::fromLatin1(LibwyseFileName));
    // Also covers the status before any load was tried.
    default:
        return Localization::rsTheQueryBuilderIsNotAvailableTheLibrary1IsNo
            .arg(QString::fromLatin1(LibwyseFileName));
    }
}
