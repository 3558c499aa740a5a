// Whether a chart's data filter, display filter and sort list can do what
// they say, as the chart designer's panes ask for their pictures: each case
// fills one list of a bar chart over a small query (a number, a text and a
// date column) and reads the core library's verdict and reason.
#include "ChartsWorkspaceTestSupport.h"

#include <QStringList>

using namespace chartstest;

// Named: the file shares a build batch with the other validity tests.
namespace criteriavalidity {
namespace {

// Property number under which the service's charts are listed. SetUp searches that list for
// "Sales" by name.
constexpr qint32 ValidityCharts = 1;
// Property numbers on the chart, handed to readObject to reach one criteria object each. The
// expected reasons tell the two filter lists apart: 10 is the "display filter" and 11 is the "data
// filter".
constexpr qint32 ChartHavingFilters = 10, ChartDataFilters = 11, ChartSorts = 12;

// The cases depend on this text. The three names Q.qty, Q.region and Q.day come from the node name
// and its fields, so "Q.colour" is the name nothing has. The parameter Year holds 2024, which is
// why "{{Year}}" passes as a number against Q.qty.
constexpr const char *criteriaWorkspace = R"json({
  "format": "Zelmora BI workspace", "formatVersion": 1, "id": "ws-c",
  "objects": [
    {"kind": "dataSource", "id": "ds-1", "name": "Lines", "formatVersion": 1,
     "linkedConnections": ["Zelmora Sample"],
     "nodes": [{"id": "n-1", "type": 1, "name": "Q", "connection": "Zelmora Sample",
                "sql": "SELECT 3 AS qty, 'North' AS region, '2024-01-05' AS day",
                "fields": [{"name": "qty", "type": 3}, {"name": "region", "type": 7}, {"name": "day", "type": 9}]}]},
    {"kind": "chart", "id": "c-1", "name": "Sales", "chartType": 0, "dataSource": "ds-1"},
    {"kind": "parameter", "id": "pa-1", "name": "Year", "dataType": 3, "value": "2024"}
  ]
})json";

// Filled by position, so a case stops at the last member it needs: {"Q.day", FilterCriteriaIsNull}
// leaves both values empty and the condition enabled. A group has to spell out both values and the
// enable flag to get to its children. Inserting a member in the middle would shift the meaning of
// the rows below.
struct Condition {
    const char *field;
    std::int32_t criteria;
    const char *value1 = "";
    const char *value2 = "";
    bool enable = true;
    // A vector of the type still being defined, which the standard allows from C++17 on. It lets
    // groups nest to any depth.
    std::vector<Condition> children = {}; // of a group (criteria 101)
};

struct ListCase {
    const char *what;
    // ChartDataFilters or ChartHavingFilters. The same condition can differ between them: Q.day is
    // a field of the data source but not a column of this chart.
    qint32 list;
    std::vector<Condition> conditions;
    // Serves as both expectations: empty also means the list must be judged valid. The text is
    // compared whole, so a changed word or quotation mark in the library's message fails the case.
    const char *reason; // "" for a list that can do what it says
};

