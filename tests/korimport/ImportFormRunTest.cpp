// Running an import through the flow controller: a CSV file with quoted
// delimiters, NULLs and dates into SQLite, PostgreSQL and MariaDB, a row the
// target refuses, pausing, resuming and stopping a long run, and a table of
// an ODBC source.
#include "CMOptions.h"
#include "ImportFormTestSupport.h"
#include "ParquetTestWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <thread>

namespace {

using namespace importtest;

// The process id keeps test programs running at the same time on one server from using each
// other's table. Within one process the name is the same for all tests, so each has to leave it
// free.
std::string table() { return "imp_people_" + std::to_string(getpid()); }

// Shared by the tests that carry an import through to the target: it supplies the people file, a
// table to receive it and a reader that spells the rows alike for all systems.
class ImportRunTest : public ImportFormTest {
protected:
    void SetUp() override
    {
        ImportFormTest::SetUp();
        if (HasFatalFailure())
            return;
    }
    // Drops the table while the connection is still there, which is why the base class comes last.
    // The conditions cover a test that ended before it had a target or a server; SQLite, whose
    // kind is empty, is passed over.
    void TearDown() override
    {
        if (target && target->kind && server)
            query("DROP TABLE IF EXISTS " + quoted(table()));
        ImportFormTest::TearDown();
    }

    // Prepares and runs the import to its end on this thread.
    void runImport()
    {
        // The order is fixed: the mappings are prepared, then the run, and only then is the flow
        // started. startFlow() returns when the run has ended, so the posts can be counted right
        // after it.
        ASSERT_TRUE(prepareAll()) << popupText();
        facade.importFormPrepareStart(service);
        facade.startFlow(flow);
        EXPECT_EQ(postsNamed("CSImportFormStarted"), 1);
        EXPECT_EQ(postsNamed("CSImportFormCompleted"), 1);
    }

