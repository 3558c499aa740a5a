// A MongoDB database lists its collections with the kind, the creation
// options and the storage statistics the server reports, and the program's
// collection wrapper shows them: a statistic the server leaves out is empty.
// A fetch still running when its context goes keeps the objects it works on.
#include "ModelWrappersTest.h"
#include "MongoStandIn.h"

#include "CMRange.h"
#include "CMTable_MONGODB.h"
#include "CMViewSystems.h"
#include "StringListTarget.h"
#include "../common/ModelInfoLines.h"

#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <semaphore>
#include <utility>

namespace {

using namespace chartstest;

// Drives the MongoDB catalogue against an in-process server and checks what ends up in the object
// tree and its wrappers. The tree tests load a fixture, shape its collections or views, and only
// then open a connection, because the catalogue shows what the server holds when it is fetched.
// From there they go from server to database "shop" to its tables and views, as raw handles that
// wrappers read inside access brackets. The last test uses a server that has gone, and two
// semaphores to stop the fetch midway. One table fetch fills both of the lists numbered here.
constexpr qint32 MongoSchemaTables = 14;
constexpr qint32 MongoSchemaViews = 16;

using MongoTreeTest = ModelWrappersTest;

TEST_F(MongoTreeTest, CollectionsCarryTheKindOptionsAndStatisticsOfTheServer)
{
    zelmora_test::MongoStandIn mongo;
    ASSERT_TRUE(mongo.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
    // These options turn a plain fixture collection into a time series, which is why its object
    // type below differs from that of "orders" though both come in the same list.
    ASSERT_TRUE(mongo.setCollectionOptions("shop", "readings",
                                           R"({"timeseries": {"timeField": "at", "granularity": "hours"}})"));
    ASSERT_TRUE(mongo.setCollectionOptions("shop", "log", R"({"capped": true, "size": 65536})"));
    void *server = mongoConnection(mongo.port());
    ASSERT_NE(server, nullptr);
    void *database = named(list(server, ServerSchemas), "shop");
    ASSERT_NE(database, nullptr);
    const std::vector<void *> tables = fetchedTables(database, MongoSchemaTables);
    ASSERT_EQ(tables.size(), 4u);
    void *orders = named(tables, "orders");
    void *readings = named(tables, "readings");
    void *log = named(tables, "log");
    // The three handles are asserted, not just expected, since wrappers are built over them and a
    // missing name would give a null handle.
    ASSERT_TRUE(orders && readings && log);
    EXPECT_EQ(kor::objectGetType(orders), quint32(Table_MONGODB));
    EXPECT_EQ(kor::objectGetType(readings), quint32(TableTimeSeries_MONGODB));

    // The lambda hides the fixture's template of the same name, so the call inside has to go
    // through this->. It also fixes the wrapper type, as time series and capped collections are
    // read through the same class as plain ones.
    const auto wrapped = [this](void *handle) { return this->wrapped<TCMTable_MONGODB>(handle); };
    auto plain = wrapped(orders);
    // These cells are read with no bracket open: wrapped() has already fetched the properties
    // under its own.
    EXPECT_EQ(plain->getDetailViewValue(loTableCountMONGODB), QStringLiteral("8"));
    EXPECT_EQ(plain->getDetailViewValue(loTableNIndexesMONGODB), QStringLiteral("1"));
    EXPECT_EQ(plain->getDetailViewValue(loTableStorageSizeMONGODB), QStringLiteral("4 KB"));
    EXPECT_EQ(plain->getDetailViewValue(loTableCappedMONGODB), QStringLiteral("No"));
    const QStringList lines = InfoLines(*plain);
    // A hard stop on the count, because the lines are then indexed directly; on failure the
    // message shows them joined by "|".
    ASSERT_EQ(lines.size(), 7) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Documents=8"));
    // The same 4096 bytes take two forms: 4096 / 1024 = 4 gives "4 KB" in the detail cell, while
    // the information line adds two decimals and the exact byte count.
    EXPECT_EQ(lines[4], QStringLiteral("Storage Size=4.00 KB (4,096)"));

    // A time series reports no document count: the cell is empty and sorts
    // before a count of 0.
    auto series = wrapped(readings);
    EXPECT_EQ(series->ObjectTypeString(), QStringLiteral("Time Series Collection"));
    EXPECT_EQ(series->getDetailViewValue(loTableCountMONGODB), QString());
    EXPECT_EQ(series->getDetailViewValue(loTableAvgObjSizeMONGODB), QString());
    // value(0) gives an empty string for an empty list, so a missing line fails the comparison
    // instead of stopping the program. The information line marks a missing count with "--", where
    // the cell is blank.
    EXPECT_EQ(InfoLines(*series).value(0), QStringLiteral("Documents=--"));
    auto capped = wrapped(log);
    // "log" holds no documents, so its count is a real 0. That makes it the right partner for the
    // comparison below: a missing count treated as 0 would compare equal, not less.
    EXPECT_EQ(capped->getDetailViewValue(loTableCountMONGODB), QStringLiteral("0"));
    EXPECT_EQ(capped->getDetailViewValue(loTableCappedMONGODB), QStringLiteral("Yes"));
    EXPECT_LT(series->compareWith(capped.get(), loTableCountMONGODB), 0);
    {
        TCMAccessBracket bracket(*series, TCMAccessBracket::Read);
        EXPECT_EQ(series->TimeField(), QStringLiteral("at"));
        EXPECT_EQ(series->Granularity(), qint32(TableTimeseriesGranularityHours_MONGODB));
    }
    {
        TCMAccessBracket bracket(*capped, TCMAccessBracket::Read);
        // The size set as the number 65536 comes back as text.
        EXPECT_EQ(capped->CappedSize(), QStringLiteral("65536"));
    }
}

// A view is listed in the database's views, not with its collections, and
// carries what it reads (its one information line), its pipeline's stages
// and its collation; a stage handed to the view goes in at the place given.
TEST_F(MongoTreeTest, AViewIsListedAsAViewWithWhatItReadsItsStagesAndCollation)
{
    zelmora_test::MongoStandIn mongo;
    ASSERT_TRUE(mongo.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
    // Added to the view the fixture already has, so there are two to list and compare. The names
    // are expected in alphabetical order although this one is created last.
    ASSERT_TRUE(mongo.setView("shop", "all_customers", R"({"viewOn": "customers", "pipeline": []})"));
    void *server = mongoConnection(mongo.port());
    ASSERT_NE(server, nullptr);
    void *database = named(list(server, ServerSchemas), "shop");
    ASSERT_NE(database, nullptr);
    const std::vector<void *> tables = fetchedTables(database, MongoSchemaTables);
    EXPECT_EQ(named(tables, "open_orders"), nullptr) << "a view is no collection";
    const std::vector<void *> views = list(database, MongoSchemaViews);
    EXPECT_EQ(objectNames(views), (std::vector<std::string>{"all_customers", "open_orders"}));
    void *openOrders = named(views, "open_orders");
    ASSERT_NE(openOrders, nullptr);
    EXPECT_EQ(kor::objectGetType(openOrders), quint32(View_MONGODB));

    auto view = wrapped<TCMView_MONGODB>(openOrders);
    // Views sort by what they read.
    auto allCustomers = wrapped<TCMView_MONGODB>(named(views, "all_customers"));
    // "orders" sorts after "customers", so the result is positive one way and negative the other.
    // Comparing with no object at all counts as equal.
    EXPECT_GT(view->compareWith(allCustomers.get(), loViewViewOnMONGODB), 0);
    EXPECT_LT(allCustomers->compareWith(view.get(), loViewViewOnMONGODB), 0);
    EXPECT_EQ(view->compareWith(nullptr, loViewViewOnMONGODB), 0);
    EXPECT_EQ(view->ObjectTypeString(), QStringLiteral("View"));
    EXPECT_EQ(InfoLines(*view), QStringList{QStringLiteral("View On=orders")});
    EXPECT_EQ(view->getDetailViewValue(loViewViewOnMONGODB), QStringLiteral("orders"));
    {
        TCMAccessBracket bracket(*view, TCMAccessBracket::Read);
        // The count must hold before stages 0 and 1 are asked for by index.
        ASSERT_EQ(view->PipelineStagesCount(), 2);
        EXPECT_EQ(kor::objectGetType(view->GetPipelineStage(0)), quint32(AggregationPipelineMatchStage_MONGODB));
        EXPECT_EQ(kor::objectGetType(view->GetPipelineStage(1)), quint32(AggregationPipelineProjectStage_MONGODB));
        EXPECT_EQ(view->Locale(), QStringLiteral("nb"));
        EXPECT_EQ(view->Strength(), 2);
        EXPECT_EQ(view->NumericOrdering(), qint32(CollationNumericOrderingOn_MONGODB));
        EXPECT_EQ(view->CaseLevel(), qint32(CollationCaseLevelDefault_MONGODB));
        EXPECT_EQ(view->CaseFirst(), QString());
    }
    // Property numbers of a stage object. A stage keeps its operator and its body apart:
    // {"$match": {"status": "open"}} is read as "$match" and the text of the inner document.
    constexpr qint32 StageOp = 1, StageBody = 2;
    void *match = nullptr;
    void *project = nullptr;
    {
        // The handles are taken in a scope of their own, so that this read bracket is closed
        // before the one for writing opens on the same view.
        TCMAccessBracket bracket(*view, TCMAccessBracket::Read);
        match = view->GetPipelineStage(0);
        project = view->GetPipelineStage(1);
    }
    EXPECT_EQ(readString(match, StageOp), "$match");
    EXPECT_EQ(readString(match, StageBody), R"({ "status" : "open" })");
    EXPECT_EQ(readString(project, StageOp), "$project");
    {
        TCMAccessBracket bracket(*view, TCMAccessBracket::ReadWrite);
        // The call inserts and does not replace: [match, project] becomes a list of three with
        // project at 0 and match moved from 0 to 1.
        view->setPipelineStageAtIndex(project, 0);
    }
    {
        TCMAccessBracket bracket(*view, TCMAccessBracket::Read);
        ASSERT_EQ(view->PipelineStagesCount(), 3);
        EXPECT_EQ(view->GetPipelineStage(0), project);
        EXPECT_EQ(view->GetPipelineStage(1), match);
    }

    // What it reads and its collation are written as they are read.
    {
        TCMAccessBracket bracket(*view, TCMAccessBracket::ReadWrite);
        // The values checked earlier all change here (orders to customers, "nb" to "de", strength
        // 2 to 3, numeric ordering on to off), so a setter that did nothing would be caught by the
        // reads that follow.
        view->setViewOn(QStringLiteral("customers"));
        view->setLocale(QStringLiteral("de"));
        view->setCaseLevel(CollationCaseLevelOn_MONGODB);
        view->setCaseFirst(QStringLiteral("upper"));
        view->setStrength(3);
        view->setNumericOrdering(CollationNumericOrderingOff_MONGODB);
        view->setAlternate(QStringLiteral("shifted"));
        view->setMaxVariable(QStringLiteral("punct"));
        view->setBackwards(CollationBackwardsOn_MONGODB);
        view->setNormalization(CollationNormalizationOff_MONGODB);
    }
    TCMAccessBracket bracket(*view, TCMAccessBracket::Read);
    EXPECT_EQ(view->ViewOn(), QStringLiteral("customers"));
    EXPECT_EQ(view->Locale(), QStringLiteral("de"));
    EXPECT_EQ(view->CaseLevel(), qint32(CollationCaseLevelOn_MONGODB));
    EXPECT_EQ(view->CaseFirst(), QStringLiteral("upper"));
    EXPECT_EQ(view->Strength(), 3);
    EXPECT_EQ(view->NumericOrdering(), qint32(CollationNumericOrderingOff_MONGODB));
    EXPECT_EQ(view->Alternate(), QStringLiteral("shifted"));
    EXPECT_EQ(view->MaxVariable(), QStringLiteral("punct"));
    EXPECT_EQ(view->Backwards(), qint32(CollationBackwardsOn_MONGODB));
    EXPECT_EQ(view->Normalization(), qint32(CollationNormalizationOff_MONGODB));
}

// Whatever a server says of a view, the listing stays whole and bounded: a
// view without a source, with a source that is no text or a pipeline that
// is no array is listed without them; a pipeline longer than any server
// allows, or a listing without end, fails with its limit named.
TEST_F(MongoTreeTest, HostileViewListingsStaySafe)
{
    // Builds the text of a pipeline with count equal stages: stages(2) gives [{"$limit":
    // 5},{"$limit": 5}] and stages(0) gives [].
    const auto stages = [](int count) {
        std::string json = "[";
        for (int i = 0; i < count; ++i)
            json += std::string(i ? "," : "") + R"({"$limit": 5})";
        return json + "]";
    };
    // In a case with an error, viewOn and stageCount are not looked at, since the loop moves on
    // before reaching them.
    const struct {
        const char *what;
        std::string options;
        zelmora_test::SpoiledReply spoiled;
        std::string viewOn;
        qint32 stageCount;
        const char *error; // the listing fails with it; nullptr when it is listed
        int alikeViews = 0; // more views of the same options beside it
    } cases[] = {
        {"no viewOn", R"({"pipeline": [{"$match": {}}]})", zelmora_test::SpoiledReply::None, "", 1, nullptr},
        {"a number for viewOn", R"({"viewOn": 42, "pipeline": []})", zelmora_test::SpoiledReply::None, "", 0, nullptr},
        {"a pipeline that is no array", R"({"viewOn": "orders", "pipeline": {"$match": {}}})",
         zelmora_test::SpoiledReply::None, "orders", 0, nullptr},
        {"stages that are no documents", R"({"viewOn": "orders", "pipeline": [1, "x", {}]})",
         zelmora_test::SpoiledReply::None, "orders", 3, nullptr},
        {"the longest pipeline a server allows", R"({"viewOn": "orders", "pipeline": )" + stages(1000) + "}",
         zelmora_test::SpoiledReply::None, "orders", 1000, nullptr},
        {"a pipeline past it", R"({"viewOn": "orders", "pipeline": )" + stages(1001) + "}",
         zelmora_test::SpoiledReply::None, "", 0, "a pipeline of more than 1000 stages"},
        {"a listing without end", R"({"viewOn": "orders", "pipeline": []})",
         zelmora_test::SpoiledReply::EndlessBatches, "", 0, "more than 100000 collections and views"},
        {"more stages in all than can be shown", R"({"viewOn": "orders", "pipeline": )" + stages(1000) + "}",
         zelmora_test::SpoiledReply::None, "", 0, "more than 100000 pipeline stages in all", 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        zelmora_test::MongoStandIn mongo;
        ASSERT_TRUE(mongo.loadFixture(R"({"shop": {"orders": [{"_id": 1}]}})"));
        ASSERT_TRUE(mongo.setView("shop", "odd", c.options));
        // With 100 alike views beside "odd" there are 101 of 1000 stages each, 101,000 in all.
        // Each one is within the limit for a single pipeline, so only the total can fail; 100
        // views would give exactly 100,000, which is not more than the limit.
        for (int i = 0; i < c.alikeViews; ++i)
            ASSERT_TRUE(mongo.setView("shop", "odd" + std::to_string(i), c.options));
        // Only the listCollections reply is spoiled, which leaves the steps before the table fetch
        // to work as usual.
        mongo.spoilReplies(c.spoiled, "listCollections");
        void *server = mongoConnection(mongo.port());
        ASSERT_NE(server, nullptr);
        void *database = named(list(server, ServerSchemas), "shop");
        ASSERT_NE(database, nullptr);
        // Drops whatever connecting may have reported, so that the text searched below comes from
        // this fetch.
        forgetErrors();
        const bool listed = fetcher.fetchTablesComplete(database, FetchScopeAtContainer);
        if (c.error) {
            EXPECT_FALSE(listed);
            EXPECT_NE(errorsText().find(c.error), std::string::npos) << errorsText();
            // A listing that fails must leave no views behind, not even those read before the
            // limit was met.
            EXPECT_TRUE(list(database, MongoSchemaViews).empty());
            continue;
        }
        ASSERT_TRUE(listed) << errorsText();
        EXPECT_EQ(objectNames(list(database, MongoSchemaTables)), std::vector<std::string>{"orders"});
        const std::vector<void *> views = list(database, MongoSchemaViews);
        ASSERT_EQ(views.size(), 1u);
        auto view = wrapped<TCMView_MONGODB>(views[0]);
        EXPECT_EQ(view->FViewOn_Cache.toStdString(), c.viewOn);
        TCMAccessBracket bracket(*view, TCMAccessBracket::Read);
        // Stages that are no documents still count: [1, "x", {}] gives 3. A pipeline that is no
        // array gives 0.
        EXPECT_EQ(view->PipelineStagesCount(), c.stageCount);
    }
}

// A new document of a collection starts as its sample document: the
// properties its validator's schema names, each value a range to fill in
// that the collection carries; a collection without a schema gets the plain
// sample.
TEST_F(MongoTreeTest, ACollectionOffersTheSampleDocumentOfItsSchemaWithItsPlaceholders)
{
    zelmora_test::MongoStandIn mongo;
    ASSERT_TRUE(mongo.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
    ASSERT_TRUE(mongo.setCollectionOptions(
        "shop", "log",
        R"({"validator": {"$jsonSchema": {"properties": {"level": {"bsonType": "int"}, "text": {"bsonType": "string"}}}}})"));
    void *server = mongoConnection(mongo.port());
    ASSERT_NE(server, nullptr);
    void *database = named(list(server, ServerSchemas), "shop");
    const std::vector<void *> tables = fetchedTables(database, MongoSchemaTables);
    // With a schema the names are fixed and only the values are to be filled in; in the plain
    // sample the name "field" is a placeholder too.
    const struct {
        const char *collection;
        QString text;
        QStringList filled;
    } cases[] = {
        {"log", QStringLiteral("{\n    \"level\": 0,\n    \"text\": \"string\"\n}"), {"0", "string"}},
        {"orders", QStringLiteral("{\n    \"field\": \"value\"\n}"), {"field", "value"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.collection);
        void *collection = named(tables, c.collection);
        ASSERT_NE(collection, nullptr);
        StringObjectList sample;
        ASSERT_TRUE(facade.obtainMiscList(collection, MiscTableValidatorSampleDocument_MONGODB, nullptr, false, false,
                                          &sample));
        ASSERT_EQ(sample.Count(), 1);
        const QString text = sample.Strings(0);
        EXPECT_EQ(text, c.text);

        TCMTable_MONGODB table;
        table.FCCHandle = collection;
        TCMRange range;
        QStringList filled;
        {
            TCMAccessBracket bracket(table, TCMAccessBracket::Read);
            for (quint32 i = 0; i < table.SampleDocumentPlaceholderRangesCount(); ++i) {
                // One wrapper is pointed at each range in turn. The handle is set before the
                // bracket opens, and the bracket closes at the end of the pass, before the next
                // handle replaces it.
                range.FCCHandle = table.GetSampleDocumentPlaceholderRange(qint32(i));
                TCMAccessBracket rangeBracket(range, TCMAccessBracket::Read);
                // Locations and lengths are applied to UTF-8 bytes, not to QString characters. In
                // the "log" sample the 0 is byte 15, length 1, and string is at byte 31, length 6,
                // its quotes left outside the range.
                filled << QString::fromUtf8(text.toUtf8().mid(range.Location(), range.Length()));
            }
        }
        range.FCCHandle = nullptr;
        table.FCCHandle = nullptr;
        EXPECT_EQ(filled, c.filled);
    }
    StringObjectList none;
    EXPECT_FALSE(facade.obtainMiscList(database, MiscTableValidatorSampleDocument_MONGODB, nullptr, false, true, &none))
        << "a database has no sample document";
}

// A fetch of libkor's own thread that is still at work when the program
// destroys its context (at the program's end) goes on with the objects it
// works on, and they go once it ends. The fetch here is held where it tells
// the program that the server cannot be reached.
std::binary_semaphore errorShown{0}, errorAnswered{0};

// Runs on the fetch's side: it reports that the error has arrived, then blocks, so the fetch stays
// inside this callback until the test releases errorAnswered.
void holdError(void *, std::intptr_t, const char *)
{
    errorShown.release();
    errorAnswered.acquire();
}

// The callbacks are registered as one set, so exchanging the error callback means passing the two
// main-thread functions again.
void registerCallbacksWith(KorPopErrorFn popError)
{
    kor::registerCallbacks(nullptr, popError, nullptr, nullptr, nullptr, nullptr, &CCCallBackQueueInMainThread,
                           &CCCallBackRunInMainThreadBlocking, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

using ContextLifetimeTest = ChartsWorkspaceTest;

TEST_F(ContextLifetimeTest, AFetchStillRunningWhenItsContextGoesKeepsItsObjectsUntilItEnds)
{
    int deadPort = 0;
    {
        zelmora_test::MongoStandIn gone;
        deadPort = gone.port();
    }
    constexpr qint32 MongoHostname = 29;
    constexpr qint32 MongoPort = 31;
    void *server = newConnection(ccMONGODB, "unreachable");
    ASSERT_NE(server, nullptr);
    void *settings = readObject(server, ServerSettings);
    writeString(settings, MongoHostname, "127.0.0.1");
    void *accessor = facade.beginReadWriteAccess(settings);
    kor::objectWriteUInt(accessor, MongoPort, std::uint32_t(deadPort), -1);
    facade.endAccess(accessor);
    // This handle is the probe for the rest of the test: its type reads as Project while the
    // object lives and as KorUnknownObjectType once it is gone.
    void *project = localProject();
    ASSERT_EQ(kor::objectGetType(project), quint32(libkorInterface::Project));

    // Must be in place before the fetch starts, or the error would go to the usual callback and
    // nothing would hold the fetch.
    registerCallbacksWith(holdError);
    ASSERT_TRUE(fetcher.fetchServerChildren(server));
    // The outcome is kept and asserted only at the end: a failed assertion returns at once and
    // would leave holdError registered.
    const bool held = errorShown.try_acquire_for(std::chrono::seconds(30));
    if (held) {
        // The exchange leaves center null, so no later code can use the destroyed notification
        // centre through it.
        kor::notificationCenterDestroy(std::exchange(center, nullptr));
        kor::contextDestroy(facade.FCCHandle);
        EXPECT_EQ(kor::objectGetType(project), quint32(libkorInterface::Project))
            << "the project of the connection being fetched went with its context";
        errorAnswered.release();
        QElapsedTimer clock;
        clock.start();
        // The objects go on the fetch's thread some time after the release, so the test polls
        // every 5 ms and gives up after 20 seconds.
        while (kor::objectGetType(project) != KorUnknownObjectType && clock.elapsed() < 20000)
            QThread::msleep(5);
        EXPECT_EQ(kor::objectGetType(project), KorUnknownObjectType) << "the context's objects never went";
    }
    registerCallbacksWith(captureError);
    ASSERT_TRUE(held) << "the fetch never told that the server cannot be reached";
}

} // namespace
