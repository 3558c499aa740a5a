/*
 * Exercises a registry-like settings store that keeps keys as folders and their values in a JSON
 * file, %values.json, inside each folder. The fixture points the user and machine roots at
 * temporary folders through environment variables, so the tests leave real settings alone. Tests
 * write through SettingsKey and SettingsStore or place a values file on the disk themselves, then
 * read back through keys, the file or the folder tree. Beyond plain reads and writes they cover
 * delayed writes, oversized and damaged files, changes by other instances, threads, speed and file
 * permissions.
 */
#include "MessageDialog.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace zplatform;

namespace {

// Backslashes separate the levels of a key path. On the disk this one becomes the nested folders
// Software/Brevandt/ZelmoraPlotforge under the root.
const QString MainKey = QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge");

// Both roots in throw-away folders; the machine root is filled by pointing
// the user root at it for a moment, since the program never writes there.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_user.isValid() && m_machine.isValid());
        m_oldUser = qgetenv("ZELMORA_SETTINGS_DIR");
        m_oldMachine = qgetenv("ZELMORA_MACHINE_SETTINGS_DIR");
        // A subfolder that does not exist yet, unlike the temporary folder itself, so a test can
        // tell whether the store created anything at all.
        m_userRoot = m_user.filePath(QStringLiteral("registry"));
        qputenv("ZELMORA_SETTINGS_DIR", m_userRoot.toLocal8Bit());
        qputenv("ZELMORA_MACHINE_SETTINGS_DIR", m_machine.path().toLocal8Bit());
    }
    void TearDown() override
    {
        // A variable that was not set before comes back as an empty one. For the machine root an
        // empty value means the default folder, as RootsFollowTheEnvironment checks.
        qputenv("ZELMORA_SETTINGS_DIR", m_oldUser);
        qputenv("ZELMORA_MACHINE_SETTINGS_DIR", m_oldMachine);
    }

    void writeMachineDWord(const QString &keyPath, const QString &name, quint32 value)
    {
        // Works because the store looks the variable up again when a key is opened instead of
        // keeping the root it first saw. The user root is put back at the end, so the test's own
        // keys go to the right place.
        qputenv("ZELMORA_SETTINGS_DIR", m_machine.path().toLocal8Bit());
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, keyPath, true));
        ASSERT_TRUE(key.writeDWord(name, value));
        qputenv("ZELMORA_SETTINGS_DIR", m_userRoot.toLocal8Bit());
    }

    QTemporaryDir m_user;
    QTemporaryDir m_machine;
    QString m_userRoot;
    QByteArray m_oldUser;
    QByteArray m_oldMachine;
};

TEST_F(SettingsStoreTest, RootsFollowTheEnvironment)
{
    EXPECT_EQ(SettingsStore::rootFolder(SettingsRoot::CurrentUser), m_userRoot);
    EXPECT_EQ(SettingsStore::rootFolder(SettingsRoot::LocalMachine), m_machine.path());
    // An empty variable counts as none, and the change takes effect at once, without any reset of
    // the store.
    qputenv("ZELMORA_MACHINE_SETTINGS_DIR", QByteArray());
    EXPECT_EQ(SettingsStore::rootFolder(SettingsRoot::LocalMachine), QStringLiteral("/etc/zelmora-plotforge/registry"));
}

