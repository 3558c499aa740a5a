#include "MessageDialog.h"
#include "QueryBuilderCallbacks.h"
#include "WyseTestSupport.h"
#include "QBBaseFrame.h"
#include "libwyseRoutines.h"

using namespace wysetest;

namespace {

TEST(LibwyseRoutines, CompareOperatorTexts)
{
    EXPECT_EQ(ObtainCompareOpText(CompareOpCustom), QStringLiteral("[Custom]"));
    EXPECT_EQ(ObtainCompareOpText(0), QStringLiteral("="));
    EXPECT_EQ(ObtainCompareOpText(5), QStringLiteral(">="));
    EXPECT_EQ(ObtainCompareOpText(10), QStringLiteral("begin with"));
    EXPECT_EQ(ObtainCompareOpText(21), QStringLiteral("is not in list"));
    EXPECT_EQ(ObtainCompareOpText(22), QString());
    EXPECT_EQ(ObtainCompareOpText(-2), QString());

    QList<qint32> list{99};
    FillCompareOpList(list);
    ASSERT_EQ(list.size(), 23);
    EXPECT_EQ(list.first(), 0);
    EXPECT_EQ(list.at(21), 21);
    EXPECT_EQ(list.last(), CompareOpCustom);
}

TEST(LibwyseRoutines, TextsOutsideTheirListsAreEmpty)
{
    EXPECT_EQ(ObtainJoinTypeName(7), QString());
    EXPECT_EQ(ObtainJoinTypeName(JoinTypeLEFT_JOIN), QStringLiteral("LEFT JOIN"));
    EXPECT_EQ(ObtainJoinTypeImageName16(JoinTypeFULL_OUTER_JOIN), QStringLiteral("EDIT_JOIN_FULL_OUTER_16"));
    EXPECT_EQ(ObtainJoinTypeArrowImageName(JoinTypeUNDEF), QStringLiteral("EDIT_JOIN_CUSTOM_ARROW"));
    EXPECT_EQ(ObtainLogicRelationText(LogicRelationNone), QString());
    EXPECT_EQ(ObtainLogicRelationText(LogicRelationAND), QStringLiteral("and"));
    EXPECT_EQ(ObtainOrderDirectionText(OrderDirectionDEFAULT), QString());
    EXPECT_EQ(ObtainInvalidReasonText(-1), QString());
    EXPECT_EQ(ObtainInvalidReasonText(7), QStringLiteral("Join Type is empty"));
}

class RoutinesEngineTest : public CallbacksTest {
protected:
    void SetUp() override
    {
        CallbacksTest::SetUp();
        engine = wyse::qb_createEngine(nullptr);
        wyse::qb_setDatabaseType(engine, QBDatabaseSQLite, 0);
    }
    void TearDown() override
    {
        wyse::qb_freeEngine(engine);
        CallbacksTest::TearDown();
    }

    // The elements of the value list as the engine writes them.
    QStringList values(const QString &text)
    {
        void *vector = ParseValueListText(engine, text);
        QStringList result;
        for (qint32 i = 0; i < wyse::qb_getComponentVectorCount(vector); ++i) {
            void *element = wyse::qb_getComponentVectorItem(vector, i);
            result << QString::fromStdString(format(element, QBDatabaseSQLite));
            wyse::qb_freeComponent(element);
        }
        wyse::qb_freeComponentVector(vector);
        return result;
    }

