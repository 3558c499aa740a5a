/*
 * Checks how the program registers itself with the desktop and how it finds another running copy
 * of itself. The registration tests point XDG_DATA_HOME at a temporary folder, let the register
 * functions write their desktop entries and MIME package, then read these files back and compare
 * single lines. The instance tests build a small imitation of /proc, with a folder per process id
 * and an exe link inside, and hand it to IsOtherInstanceRunningIn together with an own id and
 * program path.
 */
#include "FileTypes.h"
#include "OtherInstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives an empty string when the file cannot be opened, so callers see a missing file and an empty
// one alike.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The ASSERT needs a function that returns void, and on failure it leaves only this helper; the
// calling test goes on.
void writeAll(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// Returns the value of the first line with this key. The equals sign is part of the match, so Name
// does not find a longer key that starts the same way. A missing key and an empty value both give
// an empty string.
QString lineOf(const QString &text, const QString &key)
{
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return QString();
}

// Each test starts with a fresh data folder, so "first registration" really finds no earlier
// entries, and the folder goes away with the fixture.
class FileTypesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FData.isValid());
        FOldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", FData.path().toUtf8());
    }
    // If the variable was unset before, it comes back as an empty one, which the XDG base
    // directory rules treat as unset.
    void TearDown() override { qputenv("XDG_DATA_HOME", FOldDataHome); }

    QTemporaryDir FData;
    QByteArray FOldDataHome;
};

TEST_F(FileTypesTest, FirstRegistrationOpensBothWorkspaceTypesAndAllProtocols)
{
    // False means that existing commands are kept; with nothing there yet, everything is written.
    RegisterOpenWithApplication(false, QStringLiteral("/opt/zelmora/zelmora-plotforge"));
    RegisterURLProtocols(false, QStringLiteral("/opt/zelmora/zelmora-plotforge"));

    const QString app = readAll(OpenWithEntryPath());
    EXPECT_EQ(lineOf(app, QStringLiteral("Name")), QStringLiteral("Zelmora BI 3"));
    // The desktop puts one file path in place of %f. The URL entries below use %u, which stands
    // for one link, and pass it after -uri.
    EXPECT_EQ(lineOf(app, QStringLiteral("Exec")), QStringLiteral("\"/opt/zelmora/zelmora-plotforge\" %f"));
    EXPECT_EQ(lineOf(app, QStringLiteral("MimeType")),
              QStringLiteral("application/x-zelmora-zbi;application/x-zelmora-zcharts;"));

    const QString mime = readAll(WorkspaceMimePackagePath());
    EXPECT_TRUE(mime.contains(QStringLiteral("pattern=\"*.zbi\"")));
    EXPECT_TRUE(mime.contains(QStringLiteral("pattern=\"*.zcharts\"")));

    for (const QString &protocol : ZelmoraURLProtocols()) {
        const QString entry = readAll(URLProtocolEntryPath(protocol));
        EXPECT_EQ(lineOf(entry, QStringLiteral("Name")), QStringLiteral("URL:") + protocol);
        EXPECT_EQ(lineOf(entry, QStringLiteral("MimeType")), QStringLiteral("x-scheme-handler/") + protocol + ';');
        EXPECT_EQ(lineOf(entry, QStringLiteral("Exec")),
                  QStringLiteral("\"/opt/zelmora/zelmora-plotforge\" -uri %u"));
    }
    EXPECT_EQ(ZelmoraURLProtocols(),
              (QStringList{"zelmora", "zelmora+biworkspace", "zelmorabi"}));
}

