// The reasons a workspace's objects are invalid, word for word, asked of one
// object at a time and of the whole workspace in one pass: a workspace whose
// data sources share formulas over different columns and refer to
// parameters in custom fields, remarks and odd brace shapes, and whose
// charts and dashboards lose what they show. Then the texts a reference to
// a parameter counts in, and the names, which never refer to one.
#include "ChartsWorkspaceTestSupport.h"

using namespace chartstest;

namespace {

// These numbers pick one of the lists under the workspace's charts object, as passed to
// list(chartsOf(service), ...). The tables of expected reasons carry them so that one loop can
// look up objects of all three kinds.
constexpr qint32 ValidityDataSources = 0, ValidityCharts = 1, ValidityDashboards = 2;

// Some objects have two faults, so the expected reasons also fix which one is told. "Gone" has a
// lost connection and a formula over an unknown field: the connection is told. "Loop" has a
// formula that refers to itself and an unknown parameter "Gap": the formula is told. "Remarks"
// lacks both "Region" and "Zone": the first in the text is told. "No Column" repeats the formula
// [Q.a] * 2 of "Plain" over a query without the column a, so a result remembered by formula text
// alone would be wrong for one of the two.
QByteArray reasonsWorkspace()
{
    // The delimiter json is needed here: the formula LEN([Q.b]) ends in a parenthesis followed by
    // a quote, which would close a raw string opened without a delimiter.
    return R"json({
  "format": "Zelmora BI workspace",
  "formatVersion": 1,
  "id": "ws-r",
  "objects": [
    {"kind": "dataSource", "id": "ds-1", "name": "Plain", "formatVersion": 1, "remarks": "for {{Year}}",
     "linkedConnections": ["Zelmora Sample"],
     "nodes": [{"id": "n-1", "type": 1, "name": "Q", "connection": "Zelmora Sample", "sql": "SELECT 1 AS a, 'x' AS b",
                "fields": [{"name": "a", "type": 3}, {"name": "b", "type": 7}]}],
     "customFields": [
       {"kind": "calculated", "id": "cf-1", "name": "Twice", "formula": "[Q.a] * 2"},
       {"kind": "concatenated", "id": "cf-2", "name": "Label", "body": "[Q.b] / {{Year}}"}]},
    {"kind": "dataSource", "id": "ds-2", "name": "No Column", "formatVersion": 1,
     "linkedConnections": ["Zelmora Sample"],
     "nodes": [{"id": "n-2", "type": 1, "name": "Q", "connection": "Zelmora Sample", "sql": "SELECT 'x' AS b",
                "fields": [{"name": "b", "type": 7}]}],
     "customFields": [
       {"kind": "calculated", "id": "cf-3", "name": "Fine", "formula": "LEN([Q.b])"},
       {"kind": "calculated", "id": "cf-4", "name": "Twice", "formula": "[Q.a] * 2"}]},
    {"kind": "dataSource", "id": "ds-3", "name": "Bracket Known", "formatVersion": 1,
     "linkedConnections": ["Zelmora Sample"],
     "nodes": [{"id": "n-3", "type": 1, "name": "Q", "connection": "Zelmora Sample", "sql": "SELECT 'x' AS b",
                "fields": [{"name": "b", "type": 7}]}],
     "customFields": [{"kind": "concatenated", "id": "cf-5", "name": "Code", "body": "{{a[b}}-[Q.b]"}]},
    {"kind": "dataSource", "id": "ds-4", "name": "Bracket Missing", "formatVersion": 1,
     "linkedConnections": ["Zelmora Sample"],
     "nodes": [{"id": "n-4", "type": 1, "name": "Q", "connection": "Zelmora Sample", "sql": "SELECT 'x' AS b",
                "fields": [{"name": "b", "type": 7}]}],
     "customFields": [{"kind": "concatenated", "id": "cf-6", "name": "Code", "body": "{{c[d}}-[Q.b]"}]},
    {"kind": "dataSource", "id": "ds-5", "name": "Remarks", "formatVersion": 1,
     "remarks": "{{Region}} and {{Year}} and {{Zone}}"},
    {"kind": "dataSource", "id": "ds-6", "name": "Odd Braces", "formatVersion": 1,
     "remarks": "{{}} {{x{{Year}} {{Year"},
    {"kind": "dataSource", "id": "ds-7", "name": "In A Formula", "formatVersion": 1,
     "linkedConnections": ["Zelmora Sample"],
     "nodes": [{"id": "n-7", "type": 1, "name": "Q", "connection": "Zelmora Sample", "sql": "SELECT 1 AS a",
                "fields": [{"name": "a", "type": 3}]}],
     "customFields": [{"kind": "calculated", "id": "cf-7", "name": "Where", "formula": "'{{Quarter}}' & [a]"}]},
    {"kind": "dataSource", "id": "ds-8", "name": "Gone", "formatVersion": 1, "linkedConnections": ["Old Server"],
     "nodes": [{"id": "n-8", "type": 1, "name": "Q", "connection": "Old Server", "sql": "SELECT 1 AS a",
                "fields": [{"name": "a", "type": 3}]}],
     "customFields": [{"kind": "calculated", "id": "cf-8", "name": "Bad", "formula": "[nothing]"}]},
    {"kind": "dataSource", "id": "ds-9", "name": "Loop", "formatVersion": 1,
     "linkedConnections": ["Zelmora Sample"],
     "nodes": [{"id": "n-9", "type": 1, "name": "Q", "connection": "Zelmora Sample", "sql": "SELECT 1 AS a",
                "fields": [{"name": "a", "type": 3}]}],
     "customFields": [{"kind": "calculated", "id": "cf-9", "name": "Round", "formula": "[Round] + {{Gap}}"}]},
    {"kind": "chart", "id": "c-1", "name": "Fine Chart", "chartType": 4, "dataSource": "ds-1"},
    {"kind": "chart", "id": "c-2", "name": "On Broken", "chartType": 4, "dataSource": "ds-2"},
    {"kind": "chart", "id": "c-3", "name": "By {{Season}}", "chartType": 4, "title": "Sales by {{Season}}"},
    {"kind": "chart", "id": "c-4", "name": "Nowhere", "chartType": 4, "dataSource": "ds-none"},
    {"kind": "chart", "id": "c-5", "name": "Also Broken", "chartType": 4, "dataSource": "ds-2"},
    {"kind": "dashboard", "id": "db-1", "name": "Fine Board",
     "pages": [{"id": "p-1", "name": "Page 1", "objects": [{"kind": "chart", "id": "o-1", "chart": "c-1"}]}]},
    {"kind": "dashboard", "id": "db-2", "name": "Lost Chart",
     "pages": [{"id": "p-2", "name": "First", "objects": [{"kind": "chart", "id": "o-2", "chart": "c-1"}]},
               {"id": "p-3", "name": "Second", "objects": [{"kind": "chart", "id": "o-3", "chart": "c-none"}]}]},
    {"kind": "dashboard", "id": "db-3", "name": "Week {{Week}}", "remarks": "the {{Week}} at a glance"},
    {"kind": "parameter", "id": "pa-1", "name": "Year", "dataType": 3, "value": "2024"},
    {"kind": "parameter", "id": "pa-2", "name": "a[b", "dataType": 7, "value": "v"}
  ]
}
)json";
}

