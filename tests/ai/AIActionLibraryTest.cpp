// The AI actions as libkor keeps and runs them: the built-in ones beside
// the user's own in the local project, saving through the form service with
// a taken name refused, rename, pin and delete kept across a restart and
// announced, and runs against a loopback chat endpoint: the prompt that
// goes out, the answer split into text and code, a failure reported before
// the call returns, and a cancel that returns nothing and says nothing.
#include "../kor/RecentsTestSupport.h"

#include "ChatStandIn.h"
#include "KorFetchLists.h"
#include "KorMiscAIQueryLists.h"
#include "KorOptionsProperties.h"
#include "StringListTarget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <future>
#include <optional>
#include <thread>

namespace {

using namespace recentstest;
using korprops::KorAIAssistantConfigProperty;

// Property numbers are counted per kind of object, so QueryName and ResultQuery can both be 1.
// They must agree with the core library's own numbering, and the compiler cannot check that.
constexpr qint32 ProjectQueries = 25;
constexpr qint32 QueryName = 1;
constexpr qint32 QueryRequest = 9;
constexpr qint32 QueryPinned = 10;
constexpr qint32 QueryType = 11;
constexpr qint32 QueryUseCases = 13;
constexpr qint32 QueryExtraInfo = 15;
constexpr qint32 ResultQuery = 1;
constexpr qint32 ResultSession = 2;
constexpr qint32 SessionHistory = 3;
constexpr qint32 MessageValues = 1;
constexpr qint32 ValueText = 0;
constexpr qint32 ValueType = 2;

const QByteArray Key = "sk-loopback-actions";

// The failures a run reports, with their messages copied while the post
// lasts.
std::mutex failureLock;
// Each entry pairs the query that failed with its message. The lock is needed because a run can be
// on another thread, as in the cancel test.
std::vector<std::pair<void *, std::string>> failures;
std::atomic<int> cachedAIQueries{0};

// The meaning of info depends on the notification. For a failed run it is the message text, copied
// here because it need not outlive the post; for a cached list it is the object type itself
// carried in the pointer, so it is compared and never dereferenced. A null name matches neither,
// and a null message is kept as an empty one.
void capture(void *, void *, const char *, const char *name, void *subject, void *info, void *)
{
    const std::string posted = name ? name : "";
    if (posted == "CSAIAssistantCenterExecuteQueryFailed") {
        std::lock_guard locker(failureLock);
        failures.emplace_back(subject, info ? static_cast<const char *>(info) : "");
    } else if (posted == "ProjectObjectListCached" && quintptr(info) == quintptr(AIAssistantQuery)) {
        ++cachedAIQueries;
    }
}

class AIActionLibraryTest : public RecentsTest {
protected:
    // The recorded failures and the counter are globals shared by the tests, so each test starts
    // by emptying them.
    void SetUp() override
    {
        RecentsTest::SetUp();
        {
            std::lock_guard locker(failureLock);
            failures.clear();
        }
        cachedAIQueries = 0;
    }
    // The form service and the notification center were made through the facade, so they are
    // released before the base class takes its own state down.
    void TearDown() override
    {
        if (service)
            facade.deleteFormService(service);
        service = nullptr;
        if (ourCenter)
            kor::notificationCenterDestroy(ourCenter);
        ourCenter = nullptr;
        RecentsTest::TearDown();
    }
    // Starts the core library, or restarts it when called again. What belongs to the previous
    // start is released first, then the observer and the configuration are set up anew. Handles
    // read before the call must not be used after it, which is why the tests look their queries up
    // by name again.
    void run()
    {
        if (ourCenter)
            kor::notificationCenterDestroy(ourCenter);
        if (service)
            facade.deleteFormService(service);
        service = nullptr;
        start();
        ourCenter = kor::notificationCenterCreate(facade.FCCHandle, capture);
        // Without these two registrations capture() would record nothing, and the waits on the
        // counter would run out.
        for (const char *name : {"CSAIAssistantCenterExecuteQueryFailed", "ProjectObjectListCached"})
            kor::notificationCenterAddObserver(ourCenter, this, this, "On", name, nullptr, nullptr);
        void *options = facade.getOptions();
        config = facade.optionsAddAIAssistantConfig(options);
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::UUID, QStringLiteral("cfg-actions"));
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::Name, QStringLiteral("Loopback"));
        // An OpenAI-compatible provider takes its address from the configuration, so the host set
        // below sends each request to the loopback server.
        facade.optionsSetIntProperty(config, KorAIAssistantConfigProperty::Provider,
                                     AIAssistantProviderOpenAI_Compatible);
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIHost, server.base());
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIKey, QString::fromLatin1(Key));
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::Model, QStringLiteral("gpt-4o-mini"));
    }

    std::vector<void *> queries() { return list(localProject(), ProjectQueries); }
    // Compares names exactly and returns the first match, or null when there is none. Tests use
    // that null to prove that an action is gone.
    void *queryNamed(const std::string &name)
    {
        for (void *query : queries())
            if (readString(query, QueryName) == name)
                return query;
        return nullptr;
    }
    QStringList names()
    {
        QStringList found;
        for (void *query : queries())
            found << readText(query, QueryName);
        return found;
    }

    // Saves a new custom query through the form service; the save's result.
    qint32 saveNew(const std::string &name, const std::string &request)
    {
        // Only one form service is held at a time. The one used here stays open after the save and
        // is released by the next save, the next run() or the teardown.
        if (service)
            facade.deleteFormService(service);
        service = facade.createFormService(FormTypeAIAssistantQueryForm);
        facade.setFormServiceUsingHolder(service, localProject());
        facade.designFormPrepareNewObject(service, localProject(), AIAssistantQuery);
        facade.openFormService(service);
        // The form edits a working object of its own. The name and request are written there, and
        // the project sees them only once the save succeeds.
        void *dirty = facade.designFormGetDirtyObjectRef(service);
        writeString(dirty, QueryName, name);
        writeString(dirty, QueryRequest, request);
        // The tests rely on 0 for a save that went through and on 1 for a name that is already
        // taken.
        return facade.designFormSave(service, true);
    }

    // A property may only be read between beginning and ending access, so the value is copied out
    // before the access ends.
    bool readBool(void *object, qint32 property)
    {
        void *accessor = facade.beginReadAccess(object);
        const bool value = kor::objectReadBool(accessor, property, -1) != 0;
        facade.endAccess(accessor);
        return value;
    }

    // The caller owns the variant returned and deletes it once the run has come back.
    void *selectedText(const char *sql) { return facade.variantCreateString(QString::fromUtf8(sql)); }

    ChatStandIn server{Key, {QStringLiteral("gpt-4o-mini")}};
    void *config = nullptr;
    // The form service in use, or null. It is owned here, so it has to be deleted before another
    // is stored.
    void *service = nullptr;
    void *ourCenter = nullptr;
};

} // namespace

