// The table viewer on SQLite, PostgreSQL and MariaDB, as a window drives it
// through the facade: pages of a 1,000-row table with a limit, a sort and
// filters whose values never become SQL, distinct sample values, edits
// posted inside a transaction, a post that the database refuses, a row
// copied as an INSERT statement that runs back into an empty copy, filter
// profiles, and the profile of the table's values.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include "CodePage.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <unistd.h>

namespace {

using namespace chartstest;
using sqldialect_test::ServerKind;

struct System {
    const char *name;
    const char *kind; // of the test server's variables; nil for SQLite
    ServerKind client;
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase; // settings
    TCMObjectType catalogType;
    qint32 serverChildren, catalogSchemas, schemaTables;
    const char *blobType;
    const char *blobLiteral; // of the bytes 00 FF 27
};

constexpr qint32 SqliteDatabaseFile = 22;

const System Sqlite{"SQLite", nullptr, ServerKind::Postgres, ccSQLITE, -1, -1, -1, -1, -1, Catalog_UNKNOWN,
                    ServerSchemas, -1, SchemaTables, "BLOB", "x'00ff27'"};
const System Postgres{"PostgreSQL", "PG", ServerKind::Postgres, ccPGSQL, 18, 19, 21, 22, 26, Catalog_PGSQL,
                      45, 3, 17, "BYTEA", "decode('00ff27', 'hex')"};
const System MariaDb{"MariaDB", "MARIADB", ServerKind::MariaDb, ccMARIADB, 18, 19, 20, 21, -1, Catalog_UNKNOWN,
                     43, -1, 14, "BLOB", "x'00ff27'"};

std::string table() { return "tv_items_" + std::to_string(getpid()); }
std::string copyTable() { return "tv_copy_" + std::to_string(getpid()); }

class TableViewFormTest : public ChartsWorkspaceTest, public ::testing::WithParamInterface<const System *> {
protected:
    const System &system() const { return *GetParam(); }

    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char *name : {"CatalogObjectListFetched", "TableObjectListFetched"})
            kor::notificationCenterAddObserver(center, this, this, "On", name, nullptr, nullptr);
        if (system().kind)
            ZELMORA_REQUIRE_SERVER(system().kind, server);
        else
            QFile(QString::fromStdString(databasePath())).open(QIODevice::WriteOnly); // a new, empty database
        // Three digits make the ids 1 to 1000.
        const std::string digits = "(SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL "
                                   "SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL "
                                   "SELECT 8 UNION ALL SELECT 9)";
        const std::string columns = " (id INTEGER PRIMARY KEY, name VARCHAR(40), qty INTEGER CHECK (qty > 0), pic " +
                                    std::string(system().blobType) + ")";
        ASSERT_TRUE(run("CREATE TABLE " + table() + columns + "; CREATE TABLE " + copyTable() + columns +
                        "; INSERT INTO " + table() + " (id, name, qty) SELECT a.d * 100 + b.d * 10 + c.d + 1, 'row', "
                        "(a.d * 100 + b.d * 10 + c.d + 1) % 7 + 1 FROM " + digits + " a, " + digits + " b, " +
                        digits + " c; UPDATE " + table() + " SET name = 'O''Reilly', pic = " + system().blobLiteral +
                        " WHERE id = 5; UPDATE " + table() + " SET name = NULL WHERE id = 6"));
        made = true;
        object = tableObject();
        ASSERT_NE(object, nullptr);
        service = facade.createFormService(FormTypeTableView);
        ASSERT_NE(service, nullptr);
        facade.openFormService(service);
        services.push_back(service);
        facade.prepareTableViewForm(service, object);
        ASSERT_TRUE(facade.fetchTableViewForm(service, false)) << errorsText();
    }

    void TearDown() override
    {
        if (made && system().kind)
            run("DROP TABLE IF EXISTS " + table() + "; DROP TABLE IF EXISTS " + copyTable());
        ChartsWorkspaceTest::TearDown();
    }

    // Runs a script beside the viewer, on a connection of its own.
    bool run(const std::string &script)
    {
        const sqldialect_test::Answer answer = query(script + (system().kind ? "" : "; SELECT 1"));
        EXPECT_TRUE(answer.ok) << answer.error;
        return answer.ok;
    }
    sqldialect_test::Answer query(const std::string &sql)
    {
        if (system().kind)
            return sqldialect_test::runClient(system().client, *server, sql);
        sqldialect_test::Answer answer;
        char *error = nullptr;
        void *set = fixtures().openSqliteQuery(databasePath().c_str(), sql.c_str(), &error);
        answer.error = error ? error : "";
        kor::stringFree(error);
        answer.ok = set != nullptr;
        if (set) {
            for (const auto &row : rows(set)) {
                answer.rows.emplace_back();
                for (const std::string &value : row)
                    answer.rows.back().emplace_back(value == "<null>" ? std::nullopt : std::optional(value));
            }
            fixtures().freeResultSet(set);
        }
        return answer;
    }
    std::string databasePath() const { return documents.filePath(QStringLiteral("tv.db")).toStdString(); }

    // The test table as the object tree lists it.
    void *tableObject()
    {
        void *connection = nullptr;
        if (system().kind) {
            connection = serverConnection(system(), *server, "tv", server->password);
        } else {
            connection = newConnection(ccSQLITE, "tv");
            writeString(readObject(connection, ServerSettings), SqliteDatabaseFile, databasePath());
        }
        if (!connection)
            return nullptr;
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchServerChildren(connection));
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", connection)) << errorsText();
        const std::vector<void *> children = list(connection, system().serverChildren);
        void *schema = named(children, system().kind ? server->database : "main");
        if (system().catalogType != Catalog_UNKNOWN && schema) {
            EXPECT_TRUE(fetcher.fetchCatalogChildren(schema));
            EXPECT_TRUE(waitForPost("CatalogObjectListFetched", schema)) << errorsText();
            schema = named(list(schema, system().catalogSchemas), "public");
        }
        if (!schema)
            return nullptr;
        return named(fetchedTables(schema, system().schemaTables), table());
    }

    void *dataset() { return facade.tableViewFormObtainDataset(service); }
    int columnOf(const std::string &name)
    {
        const std::vector<std::string> names = columns(dataset());
        const auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? -1 : int(at - names.begin());
    }
    std::string cell(const std::string &column, int row)
    {
        const int index = columnOf(column);
        return index < 0 ? "<no column>" : rows(dataset()).at(std::size_t(row)).at(std::size_t(index));
    }
    std::string valueInDatabase(const std::string &column, int id)
    {
        const sqldialect_test::Answer answer =
            query("SELECT " + column + " FROM " + table() + " WHERE id = " + std::to_string(id));
        if (!answer.ok || answer.rows.empty())
            return "<" + answer.error + ">";
        return answer.rows[0][0].value_or("<null>");
    }

    std::optional<kordrivers_test::TestServer> server;
    bool made = false;
    void *object = nullptr;
    void *service = nullptr;
};