// One expected outcome, used by both tables below. The object is found by list number and name, so
// a name must be unique within its list. The reason is compared in full, and its emptiness doubles
// as the expected validity, so a valid object needs "" and not a null pointer, which the tests
// would dereference.
struct Reason {
    qint32 list;
    const char *name;
    const char *reason; // "" for a valid object
};

// In the order of the workspace's lists, as a pass over all of it gives them.
const Reason reasons[] = {
    {ValidityDataSources, "Plain", ""},
    {ValidityDataSources, "No Column",
     "The custom field \"Twice\" of data source \"No Column\" cannot be computed: The field \"Q.a\" does not exist."},
    {ValidityDataSources, "Bracket Known", ""},
    {ValidityDataSources, "Bracket Missing",
     "The custom field \"Code\" of data source \"Bracket Missing\" cannot be computed: The field \"d}}-[Q.b\" does "
     "not exist."},
    {ValidityDataSources, "Remarks",
     "Data source \"Remarks\" refers to the parameter \"Region\", which the workspace does not have."},
    {ValidityDataSources, "Odd Braces", ""},
    {ValidityDataSources, "In A Formula",
     "Data source \"In A Formula\" refers to the parameter \"Quarter\", which the workspace does not have."},
    {ValidityDataSources, "Gone",
     "Data source \"Gone\" reads through the connection \"Old Server\", which is no longer in the project."},
    {ValidityDataSources, "Loop",
     "The custom field \"Round\" of data source \"Loop\" cannot be computed: The custom field \"Round\" refers to "
     "itself."},
    {ValidityCharts, "Fine Chart", ""},
    {ValidityCharts, "On Broken",
     "The data source \"No Column\" of chart \"On Broken\" is not valid. The custom field \"Twice\" of data source "
     "\"No Column\" cannot be computed: The field \"Q.a\" does not exist."},
    {ValidityCharts, "By {{Season}}",
     "Chart \"By {{Season}}\" refers to the parameter \"Season\", which the workspace does not have."},
    {ValidityCharts, "Nowhere", "The data source of chart \"Nowhere\" is not in this workspace."},
    {ValidityCharts, "Also Broken",
     "The data source \"No Column\" of chart \"Also Broken\" is not valid. The custom field \"Twice\" of data source "
     "\"No Column\" cannot be computed: The field \"Q.a\" does not exist."},
    {ValidityDashboards, "Fine Board", ""},
    {ValidityDashboards, "Lost Chart",
     "A chart on page \"Second\" of dashboard \"Lost Chart\" is not in this workspace."},
    {ValidityDashboards, "Week {{Week}}",
     "Dashboard \"Week {{Week}}\" refers to the parameter \"Week\", which the workspace does not have."},
};

