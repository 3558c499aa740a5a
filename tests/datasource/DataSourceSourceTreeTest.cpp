// The designer against the real core library and the sample workspace: the
// background open, the connection sections, the levels loaded on demand,
// refresh and reveal. The order of siblings is checked on its own.
#include "ChartsDataSourceDesignForm.h"
#include "../common/TreeClicks.h"
#include "ChartsDataSourceChangeLinkedFilePath.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraComboBoxPopup.h"
#include "CMServer.h"
#include "CMHolder.h"
#include "ChartsSelectConnectionDialog.h"
#include "ChartsDataSourcePreviewDataForm.h"
#include "DataSourcePreview.h"
#include "ResourcePictures.h"
#include "SearchBar2Frame.h"
#include "SearchBar2HandlerForDataEdit.h"
#include "SearchEndCounter.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"
#include "CCDataset.h"
#include "DataEditFrame.h"
#include "NotificationBar.h"
#include "AIAssistantQueryDesignFormTableView.h"
#include "AIAssistantQueryManager.h"
#include "ZelmoraGrid.h"
#include "ThemeColors.h"
#include "VirtualStringTree.h"
#include "WDialogForm.h"

#include "DataSourceDesignerFixture.h"

#include "CCZelmora.h"
#include "CMChartsFileServer.h"
#include "Connection.h"
#include "DataSourceDesignActions.h"
#include "DialogServices.h"
#include "ManageConnections.h"
#include "ImageCollections.h"
#include "ZelmoraRoutines_LibKor.h"
#include "CCZelmoraFetchObjects.h"
#include "CONotificationCenter.h"
#include "ChartsWorkspaceDesignForm.h"
#include "StringListTarget.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "KorImportProperties.h"

#include <QAction>
#include <QFileDialog>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTimer>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <memory>

using namespace libkorInterface;

namespace {

using designertest::waitUntil;

// Copies the child pointers into a list of its own, so a caller can keep the list while the tree
// changes and later compare nodes by address. The list does not keep nodes alive: after a refresh
// or a close an entry may be gone, which the tests ask of TSourceTreeNode::IsLive before they read
// it. The cast is unchecked, so parent must be an item whose children are TSourceTreeNode, as they
// are below a section, a connection or a schema.
QList<TSourceTreeNode *> childrenOf(QTreeWidgetItem *parent)
{
    QList<TSourceTreeNode *> nodes;
    for (int i = 0; i < parent->childCount(); ++i)
        nodes.append(static_cast<TSourceTreeNode *>(parent->child(i)));
    return nodes;
}

// The helpers build on one another: newDesigner starts the background open, openDesigner waits for
// it, openSchema goes on to the schema "main", and openPreviewOf opens a preview on one of its
// objects. A test picks the step whose state it wants to look at. Designers are kept in forms,
// which comes from the base fixture. The fixtures further down that capture core errors derive
// from this one but set up the core and dataSource themselves.
class SourceTreeTest : public datasourcetest::DataSourceDesignersTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT returns only from the function it stands in, so a base SetUp that failed
        // would come back here as if nothing had happened. The macro passes the failure on and
        // leaves before the data source is looked up in a workspace that may not be open.
        ASSERT_NO_FATAL_FAILURE(DataSourceDesignersTest::SetUp());
        dataSource = dataSourceNamed(QStringLiteral("Sales Orders"));
        ASSERT_NE(dataSource, nullptr);
    }

    // Returns while the design is still being opened in the background. No event loop runs in
    // here, so the caller still finds the form in its preparing state. Callers that need the tree
    // filled wait themselves, or use openDesigner. The form is not shown, so tests that click or
    // need focus call show() first.
    TChartsDataSourceDesignForm *newDesigner()
    {
        auto *form = new TChartsDataSourceDesignForm();
        // Registered before the open starts, so the form is in the list even if the test ends
        // early. The reveal test also walks this list to fold the connection in the designers
        // opened before.
        forms.append(form);
        form->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        return form;
    }
    // A designer whose design is open, whose sample connection is listed
    // and whose first preview read has ended: the tree is disabled while
    // the read runs, and takes no click, key or hover until then.
    TChartsDataSourceDesignForm *openDesigner()
    {
        // The function returns a value, so it can only use EXPECT, not ASSERT: after a time-out
        // the failure is recorded and the form is returned all the same. Tests therefore still
        // check sampleServer or the schema for null before they use them.
        TChartsDataSourceDesignForm *form = newDesigner();
        EXPECT_TRUE(waitUntil([&] {
            return !form->IsPreparing() && sampleServer(form) && form->Preview()->IsRefreshEnded() &&
                   form->SourceTree()->isEnabled();
        }));
        return form;
    }
    // Until no thread of the program runs and what they queued has run.
    bool waitUntilIdle()
    {
        // One look at a count of zero is not enough: a finished thread may have queued a call that
        // starts another thread once events run. The first round waits and runs what was queued;
        // the second waits for whatever that started. Example: job A ends, its queued completion
        // starts job B in the first processEvents, and the second round waits for B and runs its
        // completion.
        for (int look = 0; look < 2; ++look) {
            if (!waitUntil([&] { return threads->RunningThreadCount() == 0; }))
                return false;
            QApplication::processEvents();
        }
        // Work started by the events of the second round shows here as a count above zero. The
        // answer is then false, not a third round, so a chain of jobs that keeps starting new ones
        // cannot hold the test for ever.
        return threads->RunningThreadCount() == 0;
    }
    // Looks through the sections in the order project, not found, workspace and returns the first
    // node with the sample connection's name. A section pointer may be null, as sections that list
    // nothing are not shown. The result is null while nothing is listed yet, which lets the waits
    // use this call as their condition.
    static TSourceTreeNode *sampleServer(TChartsDataSourceDesignForm *form)
    {
        for (TSourceTreeNode *section :
             {form->ProjectSectionNode(), form->DanglingSectionNode(), form->WorkspaceSectionNode()}) {
            if (!section)
                continue;
            for (TSourceTreeNode *node : childrenOf(section)) {
                if (node->Data.Name == QStringLiteral("Zelmora Sample"))
                    return node;
            }
        }
        return nullptr;
    }
    // Opens the sample connection and its schema "main".
    TSourceTreeNode *openSchema(TChartsDataSourceDesignForm *form)
    {
        return datasourcetest::OpenMainSchema(form, sampleServer(form));
    }

    // The preview of the sample's table "customers", shown with its first
    // page read; nil (after a failure) when the table is not found.
    QPointer<TChartsDataSourcePreviewDataForm> openCustomersPreview()
    {
        return openPreviewOf(QStringLiteral("customers"));
    }
    // The same for any table or view of the sample's schema.
    QPointer<TChartsDataSourcePreviewDataForm> openPreviewOf(const QString &name)
    {
        // A missing schema or a missing object leads to a null return with a failure recorded, so
        // callers test the pointer and leave. The objects are matched by name alone, without their
        // type, which is why the same helper serves tables and views.
        TChartsDataSourceDesignForm *form = openDesigner();
        TSourceTreeNode *schema = openSchema(form);
        EXPECT_NE(schema, nullptr);
        TSourceTreeNode *customers = nullptr;
        // A null schema gives an empty list, so the loop is skipped and the function leaves
        // through the null check below. Both expectations then fail, and the output shows that the
        // schema was the first thing missing.
        for (TSourceTreeNode *child : schema ? childrenOf(schema) : QList<TSourceTreeNode *>())
            if (child->Data.Name == name)
                customers = child;
        EXPECT_NE(customers, nullptr) << name.toStdString();
        if (!customers)
            return nullptr;
        // The preview is created with the designer as its owner, and the tests delete it
        // themselves at their end. A QPointer turns null when the object goes, so a preview that
        // is already gone makes that delete do nothing.
        QPointer<TChartsDataSourcePreviewDataForm> preview = TBaseForm::Create<TChartsDataSourcePreviewDataForm>(form);
        preview->PrepareShowLibKor(schema->Data.ConnType, customers->Data.CCObject, schema->Data.CCObject,
                                   customers->Data);
        preview->show();
        // Both conditions are needed: the dataset shows that a page has arrived, and ThreadOpened
        // turning false shows that the read is over. While the read runs the window refuses to
        // close, so a test that went on too early could not end its preview.
        EXPECT_TRUE(waitUntil([&] { return preview->Frame()->CCDatasetForDisplay() && !preview->ThreadOpened(); }));
        return preview;
    }

    // Makes the data source "Regions" from an imported file regions.csv.
    void importRegions()
    {
        // Goes the way of the import form: prepare a session, read its import service, add the
        // file as source, then find the record delimiter and the field mappings, and only then add
        // the data source. The ASSERTs leave this function alone, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        const QString csv = documents.filePath(QStringLiteral("regions.csv"));
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("region,amount\r\nNorth,12\r\n");
        file.close();
        void *session = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormPrepareImportFile(service, nullptr, session));
        // The import service is a handle held by the session object and is read between
        // beginReadAccess and endAccess. The access is ended before the import calls below start
        // to work on that service.
        void *accessor = facade.beginReadAccess(session);
        void *importService = kor::objectReadInterface(accessor, 1, -1);
        facade.endAccess(accessor);
        void *source = nullptr;
        ASSERT_TRUE(facade.importFormInsertSourceWithTableMapping(importService, nullptr, csv, source));
        ASSERT_TRUE(facade.importFormPreparePossibleRecordDelimiter(importService));
        ASSERT_TRUE(facade.importFormPrepareFieldMappings(importService));
        void *diagram = nullptr;
        // The call overwrites the fixture's dataSource with the handle of the new data source.
        // From here on newDesigner opens "Regions" and no longer "Sales Orders", and the file
        // connection is that data source's source number 0.
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportFile(service, QStringLiteral("Regions"), session,
                                                                         dataSource, diagram));
    }
    // The visible entries of the tree's menu, after it was set for node.
    static QStringList menuFor(TChartsDataSourceDesignForm *form, TSourceTreeNode *node)
    {
        // Sets the menu up for the node without showing it, so no modal menu loop has to be ended.
        // A null node stands for the empty space of the tree. The result holds object names, not
        // captions, in menu order, and a visible separator is in it under its own name, such as
        // "N5".
        form->PopupMenuVTreePopup(node);
        QStringList shown;
        for (QAction *entry : form->PopupMenuVTree()->actions())
            if (entry->isVisible())
                shown << entry->objectName();
        return shown;
    }

    // Handle of the data source that newDesigner opens. SetUp points it at "Sales Orders";
    // importRegions replaces it.
    void *dataSource = nullptr;
};

TEST_F(SourceTreeTest, TheDesignOpensInTheBackgroundBehindAPreparingCaption)
{
    // newDesigner is used here because openDesigner would wait until the state under test is over.
    // No events run between this line and the three checks, so the completion of the open cannot
    // have changed the caption or enabled the tree yet.
    TChartsDataSourceDesignForm *form = newDesigner();
    EXPECT_TRUE(form->IsPreparing());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Preparing - Sales Orders"));
    EXPECT_FALSE(form->SourceTree()->isEnabled());

    ASSERT_TRUE(waitUntil([&] { return !form->IsPreparing() && sampleServer(form); }));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sales Orders"));
    // The first preview fetch follows at once and keeps the tree disabled
    // while it runs; a slow machine may still be in it.
    EXPECT_TRUE(waitUntil([&] { return form->SourceTree()->isEnabled(); }));
    TSourceTreeNode *server = sampleServer(form);
    EXPECT_EQ(server->Data.ItemType, itServer);
    // A connection node is its own server: CCServer and CCObject hold the same handle. Nodes
    // further down keep their connection's handle in CCServer and their own in CCObject.
    EXPECT_EQ(server->Data.CCServer, server->Data.CCObject);
    EXPECT_FALSE(server->Data.FetchedChild);
    EXPECT_TRUE(static_cast<TSourceTreeNode *>(server->parent())->isExpanded());
    // Sections that list nothing are not shown.
    for (TSourceTreeNode *section :
         {form->ProjectSectionNode(), form->DanglingSectionNode(), form->WorkspaceSectionNode()}) {
        // A section without entries has a null pointer here, so the count is checked only for the
        // sections that exist.
        if (section) {
            EXPECT_GT(section->childCount(), 0);
        }
    }
}

TEST_F(SourceTreeTest, ADesignerClosedWhilePreparingGetsNoCall)
{
    QPointer<TChartsDataSourceDesignForm> form = newDesigner();
    // Deletes the window right after its open job was started, with no events run in between, so
    // the completion is still to come when the window is gone.
    delete form.data();
    // The open job and its completion run to their end without the window.
    threads->WaitThreadsTerminate();
    // Runs what the finished job queued. This is the moment the test is about: a completion that
    // still called the deleted window would do so here.
    QApplication::processEvents();
    EXPECT_TRUE(form.isNull());
    // A designer opened afterwards still completes.
    TChartsDataSourceDesignForm *other = openDesigner();
    EXPECT_FALSE(other->IsPreparing());
}

