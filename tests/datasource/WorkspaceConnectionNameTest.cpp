// A connection made inside the workspace through the add-data-source
// dialog's embedded connection editor shows in the data-source designer's
// source tree under the name typed for it.
#include "ChartsDataSourceDesignForm.h"

#include "DataSourceDesignerFixture.h"
#include "../common/TreeClicks.h"

#include "AddDataSourceDialog.h"
#include "CCZelmora.h"
#include "Connection.h"
#include "DarkThemeControls.h"
#include "DataSourceDesignActions.h"
#include "DialogServices.h"
#include "KorInterface.h"
#include "WDialogForm.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace libkorInterface;

namespace {

using designertest::waitUntil;

// Names in tree order; a null parent gives an empty list. Tests compare the whole list, so a stray
// second connection fails them as surely as a wrong name.
QStringList childNames(QTreeWidgetItem *parent)
{
    QStringList names;
    for (int i = 0; parent && i < parent->childCount(); ++i)
        names << static_cast<TSourceTreeNode *>(parent->child(i))->Data.Name;
    return names;
}

// Tests work in two steps: makeConnection creates the data source through the dialog, then
// openDesigner shows it in a new designer. The core, the threads and the list of forms come from
// the base fixture.
class WorkspaceConnectionNameTest : public datasourcetest::DataSourceDesignersTest {
protected:
    void TearDown() override
    {
        // Still set only when makeConnection stopped before its own cleanup, for example when no
        // editor appeared. It is freed before the base fixture takes down what the dialog works
        // on.
        if (dialog)
            dialog->Free();
        QApplication::processEvents();
        DataSourceDesignersTest::TearDown();
    }

    // Goes through the dialog as a user does: a new data source "Inside"
    // over a new SQLite connection of the workspace's own, named
    // connectionName, on a new database file. Answers the data source.
    void *makeConnection(const QString &connectionName)
    {
        dialog = TBaseForm::Create<TChartsAddDataSourceConnectionForm>();
        dialog->PrepareShow(service, nullptr, nullptr, nullptr, nullptr);
        dialog->show();
        // The container stays disabled while the dialog prepares itself, so input has to wait.
        // EXPECT is used throughout because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(waitUntil([&] { return dialog->plMainContainer->isEnabled(); }));
        dialog->edDataSourceName->setText(QStringLiteral("Inside"));
        // Picks the first top-level entry whose type is ccSQLITE and whose second value is 0.
        // Entries nested under a parent are passed over even when their type matches.
        for (QTreeWidgetItemIterator it(dialog->vtServerTypes); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole + 1).toInt() == int(ccSQLITE) &&
                (*it)->data(0, Qt::UserRole + 2).toInt() == 0 && !(*it)->parent()) {
                dialog->vtServerTypes->setCurrentItem(*it);
                break;
            }
        }
        dialog->btNextClick();
        // Each page change is waited for before the next click, since the page and the embedded
        // form may appear some time after the button is pressed.
        EXPECT_TRUE(waitUntil([&] { return dialog->ConnectionForm() && !dialog->plServers->isHidden(); }));
        dialog->rbNewServer->click();
        EXPECT_TRUE(waitUntil([&] { return dialog->ConnectionForm() && !dialog->plImportServer->isHidden(); }));
        TConnectionForm *editor = dialog->ConnectionForm();
        // The failed expectations above do not stop the function, so this check protects the uses
        // of editor below. The dialog stays set and TearDown frees it.
        if (!editor)
            return nullptr;
        // A visible window is not enough: the title must also have reached its final caption,
        // which the test takes as the sign that the editor has been filled in and will keep what
        // is typed.
        EXPECT_TRUE(waitUntil([editor] { return editor->isVisible() && editor->windowTitle() == editor->TitleCap(); }));
        editor->edConnectionName->setText(connectionName);
        editor->rbSQLite3->click();
        // The file is named after the connection, so "inside" gives inside.db in the test's
        // documents folder.
        editor->edDatabaseFile->setText(documents.filePath(connectionName + QStringLiteral(".db")));
        editor->btOK->click();
        // OK is pressed in the embedded editor, yet it is the outer dialog that must end with
        // mrOk, and only then is its data source handle read.
        EXPECT_TRUE(waitUntil([&] { return dialog->ModalResult() == mrOk; }));
        // Read before Free, as the dialog cannot be asked afterwards. The pointer is then cleared
        // so that TearDown does not free it again.
        void *made = dialog->DataSourceHandle();
        dialog->Free();
        dialog = nullptr;
        // Lets work left over from the dialog finish, so that the designer opened next meets a
        // settled workspace.
        threads->WaitThreadsTerminate();
        QApplication::processEvents();
        return made;
    }

    TChartsDataSourceDesignForm *openDesigner(void *dataSource)
    {
        auto *form = new TChartsDataSourceDesignForm();
        forms.append(form);
        form->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        // Waits for the end of the preparation and for the section node, as the tests read its
        // children at once. The form is returned even if the wait fails, so a caller may still
        // find no section node.
        EXPECT_TRUE(waitUntil([&] { return !form->IsPreparing() && form->WorkspaceSectionNode(); }));
        return form;
    }

    TChartsAddDataSourceConnectionForm *dialog = nullptr;
};

} // namespace

TEST_F(WorkspaceConnectionNameTest, ANewDataSourceShowsItsNewConnectionByName)
{
    void *dataSource = makeConnection(QStringLiteral("inside"));
    ASSERT_NE(dataSource, nullptr);
    TChartsDataSourceDesignForm *form = openDesigner(dataSource);
    ASSERT_NE(form->WorkspaceSectionNode(), nullptr);
    EXPECT_EQ(childNames(form->WorkspaceSectionNode()), QStringList{QStringLiteral("inside")});
}