// Opens the workspace of reasons afresh for each test. The tests only ask for reasons and change
// nothing, so the table holds for both of them.
class WorkspaceValidityReasonsTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the code below would go on with a half-made fixture.
        if (HasFatalFailure())
            return;
        const QString path = documents.filePath(QStringLiteral("reasons.zbi"));
        writeFile(path, reasonsWorkspace());
        service = newService();
        // The file must open although most of its objects are invalid: a missing data source,
        // connection or parameter is a matter for validation and not a reason to refuse the file.
        ASSERT_TRUE(openFile(service, path)) << errorsText();
        settle(service);
    }

    // Looks an entry of the table up in the open workspace. It uses EXPECT_NE because the ASSERT
    // macros need a function that returns void; a missing object is therefore recorded as a
    // failure and the null is still returned to the caller.
    void *objectOf(const Reason &item)
    {
        void *found = named(list(chartsOf(service), item.list), item.name);
        EXPECT_NE(found, nullptr) << item.name;
        return found;
    }

    void *service = nullptr;
};

} // namespace

// Asks about one object at a time. The exact texts show how a reference was read. In
// "{{a[b}}-[Q.b]" the parameter "a[b" exists, so its bracket opens no field and the body is valid.
// In "{{c[d}}-[Q.b]" there is no parameter "c[d", so the first bracket does open a field, which
// runs to the first closing bracket: the reason names the field "d}}-[Q.b".
TEST_F(WorkspaceValidityReasonsTest, EachObjectGivesItsOwnReasonWordForWord)
{
    for (const Reason &item : reasons) {
        SCOPED_TRACE(item.name);
        void *object = objectOf(item);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainInvalidObjectErrorMessage(service, object).toStdString(),
                  item.reason);
        // The validity flag must agree with the message: !*item.reason is true just when the
        // expected text is empty, so an object with a reason has to be reported as invalid and one
        // without as valid.
        EXPECT_EQ(facade.chartsWorkspaceFormObtainIsValid(service, object), !*item.reason);
    }
}

