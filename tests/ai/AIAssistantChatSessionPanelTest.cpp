// The chat session panel and the side panel over a real core library and a
// loopback chat endpoint: a question goes out with the model and the key,
// the pending dots stand until the answer replaces them; a failed answer
// can be retried, a slow one stopped; the Enter key, the input history, the
// sample questions, the session names, the zoom steps, the last shown
// session, and the list of all chats with its edit mode and search.
#include "AIAssistantAttachSchemaDialog.h"
#include "AIAssistantChatListPanel.h"
#include "AIAssistantChatComparePanel.h"
#include "AIAssistantChatMessagePanel.h"
#include "AIAssistantChatMessageValuePanel.h"
#include "AIAssistantComboBox.h"
#include "AIAssistantChatOverlayButton.h"
#include "BaseForm.h"
#include "ResourcePictures.h"
#include "AIAssistantChatScrollBox.h"
#include "AIAssistantChatRoutines.h"
#include "AIAssistantChatSessionPanel.h"
#include "AIAssistantFrame.h"
#include "AIAssistantTestSupport.h"
#include "CMOptions.h"
#include "HintPopover.h"
#include "ChatStandIn.h"
#include "KorOptionsProperties.h"
#include "ModelTestSupport.h"
#include "SettingsStore.h"
#include "libolm.h"
#include "TextHintMemo.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "common/PictureStandsOut.h"
#include "common/ThemeRestore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace modeltest;
using namespace aiassistanttest;
using korprops::KorAIAssistantConfigProperty;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

// Runs the chat widgets through whole exchanges with a loopback server that echoes each question,
// and checks what shows on screen, what the core library stores and what the settings keep.
// SessionPanelTest owns the server, the configurations, the chats and one session panel or side
// panel; ChatListTest builds on it with helpers for the list of chats, its search and the find
// marks. Answers arrive through the event loop, so a test sends, waits with WaitFor on a
// condition, and only then checks. A panel borrowed from the side panel has to be set back to null
// before TearDown, which deletes both pointers.
const QByteArray SessionKey = "sk-loopback-session-panel";

// Delivers one key press straight to the widget and returns once it is handled. There is no
// release and no text, and the widget needs no focus, so this suits command keys such as Return or
// Ctrl+Up. Tests that type letters use QTest or build an event with text.
void PressKey(QWidget *AWidget, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers);
    QCoreApplication::sendEvent(AWidget, &press);
}

// Gives each test a configuration that points at the loopback server, and puts back the global
// options it changes. The fixture owns what its lists and pointers hold: chats are deleted in the
// core, wrappers and widgets with delete. A test that lets a stack window own the frame or panel
// must delete it or take it out before that window goes.
class SessionPanelTest : public ModelTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the lines below already use the facade and its
        // context handle.
        ModelTest::SetUp();
        StartCentres(facade.FCCHandle);
        // The options are globals shared by the whole test program, so their values are kept
        // before the first one is changed.
        savedVisible = VisibleAIAssistantConfigs;
        savedEnable = ZelmoraOptions.AIAssistantEnable;
        savedZoom = ZelmoraOptions.AIAssistantChatZoom;
        savedEnterKey = ZelmoraOptions.AIAssistantEnterKeyAction;
        ZelmoraOptions.AIAssistantEnable = true;
        ZelmoraOptions.AIAssistantChatZoom = 100;
        // Drops what an earlier test stored, such as the last shown chat, the zoom or the mark
        // that the fork hint was seen. Without this the outcome of a test would depend on the
        // order of the run.
        zplatform::SettingsStore::deleteKey(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey());
        config = AddConfig(QStringLiteral("cfg-panel"), server.base());
        // Chats other tests of this program kept; the program has a home of
        // its own, so none are the user's.
        QList<void *> left;
        // Runs before a test adds its own chats, so the counts and names the tests expect, such as
        // "Chat 1" for the first new one, start from an empty store.
        facade.aiAssistantObtainSessions(left);
        for (void *session : std::as_const(left))
            facade.aiAssistantDeleteSession(session);
    }

    void TearDown() override
    {
        // The widgets go first, while the sessions and wrappers they show still exist. Deleting
        // null does nothing, so a test that used just one of the two, or neither, needs no special
        // case.
        delete frame;
        frame = nullptr;
        // This pointer must not name the session panel inside a side panel: the frame has just
        // deleted its children, and the same object would be deleted twice. Tests that borrow that
        // panel for Ask and Answered therefore set it back to null.
        delete panel;
        panel = nullptr;
        for (void *session : sessions)
            facade.aiAssistantDeleteSession(session);
        // The wrappers are freed after the widgets that were given them as their session, and
        // before the centres are stopped.
        qDeleteAll(wrappers);
        StopCentres();
        // The global list holds plain pointers to wrappers owned by the fixture's vector. It is
        // put back here, before that vector is destroyed with the fixture, so no pointer to a
        // freed wrapper stays in it.
        VisibleAIAssistantConfigs = savedVisible;
        ZelmoraOptions.AIAssistantEnable = savedEnable;
        ZelmoraOptions.AIAssistantChatZoom = savedZoom;
        ZelmoraOptions.AIAssistantEnterKeyAction = savedEnterKey;
        ModelTest::TearDown();
    }

    // Adds a configuration to the core options and returns a wrapper for it, owned by the fixture.
    // It makes the new configuration the only visible one, so a test that needs two sets the
    // visible list itself after the second call. The member named config is not touched.
    TCMAIAssistantConfig *AddConfig(const QString &AUUID, const QString &AHost)
    {
        void *handle = facade.optionsAddAIAssistantConfig(facade.getOptions());
        facade.optionsSetStringProperty(handle, KorAIAssistantConfigProperty::UUID, AUUID);
        facade.optionsSetStringProperty(handle, KorAIAssistantConfigProperty::Name, QStringLiteral("Loopback"));
        facade.optionsSetIntProperty(handle, KorAIAssistantConfigProperty::Provider, AIAssistantProviderOpenAI);
        facade.optionsSetStringProperty(handle, KorAIAssistantConfigProperty::APIHost, AHost);
        // The server was constructed with the same key, so a request made with this configuration
        // carries what it expects.
        facade.optionsSetStringProperty(handle, KorAIAssistantConfigProperty::APIKey, QString::fromLatin1(SessionKey));
        facade.optionsSetStringProperty(handle, KorAIAssistantConfigProperty::Model, QStringLiteral("gpt-4o"));
        auto *wrapper = new TCMAIAssistantConfig();
        wrapper->FCCHandle = handle;
        // Fetched after the last property is set, so the wrapper reads the complete configuration.
        wrapper->fetchProperties();
        // The vector may move its unique pointers when it grows, but the wrappers themselves stay
        // where they are. Pointers returned by earlier calls therefore remain valid.
        configs.emplace_back(wrapper);
        VisibleAIAssistantConfigs = {wrapper};
        return wrapper;
    }

    // The side panel on its own, shown and prepared as a host does.
    void OpenFrame()
    {
        // The frame has no parent, so the fixture's TearDown frees it.
        frame = new TAIAssistantFrame();
        frame->resize(420, 700);
        frame->show();
        frame->PrepareShow();
    }

    // The side panel filling a window, made and prepared while the window
    // is still hidden, as a dock's is; the caller shows the window.
    void OpenFrameIn(TBaseForm &AHost)
    {
        // The layout belongs to the window and the frame becomes its child. The caller has to
        // delete the frame, or set its parent to null, before the window is destroyed; otherwise
        // the fixture would later delete a frame that went with the window.
        auto *layout = new QVBoxLayout(&AHost);
        layout->setContentsMargins(0, 0, 0, 0);
        frame = new TAIAssistantFrame(&AHost);
        layout->addWidget(frame);
        frame->ApplyTheme();
        frame->PrepareShow();
    }

    // Adds a chat to the core and returns a wrapper with its properties read. A null configuration
    // makes a chat without one. The handle and the wrapper go into separate lists, because
    // TearDown deletes the chat through the facade and the wrapper with delete.
    TCMAIAssistantChatSession *NewSession(const QString &AName, TCMAIAssistantConfig *AConfig)
    {
        void *handle = facade.aiAssistantAddSession(AName, AConfig ? AConfig->FCCHandle : nullptr);
        sessions << handle;
        auto *session = new TCMAIAssistantChatSession();
        session->FCCHandle = handle;
        // The properties are fetched between the start and the end of a read access, here and
        // wherever a session is read again.
        session->beginReadAccess();
        session->fetchProperties();
        session->endAccess();
        wrappers << session;
        return session;
    }

    // Shows a session panel on its own, without the side panel. It overwrites the pointer without
    // freeing the old panel, so a test that shows a second one deletes the first. The session is
    // set before PrepareShow, which prepares the panel for that chat.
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

    // Sends through the panel's own method, without key or button, and does not wait for the
    // answer. Tests about typing or clicking go through QTest instead.
    void Ask(const QString &AText)
    {
        panel->InputMemo()->setPlainText(AText);
        panel->SendRequest();
    }

    // The type of the newest message. An empty chat and the null handle that holds the place of an
    // awaited answer both count as unknown, so callers need no null check of their own.
    TCMAIAssistantChatMessageType LastType()
    {
        const QList<void *> &handles = panel->MessageHandles();
        return handles.isEmpty() || !handles.last() ? AIAssistantChatMessageTypeUnknown
                                                     : facade.aiAssistantMessageObtainType(handles.last());
    }

    // True once the newest message is something other than a question. An error counts as an
    // answer too, so tests that need a real one check LastType as well. After a second question it
    // can still be true because of the first answer, which is why later waits also ask for the
    // number of messages, such as 4.
    bool Answered()
    {
        return !panel->Waiting() && panel->MessageHandles().size() >= 2 && LastType() != AIAssistantChatMessageTypeRequest &&
               LastType() != AIAssistantChatMessageTypeUnknown;
    }

    // Declared before the other members, so it is destroyed after them and outlives the
    // configurations that name its address.
    ChatStandIn server{SessionKey, {QStringLiteral("gpt-4o")}};
    TCMAIAssistantConfig *config = nullptr;
    std::vector<std::unique_ptr<TCMAIAssistantConfig>> configs;
    // Handles of the chats in the core that TearDown deletes. Chats a test makes through the side
    // panel are added by hand, and one that is already deleted has to be taken out.
    QList<void *> sessions;
    QList<TCMAIAssistantChatSession *> wrappers;
    // Either a panel the fixture owns or, for a few lines at a time, the one inside the frame,
    // borrowed so that Ask, LastType and Answered can work on it.
    TAIAssistantChatSessionPanel *panel = nullptr;
    TAIAssistantFrame *frame = nullptr;
    QList<TCMAIAssistantConfig *> savedVisible;
    bool savedEnable = false;
    qint32 savedZoom = 100;
    TAIAssistantEnterKeyAction savedEnterKey = mekaSubmit;
};

TEST(SessionPanelEnterKey, SendsOrBreaksTheLineByModifierAndOption)
{
    // One row gives the result for a set of modifiers under both options. Ctrl alone breaks the
    // line with mekaSubmit and sends with mekaNewLine, while Shift breaks the line under both.
    // Ctrl and Shift together do nothing, so the modifiers are matched as a whole set and not one
    // by one.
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
    // A slow answer keeps the pending state up long enough for the checks between the two waits.
    server.setSlow(true);
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    Ask(QStringLiteral("  how many orders?  "));
    EXPECT_TRUE(panel->InputMemo()->toPlainText().isEmpty()) << "the input empties at once";

    // The waiting state is itself waited for, because sending does not promise it on return.
    ASSERT_TRUE(WaitFor([&] { return panel->Waiting(); }));
    ASSERT_FALSE(panel->MessageHandles().isEmpty());
    EXPECT_EQ(panel->MessageHandles().last(), nullptr) << "the placeholder of the awaited answer";
    EXPECT_TRUE(panel->MessagePanels().last()->Waiting());
    // While an answer is awaited the stop button replaces the send button. Visibility is asked
    // relative to the panel, so it does not depend on the window around it.
    EXPECT_TRUE(panel->CancelButton()->isVisibleTo(panel));
    EXPECT_FALSE(panel->SendButton()->isVisibleTo(panel));

    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    ASSERT_EQ(panel->MessageHandles().size(), 2);
    EXPECT_EQ(facade.aiAssistantMessageObtainType(panel->MessageHandles().at(0)), AIAssistantChatMessageTypeRequest);
    EXPECT_EQ(LastType(), AIAssistantChatMessageTypeResponse);
    // The question was typed with two spaces on either side; the echo holds none, so the text was
    // trimmed before it went out.
    EXPECT_EQ(facade.aiAssistantMessageObtainText(panel->MessageHandles().last()),
              QStringLiteral("You said: how many orders?"));
    ASSERT_EQ(panel->MessagePanels().size(), 2);
    TAIAssistantChatMessagePanel *answer = panel->MessagePanels().last();
    EXPECT_FALSE(answer->Waiting());
    ASSERT_FALSE(answer->ValuePanels().isEmpty());
    EXPECT_TRUE(answer->ValuePanels().first()->NeedShow()) << "the answer on screen is drawn";
    // The answer's panel must be taller than the bottom of its header and the height of its first
    // value together. Were the text laid over the header, the sum would exceed the panel.
    EXPECT_GT(answer->height(), answer->HeaderRect().bottom() + answer->ValuePanels().first()->height())
        << "the answer's text lies below its header";
    EXPECT_TRUE(answer->ValuePanels().first()->isVisibleTo(answer)) << "a value that arrives live shows";

    // What the server received is read after the answer is in, so the request is certain to be
    // among the recorded ones.
    const QList<StandInRequest> requests = server.requests();
    ASSERT_FALSE(requests.isEmpty());
    const StandInRequest &sent = requests.last();
    EXPECT_EQ(sent.header("Authorization"), "Bearer " + SessionKey);
    EXPECT_TRUE(sent.body.contains("\"gpt-4o\""));
    EXPECT_TRUE(sent.body.contains("how many orders?"));
}

