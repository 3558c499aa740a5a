// The AI action manager over the real libkor: the list of the SQL editor's
// saved actions (built-in ones hidden, "Untitled" first, natural order,
// filter), the first save of a new action, save-as, the question when a
// changed action loses the selection, pin, rename and delete followed
// through the core library's announcements, and runs against the loopback
// chat endpoint with and without the request form.
#include "AIActionTestSupport.h"

#include "AIAssistantChatOptionPanel.h"
#include "CopyToClipboardButton.h"
#include "ImageLoadFunctions.h"
#include "NotificationBar.h"
#include "SettingsStore.h"
#include "VTFilterFrame.h"
#include "VirtualStringTree.h"
#include "libkor.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace aiactiontest;

namespace {

// The errors the core library shows the user.
std::vector<std::string> coreErrors;
// A null text is recorded as an empty string, so such an error still makes the list non-empty and
// fails the checks.
void captureCoreError(void *, std::intptr_t, const char *text) { coreErrors.emplace_back(text ? text : ""); }

class AIActionManagerTest : public AIActionWindowTest {
protected:
    void SetUp() override
    {
        AIActionWindowTest::SetUp();
        coreErrors.clear();
        // Only the error callback is given. Messages the core library would show the user land in
        // coreErrors, where a test can demand that there were none.
        kor::registerCallbacks(nullptr, &captureCoreError, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
        // Created without an owner, so the teardown has to free it.
        manager = TBaseForm::Create<TAIAssistantQueryManagerForm>(nullptr);
        manager->SetUseCase(AIAssistantQueryUseCaseSQLEditor);
        info.ConfigUUID = QStringLiteral("cfg-w");
        manager->SetUserInfo(&info);
        // Records the end of each run in order. The failure tests wait on this list as well as on
        // the manager's page.
        manager->OnExecuteEnd = [this](QObject *, bool ASuccess, const QString &AError, bool &) {
            ends << qMakePair(ASuccess, AError);
        };
    }
    void TearDown() override
    {
        // The manager goes first, while the error callback is still in place and the base class
        // has not yet taken down what the manager works on.
        manager->Free();
        kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
        AIActionWindowTest::TearDown();
    }

    // Opens the manager once the core library has announced its actions.
    void open()
    {
        // The actions arrive asynchronously, and the list is built from the local project, so the
        // manager is prepared only after the project handle matches. The last wait covers the
        // request form, which becomes ready later than the window. The helper can be called again
        // to reopen the same manager.
        FetchAIAssistantQueriesAsync();
        ASSERT_TRUE(pumpUntil([this] { return AIAssistantQueryProjectHandle() == localProject(); }));
        manager->PrepareShow();
        manager->ResetLastResult();
        manager->show();
        ASSERT_TRUE(pumpUntil([this] { return form() && form()->PrepareShowDone(); }));
    }
    // The form can be null, and it can be a different object after the selection has moved, so it
    // is asked for each time and not kept.
    TTestAIActionForm *form() { return static_cast<TTestAIActionForm *>(manager->QueryDesign()); }
    // Reads the manager's own list, where the unsaved new action stands as a null query. The
    // filter is looked at separately, through visible().
    QStringList listed()
    {
        QStringList names;
        for (TCMAIAssistantQuery *query : manager->ListedQueries())
            names << (query ? query->FName_Cache : QStringLiteral("Untitled"));
        return names;
    }
    // Reads the rows of the tree and leaves out those the filter has hidden.
    QStringList visible()
    {
        QStringList names;
        TVirtualStringTree *tree = manager->vtQuery->VTree;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (!tree->topLevelItem(i)->isHidden())
                names << tree->topLevelItem(i)->text(0);
        return names;
    }
    // A null query reads as "Untitled", so this cannot tell the new action from having no
    // selection at all.
    QString selected()
    {
        TCMAIAssistantQuery *query = manager->SelectedQuery();
        return query ? query->FName_Cache : QStringLiteral("Untitled");
    }
    // Types a request into the selected action's form and saves it.
    void saveAs(const QString &name, const QString &request, bool asCopy = false)
    {
        form()->meRequest->setPlainText(request);
        // Set before the click, so that the name is there when the save asks for one.
        names = {name};
        if (asCopy)
            manager->miSaveAsClick();
        else
            manager->btSaveClick();
        // The name must be listed and selected, and the form must have finished saving, before the
        // next step may touch it. Waiting for the name alone could let a test go on in the middle
        // of a save.
        ASSERT_TRUE(pumpUntil([&] { return listed().contains(name) && selected() == name && form() && !form()->Saving(); })) << listed().join(QLatin1Char(',')).toStdString() << " selected " << selected().toStdString() << " prompts " << prompts;
    }
    // Saves an action and runs it without its form against a server that
    // fails the request; the manager shows the run.
    void runFailing(const QString &name, const QString &request)
    {
        saveAs(name, request);
        RunSelectedActionFailing(manager, server);
    }
    // Sets the current row from code, which passes through the same question about unsaved changes
    // as a user's choice. An unknown name leaves the selection where it is.
    void select(const QString &name)
    {
        TVirtualStringTree *tree = manager->vtQuery->VTree;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == name)
                tree->setCurrentItem(tree->topLevelItem(i));
    }

