// The field range dialog: which grid edits the stops, the order of time
// stops, the bounded wait for the core library's announcements, and a
// range added and edited again over the sample workspace.
#include "ChartSampleFixture.h"

#include "ChartFieldMenu.h"
#include "ChartFieldWells.h"
#include "DarkTheme.h"
#include "FieldRangeDialog.h"
#include "RangeDateTimeEditor.h"
#include "RangeStopCellDelegate.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using charttest::ChartSampleTest;
using charttest::waitUntil;
using namespace libkorInterface;

namespace {

// Tests the range dialog at three levels: the functions that choose the grid and order time stops,
// the dialog without a core library, and the dialog over the sample workspace. In the last, a
// field is put at position 0, 0 of a chart and the dialog opened for it; it goes on preparing
// after it is opened, so tests wait for IsPreparing() to end before they use the stops. OK commits
// the stops, while closing the dialog drops the open edit. Tests therefore delete the dialog and
// open a second one to see what was kept.
TEST(FieldRangeGrid, TheGridFollowsTheAggregationAndTheFieldType)
{
    struct Case {
        TCMChartsAggregateType aggregate;
        TCMChartsFieldType field;
        TRangeGrid grid;
        const char *subTitle;
        int subMax;
        double valueMax;
    };
    // Year, quarter and month are edited as numbers up to 9999, the latter two with a second
    // column. Otherwise the field type picks a date, date-time or time grid. Where aggregate and
    // type do not go together, as with the hour of a plain date or the day of a time, the number
    // grid with its limit of 1e100 is used.
    const Case cases[] = {
        {ChartsAggregateTypeYear, ChartsFieldTypeDate, TRangeGrid::Number, "", 12, 9999},
        {ChartsAggregateTypeQuarter, ChartsFieldTypeDateTime, TRangeGrid::Number, "Quarter", 4, 9999},
        // A date aggregated by month: year and month, not the date grid.
        {ChartsAggregateTypeMonth, ChartsFieldTypeDate, TRangeGrid::Number, "Month", 12, 9999},
        {ChartsAggregateTypeNone, ChartsFieldTypeDate, TRangeGrid::Date, "", 12, 1e100},
        {ChartsAggregateTypeWeek, ChartsFieldTypeDate, TRangeGrid::Date, "", 12, 1e100},
        {ChartsAggregateTypeHour, ChartsFieldTypeDate, TRangeGrid::Number, "", 12, 1e100},
        {ChartsAggregateTypeDay, ChartsFieldTypeDateTimeWithTimeZone, TRangeGrid::DateTime, "", 12, 1e100},
        {ChartsAggregateTypeSecond, ChartsFieldTypeDateTime, TRangeGrid::DateTime, "", 12, 1e100},
        {ChartsAggregateTypeMinute, ChartsFieldTypeTime, TRangeGrid::Time, "", 12, 1e100},
        {ChartsAggregateTypeDay, ChartsFieldTypeTimeWithTimeZone, TRangeGrid::Number, "", 12, 1e100},
        {ChartsAggregateTypeNone, ChartsFieldTypeInt, TRangeGrid::Number, "", 12, 1e100},
        {ChartsAggregateTypeSum, ChartsFieldTypeDouble, TRangeGrid::Number, "", 12, 1e100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.aggregate << " " << c.field);
        const TRangeGridChoice choice = ChooseRangeGrid(c.aggregate, c.field);
        EXPECT_EQ(choice.Grid, c.grid);
        EXPECT_EQ(choice.SubTitle, QString::fromLatin1(c.subTitle));
        // Without a subtitle there is no second column, so the 12 given in those rows is not
        // compared.
        if (!choice.SubTitle.isEmpty()) {
            EXPECT_EQ(choice.SubMax, c.subMax);
        }
        EXPECT_EQ(choice.ValueMax, c.valueMax);
    }
    EXPECT_EQ(ChooseRangeGrid(ChartsAggregateTypeYear, ChartsFieldTypeDate).Title, "Year");
}

TEST(FieldRangeGrid, TimeStopsKeepTheirChronologicalOrder)
{
    // Negative times come first, the longest in front. Sorting as text would put "-0:30:00" before
    // "-1:30:00", and the sign of "-0:30:00" must count although its hour is zero. Shortened forms
    // fit in as well: "1:00" is one hour and "2" two hours.
    const QStringList ordered = {QStringLiteral("-1:30:00"), QStringLiteral("-1:00:00"), QStringLiteral("-0:30:00"),
                                 QStringLiteral("0:30:00"),  QStringLiteral("1:00"),     QStringLiteral("1:00:30"),
                                 QStringLiteral("2")};
    for (int round = 0; round < 20; ++round) {
        QStringList shuffled = ordered;
        // A Fisher-Yates shuffle: bounded(i + 1) gives 0 to i, so an element may also stay in
        // place. The seven keys must all differ, since the stable sort would leave equal ones in
        // their shuffled order.
        for (int i = int(shuffled.size()) - 1; i > 0; --i)
            shuffled.swapItemsAt(i, QRandomGenerator::global()->bounded(i + 1));
        std::stable_sort(shuffled.begin(), shuffled.end(),
                         [](const QString &a, const QString &b) { return TimeSortKeyOf(a) < TimeSortKeyOf(b); });
        EXPECT_EQ(shuffled, ordered);
    }
}

TEST(FieldRangeDialog, AnAnnouncementThatNeverComesEndsThePreparingAfterTheBoundedWait)
{
    // Without a core library nothing is ever announced.
    TCCZelmora *const savedCore = CoreFacade;
    // The dialog works through these globals, so they are replaced for this test and put back at
    // its end. Only EXPECT is used in between, because a failing ASSERT would return before they
    // are restored.
    CoreFacade = nullptr;
    TZelmoraThreadCenter threads;
    TZelmoraThreadCenter *const savedThreads = ThreadCenter;
    ThreadCenter = &threads;
    const int savedTimeout = TChartsChartFieldRangeForm::AnnouncementTimeout();
    // The dialog's own limit is set far below the 20000 that waitUntil allows, so it is this limit
    // that ends the preparing and not the test's patience.
    TChartsChartFieldRangeForm::SetAnnouncementTimeout(300);
    {
        QPointer<TChartsChartFieldRangeForm> dialog = TBaseForm::Create<TChartsChartFieldRangeForm>(nullptr);
        dialog->PrepareShow(nullptr, nullptr, nullptr, 0, 0, QStringLiteral("amount"), true);
        EXPECT_TRUE(dialog->IsPreparing());
        EXPECT_EQ(dialog->windowTitle(), "Add Range (Preparing...)");
        EXPECT_FALSE(dialog->OKButton()->isEnabled());
        EXPECT_TRUE(waitUntil([&] { return !dialog->IsPreparing(); }, 20000));
        EXPECT_EQ(dialog->windowTitle(), "Add Range");
        // OK comes back although nothing was announced: running out of time ends the preparing and
        // leaves the dialog usable.
        EXPECT_TRUE(dialog->OKButton()->isEnabled());
        delete dialog.data();
    }
    // The dialog is gone and its threads have ended before the global pointer is set back; after
    // that the local thread centre is destroyed, and no thread may still be using it.
    threads.WaitThreadsTerminate();
    TChartsChartFieldRangeForm::SetAnnouncementTimeout(savedTimeout);
    ThreadCenter = savedThreads;
    CoreFacade = savedCore;
}

// Adds the ways of opening the dialog to the sample workspace. The member dialog refers to the one
// opened last, so a test deletes it before it opens the next, and openedChart remembers the chart
// that openCustom used, for opening it again.
class FieldRangeDialogTest : public ChartSampleTest {
protected:
    // The designer of "Orders by Segment" with customers.customer_id as the
    // first field of its first well.
    void openWithCustomerIdFirst(void *&chart, TChartsChartDesignForm *&form)
    {
        // The results go out through reference parameters because gtest's ASSERT macros work only
        // in functions returning void. Callers wrap the call in ASSERT_NO_FATAL_FAILURE so that a
        // failure here stops them too.
        chart = chartNamed(QStringLiteral("Orders by Segment"));
        ASSERT_NE(chart, nullptr);
        ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndReplaceMetricChartField(
            service, chart, fieldNamed(chart, QStringLiteral("customers.customer_id")), 0, 0));
        form = openDesigner(chart);
        ASSERT_NE(form, nullptr);
    }
    TChartsChartFieldRangeForm *openDialog(void *chart, bool adding)
    {
        // The QPointer becomes null when the dialog is deleted, so it never refers to a dialog
        // that is gone.
        dialog = TBaseForm::Create<TChartsChartFieldRangeForm>(nullptr);
        // The dialog comes back while it is still preparing. Callers wait themselves, because one
        // test needs to close it during that time.
        dialog->PrepareShow(service, chart, facade.chartsWorkspaceFormObtainChartDataSource(service, chart),
                            0, 0, QStringLiteral("customer_id"), adding);
        return dialog;
    }
    // The edit dialog of the axis of "Orders by Segment" once order_date by
    // day stands there, prepared; shown first when show is set.
    void openOrderDateByDay(TChartsChartFieldRangeForm *&editing, bool show)
    {
        void *chart = chartNamed(QStringLiteral("Orders by Segment"));
        ASSERT_NE(chart, nullptr);
        ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndReplaceMetricChartField(
            service, chart, fieldNamed(chart, QStringLiteral("orders.order_date")), 0, 0));
        // The aggregate is set after the field has been replaced, because the call addresses
        // position 0, 0 and not a particular field.
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 0, 0,
                                                                                  ChartsAggregateTypeDay));
        ASSERT_TRUE(facade.chartsWorkspaceFormCheckMetricChartFieldSupportRange(service, chart, 0, 0));
        editing = openDialog(chart, false);
        // Tests that click at points in the grid need a visible dialog; the others work through
        // its methods while it is hidden.
        if (show)
            editing->show();
        ASSERT_TRUE(waitUntil([&] { return !editing->IsPreparing(); }));
        // A date by day gives the date grid, and the callers rely on its single column of
        // yyyy-MM-dd texts.
        ASSERT_EQ(editing->Grid(), TRangeGrid::Date);
    }
    // The adding dialog of the first field of "Orders by Segment" once
    // field stands there (with aggregate when given), shown, active, ready
    // and switched to Custom with the mouse.
    TChartsChartFieldRangeForm *openCustom(const char *field, TCMChartsAggregateType aggregate)
    {
        // EXPECT is used throughout instead of ASSERT, because this helper returns a pointer. A
        // failure here is recorded but does not stop the calling test.
        void *chart = chartNamed(QStringLiteral("Orders by Segment"));
        EXPECT_NE(chart, nullptr);
        EXPECT_TRUE(facade.chartsWorkspaceFormCopyAndReplaceMetricChartField(
            service, chart, fieldNamed(chart, QString::fromLatin1(field)), 0, 0));
        // None means that the aggregate is left as it came with the field.
        if (aggregate != ChartsAggregateTypeNone)
            EXPECT_TRUE(
                facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 0, 0, aggregate));
        openedChart = chart;
        TChartsChartFieldRangeForm *shown = openDialog(chart, true);
        shown->show();
        // Keys are later sent to the application's focus widget, which is null without an active
        // window, so activation is waited for before anything is typed.
        shown->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        EXPECT_TRUE(waitUntil([&] { return !shown->IsPreparing() && shown->OKButton()->isEnabled(); }));
        // The stops filled in while preparing stay in the grid after the switch, so the tests read
        // them as the defaults and then edit them.
        QTest::mouseClick(shown->CustomButton(), Qt::LeftButton);
        QApplication::processEvents();
        return shown;
    }
    // Types text into whatever has the focus, key by key.
    static void type(const QString &text)
    {
        // The focus is looked up again for each character: the first key typed on a cell opens an
        // editor, which takes the focus and must receive the rest.
        for (const QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    static void press(Qt::Key key)
    {
        // Events are processed twice, so that work queued during the first round is also done
        // before the test looks at the grid.
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // The centre of a cell, in the grid's viewport.
    static QPoint cellCentre(QTableWidget *grid, int row, int column)
    {
        // The point is in viewport coordinates, so a click at it goes to grid->viewport(); in the
        // grid itself the headers would shift it.
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    void *openedChart = nullptr;
    QPointer<TChartsChartFieldRangeForm> dialog;
};

// The messages the program shows, and the item views' complaints about
// editors they do not know, while a test runs.
struct TMessageWatch {
    QStringList shown;
    static QStringList &complaints()
    {
        // A Qt message handler is a plain function and cannot capture the watch, so the list is
        // static. The constructor empties it to keep one test's complaints out of the next.
        static QStringList list;
        return list;
    }
    MessageDialogHook savedHook;
    QtMessageHandler savedHandler = nullptr;
    TMessageWatch()
    {
        complaints().clear();
        // Answering OK at once keeps a modal message from holding up the test, while its text is
        // recorded for the checks. The hook captures this, so it may stay installed only as long
        // as the watch lives; the destructor puts the previous one back.
        savedHook = SetMessageDialogHook([this](MessageType, const QString &text, unsigned) {
            shown << text;
            return int(mrOk);
        });
        savedHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            // While the watch is alive, other Qt messages are neither recorded nor passed on to
            // the previous handler.
            if (text.contains(QLatin1String("does not belong to this view")))
                complaints() << text;
        });
    }
    ~TMessageWatch()
    {
        SetMessageDialogHook(savedHook);
        qInstallMessageHandler(savedHandler);
    }
};

TEST_F(FieldRangeDialogTest, AddingFillsAscendingDefaultStopsAndTheCommittedStopsComeBackOnEdit)
{
    void *chart = chartNamed(QStringLiteral("Orders by Segment"));
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndReplaceMetricChartField(
        service, chart, fieldNamed(chart, QStringLiteral("customers.customer_id")), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCheckMetricChartFieldSupportRange(service, chart, 0, 0));

    TChartsChartFieldRangeForm *adding = openDialog(chart, true);
    EXPECT_TRUE(adding->IsPreparing());
    ASSERT_TRUE(waitUntil([&] { return !adding->IsPreparing(); }));
    EXPECT_EQ(adding->windowTitle(), "Add Range");
    EXPECT_EQ(adding->Grid(), TRangeGrid::Number);
    // Numbers are typed: their cells carry no date/time button.
    EXPECT_FALSE(adding->StopCellDelegate()->EllipsisShown());
    // The join limits the span to customers that occur in an order; the customers table alone
    // could reach further at either end.
    const charttest::TextRows span = sampleRows(
        "SELECT MIN(c.customer_id), MAX(c.customer_id) FROM orders o JOIN customers c ON c.customer_id = o.customer_id");
    ASSERT_EQ(span.size(), 1u);
    EXPECT_EQ(adding->FieldValueLabel()->text(),
              QString::fromStdString(span[0][0]) + QStringLiteral(" - ") + QString::fromStdString(span[0][1]));
    const QStringList defaults = adding->StopValues();
    ASSERT_GE(defaults.size(), 2);
    for (int i = 1; i < defaults.size(); ++i)
        EXPECT_LT(defaults[i - 1].toDouble(), defaults[i].toDouble()) << i;
    // The bin size may arrive after the preparing has ended, so it gets a wait of its own.
    EXPECT_TRUE(waitUntil([&] { return !adding->BinSizeEdit()->text().isEmpty(); }));
    EXPECT_FALSE(adding->PreviewMemo()->toPlainText().isEmpty());

    // A stop typed out of order lands in its place.
    const double middle = (defaults[0].toDouble() + defaults[1].toDouble()) / 2;
    // The middle of the first two stops belongs at index 1: between 10 and 20, for example, 15 is
    // put second. The expected list is the defaults with this one value inserted.
    adding->AddStopRow(QString::number(middle));
    QStringList expected = defaults;
    expected.insert(1, QString::number(middle));
    EXPECT_EQ(adding->StopValues(), expected);

    adding->CustomButton()->click();
    adding->btOKClick();
    ASSERT_TRUE(waitUntil([&] { return adding->ModalResult() == mrOk; }));
    // After the commit the dialog holds no open edit, so deleting it has nothing left to cancel.
    EXPECT_EQ(adding->RangeInfoHandle(), nullptr);
    delete dialog.data();

    // A second dialog reads the stops back from the core library, which shows that they were
    // committed and not merely left in the first one's cells. It comes up with Custom already
    // chosen.
    TChartsChartFieldRangeForm *editing = openDialog(chart, false);
    ASSERT_TRUE(waitUntil([&] { return !editing->IsPreparing(); }));
    EXPECT_EQ(editing->windowTitle(), "Edit Range");
    EXPECT_TRUE(editing->CustomButton()->isChecked());
    EXPECT_EQ(editing->StopValues(), expected);
}

TEST_F(FieldRangeDialogTest, TheDateEditorStartsFromTheCellOrTheStopAboveAndWritesThePickedDate)
{
    TChartsChartFieldRangeForm *editing = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrderDateByDay(editing, false));
    QTableWidget *grid = editing->StopGrid();
    ASSERT_GE(grid->rowCount(), 2);
    // There is one date-time for each grid row, in the same order; the look at the stop above the
    // new row depends on that.
    ASSERT_EQ(editing->CurrentDateTimes().size(), grid->rowCount());

    // A stop with a value starts the editor on that value.
    const QDate second = QDate::fromString(grid->item(1, 0)->text(), QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(second.isValid());
    TRangeDateTimeEditor *editor = editing->ShowDateTimeEditor(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Kind(), TRangeDateTimeEditor::Date);
    EXPECT_EQ(editor->Value().date(), second);
    EXPECT_EQ(editor->TimePicker(), nullptr);
    editor->close();

    // An empty row starts from the stop above it.
    editing->CustomButton()->click();
    editing->btAddClick();
    const int added = grid->rowCount() - 1;
    // The empty row itself counts as today at midnight. The editor still starts from the stop
    // above, which is why both values are checked.
    EXPECT_EQ(editing->ObtainRowDateTime(added), QDateTime(QDate::currentDate(), QTime(0, 0)));
    editor = editing->ShowDateTimeEditor(added);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Value().date(), editing->CurrentDateTimes().at(added - 1).date());

    // The picked date goes into the cell and the stops stay ascending.
    const QDate picked = second.addDays(1);
    // The row was added at the end, but a date one day after the second stop belongs further up
    // when later stops exist, so applying it also has to sort the rows.
    editor->Calendar()->setSelectedDate(picked);
    editor->Apply();
    const QStringList stops = editing->StopValues();
    EXPECT_TRUE(stops.contains(picked.toString(QStringLiteral("yyyy-MM-dd")))) << stops.join(' ').toStdString();
    QStringList sorted = stops;
    // Dates written as yyyy-MM-dd sort as text in the order of time, so a plain string sort gives
    // the expected order.
    sorted.sort();
    EXPECT_EQ(stops, sorted);
}