// Near pairs mark the borders of each rule. An Equal with an empty value is still waiting and
// valid, but a Between with "1" and "" is refused because one end was given. In "1, two, 3" the
// reason quotes only "two", so the list is judged item by item. "few" is reported from inside an
// enabled group and passes unnoticed inside a disabled one.
const ListCase filterCases[] = {
    {"a text compared with a text", ChartDataFilters, {{"Q.region", FilterCriteriaEqual, "North"}}, ""},
    {"a number field compared with a number", ChartDataFilters, {{"Q.qty", FilterCriteriaGreaterThan, "12.5"}}, ""},
    {"a date field compared with a date", ChartDataFilters, {{"Q.day", FilterCriteriaLessThan, "2024-02-01"}}, ""},
    {"a parameter's identifier stands for its value", ChartDataFilters, {{"Q.qty", FilterCriteriaEqual, "{{Year}}"}},
     ""},
    {"a pattern on a number field is text", ChartDataFilters, {{"Q.qty", FilterCriteriaContains, "1%"}}, ""},
    {"a null test needs no value", ChartDataFilters, {{"Q.day", FilterCriteriaIsNull}}, ""},
    {"a condition still waiting for its value", ChartDataFilters, {{"Q.qty", FilterCriteriaEqual, ""}}, ""},
    {"a condition still waiting for its field", ChartDataFilters, {{"", FilterCriteriaEqual, ""}}, ""},
    {"a disabled condition takes no part", ChartDataFilters,
     {{"Q.colour", FilterCriteriaEqual, "red", "", false}}, ""},
    {"a field the data source lacks", ChartDataFilters,
     {{"Q.region", FilterCriteriaEqual, "North"}, {"Q.colour", FilterCriteriaEqual, "red"}},
     "The data filter names \"Q.colour\", which is not a field of the chart's data source."},
    {"a word for a number", ChartDataFilters, {{"Q.qty", FilterCriteriaEqual, "many"}},
     "The condition on \"Q.qty\" of the data filter compares with \"many\", which is not a number."},
    {"one item of a list that is no number", ChartDataFilters, {{"Q.qty", FilterCriteriaInList, "1, two, 3"}},
     "The condition on \"Q.qty\" of the data filter compares with \"two\", which is not a number."},
    {"a word for a date", ChartDataFilters, {{"Q.day", FilterCriteriaGreaterThanOrEqual, "yesterday"}},
     "The condition on \"Q.day\" of the data filter compares with \"yesterday\", which is not a date."},
    {"one end of a range without the other", ChartDataFilters, {{"Q.qty", FilterCriteriaBetween, "1", ""}},
     "The condition on \"Q.qty\" of the data filter gives one end of its range but not the other."},
    {"a value without a field", ChartDataFilters, {{"", FilterCriteriaEqual, "North"}},
     "A condition of the data filter has a value but no field."},
    {"a fault inside a group", ChartDataFilters,
     {{"", FilterCriteriaGroup, "", "", true,
       {{"Q.region", FilterCriteriaEqual, "North"}, {"Q.qty", FilterCriteriaLessThan, "few"}}}},
     "The condition on \"Q.qty\" of the data filter compares with \"few\", which is not a number."},
    {"a fault inside a disabled group", ChartDataFilters,
     {{"", FilterCriteriaGroup, "", "", false, {{"Q.qty", FilterCriteriaLessThan, "few"}}}}, ""},
    {"an aggregated value compared with a number", ChartHavingFilters,
     {{"Sum(Q.qty)", FilterCriteriaGreaterThanOrEqual, "10"}}, ""},
    {"a grouping column of the chart", ChartHavingFilters, {{"Q.region", FilterCriteriaEqual, "North"}}, ""},
    {"a data-source field that is no column of the chart", ChartHavingFilters,
     {{"Q.day", FilterCriteriaEqual, "2024-01-05"}},
     "The display filter names \"Q.day\", which is not a field of the chart."},
    {"an aggregated value compared with a word", ChartHavingFilters,
     {{"Sum(Q.qty)", FilterCriteriaGreaterThan, "lots"}},
     "The condition on \"Sum(Q.qty)\" of the display filter compares with \"lots\", which is not a number."},
};

struct SortCase {
    const char *what;
    const char *field;
    // Decides whether the field is looked up at all: Q.colour passes with "Row Total" but is
    // refused with an empty text, and "Group Value" still has Q.day checked.
    const char *subInfo;
    bool enable;
    const char *reason;
};

