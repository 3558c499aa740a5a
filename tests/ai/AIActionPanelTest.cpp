// The AI action services, the request form's close and save, and the result
// panel's runs: the set conversions, the default configuration written to
// the settings, panel numbers, the gate, the close-and-save matrix, and
// Stop, late failures and late results of a run whose core calls are
// scripted here.
#include "AIActionTestSupport.h"

#include "SettingsStore.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <condition_variable>

using namespace aiactiontest;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

// ---- Sets -------------------------------------------------------------------------

struct UseCaseCase {
    // A list as it is read and the bit mask expected from it, where value n becomes bit n: {3, 1,
    // 3} gives 2 | 8 = 10, and the duplicate changes nothing.
    QList<qint32> stored;
    TCMAIAssistantQueryUseCaseSet set;
};
struct InputCase {
    QList<qint32> stored;
    TCMAIAssistantQueryInputTypeSet set;
    // What the set turns back into. It can be shorter than the stored list, since duplicates
    // collapse and values without a name are dropped.
    QList<qint32> written;
};

TEST(AIActionSetsTest, ListsReadAsSetsOfTheValuesThatFit)
{
    // Values out of range are skipped without spoiling the rest: {2, 9} still yields 4, and {-1,
    // 7} keeps 7. The empty list is the empty set.
    const UseCaseCase cases[] = {
        {{}, 0},
        {{2, 9}, 1u << 2},           // 9 does not fit a use case
        {{3, 1, 3}, (1u << 1) | (1u << 3)},
        {{-1, 7}, 1u << 7},
    };
    for (const UseCaseCase &c : cases)
        EXPECT_EQ(TCMAIAssistantQuerySets::UseCasesOf(c.stored), c.set) << c.stored.size();
}

TEST(AIActionSetsTest, SetsAreWrittenInAscendingOrderOfTheNamedValues)
{
    EXPECT_EQ(TCMAIAssistantQuerySets::ValuesOfUseCases((1u << 3) | (1u << 1)), (QList<qint32>{1, 3}));
    EXPECT_TRUE(TCMAIAssistantQuerySets::ValuesOfUseCases(0).isEmpty());
    // Input types reach further than use cases: 12 is accepted as a bit here, while 16 is not. {8,
    // 1, 16} becomes 2 | 256 = 258 and is written as {1, 8}, sorted whatever the stored order was.
    const InputCase cases[] = {
        {{12}, 1u << 12, {}},       // read, but never written back: 12 names nothing
        {{8, 1, 16}, (1u << 1) | (1u << 8), {1, 8}},
        {{5, 5}, 1u << 5, {5}},
    };
    for (const InputCase &c : cases) {
        EXPECT_EQ(TCMAIAssistantQuerySets::InputTypesOf(c.stored), c.set);
        EXPECT_EQ(TCMAIAssistantQuerySets::ValuesOfInputTypes(c.set), c.written);
    }
}

TEST(AIActionPanelNumbersTest, NumbersAreNeverReused)
{
    const quint32 first = RegisterAIAssistantQueryPanel();
    EXPECT_TRUE(IsAIAssistantQueryPanelAlive(first));
    UnregisterAIAssistantQueryPanel(first);
    EXPECT_FALSE(IsAIAssistantQueryPanelAlive(first));
    const quint32 second = RegisterAIAssistantQueryPanel();
    // The counter moves on even though the first number was given back, so a number kept beyond
    // its panel's end cannot match a later panel.
    EXPECT_EQ(second, first + 1);
    UnregisterAIAssistantQueryPanel(second);
}

class AIActionServicesTest : public AIActionWindowTest {
protected:
    // Reads the settings store directly rather than through the services under test, so the checks
    // see what was really written. A key that cannot be opened counts as no value.
    std::optional<QString> storedDefault()
    {
        SettingsKey key;
        if (!key.openReadOnly(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath) + QStringLiteral("\\AIAssistant")))
            return std::nullopt;
        return key.readString(QStringLiteral("AIAssistantDefaultConfig"));
    }
};

