// The chat's message panels over a real core library and a loopback chat
// endpoint: a Markdown answer becomes formatted text and a read-only SQL
// editor under its language strip; each kind of message is laid out; copy
// and fork appear only while the mouse is over a message. The host is the
// stand-in for the session panel until that exists.
#include "AIAssistantChatMessagePanel.h"
#include "AIAssistantChatRichEdit.h"
#include "ChatStandIn.h"
#include "HttpStandIn.h"
#include "LoopbackListener.h"
#include "EEMemo.h"
#include "KorOptionsProperties.h"
#include "ModelTestSupport.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "libolm.h"

#include <QCoreApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QTextBlock>
#include <QTest>
#include <QTextTable>
#include <QThread>
#include <QVBoxLayout>
#include <QtMath>

using namespace modeltest;
using korprops::KorAIAssistantConfigProperty;

namespace {

// The same constant goes to the ChatStandIn constructor and to the configuration's APIKey, so the
// endpoint and the client stay in step when it changes.
const QByteArray Key = "sk-loopback-panels";

// BuildChat sends this text as the question, and the tests expect the same Markdown back as the
// answer. The single fenced block cuts it into three value panels: the text before it at index 0,
// the SQL at index 1 and the closing sentence at index 2. Tests also match the exact words "bold",
// "italic" and "old" and the start "SELECT strftime", so an edit here has to be carried over to
// them.
const char Answer[] = "# Orders by month\n"
                      "Here is **bold**, *italic*, ~~old~~ and `inline code`.\n"
                      "- first point\n"
                      "  - nested point\n"
                      "###### small print\n"
                      "| Month | Orders |\n"
                      "|---|---|\n"
                      "| Jan | 12 |\n"
                      "| Feb | 30 |\n"
                      "```sql\n"
                      "SELECT strftime('%m', placed) AS month, COUNT(*)\n"
                      "FROM orders GROUP BY month;\n"
                      "```\n"
                      "That is all.";

// SetUp makes a configuration and a session that point at the loopback server. BuildChat then runs
// real exchanges, makes one panel per message in a host widget and lays them out, and the tests
// address those panels by their index. The host owns the panels, while the list holds plain
// pointers that are dead once the host is deleted.
class ChatMessagePanelsTest : public ModelTest {
protected:
    static void SetUpTestSuite()
    {
        // The base suite comes up first and the library second, with its callbacks registered
        // after it is loaded. TearDownTestSuite goes the other way round.
        ModelTest::SetUpTestSuite();
        LoadLibolm();
        RegisterLibolmCallbacks();
    }
    static void TearDownTestSuite()
    {
        UnloadLibolm();
        ModelTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        ModelTest::SetUp();
        void *options = facade.getOptions();
        config = facade.optionsAddAIAssistantConfig(options);
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::UUID, QStringLiteral("cfg-panels"));
        // AddPanel passes the same name as PendingConfigName.
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::Name, QStringLiteral("Loopback GPT"));
        facade.optionsSetIntProperty(config, KorAIAssistantConfigProperty::Provider, AIAssistantProviderOpenAI);
        // The server is a member of the fixture, so it is already constructed when its address is
        // read here, and each test gets its own.
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIHost, server.base());
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIKey, QString::fromLatin1(Key));
        // Has to match the model name the server member is constructed with.
        facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::Model, QStringLiteral("gpt-4o"));
        session = facade.aiAssistantAddSession(QStringLiteral("Panels"), config);
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
        // copes because host is null then.
        ASSERT_NE(session, nullptr);
    }

    void TearDown() override
    {
        // Takes the panels with it, as they are children of the host. This comes before the base
        // class tears down what the message handles refer to. If no host was built, deleting null
        // does nothing.
        delete host;
        host = nullptr;
        // The theme is a global that the Markdown test leaves dark, so it is put back for the
        // tests that follow.
        ZelmoraOptions.ZelmoraTheme = themeWindows;
        ModelTest::TearDown();
    }

    // Sends text and waits until the session holds count messages and runs
    // no request.
    QList<void *> Exchange(const QString &text, int count)
    {
        // count is the total length of the history, not the number of new messages: BuildChat asks
        // for 2 after its first question and for 4 after its second. After ten seconds the loop
        // gives up and returns whatever it has without reporting a failure, so callers check the
        // size themselves.
        facade.aiAssistantSendRequest(session, text, nullptr);
        QElapsedTimer clock;
        clock.start();
        QList<void *> messages;
        while (clock.elapsed() < 10000) {
            facade.aiAssistantFetchChatHistoryCached(session, messages);
            // A history that ends in a request has no reply yet, so the size alone is not enough.
            // The size test also comes first to keep last() away from an empty list, which works
            // for a count of 1 or more.
            if (messages.size() >= count &&
                facade.aiAssistantMessageObtainType(messages.last()) != AIAssistantChatMessageTypeRequest) {
                QThread::msleep(50); // the last piece lands before the request ends
                facade.aiAssistantFetchChatHistoryCached(session, messages);
                return messages;
            }
            QThread::msleep(20);
        }
        return messages;
    }

    // Makes the panel for one message and appends it to the list, so calls have to follow the
    // order of the chat. A null message gives the panel of a request that is still waiting.
    TAIAssistantChatMessagePanel *AddPanel(void *message)
    {
        auto *panel = new TAIAssistantChatMessagePanel(host);
        // Read before the new panel is appended, otherwise last() would be the panel itself. The
        // first panel gets null.
        panel->PreviousMessagePanel = panels.isEmpty() ? nullptr : panels.last();
        panel->OnFork = [this](TAIAssistantChatMessagePanel *) { ++forks; };
        panel->PendingConfigName = QStringLiteral("Loopback GPT");
        // The links, the callback and the pending name are set before this call, so they are in
        // place when the panel takes its message.
        panel->SetMessageHandle(message);
        panels << panel;
        return panel;
    }

    // Works in two passes. The first sets up each panel at the host's width and stacks them by the
    // heights that result. The second runs once the host has its full height and is on the
    // display, and tells each panel which part of the screen is in view before setting it up
    // again.
    void Layout()
    {
        int y = 0;
        for (TAIAssistantChatMessagePanel *panel : std::as_const(panels)) {
            // The width has to be right before SetupControls runs, while the height is just a
            // starting value of at least 1. The height that counts is read after the set-up, when
            // y moves on.
            panel->setGeometry(0, y, host->width(), qMax(1, panel->height()));
            panel->SetupControls(true);
            panel->move(0, y);
            panel->show();
            y += panel->height();
        }
        // y is now the sum of all panel heights and replaces the provisional 100 the host was
        // created with.
        host->resize(host->width(), y);
        // Chosen on each call, so a test can switch the theme and call Layout again on the same
        // panels.
        SetControlColor(host, ZelmoraOptions.ZelmoraTheme == themeDark ? 0x282828 : clWindow);
        host->show();
        for (TAIAssistantChatMessagePanel *panel : std::as_const(panels)) {
            // The area is in screen coordinates and spans the whole host, so no panel counts as
            // scrolled out of view.
            panel->UpdateNeedShow(QRect(host->mapToGlobal(QPoint(0, 0)), host->size()));
            panel->SetupControls(false);
        }
        QCoreApplication::processEvents();
    }

    // With ZELMORA_CHAT_SHOTS the host is saved there; with
    // ZELMORA_CHAT_HOLD_MS it stays on the display that long, for a look at
    // the real screen.
    void Shot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("ZELMORA_CHAT_SHOTS");
        if (!folder.isEmpty())
            host->grab().save(folder + u'/' + name + QStringLiteral(".png"));
        // An unset variable reads as 0, and the loop below then ends before its first pass.
        const int hold = qEnvironmentVariableIntValue("ZELMORA_CHAT_HOLD_MS");
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < hold)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Everything of one chat: request, answer, a failed request, a pending one.
    void BuildChat()
    {
        // The tests rely on the order built here: 0 is the first question, 1 its answer, 2 the
        // second question, 3 the error and 4 the pending request.
        QList<void *> messages = Exchange(QString::fromLatin1(Answer), 2);
        ASSERT_EQ(messages.size(), 2);
        // Set between the two exchanges so that the first is answered normally and the second ends
        // in an error message.
        server.failNext();
        messages = Exchange(QStringLiteral("and per shop?"), 4);
        ASSERT_EQ(messages.size(), 4);
        // Created after both exchanges have been checked, so an early return leaves no host
        // behind.
        host = new QWidget();
        host->resize(760, 100);
        for (void *message : std::as_const(messages))
            AddPanel(message);
        AddPanel(nullptr); // a request still waiting for its answer
        Layout();
    }

    ChatStandIn server{Key, {QStringLiteral("gpt-4o")}};
    void *config = nullptr;
    void *session = nullptr;
    QWidget *host = nullptr;
    // In chat order and not owning; it has to be cleared whenever the host is replaced within a
    // test.
    QList<TAIAssistantChatMessagePanel *> panels;
    // Counts forks over all panels, since each one gets the same callback.
    int forks = 0;
};

