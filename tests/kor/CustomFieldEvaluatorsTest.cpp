// The values of mapped, concatenated and type-changed fields computed by the
// database of the data source: the first matching rule wins, the case flag
// applies, ranges compare by the source's type, "(NULL)" and "(Null)" stand
// for NULL, unmatched values are kept, replaced or NULL; a concatenation
// binds workspace parameters; a type change that fails in a row says so for
// that row. The mapped field runs on SQLite and on the PostgreSQL test
// server (skipped without) with the same values; type changes that fail in
// some rows run on the PostgreSQL and MariaDB test servers.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"
#include "StringListTarget.h"

#include <map>

using namespace chartstest;

namespace {

// These numbers address properties of a mapped field in the write helpers and the core insert
// calls. Property 0, written as a bare literal below, takes the display name of the source field,
// such as "Q.s".
constexpr qint32 MappedRules = 1, MappedCaseSensitive = 2, MappedUseDefault = 3, MappedDefault = 4,
                 MappedDefaultIsNull = 5, MappedName = 7;
// A rule is an object of its own inside the field's rule list, with its own numbering: 5 is the
// mapped value here, but the NULL-default flag on the field. Each constant therefore goes with its
// own kind of handle.
constexpr qint32 RuleMethod = 1, RuleValues = 2, RuleIncludeLower = 3, RuleIncludeUpper = 4, RuleMapped = 5;
// The display name is property 4 here and in a concatenation but 7 in a mapped field, so the name
// constants cannot be swapped between kinds.
constexpr qint32 ChangeTypeTarget = 5, ChangeTypeName = 4;
constexpr qint32 ConcatBody = 1, ConcatName = 4;

// One mapping rule as the tests write it down. For a range, values holds the lower bound and then
// the upper one, and the two flags say whether a value equal to that bound still matches.
struct Rule {
    qint32 method;
    std::vector<std::string> values;
    bool includeLower, includeUpper;
    std::string mapped;
};

// Runs each test once per database system. The test body fills server first when the system needs
// one; linkedDataSource() then connects through connection(), and mapped() adds fields to the
// result. refreshedWith() fetches the rows once all fields are committed.
class CustomFieldEvaluatorsTest : public ChartsWorkspaceSystemTest {
protected:
    // Picks the connection for the system under test: a system without a kind uses the sample
    // database, the others use the server that the test has stored. The system's name becomes part
    // of the connection's name.
    void *connection()
    {
        const TestSystem &system = GetParam();
        if (!system.kind)
            return sampleServer();
        // A system that needs a server but has none stored gives nullptr instead of reading an
        // empty optional; linkedDataSource() turns that into a test failure.
        if (!server.has_value())
            return nullptr;
        return serverConnection(system, *server, std::string("evaluators ") + system.name, server->password);
    }
    // A new data source of the service linked to the system's connection,
    // which source answers; nullptr (and a failure) when either is missing.
    void *linkedDataSource(void *service, const QString &name, void *&source)
    {
        // The connection is handed back through source before anything can fail. Callers need it
        // again to add their query node to the same connection.
        source = connection();
        void *dataSource = nullptr;
        void *diagram = nullptr;
        // The null check comes first, so the service is not asked to link a missing connection.
        // ADD_FAILURE is used because ASSERT macros cannot return from a function with a result;
        // callers stop on the nullptr.
        if (!source ||
            !facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, name, {source}, dataSource, diagram)) {
            ADD_FAILURE() << "no data source on " << GetParam().name << errorsText();
            return nullptr;
        }
        return dataSource;
    }
    // Adds a mapped field, writes all its properties and commits it. The last two arguments decide
    // what an unmatched value becomes: nullptr with false keeps it, a text with false replaces it
    // with that text, and nullptr with true makes it NULL.
    void *mapped(void *service, void *dataSource, const char *name, const char *source,
                 const std::vector<Rule> &rules, bool caseSensitive, const char *otherwise, bool otherwiseNull)
    {
        void *field = facade.chartsWorkspaceFormAddCustomMappedField(service, dataSource, QString());
        EXPECT_NE(field, nullptr);
        writeString(field, MappedName, name);
        writeString(field, 0, source);
        writeBool(field, MappedCaseSensitive, caseSensitive);
        // A NULL default is a default too, so the flag is set for either form. With neither, it
        // stays false and unmatched values pass through.
        writeBool(field, MappedUseDefault, otherwise || otherwiseNull);
        writeBool(field, MappedDefaultIsNull, otherwiseNull);
        if (otherwise)
            writeString(field, MappedDefault, otherwise);
        // Each rule is inserted at its own index, which keeps the order of the vector. That order
        // matters because the first matching rule wins.
        for (std::size_t i = 0; i < rules.size(); ++i) {
            // The field's access covers just the insertion. The new rule is a separate handle, and
            // its values are added under a second access opened on the rule itself.
            void *accessor = facade.beginReadWriteAccess(field);
            void *rule = kor::objectInsertNewObject(facade.FCCHandle, accessor, MappedRules,
                                                    ChartsDataSourceCustomMappedFieldRule, std::int32_t(i));
            facade.endAccess(accessor);
            writeInt(rule, RuleMethod, rules[i].method);
            accessor = facade.beginReadWriteAccess(rule);
            // The position is part of the meaning for a range: {"10", "20"} must put "10" at index
            // 0 as the lower bound and "20" at index 1 as the upper one.
            for (std::size_t v = 0; v < rules[i].values.size(); ++v)
                kor::objectInsertString(accessor, RuleValues, rules[i].values[v].c_str(), std::int32_t(v));
            facade.endAccess(accessor);
            writeBool(rule, RuleIncludeLower, rules[i].includeLower);
            writeBool(rule, RuleIncludeUpper, rules[i].includeUpper);
            writeString(rule, RuleMapped, rules[i].mapped);
        }
        // The commit has to come after all the writes above, since it submits the field with its
        // rules and default as they stand now.
        EXPECT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, field)) << name << errorsText();
        return field;
    }

    // The rows of a refresh that has every field up to the one named: on a
    // server the reruns that committing each field queued may still end
    // after the quiet spell that refreshed() waits for.
    void *refreshedWith(void *service, void *dataSource, const std::string &lastField)
    {
        // Refreshes up to ten times and stops as soon as the wanted column is present. Callers
        // pass the field they committed last. If it never appears, the last rows are returned as
        // they are, and the caller's own checks on the column report it.
        void *rows = nullptr;
        for (int attempt = 0; attempt < 10; ++attempt) {
            rows = refreshed(service, dataSource);
            // Failed refreshes count as having no columns, so a null result leads to another
            // attempt rather than to reading from it.
            const std::vector<std::string> names = rows ? columns(rows) : std::vector<std::string>();
            if (std::find(names.begin(), names.end(), lastField) != names.end())
                break;
        }
        return rows;
    }

    // Stays empty on SQLite. For a server system the test must assign it before calling
    // linkedDataSource(), because connection() reads the password and address details from here.
    std::optional<kordrivers_test::TestServer> server;
};

} // namespace