    TAIAssistantQueryManagerForm *manager = nullptr;
    // Given to the manager by address, so it is a member and lives longer than the manager does.
    TAIAssistantQueryUserInfo info;
    // One pair for each finished run: whether it succeeded, and the error text.
    QList<QPair<bool, QString>> ends;
};

TEST_F(AIActionManagerTest, WithNoSavedActionTheListHoldsOnlyUntitledAndTheBuiltInsStayHidden)
{
    open();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Untitled")});
    EXPECT_EQ(manager->Page(), aqmpDesign);
    EXPECT_TRUE(manager->plNew->isHidden());
    // The built-in actions are there for the Ask-AI menus.
    std::unique_ptr<QList<TCMAIAssistantQuery *>> all(ObtainAIAssistantQueries(AIAssistantQueryUseCaseSQLEditor));
    // The caller owns the list returned, but not the queries in it. The built-in actions are found
    // here although the manager's list leaves them out.
    EXPECT_GE(all->size(), 5);
}

TEST_F(AIActionManagerTest, TheFirstSaveDropsUntitledOpensTheListAndRemembersIt)
{
    open();
    // The list is folded away first, so that the save has something to open. Checking the button
    // from code does not send a click, so the handler is called by hand.
    manager->btLeftPanel->setChecked(false);
    manager->btLeftPanelClick();
    EXPECT_TRUE(manager->plLeft->isHidden());
    // Kept to prove that the save leaves the form in place: the same object must still be shown
    // afterwards.
    TAIAssistantQueryDesignForm *typedIn = form();
    saveAs(QStringLiteral("Check totals"), QStringLiteral("Check the totals"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Check totals")});
    // The list's own new row is no rename: nothing is sent and nothing said.
    QTest::qWait(300);
    EXPECT_TRUE(coreErrors.empty()) << coreErrors.front();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Check totals")});
    EXPECT_EQ(form(), typedIn);
    EXPECT_TRUE(manager->btLeftPanel->isChecked());
    EXPECT_FALSE(manager->plLeft->isHidden());
    EXPECT_FALSE(manager->plNew->isHidden());
    zplatform::SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(zplatform::SettingsRoot::CurrentUser,
                                 QLatin1String(OptionsKeyPath) + QStringLiteral("\\AIAction")));
    // The open list is read back from the settings store, which shows that it was written there
    // and not merely shown.
    EXPECT_EQ(key.readDWord(QStringLiteral("ShowAIActionList")), std::optional<quint32>(1));

    // "New AI Action" brings "Untitled" back, first and selected.
    manager->btNewClick();
    EXPECT_EQ(listed().first(), QStringLiteral("Untitled"));
    EXPECT_EQ(selected(), QStringLiteral("Untitled"));
}

TEST_F(AIActionManagerTest, SaveAsMovesTheFormToTheCopy)
{
    open();
    saveAs(QStringLiteral("Totals"), QStringLiteral("Sum the totals"));
    TAIAssistantQueryDesignForm *typedIn = form();
    // The handle identifies the saved action, so a different one after the save shows that the
    // selection is on the copy.
    void *original = manager->SelectedQuery()->FCCHandle;
    saveAs(QStringLiteral("Totals copy"), QStringLiteral("Sum the totals twice"), true);
    EXPECT_EQ(form(), typedIn);
    EXPECT_NE(manager->SelectedQuery()->FCCHandle, original);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Totals"), QStringLiteral("Totals copy")}));
    // The original is loaded afresh when it is selected again.
    select(QStringLiteral("Totals"));
    ASSERT_TRUE(pumpUntil([this] { return form() && form()->PrepareShowDone(); }));
    // The form the user typed into now belongs to the copy, so the original needs another one. Its
    // request is the text of the first save, untouched by the second.
    EXPECT_NE(form(), typedIn);
    EXPECT_EQ(form()->meRequest->toPlainText(), QStringLiteral("Sum the totals"));
}

// Walks through the three answers on one pair of actions: 2 stays, 6 saves and moves on, 7 drops
// the change and moves on. After the last two the test returns to "Alpha" to see what was kept:
// "First, changed" both times, never "Dropped".
TEST_F(AIActionManagerTest, AChangedActionAsksBeforeTheSelectionMoves)
{
    open();
    saveAs(QStringLiteral("Alpha"), QStringLiteral("First"));
    manager->btNewClick();
    ASSERT_TRUE(pumpUntil([this] { return form() && form()->PrepareShowDone(); }));
    saveAs(QStringLiteral("Beta"), QStringLiteral("Second"));
    select(QStringLiteral("Alpha"));
    ASSERT_TRUE(pumpUntil([this] { return form() && form()->PrepareShowDone() && selected() == "Alpha"; }));

    form()->meRequest->setPlainText(QStringLiteral("First, changed"));
    askAnswer = 2;
    // Counting starts here, so the selections made while setting up do not matter.
    asks = 0;
    // With the answer 2 the selection must still be on "Alpha" as soon as the call returns, so
    // there is no wait.
    select(QStringLiteral("Beta"));
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(selected(), QStringLiteral("Alpha"));

    askAnswer = 6;
    select(QStringLiteral("Beta"));
    ASSERT_TRUE(pumpUntil([this] { return selected() == "Beta" && form() && form()->PrepareShowDone(); }));
    EXPECT_EQ(asks, 2);
    EXPECT_EQ(form()->meRequest->toPlainText(), QStringLiteral("Second"));
    select(QStringLiteral("Alpha"));
    ASSERT_TRUE(pumpUntil([this] { return selected() == "Alpha" && form() && form()->PrepareShowDone(); }));
    EXPECT_EQ(form()->meRequest->toPlainText(), QStringLiteral("First, changed"));

    form()->meRequest->setPlainText(QStringLiteral("Dropped"));
    askAnswer = 7;
    select(QStringLiteral("Beta"));
    ASSERT_TRUE(pumpUntil([this] { return selected() == "Beta" && form() && form()->PrepareShowDone(); }));
    EXPECT_EQ(asks, 3);
    select(QStringLiteral("Alpha"));
    ASSERT_TRUE(pumpUntil([this] { return selected() == "Alpha" && form() && form()->PrepareShowDone(); }));
    EXPECT_EQ(form()->meRequest->toPlainText(), QStringLiteral("First, changed"));
}

// The actions are saved in the order "Query 10", "Query 2", "abc". Natural order compares the
// digits as numbers, so 2 comes before 10, where plain text order would put "Query 10" first.
TEST_F(AIActionManagerTest, TheListIsInNaturalOrderFiltersAndFollowsPinRenameAndDelete)
{
    open();
    for (const char *name : {"Query 10", "Query 2", "abc"}) {
        manager->btNewClick();
        ASSERT_TRUE(pumpUntil([this] { return form() && form()->PrepareShowDone(); }));
        saveAs(QString::fromLatin1(name), QStringLiteral("Anything"));
    }
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("abc"), QStringLiteral("Query 2"), QStringLiteral("Query 10")}));

    // The lower-case text finds "Query 2" and "Query 10", so the filter ignores case.
    manager->vtQuery->beTextFilter->setText(QStringLiteral("query"));
    EXPECT_EQ(visible(), (QStringList{QStringLiteral("Query 2"), QStringLiteral("Query 10")}));
    manager->vtQuery->beTextFilter->setText(QStringLiteral("zzz"));
    EXPECT_TRUE(visible().isEmpty());
    EXPECT_EQ(manager->vtQuery->VTree->ShownMessage(), QStringLiteral("No items found"));
    // The filter is emptied before the next steps, which need the rows to be reachable again.
    manager->vtQuery->beTextFilter->clear();

    select(QStringLiteral("Query 2"));
    manager->miQueryPinClick();
    // The pin is reported back through the core library's announcement, so its cached value is
    // waited for.
    ASSERT_TRUE(pumpUntil([this] { return manager->SelectedQuery() && manager->SelectedQuery()->Pinned_Cache(); }));
    // Pinning keeps the order.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("abc"), QStringLiteral("Query 2"), QStringLiteral("Query 10")}));

    // Rename from the context menu, typed into the row's editor.
    TVirtualStringTree *tree = manager->vtQuery->VTree;
    // The list is disabled while the pin is being written, and a rename started then could not
    // open its editor.
    ASSERT_TRUE(pumpUntil([tree] { return tree->isEnabled(); })) << "the pin has ended";
    manager->miQueryRename->trigger();
    QLineEdit *editor = nullptr;
    // The editor is created only once the rename starts, as a child of the tree's viewport, so the
    // search is repeated until it is there and visible.
    ASSERT_TRUE(pumpUntil([&] { return (editor = tree->viewport()->findChild<QLineEdit *>()) && editor->isVisible(); }));
    // Selecting the old name makes the typed text replace it instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Query 99"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The new name also changes the position: "Query 99" sorts after "Query 10", where "Query 2"
    // stood before it.
    const QStringList renamed{QStringLiteral("abc"), QStringLiteral("Query 10"), QStringLiteral("Query 99")};
    EXPECT_TRUE(pumpUntil([&] { return listed() == renamed; })) << listed().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(coreErrors.empty()) << coreErrors.front();

    select(QStringLiteral("Query 10"));
    manager->miQueryDeleteClick();
    ASSERT_TRUE(pumpUntil([this] { return !listed().contains(QStringLiteral("Query 10")); }));
    // The entry before the deleted one is selected.
    EXPECT_EQ(selected(), QStringLiteral("abc"));
}

