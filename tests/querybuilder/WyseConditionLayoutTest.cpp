// The engine's row layouts of the condition clauses and their edits: rows of
// a chain with its brackets, inserts before and after a row, replacing a
// row's condition, grouping and ungrouping, moves and removals, and the
// invalid marks of empty values.
#include "WyseTestSupport.h"

#include <QString>

using namespace wysetest;

namespace {

// Parses a statement, binds its WHERE conditions to the row layout, edits them through row numbers
// and compares the SQL text written afterwards. Rows count from 0 in display order; a bracket
// takes an opening and a closing row, and a placeholder row ends the clause. Tests therefore work
// out row numbers from the statement as it stands at that moment, and an edit can shift them. The
// helpers build conditions and selections: a component goes over to the query when it is inserted,
// while a selection vector is freed by the test that made it.
class WyseConditionLayoutTest : public LayoutTest {
protected:
    // Binds again after each parse, so that the layout shows the conditions of the new statement
    // and a test can parse more than once.
    void parse(const char *sql)
    {
        wyse::qb_parseQuery(engine, nullptr, sql, nullptr);
        bind();
    }
    void bind() { wyse::qb_setLayoutConditions(layout, wyse::qb_getWhereRoot(engine)); }
    // Collects the layout's items for the given rows as a selection. The caller frees the vector
    // with qb_freeComponentVector.
    void *items(const std::vector<int> &indexes)
    {
        void *vector = wyse::qb_createComponentVector();
        for (int index : indexes)
            wyse::qb_appendComponentVector(vector, wyse::qb_getLayoutItem(layout, index));
        return vector;
    }
    // A compare condition "<left> = <right>" of two expression texts.
    static void *condition(const char *left, const char *right)
    {
        void *c = wyse::qb_createCompareCondition();
        TQBSQLCompareConditionComponent record{};
        // The record is read from the new component first, so the fields not set below go back
        // with the engine's own values.
        wyse::qb_getCompareConditionInfo(c, &record);
        // The relation is set even though the condition may end up first in its clause;
        // InsertsTakeTheirPlaceAndTheFirstConditionLosesItsRelation covers what becomes of it
        // then.
        record.logicRelationToPrevNode = LogicRelationAND;
        record.leftValue = value(left);
        record.rightValue = value(right);
        record.compareOp = CompareOpEqual;
        wyse::qb_setCompareConditionInfo(c, &record);
        return c;
    }
    // Puts the raw text into a free expression column and makes that the element of an expression,
    // which is the form the sides of a compare condition take.
    static void *value(const char *text)
    {
        void *column = wyse::qb_createAnyExpressionColumn();
        TQBSQLAnyExpressionColumnComponent record{"", nullptr, text};
        wyse::qb_setAnyExpressionColumnInfo(column, &record);
        void *expression = wyse::qb_createExpression();
        wyse::qb_setExpressionElement(expression, column);
        return expression;
    }
    void insert(void *component, int index, bool before)
    {
        // The index is the row beside which the component goes. Only the returned vector is freed
        // here; the inserted component stays in the query.
        void *inserted = before
                             ? wyse::qb_insertComponentBefore(layout, engine, QBClauseWHERE, nullptr, component, index)
                             : wyse::qb_insertComponentAfter(layout, engine, QBClauseWHERE, nullptr, component, index);
        // A fatal failure here leaves this helper only, not the test that called it.
        ASSERT_NE(inserted, nullptr);
        wyse::qb_freeComponentVector(inserted);
    }
};

TEST_F(WyseConditionLayoutTest, BracketsOpenAndCloseTheirRowsAndTheClauseEndsWithThePlaceholder)
{
    parse("SELECT * FROM t WHERE (a = 1 OR b BETWEEN 2 AND 5) AND NOT c IN (1, 2, 3)");
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE (a = 1 OR b BETWEEN 2 AND 5) AND NOT c IN (1, 2, 3)");
    // Row 0 opens the bracket, rows 1 and 2 are its conditions, row 3 closes it, row 4 is the IN
    // condition and row 5 the placeholder.
    ASSERT_EQ(wyse::qb_getLayoutItemCount(layout), 6);
    const TQBLayoutItemInfo open = info(0), close = info(3);
    EXPECT_EQ(wyse::qb_getComponentType(open.component), QBKindConditionBracket);
    EXPECT_FALSE(open.showAddButtons);
    EXPECT_EQ(info(1).indentLevel, 1);
    EXPECT_EQ(info(2).indentLevel, 1);
    // The closing row has no component of its own; the partner item leads back to the row that
    // opened the bracket. A condition added after the group belongs to this row, which is why it
    // has the add buttons and the opening row does not.
    EXPECT_EQ(close.component, nullptr);
    EXPECT_EQ(close.partnerItem, wyse::qb_getLayoutItem(layout, 0));
    EXPECT_EQ(close.indentLevel, 0);
    EXPECT_TRUE(close.showAddButtons);
    TQBSQLCompareConditionComponent last{};
    wyse::qb_getCompareConditionInfo(info(4).component, &last);
    EXPECT_TRUE(last.isNegated);
    EXPECT_EQ(last.compareOp, CompareOpInList);
    // The relation that joins two conditions is kept on the second one.
    EXPECT_EQ(last.logicRelationToPrevNode, LogicRelationAND);
    TQBSQLCompareConditionComponent inner{};
    wyse::qb_getCompareConditionInfo(info(2).component, &inner);
    EXPECT_EQ(inner.logicRelationToPrevNode, LogicRelationOR);
    EXPECT_TRUE(info(5).isPlaceholder);
}

TEST_F(WyseConditionLayoutTest, AnEmptyClauseAndAnEmptyBracketEachHoldAPlaceholder)
{
    parse("SELECT * FROM t");
    ASSERT_EQ(wyse::qb_getLayoutItemCount(layout), 1);
    EXPECT_TRUE(info(0).isPlaceholder);
    void *bracket = wyse::qb_createConditionBracket();
    insert(bracket, 0, false);
    // The opening row, the bracket's own placeholder, the closing row and the placeholder of the
    // clause.
    ASSERT_EQ(wyse::qb_getLayoutItemCount(layout), 4);
    EXPECT_TRUE(info(1).isPlaceholder);
    EXPECT_EQ(info(1).indentLevel, 1);
    // "+" on the bracket's placeholder puts the condition inside it.
    insert(condition("a", "1"), 1, false);
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE (a = 1)");
}

TEST_F(WyseConditionLayoutTest, InsertsTakeTheirPlaceAndTheFirstConditionLosesItsRelation)
{
    parse("SELECT * FROM t WHERE a = 1 OR b = 2");
    insert(condition("x", "0"), 0, true);
    // The new condition came with AND but stands first, so it has no relation now. The former
    // first one had none and is joined with AND, while b = 2 keeps its OR.
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE x = 0 AND a = 1 OR b = 2");
    TQBSQLCompareConditionComponent first{};
    wyse::qb_getCompareConditionInfo(info(0).component, &first);
    EXPECT_EQ(first.logicRelationToPrevNode, LogicRelationNone);
    // Row 2 is b = 2 by now, because the insert above moved the rows down by one.
    insert(condition("y", "9"), 2, false);
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE x = 0 AND a = 1 OR b = 2 AND y = 9");
    // Before a closing bracket: last inside the bracket.
    parse("SELECT * FROM t WHERE (a = 1) AND b = 2");
    // The rows are the opening one, a = 1, the closing one and b = 2, so row 2 is the bracket's
    // end.
    insert(condition("z", "3"), 2, true);
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE (a = 1 AND z = 3) AND b = 2");
}

TEST_F(WyseConditionLayoutTest, ReplacingARowsConditionFreesTheFormerOneOnlyWhenAsked)
{
    parse("SELECT * FROM t WHERE a = 1 AND b = 2");
    void *kept = info(0).component;
    // The last argument is 0, so the replaced condition is not freed and kept can be put back by
    // the next call. That call passes 1, and there x = 5 is given up.
    wyse::qb_modifyLayoutItem(layout, engine, QBClauseWHERE, nullptr, wyse::qb_getLayoutItem(layout, 0),
                              condition("x", "5"), 0);
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE x = 5 AND b = 2");
    wyse::qb_modifyLayoutItem(layout, engine, QBClauseWHERE, nullptr, wyse::qb_getLayoutItem(layout, 0), kept, 1);
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE a = 1 AND b = 2");
    // A component that stands in the chain already cannot go in twice.
    wyse::qb_modifyLayoutItem(layout, engine, QBClauseWHERE, nullptr, wyse::qb_getLayoutItem(layout, 1), kept, 1);
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE a = 1 AND b = 2");
}

// One selection in a WHERE clause: the row numbers, whether they may be grouped, and the clause
// expected afterwards. The last text is read only when grouping is allowed.
struct GroupCase {
    const char *where;
    std::vector<int> rows;
    bool canGroup;
    const char *grouped;
};

class WyseConditionGroupTest : public WyseConditionLayoutTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(WyseConditionGroupTest, GroupsContiguousSiblingRowsOnly)
{
    const GroupCase &c = GetParam();
    parse((std::string("SELECT * FROM t WHERE ") + c.where).c_str());
    // Taken from the engine's output and not from the case's text, so a refused grouping is
    // compared with the same way of writing.
    const std::string before = sql();
    void *selection = items(c.rows);
    EXPECT_EQ(wyse::qb_canGroupLayoutItems(layout, selection) != 0, c.canGroup);
    const int count = wyse::qb_getLayoutItemCount(layout);
    // Called for refused selections too, to show that grouping leaves the statement alone even
    // when nobody asks beforehand.
    wyse::qb_groupLayoutItems(layout, engine, QBClauseWHERE, nullptr, 0, selection);
    wyse::qb_freeComponentVector(selection);
    if (c.canGroup) {
        EXPECT_EQ(sql(), std::string("SELECT * FROM t WHERE ") + c.grouped);
        // Grouping adds exactly two rows, the opening and the closing one.
        EXPECT_EQ(wyse::qb_getLayoutItemCount(layout), count + 2);
    } else {
        EXPECT_EQ(sql(), before);
    }
}

// In the first case the AND in front of b = 2 passes to the new bracket and the OR stays inside.
// In the cases with a bracket, rows 0 and 3 are its ends and row 4 is c = 3: a selection has to
// take both ends or neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, WyseConditionGroupTest,
    ::testing::Values(GroupCase{"a = 1 AND b = 2 OR c = 3", {1, 2}, true, "a = 1 AND (b = 2 OR c = 3)"},
                      GroupCase{"a = 1 AND b = 2 OR c = 3", {0}, true, "(a = 1) AND b = 2 OR c = 3"},
                      GroupCase{"a = 1 AND b = 2 OR c = 3", {0, 2}, false, ""},            // not contiguous
                      GroupCase{"a = 1 AND b = 2", {1, 2}, false, ""},                     // the placeholder
                      GroupCase{"(a = 1 OR b = 2) AND c = 3", {1, 2, 3}, false, ""},       // leaves the bracket
                      GroupCase{"(a = 1 OR b = 2) AND c = 3", {0, 1, 2, 3}, true, "((a = 1 OR b = 2)) AND c = 3"},
                      GroupCase{"(a = 1 OR b = 2) AND c = 3", {0, 1, 2}, false, ""}));     // no closing row

