// A MongoDB database opened in the data-source designer's source tree, as a
// user double-clicks down to it, against the loopback MongoDB stand-in's
// shop fixture: its view is listed as a view beside the collections, its
// hint says what it reads, and Preview Data shows what it reads as.
#include "DataSourceDesignerFixture.h"
#include "PreviewThroughTheMenu.h"
#include "../common/TreeClicks.h"

#include "MongoStandIn.h"
#include "DataSourceDesignActions.h"
#include "DataSourceStatusBar.h"
#include "ChartsDataStructureSetting.h"
#include "ChartsInfoStatus.h"
#include "CMObject.h"
#include "DataSourceCriteria.h"
#include "DataSourcePreview.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace libkorInterface;

namespace datasource_MongoViewSourceTreeTest {

using designertest::waitUntil;

// The captured errors are reached without an object, so they outlive a single test and have to be
// cleared by hand. The text serves both as a check, when it must be empty, and as the explanation
// of a failed wait.
std::string errorsText() { return datasourcetest::ShownCoreErrors::Text(); }

// Given to the connection in SetUp and searched for in the tree by reachShop, so both must use the
// same text.
const QString ConnectionName = QStringLiteral("shop on MongoDB");

class MongoViewSourceTreeTest : public designertest::SampleWorkspaceTest {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        standIn = std::make_unique<zelmora_test::MongoStandIn>();
        ASSERT_TRUE(standIn->loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
        // Drops what an earlier test may have left, before the core gets the capture function.
        datasourcetest::ShownCoreErrors::Clear();
        ASSERT_NO_FATAL_FAILURE(startCore({.settingsFolder = true,
                                           .objectFetcher = true,
                                           .popError = &datasourcetest::ShownCoreErrors::Capture}));
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        constexpr qint32 Host = 29, Port = 31;
        ztest::KorTreeAccess tree{facade};
        void *settings = nullptr;
        void *connection =
            datasourcetest::NewProjectConnection(facade, ccMONGODB, ConnectionName.toStdString(), settings);
        ASSERT_NE(connection, nullptr);
        ASSERT_NE(settings, nullptr);
        tree.writeString(settings, Host, "127.0.0.1");
        void *accessor = facade.beginReadWriteAccess(settings);
        kor::objectWriteUInt(accessor, Port, std::uint32_t(standIn->port()), -1);
        facade.endAccess(accessor);
        void *diagram = nullptr;
        // Fills in the dataSource member, which reachShop hands to the designer.
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Shop"),
                                                                           {connection}, dataSource, diagram));
        ASSERT_NE(dataSource, nullptr);
    }
    void TearDown() override
    {
        // The order matters: the designer goes first, then its threads are waited for, and only
        // then does the core they work with stop. The checks let this run after a SetUp that broke
        // off early, and deleting a null designer does nothing.
        delete designer.data();
        if (threads)
            threads->WaitThreadsTerminate();
        if (facade.FCCHandle)
            stopCore();
    }

    static TSourceTreeNode *childNamed(QTreeWidgetItem *parent, const QString &name)
    {
        // A null parent ends the loop at once and gives null, as does a name that is not found.
        // The first child with the name wins.
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            auto *child = static_cast<TSourceTreeNode *>(parent->child(i));
            if (child->Data.Name == name)
                return child;
        }
        return nullptr;
    }
    // A double click on node, and the wait until its children are listed.
    bool open(TSourceTreeNode *node)
    {
        treeclicks::DoubleClickItem(node);
        // The double click only starts the fetch. The node counts as open when its children are
        // fetched and its animation is over, and then no thread may be running. If the first wait
        // times out, the second is skipped and the result is false.
        return waitUntil([&] { return node->Data.FetchedChild && !designer->IsNodeAnimating(node); }) &&
               waitUntil([&] { return threads->RunningThreadCount() == 0; });
    }

    // Shows the designer and opens the connection and the shop database.
    void reachShop(TSourceTreeNode *&shop)
    {
        // ASSERT macros work only in a function returning void, so the node comes back through the
        // reference, and callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        designer = new TChartsDataSourceDesignForm();
        designer->resize(1000, 700);
        designer->show();
        designer->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        TSourceTreeNode *connection = nullptr;
        // The connection's node may appear only some time after PrepareShow, so it is looked up
        // again on each try and the last find is kept.
        ASSERT_TRUE(waitUntil([&] {
            connection = datasourcetest::ConnectionNodeNamed(designer, ConnectionName);
            return connection != nullptr;
        }));
        ASSERT_TRUE(open(connection)) << errorsText();
        // The children can be searched only after open has seen them fetched, hence one level at a
        // time.
        shop = childNamed(connection, QStringLiteral("shop"));
        ASSERT_NE(shop, nullptr) << errorsText();
        ASSERT_TRUE(open(shop)) << errorsText();
    }

    // Destroyed with the fixture object, after TearDown, so the server is still there while the
    // core shuts down.
    std::unique_ptr<zelmora_test::MongoStandIn> standIn;
    void *dataSource = nullptr;
    // Becomes null by itself if the designer is deleted elsewhere, so TearDown cannot delete it
    // twice.
    QPointer<TChartsDataSourceDesignForm> designer;
};