// The "..." button of a date stop opens the date/time editor for its own row;
// a click on the text of the cell opens none.
TEST_F(FieldRangeDialogTest, TheButtonOfADateStopOpensTheEditorForItsRow)
{
    TChartsChartFieldRangeForm *editing = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrderDateByDay(editing, true));
    EXPECT_TRUE(editing->StopCellDelegate()->EllipsisShown());
    editing->CustomButton()->click();
    QTableWidget *grid = editing->StopGrid();
    ASSERT_GE(grid->rowCount(), 2);
    QApplication::processEvents();

    // Press and release go straight to the viewport at the exact point. On release the button is
    // no longer held, so the state passed is NoButton.
    auto click = [&](const QPoint &at) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &event);
        }
        QApplication::processEvents();
    };
    auto editors = [&] {
        // The editor class has no meta-object of its own: look it up by type.
        QList<TRangeDateTimeEditor *> found;
        for (QFrame *frame : editing->findChildren<QFrame *>())
            if (auto *editor = dynamic_cast<TRangeDateTimeEditor *>(frame))
                found << editor;
        return found;
    };
    const QRect cell = grid->visualRect(grid->model()->index(1, 0));

    // Three pixels from the left edge lies on the text, clear of the button whose place
    // EllipsisRect gives.
    click(cell.topLeft() + QPoint(3, cell.height() / 2));
    EXPECT_TRUE(editors().isEmpty());

    click(TRangeStopCellDelegate::EllipsisRect(cell).center());
    ASSERT_EQ(editors().size(), 1);
    TRangeDateTimeEditor *editor = editors().first();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Kind(), TRangeDateTimeEditor::Date);
    EXPECT_EQ(editor->Value().date(), QDate::fromString(grid->item(1, 0)->text(), QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(grid->currentRow(), 1);
    // No text editor was opened under the popup.
    EXPECT_EQ(grid->indexWidget(grid->model()->index(1, 0)), nullptr);
    editor->close();
}

TEST_F(FieldRangeDialogTest, ClosingWhilePreparingCancelsTheRangeEdit)
{
    void *chart = chartNamed(QStringLiteral("Orders by Segment"));
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndReplaceMetricChartField(
        service, chart, fieldNamed(chart, QStringLiteral("customers.customer_id")), 0, 0));
    openDialog(chart, true);
    // The test waits until the edit is open in the core library but need not wait for the
    // preparing to end; closed any sooner, the dialog would have no edit to cancel.
    ASSERT_TRUE(waitUntil([&] { return dialog->RangeInfoHandle() != nullptr; }));
    delete dialog.data();
    // The dialog's threads end first and their queued events are delivered next, so that the core
    // library is asked only when the closing is complete.
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    // No edit is left open: there is nothing to commit.
    EXPECT_FALSE(facade.chartsWorkspaceFormUpdateMetricChartFieldRange(service, chart, 0, 0));
}

