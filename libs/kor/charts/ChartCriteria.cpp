/*
 * Judges and edits the filter, sort and projection lists of charts and data sources. Judging
 * gathers the fields a list may name, lets ListJudge compare each item that takes part with them,
 * and answers a message, an empty text for no fault, or nullopt when the list cannot be judged.
 * The quick filters and sorts of a chart's result go through changeList, which edits under the
 * writing lock and then records, announces and refreshes with the lock released. Fields are
 * gathered between two spells of the reading lock, so lists are looked up again before they are
 * read.
 */
#include "ChartCriteria.h"

#include "ChartOperations.h"
#include "ChartRanges.h"
#include "ChartSpecOfChart.h"
#include "KorInterface.h"
#include "filters/FilterKinds.h"
#include "filters/FilterSql.h"
#include "parameters/ParameterOperations.h"
#include "text/Trimming.h"
#include "workspace/WorkspaceKinds.h"
#include "workspace/WorkspaceOperations.h"

#include <algorithm>
#include <shared_mutex>
#include <unordered_map>

namespace korlib::charts::criteria {

using namespace libkorInterface;
using namespace workspace;

namespace {


// What a filter or sort needs to know of a chart field: the name its result column goes by, which
// is what list items are matched on, and its chart field type.
struct FieldColumn {
    std::string name;
    std::uint32_t fieldType = 0;
};

// The result column of a field of chart (store locked); nullopt when field
// is none of chart's.
std::optional<FieldColumn> columnLocked(KorObject &chart, const void *field)
{
    std::int32_t m = 0, f = 0;
    // Fills m and f with the field's metric and its place there. The column's name depends on both
    // the field and the well it sits in, so both are looked up.
    if (!positionOf(chart, field, m, f))
        return std::nullopt;
    const WellSpec *well = wellAt(chartTypeOf(chart), m);
    const KorObject *object = fieldAt(chart, m, f);
    if (!well || !object)
        return std::nullopt;
    return FieldColumn{columnNameOf(*object, *well), std::uint32_t(intValue(*object, ChartFieldProp::FieldType))};
}

std::optional<FieldColumn> columnAt(KorObject &chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    // Takes the reading lock itself and hands the field on to columnLocked, which expects it held.
    // Indexes that lead to no field give nullopt, and the callers then change nothing.
    auto locker = reading();
    const KorObject *field = fieldAt(chart, metricIndex, fieldIndex);
    return field ? columnLocked(chart, field) : std::nullopt;
}

KorObject *listOf(KorObject &chart, std::int32_t which)
{
    // The lock covers just this lookup, so fieldSortType calls here before it takes the lock for
    // its own reading.
    auto locker = reading();
    return ObjectStore::instance().findLocked(handleValue(chart, which));
}

// Changes the items of a list of chart (store locked while change runs),
// then saves the list as one step and fetches the chart's data.
template <class Change> void changeList(Service &ws, KorObject &chart, std::int32_t which, std::int32_t itemsProperty,
                                        Change change)
{
    KorObject *list = listOf(chart, which);
    if (!list)
        return;
    ObjectElements dropped; // outlives the lock
    {
        auto locker = writing();
        ObjectElements *items = listValue(*list, itemsProperty);
        // A change that answers false has left the list as it was; returning here keeps an edit
        // without effect from being recorded as a step or fetching the data again.
        if (!items || !change(*items, dropped))
            return;
    }
    // From here on the writing lock is released. The save comes first, so the step is recorded
    // before the panes are told and the chart is refreshed.
    workspace::ops::recordCriteriaSave(ws, &chart, list);
    // The designer's panes show the list as it now is.
    ws.post("ChartsSQLCriteriaChanged", list);
    chartEdited(ws, &chart);
}

bool namesField(const std::shared_ptr<KorObject> &item, std::int32_t property, const std::string &name)
{
    // The names must match exactly, in case and blanks too.
    return textValue(*item, property) == name;
}

// The criterion of the condition list for a designer's code.
std::optional<std::int32_t> criterionOf(std::int32_t code)
{
    // The designer's codes are not the condition list's own numbers, so each one is translated by
    // hand: 4 becomes less than or equal, while 5 has no counterpart here and gives nullopt, which
    // makes quickFilter do nothing.
    switch (code) {
    case 1: return FilterCriteriaEqual;
    case 2: return FilterCriteriaNotEqual;
    case 4: return FilterCriteriaLessThanOrEqual;
    case 6: return FilterCriteriaGreaterThanOrEqual;
    case 7: return FilterCriteriaContains;
    case 9: return FilterCriteriaDoesNotContain;
    case 24: return FilterCriteriaInList;
    case 25: return FilterCriteriaNotInList;
    default: return std::nullopt;
    }
}

// A chart field type's dataset field type: the member of the same name up
// to GUID, the default beyond.
std::int32_t datasetFieldTypeOf(std::uint32_t fieldType)
{
    // Over this range the dataset types are numbered one above the chart types, hence the added 1.
    // The bounds matter: a type outside them would otherwise land on an unrelated dataset type.
    return fieldType >= ChartsFieldTypeInt && fieldType <= ChartsFieldTypeGUID ? std::int32_t(fieldType + 1)
                                                                                : std::int32_t(DatasetFieldTypeDefault);
}

// ---- Judging a list

// The fields a list may name, by name, with their TCMChartsFieldType.
using FieldTypes = std::unordered_map<std::string, std::uint32_t>;

void addFields(FieldTypes &types, const std::vector<charts::ops::NamedField> &fields)
{
    // A name already present keeps its first type. When two field lists are added in turn, the
    // earlier one therefore decides the type that values are checked against.
    for (const charts::ops::NamedField &field : fields)
        types.emplace(field.name, field.fieldType);
}

bool isRangeCriterion(std::int32_t criteria)
{
    // Rests on the range criteria having consecutive numbers from the first to the last named
    // here; a new criterion numbered between them would be taken for a range.
    return criteria >= FilterCriteriaBetween && criteria <= FilterCriteriaFromExcludingTo;
}

bool isListCriterion(std::int32_t criteria)
{
    return criteria == FilterCriteriaInList || criteria == FilterCriteriaNotInList;
}


// What a value of a field of that type must be, for a message; nullptr
// when any text will do.
const char *valueKindOf(std::uint32_t fieldType)
{
    // The words end up in a message after "which is not", so they carry their article. A nullptr
    // also switches off the check of values in ListJudge::condition.
    switch (classOf(fieldType)) {
    case FieldClass::Number: return "a number";
    case FieldClass::Date: return "a date";
    case FieldClass::DateTime: return "a date and time";
    case FieldClass::Time: return "a time";
    default: return nullptr;
    }
}

std::string blankless(const std::string &text) { return std::string(korlib::trimmed(text)); }

// Judges names and values against one set of fields. It keeps a reference to the field map and the
// bare pointers of the two names, so these must outlive it; the pending prefixes are its own. It
// touches no store object and so needs no lock itself.
class ListJudge {
public:
    // A name that starts with one of pending (a table whose columns are not
    // read yet) is not judged: its field may well come.
    ListJudge(const FieldTypes &fields, const char *listName, const char *fieldsOwner,
              std::vector<std::string> pending = {})
        : m_fields(fields), m_listName(listName), m_fieldsOwner(fieldsOwner), m_pending(std::move(pending))
    {
    }