const SortCase sortCases[] = {
    {"a column of the chart", "Q.region", "", true, ""},
    {"an aggregated value", "Sum(Q.qty)", "", true, ""},
    {"a field the chart does not show", "Q.colour", "", true,
     "The sort names \"Q.colour\", which is not a field of the chart."},
    {"a group value of a field the chart does not show", "Q.day", "Group Value", true,
     "The sort names \"Q.day\", which is not a field of the chart."},
    {"a total, which is the first value's whatever field asks", "Q.colour", "Row Total", true, ""},
    {"a disabled sort takes no part", "Q.colour", "", false, ""},
};

// GoogleTest makes a new fixture for each test, so every test opens the workspace again and builds
// its own chart columns. The helpers fill and empty criteria lists through the facade; the tests
// then ask for the verdict and the reason.
class ChartCriteriaValidityTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the setup would go on with a half-made fixture.
        if (HasFatalFailure())
            return;
        const QString path = documents.filePath(QStringLiteral("criteria.zbi"));
        writeFile(path, criteriaWorkspace);
        service = newService();
        ASSERT_TRUE(openFile(service, path));
        settle(service);
        chart = named(list(chartsOf(service), ValidityCharts), "Sales");
        ASSERT_NE(chart, nullptr);
        void *dataSource = facade.chartsWorkspaceFormObtainChartDataSource(service, chart);
        ASSERT_NE(dataSource, nullptr);
        // The region along the axis, the quantity summed as the value.
        QList<void *> fields;
        ASSERT_TRUE(facade.chartsWorkspaceFormFetchDataSourceFields(service, dataSource,
                                                                    ChartsFieldSortTypeDefault, fields));
        // Finds a field by its full display name, so the order in which the fields were fetched
        // does not matter. With no match it gives null.
        const auto field = [&](const QString &fullName) -> void * {
            for (void *candidate : std::as_const(fields))
                if (facade.chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, candidate) ==
                    fullName)
                    return candidate;
            return nullptr;
        };
        // These two insertions decide what counts as "a field of the chart" in the later cases.
        // The argument 0 puts the region on the axis and 1 makes the quantity a value, which then
        // goes by the name Sum(Q.qty).
        ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart,
                                                                           field(QStringLiteral("Q.region")), 0, -1));
        ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart,
                                                                           field(QStringLiteral("Q.qty")), 1, -1));
        // The names the cases use are those the panes offer.
        EXPECT_EQ(offered(facade.chartsWorkspaceFormObtainAllFieldsForChartFilters(service, chart)),
                  QStringList({"Q.qty", "Q.region", "Q.day"}));
        // What is offered is narrower than what is valid: only the aggregate is listed here, yet a
        // display filter on the grouping column Q.region is accepted in the cases.
        EXPECT_EQ(offered(facade.chartsWorkspaceFormObtainAllFieldsForChartHavingFilters(service, chart)),
                  QStringList({"Sum(Q.qty)"}));
    }

    // A null list gives an empty result, so the comparison in SetUp fails with a readable
    // difference instead of a crash.
    static QStringList offered(const std::unique_ptr<StringObjectList> &names)
    {
        QStringList texts;
        for (qsizetype i = 0; names && i < names->Count(); ++i)
            texts << names->Strings(i);
        // Sorting makes the comparison independent of the order in which the library lists the
        // names.
        std::sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) {
            // The order of the query's columns.
            const QStringList order{"Q.qty", "Q.region", "Q.day"};
            // Q.region is at 1 and Q.day at 2, so the region comes first. A name outside the list,
            // such as Sum(Q.qty), gets -1 and goes to the front; two such names count as equal, so
            // their order is not fixed.
            return order.indexOf(a) < order.indexOf(b);
        });
        return texts;
    }

    // Inserts each condition, fills it, then calls itself with the new filter as owner and the
    // child property in place of the top one. An empty children list ends the recursion.
    void addConditions(void *owner, qint32 property, const std::vector<Condition> &conditions)
    {
        for (const Condition &c : conditions) {
            // Access is held for the insertion alone. It is closed before the null check, so an
            // early return cannot leave it open, and before the recursion, which opens its own.
            void *accessor = facade.beginReadWriteAccess(owner);
            void *filter = kor::objectInsertNewObject(facade.FCCHandle, accessor, property, Filter, -1);
            facade.endAccess(accessor);
            ASSERT_NE(filter, nullptr);
            writeString(filter, FilterPropertyFieldName, c.field);
            writeInt(filter, FilterPropertyCriteria, c.criteria);
            // Every value is stored as a string, even "12.5" or a date. The expected verdicts thus
            // follow the type of the named field: "North" suits Q.region, while "many" is refused
            // for Q.qty.
            writeInt(filter, FilterPropertyValueType, fvtString);
            writeString(filter, FilterPropertyValue1, c.value1);
            writeString(filter, FilterPropertyValue2, c.value2);
            writeBool(filter, FilterPropertyEnable, c.enable);
            // An ASSERT inside the nested call leaves only that call. The wrapper stops this level
            // too, so no case is judged with part of its group absent.
            ASSERT_NO_FATAL_FAILURE(addConditions(filter, FilterPropertyChildFilters, c.children));
        }
    }

    // Empties the list but keeps the criteria object, so a pointer from readObject stays in use
    // across cases.
    void clear(void *criteria, qint32 property)
    {
        void *accessor = facade.beginReadWriteAccess(criteria);
        kor::objectRemoveAllObjects(facade.FCCHandle, accessor, property, 0);
        facade.endAccess(accessor);
    }

    // Returned as std::string so that EXPECT_EQ against a case's const char pointer compares the
    // text and not the addresses. For a valid object the tests expect an empty text.
    std::string reason(void *object)
    {
        return facade.chartsWorkspaceFormObtainInvalidObjectErrorMessage(service, object).toStdString();
    }

    void *service = nullptr;
    void *chart = nullptr;
};

} // namespace

