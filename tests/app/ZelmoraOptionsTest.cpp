/*
 * Checks how the program's options are loaded from a settings store, written back and handed to
 * the core library. A typical test stores typed values with put, calls LoadOptions, and then
 * compares the globals it fills, such as ZelmoraOptions and AIAssistantConfigs, so the order of
 * store, load and check matters. The first fixture points the store, home and Documents folder at
 * a temporary directory through environment variables, and afterwards puts back the process-wide
 * state it changed. A derived fixture adds one core library context for its whole suite; its tests
 * apply the loaded options and read them back through CoreFacade. The last test follows a refused
 * secret to the error box the user would see.
 */
#include "ZelmoraOptions.h"

#include "CCZelmora.h"
#include "CMOptions.h"
#include "KorInterface.h"
#include "MessageDialog.h"
#include "OracleClient.h"
#include "RuntimeLibrary.h"
#include "SettingsStore.h"
#include "ZelmoraCipher.h"
#include "ZelmoraThreadCenter.h"
#include "DialogServices.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <variant>

using namespace zplatform;
using namespace libkorInterface;

namespace {

const QString MainKey = QString::fromLatin1(OptionsKeyPath);
// Must stay below MainKey. Both are built at start-up in the order of their definitions, so the
// other way round this would be joined from a string that has no content yet.
const QString AIKey = MainKey + QStringLiteral("\\AIAssistant");

using Stored = std::variant<quint32, QString, QByteArray>;

// Gives the eight raw bytes of a double in the machine's own byte order, which is how a
// configuration's Temperature is stored. On a little-endian machine 0.25 becomes 00 00 00 00 00 00
// D0 3F. The size matters to the reader: a four-byte value is turned down in
// AConfigurationReadsEveryValue.
QByteArray doubleBytes(double value)
{
    QByteArray bytes(sizeof(double), '\0');
    std::memcpy(bytes.data(), &value, sizeof(double));
    return bytes;
}

// A throw-away user root, machine root, home and Documents folder for every
// test; the Oracle client path is set so that no search runs.
class ZelmoraOptionsTest : public ::testing::Test {
protected:
    // Runs before each test body, so the redirected folders are in force before the first put or
    // LoadOptions. A test that needs another place calls setEnv again, as the one with the moved
    // Documents folder does.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        setEnv("ZELMORA_SETTINGS_DIR", path("user"));
        setEnv("ZELMORA_MACHINE_SETTINGS_DIR", path("machine"));
        setEnv("HOME", path("home"));
        setEnv("ZELMORA_DOCUMENTS_DIR", path("home/Documents"));
        m_oracle = OracleClientPath;
        OracleClientPath = QStringLiteral("/opt/oracle/client/lib/libclntsh.so");
    }
    void TearDown() override
    {
        // Puts back the environment of the process, which outlives the test. A null value is the
        // mark setEnv leaves for a variable that was not set at all; such a variable is removed
        // again, since putting it back as empty text would leave it set.
        for (auto it = m_savedEnv.cbegin(); it != m_savedEnv.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
        OracleClientPath = m_oracle;
        // The key numbers and the user's key belong to the process, not to the options object.
        // LoadOptions can take OptionCipherKey from the store, so without this reset a number read
        // in one test could encrypt the secrets of the next.
        SetOptionCipherKey(DefaultOptionCipherKey);
        SetStringCipherKeyConstant(DefaultStringCipherKeyConstant);
        SetUserCipherKey({});
    }

    // Composes a name inside the temporary directory and creates nothing. Tests count on that when
    // they check that path("user") or path("machine") does not exist after a load.
    QString path(const char *relative) const { return m_dir.filePath(QString::fromLatin1(relative)); }
    // The root folder expected when no RootPath is stored: a fixed folder name beneath the
    // Documents folder that SetUp sets. It has no trailing delimiter.
    QString root() const { return path("home/Documents/Zelmora Plotforge"); }

    // Remembers a variable's value only at the first change in a test. With a second change, as
    // for ZELMORA_DOCUMENTS_DIR in the moved folder test, saving again would keep the temporary
    // path as the value to restore, and TearDown would leave it behind.
    void setEnv(const char *name, const QString &value)
    {
        if (!m_savedEnv.contains(name))
            m_savedEnv.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        qputenv(name, value.toLocal8Bit());
    }

    // Stores one value under the user's root, creating the key if needed. A failing ASSERT leaves
    // this function only, not the calling test: the test is marked as failed but runs on with the
    // value missing.
    static void put(const QString &keyPath, const QString &name, const Stored &value)
    {
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, keyPath, true));
        // The alternative held by the variant decides the stored type, so a caller chooses it by
        // what it passes: quint32(0) is stored as a number, QStringLiteral("0") as text. The last
        // branch takes whatever is left, so a further alternative added to Stored would be sent to
        // writeBinary.
        const bool written = std::visit(
            [&](const auto &v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, quint32>)
                    return key.writeDWord(name, v);
                else if constexpr (std::is_same_v<T, QString>)
                    return key.writeString(name, v);
                else
                    return key.writeBinary(name, v);
            },
            value);
        ASSERT_TRUE(written);
    }
    // put writes to the user's root alone, so the user's folder is pointed at the machine folder
    // for one write and then back. This depends on the store looking at the variable again when a
    // key is opened. Plain qputenv is enough, since SetUp has already saved the original value.
    void putMachine(const QString &name, quint32 value)
    {
        qputenv("ZELMORA_SETTINGS_DIR", path("machine").toLocal8Bit());
        put(MainKey, name, value);
        qputenv("ZELMORA_SETTINGS_DIR", path("user").toLocal8Bit());
    }
    // Removes the key that the options lie under, so that a case in a loop starts without the
    // values of the case before. The machine root is untouched; a test that writes there has to
    // empty it on its own.
    static void clearStore() { SettingsStore::deleteKey(SettingsRoot::CurrentUser, QStringLiteral("Software")); }

    // Reads the text as it is stored, without decrypting it, to let a test compare cipher text.
    // The key is opened read-only, so looking creates nothing. A missing key or value gives an
    // empty string, the same as a stored empty text.
    static QString rawString(const QString &keyPath, const QString &name)
    {
        SettingsKey key;
        if (!key.openReadOnly(SettingsRoot::CurrentUser, keyPath))
            return {};
        return key.readString(name).value_or(QString());
    }

    // Every file under a folder with its content.
    static QMap<QString, QByteArray> snapshot(const QString &folder)
    {
        // Sorted by path, so two snapshots compare equal whatever order the file system lists the
        // entries in.
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            // A folder cannot be opened as a file and gets a marker in place of content, so a
            // newly made empty folder also changes the snapshot. Times are not recorded: a file
            // rewritten with the same bytes looks unchanged.
            files.insert(file, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<folder>"));
        }
        return files;
    }

    // googletest builds a new fixture object for each test, so each gets an empty directory. It is
    // deleted with its content when the object goes, which is after TearDown.
    QTemporaryDir m_dir;
    // Original values by variable name, with null for a variable that was not set.
    QMap<QByteArray, QByteArray> m_savedEnv;
    QString m_oracle;
};