TEST_P(CustomFieldEvaluatorsTest, MappingRulesGiveTheSameValuesOnEverySystem)
{
    // SQLite has no kind and needs no server, so it goes straight on. For the others the server is
    // stored in the fixture before the data source is built.
    if (GetParam().kind) {
        kordrivers_test::TestServer found;
        ZELMORA_REQUIRE_SERVER(GetParam().kind, found);
        server = found;
    }
    void *service = newService();
    void *source = nullptr;
    void *dataSource = linkedDataSource(service, QStringLiteral("Mapped"), source);
    ASSERT_NE(dataSource, nullptr);
    // The five rows have distinct values of n, so n can serve as the row's key later. The casts
    // give s a text type, also in the row where it is NULL.
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(
        service, dataSource, source, QStringLiteral("Q"),
        QStringLiteral("SELECT CAST('a' AS VARCHAR(10)) AS s, 5 AS n UNION ALL SELECT 'A', 15 "
                       "UNION ALL SELECT CAST(NULL AS VARCHAR(10)), 25 UNION ALL SELECT 'b', 100 "
                       "UNION ALL SELECT 'c', 20")))
        << errorsText();
    const qint32 single = ChartsDataSourceCustomFieldMappingMethodSingle;
    const qint32 set = ChartsDataSourceCustomFieldMappingMethodSet;
    const qint32 range = ChartsDataSourceCustomFieldMappingMethodRange;
    // Letter case ignored; NULL picked by its stand-in; others kept.
    mapped(service, dataSource, "Letters", "Q.s",
           {{single, {"a"}, true, false, "Alpha"}, {set, {"(NULL)", "b"}, true, false, "NoneOrB"}}, false, nullptr,
           false);
    // Letter case kept; the others replaced.
    mapped(service, dataSource, "Exact", "Q.s", {{single, {"a"}, true, false, "Alpha"}}, true, "Other", false);
    // Ranges compare numbers as numbers ("100" >= "20"); the first rule that
    // matches wins; the rest is NULL, and "(Null)" maps to NULL.
    mapped(service, dataSource, "Sizes", "Q.n",
           {{range, {"10", "20"}, true, false, "teen"},
            {range, {"", "20"}, true, true, "low"},
            {range, {"20", ""}, false, false, "(Null)"},
            {range, {"90", ""}, true, false, "big"}},
           true, nullptr, true);

    // "Sizes" was committed last, so its presence shows that the refresh has caught up with the
    // three fields.
    void *rows = refreshedWith(service, dataSource, "Sizes");
    ASSERT_NE(rows, nullptr) << errorsText();
    const std::vector<std::string> n = column(rows, "Q.n");
    ASSERT_EQ(n.size(), 5u);
    // Keyed by n, as UNION ALL promises no row order. In "Sizes", 20 misses the first rule's
    // excluded upper bound and falls to "low"; 25 and 100 take NULL from the third rule, so 100
    // does not reach "big". Compared as text, "100" would lie between "10" and "20" and come out
    // as "teen".
    const std::map<std::string, std::map<std::string, std::string>> expected = {
        {"Letters", {{"5", "Alpha"}, {"15", "Alpha"}, {"25", "NoneOrB"}, {"100", "NoneOrB"}, {"20", "c"}}},
        {"Exact", {{"5", "Alpha"}, {"15", "Other"}, {"25", "Other"}, {"100", "Other"}, {"20", "Other"}}},
        {"Sizes", {{"5", "low"}, {"15", "teen"}, {"25", "<null>"}, {"100", "<null>"}, {"20", "low"}}},
    };
    for (const auto &[name, byN] : expected) {
        const std::vector<std::string> values = column(rows, name);
        // The sizes must agree before the loop indexes both columns with the same row number.
        ASSERT_EQ(values.size(), n.size()) << name;
        // The expected value is found through the row's n, not its position. A value of n that the
        // table does not list makes at() throw, which fails the test.
        for (std::size_t row = 0; row < n.size(); ++row)
            EXPECT_EQ(values[row], byN.at(n[row])) << name << " where n = " << n[row];
    }
}

