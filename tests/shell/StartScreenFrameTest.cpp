/*
 * Drives the start screen frame through its public controls and checks what the user would see:
 * the navigator, lists, path bar, menus, search, sorting, information pane and the workspace
 * window that hosts it. The fixture plays the host: it keeps clouds, projects and files in memory
 * and hands them out through callbacks, while a test fills the lists first, calls prepare() to
 * build and show the frame, then clicks, types or announces a change. Calls into the core library
 * are caught by swapping its entry points for recording functions. Some of these run on worker
 * threads, so their records are locked and the tests pump events until the work is over.
 */
#include "../common/EntrySwap.h"
#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMChartsWorkspace.h"
#include "CMCloud.h"
#include "CMContext.h"
#include "CMFile.h"
#include "CMProject.h"
#include "CMVirtualGroup.h"
#include "AskDeleteDialog.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "DialogServices.h"
#include "ChartsWorkspaceDesignForm.h"
#include "GroupNames.h"
#include "MessageDialog.h"
#include "StartScreenFrame.h"
#include "StartScreenWorkspaceHost.h"
#include "ZelmoraOptions.h"
#include "ZelmoraSyncActivityLog.h"
#include "ZelmoraSyncActivityLogActivityFrame.h"
#include "ZelmoraThreadCenter.h"
#include "MDLabel.h"
#include "ResourcePictures.h"
#include "libkor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QDateTime>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <mutex>
#include <memory>
#include <vector>
#include <tuple>

namespace {

// Unlike a sleep this keeps timers and queued events running, so delayed work in the frame can
// happen during the wait. Each round handles events for at most about 10 ms before the clock is
// read again.
void waitMs(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Returns a raw pointer that the caller must take over. The two names are kept apart so that a
// test can tell which one is used: the first project is "p0" to the core library and "Project 0"
// on screen.
template <class T> T *frameNamed(const QString &name, const QString &displayName)
{
    auto *object = new T();
    object->FName_Cache = name;
    object->FDisplayName_Cache = displayName;
    return object;
}

// A host with one context, clouds and projects kept in memory; it counts
// how often each list is asked for.
class StartScreenFrameTest : public ::testing::Test {
protected:
    // The frame asks the core library about the stand-in objects it shows
    // (which answers nothing for handles it does not know).
    static void SetUpTestSuite() { LoadLibkor(); }

    // Only the objects are made here. The frame waits for prepare(), so a test can first set the
    // recent list, the contents or the introduction pages.
    void SetUp() override
    {
        hosted.reset(frameNamed<TCMPublicCloud>("hosted", "Zelmora Cloud"));
        cloud10.reset(frameNamed<TCMCloud>("c10", "Cloud 10"));
        cloud9.reset(frameNamed<TCMCloud>("c9", "Cloud 9"));
        signedOut.reset(frameNamed<TCMCloud>("out", "Signed Out"));
        // The fourth cloud is left out and so stays signed out; the navigator must not list it.
        for (TCMCloud *cloud : {hosted.get(), cloud10.get(), cloud9.get()})
            cloud->setStatus(libkorInterface::ssOpened);
        // The roles differ in letter case and are not in alphabetical order, which lets the
        // sorting test tell an order by rank from an order by text.
        const char *roles[] = {"guest", "Owner", "member", "admin"};
        for (int i = 0; i < 4; ++i) {
            projects.emplace_back(frameNamed<TCMProject>(QStringLiteral("p%1").arg(i), QStringLiteral("Project %1").arg(i)));
            projects.back()->FCloudProjectRole_Cache = QString::fromLatin1(roles[i]);
        }
    }

    // The list view of cloud 9 with its first project selected, and its
    // menu's "Delete Project" (null when missing).
    QAction *deleteFirstProject(QMenu &menu)
    {
        // Chooses the list view and the cloud first, because the project has to be the current row
        // before the menu is filled: its entries follow the selection at that moment. The returned
        // action belongs to the menu passed in, so that menu must live until the action has been
        // triggered.
        frame->btListView->click();
        frame->SetCurrentViewTarget(cloud9.get());
        QAbstractItemView *view = frame->lvCloudAllProjectsInfo;
        view->setCurrentIndex(view->model()->index(0, 0));
        frame->PopupMainPopup(&menu);
        for (QAction *entry : menu.actions())
            if (entry->text() == QStringLiteral("Delete Project"))
                return entry;
        return nullptr;
    }

    // Builds a fresh frame and drops the one before, so a test may call it twice with different
    // settings. All callbacks are set before PrepareShow(), which is when the frame starts to ask
    // for lists.
    void prepare(bool supportNewObject = false)
    {
        frame = std::make_unique<TStartupScreenFrame>();
        frame->resize(936, 679);
        frame->SetCMContext(&context);
        frame->SetSupportNewObject(supportNewObject);
        frame->SetupNewObjectCallback("New Workspace", "NEW_24", [] {});
        frame->SetObjectCaption("BI Workspaces");
        frame->SetupObtainObjectListCallback("NONE", "No BI workspaces", [this](TCMBase *holder, const TCMBaseFilter &filter) {
            // Counted before anything else, so a request that ends in a null list is counted too.
            ++listCalls[holder];
            // A null list means that the holder cannot be listed any more. That is different from
            // an empty list, which is a valid answer and leaves the user where they are.
            if (holder == gone)
                return std::unique_ptr<TCMBaseList>();
            auto list = std::make_unique<TCMBaseList>();
            // The clouds are given out of order, 10 before 9 and the hosted one third, so the
            // order seen in the navigator can only come from the frame.
            std::vector<TCMBase *> source;
            if (holder == &context)
                source = {cloud10.get(), signedOut.get(), hosted.get(), cloud9.get()};
            else if (holder == cloud9.get())
                for (auto &p : projects)
                    source.push_back(p.get());
            else if (const auto held = contents.find(holder); held != contents.end())
                source = held->second;
            // An empty filter lets everything through; the search box is what makes the frame pass
            // a real one.
            for (TCMBase *object : source)
                if (!filter || filter(object))
                    list->append(object);
            return list;
        });
        // The vector is read at each request, so a test can change it while the frame is shown and
        // see the change at the next refresh.
        frame->SetupObtainRecentObjectListCallback([this](const TCMBaseFilter &filter) {
            auto list = std::make_unique<TCMBaseList>();
            for (TCMBase *object : recents)
                if (!filter || filter(object))
                    list->append(object);
            return list;
        });
        frame->SetupInitColumn(InitWorkspaceColumns);
        frame->SetupInitObjectInfoItemCallback([](TListItemData &item, TCMBase *object, bool, bool) {
            item.caption = object->FDisplayName_Cache;
        });
        frame->SetupIntroInfo(intro);
        frame->PrepareShow();
        frame->show();
    }

    // Holds the fixed entries as well, with the separator as an empty string. Tests skip them with
    // mid().
    QStringList navigationCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < frame->lbViewTarget->count(); ++i)
            captions << frame->lbViewTarget->item(i)->text();
        return captions;
    }

    // Reads column 0 of the model in row order, so it shows the effect of sorting as well as of
    // filtering.
    QStringList shownProjects() const
    {
        QStringList names;
        for (int row = 0; row < frame->lvCloudAllProjectsInfo->model()->rowCount(); ++row)
            names << frame->lvCloudAllProjectsInfo->model()->index(row, 0).data().toString();
        return names;
    }

    // The path bar has buttons for the places above the current one and a label for the current
    // one, told apart by object name. Asking for a name that is not there gives an empty list.
    QStringList pathTexts(const char *name) const
    {
        QStringList texts;
        for (QWidget *child : frame->sbPath->widget()->findChildren<QWidget *>(QString::fromLatin1(name))) {
            if (auto *button = qobject_cast<QToolButton *>(child))
                texts << button->text();
            else if (auto *label = qobject_cast<QLabel *>(child))
                texts << label->text();
        }
        return texts;
    }

    TCMContext context;
    // Everything the frame may list is declared before the frame and is therefore destroyed after
    // it.
    std::unique_ptr<TCMCloud> hosted, cloud10, cloud9, signedOut;
    std::vector<std::unique_ptr<TCMProject>> projects;
    std::vector<TCMBase *> recents;
    TCMBase *gone = nullptr; // a holder the host no longer knows
    std::map<TCMBase *, int> listCalls;
    std::map<TCMBase *, std::vector<TCMBase *>> contents; // what a project or group holds
    // Objects a test lists, freed only after the frame that may still paint them.
    std::vector<std::unique_ptr<TCMBase>> listed;
    // Takes ownership of the object and hands the same pointer back, so a test can create and keep
    // it in one expression.
    template <class T> T *keptWhileShown(T *object)
    {
        listed.emplace_back(object);
        return object;
    }
    std::unique_ptr<TStartupScreenFrame> frame;
    QList<TIntroInfo> intro;
};

} // namespace

TEST_F(StartScreenFrameTest, FixedEntriesDependOnNewObjectSupport)
{
    prepare(false);
    // Without new objects the rows are "Open..." at 0, the separator at 1 and "Recents" at 2.
    // Support for new objects puts one entry in front and moves the index to 3.
    EXPECT_EQ(frame->ViewTargetTopItemIndex(), 2);
    EXPECT_EQ(navigationCaptions().mid(0, 3), QStringList({"Open...", "", "Recents"}));
    prepare(true);
    EXPECT_EQ(frame->ViewTargetTopItemIndex(), 3);
    EXPECT_EQ(navigationCaptions().mid(0, 4), QStringList({"New Workspace", "Open...", "", "Recents"}));
}

