#include "SettingsStore.h"
#include "UserFolders.h"

#include "MessageDialog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace zplatform {

namespace {

// The store is the user's own: folders and values files that only the owner
// may read (0700 and 0600).
constexpr QFileDevice::Permissions PrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions PrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;


// One lock for the whole store: a change is a read-modify-write of one file,
// and no two of them may interleave within the process.
QMutex &storeLock()
{
    static QMutex lock;
    return lock;
}

// The file of a key's values. A key name never gives this folder name: every
// "%" of a name is written as "%25", so "%v" cannot come from a name.
const QString ValuesFileName = QStringLiteral("%values.json");

struct StoredValue {
    QString name;
    SettingsValueType type = SettingsValueType::None;
    quint32 dword = 0;
    QString string;
    QByteArray binary;
};

// The values of a key in stored order, with where each name is among them.
// Names are found without regard to case; a search through the list for
// each made a key read whole (every name listed, then each read, as a key
// is copied) take time that grows with the square of its values.
class KeyValues {
public:
    KeyValues() = default;
    explicit KeyValues(QList<StoredValue> values)
        : m_values(std::move(values))
    {
        m_index.reserve(m_values.size());
        // The first of the names that differ only in case is the one found.
        for (qsizetype i = 0; i < m_values.size(); ++i) {
            const QString folded = m_values.at(i).name.toCaseFolded();
            if (!m_index.contains(folded))
                m_index.insert(folded, i);
        }
    }
    const QList<StoredValue> &list() const { return m_values; }
    // The index of the value of that name, or -1.
    qsizetype indexOf(const QString &name) const { return m_index.value(name.toCaseFolded(), -1); }

private:
    QList<StoredValue> m_values;
    QHash<QString, qsizetype> m_index;
};

QStringList keyNames(const QString &keyPath) { return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts); }

