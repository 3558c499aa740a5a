// Tables: which core property each system's table reads for its child
// lists (or that it makes no call), the lists made once however many
// threads ask first, and the icons and type texts by the stored
// definition's state.
#include "CMTable.h"
#include "CMTable_SNOWFLAKE.h"
#include "ModelTestSupport.h"

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace modeltest;

using CMTableTest = ModelTest;

// The property numbers the core library was asked for, in order.
std::vector<qint32> asked;

enum Child { Fields, PrimaryKey, Indexes, Triggers, ForeignKeys, Rules, Uniques, Checks, Excludes, Comment, DimRole };

struct SystemRow {
    const char *system;
    std::function<TCMTable *()> make;
    // Fields, PrimaryKey, Indexes, Triggers, ForeignKeys, Rules, Uniques,
    // Checks, Excludes, Comment, DimRole; -1: no core call at all.
    qint32 numbers[11];
};

const SystemRow systemRows[] = {
    {"MySQL", [] { return new TCMTable_MYSQL; }, {4, 10, 5, 8, 6, -1, -1, 7, -1, 17, 57}},
    {"MariaDB", [] { return new TCMTable_MARIADB; }, {4, 10, 5, 8, 6, -1, -1, 7, -1, 17, 58}},
    {"PostgreSQL", [] { return new TCMTable_PGSQL; }, {16, 17, 22, 23, 18, 24, 19, 20, 21, 9, 52}},
    {"Oracle", [] { return new TCMTable_ORA; }, {4, 5, 6, 10, 7, -1, 8, 9, -1, 14, 73}},
    {"SQL Server", [] { return new TCMTable_MSSQL; }, {4, 5, 6, 10, 7, -1, 8, 9, -1, 12, 25}},
    {"SQLite", [] { return new TCMTable_SQLITE; }, {5, 6, 7, 11, 8, -1, 9, 10, -1, -1, 19}},
    {"Dameng", [] { return new TCMTable_DAMENG; }, {4, 6, 5, 10, 7, -1, 8, 9, -1, 15, -1}},
    {"ODBC", [] { return new TCMTable_ODBC; }, {3, 4, -1, -1, 5, -1, -1, -1, -1, 6, -1}},
    {"Snowflake", [] { return new TCMTable_SNOWFLAKE; }, {4, 5, 8, -1, 6, -1, 7, -1, -1, 9, 37}},
    {"MongoDB", [] { return new TCMTable_MONGODB; }, {5, 7, 8, -1, 9, -1, -1, -1, -1, -1, 52}},
};

// Runs one child read and gives the property numbers it asked for.
std::vector<qint32> Ask(TCMTable &table, Child child)
{
    asked.clear();
    switch (child) {
    case Fields: table.getFieldsCount(); table.getFieldAtIndex(0); break;
    case PrimaryKey: table.getPrimaryKey(); break;
    case Indexes: table.getIndexesCount(); table.getIndexAtIndex(0); break;
    case Triggers: table.getTriggersCount(); table.getTriggerAtIndex(0); break;
    case ForeignKeys: table.getForeignKeysCount(); table.getForeignKeyAtIndex(0); break;
    case Rules: table.getRulesCount(); table.getRuleAtIndex(0); break;
    case Uniques: table.getUniquesCount(); table.getUniqueAtIndex(0); break;
    case Checks: table.getChecksCount(); table.getCheckAtIndex(0); break;
    case Excludes: table.getExcludesCount(); table.getExcludeAtIndex(0); break;
    case Comment: table.Comment(); table.setComment(QStringLiteral("x")); break;
    case DimRole: table.DimensionalRoleType(); break;
    }
    return asked;
}

TEST_F(CMTableTest, EachSystemReadsItsOwnPropertyOrNothing)
{
    EntrySwap count(kor::objectReadListCount, +[](void *, std::int32_t p) { asked.push_back(p); return 0; });
    EntrySwap object(kor::objectReadObject, +[](void *, std::int32_t p, std::int32_t) -> void * {
        asked.push_back(p);
        return nullptr;
    });
    EntrySwap text(kor::objectReadString, +[](void *, std::int32_t p, std::int32_t, char **t) {
        asked.push_back(p);
        *t = nullptr;
    });
    EntrySwap writeText(kor::objectWriteString,
                        +[](void *, std::int32_t p, const char *, std::int32_t) { asked.push_back(p); });
    EntrySwap integer(kor::objectReadInt, +[](void *, std::int32_t p, std::int32_t) { asked.push_back(p); return 0; });

    void *core = NewRoot();
    for (const SystemRow &row : systemRows) {
        std::unique_ptr<TCMTable> table(row.make());
        table->FCCHandle = core;
        TCMAccessBracket bracket(*table, TCMAccessBracket::ReadWrite);
        for (int child = Fields; child <= DimRole; ++child) {
            const qint32 number = row.numbers[child];
            const std::vector<qint32> calls = Ask(*table, Child(child));
            if (number < 0) {
                EXPECT_TRUE(calls.empty()) << row.system << " child " << child;
            } else {
                const std::size_t expected = child == PrimaryKey || child == DimRole ? 1 : 2;
                EXPECT_EQ(calls, std::vector<qint32>(expected, number)) << row.system << " child " << child;
            }
        }
    }
}

