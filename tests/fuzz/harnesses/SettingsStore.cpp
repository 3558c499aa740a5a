// The settings store's values file of the options key, as the program reads
// it at start: any bytes give the options their defaults or the values the
// file holds, and every value listed reads back with the type it is listed
// with.
#include "FuzzTarget.h"

#include "SettingsStore.h"
#include "ZelmoraOptions.h"

#include <QDir>
#include <QSaveFile>

ZELMORA_FUZZ_TARGET(settings_store, 65536)
{
    using zplatform::SettingsKey;
    using zplatform::SettingsRoot;
    using zplatform::SettingsStore;
    using zplatform::SettingsValueType;
    const QString keyPath = QLatin1String(OptionsKeyPath);
    SettingsStore::createKey(SettingsRoot::CurrentUser, keyPath);
    const QString folder = QDir(SettingsStore::rootFolder(SettingsRoot::CurrentUser))
                               .filePath(QString(keyPath).replace(QLatin1Char('\\'), QLatin1Char('/')));
    {
        // Written as another instance of the program writes it, to a new
        // file that takes the old one's place: the store reads a file again
        // only once it changed.
        QSaveFile file(QDir(folder).filePath(QStringLiteral("%values.json")));
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
        if (!file.commit())
            return 0;
    }
    LoadOptions();

    SettingsKey key;
    ZELMORA_FUZZ_CHECK(key.openReadOnly(SettingsRoot::CurrentUser, keyPath), "the options key does not open");
    for (const QString &name : key.valueNames()) {
        switch (key.valueType(name)) {
        case SettingsValueType::DWord:
            ZELMORA_FUZZ_CHECK(key.readDWord(name).has_value(), "a listed number does not read");
            break;
        case SettingsValueType::String:
            ZELMORA_FUZZ_CHECK(key.readString(name).has_value(), "a listed text does not read");
            break;
        case SettingsValueType::Binary:
            ZELMORA_FUZZ_CHECK(key.readBinary(name).has_value(), "listed bytes do not read");
            break;
        case SettingsValueType::None:
            ZELMORA_FUZZ_CHECK(false, "a listed value has no type");
            break;
        }
    }
    return 0;
}
