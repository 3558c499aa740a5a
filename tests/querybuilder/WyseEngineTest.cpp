// The engine as the program drives it: parsing into the model, the failures
// it reports to the user, where components lie in the written text, and the
// validation maps.
#include "MessageDialog.h"
#include "QueryBuilderCallbacks.h"
#include "WyseTestSupport.h"

using namespace wysetest;

namespace {

// The defaults stand for a callback that never ran, so a test can tell a missing call from a
// reported failure.
struct Completion {
    bool called = false;
    bool success = false;
    std::int32_t offset = -1;
    std::int32_t length = -1;
};

// Matches the engine's parse callback. The context must be the Completion that parseQuery passed
// in, and it is overwritten as a whole.
void onParsed(void *context, ZBool success, std::int32_t offset, std::int32_t length)
{
    auto *completion = static_cast<Completion *>(context);
    *completion = {true, success != 0, offset, length};
}

// Adds an engine to the base fixture. Tests either load that engine through parseQuery and read
// its model, or call parse, which hands back a statement of its own that the test has to free.
class WyseEngineTest : public CallbacksTest {
protected:
    void SetUp() override
    {
        // The base goes first on the way up and last on the way down, so the engine exists only
        // while the base's setup is in place.
        CallbacksTest::SetUp();
        engine = wyse::qb_createEngine(nullptr);
    }
    void TearDown() override
    {
        wyse::qb_freeEngine(engine);
        CallbacksTest::TearDown();
    }

    // The callback gets the address of a local, which works because the engine calls it before
    // qb_parseQuery returns. A later call would write to a dead stack frame.
    Completion parseQuery(const char *sql)
    {
        Completion completion;
        wyse::qb_parseQuery(engine, &completion, sql, onParsed);
        return completion;
    }

    void *engine = nullptr;
};

TEST_F(WyseEngineTest, TextItCannotTakeOverIsReportedInOneBox)
{
    struct Case {
        std::string sql;
        const char *message;
    };
    // Wrapping the inner SELECT 300 times gives 301 nested statements, well past the 256 levels
    // named in the message.
    std::string tooDeep = "SELECT a FROM t";
    for (int level = 0; level < 300; ++level)
        tooDeep = "SELECT a FROM (" + tooDeep + ") AS s";
    // Only the depth case adds a detail after the colon. UNION, a WHERE without a condition and an
    // unclosed string all share the general message.
    const Case cases[] = {
        {tooDeep, "Query Builder does not support this syntax: Subqueries and brackets nest deeper than 256 levels."},
        {"SELECT a FROM t; SELECT b FROM u", "Query Builder does not support multi-statement"},
        {"UPDATE t SET a = 1", "Query Builder only supports select-statement"},
        {"SELECT a FROM t UNION SELECT b FROM u", "Query Builder does not support this syntax"},
        {"SELECT a FROM t WHERE", "Query Builder does not support this syntax"},
        {"SELECT 'open FROM t", "Query Builder does not support this syntax"},
    };
    for (const Case &c : cases) {
        // The nested statement is over 6000 characters long, so the trace shows only its start.
        SCOPED_TRACE(c.sql.substr(0, 80));
        // Boxes add up over the fixture's lifetime, so without this the count of one below would
        // hold for the first case only.
        boxes.clear();
        const Completion completion = parseQuery(c.sql.c_str());
        EXPECT_TRUE(completion.called);
        EXPECT_FALSE(completion.success);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes.first(), QString::fromLatin1(c.message));
    }
}

// The text before SELECT is two spaces, a newline and a space, hence offset 4. The length stops at
// the last character of the statement and leaves out the blank, the semicolon and the comment
// after it.
TEST_F(WyseEngineTest, ParseReportsWhereTheStatementLies)
{
    const Completion completion = parseQuery("  \n SELECT a FROM t ;  -- done");
    EXPECT_TRUE(completion.success);
    EXPECT_EQ(completion.offset, 4);
    EXPECT_EQ(completion.length, 15); // "SELECT a FROM t"
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(std::string(wyse::qb_obtainQuery(engine)), "SELECT\n\t\"a\"\nFROM\n\t\"t\"");
}

