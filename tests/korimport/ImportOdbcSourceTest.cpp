// ODBC sources of the import: the password of a connection text is kept out
// of the source's path and the import's file list, stored encrypted, and put
// back only to read the rows; connection texts are split by ODBC's rules.
#include "ImportFormTestSupport.h"

#include <sqlite3.h>

#include <map>


namespace {

using namespace importtest;

class ImportOdbcSourceTest : public SqliteImportFormTest {
protected:
    static constexpr const char *Driver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
    static bool driverInstalled() { return QFileInfo::exists(QString::fromLatin1(Driver)); }
    // A SQLite database made by sql; its DSN-less connection text.
    std::string database(const char *name, const char *sql)
    {
        const std::string path = documents.filePath(QString::fromLatin1(name)).toStdString();
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return std::string("Driver=") + Driver + ";Database=" + path;
    }
    // The source of the connection text with its tables, added first.
    bool insertOdbcSource(const std::string &connection)
    {
        void *source = nullptr;
        return facade.importFormInsertODBCSourceWithTableMapping(service, nullptr, QString::fromStdString(connection),
                                                                 source);
    }
};

TEST_F(ImportOdbcSourceTest, APasswordIsKeptOutOfTheConnectionTextAndStoredEncrypted)
{
    if (!driverInstalled())
        GTEST_SKIP() << "SQLite's ODBC driver is not installed (scripts/bootstrap installs it)";
    const std::string plain =
        database("shop.db", "CREATE TABLE fruit(id INTEGER, name TEXT); INSERT INTO fruit VALUES(1, 'apple');");
    const std::string connection = plain + ";PWD={se;c}}ret}";

    void *source = nullptr;
    // Without a cipher the password has nowhere safe to go.
    EXPECT_FALSE(facade.importFormInsertODBCSourceWithTableMapping(service, nullptr, QString::fromStdString(connection),
                                                                   source));
    EXPECT_NE(popupText().find("cannot be stored safely"), std::string::npos) << popupText();

    useTestCipher();
    ASSERT_TRUE(facade.importFormInsertODBCSourceWithTableMapping(service, nullptr, QString::fromStdString(connection),
                                                                  source))
        << popupText();
    const std::string shown = readString(source, SourceProp::Path);
    EXPECT_EQ(shown, plain);
    EXPECT_EQ(readString(source, SourceProp::Credential), "se;c}ret") << "read back through the cipher";
    EXPECT_EQ(shown.find("se;c"), std::string::npos);

    // The rows are read with the password put back.
    ASSERT_EQ(mappings().size(), 1u);
    void *accessorMapping = facade.beginReadWriteAccess(mappings()[0]);
    kor::objectWriteBool(accessorMapping, TableMappingProp::IsSelected, 1, -1);
    facade.endAccess(accessorMapping);
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
    void *preview = readObject(mappings()[0], TableMappingProp::PreviewDataset);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(rows(preview), (Rows{{"1", "apple"}}));

    // Without the decryption routine the stored cipher text gives nothing:
    // the password was never kept in the clear.
    useTestCipher(false);
    EXPECT_EQ(readString(source, SourceProp::Credential), "");
}

// A condition filters the rows on the source; a table whose name holds the
// source's quote is still named exactly.
TEST_F(ImportOdbcSourceTest, AConditionFiltersTheRowsOfATableOnTheSource)
{
    if (!driverInstalled())
        GTEST_SKIP() << "SQLite's ODBC driver is not installed (scripts/bootstrap installs it)";
    const std::string connection = database("odd.db", "CREATE TABLE \"odd \"\"name\"(id INTEGER, name TEXT); "
                                                      "INSERT INTO \"odd \"\"name\" VALUES(1, 'apple'), (2, 'pear'), (3, 'plum');");
    ASSERT_TRUE(insertOdbcSource(connection)) << popupText();
    ASSERT_EQ(mappings().size(), 1u);
    void *mapping = mappings()[0];
    EXPECT_EQ(readString(mapping, TableMappingProp::SourceTableName), "odd \"name");

    struct Case {
        const char *condition;
        Rows rows;
    };
    const Case cases[] = {
        {"WHERE id > 1", {{"2", "pear"}, {"3", "plum"}}},
        {"  where(name = 'plum')", {{"3", "plum"}}},
        {"WHERE ", {{"1", "apple"}, {"2", "pear"}, {"3", "plum"}}}, // the dialog's start: no condition
    };
    for (const Case &c : cases) {
        void *accessor = facade.beginReadWriteAccess(mapping);
        kor::objectWriteBool(accessor, TableMappingProp::IsSelected, 1, -1);
        kor::objectWriteString(accessor, TableMappingProp::ConditionalQuery, c.condition, -1);
        facade.endAccess(accessor);
        ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
        void *preview = readObject(mapping, TableMappingProp::PreviewDataset);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(rows(preview), c.rows) << c.condition;
    }
}

// The sheet and table chooser previews each table of an ODBC source from
// its first rows, reading no more of a large table.
TEST_F(ImportOdbcSourceTest, EachTableOfTheSourceIsPreviewedFromItsFirstRows)
{
    if (!driverInstalled())
        GTEST_SKIP() << "SQLite's ODBC driver is not installed (scripts/bootstrap installs it)";
    const std::string connection = database(
        "two.db", "CREATE TABLE fruit(id INTEGER, name TEXT); INSERT INTO fruit VALUES(1, 'apple'), (2, 'pear');"
                  "CREATE TABLE counted(n INTEGER); WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k "
                  "WHERE n < 500) INSERT INTO counted SELECT n FROM k;");
    void *source = nullptr;
    ASSERT_TRUE(facade.importFormInsertODBCSourceWithTableMapping(service, nullptr, QString::fromStdString(connection),
                                                                  source))
        << popupText();
    std::map<std::string, std::string> previews;
    for (void *mapping : mappings())
        previews[readString(mapping, TableMappingProp::SourceTableName)] =
            readString(mapping, TableMappingProp::FilePreview);
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews["fruit"], "id\tname\n1\tapple\n2\tpear\n");
    std::string first20 = "n\n";
    for (int n = 1; n <= 20; ++n)
        first20 += std::to_string(n) + "\n";
    EXPECT_EQ(previews["counted"], first20);
}

