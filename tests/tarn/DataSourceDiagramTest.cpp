// The diagram of a data source's join tree: read through the services
// libkor lends, read again on refresh, and telling the core object under a
// right click.
#include "DashboardFixture.h"
#include "TarnAbi.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace {

using dashtest::libraries;
using dashtest::meru;
using dashtest::tarn;

// libkor's side: the join tree of one data source, as plain rows.
struct Row {
    // The addresses of node and join are what a right click on the box or on the join tag must
    // report.
    void *node;
    void *join;
    std::string name;
    std::int32_t nodeType;
    // Index of the parent's row in the same list, or -1 for a base node.
    std::int32_t parent;
    std::int32_t joinType;
    std::vector<std::string> conditions;
};

struct KorStandIn {
    // The one data source joinTree answers for; changing it makes the library's next read fail.
    void *dataSource = nullptr;
    std::vector<Row> rows;
    int reads = 0;
    // Meaningful only once rightClicks has gone up.
    TVFDiagramRightClickParam lastRightClick{};
    int rightClicks = 0;
};

// Answers 0 without calling receive for an unknown data source; otherwise calls it once and
// answers 1. The tree and its strings live only until receive returns, so the receiver must copy
// what it keeps.
ZBool joinTree(void *userData, void *dataSource, void *receiver, void (*receive)(void *, const TDVJoinTree *))
{
    auto *kor = static_cast<KorStandIn *>(userData);
    if (dataSource != kor->dataSource)
        return 0;
    ++kor->reads;
    // All texts are finished before any node points into them: a growing vector moves its strings,
    // which would leave earlier c_str() pointers dangling.
    std::vector<std::string> texts;
    for (const Row &row : kor->rows) {
        std::string text;
        for (const std::string &condition : row.conditions)
            text += (text.empty() ? "" : "\n") + condition;
        texts.push_back(text);
    }
    std::vector<TDVJoinTreeNode> nodes;
    for (std::size_t i = 0; i < kor->rows.size(); ++i) {
        const Row &row = kor->rows[i];
        nodes.push_back({row.node, row.join, row.name.c_str(), row.nodeType, row.parent, row.joinType,
                         std::int32_t(row.conditions.size()), texts[i].c_str()});
    }
    // The size field comes first and the node count must match the array, as the receiver gets
    // nothing else to bound its reading.
    const TDVJoinTree tree{sizeof(TDVJoinTree), std::int32_t(nodes.size()), nodes.data()};
    receive(receiver, &tree);
    return 1;
}

// For both messages handled here wParam carries the address of a struct: one to fill in, the other
// to read.
void viewCallback(void *userData, std::int32_t message, std::uint64_t wParam, std::int64_t)
{
    auto *kor = static_cast<KorStandIn *>(userData);
    if (message == vfMessageGetControlSize && wParam) {
        auto *size = reinterpret_cast<TVFControlSize *>(wParam);
        size->width = 1200;
        size->height = 800;
    }
    if (message == vfMessageNotifyRightClickMenu && wParam) {
        // Copied by value so the test can look at it after the message has returned.
        kor->lastRightClick = *reinterpret_cast<const TVFDiagramRightClickParam *>(wParam);
        ++kor->rightClicks;
    }
}

// Box and tag places of the drawn tree, in diagram space: the base node at
// the left, each child one column to the right, rows depth-first.
constexpr int BoxLeft = 30, BoxTop = 30, BoxWidth = 180, BoxHeight = 48, ColumnStep = 270, RowStep = 72;

class DataSourceDiagramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(libraries().meru, nullptr) << dlerror();
        ASSERT_NE(libraries().tarn, nullptr) << dlerror();
        // Set before the diagram is obtained, since joinTree compares against it and would refuse
        // the read otherwise.
        kor.dataSource = &dataSourceObject;
        // Both children name row 0 as parent, so they share column 1: customers on the base node's
        // row, products one row below.
        kor.rows = {
            {&orders, nullptr, "orders", 3, -1, 0, {}},
            {&customers, &customersJoin, "customers", 3, 0, 1, {"orders.customer_id = customers.customer_id"}},
            {&products, &productsJoin, "products", 3, 0, 2, {}},
        };
        TDVKorServices services{};
        services.size = sizeof(TDVKorServices);
        // The workspace keeps using this address for later reads, so kor must outlive it; TearDown
        // frees the workspace while the fixture still exists.
        services.userData = &kor;
        services.dataSourceJoinTree = &joinTree;
        workspace = tarn<void *(*)(const TDVKorServices *)>("dv_korWorkspaceCreate")(&services);
        ASSERT_NE(workspace, nullptr);
        diagram = obtain(kor.dataSource);
        ASSERT_NE(diagram, nullptr);
        view = meru<void *(*)()>("vf_viewCreate")();
        ASSERT_NE(view, nullptr);
        meru<void (*)(void *, void *, TVFObjectCallback)>("vf_controlRegisterCallback")(view, &kor, &viewCallback);
        meru<void (*)(void *, void *)>("vf_contextAddControl")(workspace, view);
        meru<void (*)(void *, void *, void *)>("vf_contextSetActiveDiagram")(workspace, view, diagram);
    }
    // Runs even when an assertion stopped SetUp halfway, hence the null checks. The view goes
    // first, before the workspace it was added to.
    void TearDown() override
    {
        if (view)
            meru<void (*)(void *)>("vf_viewFree")(view);
        if (workspace)
            tarn<void (*)(void *)>("dv_korWorkspaceFree")(workspace);
    }

    void *obtain(void *dataSource)
    {
        return tarn<void *(*)(void *, void *)>("dv_korDataSourceObtainDiagram")(workspace, dataSource);
    }
    void refresh() { tarn<void (*)(void *)>("dv_dataSourceDiagramRefresh")(diagram); }

    // What a right click at a point of the diagram reports.
    void *rightClickAt(int x, int y)
    {
        // Places are given in diagram space but mouse messages take control space; converting
        // keeps the tests independent of the view's zoom and scroll.
        const TVFControlPoint at{{}, x, y};
        TVFControlPoint control{};
        meru<void (*)(void *, const TVFControlPoint *, TVFControlPoint *)>(
            "vf_controlDiagramSpaceToControlSpacePoint")(view, &at, &control);
        const auto message =
            meru<std::int64_t (*)(void *, void *, std::uint32_t, std::uint64_t, std::int64_t)>("vf_controlHandleMessage");
        const int before = kor.rightClicks;
        message(view, nullptr, VFWM_RBUTTONDOWN, VFMK_RBUTTON, vfPackPoint(control.x, control.y));
        // The button state is 0 here because the right button is no longer held when it comes up.
        message(view, nullptr, VFWM_RBUTTONUP, 0, vfPackPoint(control.x, control.y));
        // Exactly one report per click; without this check a missed click would return the
        // previous click's object.
        EXPECT_EQ(kor.rightClicks, before + 1);
        return kor.lastRightClick.clientContext;
    }
    // Depth 1 gives 30 + 270 + 90 = 390.
    static int boxCentreX(int depth) { return BoxLeft + depth * ColumnStep + BoxWidth / 2; }
    // Row 1 gives 30 + 72 + 24 = 126.
    static int boxCentreY(int row) { return BoxTop + row * RowStep + BoxHeight / 2; }
    // The join tag sits halfway between the columns, on the child's row.
    static int tagCentreX(int depth) { return BoxLeft + depth * ColumnStep - 45; }

    KorStandIn kor;
    int dataSourceObject = 0, orders = 0, customers = 0, products = 0, customersJoin = 0, productsJoin = 0;
    void *workspace = nullptr;
    void *diagram = nullptr;
    void *view = nullptr;
};

