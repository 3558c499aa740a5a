/*
 * Checks where the Oracle client library is looked for. Folders come from ORACLE_HOME first and
 * then LD_LIBRARY_PATH, files named libclntsh.so in them become candidates, and a separate search
 * walks a folder tree for the same name. The tests lay out files and links below a temporary root
 * and compare what is found. Results gather in the global list OracleClientLibraries, and the
 * environment and working folder also belong to the whole process, so the tests rely on the
 * fixture to reset them.
 */
#include "OracleClient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

std::string shown(const QStringList &list) { return list.join(QLatin1Char('\n')).toStdString(); }

// Keeps the environment and the working folder the way they were.
class OracleClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        savedPath = qgetenv("LD_LIBRARY_PATH");
        savedHome = qgetenv("ORACLE_HOME");
        // Remembers whether the variable was set at all, so that an empty one and an unset one are
        // each restored as they were.
        hadPath = qEnvironmentVariableIsSet("LD_LIBRARY_PATH");
        hadHome = qEnvironmentVariableIsSet("ORACLE_HOME");
        savedFolder = QDir::currentPath();
    }
    void TearDown() override
    {
        hadPath ? qputenv("LD_LIBRARY_PATH", savedPath) : qunsetenv("LD_LIBRARY_PATH");
        hadHome ? qputenv("ORACLE_HOME", savedHome) : qunsetenv("ORACLE_HOME");
        // A test may have made a folder below the root its working folder, so the process has to
        // leave it before the root is deleted.
        QDir::setCurrent(savedFolder);
        // The list is global; entries left in it would turn up in the next test's results.
        OracleClientLibraries.clear();
    }
    QString path(const QString &relative) const { return root.filePath(relative); }
    // Makes the file (and its folders) below the temporary root.
    QString file(const QString &relative) const
    {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile out(full);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        return full;
    }
    QString folder(const QString &relative) const
    {
        QDir().mkpath(path(relative));
        return path(relative);
    }

    QTemporaryDir root;
    QByteArray savedPath, savedHome;
    bool hadPath = false, hadHome = false;
    QString savedFolder;
};

TEST_F(OracleClientTest, SearchListComesFromTheAbsoluteEntriesOnly)
{
    // Blanks around an entry and a trailing slash go, but a lone "/" stays. Relative and empty
    // entries are dropped: "/x:y:./z::." leaves only /x, and the home "client" gives nothing. An
    // accepted home gets /lib added and comes first.
    const struct {
        const char *home;
        const char *path;
        QStringList folders;
    } cases[] = {
        {"", "", {}},
        {"/opt/client/", "", {"/opt/client/lib"}},
        {"client", "/x:y:./z::.", {"/x"}},
        {" /opt/o\t", "\t/x/ : /w\n:/", {"/opt/o/lib", "/x", "/w", "/"}},
    };
    for (const auto &c : cases) {
        qputenv("ORACLE_HOME", c.home);
        qputenv("LD_LIBRARY_PATH", c.path);
        EXPECT_EQ(OracleClientSearchFolders(), c.folders)
            << c.home << " | " << c.path << " gave " << shown(OracleClientSearchFolders());
    }
}

TEST_F(OracleClientTest, CandidatesFollowTheSearchListAndNeverTheWorkingFolder)
{
    const QString home = file(QStringLiteral("home/lib/libclntsh.so"));
    const QString a = file(QStringLiteral("a/libclntsh.so"));
    const QString c = file(QStringLiteral("c/libclntsh.so"));
    folder(QStringLiteral("b"));
    file(QStringLiteral("work/libclntsh.so"));
    file(QStringLiteral("work/sub/libclntsh.so"));
    file(QStringLiteral("work/rel/libclntsh.so"));
    // The working folder holds the library itself and in sub and rel, so a relative entry that was
    // wrongly used would find a file and show up.
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("work"))));

    qputenv("ORACLE_HOME", QFile::encodeName(path(QStringLiteral("home/"))));
    const QString list = QStringList{QStringLiteral(" ") + path(QStringLiteral("c/")) + QStringLiteral("\t"),
                                     QStringLiteral("rel"), QString(), path(QStringLiteral("missing")),
                                     path(QStringLiteral("a")), path(QStringLiteral("b")), path(QStringLiteral("a")),
                                     QStringLiteral("."), QStringLiteral("./rel")}
                             .join(QLatin1Char(':'));
    qputenv("LD_LIBRARY_PATH", QFile::encodeName(list));

    // The search has to empty the list first, or this stale entry would head the result.
    OracleClientLibraries << QStringLiteral("/left/over/from/before");
    FindOracleClientLibraries();
    // The system's Oracle folders, when this machine has any, come after.
    const QStringList expected{home, c, a, a};
    // Folder a is listed twice and its file appears twice, so duplicates are kept. Folder b has no
    // library and missing does not exist, so neither adds anything.
    ASSERT_GE(OracleClientLibraries.size(), expected.size()) << shown(OracleClientLibraries);
    EXPECT_EQ(OracleClientLibraries.mid(0, expected.size()), expected) << shown(OracleClientLibraries);
    for (const QString &candidate : OracleClientLibraries)
        EXPECT_FALSE(candidate.startsWith(path(QStringLiteral("work")))) << candidate.toStdString();
}

TEST_F(OracleClientTest, TreeSearchEntersPlainFoldersOnly)
{
    const QString top = file(QStringLiteral("tree/libclntsh.so"));
    const QString deep = file(QStringLiteral("tree/a/b/libclntsh.so"));
    // Neither this name in capitals nor the file in the hidden folder is expected, so case counts
    // and hidden folders are skipped.
    file(QStringLiteral("tree/a/LIBCLNTSH.SO"));
    file(QStringLiteral("tree/.hidden/libclntsh.so"));
    // The usual install: the name is a link to the versioned file.
    const QString real = file(QStringLiteral("tree/c/libclntsh.so.21.1"));
    const QString linked = path(QStringLiteral("tree/c/libclntsh.so"));
    ASSERT_TRUE(QFile::link(real, linked));
    // A link to a folder is not followed.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("tree/a")), path(QStringLiteral("tree/link"))));

    // Following tree/link would add tree/link/b/libclntsh.so as a second path to the deep file.
    // The link in tree/c is reported under its own path, not that of its target.
    SearchOracleClientFiles(path(QStringLiteral("tree")));
    QStringList found = OracleClientLibraries;
    // The order in which folders are read is not part of the check, so both lists are sorted.
    found.sort();
    QStringList expected{top, deep, linked};
    expected.sort();
    EXPECT_EQ(found, expected) << shown(found);
}

} // namespace
