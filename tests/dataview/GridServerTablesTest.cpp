// The data grid over tables of the PostgreSQL and MariaDB test servers,
// opened as the table viewer opens them: the selection gestures, the
// statement copies with names and values quoted by each system's rules, and
// a MariaDB ENUM column dropping down the values its table declares, and a
// MariaDB BOOLEAN column shown with its rows.
#include "../common/KorFacadeTest.h"
#include "../data/GridGestureCases.h"
#include "CCDataset.h"
#include "CMBase.h"
#include "DataEditFrame.h"
#include "ServerRows.h"
#include "ServerTestSupport.h"
#include "StringListTarget.h"
#include "ZelmoraGrid.h"
#include "ZelmoraInplaceEdit.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

using namespace libkorInterface;

namespace {

// One test server as the fixture's parameter. The five numbers are the settings that testTable()
// fills with host, port, user, password and database, in that order.
struct ServerSystem {
    const char *name;
    const char *kind; // of the test server's variables
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase; // settings
    // The statements copied from the first two rows hold these texts.
    std::vector<const char *> insertHolds, updateHolds;
};

// The first entry of each list has to be the statement's verb, because the copy test counts that
// entry. PostgreSQL doubles a quote inside a value, so O'Reilly is copied as 'O''Reilly'.
const ServerSystem Postgres{"PostgreSQL", "PG", ccPGSQL, 18, 19, 21, 22, 26,
                            {"INSERT INTO ", "\"grid_cells\"", "'O''Reilly'", "NULL"},
                            {"UPDATE ", "\"grid_cells\"", "'O''Reilly'", "\"id\" = 1"}};
// The table name has no closing backtick here because tableName() appends the process id to it.
// The quote inside the value is escaped by one backslash in the copied text.
const ServerSystem MariaDb{"MariaDB", "MARIADB", ccMARIADB, 18, 19, 20, 21, -1,
                           {"INSERT INTO ", "`grid_cells", "'O\\'Reilly'", "NULL"},
                           {"UPDATE ", "`grid_cells", "'O\\'Reilly'", "`id` = 1"}};

// SetUp() creates the table, opens it through the core library and leaves its dataset in page.
// Tests show page either in a bare grid with a dataset of their own or in the viewer's frame made
// by openFrame().
class GridServerTablesTest : public ztest::KorFacadeTest, public ::testing::WithParamInterface<const ServerSystem *> {
protected:
    const ServerSystem &system() const { return *GetParam(); }
    bool postgres() const { return system().connType == ccPGSQL; }
    // PostgreSQL keeps the table in a schema of its own, MariaDB in the
    // test database under a name of its own.
    std::string schema() const { return "grid_" + std::to_string(getpid()); }
    std::string tableName() const { return postgres() ? "grid_cells" : "grid_cells_" + std::to_string(getpid()); }
    std::string qualified() const { return postgres() ? schema() + "." + tableName() : tableName(); }