TEST_F(ZelmoraOptionsTest, WithoutStoredSettingsEveryOptionHasItsDefault)
{
    LoadOptions();
    const TZelmoraOptions &o = ZelmoraOptions;

    EXPECT_EQ(o.ZelmoraTheme, themeWindows);
    EXPECT_EQ(o.UILanguage, 1);
    EXPECT_EQ(o.CodeInsightSchemaAction, ciReveal);
    EXPECT_EQ(o.CodeInsightTableAction, ciDesign);
    EXPECT_EQ(o.CodeInsightFieldAction, ciJump);
    EXPECT_EQ(o.RowShading, grsEveryThirdRow);
    EXPECT_EQ(o.QueryLayout, qlBelowEditor);
    EXPECT_EQ(o.ZelmoraProxyType, CURLPROXY_HTTP);
    EXPECT_EQ(o.PPriority, QThread::NormalPriority);
    EXPECT_EQ(o.GridEditColor, 0x26A7FFu);
    EXPECT_EQ(o.EditorNumbersColorDark, 0x6AFFAAu);
    EXPECT_EQ(o.DataProfilingDataQualityBarColor, 0xFFD366u);
    EXPECT_EQ(o.NoOfRows, 1000);
    EXPECT_EQ(o.AutoSaveModelInterval, 180);
    EXPECT_EQ(o.FormatBraceLength, 26);
    EXPECT_EQ(o.EditorFontSize, 10);
    EXPECT_TRUE(o.EditorFontName == QLatin1String("Consolas") || o.EditorFontName == QLatin1String("Courier New"));
    EXPECT_TRUE(o.ShowPresetSnippets);
    EXPECT_FALSE(o.ShowDiffConnTypeSnippets);
    EXPECT_TRUE(o.ZelmoraProxyPassword.isEmpty());
    EXPECT_TRUE(o.AIAssistantShow);
    EXPECT_FALSE(o.AIAssistantEnable);
    EXPECT_TRUE(o.AIAssistantAllowed);
    EXPECT_EQ(o.AIAssistantAskAILanguage, ailAuto);
    EXPECT_EQ(o.DefaultRowHeight, 22);
    EXPECT_EQ(o.DefaultColumnWidth, 150);
    EXPECT_TRUE(o.CABundlePath.endsWith(QLatin1String("/cacert.pem")));

    // Without manual paths the effective folders come from the root and end without a delimiter,
    // while LogsPath itself keeps one. The two forms are compared as they are, because a stray or
    // missing slash here would carry on into the paths built from them.
    EXPECT_FALSE(o.ManualPaths);
    EXPECT_EQ(o.RootPath, root());
    EXPECT_EQ(o.LogsPath, root() + QStringLiteral("/logs/"));
    EXPECT_EQ(o.ApplicationDataPath, root());
    EXPECT_EQ(o.EffectiveLogsPath, root() + QStringLiteral("/logs"));
    EXPECT_EQ(o.EffectiveProfilesPath, root() + QStringLiteral("/profiles"));
    EXPECT_EQ(o.SystemProfilePaths[dbsMySQL], root() + QStringLiteral("/MySQL/profiles"));
    EXPECT_EQ(o.SystemProfilePaths[dbsSQLServer], root() + QStringLiteral("/SQL Server/profiles"));
    EXPECT_EQ(o.SystemProfilePaths[dbsDameng], root() + QStringLiteral("/Dameng/profiles"));
    EXPECT_EQ(o.AIActionsPath, root() + QStringLiteral("/profiles/AIActions/"));
    EXPECT_EQ(o.SnippetsPath, root() + QStringLiteral("/profiles/Snippets/"));

    EXPECT_TRUE(AIAssistantConfigs.isEmpty());
    EXPECT_EQ(DefaultAIAssistantConfig, nullptr);
    // Shows that loading from an empty store writes nothing: neither root folder has come into
    // being, not even as an empty directory.
    EXPECT_FALSE(QFileInfo::exists(path("user")));
    EXPECT_FALSE(QFileInfo::exists(path("machine")));
}

TEST_F(ZelmoraOptionsTest, EachValueTypeIsReadBackAndAWrongTypeKeepsTheDefault)
{
    struct Case {
        const char *name;
        Stored stored;
        std::function<bool()> holds;
    };
    // Bound before LoadOptions runs, which works because the load fills this one global object in
    // place. The checks in the table look through this reference and are called after the load, so
    // they see the new values.
    const TZelmoraOptions &o = ZelmoraOptions;
    // The number rows show the conversions: 5 counts as true, and 0xFFFFFFFF arrives in a signed
    // field as -1. The last three rows store the wrong type. GridZoom gets four bytes that would
    // be 150 if taken as a little-endian number, yet the default 100 has to stay; likewise the
    // text "0" does not switch AutoSave off.
    const Case cases[] = {
        {"ShowSystemItem", quint32(5), [&] { return o.ShowSystemItem; }},
        {"UseCodeCompletion", quint32(0), [&] { return !o.UseCodeCompletion; }},
        {"NoOfRows", quint32(250), [&] { return o.NoOfRows == 250; }},
        {"CodeInsightPanelDelay", quint32(0xFFFFFFFF), [&] { return o.CodeInsightPanelDelay == -1; }},
        {"GridEditColor", quint32(0x00123456), [&] { return o.GridEditColor == 0x00123456u; }},
        {"DateTimeFormat", QStringLiteral("yyyy-MM-dd hh:mm"), [&] { return o.DateTimeFormat == QLatin1String("yyyy-MM-dd hh:mm"); }},
        {"GridFontName", QStringLiteral("DejaVu Sans"), [&] { return o.GridFontName == QLatin1String("DejaVu Sans"); }},
        {"ZelmoraTheme", QStringLiteral("themeDark"), [&] { return o.ZelmoraTheme == themeDark; }},
        {"UILanguageEN", QStringLiteral("EN"), [&] { return o.UILanguage == 1; }},
        {"RootPath", QStringLiteral("/data/zp"),
         [&] { return o.ApplicationDataPath == QLatin1String("/data/zp") && o.EffectiveLogsPath == QLatin1String("/data/zp/logs"); }},
        {"AutoSave", QStringLiteral("0"), [&] { return o.AutoSave; }},
        {"DateFormat", quint32(3), [&] { return o.DateFormat.isEmpty(); }},
        {"GridZoom", QByteArray("\x96\0\0\0", 4), [&] { return o.GridZoom == 100; }},
    };
    // All values are stored first and loaded together, which is possible because each row has its
    // own name. A second row with a name already used would overwrite the first, and the earlier
    // check would then fail.
    for (const Case &c : cases)
        put(MainKey, QString::fromLatin1(c.name), c.stored);
    LoadOptions();
    for (const Case &c : cases)
        EXPECT_TRUE(c.holds()) << c.name;
}

TEST_F(ZelmoraOptionsTest, OutOfRangeNumbersMapAsTheLayoutSays)
{
    struct Case {
        const char *name;
        quint32 stored;
        std::function<bool()> holds;
    };
    const TZelmoraOptions &o = ZelmoraOptions;
    // Builds the check for a row. The wanted priority is captured by copy, since the parameter is
    // gone by the time the check runs; the options are captured by reference, so that it sees the
    // loaded value.
    auto priority = [&](QThread::Priority p) { return [&o, p] { return o.PPriority == p; }; };
    auto docking = [&](qint32 style) { return [&o, style] { return o.DockingStyle == style; }; };
    // Stored priorities 1 to 7 stand one above Qt's own numbers, which begin with 0 for
    // IdlePriority: stored 4 is Qt's 3, NormalPriority. The values 0, 9 and 0xFFFFFFFF lie outside
    // and give NormalPriority. For the docking style 1 and 2 change places, 3 stays 3, and 0 and 4
    // both give 0.
    const Case cases[] = {
        {"PPriority", 4, priority(QThread::NormalPriority)},
        {"PPriority", 0, priority(QThread::NormalPriority)},
        {"PPriority", 9, priority(QThread::NormalPriority)},
        {"PPriority", 0xFFFFFFFF, priority(QThread::NormalPriority)},
        {"PPriority", 1, priority(QThread::IdlePriority)},
        {"PPriority", 2, priority(QThread::LowestPriority)},
        {"PPriority", 3, priority(QThread::LowPriority)},
        {"PPriority", 5, priority(QThread::HighPriority)},
        {"PPriority", 6, priority(QThread::HighestPriority)},
        {"PPriority", 7, priority(QThread::TimeCriticalPriority)},
        {"DockingStyle2", 1, docking(2)},
        {"DockingStyle2", 2, docking(1)},
        {"DockingStyle2", 3, docking(3)},
        {"DockingStyle2", 0, docking(0)},
        {"DockingStyle2", 4, docking(0)},
    };
    for (const Case &c : cases) {
        // The rows reuse the same two names, so each is stored, loaded and checked alone. Clearing
        // also keeps a priority row from still being in the store when the docking rows are
        // loaded.
        clearStore();
        put(MainKey, QString::fromLatin1(c.name), c.stored);
        LoadOptions();
        EXPECT_TRUE(c.holds()) << c.name << " " << c.stored;
    }
}

