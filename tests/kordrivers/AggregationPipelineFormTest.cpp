// The aggregation pipeline designer's model against the MongoDB stand-in:
// previews stage by stage, fresh source data, failing stages, a stopped
// slow preview, the notifications of edits, and scripts read as data.
#include "MongoStandIn.h"

#include "drivers/DriverRegistry.h"
#include "drivers/MongoDriver.h"
#include "pipeline/AggregationPipelineForm.h"
#include "resultset/Datasets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

using namespace korlib::drivers;
using namespace korlib::pipeline;
using namespace libkorInterface;

namespace {

// The stand-in's delay of a slow answer. A stop or a close must end the wait
// well before the answer would come: a second under it leaves a busy machine
// seconds of headroom, and a stop that waited for the answer still fails.
constexpr std::chrono::milliseconds SlowReply(6000);

// What the form posted, one text per notification: the name without its
// common prefix, and the payload as the designer reads it.
class Posted {
public:
    // The returned function keeps a pointer to this object, so a Posted has to outlive the form it
    // is given to. Each call turns one notification into text at once; the texts pile up in the
    // order they were posted until take() collects them.
    AggregationPipelineForm::Poster poster()
    {
        // The payload has no type of its own: whether it is a number or a record follows from the
        // name alone. A name that none of the branches knows is kept without its payload, as with
        // "Modified" or "PreviewStarted".
        return [this](const char *name, void *info) {
            std::string text = std::string(name).substr(std::strlen("CMAggregationPipelineForm"));
            // These three carry the stage index in the pointer value itself, so it must not be
            // dereferenced. Going through intptr_t and then cutting to 32 bits keeps the sign,
            // which is how -1 and -2 come out as such.
            if (text == "StageInserted" || text == "StageSelectionChanged" || text == "StagePreviewClicked")
                text += " " + std::to_string(std::int32_t(reinterpret_cast<std::intptr_t>(info)));
            else if (text == "PreviewStageCompleted") {
                // Here the payload does point to a record. Its fields are copied into the text
                // during the call, so nothing depends on how long the record lives afterwards.
                const auto *record = static_cast<const StageResultRecord *>(info);
                text += " " + std::to_string(record->stageIndex) + " " + record->message;
            } else if (text == "StageOrderChanged") {
                const auto *record = static_cast<const StageMoveRecord *>(info);
                text += " " + std::to_string(record->from) + ">" + std::to_string(record->to);
            }
            // The stop test runs the preview on a thread of its own, so posts can come from a
            // thread other than the one that calls take(). The text is built before the lock,
            // which then covers only the shared list.
            std::lock_guard guard(m_lock);
            m_texts.push_back(text);
        };
    }
    // Hands over the texts and leaves the list empty in one step under the lock. A check therefore
    // sees just what was posted since the previous take(), and calling it without using the result
    // serves to drop what earlier steps posted.
    std::vector<std::string> take()
    {
        std::lock_guard guard(m_lock);
        return std::exchange(m_texts, {});
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_texts;
};

using Texts = std::vector<std::string>;

// Gives -1 when no dataset is registered under the pointer, so that a stage without a result is
// told apart from a stage whose result has 0 rows.
std::int32_t rowsOf(void *dataset)
{
    const auto found = korlib::resultset::findDataset(dataset);
    return found ? found->store().rowCount() : -1;
}

// Gives the text "none" for an unknown dataset, so a missing result shows up as a failed
// comparison instead of a crash.
std::string cellOf(void *dataset, std::int32_t row, int column)
{
    const auto found = korlib::resultset::findDataset(dataset);
    return found ? found->store().text(row, column, korlib::resultset::TextForm::Full) : "none";
}

// The test framework builds a new fixture for each test, so no stage, option or server delay
// carries over from one test to the next.
class AggregationPipelineFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
        // The port is read once and copied into the function below, which therefore holds no
        // reference to the fixture.
        const int port = server.port();
        // The form gets no open connection but a function that opens one, along with the database
        // and collection to read. A failure to connect thus surfaces in the run that needed the
        // connection, as the failing source in a later test shows.
        form.setSource({[port](Status &status) {
                            ConnectionSettings settings;
                            settings.connType = ccMONGODB;
                            settings.host = "127.0.0.1";
                            settings.port = port;
                            settings.serverSelectionTimeoutMs = 3000;
                            return DriverRegistry::open(settings, status);
                        },
                        "shop", "orders"});
    }