    // The table has to exist before testTable() looks it up, and the lookup needs the library
    // context. A fatal assertion ends the method early; members not reached keep their null
    // defaults, by which TearDown() knows what to skip.
    void SetUp() override
    {
        ZELMORA_REQUIRE_SERVER(system().kind, server);
        std::vector<std::string> script;
        if (postgres())
            script = {"DROP SCHEMA IF EXISTS " + schema() + " CASCADE", "CREATE SCHEMA " + schema()};
        else
            script = {"DROP TABLE IF EXISTS " + qualified()};
        // The extra columns come last, so c1 to id have the same positions on both servers. In SQL
        // 'it''s' is the value it's, which shows whether the drop-down list undoes the quoting.
        const std::string extra = postgres() ? "" : ", size ENUM('small','it''s','large'), flag BOOLEAN";
        script.push_back("CREATE TABLE " + qualified() + " (c1 VARCHAR(40), c2 VARCHAR(40), c3 VARCHAR(40), "
                         "c4 VARCHAR(40), c5 VARCHAR(40), id INTEGER PRIMARY KEY" + extra + ")");
        // Row 1 has a quote in c1 and NULL in c2, side by side, so a selection two columns wide
        // covers both.
        std::string rows = "INSERT INTO " + qualified() + " (c1, c2, c3, c4, c5, id) VALUES ('O''Reilly', NULL, "
                           "'x', 'y', 'z', 1)";
        // Adds rows 2 to 8, eight in all; c1 holds 'r2' to 'r8', which tells the rows apart in
        // copied text.
        for (int r = 2; r <= 8; ++r)
            rows += ", ('r" + std::to_string(r) + "', 'b', 'c', 'd', 'e', " + std::to_string(r) + ")";
        script.push_back(rows);
        // Only row 1 gets values here; size and flag stay NULL in the other seven rows.
        if (!postgres())
            script.push_back("UPDATE " + qualified() + " SET size = 'large', flag = TRUE WHERE id = 1");
        std::string error;
        ASSERT_TRUE(wysetest::runOnServer(postgres(), server, script, error)) << error;
        made = true;
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        CoreFacade = &facade;
        if (!ThreadCenter)
            ThreadCenter = new TZelmoraThreadCenter;
        table = testTable();
        ASSERT_NE(table, nullptr);
        // The form is opened, given its table and fetched before its dataset is asked for. page
        // comes from this service, so TearDown() closes the service only after everything that
        // shows page is gone.
        service = facade.createFormService(FormTypeTableView);
        facade.openFormService(service);
        facade.prepareTableViewForm(service, table);
        ASSERT_TRUE(facade.fetchTableViewForm(service, false));
        page = facade.tableViewFormObtainDataset(service);
        ASSERT_NE(page, nullptr);
    }

    void TearDown() override
    {
        delete frame;
        // The frame's workers (the ENUM columns' value lists) call into the
        // core library, which must outlive them.
        if (ThreadCenter)
            ThreadCenter->WaitThreadsTerminate();
        // The grid points at the dataset, so it goes first.
        grid.reset();
        dataset.reset();
        if (service)
            facade.closeFormService(service);
        // The wrappers are freed while CoreFacade and the context still exist; the context is
        // destroyed last.
        if (facade.FCCHandle) {
            FreeAllCMBaseWrappers();
            CoreFacade = nullptr;
            kor::contextDestroy(facade.FCCHandle);
        }
        std::string ignored;
        if (made)
            wysetest::runOnServer(postgres(), server,
                                  {postgres() ? "DROP SCHEMA IF EXISTS " + schema() + " CASCADE"
                                              : "DROP TABLE IF EXISTS " + qualified()},
                                  ignored);
    }

    // Walks down the object tree by name: connection, catalog, schema and table on PostgreSQL.
    // MariaDB has no catalog level, and its database takes the schema's place. A step that finds
    // nothing ends the walk with null, which SetUp() turns into a failure.
    void *testTable()
    {
        void *connection = newConnection(system().connType, "grid",
                                         {system().host, system().port, system().user, system().password,
                                          system().initialDatabase, server.host, server.port, server.user,
                                          server.password, server.database});
        void *holder = connection;
        if (postgres())
            holder = listed(connection, MiscCatalog, server.database);
        void *schemaObject = holder ? listed(holder, MiscSchema, postgres() ? schema() : server.database) : nullptr;
        return schemaObject ? listed(schemaObject, MiscTable, tableName()) : nullptr;
    }

    // The table's page in the data viewer, as the source tree's preview
    // shows it.
    void openFrame()
    {
        // An ASSERT leaves only the function it stands in, so tests call this inside
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        frame = new TDataEditFrame(nullptr, nullptr);
        frame->resize(1000, 600);
        frame->PrepareShowForEditableView(nullptr, ObtainCMBaseByHandle(table, true));
        frame->SetCCDataset(page);
        frame->show();
        ASSERT_NE(frame->CCDatasetForDisplay(), nullptr);
        frame->CCDatasetForDisplay()->CMHolder = &holder;
    }

