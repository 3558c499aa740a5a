// The designer tabs of the workspace window: docking, close requests, the
// closing of a reported object's tab, the popup menu's rules and the record
// of opened tabs.
#include "WorkspaceDesignerTabs.h"

#include "SettingsStore.h"

#include <QLabel>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

void *handle(quintptr n) { return reinterpret_cast<void *>(n); }

class TestDesigner : public QLabel, public IWorkspaceDesigner {
public:
    TestDesigner(TChartsObjectKind kind, void *h, const QString &caption, int *freed)
        : QLabel(caption), FKind(kind), FHandle(h), FFreed(freed)
    {
    }
    ~TestDesigner() override { ++*FFreed; }
    QWidget *DesignerWidget() override { return this; }
    TChartsObjectKind DesignerKind() const override { return FKind; }
    void *ObjectHandle() const override { return FHandle; }
    QString Caption() const override { return text(); }

private:
    TChartsObjectKind FKind;
    void *FHandle;
    int *FFreed;
};

class DesignerTabsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabs.SetCloseRequest([this](const QList<void *> &handles) { requests << handles; });
    }
    void dock(int count)
    {
        for (int i = 1; i <= count; ++i)
            tabs.DockFormAsTab(new TestDesigner(i % 2 ? TChartsObjectKind::Chart : TChartsObjectKind::Dashboard,
                                                handle(quintptr(i)), QStringLiteral("Object %1").arg(i), &freed));
    }

    int freed = 0;
    QList<QList<void *>> requests;
    TWorkspaceDesignerTabs tabs{new QLabel(QStringLiteral("list"))};
};

TEST_F(DesignerTabsTest, ReportedObjectClosesItsTabButNeverTheObjectList)
{
    dock(3);
    EXPECT_EQ(tabs.TabCount(), 4);
    EXPECT_EQ(tabs.ActiveTab(), 3);
    EXPECT_EQ(tabs.IndexOfObjectTab(handle(2)), 2);

    tabs.CloseObjectTab(handle(2));
    EXPECT_EQ(tabs.TabCount(), 3);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(tabs.IndexOfObjectTab(handle(3)), 2);

    for (void *h : {static_cast<void *>(nullptr), handle(99)})
        tabs.CloseObjectTab(h);
    EXPECT_EQ(tabs.TabCount(), 3);
    EXPECT_EQ(tabs.TabCaption(0), QStringLiteral("Objects"));
}

TEST_F(DesignerTabsTest, CloseCommandsOnlyAskTheCoreLibrary)
{
    dock(3);
    tabs.CloseForm(0);
    tabs.CloseForm(4);
    EXPECT_TRUE(requests.isEmpty());

    tabs.CloseForm(2);
    tabs.CloseRightTabs(0);
    tabs.CloseRightTabs(3);
    tabs.CloseOtherTabs(0);
    tabs.CloseOtherTabs(2);
    const QList<QList<void *>> expected = {
        {handle(2)},
        {handle(3), handle(2), handle(1)}, // the rightmost first
        {handle(1), handle(3)},
    };
    EXPECT_EQ(requests, expected);
    EXPECT_EQ(tabs.TabCount(), 4);
}

TEST_F(DesignerTabsTest, TabCaptionFollowsTheDesignersTitle)
{
    dock(3);
    auto *third = static_cast<TestDesigner *>(tabs.TabDesigner(3));
    third->setWindowTitle(QStringLiteral("Preparing - Object 3"));
    EXPECT_EQ(tabs.TabCaption(3), QStringLiteral("Preparing - Object 3"));

    // An earlier tab closing moves the designer to another index.
    tabs.CloseObjectTab(handle(1));
    third->setWindowTitle(QStringLiteral("Object 3"));
    EXPECT_EQ(tabs.TabCaption(2), QStringLiteral("Object 3"));
    EXPECT_EQ(tabs.TabCaption(1), QStringLiteral("Object 2"));
    EXPECT_EQ(tabs.TabCaption(0), QStringLiteral("Objects"));
}

TEST(TabMenuStateTest, RightClickedTabDecidesTheCommands)
{
    struct Case {
        int t;
        int count;
        bool closeTab, others, right, all, objectItems;
    };
    const Case cases[] = {
        {0, 3, false, true, true, false, false},  // the object list tab
        {0, 1, false, true, false, false, false}, // nothing to its right
        {2, 3, true, true, false, true, true},    // the last tab
        {1, 3, true, true, true, true, true},
        {-1, 3, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        const TTabMenuState s = TabMenuStateFor(c.t, c.count);
        EXPECT_EQ(s.CloseTab, c.closeTab) << c.t;
        EXPECT_EQ(s.CloseOtherTabs, c.others) << c.t;
        EXPECT_EQ(s.CloseRightTabs, c.right) << c.t;
        EXPECT_EQ(s.CloseAllTabs, c.all) << c.t;
        EXPECT_EQ(s.ObjectItems, c.objectItems) << c.t;
    }
}

TEST_F(DesignerTabsTest, OpenedTabsRecordRoundTripsWithTwelveTabs)
{
    const QString key = WorkspaceRegistryKey(QStringLiteral("hash-12"));
    dock(12);
    tabs.SetActiveTab(10);
    tabs.SaveOpenedTabs(key);

    TOpenedTabsRecord record;
    ASSERT_TRUE(ReadOpenedTabsRecord(key, record));
    EXPECT_EQ(record.ActiveTabIndex, 10);
    ASSERT_EQ(record.Tabs.size(), 12);
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(record.Tabs.at(n - 1).first, QStringLiteral("Object %1").arg(n));
        EXPECT_EQ(record.Tabs.at(n - 1).second, n % 2 ? QStringLiteral("chart") : QStringLiteral("dashboard"));
    }
    // The tab to restore is the active one, found by number.
    EXPECT_EQ(record.Tabs.at(record.ActiveTabIndex - 1).first, QStringLiteral("Object 10"));

    // Only the object list open: the earlier record goes and none is written.
    tabs.CloseAllDesignerTabs();
    EXPECT_EQ(freed, 12);
    tabs.SaveOpenedTabs(key);
    EXPECT_FALSE(ReadOpenedTabsRecord(key, record));
}

} // namespace