TEST_F(AIActionLibraryTest, TheBuiltInActionsComeWithTheLocalProjectAndAFetchAnnouncesThem)
{
    run();
    ASSERT_TRUE(fetcher.fetchAIAssistantQueries(nullptr));
    // The announcement may come after the fetch has returned, so the counter is waited for instead
    // of being read once.
    EXPECT_TRUE(waitFor([] { return cachedAIQueries > 0; }));
    const QStringList listed = names();
    for (const char *builtIn : {"Explain SQL", "Optimize SQL", "Fix SQL", "Convert SQL", "Generate Object Comments"})
        EXPECT_TRUE(listed.contains(QString::fromLatin1(builtIn))) << builtIn;
    void *explain = queryNamed("Explain SQL");
    ASSERT_NE(explain, nullptr);
    EXPECT_EQ(readInt(explain, QueryType), AIAssistantQueryTypeExplainSQL);
    // A built-in action stays.
    EXPECT_FALSE(facade.deleteObject(explain, false, TCMForeignKeyChecksType(0)));
    // The refusal is checked from both sides: the delete reports false, and the action can still
    // be found.
    EXPECT_NE(queryNamed("Explain SQL"), nullptr);
}

// Three saves, a rename, a pin and a delete come first, then a restart. What is read after the
// second run() therefore comes from what was stored and not from objects left in memory.
TEST_F(AIActionLibraryTest, SavedActionsKeepTheirNamesPinsAndRequestsAcrossARestart)
{
    run();
    EXPECT_EQ(saveNew("Summarise orders", "Summarise what this does"), 0);
    EXPECT_EQ(readInt(queryNamed("Summarise orders"), QueryType), AIAssistantQueryTypeCustom);
    // The name is taken.
    EXPECT_EQ(saveNew("Summarise orders", "Another"), 1);
    // This save follows a refused one, so it also shows that a refusal does not block the next
    // form. The action exists only to be deleted below.
    EXPECT_EQ(saveNew("Spare", "To be deleted"), 0);

    // The saves above have already raised the counter, so only the difference counts. It is read
    // without a wait, which means the three changes must have been announced by the time their
    // calls return. More than three announcements are accepted.
    const int before = cachedAIQueries;
    ASSERT_TRUE(facade.renameObject(queryNamed("Summarise orders"), QStringLiteral("Summarise sales")));
    // Finding the action under its new name here already requires the rename to have taken effect.
    ASSERT_TRUE(facade.aiAssistantMarkQueryAsPinned(queryNamed("Summarise sales"), true));
    ASSERT_TRUE(facade.deleteObject(queryNamed("Spare"), false, TCMForeignKeyChecksType(0)));
    // Rename, pin and delete each announce the list again.
    EXPECT_GE(cachedAIQueries - before, 3);
    // Renaming onto a name that is taken changes nothing.
    EXPECT_EQ(saveNew("Other", "x"), 0);
    EXPECT_FALSE(facade.renameObject(queryNamed("Other"), QStringLiteral("Summarise sales")));

    run();
    void *kept = queryNamed("Summarise sales");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(readString(kept, QueryRequest), "Summarise what this does");
    EXPECT_TRUE(readBool(kept, QueryPinned));
    EXPECT_EQ(queryNamed("Spare"), nullptr);
    // The old name must be gone as well; otherwise the rename would have left a second copy
    // behind.
    EXPECT_EQ(queryNamed("Summarise orders"), nullptr);
    EXPECT_NE(queryNamed("Explain SQL"), nullptr);
}