TEST_F(SettingsStoreTest, EachTypeReadsBackAndOnlyAsItsOwnType)
{
    SettingsKey key;
    ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, MainKey, true));
    // The length is given because the first byte is zero; measured as a C string the array would
    // be empty. The bytes above 0x7F show that binary data is not passed through a text encoding.
    const QByteArray bytes("\x00\x01\xFF\x80zz", 6);
    ASSERT_TRUE(key.writeDWord(QStringLiteral("Count"), 0xFFFFFFFFu));
    ASSERT_TRUE(key.writeString(QStringLiteral("Name"), QStringLiteral("Žluťoučký \"kůň\"")));
    // Even a null QString is stored as a value. It must read back as present and empty, which
    // differs from the missing value tested below.
    ASSERT_TRUE(key.writeString(QStringLiteral("Empty"), QString()));
    ASSERT_TRUE(key.writeBinary(QStringLiteral("Bytes"), bytes));

    SettingsKey reader;
    ASSERT_TRUE(reader.openReadOnly(SettingsRoot::CurrentUser, MainKey));
    EXPECT_EQ(reader.readDWord(QStringLiteral("Count")), 0xFFFFFFFFu);
    EXPECT_EQ(reader.readString(QStringLiteral("Name")), QStringLiteral("Žluťoučký \"kůň\""));
    ASSERT_TRUE(reader.readString(QStringLiteral("Empty")).has_value());
    EXPECT_TRUE(reader.readString(QStringLiteral("Empty"))->isEmpty());
    EXPECT_EQ(reader.readBinary(QStringLiteral("Bytes")), bytes);

    // A value asked for as another type gives nothing and is not converted, just like a name that
    // is not there.
    EXPECT_FALSE(reader.readString(QStringLiteral("Count")).has_value());
    EXPECT_FALSE(reader.readDWord(QStringLiteral("Name")).has_value());
    EXPECT_FALSE(reader.readDWord(QStringLiteral("Bytes")).has_value());
    EXPECT_FALSE(reader.readDWord(QStringLiteral("Missing")).has_value());
    EXPECT_EQ(reader.valueType(QStringLiteral("Bytes")), SettingsValueType::Binary);
    EXPECT_EQ(reader.valueType(QStringLiteral("Missing")), SettingsValueType::None);
    // Names come back in the order they were written, not sorted.
    EXPECT_EQ(reader.valueNames(),
              QStringList({QStringLiteral("Count"), QStringLiteral("Name"), QStringLiteral("Empty"),
                           QStringLiteral("Bytes")}));
}

