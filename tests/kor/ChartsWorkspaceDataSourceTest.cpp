// Data sources of a charts workspace on SQLite: join trees give the rows of
// the equivalent hand-written SQL, custom fields and their formulas, the
// field types read from declared column types, workspace connections,
// previews paged through the result, an encrypted database read with the
// connection's password, and the sample workspace.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include "KorOptionsProperties.h"

#include <functional>
#include <map>

using namespace chartstest;
using sqldialect_test::SqliteFile;

namespace {

// Index of the type property on a data source field. Objects are opaque handles whose properties
// are reached by number, so this and the constants below must match the property order the library
// uses; a wrong index reads another property instead of failing to compile.
constexpr qint32 FieldType = 6;
// Property indexes of one join condition, written by rejoin. Index 2 is not used here, so the
// numbers do not simply count up.
constexpr qint32 ConditionLeftTable = 0, ConditionLeftField = 1, ConditionOperator = 3, ConditionRightTable = 4,
                 ConditionRightField = 5;
// Index of the list property on a join that holds its conditions; rejoin inserts a new condition
// into it.
constexpr qint32 JoinConditions = 4;

} // namespace

// Fixture that builds data sources through the same facade calls the workspace form uses and
// leaves the checks to the tests. The helpers hand back opaque handles, which the tests pass on to
// further facade calls. Expected rows come from handRows, which runs plain SQL, so a test compares
// two independent routes to the same data.
class ChartsDataSourceTest : public ChartsWorkspaceTest {
protected:
    // A new workspace with the data source "Customers" of the customers'
    // names and countries, its rows, and those of the German customers.
    struct Customers {
        // Both handles are needed together: the facade calls in these tests take the workspace
        // service first and then the data source within it.
        void *service = nullptr;
        void *dataSource = nullptr;
        // What an unfiltered and a filtered read should show. Tests tell the two states apart by
        // these rows, so they must not be equal.
        Rows all, german;
    };
    // Non-fatal expectations are used because a fatal gtest assertion can only stand in a function
    // that returns void. A caller therefore gets the struct even when a check has failed.
    Customers customersByCountry()
    {
        Customers made;
        made.service = newService();
        made.dataSource = queryDataSource(made.service, QStringLiteral("Customers"),
                                          QStringLiteral("SELECT company_name, country FROM customers"));
        made.all = handRows("SELECT company_name, country FROM customers");
        made.german = handRows("SELECT company_name, country FROM customers WHERE country = 'Germany'");
        // If there were no German customers, or only German ones, a filter on the country could
        // not be told from a filter that is ignored or drops every row. The two checks rule out
        // both.
        EXPECT_FALSE(made.german.empty());
        EXPECT_NE(made.all.size(), made.german.size());
        return made;
    }
    // Property indexes of a mapped field, shared by storedMapped and the tests about lost sources.
    // Other kinds of custom field keep the same properties at other indexes, so these fit mapped
    // fields only.
    static constexpr qint32 MappedSource = 0, MappedName = 7, MappedIsBroken = 9, MappedError = 10;
    // A mapped field of that name on that source, committed.
    void *storedMapped(void *service, void *dataSource, const char *name, const char *source)
    {
        // The field is made without a source and gets it by name afterwards, so a test can name
        // either a query column such as Q.s or another custom field such as First. The update at
        // the end is what stores it, and callers go on using the returned handle as the stored
        // field.
        void *field = facade.chartsWorkspaceFormAddCustomMappedField(service, dataSource, QString());
        writeString(field, MappedName, name);
        writeString(field, MappedSource, source);
        EXPECT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, field)) << name;
        return field;
    }
    // Makes a data source from sample tables, adding them in the order given. That order fixes
    // both the index rejoin uses for a node and the order of the columns in the result. Joins are
    // left to the library until a test replaces them.
    void *tableDataSource(void *service, const QString &name, const std::vector<std::string> &tableNames)
    {
        void *dataSource = nullptr;
        void *diagram = nullptr;
        EXPECT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, name, {}, dataSource, diagram));
        for (const std::string &table : tableNames) {
            void *object = sampleTable(table);
            EXPECT_NE(object, nullptr) << table;
            EXPECT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, object, nullptr)) << table;
        }
        // Every row, not the first page of them.
        forgetPosts();
        // Earlier posts are forgotten first so that the wait can only be met by a run that ends
        // from here on. Waiting also keeps a test from changing the join while that run is still
        // under way.
        EXPECT_TRUE(facade.chartsWorkspaceFormDataSourcePreviewUpdateUseLimit(service, dataSource, false, 1000));
        EXPECT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
        return dataSource;
    }
    // Replaces the join of the node at index by one of joinType on one
    // condition, as the join popup does.
    void rejoin(void *service, void *dataSource, int index, TCMChartsDataSourceJoinType joinType,
                const std::string &left, const std::string &leftField, const std::string &right,
                const std::string &rightField)
    {
        // Nodes are found by the order in which tableDataSource added them: in customers, orders,
        // order_lines, index 1 is orders and index 2 is order_lines. The join belongs to the node
        // that was added later, so a caller passes 1 or more.
        void *node = list(dataSource, DataSourceNodes).at(std::size_t(index));
        void *oldJoin = readObject(node, NodeJoin);
        // A fatal assertion in here leaves only this helper, not the test that called it. The test
        // then goes on with the join the library chose and fails on its rows.
        ASSERT_NE(oldJoin, nullptr);
        // The replacement is filled in completely before it is handed over. The old join is passed
        // along with it at the end, and tells the library which join to replace.
        void *join = facade.chartsWorkspaceFormObtainNewJoin();
        ASSERT_NE(join, nullptr);
        writeInt(join, JoinType, std::int32_t(joinType));
        void *accessor = facade.beginReadWriteAccess(join);
        // Inserting into a list property needs a write accessor on the owning join. The condition
        // comes back as an object of its own, whose properties are then written separately.
        void *condition = kor::objectInsertNewObject(facade.FCCHandle, accessor, JoinConditions,
                                                     ChartsDataSourceJoinCondition, 0);
        // The access is ended before the result is checked, because a failing assertion returns at
        // once and would otherwise leave the accessor open.
        facade.endAccess(accessor);
        ASSERT_NE(condition, nullptr);
        // The table is given by its name in the join tree, not by its name in the database. They
        // differ when a table is used twice: the second orders node is addressed as orders_1.
        writeString(condition, ConditionLeftTable, left);
        writeString(condition, ConditionLeftField, leftField);
        writeString(condition, ConditionOperator, "=");
        writeString(condition, ConditionRightTable, right);
        writeString(condition, ConditionRightField, rightField);
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateJoinTreeNodeJoin(service, dataSource, oldJoin, join));
    }
};

