// Snowflake and ODBC tables on fixture objects: the kinds and durations in
// type texts, columns and lines, a dropped table's picture, renaming and
// type, live tables before dropped ones without a sort column, and an ODBC
// table that shows nothing of its own.
#include "CMTable_SNOWFLAKE.h"
#include "ModelTestSupport.h"

namespace {

using namespace modeltest;

const KorFixtureProperty SnowflakeProperties[] = {
    {0, KorPropertyText},   {1, KorPropertyText},   {2, KorPropertyText},   {3, KorPropertyHandle},
    {6, KorPropertyText},   {9, KorPropertyText},   {11, KorPropertyInt32}, {15, KorPropertyBool},
    {19, KorPropertyUInt64}, {20, KorPropertyUInt64}, {26, KorPropertyUInt64}, {35, KorPropertyBool},
};
const KorFixtureInfoRow SnowflakeRows[] = {
    {"Duration", 11, -1, 2}, {"Bytes", 20, -1, 4}, {"Change Tracking", 15, -1, 1}, {"Progress", 26, -1, 4}};

class SnowflakeTableTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        for (TCMObjectType type : {Table_SNOWFLAKE, TableHybrid_SNOWFLAKE, TableDynamic_SNOWFLAKE, Table_ODBC})
            Fixtures().defineKind(type, SnowflakeProperties, std::size(SnowflakeProperties), SnowflakeRows,
                                  std::size(SnowflakeRows));
    }

    std::unique_ptr<TCMTable_SNOWFLAKE> Table(TCMObjectType type, const std::function<void(TCMTable_SNOWFLAKE &)> &write = {})
    {
        return FetchedObject<TCMTable_SNOWFLAKE>(type, write);
    }
};

TEST_F(SnowflakeTableTest, KindsAndDurationsHaveTheirTexts)
{
    auto hybrid = Table(TableHybrid_SNOWFLAKE, [](TCMTable_SNOWFLAKE &t) {
        t.setTableDuration(TableDurationTransient_SNOWFLAKE);
        t.setSearchOptimizationProgress(42);
        t.setBytes(1536);
        t.setChangeTracking(true);
    });
    EXPECT_EQ(hybrid->ObjectTypeString(), QStringLiteral("Hybrid Table"));
    EXPECT_EQ(hybrid->getDetailViewValue(loTableTypeSNOWFLAKE), QStringLiteral("Hybrid"));
    EXPECT_EQ(hybrid->getDetailViewValue(loTableDurationSNOWFLAKE), QStringLiteral("Transient"));
    EXPECT_EQ(hybrid->getDetailViewValue(loTableBytesSNOWFLAKE), QStringLiteral("1.50 KB"));
    EXPECT_EQ(InfoLines(*hybrid), (QStringList{"Duration=Transient", "Bytes=1.50 KB (1,536)", "Change Tracking=On",
                                               "Progress=42%"}));
    EXPECT_EQ(Table(Table_SNOWFLAKE)->ObjectTypeString(), QStringLiteral("Standard Table"));
    EXPECT_EQ(Table(TableDynamic_SNOWFLAKE)->getDetailViewValue(loTableTypeSNOWFLAKE), QStringLiteral("Dynamic"));

    auto odd = Table(Table_SNOWFLAKE, [](TCMTable_SNOWFLAKE &t) { t.writeInt(11, 7, -1); });
    EXPECT_EQ(odd->getDetailViewValue(loTableDurationSNOWFLAKE), QString());
    EXPECT_EQ(InfoLines(*odd).value(0), QStringLiteral("Duration=--"));
    odd->ForwardCompatibleState = JsonForwardCompatibleStateFullyIncompatible;
    EXPECT_EQ(odd->ObjectTypeString(), QStringLiteral("Unknown"));
    EXPECT_EQ(InfoLines(*odd).size(), 4);
}

TEST_F(SnowflakeTableTest, ADroppedTableHasItsPictureCannotBeRenamedAndSortsLast)
{
    auto live = Table(Table_SNOWFLAKE);
    auto otherLive = Table(Table_SNOWFLAKE);
    auto dropped = Table(Table_SNOWFLAKE, [](TCMTable_SNOWFLAKE &t) { t.setIsDropped(true); });
    EXPECT_EQ(dropped->ImageIndex(), 460);
    EXPECT_EQ(dropped->Image64Str(), QStringLiteral("TABLE_DROPPED_64"));
    EXPECT_FALSE(dropped->CanRename());
    EXPECT_TRUE(live->CanRename());
    EXPECT_EQ(live->ImageIndex(), 455);
    EXPECT_FALSE(dropped->typeEquals(live.get()));
    EXPECT_TRUE(live->typeEquals(otherLive.get()));

    EXPECT_EQ(dropped->compareWith(live.get(), loNone), 1);
    EXPECT_EQ(live->compareWith(dropped.get(), loNone), -1);
    EXPECT_EQ(live->compareWith(otherLive.get(), loNone), 0);
    dropped->ForwardCompatibleState = JsonForwardCompatibleStateUnknown;
    EXPECT_EQ(dropped->ImageIndex(), 496);
}

TEST_F(SnowflakeTableTest, AnODBCTableShowsNothingOfItsOwn)
{
    auto table = FetchedObject<TCMTable_ODBC>(Table_ODBC, [](TCMTable_ODBC &t) {
        t.writeString(0, QStringLiteral("orders"), -1);
        t.writeString(6, QStringLiteral("the orders"), -1);
    });
    EXPECT_EQ(table->FName_Cache, QStringLiteral("orders"));
    EXPECT_EQ(table->Comment_Cache(), QStringLiteral("the orders"));
    EXPECT_FALSE(table->CanRename());
    EXPECT_TRUE(InfoLines(*table).isEmpty());
    TCMAccessBracket bracket(*table, TCMAccessBracket::Read);
    EXPECT_EQ(table->getIndexesCount(), 0u);
}

} // namespace