// The same expected table serves both systems, so a difference in how one of them compares text,
// numbers or NULL shows up as a failure in that system's run.
INSTANTIATE_TEST_SUITE_P(Systems, CustomFieldEvaluatorsTest, ::testing::Values(SqliteSystem, PostgreSqlSystem),
                         CustomFieldEvaluatorsTest::RunName);

// A fixture without a system parameter, for the tests below that use TEST_F and run once.
class CustomFieldRowsTest : public ChartsWorkspaceTest {};

TEST_F(CustomFieldRowsTest, ATypeChangeThatFailsInARowSaysWhyForThatRowOnly)
{
    void *service = newService();
    // The three rows cover the three outcomes: a text that converts, one that does not, and a
    // NULL. The NULL has nothing to convert and must not be reported as an error.
    void *dataSource = queryDataSource(
        service, QStringLiteral("Dates"),
        QStringLiteral("SELECT 1 AS k, '2024-01-05' AS d UNION ALL SELECT 2, 'soon' UNION ALL SELECT 3, NULL"));
    void *field = facade.chartsWorkspaceFormAddCustomChangeTypeField(service, dataSource, QString());
    ASSERT_NE(field, nullptr);
    writeString(field, ChangeTypeName, "Day");
    writeString(field, 0, "Q.d");
    writeInt(field, ChangeTypeTarget, ChartsFieldTypeDate);
    // The preview shows a sample of the source beside the converted value.
    facade.chartsWorkspaceFormVerifyCustomField(service, dataSource, field);
    // The field has been verified but not yet committed. Its previews are read from the list at
    // property 8 under a read access of their own.
    void *accessor = facade.beginReadAccess(field);
    const std::int32_t previews = kor::objectReadListCount(accessor, 8);
    facade.endAccess(accessor);
    EXPECT_EQ(previews, 2);
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, field)) << errorsText();
    QString uuid;
    // The error lookup below takes the field's identifier, not its name, so the field list is
    // searched for "Day". The lambda returns the list by value, and the range-based loop keeps
    // that temporary alive until it ends.
    for (void *candidate : [&] {
             QList<void *> all;
             facade.chartsWorkspaceFormFetchDataSourceFields(service, dataSource, ChartsFieldSortTypeDefault, all);
             return all;
         }())
        if (facade.chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, candidate) ==
            QStringLiteral("Day"))
            uuid = facade.chartsWorkspaceFormObtainChartFieldIdentifier(service, dataSource, candidate);
    // An empty identifier means that no field called "Day" was found, and the error checks below
    // would have nothing to ask about.
    ASSERT_FALSE(uuid.isEmpty());

    void *rows = refreshed(service, dataSource);
    ASSERT_NE(rows, nullptr);
    const std::vector<std::string> keys = column(rows, "Q.k");
    ASSERT_EQ(keys.size(), 3u);
    // Rows are told apart by k rather than by position. Only k = 2, the text "soon", may report an
    // error; k = 1 converted and k = 3 was NULL already.
    for (std::size_t row = 0; row < keys.size(); ++row) {
        QString error;
        const bool failed = facade.chartsWorkspaceFormObtainCustomFieldErrorAtRow(rows, uuid, qint64(row), error);
        EXPECT_EQ(failed, keys[row] == "2") << "row with k = " << keys[row];
        // The message quotes the source text and names the target type. No data format was set on
        // this field, so none is mentioned, unlike in the format test further down.
        if (keys[row] == "2")
            EXPECT_EQ(error, QStringLiteral("\"soon\" cannot be converted to Date."));
    }
    QString none;
    // An unknown field identifier and a missing row set both answer "no error" instead of failing,
    // even for a row index that does exist in this result.
    EXPECT_FALSE(facade.chartsWorkspaceFormObtainCustomFieldErrorAtRow(rows, QStringLiteral("no such field"), 1, none));
    EXPECT_FALSE(facade.chartsWorkspaceFormObtainCustomFieldErrorAtRow(nullptr, uuid, 1, none));
}

