// The workspace window's notification handlers, called as the core library
// would call them, with the real thread centre carrying their steps.
#include "WorkspaceNotifications.h"

#include "CustomWDialogForm.h"
#include "WDialogAdvOptions.h"

#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectList.h"
#include "WorkspaceObjectSource.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

namespace {

// Turns a small number into an opaque handle. The tests compare these pointers by value or turn
// them back into numbers, so no object needs to exist behind them.
void *notificationHandle(quintptr n) { return reinterpret_cast<void *>(n); }

// A fixed source with two charts, handles 7 and 8, and nothing of any other kind. The tests count
// on this: deleting 7 must leave exactly one object, with handle 8.
class OneChartSource : public TWorkspaceObjectSource {
public:
    QList<void *> DataSources() override { return {}; }
    QList<void *> Charts() override { return {notificationHandle(7), notificationHandle(8)}; }
    QList<void *> Dashboards() override { return {}; }
    QList<void *> Parameters() override { return {}; }
    QList<void *> UnknownObjects() override { return {}; }
    // The name is derived from the handle, so handle 7 is listed as "7".
    void Fetch(TChartsListObject &o) override { o.Name = QString::number(reinterpret_cast<quintptr>(o.Handle)); }
    QString DataRefreshTime(const TChartsListObject &) override { return {}; }
    bool IsValid(void *) override { return true; }
    QString SnapshotPath(void *) override { return {}; }
};

// A minimal designer tab: the label is its own designer widget and carries the handle of the chart
// it shows. That handle is how a notification about chart 7 or 8 can be matched to a docked tab.
class Designer : public QLabel, public IWorkspaceDesigner {
public:
    explicit Designer(void *h) : FHandle(h) {}
    QWidget *DesignerWidget() override { return this; }
    TChartsObjectKind DesignerKind() const override { return TChartsObjectKind::Chart; }
    void *ObjectHandle() const override { return FHandle; }
    QString Caption() const override { return QStringLiteral("chart"); }

private:
    void *FHandle;
};

class NotificationsTest : public ::testing::Test {
protected:
    // Builds the surroundings before the handlers. The thread centre must be reachable through the
    // global before a notification is posted, and the host is filled in before the handlers are
    // constructed from it. A test that changes the host later constructs a new handler set.
    void SetUp() override
    {
        threads = std::make_unique<TZelmoraThreadCenter>();
        ThreadCenter = threads.get();
        list.SetSource(&source);
        list.RefreshObjectList();
        host.ObjectList = &list;
        host.Tabs = &tabs;
        host.FormService = [] { return notificationHandle(0x500); };
        // Puts the caption together from state the other callbacks store: the save mark, then the
        // status, then "Doc". With canClose false and no status it gives "* Doc"; with canClose
        // true and the status "Processing - " it gives "Processing - Doc".
        host.RefreshCaption = [this] { caption = (canClose ? QString() : QStringLiteral("* ")) + status + "Doc"; };
        host.SetCanClose = [this](bool value) { canClose = value; };
        host.SetUndoRedoEnabled = [this](bool u, bool r) {
            undoEnabled = u;
            redoEnabled = r;
        };
        // Stores the text without touching the caption, which changes when RefreshCaption is
        // called afterwards.
        host.SetStatusCap = [this](const QString &s) { status = s; };
        host.Window = &window;
        handlers = std::make_unique<TWorkspaceNotificationHandlers>(host);
        // Both hooks append to one list, so a test can check the order of the calls as well as
        // whether they happened.
        handlers->NotifyActionBegin = [this](void *) { brackets << QStringLiteral("begin"); };
        handlers->NotifyActionDone = [this](void *) { brackets << QStringLiteral("done"); };
    }
    // The order matters. The handlers go first, so steps still queued meet a gone handler set;
    // then the threads finish and the queue is drained while the global still points to a live
    // centre. The global is cleared before the centre is destroyed, so it doesn't dangle.
    void TearDown() override
    {
        handlers.reset();
        threads->WaitThreadsTerminate();
        QApplication::processEvents();
        ThreadCenter = nullptr;
        threads.reset();
    }
    // Posts from another thread, as the core library does, and lets the
    // main thread run what was queued.
    void post(const std::function<void()> &notify)
    {
        std::unique_ptr<QThread> thread(QThread::create(notify));
        thread->start();
        // Blocks the main thread until the notification has returned, so steps it queued for the
        // main thread can run no earlier than processEvents below. It also keeps the caller's
        // references valid while the other thread uses them.
        thread->wait();
        QApplication::processEvents();
    }
    // Builds the raw record the handler reads: the undo count in bytes 0 to 3, the redo count in
    // bytes 4 to 7 and the modified flag in byte 8, with the rest zero. The record is on the stack
    // and lives until post has also run the queued steps.
    void undoInfo(qint32 undo, qint32 redo, bool modified)
    {
        unsigned char record[12] = {};
        std::memcpy(record, &undo, 4);
        std::memcpy(record + 4, &redo, 4);
        record[8] = modified;
        post([&] { handlers->OnUndoInfoChanged(nullptr, QStringLiteral("UndoInfoChanged"), nullptr, record, nullptr); });
    }

