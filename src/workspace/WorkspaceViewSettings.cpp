/*
 * Keeps the view settings of the workspace window under one key of the current user's settings,
 * and works out pane width and first window size from plain numbers. Pairs of functions turn
 * columns, sort orders and list orders into text and back, so that the stored values do not depend
 * on enum numbers. Reading fills one structure, while three separate writers each update their own
 * values and leave the others alone.
 */
#include "WorkspaceViewSettings.h"

#include "SettingsStore.h"
#include "ZelmoraOptions.h"

#include <cmath>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

struct TColumnKey {
    TChartsListViewColumn Column;
    const char *Key;
};

// Both directions of the column conversion search this table. A column missing here is written as
// empty text, and an unknown text reads as lcNone.
const TColumnKey ColumnKeys[] = {
    {lcName, "Name"},
    {lcCategory, "Category"},
    {lcChartType, "ChartType"},
    {lcUsing, "Using"},
    {lcUsedBy, "UsedBy"},
    {lcCreatedDate, "CreatedDate"},
    {lcModifiedDate, "ModifiedDate"},
    {lcDataRefreshTime, "DataRefreshTime"},
    {lcScope, "Scope"},
    {lcDataType, "DataType"},
    {lcCurrentValue, "CurrentValue"},
    {lcAllowedValueType, "AllowedValueType"},
    {lcRemarks, "Remarks"},
};

const QString IsGridViewValue = QStringLiteral("IsGridView");
const QString IsFlattenTreeValue = QStringLiteral("IsFlattenTree");
const QString DashboardObjectListSortByValue = QStringLiteral("DashboardObjectListSortBy");
const QString SortColumnValue = QStringLiteral("SortColumn");
const QString SortOrderValue = QStringLiteral("SortOrder");
const QString RightPaneSizeValue = QStringLiteral("WorkspaceRightPaneSize");
const QString RightPaneSizeMilliPtValue = QStringLiteral("WorkspaceRightPaneSizeMilliPt");

} // namespace

QString SortColumnKey(TChartsListViewColumn column)
{
    for (const TColumnKey &entry : ColumnKeys)
        if (entry.Column == column)
            return QString::fromLatin1(entry.Key);
    return {};
}

TChartsListViewColumn SortColumnFromKey(const QString &key)
{
    for (const TColumnKey &entry : ColumnKeys)
        if (key == QLatin1String(entry.Key))
            return entry.Column;
    return lcNone;
}

QString SortOrderText(TSortOrder order)
{
    switch (order) {
    case sortOrderAscending:
        return QStringLiteral("Ascending");
    case sortOrderDescending:
        return QStringLiteral("Descending");
    default:
        return {};
    }
}

TSortOrder SortOrderFromText(const QString &text)
{
    if (text == QLatin1String("Ascending"))
        return sortOrderAscending;
    if (text == QLatin1String("Descending"))
        return sortOrderDescending;
    return sortOrderNone;
}

// Numbers other than 1 and 2 fall back to the same text: 1 is stored as "Name" and reads back as
// 1, while 7 is stored as "ZOrder" and reads back as 0.
QString DashboardObjectListSortByText(qint32 sortBy)
{
    switch (sortBy) {
    case 1:
        return QStringLiteral("Name");
    case 2:
        return QStringLiteral("Type");
    default:
        return QStringLiteral("ZOrder");
    }
}

qint32 DashboardObjectListSortByFromText(const QString &text)
{
    if (text == QLatin1String("Name"))
        return 1;
    if (text == QLatin1String("Type"))
        return 2;
    return 0;
}