// Each part builds a join tree, reads it and compares it with SQL that spells out the same join.
// Neither side has an ORDER BY, so the rows are sorted before comparing; the order of the columns
// within a row still counts.
TEST_F(ChartsDataSourceTest, JoinTreesGiveTheRowsOfTheHandWrittenJoin)
{
    void *service = newService();

    // Two tables: the join is found by the shared key column.
    void *twoTables = tableDataSource(service, QStringLiteral("Orders"), {"orders", "customers"});
    void *dataset = refreshed(service, twoTables);
    ASSERT_NE(dataset, nullptr);
    // Column names carry the node name in front, as in orders.order_id, which keeps equally named
    // columns of two tables apart. The first column comes from the first table added.
    const std::vector<std::string> names = columns(dataset);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "orders.order_id");
    EXPECT_NE(std::find(names.begin(), names.end(), "customers.company_name"), names.end());
    // The tables are listed as o.* and then c.* because orders was added before customers. With
    // the two swapped the rows would hold the same values but compare unequal.
    const Rows expected = handRows("SELECT o.*, c.* FROM orders o JOIN customers c ON o.customer_id = c.customer_id");
    // Two empty results would also be equal, so the comparison only means something once the
    // expected rows are known to exist.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(sorted(rows(dataset)), sorted(expected));

    // Three tables joined left.
    void *threeTables = tableDataSource(service, QStringLiteral("Lines"), {"customers", "orders", "order_lines"});
    // Both joins are replaced, since a left join followed by an inner one would drop the customers
    // without orders again. With both left, such a customer appears once, with NULL in all columns
    // of orders and order_lines.
    rejoin(service, threeTables, 1, ChartsDataSourceJoinTypeLeft, "customers", "customer_id", "orders", "customer_id");
    rejoin(service, threeTables, 2, ChartsDataSourceJoinTypeLeft, "orders", "order_id", "order_lines", "order_id");
    dataset = refreshed(service, threeTables);
    ASSERT_NE(dataset, nullptr);
    EXPECT_EQ(sorted(rows(dataset)),
              sorted(handRows("SELECT c.*, o.*, l.* FROM customers c LEFT JOIN orders o ON c.customer_id = "
                              "o.customer_id LEFT JOIN order_lines l ON o.order_id = l.order_id")));

    // A table joined with itself: the orders of the same customer.
    void *selfJoin = tableDataSource(service, QStringLiteral("Pairs"), {"orders", "orders"});
    // Adding the same table twice must give two nodes rather than being taken as a repeat. The
    // second one goes by orders_1, the name the join condition below uses.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainJoinTreeNodeCount(service, selfJoin), 2u);
    // Joining on the customer pairs each order with every order of that customer, itself included:
    // a customer with 3 orders gives 3 x 3 = 9 rows.
    rejoin(service, selfJoin, 1, ChartsDataSourceJoinTypeInner, "orders", "customer_id", "orders_1", "customer_id");
    dataset = refreshed(service, selfJoin);
    ASSERT_NE(dataset, nullptr);
    // The last column belongs to the second node and bears its name, which shows that the columns
    // of the two copies are kept apart.
    EXPECT_EQ(columns(dataset).back(), "orders_1.ship_country");
    EXPECT_EQ(sorted(rows(dataset)),
              sorted(handRows("SELECT a.*, b.* FROM orders a JOIN orders b ON a.customer_id = b.customer_id")));
}

// Covers concatenated, calculated and mapped fields in one read. The fields are committed one
// after another to a single data source, and the values are then compared for each row.
TEST_F(ChartsDataSourceTest, CustomFieldsAreComputedRowByRow)
{
    void *service = newService();
    // Three rows, told apart by n: for 10, s is a, t is NULL and z is 0; for 4, both s and t are
    // NULL and z is 2; for 9, s is b, t is x and z is 3. Together they give one value missing,
    // both missing and none missing, plus one zero divisor.
    void *dataSource = queryDataSource(
        service, QStringLiteral("Values"),
        QStringLiteral("SELECT 'a' AS s, NULL AS t, 10 AS n, 0 AS z UNION ALL SELECT NULL, NULL, 4, 2 "
                       "UNION ALL SELECT 'b', 'x', 9, 3"));
    // Each kind of custom field has its own property layout: the name is at 4 on a concatenated
    // field, at 2 on a calculated one and at 7 on a mapped one.
    constexpr qint32 ConcatBody = 1, ConcatNullIfEmpty = 2, ConcatName = 4;
    constexpr qint32 CalculatedBody = 0, CalculatedName = 2;
    constexpr qint32 MappedRules = 1, MappedUseDefault = 3, MappedDefault = 4, MappedName = 7;
    constexpr qint32 RuleMethod = 1, RuleValues = 2, RuleMapped = 5;
    struct Case {
        const char *name;
        // A function rather than a finished field, so that each field is only created when the
        // loop reaches it and is committed before the next one is begun.
        std::function<void *()> make;
        // Keyed by n instead of by position, because the query has no ORDER BY and the test should
        // not depend on the order of the rows.
        std::map<std::string, std::string> byN; // value of n -> the field's value
    };
    auto concat = [&](const char *name, const char *body, bool nullIfEmpty) {
        void *field = facade.chartsWorkspaceFormAddCustomConcatField(service, dataSource, QString(), nullptr);
        writeString(field, ConcatName, name);
        writeString(field, ConcatBody, body);
        writeBool(field, ConcatNullIfEmpty, nullIfEmpty);
        return field;
    };
    auto calculated = [&](const char *name, const char *formula) {
        void *field = facade.chartsWorkspaceFormAddCustomCalculatedField(service, dataSource, QString(), nullptr);
        writeString(field, CalculatedName, name);
        writeString(field, CalculatedBody, formula);
        return field;
    };
    // Builds a mapped field on Q.s with a single rule that turns the value a into Alpha. Passing
    // null for otherwise leaves the default switched off, so values without a matching rule are
    // not replaced.
    auto mapped = [&](const char *name, const char *otherwise) {
        void *field = facade.chartsWorkspaceFormAddCustomMappedField(service, dataSource, QStringLiteral("Q.s"));
        writeString(field, MappedName, name);
        void *accessor = facade.beginReadWriteAccess(field);
        void *rule = kor::objectInsertNewObject(facade.FCCHandle, accessor, MappedRules,
                                                ChartsDataSourceCustomMappedFieldRule, 0);
        facade.endAccess(accessor);
        writeInt(rule, RuleMethod, 0);
        // The values to match are a list on the rule, not on the field, so a second accessor is
        // opened on the rule once the one on the field has been ended.
        accessor = facade.beginReadWriteAccess(rule);
        kor::objectInsertString(accessor, RuleValues, "a", 0);
        facade.endAccess(accessor);
        writeString(rule, RuleMapped, "Alpha");
        if (otherwise) {
            writeBool(field, MappedUseDefault, true);
            writeString(field, MappedDefault, otherwise);
        }
        return field;
    };
    // NULL counts as empty text when joining: for n = 4, [Q.s]-[Q.t] gives just the hyphen, while
    // [Q.s][Q.t] gives empty text, which the NULL-if-empty switch turns into NULL. Without a
    // default the mapped field passes b and NULL through; with one, both become Other.
    const Case cases[] = {
        {"Joined", [&] { return concat("Joined", "[Q.s]-[Q.t]", false); },
         {{"10", "a-"}, {"4", "-"}, {"9", "b-x"}}},
        {"OrNothing", [&] { return concat("OrNothing", "[Q.s][Q.t]", true); },
         {{"10", "a"}, {"4", "<null>"}, {"9", "bx"}}},
        {"Label", [&] { return calculated("Label", "IF([Q.n] > 5, 'big', 'small') & '!'"); },
         {{"10", "big!"}, {"4", "small!"}, {"9", "big!"}}},
        {"Mapped", [&] { return mapped("Mapped", nullptr); }, {{"10", "Alpha"}, {"4", "<null>"}, {"9", "b"}}},
        {"MappedOrOther", [&] { return mapped("MappedOrOther", "Other"); },
         {{"10", "Alpha"}, {"4", "Other"}, {"9", "Other"}}},
    };
    for (const Case &item : cases) {
        void *field = item.make();
        ASSERT_NE(field, nullptr) << item.name;
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, field)) << item.name;
    }
    // Dividing by zero gives NULL, not a failure of the row.
    void *ratio = calculated("Ratio", "[Q.n] / [Q.z]");
    // For n = 10 the divisor is 0 and the result NULL; the other rows give 4 / 2 = 2 and 9 / 3 =
    // 3. The other fields of the n = 10 row are still checked, so the division must not cost that
    // row.
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, ratio));

    void *dataset = refreshed(service, dataSource);
    ASSERT_NE(dataset, nullptr);
    // The key column is read from the same dataset as the computed ones, so entry i of either
    // belongs to the same row. The size checks that follow keep the indexing within range.
    const std::vector<std::string> n = column(dataset, "Q.n");
    ASSERT_EQ(n.size(), 3u);
    for (const Case &item : cases) {
        const std::vector<std::string> values = column(dataset, item.name);
        ASSERT_EQ(values.size(), n.size()) << item.name;
        for (std::size_t row = 0; row < n.size(); ++row)
            EXPECT_EQ(values[row], item.byN.at(n[row])) << item.name << " where n = " << n[row];
    }
    // Compared as numbers, so the test does not depend on whether 2 is written as 2 or 2.0. The
    // NULL row is handled first because its text cannot be parsed as a number.
    const std::vector<std::string> ratios = column(dataset, "Ratio");
    for (std::size_t row = 0; row < n.size(); ++row) {
        if (n[row] == "10")
            EXPECT_EQ(ratios[row], "<null>");
        else
            EXPECT_DOUBLE_EQ(std::stod(ratios[row]), n[row] == "4" ? 2.0 : 3.0);
    }
}