TEST_F(AIActionServicesTest, AnUnknownDefaultWritesTheFirstVisibleConfigurationAndNoneDeletesTheValue)
{
    TCMAIAssistantConfig other;
    other.FUUID_Cache = QStringLiteral("cfg-other");
    // The order matters: with the other configuration first, falling back to the first visible one
    // gives a different result from finding cfg-w. The list holds a pointer to a local, so it has
    // to be cleared before the test ends.
    VisibleAIAssistantConfigs = {&other, &config};
    EXPECT_EQ(SelectDefaultAIAssistantConfig(QStringLiteral("cfg-w")), &config);
    EXPECT_EQ(storedDefault(), QStringLiteral("cfg-w"));
    EXPECT_EQ(SelectDefaultAIAssistantConfig(QStringLiteral("cfg-gone")), &other);
    EXPECT_EQ(storedDefault(), QStringLiteral("cfg-other"));
    EXPECT_EQ(DefaultAIAssistantConfig, &other);
    // An empty id matches nothing, even while configurations are visible.
    EXPECT_EQ(FindAIAssistantConfig(QString()), nullptr);
    VisibleAIAssistantConfigs.clear();
    // With nothing visible, even the id that was found before gives null, and the stored value
    // disappears instead of keeping cfg-other.
    EXPECT_EQ(SelectDefaultAIAssistantConfig(QStringLiteral("cfg-w")), nullptr);
    EXPECT_EQ(storedDefault(), std::nullopt);
}

TEST_F(AIActionServicesTest, TheGateOffersTheOptionsAndAnswersWhatTheyLeave)
{
    QStringList asked;
    int opened = 0;
    TAIAssistantQueryGateDialogs dialogs;
    dialogs.ConfirmOptions = [&](const QString &AMessage) {
        asked << AMessage;
        return true;
    };
    // Plays the user who switches the assistant on in the options. The gate answers true
    // afterwards only because it looks at the option again once this returns.
    dialogs.OpenOptions = [&](QWidget *) {
        ++opened;
        ZelmoraOptions.AIAssistantEnable = true;
    };
    SetAIAssistantQueryGateDialogs(dialogs);
    // The fixture starts out configured, so the gate passes without asking.
    EXPECT_TRUE(CheckAIAssistantConfigured(nullptr));
    EXPECT_TRUE(asked.isEmpty());

    ZelmoraOptions.AIAssistantEnable = false;
    EXPECT_TRUE(CheckAIAssistantConfigured(nullptr));
    EXPECT_EQ(asked, QStringList{QStringLiteral(
                         "You will need to enable AI Assistant and create at least one assistant in Options.")});
    EXPECT_EQ(opened, 1);

    // With no visible configuration the options may be left unfixed.
    VisibleAIAssistantConfigs.clear();
    // The options callback above left the assistant enabled, so the empty list alone makes the
    // gate ask here. Declining the question gives false.
    dialogs.ConfirmOptions = [](const QString &) { return false; };
    SetAIAssistantQueryGateDialogs(dialogs);
    EXPECT_FALSE(CheckAIAssistantConfigured(nullptr));
    // The installed callbacks refer to locals of this test, so they are replaced before those
    // locals go out of scope.
    SetAIAssistantQueryGateDialogs({});
}

// ---- The request form: close and save ------------------------------------------------

constexpr qint32 PanelProjectQueries = 25;

// One row of the close matrix. In the table, answer 6 leads to a save, 7 drops the changes and 2
// keeps the form open.
struct CloseCase {
    bool saved;
    int answer;
    bool saveFails;
    // The value CloseQuery returns. closedAfterSave is separate: it expects OnClose to fire once
    // the save has ended, which cannot be known when CloseQuery returns.
    bool closesAtOnce;
    bool closedAfterSave;
    bool dirtyAfter;
};

class AIActionFormTest : public AIActionWindowTest {
protected:
    // The form goes before the base fixture is torn down. Tests that free the form themselves must
    // set the pointer to null, or it would be freed twice here.
    void TearDown() override
    {
        if (form)
            form->Free();
        form = nullptr;
        AIActionWindowTest::TearDown();
    }
    // Stores a query through the core's form service, without the form under test. The service is
    // deleted first and the query then looked up by name in the project's list, so each test needs
    // distinct names. Returns null if no query has that name.
    void *saveQuery(const std::string &name)
    {
        void *service = facade.createFormService(FormTypeAIAssistantQueryForm);
        facade.setFormServiceUsingHolder(service, localProject());
        facade.designFormPrepareNewObject(service, localProject(), AIAssistantQuery);
        facade.openFormService(service);
        writeString(facade.designFormGetDirtyObjectRef(service), 1, name);
        EXPECT_EQ(facade.designFormSave(service, true), 0);
        facade.deleteFormService(service);
        for (void *query : list(localProject(), PanelProjectQueries))
            if (readString(query, 1) == name)
                return query;
        return nullptr;
    }
    // Opens the form on a stored query, or on a new one when query is null. Fill in info before
    // calling this. Loading finishes later, so events are pumped until it is done; a failed ASSERT
    // leaves only this helper, and the calling test runs on.
    void open(void *query)
    {
        form = TBaseForm::Create<TTestAIActionForm>(nullptr);
        form->SetUserInfo(&info);
        form->OnClose = [this](QObject *) { ++closes; };
        form->OnSaveEnd = [this](QObject *, int ASaveResult) { saveResults << ASaveResult; };
        form->PrepareShowLibkor_HolderDesign(ccUnknown, query, localProject());
        form->show();
        ASSERT_TRUE(pumpUntil([this] { return form->PrepareShowDone(); }));
    }

