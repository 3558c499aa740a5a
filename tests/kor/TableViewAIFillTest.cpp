// The AI fill of a table view's rows on SQLite, PostgreSQL and MariaDB,
// against a loopback chat endpoint: the records text read strictly, the
// rows asked batch by batch with 64-bit progress, the source rows beside
// the AI rows (a Boolean flag first, the AI's values as cached changes),
// and only the ticked rows posted, their quoted values bound.
#include "TableViewTestSupport.h"

#include "ChatStandIn.h"
#include "KorOptionsProperties.h"

#include <mutex>

namespace {

using namespace tableviewtest;
using korprops::KorAIAssistantConfigProperty;

// Property numbers: the first three are written on the query object, the last two read the source
// and AI datasets from a result.
constexpr qint32 QueryName = 1;
constexpr qint32 QueryRequest = 9;
constexpr qint32 QueryExtraInfo = 15;
constexpr qint32 ResultSource = 3;
constexpr qint32 ResultAI = 4;

// The chat endpoint is built with this key and the configuration is given the same one, so the two
// must stay equal.
const QByteArray Key = "sk-loopback-fill";

struct Progress {
    std::int64_t progressed = 0;
    std::int64_t total = 0;
};
// This lock guards the three variables below. They live outside the fixture because captureFill is
// a plain function and has no fixture to reach them through.
std::mutex progressLock;
std::vector<Progress> progressSeen;
std::vector<std::string> failuresSeen;
void *progressContext = nullptr;

// Reads the counts while the post lasts: the map is gone afterwards.
void captureFill(void *, void *, const char *, const char *name, void *, void *info, void *)
{
    // Building a std::string from a null pointer is undefined, so a post without a name is read as
    // an empty one and matches neither branch.
    const std::string posted = name ? name : "";
    std::lock_guard locker(progressLock);
    if (posted == "TableViewAIFillProgressed") {
        // The counts are read as 64-bit values from a map that the post carries; both are copied
        // into a Progress here.
        progressSeen.push_back({kor::variantAsInt64(progressContext, kor::variantMapGet(progressContext, info,
                                                                                        "progressed_count")),
                                kor::variantAsInt64(progressContext, kor::variantMapGet(progressContext, info,
                                                                                        "total_count"))});
    } else if (posted == "CSAIAssistantCenterExecuteQueryFailed") {
        // For this post the information is plain text, not a map as above, and may be null.
        failuresSeen.emplace_back(info ? static_cast<const char *>(info) : "");
    }
}

class TableViewAIFillTest : public TableViewFormTest {
protected:
    void SetUp() override
    {
        TableViewFormTest::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function. Without
        // this check the lines below would go on without a usable table or service.
        if (HasFatalFailure() || IsSkipped())
            return;
        {
            // The lists outlast a test, so what an earlier one left must go before the observers
            // are added. The inner block releases the lock before any post can arrive and ask for
            // it.
            std::lock_guard locker(progressLock);
            progressSeen.clear();
            failuresSeen.clear();
            progressContext = facade.FCCHandle;
        }
        fillCenter = kor::notificationCenterCreate(facade.FCCHandle, captureFill);
        for (const char *name : {"TableViewAIFillProgressed", "CSAIAssistantCenterExecuteQueryFailed"})
            kor::notificationCenterAddObserver(fillCenter, this, this, "On", name, nullptr, nullptr);
        config = facade.optionsAddAIAssistantConfig(facade.getOptions());
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::UUID, QStringLiteral("cfg-fill"));
        facade.optionsSetIntProperty(config, KorAIAssistantConfigProperty::Provider,
                                     AIAssistantProviderOpenAI_Compatible);
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIHost, chat.base());
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIKey, QString::fromLatin1(Key));
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::Model, QStringLiteral("fill-model"));
        // The first page of 20, in id order: row n is id n.
        ASSERT_TRUE(facade.sortFieldByTableViewForm(service, QStringLiteral("id"), cstAscending));
        // Twenty rows are the whole range that a records text may name: row 1 is id 1 and row 20
        // is id 20.
        facade.updateUseLimitTableViewForm(service, true, 20);
        // The query is never saved in these tests: the form makes a new object, and the fill works
        // on the object that the form is still editing.
        queryService = facade.createFormService(FormTypeAIAssistantQueryForm);
        facade.setFormServiceUsingHolder(queryService, localProject());
        facade.designFormPrepareNewObject(queryService, localProject(), AIAssistantQuery);
        facade.openFormService(queryService);
        aiQuery = facade.designFormGetDirtyObjectRef(queryService);
        writeString(aiQuery, QueryName, "Fill names");
        writeString(aiQuery, QueryRequest, "Give every item a better name.");
    }
    void TearDown() override
    {
        // SetUp may have returned early, so each handle is released only if it was made. The base
        // comes last because these calls still go through its facade.
        if (result)
            facade.aiAssistantFreeQueryResult(result);
        if (fillCenter)
            kor::notificationCenterDestroy(fillCenter);
        if (queryService)
            facade.deleteFormService(queryService);
        if (extraInfo)
            facade.variantDelete(extraInfo);
        TableViewFormTest::TearDown();
    }

    // Runs the fill of name from qty for the records text.
    void *fill(const QString &records, bool insert = false)
    {
        // The map tells the fill what to do: which dataset, which fields to write, which to send
        // as input, which records, and whether to add rows. Lists and values are nested into one
        // variant, so deleting extraInfo is the only release made here.
        void *map = facade.variantMapCreate();
        facade.variantMapSet(map, QStringLiteral("dataset"), facade.variantCreateWeakPointer(dataset()));
        void *targets = facade.variantListCreate();
        facade.variantListAdd(targets, facade.variantCreateString(QStringLiteral("name")), -1);
        facade.variantMapSet(map, QStringLiteral("targetfields"), facade.variantCreateList(targets));
        void *sources = facade.variantListCreate();
        facade.variantListAdd(sources, facade.variantCreateString(QStringLiteral("qty")), -1);
        facade.variantMapSet(map, QStringLiteral("sourcefields"), facade.variantCreateList(sources));
        facade.variantMapSet(map, QStringLiteral("records"), facade.variantCreateString(records));
        // The flag changes how records is read: without it the text names rows such as 1-5,8, with
        // it the text is the number of rows to add.
        facade.variantMapSet(map, QStringLiteral("insert"), facade.variantCreateBool(insert));
        if (extraInfo)
            facade.variantDelete(extraInfo);
        extraInfo = facade.variantCreateMap(map);
        void *accessor = facade.beginReadWriteAccess(aiQuery);
        kor::objectWriteVariantRef(accessor, QueryExtraInfo, extraInfo);
        facade.endAccess(accessor);
        // The previous result is freed before the next run, so datasets read from it must not be
        // used after another fill.
        if (result)
            facade.aiAssistantFreeQueryResult(result);
        // A null result means the fill was refused or failed; the reason arrives through
        // captureFill and is read with failures().
        result = facade.aiAssistantExecuteQuery(nullptr, aiQuery, config, {});
        return result;
    }
    void tick(void *aiDataset, int row)
    {
        // Column 0 of the AI dataset is the Boolean flag. Writing -1 ticks it, while an unticked
        // row reads 0.
        facade.updateCellInDataset(aiDataset, aiDataset, 0, row, QStringLiteral("-1"));
    }
    std::vector<std::string> failures()
    {
        // The list is copied under the lock, so callers can look at the copy without holding it.
        std::lock_guard locker(progressLock);
        return failuresSeen;
    }

    ChatStandIn chat{Key, {QStringLiteral("fill-model")}};
    void *fillCenter = nullptr;
    void *config = nullptr;
    void *queryService = nullptr;
    void *aiQuery = nullptr;
    void *extraInfo = nullptr;
    void *result = nullptr;
};