// The folder name of a key name: "%", "/" and control characters become
// "%" and two hexadecimal digits, and so do "." and ".." as a whole.
QString encodeName(const QString &name)
{
    if (name == QLatin1String("."))
        return QStringLiteral("%2E");
    if (name == QLatin1String(".."))
        return QStringLiteral("%2E%2E");
    QString folder;
    folder.reserve(name.size());
    for (const QChar c : name) {
        const ushort code = c.unicode();
        if (code == '%' || code == '/' || code < 0x20 || code == 0x7F)
            folder += QStringLiteral("%%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
        else
            folder += c;
    }
    return folder;
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

QString decodeName(const QString &folder)
{
    QString name;
    name.reserve(folder.size());
    for (qsizetype i = 0; i < folder.size(); ++i) {
        if (folder.at(i) == QLatin1Char('%') && i + 2 < folder.size() && isHexDigit(folder.at(i + 1)) &&
            isHexDigit(folder.at(i + 2))) {
            name += QChar(ushort(folder.mid(i + 1, 2).toUShort(nullptr, 16)));
            i += 2;
            continue;
        }
        name += folder.at(i);
    }
    return name;
}

// The folder of the key name under parent: the exact folder name first, else
// a folder whose name equals it without regard to case; empty when none.
QString findChild(const QString &parent, const QString &name)
{
    QDir dir(parent);
    const QString exact = dir.filePath(encodeName(name));
    if (QFileInfo(exact).isDir())
        return exact;
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &folder : folders) {
        if (decodeName(folder).compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(folder);
    }
    return {};
}

// The folder of a key; empty when it is missing and create is false, or when
// a folder could not be made.
QString resolveKey(SettingsRoot root, const QString &keyPath, bool create)
{
    QString folder = SettingsStore::rootFolder(root);
    if (!QFileInfo(folder).isDir()) {
        if (!create || !zabi::makeUserFolders(QFile::encodeName(folder).toStdString()))
            return {};
    }
    for (const QString &name : keyNames(keyPath)) {
        QString child = findChild(folder, name);
        if (child.isEmpty()) {
            if (!create)
                return {};
            child = QDir(folder).filePath(encodeName(name));
            if (!QDir().mkdir(child, PrivateFolder) && !QFileInfo(child).isDir())
                return {};
        }
        folder = child;
    }
    return folder;
}

QString typeName(SettingsValueType type)
{
    switch (type) {
    case SettingsValueType::DWord:
        return QStringLiteral("dword");
    case SettingsValueType::String:
        return QStringLiteral("string");
    case SettingsValueType::Binary:
        return QStringLiteral("binary");
    case SettingsValueType::None:
        break;
    }
    return {};
}

// The values of a key in stored order, from the text of its file; entries
// that make no sense are left out.
QList<StoredValue> parseValues(const QByteArray &text)
{
    QList<StoredValue> values;
    const QJsonArray entries = QJsonDocument::fromJson(text).object().value(QLatin1String("values")).toArray();
    for (const QJsonValue &entry : entries) {
        const QJsonObject object = entry.toObject();
        StoredValue value;
        value.name = object.value(QLatin1String("name")).toString();
        const QString type = object.value(QLatin1String("type")).toString();
        const QJsonValue data = object.value(QLatin1String("data"));
        if (type == typeName(SettingsValueType::DWord)) {
            const double number = data.toDouble(-1);
            if (number < 0 || number > 4294967295.0 || std::floor(number) != number)
                continue;
            value.type = SettingsValueType::DWord;
            value.dword = quint32(number);
        } else if (type == typeName(SettingsValueType::String)) {
            if (!data.isString())
                continue;
            value.type = SettingsValueType::String;
            value.string = data.toString();
        } else if (type == typeName(SettingsValueType::Binary)) {
            if (!data.isString())
                continue;
            auto decoded = QByteArray::fromBase64Encoding(data.toString().toLatin1());
            if (!decoded)
                continue;
            value.type = SettingsValueType::Binary;
            value.binary = *decoded;
        } else {
            continue;
        }
        values.append(value);
    }
    return values;
}

// The largest values file that is read. Real keys hold a few kilobytes; a
// larger file is damage or foul play, and reading it would hold up the start
// and take memory many times its size.
constexpr qint64 MaxValuesFileBytes = 4 * 1024 * 1024;

// What tells a values file apart from the one read before: another instance
// of the program replaces the file by a rename (a new inode) and an editor
// changes its size or times.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp &other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// The values of every key read so far, by the path of its file, with the
// stamp of the file they came from. Guarded by the store's lock.
struct CachedValues {
    FileStamp stamp;
    KeyValues values;
    // Changed in memory and waiting for the writer behind: the file is older
    // than these values, so it is not read again meanwhile.
    bool behind = false;
};
std::map<QString, CachedValues> &valuesCache()
{
    static std::map<QString, CachedValues> cache;
    return cache;
}

// Messages for the user about files set aside, told once the store's lock is
// released. Guarded by the store's lock.
QStringList &pendingNotices()
{
    static QStringList notices;
    return notices;
}

// Moves a values file past the size limit out of the way under a new name,
// so that the key starts again from its defaults and nothing is deleted.
void setAside(const QString &path)
{
    const QString stem = path.chopped(QStringLiteral(".json").size()) + QStringLiteral(".too-large-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem + QStringLiteral(".json");
    for (int n = 2; QFileInfo::exists(aside) && n < 1000; ++n)
        aside = stem + QStringLiteral("-%1.json").arg(n);
    const bool moved = QFile::rename(path, aside);
    pendingNotices().append(
        moved ? QStringLiteral("The settings file \"%1\" is larger than %2 MB and cannot be read. It was set aside as "
                               "\"%3\", and the settings it held are back at their defaults.")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(MaxValuesFileBytes / (1024 * 1024))
                    .arg(QDir::toNativeSeparators(aside))
              : QStringLiteral("The settings file \"%1\" is larger than %2 MB and cannot be read; the settings it "
                               "holds are used at their defaults.")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(MaxValuesFileBytes / (1024 * 1024)));
}

// The values of a key in stored order. The file is read again only when it
// changed since it was last read; a missing file is a key without values, so
// is a file that cannot be read, and a file past the size limit is set aside.
const KeyValues &loadValues(const QString &folder)
{
    static const KeyValues none;
    const QString path = QDir(folder).filePath(ValuesFileName);
    auto &cache = valuesCache();
    if (const auto found = cache.find(path); found != cache.end() && found->second.behind)
        return found->second.values;
    std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp) {
        cache.erase(path);
        return none;
    }
    if (const auto found = cache.find(path); found != cache.end() && found->second.stamp == *stamp)
        return found->second.values;
    CachedValues &entry = cache[path];
    entry = CachedValues{*stamp, {}};
    if (stamp->size > MaxValuesFileBytes) {
        // Told once: a file that stays (a folder the user cannot write) is
        // remembered as read, without values.
        setAside(path);
        return entry.values;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entry.values;
    // Read no further than the limit, should the file grow meanwhile.
    const QByteArray text = file.read(MaxValuesFileBytes + 1);
    if (text.size() <= MaxValuesFileBytes)
        entry.values = KeyValues(parseValues(text));
    return entry.values;
}

// Forgets the values read from the files under a folder that is deleted.
void forgetValuesUnder(const QString &folder)
{
    auto &cache = valuesCache();
    const QString prefix = folder + QLatin1Char('/');
    for (auto it = cache.lower_bound(prefix); it != cache.end() && it->first.startsWith(prefix);)
        it = cache.erase(it);
}

// Tells the user about the files set aside while the lock was held, once
// the main thread's loop turns and in a box that waits for nobody: a file
// set aside at start is read before the program listens for other copies,
// and a modal box there would keep a second copy from handing its file over.
void tellPendingNotices(const QStringList &notices)
{
    for (const QString &text : notices)
        TellWithoutWaiting(text, MessageType::Warning);
}

// The store's lock for one operation; on leaving, the notices gathered
// under it are told.
class StoreAccess {
public:
    StoreAccess()
        : m_locker(&storeLock())
    {
    }
    ~StoreAccess()
    {
        const QStringList notices = std::exchange(pendingNotices(), {});
        m_locker.unlock();
        tellPendingNotices(notices);
    }
    StoreAccess(const StoreAccess &) = delete;
    StoreAccess &operator=(const StoreAccess &) = delete;

private:
    QMutexLocker<QMutex> m_locker;
};

// How many changes of each values file were made, written or still behind:
// a file write that a newer change overtook leaves the cache to that one.
// Guarded by the store's lock.
std::map<QString, quint64> &changeCounts()
{
    static std::map<QString, quint64> counts;
    return counts;
}

// One file written at a time; taken after the store's lock or alone, never
// the other way round, so the writer behind can write without the store's
// lock while every other call goes on.
QMutex &fileLock()
{
    static QMutex lock;
    return lock;
}

std::atomic<int> commitDelayMs{0};

// The text of a values file.
QByteArray valuesText(const QList<StoredValue> &values)
{
    QJsonArray entries;
    for (const StoredValue &value : values) {
        QJsonObject object;
        object.insert(QLatin1String("name"), value.name);
        object.insert(QLatin1String("type"), typeName(value.type));
        switch (value.type) {
        case SettingsValueType::DWord:
            object.insert(QLatin1String("data"), double(value.dword));
            break;
        case SettingsValueType::String:
            object.insert(QLatin1String("data"), value.string);
            break;
        case SettingsValueType::Binary:
            object.insert(QLatin1String("data"), QString::fromLatin1(value.binary.toBase64()));
            break;
        case SettingsValueType::None:
            break;
        }
        entries.append(object);
    }
    QJsonObject document;
    document.insert(QLatin1String("values"), entries);
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// Puts the text in place of the file as a whole, through a temporary file
// that reaches the disk before it is renamed.
bool commitValuesFile(const QString &path, const QByteArray &bytes)
{
    QMutexLocker files(&fileLock());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Values may hold secrets (encrypted, but still the user's alone): the
    // file is the owner's only, whatever the old one allowed.
    if (!file.setPermissions(PrivateFile))
        return false;
    if (const int delay = commitDelayMs.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return file.write(bytes) == bytes.size() && file.commit();
}

// Replaces the key's values file as a whole; no file when there are no values.
// A change that would take the file past the size limit is refused, since it
// could not be read back.
bool saveValues(const QString &folder, const QList<StoredValue> &values)
{
    const QString path = QDir(folder).filePath(ValuesFileName);
    ++changeCounts()[path];
    if (values.isEmpty()) {
        valuesCache().erase(path);
        QMutexLocker files(&fileLock());
        return !QFileInfo::exists(path) || QFile::remove(path);
    }
    const QByteArray bytes = valuesText(values);
    if (bytes.size() > MaxValuesFileBytes || !commitValuesFile(path, bytes)) {
        // What the file holds is what the key holds now.
        valuesCache().erase(path);
        return false;
    }
    if (const std::optional<FileStamp> stamp = stampOf(path))
        valuesCache()[path] = CachedValues{*stamp, KeyValues(values)};
    else
        valuesCache().erase(path);
    return true;
}

// Writes values files on a thread of its own, for changes that must not wait
// for the disk: a window's placement saved while it moves, say. A disk busy
// with others may take a second to flush a file, and the window would stand
// still that long. Each file is written with the newest values it has then,
// so a run of changes costs one write.
class WriterBehind {
public:
    ~WriterBehind()
    {
        {
            std::lock_guard guard(m_lock);
            m_stopping = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    // Called under the store's lock.
    void queue(const QString &path)
    {
        std::lock_guard guard(m_lock);
        if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(path);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_changed.notify_all();
    }

    void waitUntilWritten()
    {
        std::unique_lock guard(m_lock);
        m_idle.wait(guard, [this] { return m_paths.empty() && !m_writing; });
    }

private:
    void run()
    {
        std::unique_lock guard(m_lock);
        for (;;) {
            m_changed.wait(guard, [this] { return m_stopping || !m_paths.empty(); });
            if (m_paths.empty())
                return; // stopping with nothing left to write
            const QString path = m_paths.front();
            m_paths.pop_front();
            m_writing = true;
            guard.unlock();
            write(path);
            guard.lock();
            m_writing = false;
            if (m_paths.empty())
                m_idle.notify_all();
        }
    }

    static void write(const QString &path)
    {
        QByteArray bytes;
        quint64 change = 0;
        {
            QMutexLocker store(&storeLock());
            const auto found = valuesCache().find(path);
            if (found == valuesCache().end() || !found->second.behind)
                return; // written since, or its key deleted
            bytes = valuesText(found->second.values.list());
            change = changeCounts()[path];
        }
        const bool written = commitValuesFile(path, bytes);
        QMutexLocker store(&storeLock());
        if (changeCounts()[path] != change)
            return; // a newer change has its own write
        const auto found = valuesCache().find(path);
        if (found == valuesCache().end())
            return;
        const std::optional<FileStamp> stamp = stampOf(path);
        if (written && stamp) {
            found->second.stamp = *stamp;
            found->second.behind = false;
        } else {
            // Unwritten: the key holds again what its file holds.
            valuesCache().erase(found);
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed, m_idle;
    std::deque<QString> m_paths;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_thread;
};

WriterBehind &writerBehind()
{
    // What the writer uses at the end of the run is made first, so that it
    // is destroyed after the writer has written what was left.
    storeLock();
    fileLock();
    valuesCache();
    changeCounts();
    static WriterBehind writer;
    return writer;
}

// Takes the values into the key at once and leaves the file to the writer
// behind; refused as saveValues refuses when the file could not hold them.
bool saveValuesBehind(const QString &folder, const QList<StoredValue> &values)
{
    if (values.isEmpty() || valuesText(values).size() > MaxValuesFileBytes)
        return saveValues(folder, values);
    const QString path = QDir(folder).filePath(ValuesFileName);
    CachedValues &entry = valuesCache()[path];
    entry.values = KeyValues(values);
    entry.behind = true;
    ++changeCounts()[path];
    writerBehind().queue(path);
    return true;
}

std::optional<StoredValue> readValue(bool open, const QString &folder, const QString &name)
{
    if (!open)
        return std::nullopt;
    StoreAccess access;
    const KeyValues &values = loadValues(folder);
    const qsizetype index = values.indexOf(name);
    if (index < 0)
        return std::nullopt;
    return values.list().at(index);
}

} // namespace

// ---------------------------------------------------------------------------
// SettingsStore
// ---------------------------------------------------------------------------

QString SettingsStore::rootFolder(SettingsRoot root)
{
    QString folder;
    if (root == SettingsRoot::CurrentUser) {
        folder = qEnvironmentVariable("ZELMORA_SETTINGS_DIR");
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/Zelmora Plotforge/registry");
    } else {
        folder = qEnvironmentVariable("ZELMORA_MACHINE_SETTINGS_DIR");
        if (folder.isEmpty())
            folder = QStringLiteral("/etc/zelmora-plotforge/registry");
    }
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

bool SettingsStore::keyExists(SettingsRoot root, const QString &keyPath)
{
    QMutexLocker locker(&storeLock());
    return !resolveKey(root, keyPath, false).isEmpty();
}

bool SettingsStore::createKey(SettingsRoot root, const QString &keyPath)
{
    if (root == SettingsRoot::LocalMachine)
        return false;
    QMutexLocker locker(&storeLock());
    return !resolveKey(root, keyPath, true).isEmpty();
}

bool SettingsStore::deleteKey(SettingsRoot root, const QString &keyPath)
{
    if (root == SettingsRoot::LocalMachine || keyNames(keyPath).isEmpty())
        return false;
    QMutexLocker locker(&storeLock());
    const QString folder = resolveKey(root, keyPath, false);
    if (folder.isEmpty())
        return false;
    forgetValuesUnder(folder);
    QMutexLocker files(&fileLock()); // no file of the writer behind half made in it
    return QDir(folder).removeRecursively();
}

// ---------------------------------------------------------------------------
// SettingsKey
// ---------------------------------------------------------------------------

bool SettingsKey::openReadOnly(SettingsRoot root, const QString &keyPath)
{
    close();
    QMutexLocker locker(&storeLock());
    m_folder = resolveKey(root, keyPath, false);
    m_open = !m_folder.isEmpty();
    m_readOnly = true;
    return m_open;
}

bool SettingsKey::open(SettingsRoot root, const QString &keyPath, bool canCreate)
{
    close();
    if (root == SettingsRoot::LocalMachine)
        return false;
    QMutexLocker locker(&storeLock());
    m_folder = resolveKey(root, keyPath, canCreate);
    m_open = !m_folder.isEmpty();
    m_readOnly = !m_open;
    return m_open;
}

void SettingsKey::close()
{
    m_open = false;
    m_readOnly = true;
    m_folder.clear();
}

bool SettingsKey::valueExists(const QString &name) const { return readValue(m_open, m_folder, name).has_value(); }

SettingsValueType SettingsKey::valueType(const QString &name) const
{
    const auto value = readValue(m_open, m_folder, name);
    return value ? value->type : SettingsValueType::None;
}

std::optional<quint32> SettingsKey::readDWord(const QString &name) const
{
    const auto value = readValue(m_open, m_folder, name);
    if (!value || value->type != SettingsValueType::DWord)
        return std::nullopt;
    return value->dword;
}

std::optional<QString> SettingsKey::readString(const QString &name) const
{
    const auto value = readValue(m_open, m_folder, name);
    if (!value || value->type != SettingsValueType::String)
        return std::nullopt;
    return value->string;
}

std::optional<QByteArray> SettingsKey::readBinary(const QString &name) const
{
    const auto value = readValue(m_open, m_folder, name);
    if (!value || value->type != SettingsValueType::Binary)
        return std::nullopt;
    return value->binary;
}

QStringList SettingsKey::valueNames() const
{
    QStringList names;
    if (!m_open)
        return names;
    StoreAccess access;
    for (const StoredValue &value : loadValues(m_folder).list())
        names.append(value.name);
    return names;
}

QStringList SettingsKey::subKeyNames() const
{
    QStringList names;
    if (!m_open)
        return names;
    QMutexLocker locker(&storeLock());
    const QStringList folders =
        QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &folder : folders)
        names.append(decodeName(folder));
    return names;
}

namespace {

// Puts the values in place of those of the same names, whatever their type,
// and saves the key now or, with behind, through the writer behind.
bool writeValues(bool writable, const QString &folder, QList<StoredValue> changes, bool behind)
{
    if (!writable)
        return false;
    StoreAccess access;
    // A key deleted since it was opened stays deleted.
    if (!QFileInfo(folder).isDir())
        return false;
    const KeyValues &stored = loadValues(folder);
    QList<StoredValue> values = stored.list();
    QHash<QString, qsizetype> added; // names new to the key, by their folded form
    for (StoredValue &value : changes) {
        const QString folded = value.name.toCaseFolded();
        qsizetype index = stored.indexOf(value.name);
        if (index < 0)
            index = added.value(folded, -1);
        if (index < 0) {
            added.insert(folded, values.size());
            values.append(value);
        } else {
            value.name = values.at(index).name;
            values[index] = value;
        }
    }
    return behind ? saveValuesBehind(folder, values) : saveValues(folder, values);
}

bool writeValue(bool writable, const QString &folder, StoredValue value)
{
    return writeValues(writable, folder, {std::move(value)}, false);
}

} // namespace

bool SettingsKey::writeDWord(const QString &name, quint32 value)
{
    StoredValue stored;
    stored.name = name;
    stored.type = SettingsValueType::DWord;
    stored.dword = value;
    return writeValue(m_open && !m_readOnly, m_folder, stored);
}

bool SettingsKey::writeString(const QString &name, const QString &value)
{
    StoredValue stored;
    stored.name = name;
    stored.type = SettingsValueType::String;
    stored.string = value;
    return writeValue(m_open && !m_readOnly, m_folder, stored);
}

bool SettingsKey::writeBinary(const QString &name, const QByteArray &value)
{
    StoredValue stored;
    stored.name = name;
    stored.type = SettingsValueType::Binary;
    stored.binary = value;
    return writeValue(m_open && !m_readOnly, m_folder, stored);
}

bool SettingsKey::deleteValue(const QString &name)
{
    if (!m_open || m_readOnly)
        return false;
    StoreAccess access;
    if (!QFileInfo(m_folder).isDir())
        return false;
    const KeyValues &stored = loadValues(m_folder);
    const qsizetype index = stored.indexOf(name);
    QList<StoredValue> values = stored.list();
    if (index < 0)
        return false;
    values.removeAt(index);
    return saveValues(m_folder, values);
}

bool SettingsKey::writeDWordsBehind(const QList<std::pair<QString, quint32>> &values)
{
    QList<StoredValue> changes;
    for (const auto &[name, value] : values) {
        StoredValue stored;
        stored.name = name;
        stored.type = SettingsValueType::DWord;
        stored.dword = value;
        changes.append(stored);
    }
    return writeValues(m_open && !m_readOnly, m_folder, std::move(changes), true);
}

void SettingsStore::waitForWritesBehind() { writerBehind().waitUntilWritten(); }

void SettingsStore::setFileWriteDelay(int milliseconds) { commitDelayMs = milliseconds; }

} // namespace zplatform