    TTestAIActionForm *form = nullptr;
    TAIAssistantQueryUserInfo info;
    int closes = 0;
    QList<int> saveResults;
};

TEST_F(AIActionFormTest, LoadingAQueryLeavesTheFormCleanAndPicksTheContextsConfiguration)
{
    info.ConfigUUID = QStringLiteral("cfg-w");
    open(saveQuery("Kept"));
    EXPECT_TRUE(form->CanClose());
    EXPECT_EQ(form->cbConfig->currentIndex(), 0);
    // Filling the controls and choosing the configuration during loading must not count as an
    // edit; only the text change below does.
    EXPECT_FALSE(form->NeedAskSave());
    form->meRequest->setPlainText(QStringLiteral("Explain the joins"));
    EXPECT_TRUE(form->NeedAskSave());
}

TEST_F(AIActionFormTest, ClosingAsksOnlyForASavedQueryAndActsOnTheAnswer)
{
    // An unsaved query closes at once without a prompt, so its answer has no effect and its text
    // stays changed. For a saved one, 7 closes at once and leaves the form clean, while a failed
    // save leaves it open and dirty.
    const CloseCase cases[] = {
        // saved, answer, save fails, closes at once, closed after save, dirty after
        {false, 6, false, true, false, true},
        {false, 2, false, true, false, true},
        {true, 2, false, false, false, true},
        {true, 7, false, true, false, false},
        {true, 6, false, false, true, false},
        {true, 6, true, false, false, true},
    };
    int n = 0;
    for (const CloseCase &c : cases) {
        SCOPED_TRACE(n);
        void *query = c.saved ? saveQuery("Case " + std::to_string(n)) : nullptr;
        ++n;
        open(query);
        form->meRequest->setPlainText(QStringLiteral("Changed"));
        // The core call is swapped only after saveQuery has used the real one, and is put back
        // before the next row needs it.
        const kor::designFormSave_t realSave = kor::designFormSave;
        if (c.saveFails)
            kor::designFormSave = [](void *, void *, ZBool) -> std::int32_t { return 2; };
        // All rows share one fixture, so the counters start again here and count this close only.
        asks = 0;
        closes = 0;
        saveResults.clear();
        askAnswer = c.answer;
        EXPECT_EQ(form->CloseQuery(), c.closesAtOnce);
        EXPECT_EQ(asks, c.saved ? 1 : 0);
        // For answer 6 CloseQuery returns false while the save is still under way; its outcome
        // comes through OnSaveEnd, so the checks below have to wait for it.
        if (c.saved && c.answer == 6)
            ASSERT_TRUE(pumpUntil([this] { return !saveResults.isEmpty(); }));
        EXPECT_EQ(closes, c.closedAfterSave ? 1 : 0);
        EXPECT_EQ(!form->CanClose(), c.dirtyAfter);
        if (c.saveFails)
            EXPECT_EQ(saveResults.value(0), 2);
        kor::designFormSave = realSave;
        form->Free();
        form = nullptr;
    }
}

TEST_F(AIActionFormTest, ANewQueryIsNamedOnlyAfterThePromptAndACancelledPromptSavesNothing)
{
    open(nullptr);
    form->meRequest->setPlainText(QStringLiteral("List the slow queries"));
    const std::size_t before = list(localProject(), PanelProjectQueries).size();
    // No name has been supplied yet, so the prompt ends as cancelled: no save starts, no result is
    // reported and the project's list keeps its size.
    form->SaveAIAssistantQuery(false);
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(form->Saving());
    EXPECT_TRUE(saveResults.isEmpty());
    EXPECT_EQ(list(localProject(), PanelProjectQueries).size(), before);

    names = {QStringLiteral("Slow queries")};
    form->SaveAIAssistantQuery(false);
    ASSERT_TRUE(pumpUntil([this] { return !saveResults.isEmpty(); }));
    EXPECT_EQ(saveResults, QList<int>{0});
    EXPECT_TRUE(form->CanClose());
    // After the first save the form holds the stored object. Field 1 is its name and field 9 the
    // request text.
    void *saved = form->GetContextObjectHandle();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(readString(saved, 1), "Slow queries");
    EXPECT_EQ(readString(saved, 9), "List the slow queries");
    EXPECT_EQ(readInt(saved, 11), AIAssistantQueryTypeCustom);

    // A plain save of a saved query asks no name and keeps it.
    form->meRequest->setPlainText(QStringLiteral("List the slowest queries"));
    // Without this the wait below would end at once on the result of the previous save.
    saveResults.clear();
    form->SaveAIAssistantQuery(false);
    ASSERT_TRUE(pumpUntil([this] { return !saveResults.isEmpty(); }));
    // Still two prompts: the cancelled one and the one that gave the name. The new text is read
    // through the same handle, so the save updated the existing query.
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(readString(saved, 1), "Slow queries");
    EXPECT_EQ(readString(saved, 9), "List the slowest queries");
}

