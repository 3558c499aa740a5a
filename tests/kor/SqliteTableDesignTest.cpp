// Designing a SQLite table through a design form service: the preview texts
// follow the working copy (the statement that saving runs, the definition
// before and after), saving runs it on the database file, a new table is
// created under an available name, and a change SQLite cannot make in place
// is refused without touching the file.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include <QFileInfo>

namespace {

using namespace chartstest;

// Indexes are counted per kind of object, so 0 is the name on a table and on a field alike.
constexpr qint32 TableName = 0;
constexpr qint32 TableFields = 5;
constexpr qint32 FieldName = 0;
// Holds the name the column has in the file; together with a different FieldName it makes the
// change a rename.
constexpr qint32 FieldOldName = 1;
constexpr qint32 FieldType = 3;

// Gives each test a fresh database file with one table, item, holding one row, and a live
// connection to it. A test opens a design service with design(), edits the working copy it
// returns, and then compares the previews and the file itself.
class SqliteTableDesignTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        path = documents.filePath(QStringLiteral("shop.db")).toStdString();
        {
            // The inner block closes this handle before the connection opens the same file.
            sqldialect_test::SqliteFile file(path);
            ASSERT_TRUE(file.exec("CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT NOT NULL, qty INT DEFAULT 0);"
                                  "INSERT INTO item VALUES (1, 'bolt', 4);"));
        }
        std::tie(server, schema) = sqliteConnection("shop", path);
        ASSERT_NE(schema, nullptr);
        // The table object comes from a fetch through the connection, because design() needs the
        // program's own object and not just a name.
        item = named(fetchedTables(schema, SchemaTables), "item");
        ASSERT_NE(item, nullptr);
    }

    void TearDown() override
    {
        // The service is null if SetUp stopped early or no design was opened. It is deleted before
        // the base class tears down what it was opened on.
        if (service)
            facade.deleteFormService(service);
        ChartsWorkspaceTest::TearDown();
    }

    // A service designing object (nil: a new table in the schema), opened
    // and fetched as the designer's preparation does.
    void *design(void *object)
    {
        // Overwrites the service member without deleting the previous one, so a test that designs
        // twice must delete the old service first. The steps run in order: holder, preparation,
        // opening, then the fetch, which only an existing table needs.
        service = facade.createFormService(FormTypeDesignForm);
        facade.setFormServiceUsingHolder(service, schema);
        if (object)
            facade.designFormPrepareExistingObject(service, object);
        else
            facade.designFormPrepareNewObject(service, schema, Table_SQLITE);
        facade.openFormService(service);
        if (object)
            EXPECT_TRUE(facade.designFormFetch(service)) << errorsText();
        // This is the working copy, not the object passed in: edits to it change the previews,
        // while the table stays as it is until a save.
        return facade.designFormGetDirtyObjectRef(service);
    }

    void *addField(void *table, const std::string &name, const std::string &type)
    {
        void *accessor = facade.beginReadWriteAccess(table);
        // Index -1 appends: the tests find added columns last, in the order they were added.
        void *field = kor::objectInsertNewObject(facade.FCCHandle, accessor, TableFields, TableField_SQLITE, -1);
        facade.endAccess(accessor);
        writeString(field, FieldName, name);
        writeString(field, FieldType, type);
        return field;
    }

    // Type 0 is the statement a save would run, 1 the definition before the edits and 2 the
    // definition after them. Type 0 is empty when nothing has changed, and type 1 is empty for a
    // new table.
    std::string preview(qint32 type) { return facade.designFormObtainSQLForPreviewType(service, type).toStdString(); }

    // Reads the columns through a separate handle on the file, so it reports what was really saved
    // and not what the form believes. An unknown table gives an empty list. The name is placed in
    // the SQL literal as it is, so it must not contain a single quote.
    std::vector<std::string> columnsInFile(const std::string &table)
    {
        sqldialect_test::SqliteFile db(path);
        std::vector<std::string> names;
        for (const auto &row : db.run("SELECT name FROM pragma_table_info('" + table + "')").rows)
            names.push_back(row.empty() || !row[0] ? std::string() : *row[0]);
        return names;
    }

    std::string path;
    void *server = nullptr;
    void *schema = nullptr;
    void *item = nullptr;
    // Owned by the fixture and released in TearDown; at most one design is held at a time.
    void *service = nullptr;
};

