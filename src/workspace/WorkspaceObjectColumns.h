// The object list of the workspace window without any widget: the listed
// objects with the values the list shows, the column catalogue of the
// report view and which columns a kind filter shows, the texts of cells,
// tooltips and the status bar, the search match and the sort order.
//
// Sorting: without a column, kind rank (data source 1, chart 2, dashboard 3,
// parameter 4, anything else 0); by a column, its texts in natural order;
// equal keys fall back to the names in natural order. Descending negates
// the whole comparison, the name tie-break included.
#pragma once

#include "SortOrder.h"

#include <QList>
#include <QString>

#include <utility>
#include <QtGlobal>

#include <memory>
#include <vector>

enum TChartsListViewColumn : quint8 {
    lcNone,
    lcName,
    lcCategory,
    lcChartType,
    lcUsing,
    lcUsedBy,
    lcCreatedDate,
    lcModifiedDate,
    lcDataRefreshTime,
    lcScope,
    lcDataType,
    lcCurrentValue,
    lcAllowedValueType,
    lcRemarks,
};

enum TChartsListViewColumnType : quint8 {
    lctDataSource,
    lctChart,
    lctDashboard,
    lctParameter,
    lctUnknown,
    lctMutliType,
};

// Bit n stands for the kind of ordinal n.
using TChartsListViewColumnTypeSet = quint8;
constexpr TChartsListViewColumnTypeSet ColumnTypeBit(TChartsListViewColumnType type)
{
    return TChartsListViewColumnTypeSet(1u << type);
}

// One entry of the column catalogue.
class TChartsLvMainColumnItem {
public:
    TChartsListViewColumn LvMainColumn = lcNone;
    TChartsListViewColumnTypeSet LvMainColumnTypes = 0;
    QString Caption;
    // The width at 96 pixels per inch.
    qint32 Width_100 = 0;
    bool Show = false;
};

// The column catalogue; owns its items.
class TChartsLvMainColumnItems {
public:
    TChartsLvMainColumnItem *Add();
    int Count() const { return int(FItems.size()); }
    TChartsLvMainColumnItem *GetLvMainColumnItem(int index) const { return FItems.at(size_t(index)).get(); }
    // The first item of that column, in collection order; nil when none.
    TChartsLvMainColumnItem *Find(TChartsListViewColumn value) const;

private:
    std::vector<std::unique_ptr<TChartsLvMainColumnItem>> FItems;
};

// What a node of a relation tree carries: the related object's core handle
// and the name shown for it.
class TChartsObjectRelationInfo {
public:
    void *CMBase = nullptr;
    QString Name;
};

// Adds the thirteen columns of the object list, from lcName to lcRemarks,
// none of them shown.
void AddWorkspaceColumnCatalogue(TChartsLvMainColumnItems &items);

// The kind of a listed object.
enum class TChartsObjectKind { Unknown, DataSource, Chart, Dashboard, Parameter };

// One listed object with the values the list shows, read when the list is
// refreshed.
struct TChartsListObject {
    TChartsObjectKind Kind = TChartsObjectKind::Unknown;
    void *Handle = nullptr;
    QString Name;
    QString DisplayName;
    // Unknown objects: the type the core library names for them.
    QString ObjectTypeDisplayName;
    QString ChartTypeDisplayName;
    QString UsingText;
    QString UsedByText;
    QString CreateTime;
    QString ModifyTime;
    QString DataRefreshTime;
    QString SupportLevelsDisplayName;
    QString DataTypeStr;
    QString CurrentValue;
    QString DisplayCurrentValue;
    QString AllowedValueTypeStr;
    QString Remarks;
    QString IncompatibleError;
    bool IsArchiveMode = false;
    bool IsUpdating = false;
    // 0 compatible, 1 partially, 2 fully incompatible, 3 unknown.
    qint32 CompatibleState = 0;
    qint32 ImageIndex = -1;
    // The chart type code of a chart; -1 otherwise.
    qint32 ChartType = -1;
};

// The state of the five filter buttons.
struct TObjectListFilter {
    bool All = true;
    bool DataSource = false;
    bool Chart = false;
    bool Dashboard = false;
    bool Parameter = false;

    bool Lists(TChartsObjectKind kind) const;
};

// The filter after a click on a button, whose Down state has already
// toggled; false when nothing changes (All clicked while it was down).
enum class TFilterButton { All, DataSource, Chart, Dashboard, Parameter };
bool ApplyFilterButtonClick(TObjectListFilter &filter, TFilterButton button, bool allWasDown);

// With All: every kind. Otherwise the kinds whose buttons are down, and the
// several-kinds column type when two or more are.
TChartsListViewColumnTypeSet GetListViewColumnTypes(const TObjectListFilter &filter);

// The dashboards of a list, in list order; with ANeedSort, compatible ones
// first (by compatibility state, unknown last), then by name in ordinal,
// case-sensitive order. The entries point into the given list.
QList<const TChartsListObject *> DashboardsOf(const std::vector<std::unique_ptr<TChartsListObject>> &objects,
                                              bool ANeedSort);

// The kind rank of the default order.
int KindRank(TChartsObjectKind kind);
// "Data Source", "Chart", "Dashboard", "Parameter", or an unknown object's
// type name.
QString CategoryText(const TChartsListObject &object);
// The text of a cell of the report view.
QString ColumnCellText(const TChartsListObject &object, TChartsListViewColumn column);
// The text a column sorts by.
QString ColumnSortText(const TChartsListObject &object, TChartsListViewColumn column);
int CompareListObjects(const TChartsListObject &a, const TChartsListObject &b, TChartsListViewColumn column,
                       TSortOrder order);
// Sorts by column and order; a column missing from the catalogue or not
// shown sorts as lcNone without order.
void SortListObjects(std::vector<std::unique_ptr<TChartsListObject>> &objects, TChartsListViewColumn column,
                     TSortOrder order, const TChartsLvMainColumnItems &columns);
// The sort that column and order make of the catalogue's columns: lcNone
// without order for a column missing from it or not shown.
std::pair<TChartsListViewColumn, TSortOrder> EffectiveSort(TChartsListViewColumn column, TSortOrder order,
                                                           const TChartsLvMainColumnItems &columns);
// Sorts by an effective sort; touches nothing but the objects (any thread).
void SortListObjects(std::vector<std::unique_ptr<TChartsListObject>> &objects,
                     std::pair<TChartsListViewColumn, TSortOrder> sort);
// The next sort state after a click on a column header: another column
// starts ascending; the same column goes ascending, descending, none.
void NextColumnSort(TChartsListViewColumn clicked, TChartsListViewColumn &column, TSortOrder &order);

// Whether the name contains the search text; only the letters a to z are
// compared without regard to case.
bool NameMatchesSearch(const QString &name, const QString &searchText);

// "Updating...", "Error", "--" for never refreshed, else the local time of
// the last refresh.
QString DataRefreshTimeText(bool isUpdating, const QString &refreshErrorMsg, qint64 lastUpdateSeconds);

// The tooltip of an item of the thumbnail grid.
QString GridItemTooltip(const TChartsListObject &object, const QString &caption);

// The status text of the object list (without the leading blank).
QString ObjectListStatusText(const std::vector<std::unique_ptr<TChartsListObject>> &objects,
                             const TObjectListFilter &filter, int selectedCount);

// A width in pixels at the given scale as its width at 100 %.
qint32 ColumnWidthAt100(qint32 width, double scaleFactor);
