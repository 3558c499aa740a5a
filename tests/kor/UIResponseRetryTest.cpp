// A data source whose database cannot be reached reports it in its
// designer's error overlay with a Retry answer; the answer reads the data again,
// and once that works the overlay is taken away. A presentation of a chart
// that reads the source hears of it in its own error bar.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

namespace {

using namespace chartstest;

// The numbers of a UI response and its actions.
constexpr qint32 ResponseType = 0;
// This and the next two number fields of the response object, while ActionDescription numbers a
// field of one action in its list.
constexpr qint32 ResponseChartObject = 2;
constexpr qint32 ResponseMessage = 3;
constexpr qint32 ResponseActions = 8;
constexpr qint32 ActionDescription = 0;
// ErrorOverlay and NotificationBar are values of ResponseType: the first is expected for the data
// source, the second for a presentation.
constexpr std::int32_t ErrorOverlay = 7;
constexpr std::int32_t NotificationBar = 9;
// The Completed values are a separate set, read from the info of ChartsUIResponseCompleted: a
// presentation gets CompletedBar, the data source CompletedOverlayAndBar.
constexpr std::int32_t CompletedBar = 2;
constexpr std::int32_t CompletedOverlayAndBar = 3;

// SetUp builds a working SQLite data source and then renames its file away, so each test starts
// with a source that fails on refresh. Tests call bringBack() to make it work again, and follow
// the outcome through the posts the observers record.
class UIResponseRetryTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        // Both names must be observed before the first refresh, or question() and the waits for
        // completion would find no posts.
        for (const char *name : {"ChartsUIResponseRequired", "ChartsUIResponseCompleted"})
            kor::notificationCenterAddObserver(center, this, this, "On", name, nullptr, nullptr);
        path = documents.filePath(QStringLiteral("later.db")).toStdString();
        {
            // The block ends this file object's life before the connection is set up and the file
            // is renamed.
            sqldialect_test::SqliteFile file(path);
            ASSERT_TRUE(file.exec("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (7)"));
        }
        server = newConnection(ccSQLITE, "later");
        ASSERT_NE(server, nullptr);
        writeString(readObject(server, ServerSettings), SettingsDatabaseFile, path);
        service = newService();
        void *diagram = nullptr;
        // Fills dataSource, which the query node below is added to and which the tests refresh.
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Later"), {server},
                                                                          dataSource, diagram));
        ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, server, QStringLiteral("Q"),
                                                                   QStringLiteral("SELECT x FROM t")));
        // The database goes away: the data source cannot reach it now.
        ASSERT_TRUE(QFile::rename(QString::fromStdString(path), QString::fromStdString(path) + ".away"));
    }
    // An assertion that fails here leaves just this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void bringBack() { ASSERT_TRUE(QFile::rename(QString::fromStdString(path) + ".away", QString::fromStdString(path))); }

    // The response of the last question posted, once there is one.
    void *question()
    {
        // EXPECT, since ASSERT cannot be used in a function that returns a value; callers check
        // the pointer for null instead.
        EXPECT_TRUE(waitFor([](const std::vector<Posted> &posts) {
            return std::any_of(posts.begin(), posts.end(),
                               [](const Posted &p) { return p.name == "ChartsUIResponseRequired"; });
        }));
        // Goes through posts() from the front and returns the first match, so a caller that wants
        // the answer to one particular step calls forgetPosts() just before it.
        for (const Posted &post : posts()) {
            if (post.name == "ChartsUIResponseRequired")
                return infoAt<void *>(post, 0);
        }
        return nullptr;
    }

    std::string path;
    void *server = nullptr;
    void *service = nullptr;
    void *dataSource = nullptr;
};

