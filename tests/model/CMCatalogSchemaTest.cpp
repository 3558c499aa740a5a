// Databases and schemas: display-name suffixes of PostgreSQL and SQL Server
// databases, pictures by open state, which list each system's schema reads,
// and the information-pane texts of their own keys.
#include "CMCatalog.h"
#include "CMSchema.h"
#include "ModelTestSupport.h"

#include <functional>
#include <memory>

namespace {

using namespace modeltest;

using CatalogTest = ModelTest;

// Both systems' kinds are defined from this one table, so it holds every number the two display
// names read: 2 is the name, 19 the flag PostgreSQL looks at, and 22, 23 and 24 SQL Server's
// read-only flag, state and user access. A writer must match the type given here, Bool for 19 and
// 22, Int32 for 23 and 24.
const KorFixtureProperty catalogProperties[] = {
    {0, KorPropertyText},   {2, KorPropertyText},   {19, KorPropertyBool},  {22, KorPropertyBool},
    {23, KorPropertyInt32}, {24, KorPropertyInt32},
};

// Reads the name inside a read bracket. The returned text is built before the bracket is
// destroyed, so the whole read happens under access and the caller needs no bracket of its own.
QString DisplayName(TCMBase &object)
{
    TCMAccessBracket bracket(object, TCMAccessBracket::Read);
    return object.DisplayName();
}

TEST_F(CatalogTest, APostgreSQLDatabaseThatRefusesConnectionsSaysSo)
{
    Fixtures().defineKind(Catalog_PGSQL, catalogProperties, std::size(catalogProperties), nullptr, 0);
    void *handle = NewRoot(Catalog_PGSQL);
    DirectText(handle, 2, "sales");
    TCMCatalog_PGSQL catalog;
    catalog.FCCHandle = handle;
    // Property 19 has not been written yet, and an unset flag counts as refusing connections. The
    // same wrapper is asked again after the write and answers differently, so the suffix is worked
    // out from the handle on each call and not kept from the first.
    EXPECT_EQ(DisplayName(catalog), QStringLiteral("sales (Disallowed)"));
    Direct(handle, [](void *a) { kor::objectWriteBool(a, 19, 1, -1); });
    EXPECT_EQ(DisplayName(catalog), QStringLiteral("sales"));
}

TEST_F(CatalogTest, ASQLServerDatabaseListsItsStatesInOrder)
{
    Fixtures().defineKind(Catalog_MSSQL, catalogProperties, std::size(catalogProperties), nullptr, 0);
    struct Row {
        TCMCatalogState_MSSQL state;
        TCMCatalogUserAccess_MSSQL access;
        bool readOnly;
        const char *shown;
    };
    // The suffix parts come in a fixed order: state, user access, read only. Online, Restoring and
    // Multi User add no part, so a restoring, multi-user, read-only database shows just "hr (Read
    // Only)". With no parts at all the parentheses are left out too, as in the last row.
    const Row rows[] = {
        {CatalogStateOffline_MSSQL, CatalogUserAccessSingleUser_MSSQL, true, "hr (Offline, Single User, Read Only)"},
        {CatalogStateEmergency_MSSQL, CatalogUserAccessMultiUser_MSSQL, false, "hr (Emergency)"},
        {CatalogStateOnline_MSSQL, CatalogUserAccessRestrictedUser_MSSQL, false, "hr (Restricted User)"},
        {CatalogStateRestoring_MSSQL, CatalogUserAccessMultiUser_MSSQL, true, "hr (Read Only)"},
        {CatalogStateOnline_MSSQL, CatalogUserAccessMultiUser_MSSQL, false, "hr"},
    };
    for (const Row &row : rows) {
        // A new root for each row keeps the values of one row from showing up in the next.
        void *handle = NewRoot(Catalog_MSSQL);
        DirectText(handle, 2, "hr");
        Direct(handle, [&](void *a) {
            kor::objectWriteInt(a, 23, qint32(row.state), -1);
            kor::objectWriteInt(a, 24, qint32(row.access), -1);
            kor::objectWriteBool(a, 22, row.readOnly, -1);
        });
        TCMCatalog_MSSQL catalog;
        catalog.FCCHandle = handle;
        EXPECT_EQ(DisplayName(catalog), QString::fromUtf8(row.shown));
    }
}

TEST(CatalogTexts, PostgreSQLLinesOfItsOwnKeys)
{
    TCMCatalog_PGSQL catalog;
    QString line;
    // Only -1 stands for a missing limit; 0 is a real value and must show as "0". The value is
    // copied to a local first because the formatter takes the address of a changeable variable,
    // while the loop's binding is const.
    for (const auto &[limit, text] : {std::pair<qint32, const char *>{-1, "N/A"}, {0, "0"}, {25, "25"}}) {
        qint32 value = limit;
        ASSERT_TRUE(catalog.formatToStringHandle(12, &value, line));
        EXPECT_EQ(line, QString::fromUtf8(text));
    }
    // Value 0 of key 28 has no text, yet the key still counts as handled and the call returns
    // true. The line still holds "25" from the loop above, so this also checks that the formatter
    // overwrites it with an empty text.
    qint32 compatibility = 0;
    ASSERT_TRUE(catalog.formatToStringHandle(28, &compatibility, line));
    EXPECT_EQ(line, QString());
    compatibility = 5;
    ASSERT_TRUE(catalog.formatToStringHandle(28, &compatibility, line));
    EXPECT_EQ(line, QStringLiteral("M-Compatibility"));
    // The number is above 2147483647, the largest signed 32-bit value. Read as signed it would
    // show as -294967296, so the key has to be formatted as unsigned.
    quint32 oid = 4000000000u;
    ASSERT_TRUE(catalog.formatToStringHandle(15, &oid, line));
    EXPECT_EQ(line, QStringLiteral("4000000000"));
    // The enum lookup needs no object, just a key and a value. Key 9 has no enum texts and gives
    // an empty one; its Primary or Secondary text comes from formatToStringHandle, which the next
    // test checks.
    EXPECT_EQ(TCMCatalog_SNOWFLAKE::enumToString(8, 3), QStringLiteral("Application Package"));
    EXPECT_EQ(TCMCatalog_SNOWFLAKE::enumToString(9, 0), QString());
}

TEST(CatalogTexts, TheSnowflakeReplicationLineNamesTheRoleTheFlagGives)
{
    TCMCatalog_SNOWFLAKE catalog;
    QString line;
    for (const auto &[primary, text] : {std::pair<bool, const char *>{true, "Primary"}, {false, "Secondary"}}) {
        // The formatter gets an untyped address, so the local has to be a bool, the type this key
        // is read as.
        bool flag = primary;
        ASSERT_TRUE(catalog.formatToStringHandle(9, &flag, line));
        EXPECT_EQ(line, QString::fromUtf8(text));
    }
}

TEST(CatalogTexts, PicturesFollowTheOpenState)
{
    struct Row {
        TCCHolderStatus status;
        qint32 catalogImage;
        const char *catalogPicture;
        qint32 schemaImage;
        const char *schemaPicture;
        qint32 databaseImage;
        const char *databasePicture;
    };
    // The picture changes only when a change of state is complete: Opening still shows the closed
    // picture and Closing still the open one. A MySQL schema is shown as a database and shares 137
    // and 139 with the catalog, while a PostgreSQL schema has its own pair, 421 and 422.
    const Row rows[] = {
        {ssClosed, 137, "DATABASE_CLOSE_64", 421, "SCHEMA_CLOSE_64", 137, "DATABASE_CLOSE_64"},
        {ssOpening, 137, "DATABASE_CLOSE_64", 421, "SCHEMA_CLOSE_64", 137, "DATABASE_CLOSE_64"},
        {ssOpened, 139, "DATABASE_64", 422, "SCHEMA_ON_64", 139, "DATABASE_64"},
        {ssClosing, 139, "DATABASE_64", 422, "SCHEMA_ON_64", 139, "DATABASE_64"},
    };
    for (const Row &row : rows) {
        // The wrappers have no handle here. The pictures depend on the class and the status alone,
        // so nothing has to be set up in the core library.
        TCMCatalog_ODBC catalog;
        TCMSchema_PGSQL schema;
        TCMSchema_MYSQL database;
        catalog.setStatus(row.status);
        schema.setStatus(row.status);
        database.setStatus(row.status);
        EXPECT_EQ(catalog.ImageIndex(), row.catalogImage);
        EXPECT_EQ(catalog.Image64Str(), QString::fromUtf8(row.catalogPicture));
        EXPECT_EQ(schema.ImageIndex(), row.schemaImage);
        EXPECT_EQ(schema.Image64Str(), QString::fromUtf8(row.schemaPicture));
        EXPECT_EQ(database.ImageIndex(), row.databaseImage);
        EXPECT_EQ(database.Image64Str(), QString::fromUtf8(row.databasePicture));
    }
    // What the user calls a schema depends on the system: the same wrapper family says "Schema"
    // for PostgreSQL but "Database" for SQLite, and Redis uses the database pane picture.
    EXPECT_EQ(TCMSchema_PGSQL().ObjectTypeString(), QStringLiteral("Schema"));
    EXPECT_EQ(TCMSchema_SQLITE().ObjectTypeString(), QStringLiteral("Database"));
    EXPECT_EQ(TCMSchema_REDIS().ImagePaneStr(), QStringLiteral("INFO_PANE_DATABASE"));
    EXPECT_EQ(TCMCatalog_PGSQL().ObjectTypeString(), QStringLiteral("Database"));
}

// Records the property numbers asked for. It lives outside the test because the replacement reader
// must be a plain function pointer, and a lambda that captures cannot become one.
std::vector<qint32> askedProperties;

TEST_F(CatalogTest, EachSchemaReadsItsSystemsListOrNothing)
{
    // The replacement notes the property number and reports an empty list, so the test sees which
    // list a getter asks for without any list being there.
    EntrySwap count(kor::objectReadListCount, +[](void *, std::int32_t p) { askedProperties.push_back(p); return 0; });
    // The numbers are the list properties each getter should ask for; -1 marks a list the system
    // does not have.
    struct Row {
        const char *system;
        std::function<TCMSchema *()> make;
        qint32 tables, views, sequences, triggers, indexes;
    };
    // A number has a meaning only within its system: 16 is the view list of SQLite but the table
    // list of Redis. Copying a number from one schema class to another would therefore read the
    // wrong list.
    const Row rows[] = {
        {"ODBC", [] { return new TCMSchema_ODBC; }, 14, 15, -1, -1, -1},
        {"SQLite", [] { return new TCMSchema_SQLITE; }, 15, 16, -1, 18, 17},
        {"PostgreSQL", [] { return new TCMSchema_PGSQL; }, 17, 18, 28, 30, 24},
        {"MariaDB", [] { return new TCMSchema_MARIADB; }, 14, 15, 18, -1, -1},
        {"Redis", [] { return new TCMSchema_REDIS; }, 16, -1, -1, -1, -1},
    };
    void *core = NewRoot();
    for (const Row &row : rows) {
        // The factory returns a raw pointer that this unique_ptr takes over. The bracket is
        // declared after it and so is destroyed first, while the schema it refers to still exists.
        std::unique_ptr<TCMSchema> schema(row.make());
        schema->FCCHandle = core;
        TCMAccessBracket bracket(*schema, TCMAccessBracket::Read);
        const std::pair<std::function<void()>, qint32> reads[] = {
            {[&] { schema->getTableCount(); }, row.tables},
            {[&] { schema->getViewCount(); }, row.views},
            {[&] { schema->getSequenceCount(); }, row.sequences},
            {[&] { schema->getTriggerCount(); }, row.triggers},
            {[&] { schema->getIndexCount(); }, row.indexes},
        };
        for (const auto &[read, number] : reads) {
            askedProperties.clear();
            read();
            // The whole record is compared, so a wrong number, a second read or a read where none
            // is due all fail. For SQLite, getSequenceCount must leave the record empty and
            // getTriggerCount must leave exactly 18.
            EXPECT_EQ(askedProperties, number < 0 ? std::vector<qint32>{} : std::vector<qint32>{number}) << row.system;
        }
        // The children count is 0 without a single list count being read, so it is not the sum of
        // the counts above.
        askedProperties.clear();
        EXPECT_EQ(schema->getChildrenCount(), 0u);
        EXPECT_TRUE(askedProperties.empty());
    }
}

TEST(SchemaTexts, RedisAverageTimeToLive)
{
    // The time is first rounded to whole seconds, and a larger unit takes over once there are two
    // of it. 119499 ms rounds to 119 s and stays in seconds; 119500 ms rounds to 120 s and becomes
    // 2 mins. An hour is still 60 mins, and 7200000 ms is the first case in hours. Zero gives an
    // empty text.
    const std::pair<quint64, const char *> cases[] = {
        {0, ""},
        {90000, "90 s (90,000)"},
        {119499, "119 s (119,499)"},
        {119500, "2 mins (119,500)"},
        {3600000, "60 mins (3,600,000)"},
        {7200000, "2 hrs (7,200,000)"},
        {172800000, "2 days (172,800,000)"},
    };
    // The millisecond count in parentheses is grouped by the default locale, so it is fixed before
    // the first text is formatted. Otherwise the commas would depend on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TCMSchema_REDIS schema;
    for (const auto &[ms, text] : cases) {
        quint64 value = ms;
        QString line;
        ASSERT_TRUE(schema.formatToStringHandle(14, &value, line));
        EXPECT_EQ(line, QString::fromUtf8(text)) << ms;
    }
    TCMSchema_PGSQL postgres;
    quint32 oid = 4000000000u;
    QString line;
    ASSERT_TRUE(postgres.formatToStringHandle(15, &oid, line));
    EXPECT_EQ(line, QStringLiteral("4000000000"));
}

TEST_F(CatalogTest, EachSQLServerDatabaseOptionIsItsOwnProperty)
{
    // This static hides the vector of the same name outside the test. Being static, it can be used
    // by the lambdas below without a capture, which keeps them convertible to function pointers.
    static std::vector<qint32> askedProperties;
    // The three replaced readers answer 1, 2 and 7, so a getter's result also tells which of them
    // it went through.
    EntrySwap flag(kor::objectReadBool, +[](void *, std::int32_t p, std::int32_t) -> ZBool {
        askedProperties.push_back(p);
        return 1;
    });
    EntrySwap number(kor::objectReadInt, +[](void *, std::int32_t p, std::int32_t) {
        askedProperties.push_back(p);
        return 2;
    });
    EntrySwap unsignedNumber(kor::objectReadUInt, +[](void *, std::int32_t p, std::int32_t) -> std::uint32_t {
        askedProperties.push_back(p);
        return 7;
    });
    TCMCatalog_MSSQL catalog;
    catalog.FCCHandle = NewRoot(Catalog_MSSQL);
    TCMAccessBracket bracket(catalog, TCMAccessBracket::Read);
    // The numbers run from 15 to 46 with gaps at 23, 24, 26, 39 and 40. Those are not flags: 23
    // and 24 are the state and user access used in the display name, and the other three are
    // checked in the second table.
    const std::pair<std::function<bool()>, qint32> flags[] = {
        {[&] { return catalog.IsAutoClose(); }, 15},          {[&] { return catalog.IsAutoCreateStats(); }, 16},
        {[&] { return catalog.IsAutoShrink(); }, 17},         {[&] { return catalog.IsAutoUpdateStats(); }, 18},
        {[&] { return catalog.IsAutoUpdateStatsAsync(); }, 19}, {[&] { return catalog.IsCursorCloseOnCommit(); }, 20},
        {[&] { return catalog.IsLocalCursorDefault(); }, 21}, {[&] { return catalog.IsReadOnly(); }, 22},
        {[&] { return catalog.IsEncrypted(); }, 25},          {[&] { return catalog.IsANSINullDefault(); }, 27},
        {[&] { return catalog.IsANSINulls(); }, 28},          {[&] { return catalog.IsANSIPadding(); }, 29},
        {[&] { return catalog.IsANSIWarnings(); }, 30},       {[&] { return catalog.IsArithAbort(); }, 31},
        {[&] { return catalog.IsConcatNullYieldsNull(); }, 32}, {[&] { return catalog.IsNumericRoundabort(); }, 33},
        {[&] { return catalog.IsQuotedIdentifier(); }, 34},   {[&] { return catalog.IsRecursiveTriggers(); }, 35},
        {[&] { return catalog.IsBrokerEnabled(); }, 36},      {[&] { return catalog.IsHonorBrokerPriority(); }, 37},
        {[&] { return catalog.IsChangeTrackingEnabled(); }, 38}, {[&] { return catalog.IsAutoCleanupEnabled(); }, 41},
        {[&] { return catalog.IsDateCorrelation(); }, 42},    {[&] { return catalog.IsDatabaseChaining(); }, 43},
        {[&] { return catalog.IsTrustworthy(); }, 44},        {[&] { return catalog.IsParameterizationForced(); }, 45},
        {[&] { return catalog.IsVarDecimalStorageFormat(); }, 46},
    };
    for (const auto &[read, property] : flags) {
        askedProperties.clear();
        EXPECT_TRUE(read());
        EXPECT_EQ(askedProperties, std::vector<qint32>{property});
    }
    // The getters return different types, so each result is widened to qint64 to fit one function
    // type.
    const std::pair<std::function<qint64()>, qint32> values[] = {
        {[&] { return qint64(catalog.PageVerifyOption()); }, 26},
        {[&] { return qint64(catalog.RetentionPeriod()); }, 39},
        {[&] { return qint64(catalog.RetentionPeriodUnit()); }, 40},
        {[&] { return qint64(catalog.AzureEdition()); }, 61},
        {[&] { return qint64(catalog.AzureMaximumSize()); }, 62},
    };
    for (const auto &[read, property] : values) {
        askedProperties.clear();
        // Of these five only property 39 is read as unsigned and so gets 7; the others come from
        // the signed reader and get 2.
        EXPECT_EQ(read(), property == 39 ? 7 : 2);
        EXPECT_EQ(askedProperties, std::vector<qint32>{property});
    }
}

TEST_F(CatalogTest, ASQLServerFileIsMadeOfItsTypeAtTheIndex)
{
    // This test needs just the two object lists, which the inserts below fill, so it defines the
    // kind without the name and state properties.
    const KorFixtureProperty files[] = {{52, KorPropertyObjectList}, {53, KorPropertyObjectList}};
    Fixtures().defineKind(Catalog_MSSQL, files, std::size(files), nullptr, 0);
    TCMCatalog_MSSQL catalog;
    catalog.FCCHandle = NewRoot(Catalog_MSSQL);
    TCMAccessBracket bracket(catalog, TCMAccessBracket::ReadWrite);
    // On the empty list -1 adds the first file. Inserting at 0 afterwards pushes that file to
    // index 1, which is why the earlier insert is the one called last.
    void *last = catalog.insertFile(-1);
    void *first = catalog.insertFile(0);
    void *group = catalog.insertFileGroup(-1);
    ASSERT_TRUE(last && first && group);
    EXPECT_EQ(kor::objectGetType(first), std::uint32_t(CatalogFile_MSSQL));
    EXPECT_EQ(kor::objectGetType(group), std::uint32_t(CatalogFileGroup_MSSQL));
    // The file group does not count here: files and groups are kept in separate lists.
    EXPECT_EQ(catalog.FilesCount(), 2);
    EXPECT_EQ(catalog.GetFile(0), first);
    EXPECT_EQ(catalog.GetFile(1), last);
}

} // namespace