    // The people file: a comma inside quotes, doubled quotes, a line break
    // inside quotes, NULLs as empty fields, days first in the dates, and a
    // price the target refuses in the fourth row.
    QString peopleFile()
    {
        // The file is named after table(), and that is how the import finds the table made by
        // makePeopleTable(): the tests using this file set no target name.
        return writeSource(QString::fromStdString(table()) + ".csv",
                           "id,Unit Name,price,born,note\n"
                           "1,\"Smith, John\",12.5,31/12/1999,plain\n"
                           "2,\"O'Reilly \"\"Ltd\"\"\",,01/02/2000,\n"
                           "3,Ann,7,15/06/2001,\"two\nlines\"\n"
                           "4,Bad,-1,02/03/2002,x\n"
                           "5,After,3,04/04/2004,y\n");
    }
    // The CHECK is what refuses the price -1 of the fourth row. A NULL price passes it, since a
    // CHECK fails only when its condition is false, so O'Reilly's row goes in.
    void makePeopleTable()
    {
        const std::string decimal = target->kind ? "DECIMAL(10,2)" : "REAL";
        run("CREATE TABLE " + quoted(table()) + " (id INTEGER, " + quoted("Unit Name") + " VARCHAR(60), price " +
            decimal + " CHECK (price >= 0), born DATE, note VARCHAR(60))");
    }
    // Reads the table back in the spelling of the expected rows. In LIKE, "_" matches any one
    // character, so a note with a line break between "two" and "lines" becomes "two|lines", while
    // one whose break had turned into a space stays "two lines" and fails the comparison.
    std::vector<std::vector<std::string>> people()
    {
        const sqldialect_test::Answer answer =
            query("SELECT id, " + quoted("Unit Name") + ", price, born, CASE WHEN note LIKE 'two_lines' AND note <> "
                  "'two lines' THEN 'two|lines' ELSE note END FROM " + quoted(table()) + " ORDER BY id");
        EXPECT_TRUE(answer.ok) << answer.error;
        std::vector<std::vector<std::string>> made;
        // The price goes through number(), so that 12.50 from a DECIMAL column and 12.5 from a
        // REAL one can compare alike; the date is cut to its first ten characters, dropping any
        // time a driver adds.
        for (const auto &row : answer.rows)
            made.push_back({row[0].value_or("<null>"), row[1].value_or("<null>"), number(row[2]),
                            row[3].value_or("<null>").substr(0, 10), row[4].value_or("<null>")});
        return made;
    }
};

// Runs its tests once for each target system, given as the parameter.
class ImportIntoSystemTest : public ImportRunTest, public ::testing::WithParamInterface<const System *> {
protected:
    void SetUp() override
    {
        ImportRunTest::SetUp();
        if (HasFatalFailure())
            return;
        // Only a system with a server kind needs a server to be found; SQLite goes straight on to
        // startImport().
        if (GetParam()->kind) {
            std::optional<kordrivers_test::TestServer> found;
            ZELMORA_REQUIRE_SERVER(GetParam()->kind, found);
        }
        ASSERT_TRUE(startImport(*GetParam())) << errorsText();
    }
    // Imports the file, prepared as the wizard's pages prepare it, into a
    // new table named table().
    void importAsTable(const QString &file)
    {
        addSource(file);
        ASSERT_TRUE(prepareAll()) << popupText();
        // The target name can be set only after prepareAll() has made the mapping, and must be set
        // before the run is prepared.
        writeString(mappings()[0], TableMappingProp::TargetTableName, table());
        facade.importFormPrepareStart(service);
        facade.startFlow(flow);
        EXPECT_TRUE(readFlag(progress, ProgressProp::Succeeded)) << popupText();
    }
};

// Expected rows, written as people() returns them. The refused fourth row has none, since it must
// not appear in any result.
const std::vector<std::string> Smith = {"1", "Smith, John", "12.5", "1999-12-31", "plain"};
// 01/02/2000 is the first of February: the file's 31/12/1999 and 15/06/2001 can only be read with
// the day first, and that order holds for the whole column. The empty price and note arrive as
// NULL.
const std::vector<std::string> OReilly = {"2", "O'Reilly \"Ltd\"", "<null>", "2000-02-01", "<null>"};
// The line break inside the note shows as "|".
const std::vector<std::string> Ann = {"3", "Ann", "7", "2001-06-15", "two|lines"};
// The row after the refused one; it tells a run that ended at the error from one that went on.
const std::vector<std::string> After = {"5", "After", "3", "2004-04-04", "y"};

// Without ContinueOnError the run ends at row 4: three rows are added, one error is counted and
// row 5 is not imported.
TEST_P(ImportIntoSystemTest, RowsBeforeARefusedRowStayAndTheRunEndsThere)
{
    makePeopleTable();
    addSource(peopleFile());
    runImport();
    EXPECT_EQ(people(), (std::vector<std::vector<std::string>>{Smith, OReilly, Ann}));
    // Exactly one message is shown, and it names the table.
    ASSERT_EQ(popups().size(), 1u) << popupText();
    EXPECT_NE(popups()[0].find("was not imported"), std::string::npos) << popups()[0];
    EXPECT_NE(popups()[0].find(table()), std::string::npos) << popups()[0];
    EXPECT_FALSE(readFlag(progress, ProgressProp::Succeeded));
    EXPECT_EQ(progressValue(ProgressProp::Errors), 1u);
    EXPECT_EQ(progressValue(ProgressProp::Added), 3u);
}

TEST_P(ImportIntoSystemTest, GoingOnAfterErrorsImportsTheRowsAfterTheRefusedOne)
{
    makePeopleTable();
    addSource(peopleFile());
    // The setting is written before runImport(), which prepares and starts the run.
    writeBool(import, ImportProp::ContinueOnError, true);
    runImport();
    EXPECT_EQ(people(), (std::vector<std::vector<std::string>>{Smith, OReilly, Ann, After}));
    EXPECT_EQ(progressValue(ProgressProp::Added), 4u);
    // Processed rows include the refused one: 4 added and 1 error make 5.
    EXPECT_EQ(progressValue(ProgressProp::ProcessedRecords), 5u);
    EXPECT_EQ(progressValue(ProgressProp::Errors), 1u);
}

// Enough rows that SQLite takes many of them in one statement: a row the
// target refuses among them, in the first batch or a later one, at the end
// of a batch's last statement or past it, is told by its line, the rows
// before it stay, and the rows after it go in only when the import goes on
// after errors, with the counts as they stood at that row.
TEST_P(ImportIntoSystemTest, ARefusedRowAmongRowsThatGoInTogetherIsToldAndTheRowsBeforeItStay)
{
    constexpr int Rows = 250;
    struct Case {
        quint32 batch;
        int refused; // the data row the target refuses
        bool goOn;
    };
    // A batch of 1000 takes all 250 rows at once; a batch of 100 splits them into 1 to 100, 101 to
    // 200 and 201 to 250. The refused rows are thus the first and last of the file, the last of a
    // batch (100), the first of a batch (201) and some in the middle. Refusing row 1 without going
    // on must leave the table empty.
    const Case cases[] = {
        {1000, 150, false}, {1000, 150, true}, {1000, 1, false}, {1000, 250, true},
        {100, 170, false},  {100, 100, false}, {100, 230, true}, {100, 201, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("batch " + std::to_string(c.batch) + ", refused " + std::to_string(c.refused) +
                     (c.goOn ? ", going on" : ""));
        // Each case starts with an empty table, a new service and no earlier posts; rows or
        // messages left from the case before would spoil the exact counts below.
        query("DROP TABLE IF EXISTS " + quoted(table()));
        makePeopleTable();
        ASSERT_TRUE(openService());
        forgetImportPosts();
        QByteArray csv = "id,Unit Name,price,born,note\n";
        for (int i = 1; i <= Rows; ++i)
            csv += QByteArray::number(i) + ",Name " + QByteArray::number(i) + "," +
                   (i == c.refused ? QByteArray("-1") : QByteArray::number(i) + ".5") + ",2000-01-02,n\n";
        addSource(writeSource(QString::fromStdString(table()) + ".csv", csv));
        writeUInt(import, ImportProp::BatchReadBufferSize, c.batch);
        writeBool(import, ImportProp::ContinueOnError, c.goOn);
        // runImport() can end early through a failed assertion, which only returns from that
        // function; this macro ends the test as well.
        ASSERT_NO_FATAL_FAILURE(runImport());

        std::vector<std::string> expected;
        // With row 150 refused, rows 1 to 149 are expected when the run ends there, and 249 rows,
        // all but 150, when it goes on.
        for (int i = 1; i <= (c.goOn ? Rows : c.refused - 1); ++i)
            if (i != c.refused)
                expected.push_back(std::to_string(i));
        // The ids themselves are compared, not just their number, so a row lost or entered twice
        // while a batch is retried in smaller parts would show.
        const sqldialect_test::Answer answer = query("SELECT id FROM " + quoted(table()) + " ORDER BY id");
        ASSERT_TRUE(answer.ok) << answer.error;
        std::vector<std::string> ids;
        for (const auto &row : answer.rows)
            ids.push_back(row[0].value_or("<null>"));
        EXPECT_EQ(ids, expected);
        ASSERT_EQ(popups().size(), 1u) << popupText();
        // The file's line: the field names are its first.
        EXPECT_NE(popups()[0].find("Row " + std::to_string(c.refused + 1) + " of \"" + table() + "\" was not imported"),
                  std::string::npos)
            << popups()[0];
        EXPECT_EQ(progressValue(ProgressProp::Errors), 1u);
        EXPECT_EQ(progressValue(ProgressProp::Added), expected.size());
        // The count stops at the refused row, itself included: 150 for a run that ended there, 250
        // for one that went on.
        EXPECT_EQ(progressValue(ProgressProp::ProcessedRecords), quint64(c.goOn ? Rows : c.refused));
        // A run with an error does not count as succeeded, even when it went on to the last row.
        EXPECT_FALSE(readFlag(progress, ProgressProp::Succeeded));
    }
}

// No table is made beforehand, so the import has to create it, with a space in a column name and
// quote characters in the table name.
TEST_P(ImportIntoSystemTest, ANewTableGetsQuotedNamesAndTheGuessedTypes)
{
    // A target name that would end a quoted identifier stays one name.
    addSource(writeSource("odd.csv", "id,Unit Name,born\n1,\"a;b\",2024-01-31\n2,c,\n"));
    ASSERT_TRUE(prepareAll()) << popupText();
    // Holds both a double quote and a backtick, so whichever of them the target quotes with is
    // inside the name.
    const std::string odd = table() + "_o\"dd`";
    writeString(mappings()[0], TableMappingProp::TargetTableName, odd);
    facade.importFormPrepareStart(service);
    facade.startFlow(flow);
    EXPECT_TRUE(readFlag(progress, ProgressProp::Succeeded)) << popupText();
    std::string escaped;
    // Doubles the target's own quote character, as SQL asks inside a quoted identifier, and leaves
    // the other one as it is. With a double quote as the quote, o"dd` becomes o""dd`.
    for (const char c : odd) {
        escaped += c;
        if (c == target->quote)
            escaped += c;
    }
    const sqldialect_test::Answer answer = query("SELECT id, " + quoted("Unit Name") + ", born FROM " + target->quote +
                                                 escaped + target->quote + " ORDER BY id");
    ASSERT_TRUE(answer.ok) << answer.error;
    ASSERT_EQ(answer.rows.size(), 2u);
    EXPECT_EQ(answer.rows[0][1].value_or("<null>"), "a;b");
    EXPECT_EQ(answer.rows[0][2].value_or("<null>").substr(0, 10), "2024-01-31");
    // The empty date of the second row arrives as NULL, not as an empty text.
    EXPECT_FALSE(answer.rows[1][2].has_value());
    // TearDown() knows only table(), so this differently named table has to be dropped here.
    if (target->kind)
        query("DROP TABLE " + std::string(1, target->quote) + escaped + target->quote);
}

// cars.json's shape: a column of whole numbers whose first fraction comes
// long after the rows a preview shows.
TEST_P(ImportIntoSystemTest, AFractionFarDownAJsonColumnArrivesWhole)
{
    // The other values run from 10 to 29 without a fraction; record 210 would be 20 but is 17.5. A
    // column created for whole numbers could not hold it.
    QByteArray records = "[";
    for (int i = 1; i <= 250; ++i)
        records += (i > 1 ? "," : "") + QByteArray(R"({"id": )") + QByteArray::number(i) +
                   R"(, "mpg": )" + (i == 210 ? QByteArray("17.5") : QByteArray::number(10 + i % 20)) + "}";
    records += "]";
    ASSERT_NO_FATAL_FAILURE(importAsTable(writeSource(QString::fromStdString(table()) + ".json", records)));
    const sqldialect_test::Answer answer = query("SELECT mpg FROM " + quoted(table()) + " WHERE id = 210");
    ASSERT_TRUE(answer.ok) << answer.error;
    ASSERT_EQ(answer.rows.size(), 1u);
    EXPECT_EQ(number(answer.rows[0][0]), "17.5");
    // All the records must have arrived, not only the one looked up.
    EXPECT_EQ(countOf(table()), 250);
}

// Whatever the format, a column of whole numbers with one fraction far
// below the rows a preview reads arrives whole, as does a JSON number with
// a power of ten; a Parquet file is typed by its columns.
TEST_P(ImportIntoSystemTest, AFractionFarDownArrivesWholeFromEveryFormat)
{
    // Record 210 of 250 carries the fraction in all three formats.
    constexpr int Records = 250, FractionAt = 210;
    const auto mpg = [](int i) { return QByteArray::number(10 + i % 20); };
    QByteArray csv = "id,mpg\n", json = "[";
    using namespace parquettest;
    // The Parquet columns state their types, so mpg is a Double from its first value on, unlike in
    // the two text formats.
    Column id{"id", Int64}, mpgColumn{"mpg", Double};
    for (int i = 1; i <= Records; ++i) {
        // The three files are built side by side from the same records. JSON differs in two of
        // them: record 3 is 1e5 and the fraction is 2.5E-3, so numbers written with a power of ten
        // are covered as well.
        csv += QByteArray::number(i) + "," + (i == FractionAt ? QByteArray("17.5") : mpg(i)) + "\n";
        json += (i > 1 ? "," : "") + QByteArray(R"({"id": )") + QByteArray::number(i) + R"(, "mpg": )" +
                (i == FractionAt ? QByteArray("2.5E-3") : i == 3 ? QByteArray("1e5") : mpg(i)) + "}";
        id.values.push_back(int64Bytes(i));
        mpgColumn.values.push_back(doubleBytes(i == FractionAt ? 17.5 : 10 + i % 20));
    }
    json += "]";
    struct Format {
        const char *extension;
        QByteArray bytes;
        std::string fraction;
    };
    // The expected fraction is given per format, because JSON's 2.5E-3 arrives as 0.0025 and the
    // others' value as 17.5.
    const Format formats[] = {
        {".csv", csv, "17.5"},
        {".json", json, "0.0025"},
        {".parquet", QByteArray::fromStdString(write({id, mpgColumn}, Snappy)), "17.5"},
    };
    for (const Format &format : formats) {
        SCOPED_TRACE(format.extension);
        // On a server the table of the previous format is dropped before the next one, and
        // TearDown() drops the last. TearDown() leaves SQLite alone, so there the drop comes at
        // the end of each round.
        if (target->kind)
            query("DROP TABLE IF EXISTS " + quoted(table()));
        ASSERT_TRUE(openService());
        ASSERT_NO_FATAL_FAILURE(
            importAsTable(writeSource(QString::fromStdString(table()) + QLatin1String(format.extension), format.bytes)));
        const sqldialect_test::Answer answer =
            query("SELECT mpg FROM " + quoted(table()) + " WHERE id = " + std::to_string(FractionAt));
        ASSERT_TRUE(answer.ok) << answer.error;
        ASSERT_EQ(answer.rows.size(), 1u);
        EXPECT_EQ(number(answer.rows[0][0]), format.fraction);
        EXPECT_EQ(countOf(table()), Records);
        if (!target->kind)
            run("DROP TABLE " + quoted(table()));
    }
}

// Dates that read either way until far down, where one says the day comes
// first: every date arrives in that order.
TEST_P(ImportIntoSystemTest, ADateFarDownThatOnlyOneOrderReadsSetsTheOrderOfEveryDate)
{
    // 01/02/2024 can be the first of February or the second of January; 25/12/2024 in row 210 can
    // only have the day first, as there is no month 25.
    QByteArray csv = "id,day\n";
    for (int i = 1; i <= 250; ++i)
        csv += QByteArray::number(i) + (i == 210 ? ",25/12/2024\n" : ",01/02/2024\n");
    ASSERT_NO_FATAL_FAILURE(importAsTable(writeSource(QString::fromStdString(table()) + ".csv", csv)));
    const sqldialect_test::Answer answer =
        query("SELECT id, day FROM " + quoted(table()) + " WHERE id IN (1, 210) ORDER BY id");
    ASSERT_TRUE(answer.ok) << answer.error;
    ASSERT_EQ(answer.rows.size(), 2u);
    // Row 1 is the real check: it stands long before the deciding date and must still be read as
    // the first of February.
    EXPECT_EQ(answer.rows[0][1].value_or("<null>").substr(0, 10), "2024-02-01");
    EXPECT_EQ(answer.rows[1][1].value_or("<null>").substr(0, 10), "2024-12-25");
}

// The system's name ends each test's name, so a failure shows which target it happened on.
INSTANTIATE_TEST_SUITE_P(Systems, ImportIntoSystemTest, ::testing::Values(&Sqlite, &Postgres, &MariaDb),
                         [](const auto &info) { return std::string(info.param->name); });

// ---- The flow controller -------------------------------------------------------------------

class ImportFlowTest : public ImportRunTest {
protected:
    // Enough rows that the run is still going when a test pauses it after a few thousand; the
    // tests check that the paused count is below this number.
    static constexpr int Rows = 100000;

    // Leaves the run prepared but not started, so a test can go straight to start().
    void SetUp() override
    {
        ImportRunTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(startImport(Sqlite)) << errorsText();
        QByteArray bytes = "id,name\n";
        for (int i = 1; i <= Rows; ++i)
            bytes += QByteArray::number(i) + ",name " + QByteArray::number(i) + "\n";
        // The progress counts its work in bytes of the file, so the size is kept to compare with.
        fileBytes = quint64(bytes.size());
        addSource(writeSource("many.csv", bytes));
        ASSERT_TRUE(prepareAll()) << popupText();
        facade.importFormPrepareStart(service);
    }
    // A test that fails between start() and its join leaves the thread running, and destroying a
    // std::thread that can still be joined ends the whole program. The run is stopped first, which
    // also ends a paused one, and joined before the base class takes down what the thread uses.
    void TearDown() override
    {
        if (running.joinable()) {
            facade.stopFlow(flow);
            running.join();
        }
        ImportRunTest::TearDown();
    }

    // Starts the flow on a thread of its own, since startFlow() returns only at the end of the
    // run. Waiting for the start post makes sure that a pause or stop that follows meets a run
    // already under way.
    void start()
    {
        running = std::thread([this] { facade.startFlow(flow); });
        ASSERT_TRUE(waitForImportPost("CSImportFormStarted"));
    }
    // Waits until the run has done at least rows rows.
    bool reach(quint64 rows)
    {
        // Waits at most 2000 times 10 ms, about 20 seconds, so a run that hangs fails the test
        // instead of blocking it.
        for (int i = 0; i < 2000 && progressValue(ProgressProp::ProcessedRecords) < rows; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return progressValue(ProgressProp::ProcessedRecords) >= rows;
    }
    // The rows done once they have stood still for a while. A loaded machine
    // can hold the import thread between two rows for longer than one look,
    // so the count must stay put over several looks in a row.
    quint64 settledWork()
    {
        // The count must be the same at six looks in a row, 50 ms apart, so about 300 ms without
        // change; any change starts the looks over. After 200 looks, about 10 seconds, the last
        // count is returned even if it was still moving.
        quint64 before = progressValue(ProgressProp::ProcessedRecords);
        int still = 0;
        for (int i = 0; i < 200 && still < 6; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const quint64 now = progressValue(ProgressProp::ProcessedRecords);
            still = now == before ? still + 1 : 0;
            before = now;
        }
        return before;
    }

    // Joined by the tests themselves, or by TearDown() when a test ends early.
    std::thread running;
    quint64 fileBytes = 0;
};

// Compares the progress and the table at three points: once the pause has settled, a while later,
// and after the resumed run has ended.
TEST_F(ImportFlowTest, APausedRunHoldsItsRowsAndGoesOnWhenResumed)
{
    start();
    ASSERT_TRUE(reach(2000));
    facade.pauseFlow(flow);
    const quint64 paused = settledWork();
    // If the run had already finished, the pause would have held nothing and the checks below
    // would prove nothing.
    EXPECT_LT(paused, quint64(Rows));
    // The work done must lie strictly between nothing and the whole file.
    const quint64 pausedWork = progressValue(ProgressProp::WorkDone);
    EXPECT_GT(pausedWork, 0u);
    EXPECT_LT(pausedWork, fileBytes);
    // A further wait, longer than the time between two looks, shows that neither count creeps on
    // during the pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(progressValue(ProgressProp::ProcessedRecords), paused);
    EXPECT_EQ(progressValue(ProgressProp::WorkDone), pausedWork);
    // Every row counted is in the table while the run waits.
    EXPECT_EQ(countOf("many"), (long long)paused);
    EXPECT_EQ(postsNamed("CSImportFormCompleted"), 0);

    // The run goes on where it stood: the table must end with exactly 100000 rows, so none is lost
    // or entered twice at the pause.
    facade.resumeFlow(flow);
    running.join();
    EXPECT_EQ(countOf("many"), Rows);
    EXPECT_EQ(progressValue(ProgressProp::ProcessedRecords), quint64(Rows));
    // The work is the file's bytes, read once as the rows go in.
    EXPECT_EQ(progressValue(ProgressProp::TotalWork), fileBytes);
    // Reaching exactly the file's size shows that the bytes read before the pause are not counted
    // again after it.
    EXPECT_EQ(progressValue(ProgressProp::WorkDone), fileBytes);
    EXPECT_TRUE(readFlag(progress, ProgressProp::Succeeded)) << popupText();
    EXPECT_EQ(postsNamed("CSImportFormCompleted"), 1);
}

TEST_F(ImportFlowTest, StoppingAPausedRunEndsItWithTheRowsSoFar)
{
    start();
    ASSERT_TRUE(reach(2000));
    // As the wizard stops: pause, ask, then stop.
    facade.pauseFlow(flow);
    const quint64 paused = settledWork();
    // The stop has to wake a run that is waiting in its pause; otherwise the join below would not
    // return.
    facade.stopFlow(flow);
    running.join();
    // The rows in the table are the ones counted at the pause: the stop neither takes them back
    // nor lets more in.
    EXPECT_EQ(countOf("many"), (long long)paused);
    EXPECT_LT(paused, quint64(Rows));
    EXPECT_FALSE(readFlag(progress, ProgressProp::Succeeded));
    // A stopped run still posts its completion, and only once.
    EXPECT_EQ(postsNamed("CSImportFormCompleted"), 1);
}

// Stops a run part way and reads the log it leaves: one line each for the start, the table's
// counts, the stop and the end.
TEST_F(ImportFlowTest, TheLogTellsOfTheStartTheStopAndTheEnd)
{
    QTemporaryDir logs;
    // The setup has already prepared the run once, without this folder, so the option is set first
    // and the run is then prepared again.
    ASSERT_TRUE(facade.optionsSetStringProperty(facade.getOptions(), TCMOptions::LogPath, logs.path()));
    // The run takes the log folder when it is prepared.
    facade.importFormPrepareStart(service);
    start();
    ASSERT_TRUE(reach(2000));
    // There is no wait for the count to settle here; how many rows went in is read from the table
    // after the join.
    facade.pauseFlow(flow);
    facade.stopFlow(flow);
    running.join();
    QFile file(logs.filePath(QStringLiteral("LogImport.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Empty parts are skipped so that the line break at the end of the file does not count as a
    // fifth line.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Import started: 1 table(s)."))) << lines[0].toStdString();
    // Where the stop falls differs from run to run, so the number expected in the log comes from
    // the table itself.
    const QString added = QString::number(countOf("many"));
    // The table's counts come when its rows end, here by the stop.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Table \"many\": ") + added +
                                  QStringLiteral(" inserted, 0 updated, 0 deleted, 0 skipped, 0 error(s).")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("stopped by the user in \"many\" after "))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("Import ended unsuccessfully: ")))
        << lines[3].toStdString();
    EXPECT_TRUE(lines[3].contains(added + QStringLiteral(" added, 0 error(s)."))) << lines[3].toStdString();
}

// Pausing is a state, not a toggle or a count: a resume before any pause is not saved up, a second
// pause does not let the run go on, and one resume is enough after two pauses.
TEST_F(ImportFlowTest, AResumeWithoutAPauseAndASecondPauseChangeNothing)
{
    start();
    // If this resume were remembered, it would cancel the first pause below and the count would go
    // on moving.
    facade.resumeFlow(flow);
    ASSERT_TRUE(reach(1000));
    facade.pauseFlow(flow);
    facade.pauseFlow(flow);
    const quint64 paused = settledWork();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(progressValue(ProgressProp::ProcessedRecords), paused);
    // A single resume has to release both pauses, or the join would wait without end.
    facade.resumeFlow(flow);
    running.join();
    EXPECT_EQ(countOf("many"), Rows);
}

// ---- An ODBC source ------------------------------------------------------------------------------

TEST_F(ImportRunTest, ATableOfAnOdbcSourceImportsIntoSqlite)
{
    std::optional<kordrivers_test::TestServer> pg;
    ZELMORA_REQUIRE_SERVER("PG", pg);
    // The source table lies on a server that others may use, so its name carries the process id.
    const std::string source = "odbc_src_" + std::to_string(getpid());
    // The doubled quote in 'th''ree' is SQL's way of writing one quote; the value must arrive as
    // th'ree. Row 2 has a NULL name.
    ASSERT_TRUE(sqldialect_test::runClient(ServerKind::Postgres, *pg,
                                           "CREATE TABLE " + source + " (id INTEGER, name VARCHAR(20)); INSERT INTO " +
                                               source + " VALUES (1, 'one'), (2, NULL), (3, 'th''ree')")
                    .ok);
    ASSERT_TRUE(startImport(Sqlite)) << errorsText();
    // The password is kept encrypted, apart from the connection text.
    useTestCipher();
    // In an ODBC connection text, braces keep a password together even if it contains a semicolon,
    // which would otherwise end the value.
    const QString connection = QString::fromStdString("Driver={PostgreSQL Unicode};Server=" + pg->host +
                                                      ";Port=" + std::to_string(pg->port) + ";Database=" +
                                                      pg->database + ";Uid=" + pg->user + ";Pwd={" + pg->password + "}");
    void *added = nullptr;
    // The result is kept and checked only after the dropper below exists, so a failure here still
    // removes the source table.
    const bool inserted = facade.importFormInsertODBCSourceWithTableMapping(service, nullptr, connection, added);
    // Drops the source table when the test is left from here on, also through a failed assertion.
    // It is declared after the names its lambda refers to, so it runs while they still exist.
    struct Dropper {
        std::function<void()> drop;
        ~Dropper() { drop(); }
    } dropper{[&] { sqldialect_test::runClient(ServerKind::Postgres, *pg, "DROP TABLE IF EXISTS " + source); }};
    ASSERT_TRUE(inserted) << popupText();
    EXPECT_EQ(readInt(added, SourceProp::FileType), ImportTypeODBC);
    // Every table of the source is listed; none is chosen yet.
    void *mapping = nullptr;
    // The database may hold other tables, so the one made above is looked up by name.
    for (void *candidate : mappings()) {
        EXPECT_FALSE(readFlag(candidate, TableMappingProp::IsSelected));
        if (readString(candidate, TableMappingProp::SourceTableName) == source)
            mapping = candidate;
    }
    ASSERT_NE(mapping, nullptr);
    // Only the chosen table is imported, and it has to be chosen before the table and field
    // mappings are prepared.
    writeBool(mapping, TableMappingProp::IsSelected, true);
    EXPECT_TRUE(facade.importFormVerifyIsSupportProperty(service, added,
                                                         TCMImportWizardFormProperty(FormProp::IsSupportTableQuery)));
    ASSERT_TRUE(facade.importFormPrepareTableMappings(service)) << popupText();
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
    facade.importFormPrepareStart(service);
    facade.startFlow(flow);
    EXPECT_TRUE(readFlag(progress, ProgressProp::Succeeded)) << popupText();
    // No target name was set, so the new SQLite table bears the name of the source table.
    const sqldialect_test::Answer answer = query("SELECT id, name FROM " + quoted(source) + " ORDER BY id");
    ASSERT_TRUE(answer.ok) << answer.error;
    ASSERT_EQ(answer.rows.size(), 3u);
    // A NULL in the source stays NULL and does not turn into an empty text.
    EXPECT_EQ(answer.rows[1][1], std::nullopt);
    EXPECT_EQ(answer.rows[2][1].value_or(""), "th'ree");
}


// A source's exact decimals take the digits they declare: numeric(38,10)
// keeps every digit, where a double would keep fifteen or so. A numeric of
// no declared digits, which the driver declares as numeric(28,6), takes
// those of its values.
TEST_F(ImportRunTest, AnOdbcSourcesDecimalsKeepTheirDeclaredDigits)
{
    std::optional<kordrivers_test::TestServer> pg;
    ZELMORA_REQUIRE_SERVER("PG", pg);
    const std::string source = "odbc_decimals_" + std::to_string(getpid());
    // The first "wide" value uses all 38 digits, 28 before the point and 10 after. "loose" has 27
    // decimals in row 1 and none in row 2, and row 3 is NULL throughout.
    ASSERT_TRUE(sqldialect_test::runClient(ServerKind::Postgres, *pg,
                                           "CREATE TABLE " + source +
                                               " (id INTEGER, wide NUMERIC(38,10), narrow NUMERIC(10,2), loose NUMERIC); INSERT INTO " +
                                               source +
                                               " VALUES (1, 1234567890123456789012345678.0123456789, 12345678.91, 1.123456789012345678901234567),"
                                               " (2, -0.0000000001, -0.5, -123), (3, NULL, NULL, NULL)")
                    .ok);
    // Set up right after the table is made, so the assertions that follow can end the test without
    // leaving it on the server.
    struct Dropper {
        std::function<void()> drop;
        ~Dropper() { drop(); }
    } dropper{[&] { sqldialect_test::runClient(ServerKind::Postgres, *pg, "DROP TABLE IF EXISTS " + source); }};
    ASSERT_TRUE(startImport(Sqlite)) << errorsText();
    useTestCipher();
    const QString connection = QString::fromStdString("Driver={PostgreSQL Unicode};Server=" + pg->host +
                                                      ";Port=" + std::to_string(pg->port) + ";Database=" +
                                                      pg->database + ";Uid=" + pg->user + ";Pwd={" + pg->password + "}");
    void *added = nullptr;
    ASSERT_TRUE(facade.importFormInsertODBCSourceWithTableMapping(service, nullptr, connection, added)) << popupText();
    void *mapping = nullptr;
    for (void *candidate : mappings())
        if (readString(candidate, TableMappingProp::SourceTableName) == source)
            mapping = candidate;
    ASSERT_NE(mapping, nullptr);
    writeBool(mapping, TableMappingProp::IsSelected, true);
    ASSERT_TRUE(facade.importFormPrepareTableMappings(service)) << popupText();
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
    // A length of 0 means that length and scale are not checked. NUMERIC(10,2) fits a double and
    // becomes REAL, while the 38 digits of "wide" need text. For "loose", the 27 decimals are
    // those of the value in row 1, and 49 equals them plus the 22 whole digits that numeric(28,6)
    // leaves.
    const struct {
        const char *field;
        const char *type;
        int length, scale;
    } types[] = {{"id", "INTEGER", 0, 0},
                 {"wide", "DECIMAL_TEXT", 38, 10},
                 {"narrow", "REAL", 0, 0},
                 {"loose", "DECIMAL_TEXT", 49, 27}};
    const std::vector<void *> fields = fieldsOf(mapping);
    // Ends the test on a different number of fields, since the loop below uses one index for both
    // lists.
    ASSERT_EQ(fields.size(), std::size(types));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(types[i].field);
        EXPECT_EQ(readString(fields[i], FieldMappingProp::SourceFieldName), types[i].field);
        EXPECT_EQ(readString(fields[i], FieldMappingProp::FieldType), types[i].type);
        if (types[i].length) {
            EXPECT_EQ(readInt(fields[i], FieldMappingProp::FieldLength), types[i].length);
            EXPECT_EQ(readInt(fields[i], FieldMappingProp::FieldScale), types[i].scale);
        }
    }
    facade.importFormPrepareStart(service);
    facade.startFlow(flow);
    EXPECT_TRUE(readFlag(progress, ProgressProp::Succeeded)) << popupText();
    // SQLite's typeof() tells how the value is stored: "text" shows that it was not turned into a
    // floating-point number on the way in.
    const sqldialect_test::Answer answer =
        query("SELECT wide, typeof(wide), narrow, loose FROM " + quoted(source) + " ORDER BY id");
    ASSERT_TRUE(answer.ok) << answer.error;
    ASSERT_EQ(answer.rows.size(), 3u);
    EXPECT_EQ(answer.rows[0][0].value_or(""), "1234567890123456789012345678.0123456789");
    EXPECT_EQ(answer.rows[0][1].value_or(""), "text");
    // The smallest step of the declared scale arrives written out in full, not with an exponent.
    EXPECT_EQ(answer.rows[1][0].value_or(""), "-0.0000000001");
    EXPECT_EQ(answer.rows[0][2].value_or(""), "12345678.91");
    EXPECT_EQ(answer.rows[0][3].value_or(""), "1.123456789012345678901234567");
    // The scale of 27 does not pad the value with zeros: -123 stays as it is.
    EXPECT_EQ(answer.rows[1][3].value_or(""), "-123");
    EXPECT_EQ(answer.rows[2][0], std::nullopt);
}

} // namespace