    // Open orders, most first, their customers.
    void addThreeStages()
    {
        // addStage returns the index of the new stage, here 0, 1 and 2. The take() at the end
        // drops the posts of these three insertions, so a test that starts with this helper
        // compares only what it causes itself.
        ASSERT_EQ(form.addStage("$match", R"({"status": "open"})", true), 0);
        ASSERT_EQ(form.addStage("$sort", R"({"qty": -1})", true), 1);
        ASSERT_EQ(form.addStage("$project", R"({"customer": 1, "_id": 0})", true), 2);
        posted.take();
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // form goes while the recorder it posts to and the server it talks to still exist.
    zelmora_test::MongoStandIn server;
    Posted posted;
    AggregationPipelineForm form{posted.poster()};
};

} // namespace

TEST_F(AggregationPipelineFormTest, TheWholePipelinePreviewsEachStageFromFreshSourceData)
{
    // A target of -2 runs the whole pipeline, while -1 stands for the source in the posts and in
    // stagePreviewDataset(). The true asks for the source to be read anew.
    addThreeStages();
    form.preview(true, -2);
    // The source reports first, as stage -1, then the stages in pipeline order, with one start and
    // one end around them all. The comparison is exact, so an extra or repeated post fails as
    // well.
    EXPECT_EQ(posted.take(), (Texts{"PreviewStarted", "PreviewStageCompleted -1 OK", "PreviewStageCompleted 0 OK",
                                    "PreviewStageCompleted 1 OK", "PreviewStageCompleted 2 OK", "PreviewCompleted"}));
    // Of the 8 orders in the source, 6 are open. Sorting and projecting keep that number, so the
    // output has 6 rows too, and the row sorted to the front, with qty 7, is the one whose
    // customer the last stage shows first.
    EXPECT_EQ(rowsOf(form.stagePreviewDataset(-1)), 8);
    EXPECT_EQ(rowsOf(form.stagePreviewDataset(0)), 6);
    EXPECT_EQ(cellOf(form.stagePreviewDataset(1), 0, 3), "7"); // qty of the largest order
    EXPECT_EQ(cellOf(form.stagePreviewDataset(2), 0, 0), "Cleo");
    EXPECT_EQ(rowsOf(form.outputPreviewDataset()), 6);
    EXPECT_EQ(form.outputStatus(), PreviewStatus::Success);
    EXPECT_EQ(form.stage(2)->status, PreviewStatus::Success);

    // New documents on the server: a refreshed run sees them from the source on.
    ASSERT_TRUE(server.loadFixture(R"({"shop": {"orders": [{"_id": 1, "customer": "Ivo", "qty": 9, "status": "open"},
                                                           {"_id": 2, "customer": "Jon", "qty": 1, "status": "closed"}]}})"));
    // Had the run reused the earlier sample, the source would still show 8 rows. It now shows the
    // 2 new documents, of which only Ivo's is open, so 1 row reaches the output.
    form.preview(true, -2);
    EXPECT_EQ(rowsOf(form.stagePreviewDataset(-1)), 2);
    EXPECT_EQ(rowsOf(form.outputPreviewDataset()), 1);
    EXPECT_EQ(cellOf(form.outputPreviewDataset(), 0, 0), "Ivo");
}

TEST_F(AggregationPipelineFormTest, AStagePreviewWithoutRefreshKeepsTheSourceSample)
{
    addThreeStages();
    // With stage 0 as the target the run reads the source, runs that one stage and ends. The
    // stages after it and the output get no dataset, rather than an empty one.
    form.preview(true, 0);
    EXPECT_EQ(posted.take(), (Texts{"PreviewStarted", "PreviewStageCompleted -1 OK", "PreviewStageCompleted 0 OK",
                                    "PreviewCompleted"}));
    // The pointer is kept to compare identity later: an equal row count could also come from a
    // sample that was read again.
    void *sample = form.stagePreviewDataset(-1);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(form.stagePreviewDataset(1), nullptr); // not reached
    EXPECT_EQ(form.outputPreviewDataset(), nullptr);

    // Without a refresh there is no post for stage -1, because the source is not read. Stage 0
    // does run again, although it had a result already: the run covers the stages from the first
    // up to the target.
    form.preview(false, 1);
    EXPECT_EQ(posted.take(), (Texts{"PreviewStarted", "PreviewStageCompleted 0 OK", "PreviewStageCompleted 1 OK",
                                    "PreviewCompleted"}));
    EXPECT_EQ(form.stagePreviewDataset(-1), sample);
    EXPECT_EQ(rowsOf(form.stagePreviewDataset(1)), 6);

    // A disabled stage is left out of the stages after it.
    form.setStageEnabled(0, false);
    // With the $match switched off, the sort and the projection work on all 8 source rows instead
    // of the 6 open ones.
    form.preview(false, 2);
    EXPECT_EQ(rowsOf(form.stagePreviewDataset(2)), 8);
    // A stage index that is not there runs nothing.
    posted.take();
    // Three stages have the indexes 0 to 2, so 3 is the first one out of range. The call returns
    // without even a PreviewStarted, so a listener is not left waiting for an end.
    form.preview(false, 3);
    EXPECT_TRUE(posted.take().empty());
}