TEST_F(ChartCriteriaValidityTest, AFilterListIsInvalidForAMissingFieldAValueOfAnotherTypeOrAMissingOperand)
{
    for (const ListCase &c : filterCases) {
        SCOPED_TRACE(c.what);
        // Read again for every case, because the table switches between the data filter and the
        // display filter.
        void *criteria = readObject(chart, c.list);
        ASSERT_NE(criteria, nullptr);
        clear(criteria, FiltersPropertyFilters);
        ASSERT_NO_FATAL_FAILURE(addConditions(criteria, FiltersPropertyFilters, c.conditions));
        // The first character of the reason gives the expected verdict: for "" it is the
        // terminating zero, so true is expected; for "The condition..." it is 'T', so false is.
        EXPECT_EQ(facade.chartsWorkspaceFormObtainIsValid(service, criteria), !*c.reason);
        EXPECT_EQ(reason(criteria), c.reason);
        // The object that may just have been refused must be accepted once emptied, which shows
        // that the verdict follows the current content.
        clear(criteria, FiltersPropertyFilters);
        EXPECT_TRUE(facade.chartsWorkspaceFormObtainIsValid(service, criteria)) << "an empty list";
    }
}

TEST_F(ChartCriteriaValidityTest, ASortListIsInvalidForAFieldTheChartDoesNotShow)
{
    void *sorts = readObject(chart, ChartSorts);
    ASSERT_NE(sorts, nullptr);
    for (const SortCase &c : sortCases) {
        SCOPED_TRACE(c.what);
        // Each case is judged with a single sort in the list. Clearing at the start removes the
        // previous one, and the call after the loop removes the last.
        clear(sorts, SortsPropertySorts);
        void *accessor = facade.beginReadWriteAccess(sorts);
        void *sort = kor::objectInsertNewObject(facade.FCCHandle, accessor, SortsPropertySorts, Sort, -1);
        facade.endAccess(accessor);
        ASSERT_NE(sort, nullptr);
        writeString(sort, SortPropertyFieldName, c.field);
        writeInt(sort, SortPropertySortType, cstAscending);
        writeString(sort, SortPropertySubInfo, c.subInfo);
        writeBool(sort, SortPropertyEnable, c.enable);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainIsValid(service, sorts), !*c.reason);
        EXPECT_EQ(reason(sorts), c.reason);
    }
    clear(sorts, SortsPropertySorts);
}

