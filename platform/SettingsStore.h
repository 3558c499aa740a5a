// The typed key/value store that stands in for the registry.
//
// Two roots: the current user's (the folder "Zelmora Plotforge/registry"
// under the user's configuration folder, or the folder that the environment
// variable ZELMORA_SETTINGS_DIR names) and the machine's (the folder
// /etc/zelmora-plotforge/registry, or ZELMORA_MACHINE_SETTINGS_DIR), which the
// program only reads. The variables are read at every call.
//
// A key path is a run of key names separated by backslashes
// ("Software\Brevandt\ZelmoraPlotforge"); empty names are skipped, so leading,
// trailing and doubled backslashes do no harm, and the empty path is the root.
// Key names and value names are found without regard to case, as the registry
// finds them, and keep the case they were created with.
//
// Each key is one folder named after it, holding its sub-keys as folders and
// its values in one JSON file. Every change rewrites that file through a
// temporary file and a rename, so a failed save leaves the old file whole;
// a change written behind is in memory at once and in the file soon after,
// written by a thread of the store's own.
// A values file is read once and kept in memory; it is read again only when
// its file changed (another instance of the program wrote it). A values file
// larger than 4 MB is never read: it is renamed out of the way, the user is
// told once through the message dialog, and the key's values start again
// from nothing. A change that would make the file larger is refused.
// Values are typed: a 32-bit DWORD, a string or binary bytes; reading a value
// with the wrong type answers nothing, as reading a missing one does.
//
// All operations may run on any thread; within the process they are
// serialised by one lock.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace zplatform {

enum class SettingsRoot { CurrentUser, LocalMachine };

enum class SettingsValueType { None, DWord, String, Binary };

class SettingsStore {
public:
    // The folder behind a root, without a trailing delimiter.
    static QString rootFolder(SettingsRoot root);

    // Whether the key exists. Creates nothing.
    static bool keyExists(SettingsRoot root, const QString &keyPath);
    // Makes the key and every missing key on its path. False for the machine
    // root and when a folder cannot be made.
    static bool createKey(SettingsRoot root, const QString &keyPath);
    // Deletes the key with all its sub-keys and values. False for the machine
    // root, for the root itself, for a key that does not exist and when the
    // key could not be removed completely.
    static bool deleteKey(SettingsRoot root, const QString &keyPath);

    // Returns once every value written behind is in its file.
    static void waitForWritesBehind();
    // Makes every values file write take that much longer, as on a disk busy
    // with others; 0 again for none.
    static void setFileWriteDelay(int milliseconds);
};

// One opened key. Opening finds the key once; reads and writes then go to
// the store at every call, so two open keys, in this process or in another
// instance, see each other's changes.
class SettingsKey {
public:
    SettingsKey() = default;

    // Opens an existing key for reading. Never creates anything; false when
    // the key does not exist.
    bool openReadOnly(SettingsRoot root, const QString &keyPath);
    // Opens a key for reading and writing. With canCreate a missing key is
    // made (with the keys on its path); without, false when it is missing.
    // Always false for the machine root.
    bool open(SettingsRoot root, const QString &keyPath, bool canCreate);
    void close();

    bool isOpen() const { return m_open; }
    bool isReadOnly() const { return m_readOnly; }

    // Values. Reads of a closed key, a missing value or a value of another
    // type give nothing.
    bool valueExists(const QString &name) const;
    SettingsValueType valueType(const QString &name) const;
    std::optional<quint32> readDWord(const QString &name) const;
    std::optional<QString> readString(const QString &name) const;
    std::optional<QByteArray> readBinary(const QString &name) const;
    // Names of the values, in the order they were first written.
    QStringList valueNames() const;
    // Names of the sub-keys, in name order.
    QStringList subKeyNames() const;

    // Writes replace a value of the same name whatever its type. False for a
    // closed or read-only key, a key deleted meanwhile, or a failed save.
    bool writeDWord(const QString &name, quint32 value);
    bool writeString(const QString &name, const QString &value);
    bool writeBinary(const QString &name, const QByteArray &value);
    // False when the value did not exist or the save failed.
    bool deleteValue(const QString &name);
    // Writes the values as writeDWord does, all in one change, and never
    // waits for the disk: they read back at once and a writer of the store's
    // own puts them in the key's file soon after (one file write for a run
    // of such changes). False as for writeDWord, except for a failed save:
    // the file is written later, and should that fail the key holds again
    // what its file holds.
    bool writeDWordsBehind(const QList<std::pair<QString, quint32>> &values);

private:
    bool m_open = false;
    bool m_readOnly = true;
    QString m_folder;
};

} // namespace zplatform