TEST_F(SettingsStoreTest, ReadingNeverCreatesAKey)
{
    SettingsKey key;
    EXPECT_FALSE(key.openReadOnly(SettingsRoot::CurrentUser, MainKey));
    EXPECT_FALSE(key.open(SettingsRoot::CurrentUser, MainKey, false));
    EXPECT_FALSE(SettingsStore::keyExists(SettingsRoot::CurrentUser, MainKey));
    // After a failed open the key object can still be used: reads give nothing and writes are
    // refused, again without creating a folder.
    EXPECT_FALSE(key.readString(QStringLiteral("x")).has_value());
    EXPECT_FALSE(key.writeString(QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_FALSE(QFileInfo::exists(m_userRoot));

    // With only the first level in place, the lookup gets part of the way down the path. It must
    // still fail and leave that folder empty.
    ASSERT_TRUE(SettingsStore::createKey(SettingsRoot::CurrentUser, QStringLiteral("Software")));
    EXPECT_FALSE(key.openReadOnly(SettingsRoot::CurrentUser, MainKey));
    EXPECT_EQ(QDir(m_userRoot + QStringLiteral("/Software")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(SettingsStoreTest, ReadOnlyKeysRefuseChanges)
{
    ASSERT_TRUE(SettingsStore::createKey(SettingsRoot::CurrentUser, MainKey));
    SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(SettingsRoot::CurrentUser, MainKey));
    EXPECT_TRUE(key.isReadOnly());
    EXPECT_FALSE(key.writeDWord(QStringLiteral("x"), 1));
    EXPECT_FALSE(key.deleteValue(QStringLiteral("x")));
    // Shows that the refused write above left no trace behind.
    EXPECT_FALSE(key.valueExists(QStringLiteral("x")));
}

TEST_F(SettingsStoreTest, MachineRootIsOnlyRead)
{
    // Zero is a useful value here: the read below must return a present 0, which a missing value
    // would not give.
    writeMachineDWord(MainKey, QStringLiteral("AIAssistantAllowed"), 0);

    SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(SettingsRoot::LocalMachine, MainKey));
    EXPECT_EQ(key.readDWord(QStringLiteral("AIAssistantAllowed")), 0u);
    // Asking to create is refused for the machine root even though the key exists and has just
    // been opened for reading.
    EXPECT_FALSE(key.open(SettingsRoot::LocalMachine, MainKey, true));
    EXPECT_FALSE(SettingsStore::createKey(SettingsRoot::LocalMachine, QStringLiteral("Software\\Other")));
    EXPECT_FALSE(SettingsStore::deleteKey(SettingsRoot::LocalMachine, MainKey));
    EXPECT_TRUE(SettingsStore::keyExists(SettingsRoot::LocalMachine, MainKey));
    // The helper wrote through the user root for a moment, so this also shows that nothing landed
    // in the real user folder.
    EXPECT_FALSE(SettingsStore::keyExists(SettingsRoot::CurrentUser, MainKey));
}

TEST_F(SettingsStoreTest, NamesAreFoundWithoutRegardToCaseAndKeepTheirFirstCase)
{
    SettingsKey key;
    ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, MainKey, true));
    ASSERT_TRUE(key.writeDWord(QStringLiteral("GridZoom"), 100));

    SettingsKey other;
    // Other case and extra backslashes at both ends name the same key. Create is allowed here, so
    // a lookup that minded case would make a second folder, which the subKeyNames check below
    // would show.
    ASSERT_TRUE(other.open(SettingsRoot::CurrentUser, QStringLiteral("\\software\\BREVANDT\\zelmoraplotforge\\"), true));
    EXPECT_EQ(other.readDWord(QStringLiteral("gridzoom")), 100u);
    ASSERT_TRUE(other.writeDWord(QStringLiteral("GRIDZOOM"), 150));

    EXPECT_EQ(key.readDWord(QStringLiteral("GridZoom")), 150u);
    // The second write changed the number from 100 to 150 but kept the spelling of the first, and
    // added no second entry.
    EXPECT_EQ(key.valueNames(), QStringList(QStringLiteral("GridZoom")));
    SettingsKey software;
    ASSERT_TRUE(software.openReadOnly(SettingsRoot::CurrentUser, QStringLiteral("Software")));
    EXPECT_EQ(software.subKeyNames(), QStringList(QStringLiteral("Brevandt")));
}

TEST_F(SettingsStoreTest, AnyKeyNameRoundTrips)
{
    // Names a plain folder could not carry or would confuse: a path separator, the two dot
    // folders, a percent sign and the name of the values file itself.
    const QStringList names = {QStringLiteral("a/b"), QStringLiteral("."), QStringLiteral(".."),
                               QStringLiteral("100%"), QStringLiteral("%values.json"), QStringLiteral("tab\there"),
                               QStringLiteral("Config 10")};
    for (const QString &name : names)
        ASSERT_TRUE(SettingsStore::createKey(SettingsRoot::CurrentUser, MainKey + QLatin1Char('\\') + name))
            << name.toStdString();

    SettingsKey key;
    ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, MainKey, false));
    // The values file is written while a subkey called %values.json stands in the same key, so the
    // two must not collide on the disk.
    ASSERT_TRUE(key.writeString(QStringLiteral("v"), QStringLiteral("w")));
    QStringList listed = key.subKeyNames();
    // Both lists are sorted because the order of subkeys is not part of what is tested.
    listed.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(key.readString(QStringLiteral("v")), QStringLiteral("w"));
    for (const QString &name : names)
        EXPECT_TRUE(SettingsStore::keyExists(SettingsRoot::CurrentUser, MainKey + QLatin1Char('\\') + name))
            << name.toStdString();
}