    std::unique_ptr<TZelmoraThreadCenter> threads;
    OneChartSource source;
    // Declared before list and tabs because members are initialised in declaration order and both
    // are set up from this pointer.
    TWorkspaceObjectListFrame *listPtr = new TWorkspaceObjectListFrame;
    TWorkspaceObjectListFrame &list = *listPtr;
    TWorkspaceDesignerTabs tabs{listPtr};
    QWidget window;
    TWorkspaceNotificationHost host;
    std::unique_ptr<TWorkspaceNotificationHandlers> handlers;
    QString caption, status;
    // These start as true, so a false seen in a test must have come through the host callbacks.
    bool canClose = true, undoEnabled = true, redoEnabled = true;
    QStringList brackets;
};

// Counts and the modified flag normally take effect at once. Between OnUndoBegin and OnUndoEnd
// they are held back, and the last ones received are applied at the end.
TEST_F(NotificationsTest, UndoInfoDrivesActionsAndSaveMarkButWaitsForTheUndoRun)
{
    undoInfo(2, 1, true);
    EXPECT_TRUE(undoEnabled);
    EXPECT_TRUE(redoEnabled);
    EXPECT_EQ(caption, QStringLiteral("* Doc"));

    undoInfo(0, 0, false);
    EXPECT_FALSE(undoEnabled);
    EXPECT_FALSE(redoEnabled);
    EXPECT_EQ(caption, QStringLiteral("Doc"));

    post([&] { handlers->OnUndoBegin(nullptr, QString(), nullptr, nullptr, nullptr); });
    EXPECT_EQ(caption, QStringLiteral("Processing - Doc"));
    // The actions were disabled by the earlier counts of 0 and 0, so they must still be disabled
    // although 3 undo steps have just been reported.
    undoInfo(3, 0, true);
    EXPECT_FALSE(undoEnabled) << "counts wait for the end of the undo run";
    post([&] { handlers->OnUndoEnd(nullptr, QString(), nullptr, nullptr, nullptr); });
    // The end of the run applies the held 3, 0 and true: undo on, redo off, the save mark back and
    // the "Processing - " prefix gone.
    EXPECT_TRUE(undoEnabled);
    EXPECT_FALSE(redoEnabled);
    EXPECT_EQ(caption, QStringLiteral("* Doc"));
}

// Deleting a chart must remove both its list entry and its tab, between one begin and one done
// call.
TEST_F(NotificationsTest, DeletedObjectLeavesListAndTabInsideTheActionBracket)
{
    tabs.DockFormAsTab(new Designer(notificationHandle(7)));
    // The handler gets a pointer to a record whose first slot holds the object's handle, not the
    // handle itself.
    void *record[1] = {notificationHandle(7)};
    post([&] { handlers->OnChartsObjectDeleted(nullptr, QString(), nullptr, record, nullptr); });
    // Docking made two tabs, so a count of one means the designer for chart 7 has gone and tab 0
    // remains.
    EXPECT_EQ(tabs.TabCount(), 1);
    ASSERT_EQ(list.Objects().size(), 1u);
    EXPECT_EQ(list.Objects().front()->Handle, notificationHandle(8));
    EXPECT_EQ(brackets, (QStringList{QStringLiteral("begin"), QStringLiteral("done")}));

    // Without a record nothing is found, and tab 0 stays.
    post([&] { handlers->OnChartsObjectDeleted(nullptr, QString(), nullptr, nullptr, nullptr); });
    post([&] { handlers->OnChartsObjectClosed(nullptr, QString(), nullptr, nullptr, nullptr); });
    EXPECT_EQ(tabs.TabCount(), 1);
    EXPECT_EQ(list.Objects().size(), 1u);
}

// The notifications are sent without post, because post would run the queued steps at once. Here
// they stay in the queue while the handler set is renewed or destroyed, and must then have no
// effect.
TEST_F(NotificationsTest, StepsQueuedForAGoneOrRenewedHandlerSetDoNothing)
{
    tabs.DockFormAsTab(new Designer(notificationHandle(8)));
    void *record[1] = {notificationHandle(8)};
    // A standard thread, whose join the race detector sees as the hand-over.
    std::thread([&] { handlers->OnChartsObjectClosed(nullptr, QString(), nullptr, record, nullptr); }).join();
    // Makes the queued close step stale although the handler object itself lives on, so the
    // designer tab for chart 8 must survive.
    handlers->Renew();
    QApplication::processEvents();
    EXPECT_EQ(tabs.TabCount(), 2);

    std::thread([&] { handlers->OnChartsObjectDeleted(nullptr, QString(), nullptr, record, nullptr); }).join();
    handlers.reset();
    QApplication::processEvents();
    EXPECT_EQ(tabs.TabCount(), 2);
    // The begin call was made before the handlers were destroyed, and the done call belonged to
    // the dropped step. The single entry also shows that the earlier close notification made no
    // begin call.
    EXPECT_EQ(brackets, QStringList{QStringLiteral("begin")}) << "a gone window gets no done call";
}

// With no answers supplied, the button list falls back to one "Close" button with a null action.
// Otherwise a modal question would have nothing to click.
TEST_F(NotificationsTest, QuestionWithoutAnswersStillOffersClose)
{
    TUIResponseInfo info;
    info.Type = 3;
    info.Message = QStringLiteral("Continue?");
    const auto buttons = UIResponseButtons(info);
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first().first, QStringLiteral("Close"));
    EXPECT_EQ(buttons.first().second, nullptr);