TEST_F(ZelmoraOptionsTest, EnumerationsAreReadByNameAndAnUnknownNameKeepsTheValue)
{
    struct Case {
        // Kept per row, because the assistant's settings lie in a sub-key of the main key, and a
        // value put under the wrong one would not be read.
        QString key;
        const char *name;
        const char *text;
        std::function<bool()> holds;
    };
    const TZelmoraOptions &o = ZelmoraOptions;
    // Names have to match exactly, case included: "ciJump" is taken, "CIJUMP" leaves ciDesign, and
    // an empty text counts as unknown too. CURLPROXY_HTTPS is a name libcurl knows, but here it
    // leaves CURLPROXY_HTTP in place. Several rows follow one that set the same option, so they
    // also show that a load starts again from the default: after "themeDark", the unknown
    // "themeBlue" must give themeWindows, not themeDark.
    const Case cases[] = {
        {MainKey, "ZelmoraTheme", "themeDark", [&] { return o.ZelmoraTheme == themeDark; }},
        {MainKey, "ZelmoraTheme", "themeBlue", [&] { return o.ZelmoraTheme == themeWindows; }},
        {MainKey, "CodeCompletionStyle", "codeCompleteStyleSelect", [&] { return o.CodeCompletionStyle == codeCompleteStyleSelect; }},
        {MainKey, "CodeInsightTableAction", "ciJump", [&] { return o.CodeInsightTableAction == ciJump; }},
        {MainKey, "CodeInsightTableAction", "CIJUMP", [&] { return o.CodeInsightTableAction == ciDesign; }},
        {MainKey, "CodeInsightFieldAction", "", [&] { return o.CodeInsightFieldAction == ciJump; }},
        {MainKey, "RowShading", "grsAltRows", [&] { return o.RowShading == grsAltRows; }},
        {MainKey, "RowShading", "grsStripes", [&] { return o.RowShading == grsEveryThirdRow; }},
        {MainKey, "QueryLayout", "qlNextToEditor", [&] { return o.QueryLayout == qlNextToEditor; }},
        {MainKey, "QueryLayout", "qlFloating", [&] { return o.QueryLayout == qlBelowEditor; }},
        {MainKey, "DashboardChartListSortType", "SortByChartType",
         [&] { return o.DashboardChartListSortType == TDashboardChartListSortType::SortByChartType; }},
        {MainKey, "DashboardChartListSortType", "SortBySize",
         [&] { return o.DashboardChartListSortType == TDashboardChartListSortType::SortByModifiedDate; }},
        {MainKey, "ZelmoraProxyType", "CURLPROXY_SOCKS4A", [&] { return o.ZelmoraProxyType == CURLPROXY_SOCKS4A; }},
        {MainKey, "ZelmoraProxyType", "CURLPROXY_DUMMY3", [&] { return int(o.ZelmoraProxyType) == 3; }},
        {MainKey, "ZelmoraProxyType", "CURLPROXY_HTTPS", [&] { return o.ZelmoraProxyType == CURLPROXY_HTTP; }},
        {AIKey, "AIAssistantEnterKeyAction", "mekaNewLine", [&] { return o.AIAssistantEnterKeyAction == mekaNewLine; }},
        {AIKey, "AIAssistantEnterKeyAction", "mekaShiftEnter", [&] { return o.AIAssistantEnterKeyAction == mekaSubmit; }},
        {AIKey, "AIAssistantAskAILanguage", "ailEnglish", [&] { return o.AIAssistantAskAILanguage == ailEnglish; }},
        {AIKey, "AIAssistantAskAILanguage", "ailGerman", [&] { return o.AIAssistantAskAILanguage == ailAuto; }},
        {MainKey, "UILanguageEN", "DE", [&] { return o.UILanguage == 1; }},
    };
    for (const Case &c : cases) {
        clearStore();
        put(c.key, QString::fromLatin1(c.name), QString::fromLatin1(c.text));
        LoadOptions();
        EXPECT_TRUE(c.holds()) << c.name << " = " << c.text;
    }
}

TEST_F(ZelmoraOptionsTest, SnippetSwitchesAreStoredNegated)
{
    // The stored names say hide and the fields say show, so a stored 1 must give false and a
    // stored 0 true. Both values are the opposite of the defaults, so a setting that was ignored
    // would be noticed.
    put(MainKey, QStringLiteral("HidePresetSnippets"), quint32(1));
    put(MainKey, QStringLiteral("HideDiffConnTypeSnippets"), quint32(0));
    LoadOptions();
    EXPECT_FALSE(ZelmoraOptions.ShowPresetSnippets);
    EXPECT_TRUE(ZelmoraOptions.ShowDiffConnTypeSnippets);
    // The defaults are a separate object, and a load must leave them as they were. If it changed
    // them, a later load would start from the user's values.
    EXPECT_TRUE(ZelmoraDefaultOptions.ShowPresetSnippets);
    EXPECT_FALSE(ZelmoraDefaultOptions.ShowDiffConnTypeSnippets);
}

TEST_F(ZelmoraOptionsTest, ManualPathsAndTheDerivedFolders)
{
    struct Case {
        const char *what;
        QList<std::pair<QString, Stored>> values;
        bool manual;
        QString logs, profiles, mysqlProfiles;
    };
    const QString defaultProfiles = root() + QStringLiteral("/profiles/");
    // Covers how manual mode is decided. With no stored switch, a log folder that differs from the
    // default turns it on, but not one that differs just in letter case and the final slash. A
    // stored 0 wins over any folders that are set, and everything then follows RootPath, whose own
    // final slash is dropped: "/data/zp/" gives "/data/zp/logs". In manual mode the paths are used
    // as they stand, slash included, and in the last row the MySQL profiles stay at the default
    // place although ProfilesPath has moved.
    const Case cases[] = {
        {"a log folder differing only by case and delimiter",
         {{QStringLiteral("LogsPath"), root().toUpper() + QStringLiteral("/LOGS")}},
         false, root() + QStringLiteral("/logs"), root() + QStringLiteral("/profiles"),
         root() + QStringLiteral("/MySQL/profiles")},
        {"a log folder of its own",
         {{QStringLiteral("LogsPath"), QStringLiteral("/elsewhere/logs/")}},
         true, QStringLiteral("/elsewhere/logs/"), defaultProfiles, defaultProfiles},
        {"stored false with folders set",
         {{QStringLiteral("ManualPaths"), quint32(0)},
          {QStringLiteral("LogsPath"), QStringLiteral("/x/logs")},
          {QStringLiteral("ProfilesPath"), QStringLiteral("/x/profiles")},
          {QStringLiteral("RootPath"), QStringLiteral("/data/zp/")}},
         false, QStringLiteral("/data/zp/logs"), QStringLiteral("/data/zp/profiles"),
         QStringLiteral("/data/zp/MySQL/profiles")},
        {"stored true",
         {{QStringLiteral("ManualPaths"), quint32(1)}, {QStringLiteral("ProfilesPath"), QStringLiteral("/x/profiles")}},
         true, root() + QStringLiteral("/logs/"), QStringLiteral("/x/profiles"), defaultProfiles},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearStore();
        for (const auto &[name, value] : c.values)
            put(MainKey, name, value);
        LoadOptions();
        const TZelmoraOptions &o = ZelmoraOptions;
        EXPECT_EQ(o.ManualPaths, c.manual);
        EXPECT_EQ(o.EffectiveLogsPath, c.logs);
        EXPECT_EQ(o.EffectiveProfilesPath, c.profiles);
        EXPECT_EQ(o.SystemProfilePaths[dbsMySQL], c.mysqlProfiles);
        // The expected profiles folder may or may not end in a slash, depending on the mode.
        // cleanPath takes it off, so "/x/profiles" and "/x/profiles/" both lead to
        // "/x/profiles/AIActions/" with a single delimiter.
        EXPECT_EQ(o.AIActionsPath, QDir::cleanPath(c.profiles) + QStringLiteral("/AIActions/"));
        EXPECT_EQ(o.SnippetsPath, QDir::cleanPath(c.profiles) + QStringLiteral("/Snippets/"));
    }
}