// A stored custom field built on another one is marked broken, with why,
// once that one is removed, and sound again once a field of that name is
// back; the field it did not depend on stays sound throughout.
TEST_F(ChartsDataSourceTest, AStoredCustomFieldIsBrokenWhileItsSourceFieldIsGone)
{
    // The fields form a chain: Second reads First, which reads the query column Q.s. Other reads
    // Q.s directly and serves as the control.
    void *service = newService();
    void *dataSource = queryDataSource(service, QStringLiteral("Values"), QStringLiteral("SELECT 'a' AS s"));
    const auto mapped = [&](const char *name, const char *source) {
        return storedMapped(service, dataSource, name, source);
    };
    // The mark is read through a read accessor that is ended before returning, so the helper can
    // be called between edits without holding the field open.
    const auto broken = [&](void *field) {
        void *accessor = facade.beginReadAccess(field);
        const bool value = kor::objectReadBool(accessor, MappedIsBroken, -1) != 0;
        facade.endAccess(accessor);
        return value;
    };
    void *first = mapped("First", "Q.s");
    void *second = mapped("Second", "First");
    void *other = mapped("Other", "Q.s");
    ASSERT_FALSE(broken(second));

    // Removing a field that another one reads is allowed. The dependent field is not removed with
    // it, and its handle stays readable for the checks below.
    ASSERT_TRUE(facade.chartsWorkspaceFormRemoveCustomField(service, dataSource, first));
    EXPECT_TRUE(broken(second));
    // Only the quoted name of the lost field is looked for, so the rest of the message can be
    // reworded without breaking the test.
    EXPECT_NE(readString(second, MappedError).find("\"First\""), std::string::npos) << readString(second, MappedError);
    EXPECT_EQ(readString(second, MappedSource), "First") << "the stored source stays";
    EXPECT_FALSE(broken(other));
    EXPECT_EQ(readString(other, MappedError), "");

    // This is a new object that merely has the old name. Second recovers without being touched, so
    // the dependency is resolved by name and not by identity.
    mapped("First", "Q.s");
    EXPECT_FALSE(broken(second));
    EXPECT_EQ(readString(second, MappedError), "");
}

// A stored field whose source is gone is edited and kept while it still
// names that lost field; naming another missing field or no name at all is
// refused, and a refused edit leaves the stored field as it was.
TEST_F(ChartsDataSourceTest, AFieldWhoseSourceIsGoneIsKeptWhileItNamesTheLostField)
{
    void *service = newService();
    void *dataSource = queryDataSource(service, QStringLiteral("Values"), QStringLiteral("SELECT 'a' AS s"));
    void *first = storedMapped(service, dataSource, "First", "Q.s");
    void *second = storedMapped(service, dataSource, "Second", "First");
    // From here on Second is a stored field with a lost source, which is the state each of the
    // cases starts from.
    ASSERT_TRUE(facade.chartsWorkspaceFormRemoveCustomField(service, dataSource, first));

    // The first case keeps the lost source but has no name; the second has a name but a different
    // missing source. The accepted rename comes last because it changes the stored field, which
    // the refused cases must find as it was.
    const struct {
        const char *name;
        const char *source;
        bool kept;
    } cases[] = {
        {"", "First", false},
        {"Elsewhere", "Nothing", false},
        {"Renamed", "First", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on " + c.source);
        const std::string nameBefore = readString(second, MappedName);
        // Editing works on a copy, and the stored field only changes when an update is accepted.
        // The checks below therefore read second and not the copy.
        void *copy = facade.chartsWorkspaceFormEditCustomField(service, dataSource, second);
        ASSERT_NE(copy, nullptr);
        writeString(copy, MappedName, c.name);
        writeString(copy, MappedSource, c.source);
        EXPECT_EQ(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, copy), c.kept);
        // A refused update leaves the copy open so that the user can correct it, so it has to be
        // cancelled here before the next case opens another one.
        if (!c.kept)
            facade.chartsWorkspaceFormCancelUpdateCustomField(service, dataSource, copy);
        EXPECT_EQ(readString(second, MappedName), c.kept ? std::string(c.name) : nameBefore);
        EXPECT_EQ(readString(second, MappedSource), "First");
        void *accessor = facade.beginReadAccess(second);
        // Being accepted does not make the field sound: even after the rename its source is still
        // gone, so the mark must stay in all three cases.
        EXPECT_NE(kor::objectReadBool(accessor, MappedIsBroken, -1), 0);
        facade.endAccess(accessor);
    }
}

// A data source whose last table goes, one at a time or all at once, has
// nothing left to read: the error of its last read goes with it.
TEST_F(ChartsDataSourceTest, TheReadErrorGoesWithTheLastTable)
{
    void *service = newService();
    constexpr qint32 DataSourceNodes = 45, RefreshErrorMsg = 12;
    const struct {
        const char *how;
        std::function<bool(void *)> empty;
    } cases[] = {
        {"Remove", [&](void *dataSource) {
             // Requires exactly one node, so that removing it really empties the tree. With more
             // nodes the case would not test the loss of the last table.
             const std::vector<void *> nodes = list(dataSource, DataSourceNodes);
             return nodes.size() == 1 && facade.chartsWorkspaceFormRemoveJoinTreeNode(service, dataSource, nodes[0]);
         }},
        {"Remove All", [&](void *dataSource) { return facade.chartsWorkspaceFormClearJoinTree(service, dataSource); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // Each case gets a database file of its own, named after the case, because the test drops
        // a column from it. With a shared file the second case would start without the column.
        const std::string path = documents.filePath(QString::fromLatin1(c.how) + QStringLiteral(".db")).toStdString();
        ASSERT_TRUE(SqliteFile(path).exec("CREATE TABLE items (id INTEGER, colour TEXT);"
                                          "INSERT INTO items VALUES (1, 'red');"));
        void *server = workspaceSqliteConnection(service, path);
        void *dataSource = nullptr;
        void *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportServer(service, QString::fromLatin1(c.how),
                                                                           server, dataSource, diagram));
        ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, server, QStringLiteral("T"),
                                                                   QStringLiteral("SELECT id, colour FROM items")));
        // A read that works comes first, which shows that the failure further down is due to the
        // dropped column and not to the connection or the query.
        ASSERT_NE(refreshed(service, dataSource), nullptr);
        // The column goes from the table behind the data source's back.
        ASSERT_TRUE(SqliteFile(path).exec("ALTER TABLE items DROP COLUMN colour;"));
        ASSERT_EQ(refreshed(service, dataSource), nullptr);
        // The message must be there and name the column before the tree is emptied. Otherwise the
        // check for an empty message at the end would hold without anything having been cleared.
        ASSERT_NE(readString(dataSource, RefreshErrorMsg).find("colour"), std::string::npos)
            << readString(dataSource, RefreshErrorMsg);
        ASSERT_TRUE(c.empty(dataSource));
        EXPECT_EQ(readString(dataSource, RefreshErrorMsg), "");
    }
}

