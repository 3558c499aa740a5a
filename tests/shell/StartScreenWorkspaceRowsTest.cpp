#include "CMChartsWorkspace.h"
#include "CMCloud.h"
#include "CMContext.h"
#include "CMProject.h"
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
        workspaces.push_back(cloudWorkspace("North", 1600000000, 1700000000, "Bo", "Cy"));
        workspaces.push_back(cloudWorkspace("South", 1500000000, 1650000000, "Al", "Di"));
        frame.resize(1200, 700);
        frame.SetCMContext(&context);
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
        frame.SetupObtainSortColumnCallback(
            [](const TListColumn &column, bool descending) { return WorkspaceSortCompare(column.tag, descending); });
        frame.PrepareShow();
        frame.show();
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

    void clickHeader(int column)
    {
        QHeaderView *header = view->header();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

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
    clickHeader(2); // Modified Date, ascending
    EXPECT_EQ(names(), (QStringList{"South", "North"}));
}

} // namespace
