// The engine's edits behind the diagram: the conditions a field line stands
// for, removing lines, linking two fields and ticking a field.
#include "WyseTestSupport.h"

using namespace wysetest;

namespace {

// Each test parses a statement into the engine, picks sources, joins and conditions out of the
// model by handle, applies an edit or a lookup, and compares the rewritten text or the result.
class WyseDiagramEditsTest : public LayoutTest {
protected:
    // No callback is passed, so the outcome of the parse is not reported here; it shows only in
    // what a test reads back afterwards.
    void parse(const char *text) { wyse::qb_parseQuery(engine, nullptr, text, nullptr); }
    // Returns the sources in FROM order, so for "FROM t, u" index 0 is t and index 1 is u. Only
    // the list is freed here: the handles copied out of it belong to the model and are used by the
    // tests afterwards.
    std::vector<void *> sources()
    {
        TQBFromExpressionInfo from{};
        wyse::qb_getFromExpressionInfo(wyse::qb_getFromExpression(engine), &from);
        void *all = wyse::qb_collectObjectSources(from.root);
        std::vector<void *> out;
        for (int i = 0; i < wyse::qb_getComponentVectorCount(all); ++i)
            out.push_back(wyse::qb_getComponentVectorItem(all, i));
        wyse::qb_freeComponentVector(all);
        return out;
    }
    // The join of the second source and the conditions of its ON chain.
    void *joinOf(void *source)
    {
        TQBFromItemJoinInfo info{};
        wyse::qb_getFromItemJoinInfo(source, &info);
        return info.join;
    }
    std::vector<void *> conditions(void *join)
    {
        TQBSQLJoinSourceNodeComponent record{};
        wyse::qb_getJoinInfo(join, &record);
        std::vector<void *> out;
        // Follows nextNode from the first ON condition until it is null, so the result keeps the
        // written order. A bracket would count as one entry, since its content hangs off the
        // bracket and not off this chain.
        for (void *node = record.joinCondition; node;) {
            out.push_back(node);
            TQBSQLAbstractConditionComponent condition{};
            wyse::qb_getConditionNodeInfo(node, &condition);
            node = condition.nextNode;
        }
        return out;
    }
};

// Two of the three ANDed conditions link t with u, while t.c = 1 compares with a constant and so
// is no field link. The conditions are read from chain[1] to show that the group also takes in the
// link standing before the one asked about.
TEST_F(WyseDiagramEditsTest, ALineStandsForEveryConditionThatLinksTheSameTwoSourcesGroupedByJoin)
{
    parse("SELECT * FROM t INNER JOIN u ON t.a = u.x AND t.b = u.y AND t.c = 1");
    void *join = joinOf(sources()[1]);
    const std::vector<void *> chain = conditions(join);
    ASSERT_EQ(chain.size(), 3u);
    void *relation = wyse::qb_createComponentVector();
    wyse::qb_getRelationConditions(engine, chain[1], relation);
    ASSERT_EQ(wyse::qb_getComponentVectorCount(relation), 3) << "the join, then its two field links";
    EXPECT_EQ(wyse::qb_getComponentVectorItem(relation, 0), join);
    EXPECT_EQ(wyse::qb_getComponentVectorItem(relation, 1), chain[0]);
    EXPECT_EQ(wyse::qb_getComponentVectorItem(relation, 2), chain[1]);
    wyse::qb_freeComponentVector(relation);
}

// The two conditions are handed over last first, so the removal may not depend on chain order. The
// one that stays was in the middle and becomes the first of the chain, so it must also lose its
// leading AND.
TEST_F(WyseDiagramEditsTest, RemovingTwoConditionsOfOneRelationRemovesExactlyThoseTwo)
{
    parse("SELECT * FROM t INNER JOIN u ON t.a = u.x AND t.b = u.y AND t.c = u.x");
    void *join = joinOf(sources()[1]);
    const std::vector<void *> chain = conditions(join);
    void *pairs = wyse::qb_createComponentVector();
    // The list is flat and alternates join and condition, which makes four entries for two
    // removals. The join is repeated for each condition.
    for (void *condition : {chain[2], chain[0]}) {
        wyse::qb_appendComponentVector(pairs, join);
        wyse::qb_appendComponentVector(pairs, condition);
    }
    wyse::qb_removeJoins(engine, nullptr, pairs);
    wyse::qb_freeComponentVector(pairs);
    EXPECT_EQ(sql(), "SELECT * FROM t INNER JOIN u ON t.b = u.y");
}

TEST_F(WyseDiagramEditsTest, RemovingAJoinLineWithoutAConditionLeavesACommaList)
{
    parse("SELECT * FROM t INNER JOIN u ON t.a = u.x");
    void *pairs = wyse::qb_createComponentVector();
    wyse::qb_appendComponentVector(pairs, joinOf(sources()[1]));
    // The null still takes up an entry, so the list keeps its pairs. In place of a condition it
    // means the join itself: the ON chain goes with it, but u stays as a source.
    wyse::qb_appendComponentVector(pairs, nullptr);
    wyse::qb_removeJoins(engine, nullptr, pairs);
    wyse::qb_freeComponentVector(pairs);
    EXPECT_EQ(sql(), "SELECT * FROM t, u");
}

// Starts from a comma list, so the first link also has to turn the comma into an INNER JOIN. The
// same two handles serve all three calls, so the edits must keep the source components alive.
TEST_F(WyseDiagramEditsTest, LinkingTwoFieldsPutsTheConditionOnTheLaterSourcesJoinOnce)
{
    parse("SELECT * FROM t, u");
    const std::vector<void *> both = sources();
    // Drawn from the later box to the earlier one: the earlier one's field
    // still comes first.
    wyse::qb_makeJoinLinkIfNecessary(engine, nullptr, both[1], "x", both[0], "a");
    EXPECT_EQ(sql(), "SELECT * FROM t INNER JOIN u ON t.a = u.x");
    wyse::qb_makeJoinLinkIfNecessary(engine, nullptr, both[0], "a", both[1], "x");
    EXPECT_EQ(sql(), "SELECT * FROM t INNER JOIN u ON t.a = u.x") << "the same link twice is one condition";
    // Another pair of fields between the same sources is not a duplicate: it extends the existing
    // ON chain with AND and adds no second join.
    wyse::qb_makeJoinLinkIfNecessary(engine, nullptr, both[0], "b", both[1], "y");
    EXPECT_EQ(sql(), "SELECT * FROM t INNER JOIN u ON t.a = u.x AND t.b = u.y");
}

TEST_F(WyseDiagramEditsTest, TickingAFieldAddsItOnceAndUntickingRemovesEveryColumnOfThatSource)
{
    parse("SELECT u.x FROM t, u");
    const std::vector<void *> both = sources();
    wyse::qb_setItemFieldSelected(engine, nullptr, both[0], "a", 1);
    // The last argument is the wanted state, not a toggle: asking for 1 a second time leaves the
    // column in place.
    wyse::qb_setItemFieldSelected(engine, nullptr, both[0], "a", 1);
    EXPECT_EQ(sql(), "SELECT u.x, t.a FROM t, u");
    wyse::qb_setItemFieldSelected(engine, nullptr, both[1], "x", 0);
    EXPECT_EQ(sql(), "SELECT t.a FROM t, u");
    // A source that is not in the query changes nothing.
    wyse::qb_setItemFieldSelected(engine, nullptr, engine, "a", 0);
    // The engine's own handle served as the unknown source. The field name "a" does match the
    // selected t.a, so its survival shows that columns are matched by source as well as by name.
    EXPECT_EQ(sql(), "SELECT t.a FROM t, u");
}

TEST_F(WyseDiagramEditsTest, SourcesAreFoundByTableNameWithOrWithoutTheirSchema)
{
    parse("SELECT * FROM main.t, t, t AS t2");
    TQBFromExpressionInfo from{};
    wyse::qb_getFromExpressionInfo(wyse::qb_getFromExpression(engine), &from);
    // Looks a table up under a list of one schema and returns the number of hits. An empty schema
    // is still appended as an entry, so the list is never empty.
    const auto count = [&](const char *schema, const char *table) {
        void *schemas = wyse::qb_createStringVector();
        wyse::qb_appendStringVector(schemas, schema);
        void *found = wyse::qb_findSourcesByName(from.root, schemas, table, 0, 0);
        const int n = wyse::qb_getComponentVectorCount(found);
        wyse::qb_freeComponentVector(found);
        wyse::qb_freeStringVector(schemas);
        return n;
    };
    EXPECT_EQ(count("", "t"), 2) << "an aliased source answers to its alias only";
    EXPECT_EQ(count("main", "t"), 2) << "a source without a schema may be in any";
    EXPECT_EQ(count("", "t2"), 1);
    // main.t names a different schema and drops out, which leaves the plain t as the only hit.
    EXPECT_EQ(count("other", "t"), 1);
}

} // namespace