TEST_F(StartScreenFrameTest, SignedInCloudsFollowTheHostedOneInNaturalOrder)
{
    prepare();
    // Natural order compares the numbers as numbers, so "Cloud 9" precedes "Cloud 10" although
    // plain text order would turn them round. The signed-out cloud is absent, and mid(3) skips the
    // fixed entries.
    EXPECT_EQ(navigationCaptions().mid(3), QStringList({"Zelmora Cloud", "Cloud 9", "Cloud 10"}));
    EXPECT_EQ(frame->lbViewTarget->currentRow(), frame->ViewTargetTopItemIndex());
    // "Recents" is chosen at the start and has no object behind it, so the target is null.
    EXPECT_EQ(frame->CurrentViewTarget(), nullptr);
}

TEST_F(StartScreenFrameTest, KeysChooseTargetsButNeverTheFixedEntries)
{
    prepare(true);
    QListWidget *box = frame->lbViewTarget;
    box->setFocus();
    const int recents = frame->ViewTargetTopItemIndex();
    // Sends the key straight to the box, which works whether or not the window is active, then
    // lets queued changes of the target happen before the test reads them.
    auto press = [box](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(box, &event);
        QCoreApplication::processEvents();
    };
    press(Qt::Key_Up); // on "Recents": stays there
    EXPECT_EQ(box->currentRow(), recents);
    press(Qt::Key_Down);
    EXPECT_EQ(box->currentRow(), recents + 1);
    EXPECT_EQ(frame->CurrentViewTarget(), hosted.get());
    press(Qt::Key_Down);
    EXPECT_EQ(frame->CurrentViewTarget(), cloud9.get());
    // Home goes to the first row that can be a target, which is "Recents" at 3 here, not to row 0.
    press(Qt::Key_Home);
    EXPECT_EQ(box->currentRow(), recents);
    EXPECT_EQ(frame->CurrentViewTarget(), nullptr);
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(frame->beSearch->hasFocus() || !frame->beSearch->isVisible());
}

// A click, or a double click, in the empty space below the last entry
// keeps the entry that is chosen and the target it shows.
TEST_F(StartScreenFrameTest, AClickBelowTheLastEntryChangesNothing)
{
    prepare(true);
    QListWidget *box = frame->lbViewTarget;
    const int recents = frame->ViewTargetTopItemIndex();
    QListWidgetItem *last = box->item(box->count() - 1);
    const QRect lastRect = box->visualItemRect(last);
    // Twenty pixels under the last entry, in the same column. The two assertions that follow make
    // sure the point is still inside the box and on no entry; otherwise the clicks would test
    // something else.
    const QPoint below(lastRect.center().x(), lastRect.bottom() + 20);
    ASSERT_LT(below.y(), box->viewport()->height()) << "the box leaves no room below its entries";
    ASSERT_EQ(box->itemAt(below), nullptr);
    // Run once with "Recents" chosen and once with a cloud, as the target is null in the first
    // case and an object in the second.
    for (const int target : {recents, recents + 1}) {
        QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier,
                          box->visualItemRect(box->item(target)).center());
        ASSERT_EQ(box->currentRow(), target);
        void *shown = frame->CurrentViewTarget();
        QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, below);
        EXPECT_EQ(box->currentRow(), target);
        // The current row and the selection are separate in Qt: a click on empty space can leave
        // the row current and still clear its highlight, so both are checked.
        EXPECT_TRUE(box->item(target)->isSelected()) << "row " << target << " lost its selection";
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, below);
        EXPECT_TRUE(box->item(target)->isSelected()) << "row " << target << " lost it to a double click";
        EXPECT_EQ(frame->CurrentViewTarget(), shown);
    }
}

// The entries above "Recents" lie in a box of their own over the top of the
// list: they stay in place while the list scrolls, a click runs their
// command without changing the target, and the wheel over them scrolls the
// list.
TEST_F(StartScreenFrameTest, PinnedEntriesStayOverTheTopWhileTheListScrolls)
{
    int opened = 0;
    prepare(true);
    // Counts only calls with a null object, which is how "Open..." differs from opening a listed
    // object.
    frame->SetupOpenObjectCallback(QStringLiteral("Open"), [&opened](TCMBase *object) { opened += object == nullptr; });
    QListWidget *list = frame->lbViewTarget;
    QListWidget *pins = frame->lbPinViewTarget;
    QStringList pinned;
    for (int i = 0; i < pins->count(); ++i)
        pinned << pins->item(i)->text();
    EXPECT_EQ(pinned, QStringList({"New Workspace", "Open...", ""}));
    EXPECT_EQ(pins->parentWidget(), list) << "on the list, not on its scrolling part";
    // Two entries of 40 pixels and the separator of 25 make a box 105 pixels high, as wide as the
    // list's viewport.
    EXPECT_EQ(pins->geometry(), QRect(0, 0, list->viewport()->width(), 40 + 40 + 25));
    EXPECT_TRUE(pins->isVisible());

    // A list too short for its entries scrolls under the pinned box.
    list->setFixedHeight(190);
    // The scroll range is only up to date after the resize has been processed, and the next
    // assertion depends on it.
    QCoreApplication::processEvents();
    QScrollBar *bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QListWidgetItem *last = list->item(list->count() - 1);
    list->setCurrentItem(last);
    QCoreApplication::processEvents();
    // The pinned box hides the top 105 of the 190 pixels, so an entry scrolled merely into the
    // viewport could still lie under it. Scrolling to an entry must allow for that height.
    EXPECT_GE(list->visualItemRect(last).top(), pins->height()) << "the chosen entry shows below the pins";
    EXPECT_EQ(pins->geometry().topLeft(), QPoint(0, 0));

    // The wheel over the pins scrolls the list.
    const int scrolled = bar->value();
    // The bar has to be away from its top, or turning the wheel up could not change it.
    ASSERT_GT(scrolled, 0);
    const QPointF at(10, 10);
    // An angle of 120 is one notch up. The event goes to the pinned box while the bar checked
    // afterwards belongs to the list beneath, so it passes only if the wheel is handed on.
    QWheelEvent up(at, pins->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pins->viewport(), &up);
    EXPECT_LT(bar->value(), scrolled);

    // "Open..." runs its command; the target stays and the pins keep no
    // selection.
    bar->setValue(bar->maximum());
    // From the far end, "Recents" is the hardest entry to reveal: it is the first one below the
    // pins and needs the list scrolled back without slipping under them.
    list->setCurrentRow(frame->ViewTargetTopItemIndex());
    QCoreApplication::processEvents();
    EXPECT_GE(list->visualItemRect(list->currentItem()).top(), pins->height()) << "Recents shows below the pins";
    // Item 1 is "Open...", after "New Workspace" at 0.
    QTest::mouseClick(pins->viewport(), Qt::LeftButton, {}, pins->visualItemRect(pins->item(1)).center());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(list->currentRow(), frame->ViewTargetTopItemIndex());
    EXPECT_TRUE(pins->selectedItems().isEmpty());
}

namespace {

// The menu's items as "caption" or "!caption" (disabled), separators "-".
QStringList menuShape(QMenu &menu)
{
    QStringList items;
    for (QAction *action : menu.actions())
        items << (action->isSeparator() ? QStringLiteral("-")
                                        : (action->isEnabled() ? QString() : QStringLiteral("!")) + action->text());
    return items;
}

} // namespace

TEST_F(StartScreenFrameTest, ContextMenuFollowsTheTargetAndTheSelection)
{
    std::unique_ptr<TCMFile> sales(frameNamed<TCMFile>("s", "Sales")), costs(frameNamed<TCMFile>("c", "Costs"));
    recents = {sales.get(), costs.get()};
    prepare(true);
    frame->SetupOpenObjectCallback("Design Workspace", [](TCMBase *) {});
    frame->btListView->click();
    QTreeView *view = frame->lvObjectInfo;
    QMenu menu;

    // With nothing selected only the entries for the place itself appear.
    frame->PopupMainPopup(&menu);
    EXPECT_EQ(menuShape(menu), QStringList({"New Workspace", "-", "Clear All Recents"}));

    view->setCurrentIndex(view->model()->index(0, 0));
    // The same menu is filled a second time. The exact comparison below therefore also shows that
    // the old entries are removed first.
    frame->PopupMainPopup(&menu);
    EXPECT_EQ(menuShape(menu), QStringList({"Design Workspace", "New Workspace", "-", "Open Containing Folder...", "-",
                                            "Remove from Recents", "Clear All Recents"}));
    view->selectAll();
    frame->PopupMainPopup(&menu);
    // A containing folder is only clear for one object, so with two selected the entry stays but
    // is disabled, which the "!" marks.
    EXPECT_TRUE(menuShape(menu).contains("!Open Containing Folder..."));

    // A cloud's projects are made, deleted and their members managed here.
    frame->SetCurrentViewTarget(cloud9.get());
    // Selecting the project adds the entries that act on it, such as "Delete Project" and
    // "Rename".
    frame->lvCloudAllProjectsInfo->setCurrentIndex(frame->lvCloudAllProjectsInfo->model()->index(0, 0));
    frame->PopupMainPopup(&menu);
    EXPECT_EQ(menuShape(menu), QStringList({"New Project", "Delete Project", "Rename", "-", "Manage Members...", "-",
                                            "Refresh"}));
    // A project another user shares may be quit.
    for (auto &project : projects)
        project->FCloudProjectIsSharedByOthers_Cache = true;
    // The flag is read when the menu is filled, so no refresh of the list is needed before "Quit
    // Project..." appears.
    frame->PopupMainPopup(&menu);
    EXPECT_EQ(menuShape(menu), QStringList({"New Project", "Delete Project", "Rename", "-", "Manage Members...",
                                            "Quit Project...", "-", "Refresh"}));
}

