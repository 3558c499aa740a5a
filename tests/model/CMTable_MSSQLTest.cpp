// SQL Server and Dameng tables on fixture objects: each time in its own
// line and column, the spaces in kilobytes and with their bytes, and a
// Dameng table never analysed showing no rows while it still sorts by them.
#include "CMTable_DAMENG.h"
#include "CMTable_MSSQL.h"
#include "ModelTestSupport.h"

namespace {

using namespace modeltest;

// Object ID (16) and data space (22) are 64-bit, while the row count (17) is 32-bit. The two times
// are texts under separate numbers, 14 and 15.
const KorFixtureProperty SQLServerProperties[] = {
    {0, KorPropertyText},   {1, KorPropertyText},   {2, KorPropertyText},   {3, KorPropertyHandle},
    {12, KorPropertyText},  {13, KorPropertyBool},  {14, KorPropertyText},  {15, KorPropertyText},
    {16, KorPropertyInt64}, {17, KorPropertyInt32}, {22, KorPropertyInt64}, {23, KorPropertyInt64},
    {27, KorPropertyInt64}, {28, KorPropertyInt64},
};
// The row order is the order of the whole-list comparison in the first test, so moving a row here
// breaks that expectation.
const KorFixtureInfoRow SQLServerRows[] = {
    {"Object ID", 16, -1, 4},   {"Rows", 17, -1, 3},         {"Create Date", 14, -1, 2},
    {"Modified Date", 15, -1, 2}, {"Data Space", 22, -1, 4}, {"Comment", 12, -1, 2},
};
// Property 37 has no info row of its own; it is written by the Dameng test to decide whether the
// row and block counts are shown.
const KorFixtureProperty DamengProperties[] = {
    {0, KorPropertyText},  {1, KorPropertyText},  {2, KorPropertyText},  {3, KorPropertyHandle},
    {12, KorPropertyText}, {15, KorPropertyText}, {16, KorPropertyText}, {23, KorPropertyInt64},
    {24, KorPropertyInt64}, {37, KorPropertyText},
};
const KorFixtureInfoRow DamengRows[] = {{"Rows", 23, -1, 4}, {"Blocks", 24, -1, 4}, {"Tablespace", 16, -1, 2}};

// Defines both database kinds for each test, because the row count hidden by Dameng is checked
// with the same fixture as the SQL Server table.
class SQLServerTableTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        Fixtures().defineKind(Table_MSSQL, SQLServerProperties, std::size(SQLServerProperties), SQLServerRows,
                              std::size(SQLServerRows));
        Fixtures().defineKind(Table_DAMENG, DamengProperties, std::size(DamengProperties), DamengRows,
                              std::size(DamengRows));
    }
};

TEST_F(SQLServerTableTest, TimesAndSpacesShowInTheirOwnLinesAndColumns)
{
    // The two times differ, so swapped properties would show at once. The object ID is above
    // 2147483647, the largest signed 32-bit number, and would come out wrong if it were narrowed
    // on the way.
    auto table = FetchedObject<TCMTable_MSSQL>(Table_MSSQL, [](TCMTable_MSSQL &t) {
        t.setCreateTime(QStringLiteral("2026-01-01 10:00:00"));
        t.setModifyTime(QStringLiteral("2026-03-04 11:12:13"));
        t.setDataLength(1572864);
        t.setObjectID(4000000000);
        t.setNumberOfRows(1234);
    });
    EXPECT_EQ(table->getDetailViewValue(loTableCreateDateMSSQL), QStringLiteral("2026-01-01 10:00:00"));
    EXPECT_EQ(table->getDetailViewValue(loTableModifyDateMSSQL), QStringLiteral("2026-03-04 11:12:13"));
    // 1572864 / 1024 = 1536. The column stays in kilobytes even above one megabyte, whereas the
    // line moves to the larger unit and shows 1.50 MB.
    EXPECT_EQ(table->getDetailViewValue(loTableDataSpaceMSSQL), QStringLiteral("1536 KB"));
    EXPECT_EQ(table->getDetailViewValue(loTableOIDMSSQL), QStringLiteral("4000000000"));
    // The object ID is printed without separators because it is an identifier, while the row count
    // is grouped. The comment was not set and shows as "--".
    EXPECT_EQ(InfoLines(*table), (QStringList{"Object ID=4000000000", "Rows=1,234", "Create Date=2026-01-01 10:00:00",
                                              "Modified Date=2026-03-04 11:12:13",
                                              "Data Space=1.50 MB (1,572,864)", "Comment=--"}));

    // Only the data length is set: 2048 sorts below 1572864, and the unset row count sorts below
    // 1234. A Dameng column asked of SQL Server tables compares as equal.
    auto smaller = FetchedObject<TCMTable_MSSQL>(Table_MSSQL, [](TCMTable_MSSQL &t) { t.setDataLength(2048); });
    EXPECT_LT(smaller->compareWith(table.get(), loTableDataSpaceMSSQL), 0);
    EXPECT_LT(smaller->compareWith(table.get(), loTableRowsMSSQL), 0);
    EXPECT_EQ(smaller->compareWith(table.get(), loTableRowsDAMENG), 0);
}

TEST_F(SQLServerTableTest, ADamengTableNeverAnalysedShowsNoRowsButSortsByThem)
{
    // Writes by property number: 23 is the row count, 24 the block count and 37 the analysis time.
    // Blocks are 8 in both tables, so a difference in that line comes from property 37 alone.
    const auto make = [&](qint64 rows, const char *analysed) {
        return FetchedObject<TCMTable_DAMENG>(Table_DAMENG, [&](TCMTable_DAMENG &t) {
            t.writeInt64(23, rows, -1);
            t.writeInt64(24, 8, -1);
            t.writeString(37, QString::fromUtf8(analysed), -1);
            t.setTablespaceName(QStringLiteral("MAIN"));
        });
    };
    // The table that hides its count holds the larger number, 50 against 7. If sorting went by the
    // shown text, the empty one would come first; the expected result above zero proves that the
    // stored number is used.
    auto never = make(50, "");
    auto analysed = make(7, "2026-01-01 00:00:00");
    EXPECT_EQ(never->getDetailViewValue(loTableRowsDAMENG), QString());
    // The block count is hidden together with the rows although 8 was written, but the tablespace
    // is not a statistic and stays visible.
    EXPECT_EQ(InfoLines(*never), (QStringList{"Rows=--", "Blocks=--", "Tablespace=MAIN"}));
    EXPECT_EQ(analysed->getDetailViewValue(loTableRowsDAMENG), QStringLiteral("7"));
    EXPECT_EQ(InfoLines(*analysed), (QStringList{"Rows=7", "Blocks=8", "Tablespace=MAIN"}));
    EXPECT_GT(never->compareWith(analysed.get(), loTableRowsDAMENG), 0);
    EXPECT_EQ(never->getDetailViewValue(loTableTablespaceNameDAMENG), QStringLiteral("MAIN"));
    EXPECT_EQ(never->DimensionalRoleType(), ModelWorkspaceModelTableDimensionalRoleTypeUnknown);
}

} // namespace
