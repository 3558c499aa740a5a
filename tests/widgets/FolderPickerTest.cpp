// The folder picker run for real through the modal-dialog hook: cancelling,
// confirming a folder, the option bits and the texts, and the paths kept
// from a multiple choice.
#include "FolderPicker.h"

#include "DialogServices.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test sets answer to play the user: it receives the open picker, may inspect or change it,
// and returns the dialog's result code. SelectFolderDialog then carries on as if a person had
// closed the dialog.
class FolderPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The hook captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed. With no answer set, the dialog counts as cancelled. A dialog of another type
        // makes the cast throw.
        SetModalDialogHook([this](QDialog &dialog) {
            auto &picker = dynamic_cast<QFileDialog &>(dialog);
            return answer ? answer(picker) : int(QDialog::Rejected);
        });
    }
    void TearDown() override { SetModalDialogHook({}); }

    // Creates the folder under the temporary root and returns its absolute path with native
    // separators, the form in which the picker's results are compared.
    QString folder(const QString &name)
    {
        QDir(root.path()).mkpath(name);
        return QDir::toNativeSeparators(QDir(root.path()).absoluteFilePath(name));
    }

    QTemporaryDir root;
    std::function<int(QFileDialog &)> answer;
};

TEST_F(FolderPickerTest, CancellingAnswersFalseAndLeavesTheListEmpty)
{
    // Filled beforehand, so that an empty list afterwards proves it was cleared and not merely
    // left alone.
    QStringList folders{QStringLiteral("left over")};
    EXPECT_FALSE(SelectFolderDialog(root.path(), folders, 0, QString(), QString(), QString(), nullptr));
    EXPECT_TRUE(folders.isEmpty());
}

TEST_F(FolderPickerTest, AConfirmedFolderIsReturnedAndTheDialogStartsInTheDefaultFolder)
{
    const QString reports = folder(QStringLiteral("reports"));
    QString startedIn;
    // Captures the test's locals by reference, which holds because the picker is run only while
    // they are alive.
    answer = [&](QFileDialog &picker) {
        startedIn = picker.directory().absolutePath();
        picker.selectFile(reports);
        return int(QDialog::Accepted);
    };
    QStringList folders;
    ASSERT_TRUE(SelectFolderDialog(root.path(), folders, 0, QString(), QString(), QString(), nullptr));
    // Both sides go through QDir, so a difference in separators does not matter.
    EXPECT_EQ(startedIn, QDir(root.path()).absolutePath());
    EXPECT_EQ(folders, QStringList{reports});
}

// A start folder that is not made yet opens the dialog at its nearest
// existing parent, not in the working folder.
TEST_F(FolderPickerTest, TheDialogStartsAtTheNearestExistingFolder)
{
    const QString reports = folder(QStringLiteral("reports"));
    QFile file(QDir(reports).filePath(QStringLiteral("note.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Missing levels are dropped from the end: "reports/2027/q1/week 1" loses three and gives
    // reports. A file gives the folder that holds it. In "gone/../reports/new" the ".." has to be
    // resolved although "gone" does not exist, and then "new" is dropped.
    const struct {
        QString start, startsIn;
    } cases[] = {
        {reports, reports},
        {reports + QStringLiteral("/2027"), reports},
        {reports + QStringLiteral("/2027/q1/week 1"), reports},
        {file.fileName(), reports},
        {root.path() + QStringLiteral("/gone/../reports/new"), reports},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        QString startedIn;
        answer = [&](QFileDialog &picker) {
            startedIn = picker.directory().absolutePath();
            return int(QDialog::Rejected);
        };
        QStringList folders;
        SelectFolderDialog(c.start, folders, 0, QString(), QString(), QString(), nullptr);
        EXPECT_EQ(startedIn, QDir(c.startsIn).absolutePath());
    }
}

TEST_F(FolderPickerTest, OptionBitsAndGivenTextsReachTheDialogWhileEmptyTextsKeepItsOwn)
{
    struct Case {
        unsigned options;
        QString title, nameLabel, okLabel;
    };
    // The first case has no bits and no texts, the second has all four bits and all three texts,
    // so each check inside the hook sees both outcomes.
    const Case cases[] = {
        {0, QString(), QString(), QString()},
        {FolderPickerHidePinnedPlaces | FolderPickerNoDereferenceLinks | FolderPickerForceShowHidden
             | FolderPickerAllowMultiSelect,
         QStringLiteral("Log Folder"), QStringLiteral("Folder:"), QStringLiteral("Choose")},
    };
    // The dialog's own texts for picking a folder.
    QFileDialog plain;
    // A reference dialog, never shown, set to Qt's own dialog and to picking folders, because the
    // default labels depend on both. Empty texts must leave the picker with the same ones.
    plain.setOption(QFileDialog::DontUseNativeDialog, true);
    plain.setFileMode(QFileDialog::Directory);
    for (const Case &c : cases) {
        answer = [&](QFileDialog &picker) {
            EXPECT_EQ(picker.fileMode(), QFileDialog::Directory);
            EXPECT_TRUE(picker.testOption(QFileDialog::ShowDirsOnly));
            EXPECT_EQ(picker.sidebarUrls().isEmpty(), bool(c.options & FolderPickerHidePinnedPlaces))
                << "the system offers places unless told not to";
            EXPECT_EQ(picker.testOption(QFileDialog::DontResolveSymlinks),
                      bool(c.options & FolderPickerNoDereferenceLinks));
            EXPECT_EQ(bool(picker.filter() & QDir::Hidden), bool(c.options & FolderPickerForceShowHidden));
            // The non-native dialog holds a list and a tree view under these object names. Several
            // folders can be chosen once either of them allows extended selection.
            bool multi = false;
            for (const char *name : {"listView", "treeView"})
                if (auto *view = picker.findChild<QAbstractItemView *>(QString::fromLatin1(name)))
                    multi |= view->selectionMode() == QAbstractItemView::ExtendedSelection;
            EXPECT_EQ(multi, bool(c.options & FolderPickerAllowMultiSelect));
            EXPECT_EQ(picker.windowTitle(), c.title.isEmpty() ? plain.windowTitle() : c.title);
            EXPECT_EQ(picker.labelText(QFileDialog::FileName),
                      c.nameLabel.isEmpty() ? plain.labelText(QFileDialog::FileName) : c.nameLabel);
            EXPECT_EQ(picker.labelText(QFileDialog::Accept),
                      c.okLabel.isEmpty() ? plain.labelText(QFileDialog::Accept) : c.okLabel);
            return int(QDialog::Rejected);
        };
        QStringList folders;
        SelectFolderDialog(QString(), folders, c.options, c.title, c.nameLabel, c.okLabel, nullptr);
    }
}

TEST_F(FolderPickerTest, OnlyChosenEntriesThatAreFileSystemFoldersAreKeptInOrder)
{
    const QString b = folder(QStringLiteral("b"));
    const QString a = folder(QStringLiteral("a"));
    QFile file(QDir(root.path()).filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Between the two folders stand a shell item, a plain file, a path that does not exist and an
    // empty string, all to be dropped. b comes before a, so sorting the result would fail.
    const QStringList chosen{b, QStringLiteral("::{shell-namespace-item}"), file.fileName(),
                             QDir(root.path()).filePath(QStringLiteral("gone")), QString(), a};
    EXPECT_EQ(FileSystemFolders(chosen), (QStringList{b, a}));
}

} // namespace