// "Delete Project" on a cloud's selected project asks first, naming the
// project; an answer other than OK deletes nothing.
TEST_F(StartScreenFrameTest, DeleteProjectAsksAboutTheSelectedProjectFirst)
{
    // The question lists what it deletes on a worker, as in the program.
    if (!ThreadCenter)
        ThreadCenter = new TZelmoraThreadCenter;
    // Made after the thread centre exists, which the question below needs in order to collect what
    // it lists.
    prepare(true);
    QMenu menu;
    QAction *remove = deleteFirstProject(menu);
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(remove->isEnabled());
    QStringList asked;
    // The hook stands in for showing the dialog: it gathers the text of its labels and list
    // entries and returns 0, which is not OK. The texts are joined because the name may stand in
    // any of these widgets.
    const ModalDialogHook saved = SetModalDialogHook([&asked](QDialog &dialog) {
        QStringList texts;
        for (QWidget *widget : dialog.findChildren<QWidget *>())
            if (auto *label = qobject_cast<QLabel *>(widget))
                texts << label->text();
            else if (auto *list = qobject_cast<QListWidget *>(widget))
                for (int i = 0; i < list->count(); ++i)
                    texts << list->item(i)->text();
        asked << texts.join(QLatin1Char('|'));
        return 0;
    });
    remove->trigger();
    // Put back right after the trigger, since the hook refers to a local of this test.
    SetModalDialogHook(saved);
    ASSERT_EQ(asked.size(), 1) << "one question";
    // The question uses the name "p0", not the display name "Project 0" that the list shows.
    EXPECT_TRUE(asked.first().contains(projects[0]->FName_Cache)) << asked.first().toStdString();
    EXPECT_EQ(frame->lvCloudAllProjectsInfo->model()->rowCount(), int(projects.size())) << "nothing deleted";
}

namespace {

// What the core library was last asked to delete, and how.
struct DeleteAsked {
    // The recording function is called from a worker thread while the test reads on the main one,
    // so all the fields below are used under this lock.
    std::mutex lock;
    QList<void *> handles;
    bool cascade = false;
    std::uint32_t keyChecks = 99;
    int calls = 0;
} deleteAsked;
// Takes the place of kor::deleteMultipleObjects. The handles are copied out of the vector during
// the call, because the vector belongs to the caller and may be gone afterwards. The result 1
// reports success.
ZBool recordDelete(void *, void *objects, ZBool cascade, std::uint32_t keyChecks, ZBool)
{
    std::lock_guard locker(deleteAsked.lock);
    ++deleteAsked.calls;
    deleteAsked.handles.clear();
    for (std::int32_t i = 0; i < kor::handleVectorCount(objects); ++i)
        deleteAsked.handles << kor::handleVectorItem(objects, i);
    deleteAsked.cascade = cascade != 0;
    deleteAsked.keyChecks = keyChecks;
    return 1;
}

} // namespace

// OK deletes the objects the question named, with the choices made in it,
// even when the selection moved while the question was open.
TEST_F(StartScreenFrameTest, OKDeletesWhatTheQuestionNamedWithItsChoices)
{
    prepare(true);
    TCCZelmora facade;
    // The facade, thread centre and recording function are swapped in for this test. Each object
    // is declared before the swap that points to it, so it lives longer than its use.
    EntrySwap<TCCZelmora *> facadeInUse(CoreFacade, &facade);
    TZelmoraThreadCenter threads;
    EntrySwap<TZelmoraThreadCenter *> threadsInUse(ThreadCenter, &threads);
    EntrySwap deletes(kor::deleteMultipleObjects, &recordDelete);
    // With the safe question, OK needs the confirmation box ticked first, which the clicks below
    // do.
    EntrySwap<bool> safe(ZelmoraOptions.UseSafeConfirmDialogInMainWindow, true);
    // The objects look like views whose drop may cascade.
    SetAskDeleteFactsSource([](TCMBase *object) {
        TAskDeleteObjectFacts facts;
        facts.Name = object->FName_Cache;
        facts.ConnType = libkorInterface::ccPGSQL;
        facts.ObjectType = libkorInterface::View_PGSQL;
        facts.HasSchema = true;
        facts.SchemaName = QStringLiteral("public");
        return facts;
    });
    // Only the addresses of these two locals matter. They differ, so the recorded handle tells
    // which project was really deleted.
    int first = 0, second = 0;
    EntrySwap<void *> firstHandle(projects[0]->FCCHandle, &first);
    EntrySwap<void *> secondHandle(projects[1]->FCCHandle, &second);
    QAbstractItemView *view = frame->lvCloudAllProjectsInfo;
    QMenu menu;
    QAction *remove = deleteFirstProject(menu);
    ASSERT_NE(remove, nullptr);
    QString asked;
    // Here the dialog is run for real, unlike in the test before. The input has to be queued
    // first, because exec() does not return until the dialog is closed.
    const ModalDialogHook saved = SetModalDialogHook([&](QDialog &dialog) {
        auto *question = qobject_cast<TAskDeleteDialogForm *>(&dialog);
        // Another dialog that might come up is answered with 0 and not shown, so it cannot block
        // the test.
        if (!question)
            return 0;
        // A timer of 0 ms fires as soon as the loop of exec() runs. With the dialog as its context
        // it is dropped if the dialog is gone by then.
        QTimer::singleShot(0, &dialog, [&, question] {
            QElapsedTimer wait;
            wait.start();
            // The title contains "Preparing" while a worker still lists what will be deleted.
            // Typing before that is over would reach controls that are not ready, so the loop
            // waits for up to five seconds.
            while (question->windowTitle().contains(QLatin1String("Preparing")) && wait.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            asked = question->laMessage->text();
            // Something else becomes selected behind the question.
            view->setCurrentIndex(view->model()->index(1, 0));
            // One step down moves the drop option from its first entry to the next, which has to
            // arrive as a cascade in the recorded call.
            QTest::keyClick(question->cbDropCascade, Qt::Key_Down);
            // The click is aimed six pixels from the left edge, at the tick mark, as the middle of
            // a wide check box may lie outside the part that reacts.
            QTest::mouseClick(question->ckConfirm, Qt::LeftButton, {}, QPoint(6, question->ckConfirm->height() / 2));
            QTest::mouseClick(question->btOK, Qt::LeftButton);
        });
        return dialog.exec();
    });
    // Blocks until the question is closed. The delete itself may still be running afterwards.
    remove->trigger();
    SetModalDialogHook(saved);
    SetAskDeleteFactsSource({});
    QElapsedTimer clock;
    clock.start();
    // The busy cursor stays up while the worker deletes, so its end marks the moment the record is
    // complete.
    while (QApplication::overrideCursor() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(asked.contains(projects[0]->FName_Cache)) << asked.toStdString();
    std::lock_guard locker(deleteAsked.lock);
    ASSERT_EQ(deleteAsked.calls, 1);
    // The first project's handle, although row 1 was selected by the time OK was pressed: the
    // objects are fixed when the question opens.
    EXPECT_EQ(deleteAsked.handles, QList<void *>{&first});
    EXPECT_TRUE(deleteAsked.cascade) << "the cascade choice is kept";
    EXPECT_EQ(deleteAsked.keyChecks, std::uint32_t(libkorInterface::ForeignKeyChecksTypeDefault));
}

TEST_F(StartScreenFrameTest, EnterOpensTheSelectedEntryOrEntersAProject)
{
    std::unique_ptr<TCMFile> workspace(frameNamed<TCMFile>("w", "Sales"));
    recents = {workspace.get()};
    prepare();
    TCMBase *opened = nullptr;
    frame->SetupOpenObjectCallback("Design Workspace", [&opened](TCMBase *object) { opened = object; });
    // Makes the first row current and sends Return straight to the view, so the outcome depends on
    // the place shown and not on the window's focus.
    auto enter = [](QAbstractItemView *view) {
        view->setCurrentIndex(view->model()->index(0, 0));
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    // A recent entry is a workspace, so Enter passes it to the open callback.
    enter(frame->GetCurrentListControl());
    EXPECT_EQ(opened, workspace.get());

    // In a cloud, a project is entered rather than opened.
    opened = nullptr;
    frame->SetCurrentViewTarget(cloud9.get());
    enter(frame->GetCurrentListControl());
    // The callback was reset to null before, so this shows that entering a project does not also
    // count as opening it.
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(frame->GetCurrentViewBase(), projects[0].get());
}

// A Ctrl+click never makes a mixed selection: one project at a time in a
// cloud, a group never with anything else, and objects only with objects of
// their own kind.
TEST_F(StartScreenFrameTest, ACtrlClickThatWouldMixTheSelectionIsUndone)
{
    // The initials fix the rows: the group is row 0, then "A Sales" 1, "B Costs" 2 and "C Other"
    // 3. The last is a plain TCMBase, so it is of another kind than the two files.
    std::unique_ptr<TCMFile> sales(frameNamed<TCMFile>("a", "A Sales")), costs(frameNamed<TCMFile>("b", "B Costs"));
    std::unique_ptr<TCMVirtualGroup> group(frameNamed<TCMVirtualGroup>("g", "Group"));
    std::unique_ptr<TCMBase> other(frameNamed<TCMBase>("c", "C Other"));
    contents[projects[0].get()] = {sales.get(), costs.get(), group.get(), other.get()};
    prepare();
    frame->btListView->click();
    // Rows in a project: the group first, then the objects by name.
    const struct {
        bool inProject;
        int first, second;
        QList<int> selected;
    } cases[] = {{false, 0, 1, {0}}, {true, 1, 2, {1, 2}}, {true, 1, 0, {1}}, {true, 0, 1, {0}}, {true, 1, 3, {1}}};
    // For example, clicking row 1 and then Ctrl+clicking row 2 keeps both, as they are files.
    // Ctrl+clicking row 3 instead leaves only row 1, and so does the group at row 0. In the
    // cloud's list a second project is refused although it is of the same kind.
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1: %2 then %3").arg(c.inProject).arg(c.first).arg(c.second).toStdString());
        frame->SetCurrentViewTarget(cloud9.get());
        if (c.inProject)
            frame->NavigateToObject(projects[0].get());
        // The cloud's projects and the contents of a project are shown by different views, so the
        // one to click depends on the case.
        QTreeView *view = c.inProject ? frame->lvCloudObjectInfo : frame->lvCloudAllProjectsInfo;
        ASSERT_EQ(frame->GetCurrentListControl(), view);
        const auto click = [view](int row, Qt::KeyboardModifiers modifiers) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                              view->visualRect(view->model()->index(row, 0)).center());
        };
        click(c.first, Qt::NoModifier);
        click(c.second, Qt::ControlModifier);
        QList<int> rows;
        for (const QModelIndex &index : view->selectionModel()->selectedRows())
            rows << index.row();
        // selectedRows() promises no order, so the rows are sorted before they are compared.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, c.selected);
    }
}