TEST_F(FieldRangeDialogTest, TheDesignerOpensTheDialogModallyAndCancelLeavesNoEditOpen)
{
    void *chart = nullptr;
    TChartsChartDesignForm *form = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWithCustomerIdFirst(chart, form));
    bool sawReady = false;
    // ShowFieldRangeDialog returns only when the dialog is closed, so the closing has to come from
    // a timer running inside the modal loop. A std::function is needed because the lambda
    // schedules itself by name.
    std::function<void()> cancelWhenReady = [&] {
        auto *shown = qobject_cast<TChartsChartFieldRangeForm *>(QApplication::activeModalWidget());
        if (!shown || shown->IsPreparing()) {
            // No dialog yet, or one still preparing: look again in 20 milliseconds. sawReady
            // therefore shows that the dialog was rejected after its preparing had ended.
            QTimer::singleShot(20, cancelWhenReady);
            return;
        }
        sawReady = true;
        shown->reject();
    };
    QTimer::singleShot(20, cancelWhenReady);
    EXPECT_EQ(form->ShowFieldRangeDialog(0, 0, QStringLiteral("customer_id"), false), mrCancel);
    EXPECT_TRUE(sawReady);
    threads->WaitThreadsTerminate();
    // The update call finds no edit to commit, so cancelling has dropped it in the core library as
    // well.
    EXPECT_FALSE(facade.chartsWorkspaceFormUpdateMetricChartFieldRange(service, chart, 0, 0));
}