TEST_F(SourceTreeTest, LevelsLoadOnDemandWithTheQueryItemFirst)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    TSourceTreeNode *server = sampleServer(form);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->childCount(), 0); // nothing below a connection before it opens

    TSourceTreeNode *schema = openSchema(form);
    ASSERT_NE(schema, nullptr);
    EXPECT_TRUE(server->isExpanded());
    // The handles link the levels: the schema names the connection's handle as its server and its
    // own handle as its schema. The tables below carry that same schema handle, which is checked
    // in the loop.
    EXPECT_EQ(schema->Data.CCServer, server->Data.CCObject);
    EXPECT_EQ(schema->Data.CCSchema, schema->Data.CCObject);
    EXPECT_EQ(schema->Data.ImageIndex, 139); // SQLite schemas open with the database picture

    const QList<TSourceTreeNode *> items = childrenOf(schema);
    // The smallest list the checks below can work with: the query item, "orders" and "customers".
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items.first()->Data.ItemType, itQuery);
    EXPECT_EQ(items.first()->Data.Name, QStringLiteral("New Data Source Query"));
    // The query item stands for no object of the core, so its handle is null. Code that collects
    // the objects of a schema has to skip it, as the list built in the refresh test does.
    EXPECT_EQ(items.first()->Data.CCObject, nullptr);
    QStringList tables;
    for (TSourceTreeNode *item : items) {
        EXPECT_NE(item->Data.ItemType, itAggregationPipeline); // MongoDB only
        if (item->Data.ItemType == itTable) {
            tables.append(item->Data.Name);
            EXPECT_EQ(item->Data.CCSchema, schema->Data.CCObject);
            EXPECT_EQ(item->Data.ImageIndex, 455);
        }
    }
    EXPECT_TRUE(tables.contains(QStringLiteral("orders")));
    EXPECT_TRUE(tables.contains(QStringLiteral("customers")));
    // Sorts a copy and compares it with the list as shown. The comparison ignores case, so a table
    // "Zebra" would have to stand after "apple", where an order by character code would put the
    // capital first.
    QStringList sorted = tables;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(tables, sorted);

    // A second expansion of a fetched schema fetches nothing.
    TSourceTreeNode *first = items.at(1);
    // The level is already fetched, so this call must start nothing: the node does not animate
    // right afterwards, and the second child is still the same object at the same address. A
    // second load that rebuilt the level would show in one of the two. Index 1 is used because
    // index 0 is the query item.
    form->ExpandTreeNode(schema);
    EXPECT_FALSE(form->IsNodeAnimating(schema));
    EXPECT_EQ(childrenOf(schema).at(1), first);
}

// A data source built on an imported file lists the file's tables right
// below its connection once the connection opens.
TEST_F(SourceTreeTest, AnImportedFilesTablesStandBelowItsConnection)
{
    // The import has to come before the designer is made, since it changes which data source
    // newDesigner opens.
    ASSERT_NO_FATAL_FAILURE(importRegions());
    // openDesigner would not do here: it waits for the sample connection, which the designer of an
    // imported file need not list.
    TChartsDataSourceDesignForm *form = newDesigner();
    TSourceTreeNode *connection = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        if (form->IsPreparing() || !form->WorkspaceSectionNode())
            return false;
        for (TSourceTreeNode *node : childrenOf(form->WorkspaceSectionNode()))
            if (node->Data.Name == QStringLiteral("regions"))
                connection = node;
        return connection != nullptr;
    }));
    // The connection shows the kind of its file, closed or open, and the
    // file as its hint.
    const auto showsAFile = [](qint32 image) { return image >= 176 && image <= 185; };
    EXPECT_TRUE(showsAFile(connection->Data.ImageIndex)) << connection->Data.ImageIndex;
    EXPECT_EQ(connection->Data.Hints, documents.filePath(QStringLiteral("regions.csv")));
    // A double click on the connection opens it.
    form->show();
    treeclicks::DoubleClickItem(connection);
    // FetchedChild says that the level was loaded, IsNodeAnimating that the loading picture is
    // gone. The image is read next, and while the node animates it could still be a frame of the
    // animation.
    ASSERT_TRUE(waitUntil([&] { return connection->Data.FetchedChild && !form->IsNodeAnimating(connection); }));
    EXPECT_TRUE(showsAFile(connection->Data.ImageIndex)) << connection->Data.ImageIndex;
    const QList<TSourceTreeNode *> children = childrenOf(connection);
    // One child and no more: a file connection has no schema level, and unlike a schema of a
    // database it gets no query item in front of its table.
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children.first()->Data.ItemType, itTable);
    EXPECT_EQ(children.first()->Data.Name, QStringLiteral("regions"));
}

TEST_F(SourceTreeTest, RefreshKeepsListedNodesAndMovesTheSelectionOffADroppedTable)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    TSourceTreeNode *schema = openSchema(form);
    ASSERT_NE(schema, nullptr);
    QList<TSourceTreeNode *> before = childrenOf(schema);
    // Four nodes are needed: the query item at 0, and objects at 1, 2 and 3. Index 2 is the one
    // selected and later dropped, and index 1 is the neighbour that takes over the selection.
    ASSERT_GE(before.size(), 4);

    // Refresh with a table selected refreshes its schema and keeps its nodes.
    TSourceTreeNode *kept = before.at(2);
    form->SourceTree()->setCurrentItem(kept);
    // The selected node is a table, which has no level of its own to fetch. The refresh therefore
    // goes to its schema, and the schema is the node that animates.
    form->RefreshDatabaseItemsInTree();
    EXPECT_TRUE(form->IsNodeAnimating(schema));
    ASSERT_TRUE(waitUntil([&] { return !form->IsNodeAnimating(schema); }));
    // The pointer was taken before the refresh. If it is still live and still the current item,
    // the refresh matched the old nodes with the new list and did not rebuild the level.
    EXPECT_TRUE(TSourceTreeNode::IsLive(kept));
    EXPECT_EQ(form->SourceTree()->currentItem(), kept);

    // The schema's list without the selected table: the table goes and the
    // selection moves to the table before it.
    before = childrenOf(schema);
    TSourceTreeNode *dropped = before.at(2);
    TSourceTreeNode *previous = before.at(1);
    StringObjectList list;
    // Builds the list a refresh would bring if the table had been dropped. The query item has a
    // null handle and is left out, so the sync below has to put it back by itself.
    for (TSourceTreeNode *node : before) {
        if (node != dropped && node->Data.CCObject)
            list.AddObject(node->Data.Name, node->Data.CCObject);
    }
    form->SourceTree()->setCurrentItem(dropped);
    // Hands the list to the sync directly, without a fetch, so the result can be checked on the
    // next line with no waiting.
    form->SyncTreeItemChildNodes(schema, list);
    // After the sync this pointer may refer to a deleted node. It is given to IsLive alone and not
    // read, and the same care is needed with any node kept over a sync.
    EXPECT_FALSE(TSourceTreeNode::IsLive(dropped));
    EXPECT_EQ(form->SourceTree()->currentItem(), previous);
    // Exactly one node fewer, though two were missing from the list: with 8 nodes before, the list
    // holds 6 (no query item, no dropped table), and the schema ends with 7 because the query item
    // is made again.
    EXPECT_EQ(schema->childCount(), before.size() - 1);
    EXPECT_EQ(childrenOf(schema).first()->Data.ItemType, itQuery); // made anew, still first
}

TEST_F(SourceTreeTest, RefreshingTheSectionsKeepsAnOpenedConnectionAndItsExpansion)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    TSourceTreeNode *schema = openSchema(form);
    ASSERT_NE(schema, nullptr);
    TSourceTreeNode *server = sampleServer(form);
    const int children = server->childCount();

    // Loads the list of connections again, not the levels below them. The job runs in a thread and
    // its result is queued, so both the threads and the events are waited for before the tree is
    // read.
    form->RefreshServerNodesInTree();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] { return sampleServer(form) != nullptr; }));
    // The same address shows that the connection's node was kept and not replaced by a new one
    // with the same name. That is why its expansion, its fetched mark and its schema below could
    // survive.
    EXPECT_EQ(sampleServer(form), server);
    EXPECT_TRUE(server->isExpanded());
    EXPECT_TRUE(server->Data.FetchedChild);
    EXPECT_EQ(server->childCount(), children);
    EXPECT_TRUE(TSourceTreeNode::IsLive(schema));
}

// A refresh of the sections, as adding another connection brings, keeps the
// picture of an opened connection, and of a closed one.
TEST_F(SourceTreeTest, ARefreshKeepsTheOpenedOrClosedPictureOfAConnection)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    form->show();
    TSourceTreeNode *server = sampleServer(form);
    treeclicks::DoubleClickItem(server);
    ASSERT_TRUE(waitUntil([&] { return server->Data.FetchedChild && !form->IsNodeAnimating(server); }));
    // The last argument picks the opened or the closed picture of the connection kind. Both are
    // fixed before the refreshes, so that each result is compared with a value the tree had no
    // part in.
    const qint32 opened = ObtainServerImageIndex(ccSQLITE, 0, true);
    const qint32 closed = ObtainServerImageIndex(ccSQLITE, 0, false);
    EXPECT_EQ(server->Data.ImageIndex, opened);
    // Refreshes the sections and waits until the threads and their queued results are done, then
    // reads the picture. Without the wait the old picture would be read and the check would pass
    // before the refresh had touched the node. The lambda keeps using server, which relies on the
    // refresh keeping that node.
    const auto refreshed = [&] {
        form->RefreshServerNodesInTree();
        EXPECT_TRUE(waitUntilIdle());
        return server->Data.ImageIndex;
    };
    EXPECT_EQ(refreshed(), opened);
    // Takes the node back to closed at once, so the picture can be checked without waiting. The
    // refresh that follows must then not bring the opened picture back.
    form->CloseConnection(server->Data.CCServer);
    EXPECT_EQ(server->Data.ImageIndex, closed);
    EXPECT_EQ(refreshed(), closed);
}

// The search box shows its search picture at its left; the add-connection
// strip ends where the tree's vertical scroll bar begins, and takes the
// tree's width again without one.
TEST_F(SourceTreeTest, TheSearchPictureAndTheAddConnectionStripBesideTheScrollBar)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    // The height is chosen low on purpose: the folded connection fits without a scroll bar, and
    // the tables of the opened schema do not. The test asserts both, so a change of row height or
    // of the sample shows up as a failed precondition.
    form->resize(900, 150);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    auto *box = form->findChild<QLineEdit *>(QStringLiteral("edSourceFilter"));
    ASSERT_NE(box, nullptr);
    QAction *picture = box->findChild<QAction *>(QStringLiteral("SearchBoxImage"));
    ASSERT_NE(picture, nullptr) << "no search picture";
    EXPECT_FALSE(picture->icon().isNull());

    QTreeWidget *tree = form->SourceTree();
    auto *button = form->findChild<QWidget *>(QStringLiteral("btAddConnection"));
    ASSERT_NE(button, nullptr);
    QScrollBar *bar = tree->verticalScrollBar();
    // The button's right edge in the tree's own coordinates.
    const auto buttonRight = [&] {
        // The button is not a child of the tree, so its edge is mapped to the form, which holds
        // both, and the tree's own left edge is taken off. With the button ending at 240 in the
        // form and the tree starting at 10, the result is 230.
        return button->mapTo(form, QPoint(button->width(), 0)).x() - tree->mapTo(form, QPoint()).x();
    };
    QApplication::processEvents();
    ASSERT_FALSE(bar->isVisible());
    // Without a scroll bar the button has to reach into the strip where the bar would stand. For a
    // tree 300 wide and a bar 16 wide, its right edge must lie beyond 284.
    EXPECT_GT(buttonRight(), tree->width() - bar->width());
    ASSERT_NE(openSchema(form), nullptr);
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); })) << "the tree fits without a scroll bar";
    const auto barLeft = [&] { return bar->mapTo(tree, QPoint()).x(); };
    // The strip is laid out again after the bar appears, not in the same step, so the condition is
    // waited for and not checked once.
    EXPECT_TRUE(waitUntil([&] { return buttonRight() <= barLeft(); })) << buttonRight() << " " << barLeft();
    // Folding the connection takes its rows out of the view, so the bar goes again and the button
    // must grow back.
    sampleServer(form)->setExpanded(false);
    ASSERT_TRUE(waitUntil([&] { return !bar->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return buttonRight() > tree->width() - bar->width(); }));
}

TEST_F(SourceTreeTest, RevealWalksDownToTheTableOrStopsAtTheDeepestLevelFound)
{
    // A first designer learns the handles a diagram node would give.
    TChartsDataSourceDesignForm *first = openDesigner();
    TSourceTreeNode *schema = openSchema(first);
    ASSERT_NE(schema, nullptr);
    TRevealJoinTreeNodeInfo info;
    // These handles belong to the core, not to the first designer's tree, so the designers opened
    // below find the same connection and schema by them.
    info.ServerHandle = schema->Data.CCServer;
    info.ServerObjectType = Server_SQLITE;
    info.ConnType = ccSQLITE;
    info.SchemaName = QStringLiteral("main");
    info.HolderHandle = schema->Data.CCObject;
    info.ItemType = itTable;

    struct Case {
        const char *table;
        bool found;
    };
    for (const Case c : {Case{"orders", true}, Case{"no_such_table", false}}) {
        SCOPED_TRACE(c.table);
        // Each case in a designer whose tree has not opened the connection,
        // and does not open it by itself once its work is done: a designer
        // opens the levels open in another designer of the workspace, so the
        // earlier designers fold the connection first.
        for (const QPointer<TChartsDataSourceDesignForm> &earlier : forms)
            if (TSourceTreeNode *open = earlier ? sampleServer(earlier) : nullptr)
                open->setExpanded(false);
        TChartsDataSourceDesignForm *form = openDesigner();
        TSourceTreeNode *server = sampleServer(form);
        ASSERT_NE(server, nullptr);
        // The designer may still be about to open the connection by itself. Once nothing runs and
        // the level is still not fetched, whatever is open after the reveal was opened by the
        // reveal.
        ASSERT_TRUE(waitUntilIdle());
        ASSERT_FALSE(server->Data.FetchedChild);
        ASSERT_FALSE(form->IsNodeAnimating(server));
        info.Name = QString::fromLatin1(c.table);
        form->RevealInSourceTree(info);
        // NeedReveal is cleared both when the object is found and when the walk can go no further,
        // so one wait serves both cases. What the walk reached is read from the selection
        // afterwards.
        ASSERT_TRUE(waitUntil([&] { return !form->RevealNodeInfo().NeedReveal; }));
        auto *selected = static_cast<TSourceTreeNode *>(form->SourceTree()->currentItem());
        ASSERT_NE(selected, nullptr);
        if (c.found) {
            EXPECT_EQ(selected->Data.Name, QStringLiteral("orders"));
            EXPECT_EQ(selected->Data.ItemType, itTable);
        } else {
            // For "no_such_table" the walk opens the connection, goes to "main", finds no such
            // child and stops there. The schema is then selected, recognised by the handle that
            // was given as the holder.
            EXPECT_EQ(selected->Data.ItemType, itSchema);
            EXPECT_EQ(selected->Data.CCObject, info.HolderHandle);
        }
    }

    // A connection without a node resets the request and selects nothing new.
    TChartsDataSourceDesignForm *form = openDesigner();
    QTreeWidgetItem *current = form->SourceTree()->currentItem();
    TRevealJoinTreeNodeInfo missing = info;
    // The address of a local variable, so it cannot be the handle of a connection the core holds.
    // It is there to be compared and found nowhere.
    missing.ServerHandle = &missing;
    form->RevealInSourceTree(missing);
    // Checked at once, with no wait: a connection that is not in the tree gives nothing to load,
    // so the request has to be reset within the call. The previous selection stays.
    EXPECT_FALSE(form->RevealNodeInfo().NeedReveal);
    EXPECT_EQ(form->SourceTree()->currentItem(), current);
}