TEST_F(WyseEngineTest, EveryClauseLandsInTheModel)
{
    ASSERT_TRUE(parseQuery("SELECT DISTINCT c.a AS x, COUNT(*) FROM s.t1 c LEFT JOIN t2 USING (k, m) "
                           "WHERE c.a = 1 AND (c.b LIKE 'x%' OR NOT c.c IN (1, 2)) GROUP BY c.a "
                           "HAVING COUNT(*) > 1 ORDER BY c.a DESC LIMIT 3 OFFSET 4")
                    .success);
    TQBSQLSelectColumnExpressionInfo select{};
    wyse::qb_getSelectColumnExpressionInfo(wyse::qb_getSelectColumnExpression(engine), &select);
    EXPECT_STREQ(select.selectOption, "DISTINCT");
    ASSERT_EQ(wyse::qb_getComponentVectorCount(select.columns), 2);
    void *first = wyse::qb_getComponentVectorItem(select.columns, 0);
    void *second = wyse::qb_getComponentVectorItem(select.columns, 1);
    EXPECT_EQ(wyse::qb_getComponentType(first), QBKindFieldColumn);
    TQBSQLFieldColumnComponent column{};
    wyse::qb_getFieldColumnInfo(first, &column);
    EXPECT_STREQ(column.definedAlias, "x");
    EXPECT_STREQ(column.fieldName, "a");
    // The prefix in c.a has been resolved to the source whose alias is c, so the column holds a
    // reference to that component and not just a name.
    ASSERT_NE(column.parentRef, nullptr);
    EXPECT_EQ(wyse::qb_getComponentType(column.parentRef), QBKindObjectSource);
    // COUNT(*) is read as a field column too: the function sits in aggregateFunc and the star
    // becomes the wildcard flag.
    wyse::qb_getFieldColumnInfo(second, &column);
    EXPECT_STREQ(column.aggregateFunc, "COUNT");
    EXPECT_TRUE(column.isWildcard);

    TQBFromExpressionInfo from{};
    wyse::qb_getFromExpressionInfo(wyse::qb_getFromExpression(engine), &from);
    // This list also holds the joins, in written order: t1, the join, t2. It is a new vector that
    // the caller frees, while from.root is read in place and not freed.
    void *items = wyse::qb_getAllFromItems(wyse::qb_getFromExpression(engine));
    ASSERT_EQ(wyse::qb_getComponentVectorCount(items), 3);
    EXPECT_EQ(wyse::qb_getComponentType(wyse::qb_getComponentVectorItem(items, 0)), QBKindObjectSource);
    void *join = wyse::qb_getComponentVectorItem(items, 1);
    EXPECT_EQ(wyse::qb_getComponentType(join), QBKindJoin);
    TQBSQLJoinSourceNodeComponent joinInfo{};
    wyse::qb_getJoinInfo(join, &joinInfo);
    EXPECT_EQ(joinInfo.joinType, JoinTypeLEFT_JOIN);
    EXPECT_TRUE(joinInfo.isUsingMode);
    wyse::qb_freeComponentVector(items);
    TQBSQLObjectSourceComponent object{};
    wyse::qb_getObjectSourceInfo(wyse::qb_getComponentVectorItem(from.root, 0), &object);
    EXPECT_STREQ(object.objectName, "t1");
    EXPECT_STREQ(object.alias, "c");
    ASSERT_EQ(wyse::qb_getStringVectorCount(object.qualifiers), 1);
    EXPECT_STREQ(wyse::qb_getStringVectorItem(object.qualifiers, 0), "s");

    // WHERE: a compare, then AND a bracket holding a LIKE and, OR, a negated IN.
    void *where = wyse::qb_getWhereRoot(engine);
    // Conditions form a chain through nextNode, each storing how it relates to the one before it.
    // The first has no predecessor, hence LogicRelationNone.
    TQBSQLCompareConditionComponent compare{};
    wyse::qb_getCompareConditionInfo(where, &compare);
    EXPECT_EQ(compare.compareOp, CompareOpEqual);
    EXPECT_EQ(compare.logicRelationToPrevNode, LogicRelationNone);
    ASSERT_EQ(wyse::qb_getComponentType(compare.nextNode), QBKindConditionBracket);
    TQBSQLConditionBracketComponent bracket{};
    wyse::qb_getConditionBracketInfo(compare.nextNode, &bracket);
    EXPECT_EQ(bracket.logicRelationToPrevNode, LogicRelationAND);
    wyse::qb_getCompareConditionInfo(bracket.firstCondition, &compare);
    EXPECT_EQ(compare.compareOp, CompareOpLike);
    // Passing compare.nextNode while filling compare is fine, because the pointer is copied as an
    // argument before the call overwrites the record.
    wyse::qb_getCompareConditionInfo(compare.nextNode, &compare);
    EXPECT_EQ(compare.logicRelationToPrevNode, LogicRelationOR);
    // NOT makes no node of its own: it becomes a flag on the condition, whose operator stays the
    // plain IN.
    EXPECT_TRUE(compare.isNegated);
    EXPECT_EQ(compare.compareOp, CompareOpInList);
    TQBSQLExpressionComponent list{};
    wyse::qb_getExpressionInfo(compare.rightValue, &list);
    EXPECT_EQ(wyse::qb_getComponentVectorCount(list.elements), 2);

    EXPECT_EQ(wyse::qb_getComponentVectorCount(wyse::qb_getGroupByItems(engine)), 1);
    EXPECT_EQ(wyse::qb_getComponentType(wyse::qb_getHavingRoot(engine)), QBKindCompareCondition);
    void *order = wyse::qb_getComponentVectorItem(wyse::qb_getOrderByItems(engine), 0);
    TQBSQLAbstractColumnComponent orderColumn{};
    // The direction is not part of the column record. It is reached through the extra data handle
    // that the ORDER BY item carries.
    wyse::qb_getColumnInfo(order, &orderColumn);
    TQBSQLOrderExtraInfo direction{};
    wyse::qb_getOrderExtraInfo(orderColumn.extraDataHandle, &direction);
    EXPECT_EQ(direction.order, OrderDirectionDESC);
    TQBSQLLimitInfo limit{};
    wyse::qb_getLimitInfo(wyse::qb_getLimitComponent(engine), &limit);
    // The two numbers differ, so swapping limit and offset would show here.
    EXPECT_EQ(limit.offset, 4);
    EXPECT_EQ(limit.limit, 3);
}