TEST_P(TableViewAIFillTest, OnlyTheTickedRowsArePostedAndTheirQuotedValuesSurvive)
{
    // Five rows from the range and one more give six, at indexes 0 to 5. Index 5 is therefore id
    // 8, not id 6.
    ASSERT_NE(fill(QStringLiteral("1-5,8")), nullptr) << (failures().empty() ? "" : failures().front());
    void *source = readObject(result, ResultSource);
    void *ai = readObject(result, ResultAI);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(ai, nullptr);

    // The source rows as they were sent, the AI rows beside them.
    EXPECT_EQ(columns(source), (std::vector<std::string>{"name", "qty"}));
    EXPECT_EQ(columns(ai), (std::vector<std::string>{"AI", "name", "qty"}));
    EXPECT_EQ(column(source, "name"),
              (std::vector<std::string>{"row", "row", "row", "row", "O'Reilly", "row"}));
    // The number in the AI's answer counts the rows sent, so the sixth row gets 6 although its id
    // is 8.
    EXPECT_EQ(column(ai, "name").at(5), "AI's name 6");
    EXPECT_EQ(kor::obtainFieldTypeAtIndex(facade.FCCHandle, ai, 0), quint32(1)); // Boolean
    EXPECT_EQ(column(ai, "AI"), std::vector<std::string>(6, "0"));
    // The AI's values wait as cached changes.
    EXPECT_EQ(kor::obtainNumberOfRowsWithStatus(facade.FCCHandle, ai, drsUpdate), 6);
    {
        // Six rows fit in one batch of ten, and the last post must report all of them as done.
        std::lock_guard locker(progressLock);
        ASSERT_FALSE(progressSeen.empty());
        EXPECT_EQ(progressSeen.back().progressed, 6);
        EXPECT_EQ(progressSeen.back().total, 6);
    }

    // Indexes 0, 1, 3 and 4 are ids 1, 2, 4 and 5; id 3 and id 8 stay unticked and must keep their
    // names.
    for (int row : {0, 1, 3, 4})
        tick(ai, row);
    QString error;
    ASSERT_TRUE(facade.aiAssistantFillTableView(ai, service, error)) << error.toStdString();
    EXPECT_EQ(valueInDatabase("name", 1), "AI's name 1");
    EXPECT_EQ(valueInDatabase("name", 2), "AI's name 2");
    EXPECT_EQ(valueInDatabase("name", 3), "row");
    EXPECT_EQ(valueInDatabase("name", 4), "AI's name 4");
    // This row held O'Reilly before, so a value with a quote is replaced by another value with a
    // quote.
    EXPECT_EQ(valueInDatabase("name", 5), "AI's name 5");
    EXPECT_EQ(valueInDatabase("name", 8), "row");
    // qty was only an input to the AI and is not written back.
    EXPECT_EQ(valueInDatabase("qty", 1), "2");
}

