// The aggregation pipeline designer's calls, as its window makes them
// through the facade, against the MongoDB stand-in: a pipeline script
// assigned to a service under a database, the whole pipeline previewed
// from fresh data with its notifications, a selection of none passed as
// it is, a script that is no pipeline refused, and the pipeline written back.
#include "ChartsWorkspaceTestSupport.h"
#include "CCZelmoraPipelineStages.h"
#include "MongoStandIn.h"

#include <algorithm>

namespace {

using namespace chartstest;


class AggregationPipelineFormTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char *name :
             {"CMAggregationPipelineFormStageInserted", "CMAggregationPipelineFormPreviewStarted",
              "CMAggregationPipelineFormPreviewCompleted", "CMAggregationPipelineFormPreviewStageCompleted",
              "CMAggregationPipelineFormStageSelectionChanged", "CMAggregationPipelineFormModified"})
            kor::notificationCenterAddObserver(center, this, this, "On", name, nullptr, nullptr);
        ASSERT_TRUE(mongo.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
        server = mongoConnection(mongo.port());
        ASSERT_NE(server, nullptr);
        if (HasFailure())
            return;
        database = named(list(server, ServerSchemas), "shop");
        ASSERT_NE(database, nullptr);
        service = facade.createFormService(FormTypeAggregationPipelineForm_MONGODB);
        ASSERT_NE(service, nullptr);
        services.push_back(service);
        facade.setFormServiceUsingHolder(service, database);
        facade.openFormService(service);
        forgetPosts();
    }

    // The pipeline notifications for the service, "<name> <payload>" each.
    std::vector<std::string> pipelinePosts()
    {
        std::vector<std::string> texts;
        for (const Posted &posted : posts()) {
            if (posted.subject != service || posted.name.rfind("CMAggregationPipelineForm", 0) != 0)
                continue;
            texts.push_back(posted.name.substr(std::strlen("CMAggregationPipelineForm")) + " " +
                            std::string(posted.info.begin(), posted.info.end()));
        }
        return texts;
    }

    qint32 rows(void *dataset) { return dataset ? kor::obtainNumberOfRows(facade.FCCHandle, dataset) : -1; }

    zelmora_test::MongoStandIn mongo;
    void *server = nullptr;
    void *database = nullptr;
    void *service = nullptr;
};

using Texts = std::vector<std::string>;

const char *const ThreeStages = R"(db.getCollection("orders").aggregate([
    {"$match": {"status": "open"}},
    {"$sort": {"qty": -1}},
    {"$project": {"customer": 1, "_id": 0}}
]))";

} // namespace

TEST_F(AggregationPipelineFormTest, TheExecuteCommandPreviewsTheWholePipelineFromFreshData)
{
    ASSERT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(service, QString::fromUtf8(ThreeStages)),
              AggregateBuilderAssignStatusSuccess);
    EXPECT_EQ(pipelinePosts(), (Texts{"StageInserted 0", "StageInserted 1", "StageInserted 2", "Modified 0"}));
    forgetPosts();

    facade.aggregationPipelineFormPreview(service, true, -2);
    EXPECT_EQ(pipelinePosts(),
              (Texts{"PreviewStarted 0", "PreviewStageCompleted -1 OK", "PreviewStageCompleted 0 OK",
                     "PreviewStageCompleted 1 OK", "PreviewStageCompleted 2 OK", "PreviewCompleted 0"}))
        << errorsText();
    EXPECT_EQ(rows(facade.aggregationPipelineFormGetStagePreviewDataset(service, -1)), 8);
    EXPECT_EQ(rows(facade.aggregationPipelineFormGetStagePreviewDataset(service, 0)), 6);
    void *output = facade.aggregationPipelineFormGetOutputPreviewDataset(service);
    EXPECT_EQ(rows(output), 6);
    EXPECT_EQ(kor::obtainNumberOfColumns(facade.FCCHandle, output), 1); // the customers only

    // Fresh data on the server: the next full run reads it from the source on.
    ASSERT_TRUE(mongo.loadFixture(R"({"shop": {"orders": [{"_id": 1, "customer": "Ivo", "status": "open"}]}})"));
    facade.aggregationPipelineFormPreview(service, true, -2);
    EXPECT_EQ(rows(facade.aggregationPipelineFormGetStagePreviewDataset(service, -1)), 1);
    EXPECT_EQ(rows(facade.aggregationPipelineFormGetOutputPreviewDataset(service)), 1);
}