// The field menu's Add Range of the selected pill opens the dialog for that
// pill, modally, adding.
TEST_F(FieldRangeDialogTest, TheFieldMenusAddRangeOpensTheDialogForTheSelectedPill)
{
    void *chart = nullptr;
    TChartsChartDesignForm *form = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWithCustomerIdFirst(chart, form));
    TChartFieldWells *wells = form->FieldWells();
    // The wells may still be filling when the designer is ready, so the pill is selected only once
    // they are idle and the frame is enabled.
    ASSERT_TRUE(waitUntil([&] { return !wells->IsBusy() && wells->MetricFrame()->isEnabled(); }));
    wells->MetricFrame()->SetSelection(0, 0);
    wells->MetricFrame()->RefreshCollectionItemLists(false);
    // The dialog is cancelled once ready; the waiting ends with the test.
    struct TWatch {
        QString title;
        bool over = false;
        std::function<void()> step;
    };
    auto watch = std::make_shared<TWatch>();
    // The step holds its own state weakly, because a shared pointer inside it would form a cycle
    // that is never freed. The polling stops when the state is gone or over is set, even if no
    // dialog ever came up.
    watch->step = [weak = std::weak_ptr<TWatch>(watch)] {
        auto state = weak.lock();
        if (!state || state->over)
            return;
        auto *shown = qobject_cast<TChartsChartFieldRangeForm *>(QApplication::activeModalWidget());
        if (!shown || shown->IsPreparing()) {
            QTimer::singleShot(20, state->step);
            return;
        }
        state->title = shown->windowTitle();
        shown->reject();
    };
    QTimer::singleShot(20, watch->step);
    // trigger() returns after the modal dialog has been closed, so the title has been recorded by
    // the time it is compared.
    wells->FieldMenu()->Action(QStringLiteral("acAddRange"))->trigger();
    watch->over = true;
    EXPECT_EQ(watch->title, QStringLiteral("Add Range"));
    threads->WaitThreadsTerminate();
}