// A table-view action's target fields, source fields and record choice
// come back after a restart; the data set it last ran on does not.
TEST_F(AIActionLibraryTest, ASavedTableViewActionKeepsItsFieldsAndRecordChoiceAcrossARestart)
{
    run();
    void *map = facade.variantMapCreate();
    // Any address will do for the data set, because the test only checks that its key is missing
    // after the restart.
    int dataset = 0;
    facade.variantMapSet(map, QStringLiteral("dataset"), facade.variantCreateWeakPointer(&dataset));
    // Each item is inserted at the current size, so it goes to the end: "price" at 0, "note" at 1.
    // The order matters, because the lists are compared as a whole later.
    const auto listOf = [&](const QStringList &names) {
        void *list = facade.variantListCreate();
        for (const QString &name : names)
            facade.variantListAdd(list, facade.variantCreateString(name), facade.variantListSize(list));
        return facade.variantCreateList(list);
    };
    facade.variantMapSet(map, QStringLiteral("targetfields"), listOf({"price", "note"}));
    facade.variantMapSet(map, QStringLiteral("sourcefields"), listOf({"name"}));
    facade.variantMapSet(map, QStringLiteral("records"), facade.variantCreateString(QStringLiteral("1-3,7")));
    // A stored false differs from a missing key, and the checks at the end tell the two apart.
    facade.variantMapSet(map, QStringLiteral("insert"), facade.variantCreateBool(false));
    void *extra = facade.variantCreateMap(map);

    // The steps of saveNew() are repeated here because the extra information has to be written to
    // the form's object before the save.
    service = facade.createFormService(FormTypeAIAssistantQueryForm);
    facade.setFormServiceUsingHolder(service, localProject());
    facade.designFormPrepareNewObject(service, localProject(), AIAssistantQuery);
    facade.openFormService(service);
    void *dirty = facade.designFormGetDirtyObjectRef(service);
    writeString(dirty, QueryName, "Fill prices");
    writeString(dirty, QueryRequest, "Guess the prices");
    void *writer = facade.beginReadWriteAccess(dirty);
    kor::objectWriteVariantRef(writer, QueryExtraInfo, extra);
    facade.endAccess(writer);
    ASSERT_EQ(facade.designFormSave(service, true), 0);
    // The window that made the choices lets go of them; the actions are
    // written again for another save.
    facade.variantDelete(extra);
    EXPECT_EQ(saveNew("Other", "x"), 0);

    run();
    void *kept = queryNamed("Fill prices");
    ASSERT_NE(kept, nullptr);
    void *reader = facade.beginReadAccess(kept);
    void *back = kor::objectReadVariantRef(reader, QueryExtraInfo);
    facade.endAccess(reader);
    void *keptMap = back ? facade.variantAsMap(back) : nullptr;
    ASSERT_NE(keptMap, nullptr);
    // A missing key gives an empty list, so a lost field list fails the comparison instead of
    // crashing the loop.
    const auto names = [&](const char *key) {
        QStringList found;
        void *list = facade.variantMapGetList(keptMap, QString::fromLatin1(key));
        for (qint64 i = 0; list && i < facade.variantListSize(list); ++i)
            found << facade.variantAsString(facade.variantListGet(list, i));
        return found;
    };
    EXPECT_EQ(names("targetfields"), QStringList({"price", "note"}));
    EXPECT_EQ(names("sourcefields"), QStringList({"name"}));
    EXPECT_EQ(facade.variantMapGetString(keptMap, QStringLiteral("records")), QStringLiteral("1-3,7"));
    // The key must exist before its value means anything, since a missing one could also read as
    // false.
    EXPECT_EQ(facade.variantMapGet(keptMap, QStringLiteral("insert")) != nullptr, true);
    EXPECT_FALSE(facade.variantMapGetBool(keptMap, QStringLiteral("insert")));
    EXPECT_EQ(facade.variantMapGet(keptMap, QStringLiteral("dataset")), nullptr);
}