TEST_P(TableViewFormTest, PagesWithALimitInTheOrderAsked)
{
    ASSERT_TRUE(facade.sortFieldByTableViewForm(service, QStringLiteral("id"), cstAscending));
    facade.updateUseLimitTableViewForm(service, true, 100);
    facade.updatePageTableViewForm(service, 3);
    EXPECT_EQ(facade.tableViewFormObtainPage(service), 3);
    EXPECT_EQ(facade.tableViewFormObtainPageCount(service), 10);
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 1000);
    ASSERT_EQ(facade.obtainNumberOfRows(dataset()), 100);
    EXPECT_EQ(cell("id", 0), "201");
    EXPECT_EQ(cell("id", 99), "300");

    facade.nextPageTableViewForm(service);
    EXPECT_EQ(cell("id", 0), "301");
    facade.lastPageTableViewForm(service);
    EXPECT_EQ(facade.tableViewFormObtainPage(service), 10);
    facade.nextPageTableViewForm(service); // stays on the last page
    EXPECT_EQ(cell("id", 99), "1000");

    ASSERT_TRUE(facade.sortFieldByTableViewForm(service, QStringLiteral("id"), cstDescending));
    EXPECT_EQ(facade.tableViewFormObtainPage(service), 1);
    EXPECT_EQ(cell("id", 0), "1000");
    EXPECT_EQ(facade.obtainAppliedFieldSortTypeTableViewForm(service, QStringLiteral("id")), cstDescending);
    EXPECT_FALSE(facade.sortFieldByTableViewForm(service, QStringLiteral("id\"; DROP TABLE x; --"), cstAscending));

    facade.updateUseLimitTableViewForm(service, false, 0);
    EXPECT_EQ(facade.obtainNumberOfRows(dataset()), 1000);
    EXPECT_FALSE(facade.allowPaginationTableViewForm(service));
}