TEST_F(ChatMessagePanelsTest, MarkdownAnswerShowsFormattedTextAndASqlEditor)
{
    // An ASSERT inside BuildChat returns from BuildChat alone. This wrapper ends the test as well,
    // which would otherwise index into a list of panels that was not filled.
    ASSERT_NO_FATAL_FAILURE(BuildChat());
    TAIAssistantChatMessagePanel *answer = panels.at(1);
    ASSERT_EQ(answer->ValuePanels().size(), 3); // text, code, text
    TAIAssistantChatMessageValuePanel *text = answer->ValuePanels().at(0);
    auto *edit = qobject_cast<TAIAssistantChatRichEdit *>(text->ValueControl());
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->PlainText()) << "the answer holds Markdown";
    QTextDocument *document = edit->document();
    EXPECT_TRUE(document->toPlainText().contains(QStringLiteral("Orders by month")));
    EXPECT_FALSE(document->toPlainText().contains(QStringLiteral("**")));
    // Each flag needs a fragment whose text is exactly the marked word. If bold ran on into the
    // neighbouring text, the fragment would be longer than "bold" and the flag would stay false.
    bool bold = false, italic = false, struck = false, table = false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            bold = bold || (format.fontWeight() == QFont::Bold && it.fragment().text() == QStringLiteral("bold"));
            italic = italic || (format.fontItalic() && it.fragment().text() == QStringLiteral("italic"));
            struck = struck || (format.fontStrikeOut() && it.fragment().text() == QStringLiteral("old"));
        }
    }
    // A table is a child frame of the document's root frame, so it is looked for here and not
    // among the blocks.
    for (QTextFrame *frame : document->rootFrame()->childFrames())
        table = table || qobject_cast<QTextTable *>(frame);
    EXPECT_TRUE(bold);
    EXPECT_TRUE(italic);
    EXPECT_TRUE(struck);
    EXPECT_TRUE(table);

    TAIAssistantChatMessageValuePanel *code = answer->ValuePanels().at(1);
    EXPECT_EQ(code->ObtainLanguageLabel(), QStringLiteral("sql"));
    ASSERT_NE(code->ValueControl(), nullptr);
    auto *editor = code->ValueControl()->findChild<TEEMemo *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->GetReadOnly());
    EXPECT_TRUE(editor->EEMemoText().startsWith(QStringLiteral("SELECT strftime")));
    EXPECT_FALSE(code->MetaRect().isEmpty()) << "the language strip";
    EXPECT_GE(code->width(), 160);
    Shot(QStringLiteral("chat-light"));

    ZelmoraOptions.ZelmoraTheme = themeDark;
    Layout();
    Shot(QStringLiteral("chat-dark"));
}