TEST_F(AggregationPipelineFormTest, AFailingStageEndsTheRunWithItsMessage)
{
    addThreeStages();
    // Each case spoils the middle stage in its own way, so that a stage before it succeeds and a
    // stage after it must stay untouched.
    struct Case {
        const char *name;
        std::function<void()> spoil;
        std::string message;
    };
    // The first case leaves the body alone and changes the operator, so the refusal comes back
    // from the server. The second leaves text that breaks off after the colon. Its expected
    // message is empty, which is found in any text, so for that case the checks that the post is
    // for stage 1 and is not "OK" do the work.
    const Case cases[] = {
        {"the server refuses", [&] { form.updateStageOp(1, "$lookup"); }, "Unrecognized pipeline stage name"},
        {"the body does not parse", [&] { form.updateStageControlFromMQL(1, std::string("{\"qty\": ")); }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one form, so stage 1 is first put back to a working $sort. Without this
        // the second case would start with the $lookup the first one left behind.
        form.updateStageOp(1, "$sort");
        form.updateStageControlFromMQL(1, std::string(R"({"qty": -1})"));
        c.spoil();
        posted.take();
        form.preview(true, -2);
        const Texts texts = posted.take();
        // The five are the start, the source, stage 0, the failing stage 1 and the end. Stage 2
        // posts nothing. The count is asserted first because the checks below index into the list.
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[2], "PreviewStageCompleted 0 OK");
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // of the prefix. It pins the stage number while leaving the wording after it open.
        EXPECT_EQ(texts[3].rfind("PreviewStageCompleted 1 ", 0), 0u) << texts[3];
        EXPECT_NE(texts[3].find(c.message), std::string::npos) << texts[3];
        EXPECT_NE(texts[3], "PreviewStageCompleted 1 OK");
        EXPECT_EQ(texts[4], "PreviewCompleted");
        EXPECT_EQ(form.stage(1)->status, PreviewStatus::Fail);
        // A stage the run never reached is Unknown, not Fail: only the stage that caused the end
        // is marked, and with it the output, which has no result to show.
        EXPECT_EQ(form.stage(2)->status, PreviewStatus::Unknown);
        EXPECT_EQ(form.outputStatus(), PreviewStatus::Fail);
    }
    // Without a collection nothing is asked of the server.
    form.setCollection("");
    // This drops the notice of the edit above, so that entry 0 is PreviewStarted and entry 1 the
    // result of the source.
    posted.take();
    form.preview(true, -2);
    EXPECT_EQ(posted.take()[1], "PreviewStageCompleted -1 Choose the collection the pipeline reads.");
    // A source that cannot be reached fails at the source.
    form.setSource({[](Status &status) {
                        status = Status::failure("MongoDB: no server");
                        return std::unique_ptr<DriverConnection>();
                    },
                    "shop", "orders"});
    // The message set by the opening function reaches the post unchanged, and the failure is
    // booked on the source rather than on stage 0.
    form.preview(true, -2);
    EXPECT_EQ(posted.take()[1], "PreviewStageCompleted -1 MongoDB: no server");
    EXPECT_EQ(form.sourceStatus(), PreviewStatus::Fail);
}