TEST_P(TableViewFormTest, FiltersBindTheirValuesAndSampleValuesAreDistinct)
{
    ASSERT_TRUE(facade.appendFilterTableViewForm(service, QStringLiteral("name"), FilterCriteriaEqual, fvtString,
                                                 QStringLiteral("O'Reilly"), foAnd, false));
    ASSERT_TRUE(facade.applyFilter(service)) << errorsText();
    EXPECT_TRUE(facade.isFieldAppliedFilterTableViewForm(service, QStringLiteral("name")));
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 1);
    EXPECT_EQ(cell("id", 0), "5");

    // A value written as SQL is only a value.
    ASSERT_TRUE(facade.removeFilterTableViewForm(service, QStringLiteral("name")));
    ASSERT_TRUE(facade.appendFilterTableViewForm(service, QStringLiteral("name"), FilterCriteriaEqual, fvtString,
                                                 QStringLiteral("x' OR '1'='1"), foAnd, false));
    ASSERT_TRUE(facade.applyFilter(service)) << errorsText();
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 0);
    EXPECT_FALSE(facade.appendFilterTableViewForm(service, QStringLiteral("no such field"), FilterCriteriaEqual,
                                                  fvtString, QStringLiteral("1"), foAnd, false));

    facade.clearFilter(service);
    EXPECT_FALSE(facade.isAppliedFilterTableViewForm(service));
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 1000);

    QStringList values;
    facade.obtainFilterSampleValueList(service, object, QStringLiteral("qty"), values);
    EXPECT_EQ(values, (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    facade.obtainFilterSampleValueList(service, object, QStringLiteral("name"), values);
    EXPECT_EQ(values, (QStringList{"O'Reilly", "row"})); // NULL left out
}

TEST_P(TableViewFormTest, AnEditPostedInATransactionCountsOnlyOnceCommitted)
{
    ASSERT_TRUE(facade.sortFieldByTableViewForm(service, QStringLiteral("id"), cstAscending));
    const int name = columnOf("name");
    ASSERT_GE(name, 0);
    facade.beginTransactionTableViewForm(service);
    facade.updateCellTableViewForm(service, CodePageUTF8, name, 0, QStringLiteral("first"));
    facade.postAllTableViewForm(service, false);
    EXPECT_EQ(facade.tableViewFormObtainLastError(service), QString());
    EXPECT_FALSE(facade.obtainDatasetIsChanged(dataset()));
    EXPECT_EQ(valueInDatabase("name", 1), "row"); // not yet for anyone else
    facade.commitTableViewForm(service);
    EXPECT_EQ(valueInDatabase("name", 1), "first");

    // Rolled back, the edit is gone from the database and from the page.
    facade.beginTransactionTableViewForm(service);
    facade.setNullCellTableViewForm(service, name, 1);
    facade.postAllTableViewForm(service, false);
    facade.rollbackTableViewForm(service);
    EXPECT_EQ(valueInDatabase("name", 2), "row");
    EXPECT_EQ(cell("name", 1), "row");
}

TEST_P(TableViewFormTest, APostTheDatabaseRefusesSaysWhyAndKeepsTheEdit)
{
    ASSERT_TRUE(facade.sortFieldByTableViewForm(service, QStringLiteral("id"), cstAscending));
    const int qty = columnOf("qty");
    ASSERT_GE(qty, 0);
    forgetErrors();
    facade.updateCellTableViewForm(service, CodePageUTF8, qty, 2, QStringLiteral("0"));
    facade.postAllTableViewForm(service, false);
    const QString error = facade.tableViewFormObtainLastError(service);
    EXPECT_TRUE(error.contains(QStringLiteral("constraint"), Qt::CaseInsensitive)) << error.toStdString();
    EXPECT_FALSE(errors().empty());
    EXPECT_TRUE(facade.obtainCellIsChanged(dataset(), qty, 2));
    EXPECT_EQ(cell("qty", 2), "0");
    EXPECT_EQ(valueInDatabase("qty", 3), "4");

    // Corrected, the same row goes in.
    facade.updateCellTableViewForm(service, CodePageUTF8, qty, 2, QStringLiteral("9"));
    facade.postAllTableViewForm(service, false);
    EXPECT_EQ(facade.tableViewFormObtainLastError(service), QString());
    EXPECT_EQ(valueInDatabase("qty", 3), "9");
}

TEST_P(TableViewFormTest, ARowCopiedAsInsertRunsBackIntoAnEmptyCopy)
{
    ASSERT_TRUE(facade.appendFilterTableViewForm(service, QStringLiteral("id"), FilterCriteriaEqual, fvtNumber,
                                                 QStringLiteral("5"), foAnd, false));
    ASSERT_TRUE(facade.applyFilter(service));
    ASSERT_EQ(facade.obtainNumberOfRows(dataset()), 1);
    QString insert = facade.obtainInsertStatementAtIndex(dataset(), service, 0);
    ASSERT_FALSE(insert.isEmpty());
    // The table's own name, quoted and maybe under its schema, gives way to the copy's.
    const qsizetype values = insert.indexOf(QStringLiteral(" ("));
    insert.replace(QStringLiteral("INSERT INTO ").size(), values - QStringLiteral("INSERT INTO ").size(),
                   QString::fromStdString(copyTable()));
    ASSERT_TRUE(run(insert.toStdString())) << insert.toStdString();
    const std::string columns = "SELECT id, name, qty, pic FROM ";
    const sqldialect_test::Answer copied = query(columns + copyTable());
    const sqldialect_test::Answer original = query(columns + table() + " WHERE id = 5");
    ASSERT_TRUE(copied.ok) << copied.error;
    ASSERT_EQ(copied.rows.size(), 1u);
    EXPECT_EQ(copied.rows, original.rows);
}

TEST_P(TableViewFormTest, AFilterProfileIsSavedLoadedIntoAnotherFilterAndDeleted)
{
    constexpr qint32 ProductLineProfilePath = 3; // option
    const auto irish = QStringLiteral("Irish");
    ASSERT_TRUE(facade.appendFilterTableViewForm(service, QStringLiteral("name"), FilterCriteriaEqual, fvtString,
                                                 QStringLiteral("O'Reilly"), foAnd, false));
    ASSERT_TRUE(facade.applyFilter(service));

    // Without a folder for profiles nothing is saved, and the user is told.
    forgetErrors();
    facade.saveFilterProfile(service, true, irish);
    EXPECT_FALSE(errors().empty());
    EXPECT_EQ(facade.tableViewFormObtainFilterProfile(service), QString());

    const QString folder = documents.filePath(QStringLiteral("profiles"));
    ASSERT_TRUE(facade.optionsSetStringProperty(facade.getOptions(), ProductLineProfilePath, folder));
    forgetErrors();
    facade.saveFilterProfile(service, true, irish);
    EXPECT_EQ(errorsText(), "");
    EXPECT_EQ(facade.tableViewFormObtainFilterProfile(service), irish);

    facade.clearFilter(service);
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 1000);
    facade.loadFilterProfile(service, irish);
    EXPECT_TRUE(facade.isFieldAppliedFilterTableViewForm(service, QStringLiteral("name")));
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 1);
    EXPECT_EQ(cell("id", 0), "5");

    // Saving without "save as" writes to the profile in use, whatever the name.
    ASSERT_TRUE(facade.removeFilterTableViewForm(service, QStringLiteral("name")));
    ASSERT_TRUE(facade.appendFilterTableViewForm(service, QStringLiteral("qty"), FilterCriteriaEqual, fvtNumber,
                                                 QStringLiteral("3"), foAnd, false));
    facade.saveFilterProfile(service, false, QStringLiteral("Other"));
    facade.clearFilter(service);
    facade.loadFilterProfile(service, irish);
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service),
              qint64(query("SELECT id FROM " + table() + " WHERE qty = 3").rows.size()));
    int files = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++files;
    EXPECT_EQ(files, 1);

    // A profile that filters on a field this table lacks is refused; the
    // filter in place stays.
    void *list = facade.tableViewFormObtainFilters(service);
    void *scope = kor::beginReadWriteAccess(facade.FCCHandle, list);
    void *ghost = kor::objectInsertNewObject(facade.FCCHandle, scope, FiltersPropertyFilters, Filter, -1);
    kor::endAccess(facade.FCCHandle, scope);
    scope = kor::beginReadWriteAccess(facade.FCCHandle, ghost);
    kor::objectWriteString(scope, FilterPropertyFieldName, "ghost", -1);
    kor::endAccess(facade.FCCHandle, scope);
    facade.saveFilterProfile(service, true, QStringLiteral("Ghost"));
    facade.closeProfileTableViewForm(service);
    EXPECT_EQ(facade.tableViewFormObtainFilterProfile(service), QString());
    facade.loadFilterProfile(service, irish);
    forgetErrors();
    facade.loadFilterProfile(service, QStringLiteral("Ghost"));
    EXPECT_NE(errorsText().find("ghost"), std::string::npos) << errorsText();
    EXPECT_EQ(facade.tableViewFormObtainFilterProfile(service), irish);
    EXPECT_TRUE(facade.isFieldAppliedFilterTableViewForm(service, QStringLiteral("qty")));

    facade.deleteFilterProfile(service, irish);
    EXPECT_EQ(facade.tableViewFormObtainFilterProfile(service), QString());
    forgetErrors();
    facade.loadFilterProfile(service, irish);
    EXPECT_FALSE(errors().empty());
}