TEST_F(SourceTreeTest, TheSampleViewsListWithTheirNamesAndTheViewPicture)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    TSourceTreeNode *schema = openSchema(form);
    ASSERT_NE(schema, nullptr);
    QStringList views;
    for (TSourceTreeNode *item : childrenOf(schema)) {
        if (item->Data.ItemType != itView)
            continue;
        views.append(item->Data.Name);
        EXPECT_EQ(item->Data.ImageIndex, 503) << item->Data.Name.toStdString();
        EXPECT_NE(item->Data.CCObject, nullptr);
    }
    // Compares the whole list in its order, so a view that is missing, doubled, unexpected or out
    // of place fails the test as well.
    EXPECT_EQ(views, (QStringList{QStringLiteral("monthly_sales"), QStringLiteral("order_totals")}));
}

// A table's hint is its information lines: the database that holds it,
// whether it has indexes and triggers, and its first page, which the
// tables were given in the order they were made.
TEST_F(SourceTreeTest, ATablesHintShowsItsDatabaseIndexesTriggersAndRootPage)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    TSourceTreeNode *schema = openSchema(form);
    ASSERT_NE(schema, nullptr);
    struct Case {
        const char *table, *hasIndexes, *hasTriggers;
    };
    // The rows stand in the order in which the sample makes its tables. The root page check
    // depends on it, as each table must have a higher page than the one before; sorting these rows
    // by name would break that check.
    const Case cases[] = {{"customers", "No", "No"},
                          {"products", "Yes", "No"}, // its UNIQUE name
                          {"orders", "Yes", "Yes"},
                          {"order_lines", "Yes", "No"}};
    int previousRootPage = 1; // page 1 is the schema's own
    for (const Case &c : cases) {
        TSourceTreeNode *table = nullptr;
        for (TSourceTreeNode *child : childrenOf(schema))
            if (child->Data.ItemType == itTable && child->Data.Name == QLatin1String(c.table))
                table = child;
        ASSERT_NE(table, nullptr) << c.table;
        // The hint is split into lines so that contains() compares whole lines. "Has Indexes: No"
        // then has to be a line of its own and is not found inside a longer text.
        const QStringList lines = table->data(0, Qt::ToolTipRole).toString().split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(QStringLiteral("Database: main"))) << lines.join(" | ").toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Has Indexes: ") + QLatin1String(c.hasIndexes)))
            << c.table << ": " << lines.join(" | ").toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Has Triggers: ") + QLatin1String(c.hasTriggers)))
            << c.table << ": " << lines.join(" | ").toStdString();
        const QStringList rootPage = lines.filter(QStringLiteral("Root Page: "));
        ASSERT_EQ(rootPage.size(), 1) << c.table;
        bool number = false;
        // "Root Page: " is 11 characters long, so mid(11) leaves the number: "Root Page: 5" gives
        // 5. For text that is no number toInt returns 0 and sets number to false, and the check
        // below fails.
        const int page = rootPage.first().mid(11).toInt(&number);
        EXPECT_TRUE(number && page > previousRootPage) << c.table << ": " << rootPage.first().toStdString();
        previousRootPage = page;
    }
    // A schema has no such lines.
    EXPECT_FALSE(schema->data(0, Qt::ToolTipRole).toString().contains(QStringLiteral("Root Page")));
}

TEST(SourceNodeOrder, ConnectionsBySystemThenNameOthersByLevel)
{
    // Fills just the three fields the cases differ in: the type of the node, the connection's
    // system and the name. The other fields keep their defaults.
    const auto node = [](TItemType type, TCCConnType connType, const char *name) {
        TVTItemNodeObjectEx data;
        data.ItemType = type;
        data.ConnType = connType;
        data.Name = QString::fromLatin1(name);
        return data;
    };
    struct Case {
        const char *what;
        TVTItemNodeObjectEx before, after;
    };
    // The names are chosen to point the other way wherever another rule has to win. "zeta" comes
    // before "alpha" because MySQL stands before PostgreSQL, and a table "z" before a view "a"
    // because tables come first. In the first case a plain text comparison would put "db10" before
    // "db2"; natural order compares 2 with 10.
    const Case cases[] = {
        {"natural order of names", node(itServer, ccMYSQL, "db2"), node(itServer, ccMYSQL, "db10")},
        {"system before name", node(itServer, ccMYSQL, "zeta"), node(itServer, ccPGSQL, "alpha")},
        {"query item before tables", node(itQuery, ccSQLITE, "New Data Source Query"), node(itTable, ccSQLITE, "a")},
        {"tables before views", node(itTable, ccSQLITE, "z"), node(itView, ccSQLITE, "a")},
        {"project before not-found section", node(itProjectSection, ccUnknown, "Z"),
         node(itDanglingSection, ccUnknown, "A")},
        {"not-found before workspace section", node(itDanglingSection, ccUnknown, "Z"),
         node(itWorkspaceSection, ccUnknown, "A")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each pair is compared both ways round. A comparison that gave the same sign for both
        // would still pass one half, and a sort built on it would have no defined order.
        EXPECT_LT(CompareSourceNodes(c.before, c.after), 0);
        EXPECT_GT(CompareSourceNodes(c.after, c.before), 0);
    }
    EXPECT_EQ(CompareSourceNodes(node(itTable, ccSQLITE, "a"), node(itTable, ccSQLITE, "a")), 0);
}

// ---- Closing connections, dragging and the designer's notifications

TEST_F(SourceTreeTest, ClosingAConnectionTakesOnlyAFetchedNodeBackToClosed)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    TSourceTreeNode *server = sampleServer(form);
    ASSERT_NE(server, nullptr);
    // The connection's own closed picture: the node may already show it
    // opened, when an earlier designer of the run left it open in the core.
    auto *connection = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(server->Data.CCObject, true));
    ASSERT_NE(connection, nullptr);
    const qint32 closedImage = connection->ImageIndexClosed();
    // If the two pictures were the same, the check of the closed picture further down would say
    // nothing, so the test stops here.
    ASSERT_NE(closedImage, connection->ImageIndexOpened());

    // Never opened: nothing changes.
    form->CloseConnection(server->Data.CCObject);
    EXPECT_FALSE(server->Data.FetchedChild);
    EXPECT_EQ(server->childCount(), 0);

    TSourceTreeNode *schema = openSchema(form);
    ASSERT_NE(schema, nullptr);
    ASSERT_GT(server->childCount(), 0);
    // Closing works at once and needs no wait: the mark is reset and the nodes below the
    // connection are deleted. The schema pointer taken above is dead from here on and is given to
    // IsLive alone.
    form->CloseConnection(server->Data.CCObject);
    EXPECT_FALSE(server->Data.FetchedChild);
    EXPECT_EQ(server->childCount(), 0);
    EXPECT_FALSE(TSourceTreeNode::IsLive(schema));
    EXPECT_EQ(server->Data.ImageIndex, closedImage);
    // Closed again, it opens again.
    EXPECT_NE(openSchema(form), nullptr);
}

// Editing the project's connection closes it first; once the edit is
// cancelled the connection opens again as it was.
TEST_F(SourceTreeTest, AConnectionClosedForACancelledEditOpensAgain)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    TSourceTreeNode *server = sampleServer(form);
    ASSERT_NE(openSchema(form), nullptr);
    ASSERT_TRUE(server->Data.FetchedChild);
    // "Close & Edit" is answered at once; the manager and the editor it
    // opens are cancelled as a user cancels them.
    SetModalDialogHook([](QDialog &) { return int(mrOk); });
    // Set once the editor was seen. It tells the timer that the manager may now be closed: before
    // that the active manager is merely on its way to opening the editor.
    bool edited = false;
    QTimer closer;
    // EditConnection returns only when its modal windows are closed, so the cancelling has to come
    // from a timer that fires inside their event loops. A tick that finds the editor cancels it; a
    // later tick, with the manager active again, closes the manager. Ticks that find neither do
    // nothing.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *editor = qobject_cast<TConnectionForm *>(modal)) {
            edited = true;
            editor->btCancel->click();
        } else if (auto *manager = qobject_cast<TManageConnectionsForm *>(modal)) {
            if (edited)
                manager->close();
        }
    });
    closer.start(50);
    form->SourceTree()->setCurrentItem(server);
    form->EditConnection();
    closer.stop();
    // The answering hook is taken out again as soon as the edit is over, so that it does not
    // answer dialogs shown later with mrOk.
    SetModalDialogHook({});
    EXPECT_TRUE(edited);
    EXPECT_TRUE(waitUntil([&] { return server->Data.FetchedChild && !form->IsNodeAnimating(server); }))
        << "the connection stayed closed";
}

TEST_F(SourceTreeTest, ATableDraggedFromTheTreeCarriesItsHandle)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    TSourceTreeNode *schema = openSchema(form);
    ASSERT_NE(schema, nullptr);
    TSourceTreeNode *table = nullptr;
    // The check for a null table keeps the first table found. Which one it is does not matter,
    // since the handle is compared with that same node's.
    for (TSourceTreeNode *child : childrenOf(schema))
        if (child->Data.ItemType == itTable && !table)
            table = child;
    ASSERT_NE(table, nullptr);
    // mimeData is protected in QTreeWidget, so the test needs the tree's own class to call it.
    auto *tree = static_cast<TSourceTreeWidget *>(form->SourceTree());
    // The caller owns the data that mimeData returns; outside a real drag nobody else would delete
    // it.
    std::unique_ptr<QMimeData> data(tree->mimeData({table}));
    EXPECT_EQ(SourceObjectsFromMimeData(data.get()), QList<void *>{table->Data.CCObject});
    // A schema cannot be dragged, and the tree says so with a null pointer, which Qt takes as
    // nothing to drag. There is no object to free in this case.
    EXPECT_EQ(tree->mimeData({schema}), nullptr);
}

TEST_F(SourceTreeTest, GeneralNotificationsReachTheDesignerUntilItUnsubscribes)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    // Posts the notification the way the core does, with the subject and a pointer to the state.
    // The subject decides whom it concerns, the state whether the bar is shown or taken away.
    const auto postCompatibleState = [&](void *subject, quint32 state) {
        center->postNotification(QStringLiteral("ChartsDataSourceCompatibleStateChanged"), subject, &state);
    };
    EXPECT_FALSE(form->IsNotificationBarCompatibleShown());
    postCompatibleState(dataSource, JsonForwardCompatibleStatePartiallyIncompatible);
    EXPECT_TRUE(waitUntil([&] { return form->IsNotificationBarCompatibleShown(); }));
    postCompatibleState(dataSource, JsonForwardCompatibleStateCompatible);
    EXPECT_TRUE(waitUntil([&] { return !form->IsNotificationBarCompatibleShown(); }));

    // A notification about another subject is not the designer's.
    postCompatibleState(workspace->ChartsHandle(), JsonForwardCompatibleStatePartiallyIncompatible);
    // To show that something did not happen, the test cannot wait for it. It lets the running
    // threads end and then runs their queued calls; a notification that was going to reach the
    // designer has reached it by then.
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    EXPECT_FALSE(form->IsNotificationBarCompatibleShown());

    // A name change of another kind of object does not retitle the window;
    // renaming the data source does, through the core library's own
    // notification to the data source's observers.
    struct {
        // The record that goes with a name change: the object, the kind of object, and a filler
        // field. Here the object is the designer's own data source and just the kind is different,
        // so the kind alone must keep the title from changing.
        void *object;
        qint32 kind;
        qint32 pad;
    } nameRecord{dataSource, 1, 0};
    center->postNotification(QStringLiteral("ChartsObjectNameChanged"), dataSource, &nameRecord);
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sales Orders"));
    // The data source is renamed in the core, with no notification posted by the test. A new title
    // therefore shows that the designer observes the data source itself.
    ASSERT_TRUE(facade.chartsWorkspaceFormSetDataSourceName(service, dataSource, QStringLiteral("Orders 2")));
    EXPECT_TRUE(waitUntil([&] { return form->windowTitle() == QStringLiteral("Orders 2"); }));

    // The next post has the same subject and state as the first one, which did bring up the bar.
    // If no bar comes now, it is because the designer no longer observes.
    form->RemoveNotificationObservers();
    postCompatibleState(dataSource, JsonForwardCompatibleStatePartiallyIncompatible);
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    EXPECT_FALSE(form->IsNotificationBarCompatibleShown());
}

