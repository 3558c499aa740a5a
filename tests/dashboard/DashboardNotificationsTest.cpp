// The dashboard designer's notification handlers and bars: what each takes
// from the user information, what its queued step does, and nothing done
// once the window is gone.
#include "DashboardCanvasFixture.h"

#include "NotificationBar.h"

#include <QClipboard>
#include <QMimeData>
#include <QPushButton>

#include <cstring>

using namespace dashboardtest;

namespace {

// Drives the designer window's handlers the way the charts library would: a test calls one
// directly with hand-made user information, then runs the event loop and reads the window. A
// handler queues its work, so nothing may be expected between the call and settle(). The fixture
// opens "Board" anew for each test, and the base class's page and window helpers work on that
// window. The error bar and the sort commands are called without the event loop, as they take
// effect at once.
class NotificationsTest : public DashboardCanvasTest {
protected:
    void SetUp() override
    {
        DashboardCanvasTest::SetUp();
        window = open(QStringLiteral("Board"));
    }
    // Runs the steps the handlers queued. Tests that expect no change need it too: without it they
    // would pass merely because the step had not run yet.
    static void settle() { QApplication::processEvents(); }
};

} // namespace

TEST_F(NotificationsTest, OnlyAPartlyIncompatibleDashboardShowsTheCompatibilityBar)
{
    // The state travels as the pointer's own value, so 1 arrives as address 1 and must not be
    // dereferenced.
    struct Case {
        quintptr state;
        bool shown;
    };
    // The order matters: state 1 shows the bar first, so state 2 has to hide it again and not just
    // leave it hidden.
    for (const Case c : {Case{1, true}, Case{2, false}, Case{0, false}}) {
        window->OnChartsDashboardCompatibleStateChanged(nullptr, {}, nullptr, reinterpret_cast<void *>(c.state),
                                                        nullptr);
        settle();
        EXPECT_EQ(!window->NotificationBarCompatiblePanel()->isHidden(), c.shown) << c.state;
    }
}

TEST_F(NotificationsTest, ACopyOfThisDashboardReachesTheClipboardAndOneOfAnotherDoesNot)
{
    // A known text, so that an untouched clipboard can be told from one that was written.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    const QByteArray json = R"({"objects":[1,2]})";
    const char *text = "Sales";
    // Passed as an untyped pointer, so the order and width of the fields must match what the
    // handler reads.
    struct Record {
        qint64 size;
        const char *json;
        const char *text;
    } record{json.size() - 2, json.constData(), text}; // a size below the text's: cut there

    // The same record with another dashboard's handle; the handle alone decides that this copy is
    // ignored.
    window->OnChartsObjectCopied(nullptr, {}, dashboardNamed(QStringLiteral("Empty board")), &record, nullptr);
    settle();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    window->OnChartsObjectCopied(nullptr, {}, window->ObjectHandle(), &record, nullptr);
    settle();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The JSON is taken by the record's size and not up to its terminating zero: of 17 bytes 15
    // arrive, ending in "[1,2".
    EXPECT_EQ(data->data(QStringLiteral("zelmora_dashboard")), json.left(json.size() - 2));
    EXPECT_EQ(data->text(), QStringLiteral("Sales"));
}