TEST_F(AggregationPipelineFormTest, AStageTypedInShellSyntaxPreviews)
{
    facade.aggregationPipelineFormSetCollection(service, QStringLiteral("orders"));
    ASSERT_NE(facade.aggregationPipelineFormAddStage(service, "$match", "{status: 'open', qty: {$gt: NumberLong(4)}}",
                                                     true),
              nullptr);
    facade.aggregationPipelineFormPreview(service, true, -2);
    EXPECT_EQ(rows(facade.aggregationPipelineFormGetOutputPreviewDataset(service)), 3) << errorsText();
}

TEST_F(AggregationPipelineFormTest, SelectingNoStagePassesMinusOneAsItIs)
{
    facade.aggregationPipelineFormSelectDiagramStageAtIndex(service, -1);
    facade.aggregationPipelineFormSelectDiagramStageAtIndex(service, -2);
    EXPECT_EQ(pipelinePosts(), (Texts{"StageSelectionChanged -1", "StageSelectionChanged -2"}));
}

TEST_F(AggregationPipelineFormTest, StagesAndScriptsGoThroughTheFacadeAsData)
{
    EXPECT_NE(facade.aggregationPipelineFormAddStage(service, "$match", R"({"city": "Oslo"})", true), nullptr);
    EXPECT_EQ(facade.aggregationPipelineFormAddStage(service, "match", "{}", true), nullptr);
    EXPECT_NE(facade.aggregationPipelineFormGetZAPDiagram(service), nullptr);
    EXPECT_NE(facade.aggregationPipelineFormGetZAPContext(service), nullptr);
    // A script that is a find, or not a pipeline, changes nothing.
    EXPECT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(service, "db.orders.find({})"),
              AggregateBuilderAssignStatusFindDetected);
    EXPECT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(service, "db.orders.drop()"),
              AggregateBuilderAssignStatusFail);
    facade.aggregationPipelineFormImportScript(service, "[{$match: }]", nullptr);
    EXPECT_FALSE(errors().empty());
    EXPECT_EQ(facade.aggregationPipelineFormObtainMQL(service),
              QStringLiteral("db.getCollection(\"\").aggregate([\n    {\"$match\": {\"city\": \"Oslo\"}}\n])"));

    // A file's script, read but not taken; then loaded.
    const QString path = documents.filePath(QStringLiteral("pipeline.js"));
    writeFile(path, ThreeStages);
    EXPECT_EQ(facade.aggregationPipelineFormObtainMQLFromExternalPath(service, path), QString::fromUtf8(ThreeStages));
    facade.aggregationPipelineFormLoadFromExternalPath(service, path);
    EXPECT_TRUE(facade.aggregationPipelineFormObtainMQL(service).startsWith("db.getCollection(\"orders\")"));
}