// A question that holds a fenced code block shows in the user's bubble as
// it was typed, fences and all, not with its fences read as inline code.
TEST_F(SessionPanelTest, AQuestionWithAFencedBlockShowsAsTyped)
{
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    const QStringList lines = {QStringLiteral("Why is `orders` slow?"), QStringLiteral("```sql"),
                               QStringLiteral("SELECT * FROM orders"), QStringLiteral("```")};
    // Four lines need three line breaks, so none is typed before the first. Shift+Return breaks
    // the line under both Enter options, which keeps the test independent of the stored setting.
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (n > 0)
            QTest::keyClick(panel->InputMemo(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(panel->InputMemo(), lines.at(n));
    }
    QTest::mouseClick(panel->SendButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    ASSERT_GE(panel->MessagePanels().size(), 1);
    TAIAssistantChatMessagePanel *question = panel->MessagePanels().first();
    // One value panel for the whole question: the fenced block is not split off into a part of its
    // own.
    ASSERT_EQ(question->ValuePanels().size(), 1);
    TAIAssistantChatMessageValuePanel *value = question->ValuePanels().first();
    // The text control may appear later than its panel, so the test waits until it is there and is
    // a text edit.
    ASSERT_TRUE(WaitFor([&] { return qobject_cast<QTextEdit *>(value->ValueControl()) != nullptr; }));
    const QString shown = qobject_cast<QTextEdit *>(value->ValueControl())->toPlainText();
    EXPECT_EQ(shown, lines.join(QLatin1Char('\n')));
    // Line breaks are escaped in a JSON body but backticks are not, so the opening fence can be
    // searched for as typed.
    EXPECT_TRUE(server.requests().last().body.contains("```sql")) << server.requests().last().body.constData();
}

// Tries three ways to send: the button, which is disabled, the Enter key, and a direct call of
// SendRequest. The input holds a space, a line break and a tab, so a test for an empty string
// alone would let it through.
TEST_F(SessionPanelTest, BlankInputIsNeverSent)
{
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    panel->InputMemo()->setPlainText(QStringLiteral(" \n\t "));
    EXPECT_FALSE(panel->SendButton()->isEnabled());
    PressKey(panel->InputMemo(), Qt::Key_Return);
    panel->SendRequest();
    // The condition never holds, so the wait runs to its limit. That gives a request sent by
    // mistake time to reach the server before the lists are found empty.
    WaitFor([] { return false; }, 200);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(panel->MessageHandles().isEmpty());
}

TEST_F(SessionPanelTest, AFailedAnswerShowsAnErrorThatRetryReplacesWithTheAnswer)
{
    // Only the next request fails, so the retry further down gets a normal answer from the same
    // server.
    server.failNext();
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    Ask(QStringLiteral("first try"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    ASSERT_EQ(LastType(), AIAssistantChatMessageTypeError);
    // Kept to compare the handle after the retry. By then the message has left the chat, so the
    // handle is not used to read it.
    void *error = panel->MessageHandles().last();
    EXPECT_EQ(facade.aiAssistantMessageObtainText(error), QString::fromLatin1(ChatStandIn::OverloadedMessage));

    TAIAssistantChatMessagePanel *errorPanel = panel->MessagePanels().last();
    ASSERT_TRUE(errorPanel->OnRetry);
    errorPanel->OnRetry(errorPanel);
    // Answered alone is already true for the error still on screen, so the wait also asks for a
    // response as the newest message.
    ASSERT_TRUE(WaitFor([&] { return Answered() && LastType() == AIAssistantChatMessageTypeResponse; }));
    EXPECT_FALSE(panel->MessageHandles().contains(error));
    // Two messages and not three: the answer takes the error's place, and the question is not
    // repeated.
    ASSERT_EQ(panel->MessageHandles().size(), 2);
    EXPECT_EQ(panel->MessagePanels().size(), 2);
}

TEST_F(SessionPanelTest, StopEndsASlowAnswerWithoutAnError)
{
    // Stopping needs an answer that is still on its way. The slow server and the twelve-word
    // question, which the answer echoes, keep it open.
    server.setSlow(true);
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    Ask(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
    ASSERT_TRUE(WaitFor([&] { return panel->Waiting(); }));
    panel->CancelButton()->click();
    // The limit is given explicitly here, so ending a slow exchange may take up to 20000 before
    // the test gives up.
    ASSERT_TRUE(WaitFor([&] { return !panel->Waiting(); }, 20000));
    // The newest message may be the question or a part of the answer, as both are a proper end.
    // Just an error is ruled out.
    EXPECT_NE(LastType(), AIAssistantChatMessageTypeError);
    EXPECT_FALSE(panel->MessageHandles().contains(nullptr)) << "the placeholder is gone";
}

TEST_F(SessionPanelTest, QuestionsGoOverPlainHttpOnlyToThisComputer)
{
    // The address comes from a range reserved for documentation, so no real host stands behind it.
    // The session gets this configuration explicitly, while the member config still names the
    // loopback one.
    TCMAIAssistantConfig *remote = AddConfig(QStringLiteral("cfg-remote"), QStringLiteral("http://192.0.2.10:8080"));
    ShowPanel(NewSession(QStringLiteral("Chat 1"), remote));
    Ask(QStringLiteral("secret schema"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    EXPECT_EQ(LastType(), AIAssistantChatMessageTypeError);
    // The refusal arrives as an error message in the chat, and its text has to name https so that
    // the user learns what is needed.
    EXPECT_TRUE(facade.aiAssistantMessageObtainText(panel->MessageHandles().last()).contains(QStringLiteral("https")));
}

// Walks the input history up past its oldest entry and down again to the unsent text. The history
// holds questions only: with four messages in the chat, two steps up reach the first question and
// skip both answers.
TEST_F(SessionPanelTest, CtrlUpTwiceThenCtrlDownTwiceRestoresTheDraft)
{
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    Ask(QStringLiteral("first question"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    Ask(QStringLiteral("second question"));
    // The count is part of the condition, because right after the second question the first answer
    // may still be the newest message and Answered would hold too soon.
    ASSERT_TRUE(WaitFor([&] { return Answered() && panel->MessageHandles().size() == 4; }));

    TTextHintMemo *input = panel->InputMemo();
    // The draft is in the box when the walk starts. The first step up replaces it on screen, so it
    // must be kept aside to come back at the end.
    input->setPlainText(QStringLiteral("my draft"));
    PressKey(input, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(input->toPlainText(), QStringLiteral("second question"));
    PressKey(input, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(input->toPlainText(), QStringLiteral("first question"));
    PressKey(input, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(input->toPlainText(), QStringLiteral("first question")) << "no earlier request";
    // A single step down reaches the second question, so the extra step up at the oldest entry did
    // not move the position any further.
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
    // The next ShowPanel overwrites the pointer, so the first panel is freed here; the pointer is
    // cleared in between so that TearDown never sees a freed one.
    delete panel;
    panel = nullptr;

    // Without a configuration there is nobody to ask, so neither sample questions nor attachments
    // are offered.
    ShowPanel(NewSession(QStringLiteral("No configuration"), nullptr));
    EXPECT_FALSE(panel->SamplePanel()->isVisibleTo(panel));
    EXPECT_FALSE(panel->AttachButton()->isEnabled());
    delete panel;
    panel = nullptr;

    TCMAIAssistantChatSession *busy = NewSession(QStringLiteral("Busy"), config);
    // The question goes straight to the core, with no panel open. The panel shown below therefore
    // has to take both messages from the stored history.
    facade.aiAssistantSendRequest(busy->FCCHandle, QStringLiteral("hello"), nullptr);
    ASSERT_TRUE(WaitFor([&] {
        QList<void *> history;
        facade.aiAssistantFetchChatHistoryCached(busy->FCCHandle, history);
        return history.size() == 2;
    }));
    // The wait uses its full time, so that events still under way from this exchange are handled
    // before the panel is made.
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

    // The position of the active message among the panels, or -1 when none is active.
    auto activeIndex = [&] { return int(panel->MessagePanels().indexOf(panel->ActiveMessagePanel())); };
    // Requests 0 and 4 and their answers 1 and 5 hold the text; 2 and 3 do not.
    std::vector<int> visited;
    // The last argument is true for a fresh search and false for a step onwards. The fresh one
    // starts at message 0, although the same text also stands further down.
    ASSERT_TRUE(panel->FindText(QStringLiteral("alpha"), true, true));
    visited.push_back(activeIndex());
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(panel->FindText(QStringLiteral("alpha"), true, false));
        visited.push_back(activeIndex());
    }
    // Matches are at 0, 1, 4 and 5. From 5 there is nothing further on, so the step goes back to 4
    // and not round to 0. The text is found in "ALPHA two" as well, so case is ignored.
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 4, 5, 4}));

    // A text that is nowhere and an empty text both answer false.
    EXPECT_FALSE(panel->FindText(QStringLiteral("gamma"), true, true));
    EXPECT_FALSE(panel->FindText(QString(), true, true));
}

TEST_F(SessionPanelTest, ASessionFindsItsConfigurationAgainWhenTheOptionsAreMadeAnew)
{
    TCMAIAssistantChatSession *session = NewSession(QStringLiteral("Chat 1"), config);
    // The session's cached configuration is the core handle itself, so it can be compared directly
    // with the wrapper's handle.
    ASSERT_EQ(session->Config_Cache, config->FCCHandle);
    // Saving the options dialog rebuilds every configuration object.
    facade.optionsRemoveAllAIAssistantConfigs(facade.getOptions());
    // The new configuration carries the same UUID but has its own handle. That UUID is what ties
    // the chat to it again. The old wrapper still names the removed object, so the rest of the
    // test uses the new one.
    TCMAIAssistantConfig *again = AddConfig(QStringLiteral("cfg-panel"), server.base());
    QList<void *> handles;
    facade.aiAssistantObtainSessions(handles);
    // The session's cached values do not change by themselves, so they are read again before the
    // comparison.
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
    // Six exchanges make twelve messages, enough to overflow the panel once it is 320 high. The
    // count of 2 * i makes each round wait for its own answer and not for the one before.
    for (int i = 1; i <= 6; ++i) {
        Ask(QStringLiteral("question number %1 with some words to make the bubble wide").arg(i));
        ASSERT_TRUE(WaitFor([&] { return Answered() && panel->MessageHandles().size() == 2 * i; }));
    }
    panel->resize(600, 320);
    // Gives the layout time to settle, since the scroll bar's maximum is read right after and used
    // as a test value.
    WaitFor([] { return false; }, 100);
    QScrollBar *bar = panel->ScrollBox()->verticalScrollBar();
    // With nothing to scroll, top, middle and bottom would be the same place and the table below
    // would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    struct Case {
        const char *where;
        int value;
        bool bottomButton;
        bool aboveButton;
    };
    // At the bottom neither button shows. At the top only the one that leads down does, and in the
    // middle both do.
    const Case cases[] = {{"bottom", bar->maximum(), false, false},
                          {"top", 0, true, false},
                          {"middle", bar->maximum() / 2, true, true}};
    for (const Case &c : cases) {
        // The buttons are checked without running the event loop, so they have to follow the
        // scroll bar at once.
        bar->setValue(c.value);
        EXPECT_EQ(panel->ScrollToBottomButton()->isVisibleTo(panel), c.bottomButton) << c.where;
        EXPECT_EQ(panel->ScrollToAboveButton()->isVisibleTo(panel), c.aboveButton) << c.where;
        // The size is checked in each position, hidden buttons included, so showing or hiding one
        // must not change it.
        for (QWidget *button : {static_cast<QWidget *>(panel->ScrollToBottomButton()),
                                static_cast<QWidget *>(panel->ScrollToAboveButton())})
            EXPECT_EQ(button->size(), QSize(20, 20)) << c.where;
    }
}

// Wider, narrower, lower and back: the messages take the chat's new width
// at once, the view keeps to the newest message, and nothing lies under the
// input box.
TEST_F(SessionPanelTest, TheMessagesFollowEveryResizeOfTheChatAndStayAtTheBottom)
{
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    for (int i = 1; i <= 4; ++i) {
        Ask(QStringLiteral("question number %1 with some words to make the bubble wide").arg(i));
        ASSERT_TRUE(WaitFor([&] { return Answered() && panel->MessageHandles().size() == 2 * i; }));
    }
    // The last size comes while the chat is hidden, as with the side
    // panel switched off and on.
    const QSize sizes[] = {{900, 700}, {360, 700}, {360, 300}, {600, 700}, {420, 500}};
    for (const QSize &size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        // Comparing addresses singles out the last entry of the array, here 420 by 500. This works
        // because the loop variable is a reference into the array and not a copy.
        const bool hidden = &size == &sizes[std::size(sizes) - 1];
        if (hidden)
            panel->hide();
        panel->resize(size);
        if (hidden)
            panel->show();
        WaitFor([] { return false; }, 150);
        auto *box = panel->ScrollBox();
        EXPECT_EQ(box->width(), panel->width());
        // The lower edge of the scroll box, taken into the panel's coordinates, must be the very
        // row where the input box begins: no gap and no overlap.
        EXPECT_EQ(box->mapTo(panel, QPoint(0, box->height())).y(), panel->InputPanel()->y())
            << "the view ends where the input box starts";
        // Messages are measured against the viewport and not the box, because a visible scroll bar
        // takes part of the box's width.
        for (TAIAssistantChatMessagePanel *message : panel->MessagePanels())
            EXPECT_EQ(message->width(), box->viewport()->width());
        QScrollBar *bar = box->verticalScrollBar();
        EXPECT_EQ(bar->value(), bar->maximum()) << "the newest message stays in view";
    }
}

TEST(AIAssistantFrameNames, NewChatTakesTheFirstFreeNumberIgnoringCase)
{
    // The number is the lowest free one, not one more than the highest. With "CHAT 1" and "Chat 3"
    // taken, 1 is used in another case and 2 is free, so the answer is "Chat 2". With just "Chat
    // 2" taken it is "Chat 1".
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
    // A row holds the value, the step up and the step down. Between two menu values the step goes
    // to the neighbour: 105 gives 110 or 100. Beyond the ends it goes to the nearest end whichever
    // way is asked, so 90 steps down to 100 and 160 steps up to 150.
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
        // The block closes the key before the side panel is made, which reads the same settings.
        // SetUp deleted the key, so it has to be created here.
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey(), true));
        key.writeString(QStringLiteral("LastSession"), QStringLiteral("no-such-session"));
    }
    OpenFrame();
    ASSERT_EQ(frame->SessionList().size(), 2);
    ASSERT_NE(frame->Session(), nullptr);
    // An unknown UUID is no error: the first chat of the list is shown instead of an empty panel.
    EXPECT_EQ(frame->Session(), frame->SessionList().first());

    // The shown session is remembered and comes back in a new side panel.
    frame->SelectSession(frame->SessionList().last());
    // The UUID is copied out before the frame is deleted. The new frame is compared by this text,
    // because the object that wraps the chat may be another one.
    const QString shown = frame->Session()->UUID_Cache;
    delete frame;
    frame = new TAIAssistantFrame();
    frame->PrepareShow();
    ASSERT_NE(frame->Session(), nullptr);
    EXPECT_EQ(frame->Session()->UUID_Cache, shown);
}

// A chat whose last answer offers the other configurations opens with that
// offer under it when the window around the side panel first shows: the
// chat was laid out at the panel's size before, where it needed the scroll
// bar, and at the shown size it needs none.
TEST_F(SessionPanelTest, TheSidePanelOpensOnAChatThatOffersTheOtherConfigurations)
{
    // TearDown does not put this option back, so the test keeps its value and restores it at the
    // end.
    const bool savedCompare = ZelmoraOptions.AIAssistantEnableCompareAI;
    ZelmoraOptions.AIAssistantEnableCompareAI = true;
    TCMAIAssistantConfig *other = AddConfig(QStringLiteral("cfg-other"), server.base());
    // AddConfig made the second configuration the only visible one. An offer needs another besides
    // the chat's own, so both are set here.
    VisibleAIAssistantConfigs = {config, other};
    TCMAIAssistantChatSession *session = NewSession(QStringLiteral("Compared"), config);
    // The question is asked in a panel of its own, which is freed afterwards. The side panel then
    // opens on a chat that already has its answer stored, as it would after a start.
    ShowPanel(session);
    Ask(QStringLiteral("compare me"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    delete panel;
    panel = nullptr;

    // As the workspace window opens its dock: the side panel is made and
    // prepared in its hidden window, which shows afterwards.
    TBaseForm host;
    OpenFrameIn(host);
    // Both messages must be laid out while the window is still hidden, since it is the change from
    // that layout to the shown size that is tested.
    ASSERT_TRUE(WaitFor([&] { return frame->SessionPanel() && frame->SessionPanel()->MessagePanels().size() == 2; }));
    host.resize(420, 430);
    host.show();
    ASSERT_TRUE(WaitFor([&] {
        // The offer is looked up anew in each round of the wait, as the panel may create or
        // replace it while it is laid out.
        auto *offer = frame->SessionPanel()->findChild<TAIAssistantChatComparePanel *>();
        return frame->SessionPanel()->isVisible() && offer && offer->isVisible();
    }));
    auto *offer = frame->SessionPanel()->findChild<TAIAssistantChatComparePanel *>();
    // Two configurations are visible and one is offered: the chat's own is left out.
    ASSERT_EQ(offer->ConfigPanels().size(), 1);
    EXPECT_TRUE(offer->ConfigPanels().first()->isVisible());
    EXPECT_EQ(offer->ConfigPanels().first()->Text, QStringLiteral("Loopback"));
    EXPECT_LE(offer->geometry().bottom(), frame->SessionPanel()->ScrollBox()->height()) << "all in view";
    // The frame is a child of the window on the stack, so it is deleted and its pointer cleared
    // before that window goes.
    delete frame;
    frame = nullptr;
    ZelmoraOptions.AIAssistantEnableCompareAI = savedCompare;
}

// The chat chooser's check mark stands at the chat shown, however it came
// to be shown: a new chat, or one picked in the chooser.
TEST_F(SessionPanelTest, TheChoosersCheckMarkFollowsTheShownChat)
{
    NewSession(QStringLiteral("Chat 1"), config);
    OpenFrame();
    TAIAssistantComboBox *chooser = frame->ChatListComboBox();
    // The chat behind the chooser's current row, so the check compares sessions and not names,
    // which could be equal.
    const auto checked = [&] { return chooser->SessionAt(chooser->CurrentIndex()); };
    ASSERT_NE(frame->Session(), nullptr);
    EXPECT_EQ(checked(), frame->Session()) << "on opening";

    // "Chat 1" exists already, so the two clicks produce the next free names in turn.
    for (const char *made : {"Chat 2", "Chat 3"}) {
        QTest::mouseClick(frame->NewChatButton(), Qt::LeftButton);
        // A new chat is made in the background. The wait asks for the name as well, because the
        // previous chat is still shown at first.
        ASSERT_TRUE(WaitFor([&] { return !frame->Preparing() && frame->Session() &&
                                         frame->Session()->Name_Cache == QLatin1String(made); }));
        // The chat was made by the frame and not by NewSession, so its handle is added here for
        // TearDown to delete.
        sessions << frame->Session()->FCCHandle;
        EXPECT_EQ(checked(), frame->Session()) << made;
    }
    // Home and End pick the first and the last row by keyboard, so the check mark has to follow a
    // choice made in the box too.
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(chooser, key);
        EXPECT_EQ(checked(), frame->Session()) << key;
    }
}

// The line between the manage button and the chat chooser is drawn in the
// theme's button face, not in black.
TEST_F(SessionPanelTest, TheChatBarSeparatorTakesTheThemesButtonFace)
{
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    OpenFrame();
    struct Case {
        TZelmoraTheme theme;
        QColor line;
    };
    // The light theme expects the system's button face colour and the dark one a fixed grey of 64,
    // which leaves black wrong in both.
    for (const Case &c : {Case{themeWindows, ColorToQColor(clBtnFace)}, Case{themeDark, QColor(64, 64, 64)}}) {
        ZelmoraOptions.ZelmoraTheme = c.theme;
        frame->ApplyTheme();
        QWidget *separator = frame->ChatBarSeparator();
        ASSERT_NE(separator, nullptr);
        EXPECT_EQ(separator->width(), 1);
        // The line is one pixel wide, so its centre is mapped into the frame and read from a
        // picture of the whole frame. This tests what is painted, not what a palette says.
        const QPoint middle = separator->mapTo(frame, separator->rect().center());
        EXPECT_EQ(frame->grab().toImage().pixelColor(middle), c.line) << int(c.theme);
    }
    ZelmoraOptions.ZelmoraTheme = savedTheme;
}

// Ctrl with the wheel over an answer's text steps the zoom at every notch,
// also at the first notches after the wheel turns the other way.
TEST_F(SessionPanelTest, CtrlWheelOverTheChatZoomsAtEveryNotch)
{
    NewSession(QStringLiteral("Chat 1"), config);
    OpenFrame();
    // Borrowed from the frame so that Ask and Answered work on it, and given back by setting the
    // pointer to null before the frame is deleted.
    panel = frame->SessionPanel();
    ASSERT_NE(panel, nullptr);
    Ask(QStringLiteral("zoom over me"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    panel = nullptr;
    QCoreApplication::processEvents();
    TAIAssistantChatMessagePanel *answer = frame->SessionPanel()->MessagePanels().last();
    ASSERT_FALSE(answer->ValuePanels().isEmpty());
    // The text control itself is the target. It can scroll on its own, so it would be the first to
    // take the wheel away from the zoom.
    QWidget *text = answer->ValuePanels().first()->ValueControl();
    ASSERT_NE(text, nullptr);
    QWidget *window = frame->window();
    const QPoint at = text->mapTo(window, text->rect().center());
    struct Notch {
        int delta;
        qint32 zoom;
    };
    // Starting at 100 the zoom goes 110, 125, then back 110, 100, and once more 110, 100. The
    // turns after the second and the fourth notch must count at once, with nothing left over from
    // the other direction.
    for (const Notch &notch : {Notch{120, 110}, Notch{120, 125}, Notch{-120, 110}, Notch{-120, 100},
                               Notch{120, 110}, Notch{-120, 100}}) {
        // An angle of 120 is one notch of an ordinary wheel in Qt.
        QWheelEvent wheel(QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), QPoint(0, notch.delta),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        // Sent to the native window and not to a widget, so Qt finds the widget under the pointer
        // itself and passes the event up from there.
        QCoreApplication::sendEvent(window->windowHandle(), &wheel);
        EXPECT_EQ(ZelmoraOptions.AIAssistantChatZoom, notch.zoom) << "after a notch of " << notch.delta;
    }
}

// Ctrl with the wheel over the chat: a step that is not down zooms in,
// whether it goes up, sideways or nowhere, and a step down zooms out.
TEST_F(SessionPanelTest, CtrlWheelWithoutAStepDownZoomsIn)
{
    NewSession(QStringLiteral("Chat 1"), config);
    OpenFrame();
    ASSERT_NE(frame->SessionPanel(), nullptr);
    QCoreApplication::processEvents();
    QWidget *window = frame->window();
    const QPoint at = frame->SessionPanel()->mapTo(window, frame->SessionPanel()->rect().center());
    struct Step {
        QPoint delta;
        qint32 zoom;
    };
    // The zoom carries over from row to row. From 100 a step of nothing gives 110, one to the
    // right 125, one to the left 150; the step down returns to 125, and the step up reaches 150
    // again.
    for (const Step &step : {Step{QPoint(0, 0), 110}, Step{QPoint(120, 0), 125}, Step{QPoint(-120, 0), 150},
                             Step{QPoint(0, -120), 125}, Step{QPoint(0, 120), 150}}) {
        QWheelEvent wheel(QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), step.delta, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window->windowHandle(), &wheel);
        EXPECT_EQ(ZelmoraOptions.AIAssistantChatZoom, step.zoom)
            << "after a step of " << step.delta.x() << "," << step.delta.y();
    }
}

// Ctrl with the wheel zooms the chat only while the pointer is over the chat
// itself: a turn over the frame's bar, which its buttons and the bar leave
// to the frame, does nothing.
TEST_F(SessionPanelTest, CtrlWheelZoomsOnlyOverTheChat)
{
    NewSession(QStringLiteral("Chat 1"), config);
    OpenFrame();
    ASSERT_NE(frame->SessionPanel(), nullptr);
    QCoreApplication::processEvents();
    ZelmoraOptions.AIAssistantChatZoom = 100;
    const QWidget *manage = frame->ManageChatsButton();
    const QWidget *newChat = frame->NewChatButton();
    // Positions are taken in the frame's coordinates, because the events below are given to the
    // frame itself.
    const QPoint manageAt = manage->mapTo(frame, manage->rect().center());
    const QPoint newChatAt = newChat->mapTo(frame, newChat->rect().center());
    // The two places on the bar come first and must leave the zoom at 100; over the chat the same
    // turn gives 110. The middle place is halfway between the two buttons, at the height of the
    // first.
    const struct {
        const char *where;
        QPoint at;
        qint32 zoom;
    } cases[] = {
        {"Manage Chats", manageAt, 100},
        {"the chat bar between its buttons", QPoint((manageAt.x() + newChatAt.x()) / 2, manageAt.y()), 100},
        {"the chat", frame->SessionPanel()->mapTo(frame, frame->SessionPanel()->rect().center()), 110},
    };
    for (const auto &c : cases) {
        // What the bar leaves unhandled reaches the frame; a wheel event sent
        // by hand is not passed on by Qt, so it is given to the frame here.
        QWheelEvent wheel(QPointF(c.at), QPointF(frame->mapToGlobal(c.at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(frame, &wheel);
        EXPECT_EQ(ZelmoraOptions.AIAssistantChatZoom, c.zoom) << "Ctrl+wheel over " << c.where;
    }
}

// In both themes the pictures of Manage Chats and New Chat stand out from
// the bar while they can be pressed, and fade, still seen, while they
// cannot.
TEST_F(SessionPanelTest, TheChatBarPicturesStandOutWhileEnabledAndFadeWhileDisabled)
{
    const TThemeRestore back;
    NewSession(QStringLiteral("Chat 1"), config);
    // A new window and a new frame are made for each theme, so no picture loaded for the light
    // theme is still in use in the dark one.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = dark ? themeDark : themeWindows;
        SetAppDarkMode(dark);
        ZelmoraOptions.AIAssistantEnable = true;
        TBaseForm host;
        host.resize(420, 700);
        OpenFrameIn(host);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        ASSERT_TRUE(WaitFor([&] { return !frame->Preparing(); }));
        QToolButton *buttons[] = {frame->ManageChatsButton(), frame->NewChatButton()};
        // Keeps how strongly each enabled picture stands out, as the measure for its disabled form
        // later in the same round.
        int enabled[2] = {};
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(buttons[i]->isEnabled()) << i;
            ASSERT_FALSE(buttons[i]->icon().isNull()) << i;
            enabled[i] = PictureStandsOut(buttons[i]->grab().toImage());
            // The least values are 60 while enabled and 15 while disabled. Fading is therefore
            // bounded from both sides: fainter than before, but not gone.
            EXPECT_GE(enabled[i], 60) << "enabled picture " << i << " is plainly seen";
        }
        // With the assistant switched off neither can be pressed.
        ZelmoraOptions.AIAssistantEnable = false;
        // The option alone changes nothing on screen; the frame takes it over when the theme is
        // applied.
        frame->ApplyTheme();
        for (int i = 0; i < 2; ++i) {
            ASSERT_FALSE(buttons[i]->isEnabled()) << i;
            const int disabled = PictureStandsOut(buttons[i]->grab().toImage());
            EXPECT_LT(disabled, enabled[i]) << "disabled picture " << i << " is fainter";
            EXPECT_GE(disabled, 15) << "disabled picture " << i << " is still seen";
        }
        // The window of this round is destroyed at the end of the loop body, so the frame is
        // deleted before it and the pointer cleared for the next round.
        delete frame;
        frame = nullptr;
    }
}

// When a click on Expand or Collapse makes the panel move away from the
// pointer, the button no longer shows the pointer over it; where the
// button stays under the pointer, it keeps showing it.
TEST_F(SessionPanelTest, TheExpandButtonDropsItsHoverWhenAClickMovesItFromThePointer)
{
    struct Case {
        int from;
        int to;
        bool stillUnder;
    };
    // Shrinking from 700 to 420 and growing from 420 to 700 both move the button away from the
    // pointer. The third case keeps the width, and shows that the hover is not simply dropped
    // after a click.
    for (const Case &c : {Case{700, 420, false}, Case{420, 700, false}, Case{700, 700, true}}) {
        SCOPED_TRACE(c.from);
        TBaseForm host;
        host.resize(900, 700);
        frame = new TAIAssistantFrame(&host);
        frame->setGeometry(0, 0, c.from, 700);
        frame->ApplyTheme();
        frame->PrepareShow();
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        QToolButton *button = frame->ExpandCollapseButton();
        // The host gives the click its meaning: here the panel's new width.
        QObject::connect(button, &QToolButton::clicked, frame, [&] { frame->resize(c.to, 700); });
        const QPoint centre = button->rect().center();
        QTest::mouseMove(button, centre);
        // The hover has to be there before the click; otherwise its absence afterwards would show
        // nothing.
        ASSERT_TRUE(WaitFor([&] { return button->underMouse(); }));
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, centre);
        QCoreApplication::processEvents();
        ASSERT_TRUE(WaitFor([&] { return button->underMouse() == c.stillUnder; }))
            << "the pointer over the button: " << button->underMouse();
        // The hover box: the button's edge in another colour than the bar
        // beside it.
        const QImage bar = frame->grab().toImage();
        // Two pixels inside the button's left edge and three pixels outside it, both at half its
        // height. The colours differ only while the hover box is painted.
        const QPoint inside = button->mapTo(frame, QPoint(2, button->height() / 2));
        const QPoint beside = button->mapTo(frame, QPoint(-3, button->height() / 2));
        EXPECT_EQ(bar.pixelColor(inside) != bar.pixelColor(beside), c.stillUnder);
        delete frame;
        frame = nullptr;
    }
}

TEST_F(SessionPanelTest, DeletingTheLastSessionLeavesTheWelcome)
{
    NewSession(QStringLiteral("Only"), config);
    OpenFrame();
    ASSERT_NE(frame->SessionPanel(), nullptr);
    // With a chat open the welcome is hidden, so its appearance further down is the effect of the
    // deletion.
    EXPECT_FALSE(frame->EmptyPanel()->isVisibleTo(frame));

    // Deleting runs in the background, hence the wait on Preparing before the result is read.
    frame->DeleteSessions({frame->Session()});
    ASSERT_TRUE(WaitFor([&] { return !frame->Preparing(); }));
    // The chat is gone from the core already, so its handle must not be deleted a second time in
    // TearDown.
    sessions.clear();
    EXPECT_TRUE(frame->SessionList().isEmpty());
    EXPECT_EQ(frame->SessionPanel(), nullptr);
    EXPECT_TRUE(frame->EmptyPanel()->isVisibleTo(frame));
    EXPECT_TRUE(frame->EmptyLabel()->text().startsWith(QStringLiteral("Welcome to AI Assistant!")));
    // A new chat has to stay possible, as it is the way out of the empty state.
    EXPECT_TRUE(frame->NewChatButton()->isEnabled());
}

TEST_F(SessionPanelTest, NewChatForkAndZoomOfTheSidePanel)
{
    OpenFrame();
    // There is no chat yet, so the new one gets the first free name.
    frame->NewChat();
    ASSERT_TRUE(WaitFor([&] { return !frame->Preparing() && frame->SessionPanel(); }));
    EXPECT_EQ(frame->Session()->Name_Cache, QStringLiteral("Chat 1"));
    sessions << frame->Session()->FCCHandle;

    panel = frame->SessionPanel();
    Ask(QStringLiteral("fork me"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    panel = nullptr;
    // The fork is told which message to go up to. Here that is the answer, so the copy holds the
    // question and the answer.
    void *answer = frame->SessionPanel()->MessageHandles().last();
    frame->ForkSession(frame->Session(), answer);
    ASSERT_TRUE(WaitFor([&] { return !frame->Preparing() && frame->SessionList().size() == 2; }));
    sessions << frame->Session()->FCCHandle;
    // The side panel switches to the fork, which does not stand first in the list.
    EXPECT_NE(frame->Session(), frame->SessionList().first());
    EXPECT_EQ(frame->SessionPanel()->MessageHandles().size(), 2);

    // 105 lies between two steps, so zooming in reaches 110 and zooming out, from 105 again,
    // reaches 100. The value is set back in between, as the first step has changed it.
    ZelmoraOptions.AIAssistantChatZoom = 105;
    frame->ZoomIn();
    EXPECT_EQ(ZelmoraOptions.AIAssistantChatZoom, 110);
    ZelmoraOptions.AIAssistantChatZoom = 105;
    frame->ZoomOut();
    EXPECT_EQ(ZelmoraOptions.AIAssistantChatZoom, 100);
    SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey()));
    // The last step is stored at once. The fallback of 0 makes a missing value fail the comparison
    // instead of stopping the test.
    EXPECT_EQ(key.readDWord(QStringLiteral("AIAssistantChatZoom")).value_or(0), 100u);
}

TEST_F(SessionPanelTest, TheForkHintFollowsTheHoveredForkButtonUntilTheFirstFork)
{
    OpenFrame();
    ASSERT_NE(frame->ForkHint(), nullptr) << "never dismissed, so it is made";
    frame->NewChat();
    ASSERT_TRUE(WaitFor([&] { return !frame->Preparing() && frame->SessionPanel(); }));
    sessions << frame->Session()->FCCHandle;
    panel = frame->SessionPanel();
    Ask(QStringLiteral("fork me"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    panel = nullptr;

    TAIAssistantChatMessagePanel *request = frame->SessionPanel()->MessagePanels().at(0);
    TAIAssistantChatMessagePanel *answer = frame->SessionPanel()->MessagePanels().at(1);
    // A guarded pointer turns null when its object is deleted. The frame gives up its own pointer
    // on the click, so this one is what shows that the hint is really freed.
    QPointer<THintPopover> hint = frame->ForkHint();
    // The target stays null for a question. An answer makes its fork button the target and puts
    // the hint to the left.
    request->SetHovered(true);
    EXPECT_EQ(hint->HintInfo()->Target, nullptr) << "a request has no fork button";
    answer->SetHovered(true);
    ASSERT_NE(answer->ForkButton(), nullptr);
    EXPECT_EQ(hint->HintInfo()->Target, answer->ForkButton());
    EXPECT_EQ(hint->HintInfo()->Position, popoLeft);
    answer->SetHovered(false);
    EXPECT_EQ(hint->HintInfo()->Target, nullptr) << "the hint leaves with the button";
    EXPECT_FALSE(hint->isVisible());

    // The button belongs to the hovered state, so the answer is hovered again before it is
    // clicked.
    answer->SetHovered(true);
    qobject_cast<QToolButton *>(answer->ForkButton())->click();
    // The frame lets go of the hint during the click itself, while the fork is still being made.
    // The object is checked only after the wait, when pending events have run.
    EXPECT_EQ(frame->ForkHint(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return !frame->Preparing() && frame->SessionList().size() == 2; }));
    sessions << frame->Session()->FCCHandle;
    EXPECT_TRUE(hint.isNull()) << "closed and freed";
    SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey()));
    EXPECT_EQ(key.readDWord(QStringLiteral("AlreadyShowForkHint")).value_or(0), 1u);

    // The second frame reads the stored mark when it is made. OpenFrame sets the pointer anew, so
    // the old value is not seen in between.
    delete frame;
    OpenFrame();
    EXPECT_EQ(frame->ForkHint(), nullptr) << "learnt once, never shown again";
}

TEST_F(SessionPanelTest, TheExpandButtonSaysExpandWhileNarrowAndCollapseOnceWide)
{
    frame = new TAIAssistantFrame();
    frame->show();
    frame->PrepareShow();
    struct Case {
        int width;
        QString hint;
    };
    // The limit is 600: 599 still says Expand and 600 says Collapse. The last case goes from 900
    // back to 300, so the caption has to change in both directions.
    for (const Case &c : {Case{420, QStringLiteral("Expand")}, Case{599, QStringLiteral("Expand")},
                          Case{600, QStringLiteral("Collapse")}, Case{900, QStringLiteral("Collapse")},
                          Case{300, QStringLiteral("Expand")}}) {
        frame->resize(c.width, 700);
        // The caption follows the layout, so pending events are handled before it is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->ExpandCollapseButton()->toolTip(), c.hint) << c.width;
    }
}

// Inside a window, the frame's bar buttons show pictures, not stand-in
// letters, and so does the empty panel; expand and collapse differ.
TEST_F(SessionPanelTest, TheBarButtonsAndTheEmptyPanelShowTheirPictures)
{
    TBaseForm host;
    host.resize(900, 700);
    // The frame stands in a window because the pictures come from there; a frame without one falls
    // back to text on its buttons.
    frame = new TAIAssistantFrame(&host);
    frame->resize(420, 700);
    host.show();
    frame->ApplyTheme();
    frame->PrepareShow();
    ASSERT_TRUE(WaitFor([&] { return !frame->Preparing(); }));
    QCoreApplication::processEvents();
    for (QToolButton *button : {frame->NewChatButton(), frame->ChatListPanel()->NewChatButton()}) {
        EXPECT_FALSE(button->icon().isNull()) << button->toolTip().toStdString();
        EXPECT_TRUE(button->text().isEmpty()) << button->text().toStdString();
    }
    // The find bar has no accessor of its own, so its buttons are reached through the parent of
    // its edit.
    const QList<QToolButton *> findButtons = frame->FindEdit()->parentWidget()->findChildren<QToolButton *>();
    EXPECT_EQ(findButtons.size(), 3) << "previous, next and close";
    for (QToolButton *button : findButtons) {
        EXPECT_FALSE(button->icon().isNull()) << button->toolTip().toStdString();
        EXPECT_TRUE(button->text().isEmpty()) << button->toolTip().toStdString();
    }
    // Index 0 holds the picture while narrow and 1 the one while wide. Both are rendered at 16 by
    // 16, so a difference is one of content.
    QImage pictures[2];
    for (int wide : {0, 1}) {
        frame->resize(wide ? 700 : 420, 700);
        QCoreApplication::processEvents();
        QToolButton *button = frame->ExpandCollapseButton();
        EXPECT_FALSE(button->icon().isNull()) << wide;
        EXPECT_TRUE(button->text().isEmpty()) << button->text().toStdString();
        pictures[wide] = button->icon().pixmap(16, 16).toImage();
    }
    EXPECT_NE(pictures[0], pictures[1]) << "expand and collapse look different";
    // One shown label with a picture is enough. The test uses isHidden, which reports a label
    // hidden on purpose.
    bool emptyPicture = false;
    for (QLabel *label : frame->EmptyPanel()->findChildren<QLabel *>())
        emptyPicture = emptyPicture || (!label->isHidden() && !label->pixmap().isNull());
    EXPECT_TRUE(emptyPicture) << "the welcome text has its picture above it";
    // The window on the stack is destroyed before TearDown runs. Without a parent the frame
    // survives it, and the fixture can delete it once.
    frame->setParent(nullptr);
}

// Inside a window the input box's attach button and, while an answer is
// awaited, its stop button show pictures, not stand-in characters.
TEST_F(SessionPanelTest, TheAttachAndStopButtonsShowTheirPictures)
{
    // The stop button exists on screen only while an answer is awaited, so the answer has to take
    // its time.
    server.setSlow(true);
    TBaseForm host;
    host.resize(700, 760);
    panel = new TAIAssistantChatSessionPanel(&host);
    panel->Session = NewSession(QStringLiteral("Chat 1"), config);
    panel->resize(600, 700);
    panel->ApplyTheme();
    host.show();
    panel->PrepareShow();
    QCoreApplication::processEvents();
    // A button passes when it has an icon and no text, since text would mean that the picture was
    // not found.
    const auto showsPicture = [](QToolButton *AButton) {
        EXPECT_FALSE(AButton->icon().isNull()) << AButton->toolTip().toStdString();
        EXPECT_TRUE(AButton->text().isEmpty()) << AButton->text().toStdString();
    };
    ASSERT_TRUE(panel->AttachButton()->isVisible());
    showsPicture(panel->AttachButton());

    // Real key events are used so that the send button becomes enabled in the way it does for a
    // user.
    QTest::keyClicks(panel->InputMemo(), QStringLiteral("how many orders?"));
    ASSERT_TRUE(panel->SendButton()->isEnabled());
    QTest::mouseClick(panel->SendButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return panel->Waiting(); }));
    ASSERT_TRUE(panel->CancelButton()->isVisible());
    showsPicture(panel->CancelButton());
    QTest::mouseClick(panel->CancelButton(), Qt::LeftButton);
    // The exchange is brought to its end before the panel is taken apart.
    ASSERT_TRUE(WaitFor([&] { return !panel->Waiting(); }, 20000));
    // Taken out of the window, which is destroyed first, so that the fixture remains the one to
    // delete the panel.
    panel->setParent(nullptr);
}

// Every provider has its small and its large picture.
TEST(AIAssistantProviderPictures, EveryProviderHasBothPictures)
{
    // The range starts at the unknown provider and runs one past AIAssistantProviderLMStudio, so
    // these values need a name that leads to a picture as well.
    for (qint32 provider = AIAssistantProviderUnknown; provider <= AIAssistantProviderLMStudio + 1; ++provider)
        for (const QString &name : {ObtainAIProviderIconName(provider), ObtainAIProviderLargeIconName(provider)})
            EXPECT_TRUE(FindResourceInModules(name, 1.0).has_value()) << name.toStdString();
}

TEST_F(SessionPanelTest, AttachTabsShowsOnlyWhileAWindowCanBeAttached)
{
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    TBaseForm window;
    QList<TBaseForm *> open;
    // The callback captures the list by reference, so changing the list below changes what the
    // panel is told the next time it asks.
    panel->ObtainAttachableForms = [&] { return open; };
    QAction *attachTabs = nullptr;
    QAction *separator = nullptr;
    const QList<QAction *> items = panel->AttachMenu()->actions();
    // The entry is found by its caption, and the separator is taken to be the entry right before
    // it, which is checked a few lines on.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i)->text() == QStringLiteral("Attach Tabs...")) {
            attachTabs = items.at(i);
            separator = items.at(i - 1);
        }
    ASSERT_NE(attachTabs, nullptr);
    ASSERT_TRUE(separator->isSeparator());
    // Goes from none to one and back, so the entry must also disappear again after it was shown.
    for (bool any : {false, true, false}) {
        open = any ? QList<TBaseForm *>{&window} : QList<TBaseForm *>{};
        // Emitting the signal makes the menu update its entries without opening it, which would
        // otherwise block the test.
        emit panel->AttachMenu()->aboutToShow();
        EXPECT_EQ(attachTabs->isVisible(), any);
        EXPECT_EQ(separator->isVisible(), any);
    }
}

TEST_F(SessionPanelTest, AThemeChangeRecoloursTheMessagesAlreadyShown)
{
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    ZelmoraOptions.ZelmoraTheme = themeWindows;
    ShowPanel(NewSession(QStringLiteral("Chat 1"), config));
    Ask(QStringLiteral("colours"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    // Asks for the colour behind the newest answer's text. If there is no value or no control yet
    // it returns an invalid colour, so the comparison fails instead of reading through null.
    auto answerBase = [&] {
        TAIAssistantChatMessageValuePanel *value = panel->MessagePanels().last()->ValuePanels().value(0);
        return value && value->ValueControl() ? value->ValueControl()->palette().color(QPalette::Base) : QColor();
    };
    auto background = [&](QWidget *AWidget) { return AWidget->palette().color(AWidget->backgroundRole()); };
    EXPECT_EQ(answerBase(), QColor(Qt::white));
    ZelmoraOptions.ZelmoraTheme = themeDark;
    // The answer is already on screen and is not made again, so the change has to reach existing
    // controls.
    panel->ApplyTheme();
    EXPECT_EQ(answerBase(), QColor(40, 40, 40));
    for (TAIAssistantChatMessagePanel *message : panel->MessagePanels())
        EXPECT_EQ(background(message), QColor(40, 40, 40)) << "behind the bubbles too";
    ZelmoraOptions.ZelmoraTheme = savedTheme;
}

// The welcome text wraps at four fifths of the empty panel, and it is as
// tall as its lines: none is cut off, and it stands right below its picture.
TEST_F(SessionPanelTest, TheWelcomeTextGetsTheHeightOfItsWrappedLines)
{
    frame = new TAIAssistantFrame();
    frame->resize(360, 700);
    frame->show();
    frame->PrepareShow();
    // The width first falls and then grows, so a height kept from a narrower layout would leave a
    // gap, and one from a wider layout would cut lines.
    for (int width : {360, 300, 600}) {
        frame->resize(width, 700);
        QCoreApplication::processEvents();
        QLabel *label = frame->EmptyLabel();
        ASSERT_TRUE(label->isVisibleTo(frame));
        // The product is rounded down: a panel 360 wide gives 288, and one 301 wide gives 240 and
        // not 241.
        EXPECT_EQ(label->width(), int(std::floor(frame->EmptyPanel()->width() * 0.8)))
            << "four fifths of the panel at " << width;
        // The text must need more than one line at this width, or the height check that follows
        // would pass for a label that ignores wrapping.
        EXPECT_GT(label->heightForWidth(label->width()), label->fontMetrics().height()) << "wraps at " << width;
        EXPECT_EQ(label->height(), label->heightForWidth(label->width()))
            << "no line cut off, and no gap above the text at " << width;
    }
}

// Laid out by the window around it, as the side panel is, the welcome text
// spans four fifths of the empty panel from its first showing.
TEST_F(SessionPanelTest, InAWindowTheWelcomeTextSpansFourFifthsFromTheStart)
{
    TBaseForm host;
    OpenFrameIn(host);
    // The size is set after the panel was prepared in the hidden window, so the label cannot keep
    // a width computed earlier.
    host.resize(420, 700);
    host.show();
    QCoreApplication::processEvents();
    QLabel *label = frame->EmptyLabel();
    ASSERT_TRUE(label->isVisibleTo(frame));
    EXPECT_EQ(label->width(), int(std::floor(frame->EmptyPanel()->width() * 0.8)));
    EXPECT_EQ(label->height(), label->heightForWidth(label->width())) << "no gap above the text";
    // The window is local to the test, so the frame leaves it before it is destroyed and stays
    // with the fixture.
    frame->setParent(nullptr);
}

// The empty panel stands its picture, text and button 8 pixels apart, the
// group a little above the middle: the welcome, and the hint to turn the
// assistant on with its Options button.
TEST_F(SessionPanelTest, TheEmptyPanelStandsItsPartsEightPixelsApart)
{
    for (bool enabled : {true, false}) {
        ZelmoraOptions.AIAssistantEnable = enabled;
        TBaseForm host;
        OpenFrameIn(host);
        host.resize(420, 700);
        host.show();
        QCoreApplication::processEvents();
        QWidget *empty = frame->EmptyPanel();
        QLabel *text = frame->EmptyLabel();
        QLabel *picture = nullptr;
        // The panel's picture has no accessor, so it is found as the label that is not the text.
        for (QLabel *label : empty->findChildren<QLabel *>())
            if (label != text)
                picture = label;
        auto *button = empty->findChild<QToolButton *>();
        ASSERT_TRUE(picture && button);
        ASSERT_TRUE(text->isVisibleTo(frame) && picture->isVisibleTo(frame)) << enabled;
        ASSERT_FALSE(picture->pixmap().isNull()) << enabled;
        // The button is offered only while the assistant is off, since it leads to the options
        // that turn it on.
        EXPECT_EQ(button->isVisibleTo(frame), !enabled);
        EXPECT_EQ(picture->height(), qRound(picture->pixmap().deviceIndependentSize().height()))
            << "the picture is as tall as what it shows";
        // The bottom of a Qt rectangle is its last row, y + height - 1. Taking off one more gives
        // the empty rows in between: a picture at 100 that is 48 high ends at 147, and text at 156
        // leaves 8.
        EXPECT_EQ(text->y() - picture->geometry().bottom() - 1, 8) << enabled;
        EXPECT_EQ(button->y() - text->geometry().bottom() - 1, 8) << enabled;
        // Four tenths of the free height lie above the group, and the 16 stands for its two gaps.
        // With a panel 600 high and parts of 48, 60 and 24, 452 is free and the picture starts at
        // 180. The button's height counts even while it is hidden.
        EXPECT_EQ(picture->y(),
                  int(std::floor(0.4 * (empty->height() - picture->height() - text->height() - button->height() - 16))))
            << enabled;
        EXPECT_EQ(text->x(), (empty->width() - text->width()) / 2) << enabled;
        delete frame;
        frame = nullptr;
    }
}

// Three dialogs in turn: one is cancelled and must store nothing, one is accepted with a changed
// choice, and one reads that choice back.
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
        // The options are unchecked and nothing is selected to attach, so there is nothing the
        // button could do.
        EXPECT_FALSE(dialog.AttachButton()->isEnabled()) << "nothing checked yet";
        dialog.reject();
    }
    SettingsKey key;
    // When the key cannot be opened it was never created, which also means that nothing was
    // written. Only an existing key needs a closer look.
    if (key.openReadOnly(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey()))
        EXPECT_FALSE(key.valueExists(QStringLiteral("IncludeFieldTypes")));

    TAIAssistantAttachSchemaDialog dialog;
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
        box->setChecked(box->text() != QStringLiteral("Include foreign keys"));
    // Nothing is selected in this dialog, so its button is enabled by hand. The click is what
    // stores the options.
    dialog.AttachButton()->setEnabled(true);
    dialog.AttachButton()->click();
    TAIAssistantAttachSchemaDialog again;
    // Two options stayed checked and one was cleared, so a dialog that fell back to its defaults
    // would be noticed by the foreign keys.
    EXPECT_TRUE(again.IncludeFieldTypes());
    EXPECT_FALSE(again.IncludeForeignKeys());
    EXPECT_TRUE(again.IncludePrimaryKeys());
}

TEST(AIAssistantChatListMarks, EveryMatchIsMarkedIgnoringCase)
{
    struct Case {
        const char *text;
        const char *search;
        // Each pair is the start and the length of a match.
        QList<QPair<int, int>> ranges;
    };
    // In "Chat about chat" the second match starts at 11. In "aaa" the search goes on after the
    // first match, at 2, where one letter is left, so matches do not overlap. "Straße" does not
    // match "STRASSE": case is ignored letter by letter, and one letter is not taken for two.
    const Case cases[] = {{"Chat about chat", "CHAT", {{0, 4}, {11, 4}}},
                          {"Orders by month", "week", {}},
                          {"anything", "", {}},
                          {"aaa", "aa", {{0, 2}}},
                          {"Straße", "STRASSE", {}}};
    for (const Case &c : cases)
        EXPECT_EQ(TAIAssistantChatListPanel::MatchRanges(QString::fromUtf8(c.text), QString::fromUtf8(c.search)),
                  c.ranges)
            << c.text << " / " << c.search;
}

TEST(AIAssistantChatListDelete, TheConfirmationNamesOneSessionOrCountsSeveral)
{
    // A single chat is named in quotes, whereas several are only counted, so the three names do
    // not appear in the question.
    EXPECT_EQ(TAIAssistantChatListPanel::DeleteConfirmText({QStringLiteral("Sales")}),
              QStringLiteral("Are you sure you want to delete \"Sales\"?"));
    EXPECT_EQ(TAIAssistantChatListPanel::DeleteConfirmText(
                  {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}),
              QStringLiteral("Are you sure you want to delete the 3 selected items?"));
}

// Adds the list of chats to the fixture. Its list pointer belongs to the frame made last, so it is
// valid only until that frame is deleted, and ShowFrame sets it again. The helpers read rows
// through the list's own methods, so the tests do not depend on how a row stores its data.
class ChatListTest : public SessionPanelTest {
protected:
    // With AHost, the frame stands inside that window, which gives it the
    // program's pictures; the test takes the frame out before the window goes.
    void ShowFrame(const QStringList &ANames, TBaseForm *AHost = nullptr)
    {
        // The names are added to the chats already stored, so an empty list of names opens the
        // frame on whatever is there.
        for (const QString &name : ANames)
            NewSession(name, config);
        frame = new TAIAssistantFrame(AHost);
        frame->resize(420, 700);
        // The window is shown before the frame is themed and prepared, so the frame finds a
        // visible window around it.
        if (AHost) {
            AHost->resize(600, 760);
            AHost->show();
        }
        frame->ApplyTheme();
        frame->show();
        frame->PrepareShow();
        list = frame->ChatListPanel();
    }

    // A frame of two chats inside AHost, which gives it the program's
    // pictures. The answer gives the theme back and takes the frame out of
    // AHost before the window goes (the fixture frees the frame), also
    // after a failed assertion.
    std::unique_ptr<void, std::function<void(void *)>> ShowFrameInHost(TBaseForm &AHost)
    {
        const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
        // The unique pointer is used only for its deleter, which runs when the caller's variable
        // goes out of scope. The window's address serves as a non-null value, without which the
        // deleter would not run, and the window is not freed by it. The caller must keep the
        // result in a variable declared after the window, so that it is destroyed before the
        // window.
        std::unique_ptr<void, std::function<void(void *)>> release(&AHost, [this, savedTheme](void *) {
            ZelmoraOptions.ZelmoraTheme = savedTheme;
            // A test may have deleted the frame and cleared the pointer, and then there is nothing
            // to take out.
            if (frame)
                frame->setParent(nullptr);
        });
        ShowFrame({QStringLiteral("Orders"), QStringLiteral("Budget")}, &AHost);
        return release;
    }

    // A frame showing one chat, AHeight high, whose question has been
    // answered.
    TAIAssistantChatSessionPanel *ShowChatAnswering(const QString &AQuestion, int AHeight = 700)
    {
        ShowFrame({QStringLiteral("Chat 1")});
        frame->resize(420, AHeight);
        TAIAssistantChatSessionPanel *shown = frame->SessionPanel();
        if (!shown) {
            // The function returns a value, and a fatal assertion works only in one that returns
            // void. So it records a failure and returns null, and callers check HasFailure before
            // they use the result.
            ADD_FAILURE() << "no chat shown";
            return nullptr;
        }
        shown->InputMemo()->setPlainText(AQuestion);
        QTest::keyClick(shown->InputMemo(), Qt::Key_Return);
        EXPECT_TRUE(WaitFor([&] {
            // The null check on the newest handle tells a real answer from the placeholder, which
            // also makes the count two.
            return !shown->Waiting() && shown->MessageHandles().size() == 2 && shown->MessageHandles().last();
        }));
        return shown;
    }

    QStringList Names(bool AVisibleOnly = false) const
    {
        QStringList names;
        // Filtered rows are hidden and not removed, so the plain call still lists them. The flag
        // leaves them out.
        for (int i = 0; i < list->ChatList()->count(); ++i)
            if (!AVisibleOnly || !list->ChatList()->item(i)->isHidden())
                names << list->RowSession(list->ChatList()->item(i))->Name_Cache;
        return names;
    }

    void Search(const QString &AText)
    {
        list->SearchEdit()->setText(AText);
        // Runs the step of the typing timer directly, so a test does not wait out the delay. The
        // results may still arrive later and are waited for by the caller.
        list->SearchTimerStep();
    }

    // What the search list shows: headers by their text, sessions by name,
    // hits as "hit".
    QStringList SearchRows() const
    {
        QStringList rows;
        for (int i = 0; i < list->SearchList()->count(); ++i) {
            QListWidgetItem *item = list->SearchList()->item(i);
            // The rows of the three kinds share one list, so each is read according to its kind. A
            // hit has no text that would be the same from run to run.
            switch (TAIAssistantChatListPanel::RowKind(item)) {
            case TAIAssistantChatListPanel::rkHeader: rows << item->text(); break;
            case TAIAssistantChatListPanel::rkSession: rows << list->RowSession(item)->Name_Cache; break;
            case TAIAssistantChatListPanel::rkHit: rows << QStringLiteral("hit"); break;
            }
        }
        return rows;
    }

    static void AcceptNextDialog()
    {
        // Has to be called before the code that opens the dialog, because that code does not
        // return until the dialog closes. The timer fires inside the dialog's own event loop and
        // accepts it. If no dialog is open by then, nothing happens.
        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
    }

    // Runs AStep once in the light and once in the dark theme; its shoot
    // saves a picture of the whole display into AShots, named with the
    // theme. The theme of the options comes back afterwards.
    void WalkInBothThemes(const QString &AShots,
                          const std::function<void(const std::function<void(const QString &)> &)> &AStep)
    {
        const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
        // The theme is applied before each round, so the step itself only has to bring the frame
        // back to where it started.
        for (const TZelmoraTheme theme : {themeWindows, themeDark}) {
            ZelmoraOptions.ZelmoraTheme = theme;
            frame->ApplyTheme();
            const QString suffix = theme == themeDark ? QStringLiteral("-dark") : QStringLiteral("-light");
            AStep([&](const QString &AName) {
                // The wait runs its full time, so the window is painted on the display before the
                // picture is taken.
                WaitFor([] { return false; }, 400);
                QScreen *screen = QGuiApplication::primaryScreen();
                // Inside a lambda a fatal assertion leaves only the lambda, so the walk goes on
                // without this picture.
                ASSERT_NE(screen, nullptr);
                EXPECT_TRUE(
                    screen->grabWindow(0).save(QDir(AShots).filePath(AName + suffix + QStringLiteral(".png"))));
            });
        }
        ZelmoraOptions.ZelmoraTheme = savedTheme;
        // The frame is still on screen and has to be painted in the restored theme too.
        frame->ApplyTheme();
    }

    // The selected find match: (its message, how many matches of AWord
    // stand before it in its text); (-1, -1) while none is selected.
    static QPair<int, int> FindSelection(TAIAssistantChatSessionPanel *APanel, const QString &AWord)
    {
        // Takes the first text edit that has a selection, in message order. In "step and step" a
        // selection at 9 has "step and " before it, which holds the word once, so the result for
        // the first message is (0, 1). The word is counted with its case.
        for (TAIAssistantChatMessagePanel *message : APanel->MessagePanels())
            for (TAIAssistantChatMessageValuePanel *value : message->ValuePanels())
                if (auto *edit = qobject_cast<QTextEdit *>(value->ValueControl());
                    edit && edit->textCursor().hasSelection())
                    return {int(APanel->MessagePanels().indexOf(message)),
                            int(edit->toPlainText().left(edit->textCursor().selectionStart()).count(AWord))};
        return {-1, -1};
    }

    TAIAssistantChatListPanel *list = nullptr;
};

// The bar's first button opens the list of chats, or the search still
// kept; with no chat stored it is disabled.
TEST_F(ChatListTest, ManageChatsOpensTheListOrTheKeptSearch)
{
    ShowFrame({QStringLiteral("Orders"), QStringLiteral("Budget")});
    QToolButton *manage = frame->ManageChatsButton();
    ASSERT_NE(manage, nullptr);
    struct Case {
        QString kept;
        TAIAssistantFrameMode mode;
        QString hint;
    };
    // The same button leads to two places, depending on the text in the search box: empty text
    // opens the list, and "ord" opens the search. The hint is empty in the second case.
    for (const Case &c : {Case{QString(), afmChatList, QStringLiteral("Manage Chats")},
                          Case{QStringLiteral("ord"), afmChatSearch, QString()}}) {
        // Brings the frame back to the chat at the start of each round, since the click below
        // leaves it in a list.
        frame->JumpToSession(frame->Session()->FCCHandle);
        ASSERT_EQ(frame->Mode(), afmChat);
        // A search kept from a message opened out of it; the bar follows at its next layout.
        list->SearchEdit()->setText(c.kept);
        // One pixel more is enough to make the bar lay itself out again.
        frame->resize(frame->width() + 1, frame->height());
        QCoreApplication::processEvents();
        ASSERT_TRUE(manage->isVisible()) << c.kept.toStdString();
        EXPECT_TRUE(manage->isEnabled());
        EXPECT_EQ(manage->toolTip(), c.hint);
        QTest::mouseClick(manage, Qt::LeftButton);
        EXPECT_EQ(frame->Mode(), c.mode) << c.kept.toStdString();
        EXPECT_TRUE(list->isVisibleTo(frame));
    }
    delete frame;
    frame = nullptr;
    // The chats are deleted through the core while no frame is open, and the list of handles is
    // emptied so TearDown does not delete them again.
    for (void *session : sessions)
        facade.aiAssistantDeleteSession(session);
    sessions.clear();
    ShowFrame({});
    EXPECT_FALSE(frame->ManageChatsButton()->isEnabled()) << "no chat to manage";
}

// A search kept from a hit that was opened filters no list once the search
// box is emptied: New Chat, then Manage Chats, lists every chat.
TEST_F(ChatListTest, AKeptSearchClearedByNewChatLeavesTheListWhole)
{
    ShowFrame({QStringLiteral("Orders"), QStringLiteral("Budget"), QStringLiteral("Plans")});
    frame->JumpToSession(frame->Session()->FCCHandle);
    ASSERT_EQ(frame->Mode(), afmChat);
    list->SearchEdit()->setText(QStringLiteral("ord"));
    QCoreApplication::processEvents();
    QToolButton *newChat = frame->NewChatButton();
    ASSERT_TRUE(newChat->isVisible() && newChat->isEnabled());
    QTest::mouseClick(newChat, Qt::LeftButton);
    // Three chats and the new one. The row count is waited for, as the chat is made in the
    // background.
    ASSERT_TRUE(WaitFor([&] { return list->ChatList()->count() == 4; }));
    ASSERT_TRUE(list->SearchEdit()->text().isEmpty()) << "New Chat empties the kept search";

    QTest::mouseClick(frame->ManageChatsButton(), Qt::LeftButton);
    ASSERT_EQ(frame->Mode(), afmChatList);
    // The names of the visible rows are compared with the names of all rows, so a single row still
    // hidden by the old text would be noticed.
    EXPECT_EQ(Names(true), Names()) << "every chat is listed";
}

// Inside a window the list's way back to the chat shows its picture, and
// the manage button shows the kept search's picture while a search is kept
// and its menu picture otherwise.
TEST_F(ChatListTest, TheManageAndBackButtonsShowTheirPictures)
{
    TBaseForm host;
    ShowFrame({QStringLiteral("Orders"), QStringLiteral("Budget")}, &host);
    ASSERT_TRUE(WaitFor([&] { return !frame->Preparing() && frame->Session(); }));
    QToolButton *manage = frame->ManageChatsButton();
    QImage pictures[2];
    // The flag also serves as the index of the picture, 0 without a search and 1 with one.
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "search kept" : "no search");
        frame->JumpToSession(frame->Session()->FCCHandle);
        ASSERT_EQ(frame->Mode(), afmChat);
        // A search kept from a message opened out of it; the bar follows at its next layout.
        list->SearchEdit()->setText(kept ? QStringLiteral("ord") : QString());
        frame->resize(frame->width() + 1, frame->height());
        QCoreApplication::processEvents();
        ASSERT_TRUE(manage->isVisible());
        EXPECT_FALSE(manage->icon().isNull());
        EXPECT_TRUE(manage->text().isEmpty()) << manage->text().toStdString();
        pictures[kept] = manage->icon().pixmap(16, 16).toImage();
        QTest::mouseClick(manage, Qt::LeftButton);
        // Either list will do here; what matters is that its close button leads back to the chat
        // from both.
        ASSERT_NE(frame->Mode(), afmChat);
        QToolButton *back = list->CloseButton();
        ASSERT_TRUE(back->isVisible());
        EXPECT_FALSE(back->icon().isNull());
        EXPECT_TRUE(back->text().isEmpty()) << back->text().toStdString();
        QTest::mouseClick(back, Qt::LeftButton);
        EXPECT_EQ(frame->Mode(), afmChat);
    }
    EXPECT_NE(pictures[0], pictures[1]) << "the kept search shows its own picture";
    frame->setParent(nullptr);
}

