// MongoDB collections on fixture objects: statistics the server could not
// give (-1) show empty and sort first, sizes in kilobytes and with their
// bytes, and the time-series type text.
#include "CMTable_MONGODB.h"
#include "ModelTestSupport.h"

namespace {

using namespace modeltest;

// Pairs of property number and value type. Numbers 11 to 16 are the statistics and 17 is the
// capped flag; the info rows below refer to these numbers, so the two tables must change together.
const KorFixtureProperty CollectionProperties[] = {
    {0, KorPropertyText},   {1, KorPropertyText},   {2, KorPropertyText},   {3, KorPropertyHandle},
    {4, KorPropertyBool},   {11, KorPropertyInt64}, {12, KorPropertyInt64}, {13, KorPropertyInt64},
    {14, KorPropertyInt64}, {15, KorPropertyInt64}, {16, KorPropertyInt64}, {17, KorPropertyBool},
};
// Label, property number, sub-object kind (-1 for the collection itself) and a display code. The
// order here is the order of the lines InfoLines returns, and the tests pick lines by position: 0
// is Count, 2 is Size, 3 is Avg Obj Size.
const KorFixtureInfoRow CollectionRows[] = {
    {"Count", 11, -1, 4},   {"Capped", 17, -1, 1},      {"Size", 12, -1, 4},   {"Avg Obj Size", 13, -1, 4},
    {"Storage Size", 14, -1, 4}, {"Indexes", 15, -1, 4}, {"Total Index Size", 16, -1, 4},
};

class MongoCollectionTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Both kinds get the same properties and rows, so a difference between a plain and a
        // time-series collection can only come from the object's type.
        for (TCMObjectType type : {Table_MONGODB, TableTimeSeries_MONGODB})
            Fixtures().defineKind(type, CollectionProperties, std::size(CollectionProperties), CollectionRows,
                                  std::size(CollectionRows));
    }

    // Gives all six statistics the same value and leaves property 17 unwritten, which is why the
    // capped flag reads as No in these tests.
    std::unique_ptr<TCMTable_MONGODB> Collection(qint64 statistic, TCMObjectType type = Table_MONGODB)
    {
        return FetchedObject<TCMTable_MONGODB>(type, [&](TCMTable_MONGODB &t) {
            for (qint32 property = 11; property <= 16; ++property)
                t.writeInt64(property, statistic, -1);
        });
    }
};

TEST_F(MongoCollectionTest, UnknownStatisticsShowEmptyAndSortFirst)
{
    auto unknown = Collection(-1);
    // The capped column is in this list too: it is empty here but shows No for 1536 below, so it
    // depends on a statistic and not just on the flag.
    for (TLvMainColumn column : {loTableCountMONGODB, loTableCappedMONGODB, loTableSizeMONGODB,
                                 loTableAvgObjSizeMONGODB, loTableStorageSizeMONGODB, loTableNIndexesMONGODB,
                                 loTableTotalIndexSizeMONGODB})
        EXPECT_EQ(unknown->getDetailViewValue(column), QString()) << column;
    // Lines and columns differ for an unknown value: the capped line still says No, and the
    // average size line prints the raw -1 where its column is empty.
    EXPECT_EQ(InfoLines(*unknown), (QStringList{"Count=--", "Capped=No", "Size=--", "Avg Obj Size=-1",
                                                "Storage Size=--", "Indexes=--", "Total Index Size=--"}));
    auto empty = Collection(0);
    // Sorting uses the stored numbers, so -1 comes before a collection that really has 0. The last
    // check asks for a MySQL column, which does not belong here and compares as equal.
    EXPECT_LT(unknown->compareWith(empty.get(), loTableCountMONGODB), 0);
    EXPECT_GT(empty->compareWith(unknown.get(), loTableTotalIndexSizeMONGODB), 0);
    EXPECT_EQ(empty->compareWith(unknown.get(), loTableRowsMYSQL), 0);
}

TEST_F(MongoCollectionTest, SizesShowInKilobytesAndWithTheirBytes)
{
    // 1536 bytes are 1.5 KB: the column shows whole kilobytes, "2 KB", while the line keeps two
    // decimals and adds the exact bytes. Counts are grouped by thousands in lines but not in
    // columns.
    auto collection = Collection(1536);
    EXPECT_EQ(collection->getDetailViewValue(loTableSizeMONGODB), QStringLiteral("2 KB"));
    EXPECT_EQ(collection->getDetailViewValue(loTableCountMONGODB), QStringLiteral("1536"));
    EXPECT_EQ(collection->getDetailViewValue(loTableCappedMONGODB), QStringLiteral("No"));
    const QStringList lines = InfoLines(*collection);
    EXPECT_EQ(lines.value(0), QStringLiteral("Count=1,536"));
    EXPECT_EQ(lines.value(2), QStringLiteral("Size=1.50 KB (1,536)"));
    EXPECT_EQ(lines.value(3), QStringLiteral("Avg Obj Size=1,536"));
}

TEST_F(MongoCollectionTest, ATimeSeriesCollectionNamesItsType)
{
    auto series = Collection(0, TableTimeSeries_MONGODB);
    EXPECT_EQ(series->ObjectTypeString(), QStringLiteral("Time Series Collection"));
    EXPECT_EQ(Collection(0)->ObjectTypeString(), QStringLiteral("Collection"));
    // The incompatible state changes the type text only; the picture and all seven lines stay.
    series->ForwardCompatibleState = JsonForwardCompatibleStateFullyIncompatible;
    EXPECT_EQ(series->ObjectTypeString(), QStringLiteral("Unknown"));
    EXPECT_EQ(series->Image64Str(), QStringLiteral("TABLE_64"));
    EXPECT_EQ(InfoLines(*series).size(), 7);
}

} // namespace