TEST_F(AIActionManagerTest, ARunShowsTheAnswerAndAFailureShowsItsMessageOnTheDesignPage)
{
    open();
    saveAs(QStringLiteral("Explain mine"), QStringLiteral("Explain this for me"));
    manager->btAskAIClick();
    ASSERT_TRUE(pumpUntil([this] { return manager->Page() == aqmpResult; }));
    auto *panel = static_cast<TTestAIActionPanel *>(manager->QueryPanel());
    EXPECT_TRUE(panel->laAnswer->text().contains(TTestAIActionPanel::SelectedText));
    EXPECT_EQ(ends, (QList<QPair<bool, QString>>{{true, QString()}}));

    // Back to the request: the answer is kept as the last result.
    panel->DoEdit();
    EXPECT_EQ(manager->Page(), aqmpDesign);
    EXPECT_EQ(manager->LastResultPanel(), panel);
    EXPECT_FALSE(manager->btLastResult->isHidden());

    // Only the next request fails. The form is on display this time, so the failure returns to the
    // design page with its error bar, and the panel of the earlier answer plays no part.
    server.failNext();
    manager->btAskAIClick();
    // The count of finished runs is waited for, because the page is the design page both before
    // and after this run and cannot show that it has ended.
    ASSERT_TRUE(pumpUntil([this] { return ends.size() == 2; }))
        << ends.size() << " page " << manager->Page() << " panel " << (manager->QueryPanel() ? manager->QueryPanel()->State() : -1)
        << " requests " << server.requests().size();
    EXPECT_EQ(manager->Page(), aqmpDesign);
    EXPECT_FALSE(ends[1].first);
    EXPECT_FALSE(manager->nbError->isHidden());
    EXPECT_TRUE(manager->nbError->Message().contains(QString::fromLatin1(ChatStandIn::OverloadedMessage)));
}