TEST_F(SettingsStoreTest, DeletingValuesAndKeys)
{
    const QString aiKey = MainKey + QStringLiteral("\\AIAssistant");
    ASSERT_TRUE(SettingsStore::createKey(SettingsRoot::CurrentUser, aiKey + QStringLiteral("\\One")));
    SettingsKey key;
    ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, aiKey, false));
    ASSERT_TRUE(key.writeDWord(QStringLiteral("A"), 1));
    ASSERT_TRUE(key.writeDWord(QStringLiteral("B"), 2));
    // Deleting ignores case as reading does, so "a" removes "A". The second call finds nothing
    // left and reports failure.
    EXPECT_TRUE(key.deleteValue(QStringLiteral("a")));
    EXPECT_FALSE(key.deleteValue(QStringLiteral("a")));
    EXPECT_EQ(key.valueNames(), QStringList(QStringLiteral("B")));

    // An empty path would mean the whole root, so it is refused.
    EXPECT_FALSE(SettingsStore::deleteKey(SettingsRoot::CurrentUser, QString()));
    EXPECT_TRUE(SettingsStore::deleteKey(SettingsRoot::CurrentUser, aiKey));
    // The key is deleted with its subkeys, while its parent stays.
    EXPECT_FALSE(SettingsStore::keyExists(SettingsRoot::CurrentUser, aiKey + QStringLiteral("\\One")));
    EXPECT_TRUE(SettingsStore::keyExists(SettingsRoot::CurrentUser, MainKey));
    // The open key does not bring its deleted folder back.
    EXPECT_FALSE(key.writeDWord(QStringLiteral("C"), 3));
    EXPECT_FALSE(key.readDWord(QStringLiteral("B")).has_value());
    EXPECT_FALSE(SettingsStore::keyExists(SettingsRoot::CurrentUser, aiKey));
    EXPECT_FALSE(SettingsStore::deleteKey(SettingsRoot::CurrentUser, aiKey));
}

// The names and numbers of a values file as it lies on the disk.
std::map<std::string, long long> valuesOnDisk(const QString &file)
{
    // Reads the file past the store, so values that still wait in memory do not show up. A file
    // that cannot be opened or parsed gives an empty map.
    std::map<std::string, long long> values;
    QFile text(file);
    if (!text.open(QIODevice::ReadOnly))
        return values;
    // JSON numbers arrive as doubles, which hold every 32-bit value exactly. Data that is not a
    // number comes out as 0.
    for (const QJsonValue value : QJsonDocument::fromJson(text.readAll()).object().value(QLatin1String("values")).toArray())
        values[value[QLatin1String("name")].toString().toStdString()] = (long long)value[QLatin1String("data")].toDouble();
    return values;
}

TEST_F(SettingsStoreTest, ValuesWrittenBehindReadBackAtOnceAndReachTheFileWithLaterChanges)
{
    const QString keyPath = MainKey + QStringLiteral("\\Pos");
    const QString file = m_userRoot + QStringLiteral("/Software/Brevandt/ZelmoraPlotforge/Pos/%values.json");
    // Long enough for the checks below to run while the values still wait. The delay belongs to
    // the store and not to the key, so it has to be set back to 0 before the test ends.
    SettingsStore::setFileWriteDelay(300);
    SettingsKey key;
    ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, keyPath, true));
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(key.writeDWordsBehind({{QStringLiteral("Left"), 10}, {QStringLiteral("Top"), 20}}));
    // Replaces the waiting 10 by 11 under the name first given, so Left is both listed and written
    // once.
    ASSERT_TRUE(key.writeDWordsBehind({{QStringLiteral("left"), 11}}));
    // Both calls together must take less than half the delay, which shows that they do not wait
    // for the file.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));
    EXPECT_EQ(key.readDWord(QStringLiteral("LEFT")), 11u);
    EXPECT_EQ(key.valueNames(), QStringList({QStringLiteral("Left"), QStringLiteral("Top")}));
    // An ordinary change meanwhile keeps what waits to be written.
    ASSERT_TRUE(key.writeDWord(QStringLiteral("Width"), 300));
    // The delay is dropped first, then the wait lets the waiting values reach the disk, so the
    // file can be checked without sleeping.
    SettingsStore::setFileWriteDelay(0);
    SettingsStore::waitForWritesBehind();
    EXPECT_EQ(valuesOnDisk(file), (std::map<std::string, long long>{{"Left", 11}, {"Top", 20}, {"Width", 300}}));

    // A key deleted before its values are written stays deleted.
    SettingsStore::setFileWriteDelay(300);
    ASSERT_TRUE(key.writeDWordsBehind({{QStringLiteral("Height"), 40}}));
    // Height still waits at this point. A late write must not recreate the folder, or the deleted
    // key would come back.
    ASSERT_TRUE(SettingsStore::deleteKey(SettingsRoot::CurrentUser, keyPath));
    SettingsStore::setFileWriteDelay(0);
    SettingsStore::waitForWritesBehind();
    EXPECT_FALSE(SettingsStore::keyExists(SettingsRoot::CurrentUser, keyPath));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(SettingsStoreTest, AnUnreadableValuesFileReadsAsNoValues)
{
    ASSERT_TRUE(SettingsStore::createKey(SettingsRoot::CurrentUser, MainKey));
    QFile file(m_userRoot + QStringLiteral("/Software/Brevandt/ZelmoraPlotforge/%values.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text breaks off inside the second entry, so it is not valid JSON. The first entry is
    // whole, yet it must not be returned either.
    file.write("{\"values\": [{\"name\": \"A\", \"type\": \"dword\", \"data\": -1}, {\"name\": \"B\", \"typ");
    file.close();

    SettingsKey key;
    ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, MainKey, false));
    EXPECT_TRUE(key.valueNames().isEmpty());
    // The damaged file does not block the key: a new value can be written over it and read back.
    ASSERT_TRUE(key.writeDWord(QStringLiteral("C"), 3));
    EXPECT_EQ(key.readDWord(QStringLiteral("C")), 3u);
}