// Editing the workspace's own connection offers to load its settings from a
// connection of the user's list, as making it did.
TEST_F(WorkspaceConnectionNameTest, EditingTheConnectionOffersToLoadSettingsFromTheList)
{
    void *dataSource = makeConnection(QStringLiteral("inside"));
    ASSERT_NE(dataSource, nullptr);
    TChartsDataSourceDesignForm *form = openDesigner(dataSource);
    ASSERT_NE(form->WorkspaceSectionNode(), nullptr);
    ASSERT_EQ(form->WorkspaceSectionNode()->childCount(), 1);
    // The edit command takes no argument and works on the current node, so the connection has to
    // be selected first.
    form->SourceTree()->setCurrentItem(form->WorkspaceSectionNode()->child(0));

    bool seen = false, offered = false;
    QTimer watcher;
    watcher.setInterval(20);
    // Triggering the edit does not return while the modal dialog is open, so the checks run from a
    // timer inside the dialog's own event loop. Each tick that finds the editor absent or not
    // ready returns, and the next one tries again 20 ms later.
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
        auto *edit = qobject_cast<TChartsAddDataSourceConnectionForm *>(QApplication::activeModalWidget());
        if (!edit)
            return;
        TConnectionForm *editor = edit->ConnectionForm();
        if (!editor || !editor->isVisible() || editor->windowTitle() != editor->TitleCap())
            return;
        // Stopped before the click, so no further tick can act on an editor that is closing.
        watcher.stop();
        seen = true;
        // Must be read before Cancel, because a closed editor reports its buttons as not visible.
        offered = editor->btLoadSettings->isVisible();
        QTest::mouseClick(editor->btCancel, Qt::LeftButton);
    });
    // Started before the trigger, which blocks; started after it, the timer would never see the
    // dialog and nothing would close it.
    watcher.start();
    form->Actions()->Action("acEditConnection")->trigger();
    watcher.stop();
    ASSERT_TRUE(seen) << "the edit showed no connection editor";
    EXPECT_TRUE(offered) << "Load Settings offers no connection of the list";
}

// A new name given in the editor shows in the tree as soon as the editor
// closes, not only at the next change of the connection list.
TEST_F(WorkspaceConnectionNameTest, ARenamedConnectionShowsItsNewNameAtOnce)
{
    void *dataSource = makeConnection(QStringLiteral("inside"));
    ASSERT_NE(dataSource, nullptr);
    TChartsDataSourceDesignForm *form = openDesigner(dataSource);
    ASSERT_EQ(childNames(form->WorkspaceSectionNode()), QStringList{QStringLiteral("inside")});
    form->SourceTree()->setCurrentItem(form->WorkspaceSectionNode()->child(0));

    bool renamed = false;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
        auto *edit = qobject_cast<TChartsAddDataSourceConnectionForm *>(QApplication::activeModalWidget());
        TConnectionForm *editor = edit ? edit->ConnectionForm() : nullptr;
        // The timer runs on until the trigger returns, so renamed also serves as a guard: without
        // it a later tick could type and click a second time.
        if (!editor || !editor->isVisible() || editor->windowTitle() != editor->TitleCap() || renamed)
            return;
        renamed = true;
        // Typed keys replace the selection. Without it "outside" would be added to the old name
        // instead of taking its place.
        editor->edConnectionName->selectAll();
        QTest::keyClicks(editor->edConnectionName, QStringLiteral("outside"));
        QTest::mouseClick(editor->btOK, Qt::LeftButton);
    });
    watcher.start();
    form->Actions()->Action("acEditConnection")->trigger();
    watcher.stop();
    ASSERT_TRUE(renamed) << "the edit showed no connection editor";
    // Polled for a short while, as the tree may be refreshed just after the editor closes. On
    // failure the message lists the names shown at that moment.
    EXPECT_TRUE(waitUntil([&] {
        return childNames(form->WorkspaceSectionNode()) == QStringList{QStringLiteral("outside")};
    })) << childNames(form->WorkspaceSectionNode()).join(QLatin1Char(',')).toStdString();
}

// The remove question names the connection as the tree shows it.
TEST_F(WorkspaceConnectionNameTest, TheRemoveQuestionNamesTheConnection)
{
    void *dataSource = makeConnection(QStringLiteral("inside"));
    ASSERT_NE(dataSource, nullptr);
    TChartsDataSourceDesignForm *form = openDesigner(dataSource);
    form->show();
    ASSERT_EQ(form->WorkspaceSectionNode()->childCount(), 1);
    QTreeWidgetItem *connection = form->WorkspaceSectionNode()->child(0);
    // Reaches the node as a user would, by its context menu, before the remove command is
    // triggered.
    treeclicks::RightClickItem(form->SourceTree(), connection);

    QStringList asked;
    // Answers each dialog it is given with mrCancel but notes the text of message boxes alone. It
    // captures asked by reference, so it must not stay installed after this test.
    const ModalDialogHook previous = SetModalDialogHook([&](QDialog &dialog) {
        if (auto *box = qobject_cast<TWDialogForm *>(&dialog))
            asked << box->laMessage->text();
        return int(mrCancel);
    });
    form->Actions()->Action("acRemoveConnection")->trigger();
    const bool answered = waitUntil([&] { return !asked.isEmpty(); });
    // Restored before the assertion, which returns from the test on failure and would otherwise
    // leave the hook pointing at a dead local.
    SetModalDialogHook(previous);
    ASSERT_TRUE(answered);
    // Comparing the whole list also proves that the question was asked once. Since it was
    // cancelled, the connection must still be in the tree.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Are you sure you want to remove \"inside\"?")});
    EXPECT_EQ(childNames(form->WorkspaceSectionNode()), QStringList{QStringLiteral("inside")});
}
