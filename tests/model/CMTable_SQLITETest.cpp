// SQLite tables of the sample database as the object tree lists them: root
// page, indexes and triggers in columns and lines, sorting by the flags'
// texts, and renaming by the library's version.
#include "CMTable_SQLITE.h"
#include "ModelTestSupport.h"
#include "StringListTarget.h"
#include "ZelmoraRoutines_ChildLists.h"

#include <map>

namespace {

using namespace modeltest;

class SqliteTableTest : public SqliteSampleTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenSample("CREATE TABLE plain (id INTEGER PRIMARY KEY, name TEXT);"
                                           "CREATE TABLE busy (id INTEGER, note TEXT);"
                                           "CREATE INDEX busy_note ON busy (note);"
                                           "CREATE TRIGGER busy_stamp AFTER INSERT ON busy BEGIN SELECT 1; END;"));
        const auto wrappers = ObtainWrappersOfHandleList(&schema->TableList());
        for (TCMBase *wrapper : *wrappers)
            tables[wrapper->FName_Cache] = dynamic_cast<TCMTable_SQLITE *>(wrapper);
        ASSERT_NE(tables[QStringLiteral("plain")], nullptr);
        ASSERT_NE(tables[QStringLiteral("busy")], nullptr);
    }

    std::map<QString, TCMTable_SQLITE *> tables;
};

TEST_F(SqliteTableTest, ColumnsAndLinesShowRootPageIndexesAndTriggers)
{
    TCMTable_SQLITE &plain = *tables[QStringLiteral("plain")];
    TCMTable_SQLITE &busy = *tables[QStringLiteral("busy")];
    EXPECT_GT(plain.RootPage_Cache(), 1);
    EXPECT_NE(plain.RootPage_Cache(), busy.RootPage_Cache());
    EXPECT_EQ(plain.getDetailViewValue(loTableRootPageSQLITE), QString::number(plain.RootPage_Cache()));
    EXPECT_EQ(plain.getDetailViewValue(loTableHasIndexesSQLITE), QStringLiteral("No"));
    EXPECT_EQ(busy.getDetailViewValue(loTableHasIndexesSQLITE), QStringLiteral("Yes"));
    EXPECT_EQ(busy.getDetailViewValue(loTableHasTriggersSQLITE), QStringLiteral("Yes"));
    EXPECT_EQ(busy.getDetailViewValue(loTableGroupSQLITE), QString());
    EXPECT_EQ(busy.getDetailViewValue(loTableRowsMYSQL), QString());

    // The database line names the schema as its wrapper knows it.
    RefetchObjectProperties(schema);
    RefetchObjectProperties(&busy);
    StringObjectList info;
    busy.getObjectInfo(info);
    QStringList lines;
    for (qsizetype i = 0; i < info.Count(); ++i)
        lines << info.Strings(i);
    EXPECT_EQ(lines, (QStringList{"Database=main", "Group=--", "Has Indexes=Yes", "Has Triggers=Yes",
                                  "Root Page=" + QString::number(busy.RootPage_Cache())}));
}

TEST_F(SqliteTableTest, SortingByAFlagPutsNoBeforeYes)
{
    TCMTable_SQLITE &plain = *tables[QStringLiteral("plain")];
    TCMTable_SQLITE &busy = *tables[QStringLiteral("busy")];
    EXPECT_LT(plain.compareWith(&busy, loTableHasIndexesSQLITE), 0);
    EXPECT_GT(busy.compareWith(&plain, loTableHasTriggersSQLITE), 0);
    EXPECT_EQ(plain.compareWith(&plain, loTableRootPageSQLITE), 0);
    EXPECT_EQ(plain.compareWith(schema, loTableRootPageSQLITE), 0);
    const int byPage = plain.RootPage_Cache() < busy.RootPage_Cache() ? -1 : 1;
    EXPECT_EQ(plain.compareWith(&busy, loTableRootPageSQLITE) < 0 ? -1 : 1, byPage);
}

TEST_F(SqliteTableTest, RenamingNeedsVersionThreeOfTheLibrary)
{
    TCMTable_SQLITE table;
    table.FCCHandle = NewRoot(Table_SQLITE);
    for (auto [version, canRename] : {std::pair{29999, false}, {30000, true}}) {
        Fixtures().setConnection(table.FCCHandle, ccSQLITE, 0, version);
        EXPECT_EQ(table.CanRename(), canRename) << version;
    }
    TCMAccessBracket bracket(table, TCMAccessBracket::ReadWrite);
    table.setComment(QStringLiteral("ignored"));
    EXPECT_EQ(table.Comment(), QString());
}

} // namespace