TEST_F(MongoViewSourceTreeTest, AViewIsListedAsAViewAndItsHintSaysWhatItReads)
{
    TSourceTreeNode *shop = nullptr;
    ASSERT_NO_FATAL_FAILURE(reachShop(shop));
    TSourceTreeNode *orders = childNamed(shop, QStringLiteral("orders"));
    ASSERT_NE(orders, nullptr);
    // The collection is the counterpart to the view: both are children of the same database and
    // differ in item type.
    EXPECT_EQ(orders->Data.ItemType, itTable);
    TSourceTreeNode *view = childNamed(shop, QStringLiteral("open_orders"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Data.ItemType, itView);
    EXPECT_EQ(view->Data.ImageIndex, 503);
    EXPECT_EQ(view->data(0, Qt::ToolTipRole).toString(), QStringLiteral("View On: orders"));
    EXPECT_EQ(errorsText(), "");
}

// A collection, a time series and a view each preview as their documents:
// the view's are those its pipeline makes of the collection it reads.
TEST_F(MongoViewSourceTreeTest, PreviewDataShowsTheDocumentsOfACollectionATimeSeriesAndAView)
{
    // Both calls must come before reachShop, which lists the database. The fixture adds one
    // document beside the collections loaded in SetUp, and the options turn its collection into a
    // time series over "at".
    ASSERT_TRUE(standIn->loadFixture(R"({"shop": {"readings": [{"_id": 1, "at": {"$date": "2024-05-01T09:30:00Z"}, "v": 7}]}})"));
    ASSERT_TRUE(standIn->setCollectionOptions("shop", "readings", R"({"timeseries": {"timeField": "at"}})"));
    TSourceTreeNode *shop = nullptr;
    ASSERT_NO_FATAL_FAILURE(reachShop(shop));
    // A time series is listed as a table, like a plain collection. The field first holds just the
    // leading cells of the first row, so for readings only the _id is compared. The view gives 6
    // of the 8 orders and 4 of their 7 columns.
    const struct {
        const char *name;
        TItemType type;
        QStringList columns;
        qsizetype rows;
        QStringList first;
    } cases[] = {
        {"orders", itTable, {"_id", "customer", "city", "qty", "price", "status", "note"}, 8, {"1", "Ann", "Oslo"}},
        {"readings", itTable, {"_id", "at", "v"}, 1, {"1"}},
        {"open_orders", itView, {"_id", "customer", "city", "qty"}, 6, {"1", "Ann", "Oslo", "3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TSourceTreeNode *node = childNamed(shop, QString::fromLatin1(c.name));
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->Data.ItemType, c.type);
        const datasourcetest::PreviewShown shown = datasourcetest::PreviewThroughTheMenu(designer, node);
        EXPECT_EQ(errorsText(), "") << "no error box on the way";
        // Cleared for each case, so an error in one preview is not reported again for the next.
        datasourcetest::ShownCoreErrors::Clear();
        ASSERT_TRUE(shown.rowsShown) << shown.title.toStdString();
        EXPECT_EQ(shown.columns, c.columns);
        // A fatal check, because the next line reads row 0.
        ASSERT_EQ(shown.rows.size(), c.rows);
        EXPECT_EQ(shown.rows[0].mid(0, c.first.size()), c.first);
    }
}

// A data source on documents names its rows documents in the status bar,
// also when it reads none, though its preview runs on another engine.
TEST_F(MongoViewSourceTreeTest, TheStatusBarOfADataSourceOnDocumentsSaysNoDocumentWhenItReadsNone)
{
    TSourceTreeNode *shop = nullptr;
    ASSERT_NO_FATAL_FAILURE(reachShop(shop));
    TSourceTreeNode *orders = childNamed(shop, QStringLiteral("orders"));
    ASSERT_NE(orders, nullptr);
    // The collection's structure is confirmed as it is offered.
    QTimer confirmer;
    // A modal dialog can hold up the code that opened it, so the click comes from a timer that is
    // started before the action is triggered. Each tick does nothing unless the active dialog is
    // the structure form and its OK button is enabled.
    QObject::connect(&confirmer, &QTimer::timeout, [] {
        if (auto *setting = qobject_cast<TChartsDataStructureSettingForm *>(QApplication::activeModalWidget()))
            if (setting->OKButton()->isEnabled())
                QTest::mouseClick(setting->OKButton(), Qt::LeftButton);
    });
    confirmer.start(50);
    designer->SourceTree()->setCurrentItem(orders);
    designer->Actions()->Action("acAddToDataSourceDiagram")->trigger();
    QLabel *panel = designer->StatusBarPanels()->Panel(1);
    // The whole text is compared, including its two trailing spaces. It shows that the first
    // preview, with all 8 orders, has arrived before the filter is written.
    ASSERT_TRUE(waitUntil([&] { return panel->text() == QStringLiteral("Record 1 of 8 in page 1  "); }))
        << panel->text().toStdString() << errorsText();
    confirmer.stop();

    // A filter that no document passes, written behind the editors, then
    // the header strip's Apply.
    const TDataSourceCriteria::TCriteriaHandles lists =
        TDataSourceCriteria::ObtainCriteriaHandles(designer->DataSourceHandle());
    {
        TCMObject filters;
        filters.FCCHandle = lists.filters;
        // The block closes both brackets, the item's before the list's, so the writing is finished
        // before the preview looks at the filters.
        TCMAccessBracket bracket(filters, TCMAccessBracket::ReadWrite);
        TCMObject filter;
        filter.FCCHandle = filters.insertNewObject(0, Filter, -1);
        ASSERT_NE(filter.FCCHandle, nullptr);
        TCMAccessBracket itemBracket(filter, TCMAccessBracket::ReadWrite);
        filter.SetStringProp(FilterPropertyFieldName, QStringLiteral("orders.customer"));
        filter.SetIntProp(FilterPropertyCriteria, FilterCriteriaIs);
        filter.SetIntProp(FilterPropertyValueType, fvtString);
        filter.SetBoolProp(FilterPropertyEnable, true);
        filter.SetStringProp(FilterPropertyValue1, QStringLiteral("Nobody"));
    }
    TDataSourcePreview *preview = designer->Preview();
    // The filter did not come through the editors, so the header is told to compare again. Only
    // then does its Apply button show.
    preview->UpdateHeaderViewPendingApplyStatus();
    ASSERT_TRUE(waitUntil([&] { return !preview->InfoStatusPanel()->ApplyButton()->isHidden(); }));
    // Taken before the click, so the wait below needs a newer result than the unfiltered one and
    // cannot pass on the old page.
    const int shownBefore = preview->ShownResultCount();
    QTest::mouseClick(preview->InfoStatusPanel()->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return preview->ShownResultCount() > shownBefore && preview->LoadingPanel()->isHidden(); }))
        << errorsText();
    EXPECT_EQ(panel->text(), QStringLiteral("No document  ")) << errorsText();
}

} // namespace datasource_MongoViewSourceTreeTest
