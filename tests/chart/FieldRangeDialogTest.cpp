// The field range dialog: which grid edits the stops, the order of time
// stops, the bounded wait for the core library's announcements, and a
// range added and edited again over the sample workspace.
#include "ChartSampleFixture.h"

#include "ChartFieldMenu.h"
#include "ChartFieldWells.h"
#include "FieldRangeDialog.h"
#include "RangeDateTimeEditor.h"
#include "RangeStopCellDelegate.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTimer>

using charttest::ChartSampleTest;
using charttest::waitUntil;
using namespace libkorInterface;

namespace {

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
        if (!choice.SubTitle.isEmpty()) {
            EXPECT_EQ(choice.SubMax, c.subMax);
        }
        EXPECT_EQ(choice.ValueMax, c.valueMax);
    }
    EXPECT_EQ(ChooseRangeGrid(ChartsAggregateTypeYear, ChartsFieldTypeDate).Title, "Year");
}

TEST(FieldRangeGrid, TimeStopsKeepTheirChronologicalOrder)
{
    const QStringList ordered = {QStringLiteral("-1:30:00"), QStringLiteral("-1:00:00"), QStringLiteral("-0:30:00"),
                                 QStringLiteral("0:30:00"),  QStringLiteral("1:00"),     QStringLiteral("1:00:30"),
                                 QStringLiteral("2")};
    for (int round = 0; round < 20; ++round) {
        QStringList shuffled = ordered;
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
    CoreFacade = nullptr;
    TZelmoraThreadCenter threads;
    TZelmoraThreadCenter *const savedThreads = ThreadCenter;
    ThreadCenter = &threads;
    const int savedTimeout = TChartsChartFieldRangeForm::AnnouncementTimeout();
    TChartsChartFieldRangeForm::SetAnnouncementTimeout(300);
    {
        QPointer<TChartsChartFieldRangeForm> dialog = TBaseForm::Create<TChartsChartFieldRangeForm>(nullptr);
        dialog->PrepareShow(nullptr, nullptr, nullptr, 0, 0, QStringLiteral("amount"), true);
        EXPECT_TRUE(dialog->IsPreparing());
        EXPECT_EQ(dialog->windowTitle(), "Add Range (Preparing...)");
        EXPECT_FALSE(dialog->OKButton()->isEnabled());
        EXPECT_TRUE(waitUntil([&] { return !dialog->IsPreparing(); }, 20000));
        EXPECT_EQ(dialog->windowTitle(), "Add Range");
        EXPECT_TRUE(dialog->OKButton()->isEnabled());
        delete dialog.data();
    }
    threads.WaitThreadsTerminate();
    TChartsChartFieldRangeForm::SetAnnouncementTimeout(savedTimeout);
    ThreadCenter = savedThreads;
    CoreFacade = savedCore;
}

class FieldRangeDialogTest : public ChartSampleTest {
protected:
    // The designer of "Orders by Segment" with customers.customer_id as the
    // first field of its first well.
    void openWithCustomerIdFirst(void *&chart, TChartsChartDesignForm *&form)
    {
        chart = chartNamed(QStringLiteral("Orders by Segment"));
        ASSERT_NE(chart, nullptr);
        ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndReplaceMetricChartField(
            service, chart, fieldNamed(chart, QStringLiteral("customers.customer_id")), 0, 0));
        form = openDesigner(chart);
        ASSERT_NE(form, nullptr);
    }
    TChartsChartFieldRangeForm *openDialog(void *chart, bool adding)
    {
        dialog = TBaseForm::Create<TChartsChartFieldRangeForm>(nullptr);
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
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 0, 0,
                                                                                  ChartsAggregateTypeDay));
        ASSERT_TRUE(facade.chartsWorkspaceFormCheckMetricChartFieldSupportRange(service, chart, 0, 0));
        editing = openDialog(chart, false);
        if (show)
            editing->show();
        ASSERT_TRUE(waitUntil([&] { return !editing->IsPreparing(); }));
        ASSERT_EQ(editing->Grid(), TRangeGrid::Date);
    }
    QPointer<TChartsChartFieldRangeForm> dialog;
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
    const charttest::TextRows span = sampleRows(
        "SELECT MIN(c.customer_id), MAX(c.customer_id) FROM orders o JOIN customers c ON c.customer_id = o.customer_id");
    ASSERT_EQ(span.size(), 1u);
    EXPECT_EQ(adding->FieldValueLabel()->text(),
              QString::fromStdString(span[0][0]) + QStringLiteral(" - ") + QString::fromStdString(span[0][1]));
    const QStringList defaults = adding->StopValues();
    ASSERT_GE(defaults.size(), 2);
    for (int i = 1; i < defaults.size(); ++i)
        EXPECT_LT(defaults[i - 1].toDouble(), defaults[i].toDouble()) << i;
    EXPECT_TRUE(waitUntil([&] { return !adding->BinSizeEdit()->text().isEmpty(); }));
    EXPECT_FALSE(adding->PreviewMemo()->toPlainText().isEmpty());

    // A stop typed out of order lands in its place.
    const double middle = (defaults[0].toDouble() + defaults[1].toDouble()) / 2;
    adding->AddStopRow(QString::number(middle));
    QStringList expected = defaults;
    expected.insert(1, QString::number(middle));
    EXPECT_EQ(adding->StopValues(), expected);

    adding->CustomButton()->click();
    adding->btOKClick();
    ASSERT_TRUE(waitUntil([&] { return adding->ModalResult() == mrOk; }));
    EXPECT_EQ(adding->RangeInfoHandle(), nullptr);
    delete dialog.data();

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
    EXPECT_EQ(editing->ObtainRowDateTime(added), QDateTime(QDate::currentDate(), QTime(0, 0)));
    editor = editing->ShowDateTimeEditor(added);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Value().date(), editing->CurrentDateTimes().at(added - 1).date());

    // The picked date goes into the cell and the stops stay ascending.
    const QDate picked = second.addDays(1);
    editor->Calendar()->setSelectedDate(picked);
    editor->Apply();
    const QStringList stops = editing->StopValues();
    EXPECT_TRUE(stops.contains(picked.toString(QStringLiteral("yyyy-MM-dd")))) << stops.join(' ').toStdString();
    QStringList sorted = stops;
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
    ASSERT_TRUE(waitUntil([&] { return dialog->RangeInfoHandle() != nullptr; }));
    delete dialog.data();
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
    std::function<void()> cancelWhenReady = [&] {
        auto *shown = qobject_cast<TChartsChartFieldRangeForm *>(QApplication::activeModalWidget());
        if (!shown || shown->IsPreparing()) {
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
    wells->FieldMenu()->Action(QStringLiteral("acAddRange"))->trigger();
    watch->over = true;
    EXPECT_EQ(watch->title, QStringLiteral("Add Range"));
    threads->WaitThreadsTerminate();
}

} // namespace
