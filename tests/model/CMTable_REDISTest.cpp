// Redis tables: the key statistics cached from the core object, the picture
// and renaming that follow an attached profile, the names read the other
// way round, and the two time columns and lines.
#include "CMTable_REDIS.h"
#include "ModelTestSupport.h"
#include "StringListTarget.h"

#include <memory>

namespace {

using namespace modeltest;

// Properties 5 and 6 are the two times, 8 the path, 9 the handle of an attached profile, and 10 to
// 12 the unsigned key statistics.
const KorFixtureProperty RedisTableProperties[] = {
    {0, KorPropertyText},   {1, KorPropertyText},   {2, KorPropertyText},    {3, KorPropertyHandle},
    {5, KorPropertyText},   {6, KorPropertyText},   {8, KorPropertyText},    {9, KorPropertyHandle},
    {10, KorPropertyUInt64}, {11, KorPropertyUInt64}, {12, KorPropertyUInt64},
};
// Only texts have lines; the key statistics are reached through their caches and not through the
// info lines.
const KorFixtureInfoRow RedisTableRows[] = {
    {"Path", 8, -1, 2}, {"Create Date", 5, -1, 2}, {"Modified Date", 6, -1, 2}};

class RedisTableTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        Fixtures().defineKind(Table_REDIS, RedisTableProperties, std::size(RedisTableProperties), RedisTableRows,
                              std::size(RedisTableRows));
    }

    // The values must be written in the function passed, as the caches checked below are filled by
    // the fetch that follows it.
    std::unique_ptr<TCMTable_REDIS> Table(const std::function<void(TCMTable_REDIS &)> &write = {})
    {
        return FetchedObject<TCMTable_REDIS>(Table_REDIS, write);
    }
};

TEST_F(RedisTableTest, CachesTheKeyStatisticsAndReadsItsNameFromPropertyOne)
{
    // Written by number to fix the mapping: 10 is the key count, 11 the expiring keys and 12 the
    // average time to live. All three values differ, so a mix-up cannot pass.
    auto table = Table([](TCMTable_REDIS &t) {
        t.writeString(0, QStringLiteral("old"), -1);
        t.writeString(1, QStringLiteral("db0"), -1);
        t.writeUInt64(10, 1234567, -1);
        t.writeUInt64(11, 12, -1);
        t.writeUInt64(12, 86400000, -1);
    });
    // The name is taken from property 1, and property 0 holds the old name. Swapping them would
    // show "old" here.
    EXPECT_EQ(table->FName_Cache, QStringLiteral("db0"));
    EXPECT_EQ(table->Keys_Cache(), 1234567u);
    EXPECT_EQ(table->Expires_Cache(), 12u);
    EXPECT_EQ(table->AvgTTL_Cache(), 86400000u);
    // Opened only now: the caches above are read without access to the core object, whereas
    // OldName() reads the property itself.
    TCMAccessBracket bracket(*table, TCMAccessBracket::Read);
    EXPECT_EQ(table->OldName(), QStringLiteral("old"));
    EXPECT_EQ(table->ObjectTypeString(), QStringLiteral("Data View Profile"));
}

TEST_F(RedisTableTest, AnAttachedProfileGivesItsPictureAndAllowsRenaming)
{
    // Without a profile the object looks like an ordinary table and cannot be renamed, yet its
    // type text is already that of a data view profile.
    auto plain = Table();
    EXPECT_EQ(plain->ImageIndex(), 455);
    EXPECT_EQ(plain->Image64Str(), QStringLiteral("TABLE_64"));
    EXPECT_FALSE(plain->CanRename());
    EXPECT_EQ(plain->ObjectTypeString(), QStringLiteral("Data View Profile"));

    // Created without a kind of its own, which suffices because these checks depend on a profile
    // being attached and not on what it contains.
    void *profile = NewRoot();
    auto profiled = Table([&](TCMTable_REDIS &t) { t.writeObject(9, profile, -1); });
    // The cache keeps the very handle that was written. The picture and the right to rename then
    // change with it, while the information pane keeps the table picture.
    EXPECT_EQ(profiled->Profile_Cache(), profile);
    EXPECT_EQ(profiled->ImageIndex(), 160);
    EXPECT_EQ(profiled->Image64Str(), QStringLiteral("DATA_PROFILE_64"));
    EXPECT_EQ(profiled->ImagePaneStr(), QStringLiteral("INFO_PANE_TABLE"));
    EXPECT_TRUE(profiled->CanRename());
}

TEST_F(RedisTableTest, TimesShowInColumnsAndLinesAndNoTimeSortsFirst)
{
    // The two times differ in each part of the date and clock, so a swapped column or line is
    // noticed.
    auto dated = Table([](TCMTable_REDIS &t) {
        t.writeString(5, QStringLiteral("2026-01-02 03:04:05"), -1);
        t.writeString(6, QStringLiteral("2026-02-03 04:05:06"), -1);
        t.writeString(8, QStringLiteral("/profiles/db0.json"), -1);
    });
    auto undated = Table();
    EXPECT_EQ(dated->getDetailViewValue(loTableCreateTimeREDIS), QStringLiteral("2026-01-02 03:04:05"));
    EXPECT_EQ(dated->getDetailViewValue(loTableUpdateTimeREDIS), QStringLiteral("2026-02-03 04:05:06"));
    // The group column has no text here and, further down, gives no order either; the MySQL column
    // is not this table's and is empty as well.
    EXPECT_EQ(dated->getDetailViewValue(loTableGroupREDIS), QString());
    EXPECT_EQ(dated->getDetailViewValue(loTableRowsMYSQL), QString());
    EXPECT_EQ(undated->getDetailViewValue(loTableUpdateTimeREDIS), QString());
    EXPECT_EQ(InfoLines(*dated), (QStringList{"Path=/profiles/db0.json", "Create Date=2026-01-02 03:04:05",
                                          "Modified Date=2026-02-03 04:05:06"}));
    EXPECT_EQ(InfoLines(*undated), (QStringList{"Path=--", "Create Date=--", "Modified Date=--"}));

    // A missing time sorts before any date in both columns. A null partner gives 0, so no order is
    // claimed against it.
    EXPECT_LT(undated->compareWith(dated.get(), loTableUpdateTimeREDIS), 0);
    EXPECT_GT(dated->compareWith(undated.get(), loTableCreateTimeREDIS), 0);
    EXPECT_EQ(dated->compareWith(undated.get(), loTableGroupREDIS), 0);
    EXPECT_EQ(dated->compareWith(nullptr, loTableUpdateTimeREDIS), 0);
}

} // namespace