// Each column of an ODBC table takes the type its source declares, also
// where its values alone would tell another.
TEST_F(ImportOdbcSourceTest, EachColumnTakesTheTypeTheSourceDeclares)
{
    if (!driverInstalled())
        GTEST_SKIP() << "SQLite's ODBC driver is not installed (scripts/bootstrap installs it)";
    const std::string connection =
        database("typed.db", "CREATE TABLE item(id INTEGER, price REAL, code TEXT, name TEXT); "
                             "INSERT INTO item VALUES(1, 2.5, '12', 'apple'), (2, 3, '13', 'pear');");
    ASSERT_TRUE(insertOdbcSource(connection)) << popupText();
    ASSERT_EQ(mappings().size(), 1u);
    void *accessor = facade.beginReadWriteAccess(mappings()[0]);
    kor::objectWriteBool(accessor, TableMappingProp::IsSelected, 1, -1);
    facade.endAccess(accessor);
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
    struct Case {
        const char *field;
        const char *type;
    };
    const Case cases[] = {{"id", "INTEGER"}, {"price", "REAL"}, {"code", "TEXT"}, {"name", "TEXT"}};
    const std::vector<void *> fields = fieldsOf(mappings()[0]);
    ASSERT_EQ(fields.size(), std::size(cases));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(readString(fields[i], FieldMappingProp::SourceFieldName), cases[i].field);
        EXPECT_EQ(readString(fields[i], FieldMappingProp::FieldType), cases[i].type) << cases[i].field;
    }
}

// The declared types come from the source and may say anything: an empty
// or unknown type name, one of 10,000 characters, a type its values do not
// keep to, or a table as wide as SQLite allows. Each imports every value as
// it is, a type that tells nothing leaving the column to its values.
TEST_F(ImportOdbcSourceTest, HostileDeclaredTypesStillImportEveryValue)
{
    if (!driverInstalled())
        GTEST_SKIP() << "SQLite's ODBC driver is not installed (scripts/bootstrap installs it)";
    std::string wideColumns, wideValues;
    for (int c = 0; c < 2000; ++c) {
        wideColumns += (c ? ", c" : "c") + std::to_string(c) + (c % 2 ? " TEXT" : "");
        wideValues += (c ? ", " : "") + std::to_string(c);
    }
    Rows wideRow(1);
    for (int c = 0; c < 2000; ++c)
        wideRow[0].push_back(std::to_string(c));
    const std::string longType(10000, 'T');
    struct Case {
        const char *what;
        std::string sql;
        Rows rows;
    };
    const Case cases[] = {
        {"no declared type", "CREATE TABLE t(a, b); INSERT INTO t VALUES(1, 'apple'), (2, 'pear');",
         {{"1", "apple"}, {"2", "pear"}}},
        {"unknown type names", "CREATE TABLE t(a WOBBLE, b \"NO SUCH TYPE\"); INSERT INTO t VALUES(7, 'x');",
         {{"7", "x"}}},
        {"a type name of 10,000 characters",
         "CREATE TABLE t(a " + longType + ", b INT" + longType + "); INSERT INTO t VALUES('first', 5);",
         {{"first", "5"}}},
        {"numbers declared that hold texts",
         "CREATE TABLE t(a INTEGER, b REAL, c DATE); INSERT INTO t VALUES('n/a', 'unknown', 'soon'), (3, 2.5, NULL);",
         {{"n/a", "unknown", "soon"}, {"3", "2.5", "<null>"}}},
        {"2,000 columns", "CREATE TABLE t(" + wideColumns + "); INSERT INTO t VALUES(" + wideValues + ");", wideRow},
    };
    int made = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "hostile" + std::to_string(made++) + ".db";
        ASSERT_TRUE(insertOdbcSource(database(name.c_str(), c.sql.c_str()))) << popupText();
        void *mapping = mappings().back();
        ASSERT_EQ(readString(mapping, TableMappingProp::SourceTableName), "t");
        void *accessor = facade.beginReadWriteAccess(mapping);
        kor::objectWriteBool(accessor, TableMappingProp::IsSelected, 1, -1);
        facade.endAccess(accessor);
        ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
        const std::vector<void *> fields = fieldsOf(mapping);
        ASSERT_EQ(fields.size(), c.rows[0].size());
        for (void *field : fields)
            EXPECT_FALSE(readString(field, FieldMappingProp::FieldType).empty());
        void *preview = readObject(mapping, TableMappingProp::PreviewDataset);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(rows(preview), c.rows);
        accessor = facade.beginReadWriteAccess(mapping);
        kor::objectWriteBool(accessor, TableMappingProp::IsSelected, 0, -1);
        facade.endAccess(accessor);
    }
}

} // namespace