TEST_F(ChatMessagePanelsTest, ACodeBlocksMoreMenuRunsTheHostsActionsWithItsCode)
{
    ASSERT_NO_FATAL_FAILURE(BuildChat());
    TAIAssistantChatMessagePanel *answer = panels.at(1);
    TAIAssistantChatMessageValuePanel *code = answer->ValuePanels().at(1);
    EXPECT_FALSE(code->HasCodeBlockActions()) << "no host, no actions";
    QString received;
    // Set on the message panel but asked for through its code panel. The answer of
    // HasCodeBlockActions changes without a new layout, so the callback has to be looked up at the
    // time of the call. The lambdas hold received by reference, which is fine as they run within
    // this test.
    answer->ObtainCodeBlockActions = [&] {
        return QList<STAICodeBlockAction>{STAICodeBlockAction::New(
            QStringLiteral("Compare or Preview"), [&](const QString &ACode) { received = ACode; })};
    };
    ASSERT_TRUE(code->HasCodeBlockActions());
    // Has to return while the menu is still open, because the lines below inspect and trigger its
    // action. The menu is hidden by hand at the end.
    code->ShowCodeBlockActions();
    ASSERT_NE(code->MoreMenu(), nullptr);
    ASSERT_EQ(code->MoreMenu()->actions().size(), 1);
    EXPECT_EQ(code->MoreMenu()->actions().first()->text(), QStringLiteral("Compare or Preview"));
    code->MoreMenu()->actions().first()->trigger();
    EXPECT_TRUE(received.startsWith(QStringLiteral("SELECT strftime"))) << received.toStdString();
    code->MoreMenu()->hide();
}