TEST_F(AIActionLibraryTest, RequestSuggestionsFollowTheUseCaseAndWhetherTheObjectIsNew)
{
    run();
    // The action is never saved here. The suggestions are asked of the form's working object,
    // whose use case is changed between the questions.
    service = facade.createFormService(FormTypeAIAssistantQueryForm);
    facade.setFormServiceUsingHolder(service, localProject());
    facade.designFormPrepareNewObject(service, localProject(), AIAssistantQuery);
    facade.openFormService(service);
    void *dirty = facade.designFormGetDirtyObjectRef(service);
    // Clears the use cases before adding one, so the object has exactly one when the suggestions
    // are read. Without the clearing, the answers for an earlier case could mix with the new ones.
    const auto setUseCase = [&](TCMAIAssistantQueryUseCase useCase) {
        void *writer = facade.beginReadWriteAccess(dirty);
        kor::objectRemoveAllInts(writer, QueryUseCases);
        kor::objectInsertInt(writer, QueryUseCases, qint32(useCase), -1);
        facade.endAccess(writer);
    };
    // The list of the kind, asked with a parameter record when isNew says
    // which, and without one otherwise.
    const auto listOf = [&](TCMMiscInfo kind, std::optional<bool> isNew) {
        // The record is passed on only when isNew holds a value. For an empty isNew the false
        // filled in here is never seen, because a null pointer goes out instead.
        STMiscAIAssistantQueryRequestSuggestionParams params;
        InitMiscAIAssistantQueryRequestSuggestionParams(params);
        params.IsNewForm = isNew.value_or(false);
        StringObjectList list;
        EXPECT_TRUE(facade.obtainMiscList(dirty, kind, isNew ? &params : nullptr, false, false, &list));
        QStringList items;
        for (qsizetype i = 0; i < list.Count(); ++i)
            items << list.Strings(i);
        return items;
    };
    const auto captions = [&](std::optional<bool> isNew) {
        return listOf(MiscAIAssistantQueryRequestSuggestion, isNew);
    };
    const auto texts = [&](std::optional<bool> isNew) {
        return listOf(MiscAIAssistantQueryRequestSuggestionDescription, isNew);
    };

    setUseCase(AIAssistantQueryUseCaseSQLEditor);
    EXPECT_TRUE(captions(false).isEmpty());

    // A designer's object: other suggestions for a new one; no record
    // counts as an existing one.
    setUseCase(AIAssistantQueryUseCaseGeneralDesign);
    // Both lists must hold at least two entries, otherwise the check that they share no caption
    // could pass on empty lists.
    const QStringList existing = captions(false), fresh = captions(true);
    EXPECT_GE(existing.size(), 2);
    EXPECT_GE(fresh.size(), 2);
    for (const QString &caption : fresh)
        EXPECT_FALSE(existing.contains(caption)) << caption.toStdString();
    EXPECT_EQ(captions(std::nullopt), existing);

    // A fill: short captions, each with its longer full request.
    setUseCase(AIAssistantQueryUseCaseTableView);
    const QStringList fillCaptions = captions(false), fillTexts = texts(false);
    EXPECT_GE(fillCaptions.size(), 4);
    // Captions and full requests belong together by position, so differing lengths have to stop
    // the test before the loop indexes both lists.
    ASSERT_EQ(fillTexts.size(), fillCaptions.size());
    for (qsizetype i = 0; i < fillCaptions.size(); ++i)
        EXPECT_GT(fillTexts[i].size(), fillCaptions[i].size()) << fillCaptions[i].toStdString();
    // For a fill, whether the object is new makes no difference to the list.
    EXPECT_TRUE(captions(true) == fillCaptions);
}