    void *engine = nullptr;
};

TEST_F(RoutinesEngineTest, ValueListTakesOnlyAWholeList)
{
    struct Case {
        QString text;
        QStringList expected;
    };
    const Case cases[] = {
        {QStringLiteral("1, 2, 3"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
        {QStringLiteral("'a', b"), {QStringLiteral("'a'"), QStringLiteral("\"b\"")}},
        {QString(), {QString()}},
        {QStringLiteral("   "), {QStringLiteral("   ")}},
        {QStringLiteral("1, (2"), {QStringLiteral("1, (2")}},
        // Text that would close the list and add to the statement stays one
        // expression, exactly as typed.
        {QStringLiteral("1) OR (1=1"), {QStringLiteral("1) OR (1=1")}},
        {QStringLiteral("1) ORDER BY (2"), {QStringLiteral("1) ORDER BY (2")}},
        {QStringLiteral("1) --"), {QStringLiteral("1) --")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(values(c.text), c.expected);
    }
}

TEST_F(RoutinesEngineTest, SubqueryIsRetriedWithoutItsOuterBrackets)
{
    void *statement = ParseSubqueryStatement(engine, QStringLiteral("  (SELECT a FROM t)  "), true);
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(format(statement, QBDatabaseSQLite), "SELECT\n\t\"a\"\nFROM\n\t\"t\"");
    wyse::qb_freeStatement(statement);
    EXPECT_TRUE(boxes.isEmpty());

    EXPECT_EQ(ParseSubqueryStatement(engine, QStringLiteral("(SELECT FROM)"), true), nullptr);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first(), QStringLiteral("Query Builder does not support this syntax"));
    EXPECT_EQ(ParseSubqueryStatement(engine, QStringLiteral("(SELECT FROM)"), false), nullptr);
    EXPECT_EQ(boxes.size(), 1);

    void *source = CreateSubquerySourceFromSQL(engine, QStringLiteral("SELECT 1"), false);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(wyse::qb_getComponentType(source), QBKindSubquerySource);
    wyse::qb_freeComponent(source);
}

TEST_F(RoutinesEngineTest, InvalidReasonSummaryCountsPerReason)
{
    EXPECT_EQ(ObtainInvalidReasonSummary(nullptr), QString());
    wyse::qb_parseQuery(engine, nullptr, "SELECT * FROM (SELECT 1) LEFT JOIN (SELECT 2) ON 1 = 1, t", nullptr);
    // The last join made a custom one without text.
    void *items = wyse::qb_getAllFromItems(wyse::qb_getFromExpression(engine));
    void *join = wyse::qb_getComponentVectorItem(items, 3);
    wyse::qb_freeComponentVector(items);
    TQBSQLJoinSourceNodeComponent record{};
    wyse::qb_getJoinInfo(join, &record);
    record.joinType = JoinTypeUNDEF;
    record.joinTypeStr = "";
    wyse::qb_setJoinInfo(join, &record);

    void *map = wyse::qb_createSourceInvalidReasonMap(engine, nullptr);
    const QStringList lines = ObtainInvalidReasonSummary(map).split(QStringLiteral("\r\n"));
    wyse::qb_freeInvalidReasonMap(map);
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.contains(QStringLiteral("2 Subquery must have alias")));
    EXPECT_TRUE(lines.contains(QStringLiteral("1 Join Type is empty")));
}

TEST_F(RoutinesEngineTest, FieldInfoReadsThroughTheParentSource)
{
    wyse::qb_parseQuery(engine, nullptr, "SELECT c.a AS x, s.t.b, SUM(d) FROM main.t1 AS c", nullptr);
    TQBSQLSelectColumnExpressionInfo select{};
    wyse::qb_getSelectColumnExpressionInfo(wyse::qb_getSelectColumnExpression(engine), &select);
    const TQBFieldInfo first = ObtainFieldInfo(wyse::qb_getComponentVectorItem(select.columns, 0));
    EXPECT_EQ(first.FieldName, QStringLiteral("a"));
    EXPECT_EQ(first.FieldAlias, QStringLiteral("x"));
    EXPECT_EQ(first.ObjectName, QStringLiteral("t1"));
    EXPECT_EQ(first.ObjectAlias, QStringLiteral("c"));
    EXPECT_EQ(first.SchemaName, QStringLiteral("main"));
    // Without a source of the statement, the qualifiers give the names.
    const TQBFieldInfo second = ObtainFieldInfo(wyse::qb_getComponentVectorItem(select.columns, 1));
    EXPECT_EQ(second.SchemaName, QStringLiteral("s"));
    EXPECT_EQ(second.ObjectName, QStringLiteral("t"));
    EXPECT_EQ(second.ObjectComponentRef, nullptr);
    const TQBFieldInfo third = ObtainFieldInfo(wyse::qb_getComponentVectorItem(select.columns, 2));
    EXPECT_EQ(third.AggregateFunc, QStringLiteral("SUM"));
    EXPECT_EQ(third.FieldName, QStringLiteral("d"));
}

class ProbeFrame : public TQBBaseFrame {
public:
    using TQBBaseFrame::TQBBaseFrame;
    void PrepareShow() override {}
};

TEST_F(RoutinesEngineTest, SetActiveReportsOnlyAChange)
{
    ProbeFrame frame(nullptr, engine);
    EXPECT_NE(frame.InstanceID(), 0);
    int calls = 0;
    frame.OnActiveStateChange = [&calls](TQBBaseFrame *) { ++calls; };
    frame.SetActive(false);
    EXPECT_EQ(calls, 0);
    frame.SetActive(true);
    frame.SetActive(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(frame.Active());
}

} // namespace