// The error of a failed run belongs to that opening: closed with Close and
// opened again, the request form shows no error bar.
TEST_F(AIActionManagerTest, TheErrorBarOfAFailedRunIsGoneWhenThePopoverOpensAgain)
{
    open();
    saveAs(QStringLiteral("Explain mine"), QStringLiteral("Explain this for me"));
    server.failNext();
    // The buttons are pressed with the mouse here, so the clicks travel the way a user's do.
    QTest::mouseClick(manager->btAskAI, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return !ends.isEmpty(); }));
    ASSERT_FALSE(manager->nbError->isHidden());

    QTest::mouseClick(manager->btClose, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return !manager->isVisible(); }));
    // Reopens the same manager object, so an error bar left over from the last opening would still
    // be there to see.
    open();
    EXPECT_TRUE(manager->nbError->isHidden()) << manager->nbError->Message().toStdString();
}

TEST_F(AIActionManagerTest, ARunWithoutItsFormShowsTheErrorPageWithRetryAndStopEndsASlowRun)
{
    open();
    runFailing(QStringLiteral("Direct"), QStringLiteral("Explain directly"));
    // With no request form to return to, the run has a page of its own, and a failure ends on the
    // result page in the error state.
    EXPECT_EQ(manager->Page(), aqmpExecute);
    ASSERT_TRUE(pumpUntil([this] { return manager->Page() == aqmpResult; }));
    TAIAssistantQueryPanel *panel = manager->QueryPanel();
    EXPECT_EQ(panel->State(), aqsError);
    EXPECT_FALSE(panel->plError->isHidden());
    EXPECT_TRUE(panel->plError->btErrorRetry->isEnabled());

    // Retry, slowly, then Stop.
    server.setSlow(true);
    panel->plError->btErrorRetry->click();
    EXPECT_EQ(panel->State(), aqsLoading);
    // The failed run made the first request and the retry makes the second. Stopping only after
    // both have arrived makes sure that the stop meets a run in progress.
    ASSERT_TRUE(pumpUntil([this] { return server.requests().size() >= 2; }));
    panel->StopExecution();
    ASSERT_TRUE(pumpUntil([panel] { return panel->State() == aqsError; }));
    EXPECT_EQ(panel->plError->laError->text(), QStringLiteral("Stopped"));
    // A stopped run ends without success but with an empty error text, which sets it apart from a
    // failure that has a message.
    EXPECT_EQ(ends.last(), qMakePair(false, QString()));
}

// The error message offers its copy button while the pointer is over it, and
// the button puts the message on the clipboard.
TEST_F(AIActionManagerTest, TheErrorMessageShowsACopyButtonThatCopiesIt)
{
    open();
    runFailing(QStringLiteral("Failing"), QStringLiteral("Explain and fail"));
    ASSERT_TRUE(pumpUntil([this] { return manager->Page() == aqmpResult; }));
    TAIAssistantQueryPanel *panel = manager->QueryPanel();
    ASSERT_EQ(panel->State(), aqsError);
    QLabel *message = panel->plError->laError;
    ASSERT_FALSE(message->text().isEmpty());
    TCopyToClipboardButton *copy = panel->plError->btErrorCopy;
    // The button starts hidden, so the check after the pointer enters proves that the hover
    // brought it up.
    EXPECT_FALSE(copy->isVisible());

    const QPointF at(4, 4);
    // The event is sent by hand, so the test does not depend on where the real pointer is. It
    // takes the same point in three systems: the label's, its window's and the screen's.
    QEnterEvent enter(at, message->mapTo(message->window(), at), message->mapToGlobal(at));
    QApplication::sendEvent(message, &enter);
    ASSERT_TRUE(copy->isVisible()) << "the pointer over the message shows its copy button";
    EXPECT_TRUE(message->geometry().intersects(copy->geometry())) << "the button sits over the message";
    // Emptied first, so that text left by an earlier copy cannot pass for this one.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), message->text());
}