TEST_F(AggregationPipelineFormTest, StopEndsASlowPreviewAtOnce)
{
    addThreeStages();
    // The delay is set after the stages are added and before the run, so the run's own requests
    // are the ones that wait.
    server.setReplyDelay(SlowReply);
    const auto started = std::chrono::steady_clock::now();
    // preview() returns only when the run is over, so it needs a thread of its own for stop() to
    // be called meanwhile.
    std::thread run([&] { form.preview(true, -2); });
    // The pause gives the run time to begin and to wait for the server. A stop that comes while
    // nothing runs has no lasting effect, so one sent too early would let the preview go on to the
    // slow answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    form.stop();
    // The results are read only after the join, when the run can no longer change them. The time
    // limit is then 6000 - 1000 = 5000 ms, counted from before the thread started.
    run.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, SlowReply - std::chrono::milliseconds(1000));
    // The end is still posted after a stop, but no stage result is, not even for the source that
    // was being read. The statuses below are Unknown for the same reason: a stopped run counts
    // neither as a success nor as a failure.
    EXPECT_EQ(posted.take(), (Texts{"PreviewStarted", "PreviewCompleted"}));
    EXPECT_EQ(form.stagePreviewDataset(-1), nullptr);
    EXPECT_EQ(form.sourceStatus(), PreviewStatus::Unknown);
    EXPECT_EQ(form.stage(0)->status, PreviewStatus::Unknown);

    // The next run works once the server answers quickly again.
    server.setReplyDelay(std::chrono::milliseconds(0));
    form.preview(true, 0);
    EXPECT_EQ(rowsOf(form.stagePreviewDataset(0)), 6);
}

// A stop ends the explain it reaches at once; a stop while nothing runs is
// not kept for the explain after it.
TEST_F(AggregationPipelineFormTest, StopEndsASlowExplainAndIsNotKeptForTheNextOne)
{
    addThreeStages();
    std::string explained, error;
    // Nothing runs at this point. If the stop were remembered, the explain on the next line would
    // end as cancelled.
    form.stop();
    ASSERT_TRUE(form.explain(explained, error)) << error;
    EXPECT_NE(explained.find("queryPlanner"), std::string::npos) << explained;

    server.setReplyDelay(SlowReply);
    const auto started = std::chrono::steady_clock::now();
    // It starts as true so that the false checked below must have come from the thread. The thread
    // writes this and both texts by reference, so they are not touched here until after the join.
    bool ok = true;
    std::thread run([&] { ok = form.explain(explained, error); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    form.stop();
    run.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, SlowReply - std::chrono::milliseconds(1000));
    EXPECT_FALSE(ok);
    // explain() has no stage posts to report through: its outcome is the returned bool, and the
    // reason for a false is in the error text.
    EXPECT_EQ(error, MongoConnection::CancelledMessage);

    server.setReplyDelay(std::chrono::milliseconds(0));
    EXPECT_TRUE(form.explain(explained, error)) << error;
}

// Closing, unlike a stop, also holds for a run that has not begun yet: the
// window that asked is gone, so nothing of this pipeline waits any more.
TEST_F(AggregationPipelineFormTest, AClosedPipelineEndsItsRunAndStartsNoOther)
{
    addThreeStages();
    server.setReplyDelay(SlowReply);
    const auto started = std::chrono::steady_clock::now();
    bool ok = true;
    std::string explained, error;
    std::thread run([&] { ok = form.explain(explained, error); });
    // There is no pause before the close, so it may come before the explain has begun or while it
    // waits. Both must end with false, and quickly; just the result is checked, not which message
    // it gave.
    form.close();
    run.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, SlowReply - std::chrono::milliseconds(1000));
    EXPECT_FALSE(ok);

    server.setReplyDelay(std::chrono::milliseconds(0));
    // The server answers at once again, so this refusal comes from the closed form and not from a
    // wait that was cut short. The closed state lasts: explain() names it in its error, and
    // preview() returns without posting its start.
    EXPECT_FALSE(form.explain(explained, error));
    EXPECT_EQ(error, "The pipeline window is closed.");
    posted.take();
    form.preview(true, -2);
    EXPECT_TRUE(posted.take().empty());
    EXPECT_EQ(form.outputPreviewDataset(), nullptr);
}