TEST_F(SourceTreeTest, AModeChangeShowsTheRefreshErrorBarOnlyWithAnError)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    int liveStatusUpdates = 0;
    // Takes the place of the live status update and counts the calls. The mode change has to ask
    // for it with takeFocus set.
    form->Hooks.UpdateLiveStatusDisplay = [&](bool takeFocus) {
        EXPECT_TRUE(takeFocus);
        ++liveStatusUpdates;
    };
    // This notification carries no data. The designer has to look at the data source itself to
    // learn whether there is an error to show.
    center->postNotification(QStringLiteral("ChartsDataSourceModeChanged"), dataSource, nullptr);
    EXPECT_TRUE(waitUntil([&] { return liveStatusUpdates == 1; }));
    // The sample data source ran without error: no bar.
    EXPECT_FALSE(form->IsNotificationBarErrorShown());
}

// --- Preview Data ---------------------------------------------------------------------------

TEST_F(SourceTreeTest, PreviewDataShowsATablesRowsWithoutItsRowIdAndOpensNothingForASchema)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    TSourceTreeNode *schema = openSchema(form);
    ASSERT_NE(schema, nullptr);
    TSourceTreeNode *customers = nullptr;
    for (TSourceTreeNode *child : childrenOf(schema))
        if (child->Data.ItemType == itTable && child->Data.Name == QStringLiteral("customers"))
            customers = child;
    ASSERT_NE(customers, nullptr);

    // A schema is no previewable object: no window opens (a modal one would
    // never return here).
    TChartsDataSourcePreviewDataForm::PreviewSourceNode(form, schema);
    TChartsDataSourcePreviewDataForm::PreviewSourceNode(form, nullptr);

    QPointer<TChartsDataSourcePreviewDataForm> preview = TBaseForm::Create<TChartsDataSourcePreviewDataForm>(form);
    preview->PrepareShowLibKor(schema->Data.ConnType, customers->Data.CCObject, schema->Data.CCObject,
                               customers->Data);
    // Checked before events run again, while the first page cannot have been reported yet. The
    // caption changes from "Loading -- customers" to one that ends in the kind of the object.
    EXPECT_TRUE(preview->windowTitle().startsWith(QStringLiteral("Loading -- customers")))
        << preview->windowTitle().toStdString();
    preview->show();
    // close() returns whether the window did close. During the read it has to be refused, and the
    // window goes on to show its page.
    EXPECT_FALSE(preview->close()) << "no closing while the first page is fetched";
    ASSERT_TRUE(waitUntil([&] { return preview->Frame()->CCDatasetForDisplay() && !preview->ThreadOpened(); }));
    EXPECT_TRUE(preview->windowTitle().endsWith(QStringLiteral(" - Table"))) << preview->windowTitle().toStdString();
    EXPECT_TRUE(preview->Frame()->CCDatasetForDisplay()->ReadOnly());
    EXPECT_GT(preview->Frame()->CCDatasetForDisplay()->RecordCount(), 0);
    TZelmoraGrid *grid = preview->Frame()->NGrid;
    // Guards the loop below: its checks run only for a ROWID column, so without this flag a page
    // that had no such column would pass unnoticed. The column is part of the data and is merely
    // not shown.
    bool rowIdSeen = false;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->Column(i)->FieldName.toUpper() == QLatin1String("ROWID")) {
            rowIdSeen = true;
            EXPECT_FALSE(grid->Column(i)->Visible);
            // Columns are counted from 0 in Column() and from the indicator column in ColWidths().
            // With an indicator offset of 1, Column(0) has its width in ColWidths(1). Leaving the
            // offset out would check the neighbour's width.
            EXPECT_EQ(grid->ColWidths(i + grid->IndicatorOffset()), 0);
        }
    EXPECT_TRUE(rowIdSeen);

    // The header menu shows the viewer's column list, where unticking hides
    // a column; the table's ROWID is not offered.
    QMenu *header = qobject_cast<QMenu *>(grid->HeaderPopupMenu);
    ASSERT_NE(header, nullptr);
    // The menu is filled when it is about to show. Emitting the signal builds it without opening
    // it, and its entries can then be found by their object names.
    emit header->aboutToShow();
    QAction *columns = header->findChild<QAction *>(QStringLiteral("miShowHideColumns"));
    ASSERT_NE(columns, nullptr);
    columns->trigger();
    TDataEditFrame *viewer = preview->Frame();
    ASSERT_TRUE(viewer->ShowColumnsChecklist());
    ASSERT_GT(viewer->clColumns->count(), 1);
    for (int i = 0; i < viewer->clColumns->count(); ++i)
        EXPECT_NE(viewer->clColumns->item(i)->text().toUpper(), QStringLiteral("ROWID"));
    // The second entry is taken, which the count checked above makes sure is there. Unticking it
    // hides the column at once, both by its Visible flag and by a width of 0.
    QListWidgetItem *second = viewer->clColumns->item(1);
    second->setCheckState(Qt::Unchecked);
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->Column(i)->FieldName == second->text()) {
            EXPECT_FALSE(grid->Column(i)->Visible);
            EXPECT_EQ(grid->ColWidths(i + grid->IndicatorOffset()), 0);
        }
    // Another fetch of the page keeps the choice.
    const QString hidden = second->text();
    preview->FirstPage();
    // The wait looks at the thread alone: the dataset is already there from the first page, so its
    // presence would say nothing about the second fetch.
    ASSERT_TRUE(waitUntil([&] { return !preview->ThreadOpened(); }));
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->Column(i)->FieldName == hidden) {
            EXPECT_FALSE(grid->Column(i)->Visible) << "after the fetch";
            EXPECT_EQ(grid->ColWidths(i + grid->IndicatorOffset()), 0);
        }
    ASSERT_GT(viewer->clColumns->count(), 1);
    // The list is read again from the viewer and not through the item pointer taken before the
    // fetch, as the fetch may have filled the list anew.
    EXPECT_EQ(viewer->clColumns->item(1)->checkState(), Qt::Unchecked);
    emit header->aboutToShow();
    // The same entry opens and closes the list: it was opened with the first trigger, so this one
    // must close it.
    header->findChild<QAction *>(QStringLiteral("miShowHideColumns"))->trigger();
    EXPECT_FALSE(viewer->ShowColumnsChecklist());

    // Record by record in the record view.
    preview->Frame()->SetViewMode(vmForm);
    TCCDataset *rows = preview->Frame()->CCDatasetForDisplay();
    // Puts the cursor on record 1, so that the step to the next record has a known result of 2.
    // The later jump to the end is compared with the record count.
    rows->First();
    preview->Frame()->NextRecordClick();
    EXPECT_TRUE(waitUntil([&] { return rows->RecNo() == 2; }));
    preview->Frame()->LastRecordClick();
    EXPECT_TRUE(waitUntil([&] { return rows->RecNo() == rows->RecordCount(); }));
    preview->close();
    // The preview was closed but not necessarily deleted. If it is already gone, the QPointer is
    // null and the delete does nothing.
    delete preview.data();
}

// The button at the right end of the row under the mouse, shown only on
// previewable objects; a click on it opens that object's preview.
TEST_F(SourceTreeTest, ThePreviewButtonOfATableRowOpensItsPreview)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    form->resize(1200, 800);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    TSourceTreeNode *schema = openSchema(form);
    ASSERT_NE(schema, nullptr);
    TSourceTreeNode *customers = nullptr;
    TSourceTreeNode *query = nullptr;
    for (TSourceTreeNode *child : childrenOf(schema)) {
        if (child->Data.ItemType == itTable && child->Data.Name == QStringLiteral("customers"))
            customers = child;
        if (child->Data.ItemType == itQuery)
            query = child;
    }
    ASSERT_NE(customers, nullptr);
    ASSERT_NE(query, nullptr);
    auto *tree = qobject_cast<TVirtualStringTree *>(form->SourceTree());
    ASSERT_NE(tree, nullptr);

    // Only the row under the mouse shows it, and only for an object.
    for (TSourceTreeNode *node : {schema, query, customers}) {
        // The rectangle of an item outside the view is of no use for a mouse position, so the row
        // is scrolled into view first. The order of the nodes matters too: customers comes last,
        // so its button is still there after the loop.
        tree->scrollToItem(node);
        const QPoint at = tree->visualItemRect(node).center();
        // A made-up move sent straight to the viewport puts the hover on the row without depending
        // on the real pointer. The global position is worked out from the same point so that the
        // two agree.
        QMouseEvent move(QEvent::MouseMove, at, tree->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        // The expectation is turned round: the rectangle has to be empty for the schema and the
        // query item, and not empty for customers.
        EXPECT_EQ(tree->CustomButtonRect(node, 0).isEmpty(), node != customers) << node->Data.Name.toStdString();
    }
    const QRect button = tree->CustomButtonRect(customers, 0);
    ASSERT_FALSE(button.isEmpty());

    QString shownTitle;
    QTimer closer;
    // The click further down opens a modal window and returns only when that window has closed.
    // The timer fires inside its event loop, waits until the page is there, notes the title and
    // closes it. Closing earlier would be refused, because the first read would still run.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *preview = qobject_cast<TChartsDataSourcePreviewDataForm *>(QApplication::activeModalWidget());
        if (preview && preview->Frame()->CCDatasetForDisplay() && !preview->ThreadOpened()) {
            shownTitle = preview->windowTitle();
            preview->close();
        }
    });
    closer.start(50);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
    EXPECT_TRUE(waitUntil([&] { return !shownTitle.isEmpty(); }));
    closer.stop();
    EXPECT_TRUE(shownTitle.startsWith(QStringLiteral("customers @main"))) << shownTitle.toStdString();
}

// Ctrl+F in the tree goes to its search box, where the typed text filters
// the tree; with Alt it does nothing.
TEST_F(SourceTreeTest, CtrlFInTheTreeGoesToItsSearchBox)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    form->resize(1200, 800);
    form->show();
    form->activateWindow();
    // Key and focus checks need an active window: without one, setFocus would not give the tree
    // the focus and hasFocus would stay false.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    TSourceTreeNode *schema = openSchema(form);
    ASSERT_NE(schema, nullptr);
    auto *search = form->findChild<QLineEdit *>(QStringLiteral("edSourceFilter"));
    ASSERT_NE(search, nullptr);
    QTreeWidget *tree = form->SourceTree();
    tree->setFocus();
    ASSERT_TRUE(tree->hasFocus());
    // Ctrl+Alt+F is tried first, while the focus is still in the tree. After the accepted Ctrl+F
    // it would be in the search box, and this press would prove nothing.
    QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(tree->hasFocus());
    QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(search->hasFocus());
    // The text matches "order_lines" but neither "orders" nor "customers", so it needs the part
    // after the underscore to be used as well.
    QTest::keyClicks(search, QStringLiteral("order_l"));
    TSourceTreeNode *customers = nullptr;
    TSourceTreeNode *orderLines = nullptr;
    for (TSourceTreeNode *child : childrenOf(schema)) {
        if (child->Data.Name == QStringLiteral("customers"))
            customers = child;
        if (child->Data.Name == QStringLiteral("order_lines"))
            orderLines = child;
    }
    ASSERT_NE(customers, nullptr);
    ASSERT_NE(orderLines, nullptr);
    EXPECT_TRUE(customers->isHidden());
    EXPECT_FALSE(orderLines->isHidden());
}

TEST_F(SourceTreeTest, PreviewDataSaysHowAFillWithAIEndedAboveTheRows)
{
    QPointer<TChartsDataSourcePreviewDataForm> preview = openCustomersPreview();
    ASSERT_TRUE(preview && !HasFailure());

    // posted says whether the rows were written, ticked how many were chosen. On success the count
    // gives the sentence: 3 gives "3 rows were written", 1 gives "1 row was written". On a refusal
    // the count of 4 is not mentioned, and the error text is shown as it came.
    struct Case {
        bool posted;
        int ticked;
        const char *error;
        const char *said;
        TNotificationBarStyle style;
    };
    for (const Case &c : {Case{true, 3, "", "3 rows were written", nbsReady},
                          Case{true, 1, "", "1 row was written", nbsReady},
                          Case{false, 4, "Row 3 could not be written: value too long. No row was written.",
                               "Row 3 could not be written: value too long. No row was written.", nbsError}}) {
        SCOPED_TRACE(c.said);
        preview->ShowAIFillResult(c.posted, c.ticked, QString::fromLatin1(c.error));
        TNotificationBar *bar = preview->FillResultBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->window(), preview.data());
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->Message(), QString::fromLatin1(c.said));
        EXPECT_EQ(bar->GetStyle(), c.style);
        // Above the rows, not over them.
        EXPECT_LE(bar->geometry().bottom(), preview->Frame()->geometry().top());
    }
    EXPECT_TRUE(preview->FillResultBar()->ShowCopyButton()); // the refusal can be copied
    // Dismissed, it goes; the rows take the room again.
    preview->FillResultBar()->DismissButton()->click();
    EXPECT_FALSE(preview->FillResultBar()->isVisible());
    preview->close();
    delete preview.data();
}