    // The first fault of the conditions that take part; empty for none.
    std::string conditions(const std::vector<filters::FilterCondition> &list) const
    {
        for (const filters::FilterCondition &c : list) {
            // A disabled group is skipped with everything in it, even conditions that are enabled
            // themselves. Groups are entered in list order, so the fault told is the first one met
            // from top to bottom.
            if (!c.enable)
                continue;
            std::string fault = c.criteria == FilterCriteriaGroup ? conditions(c.children) : condition(c);
            if (!fault.empty())
                return fault;
        }
        return {};
    }

    std::string sortItem(const std::string &name) const
    {
        return known(name) ? std::string() : unknownField(name);
    }

    // The fault of one condition that takes part, not looking into a group.
    std::string single(const filters::FilterCondition &c) const
    {
        // A group has no fault of its own here, because addConditionVerdicts visits its conditions
        // separately.
        return c.criteria == FilterCriteriaGroup ? std::string() : condition(c);
    }

private:
    bool known(const std::string &name) const
    {
        // With the prefix "orders." the name "orders.id" passes and "order.id" does not. The dot
        // in the prefix keeps a table from covering another whose name merely begins the same way.
        return m_fields.count(name) || std::any_of(m_pending.begin(), m_pending.end(), [&](const std::string &prefix) {
                   return name.compare(0, prefix.size(), prefix) == 0;
               });
    }