TEST_F(ChatMessagePanelsTest, EachKindIsLaidOutAndCopyAndForkShowOnHover)
{
    ASSERT_NO_FATAL_FAILURE(BuildChat());
    TAIAssistantChatMessagePanel *request = panels.at(0);
    TAIAssistantChatMessagePanel *answer = panels.at(1);
    TAIAssistantChatMessagePanel *error = panels.at(3);
    TAIAssistantChatMessagePanel *pending = panels.at(4);

    // A request is a bubble on the right, no header; the answer has one.
    EXPECT_TRUE(request->HeaderRect().isEmpty());
    // QRect::right() is the last pixel inside, hence the + 1: at a host width of 760 the frame has
    // to end at 744, with right() at 743.
    EXPECT_EQ(request->MessageFrameRect().right() + 1, host->width() - 16);
    // At a width of 760 the bubble may start no further left than 152.
    EXPECT_GE(request->MessageFrameRect().left(), int(host->width() * 0.2));
    EXPECT_FALSE(answer->HeaderRect().isEmpty());
    EXPECT_EQ(answer->MessageFrameRect().left(), 16);
    // The request under the answer starts lower than the first one.
    EXPECT_EQ(panels.at(2)->MessageFrameRect().top(), 20);
    EXPECT_EQ(request->MessageFrameRect().top(), 4);

    // The error carries Retry, enabled while its configuration exists.
    ASSERT_EQ(error->ValuePanels().size(), 1);
    EXPECT_TRUE(error->ValuePanels().first()->findChild<QToolButton *>() != nullptr);

    // The pending request animates its dots.
    EXPECT_TRUE(pending->Waiting());
    EXPECT_FALSE(pending->MessageFrameRect().isEmpty());

    // The buttons exist just while the panel is hovered, so the accessors return null before and
    // after. Code that uses them has to fetch them again after each change of hover.
    EXPECT_EQ(answer->CopyRawMessageButton(), nullptr);
    EXPECT_EQ(answer->ForkButton(), nullptr);
    answer->SetHovered(true);
    ASSERT_NE(answer->CopyRawMessageButton(), nullptr);
    ASSERT_NE(answer->ForkButton(), nullptr);
    EXPECT_TRUE(answer->ForkButton()->isVisible());
    qobject_cast<QToolButton *>(answer->ForkButton())->click();
    EXPECT_EQ(forks, 1);
    answer->SetHovered(false);
    EXPECT_EQ(answer->CopyRawMessageButton(), nullptr);
    EXPECT_EQ(answer->ForkButton(), nullptr);

    request->SetHovered(true);
    EXPECT_NE(request->CopyRawMessageButton(), nullptr);
    EXPECT_EQ(request->ForkButton(), nullptr) << "a request is not forked";
    request->SetHovered(false);
}

// The pointer onto a code block, onto its copy button, a click, and off the
// block again: the button copies and goes away with the pointer.
TEST_F(ChatMessagePanelsTest, TheCopyButtonOfACodeBlockFollowsThePointerInAndOut)
{
    ASSERT_NO_FATAL_FAILURE(BuildChat());
    // The mouse events go to the native window, so Qt finds the widget under the pointer and sends
    // enter and leave itself. All points therefore have to be mapped to the host. The handle is
    // there because Layout has shown the host.
    QWindow *window = host->windowHandle();
    ASSERT_NE(window, nullptr);
    TAIAssistantChatMessageValuePanel *code = panels.at(1)->ValuePanels().at(1);
    // Searches anew on each call, so it makes no difference whether a button that went away was
    // hidden or deleted. The tool tip tells the copy button from other tool buttons in the block.
    auto shownCopyButton = [code]() -> QToolButton * {
        for (QToolButton *button : code->findChildren<QToolButton *>())
            if (button->isVisible() && button->toolTip() == QStringLiteral("Copy to Clipboard"))
                return button;
        return nullptr;
    };
    // The second round shows that the button comes back after it has gone once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QTest::mouseMove(window, code->mapTo(host, code->rect().center()));
        QToolButton *copy = shownCopyButton();
        ASSERT_NE(copy, nullptr) << "the pointer is over the block";
        const QPoint onCopy = copy->mapTo(host, copy->rect().center());
        QTest::mouseMove(window, onCopy);
        // Emptied so that the text found below comes from this click and not from the round
        // before.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onCopy);
        EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("SELECT strftime")));
        // Off the block, onto the question above it.
        QTest::mouseMove(window, panels.at(0)->mapTo(host, panels.at(0)->MessageFrameRect().center()));
        EXPECT_EQ(shownCopyButton(), nullptr) << "the pointer left the block";
    }
}