// Presses the left button at a point of the control, moves the mouse by
// the offset and lets go.
void drag(QWidget *control, const QPoint &at, const QPoint &by)
{
    // Taken before the press, because the control may move with the popover. Mapping the point
    // again later would add that movement to the offset.
    const QPoint global = control->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    // A move is not caused by a button, so the first button value is none, while the second says
    // that the left one is still held down.
    QMouseEvent move(QEvent::MouseMove, at + by, global + by, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, at + by, global + by, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(control, &release);
}

TEST_F(AIActionManagerTest, TheEmptyAreasMoveAndSizeThePopoverWhileChipsKeepTheirClicks)
{
    open();
    // Placed away from the screen's corner so that it has a known position to start from.
    manager->setGeometry(60, 40, manager->width(), manager->height());
    QApplication::processEvents();

    // An empty spot of the request form drags the popover along.
    QWidget *form = manager->QueryDesign();
    QWidget *empty = nullptr;
    QPoint at;
    // Tries a grid of points 3 pixels apart until one is hooked for moving, is not a label and
    // counts as the caption. Where no child lies under the point, the form itself is taken. The
    // spot is searched for so that the test does not depend on the layout.
    for (int y = 2; !empty && y < form->height() - 2; y += 3)
        for (int x = 2; !empty && x < form->width() - 2; x += 3) {
            QWidget *under = form->childAt(x, y);
            QWidget *spot = under ? under : form;
            const QPoint inPopover = manager->mapFromGlobal(form->mapToGlobal(QPoint(x, y)));
            if (manager->IsMoveResizeHooked(spot) && !qobject_cast<QLabel *>(spot) &&
                manager->HitTest(inPopover) == phCaption) {
                empty = spot;
                // The drag needs the point in the coordinates of the widget found, not in those of
                // the form.
                at = spot->mapFrom(form, QPoint(x, y));
            }
        }
    ASSERT_NE(empty, nullptr);
    const QPoint before = manager->pos();
    drag(empty, at, QPoint(30, 20));
    EXPECT_EQ(manager->pos(), before + QPoint(30, 20));

    // The button bar's corner sizes it.
    const QSize size = manager->size();
    QWidget *bar = manager->btClose->parentWidget();
    // Three pixels in from the bar's lower right corner lies within the sizing edge, so the same
    // gesture changes the size and not the position.
    drag(bar, QPoint(bar->width() - 3, bar->height() - 3), QPoint(40, 30));
    EXPECT_EQ(manager->size(), size + QSize(40, 30));

    // Chips and bubbles are clicked, never dragged.
    auto *chip = new TAIAssistantQueryAttachButton(form);
    auto *bubble = new TAIAssistantChatOptionPanel(form);
    // The two widgets were added after the form was hooked, so the hooking is run again to give it
    // the chance to pick them up.
    manager->HookMoveResize(form);
    EXPECT_FALSE(manager->IsMoveResizeHooked(chip));
    EXPECT_FALSE(manager->IsMoveResizeHooked(bubble));
    EXPECT_TRUE(manager->IsMoveResizeHooked(form));
}

TEST_F(AIActionManagerTest, TheResultPageGrowsInsideTheWorkArea)
{
    open();
    saveAs(QStringLiteral("Edge"), QStringLiteral("Explain near the edge"));
    // The work area less a margin of 8 pixels on each side, within which the popover has to stay.
    const QRect area = manager->screen()->availableGeometry().adjusted(8, 8, -8, -8);
    // Leaves 20 pixels up to the right edge, so a page that grows by more than that has to be
    // moved left.
    manager->move(area.right() - manager->width() - 20, area.top() + 10);
    const int designWidth = manager->width();
    manager->btAskAIClick();
    ASSERT_TRUE(pumpUntil([this] { return manager->Page() == aqmpResult; }));
    // QRect's right edge is its left plus its width less 1, hence the 1 in the check of the left
    // edge. With an area from 8 to 1911 and a width of 800, the left edge is 1112 and the right
    // edge 1911.
    const QRect bounds = manager->frameGeometry();
    // The result page has to be wider than the design page, otherwise nothing would have pushed
    // against the edge.
    ASSERT_GT(bounds.width(), designWidth);
    // Right edge inside; when it is wider than the area, the left edge wins.
    EXPECT_EQ(bounds.left(), qMax(area.left(), area.right() - bounds.width() + 1));
    EXPECT_GE(bounds.top(), area.top());
}

TEST_F(AIActionManagerTest, ASlowRunAnimatesItsLoadingPage)
{
    open();
    saveAs(QStringLiteral("Slow"), QStringLiteral("Take your time"));
    void *handle = manager->SelectedQuery()->FCCHandle;
    manager->hide();
    server.setSlow(true);
    manager->PrepareShow();
    manager->ResetLastResult();
    // The run is started before the window is shown, so the manager opens on the loading page
    // without passing through the request form.
    manager->AskAIWithoutDesign(handle);
    manager->show();
    TAIAssistantQueryPanel *panel = manager->QueryPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(pumpUntil([panel] { return panel->State() == aqsLoading; }));
    QLabel *picture = panel->plLoading->imgLoading;
    ASSERT_FALSE(picture->pixmap().isNull());
    // A pixmap's cache key changes when another picture is set, so a different key later means
    // that the animation has moved on by a frame.
    const qint64 first = picture->pixmap().cacheKey();
    EXPECT_TRUE(pumpUntil([picture, first] { return picture->pixmap().cacheKey() != first; }));
    // Ends the run and waits for it, so that it is not still going when the manager is freed.
    panel->StopExecution();
    ASSERT_TRUE(pumpUntil([panel] { return panel->State() != aqsLoading; }));
}

TEST_F(AIActionManagerTest, TheSharedImagesHoldTheWarningAndEveryLoadingFrame)
{
    for (int index : {507, 241, 250, 260}) {
        // A fresh icon for each index, so one that fails to load cannot pass with the picture of
        // the one before.
        QIcon icon;
        LoadImageFromImageList(il16x16, manager, &icon, index, false);
        EXPECT_FALSE(icon.isNull()) << index;
    }
}

TEST_F(AIActionManagerTest, AskingWithTheAssistantOffGoesThroughTheGateAndRunsNothing)
{
    open();
    saveAs(QStringLiteral("Gated"), QStringLiteral("Anything"));
    ZelmoraOptions.AIAssistantEnable = false;
    QStringList asked;
    TAIAssistantQueryGateDialogs dialogs;
    // Stands in for the question and answers no, so the test needs no dialog, and the count shows
    // that it was asked once.
    dialogs.ConfirmOptions = [&](const QString &AMessage) {
        asked << AMessage;
        return false;
    };
    SetAIAssistantQueryGateDialogs(dialogs);
    const int before = int(server.requests().size());
    manager->btAskAIClick();
    // The replacement refers to a local list, so it is taken out as soon as the click has
    // returned.
    SetAIAssistantQueryGateDialogs({});
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(manager->QueryPanel(), nullptr);
    EXPECT_EQ(int(server.requests().size()), before);
}

} // namespace

