#include "ImportWizardOptions.h"

#include "ImportModel.h"
#include "SettingsStore.h"
#include "ShellFiles.h"
#include "ZelmoraOptions.h"

#include <QDir>

#include <limits>

using namespace zplatform;

namespace {

const QString ApplicationKey = QString::fromLatin1(OptionsKeyPath);
const QString MoreOptionsKey = ApplicationKey + QStringLiteral("\\MoreOptions");

// A count stored as a 32-bit integer: refused when its bit pattern is a
// negative number.
std::optional<quint32> countOf(const SettingsKey &key, const QString &name)
{
    const std::optional<quint32> value = key.readDWord(name);
    if (!value || *value > quint32(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return value;
}

} // namespace

namespace ImportWizardOptions {

std::optional<bool> ReadDetectDataTypes()
{
    SettingsKey key;
    if (!key.open(SettingsRoot::CurrentUser, ApplicationKey, true))
        return std::nullopt;
    const std::optional<quint32> value = key.readDWord(QStringLiteral("ImportIsDetectDataTypes"));
    if (!value)
        return std::nullopt;
    return *value != 0;
}

bool WriteDetectDataTypes(bool value)
{
    SettingsKey key;
    return key.open(SettingsRoot::CurrentUser, ApplicationKey, true) &&
           key.writeDWord(QStringLiteral("ImportIsDetectDataTypes"), value ? 1 : 0);
}

STImportMoreOptions ReadMoreOptions()
{
    STImportMoreOptions options;
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, MoreOptionsKey))
        return options;
    if (const std::optional<quint32> log = key.readDWord(QStringLiteral("LogHistoryImport")))
        options.LogHistoryImport = *log != 0;
    options.QueryCountImport = countOf(key, QStringLiteral("QueryCountImport"));
    options.BufferCountImport = countOf(key, QStringLiteral("BufferCountImport"));
    return options;
}

void ApplyToImport(TCMImport &import, bool readMoreOptions)
{
    using namespace korimport;
    if (const std::optional<bool> detect = ReadDetectDataTypes())
        import.writeBool(ImportProp::IsDetectDataTypes, *detect, -1);
    if (!readMoreOptions)
        return;
    const STImportMoreOptions options = ReadMoreOptions();
    if (options.LogHistoryImport)
        import.writeBool(ImportProp::WriteLogToHistoryLogCenter, *options.LogHistoryImport, -1);
    if (options.QueryCountImport)
        import.writeUInt(ImportProp::MaxQueryCount, *options.QueryCountImport, -1);
    if (options.BufferCountImport)
        import.writeUInt(ImportProp::BatchReadBufferSize, *options.BufferCountImport, -1);
}

QString ImportLogFilePath()
{
    return QDir(ZelmoraOptions.EffectiveLogsPath).filePath(QStringLiteral("LogImport.txt"));
}

bool OpenImportLog(QWidget *owner)
{
    const QString folder = QDir(ZelmoraOptions.EffectiveLogsPath).absolutePath() + QLatin1Char('/');
    return ShellExecuteFile(owner, ImportLogFilePath(), QString(), folder, 1);
}

} // namespace ImportWizardOptions