// A workspace file keeps no broken marks: each kind of custom field whose
// source is not in the data source when the file is read comes up broken,
// with why and with its stored source, and one built on a field that is
// there comes up sound.
TEST_F(ChartsDataSourceTest, CustomFieldsOfAReadFileAreBrokenWhereTheirSourceIsGone)
{
    const QString path = documents.filePath(QStringLiteral("broken.zbi"));
    // The raw string needs its own delimiter because the LEN formula contains a closing
    // parenthesis followed by a quote, which would end a plain raw string early. The node lists a
    // as its only field, so t.a can be resolved while the names starting with gone cannot.
    writeFile(path, R"zbi({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": [
        {"kind": "dataSource", "id": "d1", "name": "DS",
         "nodes": [{"id": "n1", "type": 3, "name": "t", "schema": "main", "object": "t", "connection": "C",
                    "fields": [{"name": "a", "type": 7}]}],
         "customFields": [
           {"kind": "mapped", "id": "c1", "name": "Mapped", "source": "gone.city"},
           {"kind": "changedType", "id": "c2", "name": "Typed", "source": "gone.country", "type": 7},
           {"kind": "concatenated", "id": "c3", "name": "Joined", "body": "[t.a] [gone.zip]"},
           {"kind": "calculated", "id": "c4", "name": "Counted", "formula": "LEN([gone.street])"},
           {"kind": "sorted", "id": "c5", "name": "Ordered", "source": "gone.segment"},
           {"kind": "mapped", "id": "c6", "name": "Sound", "source": "t.a"}]}]})zbi");
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << errorsText();
    void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
    ASSERT_NE(dataSource, nullptr);
    constexpr qint32 DataSourceCustomFields = 46;
    // The checks pair the fields with the cases by position, so the list has to come back in the
    // order of the file.
    const std::vector<void *> customs = list(dataSource, DataSourceCustomFields);
    const struct {
        // Each kind keeps its name, mark and message at other indexes. Concatenated and calculated
        // fields refer to their sources inside the body or formula, so they have no separate
        // source to compare.
        qint32 name, isBroken, error, source; // -1: the kind keeps no source of its own
        const char *missing;                  // the field the error names; null when sound
    } cases[] = {
        {7, 9, 10, 0, "gone.city"}, {4, 6, 7, 0, "gone.country"}, {4, 6, 7, -1, "gone.zip"},
        {2, 4, 5, -1, "gone.street"}, {2, 7, 8, 0, "gone.segment"}, {7, 9, 10, 0, nullptr},
    };
    // Fatal, because the loop uses one index for both lists and would run past the end of the
    // cases if the file gave more fields than expected.
    ASSERT_EQ(customs.size(), std::size(cases));
    for (std::size_t i = 0; i < customs.size(); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(readString(customs[i], c.name));
        void *accessor = facade.beginReadAccess(customs[i]);
        const bool broken = kor::objectReadBool(accessor, c.isBroken, -1) != 0;
        facade.endAccess(accessor);
        EXPECT_EQ(broken, c.missing != nullptr);
        const std::string error = readString(customs[i], c.error);
        if (c.missing) {
            // The concatenated field uses both t.a and gone.zip, and the message must name the one
            // that is missing. No refresh is run in this test, so the marks come from opening the
            // file.
            EXPECT_NE(error.find(std::string("\"") + c.missing + "\""), std::string::npos) << error;
            if (c.source >= 0)
                EXPECT_EQ(readString(customs[i], c.source), c.missing) << "the stored source stays";
        } else {
            EXPECT_EQ(error, "");
        }
    }
}

// A calculated field has no declared type: its values tell whether it holds
// numbers, which the grid then aligns as the other numbers.
TEST_F(ChartsDataSourceTest, ACalculatedFieldIsTypedByItsValues)
{
    void *service = newService();
    void *dataSource = queryDataSource(service, QStringLiteral("Values"),
                                       QStringLiteral("SELECT 10 AS n, 'a' AS s UNION ALL SELECT 4, 'b'"));
    constexpr qint32 CalculatedBody = 0, CalculatedName = 2;
    // For n = 10 and 4, Twice gives 20 and 8, hence whole numbers. Quarter gives 2.5 and 1, and
    // the one fraction makes it a float. LateNumber gives 10 / 0 = NULL and then 1, so a leading
    // NULL must not settle the type.
    const struct {
        const char *name;
        const char *formula;
        TCMDatasetFieldType type;
    } cases[] = {
        {"Twice", "[Q.n] * 2", DatasetFieldTypeInt},
        {"Quarter", "[Q.n] / 4.0", DatasetFieldTypeFloat},
        {"LateNumber", "IF([Q.n] > 5, [Q.n] / 0, 1)", DatasetFieldTypeInt},
        {"Label", "[Q.s] & '!'", DatasetFieldTypeString},
    };
    for (const auto &c : cases) {
        void *field = facade.chartsWorkspaceFormAddCustomCalculatedField(service, dataSource, QString(), nullptr);
        writeString(field, CalculatedName, c.name);
        writeString(field, CalculatedBody, c.formula);
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, field)) << c.name;
    }
    void *dataset = refreshed(service, dataSource);
    ASSERT_NE(dataset, nullptr) << errorsText();
    const std::vector<std::string> names = columns(dataset);
    for (const auto &c : cases) {
        const auto at = std::find(names.begin(), names.end(), c.name);
        ASSERT_NE(at, names.end()) << c.name;
        // The type is asked for by column index, which is the distance of the found name from the
        // start of the list. The assertion before it keeps a name that was not found from becoming
        // an index past the last column.
        EXPECT_EQ(kor::obtainFieldTypeAtIndex(facade.FCCHandle, dataset, std::int32_t(at - names.begin())),
                  std::uint32_t(c.type))
            << c.name;
    }
}

// Each formula is refused with one error that gives the reason, and the copy stays open until it
// is cancelled. None of the attempts may leave a field behind.
TEST_F(ChartsDataSourceTest, FormulaThatCannotBeReadKeepsTheCopyOpenAndSaysWhy)
{
    void *service = newService();
    void *dataSource = queryDataSource(service, QStringLiteral("Numbers"), QStringLiteral("SELECT 1 AS one"));
    // Deep enough to take the stack down if each level were a call.
    const auto nested = [](const std::string &open, const std::string &inner, const std::string &close) {
        // Repeats open, adds inner once and repeats close: with 3 levels, ABS( and 1 would give
        // ABS(ABS(ABS(1))). For the prefix operators close is empty and the second loop adds
        // nothing.
        std::string text;
        for (int level = 0; level < 100000; ++level)
            text += open;
        text += inner;
        for (int level = 0; level < 100000; ++level)
            text += close;
        return text;
    };
    const struct {
        // Held as std::string because the nested formulas are built at run time and need an owner
        // that lasts as long as the table of cases.
        std::string formula;
        const char *reason;
    } cases[] = {
        {"[Q.one] +", "ends too early"},
        {"[Q.two] * 2", "does not exist"},
        {"ROUND()", "does not take 0 arguments"},
        {"'open", "not closed"},
        {"[Field]", "refers to itself"},
        {nested("(", "1", ")"), "nests deeper than 256 levels"},
        {nested("-", "1", ""), "nests deeper than 256 levels"},
        {nested("NOT ", "TRUE", ""), "nests deeper than 256 levels"},
        {nested("ABS(", "1", ")"), "nests deeper than 256 levels"},
    };
    for (const auto &item : cases) {
        // Only the first 40 characters go into the trace, since the nested formulas are at least
        // 100000 characters long.
        SCOPED_TRACE(item.formula.substr(0, 40));
        void *field = facade.chartsWorkspaceFormAddCustomCalculatedField(service, dataSource, QString(), nullptr);
        // Index 2 is the name and 0 the formula of a calculated field. The name matters for the
        // [Field] case, which counts as a reference to itself only because the field is called
        // Field.
        writeString(field, 2, "Field");
        writeString(field, 0, item.formula);
        // Errors of the previous case are dropped so that the count of one below belongs to this
        // update alone.
        forgetErrors();
        EXPECT_FALSE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, field));
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find(item.reason), std::string::npos) << errors()[0];
        // The editor may still cancel its copy.
        EXPECT_TRUE(facade.chartsWorkspaceFormCancelUpdateCustomField(service, dataSource, field));
    }
    QList<void *> fields;
    ASSERT_TRUE(facade.chartsWorkspaceFormObtainAllDataSourceFields(service, dataSource, nullptr,
                                                                    ChartsFieldSortTypeDefault, fields));
    // Only the query column one is left, so neither the refused updates nor the cancelled copies
    // added anything.
    EXPECT_EQ(fields.size(), 1);
}