// A pipeline saved as a node of a data source runs on the server whenever
// the data source is read: its columns are the fields of the pipeline's
// documents, a reopened node gives the designer the same stages back, and
// an update changes what the node reads.
TEST_F(AggregationPipelineFormTest, APipelineSavedAsANodeIsWhatTheDataSourceReads)
{
    void *workspaceService = newService();
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(workspaceService, QStringLiteral("DS"), {server},
                                                                      dataSource, diagram));
    void *file = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormPrepareNewJoinTreeAggregationPipeline(workspaceService, dataSource, database,
                                                                                 file));
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(service, QString::fromUtf8(ThreeStages)),
              AggregateBuilderAssignStatusSuccess);
    forgetErrors();
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeAggregationPipelineNode(workspaceService, dataSource, service,
                                                                             file, QStringLiteral("Open orders")))
        << errorsText();
    ASSERT_EQ(list(dataSource, DataSourceNodes).size(), 1u);
    void *node = list(dataSource, DataSourceNodes).front();

    void *dataset = refreshed(workspaceService, dataSource);
    ASSERT_NE(dataset, nullptr) << errorsText();
    EXPECT_EQ(columns(dataset), (std::vector<std::string>{"Open orders.customer"}));
    EXPECT_EQ(column(dataset, "Open orders.customer"),
              (std::vector<std::string>{"Cleo", "Gro", "Eva", "Ann", "Dag", "Hans"}));

    // Reopened, the node gives the designer its database, stages and
    // collection back.
    void *holder = nullptr;
    QString name;
    QString sql;
    ASSERT_TRUE(facade.chartsWorkspaceFormObtainJoinTreeNodeInfo(workspaceService, dataSource, node, holder, name, sql));
    EXPECT_EQ(holder, database);
    EXPECT_EQ(name, QStringLiteral("Open orders"));
    void *reopened = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormPrepareJoinTreeAggregationPipelineWithNode(workspaceService, dataSource, node,
                                                                                     reopened));
    void *second = facade.createFormService(FormTypeAggregationPipelineForm_MONGODB);
    services.push_back(second);
    facade.setFormServiceUsingHolder(second, holder);
    facade.openFormService(second);
    facade.aggregationPipelineFormReplaceCMAggregationPipeline(second, reopened);
    EXPECT_EQ(facade.aggregationPipelineFormGetStagesCount(second), 3);
    EXPECT_EQ(facade.aggregationPipelineFormObtainMQL(second), facade.aggregationPipelineFormObtainMQL(service));

    // An updated pipeline is what the node reads from then on; the column
    // that stays keeps its field.
    void *field = dataSourceField(workspaceService, dataSource, QStringLiteral("Open orders.customer"));
    ASSERT_NE(field, nullptr);
    facade.aggregationPipelineFormAddStage(second, "$limit", "2", true);
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateJoinTreeAggregationPipelineNode(workspaceService, dataSource, node,
                                                                                second, reopened))
        << errorsText();
    dataset = refreshed(workspaceService, dataSource);
    ASSERT_NE(dataset, nullptr) << errorsText();
    EXPECT_EQ(column(dataset, "Open orders.customer"), (std::vector<std::string>{"Cleo", "Gro"}));
    EXPECT_EQ(dataSourceField(workspaceService, dataSource, QStringLiteral("Open orders.customer")), field);
}

// A pipeline saved into a data source that already holds its collection
// is joined to it without a condition: the preview asks for one, naming
// both, instead of pairing every document with every row of the pipeline;
// joined on the id, it gives the collection's documents.
TEST_F(AggregationPipelineFormTest, APipelineSavedBesideItsCollectionWaitsForAJoinCondition)
{
    constexpr qint32 DataSourceRefreshError = 12, MongoSchemaTables = 14, JoinConditions = 4;
    constexpr qint32 ConditionLeftField = 1, ConditionOperator = 3, ConditionRightField = 5;
    void *workspaceService = newService();
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(workspaceService, QStringLiteral("DS"), {server},
                                                                      dataSource, diagram));
    void *orders = named(fetchedTables(database, MongoSchemaTables), "orders");
    ASSERT_NE(orders, nullptr);
    void *setting = nullptr;
    ASSERT_TRUE(
        facade.chartsWorkspaceFormPrepareDataStructureSettingWithObject(workspaceService, dataSource, orders, setting));
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateDataStructureSetting(workspaceService, dataSource, setting));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(workspaceService, dataSource, orders, setting));
    facade.chartsWorkspaceFormDismissDataStructureSetting(workspaceService, dataSource, setting);

    void *file = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormPrepareNewJoinTreeAggregationPipeline(workspaceService, dataSource, database,
                                                                                 file));
    ASSERT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(
                  service, QStringLiteral(R"(db.getCollection("orders").aggregate([{"$match": {"status": "open"}}]))")),
              AggregateBuilderAssignStatusSuccess);
    forgetErrors();
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeAggregationPipelineNode(workspaceService, dataSource, service,
                                                                             file, QStringLiteral("Open orders")))
        << errorsText();
    ASSERT_EQ(list(dataSource, DataSourceNodes).size(), 2u);
    EXPECT_EQ(refreshed(workspaceService, dataSource), nullptr);
    EXPECT_NE(readString(dataSource, DataSourceRefreshError)
                  .find(R"(The join of "orders" and "Open orders" needs a condition)"),
              std::string::npos)
        << readString(dataSource, DataSourceRefreshError);

    // The join popup's OK: the same kind of join, on the documents' id.
    void *oldJoin = readObject(list(dataSource, DataSourceNodes).at(1), NodeJoin);
    void *join = facade.chartsWorkspaceFormObtainNewJoin();
    ASSERT_NE(join, nullptr);
    writeInt(join, JoinType, readInt(oldJoin, JoinType));
    void *accessor = facade.beginReadWriteAccess(join);
    void *condition =
        kor::objectInsertNewObject(facade.FCCHandle, accessor, JoinConditions, ChartsDataSourceJoinCondition, -1);
    facade.endAccess(accessor);
    writeString(condition, ConditionLeftField, "_id");
    writeString(condition, ConditionOperator, "=");
    writeString(condition, ConditionRightField, "_id");
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateJoinTreeNodeJoin(workspaceService, dataSource, oldJoin, join))
        << errorsText();
    void *dataset = refreshed(workspaceService, dataSource);
    ASSERT_NE(dataset, nullptr) << readString(dataSource, DataSourceRefreshError);
    EXPECT_EQ(rows(dataset), 8);
}

