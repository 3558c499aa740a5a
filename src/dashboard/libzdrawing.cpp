#include "libzdrawing.h"

#include "Localization.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"

#include <QDir>
#include <QFileInfo>

namespace zdrawing {

#define ZNAMED(position, result, name, params) name##_t name = nullptr;
#include "ZDrawingEntries.inc"
#undef ZNAMED

} // namespace zdrawing

const char *const LibzdrawingFileName = "libzdrawing.so";

namespace {

zplatform::RuntimeLibrary &drawingLibrary()
{
    static zplatform::RuntimeLibrary instance(QString::fromLatin1(LibzdrawingFileName),
                                              Localization::rsZDrawingFunctionNCannotBeLinked);
    return instance;
}

// Set when the file was not in the program's folder: the loader then never
// reaches the runtime library, whose status stays 0.
bool fileAbsent = false;

void clearDrawingEntries()
{
#define ZNAMED(position, result, name, params) zdrawing::name = nullptr;
#include "ZDrawingEntries.inc"
#undef ZNAMED
}

} // namespace

QString LibzdrawingPath()
{
    return QDir(zplatform::RuntimeLibrary::searchFolder()).absoluteFilePath(QString::fromLatin1(LibzdrawingFileName));
}

void *BindLibzdrawingEntry(const char *name) { return drawingLibrary().bindName(name); }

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
    drawingLibrary().load([](zplatform::RuntimeLibrary &) {
#define ZNAMED(position, result, name, params) \
    zdrawing::name = reinterpret_cast<zdrawing::name##_t>(BindLibzdrawingEntry(#name));
#include "ZDrawingEntries.inc"
#undef ZNAMED
    });
}

void UnloadLibzdrawing()
{
    clearDrawingEntries();
    fileAbsent = false;
    drawingLibrary().unload();
}

void *LibzdrawingHandle() { return drawingLibrary().handle(); }

quint8 LibzdrawingLoadStatus()
{
    return fileAbsent ? quint8(zplatform::LoadStatusFileMissing) : drawingLibrary().status();
}