// Checks the type codes derived from the declared column types, then that the workspace connection
// is written to the file and can be read from after reopening it.
TEST_F(ChartsDataSourceTest, DeclaredColumnTypesGiveTheFieldTypeCodes)
{
    const QString path = documents.filePath(QStringLiteral("typed.db"));
    {
        // The block closes the helper's handle on the file before the workspace opens the same
        // database through a connection of its own.
        SqliteFile file(path.toStdString());
        ASSERT_TRUE(file.exec("CREATE TABLE typed (a INTEGER, b INT, c BIGINT, d VARCHAR(20), e TEXT, f CLOB, "
                              "g REAL, h DOUBLE PRECISION, i FLOAT, j NUMERIC(10,2), k DATE, l DATETIME, "
                              "m TIMESTAMP, n TIME, o BOOLEAN, p BLOB, q JSON, r UUID, s);"
                              "INSERT INTO typed VALUES (1, 2, 3, 'x', 'y', 'z', 1.5, 2.5, 3.5, 4.25, "
                              "'2024-01-02', '2024-01-02 03:04:05', '2024-01-02 03:04:05', '03:04:05', 1, "
                              "x'00', '{}', 'u', NULL);"));
    }
    // The code follows the declared name and not how SQLite stores the value: INTEGER and BIGINT
    // give 3 but INT gives 1, and REAL and NUMERIC give 5 but FLOAT gives 6. Column s has no
    // declared type and gives 0. The order must match the table, as the fields are checked by
    // position.
    const struct {
        const char *column;
        std::int32_t code;
    } expected[] = {{"a", 3},  {"b", 1},  {"c", 3},  {"d", 7},  {"e", 7},  {"f", 8},  {"g", 5},
                    {"h", 5},  {"i", 6},  {"j", 5},  {"k", 9},  {"l", 12}, {"m", 12}, {"n", 10},
                    {"o", 17}, {"p", 14}, {"q", 36}, {"r", 20}, {"s", 0}};

    // The database is a connection kept in the workspace.
    void *service = newService();
    void *server = workspaceSqliteConnection(service, path.toStdString());
    ASSERT_NE(server, nullptr);
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportServer(service, QStringLiteral("Typed"), server,
                                                                       dataSource, diagram));
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfSourceServers(service, dataSource), 1u);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainSourceServerOwnership(service, dataSource, server),
              ChartsDataSourceServerOwnershipWorkspace);
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, server, QStringLiteral("T"),
                                                               QStringLiteral("SELECT * FROM typed")));

    // The list deliberately starts with one null entry, to show that the call appends to the list
    // instead of replacing it. With 19 columns it then holds 20 entries, and column i is found at
    // i + 1.
    QList<void *> fields{nullptr};
    ASSERT_TRUE(facade.chartsWorkspaceFormObtainAllDataSourceFields(service, dataSource, nullptr,
                                                                    ChartsFieldSortTypeDefault, fields));
    ASSERT_EQ(fields.size(), qsizetype(std::size(expected) + 1));
    EXPECT_EQ(fields.front(), nullptr); // appended behind what the list held
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        void *field = fields.at(qsizetype(i + 1));
        // The prefix T is the name given to the query node, not the name of the table it reads.
        EXPECT_EQ(facade.chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, field),
                  QStringLiteral("T.") + QString::fromLatin1(expected[i].column));
        EXPECT_EQ(readInt(field, FieldType), expected[i].code) << expected[i].column;
    }

    // The workspace connection travels with the file.
    const QString file = documents.filePath(QStringLiteral("typed.zbi"));
    // An empty workspace file is written and opened first, so that the workspace saved below
    // already has a file to go to.
    writeFile(file, R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
    void *saving = newService();
    ASSERT_TRUE(openFile(saving, file));
    // The connection made earlier belongs to the other workspace, so this one gets its own. The
    // variables for server, data source and diagram are reused and from here on mean the second
    // workspace.
    server = workspaceSqliteConnection(saving, path.toStdString());
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportServer(saving, QStringLiteral("Typed"), server,
                                                                       dataSource, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(saving, dataSource, server, QStringLiteral("T"),
                                                               QStringLiteral("SELECT a, d FROM typed")));
    ASSERT_EQ(facade.designFormSave(saving, false), 0);
    // A third workspace that has nothing but the file to go by. That it returns the row shows that
    // the connection was saved along with the data source.
    void *reopened = newService();
    ASSERT_TRUE(openFile(reopened, file));
    void *again = facade.chartsWorkspaceFormObtainDataSource(reopened, 0, false);
    void *dataset = refreshed(reopened, again);
    ASSERT_NE(dataset, nullptr);
    EXPECT_EQ(rows(dataset), (Rows{{"1", "x"}}));
}

// The connection editor edits a copy of a new workspace connection and
// hands what was typed back to it: the name and the settings reach the
// connection for every system, not only for SQLite's.
TEST_F(ChartsDataSourceTest, ANewWorkspaceConnectionTakesTheNameAndSettingsTypedForItsSystem)
{
    constexpr qint32 SettingsHost = 18;
    void *service = newService();
    for (TCCConnType connType : {ccPGSQL, ccMARIADB}) {
        SCOPED_TRACE(int(connType));
        void *server = nullptr;
        // Preparing hands out a new connection that already has a settings object for its system.
        // That is checked here because the host is read from it further down.
        facade.chartsWorkspaceFormPrepareImportServer(service, connType, 0, server);
        ASSERT_NE(server, nullptr);
        ASSERT_NE(readObject(server, ServerSettings), nullptr);
        // Stands for the copy the editor works on. The type number is part of the name, so each
        // round looks for a different text.
        void *typed = newConnection(connType, "Warehouse " + std::to_string(int(connType)));
        ASSERT_NE(typed, nullptr);
        writeString(readObject(typed, ServerSettings), SettingsHost, "db.example");
        // Carries the typed name and settings over to the prepared connection. The checks below
        // read server, not typed, so they fail if either was left behind.
        facade.chartsWorkspaceFormReprepareImportServer(service, typed, server);
        ASSERT_TRUE(facade.chartsWorkspaceFormValidateAndAssignImportServerUUID(service, nullptr, server))
            << errorsText();
        EXPECT_EQ(readString(server, 0), "Warehouse " + std::to_string(int(connType)));
        EXPECT_EQ(readString(readObject(server, ServerSettings), SettingsHost), "db.example");
        // The connection was never given to a data source, so it is withdrawn before the next
        // system is tried.
        facade.chartsWorkspaceFormCancelImportServer(service, server);
    }
}

