// The rows of the documentation link table: for each topic, the systems and
// versions it has a page for, and each vendor's address of that page.
#include "OfficialDoc.h"

#include <QHash>
#include <QStringList>

namespace {

// The values index AllVersions, SystemParts and both arrays of every Topic, so the order here is
// the column order of all those tables. A new system goes before SystemCount and needs its column
// in each of them at the same position, plus a case in address(); otherwise rows get the prefix or
// the page of a neighbouring system.
enum System { MySQL, MariaDB, PostgreSQL, Oracle, SQLite, SQLServer, Azure, SystemCount };

// Versions as they stand in keys; "all" in the topic table means these.
const QStringList AllVersions[SystemCount] = {
    {"41", "50", "51", "54", "55", "56"},
    {},
    {"73", "74", "80", "81", "82", "83", "84", "90", "91", "92"},
    {"80", "81", "90", "92", "101", "102", "111", "112"},
    {"2", "3"},
    {"80", "90", "100", "105", "110"},
    {},
};

// One topic: per system nullptr (no row), "yes" (the one row of a system
// without versions), "all", or the versions, comma-separated; and the page
// name on each vendor's site.
struct Topic {
    // The front of the key, without the underscore that joins it to the system part. MAIN and
    // SEARCH are special: address() recognises them by this text.
    const char *stem;
    // A list is split at the commas and not trimmed, so a space would end up inside the key. It
    // may name versions that AllVersions lacks, as the PostgreSQL entry with 93 and 94 does.
    const char *versions[SystemCount];
    // An empty string, unlike nullptr, still produces rows: address() then works out the page
    // itself. That happens for MAIN and SEARCH, for USERDESIGN_GENERAL on MySQL and PostgreSQL,
    // and for TABLEDESIGN_FIELD on SQLite. An empty page for another system or topic needs its own
    // handling there.
    const char *pages[SystemCount];
};

// Both words are recognised by their text when the table is filled, so neither can serve as a
// version name. For a system whose AllVersions list is empty, "all" would add no rows.
constexpr const char *all = "all";
constexpr const char *yes = "yes";
constexpr const char *no = nullptr;

// Page names: MySQL and MariaDB reference pages, PostgreSQL "sql-..." pages,
// Oracle SQL reference anchors, SQLite language pages, Transact-SQL pages.
const Topic Topics[] = {
    {"AGGREGATEDESIGN_GENERAL", {no, no, all, no, no, no, no}, {no, no, "sql-createaggregate", no, no, no, no}},
    {"APPROLEDESIGN_GENERAL", {no, no, no, no, no, all, no}, {no, no, no, no, no, "create-application-role-transact-sql", no}},
    {"ASSEMBLYDESIGN_GENERAL", {no, no, no, no, no, "90,100,105,110", no}, {no, no, no, no, no, "create-assembly-transact-sql", no}},
    {"CASTDESIGN_GENERAL", {no, no, all, no, no, no, no}, {no, no, "sql-createcast", no, no, no, no}},
    {"COMMENT", {no, no, all, all, no, all, no}, {no, no, "sql-comment", "COMMENT", no, "sp-addextendedproperty-transact-sql", no}},
    {"CONVERSIONDESIGN_GENERAL", {no, no, all, no, no, no, no}, {no, no, "sql-createconversion", no, no, no, no}},
    {"DATABASEDESIGN_SQL", {no, no, no, no, no, "80", no}, {no, no, no, no, no, "create-database-transact-sql", no}},
    {"DBLINKDESIGN_GENERAL", {no, no, no, all, no, no, no}, {no, no, no, "CREATE_DATABASE_LINK", no, no, no}},
    {"DBROLEDESIGN_GENERAL", {no, no, no, no, no, all, no}, {no, no, no, no, no, "create-role-transact-sql", no}},
    {"DBROLEDESIGN_ROLE", {no, no, no, no, no, all, no}, {no, no, no, no, no, "sp-addrolemember-transact-sql", no}},
    {"DEBUGGER_GENERAL", {no, no, no, all, no, no, no}, {no, no, no, "PLSQL_BLOCK", no, no, no}},
    {"DIRECTORYDESIGN_GENERAL", {no, no, no, all, no, no, no}, {no, no, no, "CREATE_DIRECTORY", no, no, no}},
    {"DOMAINDESIGN_GENERAL", {no, no, all, no, no, no, no}, {no, no, "sql-createdomain", no, no, no, no}},
    {"EVENTDESIGN_GENERAL", {"51,54,55,56", yes, no, no, no, no, no}, {"create-event", "create-event", no, no, no, no, no}},
    {"FOREIGNSERVERDESIGN_GENERAL", {no, no, "90,91,92,93,94", no, no, no, no}, {no, no, "sql-createserver", no, no, no, no}},
    {"FUNCTIONDESIGN_GENERAL", {"50,51,54,55,56", yes, all, all, no, all, yes},
     {"create-procedure", "create-function", "sql-createfunction", "CREATE_FUNCTION", no, "create-function-transact-sql", "create-function-transact-sql"}},
    {"GROUPDESIGN_GENERAL", {no, no, all, no, no, no, no}, {no, no, "sql-creategroup", no, no, no, no}},
    {"GROUPDESIGN_GRANT", {no, no, all, no, no, no, no}, {no, no, "sql-grant", no, no, no, no}},
    {"INDEXDESIGN_GENERAL", {no, no, no, all, all, all, yes},
     {no, no, no, "CREATE_INDEX", "lang_createindex", "create-index-transact-sql", "create-index-transact-sql"}},
    {"JAVADESIGN_GENERAL", {no, no, no, "81,90,92,101,102,111,112", no, no, no}, {no, no, no, "CREATE_JAVA", no, no, no}},
    {"LANGUAGEDESIGN_GENERAL", {no, no, all, no, no, no, no}, {no, no, "sql-createlanguage", no, no, no, no}},
    {"LINKEDSERVERDESIGN_GENERAL", {no, no, no, no, no, all, no}, {no, no, no, no, no, "sp-addlinkedserver-transact-sql", no}},
    {"LINKEDSERVERDESIGN_SECURITY", {no, no, no, no, no, all, no}, {no, no, no, no, no, "sp-addlinkedsrvlogin-transact-sql", no}},
    {"LOGINDESIGN_GENERAL", {no, no, no, no, no, all, no}, {no, no, no, no, no, "create-login-transact-sql", no}},
    {"LOGINDESIGN_ROLE", {no, no, no, no, no, all, no}, {no, no, no, no, no, "sp-addsrvrolemember-transact-sql", no}},
    {"MAIN", {all, yes, all, all, all, all, no}, {"", "", "", "", "", "", no}},
    {"MVIEWDESIGN_COMMENT", {no, no, no, all, no, no, no}, {no, no, no, "COMMENT", no, no, no}},
    {"MVIEWDESIGN_GENERAL", {no, no, no, all, no, no, no}, {no, no, no, "CREATE_MATERIALIZED_VIEW", no, no, no}},
    {"MVIEWLOGDESIGN_GENERAL", {no, no, no, all, no, no, no}, {no, no, no, "CREATE_MATERIALIZED_VIEW_LOG", no, no, no}},
    {"OPERATORCLASSDESIGN_GENERAL", {no, no, all, no, no, no, no}, {no, no, "sql-createopclass", no, no, no, no}},
    {"OPERATORDESIGN_GENERAL", {no, no, all, no, no, no, no}, {no, no, "sql-createoperator", no, no, no, no}},
    {"PACKAGEBODYDESIGN_GENERAL", {no, no, no, all, no, no, no}, {no, no, no, "CREATE_PACKAGE_BODY", no, no, no}},
    {"PACKAGEDESIGN_GENERAL", {no, no, no, all, no, no, no}, {no, no, no, "CREATE_PACKAGE", no, no, no}},
    {"PARTITIONFUNCTIONDESIGN_GENERAL", {no, no, no, no, no, "90,100,105,110", no}, {no, no, no, no, no, "create-partition-function-transact-sql", no}},
    {"PARTITIONSCHEMEDESIGN_GENERAL", {no, no, no, no, no, "90,100,105,110", no}, {no, no, no, no, no, "create-partition-scheme-transact-sql", no}},
    {"PRIVILEGE", {all, yes, all, all, no, all, no}, {"grant", "grant", "sql-grant", "GRANT", no, "grant-transact-sql", no}},
    {"PROCEDUREDESIGN_GENERAL", {"50,51,54,55,56", yes, no, all, no, all, yes},
     {"create-procedure", "create-procedure", no, "CREATE_PROCEDURE", no, "create-procedure-transact-sql", "create-procedure-transact-sql"}},
    {"ROLEDESIGN_GENERAL", {no, no, no, all, no, no, no}, {no, no, no, "CREATE_ROLE", no, no, no}},
    {"ROLEDESIGN_GRANT", {no, no, no, all, no, no, no}, {no, no, no, "GRANT", no, no, no}},
    {"SCHEMADESIGN_GENERAL", {no, no, no, no, no, "90,100,105,110", no}, {no, no, no, no, no, "create-schema-transact-sql", no}},
    {"SEARCH", {all, yes, all, all, all, all, no}, {"", "", "", "", "", "", no}},
    {"SEQUENCEDESIGN_GENERAL", {no, no, all, all, no, no, no}, {no, no, "sql-createsequence", "CREATE_SEQUENCE", no, no, no}},
    {"SVRROLEDESIGN_GENERAL", {no, no, no, no, no, all, no}, {no, no, no, no, no, "sp-addsrvrolemember-transact-sql", no}},
    {"SYNONYMDESIGN_GENERAL", {no, no, no, all, no, "90,100,105,110", no}, {no, no, no, "CREATE_SYNONYM", no, "create-synonym-transact-sql", no}},
    {"TABLEDESIGN_ACCESS", {no, no, no, "92,101,102,111,112", no, no, no}, {no, no, no, "CREATE_TABLE_EXTERNAL", no, no, no}},
    {"TABLEDESIGN_CHECK", {no, no, all, all, all, all, no}, {no, no, "sql-createtable", "CHECK_CONSTRAINT", "lang_createtable", "create-table-transact-sql", no}},
    {"TABLEDESIGN_COMMENT", {all, yes, no, all, no, no, no}, {"create-table", "create-table", no, "COMMENT", no, no, no}},
    {"TABLEDESIGN_EXTERNAL", {no, no, no, "92,101,102,111,112", no, no, no}, {no, no, no, "CREATE_TABLE_EXTERNAL", no, no, no}},
    {"TABLEDESIGN_FIELD", {all, yes, all, all, all, all, yes},
     {"data-types", "data-types", "datatype", "DATA_TYPES", "", "data-types-transact-sql", "data-types-transact-sql"}},
    {"TABLEDESIGN_FK", {all, yes, all, all, all, all, no}, {"create-table", "create-table", "sql-createtable", "FOREIGN_KEY", "lang_createtable", "create-table-transact-sql", no}},
    {"TABLEDESIGN_INDEX", {all, yes, all, all, all, all, yes},
     {"create-index", "create-index", "sql-createindex", "CREATE_INDEX", "lang_createindex", "create-index-transact-sql", "create-index-transact-sql"}},
    {"TABLEDESIGN_OPTION", {all, yes, all, all, all, all, no}, {"create-table", "create-table", "sql-createtable", "CREATE_TABLE", "lang_createtable", "create-table-transact-sql", no}},
    {"TABLEDESIGN_RULE", {no, no, all, no, no, no, no}, {no, no, "sql-createrule", no, no, no, no}},
    {"TABLEDESIGN_SQL", {all, yes, all, all, all, all, yes},
     {"create-table", "create-table", "sql-createtable", "CREATE_TABLE", "lang_createtable", "create-table-transact-sql", "create-table-transact-sql"}},
    {"TABLEDESIGN_TRIGGER", {all, yes, all, all, all, all, yes},
     {"create-trigger", "create-trigger", "sql-createtrigger", "CREATE_TRIGGER", "lang_createtrigger", "create-trigger-transact-sql", "create-trigger-transact-sql"}},
    {"TABLEDESIGN_UNIQUE", {no, no, all, all, all, all, no}, {no, no, "sql-createtable", "UNIQUE_CONSTRAINT", "lang_createtable", "create-table-transact-sql", no}},
    {"TABLESPACEDESIGN_GENERAL", {no, no, "80,81,82,83,84,90,91,92", all, no, no, no}, {no, no, "sql-createtablespace", "CREATE_TABLESPACE", no, no, no}},
    {"TRIGGERDESIGN_GENERAL", {no, no, no, all, all, all, yes},
     {no, no, no, "CREATE_TRIGGER", "lang_createtrigger", "create-trigger-transact-sql", "create-trigger-transact-sql"}},
    {"TYPEBODYDESIGN_GENERAL", {no, no, no, all, no, no, no}, {no, no, no, "CREATE_TYPE_BODY", no, no, no}},
    {"TYPEDESIGN_GENERAL", {no, no, all, all, no, no, no}, {no, no, "sql-createtype", "CREATE_TYPE", no, no, no}},
    {"USERDESIGN_GENERAL", {all, yes, all, all, no, all, no}, {"", "create-user", "", "CREATE_USER", no, "create-user-transact-sql", no}},
    {"USERDESIGN_GRANT", {all, yes, all, all, no, no, no}, {"grant", "grant", "sql-grant", "GRANT", no, no, no}},
    {"USERDESIGN_ROLE", {no, no, no, no, no, all, no}, {no, no, no, no, no, "sp-addrolemember-transact-sql", no}},
    {"VIEWDESIGN_COMMENT", {no, no, no, all, no, no, no}, {no, no, no, "COMMENT", no, no, no}},
    {"VIEWDESIGN_GENERAL", {"50,51,54,55,56", yes, "73,74,80,81,82,83,84,90,92", all, all, all, yes},
     {"create-view", "create-view", "sql-createview", "CREATE_VIEW", "lang_createview", "create-view-transact-sql", "create-view-transact-sql"}},
    {"XMLSCHEMADESIGN_GENERAL", {no, no, no, "92,101,102,111,112", no, no, no}, {no, no, no, "XML_SCHEMA", no, no, no}},
};

// Parts of systems with versions end in an underscore because the version is appended directly;
// MARIADB and MSSQL_AZURE_1025 stand complete. The spelling must agree with what
// ObtainOfficialDocVersionSuffix returns, as a full key such as TABLEDESIGN_INDEX_PGSQL_92 is only
// found when both sides match.
const char *const SystemParts[SystemCount] = {"MYSQL_", "MARIADB", "PGSQL_", "ORA_", "SQLITE_", "MSSQL_",
                                              "MSSQL_AZURE_1025"};

// "92" as the PostgreSQL manual names it: "9.2".
QString dotted(const QString &version) { return version.left(1) + QLatin1Char('.') + version.mid(1); }

// Turns the version of a key into the one in the manual's address: "50" becomes "5.0", while "54"
// becomes "5.1" and so leads to the same page as "51".
QString mysqlManual(const QString &version)
{
    // MySQL 5.4 never had a manual of its own: its rows use the 5.1 manual.
    return version == QLatin1String("54") ? QStringLiteral("5.1") : dotted(version);
}

// The Oracle SQL reference of each version.
QString oracleReference(const QString &version)
{
    // Built on the first call and kept. The keys have to cover each Oracle version used in Topics,
    // whether through "all" or in a list of its own. Each address ends in a slash because the
    // caller appends a file name directly.
    static const QHash<QString, QString> books = {
        {"80", "https://docs.oracle.com/cd/A64702_01/doc/server.805/a58225/"},
        {"81", "https://docs.oracle.com/cd/A87860_01/doc/server.817/a85397/"},
        {"90", "https://docs.oracle.com/cd/A91202_01/901_doc/server.901/a90125/"},
        {"92", "https://docs.oracle.com/cd/B10501_01/server.920/a96540/"},
        {"101", "https://docs.oracle.com/cd/B14117_01/server.101/b10759/"},
        {"102", "https://docs.oracle.com/cd/B19306_01/server.102/b14200/"},
        {"111", "https://docs.oracle.com/cd/B28359_01/server.111/b28286/"},
        {"112", "https://docs.oracle.com/cd/E11882_01/server.112/e41084/"},
    };
    // A version without a book yields an empty string, not an error, and the finished row would
    // then hold just a file name without a site.
    return books.value(version);
}

QString sqlServerSite(const QString &version)
{
    // Maps the version in the key to the name in the site's path, for example "105" to
    // sql-server-2008-r2. A version added to AllVersions for SQL Server needs an entry here too,
    // since a missing one leaves that part of the path empty.
    static const QHash<QString, QString> views = {
        {"80", "sql-server-2000"}, {"90", "sql-server-2005"}, {"100", "sql-server-2008"},
        {"105", "sql-server-2008-r2"}, {"110", "sql-server-2012"},
    };
    return QStringLiteral("https://learn.microsoft.com/en-us/previous-versions/sql/") + views.value(version) +
           QLatin1Char('/');
}

// Builds the address of one row. Each system follows the same pattern: SEARCH is answered first,
// then MAIN, then an empty page that depends on the version, and last the plain page name. SEARCH
// and MAIN must come before the test for an empty page, because their pages are empty as well. The
// version is empty for systems registered with "yes", so only branches that do not read it can
// serve them.
QString address(System system, const QString &stem, const QString &page, const QString &version)
{
    const bool main = stem == QLatin1String("MAIN"), search = stem == QLatin1String("SEARCH");
    switch (system) {
    case MySQL: {
        const QString manual = mysqlManual(version);
        // The search addresses end in an open query parameter, so text appended to them becomes
        // the search term.
        if (search) {
            // 5.1 and 5.4 share one search, as do 5.5 and 5.6.
            const QString searched = version == QLatin1String("56") ? QStringLiteral("5.5") : manual;
            return QStringLiteral("https://dev.mysql.com/doc/search/?d=refman-%1&q=").arg(searched);
        }
        // Besides MAIN, the empty page on MySQL belongs to USERDESIGN_GENERAL. CREATE USER came
        // with MySQL 5.0, so "41" goes to the GRANT page, which is how accounts were made before,
        // and later versions go to create-user.
        const QString name = main ? QStringLiteral("index")
                             : page.isEmpty() ? (version == QLatin1String("41") ? QStringLiteral("grant")
                                                                                 : QStringLiteral("create-user"))
                                              : page;
        // The form of arg with two strings fills both places in one pass, so a percent sign in the
        // first value could not be taken for a place marker.
        return QStringLiteral("https://dev.mysql.com/doc/refman/%1/en/%2.html").arg(manual, name);
    }
    case MariaDB:
        // MariaDB has one row per topic and one site for all its versions, so the version goes
        // unused in this branch.
        if (search)
            return QStringLiteral("https://mariadb.com/kb/en/search/?q=");
        return QStringLiteral("https://mariadb.com/kb/en/%1/").arg(main ? QStringLiteral("documentation") : page);
    case PostgreSQL: {
        // The %2F parts are encoded slashes that arg could also read as place marker 2. A single
        // call replaces only the lowest marker, %1, so "92" gives %2Fdocs%2F9.2%2F. A second arg
        // call on this string would destroy the slashes.
        if (search)
            return QStringLiteral("https://www.postgresql.org/search/?u=%2Fdocs%2F%1%2F&q=").arg(dotted(version));
        // MAIN also has an empty page, so the test below has to exclude it, or the index would be
        // replaced by a page about users. With "80" an empty page becomes sql-createuser, with
        // "81" sql-createrole.
        QString name = main ? QStringLiteral("index") : page;
        if (page.isEmpty() && !main) // creating a user: CREATE ROLE from 8.1 on
            name = QStringList{"73", "74", "80"}.contains(version) ? QStringLiteral("sql-createuser")
                                                                    : QStringLiteral("sql-createrole");
        // The dot goes after the first digit, so "84" gives 8.4. This holds only while the major
        // version has one digit: "100" would come out as 1.00.
        return QStringLiteral("https://www.postgresql.org/docs/%1/%2.html").arg(dotted(version), name);
    }
    case Oracle:
        if (search)
            return QStringLiteral("https://docs.oracle.com/search/?q=");
        // Apart from MAIN, the page name is an anchor within the book's index.htm, not a file, so
        // TABLEDESIGN_INDEX_ORA_92 opens the 9.2 book at CREATE_INDEX.
        return oracleReference(version) + (main ? QStringLiteral("toc.htm") : QStringLiteral("index.htm#") + page);
    case SQLite:
        // Only the data types page depends on the version. For the other topics SQLITE_2 and
        // SQLITE_3 are separate keys with the same address.
        if (search)
            return QStringLiteral("https://www.sqlite.org/search?s=d&q=");
        if (main)
            return QStringLiteral("https://www.sqlite.org/docs.html");
        if (page.isEmpty()) // data types: SQLite 2 and 3 differ
            return version == QLatin1String("2") ? QStringLiteral("https://www.sqlite.org/datatypes.html")
                                                 : QStringLiteral("https://www.sqlite.org/datatype3.html");
        return QStringLiteral("https://www.sqlite.org/%1.html").arg(page);
    case SQLServer:
        if (search)
            return QStringLiteral("https://learn.microsoft.com/en-us/search/?terms=");
        // The site part already ends in a slash. A search never gets here, so its address is
        // shared by all SQL Server versions.
        return sqlServerSite(version) + (main ? QStringLiteral("transact-sql-reference") : page);
    // MAIN and SEARCH are not handled here because their rows leave Azure out; giving them an
    // Azure entry would need code here first.
    case Azure:
        return QStringLiteral("https://learn.microsoft.com/en-us/sql/t-sql/statements/%1?view=azuresqldb-current")
            .arg(page);
    // SystemCount is a count, not a system. Naming it without a default lets the compiler warn
    // when a new enumerator has no case.
    case SystemCount: break;
    }
    return {};
}

} // namespace