// Enter in the cell being typed into on the last row takes that row (sorted
// into place, in the preview) and then adds an empty row; OK refuses that
// empty row like any stop without a value, and once it is deleted commits
// the typed stops.
TEST_F(FieldRangeDialogTest, EnterInTheTypedLastRowTakesItThenAddsAnEmptyRow)
{
    TMessageWatch watch;
    TChartsChartFieldRangeForm *adding = openCustom("customers.customer_id", ChartsAggregateTypeNone);
    QTableWidget *grid = adding->StopGrid();
    const QStringList defaults = adding->StopValues();
    ASSERT_GE(defaults.size(), 2);
    const QString middle = QString::number((defaults[0].toDouble() + defaults[1].toDouble()) / 2);
    // The two values cover both outcomes of sorting: the middle one moves up to index 1, while the
    // last stop plus 1000 stays at the end.
    const QString above = QString::number(defaults.last().toDouble() + 1000);

    QTest::mouseClick(adding->AddButton(), Qt::LeftButton);
    // Rows count from 0, so the index of the added row equals the former number of stops.
    EXPECT_EQ(grid->currentRow(), int(defaults.size()));
    type(middle);
    // The cell editor must still be open, because the point is what Enter does from inside it.
    ASSERT_NE(grid->indexWidget(grid->currentIndex()), nullptr);
    press(Qt::Key_Return);
    QStringList expected = defaults;
    expected.insert(1, middle);
    // The one row more is the empty one that Enter added; mid() keeps it out of the comparison of
    // the stops.
    ASSERT_EQ(grid->rowCount(), int(expected.size()) + 1);
    EXPECT_EQ(adding->StopValues().mid(0, expected.size()), expected);
    EXPECT_EQ(grid->currentRow(), grid->rowCount() - 1);
    EXPECT_TRUE(adding->PreviewMemo()->toPlainText().contains(middle)) << adding->PreviewMemo()->toPlainText().toStdString();

    // The empty row holds nothing up: the next value typed into it is taken
    // the same way.
    type(above);
    press(Qt::Key_Return);
    expected << above;
    EXPECT_EQ(adding->StopValues().mid(0, expected.size()), expected);
    EXPECT_TRUE(adding->PreviewMemo()->toPlainText().contains(above));
    // Qt's item views complain this way when they are asked to commit or close an editor they do
    // not own. An empty list shows that sorting the row did not part the cell from its editor.
    EXPECT_TRUE(watch.complaints().isEmpty()) << watch.complaints().join('\n').toStdString();

    QTest::mouseClick(adding->OKButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(watch.shown, QStringList{QStringLiteral("Field 'Value' must have a value")});
    EXPECT_NE(adding->ModalResult(), mrOk);
    // The refusal left the empty row as the current one, so Delete removes exactly that row.
    QTest::mouseClick(adding->DeleteButton(), Qt::LeftButton);
    QTest::mouseClick(adding->OKButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return adding->ModalResult() == mrOk; }));
    EXPECT_EQ(watch.shown.size(), 1) << watch.shown.join('\n').toStdString();
    delete dialog.data();
    TChartsChartFieldRangeForm *editing = openDialog(openedChart, false);
    ASSERT_TRUE(waitUntil([&] { return !editing->IsPreparing(); }));
    EXPECT_EQ(editing->StopValues(), expected);
}