TEST_F(ChartsDataSourceTest, PreviewPagesThroughTheResult)
{
    void *service = newService();
    void *dataSource = queryDataSource(service, QStringLiteral("Ordered"),
                                       QStringLiteral("SELECT order_id FROM orders ORDER BY order_id"));
    const Rows all = handRows("SELECT order_id FROM orders ORDER BY order_id");
    // More than 25 rows make at least three pages of 10, so the last page is never the second one
    // and going there is a real jump.
    ASSERT_GT(all.size(), 25u);
    // The expected page, cut off at the end of the rows: with 27 rows, page(20, 10) covers rows 20
    // to 26. The start must not lie beyond the last row.
    auto page = [&](std::size_t from, std::size_t count) {
        return Rows(all.begin() + std::ptrdiff_t(from), all.begin() + std::ptrdiff_t(std::min(from + count, all.size())));
    };
    // Waits for the run to end and returns the dataset of the latest end post. Posts have to be
    // forgotten before the step under test, or the wait could be met by the run of the step
    // before.
    auto lastEnd = [&]() -> void * {
        void *last = nullptr;
        EXPECT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
        for (const Posted &post : posts()) {
            if (post.name == "ChartsDataSourceEndOperation")
                last = infoAt<void *>(post, 0);
        }
        return last;
    };

    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormDataSourcePreviewUpdateUseLimit(service, dataSource, true, 10));
    EXPECT_EQ(rows(lastEnd()), page(0, 10));
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormDataSourcePreviewNextPage(service, dataSource));
    EXPECT_EQ(rows(lastEnd()), page(10, 10));
    // Pages are counted from 1, so one step on from the first page gives 2.
    EXPECT_EQ(facade.chartsWorkspaceFormDataSourcePreviewObtainPage(service, dataSource), 2);
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormDataSourcePreviewLastPage(service, dataSource));
    // Rounds up: 27 rows give (27 + 9) / 10 = 3 pages and 30 rows give 39 / 10 = 3 as well. The
    // last page starts at (lastPage - 1) * 10, which is row 20 in both cases.
    const std::size_t lastPage = (all.size() + 9) / 10;
    EXPECT_EQ(rows(lastEnd()), page((lastPage - 1) * 10, 10));
    EXPECT_EQ(facade.chartsWorkspaceFormDataSourcePreviewObtainPage(service, dataSource), qint64(lastPage));
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormDataSourcePreviewFirstPage(service, dataSource));
    EXPECT_EQ(rows(lastEnd()), page(0, 10));
    EXPECT_EQ(facade.chartsWorkspaceFormDataSourcePreviewObtainLimitNumber(service, dataSource), 10);
    EXPECT_TRUE(facade.chartsWorkspaceFormDataSourcePreviewObtainUseLimit(service, dataSource));
    // Without the limit, every row.
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormDataSourcePreviewUpdateUseLimit(service, dataSource, false, 10));
    // Compared without sorting, because the query has an ORDER BY and the preview has to keep it.
    EXPECT_EQ(rows(lastEnd()), all);
}

// The option is set before the workspace and the data source are made, and no limit is ever set on
// the data source itself. The 7 can thus only come from the options.
TEST_F(ChartsDataSourceTest, ANewDataSourcePagesByTheRowsPerPageOfTheOptions)
{
    void *options = facade.getOptions();
    ASSERT_TRUE(facade.optionsSetInt64Property(options, korprops::RecordLimit, 7));
    void *service = newService();
    void *dataSource = queryDataSource(service, QStringLiteral("Ordered"),
                                       QStringLiteral("SELECT order_id FROM orders ORDER BY order_id"));
    EXPECT_EQ(facade.chartsWorkspaceFormDataSourcePreviewObtainLimitNumber(service, dataSource), 7);
    const Rows all = handRows("SELECT order_id FROM orders ORDER BY order_id");
    // With 7 rows or fewer the first page would be the whole result, and the range of 7 rows taken
    // below could reach past the end.
    ASSERT_GT(all.size(), 7u);
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormDataSourcePreviewFirstPage(service, dataSource));
    ASSERT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
    void *last = nullptr;
    for (const Posted &post : posts()) {
        if (post.name == "ChartsDataSourceEndOperation")
            last = infoAt<void *>(post, 0);
    }
    // Shows that the limit is applied when reading and not just reported by the getter.
    EXPECT_EQ(rows(last), Rows(all.begin(), all.begin() + 7));
    ASSERT_TRUE(facade.optionsSetInt64Property(options, korprops::RecordLimit, 1000));
}

// Opens the sample as a user would and reads all of its data sources. Custom fields that cannot be
// computed would show up as columns holding nothing but NULL.
TEST_F(ChartsDataSourceTest, SampleWorkspaceOpensAndEveryDataSourceGivesRows)
{
    void *service = newService();
    // Preparing only sets the sample as the source of the file; the fetch that follows loads it,
    // so the two must stay in this order.
    facade.chartsWorkspaceFormPrepareSampleFileSource(service);
    ASSERT_TRUE(facade.designFormFetch(service)) << (errors().empty() ? "" : errors().back());
    EXPECT_TRUE(facade.designFormIsUsingExternalFileSource(service));
    const qint32 count = facade.chartsWorkspaceFormObtainNumberOfDataSources(service, true);
    ASSERT_EQ(count, 3);
    for (qint32 i = 0; i < count; ++i) {
        void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, i, false);
        SCOPED_TRACE(facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource).toStdString());
        EXPECT_EQ(facade.chartsWorkspaceFormObtainSourceServerOwnership(
                      service, dataSource, facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0)),
                  ChartsDataSourceServerOwnershipCurrentProject);
        void *dataset = refreshed(service, dataSource);
        ASSERT_NE(dataset, nullptr);
        EXPECT_GT(rows(dataset).size(), 5u);
        EXPECT_GT(facade.chartsWorkspaceFormObtainDataSourceLastUpdateTime(service, dataSource), 0);
        for (const std::string &name : columns(dataset)) {
            // Every custom field computes for some row.
            const std::vector<std::string> values = column(dataset, name);
            // One value other than NULL is enough, because single rows may rightly lack a value. A
            // column of nothing but NULL fails, and its name is reported.
            EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](const std::string &v) { return v != "<null>"; }))
                << name;
        }
    }
    EXPECT_TRUE(errors().empty());
}

// Builds a filter, a sort and a projection as stored objects, saves them and checks the rows. The
// value of the filter has to reach the database as data and not as part of the statement.
TEST_F(ChartsDataSourceTest, SavedFiltersSortsAndProjectionsShapeTheRowsWithValuesBound)
{
    void *service = newService();
    void *dataSource = queryDataSource(service, QStringLiteral("Customers"),
                                       QStringLiteral("SELECT customer_id, company_name, country FROM customers"));
    constexpr qint32 DataSourceFilters = 3, DataSourceSorts = 4, DataSourceProjections = 5;
    // The three lists are objects that keep their entries in property 0, so one helper serves them
    // all. New entries go in at position 0.
    auto insert = [&](void *list, TCMObjectType type) {
        void *accessor = facade.beginReadWriteAccess(list);
        void *item = kor::objectInsertNewObject(facade.FCCHandle, accessor, 0, type, 0);
        facade.endAccess(accessor);
        return item;
    };
    void *filter = insert(readObject(dataSource, DataSourceFilters), Filter);
    ASSERT_NE(filter, nullptr);
    writeString(filter, FilterPropertyFieldName, "Q.country");
    writeInt(filter, FilterPropertyCriteria, FilterCriteriaIs);
    writeInt(filter, FilterPropertyValueType, fvtString);
    writeBool(filter, FilterPropertyEnable, true);
    // A value that would change the statement if it were pasted into it.
    writeString(filter, FilterPropertyValue1, "Germany' OR '1'='1");
    void *sort = insert(readObject(dataSource, DataSourceSorts), Sort);
    writeString(sort, SortPropertyFieldName, "Q.company_name");
    writeInt(sort, SortPropertySortType, cstDescending);
    writeBool(sort, SortPropertyEnable, true);
    void *projection = insert(readObject(dataSource, DataSourceProjections), Projection);
    writeString(projection, ProjectionPropertyFieldName, "Q.company_name");
    writeBool(projection, ProjectionPropertyEnable, true);
    // Editing the objects is enough to make changes pending; nothing has been saved or applied
    // yet.
    EXPECT_TRUE(facade.chartsWorkspaceFormHasPendingChangesToApply(service, dataSource));

    // Runs save and waits until the data source has posted the given number of ends. If the last
    // one carries no dataset, a marker row is returned, so that a failed run is not mistaken for
    // an empty result, which the first check expects.
    auto lastRowsAfter = [&](int ends, const std::function<void()> &save) {
        forgetPosts();
        save();
        EXPECT_TRUE(waitFor([&](const std::vector<Posted> &all) {
            return std::count_if(all.begin(), all.end(), [&](const Posted &p) {
                       return p.name == "ChartsDataSourceEndOperation" && p.subject == dataSource;
                   }) == ends;
        }));
        void *last = nullptr;
        for (const Posted &post : posts()) {
            if (post.name == "ChartsDataSourceEndOperation")
                last = infoAt<void *>(post, 0);
        }
        return last ? rows(last) : Rows{{"<failed>"}};
    };
    // The first two calls save and only the last one also applies, so the three changes share a
    // single run. No country is equal to the whole text with its quotes, so no row is expected. If
    // the text became part of the statement, its OR would let rows through.
    EXPECT_EQ(lastRowsAfter(1,
                            [&] {
                                facade.chartsWorkspaceFormDataSourceSaveFilters(service, dataSource);
                                facade.chartsWorkspaceFormDataSourceSaveSorts(service, dataSource);
                                saveAndApply(service, dataSource,
                                             &TCCZelmora::chartsWorkspaceFormDataSourceSaveProjections);
                            }),
              Rows{});
    EXPECT_FALSE(facade.chartsWorkspaceFormHasPendingChangesToApply(service, dataSource));

    // Only the value changes; sort and projection are still in force from before. That is why the
    // expected rows hold one column, in descending order, and are compared without sorting.
    writeString(filter, FilterPropertyValue1, "Germany");
    const Rows expected = handRows("SELECT company_name FROM customers WHERE country = 'Germany' "
                                   "ORDER BY company_name DESC");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(lastRowsAfter(1, [&] { saveAndApply(service, dataSource, &TCCZelmora::chartsWorkspaceFormDataSourceSaveFilters); }),
              expected);
}