TEST_F(SourceTreeTest, PreviewDataFillWithAIFollowsTheGridSelectionWhileOpen)
{
    QPointer<TChartsDataSourcePreviewDataForm> preview = openCustomersPreview();
    ASSERT_TRUE(preview && !HasFailure());
    // The first selection below reaches down to row 4, so the table needs at least four rows on
    // its page.
    ASSERT_GE(preview->Frame()->CCDatasetForDisplay()->RecordCount(), 4);

    emit preview->GridMenu()->aboutToShow();
    QAction *fill = preview->GridMenu()->findChild<QAction *>(QStringLiteral("miFillWithAI"));
    ASSERT_NE(fill, nullptr);
    ASSERT_TRUE(fill->isEnabled());
    fill->trigger();
    auto *manager = preview->findChild<TAIAssistantQueryManagerForm *>();
    ASSERT_NE(manager, nullptr);
    // The manager's query design is there only some time after the window opened, so it is waited
    // for before it is cast and used.
    ASSERT_TRUE(waitUntil([&] { return manager->QueryDesign() != nullptr; }));
    auto *request = qobject_cast<TAIAssistantQueryDesignForm_TableView *>(manager->QueryDesign());
    ASSERT_NE(request, nullptr);
    request->SetRecordsType(artSelection);

    // Each new selection in the grid, made while the window is open.
    TZelmoraGrid *grid = preview->Frame()->NGrid;
    // The cells are given as column, row, column, row. {1, 2, 2, 4} therefore covers rows 2 to 4
    // and reads "2-4"; {2, 3, 2, 3} is the single cell in row 3 and reads "3"; {1, 1, 3, 2} reads
    // "1-2". The columns do not show in the text.
    struct Case {
        TSelectedCellsCoordinate cells;
        const char *rows;
    };
    for (const Case &c : {Case{{1, 2, 2, 4}, "2-4"}, Case{{2, 3, 2, 3}, "3"}, Case{{1, 1, 3, 2}, "1-2"}}) {
        SCOPED_TRACE(c.rows);
        grid->SelectedCellsCoordinate = c.cells;
        // Setting the coordinates alone is not what a user does: the request follows the selection
        // when the mouse button is let go. The release is therefore sent to the grid's viewport.
        // Its position does not matter to the expected rows.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), grid->viewport()->mapToGlobal(QPointF(5, 5)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &release);
        EXPECT_EQ(request->edCustom->text(), QString::fromLatin1(c.rows));
    }
    manager->close();
    preview->close();
    delete preview.data();
}

TEST_F(SourceTreeTest, PreviewDataPagesByTheRowsPerPageOfTheOptions)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    TSourceTreeNode *schema = openSchema(form);
    ASSERT_NE(schema, nullptr);
    TSourceTreeNode *customers = nullptr;
    for (TSourceTreeNode *child : childrenOf(schema))
        if (child->Data.ItemType == itTable && child->Data.Name == QStringLiteral("customers"))
            customers = child;
    ASSERT_NE(customers, nullptr);
    // The options are shared by the whole program, so they are changed just around
    // PrepareShowLibKor and put back before the first ASSERT that could leave the test. The
    // preview has to go by the values it found while it was prepared.
    const qint32 rows = ZelmoraOptions.NoOfRows;
    const bool limited = ZelmoraOptions.LimitRecord;
    ZelmoraOptions.NoOfRows = 3;
    ZelmoraOptions.LimitRecord = true;
    QPointer<TChartsDataSourcePreviewDataForm> preview = TBaseForm::Create<TChartsDataSourcePreviewDataForm>(form);
    preview->PrepareShowLibKor(schema->Data.ConnType, customers->Data.CCObject, schema->Data.CCObject,
                               customers->Data);
    ZelmoraOptions.NoOfRows = rows;
    ZelmoraOptions.LimitRecord = limited;
    preview->show();
    ASSERT_TRUE(waitUntil([&] { return preview->Frame()->CCDatasetForDisplay() && !preview->ThreadOpened(); }));
    TDataEditFrame *viewer = preview->Frame();
    EXPECT_EQ(viewer->CCDatasetForDisplay()->RecordCount(), 3);
    // The viewer asks its owner for the paging through these callbacks. They must answer with 3,
    // although the options have their old values again by now.
    EXPECT_EQ(viewer->OnGetPagingLimit(viewer), 3);
    EXPECT_TRUE(viewer->OnGetPagingUseLimit(viewer));
    EXPECT_EQ(viewer->OnGetPagingPage(viewer), 1);

    // The next page is the viewer's second, and the answers follow it.
    preview->NextPage();
    ASSERT_TRUE(waitUntil([&] { return !preview->ThreadOpened(); }));
    EXPECT_EQ(viewer->OnGetPagingPage(viewer), 2);
    // The second page has 3 rows again, taken from the next customers, which shows that the limit
    // holds beyond the first fetch.
    EXPECT_EQ(viewer->CCDatasetForDisplay()->RecordCount(), 3);
    preview->close();
    delete preview.data();
}

// A first opening, with no placement stored, stands in the middle of the
// screen, not over the designer; the window shows the picture of its
// object's kind.
TEST_F(SourceTreeTest, PreviewDataOpensInTheMiddleOfTheScreenWithThePictureOfItsKind)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    const QRect screen = form->screen()->availableGeometry();
    // Far from the screen's middle, so that the two middles differ.
    form->setGeometry(screen.left(), screen.top(), screen.width() / 2, screen.height() / 2);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    TSourceTreeNode *schema = openSchema(form);
    ASSERT_NE(schema, nullptr);
    const struct {
        const char *name;
        TItemType type;
        const char *icon;
    } cases[] = {{"customers", itTable, "ZICON_TABLE"}, {"order_totals", itView, "ZICON_VIEW"}};
    QList<QImage> icons;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TSourceTreeNode *node = nullptr;
        for (TSourceTreeNode *child : childrenOf(schema))
            if (child->Data.Name == QLatin1String(c.name))
                node = child;
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->Data.ItemType, c.type);
        // The placement the first case stored on closing.
        zplatform::SettingsStore::deleteKey(zplatform::SettingsRoot::CurrentUser, TChartsDataSourcePreviewDataForm::PlacementKey());
        // A stored placement would win over the middle of the screen, and the first case stores
        // one when its window closes. This makes sure that the second case starts without it too.
        ASSERT_FALSE(zplatform::SettingsStore::keyExists(zplatform::SettingsRoot::CurrentUser, TChartsDataSourcePreviewDataForm::PlacementKey()));
        QRect shownAt;
        QImage icon;
        QTimer closer;
        // The menu entry opens a modal window, so position and icon are read by a timer inside its
        // loop. It waits until the window is visible and its read is over, since the close would
        // be refused before that.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *preview = qobject_cast<TChartsDataSourcePreviewDataForm *>(QApplication::activeModalWidget());
            if (!preview || !preview->isVisible() || preview->ThreadOpened())
                return;
            shownAt = preview->frameGeometry();
            icon = preview->windowIcon().pixmap(32, 32).toImage();
            preview->close();
        });
        closer.start(50);
        form->SourceTree()->setCurrentItem(node);
        form->PopupMenuVTreePopup(node);
        QAction *entry = nullptr;
        // The entry is triggered from the menu that was set up for the node and not by a direct
        // call, so the test also covers that the menu offers the preview for tables and for views.
        for (QAction *action : form->PopupMenuVTree()->actions())
            if (action->objectName() == QStringLiteral("acPreviewData"))
                entry = action;
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        closer.stop();
        ASSERT_TRUE(shownAt.isValid());
        // Allows for the rounding of the two middles: one pixel off in x and one in y gives a
        // distance of 2. The designer stands in the top left quarter, so a window centred on the
        // designer would be far outside this.
        EXPECT_LE((shownAt.center() - screen.center()).manhattanLength(), 2)
            << shownAt.x() << "," << shownAt.y() << " on " << screen.width() << "x" << screen.height();
        const QImage expected = ResourceIcon(QString::fromLatin1(c.icon)).pixmap(32, 32).toImage();
        ASSERT_FALSE(expected.isNull());
        // QImage compares images of different formats as different, even if they look the same, so
        // both are brought to one format first.
        EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
        icons << icon;
    }
    EXPECT_NE(icons.value(0), icons.value(1)) << "a table and a view look different";
}

// Ctrl+F opens the find bar also with Shift, never with Alt; F3 finds the
// next match forward whatever the modifiers.
TEST_F(SourceTreeTest, PreviewDataKeysOpenTheFindBarAndF3GoesForwardUnderAnyModifiers)
{
    QPointer<TChartsDataSourcePreviewDataForm> preview = openCustomersPreview();
    ASSERT_NE(preview.data(), nullptr);
    QApplication::setActiveWindow(preview);
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    TDataEditFrame *viewer = preview->Frame();
    TZelmoraGrid *grid = viewer->NGrid;
    TCCDataset *rows = viewer->CCDatasetForDisplay();
    // A text that stands in many cells: every press below finds a match
    // further down without coming round to the top.
    QHash<QString, int> counts;
    rows->First();
    for (int r = 0; r < rows->RecordCount(); ++r, rows->Next())
        for (int c = 0; c < rows->FieldCount(); ++c)
            if (const QString text = rows->Fields(c)->AsString(); text.size() >= 3 && text.at(0).isLetter())
                ++counts[text];
    QString wanted;
    // Takes the text that stands in the most cells, at least 8 of them. The typed search uses one
    // match and the five F3 presses use five more, six in all, so the search does not run out of
    // matches and start again at the top.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() >= 8 && (wanted.isEmpty() || it.value() > counts.value(wanted)))
            wanted = it.key();
    ASSERT_FALSE(wanted.isEmpty()) << "the sample has no text that stands in eight cells";
    // The counting loop left the cursor at the end of the rows. The search starts from the current
    // cell, so it has to go back to the top.
    rows->First();

    TSearchBar2Frame *bar = viewer->SearchBarFrame();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(bar->isVisible()) << "Ctrl+Alt+F is no find";
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(bar->isVisible()) << "Ctrl+Shift+F opens the find bar";

    TSearchBar2HandlerForDataEdit *handler = viewer->GridSearchHandler();
    int ends = 0;
    // Puts a counting function in place of the handler's event and returns the one that was there.
    // The count goes into the local variable ends, so the old event must be set again before the
    // test leaves, which is done after the loop.
    const TSearchBarEvent frameEvent = CountSearchBarEvents(handler, ends);
    // The position as a pair of record and column. Pairs compare by the first part and then by the
    // second, so a match is further on when it is in a later row, or in the same row further
    // right: (3, 5) is greater than (3, 2), and (4, 1) is greater than (3, 5).
    const auto at = [&] { return std::make_pair(rows->RecNo(), grid->Col()); };
    ASSERT_TRUE(waitUntil([&] { return bar->cbFind->hasFocus(); }));
    QTest::keyClicks(bar->cbFind, wanted);
    ASSERT_TRUE(waitUntil([&] { return ends == 1; }));
    auto last = at();
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier,
                                               Qt::ControlModifier | Qt::ShiftModifier, Qt::AltModifier};
    for (const Qt::KeyboardModifiers modifier : modifiers) {
        SCOPED_TRACE(int(modifier));
        // The key has to reach the grid. After the typing the focus is in the find bar, so the
        // grid gets it back before the press.
        grid->setFocus();
        const int before = ends;
        QTest::keyClick(grid, Qt::Key_F3, modifier);
        // The search ends some time after the key press. Reading the position before the count has
        // gone up by one would give the old cell.
        ASSERT_TRUE(waitUntil([&] { return ends == before + 1; }));
        const auto now = at();
        EXPECT_GT(now, last) << "row " << now.first << " col " << now.second << " after row " << last.first
                             << " col " << last.second;
        last = now;
    }
    handler->OnSearchBarEvent = frameEvent;
    preview->close();
    delete preview.data();
}