TEST_F(FileTypesTest, ALaterStartKeepsHandEditedCommandsButOverwritingReplacesThem)
{
    RegisterOpenWithApplication(false, QStringLiteral("/old/zelmora"));
    RegisterURLProtocol(false, QStringLiteral("zelmora"), QStringLiteral("/old/zelmora"));
    // The user edits the command and the caption by hand, and adds a line.
    for (const QString &path : {OpenWithEntryPath(), URLProtocolEntryPath(QStringLiteral("zelmora"))}) {
        QString text = readAll(path);
        // The old value is the search text, so the key and its equals sign stay in place and only
        // what follows them changes.
        text.replace(lineOf(text, QStringLiteral("Exec")), QStringLiteral("/usr/local/bin/mine %f"));
        text.replace(lineOf(text, QStringLiteral("Name")), QStringLiteral("Changed"));
        // The added line stands alone only because the entry ends in a line break.
        writeAll(path, text + QStringLiteral("Comment=kept\n"));
    }

    RegisterOpenWithApplication(false, QStringLiteral("/new/zelmora"));
    RegisterURLProtocol(false, QStringLiteral("zelmora"), QStringLiteral("/new/zelmora"));
    QString app = readAll(OpenWithEntryPath());
    QString url = readAll(URLProtocolEntryPath(QStringLiteral("zelmora")));
    // A repeated registration without overwriting treats the keys differently: Exec keeps the
    // user's command, Name goes back to the program's caption, and a line the program does not
    // write itself, such as Comment, stays.
    EXPECT_EQ(lineOf(app, QStringLiteral("Exec")), QStringLiteral("/usr/local/bin/mine %f"));
    EXPECT_EQ(lineOf(url, QStringLiteral("Exec")), QStringLiteral("/usr/local/bin/mine %f"));
    EXPECT_EQ(lineOf(app, QStringLiteral("Name")), QStringLiteral("Zelmora BI 3"));
    EXPECT_EQ(lineOf(url, QStringLiteral("Name")), QStringLiteral("URL:zelmora"));
    EXPECT_EQ(lineOf(app, QStringLiteral("Comment")), QStringLiteral("kept"));
    // The entry is updated in place; adding a second group on each start would show here as a
    // count of 2.
    EXPECT_EQ(app.count(QStringLiteral("[Desktop Entry]")), 1);

    RegisterOpenWithApplication(true, QStringLiteral("/new/zelmora"));
    RegisterURLProtocol(true, QStringLiteral("zelmora"), QStringLiteral("/new/zelmora"));
    EXPECT_EQ(lineOf(readAll(OpenWithEntryPath()), QStringLiteral("Exec")), QStringLiteral("\"/new/zelmora\" %f"));
    EXPECT_EQ(lineOf(readAll(URLProtocolEntryPath(QStringLiteral("zelmora"))), QStringLiteral("Exec")),
              QStringLiteral("\"/new/zelmora\" -uri %u"));
}

TEST_F(FileTypesTest, ProgramPathsAreQuotedSoTheDesktopRunsExactlyThatFile)
{
    struct Case {
        const char *path;
        const char *exec;
    };
    // Two layers of escaping apply. Inside the quotes a double quote, backtick, dollar sign or
    // backslash takes a backslash, and then the desktop file's string rules double each backslash.
    // So a quote ends up with two backslashes before it, and one backslash becomes four. A percent
    // sign is doubled because a single one starts a field code such as %f.
    const Case cases[] = {
        {"/home/a b/zelmora", R"("/home/a b/zelmora" %f)"},
        {"/x/say\"hi\"/z", R"("/x/say\\"hi\\"/z" %f)"},
        {"/x/$HOME/`id`/z", R"("/x/\\$HOME/\\`id\\`/z" %f)"},
        {"/x/100%/z", R"("/x/100%%/z" %f)"},
        {"/x/back\\slash/z", R"("/x/back\\\\slash/z" %f)"},
    };
    for (const Case &c : cases) {
        RegisterOpenWithApplication(true, QString::fromUtf8(c.path));
        EXPECT_EQ(lineOf(readAll(OpenWithEntryPath()), QStringLiteral("Exec")), QString::fromUtf8(c.exec)) << c.path;
    }
    // A path that would break the line is never written as a command.
    QFile::remove(OpenWithEntryPath());
    // The entry was removed first, so an Exec line left over from the loop cannot be taken for the
    // outcome of this call.
    RegisterOpenWithApplication(true, QStringLiteral("/x/a\nExec=/bin/evil"));
    EXPECT_TRUE(lineOf(readAll(OpenWithEntryPath()), QStringLiteral("Exec")).isEmpty());
}