// Shows that a parameter's value reaches the database as data. The value contains a quote and the
// SQL concatenation operator, so splicing it into the statement would change the result.
TEST_F(CustomFieldRowsTest, AConcatenationBindsAParameterAndKeepsAnUnknownPlaceholderAsText)
{
    void *service = newService();
    void *copy = facade.chartsWorkspaceFormAddParameter(service);
    ASSERT_NE(copy, nullptr);
    // Property 0 is the parameter's name, which the body below refers to as {{Sep}}, and property
    // 3 is its value.
    writeString(copy, 0, "Sep");
    // Pasted between quotes, this value would close the literal and leave 'x' as a second operand,
    // giving "axb{{Nobody}}". Bound as a parameter, it comes out character for character.
    writeString(copy, 3, "' || 'x");
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateParameter(service, copy, nullptr, false)) << errorsText();
    void *dataSource = queryDataSource(service, QStringLiteral("Words"), QStringLiteral("SELECT 'a' AS s, 'b' AS t"));
    void *field = facade.chartsWorkspaceFormAddCustomConcatField(service, dataSource, QString(), nullptr);
    writeString(field, ConcatName, "Joined");
    // Square brackets take a field and double braces take a parameter. No parameter is called
    // Nobody, so that placeholder has to survive as plain text.
    writeString(field, ConcatBody, "[Q.s]{{Sep}}[Q.t]{{Nobody}}");
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, field)) << errorsText();
    void *rows = refreshed(service, dataSource);
    ASSERT_NE(rows, nullptr);
    // The parts in order are "a" from s, the parameter's value, "b" from t and the untouched
    // placeholder.
    EXPECT_EQ(column(rows, "Joined"), (std::vector<std::string>{"a' || 'xb{{Nobody}}"}));
}