TEST_F(AggregationPipelineFormTest, EditsAndTheDiagramTellWhatHappened)
{
    // An accepted stage posts its index and then Modified. The name without the dollar sign gives
    // -1 and posts nothing, so the list checked below holds two pairs for three calls.
    EXPECT_EQ(form.addStage("$match", "{}", true), 0);
    EXPECT_EQ(form.addStage("$limit", "5", true), 1);
    EXPECT_EQ(form.addStage("match", "{}", true), -1); // not an operator
    EXPECT_EQ(posted.take(), (Texts{"StageInserted 0", "Modified", "StageInserted 1", "Modified"}));

    // Negative selections are accepted and posted as they are. Selecting is not an edit, so no
    // Modified follows, unlike after the move.
    form.selectStage(-1);
    form.selectStage(-2);
    form.moveStage(1, 0);
    EXPECT_EQ(posted.take(), (Texts{"StageSelectionChanged -1", "StageSelectionChanged -2", "StageOrderChanged 1>0",
                                    "Modified"}));
    // The $limit stage moved from 1 to 0 and the diagram's selection went with it, from -2 to 0.
    // The move posts no StageSelectionChanged for that, so a listener has to take the new
    // selection from the order change.
    EXPECT_EQ(form.stage(0)->op, "$limit");
    EXPECT_EQ(form.diagram().selected, 0);

    // The click and the key press are only passed on as posts. The key itself removes nothing: of
    // the two stages one is left after the single deleteStage() call, and only that call posts
    // Modified.
    form.stagePreviewClicked(1);
    form.deleteKeyPressed();
    form.deleteStage(0);
    EXPECT_EQ(posted.take(), (Texts{"StagePreviewClicked 1", "DeleteKeyPressed", "StageSelectionChanged 0",
                                    "Modified"}));
    EXPECT_EQ(form.stageCount(), 1);

    form.setDiagramDarkMode(true);
    form.setDiagramFont("Sans", 9);
    EXPECT_TRUE(form.diagram().darkMode);
    EXPECT_EQ(form.diagram().fontSize, 9);
}

TEST_F(AggregationPipelineFormTest, AMovedStageLeavesTheStagesBetweenInTheirOrder)
{
    for (const char *op : {"$match", "$project", "$sort", "$limit"})
        form.addStage(op, op == std::string("$limit") ? "1" : "{}", true);
    // Moving takes the stage out and puts it in again at the target, so $project and $sort shift
    // from 1 and 2 to 2 and 3. Swapping places 3 and 1 would give $match, $limit, $sort, $project
    // instead.
    form.moveStage(3, 1);
    std::vector<std::string> ops;
    for (std::int32_t i = 0; i < form.stageCount(); ++i)
        ops.push_back(form.stage(i)->op);
    EXPECT_EQ(ops, (std::vector<std::string>{"$match", "$limit", "$project", "$sort"}));
}