// F5 and Ctrl+F act with or without a selected item: F5 fetches the place
// shown again (nothing to fetch in "Recents"), Ctrl+F goes to the search box.
TEST_F(StartScreenFrameTest, F5FetchesThePlaceShownAgainAndCtrlFGoesToTheSearchBox)
{
    std::unique_ptr<TCMFile> workspace(frameNamed<TCMFile>("w", "Sales"));
    recents = {workspace.get()};
    prepare();
    std::vector<TCMBase *> fetched;
    // Keeps each holder in call order, so a missing fetch, a second one and a fetch of the wrong
    // place would all fail the comparison.
    frame->SetupFetchObjectCallback([&fetched](TCMBase *holder) { fetched.push_back(holder); });
    const struct {
        TCMBase *target;
        std::vector<TCMBase *> fetchedByF5;
    } places[] = {{nullptr, {}}, {cloud9.get(), {cloud9.get()}}};
    for (const auto &place : places) {
        frame->SetCurrentViewTarget(place.target);
        fetched.clear();
        QAbstractItemView *list = frame->GetCurrentListControl();
        ASSERT_NE(list, nullptr);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F5);
        EXPECT_EQ(fetched, place.fetchedByF5);
        // Shift may be held as well. Alt may not, as the check after the loop shows: the focus
        // then stays in the list.
        for (Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_F, modifiers);
            // The frame's own focus widget is compared, not the application's, so the result does
            // not depend on which window is active.
            EXPECT_EQ(frame->focusWidget(), frame->beSearch) << int(modifiers);
        }
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(frame->focusWidget(), list);
    }
}

TEST_F(StartScreenFrameTest, RenameToTheSameNameMakesNoCallAndRecentsAreReadOnly)
{
    std::unique_ptr<TCMFile> workspace(frameNamed<TCMFile>("Sales", "Sales"));
    recents = {workspace.get()};
    prepare();
    frame->btListView->click();
    QAbstractItemModel *recentModel = frame->lvObjectInfo->model();
    // An entry in the recent list cannot be renamed from there.
    EXPECT_FALSE(recentModel->flags(recentModel->index(0, 0)) & Qt::ItemIsEditable);

    frame->SetCurrentViewTarget(cloud9.get());
    QAbstractItemModel *model = frame->lvCloudAllProjectsInfo->model();
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    // Only the first column holds the name, so the role beside it is not editable even where
    // renaming is allowed.
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);

    QStringList boxes;
    const zplatform::MessageDialogHook previous =
        zplatform::SetMessageDialogHook([&boxes](zplatform::MessageType, const QString &text, unsigned) {
            boxes << text;
            return int(zplatform::mrOk);
        });
    // The new text is compared with the name "p0" and not with the caption "Project 0". An equal
    // name returns false without a call or a message.
    EXPECT_FALSE(frame->ListViewEdited(projects[0].get(), "p0")); // its own name
    EXPECT_TRUE(boxes.isEmpty());
    // Another name goes to the core library; without one the failure is shown
    // and the list stays as it was.
    EXPECT_TRUE(frame->ListViewEdited(projects[0].get(), "P0"));
    // The single box belongs to the rename to "P0". It also shows that a change of letter case
    // alone counts as a new name.
    EXPECT_EQ(boxes, QStringList({"The item could not be renamed."}));
    EXPECT_EQ(projects[0]->FName_Cache, "p0");
    // The hook writes into a local list, so it must be put back before the test ends.
    zplatform::SetMessageDialogHook(previous);
}

TEST_F(StartScreenFrameTest, IntroViewOnlyForEmptyRecentsWithoutSearch)
{
    prepare();
    // isVisibleTo() asks whether the panel would show within the frame, so the answer does not
    // depend on the window's own state.
    EXPECT_TRUE(frame->plIntroView->isVisibleTo(frame.get()));
    EXPECT_FALSE(frame->plMainView->isVisibleTo(frame.get()));

    frame->beSearch->setText("zzz");
    // The delay is skipped: the timer is stopped so that it cannot fire a second time, and its
    // signal is raised by hand.
    frame->SearchTimer()->stop();
    QMetaObject::invokeMethod(frame->SearchTimer(), "timeout");
    EXPECT_FALSE(frame->plIntroView->isVisibleTo(frame.get()));
    // An active search with no match shows the empty page and not the introduction, even though
    // the recent list is still empty.
    EXPECT_TRUE(frame->plObjectEmptyView->isVisibleTo(frame.get()));
    EXPECT_EQ(frame->laObjectEmpty->text(), "No items found");

    std::unique_ptr<TCMProject> recent(frameNamed<TCMProject>("r", "Sales"));
    // Setting the vector alone changes nothing on screen. Clearing the search box below makes the
    // frame ask for the list again.
    recents = {recent.get()};
    frame->beSearch->clear(); // clearing acts at once
    EXPECT_FALSE(frame->plIntroView->isVisibleTo(frame.get()));
    // Either view will do, since which of the two is chosen is not what is tested here.
    EXPECT_TRUE(frame->lvObjectInfo->isVisibleTo(frame.get()) || frame->FGridViewFrame->isVisibleTo(frame.get()));
    EXPECT_FALSE(frame->plObjectEmptyView->isVisibleTo(frame.get()));
}