// ---- The result panel with scripted core calls ---------------------------------------

struct ScriptedRun {
    // Guards go, answer and freed, which the test and the thread running the query both touch.
    // cancels is atomic and is counted without the lock.
    std::mutex lock;
    std::condition_variable released;
    bool go = false;
    void *answer = nullptr;
    std::atomic<int> cancels{0};
    std::vector<void *> freed;
};
// The core calls are plain function pointers and cannot capture anything, so they reach the
// current test's script through this global. The fixture sets it before installing them and clears
// it after restoring the real ones.
ScriptedRun *script = nullptr;

// Blocks like a long query until the test releases it, then returns the scripted answer, which may
// be null. The predicate also covers a release that came before the wait.
void *scriptedExecute(void *, void *, void *, void *, void *, void *)
{
    std::unique_lock locker(script->lock);
    script->released.wait(locker, [] { return script->go; });
    return script->answer;
}
// Only counts. It does not wake the blocked execute call, so each test decides what the run
// returns after a cancel.
void scriptedCancel(void *, void *) { ++script->cancels; }
// Only records the pointer. The answers are made-up addresses that must never be dereferenced or
// really freed.
void scriptedFree(void *, void *result)
{
    std::lock_guard locker(script->lock);
    script->freed.push_back(result);
}

class AIActionRunTest : public AIActionWindowTest {
protected:
    void SetUp() override
    {
        AIActionWindowTest::SetUp();
        script = &run;
        savedExecute = kor::aiAssistantExecuteQuery;
        savedCancel = kor::aiAssistantCancelExecuteQuery;
        savedFree = kor::aiAssistantFreeQueryResult;
        kor::aiAssistantExecuteQuery = &scriptedExecute;
        kor::aiAssistantCancelExecuteQuery = &scriptedCancel;
        kor::aiAssistantFreeQueryResult = &scriptedFree;
        // An arbitrary non-null handle; the scripted calls ignore their query argument.
        query.FCCHandle = reinterpret_cast<void *>(0x5151);
        info.ConfigUUID = QStringLiteral("cfg-w");
        panel = new TTestAIActionPanel(nullptr);
        panel->SetQuery(&query);
        panel->SetUserInfo(&info);
        panel->OnExecuteEnd = [this](QObject *, bool ASuccess, const QString &AError, bool &) {
            ends << qMakePair(ASuccess, AError);
        };
    }
    void TearDown() override
    {
        // The order is essential. A run still blocked would keep the thread wait from ending, so
        // it is released first. Pending events are then delivered while the scripted calls are
        // still installed, so a made-up answer cannot reach the real free function.
        release(nullptr);
        delete panel;
        ThreadCenter->WaitThreadsTerminate();
        QCoreApplication::processEvents();
        kor::aiAssistantExecuteQuery = savedExecute;
        kor::aiAssistantCancelExecuteQuery = savedCancel;
        kor::aiAssistantFreeQueryResult = savedFree;
        script = nullptr;
        query.FCCHandle = nullptr;
        AIActionWindowTest::TearDown();
    }
    // The first call decides the answer and later ones do nothing, so the release in TearDown is
    // harmless after a test has made its own.
    void release(void *AAnswer)
    {
        std::lock_guard locker(run.lock);
        if (run.go)
            return;
        run.answer = AAnswer;
        run.go = true;
        run.released.notify_all();
    }
    // Calls the panel's failure handler directly, then runs the event loop so that anything the
    // handler queued has happened before the checks.
    void failLate(const char *AMessage)
    {
        panel->OnCSAIAssistantCenterExecuteQueryFailed(nullptr, QString(), &query, const_cast<char *>(AMessage),
                                                       nullptr);
        QCoreApplication::processEvents();
    }