// The entries of the context menu that a right click at APoint of the host
// pops up; the entry ATrigger is chosen, else the menu is closed again.
QStringList ContextMenuAt(QWidget *AHost, const QPoint &APoint, const QString &ATrigger = QString())
{
    QStringList entries;
    // Started before the click, because a menu that runs its own event loop keeps mouseClick from
    // returning; the timer then fires inside that loop. If the active popup is not a menu, the
    // list stays empty.
    QTimer::singleShot(100, [&entries, ATrigger] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            QAction *chosen = nullptr;
            // Hidden actions are left out and separators are listed as "-", which lets callers
            // compare the whole menu with one list of strings.
            for (QAction *action : menu->actions()) {
                if (action->isVisible())
                    entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
                if (!ATrigger.isEmpty() && action->text() == ATrigger)
                    chosen = action;
            }
            menu->close();
            if (chosen)
                chosen->trigger();
        }
    });
    QTest::mouseClick(AHost->windowHandle(), Qt::RightButton, Qt::NoModifier, APoint);
    QCoreApplication::processEvents();
    return entries;
}

// A click into an answer's text shows no caret; text selected by dragging
// goes unselected once the focus moves on, here into the code block.
TEST_F(ChatMessagePanelsTest, TheReadOnlyTextShowsNoCaretAndDropsItsSelectionOnLeaving)
{
    ASSERT_NO_FATAL_FAILURE(BuildChat());
    // A widget has keyboard focus only in the active window, so the focus checks below depend on
    // this.
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    QWindow *window = host->windowHandle();
    TAIAssistantChatMessageValuePanel *text = panels.at(1)->ValuePanels().at(0);
    auto *edit = qobject_cast<TAIAssistantChatRichEdit *>(text->ValueControl());
    ASSERT_NE(edit, nullptr);
    QWidget *viewport = edit->viewport();
    // The picture from before the click is compared pixel by pixel with the one after it, so a
    // caret would show up as a difference.
    const QImage before = viewport->grab().toImage();
    const QPoint start = viewport->mapTo(host, QPoint(4, viewport->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, start);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(viewport->grab().toImage(), before) << "a caret is drawn";

    // Press, move and release are sent one by one to make a drag of 120 pixels to the right, which
    // selects text.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(window, start + QPoint(120, 0));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(120, 0));
    // Without a selection at this point the last check of the test would pass for nothing.
    ASSERT_TRUE(edit->textCursor().hasSelection());

    TAIAssistantChatMessageValuePanel *code = panels.at(1)->ValuePanels().at(1);
    auto *editor = code->ValueControl()->findChild<TEEMemo *>();
    ASSERT_NE(editor, nullptr);
    QWidget *editing = editor->EditingWindow();
    // Aimed at the inner window of the editor, the widget that takes the click, so that the focus
    // really leaves the text.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, editing->mapTo(host, editing->rect().center()));
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_FALSE(edit->textCursor().hasSelection()) << "the selection stayed after the focus left";
}

// A code block offers the same context menu as the text around it.
TEST_F(ChatMessagePanelsTest, ACodeBlocksContextMenuOffersTheRawMessage)
{
    ASSERT_NO_FATAL_FAILURE(BuildChat());
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    const QStringList menu{QStringLiteral("Copy"), QStringLiteral("Select All"), QStringLiteral("-"),
                           QStringLiteral("Copy Raw Message")};
    TAIAssistantChatMessageValuePanel *text = panels.at(1)->ValuePanels().at(0);
    // The viewport, not the text edit itself, receives the mouse in a QTextEdit, so the point is
    // mapped from there.
    QWidget *textView = qobject_cast<QTextEdit *>(text->ValueControl())->viewport();
    EXPECT_EQ(ContextMenuAt(host, textView->mapTo(host, QPoint(4, 4))), menu);
    TAIAssistantChatMessageValuePanel *code = panels.at(1)->ValuePanels().at(1);
    auto *editor = code->ValueControl()->findChild<TEEMemo *>();
    ASSERT_NE(editor, nullptr);
    QWidget *editing = editor->EditingWindow();
    EXPECT_EQ(ContextMenuAt(host, editing->mapTo(host, editing->rect().center())), menu);
}

// Beside a question's bubble and on an answer's header line, away from any
// text, a right click still offers the raw message, and it copies.
TEST_F(ChatMessagePanelsTest, ARightClickBesideTheTextOffersTheRawMessage)
{
    ASSERT_NO_FATAL_FAILURE(BuildChat());
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    const QStringList menu{QStringLiteral("Copy Raw Message")};
    TAIAssistantChatMessagePanel *request = panels.at(0);
    TAIAssistantChatMessagePanel *answer = panels.at(1);
    // Halfway between the panel's left edge and the bubble: with a bubble that starts at 152, this
    // is x = 76.
    const QPoint beside(request->MessageFrameRect().left() / 2, request->MessageFrameRect().center().y());
    QApplication::clipboard()->clear();
    EXPECT_EQ(ContextMenuAt(host, request->mapTo(host, beside), QStringLiteral("Copy Raw Message")), menu);
    EXPECT_FALSE(QApplication::clipboard()->text().isEmpty()) << "the question was not copied";
    // The question was sent with the same Markdown as the answer, so without this the last check
    // could pass on the question's copy.
    QApplication::clipboard()->clear();
    const QPoint header(answer->HeaderRect().right() - 4, answer->HeaderRect().center().y());
    EXPECT_EQ(ContextMenuAt(host, answer->mapTo(host, header), QStringLiteral("Copy Raw Message")), menu);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("# Orders by month")))
        << QApplication::clipboard()->text().toStdString();
}

