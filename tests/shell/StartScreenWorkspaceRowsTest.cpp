/*
 * Drives a real start screen frame through a small object tree and checks what its workspace list
 * displays: cell texts, sort order after header clicks, and row pictures. The fixture supplies the
 * tree through the frame's list callback, installs the workspace columns, row filler and
 * comparisons, and then navigates to the project. Tests read the resulting view's model and click
 * its header. A test that changes a workspace's cache fields must navigate to the project again
 * and fetch the view anew before it reads the rows.
 */
#include "CMChartsWorkspace.h"
#include "CMCloud.h"
#include "CMContext.h"
#include "CMProject.h"
#include "ImageCollections.h"
#include "StartScreenFrame.h"
#include "StartScreenWorkspaceHost.h"
#include "libkor.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

using namespace libkorInterface;

namespace {

// Cells show local time, so the expected text is converted the same way and the tests hold in
// whatever time zone they run.
QString serverTime(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// A workspace in a cloud project as the core library reports it after an
// upload: the server's times and users, no local times.
std::unique_ptr<TCMChartsWorkspace> cloudWorkspace(const QString &name, qint64 created, qint64 modified,
                                                   const QString &creator, const QString &modifier)
{
    auto workspace = std::make_unique<TCMChartsWorkspace>();
    workspace->FName_Cache = workspace->FDisplayName_Cache = name;
    workspace->FIsCloudObject_Cache = true;
    workspace->FCloudSyncStatus_Cache = CloudSyncStatusReady;
    workspace->FCloudCreatedUnixTimestamp_Cache = created;
    workspace->FCloudModifiedUnixTimestamp_Cache = modified;
    workspace->FCloudCreatedUser_Cache = creator;
    workspace->FCloudModifiedUser_Cache = modifier;
    return workspace;
}

// A cloud project's list on a start screen set up with the workspace
// window's columns, rows and comparisons.
class StartScreenWorkspaceRows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }

    void SetUp() override
    {
        cloud.FName_Cache = cloud.FDisplayName_Cache = QStringLiteral("Cloud");
        cloud.setStatus(ssOpened);
        project.FName_Cache = project.FDisplayName_Cache = QStringLiteral("Finance");
        // North has the later time in both date columns, so ascending by either date gives South,
        // North, the opposite of the order in which the rows start.
        workspaces.push_back(cloudWorkspace("North", 1600000000, 1700000000, "Bo", "Cy"));
        workspaces.push_back(cloudWorkspace("South", 1500000000, 1650000000, "Al", "Di"));
        frame.resize(1200, 700);
        frame.SetCMContext(&context);
        // Answers by holder: the context holds the cloud, the cloud the project, and the project
        // the workspaces; any other holder gets an empty list. The objects themselves belong to
        // the fixture, and the list receives plain pointers.
        frame.SetupObtainObjectListCallback("NONE", "No BI workspaces", [this](TCMBase *holder, const TCMBaseFilter &) {
            auto list = std::make_unique<TCMBaseList>();
            if (holder == &context)
                list->append(&cloud);
            else if (holder == &cloud)
                list->append(&project);
            else if (holder == &project)
                for (auto &workspace : workspaces)
                    list->append(workspace.get());
            return list;
        });
        frame.SetupInitColumn(InitWorkspaceColumns);
        frame.SetupInitObjectInfoItemCallback(InitWorkspaceListItem);
        // The direction is handed to the comparison itself, so each click can ask for a comparison
        // that already sorts the right way.
        frame.SetupObtainSortColumnCallback(
            [](const TListColumn &column, bool descending) { return WorkspaceSortCompare(column.tag, descending); });
        frame.PrepareShow();
        frame.show();
        // List view is chosen before navigating, because the tests need a tree view with a header.
        // With another kind of control the cast below gives null, which the tests check first.
        frame.btListView->click();
        frame.SetCurrentViewTarget(&cloud);
        frame.NavigateToObject(&project);
        view = qobject_cast<QTreeView *>(frame.GetCurrentListControl());
    }

    QStringList row(int index) const
    {
        QStringList cells;
        for (int column = 0; column < view->model()->columnCount(); ++column)
            cells << view->model()->index(index, column).data().toString();
        return cells;
    }

    QStringList names() const
    {
        QStringList shown;
        for (int index = 0; index < view->model()->rowCount(); ++index)
            shown << view->model()->index(index, 0).data().toString();
        return shown;
    }