// Follows one edit through all three previews, then through the save to the file.
TEST_F(SqliteTableDesignTest, AnAddedColumnShowsInEveryPreviewAndIsInTheFileAfterSaving)
{
    void *working = design(item);
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(preview(0), "") << "nothing changed yet";
    EXPECT_EQ(preview(1), preview(2));
    EXPECT_EQ(preview(1), "CREATE TABLE \"item\" (\n  \"id\" INTEGER PRIMARY KEY,\n  \"name\" TEXT NOT NULL,\n"
                          "  \"qty\" INT DEFAULT 0\n);\n");
    EXPECT_FALSE(facade.designFormIsNew(service));

    addField(working, "price", "REAL");
    EXPECT_EQ(preview(0), "ALTER TABLE \"item\" ADD COLUMN \"price\" REAL;\n");
    EXPECT_NE(preview(2).find("\"price\" REAL"), std::string::npos) << preview(2);
    EXPECT_EQ(preview(1).find("price"), std::string::npos) << "the definition before the edit";

    // A result of 0 means saved. The tests pass false for an existing table and true for a new
    // one.
    EXPECT_EQ(facade.designFormSave(service, false), 0) << errorsText();
    EXPECT_EQ(columnsInFile("item"), (std::vector<std::string>{"id", "name", "qty", "price"}));
    // Saving also moves the starting point: a second save would have nothing to run.
    EXPECT_EQ(preview(0), "") << "saved: the copy matches the table";
}

TEST_F(SqliteTableDesignTest, ARenamedColumnKeepsItsData)
{
    void *working = design(item);
    void *qty = named(list(working, TableFields), "qty");
    ASSERT_NE(qty, nullptr);
    // The old name is set by hand before the new one, since the pair is what yields RENAME COLUMN
    // in the preview below.
    writeString(qty, FieldOldName, "qty");
    writeString(qty, FieldName, "quantity");
    EXPECT_EQ(preview(0), "ALTER TABLE \"item\" RENAME COLUMN \"qty\" TO \"quantity\";\n");
    EXPECT_EQ(facade.designFormSave(service, false), 0) << errorsText();
    sqldialect_test::SqliteFile db(path);
    const auto answer = db.run("SELECT quantity FROM item");
    ASSERT_EQ(answer.rows.size(), 1u);
    // The 4 inserted in SetUp must still be there under the new name; dropping and adding the
    // column would have lost it. Values come back as text, hence the string.
    EXPECT_EQ(*answer.rows[0][0], "4");
}

TEST_F(SqliteTableDesignTest, ANewTableNeedsAFreeNameAndIsCreated)
{
    void *working = design(nullptr);
    ASSERT_NE(working, nullptr);
    EXPECT_TRUE(facade.designFormIsNew(service));
    addField(working, "id", "INTEGER");
    addField(working, "note", "TEXT");
    // SetUp created item in this schema, so that name is taken, while notes is free.
    EXPECT_FALSE(facade.designFormIsNameAvailable(service, QStringLiteral("item")));
    EXPECT_TRUE(facade.designFormIsNameAvailable(service, QStringLiteral("notes")));
    writeString(working, TableName, "notes");
    EXPECT_EQ(preview(0), "CREATE TABLE \"notes\" (\n  \"id\" INTEGER,\n  \"note\" TEXT\n);\n");
    EXPECT_EQ(preview(1), "") << "no definition before a new table";

    EXPECT_EQ(facade.designFormSave(service, true), 0) << errorsText();
    EXPECT_EQ(columnsInFile("notes"), (std::vector<std::string>{"id", "note"}));
    // After the save the same service is designing an existing table.
    EXPECT_FALSE(facade.designFormIsNew(service));
}

// Pairs a type change, which is refused, with an added column that would be possible alone. The
// save is all or nothing, so price must not reach the file either.
TEST_F(SqliteTableDesignTest, AChangeSqliteCannotMakeInPlaceIsRefusedAndTheFileKept)
{
    void *working = design(item);
    void *qty = named(list(working, TableFields), "qty");
    writeString(qty, FieldType, "TEXT");
    addField(working, "price", "REAL");
    EXPECT_NE(preview(0).find("-- The column \"qty\" cannot change"), std::string::npos) << preview(0);
    forgetErrors();
    // The tests tell the results apart: 0 is saved, 1 is a name already taken and 2 is a change
    // that is refused.
    EXPECT_EQ(facade.designFormSave(service, false), 2);
    EXPECT_NE(errorsText().find("The table was not saved"), std::string::npos) << errorsText();
    EXPECT_EQ(columnsInFile("item"), (std::vector<std::string>{"id", "name", "qty"})) << "nothing ran";
}

