// A filter built in the editor and applied gives the rows of the
// equivalent hand-written query on an SQLite table.
#include "FilterTestSupport.h"

#include <sqlite3.h>

namespace filtertest {
namespace {

// Each test gets a fresh table in memory and an editor frame working on the list behind core.
// Applying the frame calls back into the fixture, which turns core into a condition and its
// parameters; ids then runs these, or a hand-written condition, against the table.
class SqliteFilterTest : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL, note TEXT,"
             " born TEXT)");
        // The rows are chosen to catch near misses. "5000 off" would match "0% o" if the percent
        // sign acted as a wildcard, and 'ann' differs from 'Ann' only in case. Rows 3 and 4 hold
        // the NULLs, while the note of row 6 is empty but not NULL. Rows 5 and 6 are both born
        // today, one without and one with a time.
        exec("INSERT INTO people VALUES"
             " (1, 'Ann', 1000, 2.5, '50% off', '2020-03-01'),"
             " (2, 'O''Brien', 2000, 4.0, 'plain', '2019-12-31'),"
             " (3, 'Bob', 1500, NULL, NULL, '2020-12-31'),"
             " (4, 'Zoë', NULL, 1.25, '_x marks', NULL),"
             " (5, 'ann', 12000, 9.75, '5000 off', date('now', 'localtime')),"
             " (6, 'Cy', 10, 3.5, '', datetime('now', 'localtime'))");
        frame = new TFilterNestedListFrame(&host);
        frame->resize(600, 300);
        core = NewList(Filters);
        frame->PrepareShow(core);
        // Runs when the frame applies its filter. whereOk starts as false, so a test that checks
        // it also fails when this was never called.
        frame->SetOnApply([this](bool) {
            QString error;
            whereOk = facade.filtersObtainWhereClause(core, ccSQLITE, where, parameters, error);
            EXPECT_TRUE(whereOk) << error.toStdString();
        });
    }
    void TearDown() override
    {
        sqlite3_close(db);
        FilterTest::TearDown();
    }

    // A failed ASSERT ends only this helper, not the SetUp that called it; the statement is
    // printed to show which one failed.
    void exec(const char *sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

    // An empty condition selects every row. Values are bound in order to the parameters of the
    // condition; a hand-written one has none.
    QList<qint64> ids(const QString &condition, const QVariantList &values = {})
    {
        QString sql = QStringLiteral("SELECT id FROM people");
        if (!condition.isEmpty())
            sql += QStringLiteral(" WHERE ") + condition;
        // A fixed order lets two results be compared as lists.
        sql += QStringLiteral(" ORDER BY id");
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            // ASSERT cannot be used in a function that returns a value. The failure is recorded
            // here, so two statements that both fail, and so give equal empty lists, do not pass.
            ADD_FAILURE() << sqlite3_errmsg(db) << " in " << text.constData();
            return {};
        }
        // SQLite counts parameters from 1, hence i + 1.
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &value = values[i];
            // The type matters, because SQLite compares numbers and text differently. A type
            // without a case of its own is bound as NULL, and comparing with NULL matches no row.
            switch (value.typeId()) {
            case QMetaType::LongLong: sqlite3_bind_int64(statement, i + 1, value.toLongLong()); break;
            case QMetaType::Double: sqlite3_bind_double(statement, i + 1, value.toDouble()); break;
            case QMetaType::QString: {
                const QByteArray bytes = value.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text at once. That is needed because
                // bytes is gone before the statement is stepped.
                sqlite3_bind_text(statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: sqlite3_bind_null(statement, i + 1); break;
            }
        }
        QList<qint64> found;
        while (sqlite3_step(statement) == SQLITE_ROW)
            found.append(sqlite3_column_int64(statement, 0));
        // sqlite3_close refuses to close while a statement is still open, so each one is finalized
        // before TearDown.
        sqlite3_finalize(statement);
        return found;
    }

    QWidget host;
    TFilterNestedListFrame *frame = nullptr;
    void *core = nullptr;
    sqlite3 *db = nullptr;
    bool whereOk = false;
    QString where;
    QVariantList parameters;
};

TFilterItem *Item(const QString &field, TCMDatasetFieldType type, qint32 criteria, const QString &value1,
                  const QString &value2 = {}, TCMFilterOperator op = foAnd, bool negate = false, bool enable = true)
{
    // Every value goes in as text, numbers and dates too, the way a user types them. The caller
    // has to delete the item.
    auto *item = new TFilterItem(field, type, criteria, value1, fvtString);
    item->Value2 = value2;
    item->FilterOperator = op;
    item->Negate = negate;
    item->Enable = enable;
    return item;
}

TFilterItem *GroupItem(QList<TFilterItem *> children, TCMFilterOperator op = foAnd, bool negate = false)
{
    auto *group = new TFilterItem(FilterCriteria::Group, QString());
    group->FieldType = DatasetFieldTypeDefault;
    group->ChildItems = std::move(children);
    group->FilterOperator = op;
    group->Negate = negate;
    return group;
}

struct SqliteCase {
    const char *name;
    // A function, not a list, so the items are created when the test runs and not while the table
    // is being registered. The test deletes them after use.
    std::function<QList<TFilterItem *>()> items; // as the user entered them (display form)
    const char *handWritten;
};

class SqliteCases : public SqliteFilterTest, public ::testing::WithParamInterface<SqliteCase> {};