TEST_F(ZelmoraOptionsTest, AMovedDocumentsFolderFallsBackToTheProfilesAtTheDefaultPlace)
{
    // Moves Documents but leaves HOME alone, so the default place, home/Documents, and the current
    // Documents folder are no longer the same.
    setEnv("ZELMORA_DOCUMENTS_DIR", path("home/Moved"));
    const QString fallback = path("home/Documents/Zelmora Plotforge/profiles/");
    ASSERT_TRUE(QDir().mkpath(fallback));

    // Without the main key nothing is read, the fallback included.
    LoadOptions();
    EXPECT_FALSE(ZelmoraOptions.ManualPaths);
    EXPECT_EQ(ZelmoraOptions.EffectiveProfilesPath, path("home/Moved/Zelmora Plotforge/profiles"));

    // The zoom itself is not checked; storing it makes the main key exist, which is what lets the
    // fallback run. The profiles folder found at the old place differs from the default under the
    // moved root, and so manual mode comes on, while RootPath still follows the moved folder.
    put(MainKey, QStringLiteral("GridZoom"), quint32(120));
    LoadOptions();
    EXPECT_EQ(ZelmoraOptions.ProfilesPath, fallback);
    EXPECT_TRUE(ZelmoraOptions.ManualPaths);
    EXPECT_EQ(ZelmoraOptions.EffectiveProfilesPath, fallback);
    EXPECT_EQ(ZelmoraOptions.RootPath, path("home/Moved/Zelmora Plotforge"));
}

// Configurations under sub-keys whose names say nothing about the order.
TEST_F(ZelmoraOptionsTest, ConfigurationsAreSortedNaturallyAndUnknownProvidersDropped)
{
    struct Config {
        const char *key;
        const char *name;
        const char *provider; // nil: no value
        const char *uuid;
        bool hidden;
    };
    // "Claude" is not a known provider name and Gamma has no provider, so Beta and Gamma are
    // dropped and four remain. Their order ignores letter case and compares digits as numbers,
    // which puts "Model 9" and "model 9b" before "Model 10"; compared as plain text, "Model 10"
    // would come first.
    const Config configs[] = {
        {"a", "Model 10", "OpenAI", "u10", false},   {"b", "Model 9", "Gemini", "u9", false},
        {"c", "Alpha", "LMStudio", "uh", true},      {"d", "Beta", "Claude", "ub", false},
        {"e", "Gamma", nullptr, "ug", false},        {"f", "model 9b", "OpenAICompatible", "u9b", false},
    };
    for (const Config &c : configs) {
        const QString key = AIKey + QLatin1Char('\\') + QLatin1String(c.key);
        put(key, QStringLiteral("Name"), QString::fromLatin1(c.name));
        put(key, QStringLiteral("UUID"), QString::fromLatin1(c.uuid));
        put(key, QStringLiteral("Hidden"), quint32(c.hidden ? 1 : 0));
        if (c.provider)
            put(key, QStringLiteral("Provider"), QString::fromLatin1(c.provider));
    }
    auto names = [](const QList<TCMAIAssistantConfig *> &list) {
        QStringList result;
        for (const TCMAIAssistantConfig *config : list)
            result << config->FName_Cache;
        return result;
    };

    // The default is chosen by UUID. It names the hidden Alpha on purpose: hiding takes a
    // configuration off the visible list, but it can still be the default.
    put(AIKey, QStringLiteral("AIAssistantDefaultConfig"), QStringLiteral("uh"));
    LoadOptions();
    EXPECT_EQ(names(AIAssistantConfigs), QStringList({QStringLiteral("Alpha"), QStringLiteral("Model 9"),
                                                      QStringLiteral("model 9b"), QStringLiteral("Model 10")}));
    EXPECT_EQ(names(VisibleAIAssistantConfigs),
              QStringList({QStringLiteral("Model 9"), QStringLiteral("model 9b"), QStringLiteral("Model 10")}));
    ASSERT_NE(DefaultAIAssistantConfig, nullptr);
    EXPECT_EQ(DefaultAIAssistantConfig->FName_Cache, QLatin1String("Alpha"));
    EXPECT_EQ(AIAssistantConfigs.at(1)->FProvider_Cache, AIAssistantProviderGoogle);
    EXPECT_EQ(AIAssistantConfigs.at(2)->FProvider_Cache, AIAssistantProviderOpenAI_Compatible);

    // A UUID that matches nothing falls back to the first visible configuration. That is Model 9
    // and not Alpha, which heads the full list but is hidden.
    put(AIKey, QStringLiteral("AIAssistantDefaultConfig"), QStringLiteral("gone"));
    LoadOptions();
    ASSERT_NE(DefaultAIAssistantConfig, nullptr);
    EXPECT_EQ(DefaultAIAssistantConfig->FName_Cache, QLatin1String("Model 9"));
}