// Past the last match F3 turns round in the same message: from the answer's
// second match it goes back to the answer's first one.
TEST_F(ChatListTest, FindNextPastTheLastMatchTurnsRoundInsideTheMessage)
{
    TAIAssistantChatSessionPanel *shown = ShowChatAnswering(QStringLiteral("step and step"));
    ASSERT_FALSE(HasFailure());
    QCoreApplication::processEvents();

    QTest::keyClick(shown->InputMemo(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(frame->Mode(), afmChatFind);
    QTest::keyClicks(frame->FindEdit(), QStringLiteral("step"));
    ASSERT_TRUE(WaitFor([&] { return shown->ActiveMessagePanel() != nullptr; }));
    auto selection = [&] { return FindSelection(shown, QStringLiteral("step")); };
    // (message, how many matches stand before the selected one)
    EXPECT_EQ(selection(), (QPair<int, int>(1, 1))) << "the find starts at the last match";
    QTest::keyClick(frame->FindEdit(), Qt::Key_F3);
    EXPECT_EQ(selection(), (QPair<int, int>(1, 0))) << "no match after it: back to the one before";
    QTest::keyClick(frame->FindEdit(), Qt::Key_F3, Qt::ShiftModifier);
    // Shift+F3 goes to the match before the answer's first one, which is the second in the
    // question.
    EXPECT_EQ(selection(), (QPair<int, int>(0, 1)));
}

// In the find box Escape closes the bar and drops the marks, as its close
// button does; Enter steps to the next match, as F3 does.
TEST_F(ChatListTest, EscapeAndEnterInTheFindBoxCloseTheBarOrFindTheNextMatch)
{
    TAIAssistantChatSessionPanel *shown = ShowChatAnswering(QStringLiteral("step and step"));
    ASSERT_FALSE(HasFailure());
    QCoreApplication::processEvents();
    auto selection = [&] { return FindSelection(shown, QStringLiteral("step")); };
    struct Case {
        Qt::Key key;
        TAIAssistantFrameMode mode;
        QPair<int, int> selected;
    };
    // Return and Enter are different key codes in Qt, the second being the one on the keypad, so
    // both are tried. Each moves from (1, 1) to (1, 0), while Escape leaves no selection.
    for (const Case &c : {Case{Qt::Key_Return, afmChatFind, {1, 0}}, Case{Qt::Key_Enter, afmChatFind, {1, 0}},
                          Case{Qt::Key_Escape, afmChat, {-1, -1}}}) {
        SCOPED_TRACE(QTest::toString(QKeySequence(c.key)));
        QTest::keyClick(shown->InputMemo(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_EQ(frame->Mode(), afmChatFind);
        // The box may still hold the word from the round before. Emptied first, the typing below
        // starts a new find from its first letter.
        frame->FindEdit()->clear();
        QTest::keyClicks(frame->FindEdit(), QStringLiteral("step"));
        ASSERT_TRUE(WaitFor([&] { return selection() == QPair<int, int>(1, 1); })) << "the find starts at the last match";
        QTest::keyClick(frame->FindEdit(), c.key);
        EXPECT_EQ(frame->Mode(), c.mode);
        EXPECT_EQ(frame->FindEdit()->isVisibleTo(frame), c.mode == afmChatFind);
        EXPECT_EQ(selection(), c.selected);
        // The last button of the bar closes it, which brings the next round back to the chat.
        // After Escape the bar is closed already.
        if (frame->Mode() == afmChatFind)
            QTest::mouseClick(frame->FindEdit()->parentWidget()->findChildren<QToolButton *>().last(), Qt::LeftButton);
    }
}

// Ctrl+F puts the text selected in a message into the find box and finds
// it; a selection over two lines opens the bar without touching the box.
TEST_F(ChatListTest, CtrlFTakesTheSelectedTextIntoTheFindBox)
{
    TAIAssistantChatSessionPanel *shown = ShowChatAnswering(QStringLiteral("alpha kestrel\ngamma delta"));
    ASSERT_FALSE(HasFailure());
    QCoreApplication::processEvents();
    // Returns the first text edit among the message's values, or null when it has none; the
    // callers check for null.
    auto editOf = [&](int AMessage) -> QTextEdit * {
        for (TAIAssistantChatMessageValuePanel *value : shown->MessagePanels().at(AMessage)->ValuePanels())
            if (auto *edit = qobject_cast<QTextEdit *>(value->ValueControl()))
                return edit;
        return nullptr;
    };
    // A point inside the character at that index of the edit's text.
    auto at = [](QTextEdit *AEdit, const QString &AWord) {
        // The cursor is put one character past the start of the word, so the point lies within the
        // word and not at its edge.
        QTextCursor cursor(AEdit->document());
        cursor.setPosition(int(AEdit->toPlainText().indexOf(AWord)) + 1);
        return AEdit->cursorRect(cursor).center();
    };
    QTextEdit *question = editOf(0);
    QTextEdit *answer = editOf(1);
    ASSERT_NE(question, nullptr);
    ASSERT_NE(answer, nullptr);
    // The second half of the test needs a question shown on two lines, so this is made sure of
    // first.
    ASSERT_TRUE(question->toPlainText().contains(u'\n')) << question->toPlainText().toStdString();

    // A word of the answer, picked by a double click.
    QTest::mouseClick(answer->viewport(), Qt::LeftButton, Qt::NoModifier, at(answer, QStringLiteral("kestrel")));
    QTest::mouseDClick(answer->viewport(), Qt::LeftButton, Qt::NoModifier, at(answer, QStringLiteral("kestrel")));
    ASSERT_EQ(answer->textCursor().selectedText(), QStringLiteral("kestrel"));
    QTest::keyClick(answer, Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(frame->Mode(), afmChatFind);
    EXPECT_EQ(frame->FindEdit()->text(), QStringLiteral("kestrel"));
    // Either message may carry the selection, as both hold the word and the search decides where
    // to start.
    EXPECT_TRUE(WaitFor([&] {
        for (QTextEdit *edit : {question, answer})
            if (edit->textCursor().selectedText().compare(QStringLiteral("kestrel"), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    })) << "the find runs after the typing delay";

    // From the first line of the question into its second.
    QTest::mouseClick(frame->FindEdit()->parentWidget()->findChildren<QToolButton *>().last(), Qt::LeftButton);
    ASSERT_EQ(frame->Mode(), afmChat);
    QTest::mouseClick(question->viewport(), Qt::LeftButton, Qt::NoModifier, at(question, QStringLiteral("kestrel")));
    // A click with Shift extends the selection from the first click, here across the line break.
    QTest::mouseClick(question->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(question, QStringLiteral("delta")));
    ASSERT_TRUE(question->textCursor().hasSelection());
    QTest::keyClick(question, Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(frame->Mode(), afmChatFind);
    // A find box takes a single line, so a selection over two lines is not put into it and the
    // word from the first half stays.
    EXPECT_EQ(frame->FindEdit()->text(), QStringLiteral("kestrel")) << "the box keeps the last find";
}

// A find mark changes only its match: the rest of the line, the underscore
// right after the match included, looks as it did before the search, in
// the question and in the answer alike.
TEST_F(ChatListTest, AFindMarkLeavesTheRestOfItsLineAsItWas)
{
    TAIAssistantChatSessionPanel *shown = ShowChatAnswering(QStringLiteral("Line_39 of the long answer."));
    ASSERT_FALSE(HasFailure());
    QCoreApplication::processEvents();
    QList<QTextEdit *> edits;
    for (TAIAssistantChatMessagePanel *message : shown->MessagePanels())
        for (TAIAssistantChatMessageValuePanel *value : message->ValuePanels())
            if (auto *edit = qobject_cast<QTextEdit *>(value->ValueControl()))
                edits << edit;
    ASSERT_EQ(edits.size(), 2);
    // From the underscore to the end of the line, a little below it too.
    auto rest = [&](QTextEdit *AEdit) {
        QTextCursor at(AEdit->document());
        at.setPosition(AEdit->toPlainText().indexOf(u'_'));
        const QRect caret = AEdit->cursorRect(at);
        // Takes the strip from just right of the caret to the edge of the view, with four rows
        // below the line, since a mark drawn too large would spill to the right or downwards.
        return AEdit->viewport()->grab().toImage().copy(
            QRect(caret.left() + 1, caret.top(), AEdit->viewport()->width() - caret.left() - 1, caret.height() + 4));
    };
    // The pictures are taken before the find bar opens, and the same strips are compared after the
    // match is marked.
    QList<QImage> before;
    for (QTextEdit *edit : std::as_const(edits))
        before << rest(edit);

    QTest::keyClick(shown->InputMemo(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(frame->Mode(), afmChatFind);
    QTest::keyClicks(frame->FindEdit(), QStringLiteral("Line"));
    ASSERT_TRUE(WaitFor([&] { return shown->ActiveMessagePanel() != nullptr; }));
    QCoreApplication::processEvents();
    for (int i = 0; i < edits.size(); ++i)
        EXPECT_TRUE(rest(edits.at(i)) == before.at(i)) << "message " << i;
}

// The match the find bar selects lands with room around it: 20 pixels
// above it when the view goes up to it, 40 below when the view goes down.
TEST_F(ChatListTest, TheSelectedMatchIsScrolledIntoViewWithRoomAroundIt)
{
    ShowFrame({QStringLiteral("Chat 1")});
    frame->resize(420, 420);
    TAIAssistantChatSessionPanel *shown = frame->SessionPanel();
    ASSERT_NE(shown, nullptr);
    // A question far taller than the view, its one match in the middle;
    // the answer repeats it.
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << (i == 20 ? QStringLiteral("line %1 holds the needle").arg(i) : QStringLiteral("line %1").arg(i));
    shown->InputMemo()->setPlainText(lines.join(u'\n'));
    QTest::keyClick(shown->InputMemo(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !shown->Waiting() && shown->MessageHandles().size() == 2 && shown->MessageHandles().last(); }));
    QCoreApplication::processEvents();
    // Where the selected match starts, from the top of the view.
    auto matchTop = [&]() -> int {
        for (TAIAssistantChatMessagePanel *message : shown->MessagePanels())
            for (TAIAssistantChatMessageValuePanel *value : message->ValuePanels())
                if (auto *edit = qobject_cast<QTextEdit *>(value->ValueControl());
                    edit && edit->textCursor().hasSelection()) {
                    // A copy of the cursor is moved, so the selection in the edit stays as it is.
                    // The caret's place is then taken into the view of the scroll box.
                    QTextCursor start = edit->textCursor();
                    start.setPosition(start.selectionStart());
                    return edit->viewport()->mapTo(shown->ScrollBox()->viewport(), edit->cursorRect(start).topLeft()).y();
                }
        // No selection gives a position that none of the expected values can equal.
        return -1000;
    };
    const int viewHeight = shown->ScrollBox()->viewport()->height();
    // The answer must be well over two views tall, otherwise its match could already be in view
    // and nothing would be scrolled.
    ASSERT_GT(shown->MessagePanels().last()->height(), 2 * viewHeight);

    // Letter by letter the search walks down the answer to its match.
    QTest::keyClick(shown->InputMemo(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(frame->Mode(), afmChatFind);
    QTest::keyClicks(frame->FindEdit(), QStringLiteral("needle"));
    ASSERT_TRUE(WaitFor([&] { return shown->ActiveMessagePanel() != nullptr; }));
    ASSERT_EQ(shown->ActiveMessagePanel(), shown->MessagePanels().last());
    // Going down, the match stops 40 pixels above the lower edge, which leaves room for its own
    // line and a little more.
    EXPECT_EQ(matchTop(), viewHeight - 40);

    // Back to the question, whose match lies above the view.
    QTest::keyClick(frame->FindEdit(), Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_EQ(shown->ActiveMessagePanel(), shown->MessagePanels().first());
    // Going up, its line starts 20 pixels below the upper edge.
    EXPECT_EQ(matchTop(), 20);
}

TEST_F(ChatListTest, TheChooserOffersMoreWhichOpensTheListOfEveryChat)
{
    ShowFrame({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"), QStringLiteral("Four"),
               QStringLiteral("Five"), QStringLiteral("Six")});
    TAIAssistantComboBox *chooser = frame->ChatListComboBox();
    ASSERT_EQ(chooser->count(), 6) << "five chats and More";
    EXPECT_EQ(chooser->itemText(5), QStringLiteral("More..."));
    // More is no chat, so the chooser has no session for that row; the frame can tell it apart by
    // that.
    EXPECT_EQ(chooser->SessionAt(5), nullptr);

    TCMAIAssistantChatSession *shown = frame->Session();
    chooser->setCurrentIndex(5);
    // Setting the index does not emit activated, which Qt reserves for a choice by the user, so
    // the signal is sent by hand.
    emit chooser->activated(5);
    EXPECT_EQ(frame->Mode(), afmChatList);
    EXPECT_EQ(frame->Session(), shown) << "the shown chat stays";
    // The row went back from More to the chat on show, so the chooser does not keep a command as
    // its current entry.
    EXPECT_EQ(chooser->SessionAt(chooser->currentIndex()), shown);
    EXPECT_TRUE(list->isVisibleTo(frame));
    EXPECT_FALSE(frame->SessionPanel()->isVisibleTo(frame));
    QStringList order;
    for (TCMAIAssistantChatSession *session : frame->SessionList())
        order << session->Name_Cache;
    EXPECT_EQ(Names(), order) << "rows follow the session list";

    // A click on a row shows that chat.
    QListWidgetItem *row = list->ChatList()->item(5);
    // The signal stands for a click on the row, and the sixth chat is one that the chooser itself
    // did not list.
    emit list->ChatList()->itemClicked(row);
    EXPECT_EQ(frame->Mode(), afmChat);
    EXPECT_EQ(frame->Session()->Name_Cache, order.at(5));
    EXPECT_FALSE(list->isVisibleTo(frame));

    // With five chats or fewer the chooser has no More item.
    delete frame;
    frame = nullptr;
    // Two of the six chats are deleted, which leaves four. takeLast removes their handles from the
    // list as well, so TearDown does not see them.
    for (int i = 0; i < 2; ++i)
        facade.aiAssistantDeleteSession(sessions.takeLast());
    ShowFrame({});
    EXPECT_EQ(frame->ChatListComboBox()->count(), 4);
}

TEST_F(ChatListTest, EditModeChecksFiltersAndDeletesSeveralChats)
{
    ShowFrame({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Alphabet"), QStringLiteral("Gamma")});
    frame->OpenChatList();
    ASSERT_EQ(frame->Mode(), afmChatList);
    EXPECT_TRUE(list->EditLabel()->isVisibleTo(list));
    EXPECT_FALSE(list->DeleteLabel()->isVisibleTo(list));

    // The label acts on the release of the button, so the release alone is sent, near its corner.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(list->EditLabel(), &click);
    ASSERT_EQ(frame->Mode(), afmChatListManage);
    EXPECT_TRUE(list->DoneLabel()->isVisibleTo(list));
    EXPECT_TRUE(list->DeleteLabel()->isVisibleTo(list));
    EXPECT_FALSE(list->DeleteLabel()->isEnabled()) << "nothing checked yet";

    // In the edit mode the search text filters the list by name.
    Search(QStringLiteral("alpha"));
    EXPECT_EQ(frame->Mode(), afmChatListManage);
    QStringList visible = Names(true);
    // Sorted before the comparison, because the order of the rows is not what is tested here.
    visible.sort();
    EXPECT_EQ(visible, QStringList({QStringLiteral("Alpha"), QStringLiteral("Alphabet")}));

    // Select All checks only the rows shown; the filter is then locked.
    list->SelectAll(true);
    EXPECT_EQ(list->CheckedSessions().size(), 2);
    // Rows hidden by the filter can be checked as well, so the text must not change while a
    // selection stands.
    EXPECT_FALSE(list->SearchEdit()->isEnabled());
    EXPECT_TRUE(list->DeleteLabel()->isEnabled());
    // Two of four are checked, and Select All stays on offer because it goes by all rows and not
    // by the visible ones.
    EXPECT_TRUE(list->SelectAllLabel()->isVisibleTo(list)) << "two of four rows checked";
    EXPECT_FALSE(list->UnselectAllLabel()->isVisibleTo(list));

    // Invert Selection reaches the hidden rows too.
    list->InvertSelection();
    // The two visible rows lose their check and the two hidden ones gain it, which leaves Beta and
    // Gamma.
    QStringList checked;
    for (TCMAIAssistantChatSession *session : list->CheckedSessions())
        checked << session->Name_Cache;
    checked.sort();
    EXPECT_EQ(checked, QStringList({QStringLiteral("Beta"), QStringLiteral("Gamma")}));

    // A click on a row toggles its check; the hidden checked rows are deleted too.
    list->SelectAll(true);
    // Beta and Gamma are still checked from the inversion, and Select All adds the visible Alpha
    // and Alphabet, which makes four. Now it gives way to Unselect All.
    EXPECT_EQ(list->CheckedSessions().size(), 4);
    EXPECT_FALSE(list->SelectAllLabel()->isVisibleTo(list));
    EXPECT_TRUE(list->UnselectAllLabel()->isVisibleTo(list));
    for (int i = 0; i < list->ChatList()->count(); ++i) {
        // Found by name, since the position of a row in the list is not fixed by this test. The
        // click takes the check off again, so three are left.
        if (list->RowSession(list->ChatList()->item(i))->Name_Cache == QStringLiteral("Alpha"))
            emit list->ChatList()->itemClicked(list->ChatList()->item(i));
    }
    ASSERT_EQ(list->CheckedSessions().size(), 3);

    // Prepared before the call that asks for confirmation, because that call waits for the dialog.
    AcceptNextDialog();
    list->DeleteChecked();
    // Deleting goes on in the background; a single remaining chat shows that the rows hidden by
    // the filter went too.
    ASSERT_TRUE(WaitFor([&] { return !frame->Preparing() && frame->SessionList().size() == 1; }));
    EXPECT_EQ(frame->SessionList().first()->Name_Cache, QStringLiteral("Alpha"));
    EXPECT_EQ(frame->Mode(), afmChatList) << "deleting leaves the edit mode";
    EXPECT_EQ(Names(), QStringList({QStringLiteral("Alpha")}));
    EXPECT_TRUE(list->CheckedSessions().isEmpty());
}

// In the edit mode a picture stands right before "Delete", in the light
// and the dark theme alike: half transparent while no row is checked,
// whole once one is.
TEST_F(ChatListTest, EditModeShowsTheDeletePictureBeforeDelete)
{
    TBaseForm host;
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    // Declared after the window, so it is destroyed before it and takes the frame out in time.
    const auto release = ShowFrameInHost(host);
    ASSERT_TRUE(WaitFor([&] { return !frame->Preparing() && frame->Session(); }));
    // The strongest opacity of the picture as shown.
    auto opacity = [&] {
        // Converted to a format with 8 bits of alpha per pixel, whatever format the picture had.
        // The highest value counts, because the edges of a picture are partly transparent in any
        // case.
        const QImage image = list->DeletePicture()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        int most = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                most = qMax(most, qAlpha(image.pixel(x, y)));
        return most;
    };
    for (const TZelmoraTheme theme : {themeWindows, themeDark}) {
        SCOPED_TRACE(theme == themeDark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = theme;
        frame->ApplyTheme();
        frame->OpenChatList();
        ASSERT_EQ(frame->Mode(), afmChatList);
        EXPECT_FALSE(list->DeletePicture()->isVisible()) << "no delete outside the edit mode";
        QTest::mouseClick(list->EditLabel(), Qt::LeftButton);
        ASSERT_EQ(frame->Mode(), afmChatListManage);
        QCoreApplication::processEvents();
        QLabel *picture = list->DeletePicture();
        ASSERT_TRUE(picture->isVisible());
        ASSERT_FALSE(picture->pixmap().isNull());
        EXPECT_GT(picture->width(), picture->pixmap().deviceIndependentSize().width()) << "a little room beside it";
        // The picture ends no further right than the label starts, and at most 12 pixels before
        // it. Their middles may differ by 2.
        EXPECT_LE(picture->geometry().right(), list->DeleteLabel()->x());
        EXPECT_GE(picture->geometry().right(), list->DeleteLabel()->x() - 12) << "right before the label";
        EXPECT_LE(std::abs(picture->geometry().center().y() - list->DeleteLabel()->geometry().center().y()), 2);
        EXPECT_GT(opacity(), 0);
        // 128 is half of 255. The lower bound in the line before keeps an invisible picture from
        // passing as a faded one.
        EXPECT_LE(opacity(), 128) << "nothing checked: faded";

        QListWidgetItem *row = list->ChatList()->item(0);
        // A real click into the row, so the check and the change of the picture are set off in the
        // same way as for a user.
        QTest::mouseClick(list->ChatList()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->ChatList()->visualItemRect(row).center());
        ASSERT_EQ(list->CheckedSessions().size(), 1);
        EXPECT_EQ(opacity(), 255) << "a row checked: whole";
        // Leaves the edit mode, so the next theme starts from the plain list again.
        QTest::mouseClick(list->DoneLabel(), Qt::LeftButton);
        ASSERT_EQ(frame->Mode(), afmChatList);
    }
    ZelmoraOptions.ZelmoraTheme = savedTheme;
    frame->ApplyTheme();
}

// In the edit mode each row's check box stands out from the list in the
// light and the dark theme, and a click on the box itself checks its row
// and a second one unchecks it.
TEST_F(ChatListTest, AClickOnARowsCheckBoxChecksTheRowInBothThemes)
{
    TBaseForm host;
    const auto release = ShowFrameInHost(host);
    ASSERT_TRUE(WaitFor([&] { return !frame->Preparing() && frame->Session(); }));
    for (const TZelmoraTheme theme : {themeWindows, themeDark}) {
        SCOPED_TRACE(theme == themeDark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = theme;
        frame->ApplyTheme();
        QTest::mouseClick(frame->ManageChatsButton(), Qt::LeftButton);
        ASSERT_EQ(frame->Mode(), afmChatList);
        QTest::mouseClick(list->EditLabel(), Qt::LeftButton);
        ASSERT_EQ(frame->Mode(), afmChatListManage);
        QCoreApplication::processEvents();

        // The box is what stands out from the row's face left of the
        // provider's picture.
        QListWidget *chats = list->ChatList();
        const QRect row = chats->visualItemRect(chats->item(0));
        const QImage shot = chats->viewport()->grab().toImage();
        const double ratio = shot.devicePixelRatio();
        // Positions are in logical pixels while the picture may have more per unit, so they are
        // multiplied by the ratio. At a ratio of 2 the point (10, 5) is read at (20, 10).
        auto at = [&](int AX, int AY) { return shot.pixelColor(int(AX * ratio), int(AY * ratio)); };
        // One pixel in from the left edge, at half height, lies the bare face of the row, which
        // the other pixels are compared with.
        const QColor face = at(row.left() + 1, row.center().y());
        QRect box;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x < row.left() + 22; ++x) {
                // A pixel belongs to the box when its three channels together differ by more than
                // 90 from the face. The rectangle grows to hold each of them, and the strip of 22
                // pixels ends before the provider's picture.
                const QColor c = at(x, y);
                if (std::abs(c.red() - face.red()) + std::abs(c.green() - face.green()) +
                        std::abs(c.blue() - face.blue()) > 90)
                    box = box.united(QRect(x, y, 1, 1));
            }
        ASSERT_GE(box.width(), 10) << "no check box to be seen";
        ASSERT_GE(box.height(), 10) << "no check box to be seen";
        // The upper bound shows that the rectangle took in the box alone and not the picture
        // beside it.
        EXPECT_LE(box.width(), 20);

        // The same spot is clicked twice. The first click must count once and not be undone by the
        // row's own handling, and the second has to take the check off.
        for (const int expected : {1, 0}) {
            QTest::mouseClick(chats->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
            EXPECT_EQ(list->CheckedSessions().size(), expected);
            EXPECT_EQ(list->DeleteLabel()->isEnabled(), expected == 1);
        }
        QTest::mouseClick(list->DoneLabel(), Qt::LeftButton);
        ASSERT_EQ(frame->Mode(), afmChatList);
        // Closes the list, because the next round opens it again from the chat's bar.
        QTest::keyClick(chats, Qt::Key_Escape);
        ASSERT_EQ(frame->Mode(), afmChat);
    }
}

// The find bar starts from what was last searched across all chats, opened
// from the More menu or by Ctrl+F; a one-line selection in a message still
// comes first.
TEST_F(ChatListTest, FindStartsWithTheTextOfTheSearchBox)
{
    TAIAssistantChatSessionPanel *shown = ShowChatAnswering(QStringLiteral("banana split"));
    ASSERT_FALSE(HasFailure());
    QCoreApplication::processEvents();
    QAction *find = nullptr;
    for (QAction *action : frame->MoreMenu()->actions())
        if (action->text() == QStringLiteral("Find"))
            find = action;
    ASSERT_NE(find, nullptr);
    auto answerEdit = [&]() -> QTextEdit * {
        for (TAIAssistantChatMessageValuePanel *value : shown->MessagePanels().at(1)->ValuePanels())
            if (auto *edit = qobject_cast<QTextEdit *>(value->ValueControl()))
                return edit;
        return nullptr;
    };
    auto pointAt = [](QTextEdit *AEdit, const QString &AWord) {
        QTextCursor cursor(AEdit->document());
        cursor.setPosition(int(AEdit->toPlainText().indexOf(AWord)) + 1);
        return AEdit->cursorRect(cursor).center();
    };
    // Three ways into the find bar: its menu entry, the shortcut, and the shortcut with a word
    // selected.
    enum TWay { wyMenu, wyCtrlF, wyCtrlFOnASelection };
    struct Case {
        TWay way;
        QString found;
    };
    for (const Case &c : {Case{wyMenu, QStringLiteral("BANANA")}, Case{wyCtrlF, QStringLiteral("BANANA")},
                          Case{wyCtrlFOnASelection, QStringLiteral("split")}}) {
        SCOPED_TRACE(int(c.way));
        {
            // The find box still holds an earlier find.
            const QSignalBlocker quiet(frame->FindEdit());
            frame->FindEdit()->setText(QStringLiteral("older"));
        }
        // Search every chat, then open the answer from its hit.
        QTest::mouseClick(frame->ManageChatsButton(), Qt::LeftButton);
        ASSERT_TRUE(frame->Mode() == afmChatList || frame->Mode() == afmChatSearch);
        list->SearchEdit()->clear();
        // The stamp is taken before typing. A different one later shows that the results belong to
        // this search and not to one from an earlier round.
        const int stamp = list->SearchStamp();
        QTest::keyClicks(list->SearchEdit(), QStringLiteral("BANANA"));
        ASSERT_TRUE(WaitFor([&] {
            return list->SearchStamp() != stamp && frame->Mode() == afmChatSearch &&
                   SearchRows().count(QStringLiteral("hit")) == 2;
        }));
        QListWidget *results = list->SearchList();
        // The last row is clicked, which holds the second of the two hits.
        QTest::mouseClick(results->viewport(), Qt::LeftButton, Qt::NoModifier,
                          results->visualItemRect(results->item(results->count() - 1)).center());
        ASSERT_EQ(frame->Mode(), afmChat);
        ASSERT_EQ(list->SearchEdit()->text(), QStringLiteral("BANANA"));
        QTextEdit *answer = answerEdit();
        ASSERT_NE(answer, nullptr);
        // A plain click drops the match the hit selected.
        QTest::mouseClick(answer->viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(answer, QStringLiteral("said")));
        if (c.way == wyCtrlFOnASelection)
            QTest::mouseDClick(answer->viewport(), Qt::LeftButton, Qt::NoModifier,
                               pointAt(answer, QStringLiteral("split")));
        // This makes sure of the starting point: a selection in the third way only, as it would
        // take precedence over the search text.
        ASSERT_EQ(answer->textCursor().hasSelection(), c.way == wyCtrlFOnASelection);

        if (c.way == wyMenu)
            find->trigger();
        else
            QTest::keyClick(answer, Qt::Key_F, Qt::ControlModifier);
        ASSERT_EQ(frame->Mode(), afmChatFind);
        // "BANANA" keeps the case in which it was typed into the search, while the third way gives
        // the word from the answer.
        EXPECT_EQ(frame->FindEdit()->text(), c.found);
        EXPECT_TRUE(frame->FindEdit()->hasFocus());
        QTest::keyClick(frame->FindEdit(), Qt::Key_Escape);
        ASSERT_EQ(frame->Mode(), afmChat);
    }
}

// Once an answer has come in whole, the chat's row in the list shows all of
// it, not the piece that had arrived when the list was last read.
TEST_F(ChatListTest, AChatsRowShowsTheWholeAnswerOnceItIsComplete)
{
    ShowFrame({QStringLiteral("Chat 1")});
    TAIAssistantChatSessionPanel *shown = frame->SessionPanel();
    ASSERT_NE(shown, nullptr);
    // A slow answer comes in pieces, so the list may have been read while only a part was there.
    server.setSlow(true);
    shown->InputMemo()->setPlainText(QStringLiteral("Question_one with words"));
    QTest::keyClick(shown->InputMemo(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !shown->Waiting() && shown->MessageHandles().size() == 2 && shown->MessageHandles().last(); }));
    const QString answer = QStringLiteral("You said: Question_one with words");
    // The core holds the complete text already, so a shorter preview would come from the frame.
    ASSERT_EQ(facade.aiAssistantObtainLatestRawMessage(frame->Session()->FCCHandle), answer);

    QTest::mouseClick(frame->ManageChatsButton(), Qt::LeftButton);
    ASSERT_EQ(frame->Mode(), afmChatList);
    // The preview is allowed a moment to catch up, and when it does not, its present text is shown
    // with the failure.
    EXPECT_TRUE(WaitFor([&] { return frame->SessionPreview(frame->Session()) == answer; }, 3000))
        << frame->SessionPreview(frame->Session()).toStdString();
}

// After a restart every chat in the list keeps the time it last changed:
// that of its newest message, or of its rename when it has none, never the
// time the program started.
TEST_F(ChatListTest, EveryChatKeepsItsTimeAcrossARestart)
{
    ShowFrame({QStringLiteral("Asked"), QStringLiteral("Quiet")});
    TAIAssistantChatSessionPanel *shown = frame->SessionPanel();
    ASSERT_NE(shown, nullptr);
    // The question goes to the chat on show, so the test first makes sure that it is the one named
    // for it.
    ASSERT_EQ(frame->Session()->Name_Cache, QStringLiteral("Asked"));
    shown->InputMemo()->setPlainText(QStringLiteral("how old is this"));
    QTest::keyClick(shown->InputMemo(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !shown->Waiting() && shown->MessageHandles().size() == 2 && shown->MessageHandles().last(); }));
    // The second chat has no messages. Its name is changed instead, so both ways of changing a
    // chat are covered.
    frame->EditSession(frame->SessionList().at(1), QStringLiteral("Quiet renamed"), nullptr);
    ASSERT_TRUE(WaitFor([&] { return !frame->Preparing(); }));
    // Keyed by UUID, which is the same after the restart, while handles and wrappers are made
    // anew.
    QHash<QString, qint64> before;
    for (TCMAIAssistantChatSession *session : frame->SessionList()) {
        // Read again from the core, because the question and the rename changed the times after
        // the wrappers were filled.
        session->beginReadAccess();
        session->fetchProperties();
        session->endAccess();
        before.insert(session->UUID_Cache, session->ModifiedUnixTimestamp_Cache);
    }
    ASSERT_EQ(before.size(), 2);
    qint64 newest = 0;
    for (const qint64 time : std::as_const(before))
        newest = qMax(newest, time);
    // The program starts again a little later.
    ASSERT_TRUE(WaitFor([&] { return QDateTime::currentSecsSinceEpoch() > newest + 1; }, 4000));
    delete frame;
    frame = nullptr;
    // Taken apart in the order of use: the frame, then the centres, the wrappers, and last the
    // context they refer to. The session handles are dropped without deleting the chats, which
    // have to remain stored.
    StopCentres();
    qDeleteAll(wrappers);
    wrappers.clear();
    sessions.clear();
    FreeAllCMBaseWrappers();
    kor::contextDestroy(facade.FCCHandle);
    // A second context in the same program plays the part of the restart and loads the chats from
    // where the first one stored them.
    facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    ASSERT_NE(facade.FCCHandle, nullptr);
    CoreFacade = &facade;
    StartCentres(facade.FCCHandle);
    // The same UUID as before, so the stored chats find their configuration again.
    config = AddConfig(QStringLiteral("cfg-panel"), server.base());
    // Fills the fixture's list with the new handles, which TearDown then uses to delete the chats.
    facade.aiAssistantObtainSessions(sessions);

    ShowFrame({});
    ASSERT_EQ(frame->SessionList().size(), 2);
    for (TCMAIAssistantChatSession *session : frame->SessionList()) {
        SCOPED_TRACE(session->Name_Cache.toStdString());
        ASSERT_TRUE(before.contains(session->UUID_Cache));
        // The clock has moved on by more than a second since the newest change, so a time set
        // during loading would differ from the stored one.
        EXPECT_EQ(session->ModifiedUnixTimestamp_Cache, before.value(session->UUID_Cache));
    }
}

// A short answer under a long chat is scrolled fully into view: the view
// ends at the very bottom, so neither overlay button shows; the thumb of
// the bar stands at the bottom too, and at the top once the view is there.
TEST_F(ChatListTest, AShortAnswerLeavesTheViewAtTheVeryBottom)
{
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("line %1").arg(i);
    // Forty lines in a frame 420 high make a chat that is much longer than its view, while the
    // second answer is one short line.
    TAIAssistantChatSessionPanel *shown = ShowChatAnswering(lines.join(u'\n'), 420);
    ASSERT_FALSE(HasFailure());
    shown->InputMemo()->setPlainText(QStringLiteral("Second_question here"));
    QTest::keyClick(shown->InputMemo(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !shown->Waiting() && shown->MessageHandles().size() == 4 && shown->MessageHandles().last(); }));
    QCoreApplication::processEvents();
    QScrollBar *bar = shown->ScrollBox()->verticalScrollBar();
    // The bar must have a range, or its value would equal the maximum without any scrolling.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_FALSE(shown->ScrollToBottomButton()->isVisible());
    EXPECT_FALSE(shown->ScrollToAboveButton()->isVisible());

    // The thumb is the block clearly darker than the track around it, and
    // it stands where the view is: low at the bottom, high at the top. (A
    // light thumb on a darker track reads the other way round.)
    auto thumbMiddle = [&] {
        const QImage image = bar->grab().toImage();
        const int x = image.width() / 2;
        // Leaves out the arrow buttons at both ends, taken as about as high as the bar is wide,
        // since their dark signs would count as part of the thumb.
        const int arrows = bar->width() + 2;
        QList<int> grays;
        for (int y = arrows; y < image.height() - arrows; ++y)
            grays << qGray(image.pixel(x, y));
        QList<int> sorted = grays;
        std::sort(sorted.begin(), sorted.end());
        // The lightest grey in the column is taken for the track, and rows more than 24 darker for
        // the thumb.
        const int track = sorted.isEmpty() ? 0 : sorted.last();
        int sum = 0;
        int count = 0;
        for (int i = 0; i < grays.size(); ++i)
            if (grays.at(i) < track - 24) {
                sum += arrows + i;
                ++count;
            }
        // The mean row of the thumb as a share of the bar's height: rows 200 to 259 of 300 give
        // 0.765. Fewer than 12 rows are taken for a line or a shadow, and the -1 fails the checks
        // at either end.
        return count >= 12 ? double(sum) / count / image.height() : -1.0;
    };
    EXPECT_GT(thumbMiddle(), 0.6) << "at the bottom";
    QTest::keyClick(bar, Qt::Key_Home);
    ASSERT_EQ(bar->value(), 0);
    // Rules out the -1 for no thumb found, which would pass the check for the top.
    EXPECT_GT(thumbMiddle(), 0.0);
    EXPECT_LT(thumbMiddle(), 0.4) << "at the top";
}

// The More menu's chat entries say whether they can act while the menu is
// closed too: with no chat every one of them is disabled, with a chat
// shown each follows what it needs (Clear Chat a message).
TEST_F(ChatListTest, TheMoreMenusChatEntriesAreDisabledWhileNoChatIsShown)
{
    // Reads the entries without opening the menu, so their state has to be kept up to date all the
    // time and not just as the menu opens.
    const auto entries = [this] {
        QMap<QString, bool> enabled;
        for (QAction *action : frame->MoreMenu()->actions())
            if (!action->isSeparator())
                enabled.insert(action->text(), action->isEnabled());
        return enabled;
    };
    struct Case {
        QStringList chats;
        bool chatEntries; // View Instructions, Find, Zoom, Rename, Delete
    };
    for (const Case &c : {Case{{}, false}, Case{{QStringLiteral("Orders")}, true}}) {
        ShowFrame(c.chats);
        ASSERT_EQ(frame->SessionPanel() != nullptr, c.chatEntries);
        const QMap<QString, bool> enabled = entries();
        for (const QString &caption : {QStringLiteral("View Instructions..."), QStringLiteral("Find"),
                                       QStringLiteral("Zoom"), QStringLiteral("Rename Chat..."),
                                       QStringLiteral("Delete Chat")}) {
            ASSERT_TRUE(enabled.contains(caption)) << caption.toStdString();
            EXPECT_EQ(enabled.value(caption), c.chatEntries) << caption.toStdString();
        }
        // The chat named Orders has no messages, so this entry is disabled in both rounds, while
        // Options is enabled in both.
        EXPECT_FALSE(enabled.value(QStringLiteral("Clear Chat"))) << "no message to clear";
        EXPECT_TRUE(enabled.value(QStringLiteral("Options...")));
        delete frame;
        frame = nullptr;
    }
}

// The list's menu shows a row's entries only when it opens on a row of the
// list, the edit mode's entries only in the edit mode; closed, it offers
// neither.
TEST_F(ChatListTest, TheListMenuOffersItsEntriesOnlyWhileOpenOnWhatTheyActOn)
{
    ShowFrame({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    // Captions of the entries that would be offered at this moment. The same lambda is used
    // before, during and after the menu is open.
    const auto shown = [this] {
        QStringList captions;
        for (QAction *action : list->PopupMenu()->actions())
            if (action->isVisible())
                captions << action->text();
        return captions;
    };
    EXPECT_EQ(shown(), QStringList()) << "before the menu opened";
    frame->OpenChatList();
    ASSERT_EQ(frame->Mode(), afmChatList);
    QCoreApplication::processEvents();
    struct Case {
        bool manage;
        QStringList offered;
    };
    for (const Case &c : {Case{false, {QStringLiteral("Delete Chat"), QStringLiteral("Rename Chat...")}},
                          Case{true, {QStringLiteral("Select All"), QStringLiteral("Unselect All"),
                                      QStringLiteral("Invert Selection")}}}) {
        // The first round leaves the list in its plain mode; the second switches to the edit mode
        // before the menu opens.
        if (c.manage) {
            QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(list->EditLabel(), &click);
            ASSERT_EQ(frame->Mode(), afmChatListManage);
        }
        QStringList whileOpen;
        // The menu blocks until it closes, so the look at its entries is planned beforehand. The
        // timer fires while the menu is open, notes the entries and closes it, which lets the call
        // below return.
        QTimer::singleShot(100, [&] {
            whileOpen = shown();
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        const QPoint row = list->ChatList()->visualItemRect(list->ChatList()->item(0)).center();
        // Carries the position in the list and on the screen, the first to find the row and the
        // second to place the menu.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, row, list->ChatList()->viewport()->mapToGlobal(row));
        QCoreApplication::sendEvent(list->ChatList()->viewport(), &menu);
        EXPECT_EQ(whileOpen, c.offered) << (c.manage ? "edit mode" : "list");
        EXPECT_EQ(shown(), QStringList()) << "once the menu closed";
    }
}

TEST_F(ChatListTest, KeysTypedInTheListGoToTheSearchBox)
{
    ShowFrame({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    frame->OpenChatList();
    list->ChatList()->setFocus();
    list->SearchEdit()->setText(QStringLiteral("old"));
    // The event carries its text, because the letter itself has to arrive in the search box and
    // not only a key code.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QCoreApplication::sendEvent(list->ChatList(), &letter);
    EXPECT_EQ(list->SearchEdit()->text(), QStringLiteral("b")) << "a letter replaces the whole text";
    list->ChatList()->setFocus();
    // The focus is taken from the box, so each key has to come from the list again.
    list->SearchEdit()->clearFocus();
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    QCoreApplication::sendEvent(list->ChatList(), &plus);
    // The plus leaves the text as it was: not every key that has text is passed on.
    EXPECT_EQ(list->SearchEdit()->text(), QStringLiteral("b"));
    list->SearchEdit()->setText(QStringLiteral("be"));
    list->SearchEdit()->clearFocus();
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(list->ChatList(), &back);
    // Backspace takes one letter off the end, "be" to "b", whereas a letter typed in the list
    // replaces the whole text.
    EXPECT_EQ(list->SearchEdit()->text(), QStringLiteral("b"));

    // Esc empties the box first, then closes the list.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(list->SearchEdit(), &esc);
    EXPECT_TRUE(list->SearchEdit()->text().isEmpty());
    EXPECT_EQ(frame->Mode(), afmChatList);
    // The same key a second time. The box is empty now, so it closes the list.
    QCoreApplication::sendEvent(list->SearchEdit(), &esc);
    EXPECT_EQ(frame->Mode(), afmChat);
}

TEST_F(ChatListTest, SearchListsMatchingChatsAndMessagesAndDropsStaleResults)
{
    ShowFrame({QStringLiteral("Sales review"), QStringLiteral("Stock"), QStringLiteral("Presales")});
    panel = frame->SessionPanel();
    Ask(QStringLiteral("monthly totals"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    panel = nullptr;
    // Remembered because the last part of the test opens this chat from its hit while another is
    // shown.
    TCMAIAssistantChatSession *asked = frame->Session();

    frame->OpenChatList();
    Search(QStringLiteral("SALES"));
    EXPECT_EQ(frame->Mode(), afmChatSearch);
    ASSERT_TRUE(WaitFor([&] { return !SearchRows().isEmpty(); }));
    // The header and the two chats with "sales" in their names, whatever its case. No message
    // holds the word, so the second header is left out.
    EXPECT_EQ(SearchRows(), QStringList({QStringLiteral("Chats"), QStringLiteral("Sales review"),
                                         QStringLiteral("Presales")}))
        << "names only: no Messages header";

    Search(QStringLiteral("totals"));
    ASSERT_TRUE(WaitFor([&] { return SearchRows().contains(QStringLiteral("hit")); }));
    EXPECT_EQ(SearchRows().first(), QStringLiteral("Messages"));
    EXPECT_FALSE(SearchRows().contains(QStringLiteral("Chats")));
    const QStringList found = SearchRows();
    auto hits = [&] {
        QList<void *> shown;
        // Takes the stored hit of each row, headers included. Comparing these pointers shows
        // whether the rows were filled anew, which equal texts alone would not.
        for (int i = 0; i < list->SearchList()->count(); ++i)
            shown << list->RowHit(list->SearchList()->item(i));
        return shown;
    };
    const QList<void *> foundHits = hits();

    // A result that comes after the text changed, or after a newer step, is dropped.
    QList<void *> late;
    facade.aiAssistantSearchAllSessions(QStringLiteral("totals"), late);
    ASSERT_FALSE(late.isEmpty());
    // A step older than the current one, with the text that fits. Next comes the current step with
    // a text that is not in the box, so each of the two conditions is tested alone.
    list->ApplySearchResult(list->SearchStamp() - 1, QStringLiteral("totals"), late);
    EXPECT_EQ(hits(), foundHits);
    // The search is run again for the second call, so it gets a result of its own and not the list
    // already handed over.
    facade.aiAssistantSearchAllSessions(QStringLiteral("totals"), late);
    list->ApplySearchResult(list->SearchStamp(), QStringLiteral("total"), late);
    EXPECT_EQ(hits(), foundHits);
    EXPECT_EQ(SearchRows(), found);

    // A hit opens its chat.
    for (int i = 0; i < list->SearchList()->count(); ++i) {
        if (TAIAssistantChatListPanel::RowKind(list->SearchList()->item(i)) == TAIAssistantChatListPanel::rkHit) {
            // Shows some other chat first, so that opening the hit has to change the session.
            frame->SelectSession(frame->SessionList().last() == asked ? frame->SessionList().first()
                                                                       : frame->SessionList().last());
            emit list->SearchList()->itemClicked(list->SearchList()->item(i));
            // The click leaves the search, so the loop does not go on over its rows.
            break;
        }
    }
    EXPECT_EQ(frame->Mode(), afmChat);
    EXPECT_EQ(frame->Session(), asked);
}

TEST_F(ChatListTest, SearchRowsOfAFreedSessionGoWithIt)
{
    ShowFrame({QStringLiteral("Sales review"), QStringLiteral("Presales")});
    frame->OpenChatList();
    Search(QStringLiteral("sales"));
    // One header and two chats.
    ASSERT_TRUE(WaitFor([&] { return SearchRows().size() == 3; }));

    // Another window deletes a chat; the list is read again while the old
    // results still stand.
    void *gone = nullptr;
    for (TCMAIAssistantChatSession *session : frame->SessionList())
        if (session->Name_Cache == QStringLiteral("Presales"))
            gone = session->FCCHandle;
    ASSERT_NE(gone, nullptr);
    // Deleted through the core, without the frame knowing, as when another window does it.
    facade.aiAssistantDeleteSession(gone);
    // Taken from the fixture's list too, since the chat must not be deleted again in TearDown.
    sessions.removeAll(gone);
    frame->UpdateSessionList();
    // Checked with no wait in between: the row has to go together with its session, before a new
    // search could refresh the results.
    EXPECT_EQ(SearchRows(), QStringList({QStringLiteral("Chats"), QStringLiteral("Sales review")}));
    ASSERT_TRUE(WaitFor([&] { return frame->SessionList().size() == 1 && SearchRows().size() == 2; }));
    // Paints the remaining rows at once, so a row that still referred to the freed session would
    // be found here.
    list->SearchList()->repaint();
}

// Every mark of find in chat, over the rich edits on screen.
int FindMarks(TAIAssistantChatSessionPanel *APanel)
{
    // The marks are the edit's extra selections, separate from the cursor's selection and from the
    // text itself.
    int marks = 0;
    for (TAIAssistantChatMessagePanel *message : APanel->MessagePanels())
        for (TAIAssistantChatMessageValuePanel *value : message->ValuePanels())
            if (auto *edit = qobject_cast<QTextEdit *>(value->ValueControl()))
                marks += int(edit->extraSelections().size());
    return marks;
}

// The stored text of a message; a missing panel and the placeholder of an awaited answer both give
// an empty string.
QString MessageText(TAIAssistantChatMessagePanel *APanel)
{
    return APanel && APanel->MessageHandle() ? CoreFacade->aiAssistantMessageObtainText(APanel->MessageHandle())
                                             : QString();
}

TEST_F(ChatListTest, AMessageHitOpensItsChatAtThatMessageWithEveryMatchMarked)
{
    ShowFrame({QStringLiteral("Stock"), QStringLiteral("Sales")});
    TCMAIAssistantChatSession *asked = frame->Session();
    panel = frame->SessionPanel();
    Ask(QStringLiteral("totals one"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    Ask(QStringLiteral("beta"));
    ASSERT_TRUE(WaitFor([&] { return Answered() && panel->MessageHandles().size() == 4; }));
    Ask(QStringLiteral("totals two TOTALS"));
    ASSERT_TRUE(WaitFor([&] { return Answered() && panel->MessageHandles().size() == 6; }));
    // Kept apart from the member, which goes back to null. The panel itself lives on in the frame
    // while another chat is shown, and the same object is expected again later.
    TAIAssistantChatSessionPanel *askedPanel = panel;
    panel = nullptr;
    frame->SelectSession(frame->SessionList().first() == asked ? frame->SessionList().last()
                                                                : frame->SessionList().first());

    frame->OpenChatList();
    Search(QStringLiteral("totals"));
    // Two of the three questions hold the word and so do their echoes, which makes four hits. The
    // exchange about "beta" adds none.
    ASSERT_TRUE(WaitFor([&] { return SearchRows().count(QStringLiteral("hit")) == 4; }));
    QListWidgetItem *hit = nullptr;
    for (int i = 0; i < list->SearchList()->count() && !hit; ++i) {
        QListWidgetItem *item = list->SearchList()->item(i);
        // A hit is a map from the core. Headers and chat rows have none, so they give null and are
        // passed over.
        void *map = TAIAssistantChatListPanel::RowKind(item) == TAIAssistantChatListPanel::rkHit
                        ? facade.variantAsMap(list->RowHit(item))
                        : nullptr;
        // The stored text has to be equal, so the echo, which begins with "You said: ", is not
        // taken for the question.
        if (map && facade.variantMapGetString(map, QStringLiteral("raw_message")) == QStringLiteral("totals two TOTALS"))
            hit = item;
    }
    ASSERT_NE(hit, nullptr);
    emit list->SearchList()->itemClicked(hit);

    EXPECT_EQ(frame->Mode(), afmChat);
    ASSERT_EQ(frame->Session(), asked);
    ASSERT_EQ(frame->SessionPanel(), askedPanel);
    EXPECT_EQ(MessageText(askedPanel->ActiveMessagePanel()), QStringLiteral("totals two TOTALS"))
        << "the hit's own message, not the first message holding the text";
    auto *selected = qobject_cast<QTextEdit *>(askedPanel->ActiveMessagePanel()->ActiveValueControl());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->textCursor().selectionStart(), 0);
    EXPECT_EQ(selected->textCursor().selectedText(), QStringLiteral("totals"));
    // "totals one" and its echo hold one match each, "totals two TOTALS" and its echo two each,
    // which gives 2 + 4. The case is ignored.
    EXPECT_EQ(FindMarks(askedPanel), 6) << "one mark per match in the four messages holding it";

    // The index counts matches inside the message; past its last match the
    // last one stays selected.
    void *request = askedPanel->ActiveMessagePanel()->MessageHandle();
    // A local wrapper is set on the message's handle to read its time, and the access is closed
    // before the time is used.
    TCMAIAssistantChatMessage message;
    message.FCCHandle = request;
    message.beginUnsafeAccess();
    const qint64 stamp = message.UnixTimestamp();
    message.endAccess();
    // In "totals two TOTALS" the second match starts at 11. Index 1 names it, and index 5 is past
    // the end and stays at this last one.
    for (int index : {1, 5}) {
        ASSERT_TRUE(askedPanel->FindMessage(QStringLiteral("totals two TOTALS"), stamp, QStringLiteral("totals"), index));
        selected = qobject_cast<QTextEdit *>(askedPanel->ActiveMessagePanel()->ActiveValueControl());
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->textCursor().selectionStart(), 11) << index;
    }
    EXPECT_FALSE(askedPanel->FindMessage(QStringLiteral("totals two TOTALS"), stamp + 1, QStringLiteral("totals"), 0))
        << "same text at another time is another message";

    EXPECT_FALSE(askedPanel->FindText(QString(), true, true));
    // An empty search is the way to clear the marks, and its answer is false because nothing was
    // found.
    EXPECT_EQ(FindMarks(askedPanel), 0);
}

TEST(AIAssistantChatListMarks, AByteOffsetBecomesTheCountOfMatchesBeforeIt)
{
    struct Case {
        QString raw;
        int offset;
        int index;
    };
    // The offset counts bytes of UTF-8, not letters. In the third case the first word takes 5
    // bytes and the space 1, so the matches start at bytes 6 and 13 while in letters they start at
    // 4 and 11. Byte 13 has one match before it, so the index is 1. A text without a match gives
    // 0.
    const QString search = QStringLiteral("totals");
    for (const Case &c : {Case{QStringLiteral("totals and totals"), 0, 0},
                          Case{QStringLiteral("totals and TOTALS"), 11, 1},
                          Case{QStringLiteral("\u00e9t\u00e9 totals totals"), 13, 1}, // two-byte letters first
                          Case{QStringLiteral("no match here"), 3, 0}})
        EXPECT_EQ(TAIAssistantChatListPanel::MatchIndexAt(c.raw, search, c.offset), c.index) << c.raw.toStdString();
}

// A walk on a real display: the list of chats, its edit mode and the search
// with its marked hits, in both themes, with a picture of each step. It runs
// only when ZELMORA_AI_CHAT_LIST_SHOTS names a folder for the pictures.
TEST_F(ChatListTest, WalkTheListEditModeAndSearchOnADisplay)
{
    const QString shots = qEnvironmentVariable("ZELMORA_AI_CHAT_LIST_SHOTS");
    // The offscreen platform has no screen to take pictures of, so it is skipped even when a
    // folder is given.
    if (shots.isEmpty() || QGuiApplication::platformName() == QStringLiteral("offscreen"))
        GTEST_SKIP() << "no display or no folder for the pictures";
    ShowFrame({QStringLiteral("Sales review"), QStringLiteral("Stock levels"), QStringLiteral("Presales pipeline"),
               QStringLiteral("Returns"), QStringLiteral("Customers"), QStringLiteral("Monthly sales")});
    frame->setGeometry(60, 60, 420, 760);
    panel = frame->SessionPanel();
    Ask(QStringLiteral("What were the monthly sales totals per customer?"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    panel = nullptr;
    WalkInBothThemes(shots, [&](const auto &shoot) {
        // More is the last entry of the chooser. As a set index emits nothing, the signal follows
        // by hand.
        frame->ChatListComboBox()->setCurrentIndex(frame->ChatListComboBox()->count() - 1);
        emit frame->ChatListComboBox()->activated(frame->ChatListComboBox()->count() - 1);
        shoot(QStringLiteral("1-list"));
        QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(list->EditLabel(), &click);
        // Two rows are checked, so the picture shows checked and unchecked rows next to each
        // other.
        emit list->ChatList()->itemClicked(list->ChatList()->item(0));
        emit list->ChatList()->itemClicked(list->ChatList()->item(2));
        shoot(QStringLiteral("2-edit"));
        QCoreApplication::sendEvent(list->DoneLabel(), &click);
        Search(QStringLiteral("sales"));
        // The names match at once, but the hits in the messages may come later, and the picture
        // should show both.
        WaitFor([&] { return SearchRows().contains(QStringLiteral("hit")); });
        shoot(QStringLiteral("3-search"));
        // Returns to the chat, where the round for the second theme begins.
        list->CloseButton()->click();
    });
}

// A walk on a real display, as above: the fork hint beside the hovered
// answer, find in chat with every match marked, and a message hit opened at
// its message, in both themes. The answer holds a ten-line SQL block.
TEST_F(ChatListTest, WalkTheForkHintFindMarksAndAMessageHitOnADisplay)
{
    const QString shots = qEnvironmentVariable("ZELMORA_AI_CHAT_LIST_SHOTS");
    if (shots.isEmpty() || QGuiApplication::platformName() == QStringLiteral("offscreen"))
        GTEST_SKIP() << "no display or no folder for the pictures";
    // The code block's editor, as the program loads it at start.
    LoadLibolm();
    RegisterLibolmCallbacks();
    ShowFrame({QStringLiteral("Sales review"), QStringLiteral("Stock levels")});
    frame->setGeometry(560, 40, 460, 920);
    panel = frame->SessionPanel();
    // The fenced block comes back in the echo, so the answer gets a code editor as well as plain
    // text.
    Ask(QStringLiteral("Monthly totals per customer, please:\n```sql\nSELECT c.name,\n       strftime('%Y-%m', o.day) AS month,\n"
                       "       SUM(o.total) AS totals\nFROM customers c\nJOIN orders o ON o.customer_id = c.id\n"
                       "WHERE o.day >= '2026-01-01'\nGROUP BY c.name, month\nHAVING SUM(o.total) > 0\n"
                       "ORDER BY month, totals DESC\nLIMIT 100;\n```"));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }));
    TAIAssistantChatSessionPanel *chat = panel;
    panel = nullptr;
    // A hint shows over the active window only.
    frame->activateWindow();
    // The result is not checked: if the window does not become active in time, the walk goes on.
    WaitFor([&] { return QApplication::activeWindow() == frame; }, 2000);
    WalkInBothThemes(shots, [&](const auto &shoot) {
        TAIAssistantChatMessagePanel *answer = chat->MessagePanels().last();
        answer->SetHovered(true);
        shoot(QStringLiteral("4-fork-hint"));
        answer->SetHovered(false);
        frame->OpenFindBar();
        frame->FindEdit()->setText(QStringLiteral("totals"));
        // Searches directly instead of waiting for the typing delay.
        frame->FindNext(true);
        shoot(QStringLiteral("5-find"));
        frame->CloseFindBar();
        frame->OpenChatList();
        Search(QStringLiteral("customer"));
        WaitFor([&] { return SearchRows().contains(QStringLiteral("hit")); });
        // Goes from the end, so the last hit is opened, and stops there because the click leaves
        // the search.
        for (int i = list->SearchList()->count() - 1; i >= 0; --i)
            if (TAIAssistantChatListPanel::RowKind(list->SearchList()->item(i)) == TAIAssistantChatListPanel::rkHit) {
                emit list->SearchList()->itemClicked(list->SearchList()->item(i));
                break;
            }
        shoot(QStringLiteral("6-hit"));
        // Empties the search before closing, so the next round's button and list start without a
        // kept search.
        Search(QString());
        list->CloseButton()->click();
    });
    // The frame goes before the library is unloaded, since its code editors come from there. The
    // pointer is cleared so that TearDown does not delete it again.
    delete frame;
    frame = nullptr;
    UnloadLibolm();
}

} // namespace
