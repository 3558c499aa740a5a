// The view settings the workspace windows keep between runs, under the
// current user's "...\ChartsWorkspace" key (one for every window): the
// grid or list view, whether the relation trees are flattened, the sort of
// the object list, and the width of the information pane (in pixels and in
// milli-points, the latter winning). Also the first size of a new window
// without a stored placement, chosen by the size of its monitor.
//
// Reading a missing key or value leaves the caller's state; writing to a
// key that cannot be opened writes nothing. Main thread only.
#pragma once

#include "SortOrder.h"
#include "WorkspaceObjectColumns.h"

#include <QSize>
#include <QString>

#include <optional>

// The stored key of a sort column ("Name", "ChartType", ...); empty for
// lcNone. A key matching no column (compared exactly) reads as lcNone.
QString SortColumnKey(TChartsListViewColumn column);
TChartsListViewColumn SortColumnFromKey(const QString &key);
// "Ascending", "Descending" or empty; any other text reads as none.
QString SortOrderText(TSortOrder order);
TSortOrder SortOrderFromText(const QString &text);

// The key of the workspace windows' view settings.
QString WorkspaceViewSettingsKey();

struct TWorkspaceViewSettings {
    std::optional<bool> IsGridView;
    std::optional<bool> IsFlattenTree;
    // How dashboard designers list a page's objects: 0 z-order, 1 name, 2 type.
    std::optional<qint32> DashboardObjectListSortBy;
    std::optional<TChartsListViewColumn> SortColumn;
    std::optional<TSortOrder> SortOrder;
    std::optional<int> RightPaneSize;
    std::optional<int> RightPaneSizeMilliPt;
    // False when the key does not exist.
    bool KeyExists = false;
};
TWorkspaceViewSettings ReadWorkspaceViewSettings();
void WriteWorkspaceViewSettings(bool isGridView, bool isFlattenTree, qint32 dashboardObjectListSortBy);
// The stored names of the dashboard object-list orders; a name that is
// neither "Name" nor "Type" is the z-order.
QString DashboardObjectListSortByText(qint32 sortBy);
qint32 DashboardObjectListSortByFromText(const QString &text);
void WriteWorkspaceSortSettings(TChartsListViewColumn column, TSortOrder order);
void WriteWorkspaceRightPaneSize(int pixels, int milliPoints);

// The information pane's width: the current one, replaced by the stored
// pixels, replaced by the stored milli-points converted; never below the
// minimum.
int WorkspaceRightPaneWidth(int current, const TWorkspaceViewSettings &settings, int (*milliPtToPixel)(int, double),
                            double scale, int minimum);

// A new window's size without a stored placement, on a monitor of that size
// (in pixels at the given scale): 1600 x 900 on one of at least 1920 x 1080,
// maximised on one narrower than 1600 or lower than 900, else 1366 x 768.
struct TInitialPlacement {
    QSize Size;
    bool Maximized = false;
};
TInitialPlacement InitialPlacementForMonitor(QSize monitor, double scale);