TEST_F(AggregationPipelineFormTest, ShellSyntaxIsReadAsData)
{
    const struct {
        const char *body;
        const char *mql; // empty: the text does not parse
    } cases[] = {
        {"{city: 'Oslo', qty: {$gt: 2},}", R"({ "city" : "Oslo", "qty" : { "$gt" : 2 } })"},
        {"{_id: ObjectId('650000000000000000000001')}", R"({ "_id" : { "$oid" : "650000000000000000000001" } })"},
        {"{n: NumberLong(5), i: NumberInt(\"7\")}", R"({ "n" : 5, "i" : 7 })"},
        {"{since: ISODate(\"2021-03-04T05:06:07Z\")} // opened", R"({ "since" : { "$date" : "2021-03-04T05:06:07Z" } })"},
        {"{since: new Date('2021-03-04T05:06:07Z')}", R"({ "since" : { "$date" : "2021-03-04T05:06:07Z" } })"},
        {"{note: 'it\\'s \"quoted\"'}", R"({ "note" : "it's \"quoted\"" })"},
        {"{a: 1 /* the first */, b: [1, 2,]}", R"({ "a" : 1, "b" : [ 1, 2 ] })"},
        {"{city: 'Troms\\u00f8', sign: '\\ud83d\\ude00'}", "{ \"city\" : \"Troms\xC3\xB8\", \"sign\" : \"\xF0\x9F\x98\x80\" }"},
        {"{$where: function() { return true; }}", ""},
        {"{id: ObjectId()}", ""},
        {"{a: db.dropDatabase()}", ""},
    };
    ASSERT_EQ(form.addStage("$match", "{}", true), 0);
    for (const auto &c : cases) {
        // The cases share one stage, so a text that parses must also clear the error left by an
        // earlier one; the order of the cases does not matter.
        form.updateStageControlFromMQL(0, std::string(c.body));
        if (*c.mql) {
            EXPECT_EQ(form.stageControlMQL(0), c.mql) << c.body;
            EXPECT_TRUE(form.stage(0)->parseError.empty()) << c.body;
        } else {
            EXPECT_FALSE(form.stage(0)->parseError.empty()) << c.body;
        }
    }
    // A whole script in shell syntax imports the same stages.
    AggregationPipelineForm copy{nullptr};
    // A form can be built without a function to post to, which suits one that just reads a script.
    // assignScript() takes the collection call and the stage list together, with the same shell
    // syntax inside the bodies.
    ASSERT_EQ(copy.assignScript("db.orders.aggregate([{$match: {status: 'open'}}, {$limit: NumberInt(2)}])"),
              AssignStatus::Success);
    ASSERT_EQ(copy.stageCount(), 2);
    EXPECT_EQ(copy.stage(0)->mql, R"({ "status" : "open" })");
}

TEST_F(AggregationPipelineFormTest, TheBuilderAndTheMQLTextStayInStep)
{
    // A stage whose builder is its text editor ($match, $project and $sort
    // build from their lists instead).
    ASSERT_EQ(form.addStage("$addFields", R"({"city": "Oslo"})", true), 0);
    // From here on the posts belong to the three transfers between builder and text.
    posted.take();
    // The builder's edit becomes the stage's MQL.
    form.setStageControlMQL(0, R"({"city":"Bergen","qty":{"$gt":2}})");
    // The builder's text came without spaces and the stage's MQL has them: the value is parsed and
    // written out again, not copied as characters.
    form.updateStageMQLFromControl(0);
    EXPECT_EQ(form.stage(0)->mql, R"({ "city" : "Bergen", "qty" : { "$gt" : 2 } })");
    // Typed MQL goes to the builder; text that does not parse keeps the
    // builder as it was and tells why.
    form.updateStageControlFromMQL(0, std::string(R"({"city": "Oslo"})"));
    EXPECT_EQ(form.stageControlMQL(0), R"({ "city" : "Oslo" })");
    // The text breaks off after the colon. The builder keeps Oslo from the step before, and the
    // stage keeps the parse error, so both the last good value and the reason are at hand.
    form.updateStageControlFromMQL(0, std::string(R"({"city": )"));
    EXPECT_EQ(form.stageControlMQL(0), R"({ "city" : "Oslo" })");
    EXPECT_FALSE(form.stage(0)->parseError.empty());
    // The two builder calls above together post one pair. The text that did not parse still posts
    // StageControlUpdated and Modified, so these posts alone do not tell that the builder's value
    // changed.
    EXPECT_EQ(posted.take(), (Texts{"StageMQLUpdated", "Modified", "StageControlUpdated", "Modified",
                                    "StageControlUpdated", "Modified"}));
}

TEST_F(AggregationPipelineFormTest, ScriptsAreReadAsDataAndWrittenBack)
{
    addThreeStages();
    form.setStageEnabled(1, false);
    // The disabled $sort is left out of the script, so a round trip through text loses it: the
    // copy has two stages, and $project, index 2 here, is index 1 there.
    const std::string script = form.obtainMQL();
    EXPECT_EQ(script, "db.getCollection(\"orders\").aggregate([\n    {\"$match\": {\"status\": \"open\"}},\n"
                      "    {\"$project\": {\"customer\": 1, \"_id\": 0}}\n])");

    AggregationPipelineForm copy{nullptr};
    ASSERT_EQ(copy.assignScript(script), AssignStatus::Success);
    EXPECT_EQ(copy.collection(), "orders");
    ASSERT_EQ(copy.stageCount(), 2);
    EXPECT_EQ(copy.stage(1)->op, "$project");

    struct Case {
        const char *script;
        AssignStatus status;
        std::int32_t stages;
    };
    // A bare list of stages is accepted as well as a whole call. Each stage must be a document
    // with a single key that is an operator, and nothing may follow a bare list. A parenthesis is
    // refused in a plain collection name but allowed inside a quoted one. A find has a status of
    // its own, so a caller can tell it from text that makes no sense.
    const Case cases[] = {
        {R"([{"$limit": 3}])", AssignStatus::Success, 1},
        {R"(db.sales.aggregate([{"$match": {}}, {"$count": "n"}]);)", AssignStatus::Success, 2},
        {R"(db.getCollection('my orders').aggregate([]))", AssignStatus::Success, 0},
        {R"(db.sales.find({"a": 1}))", AssignStatus::FindDetected, 0},
        {R"([{"$match": {}, "$limit": 1}])", AssignStatus::Fail, 0},
        {R"([{"match": {}}])", AssignStatus::Fail, 0},
        {R"([{$where: function() { return true; }}])", AssignStatus::Fail, 0},
        {R"(db.sales.drop())", AssignStatus::Fail, 0},
        {R"([{"$limit": 1}], {"other": 2})", AssignStatus::Fail, 0},
        {R"(db.sa(les).aggregate([]))", AssignStatus::Fail, 0},
        {"db.s\x9f\x93.aggregate([])", AssignStatus::Fail, 0},
        {R"(db.getCollection("a(b").aggregate([]))", AssignStatus::Success, 0},
    };
    for (const Case &c : cases) {
        // Each script gets a new form, so a count of 0 after a refusal shows that no stage was
        // taken over before the fault was met.
        AggregationPipelineForm target{nullptr};
        EXPECT_EQ(target.assignScript(c.script), c.status) << c.script;
        EXPECT_EQ(target.stageCount(), c.stages) << c.script;
    }
    // The name is read as the quoted text it is, and written so that it
    // reads back the same.
    for (const auto &[script, collection] :
         {std::pair{R"(db.getCollection('my orders').aggregate([]))", "my orders"},
          std::pair{R"(db.getCollection("a) \"b\"").aggregate([]))", "a) \"b\""},
          std::pair{R"(db.getCollection( 'it\'s' ).aggregate([]))", "it's"}}) {
        // The name goes script, form, script, form. The second script is the one obtainMQL()
        // writes, so a quote inside the name must be escaped there: a name such as a) "b" would
        // otherwise end early when it is read back.
        AggregationPipelineForm named{nullptr};
        ASSERT_EQ(named.assignScript(script), AssignStatus::Success) << script;
        EXPECT_EQ(named.collection(), collection);
        AggregationPipelineForm again{nullptr};
        ASSERT_EQ(again.assignScript(named.obtainMQL()), AssignStatus::Success) << named.obtainMQL();
        EXPECT_EQ(again.collection(), collection);
    }
}