// A pipeline that cannot become a node says why and adds nothing: a stage
// that does not parse, a pipeline the server refuses, one reading no
// collection, and a name already taken.
TEST_F(AggregationPipelineFormTest, APipelineThatCannotRunIsNotSavedAsANode)
{
    void *workspaceService = newService();
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(workspaceService, QStringLiteral("DS"), {server},
                                                                      dataSource, diagram));
    const struct {
        const char *collection;
        const char *stage;
        const char *body;
        const char *error; // part of the message; "" refused without one; nullptr saved
    } cases[] = {
        {"orders", "$match", "{city: }", "Stage 1 ($match) is not valid"},
        {"orders", "$out", R"("copy")", "\"A\" cannot be saved"},
        {"", "$match", "{}", "reads no collection"},
        {"orders", "$match", "{}", nullptr},
        {"orders", "$match", "{}", ""}, // the name is taken
    };
    std::size_t saved = 0;
    for (const auto &c : cases) {
        const std::string what = std::string(c.collection) + " " + c.stage + " " + c.body;
        void *file = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormPrepareNewJoinTreeAggregationPipeline(workspaceService, dataSource,
                                                                                     database, file));
        ASSERT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(service, QStringLiteral("[]")),
                  AggregateBuilderAssignStatusSuccess);
        facade.aggregationPipelineFormSetCollection(service, QString::fromUtf8(c.collection));
        facade.aggregationPipelineFormAddStage(service, c.stage, c.body, true);
        forgetErrors();
        const bool added = facade.chartsWorkspaceFormAddJoinTreeAggregationPipelineNode(
            workspaceService, dataSource, service, file, QStringLiteral("A"));
        EXPECT_EQ(added, c.error == nullptr) << what;
        saved += added ? 1 : 0;
        if (c.error && *c.error) {
            ASSERT_EQ(errors().size(), 1u) << what << "\n" << errorsText();
            EXPECT_NE(errors().front().find(c.error), std::string::npos) << errors().front();
        }
        EXPECT_EQ(list(dataSource, DataSourceNodes).size(), saved) << what;
    }
}

namespace {

// A format routine as a window gives one: it answers with answer (nothing
// when empty), writing what fits into the buffer, and notes each capacity.
struct Formatter {
    static inline std::string answer;
    static inline std::vector<std::int64_t> capacities;
    static void format(void *, std::int64_t, const char *, char *buffer, std::int64_t capacity)
    {
        capacities.push_back(capacity);
        if (answer.empty())
            return;
        const std::size_t count = std::min<std::size_t>(answer.size(), std::size_t(capacity - 1));
        std::memcpy(buffer, answer.data(), count);
        buffer[count] = '\0';
    }
};

} // namespace

