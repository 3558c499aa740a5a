// A real reads the same in the data-source designer's grid whatever system
// it came from: a pipeline data source over the MongoDB stand-in and a SQL
// data source over the sample database both show the shortest text that
// reads back as the value, as the pipeline's own previews do.
#include "PreviewTestFixture.h"
#include "StandInDatabase.h"

#include "CCDataset.h"
#include "DataEditFrame.h"

using namespace libkorInterface;

namespace {

using designertest::waitUntil;

class DataSourceRealTextTest : public previewtest::DesignerPreviewTest {
protected:
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an ASSERT has ended the test early, so forms recorded
        // here are still released. Each is closed before it is deleted, and all of them before the
        // base fixture tears down.
        for (void *pipeline : pipelines) {
            facade.closeFormService(pipeline);
            facade.deleteFormService(pipeline);
        }
        DesignerPreviewTest::TearDown();
    }

    // The schema or database named name among the server's, listed anew.
    void *schemaOf(void *server, const char *name)
    {
        constexpr qint32 ServerSchemas = 42;
        ztest::KorTreeAccess tree{facade};
        EXPECT_TRUE(fetcher.fetchServerChildren(server));
        void *found = nullptr;
        // The tree is listed again on each poll until the name turns up, so children that arrive
        // late are still found. On a timeout found stays null, which the caller must check.
        EXPECT_TRUE(waitUntil([&] {
            for (void *schema : tree.list(server, ServerSchemas))
                if (tree.readString(schema, 0) == name)
                    found = schema;
            return found != nullptr;
        })) << "no schema " << name;
        return found;
    }
    // A new data source over the server.
    void *newDataSource(const QString &name, void *server)
    {
        // Both pointers start as null, so a call that fails without setting dataSource hands null
        // to the caller's check. The diagram is not needed here.
        void *dataSource = nullptr;
        void *diagram = nullptr;
        EXPECT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, name, {server}, dataSource, diagram));
        return dataSource;
    }
    // The texts the designer's grid draws in the column, top to bottom.
    std::vector<std::string> shownColumn(TChartsDataSourceDesignForm *form, const QString &column)
    {
        std::vector<std::string> texts;
        TCCDataset *dataset = form->Preview()->DataEditFrame()->CCDatasetForDisplay();
        EXPECT_NE(dataset, nullptr);
        TField *field = dataset ? dataset->FindField(column) : nullptr;
        // The field names are gathered only for the failure message, so a wrong column name can be
        // told from an empty dataset.
        QStringList names;
        for (int i = 0; dataset && i < dataset->FieldCount(); ++i)
            names << dataset->Fields(i)->FieldName;
        EXPECT_NE(field, nullptr) << column.toStdString() << " among " << names.join(QLatin1Char(' ')).toStdString();
        if (!field)
            return texts;
        // The field object is looked up once and follows the dataset's current row, so each Next()
        // changes what AsString() returns. First() rewinds, as the grid may have left the cursor
        // elsewhere.
        for (dataset->First(); !dataset->Eof(); dataset->Next())
            texts.push_back(field->AsString().toStdString());
        return texts;
    }

    zelmora_test::MongoStandIn mongo;
    // Forms the test created and must release; TearDown closes and deletes each one.
    std::vector<void *> pipelines;
};

TEST_F(DataSourceRealTextTest, APipelineAndASqlDataSourceShowTheSameRealsAsTheShortestTextThatReadsBack)
{
    // In doubles 0.99 + 0.99 + 0.99 gives 2.9699999999999998, one step away from the literal 2.97,
    // and 0.1 + 0.2 gives 0.30000000000000004. Rounding to 15 digits would show 2.97 and 0.3, so
    // the first and third rows would look alike. The third row shows that a plain 2.97 gains no
    // extra digits.
    const std::vector<std::string> expected = {"2.9699999999999998", "0.30000000000000004", "2.97"};
    // Three times 0.99, 0.1 and 0.2, and 2.97 itself, summed by kind.
    ASSERT_TRUE(mongo.loadFixture(R"({"shop": {"prices": [
        {"_id": 1, "kind": "a pen", "price": 0.99}, {"_id": 2, "kind": "a pen", "price": 0.99},
        {"_id": 3, "kind": "a pen", "price": 0.99}, {"_id": 4, "kind": "b pad", "price": 0.1},
        {"_id": 5, "kind": "b pad", "price": 0.2}, {"_id": 6, "kind": "c box", "price": 2.97}]}})"));
    void *database = standin::addShopDatabase(facade, fetcher, mongo.port());
    ASSERT_NE(database, nullptr);
    void *pipelineSource = newDataSource(QStringLiteral("Pipeline Sums"), kor::objectGetServer(database));
    ASSERT_NE(pipelineSource, nullptr);
    void *file = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormPrepareNewJoinTreeAggregationPipeline(service, pipelineSource, database, file));
    void *pipeline = facade.createFormService(FormTypeAggregationPipelineForm_MONGODB);
    ASSERT_NE(pipeline, nullptr);
    // Recorded before any further assertion can leave the test, so that TearDown finds it.
    pipelines.push_back(pipeline);
    facade.setFormServiceUsingHolder(pipeline, database);
    facade.openFormService(pipeline);
    // $group promises no output order, so the $sort on _id fixes the rows as a pen, b pad, c box,
    // the order of the expected texts.
    ASSERT_EQ(facade.aggregationPipelineFormAssignAggregateBuilderInfo(
                  pipeline, QStringLiteral("db.getCollection(\"prices\").aggregate([{\"$group\": {\"_id\": \"$kind\", "
                                           "\"total\": {\"$sum\": \"$price\"}}}, {\"$sort\": {\"_id\": 1}}])")),
              AggregateBuilderAssignStatusSuccess);
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeAggregationPipelineNode(service, pipelineSource, pipeline, file,
                                                                             QStringLiteral("Sums")));
    // The designer is opened by the data source's name, once the node is in place to give it
    // columns. The grid's column is then the node's name, a dot and the field: Sums.total.
    TChartsDataSourceDesignForm *pipelineDesigner = openDesigner(QStringLiteral("Pipeline Sums"));
    EXPECT_EQ(shownColumn(pipelineDesigner, QStringLiteral("Sums.total")), expected);

    // The same sums in SQL over the sample database.
    void *sales = dataSourceNamed(QStringLiteral("Sales Orders"));
    ASSERT_NE(sales, nullptr);
    // The sample database's server is reached through an existing data source that already links
    // to it, at index 0.
    void *sample = facade.chartsWorkspaceFormObtainSourceServer(service, sales, 0);
    ASSERT_NE(sample, nullptr);
    void *main = schemaOf(sample, "main");
    ASSERT_NE(main, nullptr);
    void *sqlSource = newDataSource(QStringLiteral("SQL Sums"), sample);
    ASSERT_NE(sqlSource, nullptr);
    // A union takes its column names from the first SELECT, so only that one needs the alias
    // total. The sums are written out as additions so that the database does the arithmetic, and
    // the branches stand in the order of the expected texts.
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(
        service, sqlSource, main, QStringLiteral("Q"),
        QStringLiteral("SELECT 0.99 + 0.99 + 0.99 AS total UNION ALL SELECT 0.1 + 0.2 UNION ALL SELECT 2.97")));
    TChartsDataSourceDesignForm *sqlDesigner = openDesigner(QStringLiteral("SQL Sums"));
    EXPECT_EQ(shownColumn(sqlDesigner, QStringLiteral("Q.total")), expected);
}

} // namespace
