// Oracle tables on fixture objects: the status in picture, overlay and
// columns, the tri-state flags, sorting by display text, and the lines of
// the physical attributes, whose keys are told apart from the table's own
// by the sub-object; a table without physical attributes fetches safely.
#include "CMPhysicalAttributes.h"
#include "CMTable_ORA.h"
#include "ModelTestSupport.h"

namespace {

using namespace modeltest;

// Property 20 holds the handle of the physical attributes, a separate object with its own
// numbering. Number 11 is the owner and 23 the row count of the table itself.
const KorFixtureProperty OracleTableProperties[] = {
    {0, KorPropertyText},   {1, KorPropertyText},   {2, KorPropertyText},   {3, KorPropertyHandle},
    {11, KorPropertyText},  {12, KorPropertyInt32}, {13, KorPropertyInt32}, {14, KorPropertyText},
    {15, KorPropertyText},  {20, KorPropertyHandle}, {21, KorPropertyInt32}, {23, KorPropertyInt64},
    {35, KorPropertyBool},  {47, KorPropertyInt32},
};
// The third value names the sub-object a property is read from, or -1 for the table. Owner and Min
// Extent both use 11, and Rows and Buffer Pool both use 23, so the number alone does not identify
// a line.
const KorFixtureInfoRow OracleTableRows[] = {
    {"Owner", 11, -1, 2},
    {"Rows", 23, -1, 4},
    {"Type", 12, -1, 2},
    {"Status", 13, -1, 2},
    {"Logging", 21, -1, 2},
    {"Row Movement", 47, -1, 2},
    {"Min Extent", 11, PhysicalAttributes_ORA, 2},
    {"Buffer Pool", 23, PhysicalAttributes_ORA, 2},
};
// The shared numbers even differ in type: 11 is a text on the table but a 64-bit integer here, and
// 23 is the reverse.
const KorFixtureProperty AttributeProperties[] = {
    {0, KorPropertyText},  {1, KorPropertyText},  {2, KorPropertyInt32},  {3, KorPropertyInt32},
    {11, KorPropertyInt64}, {12, KorPropertyBool}, {23, KorPropertyText},
};

class OracleTableTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        for (TCMObjectType type : {Table_ORA, TableNormal_ORA, TableExternal_ORA, TableIndexOrganized_ORA})
            Fixtures().defineKind(type, OracleTableProperties, std::size(OracleTableProperties), OracleTableRows,
                                  std::size(OracleTableRows));
        // No info rows, hence the null pointer with a count of 0: the attribute lines are listed
        // among the table's rows.
        Fixtures().defineKind(PhysicalAttributes_ORA, AttributeProperties, std::size(AttributeProperties), nullptr,
                              0);
    }

    // Without an argument the function is empty and the table is fetched with nothing written.
    std::unique_ptr<TCMTable_ORA> Table(const std::function<void(TCMTable_ORA &)> &write = {})
    {
        return FetchedObject<TCMTable_ORA>(Table_ORA, write);
    }
};

TEST_F(OracleTableTest, AnInvalidTableHasItsOwnPictureAndAnErrorOverlay)
{
    struct Case {
        TCMOracleStatus status;
        qint32 image;
        const char *overlay, *column;
    };
    // Only the valid status gives picture 455 and no overlay. A status that is not available
    // counts as an error just like an invalid one, although its column text differs.
    for (const Case &c : {Case{OracleStatusValid, 455, "", "Valid"}, Case{OracleStatusInvalid, 461, "ERROR_OVERLAY_64",
                                                                         "Invalid"},
                          Case{OracleStatusNotAvailable, 461, "ERROR_OVERLAY_64", "N/A"}}) {
        auto table = Table([&](TCMTable_ORA &t) { t.writeInt(13, c.status, -1); });
        EXPECT_EQ(table->ImageIndex(), c.image) << c.column;
        EXPECT_EQ(table->Image64OverlayStr(), QString::fromUtf8(c.overlay)) << c.column;
        EXPECT_EQ(table->getDetailViewValue(loTableOraStatusORA), QString::fromUtf8(c.column));
        // The large picture is the same for each status; the error is shown by the overlay alone.
        EXPECT_EQ(table->Image64Str(), QStringLiteral("TABLE_64"));
    }
    auto unreadable = Table();
    // An unreadable definition has its own picture, 496, and no lines, but keeps the type text
    // "Table".
    unreadable->ForwardCompatibleState = JsonForwardCompatibleStateFullyIncompatible;
    EXPECT_EQ(unreadable->ImageIndex(), 496);
    EXPECT_EQ(unreadable->Image64Str(), QStringLiteral("TABLE_64"));
    EXPECT_EQ(unreadable->ObjectTypeString(), QStringLiteral("Table"));
    EXPECT_TRUE(InfoLines(*unreadable).isEmpty());
}

