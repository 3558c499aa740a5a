// A find statement saved as a query node of a data source over the MongoDB
// stand-in: the statement is read as data, its filter, projection, sort,
// skip and limit reach the server, the node's rows are what the find gives,
// the node comes back to its editor under the same database with the same
// statement, and it survives saving and reopening the workspace. Statements
// that would run code on the server, or that put an operator where the find
// allows none, are refused with a message and add nothing.
#include "ChartsWorkspaceTestSupport.h"
#include "MongoStandIn.h"

namespace {

using namespace chartstest;

class MongoFindQueryNodeTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(mongo.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
        server = mongoConnection(mongo.port());
        ASSERT_NE(server, nullptr);
        if (HasFailure())
            return;
        database = named(list(server, ServerSchemas), "shop");
        ASSERT_NE(database, nullptr);
    }

    // A new data source of the stand-in's connection in service.
    void *newDataSource(void *service)
    {
        void *dataSource = nullptr;
        void *diagram = nullptr;
        EXPECT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Finds"), {server},
                                                                          dataSource, diagram));
        return dataSource;
    }

    zelmora_test::MongoStandIn mongo;
    void *server = nullptr;
    void *database = nullptr;
};

} // namespace

TEST_F(MongoFindQueryNodeTest, AFindStatementIsStoredAsANodeAndReadsWhatTheServerFinds)
{
    struct Case {
        const char *statement;
        std::vector<std::string> columns;
        std::vector<std::string> customers;
    };
    const Case cases[] = {
        {R"(db.getCollection("orders").find({"city": "Oslo"}))",
         {"Q._id", "Q.customer", "Q.city", "Q.qty", "Q.price", "Q.status"},
         {"Ann", "Cleo", "Finn"}},
        {"db.orders.find({status: 'open'}).sort({qty: 1}).skip(1).limit(2)",
         {"Q._id", "Q.customer", "Q.city", "Q.qty", "Q.price", "Q.status"},
         {"Dag", "Ann"}},
        {R"(db["orders"].find({"_id": {"$gte": 7}}, {"customer": 1, "note.gift": 1, "_id": 0}))",
         {"Q.customer", "Q.note.gift"},
         {"Gro", "Hans"}},
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.statement);
        void *service = newService();
        void *dataSource = newDataSource(service);
        ASSERT_NE(dataSource, nullptr);
        forgetErrors();
        ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, database, QStringLiteral("Q"),
                                                                   QString::fromUtf8(item.statement)))
            << errorsText();
        void *dataset = refreshed(service, dataSource);
        ASSERT_NE(dataset, nullptr) << errorsText();
        EXPECT_EQ(columns(dataset), item.columns);
        EXPECT_EQ(column(dataset, "Q.customer"), item.customers);

        // The node goes back to the find builder under its database, with
        // the statement as it was typed.
        ASSERT_EQ(list(dataSource, DataSourceNodes).size(), 1u);
        void *holder = nullptr;
        QString name;
        QString sql;
        ASSERT_TRUE(facade.chartsWorkspaceFormObtainJoinTreeNodeInfo(service, dataSource,
                                                                     list(dataSource, DataSourceNodes).front(), holder,
                                                                     name, sql));
        EXPECT_EQ(holder, database);
        EXPECT_EQ(sql, QString::fromUtf8(item.statement));
    }
}

TEST_F(MongoFindQueryNodeTest, StatementsThatRunCodeOrMisplaceOperatorsAreRefused)
{
    struct Case {
        const char *statement;
        const char *message;
    };
    const Case cases[] = {
        {R"(db.orders.find({"$where": "this.qty > 2"}))", "\"$where\", which runs code on the server"},
        {R"(db.orders.find({"$or": [{"qty": 1}, {"$where": "sleep 100"}]}))", "\"$where\""},
        {R"(db.orders.find({"$expr": {"$function": {"body": "x", "args": [], "lang": "js"}}}))", "\"$function\""},
        {R"(db.orders.find({}, {"$customer": 1}))", "cannot stand at the top of the projection"},
        {R"(db.orders.find({}).sort({"$qty": 1}))", "cannot stand at the top of the sort"},
        {R"(db.orders.find({"$set": {"qty": 0}}))", "cannot stand at the top of the filter"},
        {R"(db.orders.aggregate([{"$match": {}}]))", "save an aggregation as a pipeline"},
        {"db.orders.drop()", "cannot follow"},
    };
    void *service = newService();
    void *dataSource = newDataSource(service);
    ASSERT_NE(dataSource, nullptr);
    for (const Case &item : cases) {
        SCOPED_TRACE(item.statement);
        forgetErrors();
        const int before = mongo.commandCount("find");
        EXPECT_FALSE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(
            service, dataSource, database, QStringLiteral("Q"),
            QString::fromUtf8(item.statement)));
        EXPECT_NE(errorsText().find(item.message), std::string::npos) << errorsText();
        EXPECT_EQ(mongo.commandCount("find"), before) << "nothing reaches the server";
        EXPECT_TRUE(list(dataSource, DataSourceNodes).empty());
    }
}

TEST_F(MongoFindQueryNodeTest, TheNodeSurvivesSavingAndReopeningTheWorkspace)
{
    const QString file = documents.filePath(QStringLiteral("finds.zbi"));
    writeFile(file, R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
    void *saving = newService();
    ASSERT_TRUE(openFile(saving, file));
    void *dataSource = newDataSource(saving);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(saving, dataSource, database, QStringLiteral("Q"),
                                                               QStringLiteral("db.orders.find({qty: {$gt: 5}})")))
        << errorsText();
    ASSERT_EQ(facade.designFormSave(saving, false), 0);

    void *reopened = newService();
    ASSERT_TRUE(openFile(reopened, file));
    void *again = facade.chartsWorkspaceFormObtainDataSource(reopened, 0, false);
    ASSERT_NE(again, nullptr);
    void *dataset = refreshed(reopened, again);
    ASSERT_NE(dataset, nullptr) << errorsText();
    EXPECT_EQ(column(dataset, "Q.customer"), (std::vector<std::string>{"Cleo", "Gro"}));
}