TEST_F(CustomFieldRowsTest, TheTargetTypesOfATypeChangeAreOffered)
{
    StringObjectList items;
    ASSERT_TRUE(facade.obtainMiscList(nullptr, TCMMiscInfo(643), nullptr, true, true, &items));
    std::vector<qintptr> values;
    // Each item's object pointer carries a field type number, not an address, so it is cast back
    // to an integer and must not be dereferenced.
    for (qsizetype i = 0; i < items.Count(); ++i)
        values.push_back(reinterpret_cast<qintptr>(items.Objects(i)));
    // Vectors compare element by element, so this fixes the order of the offered types as well as
    // the set. Offering another target type means extending this list.
    EXPECT_EQ(values, (std::vector<qintptr>{ChartsFieldTypeString, ChartsFieldTypeInt64, ChartsFieldTypeDouble,
                                             ChartsFieldTypeDate, ChartsFieldTypeTime, ChartsFieldTypeDateTime}));
    // For these two lists the test asks just for a successful answer with at least one entry;
    // their contents are not compared.
    for (const TCMMiscInfo list : {TCMMiscInfo(624), TCMMiscInfo(625)}) {
        StringObjectList orders;
        EXPECT_TRUE(facade.obtainMiscList(nullptr, list, nullptr, true, true, &orders));
        EXPECT_GT(orders.Count(), 0) << list;
    }
}

namespace {

// A derived class makes a separate suite, because an instantiation applies to every TEST_P of its
// suite. This one can thus run on another set of systems than the mapping test while sharing its
// helpers.
class TypeChangeOnServerTest : public CustomFieldEvaluatorsTest {};

} // namespace