TEST_F(OracleTableTest, TriStatesCountOnlyYesAndTheTypeHasItsText)
{
    // Default and No are used for the two flags on purpose: both must show the negative text,
    // since Default is not counted as Yes. Each flag has its own pair of words, Yes/No for logging
    // and Enabled/Disabled for row movement.
    auto table = Table([](TCMTable_ORA &t) {
        t.setHasLogging(OracleTriStateBoolDefault);
        t.setHasRowMovement(OracleTriStateBoolNo);
        t.setTableType(TableTypeIndexOrganized_ORA);
    });
    EXPECT_EQ(table->getDetailViewValue(loTableLoggingORA), QStringLiteral("No"));
    EXPECT_EQ(table->getDetailViewValue(loTableRowMovementORA), QStringLiteral("Disabled"));
    EXPECT_EQ(table->getDetailViewValue(loTableTypeORA), QStringLiteral("Index Organized"));
    EXPECT_TRUE(InfoLines(*table).contains(QStringLiteral("Row Movement=Disabled")));
    EXPECT_TRUE(InfoLines(*table).contains(QStringLiteral("Logging=No")));
    auto moving = Table([](TCMTable_ORA &t) { t.setHasRowMovement(OracleTriStateBoolYes); });
    EXPECT_EQ(moving->getDetailViewValue(loTableRowMovementORA), QStringLiteral("Enabled"));
    EXPECT_TRUE(InfoLines(*moving).contains(QStringLiteral("Row Movement=Enabled")));
}

TEST_F(OracleTableTest, RowsSortByValueThroughTheirTexts)
{
    // The indexes follow the write order: 0 holds 100, 1 holds 9 and 2 holds 10. Plain text order
    // would be 10, 100, 9, so the first two checks fail if digits are compared as characters.
    std::vector<std::unique_ptr<TCMTable_ORA>> tables;
    for (qint64 rows : {100, 9, 10})
        tables.push_back(Table([&](TCMTable_ORA &t) { t.setNumRows(rows); }));
    EXPECT_LT(tables[1]->compareWith(tables[2].get(), loTableRowsORA), 0);
    EXPECT_LT(tables[2]->compareWith(tables[0].get(), loTableRowsORA), 0);
    EXPECT_GT(tables[0]->compareWith(tables[1].get(), loTableRowsORA), 0);
    // A MySQL column is not one of this table's and gives no order.
    EXPECT_EQ(tables[0]->compareWith(tables[1].get(), loTableRowsMYSQL), 0);
}

TEST_F(OracleTableTest, PhysicalAttributeLinesAreToldApartFromTheTablesOwnKeys)
{
    auto table = Table([&](TCMTable_ORA &t) {
        t.setOwner(QStringLiteral("SCOTT"));
        // Created straight from the fixtures and not by NewRoot, so it is entered in the roots by
        // hand.
        void *attributes = Fixtures().createObject(PhysicalAttributes_ORA, nullptr, -1);
        roots.push_back(attributes);
        // There is no wrapper object for these attributes here, so the values are written to the
        // core handle directly. They must be in place before the table is fetched, because the
        // fetch copies them into the table's caches.
        Direct(attributes, [](void *a) {
            kor::objectWriteInt64(a, 11, 65536, -1);
            kor::objectWriteString(a, 23, "KEEP", -1);
        });
        t.writeObject(20, attributes, -1);
    });
    // The minimum extent is a number in the core but is cached as text, without grouping.
    EXPECT_EQ(table->FMinExtent_Cache, QStringLiteral("65536"));
    EXPECT_EQ(table->getDetailViewValue(loTableBufferPoolORA), QStringLiteral("KEEP"));
    const QStringList lines = InfoLines(*table);
    // Both lines come from a property 11. If the sub-object were ignored, one of them would show
    // the other's value.
    EXPECT_TRUE(lines.contains(QStringLiteral("Owner=SCOTT"))) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Min Extent=65536"))) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Buffer Pool=KEEP")));
}

TEST_F(OracleTableTest, ATableWithoutPhysicalAttributesKeepsTheirLinesEmpty)
{
    // The owner is set so that property 11 of the table has a value. Min Extent must still be
    // "--"; showing SCOTT there would mean the lookup fell back to the table's own property 11.
    auto table = Table([](TCMTable_ORA &t) { t.setOwner(QStringLiteral("SCOTT")); });
    EXPECT_EQ(table->FMinExtent_Cache, QString());
    EXPECT_EQ(table->FBufferPool_Cache, QString());
    const QStringList lines = InfoLines(*table);
    EXPECT_TRUE(lines.contains(QStringLiteral("Min Extent=--")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Owner=SCOTT")));
}

TEST_F(OracleTableTest, PhysicalAttributesReadTheirOwnNumbers)
{
    // Used on its own, without a table, to check the class's own property numbers.
    TCMPhysicalAttributes_ORA attributes;
    attributes.FCCHandle = NewRoot(PhysicalAttributes_ORA);
    Direct(attributes.FCCHandle, [](void *a) {
        kor::objectWriteString(a, 0, "name", -1);
        kor::objectWriteString(a, 1, "shown", -1);
        kor::objectWriteInt64(a, 11, 7, -1);
    });
    // The direct accessors further down read the core object too, so the bracket stays open to the
    // end of the test and not just for the fetch.
    TCMAccessBracket bracket(attributes, TCMAccessBracket::ReadWrite);
    attributes.fetchProperties();
    EXPECT_EQ(attributes.FName_Cache, QStringLiteral("name"));
    // The fetch fills the name cache but leaves the display name cache empty, even though property
    // 1 has a value. DisplayName() reads the property itself and therefore finds it.
    EXPECT_EQ(attributes.FDisplayName_Cache, QString());
    EXPECT_EQ(attributes.DisplayName(), QStringLiteral("shown"));
    EXPECT_EQ(attributes.OldName(), QString());
    EXPECT_EQ(attributes.MinExtent(), 7);
    // Property 12 was not written and reads as false.
    EXPECT_FALSE(attributes.HasNoMinExtent());
    EXPECT_EQ(attributes.ImageIndex(), 173);
}

} // namespace