    std::string unknownField(const std::string &name) const
    {
        return "The " + std::string(m_listName) + " names \"" + name + "\", which is not a field of " + m_fieldsOwner +
               ".";
    }

    std::string condition(const filters::FilterCondition &c) const
    {
        // These criteria are passed whatever their field and values hold; the checks below are for
        // comparisons of a field with values.
        if (c.criteria == FilterCriteriaCustomExpression || c.criteria == FilterCriteriaTypeIs ||
            c.criteria == FilterCriteriaTypeIsNot)
            return {};
        const std::string field = blankless(c.fieldName);
        // Only the values that the criterion uses are gathered, without blank ones. A second value
        // left over from a former range thus causes no fault once the condition compares with a
        // single value.
        std::vector<std::string> values;
        if (isListCriterion(c.criteria)) {
            for (const std::string &item : filters::splitListValues(c.value1))
                if (!blankless(item).empty())
                    values.push_back(blankless(item));
        } else if (isRangeCriterion(c.criteria)) {
            for (const std::string *value : {&c.value1, &c.value2})
                if (!blankless(*value).empty())
                    values.push_back(blankless(*value));
        } else if (filters::comparesWithOneValue(c.criteria) && !blankless(c.value1).empty()) {
            values.push_back(blankless(c.value1));
        }
        if (field.empty()) {
            if (values.empty())
                return {}; // still being written
            return "A condition of the " + std::string(m_listName) + " has a value but no field.";
        }
        const auto found = m_fields.find(field);
        // A field of a table still to be read passes here without a look at its values, since its
        // type is not known yet.
        if (found == m_fields.end())
            return known(field) ? std::string() : unknownField(field);
        // A range with both ends blank is let through as still being written. With "5" and a
        // blank, one value is left, and that is a fault.
        if (isRangeCriterion(c.criteria) && values.size() == 1)
            return "The condition on \"" + field + "\" of the " + m_listName +
                   " gives one end of its range but not the other.";
        const char *kind = valueKindOf(found->second);
        for (const std::string &value : values) {
            // A parameter's identifier stands for a value that is put in later, so it fits a field
            // of any type. Any other text has to be readable as the field's type, unless the type
            // takes any text.
            if (!kind || parameters::isIdentifier(value) || ranges::toRaw(found->second, value))
                continue;
            return "The condition on \"" + field + "\" of the " + m_listName + " compares with \"" + value +
                   "\", which is not " + kind + ".";
        }
        return {};
    }