// Builds the one message expected of a whole pass from the same table and compares it with the
// last error shown. This makes the order of the table matter: data sources, then charts, then
// dashboards, each in the order of the file. An entry put elsewhere would still pass the test of
// single objects but fail here.
TEST_F(WorkspaceValidityReasonsTest, OnePassOverTheWorkspaceGivesTheSameReasonsInListOrder)
{
    std::string all;
    for (const Reason &item : reasons) {
        // Valid objects add nothing, not even an empty line. The line break goes before each
        // reason but the first, so the 12 reasons among the 17 entries are joined by 11 breaks,
        // with none at the end.
        if (*item.reason)
            all += (all.empty() ? "" : "\n") + std::string(item.reason);
    }
    // Drops what was shown while the workspace was opened, so that the check for a non-empty list
    // below proves that the validation itself showed something.
    forgetErrors();
    EXPECT_FALSE(facade.chartsWorkspaceFormValidateWorkspace(service, false));
    // Stops the test before back() is called, which is undefined on an empty vector.
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back(), all);
}

// ---- Where a reference counts ---------------------------------------------------------------------

namespace {

// Wraps a comma-separated run of JSON objects in the header and the closing brackets of a
// workspace file. The caller's text must have no comma after its last object, since JSON does not
// allow one there. The explicit QByteArray makes the + signs join texts, as two plain character
// pointers cannot be added.
QByteArray workspaceOf(const char *objects)
{
    return QByteArray(R"json({"format": "Zelmora BI workspace", "formatVersion": 1, "id": "ws-p", "objects": [)json") +
           objects + "]}";
}

// No parameter "Region": each text that is read for references makes its
// object invalid, each name leaves it valid. "Shown" is what the fault was
// found with: a data source lists the names of the charts on it, and one of
// them was taken for a reference.
constexpr const char *placesObjects = R"json(
    {"kind": "dataSource", "id": "ds-1", "name": "Source {{Region}}", "formatVersion": 1},
    {"kind": "dataSource", "id": "ds-2", "name": "Shown", "formatVersion": 1},
    {"kind": "dataSource", "id": "ds-3", "name": "In The Query", "formatVersion": 1,
     "linkedConnections": ["Zelmora Sample"],
     "nodes": [{"id": "n-3", "type": 1, "name": "Q", "connection": "Zelmora Sample",
                "sql": "SELECT '{{Region}}' AS a", "fields": [{"name": "a", "type": 7}]}]},
    {"kind": "dataSource", "id": "ds-4", "name": "In A Custom Field", "formatVersion": 1,
     "linkedConnections": ["Zelmora Sample"],
     "nodes": [{"id": "n-4", "type": 1, "name": "Q", "connection": "Zelmora Sample", "sql": "SELECT 'x' AS b",
                "fields": [{"name": "b", "type": 7}]}],
     "customFields": [{"kind": "concatenated", "id": "cf-4", "name": "Label", "body": "[Q.b] in {{Region}}"}]},
    {"kind": "chart", "id": "c-1", "name": "Sales {{Region}}", "chartType": 4, "dataSource": "ds-2"},
    {"kind": "chart", "id": "c-2", "name": "Titled", "chartType": 4, "title": "Sales in {{Region}}"},
    {"kind": "chart", "id": "c-3", "name": "Axis Titled", "chartType": 4, "xAxisTitle": "{{Region}}"},
    {"kind": "chart", "id": "c-4", "name": "Filtered", "chartType": 4},
    {"kind": "dashboard", "id": "db-1", "name": "Board {{Region}}",
     "pages": [{"id": "p-1", "name": "Page {{Region}}", "objects": [{"kind": "chart", "id": "o-1", "chart": "c-1"}]}]},
    {"kind": "dashboard", "id": "db-2", "name": "Noted", "remarks": "for {{Region}}"},
    {"kind": "parameter", "id": "pa-1", "name": "Year", "dataType": 3, "value": "2024"}
)json";