void FillOfficialDocList(std::vector<TDocURL> &ATable)
{
    // One topic becomes one row for each system and version. TABLEDESIGN_INDEX, for example, gives
    // 6 rows for MySQL, 1 for MariaDB, 10 for PostgreSQL, 8 for Oracle, 2 for SQLite, 5 for SQL
    // Server and 1 for Azure, 33 in all. AllVersions must be constructed by then, so this function
    // must not run from the static initializer of another source file.
    for (const Topic &topic : Topics) {
        const QString stem = QString::fromLatin1(topic.stem);
        for (int s = 0; s < SystemCount; ++s) {
            const char *versions = topic.versions[s];
            // This skip comes before the page is read, so the nullptr entries in pages that stand
            // beside a nullptr in versions are never used.
            if (!versions)
                continue;
            const auto system = System(s);
            const QString page = QString::fromLatin1(topic.pages[s]);
            const QString part = QString::fromLatin1(SystemParts[s]);
            // Compares the text, not the pointer, so a literal "yes" in a row works as well as the
            // constant. The key gets no version: EVENTDESIGN_GENERAL_MARIADB.
            if (qstrcmp(versions, yes) == 0) {
                AddOfficialDocURL(ATable, stem + QLatin1Char('_') + part, address(system, stem, page, QString()));
                continue;
            }
            // The test for "all" must come before the split, which would otherwise take the word
            // for a version. A list with one entry, such as "80", has no comma and gives one row.
            const QStringList list = qstrcmp(versions, all) == 0 ? AllVersions[s]
                                                                  : QString::fromLatin1(versions).split(QLatin1Char(','));
            for (const QString &version : list)
                AddOfficialDocURL(ATable, stem + QLatin1Char('_') + part + version,
                                  address(system, stem, page, version));
        }
    }

    // The start pages of each vendor's documentation.
    const std::pair<const char *, const char *> defaults[] = {
        {"DEFAULT_MYSQL", "https://dev.mysql.com/doc/"},
        {"DEFAULT_PGSQL", "https://www.postgresql.org/docs/"},
        {"DEFAULT_ORA", "https://docs.oracle.com/en/database/oracle/oracle-database/"},
        {"DEFAULT_SQLITE", "https://www.sqlite.org/docs.html"},
        {"DEFAULT_MSSQL", "https://learn.microsoft.com/en-us/sql/sql-server/"},
        {"DEFAULT_MSSQL_AZURE", "https://learn.microsoft.com/en-us/azure/azure-sql/database/"},
        {"DEFAULT_MARIADB", "https://mariadb.com/kb/en/documentation/"},
        {"DEFAULT_MONGODB", "https://www.mongodb.com/docs/manual/"},
        {"DEFAULT_REDIS", "https://redis.io/commands/"},
        {"DEFAULT_SNOWFLAKE", "https://docs.snowflake.com/en/reference"},
        {"DEFAULT_REDSHIFT", "https://docs.aws.amazon.com/redshift/latest/dg/welcome.html"},
        {"DEFAULT_GARNET", "https://microsoft.github.io/garnet/docs"},
        {"DEFAULT_GAUSSDB", "https://support.huaweicloud.com/intl/en-us/gaussdb/index.html"},
        {"DEFAULT_OCEANBASE", "https://en.oceanbase.com/docs/oceanbase-database"},
        {"DEFAULT_TIDB", "https://docs.pingcap.com/tidb/stable"},
        {"DEFAULT_KINGBASEES", "https://help.kingbase.com.cn/"},
        {"DEFAULT_DAMENG", "https://eco.dameng.com/document/dm/zh-cn/sql-dev/index.html"},
        {"DEFAULT_FEP", "https://www.postgresql.fastware.com/product-manuals"},
        {"DEFAULT_IVORYSQL", "https://docs.ivorysql.org/"},
        {"DEFAULT_HIGHGODB", "https://www.highgo.com/document/"},
    };
    // Each key is DEFAULT_ plus a code from the list in ObtainOfficialDocURL, which looks these
    // rows up when a key has no page of its own. A code added there without a row here gives an
    // empty address. DEFAULT_MSSQL_AZURE has no code of its own; it is chosen by the variant.
    for (const auto &[key, url] : defaults)
        AddOfficialDocURL(ATable, QString::fromLatin1(key), QString::fromLatin1(url));
}