TEST_F(AIActionLibraryTest, ARunSendsTheSelectedTextToTheConfiguredModelAndSplitsTheAnswer)
{
    run();
    ASSERT_EQ(saveNew("Make a table", "Write the statement\n```sql\nCREATE TABLE t (id INT);\n```"), 0);
    void *query = queryNamed("Make a table");
    void *input = selectedText("SELECT total FROM orders");
    void *result = facade.aiAssistantExecuteQuery(nullptr, query, config, {{AIAssistantQueryInputTypeSelectedText, input}});
    // The run has finished when the call returns, so the input can go at once, before the result
    // is looked at.
    facade.variantDelete(input);
    ASSERT_NE(result, nullptr);

    const QList<StandInRequest> sent = server.requests();
    ASSERT_FALSE(sent.isEmpty());
    const QJsonObject body = QJsonDocument::fromJson(sent.last().body).object();
    EXPECT_EQ(body.value(QStringLiteral("model")).toString(), QStringLiteral("gpt-4o-mini"));
    // The prompt is the last message of the last request. It begins with the action's own request,
    // and the selected SQL has to appear in it too.
    const QString prompt = body.value(QStringLiteral("messages")).toArray().last().toObject()
                               .value(QStringLiteral("content")).toString();
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("Write the statement")));
    EXPECT_TRUE(prompt.contains(QStringLiteral("SELECT total FROM orders")));

    EXPECT_EQ(readObject(result, ResultQuery), query);
    void *session = readObject(result, ResultSession);
    ASSERT_NE(session, nullptr);
    const std::vector<void *> history = list(session, SessionHistory);
    // One exchange makes two messages, the question at 0 and the answer at 1.
    ASSERT_EQ(history.size(), 2u);
    // The stand-in echoes the request: its code block comes back as code.
    bool sawCode = false;
    for (void *value : list(history[1], MessageValues))
        sawCode = sawCode || (readInt(value, ValueType) == AIAssistantChatMessageValueTypeCodeBlock);
    EXPECT_TRUE(sawCode);
    // The caller owns the result. Its session and messages are not touched after this.
    facade.aiAssistantFreeQueryResult(result);
    std::lock_guard locker(failureLock);
    EXPECT_TRUE(failures.empty());
}

TEST_F(AIActionLibraryTest, AFailedRunPostsItsMessageBeforeItReturnsNothing)
{
    run();
    ASSERT_EQ(saveNew("Failing", "Anything"), 0);
    void *query = queryNamed("Failing");
    server.failNext();
    // The call blocks until the run has ended and the failure is posted before it returns. The
    // list is therefore read straight away, and a message that came late would fail the test.
    EXPECT_EQ(facade.aiAssistantExecuteQuery(nullptr, query, config, {}), nullptr);
    std::lock_guard locker(failureLock);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].first, query);
    EXPECT_NE(failures[0].second.find(ChatStandIn::OverloadedMessage), std::string::npos) << failures[0].second;
}

TEST_F(AIActionLibraryTest, ACancelledRunReturnsNothingAndReportsNoFailure)
{
    run();
    ASSERT_EQ(saveNew("Slow", "Take your time"), 0);
    void *query = queryNamed("Slow");
    // A slow answer keeps the request open long enough for the cancel to meet a run in progress.
    server.setSlow(true);
    // The run blocks its caller, so it goes to a second thread while this one cancels it.
    auto running = std::async(std::launch::async,
                              [&] { return facade.aiAssistantExecuteQuery(nullptr, query, config, {}); });
    // Waits until the server has the request. A cancel sent earlier could come before the run had
    // begun and would prove nothing.
    ASSERT_TRUE(waitFor([&] { return !server.requests().isEmpty(); }));
    facade.aiAssistantCancelExecuteQuery(query);
    // A repeated cancel is harmless.
    facade.aiAssistantCancelExecuteQuery(query);
    // Getting the value also waits for the other thread to end, so a failure the run posted would
    // already be in the list when it is checked.
    EXPECT_EQ(running.get(), nullptr);
    std::lock_guard locker(failureLock);
    EXPECT_TRUE(failures.empty());
}