// Six of these ten objects are invalid. "Board {{Region}}" also has a page named "Page
// {{Region}}", so the names of pages are covered too. "In A Custom Field" is told as a missing
// parameter and not as a field that cannot be computed, unlike "Bracket Missing" above, where the
// stray bracket changes how the body is read. "Filtered" has no reference in the file: it becomes
// invalid through the filter that SetUp adds.
const Reason places[] = {
    {ValidityDataSources, "Source {{Region}}", ""},
    {ValidityDataSources, "Shown", ""},
    {ValidityDataSources, "In The Query",
     "Data source \"In The Query\" refers to the parameter \"Region\", which the workspace does not have."},
    {ValidityDataSources, "In A Custom Field",
     "Data source \"In A Custom Field\" refers to the parameter \"Region\", which the workspace does not have."},
    {ValidityCharts, "Sales {{Region}}", ""},
    {ValidityCharts, "Titled", "Chart \"Titled\" refers to the parameter \"Region\", which the workspace does not have."},
    {ValidityCharts, "Axis Titled",
     "Chart \"Axis Titled\" refers to the parameter \"Region\", which the workspace does not have."},
    {ValidityCharts, "Filtered",
     "Chart \"Filtered\" refers to the parameter \"Region\", which the workspace does not have."},
    {ValidityDashboards, "Board {{Region}}", ""},
    {ValidityDashboards, "Noted",
     "Dashboard \"Noted\" refers to the parameter \"Region\", which the workspace does not have."},
};

// Opens a workspace without the parameter "Region" and completes it with a filter. The helpers
// object() and reason() work on whatever service holds at the time, so a test can replace it with
// another workspace and go on using them.
class ParameterReferencePlacesTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        // This must come first: the lookup of "Filtered" below goes through service.
        service = opened(placesObjects);
        ASSERT_NE(service, nullptr);
        // A data filter of "Filtered" compares with the parameter's value.
        constexpr qint32 ChartDataFilters = 11;
        void *filters = readObject(object(ValidityCharts, "Filtered"), ChartDataFilters);
        ASSERT_NE(filters, nullptr);
        // The filter is inserted while read-write access to the list is held, and that access is
        // ended before the filter's own members are written through helpers that take the filter
        // itself.
        void *accessor = facade.beginReadWriteAccess(filters);
        void *filter = kor::objectInsertNewObject(facade.FCCHandle, accessor, 0, Filter, 0);
        facade.endAccess(accessor);
        ASSERT_NE(filter, nullptr);
        // The chart has no data source, so nothing supplies a field "Q.a". The expected reason is
        // still the missing parameter alone.
        writeString(filter, FilterPropertyFieldName, "Q.a");
        writeInt(filter, FilterPropertyCriteria, FilterCriteriaIs);
        writeInt(filter, FilterPropertyValueType, fvtString);
        // This is the reference under test: the placeholder stands as the value compared with, in
        // a member that is neither a title nor a remark.
        writeString(filter, FilterPropertyValue1, "{{Region}}");
    }

    // Writes the objects to a file, opens it in a new service and returns that service without
    // storing it; the caller assigns it. The path is the same on each call, so a second call in
    // one test overwrites the first file. A failed open is recorded by EXPECT_TRUE, and the
    // service is returned all the same.
    void *opened(const char *objects)
    {
        const QString path = documents.filePath(QStringLiteral("places.zbi"));
        writeFile(path, workspaceOf(objects));
        void *made = newService();
        EXPECT_TRUE(openFile(made, path)) << errorsText();
        settle(made);
        return made;
    }

    // The parameter list hides the inherited function of that name, hence this->list. It gives
    // null when no object has the name, so callers check the result where they go on to use it.
    void *object(qint32 list, const char *name) { return named(this->list(chartsOf(service), list), name); }

    // The message for one object of the current workspace, as a std::string so that it can be
    // compared with the tables; it is empty for a valid object.
    std::string reason(void *object)
    {
        return facade.chartsWorkspaceFormObtainInvalidObjectErrorMessage(service, object).toStdString();
    }

    void *service = nullptr;
};

} // namespace