    ScriptedRun run;
    kor::aiAssistantExecuteQuery_t savedExecute = nullptr;
    kor::aiAssistantCancelExecuteQuery_t savedCancel = nullptr;
    kor::aiAssistantFreeQueryResult_t savedFree = nullptr;
    TCMAIAssistantQuery query;
    TAIAssistantQueryUserInfo info;
    TTestAIActionPanel *panel = nullptr;
    QList<QPair<bool, QString>> ends;
};

TEST_F(AIActionRunTest, StopEndsOnTheErrorPageSayingStoppedAndALateFailureIsIgnored)
{
    panel->PrepareShow();
    // The scripted call is still blocked, so the loading state holds until the test releases the
    // run.
    EXPECT_EQ(panel->State(), aqsLoading);
    EXPECT_TRUE(panel->plLoading->tiLoading->isActive());
    panel->StopExecution();
    ASSERT_TRUE(pumpUntil([this] { return run.cancels > 0; }));
    release(nullptr);
    ASSERT_TRUE(pumpUntil([this] { return panel->State() != aqsLoading; }));
    EXPECT_EQ(panel->State(), aqsError);
    // Exactly one end is reported, without success and with an empty error. The word Stopped
    // appears only on the page.
    EXPECT_EQ(ends, (QList<QPair<bool, QString>>{{false, QString()}}));
    EXPECT_EQ(panel->plError->laError->text(), QStringLiteral("Stopped"));
    EXPECT_FALSE(panel->plLoading->tiLoading->isActive());
    failLate("The model is overloaded.");
    EXPECT_EQ(panel->plError->laError->text(), QStringLiteral("Stopped"));
    EXPECT_EQ(ends.size(), 1);
}

TEST_F(AIActionRunTest, AResultThatArrivesAfterStopIsShown)
{
    panel->PrepareShow();
    // Stop is a request, not a verdict: when the run still delivers an answer, the panel shows it
    // and reports success.
    panel->StopExecution();
    void *answer = reinterpret_cast<void *>(0x7070);
    release(answer);
    ASSERT_TRUE(pumpUntil([this] { return panel->State() != aqsLoading; }));
    EXPECT_EQ(panel->State(), aqsResult);
    ASSERT_NE(panel->QueryResult(), nullptr);
    EXPECT_EQ(panel->QueryResult()->FCCHandle, answer);
    EXPECT_EQ(ends, (QList<QPair<bool, QString>>{{true, QString()}}));
    // The panel holds the result until it is destroyed, so the free is checked after the delete,
    // and it must happen exactly once. The null keeps TearDown from deleting the panel again.
    delete panel;
    panel = nullptr;
    std::lock_guard locker(run.lock);
    EXPECT_EQ(run.freed, std::vector<void *>{answer});
}

TEST_F(AIActionRunTest, AFailureShowsItsMessageWithRetryForTheChosenConfiguration)
{
    panel->PrepareShow();
    // The failure arrives while the execute call is still blocked. TearDown later lets that call
    // end with a null answer.
    failLate("The model is overloaded.");
    EXPECT_EQ(panel->State(), aqsError);
    EXPECT_EQ(panel->plError->laError->text(), QStringLiteral("The model is overloaded."));
    EXPECT_TRUE(panel->plError->btErrorRetry->isEnabled());
    EXPECT_EQ(ends, (QList<QPair<bool, QString>>{{false, QStringLiteral("The model is overloaded.")}}));
}

TEST_F(AIActionRunTest, ADestroyedLoadingPanelCancelsItsRunAndReleasesTheLateResult)
{
    panel->PrepareShow();
    // No panel is left to take the answer released below, yet the run must still be cancelled and
    // its result freed exactly once.
    delete panel;
    panel = nullptr;
    ASSERT_TRUE(pumpUntil([this] { return run.cancels > 0; }));
    void *answer = reinterpret_cast<void *>(0x7171);
    release(answer);
    // The free may happen on another thread, so the list is polled under the lock, which is
    // dropped between polls to let scriptedFree in.
    ASSERT_TRUE(pumpUntil([this] {
        std::lock_guard locker(run.lock);
        return !run.freed.empty();
    }));
    std::lock_guard locker(run.lock);
    EXPECT_EQ(run.freed, std::vector<void *>{answer});
}

TEST_F(AIActionRunTest, WithoutAKnownConfigurationNothingRuns)
{
    info.ConfigUUID = QStringLiteral("cfg-unknown");
    // SetUp already passed this info with a known id, so it is handed over again after the change.
    // PrepareShow then starts no run: the state stays unknown and no end is reported.
    panel->SetUserInfo(&info);
    panel->PrepareShow();
    EXPECT_EQ(panel->State(), aqsUnknown);
    EXPECT_TRUE(ends.isEmpty());
}

} // namespace