TEST_F(NotificationsTest, SwitchRequestsGoToTheNamedPageAndOnesWithoutAPageChangeNothing)
{
    window->acNewPageExecute();
    // The new page also becomes the current one, so the first case below starts from page 1 and
    // has somewhere to go.
    ASSERT_TRUE(waitUntil([&] { return pageCount(window) == 2 && window->CurrentPageIndex() == 1; }));
    struct Case {
        const char *name;
        qint32 action, useCase, index;
        int expected;
    };
    // Each case starts on the page the previous one left. "exit" names page 1 but stays on page 0,
    // and "last" carries index 0 yet lands on page 1: the index counts for the go-to action alone.
    const Case cases[] = {
        {"go to page 0", 5, 0, 0, 0},
        {"an index without a page", 5, 0, 7, 0},
        {"exit", 4, 0, 1, 0},
        {"last", 1, 0, 0, 1},
        {"first", 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qint32 record[3] = {c.action, c.useCase, c.index};
        window->OnChartsDashboardSwitchPageRequired(nullptr, {}, window->ObjectHandle(), record, nullptr);
        settle();
        EXPECT_EQ(window->CurrentPageIndex(), c.expected);
        // The object list has to change page together with the canvas.
        EXPECT_EQ(window->ObjectListFrame()->FActiveDiagram, page(c.expected));
    }
}

TEST_F(NotificationsTest, ObjectNotificationsWithoutAChartOrWithoutRecordQueueNothing)
{
    // Counted through the chart list refreshes they would cause.
    QList<libkorInterface::STChartListResult> before = window->DashboardChartList();
    int changes = 0;
    window->FOnControlChange = [&](QObject *) { ++changes; };
    struct Info {
        void *object;
        qint32 type;
        qint32 pad;
    } dataSource{nullptr, 0, 0};
    // A record whose object is null, then no record at all; both must be dropped before anything
    // is queued.
    window->OnChartsObjectAdded(nullptr, {}, nullptr, &dataSource, nullptr);
    window->OnChartsObjectAdded(nullptr, {}, nullptr, nullptr, nullptr);
    window->OnChartsDashboardEditSourceChart(nullptr, {}, nullptr, nullptr, nullptr);
    settle();
    EXPECT_EQ(window->DashboardChartList().size(), before.size());
    EXPECT_EQ(changes, 0);

    // An edit-source request opens the chart's designer.
    void *asked = nullptr;
    window->FOnDesignChartEvent = [&](void *chart) { asked = chart; };
    void *chart = chartNamed(QStringLiteral("Sales"));
    // Here the chart handle itself is the user information, not a record that points to it, which
    // is why null above means a request without a chart.
    window->OnChartsDashboardEditSourceChart(nullptr, {}, window->ObjectHandle(), chart, nullptr);
    settle();
    EXPECT_EQ(asked, chart);
}

TEST_F(NotificationsTest, AQueuedStepOfAClosedWindowDoesNothing)
{
    QPointer<TChartsDashboardDesignForm> closing = window;
    window->OnChartsDashboardCompatibleStateChanged(nullptr, {}, nullptr, reinterpret_cast<void *>(1), nullptr);
    window->OnChartsDashboardObjectListChanged(nullptr, {}, nullptr, nullptr, nullptr);
    // Freed while two steps are still queued. Running the event loop before this line would let
    // them find a live window and the test would prove nothing.
    window->Free();
    ASSERT_TRUE(closing.isNull());
    settle(); // the queued steps find the window gone
    // The window's observers went with it: the library's changes reach no one.
    TChartsDashboardDesignForm *other = open(QStringLiteral("Empty board"));
    EXPECT_EQ(other->PageStatusText(), QStringLiteral("Page 1 of 1"));
}

TEST_F(NotificationsTest, TheErrorBarShowsOnlyWithAMessageAndAButtonWithoutActionHidesIt)
{
    // One button with a caption and no callback, so a click on it can do no more than close the
    // bar.
    const TChartsDashboardDesignForm::TNotificationBarActionList actions = {{QStringLiteral("Dismiss"), nullptr}};
    // The empty message wins over the action list: a button alone does not bring up the bar.
    window->UpdateNotificationBarError(QString(), QString(), QString(), &actions);
    EXPECT_TRUE(window->NotificationBarErrorPanel()->isHidden());

    window->UpdateNotificationBarError(QStringLiteral("The data source is gone."), QString(), QString(), &actions);
    EXPECT_FALSE(window->NotificationBarErrorPanel()->isHidden());
    EXPECT_EQ(window->NotificationBarError()->Message(), QStringLiteral("The data source is gone."));
    QPushButton *dismiss = window->NotificationBarError()->Button(0);
    ASSERT_NE(dismiss, nullptr);
    dismiss->click();
    EXPECT_TRUE(window->NotificationBarErrorPanel()->isHidden());

    // Without any actions the message still shows, and having dismissed the bar earlier does not
    // keep it away.
    window->UpdateNotificationBarError(QStringLiteral("Again"), QString(), QString(), nullptr);
    EXPECT_FALSE(window->NotificationBarErrorPanel()->isHidden());
    window->CloseNotificationBarError();
    EXPECT_TRUE(window->NotificationBarErrorPanel()->isHidden());
}

TEST_F(NotificationsTest, TheViewMenuIsLentToTheWorkspaceWindowAndTheSortFollowsIt)
{
    QStringList captions;
    for (QAction *a : window->ObtainViewActionClients())
        if (!a->isSeparator())
            captions << a->text();
    // Compared in order, so a command added, renamed or moved in the View menu has to be changed
    // here as well.
    EXPECT_EQ(captions, QStringList({"Show Pages", "Show Properties", "Show Grid", "Snap to Grid", "Alignment Guide",
                                     "Refresh Data", "Present", "Focus Mode", "Sort by Name", "Sort by Type",
                                     "Sort by Z-Order"}));
    struct Case {
        qint32 sortBy;
        QAction *checked;
    };
    for (const Case c : {Case{1, window->acObjectListSortByName()}, Case{2, window->acObjectListSortByType()},
                         Case{0, window->acObjectListSortByZOrder()}}) {
        window->UpdateObjectListSortBy(c.sortBy);
        // All three are checked in each round, since choosing one order must also clear the mark
        // of the one before.
        for (QAction *a : {window->acObjectListSortByName(), window->acObjectListSortByType(),
                           window->acObjectListSortByZOrder()})
            EXPECT_EQ(a->isChecked(), a == c.checked) << c.sortBy;
    }
}
