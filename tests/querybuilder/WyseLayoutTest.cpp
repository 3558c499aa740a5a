// The engine's row layouts of the column clauses and their edits.
#include "WyseTestSupport.h"

using namespace wysetest;

namespace {

// Parses a SELECT into the engine, lays its columns out as rows, edits those rows and checks the
// statement text written afterwards. The layout works on the engine's own column list, so an
// insert, move or removal made through a row shows up in sql(). parse() has to come first, since
// it fills the layout. A last row without a component, the placeholder, follows the columns and
// has an index of its own.
class WyseLayoutTest : public LayoutTest {
protected:
    void parse(const char *sql)
    {
        // The engine must hold the statement before its column list is fetched, so these two calls
        // keep this order. Row i then stands for column i of the SELECT.
        wyse::qb_parseQuery(engine, nullptr, sql, nullptr);
        wyse::qb_setLayoutSelectColumns(layout, wyse::qb_getSelectColumnExpression(engine));
    }
    void *expression(const char *text)
    {
        void *column = wyse::qb_createAnyExpressionColumn();
        TQBSQLAnyExpressionColumnComponent record{"", nullptr, text};
        wyse::qb_setAnyExpressionColumnInfo(column, &record);
        return column;
    }
};

TEST_F(WyseLayoutTest, RowsEndWithThePlaceholderAndOfferAddButtons)
{
    parse("SELECT a, b FROM t");
    ASSERT_EQ(wyse::qb_getLayoutItemCount(layout), 3);
    EXPECT_FALSE(info(0).isPlaceholder);
    EXPECT_NE(info(0).component, nullptr);
    EXPECT_EQ(info(0).indentLevel, 0);
    EXPECT_TRUE(info(2).isPlaceholder);
    EXPECT_EQ(info(2).component, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(info(i).showAddButtons);
}

TEST_F(WyseLayoutTest, InsertsBeforeAndAfterAnswerTheNewItems)
{
    parse("SELECT a, b FROM t");
    void *first = expression("1");
    void *inserted = wyse::qb_insertComponentBefore(layout, engine, QBClauseSELECT, nullptr, first, 1);
    ASSERT_EQ(wyse::qb_getComponentVectorCount(inserted), 1);
    EXPECT_EQ(wyse::qb_getComponentVectorItem(inserted, 0), first);
    // Frees just the list of answers; the component stays in the statement, as the next check
    // shows.
    wyse::qb_freeComponentVector(inserted);
    EXPECT_EQ(info(1).component, first);
    // Row 2 is b by now, because the first insert pushed it down from 1, so the new column lands
    // behind it.
    inserted = wyse::qb_insertComponentAfter(layout, engine, QBClauseSELECT, nullptr, expression("2"), 2);
    wyse::qb_freeComponentVector(inserted);
    EXPECT_EQ(sql(), "SELECT a, 1, b, 2 FROM t");
    // An index past the end appends.
    wyse::qb_freeComponentVector(
        wyse::qb_insertComponentAfter(layout, engine, QBClauseSELECT, nullptr, expression("3"), 99));
    EXPECT_EQ(sql(), "SELECT a, 1, b, 2, 3 FROM t");
}

TEST_F(WyseLayoutTest, ModifyReleasesTheReplacedComponentOnlyWhenAsked)
{
    parse("SELECT a, b FROM t");
    // Fetched before the edit, as row 0 answers with the new component afterwards. The last
    // argument, 0, leaves the replaced column alive; the second call passes 1 and gives up x.
    void *kept = info(0).component;
    wyse::qb_modifyLayoutItem(layout, engine, QBClauseSELECT, nullptr, wyse::qb_getLayoutItem(layout, 0),
                              expression("x"), 0);
    EXPECT_EQ(sql(), "SELECT x, b FROM t");
    // Still the caller's: it can go back in.
    wyse::qb_modifyLayoutItem(layout, engine, QBClauseSELECT, nullptr, wyse::qb_getLayoutItem(layout, 0), kept, 1);
    EXPECT_EQ(sql(), "SELECT a, b FROM t");
}

TEST_F(WyseLayoutTest, MovesAndRemovals)
{
    parse("SELECT a, b, c FROM t");
    wyse::qb_moveLayoutItem(layout, engine, QBClauseSELECT, nullptr, wyse::qb_getLayoutItem(layout, 2), 0);
    EXPECT_EQ(sql(), "SELECT c, a, b FROM t");
    wyse::qb_moveLayoutItemDown(layout, engine, QBClauseSELECT, nullptr, wyse::qb_getLayoutItem(layout, 0));
    EXPECT_EQ(sql(), "SELECT a, c, b FROM t");
    // The placeholder does not move.
    wyse::qb_moveLayoutItemUp(layout, engine, QBClauseSELECT, nullptr, wyse::qb_getLayoutItem(layout, 3));
    EXPECT_EQ(sql(), "SELECT a, c, b FROM t");
    void *items = wyse::qb_createComponentVector();
    // The rows are given out of order: b, a and then the placeholder. They are items and not
    // indexes, so taking one out does not shift the others; c and the placeholder remain.
    wyse::qb_appendComponentVector(items, wyse::qb_getLayoutItem(layout, 2));
    wyse::qb_appendComponentVector(items, wyse::qb_getLayoutItem(layout, 0));
    wyse::qb_appendComponentVector(items, wyse::qb_getLayoutItem(layout, 3));
    wyse::qb_removeLayoutItems(layout, engine, QBClauseSELECT, nullptr, items);
    wyse::qb_freeComponentVector(items);
    EXPECT_EQ(sql(), "SELECT c FROM t");
    EXPECT_EQ(wyse::qb_getLayoutItemCount(layout), 2);
}

TEST_F(WyseLayoutTest, RemovingASelectColumnAnOrderByItemStoodForMarksTheItemAndLeavesItOut)
{
    parse("SELECT a AS total FROM t");
    // An ORDER BY item standing for the SELECT column.
    void *item = wyse::qb_createFieldColumn();
    TQBSQLFieldColumnComponent record{};
    // Fills the record from the new item first, so that the fields not set below go back as they
    // were.
    wyse::qb_getFieldColumnInfo(item, &record);
    record.definedAlias = "";
    record.aggregateFunc = "";
    record.fieldName = "total";
    record.referencedColumn = info(0).component;
    wyse::qb_setFieldColumnInfo(item, &record);
    void *orderLayout = wyse::qb_createComponentsListLayout(engine);
    wyse::qb_setLayoutColumns(orderLayout, wyse::qb_getOrderByItems(engine));
    wyse::qb_freeComponentVector(wyse::qb_insertComponentAfter(orderLayout, engine, QBClauseORDERBY, nullptr, item, 0));
    // A second column keeps the SELECT list from running empty once total is removed.
    wyse::qb_freeComponentVector(
        wyse::qb_insertComponentAfter(layout, engine, QBClauseSELECT, nullptr, expression("1"), 0));
    wyse::qb_removeLayoutItem(layout, engine, QBClauseSELECT, nullptr, wyse::qb_getLayoutItem(layout, 0));
    // "ORDER BY total" would name nothing now.
    EXPECT_EQ(sql(), "SELECT 1 FROM t");
    // The text leaves the item out, but the item itself lives on, and the map gives the reason
    // under its pointer.
    void *map = wyse::qb_createColumnInvalidReasonMap(QBClauseORDERBY, engine, nullptr);
    std::int32_t reason = -2;
    EXPECT_TRUE(wyse::qb_lookupInvalidReason(map, item, &reason));
    EXPECT_EQ(reason, InvalidReasonColumnAliasMissing);
    wyse::qb_freeInvalidReasonMap(map);
    wyse::qb_freeComponentsListLayout(orderLayout);
}

TEST_F(WyseLayoutTest, FindSelectColumnBySourceAndField)
{
    parse("SELECT t.a, u.b, x.c FROM t, u x");
    void *select = wyse::qb_getSelectColumnExpression(engine);
    void *from = wyse::qb_getFromExpression(engine);
    struct Case {
        const char *object, *alias, *field;
        int column; // -1: none
    };
    // Table u goes by the alias x in FROM, so x.c is found with object u and alias x but not with
    // an empty alias. Field b is listed under u, so looking for it under t finds nothing.
    const Case cases[] = {{"t", "", "a", 0}, {"t", "", "b", -1}, {"u", "x", "c", 2}, {"u", "", "c", -1}};
    for (const Case &c : cases) {
        void *found = wyse::qb_findSelectColumn(select, from, nullptr, c.object, c.alias, c.field, nullptr, nullptr, 1);
        EXPECT_EQ(found, c.column < 0 ? nullptr : info(c.column).component) << c.object << "." << c.field;
    }
}

} // namespace