// A SQLite table's own column named ROWID in any letter case is hidden as
// the program's row identifier is, in the grid and in the column list; a
// view over it keeps the column.
TEST_F(SourceTreeTest, PreviewDataHidesATablesOwnRowIdColumnButAViewKeepsIt)
{
    sqlite3 *db = nullptr;
    const QString path = documents.filePath(QStringLiteral("Zelmora Plotforge/Zelmora Sample.db"));
    // The test adds its table and view with a connection of its own, before a designer is open,
    // and closes it again. The designer then finds both when it lists the schema.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const char *sql = "CREATE TABLE t2 (a INTEGER, RoWiD INTEGER, b TEXT);"
                      "INSERT INTO t2 VALUES (1, 10, 'x'), (2, 20, 'y');"
                      "CREATE VIEW v2 AS SELECT a, RoWiD, b FROM t2;";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    // Same columns, different result: the table shows "a" and "b", while the view shows "RoWiD"
    // between them. The mixed case makes sure that the name is recognised whatever its letters.
    const struct {
        const char *name;
        QStringList shown;
    } cases[] = {{"t2", {QStringLiteral("a"), QStringLiteral("b")}},
                 {"v2", {QStringLiteral("a"), QStringLiteral("RoWiD"), QStringLiteral("b")}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<TChartsDataSourcePreviewDataForm> preview = openPreviewOf(QString::fromLatin1(c.name));
        ASSERT_NE(preview.data(), nullptr);
        TZelmoraGrid *grid = preview->Frame()->NGrid;
        QStringList shown;
        // A column counts as shown only if it is both marked visible and has a width, since a
        // hidden column is expected to have neither.
        for (int i = 0; i < grid->ColumnCount(); ++i)
            if (grid->Column(i)->Visible && grid->ColWidths(i + grid->IndicatorOffset()) > 0)
                shown << grid->Column(i)->Title.Caption;
        EXPECT_EQ(shown, c.shown);
        // The header menu's column list offers what the grid may show.
        QMenu *header = qobject_cast<QMenu *>(grid->HeaderPopupMenu);
        ASSERT_NE(header, nullptr);
        emit header->aboutToShow();
        header->findChild<QAction *>(QStringLiteral("miShowHideColumns"))->trigger();
        TDataEditFrame *viewer = preview->Frame();
        QStringList offered;
        for (int i = 0; i < viewer->clColumns->count(); ++i)
            offered << viewer->clColumns->item(i)->text();
        // The list must offer as many columns as the grid shows: 2 for the table and 3 for the
        // view. Offering the table's own ROWID there would let the user bring back a column that
        // is meant to stay hidden.
        EXPECT_EQ(offered.size(), c.shown.size()) << offered.join(QLatin1Char(',')).toStdString();
        preview->close();
        delete preview.data();
    }
}

// The designer with the core's error boxes caught.
class SourceTreeErrorsTest : public SourceTreeTest {
protected:
    // Does not call SourceTreeTest::SetUp, because the error function has to be given to the core
    // when it starts. It therefore starts the core, opens the workspace and looks up the data
    // source itself.
    void SetUp() override
    {
        // The captured text is kept outside the fixture, so what an earlier test left there would
        // count as an error of this one.
        datasourcetest::ShownCoreErrors::Clear();
        ASSERT_NO_FATAL_FAILURE(startCore({.settingsFolder = true,
                                           .objectFetcher = true,
                                           .popError = &datasourcetest::ShownCoreErrors::Capture}));
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        dataSource = dataSourceNamed(QStringLiteral("Sales Orders"));
        ASSERT_NE(dataSource, nullptr);
    }
};

// Stop on the fetching card ends the read the user no longer wants: no
// error box tells him of his own stop, and the window can be closed.
TEST_F(SourceTreeErrorsTest, StoppingAPreviewsFetchShowsNoErrorBox)
{
    sqlite3 *db = nullptr;
    const QString path = documents.filePath(QStringLiteral("Zelmora Plotforge/Zelmora Sample.db"));
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // Counting its rows alone takes far longer than the test waits.
    const char *sql = "CREATE VIEW endless AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                      "SELECT x FROM c LIMIT 2000000000;";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    TChartsDataSourceDesignForm *form = openDesigner();
    TSourceTreeNode *schema = openSchema(form);
    ASSERT_NE(schema, nullptr);
    TSourceTreeNode *endless = nullptr;
    for (TSourceTreeNode *child : childrenOf(schema))
        if (child->Data.Name == QStringLiteral("endless"))
            endless = child;
    ASSERT_NE(endless, nullptr);

    bool stopped = false;
    bool closed = false;
    QElapsedTimer waited;
    waited.start();
    QTimer driver;
    // The preview is modal, so the timer plays the user. First it presses Stop, once the button
    // can be used and 300 ms have gone by, so that the read is really under way. When the read has
    // ended it closes the window. After 20 seconds it tries to close it in any case.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto *preview = qobject_cast<TChartsDataSourcePreviewDataForm *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        TFetchingOverlay *overlay = preview->Frame()->FetchingOverlay();
        if (!stopped && overlay && overlay->btFetchingStop->isVisible() && overlay->btFetchingStop->isEnabled() &&
            waited.elapsed() > 300) {
            QTest::mouseClick(overlay->btFetchingStop, Qt::LeftButton);
            stopped = true;
        } else if ((stopped && !preview->ThreadOpened()) || waited.elapsed() > 20000) {
            // Refused while the read runs; the modal loop ends once closed.
            preview->close();
            // Notes the close as done only if no read is running at that moment, since the window
            // refuses to close during one.
            closed = !preview->ThreadOpened();
            // A way out if the first Stop had no effect: from 25 seconds on the button is pressed
            // again with each tick, so that the modal loop can still end and the test can report a
            // failure.
            if (waited.elapsed() > 25000)
                preview->Frame()->FetchingOverlay()->btFetchingStop->click();
        }
    });
    driver.start(50);
    form->SourceTree()->setCurrentItem(endless);
    form->PopupMenuVTreePopup(endless);
    for (QAction *entry : form->PopupMenuVTree()->actions())
        if (entry->objectName() == QStringLiteral("acPreviewData"))
            entry->trigger();
    driver.stop();
    EXPECT_TRUE(stopped) << "the fetching card offered Stop";
    EXPECT_TRUE(closed);
    // Tells the two ways out of the loop apart. Below 20 seconds the window closed because the
    // stop ended the read; above it, the time limit closed it.
    EXPECT_LT(waited.elapsed(), 20000) << "the stop ended the read";
    EXPECT_EQ(datasourcetest::ShownCoreErrors::Text(), "");
}

} // namespace

TEST_F(SourceTreeTest, TheConnectionMenuFollowsTheNodeUnderTheMouse)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    TSourceTreeNode *server = sampleServer(form);
    // The entries expected below are those of a connection in the project's section, so this is
    // made sure of first.
    ASSERT_EQ(server->parent(), form->ProjectSectionNode());
    const QStringList project = menuFor(form, server);
    for (const char *name : {"acEditConnection", "acRemoveConnection", "acSelectAnotherConnection",
                             "miConvertToWorkspaceConnection"}) {
        EXPECT_TRUE(project.contains(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(form->Actions()->Action(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(project.contains(QStringLiteral("acChangeLinkedFilePath")));
    EXPECT_FALSE(project.contains(QStringLiteral("acAddConnection")));
    // The whole menu is compared here: over empty space it has the entry for adding a connection,
    // a separator and Refresh, and nothing else.
    EXPECT_EQ(menuFor(form, nullptr), (QStringList{QStringLiteral("acAddConnection"), QStringLiteral("N5"),
                                                    QStringLiteral("acRefreshTree")}));
}

// Refresh is in every menu of the tree, and on only where the node under
// the mouse has a listed level to fetch again.
TEST_F(SourceTreeTest, RefreshIsOnOnlyOverANodeWithAListedLevel)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    TSourceTreeNode *server = sampleServer(form);
    ASSERT_NE(server, nullptr);
    QTreeWidget *tree = form->SourceTree();
    QAction *refresh = form->Actions()->Action("acRefreshTree");
    // Clicks the way a user does and then reads the shared action. The menu sets it for the node
    // under the mouse, so its state holds until the next right click. A null node clicks on empty
    // space.
    const auto rightClick = [&](QTreeWidgetItem *node) {
        treeclicks::RightClickItem(tree, node);
        return refresh->isVisible() && refresh->isEnabled();
    };
    EXPECT_FALSE(refresh->isEnabled()) << "before any menu opened";
    EXPECT_FALSE(rightClick(server)) << "a connection whose levels are not listed yet";
    EXPECT_FALSE(rightClick(nullptr)) << "empty space";
    TSourceTreeNode *schema = openSchema(form);
    ASSERT_NE(schema, nullptr);
    // openSchema loaded both levels in between, so the same connection that had Refresh off above
    // must now have it on.
    EXPECT_TRUE(rightClick(server)) << "a listed connection";
    EXPECT_TRUE(rightClick(schema)) << "a listed schema";
    ASSERT_GT(schema->childCount(), 0);
    // A node without a level of its own still has Refresh on, because the refresh goes to the
    // schema above it.
    EXPECT_TRUE(rightClick(schema->child(0))) << "a table: its schema";
    EXPECT_FALSE(rightClick(form->ProjectSectionNode())) << "a section";
}

TEST_F(SourceTreeTest, ChangeFilePathRepointsAFileConnectionAndKeepsTheDialogOpenOnARefusal)
{
    ASSERT_NO_FATAL_FAILURE(importRegions());
    // Source number 0 of the data source that importRegions has just made, which is its file
    // connection.
    void *fileServer = facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0);
    ASSERT_NE(fileServer, nullptr);
    TChartsDataSourceDesignForm *form = newDesigner();
    ASSERT_TRUE(waitUntil([&] { return !form->IsPreparing() && form->WorkspaceSectionNode(); }));
    TSourceTreeNode *connection = form->WorkspaceSectionNode()->childCount() > 0
                                      ? static_cast<TSourceTreeNode *>(form->WorkspaceSectionNode()->child(0))
                                      : nullptr;
    ASSERT_NE(connection, nullptr);
    const QStringList fileMenu = menuFor(form, connection);
    EXPECT_TRUE(fileMenu.contains(QStringLiteral("acChangeLinkedFilePath")));
    EXPECT_TRUE(fileMenu.contains(QStringLiteral("acOpenContainingFolder")));
    EXPECT_EQ(form->Actions()->Action("acRemoveConnection")->text(), QStringLiteral("Remove File Connection"));

    auto *dialog = TBaseForm::Create<TChartsDataSourceChangeLinkedFilePathForm>(form);
    dialog->PrepareShow(service, dataSource, fileServer);
    EXPECT_EQ(dialog->edFilePath->text(), documents.filePath(QStringLiteral("regions.csv")));

    // A missing file is refused: the dialog stays, with the path as typed.
    const QString missing = documents.filePath(QStringLiteral("gone.csv"));
    dialog->edFilePath->setText(missing);
    dialog->btOKClick();
    // OK is switched off while the path is being looked at and comes back on after a refusal. That
    // change is what the test waits for, because the dialog shows no other result: ModalResult
    // stays mrNone and the typed path is kept.
    EXPECT_FALSE(dialog->btOK->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return dialog->btOK->isEnabled(); }));
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    EXPECT_EQ(dialog->edFilePath->text(), missing);

    const QString moved = documents.filePath(QStringLiteral("regions-2.csv"));
    QFile file(moved);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("region,amount\r\nSouth,7\r\nEast,3\r\n");
    file.close();
    dialog->edFilePath->setText(moved);
    dialog->btOKClick();
    // The accepted path ends with mrOk. The file had to be written and closed before the click, as
    // the path is checked against the disk.
    ASSERT_TRUE(waitUntil([&] { return dialog->ModalResult() == mrOk; }));
    dialog->Free();

    // This wrapper is made for the test and owned by it, so the unique_ptr deletes it. It reads
    // the path from the core and not from the dialog.
    std::unique_ptr<TCMBase> wrapper(CreateCMObjectForHandle(fileServer));
    auto *server = dynamic_cast<TCMChartsFileServer *>(wrapper.get());
    ASSERT_NE(server, nullptr);
    // The property is read between beginReadAccess and endAccess, so the access must be ended
    // again after the check. The EXPECT does not leave the function, so endAccess is reached even
    // if the paths differ.
    server->beginReadAccess();
    EXPECT_EQ(server->SourceFile(), moved);
    server->endAccess();
}

// Through the menu on an opened file connection: the node loads again and
// shows the new file, and the connection's settings read the new file too.
TEST_F(SourceTreeTest, ChangeFilePathFromTheMenuReloadsTheConnectionWithTheNewFile)
{
    ASSERT_NO_FATAL_FAILURE(importRegions());
    TChartsDataSourceDesignForm *form = newDesigner();
    form->show();
    TSourceTreeNode *connection = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (connection = datasourcetest::ConnectionNodeNamed(form, "regions")); }));
    treeclicks::DoubleClickItem(connection);
    ASSERT_TRUE(waitUntil([&] { return connection->Data.FetchedChild && !form->IsNodeAnimating(connection); }));
    ASSERT_EQ(connection->childCount(), 1);

    const QString moved = documents.filePath(QStringLiteral("regions-2.csv"));
    QFile file(moved);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("region,amount\r\nSouth,7\r\nEast,3\r\n");
    file.close();
    bool answered = false;
    QTimer watcher;
    watcher.setInterval(20);
    // The menu command runs through two modal windows: the question whether the connection may
    // close, and the dialog for the path. The timer looks at which one is active. The order in the
    // code matters little, as the casts tell them apart.
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
        // The question whether the connection may close is answered yes.
        if (auto *question = qobject_cast<TWDialogForm *>(QApplication::activeModalWidget())) {
            QTest::mouseClick(question->btOK, Qt::LeftButton);
            return;
        }
        auto *dialog = qobject_cast<TChartsDataSourceChangeLinkedFilePathForm *>(QApplication::activeModalWidget());
        // The path is typed once only. OK is off while the path is being checked, and without the
        // flag a later tick could type the path again into a dialog that is about to close.
        if (!dialog || !dialog->btOK->isEnabled() || answered)
            return;
        answered = true;
        dialog->edFilePath->selectAll();
        QTest::keyClicks(dialog->edFilePath, moved);
        QTest::mouseClick(dialog->btOK, Qt::LeftButton);
    });
    watcher.start();
    treeclicks::RightClickItem(form->SourceTree(), connection);
    form->Actions()->Action("acChangeLinkedFilePath")->trigger();
    watcher.stop();
    ASSERT_TRUE(answered);

    ASSERT_TRUE(waitUntil([&] { return !form->IsNodeAnimating(connection); })) << "the node loads for ever";
    ASSERT_TRUE(waitUntilIdle());
    // The hint of the node shows the file, so it must have changed with it. The node was open
    // before the change, and it has to be loaded again and not be left closed.
    EXPECT_EQ(connection->Data.Hints, moved);
    EXPECT_TRUE(connection->Data.FetchedChild);
    ASSERT_EQ(connection->childCount(), 1);
    EXPECT_EQ(static_cast<TSourceTreeNode *>(connection->child(0))->Data.ItemType, itTable);
    // The import settings the connection is edited with read the new file.
    constexpr qint32 FileServerImport = 45;
    // Walks from the connection to its import settings, from there to the first source, and reads
    // that source's path. This is kept apart from what the node shows, so the two could differ if
    // just one of them were changed.
    ztest::KorTreeAccess tree{facade};
    void *import = tree.readObject(connection->Data.CCServer, FileServerImport);
    ASSERT_NE(import, nullptr);
    void *source = tree.readObject(import, korimport::ImportProp::ImportSources, 0);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(QString::fromStdString(tree.readString(source, korimport::SourceProp::Path)), moved);
}