// A copy of a data source whose filter edit waits shows the rows the
// original shows, and its edit waits too: Discard gives it the original's
// applied filter back, and Apply reads its edited filter.
TEST_F(ChartsDataSourceTest, ACopyOfADataSourceWithAWaitingEditShowsTheAppliedRowsAndWaitsToo)
{
    // all and german are the two results the test goes back and forth between: the applied filter
    // shows german, the unticked one shows all.
    const auto [service, dataSource, all, german] = customersByCountry();
    constexpr qint32 DataSourceFilters = 3;
    void *filter = appendCondition(readObject(dataSource, DataSourceFilters), "Q.country", FilterCriteriaEqual, "Germany");
    ASSERT_NE(filter, nullptr);
    forgetPosts();
    saveAndApply(service, dataSource, &TCCZelmora::chartsWorkspaceFormDataSourceSaveFilters);
    // The filter must have been applied by a finished run before it is edited, since that applied
    // state is what the copy is later expected to show.
    ASSERT_NE(lastRunOnceQuiet(dataSource), nullptr);
    // Unticked: the edit waits.
    writeBool(filter, FilterPropertyEnable, false);
    // Saved but not applied. The data source now has two states, the edited one without the filter
    // and the applied one with it, and the copy has to take over both.
    facade.chartsWorkspaceFormDataSourceSaveFilters(service, dataSource);
    ASSERT_TRUE(facade.chartsWorkspaceFormHasPendingChangesToApply(service, dataSource));

    facade.chartsWorkspaceFormDuplicateChartsObjects(service, {dataSource});
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, true), 2);
    // The duplicate is placed after the original, so it is found at index 1. The check that the
    // handles differ guards against getting the original back.
    void *copy = facade.chartsWorkspaceFormObtainDataSource(service, 1, true);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, dataSource);
    EXPECT_TRUE(facade.chartsWorkspaceFormHasPendingChangesToApply(service, copy));
    void *shown = refreshed(service, copy);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(rows(shown), german) << "the copy reads the filter as applied";

    // Discarded, the copy's condition is ticked again.
    ASSERT_TRUE(facade.chartsWorkspaceFormDiscardPendingChanges(service, copy));
    EXPECT_FALSE(facade.chartsWorkspaceFormHasPendingChangesToApply(service, copy));
    // Read only after discarding and from the copy's own filters, so the condition edited below
    // belongs to the copy and not to the original.
    const std::vector<void *> conditions = list(readObject(copy, DataSourceFilters), FiltersPropertyFilters);
    ASSERT_EQ(conditions.size(), 1u);
    void *reader = facade.beginReadAccess(conditions.front());
    EXPECT_NE(kor::objectReadBool(reader, FilterPropertyEnable, -1), 0) << "ticked as applied";
    facade.endAccess(reader);

    // Unticked again and applied: the copy shows every row.
    writeBool(conditions.front(), FilterPropertyEnable, false);
    forgetPosts();
    // The same edit as on the original, but applied this time. Applying it to the copy must not
    // apply or drop the original's edit, which the last check looks at.
    saveAndApply(service, copy, &TCCZelmora::chartsWorkspaceFormDataSourceSaveFilters);
    shown = lastRunOnceQuiet(copy);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(rows(shown), all);
    EXPECT_TRUE(facade.chartsWorkspaceFormHasPendingChangesToApply(service, dataSource)) << "the original's edit waits";
}

// A condition that still lacks its field or a value is left out of the read instead of failing it.
// One condition is edited from case to case, as a user would while filling it in.
TEST_F(ChartsDataSourceTest, AnAppliedFilterConditionWithoutItsValueLeavesTheRowsWhole)
{
    const auto [service, dataSource, all, german] = customersByCountry();
    constexpr qint32 DataSourceFilters = 3;
    const Rows noCountry = handRows("SELECT company_name, country FROM customers WHERE country IS NULL");
    void *filters = readObject(dataSource, DataSourceFilters);
    void *accessor = facade.beginReadWriteAccess(filters);
    // Added once and reused. The cases rewrite its field, criteria and both values, so nothing is
    // carried over from the case before.
    void *filter = kor::objectInsertNewObject(facade.FCCHandle, accessor, 0, Filter, 0);
    facade.endAccess(accessor);
    ASSERT_NE(filter, nullptr);
    writeInt(filter, FilterPropertyValueType, fvtString);
    writeBool(filter, FilterPropertyEnable, true);
    struct Case {
        const char *what;
        const char *field;
        qint32 criteria;
        const char *value1, *value2;
        // Points to one of the three expected results above, which outlive the table of cases.
        const Rows *rows;
    };
    // A list of only a comma and blanks counts as empty, and a range needs both ends. The complete
    // condition sits between incomplete ones, so the case after it also shows that the former
    // filter is really gone. Is-null needs no value and must filter although both are empty.
    const Case cases[] = {
        {"just added, no value", "Q.country", FilterCriteriaEqual, "", "", &all},
        {"no field yet", "", FilterCriteriaEqual, "Germany", "", &all},
        {"a range with one end", "Q.country", FilterCriteriaBetween, "A", "", &all},
        {"an empty list", "Q.country", FilterCriteriaInList, " , ", "", &all},
        {"whole", "Q.country", FilterCriteriaEqual, "Germany", "", &german},
        {"its value taken away again", "Q.country", FilterCriteriaContains, "", "", &all},
        {"no value needed", "Q.country", FilterCriteriaIsNull, "", "", &noCountry},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeString(filter, FilterPropertyFieldName, c.field);
        writeInt(filter, FilterPropertyCriteria, c.criteria);
        writeString(filter, FilterPropertyValue1, c.value1);
        writeString(filter, FilterPropertyValue2, c.value2);
        forgetPosts();
        saveAndApply(service, dataSource, &TCCZelmora::chartsWorkspaceFormDataSourceSaveFilters);
        std::ptrdiff_t runs = 0;
        void *last = lastRunOnceQuiet(dataSource, &runs);
        // Applying must start exactly one run, also when the condition is left out and the rows
        // stay the same.
        EXPECT_EQ(runs, 1);
        ASSERT_NE(last, nullptr) << "the condition waiting for its value does not fail the run";
        EXPECT_EQ(rows(last), *c.rows);
    }
    EXPECT_TRUE(errors().empty());
}