TEST_F(UIResponseRetryTest, AnUnreachableSourceOffersRetryAndTheOverlayGoesOnceItWorks)
{
    forgetPosts();
    // A null result is how refreshed() shows here that the read failed.
    EXPECT_EQ(refreshed(service, dataSource), nullptr);
    void *response = question();
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(readInt(response, ResponseType), ErrorOverlay);
    // The chart object tells whom a response is about; the presentation test sorts responses by
    // the same field.
    EXPECT_EQ(readObject(response, ResponseChartObject), dataSource);
    EXPECT_NE(readString(response, ResponseMessage).find("does not exist"), std::string::npos);
    std::vector<void *> actions = list(response, ResponseActions);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(readString(actions.front(), ActionDescription), "Retry");

    // Still unreachable: the answer tries again and asks again.
    forgetPosts();
    facade.chartsWorkspaceFormRunUIResponseAction(service, actions.front());
    void *again = question();
    ASSERT_NE(again, nullptr);
    // The next retry must use the action of this new response, because the one just run is spent.
    actions = list(again, ResponseActions);
    ASSERT_EQ(actions.size(), 1u);

    ASSERT_NO_FATAL_FAILURE(bringBack());
    forgetPosts();
    facade.chartsWorkspaceFormRunUIResponseActionWithResult(service, actions.front(), false);
    // Completion is posted for the service's charts object, while the info says which object's
    // response is over.
    ASSERT_TRUE(waitForPost("ChartsUIResponseCompleted", chartsOf(service)));
    for (const Posted &post : posts()) {
        if (post.name == "ChartsUIResponseCompleted") {
            EXPECT_EQ(infoAt<void *>(post, 0), dataSource);
            EXPECT_EQ(infoAt<std::int32_t>(post, 12), CompletedOverlayAndBar);
        }
    }
    // A working retry must also ask nothing new; posts were cleared just before it, so any
    // question found here would come from that retry.
    const std::vector<Posted> after = posts();
    EXPECT_TRUE(std::none_of(after.begin(), after.end(),
                             [](const Posted &p) { return p.name == "ChartsUIResponseRequired"; }));
    settle(service);
}