// A row added with "+" and left empty is refused by OK with the message of a
// stop without a value; the row stays for the user, nothing is committed,
// and once the row is deleted OK commits the other stops unchanged.
TEST_F(FieldRangeDialogTest, OKRefusesAnAddedRowThatWasLeftEmpty)
{
    struct Case {
        const char *name;
        const char *field;
        TCMChartsAggregateType aggregate;
        const char *message;
    };
    // In the grid of year and month both cells are empty, and the message names the first one,
    // Year.
    const Case cases[] = {
        {"number", "customers.customer_id", ChartsAggregateTypeNone, "Field 'Value' must have a value"},
        {"year and month", "orders.order_date", ChartsAggregateTypeMonth, "Field 'Year' must have a value"},
        {"date", "orders.order_date", ChartsAggregateTypeDay, "Field 'Value' must have a value"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TMessageWatch watch;
        TChartsChartFieldRangeForm *adding = openCustom(c.field, c.aggregate);
        QTableWidget *grid = adding->StopGrid();
        const QStringList defaults = adding->StopValues();
        ASSERT_GE(defaults.size(), 2);

        QTest::mouseClick(adding->AddButton(), Qt::LeftButton);
        const int added = grid->currentRow();
        QTest::mouseClick(adding->OKButton(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(watch.shown, QStringList{QString::fromLatin1(c.message)});
        EXPECT_NE(adding->ModalResult(), mrOk);
        // The refusal keeps the edit open in the core library, so a later OK can still commit it.
        EXPECT_NE(adding->RangeInfoHandle(), nullptr);
        EXPECT_EQ(grid->rowCount(), int(defaults.size()) + 1);
        EXPECT_EQ(grid->currentRow(), added);

        QTest::mouseClick(adding->DeleteButton(), Qt::LeftButton);
        QTest::mouseClick(adding->OKButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return adding->ModalResult() == mrOk; }));
        EXPECT_EQ(watch.shown.size(), 1);
        delete dialog.data();
        threads->WaitThreadsTerminate();
        TChartsChartFieldRangeForm *editing = openDialog(openedChart, false);
        ASSERT_TRUE(waitUntil([&] { return !editing->IsPreparing(); }));
        EXPECT_TRUE(editing->CustomButton()->isChecked());
        EXPECT_EQ(editing->StopValues(), defaults);
        delete dialog.data();
        threads->WaitThreadsTerminate();
        // The range just committed is removed again, so that the next case starts from a field
        // without one and gets default stops.
        ASSERT_TRUE(facade.chartsWorkspaceFormRemoveMetricChartFieldRangeInfo(service, openedChart, 0, 0));
    }
}

// A stop that another row already gives would make an empty range: the row
// that repeats it is refused when it is taken, whether it was added or an
// existing row was changed into it, and OK refuses it the same way; once it
// is mended nothing twice reaches the core library.
TEST_F(FieldRangeDialogTest, AStopGivenTwiceIsRefusedAndNeverCommitted)
{
    struct Case {
        const char *name;
        const char *field;
        TCMChartsAggregateType aggregate;
        bool retypeFirstRow; // else a new row repeats the second row
    };
    const Case cases[] = {
        {"a new number", "customers.customer_id", ChartsAggregateTypeNone, false},
        {"a number changed", "customers.customer_id", ChartsAggregateTypeNone, true},
        {"a new month", "orders.order_date", ChartsAggregateTypeMonth, false},
        {"a month changed", "orders.order_date", ChartsAggregateTypeMonth, true},
        {"a new quarter", "orders.order_date", ChartsAggregateTypeQuarter, false},
        {"a new date", "orders.order_date", ChartsAggregateTypeDay, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TMessageWatch watch;
        TChartsChartFieldRangeForm *adding = openCustom(c.field, c.aggregate);
        QTableWidget *grid = adding->StopGrid();
        const QStringList defaults = adding->StopValues();
        ASSERT_GE(defaults.size(), 2);
        const QString preview = adding->PreviewMemo()->toPlainText();
        QStringList repeated;
        // Row 1 supplies the value to repeat, one text for each column.
        for (int column = 0; column < grid->columnCount(); ++column)
            repeated << grid->item(1, column)->text();
        // With two columns the message names both parts, as in "Year 2024, Month 5 is already a
        // stop value"; with one column it gives the bare value.
        const QString message =
            (repeated.size() > 1 ? grid->horizontalHeaderItem(0)->text() + ' ' + repeated[0] + ", " +
                                       grid->horizontalHeaderItem(1)->text() + ' ' + repeated[1]
                                 : repeated[0]) +
            QStringLiteral(" is already a stop value");

        int row = 0;
        if (c.retypeFirstRow) {
            // Rows 0 and 1 differ in their last cell only.
            const int last = grid->columnCount() - 1;
            // Only the last cell is retyped, so the cells before it must already agree. For months
            // this means that the first two stops lie in the same year.
            for (int column = 0; column < last; ++column)
                ASSERT_EQ(grid->item(0, column)->text(), repeated[column]);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 0, last));
            ASSERT_EQ(grid->currentRow(), 0);
            if (last == 0) {
                type(repeated[last]);
            } else {
                // The month is picked from its list.
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 0, last));
                QApplication::processEvents();
                // The double click opens the cell's editor, which is a combo box in this column.
                // The month is picked by a click in its popup list, so the value takes the same
                // way as a user's choice.
                auto *box = qobject_cast<QComboBox *>(grid->indexWidget(grid->model()->index(0, last)));
                ASSERT_NE(box, nullptr);
                box->showPopup();
                QAbstractItemView *list = box->view();
                QApplication::processEvents();
                const QModelIndex pick = list->model()->index(box->findText(repeated[last]), 0);
                ASSERT_TRUE(pick.isValid());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(pick).center());
                QApplication::processEvents();
                ASSERT_EQ(grid->item(0, last)->text(), repeated[last]);
            }
            // An editor is open when Enter is pressed, so the refusal has to deal with a row that
            // is still being edited.
            ASSERT_NE(grid->indexWidget(grid->currentIndex()), nullptr);
        } else {
            QTest::mouseClick(adding->AddButton(), Qt::LeftButton);
            row = grid->currentRow();
            // In a grid of two columns Tab moves from the year to the second cell of the same row;
            // in the others the single value is typed at once.
            for (int i = 0; i < repeated.size(); ++i) {
                if (i > 0)
                    press(Qt::Key_Tab);
                type(repeated[i]);
            }
        }
        press(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !watch.shown.isEmpty(); }));
        EXPECT_EQ(watch.shown, QStringList{message});
        QApplication::processEvents();
        // The refused row stays current for mending, and the preview still shows the stops taken
        // before it.
        EXPECT_EQ(grid->currentRow(), row);
        EXPECT_EQ(adding->PreviewMemo()->toPlainText(), preview);

        QTest::mouseClick(adding->OKButton(), Qt::LeftButton);
        QApplication::processEvents();
        // Enter and OK each refuse the row, so the same message is told twice.
        EXPECT_EQ(watch.shown, (QStringList{message, message}));
        EXPECT_NE(adding->ModalResult(), mrOk);

        // The repeating row goes; OK commits the stops, each once.
        QTest::mouseClick(adding->DeleteButton(), Qt::LeftButton);
        QTest::mouseClick(adding->OKButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return adding->ModalResult() == mrOk; }));
        delete dialog.data();
        threads->WaitThreadsTerminate();
        // In the cases that retype, the deleted row is the first default stop with its value
        // overwritten, so that stop is lost. In the others only the added row goes and the
        // defaults remain whole.
        QStringList expected = defaults;
        if (c.retypeFirstRow)
            expected.removeFirst();
        TChartsChartFieldRangeForm *editing = openDialog(openedChart, false);
        ASSERT_TRUE(waitUntil([&] { return !editing->IsPreparing(); }));
        EXPECT_EQ(editing->StopValues(), expected);
        delete dialog.data();
        threads->WaitThreadsTerminate();
        ASSERT_TRUE(facade.chartsWorkspaceFormRemoveMetricChartFieldRangeInfo(service, openedChart, 0, 0));
    }
}