    // Clicks the middle of the column's header section. The event goes to the header's viewport,
    // where a scroll area takes its mouse input, and the position is in viewport coordinates.
    void clickHeader(int column)
    {
        QHeaderView *header = view->header();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // Members are destroyed in reverse order, so the frame goes before the context, cloud, project
    // and workspaces that its callback refers to. Keep the frame declared after them.
    TCMContext context;
    TCMCloud cloud;
    TCMProject project;
    std::vector<std::unique_ptr<TCMChartsWorkspace>> workspaces;
    TStartupScreenFrame frame;
    QTreeView *view = nullptr;
};

// Columns: Name, Created Date, Modified Date, Created User, Modified User.
TEST_F(StartScreenWorkspaceRows, ACloudWorkspaceShowsTheServersTimesAndUsers)
{
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->model()->rowCount(), 2);
    EXPECT_EQ(row(0), (QStringList{"North", serverTime(1600000000), serverTime(1700000000), "Bo", "Cy"}));
}

TEST_F(StartScreenWorkspaceRows, DateColumnsSortByTheTimesTheCellsShow)
{
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(names(), (QStringList{"North", "South"}));
    clickHeader(1); // Created Date, ascending
    EXPECT_EQ(names(), (QStringList{"South", "North"}));
    clickHeader(1); // descending
    EXPECT_EQ(names(), (QStringList{"North", "South"}));
    // Moving to another column starts again at ascending, although the previous column was left
    // descending. 1650000000 is before 1700000000, so South leads.
    clickHeader(2); // Modified Date, ascending
    EXPECT_EQ(names(), (QStringList{"South", "North"}));
}

// A pending workspace's Modified User cell is the signed-in user (here none,
// for these workspaces lie in no core cloud), not the server's last modifier
// that its cache still holds; the column sorts by what the cells show.
TEST_F(StartScreenWorkspaceRows, UserColumnsSortByTheNamesTheCellsShow)
{
    ASSERT_NE(view, nullptr);
    workspaces[0]->FCloudSyncStatus_Cache = CloudSyncStatusPending;
    // "Zed" sorts after "Di", while the empty cell sorts before it. Sorting by the cached name
    // would therefore give South, North on the first click, and the test would fail.
    workspaces[0]->FCloudModifiedUser_Cache = QStringLiteral("Zed");
    frame.NavigateToObject(&project);
    view = qobject_cast<QTreeView *>(frame.GetCurrentListControl());
    ASSERT_EQ(names(), (QStringList{"North", "South"}));
    ASSERT_EQ(row(0).value(4), QString());
    ASSERT_EQ(row(1).value(4), QStringLiteral("Di"));
    struct Click {
        int column;
        QStringList order;
    };
    // The clicks build on one another, so their order matters: the first on a column sorts
    // ascending and the second descending.
    const Click clicks[] = {
        {4, {"North", "South"}}, // Modified User ascending: the empty cell first
        {4, {"South", "North"}}, // descending
        {3, {"South", "North"}}, // Created User ascending: "Al" before "Bo"
        {3, {"North", "South"}}, // descending
    };
    for (const Click &click : clicks) {
        clickHeader(click.column);
        EXPECT_EQ(names(), click.order) << "column " << click.column;
    }
}

// The row's picture tells a workspace's synchronisation state, as the
// workspace's own picture does.
TEST_F(StartScreenWorkspaceRows, AWorkspaceRowShowsThePictureOfItsSynchronisationState)
{
    ASSERT_NE(view, nullptr);
    struct Case {
        const char *what;
        bool inCloud;
        TCMCloudSyncStatus status;
    };
    QList<QImage> pictures;
    // The first and last cases have the same status and differ only in the cloud flag, so a
    // picture chosen from the status alone would fail the comparison at the end.
    for (const Case c : {Case{"a local workspace", false, CloudSyncStatusReady},
                         Case{"in conflict", true, CloudSyncStatusConflict},
                         Case{"waiting to upload", true, CloudSyncStatusPending},
                         Case{"in step", true, CloudSyncStatusReady}}) {
        SCOPED_TRACE(c.what);
        workspaces[0]->FIsCloudObject_Cache = c.inCloud;
        workspaces[0]->FCloudSyncStatus_Cache = c.status;
        frame.NavigateToObject(&project);
        view = qobject_cast<QTreeView *>(frame.GetCurrentListControl());
        ASSERT_NE(view, nullptr);
        const QIcon icon = view->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        const QIcon wanted = CollectionIcon(ImageCollection16x16(), workspaces[0]->GetImageIndex());
        // Both icons must exist before their images are compared, since two missing pictures would
        // also count as equal.
        ASSERT_FALSE(wanted.isNull()) << "the picture exists";
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.pixmap(16, 16).toImage(), wanted.pixmap(16, 16).toImage());
        pictures << icon.pixmap(16, 16).toImage();
    }
    // Compares each of the six pairs among the four pictures once. Matching the workspace's own
    // picture is not enough if two states share it.
    for (int i = 0; i < pictures.size(); ++i)
        for (int j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << "states " << i << " and " << j << " look alike";
}

} // namespace
