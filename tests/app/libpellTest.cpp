/*
 * Tests a usage statistics library through its loader and wrapper routines, reading back the JSON
 * it keeps. A run begins with the launch event, learns its folder and properties when the settings
 * are handed over, and is written as ended by the quit-completed event. Tests look either at the
 * files in the statistics folder or at the run still in progress. The fixture points the documents
 * folder at a temporary one through an environment variable and records message boxes instead of
 * showing them.
 */
#include "libpell.h"

#include "MessageDialog.h"
#include "RuntimeLibrary.h"
#include "../common/UsageRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zplatform;

namespace {

using usagerun::eventNames;
using usagerun::readJson;

// Listed in the order a complete run records them. The first and last entries also serve as the
// expected list for a run that only starts and ends.
const QStringList AppEvents = {QStringLiteral("Event:App:Launch"), QStringLiteral("Event:App:LaunchCompleted"),
                               QStringLiteral("Event:App:Quit"), QStringLiteral("Event:App:QuitCompleted")};

class LibpellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(documents.isValid());
        // Set before the library is loaded, so that the default folder lies inside the temporary
        // one for the whole test and the user's own documents stay untouched.
        qputenv("ZELMORA_DOCUMENTS_DIR", documents.path().toUtf8());
        SetMessageDialogHook([this](MessageType, const QString &text, unsigned) {
            boxes << text;
            return int(mrOk);
        });
        LoadLibpell();
        ASSERT_EQ(LibpellLoadStatus(), LoadStatusLoaded);
    }
    void TearDown() override
    {
        // The library is unloaded first, while the variable and the hook are still in place; after
        // that the settings shared by the whole process are put back.
        UnloadLibpell();
        RuntimeLibrary::setSearchFolder({});
        SetMessageDialogHook({});
        qunsetenv("ZELMORA_DOCUMENTS_DIR");
    }

    QString defaultStats() const { return documents.filePath(QStringLiteral("Zelmora Plotforge/stats")); }

    // The runs kept in a folder, as JSON.
    static QList<QJsonObject> runsIn(const QString &path)
    {
        QList<QJsonObject> runs;
        const QDir folder(path);
        // A folder that does not exist gives an empty list, so the callers' checks on the number
        // of runs also cover the case that nothing was written.
        for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                runs << readJson(file.readAll());
        }
        return runs;
    }

    static QJsonObject currentRun() { return usagerun::currentRun(); }
    // The application properties of the run in progress.
    static QJsonObject currentProperties() { return currentRun().value(QStringLiteral("properties")).toObject(); }

    QTemporaryDir documents;
    QStringList boxes;
};

TEST_F(LibpellTest, AppEventsAreKeptLocallyInTheStatsFolderOfTheOptions)
{
    StatSettings settings;
    // Deliberately not the default folder name, so that files in the wrong place can be told from
    // files in the right one.
    settings.applicationDataFolder = documents.filePath(QStringLiteral("Chosen Root"));

    // Sent before the settings are known, as at a real start. The event must still end up in the
    // chosen folder, together with the later ones.
    StatSendLaunchEvent();
    StatSetupProperties(settings);
    pell::statSetShareUsageData(1);
    StatSendEvent(nullptr, EventAppLaunchCompleted);
    StatSendEvent(nullptr, EventAppQuit);
    StatSendQuitCompletedEvent();

    const QList<QJsonObject> runs = runsIn(ObtainStatisticsFolder(settings));
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(eventNames(runs[0]), AppEvents);
    // The end mark is written with the quit-completed event and tells an ended run from one cut
    // short.
    EXPECT_TRUE(runs[0].contains(QStringLiteral("ended")));
    // Sharing switched on still sends nothing: there is no server, the run stays.
    EXPECT_TRUE(runs[0].value(QStringLiteral("shareUsageData")).toBool());
    const QJsonObject properties = runs[0].value(QStringLiteral("properties")).toObject();
    EXPECT_EQ(properties.value(QStringLiteral("App:Name")).toString(), QStringLiteral("Zelmora BI"));
    EXPECT_EQ(properties.value(QStringLiteral("App:Ver_Major")).toString(), QStringLiteral("3"));
    EXPECT_EQ(properties.value(QStringLiteral("App:Ver_Release")).toString(), QStringLiteral("8"));
    EXPECT_EQ(properties.value(QStringLiteral("App:Language")).toString(), QStringLiteral("EN"));

    EXPECT_FALSE(QDir(defaultStats()).exists()) << "nothing may be left in the default folder";
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(LibpellTest, RunWithoutSettingsIsKeptInTheDocumentsFolderAtTheEnd)
{
    // Start-up that ended before the settings were handed over.
    StatSendLaunchEvent();
    EXPECT_FALSE(QDir(defaultStats()).exists()) << "held in memory until the folder is known";
    // The settings never came, so the end of the run is the last chance to write it, and it goes
    // to the default folder.
    StatSendQuitCompletedEvent();

    const QList<QJsonObject> runs = runsIn(defaultStats());
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(eventNames(runs[0]), (QStringList{AppEvents.first(), AppEvents.last()}));
}

TEST_F(LibpellTest, HistoryHoldsTheEndedRunsAndNotTheOneInProgress)
{
    // The first run is ended and the second left open, so the history must count 1 and not 2.
    StatSettings settings;
    settings.applicationDataFolder = documents.filePath(QStringLiteral("Zelmora Plotforge"));
    StatSendLaunchEvent();
    StatSetupProperties(settings);
    StatSendQuitCompletedEvent();
    StatSendLaunchEvent();
    StatSetupProperties(settings);

    void *history = pell::statObtainHistory();
    ASSERT_EQ(pell::statDataCount(history), 1);
    const char *label = nullptr;
    const char *data = nullptr;
    pell::statDataItem(history, 0, &label, &data);
    ASSERT_NE(label, nullptr);
    // The label is the time of the run, as date and time down to the second, so a list of labels
    // can be sorted as text.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(QString::fromUtf8(label))
                    .hasMatch())
        << label;
    EXPECT_EQ(eventNames(readJson(QByteArray(data))), (QStringList{AppEvents.first(), AppEvents.last()}));
    // Index 1 is just past the only item. Both pointers still hold the values of item 0, so the
    // nulls checked below prove that the call overwrites them.
    pell::statDataItem(history, 1, &label, &data);
    EXPECT_EQ(label, nullptr);
    EXPECT_EQ(data, nullptr);
    // What the library hands out goes back to it through statFreeData; label and data were read
    // before this.
    pell::statFreeData(history);

    // The run in progress is reached through its own call and is a single item, read with the same
    // routines as the history.
    void *current = pell::statObtainCurrentData();
    EXPECT_EQ(pell::statDataCount(current), 1);
    pell::statFreeData(current);
}