TEST_F(WyseConditionLayoutTest, UngroupingABracketPutsItsConditionsInItsPlace)
{
    parse("SELECT * FROM t WHERE x = 0 OR NOT (a = 1 OR b = 2) AND c = 3");
    // Row 0 is x = 0, and rows 1 to 4 are the whole bracket from its opening to its closing row.
    void *selection = items({1, 2, 3, 4});
    EXPECT_TRUE(wyse::qb_canUngroupLayoutItems(layout, selection));
    wyse::qb_ungroupLayoutItems(layout, engine, QBClauseWHERE, nullptr, selection);
    wyse::qb_freeComponentVector(selection);
    // The first condition takes over the bracket's OR. The NOT belonged to the bracket and goes
    // with it.
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE x = 0 OR a = 1 OR b = 2 AND c = 3");
    selection = items({0, 1});
    EXPECT_FALSE(wyse::qb_canUngroupLayoutItems(layout, selection));
    wyse::qb_freeComponentVector(selection);
}

TEST_F(WyseConditionLayoutTest, RemovingABracketRowKeepsItsConditions)
{
    parse("SELECT * FROM t WHERE (a = 1 OR b = 2) AND c = 3");
    // The closing row is enough to stand for the bracket. Both of its rows go and its conditions
    // move up a level, while c = 3 in row 4 is removed as a condition.
    void *selection = items({3, 4});
    wyse::qb_removeLayoutItems(layout, engine, QBClauseWHERE, nullptr, selection);
    wyse::qb_freeComponentVector(selection);
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE a = 1 OR b = 2");
    wyse::qb_removeLayoutItem(layout, engine, QBClauseWHERE, nullptr, wyse::qb_getLayoutItem(layout, 0));
    // With a = 1 gone, b = 2 is first and its OR is no longer written.
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE b = 2");
}