TEST_F(StartScreenFrameTest, AnIntroductionPictureWithAnActionRunsItOnAClick)
{
    int runs = 0;
    // The pages have to be set before prepare(), which passes them to the frame. The first has an
    // action, the second an empty one.
    intro = {{QStringLiteral("INTRO_NEW_CHARTS"), [&runs] { ++runs; }, QStringLiteral("New"), {}, {}},
             {QStringLiteral("INTRO_OPEN_CHARTS"), {}, QStringLiteral("Open"), {}, {}}};
    prepare();
    auto *acting = frame->plIntroView->findChild<QLabel *>(QStringLiteral("imgIntro0"));
    auto *still = frame->plIntroView->findChild<QLabel *>(QStringLiteral("imgIntro1"));
    ASSERT_NE(acting, nullptr);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(acting->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_NE(still->cursor().shape(), Qt::PointingHandCursor);
    // The picture without an action is clicked as well, so a count of 1 at the end shows that only
    // the other one reacts.
    QTest::mouseClick(still, Qt::LeftButton);
    QTest::mouseClick(acting, Qt::LeftButton);
    // The action may be queued by the click, so events are handled before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST_F(StartScreenFrameTest, SearchFiltersOnlyAfterTheDelay)
{
    prepare();
    frame->SetCurrentViewTarget(cloud9.get());
    ASSERT_EQ(frame->ProjectList()->size(), 4);

    // The text is in lower case while the project is called "Project 2", so the later match also
    // shows that the search ignores letter case.
    frame->beSearch->setText("project 2");
    EXPECT_TRUE(frame->SearchTimer()->isActive());
    EXPECT_EQ(frame->SearchTimer()->interval(), 300);
    EXPECT_FALSE(frame->FilterApplied());
    // The old list is still in place, because typing only starts the timer.
    EXPECT_EQ(frame->ProjectList()->size(), 4);

    // 450 ms leaves a margin over the interval of 300 ms.
    waitMs(450);
    EXPECT_FALSE(frame->SearchTimer()->isActive());
    EXPECT_TRUE(frame->FilterApplied());
    ASSERT_EQ(frame->ProjectList()->size(), 1);
    EXPECT_EQ(frame->ProjectList()->first(), projects[2].get());

    // Text made only of blanks counts as no search: after the delay all four projects are back and
    // no filter is applied.
    frame->beSearch->setText("   ");
    waitMs(450);
    EXPECT_FALSE(frame->FilterApplied());
    EXPECT_EQ(frame->ProjectList()->size(), 4);
}

TEST_F(StartScreenFrameTest, HeaderClicksCycleSortingAndTheArrow)
{
    prepare();
    frame->btListView->click();
    frame->SetCurrentViewTarget(cloud9.get());
    QTreeView *view = frame->lvCloudAllProjectsInfo;
    ASSERT_EQ(frame->CurrentObjectListView(), view);
    // Taken before the first click, to compare with the order after sorting is switched off.
    const QStringList unsorted = shownProjects();

    const struct {
        TSortOrder order;
        QStringList names;
        bool arrow;
    } steps[] = {
        {sortOrderAscending, {"Project 1", "Project 3", "Project 2", "Project 0"}, true},
        {sortOrderDescending, {"Project 0", "Project 2", "Project 3", "Project 1"}, true},
        {sortOrderNone, unsorted, false},
    };
    // The roles are guest, Owner, member and admin for projects 0 to 3. Ascending gives 1, 3, 2,
    // 0, which is owner, admin, member, guest: a ranking, since text order would not put the owner
    // first. The second click reverses it and the third restores the original order and hides the
    // arrow.
    for (const auto &step : steps) {
        frame->ListViewColumnClick(view, 2); // Role
        EXPECT_EQ(frame->SortInfo(view)->Order, step.order);
        EXPECT_EQ(shownProjects(), step.names);
        EXPECT_EQ(view->header()->isSortIndicatorShown(), step.arrow);
    }
    // With sorting off no column is remembered, so the index goes back to -1 as well as the order
    // to none.
    EXPECT_EQ(frame->SortInfo(view)->Index, -1);
    EXPECT_EQ(frame->getCurrentSortColumn(), -1);

    // Another column starts ascending again.
    frame->ListViewColumnClick(view, 2);
    frame->ListViewColumnClick(view, 0);
    // The click on column 2 had set it ascending; moving to column 0 must begin a new cycle there
    // and not go on to descending.
    EXPECT_EQ(frame->SortInfo(view)->Index, 0);
    EXPECT_EQ(frame->SortInfo(view)->Order, sortOrderAscending);

    // Flipping to the active order switches sorting off.
    frame->flipCurrentSortOrder(sortOrderAscending);
    EXPECT_EQ(frame->getCurrentSortOrder(), sortOrderNone);
    EXPECT_FALSE(view->header()->isSortIndicatorShown());
    frame->flipCurrentSortOrder(sortOrderDescending); // nothing is sorted: no effect
    EXPECT_EQ(frame->getCurrentSortOrder(), sortOrderNone);

    // A column number outside the list is ignored and leaves sorting off.
    frame->flipCurrentSortColumn(99);
    EXPECT_EQ(frame->getCurrentSortOrder(), sortOrderNone);
    frame->flipCurrentSortColumn(ProjectColumnRole);
    // The role column is number 2, the same one the header clicks above used.
    EXPECT_EQ(frame->getCurrentSortColumn(), 2);
}

TEST_F(StartScreenFrameTest, PathBarFollowsNavigation)
{
    prepare();
    EXPECT_TRUE(pathTexts("pathButton").isEmpty());
    // "Recents" has nothing above it, so the bar has a label and no button.
    EXPECT_EQ(pathTexts("pathLabel"), QStringList({"Recents"}));

    frame->SetCurrentViewTarget(cloud9.get());
    frame->NavigateToObject(projects[1].get());
    frame->NavigateToObject(projects[1].get()); // already there: not added twice
    // The path holds the cloud and the project. A second navigation to the current place must not
    // make it three.
    ASSERT_EQ(frame->GetCurrentViewPath()->size(), 2);
    EXPECT_EQ(frame->GetCurrentViewBase(), projects[1].get());
    EXPECT_EQ(frame->GetCurrentProject(), projects[1].get());
    // The place above is a button that leads back, while the current one is a plain label.
    EXPECT_EQ(pathTexts("pathButton"), QStringList({"Cloud 9"}));
    EXPECT_EQ(pathTexts("pathLabel"), QStringList({"Project 1"}));

    // The path is kept per cloud.
    frame->SetCurrentViewTarget(nullptr);
    frame->SetCurrentViewTarget(cloud9.get());
    // Going to "Recents" and back lands in the project again and not in the cloud's own list.
    EXPECT_EQ(frame->GetCurrentViewBase(), projects[1].get());

    frame->sbPath->widget()->findChild<QToolButton *>("pathButton")->click();
    // The button cuts the path back to its own place, so only the cloud is left.
    EXPECT_EQ(frame->GetCurrentViewPath()->size(), 1);
    EXPECT_EQ(frame->GetCurrentViewBase(), cloud9.get());
    // The cloud is the root of its path, so going up from it has to leave the path alone and never
    // empty it.
    frame->NavigateUp(); // nothing above the cloud
    EXPECT_EQ(frame->GetCurrentViewBase(), cloud9.get());
}

// In the dark theme the path's names stand light on the dark bar.
TEST_F(StartScreenFrameTest, PathBarNamesAreLightInTheDarkTheme)
{
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    // Set before prepare(), so that the frame is already built in the dark theme.
    ZelmoraOptions.ZelmoraTheme = themeDark;
    prepare();
    frame->SetCurrentViewTarget(cloud9.get());
    frame->NavigateToObject(projects[1].get());
    QWidget *bar = frame->sbPath->widget();
    auto *label = bar->findChild<QLabel *>("pathLabel");
    auto *button = bar->findChild<QToolButton *>("pathButton");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(button, nullptr);
    // Lightness runs from 0 to 255, so a value above 160 is clearly a light text colour. The
    // foreground role is asked for because a label and a button may paint with different roles.
    EXPECT_GT(label->palette().color(label->foregroundRole()).lightness(), 160);
    EXPECT_GT(button->palette().color(button->foregroundRole()).lightness(), 160);
    // The option is global, so later tests would run in the dark theme without this.
    ZelmoraOptions.ZelmoraTheme = saved;
}

TEST_F(StartScreenFrameTest, TheStatusCountsACloudsProjectsInTheRightNumber)
{
    // Shrinks the cloud to one project before the frame exists, so nothing shown can refer to the
    // three that are freed.
    projects.resize(1);
    prepare();
    frame->SetCurrentViewTarget(cloud9.get());
    EXPECT_EQ(frame->laStatus->text(), QStringLiteral("1 Project"));
    frame->SetCurrentViewTarget(cloud10.get());
    // The second cloud holds nothing, and zero takes the plural.
    EXPECT_EQ(frame->laStatus->text(), QStringLiteral("0 Projects"));
}

TEST_F(StartScreenFrameTest, CloudThatSignsOutLosesItsPath)
{
    prepare();
    frame->SetCurrentViewTarget(cloud9.get());
    frame->NavigateToObject(projects[0].get());

    cloud9->setStatus(libkorInterface::ssClosed);
    // The change of status alone is not noticed. The notice for the context with the cloud kind
    // makes the frame read the list of clouds again.
    frame->ObjectListChanged(&context, gnCloud);
    EXPECT_EQ(navigationCaptions().mid(3), QStringList({"Zelmora Cloud", "Cloud 10"}));
    // The target was the cloud that left, so the navigator falls back to "Recents".
    EXPECT_EQ(frame->CurrentViewTarget(), nullptr);

    cloud9->setStatus(libkorInterface::ssOpened);
    frame->ObjectListChanged(&context, gnCloud);
    frame->SetCurrentViewTarget(cloud9.get());
    // After signing in again the path starts at the cloud, although the user had been inside a
    // project. Merely choosing another target keeps the path; signing out drops it.
    ASSERT_EQ(frame->GetCurrentViewPath()->size(), 1);
    EXPECT_EQ(frame->GetCurrentViewBase(), cloud9.get());
}

TEST_F(StartScreenFrameTest, TheInformationPaneLetsGoOfAProjectWhoseCloudSignsOut)
{
    // Looks through the labels of each information pane, but counts only those that would be
    // visible in the frame, because a hidden pane may keep its old text.
    const auto paneShows = [this](const QString &text) {
        for (auto *log : frame->findChildren<TZelmoraSyncActivityLog *>())
            for (QLabel *label : log->findChildren<QLabel *>())
                if (label->isVisibleTo(frame.get()) && label->text() == text)
                    return true;
        return false;
    };
    prepare();
    frame->SetCurrentViewTarget(cloud9.get());
    QAbstractItemView *projectsView = frame->GetCurrentListControl();
    ASSERT_NE(projectsView, nullptr);
    // Whole rows are selected through the selection model, which is what the pane follows.
    projectsView->selectionModel()->select(projectsView->model()->index(0, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(paneShows(QStringLiteral("Project 0")));

    // Signed out, the navigator falls back to the (empty) recents.
    cloud9->setStatus(libkorInterface::ssClosed);
    // The pane has to drop the project at this notice, since the object behind it may not outlive
    // its cloud's session.
    frame->ObjectListChanged(&context, gnCloud);
    ASSERT_EQ(frame->CurrentViewTarget(), nullptr);
    EXPECT_FALSE(paneShows(QStringLiteral("Project 0")));
}

// The information pane's title carries the picture of the selected object
// and, for a cloud object, the mark of its synchronisation state over it.
TEST_F(StartScreenFrameTest, TheInformationPaneShowsTheObjectsPictureAndItsCloudMark)
{
    std::unique_ptr<TCMChartsWorkspace> local(frameNamed<TCMChartsWorkspace>("a", "A Local"));
    std::unique_ptr<TCMChartsWorkspace> shared(frameNamed<TCMChartsWorkspace>("b", "B Shared"));
    shared->FIsCloudObject_Cache = true;
    // Both are of the same class, so they share the picture and only the cloud flag can make the
    // mark differ.
    contents[projects[0].get()] = {local.get(), shared.get()};
    prepare();
    frame->btListView->click();
    frame->SetCurrentViewTarget(cloud9.get());
    frame->NavigateToObject(projects[0].get());
    QTreeView *view = frame->lvCloudObjectInfo;
    ASSERT_EQ(frame->GetCurrentListControl(), view);
    const auto picture = [](const QString &name) { return LoadScaledResourcePixmap(name, 1.0).toImage(); };
    const auto shown = [](QLabel *label) { return label->pixmap().toImage(); };
    const struct {
        int row;
        TCMCloudSyncStatus status;
        const char *overlay;
    } cases[] = {
        {0, CloudSyncStatusPending, ""},
        {1, CloudSyncStatusPending, "PENDING_64"},
        {1, CloudSyncStatusConflict, "CONFLICT_64"},
        {1, CloudSyncStatusOutdated, "READY_64"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("row %1, %2").arg(c.row).arg(c.overlay).toStdString());
        // Both objects get the same state, so the difference between the rows comes from the cloud
        // flag alone.
        shared->FCloudSyncStatus_Cache = local->FCloudSyncStatus_Cache = c.status;
        // The last three cases click the same row. Without clearing first, the selection would not
        // change and the pane could keep the mark of the case before.
        view->clearSelection();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(c.row, 0)).center());
        TZelmoraSyncActivityLog *pane = nullptr;
        // The frame has more than one pane, so the right one is found by the title it shows.
        for (auto *candidate : frame->findChildren<TZelmoraSyncActivityLog *>())
            if (candidate->TitleText() == (c.row == 0 ? QStringLiteral("A Local") : QStringLiteral("B Shared")))
                pane = candidate;
        ASSERT_NE(pane, nullptr);
        auto *image = pane->findChild<QLabel *>(QStringLiteral("TitleImage"));
        auto *overlay = pane->findChild<QLabel *>(QStringLiteral("TitleImageOverlap"));
        ASSERT_TRUE(image && overlay);
        // Two missing pictures would compare as equal, so the expected one is first shown to
        // exist.
        ASSERT_FALSE(picture("CHARTS_64").isNull());
        EXPECT_EQ(shown(image), picture("CHARTS_64"));
        if (*c.overlay) {
            ASSERT_FALSE(picture(c.overlay).isNull());
            EXPECT_EQ(shown(overlay), picture(c.overlay));
        } else {
            EXPECT_TRUE(overlay->pixmap().isNull());
        }
    }
}

TEST_F(StartScreenFrameTest, ListChangesRefreshOnlyTheListShown)
{
    prepare();
    frame->SetCurrentViewTarget(cloud9.get());
    frame->NavigateToObject(projects[0].get());
    // Only the growth from here on counts, as the list was already fetched when the project was
    // entered.
    const int before = listCalls[projects[0].get()];

    // Three notices that do not concern the list shown: another project, the recent kind for this
    // project, and no holder at all. None may cause a new request.
    frame->ObjectListChanged(projects[1].get(), gnCharts);
    frame->ObjectListChanged(projects[0].get(), gnRecent);
    frame->ObjectListChanged(nullptr, gnCharts);
    EXPECT_EQ(listCalls[projects[0].get()], before);

    frame->ObjectListChanged(projects[0].get(), gnCharts);
    // Exactly one more request, so a matching notice refreshes the list once and not several
    // times.
    EXPECT_EQ(listCalls[projects[0].get()], before + 1);
}

TEST_F(StartScreenFrameTest, ListThatCannotBeObtainedGoesBackOneEntry)
{
    prepare();
    frame->SetCurrentViewTarget(cloud9.get());
    std::unique_ptr<TCMProject> removed(frameNamed<TCMProject>("gone", "Gone"));
    gone = removed.get();
    // The project is added to the path first and its list asked for after that. As the answer is
    // null, the entry is taken off again and the cloud is shown.
    frame->NavigateToObject(removed.get());
    EXPECT_EQ(frame->GetCurrentViewBase(), cloud9.get());
    EXPECT_EQ(frame->GetCurrentViewPath()->size(), 1);
}

namespace {

// The group the core library makes for "New Group".
int linkableObject = 0;
// Recognises the object by the address of the variable above and says no to all other handles.
ZBool linkOnlyFor(void *, void *object) { return object == &linkableObject ? 1 : 0; }

// The title of the information pane offers "Share" for what the core library
// can describe by a link, and nothing for the rest; a click opens the share
// dialog over the window.
TEST_F(StartScreenFrameTest, TheInformationPaneOffersShareOnlyForWhatALinkCanDescribe)
{
    std::unique_ptr<TCMChartsWorkspace> linkable(frameNamed<TCMChartsWorkspace>("a", "A Linkable"));
    std::unique_ptr<TCMChartsWorkspace> plain(frameNamed<TCMChartsWorkspace>("b", "B Plain"));
    linkable->FCCHandle = &linkableObject;
    contents[projects[0].get()] = {linkable.get(), plain.get()};
    TCCZelmora facade;
    EntrySwap<TCCZelmora *> facadeInUse(CoreFacade, &facade);
    EntrySwap supports(kor::isSupportZelmoraURI, &linkOnlyFor);
    prepare();
    frame->btListView->click();
    frame->SetCurrentViewTarget(cloud9.get());
    frame->NavigateToObject(projects[0].get());
    QTreeView *view = frame->lvCloudObjectInfo;
    QLabel *share = nullptr;
    // The object that can be shared comes last, so that the pointer kept outside the loop is its
    // "Share" label when the loop ends. The click further down depends on this order.
    for (const auto &[row, name, offered] : {std::tuple{1, "B Plain", false}, std::tuple{0, "A Linkable", true}}) {
        SCOPED_TRACE(name);
        view->clearSelection();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
        TZelmoraSyncActivityLog *pane = nullptr;
        for (auto *candidate : frame->findChildren<TZelmoraSyncActivityLog *>())
            if (candidate->TitleText() == QLatin1String(name))
                pane = candidate;
        ASSERT_NE(pane, nullptr);
        share = pane->findChild<QLabel *>(QStringLiteral("laShare"));
        ASSERT_NE(share, nullptr);
        // The label exists in both cases and is only hidden, so its presence proves nothing and
        // its visibility is compared.
        EXPECT_EQ(share->isVisibleTo(pane), offered);
        const QLabel *shareImage = pane->findChild<QLabel *>(QStringLiteral("imgShare"));
        EXPECT_EQ(shareImage->isVisibleTo(pane), offered);
        EXPECT_FALSE(shareImage->pixmap().isNull()) << "Share shows its picture";
        EXPECT_EQ(share->text(), QStringLiteral("Share"));
    }
    // The share dialog runs its own loop: it is looked at and closed once it
    // shows.
    QStringList opened;
    QTimer watch;
    watch.setInterval(20);
    // Called from inside the dialog's own loop. It returns until a modal window of the expected
    // base class is up, then notes its class name and cancels it, which lets the click below
    // return.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *window = dynamic_cast<TBaseForm *>(QApplication::activeModalWidget());
        if (!window)
            return;
        watch.stop();
        opened << QString::fromLatin1(window->metaObject()->className());
        window->SetModalResult(mrCancel);
    });
    watch.start();
    // Does not return until the timer has closed the dialog, so the timer must already be running.
    QTest::mouseClick(share, Qt::LeftButton);
    watch.stop();
    EXPECT_EQ(opened, QStringList{QStringLiteral("TURIShareDialogForm")});
}

void *madeGroup = nullptr;
// Takes the place of kor::addVirtualGroup and returns the handle that the test has prepared.
void *makeGroup(void *, void *, std::uint32_t) { return madeGroup; }

// A new group's caption is edited at once when the list shows it already,
// else at the first refresh that shows it, and only once.
TEST_F(StartScreenFrameTest, ANewGroupIsPutIntoCaptionEditingOnceTheListShowsIt)
{
    prepare();
    TCCZelmora facade;
    EntrySwap<TCCZelmora *> facadeInUse(CoreFacade, &facade);
    TZelmoraThreadCenter threads;
    EntrySwap<TZelmoraThreadCenter *> threadsInUse(ThreadCenter, &threads);
    EntrySwap groupMade(kor::addVirtualGroup, &makeGroup);
    int project = 0, group = 0;
    // The new group is made through the project's handle, so the project needs one here.
    projects[0]->FCCHandle = &project;
    // The thread centre serves events (and so paints) while it waits for its
    // threads at the end: what the list shows must outlive it.
    TCMVirtualGroup *newGroup = keptWhileShown(frameNamed<TCMVirtualGroup>("New Group", "New Group"));
    newGroup->FCCHandle = &group;
    // The listed group and the result of the creation share this address. It is the link by which
    // the frame can find the new group's row.
    madeGroup = &group;
    TCMFile *workspace = keptWhileShown(frameNamed<TCMFile>("w", "Sales"));
    frame->btListView->click();
    frame->SetCurrentViewTarget(cloud9.get());
    frame->NavigateToObject(projects[0].get());
    QTreeView *view = frame->lvCloudObjectInfo;
    // The row whose caption has an editor open, or -1.
    const auto editedRow = [view] {
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (view->indexWidget(view->model()->index(row, 0)))
                return row;
        return -1;
    };
    // Picks the entry from a freshly filled menu and then waits until the busy cursor is gone,
    // because the group is made on a worker thread.
    const auto newGroupFromTheMenu = [this] {
        QMenu menu;
        frame->PopupMainPopup(&menu);
        for (QAction *action : menu.actions())
            if (action->text() == QStringLiteral("New Group"))
                action->trigger();
        QElapsedTimer clock;
        clock.start();
        while (QApplication::overrideCursor() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    // The first round has the group in the list before the command runs, the second only after it.
    for (bool listedAlready : {true, false}) {
        SCOPED_TRACE(listedAlready);
        contents[projects[0].get()] = {workspace};
        if (listedAlready)
            contents[projects[0].get()].push_back(newGroup);
        frame->ObjectListChanged(projects[0].get(), gnCharts);
        // No editor may be open at the start of a round, or the later check could see an old one.
        ASSERT_EQ(editedRow(), -1);
        newGroupFromTheMenu();
        if (!listedAlready) {
            // The group has been made but has no row yet, so the edit must be held back until the
            // refresh below brings it.
            EXPECT_EQ(editedRow(), -1);
            contents[projects[0].get()].push_back(newGroup);
            frame->ObjectListChanged(projects[0].get(), gnCharts);
        }
        // Groups come first.
        EXPECT_EQ(editedRow(), 0);
        EXPECT_EQ(view->model()->index(0, 0).data().toString(), QStringLiteral("New Group"));
        // Escape closes the editor. The refresh after it must not open another, which shows that
        // the wish to edit was used up the first time.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        frame->ObjectListChanged(projects[0].get(), gnCharts);
        EXPECT_EQ(editedRow(), -1) << "the edit starts once";
    }
    projects[0]->FCCHandle = nullptr;
}

// What the core library was asked to open by an activity's link.
std::mutex openedLock;
// Filled by worker threads and read by the test, both under the lock above.
QStringList opened;
// Writes the three parts separated by blanks, so an empty cloud or project still leaves its blank
// in the text.
ZBool recordWorkspaceOpen(void *, const char *cloud, const char *project, const char *workspace)
{
    std::lock_guard locker(openedLock);
    opened << QStringLiteral("workspace %1 %2 %3").arg(cloud, project, workspace);
    return 1;
}
ZBool recordModelOpen(void *, const char *cloud, const char *project, const char *model)
{
    std::lock_guard locker(openedLock);
    opened << QStringLiteral("model %1 %2 %3").arg(cloud, project, model);
    return 0;
}
// Returns a copy made under the lock, so the caller can examine it while workers go on adding.
QStringList openedSoFar()
{
    std::lock_guard locker(openedLock);
    return opened;
}

} // namespace

TEST_F(StartScreenFrameTest, AnActivitysWorkspaceAndModelLinksAskTheCoreLibraryToOpenThem)
{
    prepare();
    TCCZelmora facade;
    EntrySwap<TCCZelmora *> facadeInUse(CoreFacade, &facade);
    TZelmoraThreadCenter threads;
    EntrySwap<TZelmoraThreadCenter *> threadsInUse(ThreadCenter, &threads);
    EntrySwap workspaceOpen(kor::zelmoraSyncJumpOpenChartsWorkspace, &recordWorkspaceOpen);
    EntrySwap modelOpen(kor::zelmoraSyncJumpOpenModel, &recordModelOpen);

    // The parts in brackets are places that the activity's targets fill by their name: "o" becomes
    // "Sales" and "m" becomes "Orders", each as a link.
    const QList<libkorInterface::STCloudActivityTemplate> templates{
        {QStringLiteral("saved"), QStringLiteral("[o] saved, [m] changed")}};
    // One activity with two targets, a workspace and a model. Its own time is given in
    // milliseconds and the oldest time of the page in seconds, which is why only the first is
    // multiplied by 1000.
    const QString page = QStringLiteral(
        R"([{"ti":"saved","ts":%1,"oldest_timestamp":%2,"tg":[)"
        R"({"t":"o","tn":"o","v":"Sales","ap":{"action_type":1,"wi":"ws-1"}},)"
        R"({"t":"m","tn":"m","v":"Orders","ap":{"action_type":4,"mi":"model-7"}}]}])")
        .arg(QDateTime::currentSecsSinceEpoch() * 1000)
        .arg(QDateTime::currentSecsSinceEpoch());
    const QList<TZelmoraSyncActivityLog *> logs = frame->findChildren<TZelmoraSyncActivityLog *>();
    // The frame has two panes, and the links have to work in both, so the loop runs through each.
    ASSERT_EQ(logs.size(), 2);
    for (TZelmoraSyncActivityLog *log : logs) {
        SCOPED_TRACE(log->parentWidget()->objectName().toStdString());
        opened.clear();
        TZelmoraSyncActivityLogActivityFrame *activities = log->ProjectActivityFrame();
        activities->LoadJson(page, &templates, TActivityTime::atCurrent);
        ASSERT_EQ(activities->PanelCount(), 1);
        auto *sentence = activities->Panel(0)->findChild<TMDLabel *>();
        ASSERT_NE(sentence, nullptr);
        // Links are numbered from 1 in the order they stand in the sentence. The click goes to the
        // middle of the word's rectangle, and false means that no word has that link.
        const auto clickLink = [&](int link) {
            for (const auto &word : sentence->Words())
                if (word->FLinkID == link) {
                    QTest::mouseClick(sentence, Qt::LeftButton, {}, word->FRect.center());
                    return true;
                }
            return false;
        };
        ASSERT_TRUE(clickLink(1));
        ASSERT_TRUE(clickLink(2));
        QElapsedTimer clock;
        clock.start();
        // Both requests are made on workers, so the record is polled until it holds two entries or
        // five seconds have passed.
        while (openedSoFar().size() < 2 && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // No cloud is shown here, so the log names none: the object's own
        // UUID reaches the core library.
        QStringList asked = openedSoFar();
        // The workers may finish in either order. Sorted, the model comes first; its three blanks
        // are the separators around an empty cloud and an empty project.
        asked.sort();
        EXPECT_EQ(asked, QStringList({"model   model-7", "workspace   ws-1"}));
    }
}

namespace {

// A project that the core library is busy with: it answers the project's
// type for it and a running workspace fetch while busy is set.
void *busyProject = nullptr;
bool busy = false;
std::uint32_t (*typeOfOthers)(void *) = nullptr;
// Null and all other objects go to the real function; only the marked handle is called a project.
std::uint32_t typeWithBusyProject(void *object)
{
    return object && object == busyProject ? std::uint32_t(libkorInterface::Project) : typeOfOthers(object);
}
// A result other than 0 stands for a running operation. The handle and the operation's name must
// both match, so a question about another operation still gets 0.
std::int32_t runningOperation(void *, const char *name, void *subject)
{
    return busy && subject == busyProject && std::string(name) == "FetchChartsWorkspaceList" ? 7 : 0;
}

} // namespace

TEST_F(StartScreenFrameTest, AProjectWhoseWorkspacesAreBeingFetchedSaysSoUntilTheyCome)
{
    prepare();
    TCCZelmora facade;
    EntrySwap<TCCZelmora *> facadeInUse(CoreFacade, &facade);
    int marker = 0;
    busyProject = &marker;
    busy = true;
    typeOfOthers = kor::objectGetType;
    EntrySwap typeOf(kor::objectGetType, &typeWithBusyProject);
    EntrySwap running(kor::queryNamedOperationID, &runningOperation);
    EntrySwap<void *> projectHandle(projects[0]->FCCHandle, busyProject);

    // The user enters the first project of the cloud.
    frame->SetCurrentViewTarget(cloud9.get());
    QAbstractItemView *projectsView = frame->GetCurrentListControl();
    ASSERT_NE(projectsView, nullptr);
    projectsView->setCurrentIndex(projectsView->model()->index(0, 0));
    QTest::keyClick(projectsView, Qt::Key_Return);
    ASSERT_EQ(frame->GetCurrentViewBase(), projects[0].get());
    // The list is empty in both phases. Only the running operation makes the page say that the
    // workspaces are on their way and not that there are none.
    EXPECT_EQ(frame->laObjectEmpty->text(), QStringLiteral("Getting BI Workspaces..."));
    EXPECT_EQ(frame->laStatus->text(), QStringLiteral("Getting BI Workspaces..."));

    // The fetch is over and the list came back empty: the host's caption.
    busy = false;
    // The end of the fetch is noticed through this notice, at which the frame asks again whether
    // the operation is running.
    frame->ObjectListChanged(projects[0].get(), gnCharts);
    EXPECT_EQ(frame->laObjectEmpty->text(), QStringLiteral("No BI workspaces"));
    EXPECT_NE(frame->laStatus->text(), QStringLiteral("Getting BI Workspaces..."));
}

TEST(StartScreenHosting, WorkspaceWindowEmbedsTheRegisteredStartScreen)
{
    // The window gets its start screen from a registered factory, so this has to come before the
    // window is made.
    RegisterWorkspaceStartScreen();
    auto *window = new TChartsWorkspaceDesignForm(nullptr);
    auto *frame = qobject_cast<TStartupScreenFrame *>(window->StartScreen());
    ASSERT_NE(frame, nullptr);
    // No core library here: the recent list is empty and the introduction
    // page shows the window's four steps.
    EXPECT_EQ(frame->ViewTargetItemList().first().caption, "New Workspace");
    EXPECT_TRUE(frame->plIntroView->isVisibleTo(frame));
    // The pattern finds the pictures of the four steps by the start of their object names,
    // whatever number follows.
    EXPECT_EQ(frame->plIntroView->findChildren<QLabel *>(QRegularExpression("^imgIntro")).size(), 4);
    // New, Open and Sign in act on their pictures; the sample has its button.
    for (const char *name : {"imgIntro0", "imgIntro1", "imgIntro2"})
        EXPECT_EQ(frame->plIntroView->findChild<QLabel *>(name)->cursor().shape(), Qt::PointingHandCursor) << name;
    // The factory is global, so it is emptied again to keep it from later windows.
    SetWorkspaceStartScreenFactory({});
    delete window;
}

namespace {
// A signed-in cloud with one project holding one workspace file.
class OneProjectSource : public TStartScreenObjectSource {
public:
    OneProjectSource()
    {
        // The constructor fills the cached fields only. The context needs none, as it is
        // recognised by its address.
        cloud.FName_Cache = cloud.FDisplayName_Cache = QStringLiteral("Cloud");
        cloud.setStatus(libkorInterface::ssOpened);
        project.FName_Cache = project.FDisplayName_Cache = QStringLiteral("Project");
        project.FCCHandle = &handles[0];
        workspace.FName_Cache = workspace.FDisplayName_Cache = QStringLiteral("Sales");
        workspace.FCCHandle = &handles[1];
        workspace.FPath_Cache = QStringLiteral("/data/Sales.zbi");
    }
    TCMContext *Context() override { return &context; }
    // Each holder has exactly one child, down from the context through the cloud and project to
    // the workspace; all others get an empty list. The casts give the branches one common type,
    // which the conditional operator needs.
    std::unique_ptr<TCMBaseList> ObjectList(TCMBase *holder, const TCMBaseFilter &filter) override
    {
        auto list = std::make_unique<TCMBaseList>();
        TCMBase *child = holder == &context ? static_cast<TCMBase *>(&cloud)
                         : holder == &cloud ? static_cast<TCMBase *>(&project)
                         : holder == &project ? static_cast<TCMBase *>(&workspace)
                                              : nullptr;
        if (child && (!filter || filter(child)))
            list->append(child);
        return list;
    }
    std::unique_ptr<TCMBaseList> RecentList(const TCMBaseFilter &) override { return std::make_unique<TCMBaseList>(); }
    // Fits the single child that each holder has in ObjectList().
    int ObjectCount(TCMBase *) override { return 1; }
    void Fetch(TCMBase *) override {}

    int handles[2] = {};
    TCMContext context;
    TCMCloud cloud;
    TCMProject project;
    TCMChartsWorkspace workspace;
};
} // namespace

// Files dragged from the desktop over a project's list on the start screen
// of a workspace window: the drag is taken only when the first file is a
// workspace file.
TEST(StartScreenHosting, OnlyAWorkspaceFileMayBeDroppedOnTheStartScreen)
{
    // The information pane reads the listed objects through the core library.
    LoadLibkor();
    // Shared between the test and the factory's lambda, so the objects stay alive as long as
    // either still needs them.
    auto source = std::make_shared<OneProjectSource>();
    SetWorkspaceStartScreenFactory(
        [source](TChartsWorkspaceDesignForm *window) -> QWidget * { return CreateWorkspaceStartScreen(window, source); });
    auto *window = new TChartsWorkspaceDesignForm(nullptr);
    auto *frame = qobject_cast<TStartupScreenFrame *>(window->StartScreen());
    ASSERT_NE(frame, nullptr);
    // The frame asks for its lists with the context as holder, and the source answers only for its
    // own one.
    frame->SetCMContext(&source->context);
    window->resize(1200, 800);
    window->show();
    frame->btListView->click();
    frame->SetCurrentViewTarget(&source->cloud);
    frame->NavigateToObject(&source->project);
    ASSERT_EQ(frame->GetCurrentViewBase(), &source->project);
    QAbstractItemView *view = frame->GetCurrentListControl();
    ASSERT_NE(view, nullptr);
    // Empty space near the lower edge, so the drag is meant for the project shown and not for the
    // single row.
    const QPoint at(5, view->viewport()->height() - 5);

    const struct {
        QStringList files;
        bool taken;
    } cases[] = {
        {{QStringLiteral("/tmp/Sales.zbi")}, true},
        {{QStringLiteral("/tmp/Old.ZCHARTS")}, true},
        {{QStringLiteral("/tmp/notes.txt")}, false},
        {{QStringLiteral("/tmp/Sales.zbi.bak")}, false},
        {{QStringLiteral("/tmp/notes.txt"), QStringLiteral("/tmp/Sales.zbi")}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.files.join(' ').toStdString());
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &file : c.files)
            urls << QUrl::fromLocalFile(file);
        mime.setUrls(urls);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        // A drag starts with an enter event and goes on with moves. The answer is read from the
        // move, which is what decides at the current point.
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        EXPECT_EQ(move.isAccepted(), c.taken);
        QDragLeaveEvent leave;
        // Ends this drag, so the next case starts without anything kept from it.
        QApplication::sendEvent(view->viewport(), &leave);
    }
    SetWorkspaceStartScreenFactory({});
    delete window;
}

namespace {
// What the desktop is asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Has to be invokable, because QDesktopServices finds the method by its name when it hands
    // over a URL.
    Q_INVOKABLE void open(const QUrl &url) { urls << url; }
    QList<QUrl> urls;
};
} // namespace

// Inside a project with nothing selected, "Open Containing Folder..." opens
// the project's folder, made first when it is not there yet.
TEST_F(StartScreenFrameTest, OpenContainingFolderInAProjectOpensItsFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    OpenedUrls opened;
    // File URLs now go to the recorder, so no file manager is started by the test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    QStringList told;
    const zplatform::MessageDialogHook savedHook =
        zplatform::SetMessageDialogHook([&told](zplatform::MessageType, const QString &text, unsigned) {
            told << text;
            return int(zplatform::mrOk);
        });
    prepare();
    // The first folder exists already. The second does not, and neither does its parent "p0", so
    // both levels must be created.
    for (const QString &folder : {root.path(), root.filePath(QStringLiteral("p0/files"))}) {
        SCOPED_TRACE(folder.toStdString());
        opened.urls.clear();
        projects[0]->FPath_Cache = folder;
        frame->SetCurrentViewTarget(cloud9.get());
        QAbstractItemView *view = frame->GetCurrentListControl();
        view->setCurrentIndex(view->model()->index(0, 0));
        // Enters the project, after which nothing in it is selected and the menu speaks for the
        // project itself.
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_EQ(frame->GetCurrentViewBase(), projects[0].get());
        QMenu menu;
        frame->PopupMainPopup(&menu);
        QAction *open = nullptr;
        for (QAction *entry : menu.actions())
            if (entry->text() == QStringLiteral("Open Containing Folder..."))
                open = entry;
        ASSERT_NE(open, nullptr);
        open->trigger();
        // Making the folder must succeed silently; the text of any message box is printed if it
        // does not.
        EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
        // Checked before the URL, since opening a folder that was never made would still record
        // the right address.
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(opened.urls, QList<QUrl>({QUrl::fromLocalFile(folder)}));
    }
    // The hook and the URL handler both refer to locals of this test, so they are taken away
    // before it ends.
    zplatform::SetMessageDialogHook(savedHook);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

#include "StartScreenFrameTest.moc"