// Where a component and its elements lie in the text written last.
TEST_F(WyseEngineTest, RangesNameTheJoinAndOperatorParts)
{
    void *statement = parse("SELECT a.x FROM a INNER JOIN b ON b.id = a.id WHERE a.x >= 2", QBDatabaseSQLite);
    ASSERT_NE(statement, nullptr);
    void *formatter = wyse::qb_createFormatter(QBDatabaseSQLite, 0);
    const std::string text = takeText(wyse::qb_formatComponent(formatter, statement));
    // The ranges must be taken after formatting, since they describe the text just written, and
    // before the formatter goes. They are a separate object with its own free call and are looked
    // up after the formatter is gone.
    void *ranges = wyse::qb_getFormatterComponentRanges(formatter);
    wyse::qb_freeFormatter(formatter);
    auto piece = [&](void *component, std::int32_t element) {
        std::int32_t start = -1, length = -1;
        wyse::qb_findComponentRange(ranges, component, element, &start, &length);
        return start < 0 ? std::string("<none>") : text.substr(start, length);
    };
    TQBStatementInfo info{};
    wyse::qb_getStatementInfo(statement, &info);
    TQBFromExpressionInfo from{};
    wyse::qb_getFromExpressionInfo(info.fromExpression, &from);
    TQBFromItemJoinInfo join{};
    // from.root lists the sources without their joins, so item 1 is b, and the join is found
    // through the source it brings in.
    wyse::qb_getFromItemJoinInfo(wyse::qb_getComponentVectorItem(from.root, 1), &join);
    EXPECT_EQ(piece(join.join, QBElementJoinKeyword), "INNER JOIN");
    // The condition element includes the ON keyword, while the keyword element above covers just
    // the join words.
    EXPECT_EQ(piece(join.join, QBElementJoinCondition), "ON \"b\".\"id\" = \"a\".\"id\"");
    TQBWhereClauseInfo where{};
    wyse::qb_getWhereClauseInfo(info.whereClause, &where);
    EXPECT_EQ(piece(where.firstCondition, QBElementCompareOperator), ">=");
    EXPECT_EQ(piece(where.firstCondition, QBElementWhole), "\"a\".\"x\" >= 2");
    EXPECT_EQ(piece(statement, QBElementWhole), text);
    EXPECT_EQ(piece(where.firstCondition, 12345), "<none>");
    wyse::qb_freeComponentRanges(ranges);
    wyse::qb_freeStatement(statement);
}

// Names reach the text only through the identifier rule: quotes inside a
// name are doubled, so a name cannot end its own quoting.
TEST_F(WyseEngineTest, NamesAreQuotedWithTheirQuotesEscaped)
{
    // Each doubled quote stands for a single one in the name, so the column is called a"b. Writing
    // has to double it again, and MariaDB does the same with backticks.
    EXPECT_EQ(rewrite("SELECT \"a\"\"b\" FROM \"t\" AS \"x\"\"y\"", QBDatabaseSQLite),
              "SELECT\n\t\"a\"\"b\"\nFROM\n\t\"t\" AS \"x\"\"y\"");
    EXPECT_EQ(rewrite("SELECT `a``b` FROM t", QBDatabaseMariaDB), "SELECT\n\t`a``b`\nFROM\n\t`t`");
    // PostgreSQL folds unquoted names to lower case, keeps quoted ones.
    EXPECT_EQ(rewrite("SELECT Name, \"Mixed\" FROM Tab", QBDatabasePostgreSQL),
              "SELECT\n\t\"name\",\n\t\"Mixed\"\nFROM\n\t\"tab\"");
}