TEST_F(DataSourceDiagramTest, OneDiagramPerDataSourceAndNoneWithoutOne)
{
    EXPECT_EQ(obtain(kor.dataSource), diagram);
    int other = 0;
    // joinTree refuses this address, yet a diagram is still expected: an unreadable tree is no
    // reason to answer null.
    void *second = obtain(&other);
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, diagram);
    EXPECT_EQ(obtain(nullptr), nullptr);
    EXPECT_EQ(tarn<void *(*)(void *, void *)>("dv_korDataSourceObtainDiagram")(nullptr, kor.dataSource), nullptr);
}

TEST_F(DataSourceDiagramTest, ARightClickReportsTheNodeOrJoinUnderThePointer)
{
    const struct {
        const char *what;
        int x, y;
        void *expected;
    } cases[] = {
        {"base node", boxCentreX(0), boxCentreY(0), &orders},
        {"first child", boxCentreX(1), boxCentreY(0), &customers},
        {"second child, next row", boxCentreX(1), boxCentreY(1), &products},
        {"join tag of the first child", tagCentreX(1), boxCentreY(0), &customersJoin},
        {"join tag of the second child", tagCentreX(1), boxCentreY(1), &productsJoin},
        {"empty space", boxCentreX(0), boxCentreY(3), nullptr},
    };
    // The empty point is (120, 270), well below the last row, which ends at 30 + 72 + 48 = 150. It
    // must still send a report, with a null object.
    for (const auto &c : cases)
        EXPECT_EQ(rightClickAt(c.x, c.y), c.expected) << c.what;
}

TEST_F(DataSourceDiagramTest, RefreshReadsTheTreeAgain)
{
    // Compared as a difference, so it does not matter how often the set-up already read the tree.
    const int reads = kor.reads;
    kor.rows.pop_back(); // products removed
    EXPECT_EQ(rightClickAt(boxCentreX(1), boxCentreY(1)), &products) << "nothing changes before the refresh";
    refresh();
    EXPECT_EQ(kor.reads, reads + 1);
    EXPECT_EQ(rightClickAt(boxCentreX(1), boxCentreY(1)), nullptr);
    EXPECT_EQ(rightClickAt(boxCentreX(1), boxCentreY(0)), &customers);

    // A data source libkor no longer knows shows an empty tree.
    kor.dataSource = nullptr;
    // joinTree now answers 0 and never calls receive, so the refresh has to drop the old boxes by
    // itself.
    refresh();
    EXPECT_EQ(rightClickAt(boxCentreX(0), boxCentreY(0)), nullptr);
}

TEST_F(DataSourceDiagramTest, ANodeWhoseParentComesLaterHangsFromNothing)
{
    // A malformed record must not lay a node out under a parent that is not
    // there yet: it becomes a base node of its own.
    kor.rows = {{&customers, &customersJoin, "customers", 3, 1, 1, {}}, {&orders, nullptr, "orders", 3, -1, 0, {}}};
    // customers is row 0 and names row 1 as its parent, which comes after it. Both boxes must
    // therefore stand in column 0, on rows 0 and 1.
    refresh();
    EXPECT_EQ(rightClickAt(boxCentreX(0), boxCentreY(0)), &customers);
    EXPECT_EQ(rightClickAt(boxCentreX(0), boxCentreY(1)), &orders);
    // customers does carry a join, but without a parent there is no tag in front of column 1.
    EXPECT_EQ(rightClickAt(tagCentreX(1), boxCentreY(0)), nullptr);
}

} // namespace