TEST_F(SourceTreeTest, AnUnloadedLevelShowsItsExpandMarkAndOpeningTheMarkLoadsIt)
{
    TChartsDataSourceDesignForm *form = openDesigner();
    TSourceTreeNode *server = sampleServer(form);
    // With no children the mark shows only because of ShowIndicator. It is the user's one sign
    // that there is something to load, since the children do not exist yet.
    EXPECT_EQ(server->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(server->childCount(), 0);

    server->setExpanded(true);
    ASSERT_TRUE(waitUntil([&] { return server->Data.FetchedChild && !form->IsNodeAnimating(server); }));
    // Once loaded, the mark depends on the children again, so a level that turns out empty loses
    // it.
    EXPECT_EQ(server->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    ASSERT_GT(server->childCount(), 0);
    auto *schema = static_cast<TSourceTreeNode *>(server->child(0));
    EXPECT_FALSE(schema->Data.FetchedChild);
    EXPECT_EQ(schema->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    // Closing the connection takes it back to an unloaded level with its mark.
    form->CloseConnection(server->Data.CCObject);
    EXPECT_EQ(server->childCount(), 0);
    EXPECT_EQ(server->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // The node must be folded and not just emptied. Expanding an item that counts as expanded
    // already changes nothing in Qt, so the next setExpanded(true) would not start a load.
    EXPECT_FALSE(server->isExpanded());
    server->setExpanded(true);
    EXPECT_TRUE(waitUntil([&] { return server->Data.FetchedChild && server->childCount() > 0; }));
}

// A connection that does not open folds again and keeps its expand mark: a
// click on the mark after the failure tries it once more.
TEST_F(SourceTreeTest, AConnectionThatFailsToOpenKeepsItsExpandMark)
{
    // A connection of the workspace whose database file is not there.
    constexpr qint32 ServerName = 0, ServerSettings = 10, SQLiteDatabaseFile = 22;
    void *gone = nullptr;
    facade.chartsWorkspaceFormPrepareImportServer(service, ccSQLITE, 0, gone);
    ASSERT_NE(gone, nullptr);
    // Two accesses one after the other: the first writes the name and reads the handle of the
    // settings object, the second writes the file into those settings. The first is ended before
    // the second begins.
    void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, gone);
    kor::objectWriteString(accessor, ServerName, "gone", -1);
    void *settings = kor::objectReadObject(accessor, ServerSettings, -1);
    kor::endAccess(facade.FCCHandle, accessor);
    accessor = kor::beginReadWriteAccess(facade.FCCHandle, settings);
    kor::objectWriteString(accessor, SQLiteDatabaseFile,
                           documents.filePath(QStringLiteral("gone/missing.db")).toUtf8().constData(), -1);
    kor::endAccess(facade.FCCHandle, accessor);
    // The connection is added to the data source, so its designer lists it in the workspace
    // section. The sample connection stays listed too, which openDesigner waits for.
    ASSERT_TRUE(facade.chartsWorkspaceFormAddImportServerToDataSource(service, dataSource, gone));

    TChartsDataSourceDesignForm *form = openDesigner();
    form->show();
    TSourceTreeNode *server = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (TSourceTreeNode *node : form->WorkspaceSectionNode() ? childrenOf(form->WorkspaceSectionNode())
                                                                  : QList<TSourceTreeNode *>())
            if (node->Data.Name == QStringLiteral("gone"))
                server = node;
        return server != nullptr;
    }));
    EXPECT_EQ(server->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    QTreeWidget *tree = server->treeWidget();
    // Clicks on the expand mark itself. It stands in the indentation to the left of the item's
    // rectangle, so the point is half an indentation left of it: with a row starting at 40 and an
    // indentation of 20, x is 30. The row is scrolled into view first, so that the rectangle can
    // be clicked.
    const auto clickMark = [&] {
        tree->scrollToItem(server);
        const QRect row = tree->visualItemRect(server);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(row.left() - tree->indentation() / 2, row.center().y()));
    };
    // The second round is the point of the test: it succeeds only if the first failure left the
    // node folded and with its mark, so that the click starts a new try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        clickMark();
        ASSERT_TRUE(waitUntil([&] { return !form->IsNodeAnimating(server); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_FALSE(server->Data.FetchedChild);
        EXPECT_EQ(server->childCount(), 0);
        EXPECT_FALSE(server->isExpanded());
        EXPECT_EQ(server->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    }
}

// Opening a designer folds nothing away: the connection and the schema open
// in one designer are open in the next one as soon as it lists them. A
// level closed there stays closed in a designer opened after that, and one
// click on its mark opens it.
TEST_F(SourceTreeTest, ADesignerOpensTheLevelsOpenInTheWorkspacesOtherDesigners)
{
    // Null until the connection's level is fetched, so the waits below can call it over and over
    // while the tree is being filled.
    const auto mainOf = [](TSourceTreeNode *server) -> TSourceTreeNode * {
        return server && server->Data.FetchedChild
                   ? TChartsDataSourceDesignForm::FindChildNodeByNameAndType(server, "main", itSchema)
                   : nullptr;
    };
    TChartsDataSourceDesignForm *first = openDesigner();
    TSourceTreeNode *schema = openSchema(first);
    ASSERT_NE(schema, nullptr);
    ASSERT_TRUE(schema->isExpanded());

    TChartsDataSourceDesignForm *second = openDesigner();
    TSourceTreeNode *server = sampleServer(second);
    ASSERT_NE(server, nullptr);
    TSourceTreeNode *main = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        main = mainOf(server);
        // The schema has to be loaded, open and finished with its animation. The lambda also
        // stores the node in main for the checks after the wait.
        return main && main->Data.FetchedChild && main->isExpanded() && !second->IsNodeAnimating(main);
    }));
    EXPECT_TRUE(server->isExpanded());
    EXPECT_TRUE(TChartsDataSourceDesignForm::FindChildNodeByNameAndType(main, "customers", itTable));
    EXPECT_TRUE(schema->isExpanded()) << "the first designer's tree stays as it was";

    // Folds the schema in the second designer only. It stays open in the first one, and the third
    // designer must still show it closed.
    second->SourceTree()->collapseItem(main);
    TChartsDataSourceDesignForm *third = openDesigner();
    third->resize(900, 700);
    third->show();
    TSourceTreeNode *thirdServer = sampleServer(third);
    TSourceTreeNode *closed = nullptr;
    // The third designer is ready once it lists the schema and the connection has stopped loading.
    // The connection itself was not folded in the second designer, so it opens by itself here.
    ASSERT_TRUE(waitUntil([&] { return (closed = mainOf(thirdServer)) && !third->IsNodeAnimating(thirdServer); }));
    QApplication::processEvents();
    EXPECT_FALSE(closed->isExpanded());
    // Not only folded but not loaded either: the level is fetched when the user opens it, which
    // the click below does.
    EXPECT_FALSE(closed->Data.FetchedChild);

    // One click on the mark, as a user does.
    QTreeWidget *tree = third->SourceTree();
    tree->scrollToItem(closed);
    const QRect row = tree->visualItemRect(closed);
    ASSERT_FALSE(row.isEmpty());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(row.left() - tree->indentation() / 2, row.center().y()));
    // More than one child, because the query item alone would make one even if no object had been
    // listed.
    EXPECT_TRUE(waitUntil([&] { return closed->Data.FetchedChild && closed->isExpanded() && closed->childCount() > 1; }));
}

TEST(SourceTreePictures, EveryLevelAndEveryLoadingFrameHasAPicture)
{
    // Sections, connection levels, the two new-item entries, the objects,
    // the "+" button and the frames of the loading animation.
    QList<int> indexes = {352, 396, 128, 229, 42, 137, 139, 421, 422, 407, 4, 455, 503, 268, 650};
    // The loading animation has 20 frames in a row, from picture 241 to picture 260.
    for (int frame = 0; frame < 20; ++frame)
        indexes << 241 + frame;
    for (int index : indexes) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(CollectionIcon(ImageCollection16x16(), index).isNull());
    }
}

// "..." offers the files of the kind the connection was imported from,
// whatever the typed path ends in; the button row stands under a line in
// each theme's colour.
TEST_F(SourceTreeTest, ChangeFilePathBrowsesForTheImportedKindUnderASeparatedButtonRow)
{
    ASSERT_NO_FATAL_FAILURE(importRegions());
    void *fileServer = facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0);
    ASSERT_NE(fileServer, nullptr);
    TChartsDataSourceDesignForm *form = newDesigner();
    ASSERT_TRUE(waitUntil([&] { return !form->IsPreparing(); }));
    auto *dialog = TBaseForm::Create<TChartsDataSourceChangeLinkedFilePathForm>(form);
    dialog->PrepareShow(service, dataSource, fileServer);
    dialog->show();
    dialog->edFilePath->selectAll();
    QTest::keyClicks(dialog->edFilePath, QStringLiteral("/nowhere/typed.txt"));

    QStringList filters;
    QString suffix;
    // The click on "..." opens a modal file dialog and does not return before it is closed. The
    // callback runs inside that loop, looks for the dialog for up to 5 seconds, reads its filters
    // and cancels it. Without a dialog it gives up, and the empty filter list fails the check.
    QTimer::singleShot(0, [&] {
        QElapsedTimer clock;
        clock.start();
        QFileDialog *open = nullptr;
        while (!open && clock.elapsed() < 5000) {
            QApplication::processEvents();
            open = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        }
        if (!open)
            return;
        filters = open->nameFilters();
        suffix = open->defaultSuffix();
        open->reject();
    });
    QTest::mouseClick(dialog->btBrowse, Qt::LeftButton);
    EXPECT_EQ(filters, (QStringList{QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*.*)")}));
    EXPECT_EQ(suffix, QStringLiteral("csv"));
    EXPECT_EQ(dialog->edFilePath->text(), QStringLiteral("/nowhere/typed.txt")) << "cancelled: the path stays";

    // The line runs over the whole width on top of the 41-pixel button row.
    QWidget *line = dialog->Separator();
    ASSERT_NE(line, nullptr);
    // The place of the line in the dialog's coordinates. In an unscaled dialog 200 pixels high it
    // is the row at y = 159, from the left edge to the right, one pixel high, with the buttons
    // below.
    const QRect at(line->mapTo(dialog, QPoint(0, 0)), line->size());
    EXPECT_EQ(at, QRect(0, dialog->height() - dialog->ScaleValue(41), dialog->width(), 1));
    // The theme is an option of the whole program. It is kept here and set back after the loop, so
    // the tests that follow find it unchanged.
    const TZelmoraTheme before = ZelmoraOptions.ZelmoraTheme;
    const struct {
        TZelmoraTheme theme;
        QColor line;
    } looks[] = {{themeWindows, ColorToQColor(clBtnShadow)}, {themeDark, QColor(80, 80, 80)}};
    for (const auto &look : looks) {
        SCOPED_TRACE(look.theme == themeDark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = look.theme;
        static_cast<TBaseForm *>(dialog)->ApplyTheme();
        const QImage shot = dialog->grab().toImage();
        // Reads the colour from a picture of the dialog, so it is checked as drawn. Only rgb() is
        // compared, which leaves aside how the two colours are stored.
        EXPECT_EQ(shot.pixelColor(dialog->width() / 4, at.top()).rgb(), look.line.rgb());
    }
    ZelmoraOptions.ZelmoraTheme = before;
    dialog->Free();
}

namespace {

// Sales Orders' designer once the project's sample connection was renamed
// away from the name the data source links: the link is not found.
class DanglingConnectionTest : public SourceTreeTest {
protected:
    // Starts the core itself instead of calling the base SetUp, since the capture of error
    // messages has to be given at the start. The captured text is cleared first, because it
    // outlasts a single test.
    void SetUp() override
    {
        datasourcetest::ShownCoreErrors::Clear();
        ASSERT_NO_FATAL_FAILURE(startCore({.settingsFolder = true,
                                           .objectFetcher = true,
                                           .popError = &datasourcetest::ShownCoreErrors::Capture}));
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        dataSource = dataSourceNamed(QStringLiteral("Sales Orders"));
        ASSERT_NE(dataSource, nullptr);
    }
    TChartsDataSourceDesignForm *openWithDanglingSample()
    {
        constexpr qint32 ContextLocalProject = 3, ProjectConnections = 10, ServerName = 0, ServerDisplayName = 2;
        ztest::KorTreeAccess tree{facade};
        void *project = tree.readObject(facade.getZelmoraContext(), ContextLocalProject);
        // The project's connection list as the program's hub keeps it.
        auto *local = dynamic_cast<TCMHolder *>(ObtainCMBaseByHandle(project, true));
        // Renames the sample connection and leaves the others as they are, then brings the
        // program's own objects up to date for all of them. The data source still links the old
        // name, so after this loop its link leads nowhere. This has to be done before the designer
        // opens and looks for its connections.
        for (void *connection : tree.list(project, ProjectConnections)) {
            if (tree.readString(connection, ServerName) == "Zelmora Sample") {
                tree.writeString(connection, ServerName, "Sample Renamed");
                tree.writeString(connection, ServerDisplayName, "Sample Renamed");
            }
            if (TCMBase *wrapper = ObtainCMBaseByHandle(connection, true)) {
                // The bracket opens a read access and ends it when the block is left, so it covers
                // the fetch of the properties and nothing more. The fetch makes the wrapper show
                // the new name.
                TCMAccessBracket bracket(*wrapper, TCMAccessBracket::Read);
                wrapper->fetchProperties();
            }
            if (local) {
                // The list belongs to the program and is locked while it is changed. Between
                // LockList and UnlockList there must be no way out, or the list would stay locked.
                // A connection that is listed already is not added twice.
                QList<void *> &listed = local->ChildList().LockList();
                if (!listed.contains(connection))
                    listed.append(connection);
                local->ChildList().UnlockList();
            }
        }
        TChartsDataSourceDesignForm *form = newDesigner();
        form->show();
        EXPECT_TRUE(waitUntil([&] { return !form->IsPreparing() && form->DanglingSectionNode(); }));
        return form;
    }
    static TSourceTreeNode *danglingConnection(TChartsDataSourceDesignForm *form)
    {
        TSourceTreeNode *section = form->DanglingSectionNode();
        // Null unless the section has exactly one connection, so a test cannot pick the wrong one
        // of several. A section that is gone gives null too.
        return section && section->childCount() == 1 ? static_cast<TSourceTreeNode *>(section->child(0)) : nullptr;
    }
    // Select Another Connection from the not-found connection's context
    // menu, the question whether it may close answered yes; inDialog has the
    // dialog once it is shown, and ends it. False when it never showed.
    static bool selectAnotherConnection(TChartsDataSourceDesignForm *form,
                                        const std::function<void(TChartsSelectConnectionDialog *)> &inDialog)
    {
        TSourceTreeNode *connection = danglingConnection(form);
        if (!connection)
            return false;
        treeclicks::RightClickItem(form->SourceTree(), connection);
        bool shown = false;
        QTimer watcher;
        watcher.setInterval(20);
        // Each tick looks at the active modal window. The question is answered with its OK button;
        // the selection dialog is handed to inDialog. The trigger below returns only after both
        // are closed, so inDialog has to end the dialog, or the test would hang there.
        QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
            if (auto *question = qobject_cast<TWDialogForm *>(QApplication::activeModalWidget())) {
                QTest::mouseClick(question->btOK, Qt::LeftButton);
                return;
            }
            auto *dialog = qobject_cast<TChartsSelectConnectionDialog *>(QApplication::activeModalWidget());
            if (!dialog || shown)
                return;
            // Set before the call and not after it: inDialog may run events itself while it waits
            // for the list, and a further tick in that time must not start it a second time.
            shown = true;
            inDialog(dialog);
        });
        watcher.start();
        form->Actions()->Action("acSelectAnotherConnection")->trigger();
        watcher.stop();
        return shown;
    }
    // The connection list of the dialog as the user opens it (F4 on the
    // box): its tree once shown, nil when it did not open.
    static QTreeWidget *openList(TChartsSelectConnectionDialog *dialog)
    {
        dialog->cbConn->setFocus();
        QTest::keyClick(dialog->cbConn, Qt::Key_F4);
        TZelmoraComboBoxPopup *popup = dialog->cbConn->CustomPopup();
        // Null stands for a list that did not open, so the caller goes on to close the dialog and
        // the failure shows in its checks afterwards.
        if (!popup || !waitUntil([&] { return popup->IsOpen(); }))
            return nullptr;
        return popup->Frame()->VTree;
    }
    static QTreeWidgetItem *listRow(QTreeWidget *list, const QString &text)
    {
        // Searches at every depth, as the rows may stand below a heading. Text that appears in no
        // row or in several gives null.
        const QList<QTreeWidgetItem *> rows = list->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return rows.size() == 1 ? rows.first() : nullptr;
    }
};

} // namespace

