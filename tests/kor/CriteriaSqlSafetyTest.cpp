// Field names, operators and values of a data source's filters and sorts
// come from a workspace file that anyone may have written; they must reach
// the statement only as quoted identifiers, fixed operators and bound
// values. Each case runs the data source on the sample database and checks
// the rows against SQL written by hand, and that the database is whole
// afterwards.
#include "ChartsWorkspaceTestSupport.h"

using namespace chartstest;

namespace {

constexpr qint32 SafetyDataSourceFilters = 3, DataSourceSorts = 4;
// A column whose name holds both kinds of quote.
const char *const OddColumn = "it's \"odd\"";
const std::string OddField = std::string("Q.") + OddColumn;

} // namespace

class CriteriaSqlSafetyTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        service = newService();
        dataSource = queryDataSource(service, QStringLiteral("Odd"),
                                     QStringLiteral("SELECT customer_id, company_name AS \"it's \"\"odd\"\"\", "
                                                    "country FROM customers"));
        ASSERT_NE(dataSource, nullptr);
        // The runs that adding the query started end before any case: no
        // run ends for a while.
        // Both items start switched off: a condition without a field is
        // an error of its own.
        filter = insert(SafetyDataSourceFilters, Filter);
        writeBool(filter, FilterPropertyEnable, false);
        sort = insert(DataSourceSorts, Sort);
        writeBool(sort, SortPropertyEnable, false);
        ASSERT_NE(refreshed(service, dataSource), nullptr);
        for (bool quiet = false; !quiet;) {
            forgetPosts();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const std::vector<Posted> seen = posts();
            quiet = std::none_of(seen.begin(), seen.end(),
                                 [](const Posted &p) { return p.name == "ChartsDataSourceEndOperation"; });
        }
        customers = handRows("SELECT count(*) FROM customers");
        ASSERT_FALSE(customers.empty());
    }
    void *insert(qint32 listProperty, TCMObjectType type)
    {
        void *list = readObject(dataSource, listProperty);
        void *accessor = facade.beginReadWriteAccess(list);
        void *item = kor::objectInsertNewObject(facade.FCCHandle, accessor, 0, type, 0);
        facade.endAccess(accessor);
        return item;
    }
    // One filter "field criterion value", saved; the rows of the run after.
    Rows filtered(const std::string &field, TCMFilterCriteria criterion, const std::string &value)
    {
        writeString(filter, FilterPropertyFieldName, field);
        writeInt(filter, FilterPropertyCriteria, criterion);
        writeInt(filter, FilterPropertyValueType, fvtString);
        writeBool(filter, FilterPropertyEnable, true);
        writeString(filter, FilterPropertyValue1, value);
        return rowsOfRun([&] { saveAndApply(service, dataSource, &TCCZelmora::chartsWorkspaceFormDataSourceSaveFilters); });
    }
    // The rows of the one run that start sets off.
    Rows rowsOfRun(const std::function<void()> &start)
    {
        forgetPosts();
        start();
        if (!waitForPost("ChartsDataSourceEndOperation", dataSource))
            return {{"<no run>"}};
        void *dataset = nullptr;
        for (const Posted &post : posts()) {
            if (post.name == "ChartsDataSourceEndOperation" && post.subject == dataSource)
                dataset = infoAt<void *>(post, 0);
        }
        return dataset ? rows(dataset) : Rows{{"<failed>"}};
    }
    void expectDatabaseWhole() { EXPECT_EQ(handRows("SELECT count(*) FROM customers"), customers); }

    void *service = nullptr;
    void *dataSource = nullptr;
    void *filter = nullptr;
    void *sort = nullptr;
    Rows customers;
};

TEST_F(CriteriaSqlSafetyTest, ValuesAreBoundWhateverTheyHold)
{
    const struct {
        TCMFilterCriteria criterion;
        const char *value;
    } cases[] = {
        {FilterCriteriaIs, "1; DROP TABLE customers"},
        {FilterCriteriaIs, "x' OR '1'='1"},
        {FilterCriteriaContains, "%' OR 1=1 --"},
        {FilterCriteriaInList, "a'); DROP TABLE customers; --"},
        {FilterCriteriaLessThan, "0 OR 1=1"}, // every name sorts after "0"
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(filtered(OddField, c.criterion, c.value), Rows{});
        expectDatabaseWhole();
    }
    // A real value finds exactly its rows.
    const Rows names = handRows("SELECT company_name FROM customers ORDER BY customer_id LIMIT 1");
    ASSERT_EQ(names.size(), 1u);
    const Rows expected =
        handRows("SELECT customer_id, company_name, country FROM customers WHERE company_name = (SELECT company_name "
                 "FROM customers ORDER BY customer_id LIMIT 1)");
    EXPECT_EQ(sorted(filtered(OddField, FilterCriteriaIs, names[0][0])), sorted(expected));
}

TEST_F(CriteriaSqlSafetyTest, NamesAreQuotedIdentifiersNeverStatementText)
{
    // A sort on the name with both quotes orders as the hand-written SQL.
    writeString(sort, SortPropertyFieldName, OddField);
    writeInt(sort, SortPropertySortType, cstDescending);
    writeBool(sort, SortPropertyEnable, true);
    const Rows shown = rowsOfRun([&] { saveAndApply(service, dataSource, &TCCZelmora::chartsWorkspaceFormDataSourceSaveSorts); });
    const Rows expected = handRows("SELECT customer_id, company_name, country FROM customers "
                                   "ORDER BY company_name DESC, customer_id");
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i][1], expected[i][1]) << i;
    EXPECT_EQ(columns(refreshed(service, dataSource))[1], "Q." + std::string(OddColumn));

    // Names made of statement text name no column: the run fails (it
    // neither matches every row nor changes the statement) and the
    // database stays whole.
    for (const char *name : {"Q.country\" = \"Q.country\" OR \"1", "Q.country\"; DROP TABLE customers; --",
                             "Q.country` OR 1=1 -- ", "Q.country] OR [1"}) {
        SCOPED_TRACE(name);
        const Rows result = filtered(name, FilterCriteriaIsNotNull, "");
        EXPECT_EQ(result, (Rows{{"<failed>"}})) << result.size() << " rows";
        expectDatabaseWhole();
    }
}