TEST_F(WyseEngineTest, SourceMapNamesItsInvalidReasons)
{
    ASSERT_TRUE(parseQuery("SELECT * FROM (SELECT 1) LEFT JOIN (SELECT 2) ON 1 = 1").success);
    void *map = wyse::qb_createSourceInvalidReasonMap(engine, nullptr);
    // Both subqueries lack an alias, on either side of the join, and each gets an entry of its
    // own.
    ASSERT_EQ(wyse::qb_getInvalidReasonMapCount(map), 2);
    EXPECT_EQ(wyse::qb_getInvalidReasonAt(map, 0), InvalidReasonSubqueryWithoutAlias);
    EXPECT_EQ(wyse::qb_getInvalidReasonAt(map, 1), InvalidReasonSubqueryWithoutAlias);
    wyse::qb_freeInvalidReasonMap(map);
}

// A column that names no source of its layer or of an enclosing one, and a
// column its subquery does not give, are invalid; the others are not.
TEST_F(WyseEngineTest, ColumnMapNamesMissingSourcesAndColumns)
{
    // The outer layer knows only o and s, and s gives only a and v. So x.a has no source and s.zz
    // no column, while s.v and s.* are fine.
    ASSERT_TRUE(parseQuery("SELECT x.a, s.zz, s.v, s.* FROM t AS o JOIN (SELECT o.a, 1 AS v FROM u) AS s ON 1 = 1")
                    .success);
    TQBSQLSelectColumnExpressionInfo select{};
    wyse::qb_getSelectColumnExpressionInfo(wyse::qb_getSelectColumnExpression(engine), &select);
    void *map = wyse::qb_createColumnInvalidReasonMap(QBClauseSELECT, engine, nullptr);
    std::int32_t reason = -2;
    EXPECT_TRUE(wyse::qb_lookupInvalidReason(map, wyse::qb_getComponentVectorItem(select.columns, 0), &reason));
    EXPECT_EQ(reason, InvalidReasonIdentifierAliasMissing);
    EXPECT_TRUE(wyse::qb_lookupInvalidReason(map, wyse::qb_getComponentVectorItem(select.columns, 1), &reason));
    EXPECT_EQ(reason, InvalidReasonColumnMissing);
    EXPECT_FALSE(wyse::qb_lookupInvalidReason(map, wyse::qb_getComponentVectorItem(select.columns, 2), &reason));
    // reason still held ColumnMissing from the lookup before, so this shows that a lookup without
    // a hit resets it.
    EXPECT_EQ(reason, InvalidReasonNone);
    // Two entries for four columns: the map holds only the invalid ones, and s.*, which is not
    // looked up above, is not among them.
    EXPECT_EQ(wyse::qb_getInvalidReasonMapCount(map), 2);
    wyse::qb_freeInvalidReasonMap(map);

    // Inside the subquery, o names a source of the enclosing layer.
    TQBFromExpressionInfo from{};
    wyse::qb_getFromExpressionInfo(wyse::qb_getFromExpression(engine), &from);
    TQBSQLSubquerySourceComponent subquery{};
    wyse::qb_getSubquerySourceInfo(wyse::qb_getComponentVectorItem(from.root, 1), &subquery);
    // From here on the engine's SELECT columns are those of the subquery. Its o.a has no source in
    // its own FROM, which is only u, and resolves to t AS o one layer up, so the new map is empty.
    wyse::qb_enterSubqueryLayer(engine, subquery.statement, "s");
    map = wyse::qb_createColumnInvalidReasonMap(QBClauseSELECT, engine, nullptr);
    EXPECT_EQ(wyse::qb_getInvalidReasonMapCount(map), 0);
    wyse::qb_freeInvalidReasonMap(map);
}

} // namespace