// The value popup of a pane asks whether a typed value suits the row's
// field: the display filter's fields are the chart's grouping columns and its
// aggregates, whose values are of the aggregate's result type.
TEST_F(ChartCriteriaValidityTest, AValueIsCheckedAgainstTheTypeOfTheFieldTheRowNames)
{
    struct ValueCase {
        const char *field;
        // The items of a list are separated by line breaks here, unlike the comma-separated text a
        // filter condition holds. One bad item refuses the whole: "1\ntwo" fails.
        const char *value;
        bool isList;
        bool valid;
        const char *raw; // what the row stores; "" for a value refused
    };
    // A suitable value is not enough if the field is unknown: "7" passes for Sum(Q.qty)'s source
    // field Q.qty but not for Avg(Q.qty), an aggregate this chart does not have.
    const ValueCase cases[] = {
        {"Sum(Q.qty)", "60000", false, true, "60000"},
        {"Sum(Q.qty)", "12.5", false, true, "12.5"},
        {"Sum(Q.qty)", "1\n2\n3", true, true, ""},
        {"Sum(Q.qty)", "lots", false, false, ""},
        {"Sum(Q.qty)", "1\ntwo", true, false, ""},
        {"Q.region", "North", false, true, "North"},
        {"Q.qty", "7", false, true, "7"},
        {"Q.qty", "seven", false, false, ""},
        {"Avg(Q.qty)", "7", false, false, ""},
        {"Q.colour", "red", false, false, ""},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        EXPECT_EQ(facade.chartsWorkspaceFormIsValidDisplayData(service, chart, QString::fromUtf8(c.field),
                                                              QString::fromUtf8(c.value), c.isList),
                  c.valid);
        // Conversion is checked only for accepted single values, so the empty raw text of the
        // valid list "1\n2\n3" is never compared.
        if (c.valid && !c.isList)
            EXPECT_EQ(facade.chartsWorkspaceFormConvertToRawData(service, chart, QString::fromUtf8(c.field),
                                                                 QString::fromUtf8(c.value)),
                      QString::fromUtf8(c.raw));
    }
}

