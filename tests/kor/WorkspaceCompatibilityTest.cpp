// A workspace written by an earlier build of the program opens with every
// object compatible and no incompatibility message, for the workspace's
// windows and for the model windows alike; one of a later format says so of
// itself.
#include "ChartsWorkspaceTestSupport.h"

using namespace chartstest;

namespace {

// A workspace as an earlier build wrote it: the first format, objects
// without a format of their own and without the members added since (no
// theme, no linked connections, no custom fields, no page objects).
QByteArray earlierBuildWorkspace()
{
    return R"({
  "format": "Zelmora BI workspace",
  "formatVersion": 1,
  "id": "ws-old",
  "objects": [
    {"kind": "dataSource", "id": "ds-1", "name": "Customers",
     "nodes": [{"id": "n-1", "type": 1, "name": "Q", "connection": "Zelmora Sample",
                "sql": "SELECT customer_id FROM customers",
                "fields": [{"name": "customer_id", "type": 3}]}]},
    {"kind": "chart", "id": "ch-1", "name": "Chart", "chartType": 11, "dataSource": "ds-1"},
    {"kind": "dashboard", "id": "db-1", "name": "Board", "pages": [{"id": "p-1", "name": "Page 1"}]}
  ]
}
)";
}

} // namespace

TEST_F(ChartsWorkspaceTest, WorkspaceOfAnEarlierBuildIsCompatibleThroughout)
{
    const QString path = documents.filePath(QStringLiteral("earlier.zbi"));
    writeFile(path, earlierBuildWorkspace());
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << (errors().empty() ? "" : errors().back());

    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, true), 1);
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfCharts(service), 1);
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfDashboards(service), 1);
    // The data source counts without asking for incompatible ones too.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, false), 1);
    const std::pair<const char *, void *> objects[] = {
        {"workspace", chartsOf(service)},
        // What the workspace's window holds and asks about.
        {"workspace file", facade.designFormGetDirtyObjectRef(service)},
        {"data source", facade.chartsWorkspaceFormObtainDataSource(service, 0, true)},
        {"chart", facade.chartsWorkspaceFormObtainChart(service, 0)},
        {"dashboard", facade.chartsWorkspaceFormObtainDashboard(service, 0)},
    };
    for (const auto &[kind, object] : objects) {
        ASSERT_NE(object, nullptr) << kind;
        EXPECT_EQ(facade.chartsWorkspaceFormObtainForwardCompatibleState(service, object),
                  JsonForwardCompatibleStateCompatible)
            << kind;
        EXPECT_TRUE(facade.chartsWorkspaceFormObtainIncompatibleObjectErrorMessage(service, object).isEmpty()) << kind;
        EXPECT_EQ(facade.modelWorkspaceFormObtainForwardCompatibleState(service, object),
                  JsonForwardCompatibleStateCompatible)
            << kind;
        EXPECT_TRUE(facade.modelWorkspaceFormObtainIncompatibleObjectErrorMessage(service, object).isEmpty()) << kind;
    }
    EXPECT_TRUE(errors().empty()) << errorsText();
}

TEST_F(ChartsWorkspaceTest, WorkspaceOfALaterFormatSaysSoOfItself)
{
    const QString path = documents.filePath(QStringLiteral("later-format.zbi"));
    writeFile(path, R"({"format": "Zelmora BI workspace", "formatVersion": 2, "id": "ws-new", "objects": []})");
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << (errors().empty() ? "" : errors().back());
    for (void *workspace : {chartsOf(service), facade.designFormGetDirtyObjectRef(service)}) {
        ASSERT_NE(workspace, nullptr);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainForwardCompatibleState(service, workspace),
                  JsonForwardCompatibleStatePartiallyIncompatible);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainIncompatibleObjectErrorMessage(service, workspace),
                  QStringLiteral("This workspace was saved by a later version of Zelmora BI; what this version does "
                                 "not know of it cannot be shown or changed."));
    }
}