// Saving a node passes the pipeline through the window's format routine:
// a routine that leaves the buffer keeps the pipeline, and an answer longer
// than the buffer first offered is asked for again with room for all of it.
TEST_F(AggregationPipelineFormTest, ASavedNodeRunsThePipelineAsTheFormatRoutineGivesIt)
{
    void *workspaceService = newService();
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(workspaceService, QStringLiteral("DS"), {server},
                                                                      dataSource, diagram));
    ASSERT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(service, QString::fromUtf8(ThreeStages)),
              AggregateBuilderAssignStatusSuccess);
    aggregationPipelineFormSetFormatScriptBufferCallback(facade, service, this, 7, &Formatter::format);
    const std::string limited = R"([{"$match": {"status": "open"}}, {"$sort": {"qty": -1}}, {"$limit": 2},)" +
                                std::string(20000, ' ') + R"({"$project": {"customer": 1, "_id": 0}}])";
    const struct {
        std::string answer;
        std::vector<std::string> customers;
    } cases[] = {
        {"", {"Cleo", "Gro", "Eva", "Ann", "Dag", "Hans"}},
        {limited, {"Cleo", "Gro"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        Formatter::answer = c.answer;
        Formatter::capacities.clear();
        void *file = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormPrepareNewJoinTreeAggregationPipeline(workspaceService, dataSource,
                                                                                     database, file));
        const QString name = QStringLiteral("N%1").arg(++n);
        ASSERT_TRUE(
            facade.chartsWorkspaceFormAddJoinTreeAggregationPipelineNode(workspaceService, dataSource, service, file, name))
            << errorsText();
        ASSERT_FALSE(Formatter::capacities.empty());
        EXPECT_LT(Formatter::capacities.front(), std::int64_t(limited.size()));
        EXPECT_GT(Formatter::capacities.back(), std::int64_t(c.answer.size()));
        void *dataset = refreshed(workspaceService, dataSource);
        ASSERT_NE(dataset, nullptr) << errorsText();
        EXPECT_EQ(column(dataset, name.toStdString() + ".customer"), c.customers) << c.answer.size();
        facade.chartsWorkspaceFormRemoveJoinTreeNode(workspaceService, dataSource,
                                                     list(dataSource, DataSourceNodes).front());
    }
}

// Match, project and sort stages are built in lists: the script fills the
// stage's list, the list writes the script back, and the pipeline runs it.
// A script the list cannot show (or that does not parse) says so and leaves
// the stage as text; every other stage has no list.
TEST_F(AggregationPipelineFormTest, MatchProjectAndSortStagesGoThroughTheirListsAndBack)
{
    constexpr qint32 NoList = -1;
    const struct {
        const char *op;
        const char *body;
        quint32 kind;
        qint32 listed; // entries of the list; NoList: none; -2: refused
        std::vector<std::string> output; // first column of the output
    } cases[] = {
        {"$match", "{status: 'open', qty: {$gt: 4}}", AggregationPipelineMatchStage_MONGODB, 2, {"3", "5", "7"}},
        {"$match", "{$expr: {$gt: ['$qty', 4]}}", AggregationPipelineMatchStage_MONGODB, -2, {}},
        {"$match", "{city: }", AggregationPipelineMatchStage_MONGODB, -2, {}},
        {"$sort", "{qty: -1, _id: 1}", AggregationPipelineSortStage_MONGODB, 2, {"3", "7", "5", "6", "1", "4", "2", "8"}},
        {"$sort", "{score: {$meta: 'textScore'}}", AggregationPipelineSortStage_MONGODB, -2, {}},
        {"$project", "{customer: 1, _id: 0}", AggregationPipelineProjectStage_MONGODB, 1,
         {"Ann", "Bob", "Cleo", "Dag", "Eva", "Finn", "Gro", "Hans"}},
        {"$project", "{total: {$multiply: ['$qty', '$price']}}", AggregationPipelineProjectStage_MONGODB, -2, {}},
        {"$limit", "2", AggregationPipelineStage_MONGODB, NoList, {"1", "2"}},
    };
    for (const auto &c : cases) {
        const std::string what = std::string(c.op) + " " + c.body;
        ASSERT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(
                      service, QStringLiteral("db.orders.aggregate([{%1: {}}])").arg(c.op)),
                  AggregateBuilderAssignStatusSuccess)
            << what;
        facade.aggregationPipelineFormSetStageMQL(service, 0, QString::fromUtf8(c.body));
        TAggregationPipelineStageBuilder builder;
        ASSERT_TRUE(aggregationPipelineFormObtainStageBuilder(facade, service, 0, builder)) << what;
        EXPECT_EQ(builder.Kind, c.kind) << what;
        EXPECT_EQ(builder.List == nullptr, c.listed == NoList) << what;
        if (c.listed == -2) {
            EXPECT_FALSE(builder.Message.isEmpty()) << what;
            continue;
        }
        EXPECT_TRUE(builder.Message.isEmpty()) << what << ": " << builder.Message.toStdString();
        if (builder.List) {
            void *accessor = facade.beginReadAccess(builder.List);
            EXPECT_EQ(kor::objectReadListCount(accessor, 0), c.listed) << what;
            facade.endAccess(accessor);
        }
        // The script written from the list is what runs.
        facade.aggregationPipelineFormUpdateStageMQLFromControl(service, 0);
        facade.aggregationPipelineFormPreview(service, true, -2);
        void *output = facade.aggregationPipelineFormGetOutputPreviewDataset(service);
        ASSERT_NE(output, nullptr) << what << "\n" << errorsText();
        const std::string first = columns(output).front();
        EXPECT_EQ(column(output, first), c.output) << what;
    }
}