TEST_F(ChatMessagePanelsTest, AnErrorThatWrapsShowsAllItsLinesAtEveryWidth)
{
    // An address where nothing listens.
    const int port = zelmora_test::refusingLoopbackPort();
    ASSERT_NE(port, 0);
    const QString down = QStringLiteral("http://127.0.0.1:%1").arg(port);
    // The session already exists and was made from this configuration, so the request below has to
    // pick up the changed address.
    facade.optionsSetStringProperty(config, KorAIAssistantConfigProperty::APIHost, down);
    const QList<void *> messages = Exchange(QStringLiteral("hello"), 2);
    ASSERT_EQ(messages.size(), 2);
    const QString text = facade.aiAssistantMessageObtainText(messages.at(1));
    // The address in the middle contains a port that differs between runs, so just the start and
    // the end are compared.
    EXPECT_TRUE(text.startsWith(QStringLiteral("The request to the AI server failed: Failed to connect to "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(": Couldn't connect to server"))) << text.toStdString();
    // The measure of the text must not depend on where its pooled measuring
    // control was last used, so narrow and wide chats alternate.
    for (int width : {760, 300, 600, 340, 500, 380, 450, 420}) {
        SCOPED_TRACE(width);
        host = new QWidget();
        host->resize(width, 100);
        // The pointers left from the previous width died with their host, and AddPanel would hand
        // the last of them to the first new panel as its predecessor.
        panels.clear();
        for (void *message : messages)
            AddPanel(message);
        Layout();
        const QList<TAIAssistantChatMessageValuePanel *> values = panels.at(1)->ValuePanels();
        ASSERT_EQ(values.size(), 1);
        const auto *edit = values.first()->findChild<QTextEdit *>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->toPlainText(), text);
        // The document's height is a fraction, so it is rounded up: a text 52.3 high needs an edit
        // of at least 53.
        EXPECT_GE(edit->height(), qCeil(edit->document()->size().height())) << "the last lines are cut off";
        delete host;
        // Keeps TearDown from deleting the host a second time. If an ASSERT leaves the loop early,
        // the host is still set and TearDown deletes it.
        host = nullptr;
    }
}

} // namespace
