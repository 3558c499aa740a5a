// The AI action windows over the real libkor: a local project in temporary
// folders, one AI configuration pointing at a loopback chat endpoint, the
// thread and notification centres, the test flavour for the SQL editor, and
// scripted answers for the dialogs.
#pragma once

#include "../kor/RecentsTestSupport.h"

#include "AIActionTestFlavour.h"
#include "AIAssistantQueryServices.h"
#include "CMOptions.h"
#include "CONotificationCenter.h"
#include "ChatStandIn.h"
#include "KorOptionsProperties.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace aiactiontest {

using namespace recentstest;
using korprops::KorAIAssistantConfigProperty;

// Builds the surroundings an AI action window needs and takes them down again for each test. SetUp
// points the application's globals at the test's objects, creates the centres, writes one
// configuration aimed at the chat server and replaces the dialogs with callbacks. Tests steer
// those callbacks through the fixture's fields and wait for background work with pumpUntil.
// TearDown undoes the globals in an order that lets threads and queued events finish first. This
// key goes to both the server and the configuration, so the two agree.
inline const QByteArray Key = "sk-loopback-widgets";

class AIActionWindowTest : public RecentsTest {
protected:
    void SetUp() override
    {
        RecentsTest::SetUp();
        start();
        CoreFacade = &facade;
        CoreObjectFetcher = &fetcher;
        ThreadCenter = new TZelmoraThreadCenter;
        NotificationCenter = new TCONotificationCenter(facade.FCCHandle);
        void *options = facade.getOptions();
        configHandle = facade.optionsAddAIAssistantConfig(options);
        facade.optionsSetStringProperty(configHandle, KorAIAssistantConfigProperty::UUID, QStringLiteral("cfg-w"));
        facade.optionsSetStringProperty(configHandle, KorAIAssistantConfigProperty::Name, QStringLiteral("Loopback"));
        facade.optionsSetIntProperty(configHandle, KorAIAssistantConfigProperty::Provider,
                                     AIAssistantProviderOpenAI_Compatible);
        facade.optionsSetStringProperty(configHandle, KorAIAssistantConfigProperty::APIHost, server.base());
        facade.optionsSetStringProperty(configHandle, KorAIAssistantConfigProperty::APIKey,
                                        QString::fromLatin1(Key));
        facade.optionsSetStringProperty(configHandle, KorAIAssistantConfigProperty::Model, QStringLiteral("gpt-4o"));
        config.FCCHandle = configHandle;
        // Fetched after the setters above, so that the wrapper reads the finished configuration.
        config.fetchProperties();
        // Copied before the two switches below are changed, so that TearDown puts back the values
        // from before the test.
        savedOptions = ZelmoraOptions;
        ZelmoraOptions.AIAssistantEnable = true;
        ZelmoraOptions.AIAssistantShow = true;
        // The list holds a pointer to a fixture member, which is why TearDown clears it before the
        // fixture goes away.
        VisibleAIAssistantConfigs = {&config};
        RegisterTestAIActionFlavour();
        TAIAssistantQueryDesignDialogs dialogs;
        dialogs.AskSaveChanges = [this](const QString &) {
            ++asks;
            return askAnswer;
        };
        dialogs.InputTextForSave = [this](const QString &, const QString &, QString &AValue) {
            ++prompts;
            // Each prompt is counted, then takes the next name. With names A and B, the first two
            // prompts return 1 with A and B; a third returns 2 and leaves AValue untouched.
            if (names.isEmpty())
                return 2;
            AValue = names.takeFirst();
            return 1;
        };
        SetAIAssistantQueryDesignDialogs(dialogs);
        SetAIAssistantQueryConfirmDelete([](const QString &) { return 1; });
    }
    void TearDown() override
    {
        VisibleAIAssistantConfigs.clear();
        DefaultAIAssistantConfig = nullptr;
        ZelmoraOptions = savedOptions;
        QCoreApplication::processEvents();
        FreeAllCMBaseWrappers();
        delete NotificationCenter;
        NotificationCenter = nullptr;
        // The threads end first, then the events they queued are handled, and only then is the
        // centre deleted.
        ThreadCenter->WaitThreadsTerminate();
        QCoreApplication::processEvents();
        delete ThreadCenter;
        ThreadCenter = nullptr;
        CoreObjectFetcher = nullptr;
        CoreFacade = nullptr;
        RecentsTest::TearDown();
    }

    // Runs the main loop until done answers true (ten seconds at most).
    static bool pumpUntil(const std::function<bool()> &done)
    {
        QElapsedTimer clock;
        clock.start();
        // The condition is tested before the clock, so one that already holds returns true without
        // handling any event. The short sleep leaves processor time to the worker threads.
        while (!done()) {
            if (clock.elapsed() > 10000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        return true;
    }

    ChatStandIn server{Key, {QStringLiteral("gpt-4o")}};
    void *configHandle = nullptr;
    TCMAIAssistantConfig config;
    TZelmoraOptions savedOptions;
    int asks = 0;
    // The answer given to each save question; a test can change it between questions because the
    // callback reads it at call time.
    int askAnswer = 2;
    int prompts = 0;
    QStringList names;
};

// Runs the manager's selected action without its form against a server that
// fails the request; the manager is shown anew for the run.
inline void RunSelectedActionFailing(TAIAssistantQueryManagerForm *AManager, ChatStandIn &AServer)
{
    // Read before the manager is hidden and prepared again, so the run does not depend on the
    // selection surviving that. A query must be selected.
    void *handle = AManager->SelectedQuery()->FCCHandle;
    AManager->hide();
    // Armed before the request is sent. The old result is also dropped before asking, so it cannot
    // pass for the outcome of this run. Nothing in this function waits for that outcome.
    AServer.failNext();
    AManager->PrepareShow();
    AManager->ResetLastResult();
    AManager->AskAIWithoutDesign(handle);
    AManager->show();
}

} // namespace aiactiontest
