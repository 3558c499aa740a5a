// The chat session panel and the side panel over a real core library and a
// loopback chat endpoint: a question goes out with the model and the key,
// the pending dots stand until the answer replaces them; a failed answer
// can be retried, a slow one stopped; the Enter key, the input history, the
// sample questions, the session names, the zoom steps and the last shown
// session.
#include "AIAssistantAttachSchemaDialog.h"
#include "AIAssistantChatMessagePanel.h"
#include "AIAssistantChatOverlayButton.h"
#include "AIAssistantChatScrollBox.h"
#include "AIAssistantChatRoutines.h"
#include "AIAssistantChatSessionPanel.h"
#include "AIAssistantFrame.h"
#include "AIAssistantTestSupport.h"
#include "CMOptions.h"
#include "ChatStandIn.h"
#include "KorOptionsProperties.h"
#include "ModelTestSupport.h"
#include "SettingsStore.h"
#include "TextHintMemo.h"
#include "ZelmoraOptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QToolButton>

using namespace modeltest;
using namespace aiassistanttest;
using korprops::KorAIAssistantConfigProperty;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

const QByteArray Key = "sk-loopback-session-panel";

void PressKey(QWidget *AWidget, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers);
    QCoreApplication::sendEvent(AWidget, &press);
}

class SessionPanelTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        StartCentres(facade.FCCHandle);
        savedVisible = VisibleAIAssistantConfigs;
        savedEnable = ZelmoraOptions.AIAssistantEnable;
        savedZoom = ZelmoraOptions.AIAssistantChatZoom;
        savedEnterKey = ZelmoraOptions.AIAssistantEnterKeyAction;
        ZelmoraOptions.AIAssistantEnable = true;
        ZelmoraOptions.AIAssistantChatZoom = 100;
        zplatform::SettingsStore::deleteKey(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey());
        config = AddConfig(QStringLiteral("cfg-panel"), server.base());
        // Chats other tests of this program kept; the program has a home of
        // its own, so none are the user's.
        QList<void *> left;
        facade.aiAssistantObtainSessions(left);
        for (void *session : std::as_const(left))
            facade.aiAssistantDeleteSession(session);
    }

    void TearDown() override
    {
        delete frame;
        frame = nullptr;
        delete panel;
        panel = nullptr;
        for (void *session : sessions)
            facade.aiAssistantDeleteSession(session);
        qDeleteAll(wrappers);
        StopCentres();
        VisibleAIAssistantConfigs = savedVisible;
        ZelmoraOptions.AIAssistantEnable = savedEnable;
        ZelmoraOptions.AIAssistantChatZoom = savedZoom;
        ZelmoraOptions.AIAssistantEnterKeyAction = savedEnterKey;
        ModelTest::TearDown();
    }

    TCMAIAssistantConfig *AddConfig(const QString &AUUID, const QString &AHost)
    {
        void *handle = facade.optionsAddAIAssistantConfig(facade.getOptions());
        facade.optionsSetStringProperty(handle, KorAIAssistantConfigProperty::UUID, AUUID);
        facade.optionsSetStringProperty(handle, KorAIAssistantConfigProperty::Name, QStringLiteral("Loopback"));
        facade.optionsSetIntProperty(handle, KorAIAssistantConfigProperty::Provider, AIAssistantProviderOpenAI);
        facade.optionsSetStringProperty(handle, KorAIAssistantConfigProperty::APIHost, AHost);
        facade.optionsSetStringProperty(handle, KorAIAssistantConfigProperty::APIKey, QString::fromLatin1(Key));
        facade.optionsSetStringProperty(handle, KorAIAssistantConfigProperty::Model, QStringLiteral("gpt-4o"));
        auto *wrapper = new TCMAIAssistantConfig();
        wrapper->FCCHandle = handle;
        wrapper->fetchProperties();
        configs.emplace_back(wrapper);
        VisibleAIAssistantConfigs = {wrapper};
        return wrapper;
    }

    TCMAIAssistantChatSession *NewSession(const QString &AName, TCMAIAssistantConfig *AConfig)
    {
        void *handle = facade.aiAssistantAddSession(AName, AConfig ? AConfig->FCCHandle : nullptr);
        sessions << handle;
        auto *session = new TCMAIAssistantChatSession();
        session->FCCHandle = handle;
        session->beginReadAccess();
        session->fetchProperties();
        session->endAccess();
        wrappers << session;
        return session;
    }

    TAIAssistantChatSessionPanel *ShowPanel(TCMAIAssistantChatSession *ASession)
    {
        panel = new TAIAssistantChatSessionPanel();
        panel->Session = ASession;
        panel->resize(600, 700);
        panel->ApplyTheme();
        panel->show();
        panel->PrepareShow();
        return panel;
    }

    void Ask(const QString &AText)
    {
        panel->InputMemo()->setPlainText(AText);
        panel->SendRequest();
    }

    TCMAIAssistantChatMessageType LastType()
    {
        const QList<void *> &handles = panel->MessageHandles();
        return handles.isEmpty() || !handles.last() ? AIAssistantChatMessageTypeUnknown
                                                     : facade.aiAssistantMessageObtainType(handles.last());
    }

    bool Answered()
    {
        return !panel->Waiting() && panel->MessageHandles().size() >= 2 && LastType() != AIAssistantChatMessageTypeRequest &&
               LastType() != AIAssistantChatMessageTypeUnknown;
    }

    ChatStandIn server{Key, {QStringLiteral("gpt-4o")}};
    TCMAIAssistantConfig *config = nullptr;
    std::vector<std::unique_ptr<TCMAIAssistantConfig>> configs;
    QList<void *> sessions;
    QList<TCMAIAssistantChatSession *> wrappers;
    TAIAssistantChatSessionPanel *panel = nullptr;
    TAIAssistantFrame *frame = nullptr;
    QList<TCMAIAssistantConfig *> savedVisible;
    bool savedEnable = false;
    qint32 savedZoom = 100;
    TAIAssistantEnterKeyAction savedEnterKey = mekaSubmit;
};