// An edit in a sort stage's list is the stage's script once the list is
// written back.
TEST_F(AggregationPipelineFormTest, AnEditedSortListRewritesTheStage)
{
    ASSERT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(service, "db.orders.aggregate([{$sort: {qty: -1}}])"),
              AggregateBuilderAssignStatusSuccess);
    TAggregationPipelineStageBuilder builder;
    ASSERT_TRUE(aggregationPipelineFormObtainStageBuilder(facade, service, 0, builder));
    ASSERT_NE(builder.List, nullptr);
    void *accessor = facade.beginReadAccess(builder.List);
    void *item = kor::objectReadObject(accessor, SortsPropertySorts, 0);
    facade.endAccess(accessor);
    ASSERT_NE(item, nullptr);
    accessor = facade.beginReadWriteAccess(item);
    kor::objectWriteInt(accessor, SortPropertySortType, cstAscending, -1);
    facade.endAccess(accessor);
    facade.aggregationPipelineFormUpdateStageMQLFromControl(service, 0);
    TCCZelmora::TAggregationPipelineStageInfo info;
    ASSERT_TRUE(facade.aggregationPipelineFormObtainStageInfo(service, 0, info));
    EXPECT_EQ(info.MQL.remove(QLatin1Char(' ')), QStringLiteral("{\"qty\":1}"));
    EXPECT_TRUE(info.ParseMQLErrMsg.isEmpty());
}

// The pipeline's object shows the pipeline as a scope opens and hands on
// what a read-write scope wrote as that scope ends: a scope nested in it
// reads what was written, not the pipeline's older value, and the pipeline
// takes the new collection only once the write is over.
TEST_F(AggregationPipelineFormTest, ACollectionWrittenThroughThePipelineObjectIsTakenAsItsWriteScopeEnds)
{
    ASSERT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(service, QString::fromUtf8(ThreeStages)),
              AggregateBuilderAssignStatusSuccess);
    void *formAccess = facade.beginReadAccess(facade.obtainFormServiceCMFormRef(service));
    void *pipeline = kor::objectReadObject(formAccess, 4, -1);
    facade.endAccess(formAccess);
    ASSERT_NE(pipeline, nullptr);
    EXPECT_EQ(kor::objectGetType(pipeline), std::uint32_t(AggregationPipeline_MONGODB));
    const auto collectionIn = [](void *accessor) {
        char *text = nullptr;
        kor::objectReadString(accessor, 3, -1, &text);
        const std::string value = text ? text : "";
        kor::stringFree(text);
        return value;
    };
    const auto pipelineCollection = [&] {
        QString collection;
        qint32 mode = 0, size = 0;
        facade.aggregationPipelineFormObtainSource(service, collection, mode, size);
        return collection.toStdString();
    };

    void *outer = facade.beginReadAccess(pipeline);
    EXPECT_EQ(collectionIn(outer), "orders");
    void *write = facade.beginReadWriteAccess(pipeline);
    kor::objectWriteString(write, 3, "customers", -1);
    void *nested = facade.beginReadAccess(pipeline);
    EXPECT_EQ(collectionIn(nested), "customers");
    facade.endAccess(nested);
    EXPECT_EQ(pipelineCollection(), "orders");
    forgetPosts();
    facade.endAccess(write);
    EXPECT_EQ(pipelineCollection(), "customers");
    EXPECT_EQ(pipelinePosts(), (Texts{"Modified 0"}));
    facade.endAccess(outer);

    void *reread = facade.beginReadAccess(pipeline);
    EXPECT_EQ(collectionIn(reread), "customers");
    facade.endAccess(reread);
}