TEST_P(TableViewFormTest, ProfilingTheTableGivesTheCountsTheDatabaseGives)
{
    ASSERT_TRUE(facade.startDataProfilingTableViewForm(service)) << errorsText();
    void *profiling = facade.obtainCSDataProfiling(service);
    ASSERT_NE(profiling, nullptr);
    EXPECT_TRUE(facade.obtainDataProfilingMode(service, dataset()));
    const QJsonObject qty =
        QJsonDocument::fromJson(facade.obtainDataProfilingColumnStatistics(profiling, columnOf("qty")).toUtf8()).object();
    QStringList expected;
    for (const auto &row : query("SELECT qty, COUNT(*) AS n FROM " + table() + " GROUP BY qty ORDER BY n DESC, qty").rows)
        expected << QString::fromStdString(row[0].value_or("") + "=" + row[1].value_or(""));
    QStringList top;
    for (const QJsonValue &item : qty[QStringLiteral("top")].toArray())
        top << item[QStringLiteral("value")].toString() + "=" + QString::number(item[QStringLiteral("count")].toInteger());
    EXPECT_EQ(top, expected);
    EXPECT_EQ(qty[QStringLiteral("min")].toString(), QStringLiteral("1"));
    EXPECT_EQ(qty[QStringLiteral("max")].toString(), QStringLiteral("7"));
    const QJsonObject name =
        QJsonDocument::fromJson(facade.obtainDataProfilingColumnStatistics(profiling, columnOf("name")).toUtf8()).object();
    EXPECT_EQ(name[QStringLiteral("nulls")].toInteger(), 1);
    EXPECT_EQ(name[QStringLiteral("distinct")].toInteger(), 2);
    facade.exitDataProfilingTableViewForm(service);
    EXPECT_FALSE(facade.obtainDataProfilingMode(service, dataset()));
}

INSTANTIATE_TEST_SUITE_P(Systems, TableViewFormTest, ::testing::Values(&Sqlite, &Postgres, &MariaDb),
                         [](const auto &info) { return std::string(info.param->name); });

} // namespace