// Month stops read again after the field was switched to quarters fall onto
// repeated quarters: the dialog keeps each quarter once, ascending, so that
// its preview has no empty range, and OK commits the quarters.
TEST_F(FieldRangeDialogTest, MonthStopsReadByQuarterBecomeOneRowPerQuarter)
{
    TMessageWatch watch;
    TChartsChartFieldRangeForm *adding = openCustom("orders.order_date", ChartsAggregateTypeMonth);
    QTableWidget *grid = adding->StopGrid();
    QList<QPair<int, int>> quarters; // (year, quarter) of each month stop, once
    for (int r = 0; r < grid->rowCount(); ++r) {
        // Months 1 to 3 give quarter 1, month 4 gives (4 - 1) / 3 + 1 = 2 and month 12 gives 4.
        // The rows ascend, so comparing with the last pair is enough to drop repeats.
        const QPair<int, int> quarter(grid->item(r, 0)->text().toInt(), (grid->item(r, 1)->text().toInt() - 1) / 3 + 1);
        if (quarters.isEmpty() || quarters.last() != quarter)
            quarters << quarter;
    }
    // At least two months must share a quarter, or there would be nothing to merge.
    ASSERT_LT(quarters.size(), grid->rowCount());
    ASSERT_GE(quarters.size(), 2);
    QTest::mouseClick(adding->OKButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return adding->ModalResult() == mrOk; }));
    delete dialog.data();
    threads->WaitThreadsTerminate();

    // The aggregate is changed beneath the committed range, so the next dialog meets stops by
    // month in a field that is now counted in quarters.
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, openedChart, 0, 0,
                                                                              ChartsAggregateTypeQuarter));
    TChartsChartFieldRangeForm *editing = openDialog(openedChart, false);
    editing->show();
    ASSERT_TRUE(waitUntil([&] { return !editing->IsPreparing(); }));
    grid = editing->StopGrid();
    ASSERT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Quarter"));
    QList<QPair<int, int>> rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << QPair<int, int>(grid->item(r, 0)->text().toInt(), grid->item(r, 1)->text().toInt());
    EXPECT_EQ(rows, quarters);
    // One range per line, none of them from a stop to itself.
    const QStringList lines = editing->PreviewMemo()->toPlainText().split('\n');
    // Each stop starts a new range and one more lies below the first, so three stops make four
    // lines.
    EXPECT_EQ(lines.size(), rows.size() + 1);
    for (const QString &line : lines) {
        const QStringList ends = line.split(QStringLiteral(" to below "));
        // Only a line naming two ends splits into two parts; the open ranges at either end pass
        // without a comparison.
        EXPECT_TRUE(ends.size() != 2 || ends[0] != ends[1]) << line.toStdString();
    }
    const QStringList merged = editing->StopValues();
    QTest::mouseClick(editing->OKButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return editing->ModalResult() == mrOk; }));
    delete dialog.data();
    threads->WaitThreadsTerminate();
    TChartsChartFieldRangeForm *again = openDialog(openedChart, false);
    ASSERT_TRUE(waitUntil([&] { return !again->IsPreparing(); }));
    EXPECT_EQ(again->StopValues(), merged);
    // removeDuplicates() returns how many entries it took out, so 0 means that each stop was there
    // once.
    EXPECT_EQ(again->StopValues().removeDuplicates(), 0);
    EXPECT_TRUE(watch.shown.isEmpty()) << watch.shown.join('\n').toStdString();
}

// The line above OK and Cancel is drawn in the button-shadow colour, and in
// grey 80 in the dark theme.
TEST_F(FieldRangeDialogTest, TheLineAboveTheButtonsTakesTheThemesColour)
{
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    const bool savedDark = AppDarkMode();
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark);
        // The theme option and the application's dark mode are both set before the dialog is
        // created, so that it is built in the colours being tested.
        ZelmoraOptions.ZelmoraTheme = dark ? themeDark : themeWindows;
        SetAppDarkMode(dark);
        TChartsChartFieldRangeForm *adding = openCustom("customers.customer_id", ChartsAggregateTypeNone);
        // The one line among the dialog's own panels.
        QWidget *line = nullptr;
        for (QWidget *panel : adding->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (panel->isVisible() && panel->height() == 1) {
                // A second visible panel of height 1 would leave it open which of them is the
                // line, so it counts as a failure.
                EXPECT_EQ(line, nullptr);
                line = panel;
            }
        ASSERT_NE(line, nullptr);
        const QImage shot = adding->grab().toImage();
        // mapTo answers in logical pixels, but the grabbed image is in device pixels. At a ratio
        // of 2 the point (100, 50) becomes (200, 100).
        const QPoint middle = line->mapTo(adding, QPoint(line->width() / 2, 0)) * adding->devicePixelRatio();
        EXPECT_EQ(shot.pixelColor(middle).rgb(), (dark ? QColor(80, 80, 80) : ColorToQColor(clBtnShadow)).rgb());
        delete dialog.data();
        threads->WaitThreadsTerminate();
    }
    ZelmoraOptions.ZelmoraTheme = savedTheme;
    SetAppDarkMode(savedDark);
}