// The run options ride in the script as the second argument of aggregate;
// only the options the designer keeps are read, each of its own type.
TEST_F(AggregationPipelineFormTest, RunOptionsAreReadFromTheScriptAndWrittenBack)
{
    struct Case {
        const char *script;
        AssignStatus status;
        RunOptions options;
    };
    // A number is accepted in shell form too, so NumberLong(70) gives 70. Refused are a value of
    // the wrong type, a negative time, one beyond 32 bits such as 99999999999, an option the form
    // does not keep, a third argument, and options in the place of the stages.
    const Case cases[] = {
        {"db.orders.aggregate([{$limit: 1}], {allowDiskUse: true, maxTimeMS: 5000})", AssignStatus::Success,
         {true, 5000}},
        {"db.orders.aggregate([], {maxTimeMS: NumberLong(70)})", AssignStatus::Success, {false, 70}},
        {"db.orders.aggregate([], {})", AssignStatus::Success, {}},
        {"db.orders.aggregate([])", AssignStatus::Success, {}},
        {"db.orders.aggregate([], {allowDiskUse: 'yes'})", AssignStatus::Fail, {}},
        {"db.orders.aggregate([], {maxTimeMS: -1})", AssignStatus::Fail, {}},
        {"db.orders.aggregate([], {maxTimeMS: 99999999999})", AssignStatus::Fail, {}},
        {"db.orders.aggregate([], {hint: {qty: 1}})", AssignStatus::Fail, {}},
        {"db.orders.aggregate([], {}, {})", AssignStatus::Fail, {}},
        {"db.orders.aggregate([], 5)", AssignStatus::Fail, {}},
        {"db.orders.aggregate({allowDiskUse: true})", AssignStatus::Fail, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        AggregationPipelineForm target{nullptr};
        // The form starts with options that no case expects. A script without options must
        // therefore reset them to the defaults, and a refused one must leave exactly these in
        // place.
        target.setOptions({true, 1});
        ASSERT_EQ(target.assignScript(c.script), c.status);
        if (c.status != AssignStatus::Success) {
            EXPECT_EQ(target.options(), (RunOptions{true, 1})); // a refused script changes nothing
            continue;
        }
        EXPECT_EQ(target.options(), c.options);
        // A new form has default options, so whatever it holds afterwards can have come only from
        // the text written by the first one.
        AggregationPipelineForm again{nullptr};
        ASSERT_EQ(again.assignScript(target.obtainMQL()), AssignStatus::Success) << target.obtainMQL();
        EXPECT_EQ(again.options(), c.options);
    }
    // With default options the second argument is left out altogether, instead of being written as
    // an empty document.
    EXPECT_EQ(form.obtainMQL(), "db.getCollection(\"orders\").aggregate([])");
}

// Every server call of the pipeline carries its run options.
TEST_F(AggregationPipelineFormTest, RunOptionsGoWithPreviewsAndExplain)
{
    addThreeStages();
    form.setOptions({true, 4000});
    EXPECT_EQ(posted.take(), (Texts{"Modified"}));
    // Setting equal options again is compared with what is held and posts nothing, so a window
    // that writes back unchanged values does not mark the pipeline as modified.
    form.setOptions({true, 4000});
    EXPECT_TRUE(posted.take().empty()); // unchanged: not modified

    form.preview(true, -2);
    EXPECT_EQ(rowsOf(form.outputPreviewDataset()), 6);
    const std::string aggregate = server.lastCommand("aggregate");
    EXPECT_NE(aggregate.find(R"("allowDiskUse" : true)"), std::string::npos) << aggregate;
    EXPECT_NE(aggregate.find(R"("maxTimeMS" : 4000)"), std::string::npos) << aggregate;

    std::string explained, error;
    form.setOptions({false, 250});
    ASSERT_TRUE(form.explain(explained, error)) << error;
    const std::string explain = server.lastCommand("explain");
    EXPECT_NE(explain.find(R"("maxTimeMS" : 250)"), std::string::npos) << explain;
    // A false allowDiskUse is not sent as false but left out of the command, and the true from the
    // earlier options does not linger.
    EXPECT_EQ(explain.find("allowDiskUse"), std::string::npos) << explain;
}

TEST_F(AggregationPipelineFormTest, ImportAsksWhetherToInsertOrReplaceAndRefusesLargeFiles)
{
    std::string error;
    // Both are static so that the function below can use them without capturing anything. They
    // keep their values between calls, which is why the loop sets each of them anew before an
    // import.
    static std::int32_t asked = 0, answer = 0;
    const AggregationPipelineForm::AskFn ask = [](std::int32_t count) {
        asked = count;
        return answer;
    };
    const std::string script = R"(db.orders.aggregate([{$limit: 1}, {$skip: 2}]))";
    // The answer decides what happens to the three stages already there: -1 keeps them, 1 adds the
    // two new ones after them for 3 + 2 = 5, and 0 puts the two in their place.
    const struct {
        std::int32_t answer;
        std::int32_t stages;
        const char *last;
    } cases[] = {{-1, 3, "$sort"}, {1, 5, "$skip"}, {0, 2, "$skip"}};
    for (const auto &c : cases) {
        // Every round starts again from the same three stages, since the round before may have
        // left five.
        form.assignScript(R"([{"$match": {}}, {"$project": {"a": 1}}, {"$sort": {"a": 1}}])");
        answer = c.answer;
        asked = 0;
        // The import returns true even when the answer was -1: declining is not an error, and
        // false is kept for a script that cannot be read.
        EXPECT_TRUE(form.importScript(script, ask, error)) << error;
        EXPECT_EQ(asked, 2) << c.answer; // the stages found in the script
        EXPECT_EQ(form.stageCount(), c.stages) << c.answer;
        EXPECT_EQ(form.stage(c.stages - 1)->op, c.last) << c.answer;
    }
    EXPECT_FALSE(form.importScript("not a script", ask, error));
    EXPECT_FALSE(error.empty());
    // The two stages are those the last case left, so a refused script does not disturb the
    // pipeline.
    EXPECT_EQ(form.stageCount(), 2);

    // The process number in the name keeps test programs that run at the same time out of each
    // other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("zelmora-pipeline-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The unnamed stream is destroyed at the end of this statement, which writes the file out
    // before it is loaded on the next line.
    std::ofstream(dir / "small.js") << R"(db.sales.aggregate([{"$skip": 2}]))";
    EXPECT_TRUE(form.loadFromFile((dir / "small.js").string(), error)) << error;
    EXPECT_EQ(form.collection(), "sales");
    {
        // The inner block closes the file before it is loaded. With its two brackets the file is 2
        // bytes over the limit, so a size check that is off by more than that would let it
        // through.
        std::ofstream big(dir / "big.js");
        big << "[" << std::string(MaxScriptFileBytes, ' ') << "]";
    }
    EXPECT_FALSE(form.loadFromFile((dir / "big.js").string(), error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    // A missing file is reported through the same false and error text. After both refusals the
    // single stage of the small file is still there; that load had replaced the two stages without
    // asking.
    EXPECT_FALSE(form.loadFromFile((dir / "missing.js").string(), error));
    EXPECT_EQ(form.stageCount(), 1); // the small file's
    std::filesystem::remove_all(dir);
}