// The peak of the memory this process used, in megabytes; resetPeak starts
// it again from what is in use now.
double peakMegabytes()
{
    // Linux gives the peak as a line such as "VmHWM:   204800 kB". The six characters of the label
    // are cut off, stod skips the blanks and stops before the unit, and dividing by 1024 gives
    // 200. Without such a line the result is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    return 0;
}
// The stream is a temporary, so it is flushed and closed before the function returns and the next
// reading starts from the new peak.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The steady clock is not moved by changes of the system time, so the limits compared with this
// hold.
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A values file holding the number A and the text Big of bigBytes letters,
// written in pieces as another instance writes it: to a new file that then
// takes the old one's place.
void writeValuesFile(const QString &path, quint32 a, qint64 bigBytes)
{
    // QSaveFile writes to a temporary file and renames it on commit, so a reader sees the old
    // content or the new, never half of it.
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("{\"values\": [{\"name\": \"A\", \"type\": \"dword\", \"data\": %1}, "
                              "{\"name\": \"Big\", \"type\": \"string\", \"data\": \"")
                   .arg(a)
                   .toUtf8());
    // Writing pieces of 1 MiB keeps the helper's own memory small, which matters to the test that
    // measures the peak. The last piece is cut to what is left; 5 MiB makes five full ones.
    const QByteArray piece(1024 * 1024, 'b');
    for (qint64 left = bigBytes; left > 0; left -= piece.size())
        file.write(piece.left(int(std::min<qint64>(left, piece.size()))));
    file.write("\"}]}");
    ASSERT_TRUE(file.commit());
}

// Collects what the store tells the user while it lives.
class ToldMessages {
public:
    // The hook in place before, the fixture's or none, is kept and put back by the destructor. The
    // new one captures this object, so it must not outlive it.
    ToldMessages()
    {
        m_old = SetMessageDialogHook([this](MessageType, const QString &text, unsigned) {
            texts.append(text);
            return int(mrOk);
        });
    }
    ~ToldMessages() { SetMessageDialogHook(m_old); }
    QStringList texts;

private:
    MessageDialogHook m_old;
};