TEST_F(WyseConditionLayoutTest, MovesCarryAConditionOrAWholeGroup)
{
    parse("SELECT * FROM t WHERE (a = 1 OR b = 2) AND c = 3");
    // The last condition dragged before the bracket's second row.
    wyse::qb_moveLayoutItem(layout, engine, QBClauseWHERE, nullptr, wyse::qb_getLayoutItem(layout, 4), 2);
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE (a = 1 AND c = 3 OR b = 2)");
    parse("SELECT * FROM t WHERE (a = 1 OR b = 2) AND c = 3");
    // The closing row moves the group; it never moves into itself.
    wyse::qb_moveLayoutItem(layout, engine, QBClauseWHERE, nullptr, wyse::qb_getLayoutItem(layout, 3), 1);
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE (a = 1 OR b = 2) AND c = 3");
    // Row 5 is the placeholder, so the group goes to the end. It gets the AND between the two, and
    // c = 3, now first, loses it.
    wyse::qb_moveLayoutItem(layout, engine, QBClauseWHERE, nullptr, wyse::qb_getLayoutItem(layout, 3), 5);
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE c = 3 AND (a = 1 OR b = 2)");
    // Moving down passes the whole group in one step and does not enter the bracket, which
    // restores the order from before.
    wyse::qb_moveLayoutItemDown(layout, engine, QBClauseWHERE, nullptr, wyse::qb_getLayoutItem(layout, 0));
    EXPECT_EQ(sql(), "SELECT * FROM t WHERE (a = 1 OR b = 2) AND c = 3");
}

