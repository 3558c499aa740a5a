// The criteria lists of a chart: its data filters (conditions on the data
// source's rows), display filters (conditions on the chart's aggregated
// values) and sorts, kept like a data source's lists (WorkspaceKinds.h
// ChartProp::HeldCriteria). The designer edits a list in place and then
// saves it; a save, a quick filter or a quick sort is one undoable step of
// the chart and fetches the chart's data anew.
//
// The quick entries act on the display filters and the sorts and name a
// field by its result column (ChartSpecOfChart.h columnNameOf).
#pragma once

#include "ChartModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korlib::charts::criteria {

using Service = WorkspaceService;

// which: ChartProp::Filters, HavingFilters or Sorts.
void save(Service &ws, void *chart, std::int32_t which);

// criteria: the designer's codes, 1 equal, 2 not equal, 4 less or equal,
// 6 greater or equal, 7 contains, 9 does not contain, 24 in list, 25 not in
// list. The new condition replaces those the field had.
void quickFilter(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex, std::int32_t criteria,
                 const std::string &value);
void removeFieldFilter(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex);
void removeAllFieldFilters(Service &ws, void *chart);
// The field's sort goes first; a sort it had before goes.
void quickSort(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex, bool ascending,
               std::uint32_t category);
void removeAllSorts(Service &ws, void *chart);

// sortType: the field's TCMTableColumnSortType; false when it is not sorted.
bool fieldSortType(Service &ws, void *chart, void *field, std::uint32_t &sortType);
bool isFieldFiltered(Service &ws, void *chart, void *field);

// Why a criteria list of a chart of ws (its data filters, display filters
// or sorts) or of a data source of ws (its filters, sorts or projections)
// cannot do what it says, fit to show; empty when it can; nullopt when list
// is no such list. A condition or sort that takes part (enabled,
// in an enabled group) is judged against the fields the list may name: the
// data filters against the chart's data source, the display filters and
// sorts against the chart's own columns. It fails when it names a field
// that is not there, when a value it compares with does not convert to the
// field's type (a parameter's identifier stands for its value and is not
// judged), or when it gives one operand and lacks another: a value without
// a field, one end of a range without the other. A condition that gives
// none of its values yet waits for them and is no fault.
std::optional<std::string> listReason(Service &ws, void *list);

// One item of a data source's list: a condition (those of a group each in
// its place, the group itself not), a sort or a projection; the field it
// names and why it cannot do what it says ("" when it can, and for an item
// that takes no part). A data source's lists are judged against its fields,
// as the charts' data filters are; a field of a table whose columns are not
// read yet is not judged, nor is a custom sort or projection (an expression
// of the user's own).
struct ItemVerdict {
    void *item = nullptr;
    std::string field;
    std::string fault;
};
// The items of list in order; nullopt when list is no filters, sorts or
// projections list of a data source of ws.
std::optional<std::vector<ItemVerdict>> dataSourceListItems(Service &ws, void *list);
// Why one item of such a list cannot do what it says; nullopt when item is
// none.
std::optional<std::string> dataSourceItemReason(Service &ws, void *item);

// The hint a filter editor shows for a value typed against object (a data
// source or chart): which workspace parameter the value, or each item of a
// value list, stands for and that parameter's current value, one line per
// parameter; empty when it names none.
std::string filterHint(Service &ws, void *object, const std::string &text, bool inValueList);

} // namespace korlib::charts::criteria