TEST_F(SettingsStoreTest, AValuesFilePastTheLimitIsSetAsideOnceAndTheKeyStartsFromNothing)
{
    ASSERT_TRUE(SettingsStore::createKey(SettingsRoot::CurrentUser, MainKey));
    const QString folder = m_userRoot + QStringLiteral("/Software/Brevandt/ZelmoraPlotforge");
    const QString path = folder + QStringLiteral("/%values.json");
    writeValuesFile(path, 7, 200ll * 1024 * 1024);
    // Taken before the first read, because that read moves the file away.
    const qint64 size = QFileInfo(path).size();
    ToldMessages told;

    // The peak only rises, so memory used by earlier tests would hide what the reads below take.
    resetPeak();
    const double before = peakMegabytes();
    const auto start = std::chrono::steady_clock::now();
    SettingsKey key;
    ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, MainKey, false));
    // As a start-up does: many reads of the same key.
    for (int i = 0; i < 50; ++i) {
        // The first read finds the file too large and sets it aside. The rest must neither try it
        // again nor report it again.
        EXPECT_FALSE(key.readDWord(QStringLiteral("A")).has_value());
        EXPECT_FALSE(key.readString(QStringLiteral("Big")).has_value());
    }
    EXPECT_TRUE(key.valueNames().isEmpty());
    EXPECT_LT(secondsSince(start), 2.0);
    // The file holds 200 MiB, so staying under 100 shows that it was not read whole before being
    // judged too large.
    EXPECT_LT(peakMegabytes() - before, 100.0);

    // Told once the loop turns.
    QCoreApplication::processEvents();
    ASSERT_EQ(told.texts.size(), 1);
    EXPECT_TRUE(told.texts[0].contains(QStringLiteral("set aside"))) << told.texts[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    const QStringList aside = QDir(folder).entryList({QStringLiteral("%values.too-large-*.json")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // The same size shows that the file was moved intact and not cut, so the user can still get at
    // the old values. The message names it too.
    EXPECT_EQ(QFileInfo(QDir(folder).filePath(aside[0])).size(), size);
    EXPECT_TRUE(told.texts[0].contains(aside[0]));

    // The key works again from nothing.
    ASSERT_TRUE(key.writeDWord(QStringLiteral("A"), 8));
    EXPECT_EQ(key.readDWord(QStringLiteral("A")), 8u);
    // The new file starts from nothing: at under 1 KiB it cannot hold the old text.
    EXPECT_LT(QFileInfo(path).size(), 1024);
    // Another turn of the loop gives a repeated message its chance to appear; the count must stay
    // at one.
    QCoreApplication::processEvents();
    EXPECT_EQ(told.texts.size(), 1);
}

// A file set aside as the program starts, before its event loop runs (and
// before it listens for other copies), is told once the loop turns, in a
// box that is not modal: the loop goes on turning while it stands.
TEST_F(SettingsStoreTest, AFileSetAsideAtStartIsToldOnceTheLoopRunsWithoutHoldingIt)
{
    ASSERT_TRUE(SettingsStore::createKey(SettingsRoot::CurrentUser, MainKey));
    const QString path = m_userRoot + QStringLiteral("/Software/Brevandt/ZelmoraPlotforge/%values.json");
    writeValuesFile(path, 7, 5ll * 1024 * 1024);
    // No hook is set in this test, so a real QMessageBox is expected. It is looked for among the
    // visible top-level widgets, since the store hands out no pointer to it.
    const auto boxes = [] {
        QList<QMessageBox *> shown;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                shown << box;
        return shown;
    };
    ASSERT_TRUE(boxes().isEmpty());

    // On the main thread, outside any loop, as the start reads its options.
    bool readReturned = false;
    {
        // The key is gone before the loop starts, so the message cannot depend on the key that
        // caused it.
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, MainKey, false));
        EXPECT_FALSE(key.readDWord(QStringLiteral("A")).has_value());
        readReturned = true;
    }
    EXPECT_TRUE(readReturned);
    EXPECT_TRUE(boxes().isEmpty()) << "nothing is shown before the loop runs";

    QEventLoop loop;
    bool turnedAfterTheBox = false;
    // The outer timer fires once the loop turns, the inner one 50 ms later. If the box ran a loop
    // of its own or held this one up, the inner timer could not find it standing and end this loop
    // in the usual way.
    QTimer::singleShot(0, &loop, [&] {
        QTimer::singleShot(50, &loop, [&] {
            turnedAfterTheBox = !boxes().isEmpty();
            loop.quit();
        });
    });
    // Ends the loop after five seconds if the inner timer does not, so a failure shows up as a
    // failed check and not as a hang.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(turnedAfterTheBox) << "the loop went on while the box stood";
    const QList<QMessageBox *> shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown[0]->isModal());
    EXPECT_EQ(shown[0]->windowModality(), Qt::NonModal);
    EXPECT_TRUE(shown[0]->text().contains(QStringLiteral("set aside"))) << shown[0]->text().toStdString();
    // Closed here and the events worked off, so the box does not stay open for later tests.
    shown[0]->close();
    QCoreApplication::processEvents();
}