TEST_F(ZelmoraOptionsTest, ProviderNamesGiveTheMembersInOrder)
{
    // The order of this array is part of the test: entry i must load as provider number i + 1, so
    // "OpenAI" is 1 and "LMStudio" is 11.
    const char *providers[] = {"OpenAI", "Gemini",    "DeepSeek", "Ollama",           "X",       "Anthropic",
                               "Alibaba", "ByteDance", "Moonshot", "OpenAICompatible", "LMStudio"};
    for (int i = 0; i < 11; ++i) {
        const QString key = AIKey + QStringLiteral("\\p%1").arg(i);
        // The names fix the position after sorting. Natural order puts p10 behind p9, so index i
        // in the loaded list is still provider i; with plain text order p10 would land right after
        // p1 and the numbers would no longer line up.
        put(key, QStringLiteral("Name"), QStringLiteral("p%1").arg(i));
        put(key, QStringLiteral("Provider"), QString::fromLatin1(providers[i]));
    }
    LoadOptions();
    ASSERT_EQ(AIAssistantConfigs.size(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(int(AIAssistantConfigs.at(i)->FProvider_Cache), i + 1) << providers[i];
}

TEST_F(ZelmoraOptionsTest, AConfigurationReadsEveryValue)
{
    const QString key = AIKey + QStringLiteral("\\one");
    put(key, QStringLiteral("Name"), QStringLiteral("Work"));
    put(key, QStringLiteral("Provider"), QStringLiteral("Anthropic"));
    put(key, QStringLiteral("APIHost"), QStringLiteral("https://api.example.test"));
    // Stored as cipher text, because loading decrypts the API key: FAPIKey_Cache below holds the
    // plain "key-1". The proxy password is handled differently and stays encrypted in
    // ZelmoraOptions.
    put(key, QStringLiteral("APIKey"), EncryptOptionString(QStringLiteral("key-1")));
    put(key, QStringLiteral("Model"), QStringLiteral("m-large"));
    put(key, QStringLiteral("MaxTokens"), quint32(4096));
    put(key, QStringLiteral("UseTemperature"), quint32(0));
    put(key, QStringLiteral("Temperature"), doubleBytes(0.25));
    put(key, QStringLiteral("UserInstructions"), QStringLiteral("Be brief."));
    // The second configuration leaves out what it can, to show the fallbacks. Its Temperature has
    // the four bytes of a single-precision 0.25; as this is not the size of a double, the value
    // has to be 1.0 and not 0.25. The name Zeta sorts behind Work, which fixes the two indexes.
    const QString other = AIKey + QStringLiteral("\\two");
    put(other, QStringLiteral("Name"), QStringLiteral("Zeta"));
    put(other, QStringLiteral("Provider"), QStringLiteral("Ollama"));
    put(other, QStringLiteral("Temperature"), QByteArray("\0\0\x80\x3E", 4));

    LoadOptions();
    ASSERT_EQ(AIAssistantConfigs.size(), 2);
    const TCMAIAssistantConfig *c = AIAssistantConfigs.at(0);
    // No UUID was stored for either configuration, so loading makes one up: upper-case hexadecimal
    // in groups of 8, 4, 4, 4 and 12, without braces. The two must differ, since the UUID is what
    // tells configurations apart.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(c->FUUID_Cache)
                    .hasMatch())
        << c->FUUID_Cache.toStdString();
    EXPECT_EQ(c->FName_Cache, QLatin1String("Work"));
    EXPECT_FALSE(c->FIsHidden_Cache);
    EXPECT_EQ(c->FProvider_Cache, AIAssistantProviderAnthropic);
    EXPECT_EQ(c->FAPIHost_Cache, QLatin1String("https://api.example.test"));
    EXPECT_EQ(c->FAPIKey_Cache, QLatin1String("key-1"));
    EXPECT_EQ(c->FModel_Cache, QLatin1String("m-large"));
    EXPECT_EQ(c->FMaxTokens_Cache, 4096);
    EXPECT_FALSE(c->FUseTemperature_Cache);
    EXPECT_EQ(c->FTemperature_Cache, 0.25);
    EXPECT_EQ(c->FUserInstructions_Cache, QLatin1String("Be brief."));
    EXPECT_NE(AIAssistantConfigs.at(1)->FUUID_Cache, c->FUUID_Cache);
    EXPECT_EQ(AIAssistantConfigs.at(1)->FTemperature_Cache, 1.0);
    EXPECT_EQ(AIAssistantConfigs.at(1)->FMaxTokens_Cache, 1024);
    EXPECT_TRUE(AIAssistantConfigs.at(1)->FUseTemperature_Cache);
}

TEST_F(ZelmoraOptionsTest, TheMachinePolicyOverridesTheUsersAssistantSwitches)
{
    struct Case {
        // No value means that no policy is stored, which must behave like a stored 1. The trace
        // message shows this case as -1.
        std::optional<quint32> allowed;
        bool expectAllowed, expectShow, expectEnable;
    };
    const Case cases[] = {{std::nullopt, true, true, true}, {1u, true, true, true}, {0u, false, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.allowed ? int(*c.allowed) : -1);
        clearStore();
        // clearStore does not reach the machine root, so the policy of the case before is removed
        // together with its folder.
        QDir(path("machine")).removeRecursively();
        put(AIKey, QStringLiteral("AIAssistantShow"), quint32(1));
        put(AIKey, QStringLiteral("AIAssistantEnable"), quint32(1));
        // The user has both switches on in each case. A policy of 0 must still turn off showing
        // and enabling, not just the allowed flag.
        if (c.allowed)
            putMachine(QStringLiteral("AIAssistantAllowed"), *c.allowed);
        LoadOptions();
        EXPECT_EQ(ZelmoraOptions.AIAssistantAllowed, c.expectAllowed);
        EXPECT_EQ(ZelmoraOptions.AIAssistantShow, c.expectShow);
        EXPECT_EQ(ZelmoraOptions.AIAssistantEnable, c.expectEnable);
    }
}

TEST_F(ZelmoraOptionsTest, SecretsAreStoredOnlyAsCipherText)
{
    const quint32 keyNumber = 0x1234ABCD;
    // The number has to be stored and loaded before any secret is written, because encryption uses
    // the number in force at that moment. The expected texts further down are computed with the
    // same number.
    put(MainKey, QStringLiteral("OptionCipherKey"), keyNumber);
    LoadOptions();
    ASSERT_EQ(OptionCipherKey(), keyNumber);

    const QString password = QStringLiteral("proxy-Secret-77");
    const QString apiKey = QStringLiteral("sk-live-0123456789");
    ASSERT_TRUE(WriteProxyPasswordOption(password));
    TCMAIAssistantConfig config;
    config.FUUID_Cache = QStringLiteral("0F8B6D2E-1C3A-4B5D-9E7F-112233445566");
    config.FName_Cache = QStringLiteral("Cloud");
    config.FProvider_Cache = AIAssistantProviderDeepSeek;
    config.FAPIKey_Cache = apiKey;
    config.FTemperature_Cache = 0.5;
    ASSERT_TRUE(WriteAIAssistantConfig(config));

    const QString storedPassword = rawString(MainKey, QStringLiteral("ZelmoraProxyPassword"));
    const QString storedKey = rawString(AIKey + QLatin1Char('\\') + config.FUUID_Cache, QStringLiteral("APIKey"));
    EXPECT_EQ(storedPassword.toLatin1(), EncryptToHexText(password.toUtf8(), CipherKeyText(keyNumber)));
    EXPECT_EQ(storedKey.toLatin1(), EncryptToHexText(apiKey.toUtf8(), CipherKeyText(keyNumber)));
    // Writing the password also updates the option in memory, and with the cipher text, so whoever
    // needs the password has to decrypt it. The load further down must give the same text from the
    // store.
    EXPECT_EQ(ZelmoraOptions.ZelmoraProxyPassword, storedPassword);
    // Looks through all files under the user's root, not just the two values, so that a plain copy
    // of a secret written under another name would be found as well.
    for (const QByteArray &content : snapshot(path("user"))) {
        EXPECT_FALSE(content.contains(password.toUtf8()));
        EXPECT_FALSE(content.contains(apiKey.toUtf8()));
    }

    LoadOptions();
    EXPECT_EQ(ZelmoraOptions.ZelmoraProxyPassword, storedPassword);
    EXPECT_EQ(DecryptOptionString(ZelmoraOptions.ZelmoraProxyPassword), password);
    ASSERT_EQ(AIAssistantConfigs.size(), 1);
    EXPECT_EQ(AIAssistantConfigs.at(0)->FAPIKey_Cache, apiKey);
    EXPECT_EQ(AIAssistantConfigs.at(0)->FTemperature_Cache, 0.5);
    EXPECT_EQ(AIAssistantConfigs.at(0)->FProvider_Cache, AIAssistantProviderDeepSeek);

    // The UUID names the sub-key a configuration is written to. Without one there is no place for
    // it, and the write must be refused.
    config.FUUID_Cache.clear();
    EXPECT_FALSE(WriteAIAssistantConfig(config));
}

TEST_F(ZelmoraOptionsTest, ReadingNeverCreatesOrChangesAnything)
{
    put(MainKey, QStringLiteral("GridZoom"), quint32(120));
    put(AIKey, QStringLiteral("AIAssistantShow"), quint32(0));
    // This configuration has no UUID, so loading gives it one in memory. The snapshot shows that
    // this UUID is not written back. The empty sub-key next to it must be neither filled in nor
    // removed.
    put(AIKey + QStringLiteral("\\x"), QStringLiteral("Provider"), QStringLiteral("OpenAI"));
    SettingsStore::createKey(SettingsRoot::CurrentUser, AIKey + QStringLiteral("\\empty"));
    put(MainKey + QStringLiteral("\\Update"), QStringLiteral("AutoSkipVersion"), QStringLiteral("3.0.9"));
    const auto before = snapshot(path("user"));

    LoadOptions();
    const UpdaterSettings updater = UpdaterSettingsFromOptions();
    // The result does not matter here; the call is made for what it might leave in the store.
    StatSettingsFromOptions();

    EXPECT_EQ(updater.autoSkipVersion, QLatin1String("3.0.9"));
    EXPECT_EQ(snapshot(path("user")), before);
    EXPECT_FALSE(QFileInfo::exists(path("machine")));

    // The second half begins with almost nothing, just the topmost key. Here a reader that opened
    // a missing key with leave to create it would be caught, as the key below "Software" would
    // then exist.
    clearStore();
    SettingsStore::createKey(SettingsRoot::CurrentUser, QStringLiteral("Software"));
    LoadOptions();
    EXPECT_EQ(UpdaterSettingsFromOptions().autoSkipVersion, QString());
    EXPECT_FALSE(SettingsStore::keyExists(SettingsRoot::CurrentUser, QStringLiteral("Software\\Brevandt")));
}

TEST_F(ZelmoraOptionsTest, SideLibrarySettingsFollowTheOptions)
{
    put(MainKey, QStringLiteral("RootPath"), QStringLiteral("/data/zp"));
    put(MainKey, QStringLiteral("ZelmoraUseProxy"), quint32(1));
    put(MainKey, QStringLiteral("ZelmoraProxyType"), QStringLiteral("CURLPROXY_SOCKS5"));
    put(MainKey, QStringLiteral("ZelmoraProxyHost"), QStringLiteral("proxy.test"));
    put(MainKey, QStringLiteral("ZelmoraProxyPort"), quint32(1080));
    put(MainKey, QStringLiteral("ZelmoraProxyUsername"), QStringLiteral("me"));
    put(MainKey, QStringLiteral("ZelmoraVerifyCA"), quint32(0));
    put(MainKey, QStringLiteral("ZelmoraTheme"), QStringLiteral("themeDark"));
    put(MainKey, QStringLiteral("StartupOption"), quint32(2));
    LoadOptions();

    const StatSettings stat = StatSettingsFromOptions();
    EXPECT_EQ(stat.applicationDataFolder, QLatin1String("/data/zp"));
    EXPECT_TRUE(stat.useProxy);
    // These settings carry libcurl's own number, 5 for SOCKS5. The core library is given a
    // different one for the same option, which OnlySocks5ReachesTheCoreLibraryAsProxyType1 checks.
    EXPECT_EQ(stat.proxyType, 5);
    EXPECT_EQ(stat.proxyHost, QLatin1String("proxy.test"));
    EXPECT_EQ(stat.proxyPort, 1080);
    EXPECT_EQ(stat.proxyUserName, QLatin1String("me"));
    EXPECT_FALSE(stat.verifyCA);
    EXPECT_TRUE(stat.darkTheme);
    EXPECT_EQ(stat.startupOption, 2);
    EXPECT_EQ(stat.uiLanguageCode, QLatin1String("EN"));

    const UpdaterSettings updater = UpdaterSettingsFromOptions();
    EXPECT_EQ(updater.applicationDataFolder, QLatin1String("/data/zp"));
    EXPECT_EQ(updater.proxyType, 5);
    EXPECT_EQ(updater.proxyPort, 1080);
    EXPECT_FALSE(updater.verifyCA);
}

// ---- The core library's options object ---------------------------------------

class ApplyOptionsTest : public ZelmoraOptionsTest {
protected:
    // Loads the core library once for the suite, as all its tests share one context. The message
    // hook goes in first: an error box during loading then becomes a test failure with its text,
    // answered as if OK had been pressed, and does not wait for a user. If loading fails, context
    // stays null and SetUp fails each test.
    static void SetUpTestSuite()
    {
        SetMessageDialogHook([](MessageType, const QString &text, unsigned) {
            ADD_FAILURE() << text.toStdString();
            return int(mrOk);
        });
        LoadLibkor();
        if (LibkorLoadStatus() == LoadStatusLoaded)
            context = kor::contextCreate(KorInterfaceVersion);
    }
    // Goes backwards through the set-up: the context is destroyed while the library that owns its
    // code is still loaded, and the hook is taken out last, so a message during unloading is still
    // caught.
    static void TearDownTestSuite()
    {
        if (context)
            kor::contextDestroy(context);
        context = nullptr;
        UnloadLibkor();
        SetMessageDialogHook({});
    }
    void SetUp() override
    {
        ZelmoraOptionsTest::SetUp();
        ASSERT_EQ(LibkorLoadStatus(), LoadStatusLoaded);
        ASSERT_NE(context, nullptr);
        // A new facade for each test over the shared context. It just borrows the handle: TearDown
        // deletes the facade, and the context lives on until the suite ends. Objects inside the
        // context can therefore carry values over from one test to the next.
        CoreFacade = new TCCZelmora;
        CoreFacade->FCCHandle = context;
    }
    void TearDown() override
    {
        delete CoreFacade;
        CoreFacade = nullptr;
        ZelmoraOptionsTest::TearDown();
    }

    static inline void *context = nullptr;
};

TEST_F(ApplyOptionsTest, TheOptionsReachTheCoreLibrary)
{
    // The limits are all different, 7, 70, 8 and 80 as well as 45, 60 and 90 for the intervals, so
    // that two properties mixed up on the way to the core library would show.
    const QList<std::pair<const char *, Stored>> stored = {
        {"RootPath", QStringLiteral("/data/zp")},
        {"NoOfRows", quint32(250)},
        {"AutoBeginTransaction", quint32(1)},
        {"DateTimeTimeZoneOffset", QStringLiteral("+02:00")},
        {"StartupOption", quint32(2)},
        {"AutoSave", quint32(0)},
        {"AutoSaveInterval", quint32(45)},
        {"ShowSystemItem", quint32(1)},
        {"ZelmoraUseProxy", quint32(1)},
        {"ZelmoraProxyType", QStringLiteral("CURLPROXY_SOCKS4")},
        {"ZelmoraProxyHost", QStringLiteral("proxy.test")},
        {"ZelmoraProxyPort", quint32(3128)},
        {"ZelmoraProxyUsername", QStringLiteral("me")},
        {"ZelmoraVerifyCA", quint32(0)},
        {"AutoSaveModel", quint32(0)},
        {"AutoSaveModelInterval", quint32(60)},
        {"AutoSaveCharts", quint32(0)},
        {"AutoSaveChartsInterval", quint32(90)},
        {"FilterSortTextMode", quint32(1)},
        {"UseCodeCompletion", quint32(0)},
        {"EnableHistoryLogging", quint32(0)},
        {"EnableHistoryLogMaxBatchCount", quint32(0)},
        {"HistoryLogMaxBatchCount", quint32(7)},
        {"EnableHistoryLogMaxSizeForEachBatch", quint32(0)},
        {"HistoryLogMaxSizeForEachBatch", quint32(70)},
        {"EnableLoggingMode", quint32(1)},
        {"EnableDiagnosticLogMaxBatchCount", quint32(0)},
        {"DiagnosticLogMaxBatchCount", quint32(8)},
        {"EnableDiagnosticLogMaxSizeForEachBatch", quint32(0)},
        {"DiagnosticLogMaxSizeForEachBatch", quint32(80)},
        {"KeepActualRowCount", quint32(1)},
    };
    for (const auto &[name, value] : stored)
        put(MainKey, QString::fromLatin1(name), value);
    put(AIKey, QStringLiteral("AIAssistantAskAILanguage"), QStringLiteral("ailEnglish"));
    // Stored with "Second 10" first, but natural order puts "Second 2" at index 0. The checks on
    // the list below count on that.
    for (const char *name : {"Second 10", "Second 2"}) {
        const QString key = AIKey + QLatin1Char('\\') + QLatin1String(name);
        put(key, QStringLiteral("Name"), QString::fromLatin1(name));
        put(key, QStringLiteral("Provider"), QStringLiteral("Moonshot"));
        put(key, QStringLiteral("Hidden"), quint32(1));
        put(key, QStringLiteral("APIHost"), QStringLiteral("https://h.test"));
        put(key, QStringLiteral("Model"), QStringLiteral("k2"));
        put(key, QStringLiteral("MaxTokens"), quint32(2048));
        put(key, QStringLiteral("UseTemperature"), quint32(0));
        put(key, QStringLiteral("Temperature"), doubleBytes(0.75));
        put(key, QStringLiteral("UserInstructions"), QStringLiteral("Short."));
    }
    LoadOptions();
    // Comes after the load and before applying. The option then holds cipher text, while the core
    // library is expected to receive the plain "pw-1", so applying has to decrypt it.
    ASSERT_TRUE(WriteProxyPasswordOption(QStringLiteral("pw-1")));
    // Changed in memory and not in the store, to show that applying takes the configurations from
    // the loaded list. Just the first gets a key; the second must reach the library with an empty
    // one, so a key given to the wrong entry would be seen.
    AIAssistantConfigs.at(0)->FAPIKey_Cache = QStringLiteral("key-a");
    ApplyOptionsToLibKor();

    void *options = CoreFacade->getOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(kor::objectGetType(options), std::uint32_t(libkorInterface::Options));
    TCCZelmora &f = *CoreFacade;

    const QList<std::pair<qint32, QString>> texts = {
        {TCMOptions::AIAssistantQueryPath, QStringLiteral("/data/zp/profiles/AIActions/")},
        {TCMOptions::LogPath, QStringLiteral("/data/zp/logs")},
        {TCMOptions::OCIDLLPath, OracleClientPath},
        {TCMOptions::ProductLineProfilePath, QStringLiteral("/data/zp/profiles")},
        {TCMOptions::ProfilePath_MYSQL, QStringLiteral("/data/zp/MySQL/profiles")},
        {TCMOptions::ProfilePath_MSSQL, QStringLiteral("/data/zp/SQL Server/profiles")},
        {TCMOptions::ProfilePath_DAMENG, QStringLiteral("/data/zp/Dameng/profiles")},
        {TCMOptions::SnippetPath, QStringLiteral("/data/zp/profiles/Snippets/")},
        {TCMOptions::SQLPlusPath, QString()},
        {TCMOptions::SnowSQLPath, QString()},
        {TCMOptions::DateTimeTimeZoneOffset, QStringLiteral("+02:00")},
        {TCMOptions::ProxyHost, QStringLiteral("proxy.test")},
        {TCMOptions::ProxyUserName, QStringLiteral("me")},
        {TCMOptions::ProxyPassword, QStringLiteral("pw-1")},
    };
    for (const auto &[property, value] : texts)
        EXPECT_EQ(f.optionsGetStringProperty(options, property), value) << property;
    // Counts on the profile path properties being numbered without gaps from ProfilePath_MYSQL, in
    // the same order as SystemProfilePaths. A database system added to one side must be added at
    // the same place on the other.
    for (int system = 0; system < OptionsDBSystemCount; ++system)
        EXPECT_EQ(f.optionsGetStringProperty(options, TCMOptions::ProfilePath_MYSQL + system),
                  ZelmoraOptions.SystemProfilePaths[system]);

    // SyncCurrentRecord has no stored value above and must still arrive as true.
    const QList<std::pair<qint32, bool>> flags = {
        {TCMOptions::AutoBeginTransaction, true},  {TCMOptions::SyncCurrentRecord, true},
        {TCMOptions::UseAutoSave, false},          {TCMOptions::ShowHiddenItems, true},
        {TCMOptions::UseProxy, true},              {TCMOptions::VerifyCA, false},
        {TCMOptions::UseAutoSaveModel, false},     {TCMOptions::UseAutoSaveCharts, false},
        {TCMOptions::FilterSortTextMode, true},    {TCMOptions::UseCodeCompletion, false},
        {TCMOptions::EnableHistoryLogging, false}, {TCMOptions::EnableHistoryLogMaxBatchCount, false},
        {TCMOptions::EnableHistoryLogMaxSizeForEachBatch, false},
        {TCMOptions::EnableDiagnosticLogging, true},
        {TCMOptions::EnableDiagnosticLogMaxBatchCount, false},
        {TCMOptions::EnableDiagnosticLogMaxSizeForEachBatch, false},
        {TCMOptions::KeepActualRowCount, true},
    };
    for (const auto &[property, value] : flags)
        EXPECT_EQ(f.optionsGetBoolProperty(options, property), value) << property;

    const QList<std::pair<qint32, qint32>> integers = {
        {TCMOptions::StartupOption, 2},          {TCMOptions::AutoSaveInterval, 45},
        {TCMOptions::ProxyType, 0},              {TCMOptions::AutoSaveModelInterval, 60},
        {TCMOptions::AutoSaveChartsInterval, 90}, {TCMOptions::AskAILanguageID, 1},
    };
    for (const auto &[property, value] : integers)
        EXPECT_EQ(f.optionsGetIntProperty(options, property), value) << property;
    // The port is an unsigned property and has to be read by the matching getter. The signed one
    // answers 0 for it, as TheOptionsObjectRefusesWhatItDoesNotHave shows.
    EXPECT_EQ(f.optionsGetUIntProperty(options, TCMOptions::ProxyPort), 3128u);

    const QList<std::pair<qint32, qint64>> bigIntegers = {
        {TCMOptions::RecordLimit, 250},
        {TCMOptions::HistoryLogMaxBatchCount, 7},
        {TCMOptions::HistoryLogMaxSizeForEachBatch, 70},
        {TCMOptions::DiagnosticLogMaxBatchCount, 8},
        {TCMOptions::DiagnosticLogMaxSizeForEachBatch, 80},
    };
    for (const auto &[property, value] : bigIntegers)
        EXPECT_EQ(f.optionsGetInt64Property(options, property), value) << property;

    ASSERT_EQ(f.optionsGetListCount(options, TCMOptions::AIAssistantConfigs), 2);
    for (int i = 0; i < 2; ++i) {
        const TCMAIAssistantConfig *config = AIAssistantConfigs.at(i);
        void *item = f.optionsGetListItem(options, TCMOptions::AIAssistantConfigs, i);
        // Compares addresses and not just content: after applying, each configuration must hold
        // the handle of the very object in the library's list, in the same order.
        ASSERT_EQ(item, config->FCCHandle);
        EXPECT_EQ(kor::objectGetType(item), std::uint32_t(libkorInterface::AIAssistantConfig));
        EXPECT_EQ(f.optionsGetStringProperty(item, TCMAIAssistantConfig::UUID), config->FUUID_Cache);
        EXPECT_EQ(f.optionsGetStringProperty(item, TCMAIAssistantConfig::Name), i == 0 ? "Second 2" : "Second 10");
        EXPECT_TRUE(f.optionsGetBoolProperty(item, TCMAIAssistantConfig::IsHidden));
        EXPECT_EQ(f.optionsGetIntProperty(item, TCMAIAssistantConfig::Provider), qint32(AIAssistantProviderMoonshot));
        EXPECT_EQ(f.optionsGetStringProperty(item, TCMAIAssistantConfig::APIHost), QLatin1String("https://h.test"));
        EXPECT_EQ(f.optionsGetStringProperty(item, TCMAIAssistantConfig::APIKey), i == 0 ? "key-a" : "");
        EXPECT_EQ(f.optionsGetStringProperty(item, TCMAIAssistantConfig::Model), QLatin1String("k2"));
        EXPECT_EQ(f.optionsGetIntProperty(item, TCMAIAssistantConfig::MaxTokens), 2048);
        EXPECT_FALSE(f.optionsGetBoolProperty(item, TCMAIAssistantConfig::UseTemperature));
        EXPECT_EQ(f.optionsGetDoubleProperty(item, TCMAIAssistantConfig::Temperature), 0.75);
        EXPECT_EQ(f.optionsGetStringProperty(item, TCMAIAssistantConfig::UserInstructions), QLatin1String("Short."));
    }

    // Every access scope opened on the way was closed again: another thread
    // gets a read-write scope on each object at once.
    for (void *object : {options, AIAssistantConfigs.at(1)->FCCHandle}) {
        // If a scope was left open the thread may wait for ever, so it is detached and the wait is
        // limited. The promise is shared because such a thread can outlive this test and must not
        // write to a variable that is gone. A future from std::async would not do, as its
        // destructor waits for the thread.
        auto answer = std::make_shared<std::promise<bool>>();
        std::future<bool> granted = answer->get_future();
        std::thread([facade = CoreFacade, object, answer] {
            void *accessor = facade->beginReadWriteAccess(object);
            if (accessor)
                facade->endAccess(accessor);
            answer->set_value(accessor != nullptr);
        }).detach();
        ASSERT_EQ(granted.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_TRUE(granted.get());
    }
}

TEST_F(ApplyOptionsTest, OnlySocks5ReachesTheCoreLibraryAsProxyType1)
{
    // SOCKS5 becomes 1 and the others tried become 0, even where libcurl's own number is not 0, as
    // for SOCKS4 with 4. SOCKS5 stands first on purpose: the options object is the same
    // throughout, so the next rows also show that the 1 is set back to 0.
    const std::pair<const char *, qint32> cases[] = {
        {"CURLPROXY_SOCKS5", 1}, {"CURLPROXY_SOCKS4", 0}, {"CURLPROXY_SOCKS5_HOSTNAME", 0}, {"CURLPROXY_HTTP", 0}};
    for (const auto &[name, expected] : cases) {
        clearStore();
        put(MainKey, QStringLiteral("ZelmoraProxyType"), QString::fromLatin1(name));
        LoadOptions();
        ApplyOptionsToLibKor();
        EXPECT_EQ(CoreFacade->optionsGetIntProperty(CoreFacade->getOptions(), TCMOptions::ProxyType), expected) << name;
    }
}

TEST_F(ApplyOptionsTest, ApplyingAgainReplacesTheConfigurations)
{
    put(AIKey + QStringLiteral("\\a"), QStringLiteral("Provider"), QStringLiteral("X"));
    LoadOptions();
    ApplyOptionsToLibKor();
    void *options = CoreFacade->getOptions();
    // Kept in a variable of its own, because applying again puts the new handle into FCCHandle.
    void *first = AIAssistantConfigs.at(0)->FCCHandle;
    ASSERT_NE(first, nullptr);

    // Applies the same loaded list a second time. The count of 1 shows that the old configurations
    // are taken out before the new ones are added; otherwise there would be two.
    ApplyOptionsToLibKor();
    void *second = AIAssistantConfigs.at(0)->FCCHandle;
    EXPECT_EQ(CoreFacade->optionsGetListCount(options, TCMOptions::AIAssistantConfigs), 1);
    EXPECT_EQ(CoreFacade->optionsGetListItem(options, TCMOptions::AIAssistantConfigs, 0), second);
    EXPECT_EQ(kor::objectGetType(second), std::uint32_t(libkorInterface::AIAssistantConfig));
    // The library may place the new object at the address of the old one, and the old handle is
    // then valid again. Only when the addresses differ can the test ask that the removed object
    // refuses a write and has no known type.
    if (first != second) {
        EXPECT_FALSE(CoreFacade->optionsSetStringProperty(first, TCMAIAssistantConfig::Name, QStringLiteral("x")));
        EXPECT_EQ(kor::objectGetType(first), KorUnknownObjectType);
    }
}

TEST_F(ApplyOptionsTest, TheOptionsObjectRefusesWhatItDoesNotHave)
{
    TCCZelmora &f = *CoreFacade;
    void *options = f.getOptions();
    ASSERT_NE(options, nullptr);
    // Asking twice gives the same object, so a caller may keep the handle and need not ask before
    // each access.
    EXPECT_EQ(f.getOptions(), options);

    // Each property takes one type. A text property refuses a number, a list refuses text, and the
    // port refuses a signed number but takes an unsigned one. Reading with the wrong type gives 0
    // and no error: after 8080 is stored, the signed getter answers 0 and the unsigned one 8080.
    EXPECT_FALSE(f.optionsSetIntProperty(options, TCMOptions::LogPath, 1));
    EXPECT_FALSE(f.optionsSetStringProperty(options, 39, QStringLiteral("x")));
    EXPECT_FALSE(f.optionsSetStringProperty(options, TCMOptions::AIAssistantConfigs, QStringLiteral("x")));
    EXPECT_FALSE(f.optionsSetIntProperty(options, TCMOptions::ProxyPort, 8080));
    EXPECT_TRUE(f.optionsSetUIntProperty(options, TCMOptions::ProxyPort, 8080));
    EXPECT_EQ(f.optionsGetIntProperty(options, TCMOptions::ProxyPort), 0);
    EXPECT_EQ(f.optionsGetUIntProperty(options, TCMOptions::ProxyPort), 8080u);

    // The context's root is a valid object of another kind. Setting an option on it must fail, and
    // its list counts as empty.
    void *root = kor::contextGetRoot(context);
    EXPECT_FALSE(f.optionsSetStringProperty(root, TCMOptions::LogPath, QStringLiteral("x")));
    EXPECT_EQ(f.optionsGetListCount(root, TCMOptions::AIAssistantConfigs), 0);

    // The context is shared by the suite, so configurations of an earlier test may still be there.
    // They are removed to make the count of 1 below hold in any order of tests.
    f.optionsRemoveAllAIAssistantConfigs(options);
    void *config = f.optionsAddAIAssistantConfig(options);
    ASSERT_NE(config, nullptr);
    // Configurations can be added to the options object but not to another configuration. The
    // refused call must also leave the list alone: the count stays 1, and index 1, just past the
    // end, gives null.
    EXPECT_EQ(f.optionsAddAIAssistantConfig(config), nullptr);
    EXPECT_EQ(f.optionsGetListCount(options, TCMOptions::AIAssistantConfigs), 1);
    EXPECT_EQ(f.optionsGetListCount(config, TCMOptions::AIAssistantConfigs), 0);
    EXPECT_EQ(f.optionsGetListItem(options, TCMOptions::AIAssistantConfigs, 1), nullptr);
    // A configuration fresh from the library starts with the same values the loader uses for
    // missing ones: 1024 tokens and temperature 1.0, switched on. Its provider is 0, which is no
    // provider from the loader, as those start at 1.
    EXPECT_EQ(f.optionsGetIntProperty(config, TCMAIAssistantConfig::MaxTokens), 1024);
    EXPECT_TRUE(f.optionsGetBoolProperty(config, TCMAIAssistantConfig::UseTemperature));
    EXPECT_EQ(f.optionsGetDoubleProperty(config, TCMAIAssistantConfig::Temperature), 1.0);
    EXPECT_EQ(f.optionsGetIntProperty(config, TCMAIAssistantConfig::Provider), 0);
    EXPECT_FALSE(f.optionsSetStringProperty(config, TCMOptions::LogPath + 20, QStringLiteral("x")));

    // A facade without a context has no options to give, and it refuses a write even when handed a
    // valid object from another facade.
    TCCZelmora other;
    other.FCCHandle = nullptr;
    EXPECT_EQ(other.getOptions(), nullptr);
    EXPECT_FALSE(other.optionsSetStringProperty(options, TCMOptions::LogPath, QStringLiteral("x")));
}

} // namespace

namespace {

// Filled by recordError, which is a plain function and so needs a list it can reach from outside
// the test. The test empties it before use.
QStringList shownErrors;
void recordError(const QString &text) { shownErrors << text; }

} // namespace

// With a folder where the key file should be, no secret can be kept: each
// save of one says so, and the box naming the path comes once a run, not
// once for every secret the user types or saves.
TEST_F(ZelmoraOptionsTest, AnUnusableKeyFileIsToldOnceInTheWindow)
{
    ASSERT_TRUE(QDir().mkpath(path("user")));
    LoadOptions();
    const QString keyFile = QDir(path("user")).filePath(QLatin1String(UserKeyFileName));
    // A folder takes the place of the key file, so a key can be neither read from there nor
    // written there.
    ASSERT_TRUE(QDir().mkpath(keyFile));
    // The user's key is cleared before the file is named, so that no key is at hand and the first
    // encryption has to turn to the key file.
    SetUserCipherKey({});
    SetUserCipherKeyFile(keyFile);
    TZelmoraThreadCenter center;
    TZelmoraThreadCenter *const before = ThreadCenter;
    // The global now points to a local object, so it must be set back before this function
    // returns.
    ThreadCenter = &center;
    const TDialogServices saved = DialogServices();
    // Starts from a copy of the current services and replaces the error box alone, so the rest go
    // on working as before.
    TDialogServices services = saved;
    services.ShowErrorMessage = &recordError;
    SetDialogServices(services);
    shownErrors.clear();
    for (const char *secret : {"database password", "ssh password", "key pass phrase"}) {
        bool refused = false;
        EXPECT_TRUE(EncryptStoredSecret(secret, StringCipherKeyConstant(), DefaultStringCipherKeyConstant, &refused)
                        .isEmpty());
        EXPECT_TRUE(refused) << secret;
        // Lets the event loop turn several times, so that a message queued for the window is
        // delivered while recordError is still in place. Doing this after each secret also gives a
        // second or third box the chance to appear, which the count below would then show.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
    }
    // The services and ThreadCenter are put back before the first ASSERT that follows, because a
    // failing ASSERT returns at once and would leave later tests with the replaced ones.
    SetDialogServices(saved);
    ThreadCenter = before;
    ASSERT_EQ(shownErrors.size(), 1) << shownErrors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shownErrors[0].contains(QDir::toNativeSeparators(keyFile))) << shownErrors[0].toStdString();
}