TEST_F(CMTableTest, ThePrimaryKeyIsAPlainPropertyNotAListElement)
{
    static qint32 element = 0;
    EntrySwap object(kor::objectReadObject, +[](void *, std::int32_t, std::int32_t index) -> void * {
        element = index;
        return nullptr;
    });
    TCMTable_ODBC table;
    table.FCCHandle = NewRoot();
    TCMAccessBracket bracket(table, TCMAccessBracket::Read);
    element = 7;
    table.getPrimaryKey();
    EXPECT_EQ(element, -1);
}

TEST_F(CMTableTest, ThreadsAskingForANewListAtOnceGetOneList)
{
    constexpr int threads = 8;
    for (int round = 0; round < 50; ++round) {
        TCMTable_SQLITE table;
        std::vector<TThreadList<void *> *> seen(threads, nullptr);
        std::atomic<int> ready{0};
        std::vector<std::thread> running;
        for (int t = 0; t < threads; ++t) {
            running.emplace_back([&, t] {
                ++ready;
                while (ready.load() < threads) {
                }
                seen[t] = table.GetFieldList();
            });
        }
        for (std::thread &thread : running)
            thread.join();
        for (TThreadList<void *> *list : seen)
            ASSERT_EQ(list, seen.front()) << "round " << round;
        EXPECT_EQ(table.GetFieldList(), seen.front());
        EXPECT_NE(table.GetIndexList(), table.GetFieldList());
    }
}

TEST(TableIcons, OnlyAnUnknownDefinitionChangesTheTablesLook)
{
    struct Row {
        TCMJsonForwardCompatibleState state;
        qint32 image;
        const char *picture;
        const char *type;
    };
    const Row rows[] = {{JsonForwardCompatibleStateCompatible, 455, "TABLE_64", "Table"},
                        {JsonForwardCompatibleStatePartiallyIncompatible, 455, "TABLE_64", "Table"},
                        {JsonForwardCompatibleStateFullyIncompatible, 455, "TABLE_64", "Table"},
                        {JsonForwardCompatibleStateUnknown, 496, "UNKNOWN_64", "Unknown"}};
    // SQL Server keeps the base's look; PostgreSQL also hides a fully
    // incompatible definition's type.
    for (const Row &row : rows) {
        TCMTable_MSSQL table;
        table.ForwardCompatibleState = row.state;
        EXPECT_EQ(table.ImageIndex(), row.image);
        EXPECT_EQ(table.Image64Str(), QString::fromUtf8(row.picture));
        EXPECT_EQ(table.ObjectTypeString(), QString::fromUtf8(row.type));
        EXPECT_EQ(table.ImagePaneStr(), QStringLiteral("INFO_PANE_TABLE"));
    }
}

TEST(TableIcons, ModellingRoleTexts)
{
    EXPECT_EQ(TCMTable::enumToString(2, 5), QStringLiteral("Point In Time"));
    EXPECT_EQ(TCMTable::enumToString(1, 2), QStringLiteral("Fact"));
    EXPECT_EQ(TCMTable::enumToString(1, 4), QString());
    EXPECT_EQ(TCMTable::enumToString(0, 1), QString());
    EXPECT_EQ(TCMTable::enumToString(2, 0), QString());
}

TEST_F(CMTableTest, TablesOfDifferentSystemsCompareEqual)
{
    TCMTable_MYSQL mysql;
    TCMTable_MARIADB mariadb;
    mysql.FName_Cache = QStringLiteral("a");
    mariadb.FName_Cache = QStringLiteral("b");
    for (TLvMainColumn column : {TLvMainColumn(0), TLvMainColumn(1), TLvMainColumn(2)})
        EXPECT_EQ(mysql.compareWith(&mariadb, column), 0);
}

} // namespace