namespace {

TEST_F(AIActionManagerTest, TheSizeButtonExpandsToMostOfTheScreenAndCollapsesBack)
{
    // The remembered sizes are shared by all these buttons. They are cleared before and after, so
    // that neither an earlier test nor a later one is affected.
    TAIAssistantQueryExpandCollapseButton::ResetRememberedSizes();
    TAIAssistantQueryExpandCollapseButton button;
    button.SetTargetForm(manager);
    // Without this the form's own minimum could keep it from shrinking to 300 by 200 further down.
    manager->setMinimumSize(0, 0);
    // The button judges by the form's present size and not by its own last click: 1000 by 700
    // counts as expanded and 900 by 700 as collapsed, with neither method called.
    manager->resize(1000, 700);
    EXPECT_FALSE(button.IsCollapsed());
    manager->resize(900, 700);
    EXPECT_TRUE(button.IsCollapsed());

    manager->setGeometry(100, 100, 300, 200);
    const QRect area = button.ObtainWorkArea();
    button.Expand();
    // On a work area of 1920 by 1040 the expanded form is 1536 by 832.
    EXPECT_EQ(manager->width(), qRound(area.width() * 0.8));
    EXPECT_EQ(manager->height(), qRound(area.height() * 0.8));
    EXPECT_TRUE(area.adjusted(8, 8, -8, -8).contains(manager->geometry()));
    button.Collapse();
    // Collapsing goes back to the size the form had before it was expanded.
    EXPECT_EQ(manager->size(), QSize(300, 200));
    TAIAssistantQueryExpandCollapseButton::ResetRememberedSizes();
}

} // namespace

namespace {

// The list driven with the mouse and the keyboard, as the user does.
class AIActionManagerListTest : public AIActionManagerTest {
protected:
    // Finds the row by the text it shows, or returns null, which clickRow() turns into a failed
    // check.
    QTreeWidgetItem *row(const QString &name)
    {
        TVirtualStringTree *tree = manager->vtQuery->VTree;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == name)
                return tree->topLevelItem(i);
        return nullptr;
    }
    // A left click on the row's name (away from its pin button).
    void clickRow(const QString &name)
    {
        QTreeWidgetItem *node = row(name);
        ASSERT_NE(node, nullptr) << name.toStdString();
        TVirtualStringTree *tree = manager->vtQuery->VTree;
        // The row's rectangle is in the viewport's coordinates, so the click is sent to the
        // viewport and not to the tree.
        const QRect rect = tree->visualItemRect(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.left() + 12, rect.center().y()));
    }
    // What the tree itself shows as selected. It is compared with the manager's own selection,
    // because the two could drift apart when a change of entry is refused.
    QStringList highlighted()
    {
        QStringList names;
        for (QTreeWidgetItem *node : manager->vtQuery->VTree->selectedItems())
            names << node->text(0);
        return names;
    }
    // The form is ready, no save is running and the save button can be pressed. Typing or clicking
    // before that could meet a form that is about to be replaced.
    bool settled() { return form() && form()->PrepareShowDone() && !form()->Saving() && manager->btSave->isEnabled(); }
    // Two saved actions, "Alpha" and "Beta", and "Untitled" listed again.
    void twoActions()
    {
        open();
        saveAs(QStringLiteral("Alpha"), QStringLiteral("First"));
        manager->btNewClick();
        ASSERT_TRUE(pumpUntil([this] { return settled(); }));
        saveAs(QStringLiteral("Beta"), QStringLiteral("Second"));
        manager->btNewClick();
        ASSERT_TRUE(pumpUntil([this] { return settled() && selected() == "Untitled"; }));
    }
};

