// PostgreSQL tables: the kind in type text, line and column (sorted by its
// core type), the OID, fill factor and distribution lines, the parents, and
// the list editing of partitions and parents.
#include "CMTable_PGSQL.h"
#include "ModelTestSupport.h"
#include "StringListTarget.h"

#include <memory>

namespace {

using namespace modeltest;

// Property 2 is the recorded kind, 11 the list of parent names, 34 the list of partition objects
// and 45 the distribution. The first two entries also serve as the whole definition of a
// partition, so they must stay in front.
const KorFixtureProperty TableProperties[] = {
    {0, KorPropertyText},       {1, KorPropertyText},     {2, KorPropertyInt32},    {3, KorPropertyText},
    {4, KorPropertyHandle},     {5, KorPropertyInt64},    {6, KorPropertyBool},     {7, KorPropertyBool},
    {8, KorPropertyText},       {9, KorPropertyText},     {10, KorPropertyInt64},   {11, KorPropertyTextList},
    {12, KorPropertyInt32},     {32, KorPropertyText},    {34, KorPropertyObjectList}, {41, KorPropertyText},
    {45, KorPropertyInt32},
};
// The order is that of the full list compared in the numbers test. Type and Distribution are
// integers in the core but are shown as texts.
const KorFixtureInfoRow TableRows[] = {{"OID", 5, -1, 4},         {"Rows", 10, -1, 4}, {"Type", 2, -1, 2},
                                       {"Orientation", 41, -1, 2}, {"Distribution", 45, -1, 2},
                                       {"Partition Of", 32, -1, 2}, {"Inherits From", 11, -1, 2},
                                       {"Fill Factor", 12, -1, 3}};

class PostgresTableTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The special types share one definition with the plain table, so the kind shown must come
        // from the object type or from property 2, not from different properties.
        for (TCMObjectType type : {Table_PGSQL, TableNormal_PGSQL, TableForeign_PGSQL, TablePartitioned_PGSQL,
                                   TableRedshiftExternal_PGSQL})
            Fixtures().defineKind(type, TableProperties, std::size(TableProperties), TableRows, std::size(TableRows));
        // Takes just entries 0 and 1 of the table's properties, both texts; this is enough for
        // objects that are only added, counted and removed.
        Fixtures().defineKind(Partition_PGSQL, TableProperties, 2, nullptr, 0);
    }

    // A table object of the type; write sets its values before the fetch.
    std::unique_ptr<TCMTable_PGSQL> Table(TCMObjectType type, const std::function<void(TCMTable_PGSQL &)> &write = {})
    {
        // The function may be empty, in which case the fetch sees an object without values.
        return FetchedObject<TCMTable_PGSQL>(type, write);
    }
};

TEST_F(PostgresTableTest, TheKindComesFromTheTypeOrFromWhatThePlainTableRecords)
{
    struct Case {
        TCMObjectType type;
        qint32 recordedKind; // property 2
        const char *kind;
        const char *typeText;
    };
    // The first four cases write 0 as the recorded kind and get their text from the object type.
    // The last three are all plain Table_PGSQL and differ only in property 2.
    const Case cases[] = {
        {TableNormal_PGSQL, 0, "Normal", "Table"},
        {TableForeign_PGSQL, 0, "Foreign", "Foreign Table"},
        {TablePartitioned_PGSQL, 0, "Partitioned", "Partitioned Table"},
        {TableRedshiftExternal_PGSQL, 0, "External", "External Table"},
        {Table_PGSQL, TableTypeNormalTable_PGSQL, "Normal", "Table"},
        {Table_PGSQL, TableTypeForeignTable_PGSQL, "Foreign", "Foreign Table"},
        {Table_PGSQL, TableTypePartitionedTable_PGSQL, "Partitioned", "Partitioned Table"},
    };
    for (const Case &c : cases) {
        auto table = Table(c.type, [&](TCMTable_PGSQL &t) { t.writeInt(2, c.recordedKind, -1); });
        // The column and the line give the short kind, while the type text is the full name:
        // Foreign against Foreign Table. A normal table is simply "Table".
        EXPECT_EQ(table->getDetailViewValue(loTableTypePGSQL), QString::fromUtf8(c.kind)) << c.type;
        EXPECT_EQ(table->ObjectTypeString(), QString::fromUtf8(c.typeText)) << c.type;
        EXPECT_TRUE(InfoLines(*table).contains(QStringLiteral("Type=") + QString::fromUtf8(c.kind))) << c.type;
    }
    auto unknown = Table(TablePartitioned_PGSQL);
    // Overrides the type: even a table known to be partitioned is called Unknown and has no lines.
    unknown->ForwardCompatibleState = JsonForwardCompatibleStateFullyIncompatible;
    EXPECT_EQ(unknown->ObjectTypeString(), QStringLiteral("Unknown"));
    EXPECT_TRUE(InfoLines(*unknown).isEmpty());
}