// A pipeline node over a connection kept in the workspace, reopened from
// the file: the connection comes back without its databases listed, and the
// node still gives the designer its database, not the bare connection
// under which no collection is found.
TEST_F(AggregationPipelineFormTest, AReopenedWorkspaceGivesItsPipelineNodeItsDatabase)
{
    constexpr qint32 MongoHostname = 29;
    constexpr qint32 MongoPort = 31;
    const QString path = documents.filePath(QStringLiteral("pipelines.zbi"));
    writeFile(path, R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
    void *saving = newService();
    ASSERT_TRUE(openFile(saving, path));
    void *own = nullptr;
    facade.chartsWorkspaceFormPrepareImportServer(saving, ccMONGODB, 0, own);
    ASSERT_NE(own, nullptr);
    void *settings = readObject(own, ServerSettings);
    writeString(settings, MongoHostname, "127.0.0.1");
    void *accessor = facade.beginReadWriteAccess(settings);
    kor::objectWriteUInt(accessor, MongoPort, std::uint32_t(mongo.port()), -1);
    facade.endAccess(accessor);
    writeString(own, 0, "Shop");
    ASSERT_TRUE(facade.chartsWorkspaceFormValidateAndAssignImportServerUUID(saving, nullptr, own)) << errorsText();
    forgetPosts();
    ASSERT_TRUE(fetcher.fetchServerChildren(own));
    ASSERT_TRUE(waitForPost("ServerObjectListFetched", own)) << errorsText();
    void *shop = named(list(own, ServerSchemas), "shop");
    ASSERT_NE(shop, nullptr);
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportServer(saving, QStringLiteral("DS"), own, dataSource,
                                                                       diagram));
    void *file = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormPrepareNewJoinTreeAggregationPipeline(saving, dataSource, shop, file));
    facade.setFormServiceUsingHolder(service, shop);
    ASSERT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(service, QString::fromUtf8(ThreeStages)),
              AggregateBuilderAssignStatusSuccess);
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeAggregationPipelineNode(saving, dataSource, service, file,
                                                                             QStringLiteral("Open orders")))
        << errorsText();
    ASSERT_EQ(facade.designFormSave(saving, false), 0);

    void *reopened = newService();
    ASSERT_TRUE(openFile(reopened, path));
    void *again = facade.chartsWorkspaceFormObtainDataSource(reopened, 0, false);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(list(again, DataSourceNodes).size(), 1u);
    void *holder = nullptr;
    QString name;
    QString sql;
    ASSERT_TRUE(facade.chartsWorkspaceFormObtainJoinTreeNodeInfo(reopened, again, list(again, DataSourceNodes).front(),
                                                                 holder, name, sql));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(objectName(holder), "shop");
    EXPECT_NE(holder, shop) << "the reopened workspace's own connection";
}

// A pipeline window opened after another closed starts with no stages, and
// the pipeline object it reads is its own, also where its service takes the
// memory of the closed one's (which a freed block's next same-sized
// allocation usually does).
TEST_F(AggregationPipelineFormTest, ANewServiceAtAClosedOnesAddressStartsWithNoStages)
{
    ASSERT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(service, QString::fromUtf8(ThreeStages)),
              AggregateBuilderAssignStatusSuccess);
    const auto objectStages = [&](void *of) {
        void *formAccess = facade.beginReadAccess(facade.obtainFormServiceCMFormRef(of));
        void *pipeline = kor::objectReadObject(formAccess, 4, -1);
        facade.endAccess(formAccess);
        return pipeline ? qint64(list(pipeline, 7).size()) : -1;
    };
    ASSERT_EQ(objectStages(service), 3);

    void *const closed = service;
    facade.closeFormService(closed);
    facade.deleteFormService(closed);
    services.erase(std::find(services.begin(), services.end(), closed));
    void *again = nullptr;
    for (int attempt = 0; attempt < 20 && !again; ++attempt) {
        void *made = facade.createFormService(FormTypeAggregationPipelineForm_MONGODB);
        ASSERT_NE(made, nullptr);
        services.push_back(made); // kept, so that the next one cannot take its memory
        if (made == closed)
            again = made;
        else
            facade.aggregationPipelineFormGetStagesCount(made); // as a window asks at once
    }
    if (!again)
        GTEST_SKIP() << "no new service took the closed one's memory here";
    facade.setFormServiceUsingHolder(again, database);
    facade.openFormService(again);
    EXPECT_EQ(facade.aggregationPipelineFormGetStagesCount(again), 0);
    EXPECT_EQ(objectStages(again), 0);

    ASSERT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(
                  again, QStringLiteral("db.orders.aggregate([{$match: {status: 'open'}}])")),
              AggregateBuilderAssignStatusSuccess);
    EXPECT_EQ(facade.aggregationPipelineFormGetStagesCount(again), 1);
    EXPECT_EQ(objectStages(again), 1);
}