// A data source's own filters, sorts and projections name the data source's
// fields: the designer's editors mark each item that names one it lacks, so
// each item is judged too, not only the list.
TEST_F(ChartCriteriaValidityTest, ADataSourcesListsAndTheirItemsAreJudgedAgainstItsFields)
{
    // These number the data source's own properties and are not interchangeable with the chart's
    // 10 to 12.
    constexpr qint32 DataSourceFilters = 3, DataSourceSorts = 4, DataSourceProjections = 5;
    void *dataSource = facade.chartsWorkspaceFormObtainChartDataSource(service, chart);
    ASSERT_NE(dataSource, nullptr);
    // One shape for all three lists. The value is used by filters alone and stands last, so a
    // filter case has to write out both flags first.
    struct Item {
        const char *field;
        bool enable = true;
        bool custom = false;
        const char *value = "";
    };
    struct DataSourceCase {
        const char *what;
        qint32 list;
        std::vector<Item> items;
        const char *reason; // of the list and of its faulty item; "" for none
        // Index into items. The default -1 matches no index, so every item is then expected to be
        // valid.
        int faulty = -1;    // the faulty item
    };
    // The messages say "the filter" and "the data source" where the chart's lists say "the data
    // filter" and "the chart's data source". The custom sort on Q.colour passes because an
    // expression is not looked up as a field name.
    const DataSourceCase cases[] = {
        {"filters on its fields", DataSourceFilters, {{"Q.region", true, false, "North"}, {"Q.qty", true, false, "3"}},
         ""},
        {"a filter on a field it lacks", DataSourceFilters,
         {{"Q.region", true, false, "North"}, {"Q.colour", true, false, "red"}},
         "The filter names \"Q.colour\", which is not a field of the data source.", 1},
        {"a word for a number", DataSourceFilters, {{"Q.qty", true, false, "many"}},
         "The condition on \"Q.qty\" of the filter compares with \"many\", which is not a number.", 0},
        {"a disabled filter takes no part", DataSourceFilters, {{"Q.colour", false, false, "red"}}, ""},
        {"a sort on a field it lacks", DataSourceSorts, {{"Q.qty"}, {"Q.colour"}},
         "The sort names \"Q.colour\", which is not a field of the data source.", 1},
        {"a custom sort is an expression", DataSourceSorts, {{"Q.colour", true, true}}, ""},
        {"a projection of a field it lacks", DataSourceProjections, {{"Q.colour"}, {"Q.day"}},
         "The projection names \"Q.colour\", which is not a field of the data source.", 0},
        {"a disabled projection takes no part", DataSourceProjections, {{"Q.colour", false}}, ""},
    };
    for (const DataSourceCase &c : cases) {
        SCOPED_TRACE(c.what);
        void *criteria = readObject(dataSource, c.list);
        ASSERT_NE(criteria, nullptr);
        const qint32 itemsProperty = 0; // the items of all three lists
        clear(criteria, itemsProperty);
        // Kept in the order of c.items, so that the faulty index points at the right object.
        std::vector<void *> items;
        for (const Item &item : c.items) {
            void *accessor = facade.beginReadWriteAccess(criteria);
            // Anything that is neither filters nor sorts is made a Projection, and the writing
            // below branches the same way. A fourth list would need a branch in both places.
            const TCMObjectType type = c.list == DataSourceFilters ? Filter : c.list == DataSourceSorts ? Sort : Projection;
            void *made = kor::objectInsertNewObject(facade.FCCHandle, accessor, itemsProperty, type, -1);
            facade.endAccess(accessor);
            ASSERT_NE(made, nullptr);
            items.push_back(made);
            if (c.list == DataSourceFilters) {
                writeString(made, FilterPropertyFieldName, item.field);
                writeInt(made, FilterPropertyCriteria, FilterCriteriaEqual);
                writeInt(made, FilterPropertyValueType, fvtString);
                writeString(made, FilterPropertyValue1, item.value);
                writeBool(made, FilterPropertyEnable, item.enable);
            } else if (c.list == DataSourceSorts) {
                writeString(made, SortPropertyFieldName, item.field);
                writeInt(made, SortPropertySortType, cstAscending);
                writeBool(made, SortPropertyIsCustom, item.custom);
                writeBool(made, SortPropertyEnable, item.enable);
            } else {
                writeString(made, ProjectionPropertyFieldName, item.field);
                writeBool(made, ProjectionPropertyIsCustom, item.custom);
                writeBool(made, ProjectionPropertyEnable, item.enable);
            }
        }
        EXPECT_EQ(facade.chartsWorkspaceFormObtainIsValid(service, criteria), !*c.reason);
        EXPECT_EQ(reason(criteria), c.reason);
        // The fault must stick to its own item. With Q.region and Q.colour and a faulty index of
        // 1, item 0 is valid with no reason, while item 1 is invalid with the same text as the
        // list.
        for (int i = 0; i < int(items.size()); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(facade.chartsWorkspaceFormObtainIsValid(service, items[std::size_t(i)]), i != c.faulty);
            EXPECT_EQ(reason(items[std::size_t(i)]), i == c.faulty ? c.reason : "");
        }
        // Done only after the items were judged, since it removes the objects that the pointers in
        // items refer to.
        clear(criteria, itemsProperty);
        EXPECT_TRUE(facade.chartsWorkspaceFormObtainIsValid(service, criteria)) << "an empty list";
    }
}

} // namespace criteriavalidity