    const FieldTypes &m_fields;
    const char *m_listName;
    const char *m_fieldsOwner;
    std::vector<std::string> m_pending;
};

// ---- A data source's own lists

// The data source whose filters, sorts or projections list is, and which of
// them (0 for none). The caller holds the store's lock.
std::int32_t dataSourceListLocked(KorObject *list, KorObject *&dataSource)
{
    // The parent is stored even when the answer is 0, so callers must go by the answer and not by
    // dataSource. Being a child is not enough: one of the data source's three handles must be this
    // very list.
    dataSource = list ? list->parent() : nullptr;
    if (!dataSource || dataSource->type() != ChartsDataSource)
        return 0;
    for (std::int32_t which : {DataSourceProp::Filters, DataSourceProp::Sorts, DataSourceProp::Projections})
        if (handleValue(*dataSource, which) == list)
            return which;
    return 0;
}

// The list of a data source that item (a condition, also one in a group, a
// sort or a projection) is in; nullptr for none. The caller holds the
// store's lock.
KorObject *listOfItemLocked(KorObject *item)
{
    if (!item || (item->type() != Filter && item->type() != Sort && item->type() != Projection))
        return nullptr;
    // For a condition inside one group the parent is that group, and a single step up reaches the
    // filter list. If the climb stops at its limit it still stands on a filter, which
    // dataSourceListLocked then refuses.
    KorObject *list = item->parent();
    // A group holds its conditions in a list of its own; a group within a
    // group is allowed, but not without end.
    for (int depth = 0; list && list->type() == Filter && depth < 64; ++depth)
        list = list->parent();
    KorObject *dataSource = nullptr;
    return list && dataSourceListLocked(list, dataSource) ? list : nullptr;
}

// The names of the data source's tables whose columns are not read yet,
// each with the dot its fields' names go on with. The caller holds the
// store's lock.
std::vector<std::string> unreadTablesLocked(const KorObject &dataSource)
{
    std::vector<std::string> prefixes;
    if (const ObjectElements *nodes = listValue(dataSource, DataSourceProp::Nodes)) {
        for (const auto &node : *nodes) {
            // Missing columns and an empty set count alike as not read. A table shown as "orders"
            // then gives "orders.", which ListJudge takes as the start of names it must not fault.
            const ObjectElements *columns = listValue(*node, NodeProp::Fields);
            if (!columns || columns->empty())
                prefixes.push_back(textValue(*node, NodeProp::DisplayName) + ".");
        }
    }
    return prefixes;
}

void addConditionVerdicts(const ListJudge &judge, const KorObject &owner, std::int32_t property, bool takesPart,
                          std::vector<ItemVerdict> &verdicts, int depth)
{
    const ObjectElements *items = listValue(owner, property);
    for (std::size_t i = 0; items && i < items->size() && depth < 64; ++i) {
        KorObject &item = *(*items)[i];
        if (item.type() != Filter)
            continue;
        filters::FilterCondition c = filters::readFilterCondition(item);
        c.children.clear(); // judged one by one below
        // Taking part is passed down: a condition in a disabled group still gets a verdict, but
        // one with an empty fault, as it has no effect on the query.
        const bool part = takesPart && c.enable;
        if (c.criteria == FilterCriteriaGroup) {
            // A group adds no verdict for itself, just those of its conditions, in the order they
            // stand. The depth limit ends the recursion should groups nest without end.
            addConditionVerdicts(judge, item, FilterPropertyChildFilters, part, verdicts, depth + 1);
            continue;
        }
        verdicts.push_back({&item, blankless(c.fieldName), part ? judge.single(c) : std::string()});
    }
}

} // namespace

std::optional<std::vector<ItemVerdict>> dataSourceListItems(Service &ws, void *list)
{
    KorObject *dataSource = nullptr;
    std::int32_t which = 0;
    bool empty = true;
    {
        // The first spell of the lock finds out which list this is and whether it holds anything.
        // It ends before the fields are gathered.
        auto locker = reading();
        KorObject *object = ObjectStore::instance().findLocked(list);
        which = dataSourceListLocked(object, dataSource);
        if (!which)
            return std::nullopt;
        const std::int32_t items = which == DataSourceProp::Filters ? FiltersPropertyFilters
                                   : which == DataSourceProp::Sorts ? SortsPropertySorts
                                                                    : ProjectionsPropertyProjections;
        const ObjectElements *held = listValue(*object, items);
        empty = !held || held->empty();
    }
    // A data source that is not a top-level object of this service is not judged.
    if (ws.topLevel(dataSource) != dataSource)
        return std::nullopt;
    std::vector<ItemVerdict> verdicts;
    if (empty) // most lists are: their data source's fields are not looked for
        return verdicts;
    FieldTypes fields;
    addFields(fields, charts::ops::dataSourceFieldList(ws, dataSource));
    auto locker = reading();
    KorObject *object = ObjectStore::instance().findLocked(list);
    // The lock was free while the fields were gathered, so the list or its data source may be
    // gone. Both are looked up again before anything is read from them.
    if (!object || ObjectStore::instance().findLocked(dataSource) != dataSource)
        return std::nullopt;
    const char *listName = which == DataSourceProp::Filters ? "filter"
                           : which == DataSourceProp::Sorts ? "sort"
                                                            : "projection";
    const ListJudge judge(fields, listName, "the data source", unreadTablesLocked(*dataSource));
    if (which == DataSourceProp::Filters) {
        addConditionVerdicts(judge, *object, FiltersPropertyFilters, true, verdicts, 0);
        return verdicts;
    }
    // Sorts and projections differ just in their property numbers, so one loop serves both.
    const bool sorts = which == DataSourceProp::Sorts;
    const ObjectElements *items = listValue(*object, sorts ? SortsPropertySorts : ProjectionsPropertyProjections);
    for (std::size_t i = 0; items && i < items->size(); ++i) {
        KorObject &item = *(*items)[i];
        const std::string name = blankless(textValue(item, sorts ? SortPropertyFieldName : ProjectionPropertyFieldName));
        // A custom item is an expression of the user's own, not a field.
        const bool judged = boolValue(item, sorts ? SortPropertyEnable : ProjectionPropertyEnable) && !name.empty() &&
                            !boolValue(item, sorts ? SortPropertyIsCustom : ProjectionPropertyIsCustom);
        // Each item gets its verdict, also one that is disabled, custom or unnamed; its fault is
        // then empty. Callers can thus find an item by its pointer whether or not it was judged.
        verdicts.push_back({&item, name, judged ? judge.sortItem(name) : std::string()});
    }
    return verdicts;
}

std::optional<std::string> dataSourceItemReason(Service &ws, void *item)
{
    KorObject *list = nullptr;
    {
        // The lock is let go before dataSourceListItems is called, which takes it itself.
        auto locker = reading();
        list = listOfItemLocked(ObjectStore::instance().findLocked(item));
    }
    const std::optional<std::vector<ItemVerdict>> verdicts = list ? dataSourceListItems(ws, list) : std::nullopt;
    if (!verdicts)
        return std::nullopt;
    for (const ItemVerdict &verdict : *verdicts)
        if (verdict.item == item)
            return verdict.fault;
    // Reached for an item that is in a data source's list but has no verdict, such as a group. It
    // counts as without fault, unlike nullopt, which says the item is in no such list or the list
    // could not be judged.
    return std::string();
}

std::optional<std::string> listReason(Service &ws, void *list)
{
    // A data source's list is tried first; nullopt from there sends the list on to be looked for
    // among a chart's.
    if (const std::optional<std::vector<ItemVerdict>> verdicts = dataSourceListItems(ws, list)) {
        for (const ItemVerdict &verdict : *verdicts)
            if (!verdict.fault.empty())
                return verdict.fault;
        return std::string();
    }
    KorObject *chart = nullptr;
    std::int32_t which = 0;
    {
        auto locker = reading();
        KorObject *object = ObjectStore::instance().findLocked(list);
        KorObject *owner = object ? object->parent() : nullptr;
        if (!owner || owner->type() != ChartsChart)
            return std::nullopt;
        // As with data sources, the chart must hold this very list under one of its handles. Which
        // handle it is decides below what fields the list may name.
        for (std::int32_t candidate : {ChartProp::Filters, ChartProp::HavingFilters, ChartProp::Sorts})
            if (handleValue(*owner, candidate) == list)
                which = candidate;
        if (!which)
            return std::nullopt;
        chart = owner;
    }
    if (ws.topLevel(chart) != chart)
        return std::nullopt;
    FieldTypes fields;
    // Data filters work on the rows before they are grouped, so they name fields of the data
    // source. Display filters and sorts work on the chart's result and name its key and aggregated
    // columns; where both hold a name, the key field's type stands.
    if (which == ChartProp::Filters) {
        addFields(fields, charts::ops::dataSourceFieldList(ws, charts::ops::chartDataSource(ws, chart), true));
    } else {
        addFields(fields, charts::ops::chartKeyFieldList(ws, chart));
        addFields(fields, charts::ops::aggregatedFieldList(ws, chart));
    }
    auto locker = reading();
    KorObject *object = ObjectStore::instance().findLocked(list);
    // The list may have been removed while the fields were gathered without the lock.
    if (!object)
        return std::nullopt;
    if (which == ChartProp::Sorts) {
        const ListJudge judge(fields, "sort", "the chart");
        const ObjectElements *items = listValue(*object, SortsPropertySorts);
        for (std::size_t i = 0; items && i < items->size(); ++i) {
            const KorObject &item = *(*items)[i];
            const std::string name = textValue(item, SortPropertyFieldName);
            const ChartSortCategory category = sortCategoryOfSubInfo(textValue(item, SortPropertySubInfo));
            // A total sorts by the chart's first value, whichever field asks.
            if (!boolValue(item, SortPropertyEnable) || name.empty() || category == ChartSortCategory::RowGrandTotal ||
                category == ChartSortCategory::ColumnGrandTotal)
                continue;
            std::string fault = judge.sortItem(name);
            if (!fault.empty())
                return fault;
        }
        return std::string();
    }
    const ListJudge judge(fields, which == ChartProp::Filters ? "data filter" : "display filter",
                          which == ChartProp::Filters ? "the chart's data source" : "the chart");
    // Reads the whole tree of conditions while the lock is held; groups are followed by the judge
    // itself.
    return judge.conditions(filters::readFilterList(*object));
}

void save(Service &ws, void *chart, std::int32_t which)
{
    KorObject *object = chartOf(ws, chart);
    if (!object || (which != ChartProp::Filters && which != ChartProp::HavingFilters && which != ChartProp::Sorts))
        return;
    // A chart without that list has nothing to mark as changed, so no message is posted.
    if (!listOf(*object, which))
        return;
    // The edit waits in the list until it is applied or discarded: the list
    // as last applied stays the saved one, and the chart keeps its rows.
    ws.post("ChartsObjectDirtyStatusChanged", chart);
}

void quickFilter(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex, std::int32_t criteria,
                 const std::string &value)
{
    KorObject *object = chartOf(ws, chart);
    const std::optional<std::int32_t> criterion = criterionOf(criteria);
    const std::optional<FieldColumn> column = object ? columnAt(*object, metricIndex, fieldIndex) : std::nullopt;
    KorObject *list = object ? listOf(*object, ChartProp::HavingFilters) : nullptr;
    // Everything is settled before the first change: an unknown field, a code without a criterion
    // or a missing list leaves the chart untouched.
    if (!column || !criterion || !list)
        return;
    filters::ensureKinds();
    // Made with the list as its parent before changeList takes the writing lock, then filled in
    // and added while that lock is held.
    std::shared_ptr<KorObject> condition = ObjectStore::create(Filter, list);
    changeList(ws, *object, ChartProp::HavingFilters, FiltersPropertyFilters,
               [&](ObjectElements &items, ObjectElements &dropped) {
                   // A quick filter replaces what the list held on that column, disabled
                   // conditions included, so filtering by 5 and then by 7 leaves just the 7.
                   // Conditions inside groups are not looked at and stay.
                   takeOut(items, [&](const auto &item) { return namesField(item, FilterPropertyFieldName, column->name); },
                           dropped);
                   setTextValue(*condition, FilterPropertyFieldName, column->name);
                   setIntValue(*condition, FilterPropertyCriteria, *criterion);
                   setIntValue(*condition, FilterPropertyFieldType, datasetFieldTypeOf(column->fieldType));
                   setTextValue(*condition, FilterPropertyValue1, value);
                   setBoolValue(*condition, FilterPropertyEnable, true);
                   items.push_back(condition);
                   return true;
               });
}

void removeFieldFilter(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    KorObject *object = chartOf(ws, chart);
    const std::optional<FieldColumn> column = object ? columnAt(*object, metricIndex, fieldIndex) : std::nullopt;
    if (!column)
        return;
    changeList(ws, *object, ChartProp::HavingFilters, FiltersPropertyFilters,
               [&](ObjectElements &items, ObjectElements &dropped) {
                   takeOut(items, [&](const auto &item) { return namesField(item, FilterPropertyFieldName, column->name); },
                           dropped);
                   // Where no condition named the column, nothing was taken out and the list is
                   // not saved.
                   return !dropped.empty();
               });
}

void removeAllFieldFilters(Service &ws, void *chart)
{
    KorObject *object = chartOf(ws, chart);
    if (!object)
        return;
    changeList(ws, *object, ChartProp::HavingFilters, FiltersPropertyFilters,
               [](ObjectElements &items, ObjectElements &dropped) {
                   // The conditions move to the caller's holder in one step and are let go after
                   // the lock. An already empty list leaves the holder empty, so no step is
                   // recorded.
                   dropped.swap(items);
                   return !dropped.empty();
               });
}

void quickSort(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex, bool ascending,
               std::uint32_t category)
{
    KorObject *object = chartOf(ws, chart);
    const std::optional<FieldColumn> column = object ? columnAt(*object, metricIndex, fieldIndex) : std::nullopt;
    KorObject *list = object ? listOf(*object, ChartProp::Sorts) : nullptr;
    // The category comes in as a plain number, so its range is checked before it is turned into a
    // text.
    if (!column || !list || category < ChartsSortCategoryDefault || category > ChartsSortCategoryGroupValue)
        return;
    const char *subInfo = category == ChartsSortCategoryGroupValue        ? SortSubInfoGroupValue
                          : category == ChartsSortCategoryRowGrandTotal    ? SortSubInfoRowTotal
                          : category == ChartsSortCategoryColumnGrandTotal ? SortSubInfoColumnTotal
                                                                           : "";
    filters::ensureKinds();
    std::shared_ptr<KorObject> sort = ObjectStore::create(Sort, list);
    changeList(ws, *object, ChartProp::Sorts, SortsPropertySorts, [&](ObjectElements &items, ObjectElements &dropped) {
        // The column's former sort goes first, or the list would hold two directions for it.
        takeOut(items, [&](const auto &item) { return namesField(item, SortPropertyFieldName, column->name); },
                dropped);
        setTextValue(*sort, SortPropertyFieldName, column->name);
        setIntValue(*sort, SortPropertySortType, ascending ? cstAscending : cstDescending);
        setTextValue(*sort, SortPropertySubInfo, subInfo);
        setBoolValue(*sort, SortPropertyEnable, true);
        // The newest sort leads and the others keep their order behind it: sorting by A and then
        // by B gives B, A, and sorting by A again gives A, B.
        items.insert(items.begin(), sort);
        return true;
    });
}

void removeAllSorts(Service &ws, void *chart)
{
    KorObject *object = chartOf(ws, chart);
    if (!object)
        return;
    changeList(ws, *object, ChartProp::Sorts, SortsPropertySorts, [](ObjectElements &items, ObjectElements &dropped) {
        dropped.swap(items);
        // An already empty list answers false, which spares the save and the fetch.
        return !dropped.empty();
    });
}

bool fieldSortType(Service &ws, void *chart, void *field, std::uint32_t &sortType)
{
    // Set before anything can fail, so a caller that ignores the answer still reads the default.
    sortType = cstDefault;
    KorObject *object = chartOf(ws, chart);
    KorObject *list = object ? listOf(*object, ChartProp::Sorts) : nullptr;
    if (!list)
        return false;
    auto locker = reading();
    const std::optional<FieldColumn> column = columnLocked(*object, field);
    const ObjectElements *items = listValue(*list, SortsPropertySorts);
    if (!column || !items)
        return false;
    for (const auto &item : *items) {
        if (boolValue(*item, SortPropertyEnable) && namesField(item, SortPropertyFieldName, column->name)) {
            // The first enabled sort on the column decides. Whatever is not descending counts as
            // ascending, so a found sort never reports the default.
            sortType = intValue(*item, SortPropertySortType) == cstDescending ? cstDescending : cstAscending;
            return true;
        }
    }
    return false;
}

bool isFieldFiltered(Service &ws, void *chart, void *field)
{
    KorObject *object = chartOf(ws, chart);
    if (!object)
        return false;
    auto locker = reading();
    const std::optional<FieldColumn> column = columnLocked(*object, field);
    if (!column)
        return false;
    // Both filter lists are searched for an enabled condition on the column. Only the conditions
    // at the top of each list are compared; those inside a group do not mark the field as
    // filtered.
    for (std::int32_t which : {ChartProp::Filters, ChartProp::HavingFilters}) {
        const KorObject *list = ObjectStore::instance().findLocked(handleValue(*object, which));
        const ObjectElements *items = list ? listValue(*list, FiltersPropertyFilters) : nullptr;
        for (std::size_t i = 0; items && i < items->size(); ++i) {
            if (boolValue(*(*items)[i], FilterPropertyEnable) &&
                namesField((*items)[i], FilterPropertyFieldName, column->name))
                return true;
        }
    }
    return false;
}

std::string filterHint(Service &ws, void *object, const std::string &text, bool inValueList)
{
    if (!ws.topLevel(object))
        return {};
    // Strips blanks and tabs at both ends, so an identifier typed with space around it still
    // matches exactly below.
    const auto trimmed = [](std::string value) {
        const auto first = value.find_first_not_of(" \t");
        const auto last = value.find_last_not_of(" \t");
        return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    };
    std::vector<std::string> values;
    if (inValueList) {
        for (const std::string &item : filters::splitListValues(text))
            values.push_back(trimmed(item));
    } else {
        values.push_back(trimmed(text));
    }
    std::string hint;
    for (KorObject *parameter : parameters::parametersOf(ws)) {
        // The parameters are collected before the lock is taken, and it is taken anew for each
        // one, just for reading its name and value.
        auto locker = reading();
        const std::string name = textValue(*parameter, ParameterProp::Name);
        if (std::find(values.begin(), values.end(), parameters::identifierOf(name)) == values.end())
            continue;
        // Lines follow the order of the parameters, not of the text, and a parameter named twice
        // in a list gets one line. For one named p with the value 5 the line reads: Parameter "p":
        // 5.
        hint += (hint.empty() ? "" : "\n") + std::string("Parameter \"") + name +
                "\": " + textValue(*parameter, ParameterProp::CurrentValue);
    }
    return hint;
}

} // namespace korlib::charts::criteria
