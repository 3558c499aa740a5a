// A data source's query as a user may end it (a line comment, a block
// comment, a semicolon) stands inside the statements built around it: the
// node is added and its rows come out; likewise a custom join condition that
// ends in a line comment.
#include "ChartsWorkspaceTestSupport.h"

using namespace chartstest;

namespace {

constexpr qint32 JoinConditions = 4;
constexpr qint32 ConditionLeftTable = 0, ConditionLeftField = 1, ConditionOperator = 3,
                 ConditionRightCustom = 6;
constexpr qint32 DataSourcePreviewUseLimit = 9, DataSourceRefreshError = 12;

class QueryNodeEndingsTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        service = newService();
    }
    // Every row of the data source, not the first page of them.
    Rows allRows(void *dataSource)
    {
        writeBool(dataSource, DataSourcePreviewUseLimit, false);
        void *dataset = refreshed(service, dataSource);
        EXPECT_NE(dataset, nullptr) << readString(dataSource, DataSourceRefreshError);
        return dataset ? rows(dataset) : Rows();
    }

    void *service = nullptr;
};

} // namespace

TEST_F(QueryNodeEndingsTest, QueriesEndingInCommentsOrSemicolonsGiveTheirRows)
{
    const std::string plain = "SELECT order_id FROM orders ORDER BY order_id";
    const Rows expected = handRows(plain);
    ASSERT_FALSE(expected.empty());
    const struct {
        const char *name;
        std::string sql;
    } cases[] = {
        {"line comment", plain + " -- the last line"},
        {"line comment on a line of its own", plain + "\n-- ordered )"},
        {"block comment", plain + " /* ordered */"},
        {"semicolon", plain + ";"},
        {"semicolon and blanks", plain + " ;\n\t"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        forgetErrors();
        void *dataSource = nullptr;
        void *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QString::fromUtf8(c.name),
                                                                          {sampleServer()}, dataSource, diagram));
        ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, sampleServer(),
                                                                   QStringLiteral("Q"), QString::fromStdString(c.sql)))
            << errorsText();
        EXPECT_NE(dataSourceField(service, dataSource, QStringLiteral("Q.order_id")), nullptr);
        EXPECT_EQ(allRows(dataSource), expected);
    }
}

TEST_F(QueryNodeEndingsTest, CustomJoinConditionEndingInALineCommentJoins)
{
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Joined"),
                                                                      {sampleServer()}, dataSource, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, sampleServer(),
                                                               QStringLiteral("L"),
                                                               QStringLiteral("SELECT 1 AS a UNION ALL SELECT 2")));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, sampleServer(),
                                                               QStringLiteral("R"),
                                                               QStringLiteral("SELECT 2 AS b UNION ALL SELECT 3")));
    // L.a = (2 -- only two): the rows of L where a is 2, each with every row of R.
    void *node = list(dataSource, DataSourceNodes).at(1);
    void *oldJoin = readObject(node, NodeJoin);
    ASSERT_NE(oldJoin, nullptr);
    void *join = facade.chartsWorkspaceFormObtainNewJoin();
    ASSERT_NE(join, nullptr);
    writeInt(join, JoinType, std::int32_t(ChartsDataSourceJoinTypeInner));
    void *accessor = facade.beginReadWriteAccess(join);
    void *condition =
        kor::objectInsertNewObject(facade.FCCHandle, accessor, JoinConditions, ChartsDataSourceJoinCondition, 0);
    facade.endAccess(accessor);
    ASSERT_NE(condition, nullptr);
    writeString(condition, ConditionLeftTable, "L");
    writeString(condition, ConditionLeftField, "a");
    writeString(condition, ConditionOperator, "=");
    writeString(condition, ConditionRightCustom, "2 -- only two");
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateJoinTreeNodeJoin(service, dataSource, oldJoin, join));

    EXPECT_EQ(sorted(allRows(dataSource)), (Rows{{"2", "2"}, {"2", "3"}}));
}