TEST_F(SqliteTableDesignTest, AColumnTextThatWouldAddAStatementIsRefused)
{
    constexpr qint32 FieldDefault = 7;
    // The first case closes the column list from within the type, the second does so after a
    // complete quoted default, and the third only has a semicolon outside quotes.
    struct Case {
        const char *type;
        const char *defaultValue;
    } cases[] = {
        {"INT); DROP TABLE item; --", ""},
        {"TEXT", "'x'); DROP TABLE item; --"},
        {"TEXT", "1; DROP TABLE item"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type + std::string(" / ") + c.defaultValue);
        // Frees the service of the previous round, because design() replaces the pointer; on the
        // first round it is still null.
        if (service)
            facade.deleteFormService(service);
        void *working = design(item);
        void *field = addField(working, "note", c.type);
        writeString(field, FieldDefault, c.defaultValue);
        // rfind with position 0 can only match at the very start, so this checks that the preview
        // begins with the explanation and not with a statement.
        EXPECT_EQ(preview(0).rfind("-- The ", 0), 0u) << preview(0);
        EXPECT_EQ(facade.designFormSave(service, false), 2);
        EXPECT_EQ(columnsInFile("item"), (std::vector<std::string>{"id", "name", "qty"}));
    }
    // A quoted semicolon is part of the value.
    facade.deleteFormService(service);
    // Starts from a new design, so the refused field of the last round is not part of this
    // preview.
    void *field = addField(design(item), "note", "TEXT");
    writeString(field, FieldDefault, "'a;b'");
    EXPECT_EQ(preview(0), "ALTER TABLE \"item\" ADD COLUMN \"note\" TEXT DEFAULT 'a;b';\n");
    EXPECT_EQ(facade.designFormSave(service, false), 0) << errorsText();
}

TEST_F(SqliteTableDesignTest, AnEditedDefinitionBecomesTheWorkingCopy)
{
    design(item);
    // Layout and quoting differ from the stored definition, yet only the added price column counts
    // as a change: the text is compared by what it defines.
    const QString edited = QStringLiteral("CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT NOT NULL,\n"
                                          "  qty INT DEFAULT 0, price REAL DEFAULT 1.5);");
    ASSERT_TRUE(facade.designFormSQLtoDirtyObject(service, edited, false)) << errorsText();
    EXPECT_EQ(preview(0), "ALTER TABLE \"item\" ADD COLUMN \"price\" REAL DEFAULT 1.5;\n");
    EXPECT_EQ(preview(1).find("price"), std::string::npos) << "the table itself is untouched";
    EXPECT_EQ(facade.designFormSave(service, false), 0) << errorsText();
    EXPECT_EQ(columnsInFile("item"), (std::vector<std::string>{"id", "name", "qty", "price"}));
}

// Each text is refused for a different reason: unfinished, two tables, a view, or another
// statement ahead of the single CREATE TABLE.
TEST_F(SqliteTableDesignTest, ADefinitionThatIsNotOneTableLeavesTheWorkingCopy)
{
    design(item);
    const std::string before = preview(2);
    const char *texts[] = {
        "CREATE TABLE item (id INTEGER", // not SQL
        "CREATE TABLE a (x); CREATE TABLE b (y);",
        "CREATE VIEW v AS SELECT 1;",
        "ATTACH DATABASE 'elsewhere.db' AS other; CREATE TABLE other.t (x);",
        "PRAGMA writable_schema = 1; CREATE TABLE t (x);",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        // Cleared on each round, so every text has to produce its own message.
        forgetErrors();
        EXPECT_FALSE(facade.designFormSQLtoDirtyObject(service, QString::fromUtf8(text), false));
        EXPECT_FALSE(errorsText().empty()) << "the user is told why";
        EXPECT_EQ(preview(2), before);
    }
    // Had the ATTACH text been run as written, its CREATE TABLE would have left this file in the
    // working directory.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("elsewhere.db")));
}

// The last argument of designFormSQLtoDirtyObject decides: with true the taken name item becomes
// item_1, with false it stays item and the clash only surfaces at the save, which returns 1.
TEST_F(SqliteTableDesignTest, ANameThatIsTakenIsMadeUniqueOnlyWhenAsked)
{
    design(nullptr);
    const QString ddl = QStringLiteral("CREATE TABLE item (code TEXT);");
    ASSERT_TRUE(facade.designFormSQLtoDirtyObject(service, ddl, true)) << errorsText();
    EXPECT_EQ(preview(2), "CREATE TABLE \"item_1\" (\n  \"code\" TEXT\n);\n");
    ASSERT_TRUE(facade.designFormSQLtoDirtyObject(service, ddl, false)) << errorsText();
    EXPECT_EQ(preview(2), "CREATE TABLE \"item\" (\n  \"code\" TEXT\n);\n");
    EXPECT_EQ(facade.designFormSave(service, true), 1) << "saving still refuses the taken name";
}

} // namespace
