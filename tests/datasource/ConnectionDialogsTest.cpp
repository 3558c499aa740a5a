// The small dialogs of the source tree's connection commands: which
// connections may replace another, where browsing for a file starts, and
// which path Open Containing Folder shows.
#include "ChartsDataSourceChangeLinkedFilePath.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsSelectConnectionDialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TFacts = TChartsSelectConnectionDialog::TConnectionFacts;

// Only the addresses of these elements matter: they stand in for distinct connection handles, and
// the values are not read here.
int handles[4];

} // namespace

TEST(SelectConnectionDialog, OnlyAnotherConnectionOfTheSameKindAndProjectQualifies)
{
    // Each refused row below differs from the accepted first row in one value, so a failure points
    // at the rule that broke. The values are, in order, handle, system, provider, project type and
    // cloud project.
    const TFacts old{&handles[0], 1, 0, 1, QStringLiteral("p-1")};
    // The old connection is itself in this set, beside a second one in use; handles[2] stays
    // outside it so that a candidate can qualify.
    const QSet<void *> current{&handles[0], &handles[1]};
    const struct {
        const char *name;
        TFacts candidate;
        bool eligible;
    } cases[] = {
        {"same kind, not in use", {&handles[2], 1, 0, 1, QStringLiteral("p-1")}, true},
        {"the old connection", {&handles[0], 1, 0, 1, QStringLiteral("p-1")}, false},
        {"another source server of the data source", {&handles[1], 1, 0, 1, QStringLiteral("p-1")}, false},
        {"another system", {&handles[2], 2, 0, 1, QStringLiteral("p-1")}, false},
        {"another provider", {&handles[2], 1, 3, 1, QStringLiteral("p-1")}, false},
        {"another project type", {&handles[2], 1, 0, 0, QStringLiteral("p-1")}, false},
        {"another cloud project", {&handles[2], 1, 0, 1, QStringLiteral("p-2")}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TChartsSelectConnectionDialog::IsEligible(old, c.candidate, current), c.eligible);
    }
}

// A connection the project lost keeps at most the system its tables were
// read with: a connection of its project of that system qualifies, of any
// system when none is known, of any provider either way.
TEST(SelectConnectionDialog, ALostConnectionTakesOneOfItsRememberedSystemOrAnyWhenNoneIsKnown)
{
    TFacts remembered{&handles[0], 1, 0, 1, QStringLiteral("p-1")};
    remembered.Lost = true;
    // Copied after Lost is set, so both old connections are lost and differ only in the system,
    // where 0 means that none is known.
    TFacts unknown = remembered;
    unknown.ConnType = 0;
    const QSet<void *> current{&handles[0], &handles[1]};
    const struct {
        const char *name;
        // A reference is enough, since both old connections outlive the table.
        const TFacts &old;
        TFacts candidate;
        bool eligible;
    } cases[] = {
        {"the remembered system", remembered, {&handles[2], 1, 0, 1, QStringLiteral("p-1")}, true},
        {"the remembered system of another provider", remembered, {&handles[2], 1, 3, 1, QStringLiteral("p-1")},
         true},
        {"another system than remembered", remembered, {&handles[2], 2, 0, 1, QStringLiteral("p-1")}, false},
        {"any system when none is known", unknown, {&handles[2], 2, 3, 1, QStringLiteral("p-1")}, true},
        {"another project", unknown, {&handles[2], 2, 0, 1, QStringLiteral("p-2")}, false},
        {"a current source server", unknown, {&handles[1], 1, 0, 1, QStringLiteral("p-1")}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Provider 3 against the old 0 passes here, though the test above refuses the same
        // candidate for a connection that is not lost. Being in use still refuses, even when any
        // system would do.
        EXPECT_EQ(TChartsSelectConnectionDialog::IsEligible(c.old, c.candidate, current), c.eligible);
    }
}

TEST(ChangeLinkedFilePathDialog, BrowsingStartsFromTheFileNameAndItsExtension)
{
    using Form = TChartsDataSourceChangeLinkedFilePathForm;
    // The name starts after the last slash, backslash or drive colon, so "D:report.json" gives
    // "report.json". The extension is sought in the name alone: the dot in "/data/a.b/noextension"
    // belongs to a folder, which leaves the filter "*". In the other filters ";;" separates two
    // choices, the file's own extension first.
    const struct {
        const char *path;
        const char *name;
        const char *filter;
    } cases[] = {
        {"/data/sales/orders.csv", "orders.csv", "*.csv;;*"},
        {"C:\\data\\book.xlsx", "book.xlsx", "*.xlsx;;*"},
        {"D:report.json", "report.json", "*.json;;*"},
        {"/data/a.b/noextension", "noextension", "*"},
        {"", "", "*"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Form::BrowseFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name));
        EXPECT_EQ(Form::BrowseNameFilter(QString::fromUtf8(c.path)), QString::fromUtf8(c.filter));
    }
}

TEST(OpenContainingFolder, OnlyAnExistingRegularFileShowsItsFolder)
{
    // The folder and all it holds are deleted when this object goes out of scope.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("orders.csv"));
    QFile made(file);
    // Opening for writing creates the empty file; its existence is what counts, not its content.
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    // This path exists but is a directory, which tells a check for a regular file from one for
    // mere existence.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));

    EXPECT_EQ(TChartsDataSourceDesignForm::ContainingFolderOfSourceFile(file), QDir(folder.path()).absolutePath());
    // In order: a missing file, a directory, a null path, and text with shell characters that
    // names no existing file.
    for (const QString &refused : {folder.filePath(QStringLiteral("gone.csv")), folder.filePath(QStringLiteral("sub")),
                                   QString(), QStringLiteral("orders.csv; rm -rf /")}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_TRUE(TChartsDataSourceDesignForm::ContainingFolderOfSourceFile(refused).isEmpty());
    }
}