TEST_F(PostgresTableTest, TheKindColumnSortsByCoreTypeNotByText)
{
    // Foreign and external get their kind from the object type, the partitioned one from its
    // recorded value. Sorting must therefore work out the kind first, since the object types alone
    // would not put the plain table in its place.
    auto foreign = Table(TableForeign_PGSQL);
    auto partitioned = Table(Table_PGSQL, [](TCMTable_PGSQL &t) { t.writeInt(2, TableTypePartitionedTable_PGSQL, -1); });
    auto external = Table(TableRedshiftExternal_PGSQL);
    // "Foreign" < "Partitioned" < "External" by type, though not by text.
    EXPECT_LT(foreign->compareWith(partitioned.get(), loTableTypePGSQL), 0);
    EXPECT_LT(partitioned->compareWith(external.get(), loTableTypePGSQL), 0);
    EXPECT_GT(external->compareWith(foreign.get(), loTableTypePGSQL), 0);
}

TEST_F(PostgresTableTest, LinesAndColumnsOfNumbersAndFlags)
{
    // The OID is above the signed 32-bit limit, so it must pass through line, column and GetOID()
    // without turning negative. A fill factor of 0 stands for none set and shows as empty, not as
    // 0.
    auto table = Table(TableNormal_PGSQL, [](TCMTable_PGSQL &t) {
        t.setOID(4000000000LL);
        t.setRows(1500);
        t.setFillFactor(0);
        t.setOrientation(QStringLiteral("column"));
        t.setDistributedType(TableDistributedTypeRoundRobin);
        // Each call appends one parent. The dot in the second name is part of it and must not
        // split it, so the count below stays at 2.
        t.addInheritFromTables(QStringLiteral("base"));
        t.addInheritFromTables(QStringLiteral("audit.log"));
    });
    // The row count is grouped but the OID is not, the orientation is turned into capitals, and
    // the parents are joined with a comma in the order they were added.
    EXPECT_EQ(InfoLines(*table),
              (QStringList{"OID=4000000000", "Rows=1,500", "Type=Normal", "Orientation=COLUMN",
                           "Distribution=Round Robin", "Partition Of=--", "Inherits From=base, audit.log",
                           "Fill Factor=--"}));
    EXPECT_EQ(table->getDetailViewValue(loTableOIDPGSQL), QStringLiteral("4000000000"));
    EXPECT_EQ(table->getDetailViewValue(loTableFillFactorPGSQL), QString());
    EXPECT_EQ(table->getDetailViewValue(loTableInheritedCountPGSQL), QStringLiteral("2"));
    // This flag was not written, so it reads as No although an OID is set; the two are separate
    // properties.
    EXPECT_EQ(table->getDetailViewValue(loTableHasOIDPGSQL), QStringLiteral("No"));
    EXPECT_EQ(table->GetOID(), 4000000000u);

    // The counterpart with a fill factor that is shown. A distribution of type None and an empty
    // parent list both appear as "--".
    auto seventy = Table(TableNormal_PGSQL, [](TCMTable_PGSQL &t) {
        t.setFillFactor(70);
        t.setDistributedType(TableDistributedTypeNone);
    });
    EXPECT_EQ(seventy->getDetailViewValue(loTableFillFactorPGSQL), QStringLiteral("70"));
    EXPECT_TRUE(InfoLines(*seventy).contains(QStringLiteral("Fill Factor=70")));
    EXPECT_TRUE(InfoLines(*seventy).contains(QStringLiteral("Distribution=--")));
    EXPECT_TRUE(InfoLines(*seventy).contains(QStringLiteral("Inherits From=--")));
    // An empty fill factor sorts below a set one, by number.
    EXPECT_LT(table->compareWith(seventy.get(), loTableFillFactorPGSQL), 0);
    // Sorted by the number of parents: two against none.
    EXPECT_GT(table->compareWith(seventy.get(), loTableInheritedCountPGSQL), 0);
}

TEST_F(PostgresTableTest, PartitionsAreAddedAndRemovedAsCoreObjects)
{
    auto table = Table(TablePartitioned_PGSQL);
    // Adding and removing partitions changes the core object, so the test needs write access of
    // its own after the table has been fetched.
    TCMAccessBracket bracket(*table, TCMAccessBracket::ReadWrite);
    void *first = table->addPartition();
    void *second = table->addPartition();
    // An assert and not an expect, so that the test stops here instead of going on to remove a
    // null object.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(kor::objectGetType(second), std::uint32_t(Partition_PGSQL));
    EXPECT_EQ(table->PartitionsCount(), 2u);
    // Removal goes by object and not by position. The remaining partition moves up, so the second
    // one is then found at index 0.
    table->removePartition(first);
    EXPECT_EQ(table->PartitionsCount(), 1u);
    EXPECT_EQ(table->GetPartition(0), second);
    table->removeAllPartition();
    EXPECT_EQ(table->PartitionsCount(), 0u);
}

} // namespace