TEST_F(SettingsStoreTest, AChangeThatWouldTakeTheFilePastTheLimitIsRefusedAndLosesNothing)
{
    SettingsKey key;
    ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, MainKey, true));
    ASSERT_TRUE(key.writeDWord(QStringLiteral("A"), 1));
    // The limit is not named here, but the tests place it between 3 MiB, which is still read, and
    // 5 MiB, which is refused.
    EXPECT_FALSE(key.writeBinary(QStringLiteral("Huge"), QByteArray(5 * 1024 * 1024, 'x')));
    EXPECT_FALSE(key.valueExists(QStringLiteral("Huge")));
    EXPECT_EQ(key.readDWord(QStringLiteral("A")), 1u);
    // A second key object, opened after the refusal, shows that the stored values are unchanged as
    // well as what the first key sees.
    SettingsKey again;
    ASSERT_TRUE(again.openReadOnly(SettingsRoot::CurrentUser, MainKey));
    EXPECT_EQ(again.valueNames(), QStringList{QStringLiteral("A")});
}

TEST_F(SettingsStoreTest, AKeyIsReadOnceAndWhatAnotherInstanceWritesIsSeen)
{
    ASSERT_TRUE(SettingsStore::createKey(SettingsRoot::CurrentUser, MainKey));
    const QString path = m_userRoot + QStringLiteral("/Software/Brevandt/ZelmoraPlotforge/%values.json");
    // Large but still under the limit, so reading it again each time would be costly.
    writeValuesFile(path, 1, 3 * 1024 * 1024);
    SettingsKey key;
    ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, MainKey, false));
    const auto start = std::chrono::steady_clock::now();
    // A thousand full reads would mean parsing about 3 GB. The time limit holds only if an
    // unchanged file is not parsed again.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(key.readDWord(QStringLiteral("A")), 1u);
    EXPECT_LT(secondsSince(start), 2.0);

    // Another instance replaces the file with one of the same size at once.
    writeValuesFile(path, 2, 3 * 1024 * 1024);
    EXPECT_EQ(key.readDWord(QStringLiteral("A")), 2u);
    // And this one's change keeps what the other wrote.
    ASSERT_TRUE(key.writeDWord(QStringLiteral("C"), 3));
    SettingsKey other;
    ASSERT_TRUE(other.openReadOnly(SettingsRoot::CurrentUser, MainKey));
    // The other instance's values keep their order and C is added at the end, so the write started
    // from the file as it is now and not from an older reading.
    EXPECT_EQ(other.valueNames(), (QStringList{QStringLiteral("A"), QStringLiteral("Big"), QStringLiteral("C")}));
    // A file that has gone must be noticed as well; what was read from it earlier no longer
    // counts.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(key.valueExists(QStringLiteral("A")));
}

// A key read whole, as a key is copied: every name listed, then each read.
// Each name was searched for through the whole list, so a key of many values
// took time that grew with the square of their number.
TEST_F(SettingsStoreTest, AKeyOfManyValuesIsReadWholeInTimeThatGrowsWithItsSize)
{
    ASSERT_TRUE(SettingsStore::createKey(SettingsRoot::CurrentUser, MainKey));
    const QString path = m_userRoot + QStringLiteral("/Software/Brevandt/ZelmoraPlotforge/%values.json");
    constexpr int Count = 20000;
    {
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"values\": [");
        // Writes the entries straight to the file, because 20000 separate changes through the
        // store would take the time that is meant for the reading.
        for (int i = 0; i < Count; ++i)
            file.write(QStringLiteral("{\"name\": \"Value%1\", \"type\": \"dword\", \"data\": %1}, ").arg(i).toUtf8());
        // The same name again in another case: the first one is the one found.
        file.write("{\"name\": \"VALUE7\", \"type\": \"string\", \"data\": \"later\"}]}");
        ASSERT_TRUE(file.commit());
    }
    SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(SettingsRoot::CurrentUser, MainKey));
    const auto start = std::chrono::steady_clock::now();
    const QStringList names = key.valueNames();
    // Both spellings, Value7 and VALUE7, are listed, hence one more than Count.
    ASSERT_EQ(names.size(), Count + 1);
    int read = 0;
    for (const QString &name : names)
        read += key.readDWord(name).has_value() ? 1 : 0;
    EXPECT_LT(secondsSince(start), 2.0);
    // The last name, VALUE7, stands for a string in the file, but its lookup finds the earlier
    // Value7, a number. So it counts too and the sum is 20001.
    EXPECT_EQ(read, Count + 1);
    EXPECT_EQ(key.readDWord(QStringLiteral("vALUE7")), 7u);
    // The search stops at the first match even when its type is the wrong one; it does not go on
    // to the later string.
    EXPECT_FALSE(key.readString(QStringLiteral("Value7")).has_value());
    EXPECT_EQ(key.readDWord(QStringLiteral("value19999")), 19999u);
}