// A server fails a whole statement on a value it cannot convert (or makes a
// number of it); a type change gives NULL in that row instead, says why for
// that row alone, and keeps the other rows' values.
TEST_P(TypeChangeOnServerTest, AValueThatDoesNotConvertIsNullInItsRowOnly)
{
    // There is no branch for SQLite here, since the suite is instantiated for the two servers
    // alone.
    kordrivers_test::TestServer found;
    ZELMORA_REQUIRE_SERVER(GetParam().kind, found);
    server = found;
    void *service = newService();
    void *source = nullptr;
    void *dataSource = linkedDataSource(service, QStringLiteral("Typed"), source);
    ASSERT_NE(dataSource, nullptr);
    struct Case {
        const char *text;
        qint32 type;
        const char *expected; // nullptr: NULL with the row's error
    };
    // The cases sit on the edges of each type. 2024 is a leap year and 2023 is not, so 29 February
    // splits them. "-7.9" becomes "-7", cut toward zero rather than rounded to -8. The number with
    // twenty digits exceeds the 64-bit maximum of 9223372036854775807, and "4x2" must fail rather
    // than yield its leading 4.
    const Case cases[] = {
        {"2024-01-05", ChartsFieldTypeDate, "2024-01-05"},
        {"2024-02-29 08:00:00", ChartsFieldTypeDate, "2024-02-29"},
        {"2023-02-29", ChartsFieldTypeDate, nullptr},
        {"2024-13-01", ChartsFieldTypeDate, nullptr},
        {"soon", ChartsFieldTypeDate, nullptr},
        {"10:30:00", ChartsFieldTypeTime, "10:30:00"},
        {"25:00:00", ChartsFieldTypeTime, nullptr},
        {"noon", ChartsFieldTypeTime, nullptr},
        {"2024-01-05 10:30:00", ChartsFieldTypeDateTime, "2024-01-05 10:30:00"},
        {"2024-01-32 10:30:00", ChartsFieldTypeDateTime, nullptr},
        {"42", ChartsFieldTypeInt64, "42"},
        {"-7.9", ChartsFieldTypeInt64, "-7"},
        {"4x2", ChartsFieldTypeInt64, nullptr},
        {"99999999999999999999", ChartsFieldTypeInt64, nullptr},
        {"2.5", ChartsFieldTypeDouble, "2.5"},
        {"abc", ChartsFieldTypeDouble, nullptr},
    };
    // One row per case, numbered; each case's field converts only its row's
    // text, and every other row is NULL to begin with.
    QString sql;
    // Joins one SELECT per case, with the index as k, so that a row can be traced back to its
    // case. The text is placed between quotes as it is, so a new case must not contain an
    // apostrophe.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        sql += (i ? QStringLiteral(" UNION ALL ") : QString()) +
               QStringLiteral("SELECT %1 AS k, CAST('%2' AS CHAR(40)) AS t").arg(i).arg(QLatin1String(cases[i].text));
    // PostgreSQL pads CHAR(40) with blanks to its full length, whereas VARCHAR(40) holds the text
    // at its own length.
    if (GetParam().connType == ccPGSQL)
        sql.replace(QStringLiteral("CHAR(40)"), QStringLiteral("VARCHAR(40)"));
    ASSERT_TRUE(
        facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, source, QStringLiteral("Q"), sql))
        << errorsText();
    // Maps a display name such as "C3" to the field's identifier, which the error lookup needs.
    std::map<std::string, QString> uuids;
    // All fields read the same column Q.t and differ in target type. Field number i is named after
    // case i, which is what pairs it with the row where k = i.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "C" + std::to_string(i);
        void *field = facade.chartsWorkspaceFormAddCustomChangeTypeField(service, dataSource, QString());
        ASSERT_NE(field, nullptr);
        writeString(field, ChangeTypeName, name);
        writeString(field, 0, "Q.t");
        writeInt(field, ChangeTypeTarget, cases[i].type);
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, field)) << name << errorsText();
    }
    QList<void *> fields;
    facade.chartsWorkspaceFormFetchDataSourceFields(service, dataSource, ChartsFieldSortTypeDefault, fields);
    for (void *candidate : fields)
        uuids[facade.chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, candidate).toStdString()] =
            facade.chartsWorkspaceFormObtainChartFieldIdentifier(service, dataSource, candidate);

    void *rows = refreshedWith(service, dataSource, "C" + std::to_string(std::size(cases) - 1));
    ASSERT_NE(rows, nullptr) << errorsText();
    const std::vector<std::string> keys = column(rows, "Q.k");
    ASSERT_EQ(keys.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "C" + std::to_string(i);
        const std::vector<std::string> values = column(rows, name);
        ASSERT_EQ(values.size(), keys.size()) << name;
        for (std::size_t row = 0; row < keys.size(); ++row) {
            // Field "C2" is fully checked in the row with k = 2. In the remaining rows it converts
            // texts meant for other fields, where just the link between error and NULL is tested.
            const bool own = keys[row] == std::to_string(i);
            const Case &other = cases[std::stoul(keys[row])];
            QString error;
            const bool failed =
                facade.chartsWorkspaceFormObtainCustomFieldErrorAtRow(rows, uuids[name], qint64(row), error);
            if (!own) {
                // Other rows convert their own text; whether that fails is
                // that text's matter, but an error always comes with NULL.
                if (failed)
                    EXPECT_EQ(values[row], "<null>") << name << " in the row of \"" << other.text << "\"";
                continue;
            }
            const Case &c = cases[i];
            if (c.expected) {
                // Compares the beginning of the value, so a time that comes back as "10:30:00.000"
                // still matches "10:30:00".
                EXPECT_TRUE(values[row].rfind(c.expected, 0) == 0)
                    << c.text << " gave " << values[row] << ", not " << c.expected;
                EXPECT_FALSE(failed) << c.text;
            } else {
                EXPECT_EQ(values[row], "<null>") << c.text;
                EXPECT_TRUE(failed) << c.text;
                // The error must quote the text of its own row, which shows that it was not taken
                // from another failing row.
                EXPECT_TRUE(error.contains(QLatin1String(c.text))) << error.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, TypeChangeOnServerTest, ::testing::Values(PostgreSqlSystem, MariaDbSystem),
                         ChartsWorkspaceSystemTest::RunName);

namespace {

// A third suite over the same helpers, so that it can run on all three systems.
class TypeChangeFormatTest : public CustomFieldEvaluatorsTest {};

// The data format is an object held by the type-change field at property 2. The numbers below
// belong to that inner object, not to the field.
constexpr qint32 ChangeTypeDataFormat = 2;
constexpr qint32 FormatDateOrder = 0, FormatDateTimeOrder = 1, FormatDateDelimiter = 2, FormatTimeDelimiter = 3, FormatDecimalSymbol = 4,
                 FormatThousandSeparator = 5;

} // namespace

// A text source written in the user's layout converts by the field's data
// format, the same on every system; a text that does not match is NULL in
// its row, and the row's error names the format.
TEST_P(TypeChangeFormatTest, TheDataFormatReadsTheSourceText)
{
    if (GetParam().kind) {
        kordrivers_test::TestServer found;
        ZELMORA_REQUIRE_SERVER(GetParam().kind, found);
        server = found;
    }
    void *service = newService();
    void *source = nullptr;
    void *dataSource = linkedDataSource(service, QStringLiteral("Formats"), source);
    ASSERT_NE(dataSource, nullptr);
    // One text with the layout that should read it. With decimal "," and thousand ".", "1.234,5"
    // gives 1234.5; with day, month, year and ".", "5.1.2024" gives 2024-01-05, so single digits
    // are accepted. Number and time cases pass 0 as the date order.
    struct Case {
        const char *text;
        qint32 type, order;
        const char *dateDelimiter, *timeDelimiter, *decimal, *thousand;
        const char *expected;  // nullptr: NULL with the row's error
        const char *formatText; // named in that error
        // Comes last and has a default, so just the cases that put the time first need to spell it
        // out.
        qint32 dateTimeOrder = DateTimeOrderDateTime;
    } const cases[] = {
        {"31.12.2024", ChartsFieldTypeDate, DateOrderDMY, ".", "", "", "", "2024-12-31", nullptr},
        {"5.1.2024", ChartsFieldTypeDate, DateOrderDMY, ".", "", "", "", "2024-01-05", nullptr},
        {"12/31/2024", ChartsFieldTypeDate, DateOrderMDY, "/", "", "", "", "2024-12-31", nullptr},
        {"2024/12/31", ChartsFieldTypeDate, DateOrderYMD, "/", "", "", "", "2024-12-31", nullptr},
        {"2024-12-31", ChartsFieldTypeDate, DateOrderDMY, ".", "", "", "", nullptr, "dd.mm.yyyy"},
        {"31.12", ChartsFieldTypeDate, DateOrderDMY, ".", "", "", "", nullptr, "dd.mm.yyyy"},
        {"31.123.2024", ChartsFieldTypeDate, DateOrderDMY, ".", "", "", "", nullptr, "dd.mm.yyyy"},
        {"1.234,5", ChartsFieldTypeDouble, 0, "", "", ",", ".", "1234.5", nullptr},
        {"-2,25", ChartsFieldTypeDouble, 0, "", "", ",", "", "-2.25", nullptr},
        {"1.234.567", ChartsFieldTypeInt64, 0, "", "", ",", ".", "1234567", nullptr},
        {"1,5x", ChartsFieldTypeDouble, 0, "", "", ",", ".", nullptr, "1.234,5"},
        {"10.30.00", ChartsFieldTypeTime, 0, "", ".", "", "", "10:30:00", nullptr},
        {"31.12.2024 10:30", ChartsFieldTypeDateTime, DateOrderDMY, ".", ":", "", "", "2024-12-31 10:30", nullptr},
        {"5.1.2024 10.30.15", ChartsFieldTypeDateTime, DateOrderDMY, ".", ".", "", "", "2024-01-05 10:30:15",
         nullptr},
        {"10:30 12/31/2024", ChartsFieldTypeDateTime, DateOrderMDY, "/", "", "", "", "2024-12-31 10:30", nullptr,
         DateTimeOrderTimeDate},
        {"2024-12-31 10.30", ChartsFieldTypeDateTime, DateOrderYMD, "", ".", "", "", "2024-12-31 10:30", nullptr},
        {"31.12.2024", ChartsFieldTypeDateTime, DateOrderDMY, ".", ":", "", "", nullptr, "dd.mm.yyyy hh:nn"},
        {"2024-12-31 10:30", ChartsFieldTypeDateTime, DateOrderDMY, ".", ":", "", "", nullptr, "dd.mm.yyyy hh:nn"},
        {"31.12.2024 10:30 x", ChartsFieldTypeDateTime, DateOrderDMY, ".", ":", "", "", nullptr, "dd.mm.yyyy hh:nn"},
        {"31.12.2024 10:30", ChartsFieldTypeDateTime, DateOrderDMY, ".", ":", "", "", nullptr, "hh:nn dd.mm.yyyy",
         DateTimeOrderTimeDate},
    };
    QString sql;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        sql += (i ? QStringLiteral(" UNION ALL ") : QString()) +
               QStringLiteral("SELECT %1 AS k, CAST('%2' AS CHAR(40)) AS t").arg(i).arg(QLatin1String(cases[i].text));
    if (GetParam().connType == ccPGSQL)
        sql.replace(QStringLiteral("CHAR(40)"), QStringLiteral("VARCHAR(40)"));
    ASSERT_TRUE(
        facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, source, QStringLiteral("Q"), sql))
        << errorsText();
    // Each case gets its own field because the format belongs to the field: one field can read Q.t
    // in one layout.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        void *field = facade.chartsWorkspaceFormAddCustomChangeTypeField(service, dataSource, QString());
        ASSERT_NE(field, nullptr);
        writeString(field, ChangeTypeName, "C" + std::to_string(i));
        writeString(field, 0, "Q.t");
        writeInt(field, ChangeTypeTarget, c.type);
        // The format is obtained from the field rather than created, and its properties are
        // written through its own handle. All of this precedes the commit of the field.
        void *format = readObject(field, ChangeTypeDataFormat);
        ASSERT_NE(format, nullptr);
        writeInt(format, FormatDateOrder, c.order);
        writeInt(format, FormatDateTimeOrder, c.dateTimeOrder);
        writeString(format, FormatDateDelimiter, c.dateDelimiter);
        writeString(format, FormatTimeDelimiter, c.timeDelimiter);
        writeString(format, FormatDecimalSymbol, c.decimal);
        writeString(format, FormatThousandSeparator, c.thousand);
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, field)) << i << errorsText();
    }
    std::map<std::string, QString> uuids;
    QList<void *> fields;
    facade.chartsWorkspaceFormFetchDataSourceFields(service, dataSource, ChartsFieldSortTypeDefault, fields);
    for (void *candidate : fields)
        uuids[facade.chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, candidate).toStdString()] =
            facade.chartsWorkspaceFormObtainChartFieldIdentifier(service, dataSource, candidate);

    void *rows = refreshedWith(service, dataSource, "C" + std::to_string(std::size(cases) - 1));
    ASSERT_NE(rows, nullptr) << errorsText();
    const std::vector<std::string> keys = column(rows, "Q.k");
    ASSERT_EQ(keys.size(), std::size(cases));
    // Each row is checked against the one field with the same number. The other fields read this
    // text in foreign layouts, and their results are not examined here.
    for (std::size_t row = 0; row < keys.size(); ++row) {
        const std::size_t i = std::stoul(keys[row]);
        const Case &c = cases[i];
        const std::string name = "C" + std::to_string(i);
        const std::vector<std::string> values = column(rows, name);
        ASSERT_EQ(values.size(), keys.size()) << name;
        QString error;
        const bool failed = facade.chartsWorkspaceFormObtainCustomFieldErrorAtRow(rows, uuids[name], qint64(row), error);
        if (c.expected) {
            // A number may come back with trailing zeros, a time with a fraction.
            const auto number = [](const std::string &text) {
                // strtod stops at the first character it cannot use, so the whole text counts as a
                // number only if end reaches its terminator. "<null>" and "2024-12-31" both give
                // an empty optional.
                char *end = nullptr;
                const double value = std::strtod(text.c_str(), &end);
                return end && *end == '\0' && !text.empty() ? std::optional<double>(value) : std::nullopt;
            };
            // The test that the value is a number at all is needed: two empty optionals compare
            // equal, so without it "<null>" would pass for an expected date such as "2024-12-31".
            EXPECT_TRUE(values[row].rfind(c.expected, 0) == 0 ||
                        (number(values[row]) && number(values[row]) == number(c.expected)))
                << c.text << " gave " << values[row] << ", not " << c.expected;
            EXPECT_FALSE(failed) << c.text;
        } else {
            EXPECT_EQ(values[row], "<null>") << c.text;
            EXPECT_TRUE(failed) << c.text;
            // The whole message is compared, for example "1,5x" cannot be converted to Number with
            // the format 1.234,5. The choice of words covers dates, date-times and numbers, the
            // types that have failing cases in the table; a failing time case would need its own
            // word.
            EXPECT_EQ(error.toStdString(), "\"" + std::string(c.text) + "\" cannot be converted to " +
                                               (c.type == ChartsFieldTypeDate       ? "Date"
                                                : c.type == ChartsFieldTypeDateTime ? "Date Time"
                                                                                     : "Number") +
                                               " with the format " + c.formatText + ".");
        }
    }
}

// SQLite is included here, as one table of expected values has to hold for all three systems.
INSTANTIATE_TEST_SUITE_P(Systems, TypeChangeFormatTest, ::testing::Values(SqliteSystem, PostgreSqlSystem, MariaDbSystem),
                         ChartsWorkspaceSystemTest::RunName);
