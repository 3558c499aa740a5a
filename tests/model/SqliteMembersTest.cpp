// The members of an SQLite table read from the sample database through the
// model: its check constraints (named ones by their names, others numbered)
// and its triggers with their timing, event and the columns of an update
// trigger, each with its information-pane lines.
#include "CMCheck.h"
#include "CMTable.h"
#include "CMTrigger.h"
#include "ModelTestSupport.h"

#include <map>

namespace {

using namespace modeltest;

// The fixture makes a table with checks and triggers in an SQLite sample schema and finds its
// wrapper in SetUp. Members then syncs one child group of that table and hands it back as a map
// from cached name to typed wrapper. The tests compare cached fields and information-pane lines
// with the SQL text that created them.
class SqliteMembersTest : public SqliteSampleTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // One column and one constraint have a comma inside their quoted names, and one check has
        // parentheses inside its own. Splitting at each comma, or ending at the first closing
        // parenthesis, would give wrong names or expressions.
        ASSERT_NO_FATAL_FAILURE(OpenSample(
            "CREATE TABLE lines (id INTEGER PRIMARY KEY, qty INTEGER CHECK (qty > 0), \"a,b\" TEXT,"
            "  price REAL CONSTRAINT \"price, positive\" CHECK (price >= (0)), CHECK (qty < 1000));"
            "CREATE TRIGGER lines_touch BEFORE UPDATE OF qty, \"a,b\" ON lines BEGIN SELECT 1; END;"
            "CREATE TRIGGER lines_gone AFTER DELETE ON lines BEGIN SELECT 1; END;"));
        const auto tables = ObtainWrappersOfHandleList(&schema->TableList());
        for (TCMBase *wrapper : *tables)
            if (wrapper->FName_Cache == QStringLiteral("lines"))
                table = dynamic_cast<TCMTable *>(wrapper);
        ASSERT_NE(table, nullptr);
    }

    // The group is synced before its list is read. A wrapper of another class than T is kept as a
    // null entry, so callers check the pointers before use.
    template <class T> std::map<QString, T *> Members(TGroupName group)
    {
        SyncObjectChildList(table, group);
        std::map<QString, T *> members;
        const auto wrappers = ObtainWrappersOfHandleList(ObtainObjectChildList(table, group));
        EXPECT_NE(wrappers, nullptr);
        // A missing list is already recorded as a failure above; the empty list only lets the
        // function end normally with an empty map.
        for (TCMBase *wrapper : wrappers ? *wrappers : QList<TCMBase *>())
            members[wrapper->FName_Cache] = dynamic_cast<T *>(wrapper);
        return members;
    }

    TCMTable *table = nullptr;
};

TEST_F(SqliteMembersTest, ChecksAreListedByNameOrNumberWithTheirExpressions)
{
    const auto checks = Members<TCMCheck_SQLITE>(gnTableCheck);
    std::map<QString, QString> expressions;
    for (const auto &[name, check] : checks) {
        ASSERT_NE(check, nullptr) << name.toStdString();
        expressions[name] = check->FExpression_Cache;
    }
    // The number is the place among all checks, named ones included: the named check is second, so
    // the last is CHECK3 and not CHECK2. The outer parentheses go, the inner ones stay: (price >=
    // (0)) is read as price >= (0).
    EXPECT_EQ(expressions, (std::map<QString, QString>{{"CHECK1", "qty > 0"},
                                                       {"price, positive", "price >= (0)"},
                                                       {"CHECK3", "qty < 1000"}}));
    EXPECT_EQ(InfoLines(*checks.at(QStringLiteral("CHECK1"))), QStringList{"Expression=qty > 0"});
}

TEST_F(SqliteMembersTest, TriggersTellTheirTimingEventAndUpdatedColumns)
{
    const auto triggers = Members<TCMTrigger_SQLITE>(gnTableTrigger);
    TCMTrigger_SQLITE *touch = triggers.at(QStringLiteral("lines_touch"));
    TCMTrigger_SQLITE *gone = triggers.at(QStringLiteral("lines_gone"));
    ASSERT_TRUE(touch && gone);
    EXPECT_EQ(InfoLines(*touch), (QStringList{"Type=Table", "Table=lines", "Fires=BEFORE", "Event=Update"}));
    EXPECT_EQ(gone->getDetailViewValue(loTriggerTableNameSQLITE), QStringLiteral("lines"));
    EXPECT_EQ(TCMTrigger_SQLITE::enumToString(TCMTrigger_SQLITE::TriggerFire_SQLITE, gone->FTriggerFire_Cache),
              QStringLiteral("AFTER"));
    TCMAccessBracket bracket(*touch, TCMAccessBracket::Read);
    ASSERT_EQ(touch->getColumnsCount(), 2);
    // The quoted name stays one column, so the count above is 2 and not 3.
    EXPECT_EQ(touch->getColumnAtIndex(1), QStringLiteral("a,b"));
    EXPECT_FALSE(touch->Columns().isEmpty());
    TCMAccessBracket other(*gone, TCMAccessBracket::Read);
    EXPECT_EQ(gone->getColumnsCount(), 0);
}

} // namespace