TEST_F(UIResponseRetryTest, AQuestionAskedAgainBeforeItIsHeardStillReadsWhole)
{
    // The notifying thread is held in the first question's delivery until the
    // same question has been asked again, which replaces the first.
    std::atomic<void *> first{nullptr};
    // Lets the held listener go on; the test sets it once the second question has had time to
    // replace the first.
    std::atomic<bool> release{false};
    // Starts at a value that is not ErrorOverlay, so a listener that never got to read fails the
    // check at the end.
    std::atomic<qint32> typeHeard{-1};
    std::string messageHeard;
    Listening listening([&](const std::string &name, void *info) {
        // Only the first question gets past the exchange: it turns first from null into its info,
        // and later ones find it set and return. A failed exchange overwrites none, so it is a
        // fresh local on each call.
        void *none = nullptr;
        if (name != "ChartsUIResponseRequired" || !first.compare_exchange_strong(none, info))
            return;
        // Waits at most 1000 x 10 ms, about 10 seconds, so the delivering thread is let go even if
        // the test stops before setting release.
        for (int i = 0; i < 1000 && !release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Read after the wait, when the same question may already have been asked again: the type
        // and message must still be whole at that point.
        typeHeard = readInt(info, ResponseType);
        messageHeard = readString(info, ResponseMessage);
    });
    forgetPosts();
    // Called directly, not through refreshed(), as the test has to carry on while the first
    // question's delivery is held.
    EXPECT_TRUE(facade.chartsWorkspaceFormRefreshData(service, dataSource));
    for (int i = 0; i < 1000 && !first; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(first.load(), nullptr);
    // The second failure has to happen while the listener still holds the first response, so this
    // comes before release is set.
    EXPECT_TRUE(facade.chartsWorkspaceFormRefreshData(service, dataSource));
    // Until the second failure has replaced it, or a while.
    for (int i = 0; i < 300 && readInt(first, ResponseType) == ErrorOverlay; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above gives up after 300 x 10 ms, about 3 seconds, so the release also comes when
    // the first response keeps its type throughout.
    release = true;
    // Two recorded questions show that the second refresh was heard as well and that delivery went
    // on after the hold.
    ASSERT_TRUE(waitFor([](const std::vector<Posted> &posts) {
        return std::count_if(posts.begin(), posts.end(),
                             [](const Posted &p) { return p.name == "ChartsUIResponseRequired"; }) >= 2;
    }));
    EXPECT_EQ(typeHeard.load(), ErrorOverlay);
    EXPECT_NE(messageHeard.find("does not exist"), std::string::npos);
    settle(service);
}

TEST_F(UIResponseRetryTest, AnActionRunsOnlyForItsOwnServiceAndOnlyOnce)
{
    forgetPosts();
    EXPECT_EQ(refreshed(service, dataSource), nullptr);
    void *response = question();
    ASSERT_NE(response, nullptr);
    void *action = list(response, ResponseActions).front();

    // Another workspace's answer, or none, leaves the question standing.
    void *other = newService();
    // Neither call may use up the action. The proof is the call after them: run with its own
    // service, the action still leads to a new question.
    facade.chartsWorkspaceFormRunUIResponseAction(other, action);
    facade.chartsWorkspaceFormRunUIResponseAction(service, nullptr);
    forgetPosts();
    facade.chartsWorkspaceFormRunUIResponseAction(service, action);
    ASSERT_NE(question(), nullptr);

    // Answered once, the same action is gone: running it again asks nothing.
    std::vector<void *> latest;
    // Each match overwrites the one before, so latest ends with the actions of the last question
    // in posts().
    for (const Posted &post : posts()) {
        if (post.name == "ChartsUIResponseRequired")
            latest = list(infoAt<void *>(post, 0), ResponseActions);
    }
    ASSERT_EQ(latest.size(), 1u);
    // Compares pointers: the new question carries an action of its own and not the one already
    // run.
    EXPECT_NE(latest.front(), action);
    settle(service);
}

TEST_F(UIResponseRetryTest, APresentationOfAChartOnAnUnreachableSourceGetsABarUntilTheSourceWorks)
{
    void *chart = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Chart"), dataSource, chart, diagram));
    void *presentation = nullptr;
    // The presentation has to be running before the refresh fails, as it is the object the bar is
    // expected for.
    facade.chartsWorkspaceFormBeginPresentation(service, chart, presentation);
    ASSERT_NE(presentation, nullptr);

    // Picks out the questions about one object. A single failed refresh asks about both the data
    // source and the presentation, and question() alone would not tell them apart.
    const auto responsesAbout = [this](void *object) {
        std::vector<void *> found;
        for (const Posted &post : posts())
            if (post.name == "ChartsUIResponseRequired" &&
                readObject(infoAt<void *>(post, 0), ResponseChartObject) == object)
                found.push_back(infoAt<void *>(post, 0));
        return found;
    };
    forgetPosts();
    EXPECT_EQ(refreshed(service, dataSource), nullptr);
    ASSERT_NE(question(), nullptr);
    std::vector<void *> bars = responsesAbout(presentation);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(readInt(bars.front(), ResponseType), NotificationBar);
    EXPECT_NE(readString(bars.front(), ResponseMessage).find("does not exist"), std::string::npos);
    std::vector<void *> actions = list(bars.front(), ResponseActions);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(readString(actions.front(), ActionDescription), "Retry");
    EXPECT_EQ(responsesAbout(dataSource).size(), 1u) << "the designer's overlay is asked for as before";

    // The bar's Retry reads the source again; once it works the bar goes.
    ASSERT_NO_FATAL_FAILURE(bringBack());
    forgetPosts();
    // Runs the bar's own action, not the overlay's, to show that a retry from the presentation
    // reads the source too.
    facade.chartsWorkspaceFormRunUIResponseAction(service, actions.front());
    // Waits for the completion about the presentation in particular, since one about the data
    // source can be posted as well and would end a looser wait too early.
    ASSERT_TRUE(waitFor([&](const std::vector<Posted> &all) {
        return std::any_of(all.begin(), all.end(), [&](const Posted &p) {
            return p.name == "ChartsUIResponseCompleted" && infoAt<void *>(p, 0) == presentation;
        });
    }));
    for (const Posted &post : posts())
        if (post.name == "ChartsUIResponseCompleted" && infoAt<void *>(post, 0) == presentation)
            EXPECT_EQ(infoAt<std::int32_t>(post, 12), CompletedBar);
    EXPECT_TRUE(responsesAbout(presentation).empty());

    // An ended presentation hears nothing more.
    facade.chartsWorkspaceFormEndPresentation(service, presentation);
    // Breaks the source a second time, now with the presentation ended, to repeat the failure that
    // gave it a bar before.
    ASSERT_TRUE(QFile::rename(QString::fromStdString(path), QString::fromStdString(path) + ".away"));
    forgetPosts();
    EXPECT_EQ(refreshed(service, dataSource), nullptr);
    // Waiting for the source's own question first makes the next check mean something: the failure
    // has been reported, and still nothing is about the presentation.
    ASSERT_NE(question(), nullptr);
    EXPECT_TRUE(responsesAbout(presentation).empty());
    settle(service);
}

} // namespace