// A value its table would refuse is refused when its row is taken, with the
// data layer's message; the row stays for mending, the preview keeps the
// taken stops, and OK refuses the same way and commits nothing.
TEST_F(FieldRangeDialogTest, ARefusedStopIsToldAndNeitherTakenNorCommitted)
{
    struct Case {
        const char *name;
        const char *field;
        TCMChartsAggregateType aggregate;
        QStringList cells; // typed into a new row, Tab between them
        const char *message;
    };
    // The ranges in the messages are the limits of the chosen grid: 12 for months, 4 for quarters
    // and 9999 for years. A missing month is refused as well, and 2024-02-30 has the right form
    // but names no day of the calendar.
    const Case cases[] = {
        {"text for a number", "customers.customer_id", ChartsAggregateTypeNone, {"abc"},
         "'abc' is not a valid floating point value"},
        {"month 13", "orders.order_date", ChartsAggregateTypeMonth, {"2024", "13"},
         "13 is not a valid value for field 'Month'. The allowed range is 1 to 12"},
        {"no month", "orders.order_date", ChartsAggregateTypeMonth, {"2024"}, "Field 'Month' must have a value"},
        {"year 12000", "orders.order_date", ChartsAggregateTypeQuarter, {"12000", "2"},
         "12000 is not a valid value for field 'Year'. The allowed range is 0 to 9999"},
        {"quarter 5", "orders.order_date", ChartsAggregateTypeQuarter, {"2024", "5"},
         "5 is not a valid value for field 'Quarter'. The allowed range is 1 to 4"},
        {"a date that is none", "orders.order_date", ChartsAggregateTypeDay, {"2024-02-30"},
         "'2024-02-30' is not a valid date"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TMessageWatch watch;
        TChartsChartFieldRangeForm *adding = openCustom(c.field, c.aggregate);
        QTableWidget *grid = adding->StopGrid();
        const QStringList defaults = adding->StopValues();
        const QString preview = adding->PreviewMemo()->toPlainText();
        // An empty preview would make the later comparison hold whatever the dialog did.
        ASSERT_FALSE(preview.isEmpty());

        QTest::mouseClick(adding->AddButton(), Qt::LeftButton);
        const int row = grid->currentRow();
        for (int i = 0; i < c.cells.size(); ++i) {
            if (i > 0)
                press(Qt::Key_Tab);
            type(c.cells[i]);
        }
        press(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !watch.shown.isEmpty(); }));
        EXPECT_EQ(watch.shown, QStringList{QString::fromLatin1(c.message)});
        QApplication::processEvents();
        EXPECT_EQ(grid->rowCount(), int(defaults.size()) + 1);
        EXPECT_EQ(grid->currentRow(), row);
        // The cell keeps the refused text, "abc" for example, so that the user can mend it instead
        // of typing it again.
        EXPECT_EQ(grid->item(row, 0)->text(), c.cells[0]);
        EXPECT_EQ(adding->PreviewMemo()->toPlainText(), preview);

        QTest::mouseClick(adding->OKButton(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(watch.shown.size(), 2);
        EXPECT_EQ(watch.shown.value(1), QString::fromLatin1(c.message));
        // OK has refused with the same message, and the edit is still open; deleting the dialog
        // then drops it.
        EXPECT_NE(adding->ModalResult(), mrOk);
        EXPECT_NE(adding->RangeInfoHandle(), nullptr);
        delete dialog.data();
        threads->WaitThreadsTerminate();
        // Nothing was committed: the field has no range to edit.
        TChartsChartFieldRangeForm *editing = openDialog(openedChart, false);
        ASSERT_TRUE(waitUntil([&] { return !editing->IsPreparing(); }));
        // Although opened for editing, the dialog shows the default stops, as it found no
        // committed ones. For the same reason this test has no range to remove between its cases.
        EXPECT_EQ(editing->StopValues(), defaults);
        delete dialog.data();
        threads->WaitThreadsTerminate();
    }
}

// The grid's pop-up menu inserts an empty row at the current row.
TEST_F(FieldRangeDialogTest, TheGridsPopupMenuInsertsARowAtTheCurrentRow)
{
    TChartsChartFieldRangeForm *adding = openCustom("customers.customer_id", ChartsAggregateTypeNone);
    QTableWidget *grid = adding->StopGrid();
    const QStringList defaults = adding->StopValues();
    ASSERT_GE(defaults.size(), 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 0));
    ASSERT_EQ(grid->currentRow(), 1);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, cellCentre(grid, 1, 0),
                                 grid->viewport()->mapToGlobal(cellCentre(grid, 1, 0)));
    QApplication::sendEvent(grid->viewport(), &rightClick);
    // The menu is still open after sendEvent has returned, so it does not block and can be fetched
    // as the active popup.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction *insert = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == QStringLiteral("Insert"))
            insert = action;
    ASSERT_NE(insert, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(insert).center());
    QApplication::processEvents();
    EXPECT_FALSE(menu->isVisible());
    ASSERT_EQ(grid->rowCount(), int(defaults.size()) + 1);
    EXPECT_EQ(grid->currentRow(), 1);
    // The cells of a new row may have no item at all; that counts as empty, just like an item
    // without text.
    EXPECT_TRUE(!grid->item(1, 0) || grid->item(1, 0)->text().isEmpty());
    // The former row 1 has moved down by one, so the insertion went above the current row and
    // overwrote nothing.
    EXPECT_EQ(grid->item(2, 0)->text(), defaults[1]);
    // The grid has the dialog's focus (the test platform does not hand the
    // activation back from the closed menu).
    EXPECT_EQ(adding->focusWidget(), grid);
}

// By month the second column picks its month from 1 to 12.
TEST_F(FieldRangeDialogTest, TheMonthColumnPicksFromOneToTwelve)
{
    TChartsChartFieldRangeForm *adding = openCustom("orders.order_date", ChartsAggregateTypeMonth);
    QTableWidget *grid = adding->StopGrid();
    ASSERT_EQ(grid->columnCount(), 2);
    ASSERT_GE(grid->rowCount(), 1);
    // The first click makes the cell current; the double click opens its editor.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 0, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 0, 1));
    QApplication::processEvents();
    auto *box = qobject_cast<QComboBox *>(grid->indexWidget(grid->model()->index(0, 1)));
    ASSERT_NE(box, nullptr);
    QStringList months;
    for (int i = 0; i < box->count(); ++i)
        months << box->itemText(i);
    QStringList expected;
    for (int m = 1; m <= 12; ++m)
        expected << QString::number(m);
    EXPECT_EQ(months, expected);
    box->showPopup();
    QAbstractItemView *list = box->view();
    QApplication::processEvents();
    // List rows count from 0, so row 4 is the fifth entry, month 5.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(4, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("5"));
}

// The add and delete buttons show their pictures, the rows are as high as a
// line of text and 4 pixels, and the grid takes what the window grows by.
TEST_F(FieldRangeDialogTest, TheButtonsShowTheirPicturesAndTheRowsFitALineOfText)
{
    TChartsChartFieldRangeForm *adding = openCustom("customers.customer_id", ChartsAggregateTypeNone);
    for (QToolButton *button : {adding->AddButton(), adding->DeleteButton()}) {
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_TRUE(button->text().isEmpty()) << button->text().toStdString();
    }
    QTableWidget *grid = adding->StopGrid();
    ASSERT_GE(grid->rowCount(), 1);
    // The 4 pixels go through the dialog's ScaleValue, so the check does not depend on an unscaled
    // screen.
    EXPECT_EQ(grid->rowHeight(0),
              grid->fontMetrics().size(0, QStringLiteral("Wp")).height() + adding->ScaleValue(4));

    // A taller window gives its height to the grid; the preview keeps 120.
    const int gridHeight = grid->height();
    adding->resize(adding->width(), adding->height() + 200);
    QApplication::processEvents();
    EXPECT_EQ(adding->PreviewMemo()->height(), adding->ScaleValue(120));
    // Of the 200 pixels added, at least 150 must reach the grid; the margin leaves room for what
    // the layout gives elsewhere.
    EXPECT_GE(grid->height(), gridHeight + 150);
}

} // namespace
