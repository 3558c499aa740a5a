// A MongoDB database opened in the data-source designer's source tree, as a
// user double-clicks down to it, against the loopback MongoDB stand-in's
// shop fixture: its view is listed as a view beside the collections, and
// its hint says what it reads.
#include "DataSourceDesignerFixture.h"
#include "../common/TreeClicks.h"

#include "MongoStandIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace libkorInterface;

namespace datasource_MongoViewSourceTreeTest {

using designertest::waitUntil;

std::string errorsText() { return datasourcetest::ShownCoreErrors::Text(); }

const QString ConnectionName = QStringLiteral("shop on MongoDB");

class MongoViewSourceTreeTest : public designertest::SampleWorkspaceTest {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        standIn = std::make_unique<zelmora_test::MongoStandIn>();
        ASSERT_TRUE(standIn->loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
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
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Shop"),
                                                                           {connection}, dataSource, diagram));
        ASSERT_NE(dataSource, nullptr);
    }
    void TearDown() override
    {
        delete designer.data();
        if (threads)
            threads->WaitThreadsTerminate();
        if (facade.FCCHandle)
            stopCore();
    }

    static TSourceTreeNode *childNamed(QTreeWidgetItem *parent, const QString &name)
    {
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
        return waitUntil([&] { return node->Data.FetchedChild && !designer->IsNodeAnimating(node); }) &&
               waitUntil([&] { return threads->RunningThreadCount() == 0; });
    }

    std::unique_ptr<zelmora_test::MongoStandIn> standIn;
    void *dataSource = nullptr;
    QPointer<TChartsDataSourceDesignForm> designer;
};

TEST_F(MongoViewSourceTreeTest, AViewIsListedAsAViewAndItsHintSaysWhatItReads)
{
    designer = new TChartsDataSourceDesignForm();
    designer->resize(1000, 700);
    designer->show();
    designer->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
    TSourceTreeNode *connection = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        connection = datasourcetest::ConnectionNodeNamed(designer, ConnectionName);
        return connection != nullptr;
    }));
    ASSERT_TRUE(open(connection)) << errorsText();
    TSourceTreeNode *shop = childNamed(connection, QStringLiteral("shop"));
    ASSERT_NE(shop, nullptr) << errorsText();
    ASSERT_TRUE(open(shop)) << errorsText();

    TSourceTreeNode *orders = childNamed(shop, QStringLiteral("orders"));
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->Data.ItemType, itTable);
    TSourceTreeNode *view = childNamed(shop, QStringLiteral("open_orders"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Data.ItemType, itView);
    EXPECT_EQ(view->Data.ImageIndex, 503);
    EXPECT_EQ(view->data(0, Qt::ToolTipRole).toString(), QStringLiteral("View On: orders"));
    EXPECT_EQ(errorsText(), "");
}

} // namespace datasource_MongoViewSourceTreeTest