TEST_F(SettingsStoreTest, ConcurrentWritersLoseNoValue)
{
    ASSERT_TRUE(SettingsStore::createKey(SettingsRoot::CurrentUser, MainKey));
    // Makes 100 values, all bound for the same file. Each change must keep what the other threads
    // have written, or the count at the end falls short.
    constexpr int Threads = 4, PerThread = 25;
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t) {
        // The thread number is captured by value, since the loop goes on changing t while the
        // threads run.
        writers.emplace_back([t] {
            SettingsKey key;
            // Each thread opens a key of its own. One that cannot just returns, and its missing
            // values then fail the checks made on the main thread.
            if (!key.open(SettingsRoot::CurrentUser, MainKey, false))
                return;
            // The number encodes its writer and its turn: v2_7 holds 2007, so a value stored under
            // the wrong name would be noticed.
            for (int i = 0; i < PerThread; ++i)
                key.writeDWord(QStringLiteral("v%1_%2").arg(t).arg(i), quint32(t * 1000 + i));
        });
    }
    for (std::thread &writer : writers)
        writer.join();

    SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(SettingsRoot::CurrentUser, MainKey));
    EXPECT_EQ(key.valueNames().size(), Threads * PerThread);
    for (int t = 0; t < Threads; ++t)
        for (int i = 0; i < PerThread; ++i)
            EXPECT_EQ(key.readDWord(QStringLiteral("v%1_%2").arg(t).arg(i)), quint32(t * 1000 + i));
}

} // namespace

TEST_F(SettingsStoreTest, ValuesAndTheirFoldersAreTheOwnersOnly)
{
    SettingsKey key;
    // Creates the levels from the root down to Options in one call, so the walk below also checks
    // the folders made on the way.
    ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, MainKey + QStringLiteral("\\Options"), true));
    ASSERT_TRUE(key.writeString(QStringLiteral("ProxyPassword"), QStringLiteral("0A1B2C")));
    // Compares exactly, so a right missing for the owner fails just as one granted to the group or
    // others does. Qt also reports the current user's rights, and these are masked out first.
    const auto ownerOnly = [](const QString &path, QFile::Permissions wanted) {
        const QFile::Permissions all = QFile::permissions(path) &
                                       ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser); // the owner's twice
        return all == wanted;
    };
    const QFile::Permissions folder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions file = QFile::ReadOwner | QFile::WriteOwner;
    int files = 0;
    QStringList folders{m_userRoot};
    // Walks the tree with a list of folders still to visit, the root first. Hidden entries are
    // included so that helper files are checked too, and leaving out the dot folders keeps the
    // walk from going round or upwards.
    while (!folders.isEmpty()) {
        const QString at = folders.takeLast();
        EXPECT_TRUE(ownerOnly(at, folder)) << at.toStdString() << " " << std::hex << int(QFile::permissions(at));
        const QDir dir(at);
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
            EXPECT_TRUE(ownerOnly(dir.filePath(name), file)) << name.toStdString();
            ++files;
        }
        for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            folders.append(dir.filePath(name));
    }
    // Without at least one file the checks in the loop would have passed without testing anything.
    EXPECT_GE(files, 1);
}