TEST_P(SqliteCases, GiveTheRowsOfTheHandWrittenQuery)
{
    // With separators on, "1,500" is read as 1500, which the cases with typed numbers depend on.
    SetNumberTextOptions({false, true}); // thousands separators shown
    for (TFilterItem *item : GetParam().items()) {
        // The item is deleted right after this call, so the frame must not hold on to the pointer.
        frame->AddFilterItem(item);
        delete item;
    }
    frame->Apply(true);
    ASSERT_TRUE(whereOk);
    // No typed value ever reaches the statement's text.
    EXPECT_FALSE(where.contains(QStringLiteral("Brien")));
    // Looking for 1000 without its comma also catches the "1,000" of ListOfNumbers after its
    // separator has been removed.
    EXPECT_FALSE(where.contains(QStringLiteral("1000")));
    const QList<qint64> expected = ids(QString::fromUtf8(GetParam().handWritten));
    EXPECT_EQ(ids(where, parameters), expected) << where.toStdString();
}

// Bounds are hit exactly where possible: "qty > 1500" leaves out row 3 with 1500 and gives rows 2
// and 5, and "price * 2 > 5" leaves out row 1, where 2.5 gives just 5.
INSTANTIATE_TEST_SUITE_P(
    Table, SqliteCases,
    ::testing::Values(
        SqliteCase{"ThousandsSeparators",
                   [] { return QList<TFilterItem *>{Item("qty", DatasetFieldTypeInt, 5, "1,500")}; }, "qty > 1500"},
        SqliteCase{"ListOfNumbers",
                   [] { return QList<TFilterItem *>{Item("qty", DatasetFieldTypeInt, 24, "'1,000', '12,000'")}; },
                   "qty IN (1000, 12000)"},
        SqliteCase{"QuoteInText",
                   [] { return QList<TFilterItem *>{Item("name", DatasetFieldTypeString, 7, "O'Brien")}; },
                   "name = 'O''Brien'"},
        SqliteCase{"PercentIsLiteral",
                   [] { return QList<TFilterItem *>{Item("note", DatasetFieldTypeString, 8, "0% o")}; },
                   "instr(note, '0% o') > 0"},
        SqliteCase{"UnderscoreIsLiteral",
                   [] { return QList<TFilterItem *>{Item("note", DatasetFieldTypeString, 11, "_x")}; },
                   "substr(note, 1, 2) = '_x'"},
        SqliteCase{"DateRange",
                   [] {
                       // Both ends belong to the range: row 3, born on 2020-12-31, is in, and row
                       // 2, born on 2019-12-31, is out.
                       return QList<TFilterItem *>{
                           Item("born", DatasetFieldTypeDate, 19, "2020-01-01", "2020-12-31")};
                   },
                   "born BETWEEN '2020-01-01' AND '2020-12-31'"},
        SqliteCase{"Today",
                   [] {
                       // The value stays empty, and the dynamic date takes its place. date() drops
                       // the time, so row 6 counts as today along with row 5.
                       auto *item = Item("born", DatasetFieldTypeDate, 0, "");
                       item->DynamicDateTime = DynamicDateTimeToday;
                       item->DynamicDateTimeUnit = DynamicDateTimeUnitDay;
                       return QList<TFilterItem *>{item};
                   },
                   "date(born) = date('now', 'localtime')"},
        SqliteCase{"NullTests",
                   [] {
                       // An item's operator joins it to the one after it, so the foOr sits on the
                       // first of the two.
                       return QList<TFilterItem *>{Item("note", DatasetFieldTypeString, 15, "", "", foOr),
                                                   Item("price", DatasetFieldTypeDouble, 15, "")};
                   },
                   "note IS NULL OR price IS NULL"},
        SqliteCase{"NestedGroupsAndNegation",
                   [] {
                       // Only row 2 is left. Rows 1 and 6 fall inside the negated group, 3 has no
                       // price, and 5 costs 9.75. In row 4 the quantity is NULL, so the group and
                       // its negation are NULL too, which WHERE does not accept.
                       return QList<TFilterItem *>{
                           GroupItem({Item("name", DatasetFieldTypeString, 7, "Ann", "", foOr),
                                      GroupItem({Item("qty", DatasetFieldTypeInt, 19, "10", "1,200")})},
                                     foAnd, true),
                           Item("price", DatasetFieldTypeDouble, 3, "5.5")};
                   },
                   "NOT (name = 'Ann' OR qty BETWEEN 10 AND 1200) AND price < 5.5"},
        SqliteCase{"DisabledConditionTakesNoPart",
                   [] {
                       // The last argument disables the first item, and its operator goes with it,
                       // so the price test stands alone.
                       return QList<TFilterItem *>{Item("qty", DatasetFieldTypeInt, 5, "1,500", "", foAnd, false,
                                                        false),
                                                   Item("price", DatasetFieldTypeDouble, 6, "4")};
                   },
                   "price >= 4"},
        SqliteCase{"CustomExpression",
                   [] { return QList<TFilterItem *>{new TFilterItem(102, QStringLiteral("price * 2 > 5"))}; },
                   "price * 2 > 5"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SqliteFilterTest, AnEmptyFilterKeepsEveryRow)
{
    // No item is added here, so the test needs Apply to call back even for an untouched filter;
    // otherwise whereOk stays false.
    frame->SetAlwaysApply(true);
    frame->Apply(true);
    ASSERT_TRUE(whereOk);
    EXPECT_TRUE(where.isEmpty());
    EXPECT_EQ(ids(where, parameters).size(), 6);
}

} // namespace
} // namespace filtertest