TEST_F(LibpellTest, AWindowsOpenAndCloseEventsCountItOpenedAndClosed)
{
    StatSendLaunchEvent();
    // Only the address is used, to stand for a window; the value is never read.
    int window = 0;
    StatSendEvent(&window, "Event:QueryBuilder:OpenForm");
    StatSendEvent(&window, "Event:QueryBuilder:BuildOnly");
    QJsonObject run = currentRun();
    // An event between opening and closing, such as BuildOnly, changes neither count: one form is
    // open, none closed yet.
    EXPECT_EQ(run.value(QStringLiteral("formsOpened")).toInt(), 1);
    EXPECT_EQ(run.value(QStringLiteral("formsClosed")).toInt(), 0);

    StatSendEvent(&window, "Event:QueryBuilder:CloseForm");
    StatSendEvent(&window, "Event:URIShareForm:OpenForm");
    StatSendEvent(&window, "Event:URIShareForm:CopyURI");
    StatSendEvent(&window, "Event:URIShareForm:CloseForm");
    // Application events and other window events are no form of their own.
    StatSendEvent(nullptr, EventAppLaunchCompleted);
    StatSendEvent(&window, "Trigger:SendAIMessage:Button");
    run = currentRun();
    EXPECT_EQ(run.value(QStringLiteral("formsOpened")).toInt(), 2);
    // Two different forms were opened and closed, so both counts are 2 even though the same window
    // address was used for them.
    EXPECT_EQ(run.value(QStringLiteral("formsClosed")).toInt(), 2);
    // The launch, three events for each of the two forms, and the two that count as no form: 1 + 3
    // + 3 + 2 = 9. Events that change no count are recorded all the same.
    EXPECT_EQ(eventNames(run).size(), 9);
}

