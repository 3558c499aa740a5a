#include "RuntimeLibrary.h"

#include "MessageDialog.h"

#include "ZAbi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <dlfcn.h>

namespace zplatform {

LoaderError::LoaderError(const QString &message) : std::runtime_error(message.toStdString()) {}

QString LoaderError::message() const { return QString::fromStdString(what()); }

namespace {

QMutex folderLock;
QString folderOverride;

// An address-sanitizer build keeps each library mapped after its unload.
// The leak check at exit finds what a library still holds through the
// library's own globals (its registries live to the end by design); with
// the library unmapped all that would be reported as lost, its frames
// without names.
#if defined(__SANITIZE_ADDRESS__)
constexpr int KeepMappedFlag = RTLD_NODELETE;
#else
constexpr int KeepMappedFlag = 0;
#endif

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

} // namespace

RuntimeLibrary::RuntimeLibrary(QString fileName, QString entryFailureMessage)
    : m_fileName(std::move(fileName)), m_entryFailureMessage(std::move(entryFailureMessage))
{
}

// The process ends with its libraries loaded when shut-down did not unload
// them; closing them from a static destructor would only race other statics.
RuntimeLibrary::~RuntimeLibrary() = default;

QString RuntimeLibrary::searchFolder()
{
    QMutexLocker locker(&folderLock);
    return folderOverride.isEmpty() ? programFolder() : folderOverride;
}

void RuntimeLibrary::setSearchFolder(const QString &folder)
{
    QMutexLocker locker(&folderLock);
    folderOverride = folder;
}

void *RuntimeLibrary::openFile(int &errorCode) const
{
    const QString local = QDir(searchFolder()).filePath(m_fileName);
    const bool inProgramFolder = QFileInfo::exists(local);
    const QByteArray path = QFile::encodeName(inProgramFolder ? local : m_fileName);
    dlerror();
    void *handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL | KeepMappedFlag);
    if (handle)
        return handle;
    // dlopen gives only a text. The file itself is missing when it is not in
    // the program's folder and the system's search did not find it either;
    // a dependency that is missing says so under its own name.
    const QString reason = QString::fromLocal8Bit(dlerror());
    const bool fileItselfMissing =
        !inProgramFolder && reason.startsWith(m_fileName + QLatin1Char(':')) &&
        reason.contains(QLatin1String("No such file"));
    errorCode = fileItselfMissing ? ErrorFileNotFound : ErrorBadLibrary;
    return nullptr;
}

void RuntimeLibrary::load(const std::function<void(RuntimeLibrary &)> &bindAll)
{
    unload();
    try {
        int errorCode = 0;
        m_handle = openFile(errorCode);
        if (!m_handle) {
            m_status = LoadStatusFileMissing;
            throw LoaderError(QStringLiteral("Missing required library %1, %2")
                                  .arg(m_fileName)
                                  .arg(errorCode));
        }
        if (bindAll)
            bindAll(*this);
        m_status = LoadStatusLoaded;
    } catch (const LoaderError &error) {
        MessageDlg(error.message(), MessageType::Error, ButtonOK);
    }
}

void RuntimeLibrary::unload()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
    m_status = LoadStatusNotLoaded;
    m_table.clear();
    m_tableRead = false;
}

void RuntimeLibrary::entryMissing(const QString &name)
{
    m_status = LoadStatusEntryMissing;
    QString message = m_entryFailureMessage;
    if (!name.isEmpty())
        message.replace(QLatin1String("%1"), name);
    throw LoaderError(message);
}

void *RuntimeLibrary::bindOrdinal(quint16 ordinal)
{
    if (!m_tableRead) {
        m_tableRead = true;
        auto tableFunction = reinterpret_cast<ZEntryTableFunction>(
            m_handle ? dlsym(m_handle, ZABI_ENTRY_TABLE_SYMBOL) : nullptr);
        if (const ZEntryTable *table = tableFunction ? tableFunction() : nullptr) {
            m_table.reserve(static_cast<qsizetype>(table->count));
            for (std::uint32_t i = 0; i < table->count; ++i)
                m_table.insert(table->rows[i].ordinal, table->rows[i].address);
        }
    }
    void *address = m_table.value(ordinal, nullptr);
    if (!address)
        entryMissing();
    return address;
}

void *RuntimeLibrary::bindName(const char *name)
{
    void *address = m_handle ? dlsym(m_handle, name) : nullptr;
    if (!address)
        entryMissing(QString::fromLatin1(name));
    return address;
}

} // namespace zplatform