TEST_F(DanglingConnectionTest, ANotFoundConnectionShowsItsNameAndAPicture)
{
    TChartsDataSourceDesignForm *form = openWithDanglingSample();
    TSourceTreeNode *connection = danglingConnection(form);
    ASSERT_NE(connection, nullptr);
    // The node shows the name the data source still links, not the new name "Sample Renamed". It
    // is the one thing by which the user can tell which connection was lost.
    EXPECT_EQ(connection->text(0), QStringLiteral("Zelmora Sample"));
    EXPECT_GE(connection->Data.ImageIndex, 0);
    EXPECT_FALSE(connection->icon(0).isNull());
}

// Typing in the search box: the not-found section goes with its last match,
// and comes back with the text that matches again.
TEST_F(DanglingConnectionTest, TheFilterHidesTheNotFoundSectionWithoutAMatch)
{
    TChartsDataSourceDesignForm *form = openWithDanglingSample();
    ASSERT_NE(danglingConnection(form), nullptr);
    form->SourceTree()->setFocus();
    QTest::keyClick(form->SourceTree(), Qt::Key_F, Qt::ControlModifier);
    QLineEdit *box = form->findChild<QLineEdit *>(QStringLiteral("edSourceFilter"));
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, QStringLiteral("nothing like it"));
    // The filter works with each key typed, so the result is there without waiting. The section
    // must be hidden along with its only connection, or an empty heading would be left.
    EXPECT_TRUE(form->DanglingSectionNode()->isHidden());
    box->clear();
    // The lower-case text has to match "Zelmora Sample", so the filter does not look at the case
    // of the letters.
    QTest::keyClicks(box, QStringLiteral("sample"));
    EXPECT_FALSE(form->DanglingSectionNode()->isHidden());
    EXPECT_FALSE(danglingConnection(form)->isHidden());
}

// Select Another Connection on the not-found connection offers the project's
// connections that are no source of the data source, with their pictures.
TEST_F(DanglingConnectionTest, SelectAnotherConnectionOffersTheProjectsConnectionsWithPictures)
{
    TChartsDataSourceDesignForm *form = openWithDanglingSample();
    ASSERT_NE(danglingConnection(form), nullptr);
    QStringList offered;
    QList<qint32> pictures;
    const bool shown = selectAnotherConnection(form, [&](TChartsSelectConnectionDialog *dialog) {
        TZelmoraComboBox *list = dialog->cbConn;
        // Reads the entries while the dialog is still there, into lists that outlive it. Entries
        // whose object is no connection are passed over.
        for (int i = 0; i < list->count(); ++i)
            if (auto *server = dynamic_cast<TCMServer *>(list->ItemObject(i))) {
                offered << list->itemText(i);
                // Stays at -1 when the box uses no pictures or the callback sets none, and the
                // comparison below then fails with a value that tells why.
                qint32 picture = -1;
                if (list->ImagesInUse())
                    list->OnGetImageIndex(list, server, picture);
                pictures << picture;
            }
        QTest::mouseClick(dialog->btCancel, Qt::LeftButton);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(offered, QStringList{QStringLiteral("Sample Renamed")});
    EXPECT_EQ(pictures, QList<qint32>{ObtainServerImageIndex(ccSQLITE, 0, true)});
}

// The list the user opens draws each connection with its opened picture,
// the one the closed box shows once it is chosen.
TEST_F(DanglingConnectionTest, TheOpenedConnectionListDrawsEachConnectionsPicture)
{
    TChartsDataSourceDesignForm *form = openWithDanglingSample();
    ASSERT_NE(danglingConnection(form), nullptr);
    QImage expected;
    QImage drawn;
    QImage iconOfRow;
    const bool shown = selectAnotherConnection(form, [&](TChartsSelectConnectionDialog *dialog) {
        // Taken while the dialog exists, since the picture list is the dialog's. The image is a
        // copy and can still be compared after the dialog has closed.
        expected = dialog->DefaultImageList16x16()->GetPixmap(ObtainServerImageIndex(ccSQLITE, 0, true)).toImage();
        if (QTreeWidget *list = openList(dialog)) {
            if (QTreeWidgetItem *row = listRow(list, QStringLiteral("Sample Renamed"))) {
                iconOfRow = row->icon(0).pixmap(16, 16).toImage();
                const QRect at = list->visualItemRect(row);
                // The left 24 pixels of the row as the list draws them, enough for a picture of 16
                // pixels and some margin. This checks the drawing, where the icon compared above
                // checks what the row was given.
                drawn = list->viewport()->grab(QRect(at.left(), at.top(), 24, at.height())).toImage();
            }
        }
        // The open list is closed first with Escape, so that the click on Cancel goes to the
        // dialog and not to the list.
        QTest::keyClick(dialog->cbConn->CustomPopup()->Satellite()->Edit, Qt::Key_Escape);
        QTest::mouseClick(dialog->btCancel, Qt::LeftButton);
    });
    ASSERT_TRUE(shown);
    ASSERT_FALSE(expected.isNull());
    ASSERT_FALSE(drawn.isNull()) << "the list shows no row \"Sample Renamed\"";
    EXPECT_EQ(iconOfRow.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    // Where the row's picture stands the list draws colour, not only the
    // row's background and grey text.
    int coloured = 0;
    // Counts the pixels with a clear colour. Background and grey text have a low saturation and do
    // not reach 80, so more than 10 such pixels can only come from the picture.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            coloured += drawn.pixelColor(x, y).hsvSaturation() > 80 ? 1 : 0;
    EXPECT_GT(coloured, 10);
}

// Choosing a connection of the project for the not-found one and pressing
// OK puts it in the lost one's place: the not-found section goes, and the
// chosen connection stands in the project's section.
TEST_F(DanglingConnectionTest, OKReplacesTheNotFoundConnectionByTheChosenOne)
{
    TChartsDataSourceDesignForm *form = openWithDanglingSample();
    ASSERT_NE(danglingConnection(form), nullptr);
    // Drops whatever was reported while the designer opened with its lost connection. The empty
    // text at the end of the test then speaks for the replacement alone.
    datasourcetest::ShownCoreErrors::Clear();
    QString chosen;
    const bool shown = selectAnotherConnection(form, [&](TChartsSelectConnectionDialog *dialog) {
        if (QTreeWidget *list = openList(dialog)) {
            if (QTreeWidgetItem *row = listRow(list, QStringLiteral("Sample Renamed"))) {
                // A click in the first moments after opening is not taken.
                QTest::qWait(400);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
            }
        }
        // Read before OK is pressed, because the dialog and its box are not to be used after that.
        // The test checks it first, so a click that missed the row is told apart from a
        // replacement that failed.
        chosen = dialog->cbConn->currentText();
        QTest::mouseClick(dialog->btOK, Qt::LeftButton);
    });
    ASSERT_TRUE(shown);
    ASSERT_EQ(chosen, QStringLiteral("Sample Renamed"));
    // Three things have to come true together: the not-found section is gone, the project's
    // section is there, and the connection is listed in the tree under its new name.
    ASSERT_TRUE(waitUntil([&] {
        return !form->DanglingSectionNode() && form->ProjectSectionNode() &&
               datasourcetest::ConnectionNodeNamed(form, QStringLiteral("Sample Renamed"));
    })) << datasourcetest::ShownCoreErrors::Text();
    EXPECT_TRUE(waitUntilIdle());
    EXPECT_EQ(datasourcetest::ShownCoreErrors::Text(), "");
}

// Recreating a connection the project lost says why it cannot be done.
TEST_F(DanglingConnectionTest, RecreateInWorkspaceSaysWhyANotFoundConnectionCannotBeRecreated)
{
    TChartsDataSourceDesignForm *form = openWithDanglingSample();
    TSourceTreeNode *connection = danglingConnection(form);
    ASSERT_NE(connection, nullptr);
    treeclicks::RightClickItem(form->SourceTree(), connection);
    QAction *recreate = form->Actions()->Action("acRecreateConnectionInWorkspace");
    ASSERT_NE(recreate, nullptr);
    datasourcetest::ShownCoreErrors::Clear();
    recreate->trigger();
    ASSERT_TRUE(waitUntilIdle());
    // The message has to name the command that does help, not just say that it failed. The node
    // stays in its place, as the check after this one shows.
    EXPECT_NE(datasourcetest::ShownCoreErrors::Text().find("Select Another Connection"), std::string::npos)
        << datasourcetest::ShownCoreErrors::Text();
    EXPECT_EQ(danglingConnection(form), connection);
}

// In the table preview, "Freeze Column" from a title's menu and then
// "Unfreeze All Columns": the column that was frozen scrolls with the others
// again and takes the current cell.
TEST_F(SourceTreeTest, AColumnUnfrozenInThePreviewScrollsAndTakesTheCurrentCell)
{
    QPointer<TChartsDataSourcePreviewDataForm> preview = openCustomersPreview();
    ASSERT_NE(preview, nullptr);
    // Narrow enough that the columns do not all fit. Otherwise End would not have to scroll, and a
    // column still held at the left could not be told from one that scrolls.
    preview->resize(420, 400);
    TZelmoraGrid *grid = preview->Frame()->NGrid;
    QApplication::processEvents();
    // Gives the column's number in the grid, which counts the indicator column too, or -1 if there
    // is no such field. The number is looked up by name each time, because freezing may move the
    // column.
    auto gridCol = [&](const QString &name) {
        for (int i = 0; i < grid->ColumnCount(); ++i)
            if (grid->Column(i)->FieldName == name)
                return i + grid->IndicatorOffset();
        return -1;
    };
    auto *header = qobject_cast<QMenu *>(grid->HeaderPopupMenu);
    ASSERT_NE(header, nullptr);
    // The title's menu, as a right-click on the title builds it.
    auto choose = [&](int col, const QString &caption) {
        // Tells the menu which frozen column it was opened on, or -1 for one that is not frozen.
        // With an indicator offset of 1 and nothing frozen, grid column 3 gives 2 < 0, so -1. Once
        // a column is frozen, grid column 1 gives 0 < 1, so 1.
        grid->PopupFreezedCol = col - grid->IndicatorOffset() < grid->FixedCols() ? col : -1;
        emit header->aboutToShow();
        QAction *item = nullptr;
        for (QAction *action : header->actions())
            if (action->text() == caption)
                item = action;
        // Leaves only this lambda. The test itself notices a missing entry by the number of fixed
        // columns it asserts after each choice.
        ASSERT_NE(item, nullptr) << caption.toStdString();
        item->trigger();
        QApplication::processEvents();
    };
    QStringList shown;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->Column(i)->Visible)
            shown << grid->Column(i)->FieldName;
    ASSERT_GE(shown.size(), 4);
    const QString third = shown[2];
    grid->setFocus();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(gridCol(third), 1).center());
    ASSERT_EQ(grid->Col(), gridCol(third));
    choose(gridCol(third), "Freeze Column");
    ASSERT_EQ(grid->FixedCols(), 1);
    // The number is taken after the freezing and used from here on as the place to look at, so the
    // checks follow the column to where the freezing put it.
    const int was = gridCol(third);
    choose(was, "Unfreeze All Columns");
    ASSERT_EQ(grid->FixedCols(), 0);

    QTest::keyClick(grid, Qt::Key_End);
    // A column scrolled out of view has an empty rectangle. One that was still held at the left
    // would keep its place and be visible after End.
    EXPECT_TRUE(grid->CellRect(was, 1).isEmpty()) << third.toStdString() << " stays at the left after End";
    // One press more than there are columns, so the current cell comes to the first column it can
    // reach from anywhere. If the column that was frozen still could not take the current cell, it
    // would stop one short.
    for (int i = 0; i < grid->ColumnCount() + 1; ++i)
        QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->Col(), was) << "Left reaches the column that was frozen";
    // Moves the current cell away first. Without this the click below would land on the cell that
    // is current already, and the check would pass without it.
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(was, 1).center());
    EXPECT_EQ(grid->Col(), was) << "a click puts the current cell on it";
    preview->close();
    delete preview.data();
}