TEST_F(LibpellTest, OptionsAndValuesBecomeProperties)
{
    StatSendLaunchEvent();
    StatSettings settings;
    settings.applicationDataFolder = documents.filePath(QStringLiteral("Zelmora Plotforge"));
    settings.uiLanguageCode = QStringLiteral("de");
    settings.darkTheme = true;
    settings.aiAssistantShow = false;
    settings.aiAssistantEnable = true;

    // The values 3 and -1 lie on either side of the known range; for them the property must be
    // left out, not filled with a substitute.
    const struct {
        int startupOption;
        const char *style; // nil: the key is not set
    } cases[] = {{0, "ObjectsTab"}, {1, "Continue"}, {2, "SpecificTabs"}, {3, nullptr}, {-1, nullptr}};
    for (const auto &c : cases) {
        StatSendLaunchEvent(); // a fresh run, with no properties yet
        settings.startupOption = c.startupOption;
        StatSetupProperties(settings);
        // Read from the run in progress, so no run has to be ended and no file read for these
        // checks.
        const QJsonObject properties = currentProperties();
        if (c.style)
            EXPECT_EQ(properties.value(QStringLiteral("Option:StartupStyle")).toString(), QLatin1String(c.style));
        else
            EXPECT_FALSE(properties.contains(QStringLiteral("Option:StartupStyle"))) << c.startupOption;
    }

    // These are the properties of the last case. Only the startup option varied in the loop, so
    // the other settings hold for it too.
    const QJsonObject properties = currentProperties();
    // The language code is given in small letters and stored in capitals; switches are stored as Y
    // or N.
    EXPECT_EQ(properties.value(QStringLiteral("Option:Language")).toString(), QStringLiteral("DE"));
    EXPECT_EQ(properties.value(QStringLiteral("Option:DarkMode")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(properties.value(QStringLiteral("Option:ShowAI")).toString(), QStringLiteral("N"));
    EXPECT_EQ(properties.value(QStringLiteral("Option:EnableAI")).toString(), QStringLiteral("Y"));
    // The version is three numbers joined by dots, or the word Unknown where it cannot be found
    // out.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$|^Unknown$"))
                    .match(properties.value(QStringLiteral("OS:Ver")).toString())
                    .hasMatch());

    void *set = pell::statObtainPropertySet();
    // Numbers are stored as text, sign included, so the value is read back as the string -42.
    StatSetIntegerProperty(set, "Negative", -42);
    StatSetStringProperty(set, "Text", QStringLiteral("Gr\u00FC\u00DFe"));
    StatSetStringProperty(set, "Empty", QString());
    pell::statSetApplicationProperties(nullptr, set, 1);
    const QJsonObject added = currentProperties();
    EXPECT_EQ(added.value(QStringLiteral("Negative")).toString(), QStringLiteral("-42"));
    EXPECT_EQ(added.value(QStringLiteral("Text")).toString(), QStringLiteral("Gr\u00FC\u00DFe"));
    // The fallback text tells a missing key from an empty value: a missing one would give
    // "absent", so the test passes only if the key is there with an empty string.
    EXPECT_EQ(added.value(QStringLiteral("Empty")).toString(QStringLiteral("absent")), QString());
}

TEST(LibpellFolders, StatisticsFolderEndsInADelimiter)
{
    StatSettings settings;
    // Both forms of the root must lead to the same folder, with one slash before stats and one
    // after it.
    for (const QString &root : {QStringLiteral("/data/Zelmora Plotforge"), QStringLiteral("/data/Zelmora Plotforge/")}) {
        settings.applicationDataFolder = root;
        EXPECT_EQ(ObtainStatisticsFolder(settings), QStringLiteral("/data/Zelmora Plotforge/stats/"));
    }
}

// Adds nothing to the fixture; it only puts the loader's failures in a test suite with a name of
// their own.
class LibpellLoaderTest : public LibpellTest {};

TEST_F(LibpellLoaderTest, FailuresAreReportedAndTheRoutinesDoNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QString::fromLatin1(LibpellFileName));
    // Set after SetUp has loaded the real library, so it only affects the loads in the loop below.
    RuntimeLibrary::setSearchFolder(folder.path());

    struct Case {
        QByteArray content; // empty: a copy of another in-house library
        quint8 status;
        QString box;
    };
    const Case cases[] = {
        {"not a library", LoadStatusFileMissing,
         QStringLiteral("Missing required library libpell.so, %1").arg(RuntimeLibrary::ErrorBadLibrary)},
        {{}, LoadStatusEntryMissing, QStringLiteral("Libpell function cannot be linked")},
    };
    for (const Case &c : cases) {
        UnloadLibpell();
        // The copy below does not replace an existing file, so the one from the previous case is
        // removed first.
        QFile::remove(target);
        // Text that is no library fails when it is opened; a real library of another kind opens
        // but lacks the entry points, which gives the other status and message.
        if (c.content.isEmpty()) {
            ASSERT_TRUE(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libpatchy.so")),
                                    target));
        } else {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        boxes.clear();
        LoadLibpell();
        EXPECT_EQ(LibpellLoadStatus(), c.status);
        EXPECT_EQ(boxes, QStringList{c.box});

        // A whole run is played with no library behind the routines. They must return quietly, and
        // since nothing records the events, no folder may appear.
        StatSendLaunchEvent();
        StatSetupProperties(StatSettings{});
        StatSendEvent(nullptr, EventAppQuit);
        StatSendQuitCompletedEvent();
        EXPECT_FALSE(QDir(defaultStats()).exists());
    }
}

} // namespace