QString WorkspaceViewSettingsKey() { return QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\ChartsWorkspace"); }

// Each value is read on its own, so one that is absent leaves its field at the default. KeyExists
// tells a missing key from a key without values.
TWorkspaceViewSettings ReadWorkspaceViewSettings()
{
    TWorkspaceViewSettings settings;
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, WorkspaceViewSettingsKey()))
        return settings;
    settings.KeyExists = true;
    if (const auto value = key.readDWord(IsGridViewValue))
        settings.IsGridView = *value != 0;
    if (const auto value = key.readDWord(IsFlattenTreeValue))
        settings.IsFlattenTree = *value != 0;
    if (const auto value = key.readString(DashboardObjectListSortByValue))
        settings.DashboardObjectListSortBy = DashboardObjectListSortByFromText(*value);
    if (const auto value = key.readString(SortColumnValue))
        settings.SortColumn = SortColumnFromKey(*value);
    if (const auto value = key.readString(SortOrderValue))
        settings.SortOrder = SortOrderFromText(*value);
    if (const auto value = key.readDWord(RightPaneSizeValue))
        settings.RightPaneSize = qint32(*value);
    // Sizes are stored unsigned and cast back to signed here, so a negative number survives: -1 is
    // written as 4294967295 and reads as -1.
    if (const auto value = key.readDWord(RightPaneSizeMilliPtValue))
        settings.RightPaneSizeMilliPt = qint32(*value);
    return settings;
}

void WriteWorkspaceViewSettings(bool isGridView, bool isFlattenTree, qint32 dashboardObjectListSortBy)
{
    SettingsKey key;
    if (!key.open(SettingsRoot::CurrentUser, WorkspaceViewSettingsKey(), true))
        return;
    key.writeDWord(IsGridViewValue, isGridView ? 1 : 0);
    key.writeDWord(IsFlattenTreeValue, isFlattenTree ? 1 : 0);
    key.writeString(DashboardObjectListSortByValue, DashboardObjectListSortByText(dashboardObjectListSortBy));
}

void WriteWorkspaceSortSettings(TChartsListViewColumn column, TSortOrder order)
{
    SettingsKey key;
    if (!key.open(SettingsRoot::CurrentUser, WorkspaceViewSettingsKey(), true))
        return;
    key.writeString(SortColumnValue, SortColumnKey(column));
    key.writeString(SortOrderValue, SortOrderText(order));
}

void WriteWorkspaceRightPaneSize(int pixels, int milliPoints)
{
    SettingsKey key;
    if (!key.open(SettingsRoot::CurrentUser, WorkspaceViewSettingsKey(), true))
        return;
    key.writeDWord(RightPaneSizeValue, quint32(pixels));
    key.writeDWord(RightPaneSizeMilliPtValue, quint32(milliPoints));
}

// The size in millipoints overrides the one in pixels, which overrides the current width, and the
// minimum applies last. With 300 current, 250 stored in pixels and a minimum of 280, the result is
// 280; millipoints that convert to 400 would give 400.
int WorkspaceRightPaneWidth(int current, const TWorkspaceViewSettings &settings, int (*milliPtToPixel)(int, double),
                            double scale, int minimum)
{
    int width = current;
    if (settings.RightPaneSize)
        width = *settings.RightPaneSize;
    if (settings.RightPaneSizeMilliPt && milliPtToPixel)
        width = milliPtToPixel(*settings.RightPaneSizeMilliPt, scale);
    return qMax(width, minimum);
}

// Compares the monitor with sizes multiplied by the scale. At scale 1.5 a 2560x1440 monitor is
// below 2880x1620 but not below 2400x1350, so it gets 2049x1152. At scale 2 it is below 3200x1800
// and the window is maximized.
TInitialPlacement InitialPlacementForMonitor(QSize monitor, double scale)
{
    const auto scaled = [scale](int value) { return int(std::lround(value * scale)); };
    TInitialPlacement placement;
    // The large size needs both dimensions to fit, whereas one dimension that is too small is
    // enough to maximize.
    if (monitor.width() >= scaled(1920) && monitor.height() >= scaled(1080))
        placement.Size = QSize(scaled(1600), scaled(900));
    else if (monitor.width() < scaled(1600) || monitor.height() < scaled(900))
        placement.Maximized = true;
    else
        placement.Size = QSize(scaled(1366), scaled(768));
    // A maximized placement carries a size as well, 2732x1536 at scale 2, so Size is set on each
    // path.
    if (placement.Maximized)
        placement.Size = QSize(scaled(1366), scaled(768));
    return placement;
}
