// The load pattern of every run-time library of the program: a module
// handle, a load-status byte, an unload routine, a load routine that unloads
// first, one binder per entry and one error box per failure.
#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <stdexcept>

namespace zplatform {

// Load-status values, the same for every loader.
enum : quint8 {
    LoadStatusNotLoaded = 0,
    LoadStatusFileMissing = 1,
    LoadStatusEntryMissing = 2,
    LoadStatusLoaded = 3,
};

// Raised inside a loader and shown by the loader itself.
class LoaderError : public std::runtime_error {
public:
    explicit LoaderError(const QString &message);
    QString message() const;
};

class RuntimeLibrary {
public:
    // fileName is looked for in the program's folder first, then by the
    // system's search. entryFailureMessage is the text of a missing entry;
    // "%1" in it stands for the entry's name (name binding only).
    RuntimeLibrary(QString fileName, QString entryFailureMessage);
    ~RuntimeLibrary();
    RuntimeLibrary(const RuntimeLibrary &) = delete;
    RuntimeLibrary &operator=(const RuntimeLibrary &) = delete;

    // Unloads, loads the file and calls bindAll, which binds every entry in
    // order with bindOrdinal or bindName. Never throws: a failure is shown in
    // one error box and the status byte tells the caller what happened. After
    // a missing entry the library stays loaded and what was bound stays bound.
    void load(const std::function<void(RuntimeLibrary &)> &bindAll);

    // Frees the library when loaded; the status becomes 0 either way. An
    // address-sanitizer build leaves the file mapped, for its leak check.
    void unload();

    // The address of the entry with this ordinal, from the library's entry
    // table; a missing one sets status 2 and throws the entry message.
    void *bindOrdinal(quint16 ordinal);
    // The address of the exported symbol; a missing one as above.
    void *bindName(const char *name);

    quint8 status() const { return m_status; }
    void *handle() const { return m_handle; }
    const QString &fileName() const { return m_fileName; }

    // The folder searched first: the program's folder unless set (tests).
    static QString searchFolder();
    static void setSearchFolder(const QString &folder);

    // The decimal error codes of "Missing required library ...": the file was
    // not found, or it was found but could not be loaded (damaged, or a
    // library that it needs is missing).
    static constexpr int ErrorFileNotFound = 2;
    static constexpr int ErrorBadLibrary = 80;

private:
    void *openFile(int &errorCode) const;
    [[noreturn]] void entryMissing(const QString &name = {});

    QString m_fileName;
    QString m_entryFailureMessage;
    void *m_handle = nullptr;
    quint8 m_status = LoadStatusNotLoaded;
    bool m_tableRead = false;
    QHash<quint16, void *> m_table;
};

} // namespace zplatform

// The definitions behind ZPLATFORM_DECLARE_LOADER (RuntimeLoader.h), for a
// loader whose entries RuntimeEntryDefinitions.inc defines in namespace ns.
// The file name and the loader itself:
#define ZPLATFORM_DEFINE_LOADER_LIBRARY(Name, fileName, entryFailureMessage)                 \
    const char *const Name##FileName = fileName;                                             \
    zplatform::RuntimeLibrary &Name##Library()                                               \
    {                                                                                        \
        static zplatform::RuntimeLibrary instance(QString::fromLatin1(Name##FileName),       \
                                                  entryFailureMessage);                      \
        return instance;                                                                     \
    }
// The four routines, for a loader that does nothing beyond the common load
// pattern: unloading clears every entry variable before the file goes.
#define ZPLATFORM_DEFINE_LOADER_ROUTINES(Name, ns)                                            \
    void Load##Name()                                                                        \
    {                                                                                        \
        Unload##Name();                                                                      \
        Name##Library().load(ns::bindAllEntries);                                            \
    }                                                                                        \
    void Unload##Name()                                                                      \
    {                                                                                        \
        ns::clearAllEntries();                                                               \
        Name##Library().unload();                                                            \
    }                                                                                        \
    void *Name##Handle() { return Name##Library().handle(); }                                \
    quint8 Name##LoadStatus() { return Name##Library().status(); }