// After a change the user is asked before the selection moves; what is
// highlighted, selected and shown afterwards follows the answer.
TEST_F(AIActionManagerListTest, TheAnswerToTheSaveQuestionDecidesWhichEntryAndFormAreShown)
{
    struct Case {
        const char *name;
        const char *clicked;
        int answer;
        const char *shown;    // the entry selected and highlighted afterwards
        const char *request;  // the request on the form shown
    };
    // The cases run one after another on the same manager. The first leaves "Alpha" changed and
    // unsaved, and the second types the text again and saves it. In the last two the typed text
    // equals the saved one, yet the question is still expected, because typing alone counts as a
    // change.
    const Case cases[] = {
        {"Cancel stays on the changed entry", "Beta", 2, "Alpha", "First, changed"},
        {"Save moves on to Untitled", "Untitled", 6, "Untitled", ""},
        {"Save moves on to another entry", "Beta", 6, "Beta", "Second"},
        {"Discard moves on", "Beta", 7, "Beta", "Second"},
    };
    twoActions();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clickRow(QStringLiteral("Alpha"));
        ASSERT_TRUE(pumpUntil([this] { return settled() && selected() == "Alpha"; }));
        form()->meRequest->setFocus();
        form()->meRequest->selectAll();
        // Typed key by key over the selected text, so the form notices the change as it would with
        // a user.
        QTest::keyClicks(form()->meRequest, QStringLiteral("First, changed"));
        askAnswer = c.answer;
        // The count runs on from case to case, so each one compares with its own start.
        const int asked = asks;
        clickRow(QString::fromLatin1(c.clicked));
        EXPECT_EQ(asks, asked + 1);
        const QString shown = QString::fromLatin1(c.shown);
        // The manager's selection and the tree's highlight must both reach the expected entry.
        // After a cancel this means that the highlight has to come back from the row that was
        // clicked.
        EXPECT_TRUE(pumpUntil([&] { return settled() && selected() == shown && highlighted() == QStringList{shown}; }))
            << "selected " << selected().toStdString() << ", highlighted "
            << highlighted().join(QLatin1Char(',')).toStdString();
        ASSERT_NE(form(), nullptr);
        EXPECT_EQ(form()->meRequest->toPlainText(), QString::fromLatin1(c.request));
        EXPECT_TRUE(form()->isVisible());
    }
}