TEST_F(FileTypesTest, TheMimePackageGainsAMissingTypeOnceAndKeepsTheOthers)
{
    RegisterOpenWithExtension(QStringLiteral(".zbi"));
    RegisterOpenWithExtension(QStringLiteral(".zbi"));
    // The trailing blank in the search text makes it match opening tags only. The second call for
    // the same extension must leave the count at 1.
    EXPECT_EQ(readAll(WorkspaceMimePackagePath()).count(QStringLiteral("<mime-type ")), 1);
    RegisterOpenWithExtension(QStringLiteral(".zcharts"));
    const QString mime = readAll(WorkspaceMimePackagePath());
    EXPECT_EQ(mime.count(QStringLiteral("<mime-type ")), 2);
    // The second type has to go in before the closing tag; text added after it would no longer be
    // well-formed XML.
    EXPECT_TRUE(mime.trimmed().endsWith(QStringLiteral("</mime-info>")));
}

TEST(OtherInstanceTest, OnlyAnotherProcessOfTheSameProgramFileCounts)
{
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    const QString own = QStringLiteral("/opt/Zelmora/zelmora-plotforge");
    // Imitates one /proc entry. A symbolic link may point at a missing file, so the program paths
    // need not exist on the test machine.
    auto process = [&](const QString &pid, const QString &exe) {
        QDir(proc.path()).mkpath(pid);
        QFile::link(exe, proc.path() + '/' + pid + QStringLiteral("/exe"));
    };
    process(QStringLiteral("100"), own); // ourselves
    process(QStringLiteral("200"), QStringLiteral("/usr/bin/bash"));
    process(QStringLiteral("300"), QStringLiteral("/home/u/other-copy/zelmora-plotforge"));
    QDir(proc.path()).mkpath(QStringLiteral("self"));
    // Nothing counts yet: 100 is our own id, 200 is another program, 300 has the same file name in
    // another folder, and self is not a process id.
    EXPECT_FALSE(IsOtherInstanceRunningIn(proc.path(), 100, own));

    process(QStringLiteral("400"), QStringLiteral("/opt/ZELMORA/zelmora-plotforge")); // folder case differs
    EXPECT_TRUE(IsOtherInstanceRunningIn(proc.path(), 100, own));

    // A second tree is needed because process 400 already matches in the first one and would hide
    // the result for 500.
    QTemporaryDir proc2;
    QDir(proc2.path()).mkpath(QStringLiteral("500"));
    QFile::link(QStringLiteral("/opt/Zelmora/Zelmora-Plotforge"), proc2.path() + QStringLiteral("/500/exe"));
    EXPECT_FALSE(IsOtherInstanceRunningIn(proc2.path(), 100, own)) << "the file name's case counts";
    // This call looks at the real system, so it holds only while no second copy of the test
    // program is running.
    EXPECT_FALSE(IsOtherInstanceRunning()) << "nothing else runs this test program";
}

TEST(OtherInstanceTest, ARelativeLinkNamesTheFileBesideItsFolder)
{
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    const QString own = proc.path() + QStringLiteral("/bin/zelmora-plotforge");
    QDir(proc.path()).mkpath(QStringLiteral("600"));
    // The target is relative to the folder that holds the link: from 600 it leads to
    // bin/zelmora-plotforge below the root, which equals own.
    QFile::link(QStringLiteral("../bin/zelmora-plotforge"), proc.path() + QStringLiteral("/600/exe"));
    // A process entry that is a plain file, and one whose link leads
    // nowhere, are passed over.
    QFile plain(proc.path() + QStringLiteral("/700"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QDir(proc.path()).mkpath(QStringLiteral("800"));
    EXPECT_TRUE(IsOtherInstanceRunningIn(proc.path(), 100, own));
    // With 600 as our own id the one matching process is left out, and no other remains.
    EXPECT_FALSE(IsOtherInstanceRunningIn(proc.path(), 600, own)) << "ourselves";
    EXPECT_FALSE(IsOtherInstanceRunningIn(proc.path() + QStringLiteral("/missing"), 100, own));
}

} // namespace