    kordrivers_test::TestServer server;
    bool made = false;
    QTemporaryDir documents;
    void *table = nullptr;
    void *service = nullptr;
    void *page = nullptr;
    int holder = 0;
    TDataEditFrame *frame = nullptr;
    std::unique_ptr<TCCDataset> dataset;
    std::unique_ptr<TZelmoraGrid> grid;
};

} // namespace

// Every case gets a new dataset and grid over the same page, so no selection carries over from the
// gesture before.
TEST_P(GridServerTablesTest, EachGestureSelectsWhatItShould)
{
    QString status;
    for (const GestureCase &c : gestureCases()) {
        SCOPED_TRACE(c.name);
        dataset = std::make_unique<TCCDataset>();
        dataset->SetCCHandle(page);
        dataset->CMHolder = &holder;
        grid = std::make_unique<TZelmoraGrid>();
        grid->SetOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                         dgMultiSelect | dgTitleClick);
        grid->resize(900, 400);
        grid->show();
        grid->UpdateStatusBar = [&status](const QString &text) { status = text; };
        grid->SetDataSet(dataset.get());
        dataset->Open();
        ASSERT_EQ(grid->Column(0)->FieldName, QStringLiteral("c1"));
        // Overwrites whatever opening the dataset sent, so a gesture that sends no status is seen
        // as such.
        status = QStringLiteral("(nothing sent)");
        expectGestureSelection(*grid, c, status);
        grid.reset();
        dataset.reset();
    }
}

TEST_P(GridServerTablesTest, StatementCopiesQuoteNamesAndValuesByTheSystemsRules)
{
    ASSERT_NO_FATAL_FAILURE(openFrame());
    TZelmoraGrid *viewerGrid = frame->NGrid;
    // Left, top, right and bottom in grid cells. IndicatorOffset() skips the indicator column and
    // row 0 is the title row, so this covers c1 and c2 of the first two records.
    viewerGrid->SelectedCellsCoordinate = {viewerGrid->IndicatorOffset(), 1, viewerGrid->IndicatorOffset() + 1, 2};
    // statements is how often the verb has to occur for two selected rows: twice when each row
    // gets its own statement, once when the batch insert puts both into one.
    struct Case {
        const char *name;
        void (TDataEditFrame::*copy)();
        const std::vector<const char *> &holds;
        int statements;
    } const cases[] = {
        {"insert", &TDataEditFrame::CopyAsInsertStatement, system().insertHolds, 2},
        {"update", &TDataEditFrame::CopyAsUpdateStatement, system().updateHolds, 2},
        {"batch insert", &TDataEditFrame::CopyAsInsertBatchStatement, system().insertHolds, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a copy that writes nothing would be checked against the previous case's
        // text.
        QGuiApplication::clipboard()->clear();
        (frame->*c.copy)();
        const QString text = QGuiApplication::clipboard()->text();
        for (const char *part : c.holds)
            EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << text.toStdString() << " lacks " << part;
        const QString verb = QString::fromUtf8(c.holds.front());
        EXPECT_EQ(text.count(verb), c.statements) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("'r2'"))) << "the second row is there: " << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, GridServerTablesTest, ::testing::Values(&Postgres, &MariaDb),
                         [](const auto &info) { return std::string(info.param->name); });

// A suite of its own, so that it can be instantiated with MariaDB alone. The base fixture's TEST_P
// tests do not run again here.
class MariaDbEnumTest : public GridServerTablesTest {};

