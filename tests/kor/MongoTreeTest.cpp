// A MongoDB database lists its collections with the kind, the creation
// options and the storage statistics the server reports, and the program's
// collection wrapper shows them: a statistic the server leaves out is empty.
#include "ModelWrappersTest.h"
#include "MongoStandIn.h"

#include "CMRange.h"
#include "CMTable_MONGODB.h"
#include "StringListTarget.h"
#include "../common/ModelInfoLines.h"

namespace {

using namespace chartstest;

constexpr qint32 MongoSchemaTables = 14;

using MongoTreeTest = ModelWrappersTest;

TEST_F(MongoTreeTest, CollectionsCarryTheKindOptionsAndStatisticsOfTheServer)
{
    zelmora_test::MongoStandIn mongo;
    ASSERT_TRUE(mongo.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
    ASSERT_TRUE(mongo.setCollectionOptions("shop", "readings",
                                           R"({"timeseries": {"timeField": "at", "granularity": "hours"}})"));
    ASSERT_TRUE(mongo.setCollectionOptions("shop", "log", R"({"capped": true, "size": 65536})"));
    void *server = mongoConnection(mongo.port());
    ASSERT_NE(server, nullptr);
    void *database = named(list(server, ServerSchemas), "shop");
    ASSERT_NE(database, nullptr);
    const std::vector<void *> tables = fetchedTables(database, MongoSchemaTables);
    ASSERT_EQ(tables.size(), 4u);
    void *orders = named(tables, "orders");
    void *readings = named(tables, "readings");
    void *log = named(tables, "log");
    ASSERT_TRUE(orders && readings && log);
    EXPECT_EQ(kor::objectGetType(orders), quint32(Table_MONGODB));
    EXPECT_EQ(kor::objectGetType(readings), quint32(TableTimeSeries_MONGODB));

    const auto wrapped = [this](void *handle) { return this->wrapped<TCMTable_MONGODB>(handle); };
    auto plain = wrapped(orders);
    EXPECT_EQ(plain->getDetailViewValue(loTableCountMONGODB), QStringLiteral("8"));
    EXPECT_EQ(plain->getDetailViewValue(loTableNIndexesMONGODB), QStringLiteral("1"));
    EXPECT_EQ(plain->getDetailViewValue(loTableStorageSizeMONGODB), QStringLiteral("4 KB"));
    EXPECT_EQ(plain->getDetailViewValue(loTableCappedMONGODB), QStringLiteral("No"));
    const QStringList lines = InfoLines(*plain);
    ASSERT_EQ(lines.size(), 7) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Documents=8"));
    EXPECT_EQ(lines[4], QStringLiteral("Storage Size=4.00 KB (4,096)"));

    // A time series reports no document count: the cell is empty and sorts
    // before a count of 0.
    auto series = wrapped(readings);
    EXPECT_EQ(series->ObjectTypeString(), QStringLiteral("Time Series Collection"));
    EXPECT_EQ(series->getDetailViewValue(loTableCountMONGODB), QString());
    EXPECT_EQ(series->getDetailViewValue(loTableAvgObjSizeMONGODB), QString());
    EXPECT_EQ(InfoLines(*series).value(0), QStringLiteral("Documents=--"));
    auto capped = wrapped(log);
    EXPECT_EQ(capped->getDetailViewValue(loTableCountMONGODB), QStringLiteral("0"));
    EXPECT_EQ(capped->getDetailViewValue(loTableCappedMONGODB), QStringLiteral("Yes"));
    EXPECT_LT(series->compareWith(capped.get(), loTableCountMONGODB), 0);
    {
        TCMAccessBracket bracket(*series, TCMAccessBracket::Read);
        EXPECT_EQ(series->TimeField(), QStringLiteral("at"));
        EXPECT_EQ(series->Granularity(), qint32(TableTimeseriesGranularityHours_MONGODB));
    }
    {
        TCMAccessBracket bracket(*capped, TCMAccessBracket::Read);
        EXPECT_EQ(capped->CappedSize(), QStringLiteral("65536"));
    }
}

// A new document of a collection starts as its sample document: the
// properties its validator's schema names, each value a range to fill in
// that the collection carries; a collection without a schema gets the plain
// sample.
TEST_F(MongoTreeTest, ACollectionOffersTheSampleDocumentOfItsSchemaWithItsPlaceholders)
{
    zelmora_test::MongoStandIn mongo;
    ASSERT_TRUE(mongo.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
    ASSERT_TRUE(mongo.setCollectionOptions(
        "shop", "log",
        R"({"validator": {"$jsonSchema": {"properties": {"level": {"bsonType": "int"}, "text": {"bsonType": "string"}}}}})"));
    void *server = mongoConnection(mongo.port());
    ASSERT_NE(server, nullptr);
    void *database = named(list(server, ServerSchemas), "shop");
    const std::vector<void *> tables = fetchedTables(database, MongoSchemaTables);
    const struct {
        const char *collection;
        QString text;
        QStringList filled;
    } cases[] = {
        {"log", QStringLiteral("{\n    \"level\": 0,\n    \"text\": \"string\"\n}"), {"0", "string"}},
        {"orders", QStringLiteral("{\n    \"field\": \"value\"\n}"), {"field", "value"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.collection);
        void *collection = named(tables, c.collection);
        ASSERT_NE(collection, nullptr);
        StringObjectList sample;
        ASSERT_TRUE(facade.obtainMiscList(collection, MiscTableValidatorSampleDocument_MONGODB, nullptr, false, false,
                                          &sample));
        ASSERT_EQ(sample.Count(), 1);
        const QString text = sample.Strings(0);
        EXPECT_EQ(text, c.text);

        TCMTable_MONGODB table;
        table.FCCHandle = collection;
        TCMRange range;
        QStringList filled;
        {
            TCMAccessBracket bracket(table, TCMAccessBracket::Read);
            for (quint32 i = 0; i < table.SampleDocumentPlaceholderRangesCount(); ++i) {
                range.FCCHandle = table.GetSampleDocumentPlaceholderRange(qint32(i));
                TCMAccessBracket rangeBracket(range, TCMAccessBracket::Read);
                filled << QString::fromUtf8(text.toUtf8().mid(range.Location(), range.Length()));
            }
        }
        range.FCCHandle = nullptr;
        table.FCCHandle = nullptr;
        EXPECT_EQ(filled, c.filled);
    }
    StringObjectList none;
    EXPECT_FALSE(facade.obtainMiscList(database, MiscTableValidatorSampleDocument_MONGODB, nullptr, false, true, &none))
        << "a database has no sample document";
}

} // namespace