// Checks each place twice, by asking the object itself and through the pass over the whole
// workspace, since a name could be skipped in one and still be read as a reference in the other.
TEST_F(ParameterReferencePlacesTest, AReferenceCountsInTheTextsReadForItAndNeverInAName)
{
    std::string all;
    for (const Reason &item : places) {
        SCOPED_TRACE(item.name);
        void *found = object(item.list, item.name);
        // An assertion and not an expectation, so that a null is not handed to the two calls
        // below.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(reason(found), item.reason);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainIsValid(service, found), !*item.reason);
        // Joined as in the test above: six reasons with five line breaks between them, in the
        // order of the table.
        if (*item.reason)
            all += (all.empty() ? "" : "\n") + std::string(item.reason);
    }
    forgetErrors();
    EXPECT_FALSE(facade.chartsWorkspaceFormValidateWorkspace(service, false));
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back(), all);
}

// Replaces the workspace made by SetUp with one that does have "Region", then renames that
// parameter to "Area". The chart's name must survive unchanged, and it must not turn into a
// reference to a parameter that is now gone.
TEST_F(ParameterReferencePlacesTest, RenamingAParameterLeavesANameWithItsBracesAsItIs)
{
    // Here the workspace has "Region", and a chart whose name spells its
    // placeholder; the names of the objects are not texts that refer to it.
    service = opened(R"json(
        {"kind": "dataSource", "id": "ds-2", "name": "Shown", "formatVersion": 1},
        {"kind": "chart", "id": "c-1", "name": "Sales {{Region}}", "chartType": 4, "dataSource": "ds-2"},
        {"kind": "parameter", "id": "pa-1", "name": "Region", "dataType": 7, "value": "North"}
    )json");
    // Despite their names, the last two are lists of object names, read as texts: what a chart
    // uses, and what uses a data source.
    constexpr qint32 ValidityParameters = 3, ChartUsingObjects = 16, DataSourceUsedByObjects = 15;
    void *region = object(ValidityParameters, "Region");
    ASSERT_NE(region, nullptr);
    // Nor does the chart use "Region" for its name.
    EXPECT_EQ(readTexts(object(ValidityCharts, "Sales {{Region}}"), ChartUsingObjects),
              (std::vector<std::string>{"Shown"}));
    ASSERT_TRUE(facade.chartsWorkspaceFormSetParameterName(service, region, QStringLiteral("Area")));
    settle(service);

    // The chart is looked up again by its old name. Had the rename rewritten the braces, it would
    // now be called "Sales {{Area}}" and this would give null.
    void *chart = object(ValidityCharts, "Sales {{Region}}");
    ASSERT_NE(chart, nullptr);
    // After the rename no parameter is called "Region", so a name read as a reference would show
    // here as a missing parameter.
    EXPECT_EQ(reason(chart), "");
    // The data source lists the chart's name among its users, as the next check shows, so its own
    // validity must not depend on the braces in that list.
    EXPECT_EQ(reason(object(ValidityDataSources, "Shown")), "");
    EXPECT_EQ(readTexts(object(ValidityDataSources, "Shown"), DataSourceUsedByObjects), (std::vector<std::string>{"Sales {{Region}}"}));
}