    // The modal dialog of such a question can be closed with that button.
    bool ran = false;
    TCustomWDialogForm *dialog = TBaseForm::Create<TCustomWDialogForm>();
    dialog->RunAction = [&](void *, bool) { ran = true; };
    // Action pointers are matched to buttons by position, so this null belongs to the Close button
    // added below. Clicking it must end the dialog without calling RunAction.
    dialog->ButtonActionPointers << buttons.first().second;
    TWDialogAdvOptions closeButton;
    closeButton.Add(buttons.first().first, TWDialogAdvControlClass::Button, false);
    dialog->SetupControls(info.Title, info.Message, QString(), false, 32514, closeButton);
    // Queued before exec, which blocks; the click is then delivered by the dialog's own event
    // loop.
    QTimer::singleShot(0, dialog, [dialog] { dialog->Buttons().first()->click(); });
    EXPECT_EQ(dialog->exec(), 1);
    EXPECT_FALSE(ran);
    dialog->Free();

    // Supplied answers are passed through unchanged, with no extra Close button.
    info.Actions = {{QStringLiteral("Yes"), notificationHandle(1)}, {QStringLiteral("No"), notificationHandle(2)}};
    EXPECT_EQ(UIResponseButtons(info), info.Actions);
}

// A modeless question disables the window itself, so the matching completion must enable it again.
// Both rounds use the same handler set, so the first question must be fully cleared before the
// second is shown.
TEST_F(NotificationsTest, ModelessQuestionDisablesTheWindowUntilCompleted)
{
    const auto completed = [this](void *object) {
        // The object's handle sits at the start of the record and the remaining bytes are zero.
        unsigned char record[16] = {};
        std::memcpy(record, &object, sizeof object);
        post([&] { handlers->OnChartsUIResponseCompleted(nullptr, QString(), nullptr, record, nullptr); });
    };
    // Completed with no object, or naming the object the question is about.
    for (void *about : {static_cast<void *>(nullptr), notificationHandle(0x77)}) {
        SCOPED_TRACE(about != nullptr);
        TUIResponseInfo info;
        info.Type = 0;
        info.Message = QStringLiteral("Saved.");
        info.ChartObject = about;
        handlers->ShowResponse(info);
        ASSERT_NE(handlers->CustomDialog(), nullptr);
        EXPECT_FALSE(window.isEnabled());
        // The question has no answers, so the one button is the fallback Close.
        EXPECT_EQ(handlers->CustomDialog()->Buttons().size(), 1);

        // Another object's question ending leaves this one standing.
        completed(notificationHandle(0x78));
        EXPECT_FALSE(window.isEnabled());
        ASSERT_NE(handlers->CustomDialog(), nullptr);

        if (about)
            completed(about);
        else
            post([&] { handlers->OnChartsUIResponseCompleted(nullptr, QString(), nullptr, nullptr, nullptr); });
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(handlers->CustomDialog(), nullptr);
    }
}

