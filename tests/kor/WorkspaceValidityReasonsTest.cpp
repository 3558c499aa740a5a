// The reasons a workspace's objects are invalid, word for word, asked of one
// object at a time and of the whole workspace in one pass: a workspace whose
// data sources share formulas over different columns and refer to
// parameters in custom fields, remarks and odd brace shapes, and whose
// charts and dashboards lose what they show.
#include "ChartsWorkspaceTestSupport.h"

using namespace chartstest;

namespace {

constexpr qint32 ValidityDataSources = 0, ValidityCharts = 1, ValidityDashboards = 2;

QByteArray reasonsWorkspace()
{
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
    {"kind": "chart", "id": "c-3", "name": "By {{Season}}", "chartType": 4},
    {"kind": "chart", "id": "c-4", "name": "Nowhere", "chartType": 4, "dataSource": "ds-none"},
    {"kind": "chart", "id": "c-5", "name": "Also Broken", "chartType": 4, "dataSource": "ds-2"},
    {"kind": "dashboard", "id": "db-1", "name": "Fine Board",
     "pages": [{"id": "p-1", "name": "Page 1", "objects": [{"kind": "chart", "id": "o-1", "chart": "c-1"}]}]},
    {"kind": "dashboard", "id": "db-2", "name": "Lost Chart",
     "pages": [{"id": "p-2", "name": "First", "objects": [{"kind": "chart", "id": "o-2", "chart": "c-1"}]},
               {"id": "p-3", "name": "Second", "objects": [{"kind": "chart", "id": "o-3", "chart": "c-none"}]}]},
    {"kind": "dashboard", "id": "db-3", "name": "Week {{Week}}"},
    {"kind": "parameter", "id": "pa-1", "name": "Year", "dataType": 3, "value": "2024"},
    {"kind": "parameter", "id": "pa-2", "name": "a[b", "dataType": 7, "value": "v"}
  ]
}
)json";
}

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

class WorkspaceValidityReasonsTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString path = documents.filePath(QStringLiteral("reasons.zbi"));
        writeFile(path, reasonsWorkspace());
        service = newService();
        ASSERT_TRUE(openFile(service, path)) << errorsText();
        settle(service);
    }

    void *objectOf(const Reason &item)
    {
        void *found = named(list(chartsOf(service), item.list), item.name);
        EXPECT_NE(found, nullptr) << item.name;
        return found;
    }

    void *service = nullptr;
};

} // namespace

TEST_F(WorkspaceValidityReasonsTest, EachObjectGivesItsOwnReasonWordForWord)
{
    for (const Reason &item : reasons) {
        SCOPED_TRACE(item.name);
        void *object = objectOf(item);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainInvalidObjectErrorMessage(service, object).toStdString(),
                  item.reason);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainIsValid(service, object), !*item.reason);
    }
}

TEST_F(WorkspaceValidityReasonsTest, OnePassOverTheWorkspaceGivesTheSameReasonsInListOrder)
{
    std::string all;
    for (const Reason &item : reasons) {
        if (*item.reason)
            all += (all.empty() ? "" : "\n") + std::string(item.reason);
    }
    forgetErrors();
    EXPECT_FALSE(facade.chartsWorkspaceFormValidateWorkspace(service, false));
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back(), all);
}