TEST_P(TableViewAIFillTest, ARowTheDatabaseRefusesLeavesEveryRowAsItWasAndIsNamed)
{
    ASSERT_NE(fill(QStringLiteral("1-5")), nullptr) << (failures().empty() ? "" : failures().front());
    void *ai = readObject(result, ResultAI);
    ASSERT_NE(ai, nullptr);
    for (int row : {0, 1, 3, 4})
        tick(ai, row);
    // Row 4 is gone from the table by the time the rows are written.
    ASSERT_TRUE(run("DELETE FROM " + table() + " WHERE id = 4"));
    QString error;
    // Ids 1 and 2 come before the missing row in the dataset, so this also checks that rows ahead
    // of the failing one do not stay written.
    EXPECT_FALSE(facade.aiAssistantFillTableView(ai, service, error));
    // The space after the number matters: without it Row 40 would match as well.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Row 4 "))) << error.toStdString();
    for (int id : {1, 2, 5})
        EXPECT_EQ(valueInDatabase("name", id), id == 5 ? "O'Reilly" : "row") << id;
    // The page shows what the table holds, not the rows that were undone.
    EXPECT_EQ(cell("name", 0), "row");
    EXPECT_EQ(kor::obtainNumberOfRowsWithStatus(facade.FCCHandle, dataset(), drsUpdate), 0);
}

TEST_P(TableViewAIFillTest, TheTickedRowsAreWrittenByOneTransaction)
{
    // xmin is a system column of PostgreSQL that holds the id of the transaction that inserted the
    // row version.
    if (system().connType != ccPGSQL)
        GTEST_SKIP() << "only PostgreSQL shows which transaction wrote a row";
    ASSERT_NE(fill(QStringLiteral("1-5")), nullptr) << (failures().empty() ? "" : failures().front());
    void *ai = readObject(result, ResultAI);
    ASSERT_NE(ai, nullptr);
    for (int row : {0, 1, 3, 4})
        tick(ai, row);
    QString error;
    ASSERT_TRUE(facade.aiAssistantFillTableView(ai, service, error)) << error.toStdString();
    // A row written inside a savepoint of its own would carry that
    // savepoint's id: every written row carries the one of the fill.
    const std::string first = valueInDatabase("xmin::text", 1);
    // Id 1 gave the value to compare with, so the other three ticked rows are checked against it.
    for (int id : {2, 4, 5})
        EXPECT_EQ(valueInDatabase("xmin::text", id), first) << id;
    EXPECT_NE(valueInDatabase("xmin::text", 3), first); // not ticked, not written
}