TEST(SessionPanelEnterKey, SendsOrBreaksTheLineByModifierAndOption)
{
    struct Case {
        Qt::KeyboardModifiers mods;
        int submit;  // with "mekaSubmit"
        int newLine; // with "mekaNewLine"
    };
    // 1 send, 2 line break, 0 nothing.
    const Case cases[] = {{Qt::NoModifier, 1, 2},
                          {Qt::ShiftModifier, 2, 2},
                          {Qt::ControlModifier, 2, 1},
                          {Qt::AltModifier, 0, 0},
                          {Qt::ControlModifier | Qt::ShiftModifier, 0, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(TAIAssistantChatSessionPanel::EnterKeyAction(c.mods, mekaSubmit), c.submit) << int(c.mods);
        EXPECT_EQ(TAIAssistantChatSessionPanel::EnterKeyAction(c.mods, mekaNewLine), c.newLine) << int(c.mods);
    }
}

TEST_F(SessionPanelTest, AQuestionShowsThePendingDotsThenTheAnswerAndReachesTheEndpoint)
{
    server.setSlow(true);
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    Ask(QStringLiteral("  how many orders?  "));
    EXPECT_TRUE(panel->InputMemo()->toPlainText().isEmpty()) << "the input empties at once";

    ASSERT_TRUE(WaitFor([&] { return panel->Waiting(); }));
    ASSERT_FALSE(panel->MessageHandles().isEmpty());
    EXPECT_EQ(panel->MessageHandles().last(), nullptr) << "the placeholder of the awaited answer";
    EXPECT_TRUE(panel->MessagePanels().last()->Waiting());
    EXPECT_TRUE(panel->CancelButton()->isVisibleTo(panel));
    EXPECT_FALSE(panel->SendButton()->isVisibleTo(panel));

    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    ASSERT_EQ(panel->MessageHandles().size(), 2);
    EXPECT_EQ(facade.aiAssistantMessageObtainType(panel->MessageHandles().at(0)), AIAssistantChatMessageTypeRequest);
    EXPECT_EQ(LastType(), AIAssistantChatMessageTypeResponse);
    EXPECT_EQ(facade.aiAssistantMessageObtainText(panel->MessageHandles().last()),
              QStringLiteral("You said: how many orders?"));
    ASSERT_EQ(panel->MessagePanels().size(), 2);
    TAIAssistantChatMessagePanel *answer = panel->MessagePanels().last();
    EXPECT_FALSE(answer->Waiting());
    ASSERT_FALSE(answer->ValuePanels().isEmpty());
    EXPECT_TRUE(answer->ValuePanels().first()->NeedShow()) << "the answer on screen is drawn";
    EXPECT_GT(answer->height(), answer->HeaderRect().bottom() + answer->ValuePanels().first()->height())
        << "the answer's text lies below its header";
    EXPECT_TRUE(answer->ValuePanels().first()->isVisibleTo(answer)) << "a value that arrives live shows";

    const QList<StandInRequest> requests = server.requests();
    ASSERT_FALSE(requests.isEmpty());
    const StandInRequest &sent = requests.last();
    EXPECT_EQ(sent.header("Authorization"), "Bearer " + Key);
    EXPECT_TRUE(sent.body.contains("\"gpt-4o\""));
    EXPECT_TRUE(sent.body.contains("how many orders?"));
}

TEST_F(SessionPanelTest, BlankInputIsNeverSent)
{
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    panel->InputMemo()->setPlainText(QStringLiteral(" \n\t "));
    EXPECT_FALSE(panel->SendButton()->isEnabled());
    PressKey(panel->InputMemo(), Qt::Key_Return);
    panel->SendRequest();
    WaitFor([] { return false; }, 200);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(panel->MessageHandles().isEmpty());
}

TEST_F(SessionPanelTest, AFailedAnswerShowsAnErrorThatRetryReplacesWithTheAnswer)
{
    server.failNext();
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    Ask(QStringLiteral("first try"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    ASSERT_EQ(LastType(), AIAssistantChatMessageTypeError);
    void *error = panel->MessageHandles().last();
    EXPECT_EQ(facade.aiAssistantMessageObtainText(error), QString::fromLatin1(ChatStandIn::OverloadedMessage));

    TAIAssistantChatMessagePanel *errorPanel = panel->MessagePanels().last();
    ASSERT_TRUE(errorPanel->OnRetry);
    errorPanel->OnRetry(errorPanel);
    ASSERT_TRUE(WaitFor([&] { return Answered() && LastType() == AIAssistantChatMessageTypeResponse; }));
    EXPECT_FALSE(panel->MessageHandles().contains(error));
    ASSERT_EQ(panel->MessageHandles().size(), 2);
    EXPECT_EQ(panel->MessagePanels().size(), 2);
}

TEST_F(SessionPanelTest, StopEndsASlowAnswerWithoutAnError)
{
    server.setSlow(true);
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    Ask(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
    ASSERT_TRUE(WaitFor([&] { return panel->Waiting(); }));
    panel->CancelButton()->click();
    ASSERT_TRUE(WaitFor([&] { return !panel->Waiting(); }, 5000));
    EXPECT_NE(LastType(), AIAssistantChatMessageTypeError);
    EXPECT_FALSE(panel->MessageHandles().contains(nullptr)) << "the placeholder is gone";
}

TEST_F(SessionPanelTest, QuestionsGoOverPlainHttpOnlyToThisComputer)
{
    TCMAIAssistantConfig *remote = AddConfig(QStringLiteral("cfg-remote"), QStringLiteral("http://192.0.2.10:8080"));
    ShowPanel(NewSession(QStringLiteral("Chat 1"), remote));
    Ask(QStringLiteral("secret schema"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    EXPECT_EQ(LastType(), AIAssistantChatMessageTypeError);
    EXPECT_TRUE(facade.aiAssistantMessageObtainText(panel->MessageHandles().last()).contains(QStringLiteral("https")));
}

TEST_F(SessionPanelTest, CtrlUpTwiceThenCtrlDownTwiceRestoresTheDraft)
{
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    Ask(QStringLiteral("first question"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    Ask(QStringLiteral("second question"));
    ASSERT_TRUE(WaitFor([&] { return Answered() && panel->MessageHandles().size() == 4; }));

    TTextHintMemo *input = panel->InputMemo();
    input->setPlainText(QStringLiteral("my draft"));
    PressKey(input, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(input->toPlainText(), QStringLiteral("second question"));
    PressKey(input, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(input->toPlainText(), QStringLiteral("first question"));
    PressKey(input, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(input->toPlainText(), QStringLiteral("first question")) << "no earlier request";
    PressKey(input, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(input->toPlainText(), QStringLiteral("second question"));
    PressKey(input, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(input->toPlainText(), QStringLiteral("my draft"));
}

TEST_F(SessionPanelTest, SampleQuestionsShowOnlyForAnEmptyCompleteChatWithAConfiguration)
{
    ShowPanel(NewSession(QStringLiteral("Empty"), config));
    EXPECT_TRUE(panel->ChatHistoryFetched());
    EXPECT_TRUE(panel->SamplePanel()->isVisibleTo(panel));
    EXPECT_FALSE(panel->SamplePanels().isEmpty());
    delete panel;
    panel = nullptr;

    ShowPanel(NewSession(QStringLiteral("No configuration"), nullptr));
    EXPECT_FALSE(panel->SamplePanel()->isVisibleTo(panel));
    EXPECT_FALSE(panel->AttachButton()->isEnabled());
    delete panel;
    panel = nullptr;

    TCMAIAssistantChatSession *busy = NewSession(QStringLiteral("Busy"), config);
    facade.aiAssistantSendRequest(busy->FCCHandle, QStringLiteral("hello"), nullptr);
    ASSERT_TRUE(WaitFor([&] {
        QList<void *> history;
        facade.aiAssistantFetchChatHistoryCached(busy->FCCHandle, history);
        return history.size() == 2;
    }));
    WaitFor([] { return false; }, 100);
    ShowPanel(busy);
    EXPECT_FALSE(panel->SamplePanel()->isVisibleTo(panel));
    EXPECT_EQ(panel->MessagePanels().size(), 2);
}

TEST_F(SessionPanelTest, FindInChatStepsThroughTheMatchesAndTurnsAtTheEnd)
{
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    Ask(QStringLiteral("alpha one"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    Ask(QStringLiteral("beta"));
    ASSERT_TRUE(WaitFor([&] { return Answered() && panel->MessageHandles().size() == 4; }));
    Ask(QStringLiteral("ALPHA two"));
    ASSERT_TRUE(WaitFor([&] { return Answered() && panel->MessageHandles().size() == 6; }));

    auto activeIndex = [&] { return int(panel->MessagePanels().indexOf(panel->ActiveMessagePanel())); };
    // Requests 0 and 4 and their answers 1 and 5 hold the text; 2 and 3 do not.
    std::vector<int> visited;
    ASSERT_TRUE(panel->FindText(QStringLiteral("alpha"), true, true));
    visited.push_back(activeIndex());
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(panel->FindText(QStringLiteral("alpha"), true, false));
        visited.push_back(activeIndex());
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 4, 5, 4}));

    EXPECT_FALSE(panel->FindText(QStringLiteral("gamma"), true, true));
    EXPECT_FALSE(panel->FindText(QString(), true, true));
}

TEST_F(SessionPanelTest, ASessionFindsItsConfigurationAgainWhenTheOptionsAreMadeAnew)
{
    TCMAIAssistantChatSession *session = NewSession(QStringLiteral("Chat 1"), config);
    ASSERT_EQ(session->Config_Cache, config->FCCHandle);
    // Saving the options dialog rebuilds every configuration object.
    facade.optionsRemoveAllAIAssistantConfigs(facade.getOptions());
    TCMAIAssistantConfig *again = AddConfig(QStringLiteral("cfg-panel"), server.base());
    QList<void *> handles;
    facade.aiAssistantObtainSessions(handles);
    session->beginReadAccess();
    session->fetchProperties();
    session->endAccess();
    EXPECT_EQ(session->Config_Cache, again->FCCHandle);

    ShowPanel(session);
    EXPECT_TRUE(panel->SendButton()->isVisibleTo(panel));
    panel->InputMemo()->setPlainText(QStringLiteral("still there?"));
    EXPECT_TRUE(panel->SendButton()->isEnabled()) << "the chat is not taken for one whose configuration went";
}

TEST_F(SessionPanelTest, ScrollButtonsFollowTheViewAtTheTopMiddleAndBottom)
{
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    for (int i = 1; i <= 6; ++i) {
        Ask(QStringLiteral("question number %1 with some words to make the bubble wide").arg(i));
        ASSERT_TRUE(WaitFor([&] { return Answered() && panel->MessageHandles().size() == 2 * i; }));
    }
    panel->resize(600, 320);
    WaitFor([] { return false; }, 100);
    QScrollBar *bar = panel->ScrollBox()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    struct Case {
        const char *where;
        int value;
        bool bottomButton;
        bool aboveButton;
    };
    const Case cases[] = {{"bottom", bar->maximum(), false, false},
                          {"top", 0, true, false},
                          {"middle", bar->maximum() / 2, true, true}};
    for (const Case &c : cases) {
        bar->setValue(c.value);
        EXPECT_EQ(panel->ScrollToBottomButton()->isVisibleTo(panel), c.bottomButton) << c.where;
        EXPECT_EQ(panel->ScrollToAboveButton()->isVisibleTo(panel), c.aboveButton) << c.where;
    }
}

TEST(AIAssistantFrameNames, NewChatTakesTheFirstFreeNumberIgnoringCase)
{
    const std::pair<QStringList, QString> cases[] = {
        {{}, QStringLiteral("Chat 1")},
        {{QStringLiteral("Chat 1"), QStringLiteral("chat 2")}, QStringLiteral("Chat 3")},
        {{QStringLiteral("Chat 2")}, QStringLiteral("Chat 1")},
        {{QStringLiteral("CHAT 1"), QStringLiteral("Chat 3")}, QStringLiteral("Chat 2")},
    };
    for (const auto &[names, expected] : cases)
        EXPECT_EQ(TAIAssistantFrame::NextChatName(names), expected) << names.join(QLatin1Char(',')).toStdString();
}

TEST(AIAssistantFrameZoom, StepsGoToTheNextMenuValue)
{
    const std::tuple<int, int, int> cases[] = {{105, 110, 100}, {100, 110, 100}, {90, 100, 100},
                                               {125, 150, 110}, {150, 150, 125}, {160, 150, 150}};
    for (const auto &[value, up, down] : cases) {
        EXPECT_EQ(TAIAssistantFrame::ZoomStepUp(value), up) << value;
        EXPECT_EQ(TAIAssistantFrame::ZoomStepDown(value), down) << value;
    }
}

TEST_F(SessionPanelTest, AStaleLastSessionShowsTheFirstSession)
{
    NewSession(QStringLiteral("First"), config);
    NewSession(QStringLiteral("Second"), config);
    {
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey(), true));
        key.writeString(QStringLiteral("LastSession"), QStringLiteral("no-such-session"));
    }
    frame = new TAIAssistantFrame();
    frame->resize(420, 700);
    frame->show();
    frame->PrepareShow();
    ASSERT_EQ(frame->SessionList().size(), 2);
    ASSERT_NE(frame->Session(), nullptr);
    EXPECT_EQ(frame->Session(), frame->SessionList().first());

    // The shown session is remembered and comes back in a new side panel.
    frame->SelectSession(frame->SessionList().last());
    const QString shown = frame->Session()->UUID_Cache;
    delete frame;
    frame = new TAIAssistantFrame();
    frame->PrepareShow();
    ASSERT_NE(frame->Session(), nullptr);
    EXPECT_EQ(frame->Session()->UUID_Cache, shown);
}

TEST_F(SessionPanelTest, DeletingTheLastSessionLeavesTheWelcome)
{
    NewSession(QStringLiteral("Only"), config);
    frame = new TAIAssistantFrame();
    frame->resize(420, 700);
    frame->show();
    frame->PrepareShow();
    ASSERT_NE(frame->SessionPanel(), nullptr);
    EXPECT_FALSE(frame->EmptyPanel()->isVisibleTo(frame));

    frame->DeleteSessions({frame->Session()});
    ASSERT_TRUE(WaitFor([&] { return !frame->Preparing(); }));
    sessions.clear();
    EXPECT_TRUE(frame->SessionList().isEmpty());
    EXPECT_EQ(frame->SessionPanel(), nullptr);
    EXPECT_TRUE(frame->EmptyPanel()->isVisibleTo(frame));
    EXPECT_TRUE(frame->EmptyLabel()->text().startsWith(QStringLiteral("Welcome to AI Assistant!")));
    EXPECT_TRUE(frame->NewChatButton()->isEnabled());
}

TEST_F(SessionPanelTest, NewChatForkAndZoomOfTheSidePanel)
{
    frame = new TAIAssistantFrame();
    frame->resize(420, 700);
    frame->show();
    frame->PrepareShow();
    frame->NewChat();
    ASSERT_TRUE(WaitFor([&] { return !frame->Preparing() && frame->SessionPanel(); }));
    EXPECT_EQ(frame->Session()->Name_Cache, QStringLiteral("Chat 1"));
    sessions << frame->Session()->FCCHandle;

    panel = frame->SessionPanel();
    Ask(QStringLiteral("fork me"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    panel = nullptr;
    void *answer = frame->SessionPanel()->MessageHandles().last();
    frame->ForkSession(frame->Session(), answer);
    ASSERT_TRUE(WaitFor([&] { return !frame->Preparing() && frame->SessionList().size() == 2; }));
    sessions << frame->Session()->FCCHandle;
    EXPECT_NE(frame->Session(), frame->SessionList().first());
    EXPECT_EQ(frame->SessionPanel()->MessageHandles().size(), 2);

    ZelmoraOptions.AIAssistantChatZoom = 105;
    frame->ZoomIn();
    EXPECT_EQ(ZelmoraOptions.AIAssistantChatZoom, 110);
    ZelmoraOptions.AIAssistantChatZoom = 105;
    frame->ZoomOut();
    EXPECT_EQ(ZelmoraOptions.AIAssistantChatZoom, 100);
    SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey()));
    EXPECT_EQ(key.readDWord(QStringLiteral("AIAssistantChatZoom")).value_or(0), 100u);
}

TEST_F(SessionPanelTest, AttachSchemaOptionsShowCheckedWhenMissingAndCancelWritesNothing)
{
    {
        TAIAssistantAttachSchemaDialog dialog;
        const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
        ASSERT_EQ(boxes.size(), 3);
        for (QCheckBox *box : boxes) {
            EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
            box->setChecked(false);
        }
        EXPECT_FALSE(dialog.AttachButton()->isEnabled()) << "nothing checked yet";
        dialog.reject();
    }
    SettingsKey key;
    if (key.openReadOnly(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey()))
        EXPECT_FALSE(key.valueExists(QStringLiteral("IncludeFieldTypes")));

    TAIAssistantAttachSchemaDialog dialog;
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
        box->setChecked(box->text() != QStringLiteral("Include foreign keys"));
    dialog.AttachButton()->setEnabled(true);
    dialog.AttachButton()->click();
    TAIAssistantAttachSchemaDialog again;
    EXPECT_TRUE(again.IncludeFieldTypes());
    EXPECT_FALSE(again.IncludeForeignKeys());
    EXPECT_TRUE(again.IncludePrimaryKeys());
}

} // namespace
