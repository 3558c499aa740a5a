#include "libzdrawing.h"

#include "Localization.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"

#include <QDir>
#include <QFileInfo>

#define ZLOADER_NAMESPACE zdrawing
#define ZLOADER_ENTRIES "ZDrawingEntries.inc"
#include "RuntimeEntryDefinitions.inc"

ZPLATFORM_DEFINE_LOADER_LIBRARY(Libzdrawing, "libzdrawing.so", Localization::rsZDrawingFunctionNCannotBeLinked)

namespace {

// Set when the file was not in the program's folder: the loader then never
// reaches the runtime library, whose status stays 0.
bool fileAbsent = false;

} // namespace

QString LibzdrawingPath()
{
    return QDir(zplatform::RuntimeLibrary::searchFolder()).absoluteFilePath(QString::fromLatin1(LibzdrawingFileName));
}

void *BindLibzdrawingEntry(const char *name) { return LibzdrawingLibrary().bindName(name); }

void LoadLibzdrawing()
{
    UnloadLibzdrawing();
    // A library of this name elsewhere on the search path is not ours: when
    // the program's folder lacks the file, the runtime library must not be
    // asked, since it would fall back to the system's search.
    if (!QFileInfo(LibzdrawingPath()).isFile()) {
        fileAbsent = true;
        zplatform::MessageDlg(Localization::rsMissingRequiredLibraryN2
                       .arg(QString::fromLatin1(LibzdrawingFileName))
                       .arg(zplatform::RuntimeLibrary::ErrorFileNotFound),
                              zplatform::MessageType::Error, zplatform::ButtonOK);
        return;
    }
    LibzdrawingLibrary().load(zdrawing::bindAllEntries);
}

void UnloadLibzdrawing()
{
    zdrawing::clearAllEntries();
    fileAbsent = false;
    LibzdrawingLibrary().unload();
}

void *LibzdrawingHandle() { return LibzdrawingLibrary().handle(); }

quint8 LibzdrawingLoadStatus()
{
    return fileAbsent ? quint8(zplatform::LoadStatusFileMissing) : LibzdrawingLibrary().status();
}
