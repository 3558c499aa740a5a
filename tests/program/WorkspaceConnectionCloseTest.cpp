// A connection of the workspace that two data sources read (the second took
// it from the workspace's list) is one connection to the user: closing it
// for an edit in one data-source designer closes it in the other designer
// of the window too, which then shows it folded and without the levels it
// had listed.
#include "WorkspaceWindowDesignerFixture.h"

#include "../common/KorFacadeTest.h"
#include "../common/TreeClicks.h"

#include "AddDataSourceDialog.h"
#include "CCZelmora.h"
#include "ChartsDataSourceDesignForm.h"
#include "Connection.h"
#include "DataSourceDesignActions.h"
#include "DialogServices.h"
#include "WDialogForm.h"
#include "WorkspaceObjectOperations.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using designertest::waitUntil;

class WorkspaceConnectionCloseTest : public designertest::WorkspaceWindowDesignerTest {
protected:
    // The designer of dataSource, opened as the object list opens it, on
    // the front of the window's tabs.
    TChartsDataSourceDesignForm *design(void *dataSource)
    {
        workspace->ObjectOperations()->Design(TChartsObjectKind::DataSource, dataSource);
        TChartsDataSourceDesignForm *designer = nullptr;
        int tab = -1;
        EXPECT_TRUE(waitUntil([&] {
            TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
            for (int i = 0; i < tabs->TabCount(); ++i)
                if (auto *found = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(i));
                    found && found->DataSourceHandle() == dataSource) {
                    designer = found;
                    tab = i;
                }
            return designer && !designer->IsPreparing() && designer->WorkspaceSectionNode() &&
                   designer->WorkspaceSectionNode()->childCount() == 1;
        }));
        if (!designer)
            return nullptr;
        // Its tab in front, as a click on it brings it.
        workspace->DesignerTabs()->SetActiveTab(tab);
        QApplication::setActiveWindow(workspace);
        EXPECT_TRUE(waitUntil([&] { return designer->SourceTree()->isVisible(); }));
        return designer;
    }
    static TSourceTreeNode *connectionOf(TChartsDataSourceDesignForm *designer)
    {
        return static_cast<TSourceTreeNode *>(designer->WorkspaceSectionNode()->child(0));
    }
    // Opens the designer's connection with a double click on its node.
    void open(TChartsDataSourceDesignForm *designer)
    {
        TSourceTreeNode *node = connectionOf(designer);
        treeclicks::DoubleClickItem(node);
        ASSERT_TRUE(waitUntil([&] {
            return node->Data.FetchedChild && node->childCount() > 0 && !designer->IsNodeAnimating(node);
        })) << node->Data.Name.toStdString();
    }
};

TEST_F(WorkspaceConnectionCloseTest, CloseAndEditInOneDesignerClosesTheConnectionInTheOther)
{
    // A connection of the workspace on the sample database, kept by "First";
    // "Second" took it from the workspace's list and reads a table through it.
    constexpr qint32 ServerSettings = 10, SettingsDatabaseFile = 22;
    void *server = nullptr;
    facade.chartsWorkspaceFormPrepareImportServer(service, libkorInterface::ccSQLITE, 0, server);
    ASSERT_NE(server, nullptr);
    ztest::KorTreeAccess tree{facade};
    tree.writeString(tree.readObject(server, ServerSettings), SettingsDatabaseFile,
                     documents.filePath(QStringLiteral("Zelmora Plotforge/Zelmora Sample.db")).toStdString());
    ASSERT_TRUE(facade.chartsWorkspaceFormValidateAndAssignImportServerUUID(service, nullptr, server));
    void *first = nullptr, *second = nullptr, *diagram = nullptr;
    ASSERT_TRUE(
        facade.chartsWorkspaceFormAddDataSourceWithImportServer(service, QStringLiteral("First"), server, first, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Second"), {server},
                                                                      second, diagram));
    void *copy = facade.chartsWorkspaceFormObtainSourceServer(service, second, 0);
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, second, copy, QStringLiteral("Q"),
                                                               QStringLiteral("SELECT customer_id FROM customers")));

    TChartsDataSourceDesignForm *one = design(first);
    ASSERT_NE(one, nullptr);
    ASSERT_NO_FATAL_FAILURE(open(one));
    TChartsDataSourceDesignForm *other = design(second);
    ASSERT_NE(other, nullptr);
    ASSERT_NO_FATAL_FAILURE(open(other));

    // In "Second": Edit Connection..., "Close & Edit", then OK in the editor.
    QStringList asked;
    const ModalDialogHook previous = SetModalDialogHook([&](QDialog &dialog) {
        auto *box = qobject_cast<TWDialogForm *>(&dialog);
        if (!box)
            return dialog.exec();
        asked << box->btOK->text();
        box->show();
        QTest::mouseClick(box->btOK, Qt::LeftButton);
        return box->result();
    });
    bool edited = false;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
        auto *edit = qobject_cast<TChartsAddDataSourceConnectionForm *>(QApplication::activeModalWidget());
        TConnectionForm *editor = edit ? edit->ConnectionForm() : nullptr;
        if (!editor || !editor->isVisible() || editor->windowTitle() != editor->TitleCap() || edited)
            return;
        edited = true;
        QTest::mouseClick(editor->btOK, Qt::LeftButton);
    });
    watcher.start();
    treeclicks::RightClickItem(other->SourceTree(), connectionOf(other));
    other->Actions()->Action("acEditConnection")->trigger();
    watcher.stop();
    SetModalDialogHook(previous);
    ASSERT_EQ(asked, QStringList{QStringLiteral("Close && Edit")});
    ASSERT_TRUE(edited) << "the edit showed no connection editor";

    // "First" shows its connection closed: folded, its levels gone.
    TSourceTreeNode *shown = connectionOf(one);
    EXPECT_TRUE(waitUntil([&] { return !shown->Data.FetchedChild && shown->childCount() == 0; }))
        << shown->childCount() << " levels still listed under " << shown->Data.Name.toStdString();
    EXPECT_FALSE(shown->isExpanded());
}

} // namespace
