// The engine's row layout of the FROM clause: sources, the joins between
// them and source brackets, and its removals.
#include "WyseTestSupport.h"

using namespace wysetest;

namespace {

class WyseSourceLayoutTest : public LayoutTest {
protected:
    void parse(const char *sql)
    {
        wyse::qb_parseQuery(engine, nullptr, sql, nullptr);
        bind();
    }
    void bind() { wyse::qb_setLayoutSources(layout, wyse::qb_getFromExpression(engine)); }
    // The rows as kinds: s source, j join, b bracket, ) its end, + placeholder.
    std::string rows()
    {
        std::string out;
        for (int i = 0; i < wyse::qb_getLayoutItemCount(layout); ++i) {
            const TQBLayoutItemInfo item = info(i);
            if (item.isPlaceholder)
                out += '+';
            else if (!item.component)
                out += ')';
            else
                switch (wyse::qb_getComponentType(item.component)) {
                case QBKindJoin:
                    out += 'j';
                    break;
                case QBKindSourceBracket:
                    out += 'b';
                    break;
                default:
                    out += 's';
                }
        }
        return out;
    }
    void remove(int index)
    {
        wyse::qb_removeLayoutItem(layout, engine, QBClauseFROM, nullptr, wyse::qb_getLayoutItem(layout, index));
        wyse::qb_normalizeJoinAt(engine, nullptr, layout, index);
    }
};

TEST_F(WyseSourceLayoutTest, JoinsStandBeforeTheirSourcesAndBracketsIndent)
{
    parse("SELECT * FROM a INNER JOIN (b CROSS JOIN c) ON a.x = b.x");
    EXPECT_EQ(rows(), "sjbsjs)+");
    EXPECT_EQ(info(3).indentLevel, 1);
    EXPECT_EQ(info(6).partnerItem, wyse::qb_getLayoutItem(layout, 2));
    EXPECT_FALSE(info(1).showAddButtons);

    wyse::qb_parseQuery(engine, nullptr, "SELECT 1", nullptr);
    bind();
    EXPECT_EQ(rows(), "+");
}

TEST_F(WyseSourceLayoutTest, DeletingAJoinKeepsTheSourceAsACommaWithoutCondition)
{
    parse("SELECT a.x, b.y FROM a LEFT JOIN b ON a.x = b.x");
    remove(1);
    EXPECT_EQ(rows(), "sjs+");
    EXPECT_EQ(sql(), "SELECT a.x, b.y FROM a, b");
}

TEST_F(WyseSourceLayoutTest, DeletingTheFirstSourceTakesTheNextOnesJoinAway)
{
    parse("SELECT b.y FROM a INNER JOIN b ON a.x = b.x INNER JOIN c ON c.z = b.y");
    remove(0);
    EXPECT_EQ(rows(), "sjs+");
    EXPECT_EQ(sql(), "SELECT b.y FROM b INNER JOIN c ON c.z = b.y");
    // A source in the middle: its join goes with it.
    parse("SELECT * FROM a, b, c");
    remove(2);
    EXPECT_EQ(sql(), "SELECT * FROM a, c");
}

// Columns that named a removed source keep their text and no longer point
// at it, so the statement can still be built.
TEST_F(WyseSourceLayoutTest, ColumnsOfARemovedSourceKeepTheirNames)
{
    parse("SELECT b.y FROM a INNER JOIN b ON a.x = b.x WHERE b.y > 1");
    remove(2);
    EXPECT_EQ(rows(), "s+");
    EXPECT_NE(sql().find("FROM a WHERE"), std::string::npos) << sql();
}

} // namespace