TEST_F(WyseConditionLayoutTest, EmptyValuesAreMarkedOnTheValueItself)
{
    parse("SELECT * FROM t WHERE a IS NULL");
    void *fresh = wyse::qb_createCompareCondition();
    TQBSQLCompareConditionComponent record{};
    wyse::qb_getCompareConditionInfo(fresh, &record);
    record.leftValue = value("b");
    // An expression without any element is what counts as an empty value here.
    record.rightValue = wyse::qb_createExpression();
    wyse::qb_setCompareConditionInfo(fresh, &record);
    insert(fresh, 0, false);
    // Made after the insert, because it is built from the chain of conditions as it stands.
    // Entries are looked up by the value's expression, so the left and right side of one condition
    // are told apart.
    void *map = wyse::qb_createConditionInvalidReasonMap(wyse::qb_getWhereRoot(engine), QBClauseWHERE, engine, nullptr);
    qint32 reason = -1;
    EXPECT_TRUE(wyse::qb_lookupInvalidReason(map, record.rightValue, &reason));
    EXPECT_EQ(reason, InvalidReasonEmptyCondition);
    EXPECT_FALSE(wyse::qb_lookupInvalidReason(map, record.leftValue, &reason));
    // "is null" takes no right value.
    TQBSQLCompareConditionComponent first{};
    wyse::qb_getCompareConditionInfo(info(0).component, &first);
    EXPECT_FALSE(wyse::qb_lookupInvalidReason(map, first.rightValue, &reason));
    wyse::qb_freeInvalidReasonMap(map);
}

TEST_F(WyseConditionLayoutTest, ValuesOfSeveralElementsAreWrittenInTheFormattersListModes)
{
    parse("SELECT * FROM t WHERE b BETWEEN 2 AND 5 AND c IN (1, 2, 3)");
    TQBSQLCompareConditionComponent between{}, in{};
    wyse::qb_getCompareConditionInfo(info(0).component, &between);
    wyse::qb_getCompareConditionInfo(info(1).component, &in);
    void *formatter = wyse::qb_createFormatter(QBDatabaseSQLite, 0);
    // The mode decides what stands between the elements of a value: 2 writes the AND of a BETWEEN,
    // 1 the commas of an IN list. It stays set on the formatter until changed, so it is chosen
    // before each value.
    wyse::qb_setFormatterValueListMode(formatter, 2);
    EXPECT_EQ(takeText(wyse::qb_formatComponent(formatter, between.rightValue)), "2 AND 5");
    wyse::qb_setFormatterValueListMode(formatter, 1);
    EXPECT_EQ(takeText(wyse::qb_formatComponent(formatter, in.rightValue)), "1, 2, 3");
    wyse::qb_freeFormatter(formatter);
}

} // namespace