// A connection that a data source keeps in the workspace serves a second
// data source too: linked, it becomes the second one's own copy, which reads
// the same database and stays when the first data source goes.
TEST_F(ChartsDataSourceTest, AWorkspacesOwnConnectionCanBeLinkedToAnotherDataSource)
{
    void *service = newService();
    void *server = workspaceSqliteConnection(service, samplePath().toStdString());
    ASSERT_NE(server, nullptr);
    void *first = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(
        facade.chartsWorkspaceFormAddDataSourceWithImportServer(service, QStringLiteral("First"), server, first, diagram));
    const std::string name = objectName(server);

    // Checks that the connections of a data source are owned by the workspace and returns their
    // names. Comparing the result with a list of one name also proves that there is no second
    // connection.
    const auto ownOnly = [&](void *dataSource) {
        std::vector<std::string> names;
        for (quint32 i = 0; i < facade.chartsWorkspaceFormObtainNumberOfSourceServers(service, dataSource); ++i) {
            void *source = facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, qint32(i));
            EXPECT_EQ(facade.chartsWorkspaceFormObtainSourceServerOwnership(service, dataSource, source),
                      ChartsDataSourceServerOwnershipWorkspace);
            names.push_back(objectName(source));
        }
        return names;
    };
    // As a new data source, and added to an existing one; twice is once.
    void *second = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Second"), {server},
                                                                      second, diagram));
    void *third = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Third"), {}, third,
                                                                      diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddLinkServersToDataSource(service, third, {server}));
    // Linking the same connection again reports success but must not add a second copy, which the
    // list of names below would show.
    ASSERT_TRUE(facade.chartsWorkspaceFormAddLinkServersToDataSource(service, third, {server}));
    for (void *dataSource : {second, third}) {
        EXPECT_EQ(ownOnly(dataSource), std::vector<std::string>{name});
        void *copy = facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0);
        EXPECT_NE(copy, server) << "a copy of its own";
    }

    void *copy = facade.chartsWorkspaceFormObtainSourceServer(service, second, 0);
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, second, copy, QStringLiteral("Q"),
                                                               QStringLiteral("SELECT customer_id FROM customers")));
    // The first data source holds the connection that was linked from. If the second one only
    // referred to it, the read after this would have nothing to read through.
    ASSERT_TRUE(facade.chartsWorkspaceFormDeleteDataSources(service, {first}));
    void *dataset = refreshed(service, second);
    ASSERT_NE(dataset, nullptr) << errorsText();
    EXPECT_EQ(rows(dataset), handRows("SELECT customer_id FROM customers"));
}

// A data source on a system that has no client library here is made, and
// reading it fails with a message that names the system.
TEST_F(ChartsDataSourceTest, ADataSourceOnASystemWithoutAClientHereFailsWithAMessage)
{
    const struct {
        TCCConnType type;
        const char *system;
    } cases[] = {{ccORA, "Oracle"}, {ccMSSQL, "SQL Server"}, {ccSNOWFLAKE, "Snowflake"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.system);
        // The system is offered for new connections even so. The missing client only shows when
        // the connection is opened, which is why the steps up to there must succeed.
        EXPECT_TRUE(facade.connectionIsSupported(c.type, 0, AppFeatureConnUseCaseNewBIConnection));
        void *service = newService();
        void *server = nullptr;
        facade.chartsWorkspaceFormPrepareImportServer(service, c.type, 0, server);
        ASSERT_NE(server, nullptr);
        writeString(server, 0, c.system); // its name
        ASSERT_TRUE(facade.chartsWorkspaceFormValidateAndAssignImportServerUUID(service, nullptr, server))
            << errorsText();
        void *dataSource = nullptr;
        void *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportServer(service, QString::fromLatin1(c.system),
                                                                           server, dataSource, diagram));
        // Cleared just before opening, so that the message checked below comes from this attempt
        // and not from the preparation.
        forgetErrors();
        EXPECT_FALSE(facade.chartsWorkspaceFormOpenServer(service, dataSource, server, false));
        EXPECT_NE(errorsText().find(c.system), std::string::npos) << errorsText();
    }
}

// Encrypts the sample database, stores the password in the settings of its connection and expects
// the same rows as before. Without a cipher library the test is skipped, unless the environment
// demands one.
TEST_F(ChartsDataSourceTest, ADataSourceOverAnEncryptedDatabaseReadsItWithTheConnectionsPassword)
{
    const char *const sql = "SELECT order_id, customer_id FROM orders ORDER BY order_id";
    // Read before the database is encrypted, so the expected rows do not depend on the password
    // handling under test.
    const Rows expected = handRows(sql);
    ASSERT_FALSE(expected.empty());
    forgetErrors();
    if (!facade.encryptDatabase(sampleServer(), QStringLiteral("pw"))) {
        // Only a library that could not be loaded is a reason to skip. Any other error fails the
        // test, and so does a missing library where one is required.
        const bool noLibrary = errorsText().find("could not be loaded") != std::string::npos;
        if (!noLibrary || kordrivers_test::cipherLibraryRequired())
            FAIL() << errorsText();
        GTEST_SKIP() << "skipped: no cipher library";
    }
    constexpr qint32 SqliteEncryptPassword = 28;
    // Encrypting is given the password directly, so the connection does not know it yet. It is
    // written into the settings before the data source is made, because that reads through this
    // connection.
    writeString(readObject(sampleServer(), ServerSettings), SqliteEncryptPassword, "pw");

    void *service = newService();
    void *dataSource = queryDataSource(service, QStringLiteral("Ordered"), QString::fromLatin1(sql));
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormDataSourcePreviewUpdateUseLimit(service, dataSource, false, 1000));
    ASSERT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
    void *last = nullptr;
    for (const Posted &post : posts()) {
        if (post.name == "ChartsDataSourceEndOperation")
            last = infoAt<void *>(post, 0);
    }
    EXPECT_EQ(rows(last), expected) << errorsText();
}

// The databases attached to a connection's file are read by its data
// sources as the connection's own tree lists them.
TEST_F(ChartsDataSourceTest, ADataSourceReadsATableOfADatabaseAttachedToTheConnection)
{
    const std::string otherPath = documents.filePath(QStringLiteral("attached.db")).toStdString();
    // Opening for writing creates the file, and the temporary object closes it again at the end of
    // the statement. SQLite takes an empty file as a database without tables.
    QFile(QString::fromStdString(otherPath)).open(QIODevice::WriteOnly); // a new, empty database
    // The statements end in a SELECT so that the call yields a result set, which tells whether it
    // worked. That result set has to be freed afterwards.
    void *made = fixtures().openSqliteQuery(otherPath.c_str(),
                                            "CREATE TABLE kept (v INTEGER); INSERT INTO kept VALUES (5), (8); SELECT 1",
                                            nullptr);
    ASSERT_NE(made, nullptr);
    fixtures().freeResultSet(made);
    // As the connection editor's Attached Databases page keeps it.
    constexpr qint32 SqliteAttachedDbList = 31, AttachedName = 0, AttachedPath = 1;
    void *accessor = facade.beginReadWriteAccess(readObject(sampleServer(), ServerSettings));
    // The entry goes into the attached list of the sample connection's settings, which is where
    // the data source is expected to look for it. It must be complete before the data source is
    // made.
    void *entry = kor::objectInsertNewObject(facade.FCCHandle, accessor, SqliteAttachedDbList,
                                             ServerSettingsAttachedDbEntry, 0);
    facade.endAccess(accessor);
    ASSERT_NE(entry, nullptr);
    // The name given here is the schema name in SQL, so the table is reached as extra.kept in the
    // query below.
    writeString(entry, AttachedName, "extra");
    writeString(entry, AttachedPath, otherPath);
    forgetErrors();

    void *service = newService();
    void *dataSource =
        queryDataSource(service, QStringLiteral("Attached"), QStringLiteral("SELECT v FROM extra.kept ORDER BY v"));
    ASSERT_NE(dataSource, nullptr) << errorsText();
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormDataSourcePreviewUpdateUseLimit(service, dataSource, false, 1000));
    ASSERT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
    void *last = nullptr;
    for (const Posted &post : posts())
        if (post.name == "ChartsDataSourceEndOperation")
            last = infoAt<void *>(post, 0);
    // The query sorts by v, so 5 comes before 8 and the rows can be compared in order.
    EXPECT_EQ(rows(last), (Rows{{"5"}, {"8"}})) << errorsText();
}