// Types 0, 2 and 4 are shown modeless and disable the window. With no title, message or answer
// there is nothing to show, so neither a dialog nor a disabled window may result.
TEST_F(NotificationsTest, AQuestionWithNothingToReadNeverLocksTheWindow)
{
    // Nothing could be read (nil, or a response already gone).
    post([&] { handlers->OnChartsUIResponseRequired(nullptr, QString(), nullptr, nullptr, nullptr); });
    EXPECT_EQ(handlers->CustomDialog(), nullptr);
    EXPECT_TRUE(window.isEnabled());

    // An information dialog without a title, a message or an answer.
    for (qint32 type : {0, 2, 4}) {
        SCOPED_TRACE(type);
        TUIResponseInfo empty;
        empty.Type = type;
        handlers->ShowResponse(empty);
        QApplication::processEvents();
        EXPECT_EQ(handlers->CustomDialog(), nullptr);
        EXPECT_TRUE(window.isEnabled());
    }
}

// Runs one question, differing only in its type, through each presentation. Type 42 shows that a
// type without its own presentation falls back to a modal dialog.
TEST_F(NotificationsTest, EachKindOfQuestionHasItsPresentation)
{
    enum class Shown { ModalDialog, ModelessDialog, Designer };
    struct Case {
        qint32 type;
        Shown shown;
    };
    const Case cases[] = {{0, Shown::ModelessDialog}, {2, Shown::ModelessDialog}, {3, Shown::ModalDialog},
                          {4, Shown::ModelessDialog}, {6, Shown::ModalDialog},    {7, Shown::Designer},
                          {9, Shown::Designer},       {42, Shown::ModalDialog}};
    QList<qint32> inDesigner;
    host.ShowDesignerResponse = [&](const TUIResponseInfo &info) { inDesigner << info.Type; };
    // Constructed again so that the handlers get the host with ShowDesignerResponse set. The new
    // set doesn't carry the begin and done hooks from SetUp.
    handlers = std::make_unique<TWorkspaceNotificationHandlers>(host);
    struct Answer {
        void *service = nullptr, *action = nullptr;
        bool checked = false;
    };
    QList<Answer> answers;
    handlers->RunUIResponseActionWithResult = [&](void *service, void *action, bool checked) {
        answers << Answer{service, action, checked};
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        inDesigner.clear();
        answers.clear();
        TUIResponseInfo info;
        info.Type = c.type;
        info.Message = QStringLiteral("Go on?");
        info.CheckBoxText = QStringLiteral("Remember");
        info.CheckBoxDefault = true;
        // Counted from zero, so the default answer is "No", which the modal case checks through
        // the default button's text.
        info.DefaultActionIndex = 1;
        info.Actions = {{QStringLiteral("Yes"), notificationHandle(11)}, {QStringLiteral("No"), notificationHandle(12)}};
        // What a modal dialog looks like while it runs, then its answer.
        bool sawModal = false, windowEnabled = false;
        QString defaultCaption;
        // The timer must be set before ShowResponse, because a modal dialog doesn't return until
        // it is answered. The lambda fires inside that call, so the locals it captures by
        // reference are still alive.
        if (c.shown == Shown::ModalDialog)
            QTimer::singleShot(0, &window, [&] {
                TCustomWDialogForm *dialog = handlers->CustomDialog();
                ASSERT_NE(dialog, nullptr);
                sawModal = dialog->isModal() && dialog->isVisible();
                // A modal dialog blocks input by its modality, so the window must stay enabled,
                // unlike in the modeless case.
                windowEnabled = window.isEnabled();
                defaultCaption = dialog->DefaultButton() ? dialog->DefaultButton()->text() : QString();
                // Button 1 is "No", so the answer reported below must carry handle 12, along with
                // the service handle from the host and the check box's default of true.
                dialog->Buttons().at(1)->click();
            });
        handlers->ShowResponse(info);
        QApplication::processEvents();
        switch (c.shown) {
        case Shown::Designer:
            EXPECT_EQ(inDesigner, QList<qint32>{c.type});
            EXPECT_EQ(handlers->CustomDialog(), nullptr);
            EXPECT_TRUE(window.isEnabled());
            break;
        case Shown::ModalDialog:
            EXPECT_TRUE(sawModal);
            EXPECT_TRUE(windowEnabled);
            EXPECT_EQ(defaultCaption, QStringLiteral("No"));
            EXPECT_EQ(handlers->CustomDialog(), nullptr) << "freed once answered";
            ASSERT_EQ(answers.size(), 1);
            EXPECT_EQ(answers.first().service, notificationHandle(0x500));
            EXPECT_EQ(answers.first().action, notificationHandle(12));
            EXPECT_TRUE(answers.first().checked);
            break;
        case Shown::ModelessDialog: {
            TCustomWDialogForm *dialog = handlers->CustomDialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(dialog->isModal());
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_FALSE(window.isEnabled());
            EXPECT_EQ(dialog->Buttons().size(), 2);
            // A completion without a record ends whichever question is open.
            post([&] { handlers->OnChartsUIResponseCompleted(nullptr, QString(), nullptr, nullptr, nullptr); });
            EXPECT_TRUE(window.isEnabled());
            EXPECT_EQ(handlers->CustomDialog(), nullptr);
            break;
        }
        }
        EXPECT_TRUE(c.shown == Shown::Designer || inDesigner.isEmpty());
    }
}

// This question has no message, but its one answer is enough for a dialog to be shown. Destroying
// the handlers must take the open dialog with them.
TEST_F(NotificationsTest, AnOpenQuestionGoesWithItsWindow)
{
    TUIResponseInfo info;
    info.Type = 2;
    info.Actions = {{QStringLiteral("OK"), notificationHandle(11)}};
    handlers->ShowResponse(info);
    // A QPointer becomes null when its object is deleted, so the deletion can be checked without
    // touching freed memory.
    QPointer<TCustomWDialogForm> dialog = handlers->CustomDialog();
    ASSERT_FALSE(dialog.isNull());
    handlers.reset();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isNull());
}

// Needs no fixture, since the check depends on the text alone.
TEST(WorkspaceURLTest, OnlyWebAndMailLinksOpen)
{
    struct Case {
        const char *url;
        bool safe;
    };
    const Case cases[] = {
        {"https://example.org/help", true}, {"HTTP://example.org", true},
        {"mailto:someone@example.org", true}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},     {"C:\\Windows\\notepad.exe", false},
        {"/usr/bin/xterm", false},          {"https://", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsSafeWorkspaceURL(QString::fromLatin1(c.url)), c.safe) << c.url;
}

} // namespace