// The Delete key on the list removes the selected entry; the entry before
// it is selected and its form shown, and without one the empty form of a
// new action.
TEST_F(AIActionManagerListTest, DeletingAnEntryShowsTheFormOfTheEntryThatTakesItsPlace)
{
    struct Case {
        const char *name;
        const char *deleted;
        const char *shown;
        const char *request;
    };
    // The second case depends on the first: once "Beta" is gone, "Alpha" is the only entry, and
    // deleting it leaves no entry to take its place.
    const Case cases[] = {
        {"the entry before takes its place", "Beta", "Alpha", "First"},
        {"the last one leaves a new action", "Alpha", "Untitled", ""},
    };
    open();
    saveAs(QStringLiteral("Alpha"), QStringLiteral("First"));
    manager->btNewClick();
    ASSERT_TRUE(pumpUntil([this] { return settled(); }));
    saveAs(QStringLiteral("Beta"), QStringLiteral("Second"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clickRow(QString::fromLatin1(c.deleted));
        ASSERT_TRUE(pumpUntil([&] { return settled() && selected() == QString::fromLatin1(c.deleted); }));
        // The form may be destroyed along with its entry. The guarded pointer then turns null, and
        // the check below accepts either a destroyed form or a hidden one.
        QPointer<TAIAssistantQueryDesignForm> deletedForm = form();
        TVirtualStringTree *tree = manager->vtQuery->VTree;
        manager->activateWindow();
        // The window has to be active before the tree can take the focus, which the Delete key
        // depends on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(manager));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Delete);
        const QString shown = QString::fromLatin1(c.shown);
        ASSERT_TRUE(pumpUntil([&] {
            return !listed().contains(QString::fromLatin1(c.deleted)) && settled() && selected() == shown;
        })) << listed().join(QLatin1Char(',')).toStdString();
        EXPECT_NE(form(), deletedForm.data());
        EXPECT_TRUE(!deletedForm || !deletedForm->isVisible());
        EXPECT_TRUE(form()->isVisible());
        EXPECT_EQ(form()->meRequest->toPlainText(), QString::fromLatin1(c.request));
    }
}

// The search box keeps its clear button; a click on it empties the search
// and shows every entry again.
TEST_F(AIActionManagerListTest, TheSearchBoxClearButtonIsShownAndEmptiesTheSearch)
{
    twoActions();
    QLineEdit *box = manager->vtQuery->beTextFilter;
    QToolButton *clear = nullptr;
    // A line edit keeps its inline buttons as child tool buttons. The one with the search picture
    // is passed over by its action's name, which leaves the clear button.
    for (QToolButton *button : box->findChildren<QToolButton *>())
        if (button->defaultAction() && button->defaultAction()->objectName() != QStringLiteral("SearchBoxImage"))
            clear = button;
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isVisible()) << "with an empty search";
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("alp"));
    // "alp" matches only "Alpha" and hides "Untitled" too, so the new action is filtered like the
    // other entries.
    EXPECT_EQ(visible(), QStringList{QStringLiteral("Alpha")});
    EXPECT_TRUE(clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton, Qt::NoModifier, clear->rect().center());
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(visible(), (QStringList{QStringLiteral("Untitled"), QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    EXPECT_TRUE(clear->isVisible());
}

// A save from the form keeps the pin the user set in the list since the
// form was opened.
TEST_F(AIActionManagerListTest, ASaveFromTheFormKeepsThePinSetInTheList)
{
    open();
    saveAs(QStringLiteral("Alpha"), QStringLiteral("First"));
    // Runs both ways, since a form that wrote back its old value would lose the pin in the first
    // pass and bring it back in the second.
    for (const bool pinned : {true, false}) {
        SCOPED_TRACE(pinned ? "pinned" : "unpinned");
        ASSERT_TRUE(pumpUntil([this] { return settled(); }));
        manager->vtQuery->VTree->setCurrentItem(row(QStringLiteral("Alpha")));
        manager->miQueryPin->trigger();
        ASSERT_TRUE(pumpUntil([&] {
            return manager->SelectedQuery() && manager->SelectedQuery()->Pinned_Cache() == pinned && settled();
        }));
        form()->meRequest->setFocus();
        // Gives the form a change of its own to save, made after the pin was set in the list.
        QTest::keyClicks(form()->meRequest, QStringLiteral(" again"));
        QTest::mouseClick(manager->btSave, Qt::LeftButton, Qt::NoModifier, QPoint(8, manager->btSave->height() / 2));
        // A form that can be closed has no unsaved change left, so this waits for the save itself
        // and not just for an idle form.
        ASSERT_TRUE(pumpUntil([this] { return settled() && form()->CanClose(); }));
        QTest::qWait(200);
        // Looks the action up in a fresh list, independent of the manager's selection.
        std::unique_ptr<QList<TCMAIAssistantQuery *>> all(ObtainAIAssistantQueries(AIAssistantQueryUseCaseSQLEditor));
        TCMAIAssistantQuery *alpha = nullptr;
        for (TCMAIAssistantQuery *query : *all)
            if (query->FName_Cache == QStringLiteral("Alpha"))
                alpha = query;
        ASSERT_NE(alpha, nullptr);
        // The pin is read from the object itself under read access, and not from the cached copy
        // the list uses. The bracket is declared after the list, so it ends before the list is
        // deleted.
        TCMAccessBracket bracket(*alpha, TCMAccessBracket::Read);
        EXPECT_EQ(alpha->Pinned(), pinned);
    }
}

// The list is drawn in the popover's panel colour, in each theme.
TEST_F(AIActionManagerTest, TheListIsDrawnInThePanelColourOfTheTheme)
{
    struct Case {
        TZelmoraTheme theme;
        QRgb colour;
    };
    for (const Case &c : {Case{themeWindows, qRgb(0xF9, 0xF9, 0xF9)}, Case{themeDark, qRgb(0x30, 0x30, 0x30)}}) {
        SCOPED_TRACE(c.theme == themeDark ? "dark" : "light");
        // The theme is set before the new manager is created, so that manager is built under it
        // from the start.
        ZelmoraOptions.ZelmoraTheme = c.theme;
        // The fixture's manager is replaced in each pass, and the teardown frees the last one. The
        // new one gets no handler for the end of a run, as none is started here.
        manager->Free();
        manager = TBaseForm::Create<TAIAssistantQueryManagerForm>(nullptr);
        manager->SetUseCase(AIAssistantQueryUseCaseSQLEditor);
        manager->SetUserInfo(&info);
        open();
        QWidget *area = manager->vtQuery->VTree->viewport();
        const QImage drawn = area->grab().toImage();
        // The sample points lie 20 pixels above the bottom and at a height of 70, so the picture
        // must be tall enough to hold both below the single row.
        ASSERT_GT(drawn.height(), 80);
        // Below the one row "Untitled".
        EXPECT_EQ(QColor(drawn.pixel(drawn.width() / 2, drawn.height() - 20)).rgb(), c.colour);
        // A second point near the left edge, where the tree's indentation would show another
        // colour if it were painted separately.
        EXPECT_EQ(QColor(drawn.pixel(4, 70)).rgb(), c.colour);
    }
}

} // namespace