namespace {

// The result comes after the requesting call has returned, so the callback leaves it in these two
// variables. They outlive a single test, which is why the test resets them first.
QStringList fetchedNames;
std::int32_t fetchedInstance = 0;

void onSubqueryFields(std::int32_t instanceID, void *, void *, void *names)
{
    fetchedInstance = instanceID;
    for (qint32 i = 0; i < wyse::qb_getStringVectorCount(names); ++i)
        fetchedNames << QString::fromUtf8(wyse::qb_getStringVectorItem(names, i));
}

// The output columns of a subquery arrive later, on the main thread.
TEST_F(WyseEngineTest, SubqueryFieldsArriveLaterWithTheirNames)
{
    // Each column gives its alias, else its name, else its text: a, bee and "a + 1". The star i.*
    // is expanded through the inner subquery into x and y, which makes five names.
    ASSERT_TRUE(parseQuery("SELECT * FROM (SELECT a, b AS bee, a + 1, i.* FROM t, (SELECT x, y FROM u) AS i) AS s")
                    .success);
    TQBFromExpressionInfo from{};
    wyse::qb_getFromExpressionInfo(wyse::qb_getFromExpression(engine), &from);
    fetchedNames.clear();
    fetchedInstance = 0;
    // The 77 is an arbitrary request number. It comes back in the callback, and the wait below
    // uses it to recognise the answer.
    wyse::qb_fetchSubqueryFields(engine, wyse::qb_getComponentVectorItem(from.root, 0), 77, nullptr,
                                 onSubqueryFields);
    EXPECT_TRUE(fetchedNames.isEmpty()); // not inside the call
    ASSERT_TRUE(waitFor([] { return fetchedInstance == 77; }));
    EXPECT_EQ(fetchedNames, (QStringList{QStringLiteral("a"), QStringLiteral("bee"), QStringLiteral("a + 1"),
                                         QStringLiteral("x"), QStringLiteral("y")}));
}

} // namespace

namespace {

// The join that brings in the second source of a parsed statement.
void *secondJoin(void *statement)
{
    TQBStatementInfo info{};
    wyse::qb_getStatementInfo(statement, &info);
    void *items = wyse::qb_getAllFromItems(info.fromExpression);
    TQBFromItemJoinInfo join{};
    // A source that no join brings in leaves join.join null, so the loop passes over the first
    // source and stops at the first item that has one. The returned join belongs to the statement
    // and must not be used after that is freed.
    for (qint32 i = 0; i < wyse::qb_getComponentVectorCount(items) && !join.join; ++i)
        wyse::qb_getFromItemJoinInfo(wyse::qb_getComponentVectorItem(items, i), &join);
    wyse::qb_freeComponentVector(items);
    return join.join;
}

} // namespace

// A custom join keyword is written into the statement as it stands, so only
// keywords that SQL knows are taken, from a statement or from the user.
TEST_F(WyseEngineTest, OnlyKnownCustomJoinKeywordsAreTaken)
{
    EXPECT_EQ(rewrite("SELECT * FROM a NATURAL LEFT JOIN b", QBDatabaseSQLite),
              "SELECT\n\t*\nFROM\n\t\"a\"\n\tNATURAL LEFT JOIN \"b\"");
    // An unknown word inside the join keyword fails the whole parse, so there is no statement to
    // free.
    EXPECT_EQ(parse("SELECT * FROM a NATURAL x JOIN b", QBDatabaseSQLite), nullptr);

    void *statement = parse("SELECT * FROM a INNER JOIN b ON a.x = b.y", QBDatabaseSQLite);
    ASSERT_NE(statement, nullptr);
    void *join = secondJoin(statement);
    ASSERT_NE(join, nullptr);
    struct Case {
        const char *text;
        bool taken;
    };
    // The first three carry text beyond a keyword and are refused. The fourth shows that case and
    // spacing do not matter for the check, yet the text is stored exactly as given, blanks
    // included.
    for (const Case &c : {Case{"JOIN x; DELETE", false}, Case{"LEFT JOIN -- x", false},
                          Case{"INNER JOIN b ON 1=1", false}, Case{"  natural   left outer join ", true},
                          Case{"STRAIGHT_JOIN", true}}) {
        SCOPED_TRACE(c.text);
        TQBSQLJoinSourceNodeComponent info{};
        wyse::qb_getJoinInfo(join, &info);
        // The old keyword is copied because info is overwritten below. It is read anew in each
        // round since an accepted keyword stays on the join: the fourth case's text is the
        // starting point of the fifth.
        const std::string before = info.joinTypeStr;
        const std::uint8_t typeBefore = info.joinType;
        // The text counts as a custom keyword only together with the undefined type. On refusal
        // both must keep their old values, so text and type never disagree.
        info.joinType = JoinTypeUNDEF;
        info.joinTypeStr = c.text;
        wyse::qb_setJoinInfo(join, &info);
        wyse::qb_getJoinInfo(join, &info);
        EXPECT_EQ(std::string(info.joinTypeStr), c.taken ? std::string(c.text) : before);
        EXPECT_EQ(info.joinType, c.taken ? std::uint8_t{JoinTypeUNDEF} : typeBefore);
    }
    wyse::qb_freeStatement(statement);
}