TEST_P(TableViewAIFillTest, RecordsThatDoNotParseOrLeaveThePageAreRefusedBeforeTheAIIsAsked)
{
    if (system().kind)
        GTEST_SKIP() << "the records are read the same for every system";
    struct Case {
        const char *records;
        bool insert;
    };
    // Without insert these break the row syntax, in turn: an empty item, spaces around the dash, a
    // negative number, zero where rows count from 1, ranges that do not rise, a range past row 20,
    // and a word. With insert the text must be a count above zero, and 2147483648 is one more than
    // a signed 32-bit integer holds.
    for (const Case &c : {Case{"1,,2", false}, Case{"3 - 4", false}, Case{"-3", false}, Case{"0", false},
                          Case{"3-3", false}, Case{"5-2", false}, Case{"18-21", false}, Case{"x", false},
                          Case{"0", true}, Case{"ab", true}, Case{"2147483648", true}, Case{"", true}}) {
        SCOPED_TRACE(c.records);
        // Both counts are taken before the fill because they keep growing from case to case.
        const qsizetype asked = chat.requests().size();
        const std::size_t failed = failures().size();
        EXPECT_EQ(fill(QString::fromLatin1(c.records), c.insert), nullptr);
        EXPECT_EQ(chat.requests().size(), asked);
        // Each refusal is told exactly once.
        EXPECT_EQ(failures().size(), failed + 1);
    }
}

TEST_P(TableViewAIFillTest, AnEmptyRecordsTextFillsThePageInBatchesAndAnInsertAddsRows)
{
    if (system().kind)
        GTEST_SKIP() << "batches and inserts do not depend on the system";
    // With no records text the fill takes the rows on the page, 20 of the table's 1000.
    ASSERT_NE(fill(QString()), nullptr);
    EXPECT_EQ(kor::obtainNumberOfRows(facade.FCCHandle, readObject(result, ResultAI)), 20);
    EXPECT_EQ(chat.requests().size(), 2); // two batches of ten
    {
        std::lock_guard locker(progressLock);
        std::vector<std::int64_t> counts;
        for (const Progress &p : progressSeen)
            counts.push_back(p.progressed);
        // One post comes before the first batch and one after each batch. The check has to stand
        // before the second fill, since progressSeen is cleared only in SetUp.
        EXPECT_EQ(counts, (std::vector<std::int64_t>{0, 10, 20}));
    }

    // Here 3 is a number of new rows, not row 3, so the source dataset has no rows and the AI
    // dataset holds three inserts.
    ASSERT_NE(fill(QStringLiteral("3"), true), nullptr);
    void *source = readObject(result, ResultSource);
    void *ai = readObject(result, ResultAI);
    EXPECT_EQ(kor::obtainNumberOfRows(facade.FCCHandle, source), 0);
    EXPECT_EQ(kor::obtainNumberOfRowsWithStatus(facade.FCCHandle, ai, drsInsert), 3);
    // Index 1 is the second new row, which is why AI's name 2 is the one expected in the table.
    tick(ai, 1);
    QString error;
    ASSERT_TRUE(facade.aiAssistantFillTableView(ai, service, error)) << error.toStdString();
    // The table starts with ids 1 to 1000, so an id above that can only be a row added by the
    // fill.
    const sqldialect_test::Answer added = query("SELECT name FROM " + table() + " WHERE id > 1000");
    ASSERT_TRUE(added.ok) << added.error;
    // The two unticked rows are not inserted.
    ASSERT_EQ(added.rows.size(), 1u);
    EXPECT_EQ(added.rows[0][0].value_or("<null>"), "AI's name 2");
}

// Every test above runs once for each system, and the system's name becomes part of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Systems, TableViewAIFillTest, ::testing::Values(&Sqlite, &Postgres, &MariaDb),
                         [](const auto &info) { return std::string(info.param->name); });

} // namespace