TEST_P(MariaDbEnumTest, AnEnumColumnDropsDownTheValuesItsTableDeclares)
{
    ASSERT_NO_FATAL_FAILURE(openFrame());
    TCCDataset *shown = frame->CCDatasetForDisplay();
    auto *field = dynamic_cast<TTovelWideStringField *>(shown->FindField(QStringLiteral("size")));
    ASSERT_NE(field, nullptr);
    QElapsedTimer clock;
    clock.start();
    // The value list is filled by a worker, so the loop handles events for up to 20 seconds and
    // sleeps 5 ms a round. Running out of time is reported by the comparison below.
    while (field->PickList.isEmpty() && clock.elapsed() < 20000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    const QStringList values{QStringLiteral("small"), QStringLiteral("it's"), QStringLiteral("large")};
    ASSERT_EQ(field->PickList, values);

    TZelmoraGrid *viewerGrid = frame->NGrid;
    // col counts grid columns, indicator included, while Column() and ScrollToColumn() count
    // without it. With an offset of 1, size, at index 6, is grid column 7.
    int col = -1;
    for (int i = 0; i < viewerGrid->ColumnCount(); ++i)
        if (viewerGrid->Column(i)->FieldName == QLatin1String("size"))
            col = i + viewerGrid->IndicatorOffset();
    ASSERT_GE(col, 0);
    viewerGrid->ScrollToColumn(col - viewerGrid->IndicatorOffset());
    const QRect cell = viewerGrid->CellRect(col, 1);
    ASSERT_FALSE(cell.isEmpty());
    QTest::mousePress(viewerGrid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseRelease(viewerGrid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    auto *editor = qobject_cast<TZelmoraInplaceEdit *>(viewerGrid->InplaceEditor());
    ASSERT_NE(editor, nullptr) << "a single click opens the editor";
    ASSERT_TRUE(viewerGrid->EditorMode());
    EXPECT_EQ(editor->text(), QStringLiteral("large"));
    EXPECT_EQ(editor->EditStyle(), esPickList);
    editor->DropDown();
    ASSERT_TRUE(editor->ListVisible());
    QStringList shownValues;
    for (int i = 0; i < editor->ListBox()->count(); ++i)
        shownValues << editor->ListBox()->item(i)->text();
    EXPECT_EQ(shownValues, values);

    // Taking an entry writes it into the cell as a cached change.
    editor->ListBox()->setCurrentRow(0);
    // The first entry, small, differs from the large stored in row 1, so a choice that was not
    // taken would be noticed.
    editor->CloseUp(true);
    viewerGrid->HideEditor();
    EXPECT_EQ(shown->FieldByName(QStringLiteral("size"))->AsString(), QStringLiteral("small"));
}

INSTANTIATE_TEST_SUITE_P(Servers, MariaDbEnumTest, ::testing::Values(&MariaDb),
                         [](const auto &info) { return std::string(info.param->name); });

class MariaDbBooleanTest : public GridServerTablesTest {};

TEST_P(MariaDbBooleanTest, ATableWithABooleanColumnShowsItsRows)
{
    ASSERT_NO_FATAL_FAILURE(openFrame());
    TCCDataset *shown = frame->CCDatasetForDisplay();
    ASSERT_TRUE(shown->Active()) << "a BOOLEAN (TINYINT(1)) column kept the result from opening";
    EXPECT_EQ(shown->RecordCount(), 8);
    TZelmoraGrid *viewerGrid = frame->NGrid;
    // c1 to c5, id, size and flag, which puts flag at index 7.
    ASSERT_EQ(viewerGrid->ColumnCount(), 8);
    EXPECT_EQ(viewerGrid->Column(7)->FieldName, QStringLiteral("flag"));
    shown->First();
    // TRUE is stored as the number 1 and shown that way; the second record was never given a value
    // and stays NULL.
    EXPECT_EQ(shown->FieldByName(QStringLiteral("flag"))->AsString(), QStringLiteral("1"));
    shown->Next();
    EXPECT_TRUE(shown->FieldByName(QStringLiteral("flag"))->IsNull());
}

INSTANTIATE_TEST_SUITE_P(Servers, MariaDbBooleanTest, ::testing::Values(&MariaDb),
                         [](const auto &info) { return std::string(info.param->name); });
