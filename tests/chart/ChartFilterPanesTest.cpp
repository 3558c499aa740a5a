// The chart designer's data filter, display filter and sort panes: the
// tool-bar mask, the header strip, showing one pane at a time, and a data
// filter that changes the chart's rows as the equivalent SQL would.
#include "ChartSampleFixture.h"
#include "../common/CriteriaListKeys.h"

#include "CMFilters.h"
#include "CMObject.h"
#include "ChartsDashboardPresent.h"
#include "ChartsInfoStatus.h"
#include "ChartFieldWells.h"
#include "ChartsParameterTree.h"
#include "FilterItem.h"
#include "FilterNestedListFrame.h"
#include "HintPopoverManager.h"
#include "Localization.h"
#include "ZelmoraCollectionFrame.h"
#include "SortEditorFrame.h"
#include "SortList.h"
#include "StringListTarget.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <set>
#include <thread>

using charttest::ChartSampleTest;
using charttest::waitUntil;
using Pane = TChartsChartDesignForm::TCriteriaPaneState;

namespace {

TEST(ChartToolBarMask, InvalidWinsThenEditedWhileTheChartIsPendingThenApplied)
{
    struct Case {
        const char *name;
        bool chartPending;
        Pane data, display, sort;
        quint16 expected;
    };
    const Pane plain{true, false, false};
    const Case cases[] = {
        {"nothing", false, plain, plain, plain, 0},
        {"invalid whatever its pending state", true, {false, true, true}, plain, {false, false, false},
         tbsInvalidDataFilter | tbsInvalidSort},
        {"edited only while the chart has changes to apply", true, {true, true, true}, {true, true, false}, plain,
         tbsEditedDataFilter | tbsEditedDisplayFilter},
        {"pending list of a chart without changes shows applied", false, {true, true, true}, plain, {true, true, true},
         tbsAppliedDataFilter | tbsAppliedSort},
        {"empty sort without change is plain", true, plain, {true, false, true}, {true, false, false},
         tbsAppliedDisplayFilter},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TChartsChartDesignForm::FilterSortToolBarMask(c.chartPending, c.data, c.display, c.sort),
                  c.expected);
    }
}

class ChartFilterPanesTest : public ChartSampleTest {
protected:
    // What a copy of one condition in another filter editor puts on the
    // clipboard.
    void copyCondition(const QString &field, libkorInterface::TCMDatasetFieldType type, qint32 criteria,
                       const QString &value)
    {
        void *instance = facade.createInstanceForLoadingExistingFilterSort(libkorInterface::Filters);
        ASSERT_NE(instance, nullptr);
        {
            TCMFilters filters;
            filters.FCCHandle = instance;
            TCMAccessBracket bracket(filters, TCMAccessBracket::ReadWrite);
            TFilterItem condition(field, type, criteria, value, libkorInterface::fvtString);
            condition.SaveToHandle(filters.addNewFilter());
        }
        QGuiApplication::clipboard()->setText(facade.copyAsClipboardStringFromExistingFilterSort(instance));
        facade.freeFilterSortInstance(instance);
    }
    // Keys pressed into the editor's list, as the focused row takes them.
    static void press(TFilterNestedListFrame *editor,
                      std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys)
    {
        editor->FocusFilterFrame();
        ASSERT_TRUE(waitUntil([&] { return editor->FilterViewActive(); }));
        for (const auto &[key, modifiers] : keys) {
            QKeyEvent down(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(QApplication::focusWidget(), &down);
        }
    }
};

TEST_F(ChartFilterPanesTest, ATogglePutsItsEditorAloneIntoThePaneAndHidingItHidesThePane)
{
    TChartsChartDesignForm *form = openDesigner(charts.first());
    ASSERT_NE(form, nullptr);
    TChartsInfoStatusPanel *strip = form->InfoStatusPanel();
    QWidget *editors[] = {form->DataFilterFrame(), form->DisplayFilterFrame(), form->SortFrame()};
    QToolButton *toggles[] = {strip->ToggleDataFilterButton(), strip->ToggleDisplayFilterButton(),
                              strip->ToggleSortButton()};
    EXPECT_TRUE(form->FilterPane()->isHidden());
    for (int shown = 0; shown < 3; ++shown) {
        SCOPED_TRACE(shown);
        toggles[shown]->click();
        EXPECT_FALSE(form->FilterPane()->isHidden());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(!editors[i]->isHidden(), i == shown);
    }
    // Shown from elsewhere (a field's quick filter), the pane takes its
    // toggle down with it.
    form->ShowDisplayFilterPane(true);
    EXPECT_TRUE(toggles[1]->isChecked());
    EXPECT_FALSE(toggles[2]->isChecked());
    toggles[1]->click();
    EXPECT_TRUE(form->FilterPane()->isHidden());
    for (QWidget *editor : editors)
        EXPECT_TRUE(editor->isHidden());
}

TEST_F(ChartFilterPanesTest, TheFocusModeButtonOffersTheWayBack)
{
    TChartsChartDesignForm *form = openDesigner(charts.first());
    ASSERT_NE(form, nullptr);
    // The button is made anew on every change of mode.
    const auto button = [form] { return form->InfoStatusPanel()->FocusModeButton(); };
    EXPECT_EQ(button()->toolTip(), QStringLiteral("Enter Focus Mode (F11)"));
    button()->click();
    ASSERT_TRUE(waitUntil([&] { return form->IsFocusMode(); }));
    EXPECT_EQ(TChartsInfoStatusPanel::ImageName(button()), QStringLiteral("FOCUS_MODE_EXIT"));
    EXPECT_EQ(button()->toolTip(), QStringLiteral("Exit Focus Mode (F11)"));
    button()->click();
    ASSERT_TRUE(waitUntil([&] { return !form->IsFocusMode(); }));
    EXPECT_EQ(button()->toolTip(), QStringLiteral("Enter Focus Mode (F11)"));
}

// The designer sees its keys before the focused control: the criteria keys
// reach the open filter or sort pane whose list is active, wherever the
// focus is in the window; with no such pane, or while a presentation is
// open, they stay with the focused control.
TEST_F(ChartFilterPanesTest, CriteriaKeysReachTheActivePaneBeforeTheFocusedControl)
{
    TChartsChartDesignForm *form = openDesigner(charts.first());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitUntil([&] { return form->DataFilterFrame()->isEnabled(); }));
    QApplication::setActiveWindow(form);
    form->InfoStatusPanel()->ToggleDataFilterButton()->click();
    TFilterNestedListFrame *editor = form->DataFilterFrame();
    const auto fill = [editor] {
        for (const char *value : {"Delivered", "Shipped"}) {
            TFilterItem condition(QStringLiteral("status"), libkorInterface::DatasetFieldTypeString,
                                  FilterCriteria::Equal, QString::fromLatin1(value), libkorInterface::fvtString);
            editor->AddFilterItem(&condition);
        }
    };
    // Typed into whatever has the focus, as a user does.
    const auto type = [](int key, Qt::KeyboardModifiers modifiers) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(focused, &down);
    };
    fill();
    ASSERT_FALSE(editor->IsEmpty());

    // Another control has the focus: the list is not active, nothing goes.
    form->FieldsTree()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return form->FieldsTree()->hasFocus(); }));
    type(Qt::Key_A, Qt::ControlModifier);
    type(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_FALSE(editor->IsEmpty());

    // While a presentation is open the designer takes no key.
    editor->FocusFilterFrame();
    ASSERT_TRUE(waitUntil([&] { return editor->FilterViewActive(); }));
    form->acPresentExecute();
    QPointer<TChartsDashboardPresentForm> shown = TChartsDashboardPresentForm::PresentationWindow();
    ASSERT_TRUE(shown);
    QApplication::setActiveWindow(form);
    editor->FocusFilterFrame();
    ASSERT_TRUE(waitUntil([&] { return editor->FilterViewActive(); }));
    type(Qt::Key_A, Qt::ControlModifier);
    type(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_FALSE(editor->IsEmpty());
    shown->close();
    ASSERT_TRUE(waitUntil([&] { return shown.isNull(); }));

    // The list active: Ctrl+A selects every condition and Delete removes them.
    QApplication::setActiveWindow(form);
    editor->FocusFilterFrame();
    ASSERT_TRUE(waitUntil([&] { return editor->FilterViewActive(); }));
    type(Qt::Key_A, Qt::ControlModifier);
    type(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(editor->IsEmpty());
}

// Each key the data filter, display filter and sort lists answer reaches
// the list through the designer, typed after a click on the list's row.
TEST_F(ChartFilterPanesTest, TheCriteriaListsAnswerEveryKeyTypedIntoTheirRows)
{
    TChartsChartDesignForm *form = openDesigner(charts.first());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return form->DataFilterFrame()->isEnabled() && form->DisplayFilterFrame()->isEnabled() &&
               form->SortFrame()->isEnabled();
    }));
    QApplication::setActiveWindow(form);
    TChartsInfoStatusPanel *strip = form->InfoStatusPanel();
    const struct {
        const char *what;
        QToolButton *toggle;
        criteriakeys::ListUnderTest list;
    } panes[] = {
        {"data filter", strip->ToggleDataFilterButton(),
         criteriakeys::FilterListUnderTest(form->DataFilterFrame()->FilterNestedList())},
        {"display filter", strip->ToggleDisplayFilterButton(),
         criteriakeys::FilterListUnderTest(form->DisplayFilterFrame()->FilterNestedList())},
        {"sort", strip->ToggleSortButton(),
         criteriakeys::FieldListUnderTest(form->SortFrame()->SortNestedList())},
    };
    for (const auto &pane : panes) {
        SCOPED_TRACE(pane.what);
        pane.toggle->click();
        ASSERT_TRUE(pane.list.List->isVisible());
        criteriakeys::ExpectKeysAct(pane.list, criteriakeys::SharedCases());
        pane.toggle->click();
    }
}

// The filter keys act on a group in the designer's two filter lists, each
// crossing a group with Ctrl+Up and Ctrl+Down in its own way: the data
// filter lets a condition into a group below it, the display filter moves
// top-level conditions past a group and leaves a group's own alone.
TEST_F(ChartFilterPanesTest, TheFilterKeysActOnGroupsAsEachFilterMoves)
{
    TChartsChartDesignForm *form = openDesigner(charts.first());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitUntil([&] { return form->DataFilterFrame()->isEnabled() && form->DisplayFilterFrame()->isEnabled(); }));
    QApplication::setActiveWindow(form);
    TChartsInfoStatusPanel *strip = form->InfoStatusPanel();
    using criteriakeys::GroupKeyCase;
    const struct {
        const char *what;
        QToolButton *toggle;
        TFilterNestedList *list;
        TFilterMode mode;
        QList<GroupKeyCase> moves;
    } panes[] = {
        {"data filter", strip->ToggleDataFilterButton(), form->DataFilterFrame()->FilterNestedList(),
         fmChartsDataFilter,
         {{"Ctrl+Down above a group puts the condition first in it", {"c1"}, {{Qt::Key_Down, Qt::ControlModifier}},
           "(c1 c2 c3) c4", "c1"}}},
        {"display filter", strip->ToggleDisplayFilterButton(), form->DisplayFilterFrame()->FilterNestedList(),
         fmChartsDisplayFilter,
         {{"Ctrl+Up in a group moves nothing", {"c2"}, {{Qt::Key_Up, Qt::ControlModifier}}, "c1 (c2 c3) c4", "c2"},
          {"Ctrl+Up below a group passes the whole group", {"c4"}, {{Qt::Key_Up, Qt::ControlModifier}},
           "c1 c4 (c2 c3)", "c4"}}},
    };
    for (const auto &pane : panes) {
        SCOPED_TRACE(pane.what);
        pane.toggle->click();
        ASSERT_TRUE(pane.list->isVisible());
        ASSERT_EQ(pane.list->FilterMode, pane.mode);
        // The designer passes the clipboard keys on too: a condition copied
        // out of a group comes again at the list's end.
        const QList<GroupKeyCase> clipboard = {
            {"Ctrl+C on a condition in a group, then Ctrl+V", {"c3"},
             {{Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier}}, "c1 (c2 c3) c4 c3", nullptr}};
        criteriakeys::ExpectGroupKeysAct(pane.list, criteriakeys::SharedGroupCases() + pane.moves + clipboard);
        pane.toggle->click();
    }
}

TEST_F(ChartFilterPanesTest, AnEmptyDataFilterLeavesThePlainPictureAndNoPendingNote)
{
    TChartsChartDesignForm *form = openDesigner(charts.first());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitUntil([&] { return form->DataFilterFrame()->isEnabled() && form->SortFrame()->isEnabled(); }));
    QApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_TRUE(form->DataFilterIsValid());
    EXPECT_EQ(form->InfoStatusPanel()->ToolBarStates(), 0);
    EXPECT_TRUE(form->InfoStatusPanel()->PendingImage()->isHidden());
}

TEST_F(ChartFilterPanesTest, ADataFilterChangesTheChartsRowsAsTheSqlWhereDoes)
{
    void *chart = chartNamed(QStringLiteral("Orders by Segment"));
    ASSERT_NE(chart, nullptr);
    // One slice per customer segment, counting the orders' statuses.
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndReplaceMetricChartField(
        service, chart, fieldNamed(chart, QStringLiteral("customers.segment")), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndReplaceMetricChartField(
        service, chart, fieldNamed(chart, QStringLiteral("orders.status")), 1, 0));
    const std::string from = " FROM orders o JOIN customers c ON c.customer_id = o.customer_id ";
    const charttest::TextRows all =
        sampleRows("SELECT c.segment, COUNT(o.status)" + from + "GROUP BY c.segment");
    const charttest::TextRows delivered =
        sampleRows("SELECT c.segment, COUNT(o.status)" + from + "WHERE o.status = 'Delivered' GROUP BY c.segment");
    ASSERT_FALSE(delivered.empty());
    ASSERT_NE(all, delivered);

    TChartsChartDesignForm *form = openDesigner(chart);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitUntil([&] { return chartRows(chart) == all; })) << "unfiltered rows";

    // The editor knows the field as the core library lists it.
    std::unique_ptr<StringObjectList> names =
        facade.chartsWorkspaceFormObtainAllFieldsForChartFilters(service, chart);
    ASSERT_TRUE(names);
    QString statusName;
    for (qsizetype i = 0; i < names->Count(); ++i)
        if (names->Strings(i).endsWith(QStringLiteral("status")))
            statusName = names->Strings(i);
    ASSERT_FALSE(statusName.isEmpty());

    TFilterNestedListFrame *editor = form->DataFilterFrame();
    TFilterItem condition(statusName, libkorInterface::DatasetFieldTypeString, FilterCriteria::Equal,
                          QStringLiteral("Delivered"), libkorInterface::fvtString);
    editor->AddFilterItem(&condition);
    form->DataFilterFrameChanged(editor);
    TChartsInfoStatusPanel *strip = form->InfoStatusPanel();
    ASSERT_TRUE(waitUntil([&] { return !strip->ApplyButton()->isHidden(); }));
    strip->ApplyButton()->click();
    EXPECT_TRUE(waitUntil([&] { return chartRows(chart) == delivered; })) << "filtered rows";
    // The applied filter is in use: the toggle shows it applied.
    EXPECT_TRUE(waitUntil([&] { return form->InfoStatusPanel()->ToolBarStates() & tbsAppliedDataFilter; }));
}

// Conditions the user copied elsewhere and pastes into the data filter: one
// on a field the chart's data source has keeps the plain picture, one on a
// field it lacks or with a value that is no number for a number field turns
// the data-filter toggle to its error picture with the strip's hint, and
// deleting the pasted condition brings the plain picture back.
TEST_F(ChartFilterPanesTest, APastedConditionTheDataSourceCannotRunShowsTheErrorPictureUntilItGoes)
{
    void *chart = chartNamed(QStringLiteral("Orders by Segment"));
    ASSERT_NE(chart, nullptr);
    TChartsChartDesignForm *form = openDesigner(chart);
    ASSERT_NE(form, nullptr);
    TFilterNestedListFrame *editor = form->DataFilterFrame();
    TChartsInfoStatusPanel *strip = form->InfoStatusPanel();
    QToolButton *toggle = strip->ToggleDataFilterButton();
    ASSERT_TRUE(waitUntil([&] { return editor->isEnabled(); }));
    QApplication::setActiveWindow(form);
    toggle->click();
    ASSERT_TRUE(editor->isVisible());

    std::unique_ptr<StringObjectList> names = facade.chartsWorkspaceFormObtainAllFieldsForChartFilters(service, chart);
    ASSERT_TRUE(names);
    QString status, number;
    for (qsizetype i = 0; i < names->Count(); ++i) {
        if (names->Strings(i).endsWith(QStringLiteral(".status")))
            status = names->Strings(i);
        if (names->Strings(i) == QStringLiteral("orders.order_id"))
            number = names->Strings(i);
    }
    ASSERT_FALSE(status.isEmpty());
    ASSERT_FALSE(number.isEmpty());

    const auto picture = [&] { return TChartsInfoStatusPanel::ImageName(toggle); };

    struct Case {
        const char *what;
        QString field;
        libkorInterface::TCMDatasetFieldType type;
        QString value;
        bool invalid;
    };
    const Case cases[] = {
        {"a field of the data source", status, libkorInterface::DatasetFieldTypeString, "Delivered", false},
        {"a field the data source lacks", QStringLiteral("orders.no_such_field"),
         libkorInterface::DatasetFieldTypeString, "Delivered", true},
        {"a word for a number field", number, libkorInterface::DatasetFieldTypeString, "plenty", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(copyCondition(c.field, c.type, FilterCriteria::Equal, c.value));
        ASSERT_NO_FATAL_FAILURE(press(editor, {{Qt::Key_V, Qt::ControlModifier}}));
        ASSERT_FALSE(editor->IsEmpty()) << "the paste reached the list";
        if (c.invalid) {
            EXPECT_TRUE(waitUntil([&] { return picture() == QStringLiteral("DATA_FILTER_ERROR"); }))
                << picture().toStdString();
            EXPECT_FALSE(form->DataFilterIsValid());
            EXPECT_FALSE(toggle->toolTip().isEmpty());
        } else {
            EXPECT_TRUE(waitUntil([&] { return strip->ToolBarStates() & tbsEditedDataFilter; }));
            EXPECT_NE(picture(), QStringLiteral("DATA_FILTER_ERROR"));
            EXPECT_TRUE(form->DataFilterIsValid());
        }
        ASSERT_NO_FATAL_FAILURE(press(editor, {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier}}));
        ASSERT_TRUE(editor->IsEmpty());
        EXPECT_TRUE(waitUntil([&] { return form->DataFilterIsValid() && picture() == QStringLiteral("DATA_FILTER"); }))
            << picture().toStdString();
    }
}

// A list is judged again when a change outside it changes what it may name:
// another data source chosen in the combo turns the data filter on a field
// only the old one has to its error picture, choosing the old one back clears
// it, and a display filter on the summed value turns to its error picture
// when the value's pill leaves the wells.
TEST_F(ChartFilterPanesTest, AListIsJudgedAgainWhenTheDataSourceOrTheWellsChangeWhatItMayName)
{
    void *chart = chartNamed(QStringLiteral("Revenue by Month"));
    ASSERT_NE(chart, nullptr);
    TChartsChartDesignForm *form = openDesigner(chart);
    ASSERT_NE(form, nullptr);
    TChartsInfoStatusPanel *strip = form->InfoStatusPanel();
    TFilterNestedListFrame *data = form->DataFilterFrame();
    TFilterNestedListFrame *display = form->DisplayFilterFrame();
    ASSERT_TRUE(waitUntil([&] { return data->isEnabled() && display->isEnabled(); }));
    QApplication::setActiveWindow(form);
    const auto picture = [](QToolButton *toggle) { return TChartsInfoStatusPanel::ImageName(toggle); };

    strip->ToggleDisplayFilterButton()->click();
    ASSERT_NO_FATAL_FAILURE(copyCondition(QStringLiteral("Sum(Monthly Sales Query.revenue)"),
                                          libkorInterface::DatasetFieldTypeString, libkorInterface::FilterCriteriaGreaterThan,
                                          QStringLiteral("10")));
    ASSERT_NO_FATAL_FAILURE(press(display, {{Qt::Key_V, Qt::ControlModifier}}));
    strip->ToggleDataFilterButton()->click();
    ASSERT_NO_FATAL_FAILURE(copyCondition(QStringLiteral("Monthly Sales Query.month"),
                                          libkorInterface::DatasetFieldTypeString, FilterCriteria::Equal,
                                          QStringLiteral("2023-03")));
    ASSERT_NO_FATAL_FAILURE(press(data, {{Qt::Key_V, Qt::ControlModifier}}));
    ASSERT_TRUE(waitUntil([&] {
        return (strip->ToolBarStates() & tbsEditedDataFilter) && (strip->ToolBarStates() & tbsEditedDisplayFilter);
    })) << strip->ToolBarStates();

    // The user's choice in the combo: its list opened, an item clicked.
    QComboBox *combo = form->DataSourceCombo();
    const auto choose = [&](int index) {
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
        const QPoint at = view->visualRect(view->model()->index(index, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    };
    void *home = form->ObtainDataSourceHandle();
    const int homeIndex = combo->findData(QVariant::fromValue(home));
    int otherIndex = -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(QStringLiteral("Sales Orders")))
            otherIndex = i;
    ASSERT_GE(homeIndex, 0);
    ASSERT_GE(otherIndex, 0);
    void *other = combo->itemData(otherIndex).value<void *>();

    ASSERT_NO_FATAL_FAILURE(choose(otherIndex));
    ASSERT_TRUE(waitUntil([&] { return facade.chartsWorkspaceFormObtainChartDataSource(service, chart) == other; }));
    EXPECT_TRUE(waitUntil([&] { return picture(strip->ToggleDataFilterButton()) == QStringLiteral("DATA_FILTER_ERROR"); }))
        << picture(strip->ToggleDataFilterButton()).toStdString();
    EXPECT_FALSE(form->DataFilterIsValid());

    ASSERT_NO_FATAL_FAILURE(choose(combo->findData(QVariant::fromValue(home))));
    ASSERT_TRUE(waitUntil([&] { return facade.chartsWorkspaceFormObtainChartDataSource(service, chart) == home; }));
    EXPECT_TRUE(waitUntil([&] { return form->DataFilterIsValid() && picture(strip->ToggleDataFilterButton()) !=
                                                                         QStringLiteral("DATA_FILTER_ERROR"); }))
        << picture(strip->ToggleDataFilterButton()).toStdString();
    ASSERT_TRUE(waitUntil([&] { return form->DisplayFilterIsValid(); }));
    EXPECT_NE(picture(strip->ToggleDisplayFilterButton()), QStringLiteral("DISPLAY_FILTER_ERROR"));

    // The summed revenue's pill out of the Value well: clicked, then Delete.
    TZelmoraCollectionFrame *wells = form->FieldWells()->MetricFrame();
    TZelmoraCollectionItem *pill = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        pill = wells->CollectionSize() > 1 && !wells->ObtainCollectionItems(1).isEmpty()
                   ? wells->ObtainCollectionItem(1, 0)
                   : nullptr;
        return pill && pill->isEnabled() && pill->isVisible();
    }));
    QTest::mouseClick(pill, Qt::LeftButton, {}, QPoint(10, pill->height() / 2));
    QTest::keyClick(pill, Qt::Key_Delete);
    EXPECT_TRUE(waitUntil([&] {
        return picture(strip->ToggleDisplayFilterButton()) == QStringLiteral("DISPLAY_FILTER_ERROR");
    })) << picture(strip->ToggleDisplayFilterButton()).toStdString();
    EXPECT_FALSE(form->DisplayFilterIsValid());
}

// An edit of a list waits as the chart's pending change: the toggle shows
// it edited and the strip offers Apply and Discard while the chart keeps its
// rows. Discard puts the list back as it was applied, Apply makes the edit
// the chart's.
TEST_F(ChartFilterPanesTest, AnEditIsPendingUntilItIsAppliedAndDiscardPutsTheListBack)
{
    void *chart = chartNamed(QStringLiteral("Orders by Segment"));
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndReplaceMetricChartField(
        service, chart, fieldNamed(chart, QStringLiteral("customers.segment")), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndReplaceMetricChartField(
        service, chart, fieldNamed(chart, QStringLiteral("orders.status")), 1, 0));
    const std::string from = " FROM orders o JOIN customers c ON c.customer_id = o.customer_id ";
    const charttest::TextRows all = sampleRows("SELECT c.segment, COUNT(o.status)" + from + "GROUP BY c.segment");
    const charttest::TextRows delivered =
        sampleRows("SELECT c.segment, COUNT(o.status)" + from + "WHERE o.status = 'Delivered' GROUP BY c.segment");
    ASSERT_NE(all, delivered);

    TChartsChartDesignForm *form = openDesigner(chart);
    ASSERT_NE(form, nullptr);
    TFilterNestedListFrame *editor = form->DataFilterFrame();
    TChartsInfoStatusPanel *strip = form->InfoStatusPanel();
    ASSERT_TRUE(waitUntil([&] { return editor->isEnabled() && chartRows(chart) == all; }));
    QApplication::setActiveWindow(form);
    strip->ToggleDataFilterButton()->click();
    const auto pending = [&](bool apply, bool discard) {
        return strip->IsPendingShown() == (apply || discard) &&
               strip->PendingMessage() == (apply || discard ? QStringLiteral("Chart has pending changes") : QString()) &&
               strip->ApplyButton()->isHidden() == !apply && strip->DiscardButton()->isHidden() == !discard;
    };
    const auto state = [&] { return strip->ToolBarStates() & (tbsAppliedDataFilter | tbsEditedDataFilter); };
    // Ctrl+A and Delete in the list, as typed.
    const auto clearByKeys = [&] {
        editor->FocusFilterFrame();
        ASSERT_TRUE(waitUntil([&] { return editor->FilterViewActive(); }));
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier}}) {
            QKeyEvent down(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(QApplication::focusWidget(), &down);
        }
        ASSERT_TRUE(editor->IsEmpty());
    };

    std::unique_ptr<StringObjectList> names = facade.chartsWorkspaceFormObtainAllFieldsForChartFilters(service, chart);
    ASSERT_TRUE(names);
    QString statusName;
    for (qsizetype i = 0; i < names->Count(); ++i)
        if (names->Strings(i).endsWith(QStringLiteral("status")))
            statusName = names->Strings(i);
    TFilterItem condition(statusName, libkorInterface::DatasetFieldTypeString, FilterCriteria::Equal,
                          QStringLiteral("Delivered"), libkorInterface::fvtString);
    editor->AddFilterItem(&condition);
    form->DataFilterFrameChanged(editor);
    ASSERT_TRUE(waitUntil([&] { return pending(true, true); })) << strip->PendingMessage().toStdString();
    EXPECT_TRUE(waitUntil([&] { return state() == tbsEditedDataFilter; }));
    QApplication::processEvents(QEventLoop::AllEvents, 300);
    EXPECT_EQ(chartRows(chart), all) << "a pending edit leaves the chart's rows";

    strip->ApplyButton()->click();
    EXPECT_TRUE(waitUntil([&] { return pending(false, false); }));
    EXPECT_TRUE(waitUntil([&] { return state() == tbsAppliedDataFilter; }));
    EXPECT_TRUE(waitUntil([&] { return chartRows(chart) == delivered; }));

    ASSERT_NO_FATAL_FAILURE(clearByKeys());
    ASSERT_TRUE(waitUntil([&] { return pending(true, true); }));
    strip->DiscardButton()->click();
    EXPECT_TRUE(waitUntil([&] { return pending(false, false) && !editor->IsEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return state() == tbsAppliedDataFilter; }));
    EXPECT_EQ(chartRows(chart), delivered);

    ASSERT_NO_FATAL_FAILURE(clearByKeys());
    ASSERT_TRUE(waitUntil([&] { return pending(true, true); }));
    strip->ApplyButton()->click();
    EXPECT_TRUE(waitUntil([&] { return pending(false, false) && chartRows(chart) == all; }));
    EXPECT_TRUE(waitUntil([&] { return state() == 0; }));
}

// The sort pane offers what the chart can be sorted by: its own columns,
// not every field of its data source, which Refresh Data would refuse; the
// offered group sorts the chart's rows. Fields put into the wells while the
// designer is open are offered at once.
TEST_F(ChartFilterPanesTest, TheSortPaneOffersTheChartsOwnColumnsAndTheyOrderItsRows)
{
    void *chart = chartNamed(QStringLiteral("Orders by Segment"));
    ASSERT_NE(chart, nullptr);
    TChartsChartDesignForm *form = openDesigner(chart);
    ASSERT_NE(form, nullptr);
    TSortNestedListFrame *editor = form->SortFrame();
    ASSERT_TRUE(waitUntil([&] { return editor->isEnabled(); }));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndReplaceMetricChartField(
        service, chart, fieldNamed(chart, QStringLiteral("customers.segment")), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndReplaceMetricChartField(
        service, chart, fieldNamed(chart, QStringLiteral("orders.status")), 1, 0));
    ASSERT_TRUE(waitUntil([&] {
        return editor->SortNestedList()->FieldList().IndexOf(QStringLiteral("customers.segment")) >= 0;
    })) << editor->SortNestedList()->FieldList().Names.join(QLatin1Char('|')).toStdString();
    korlib::charts::ChartResult result;
    std::set<std::string> columns;
    // The two changes reach the pane's list and the chart's data each by
    // its own refresh, one after the other: both are read once each shows
    // the second change, when the list names nothing the data lacks.
    const auto settledTogether = [&] {
        if (!hooks->chartData(chart, &result) || !result.ok || result.rows.size() <= 1)
            return false;
        columns.clear();
        for (const auto &column : result.columns)
            columns.insert(column.name);
        const QStringList names = editor->SortNestedList()->FieldList().Names;
        return std::all_of(names.begin(), names.end(),
                           [&](const QString &name) { return columns.count(name.toStdString()) > 0; });
    };
    EXPECT_TRUE(waitUntil(settledTogether));

    const QStringList offered = editor->SortNestedList()->FieldList().Names;
    EXPECT_TRUE(offered.contains(QStringLiteral("customers.segment"))) << offered.join(QLatin1Char('|')).toStdString();
    for (const QString &name : offered)
        EXPECT_TRUE(columns.count(name.toStdString())) << "not a column of the chart: " << name.toStdString();

    editor->AddSortItem({QStringLiteral("customers.segment"), libkorInterface::cstDescending, true, {}});
    form->SortFrameChanged(editor);
    QToolButton *apply = form->InfoStatusPanel()->ApplyButton();
    ASSERT_TRUE(waitUntil([&] { return !apply->isHidden(); }));
    apply->click();
    const auto descending = [&] {
        if (!hooks->chartData(chart, &result) || !result.ok || result.rows.size() < 2)
            return false;
        for (std::size_t r = 1; r < result.rows.size(); ++r)
            if (std::get<std::string>(result.rows[r - 1][0]) < std::get<std::string>(result.rows[r][0]))
                return false;
        return true;
    };
    EXPECT_TRUE(waitUntil(descending)) << (result.ok ? "" : result.error);
}

TEST_F(ChartFilterPanesTest, AFiltersValueListOffersTheFieldsValuesThenTheParameters)
{
    void *chart = chartNamed(QStringLiteral("Orders by Segment"));
    ASSERT_NE(chart, nullptr);
    TChartsChartDesignForm *form = openDesigner(chart);
    ASSERT_NE(form, nullptr);
    std::unique_ptr<StringObjectList> names = facade.chartsWorkspaceFormObtainAllFieldsForChartFilters(service, chart);
    ASSERT_TRUE(names);
    QString statusName;
    for (qsizetype i = 0; i < names->Count(); ++i)
        if (names->Strings(i).endsWith(QStringLiteral("status")))
            statusName = names->Strings(i);
    ASSERT_FALSE(statusName.isEmpty());

    const charttest::TextRows statuses = sampleRows("SELECT DISTINCT status FROM orders WHERE status IS NOT NULL");
    ASSERT_GT(statuses.size(), 1u);
    QStringList expected;
    for (const auto &row : statuses)
        expected << QString::fromStdString(row.front());
    const std::unique_ptr<QList<void *>> parameters = facade.chartsWorkspaceFormObtainParameters(service, true, false);
    const qsizetype parameterCount = parameters ? parameters->size() : 0;

    // Both filter editors ask the same way, from a worker thread.
    for (TFilterNestedListFrame *editor : {form->DataFilterFrame(), form->DisplayFilterFrame()}) {
        SCOPED_TRACE(editor->objectName().toStdString());
        ASSERT_TRUE(editor->ObtainSampleValueListEvent);
        // A standard thread, whose end the race detector sees hand the list over.
        std::unique_ptr<QStringList> values;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            values.reset(editor->ObtainSampleValueListEvent(statusName));
            done = true;
        });
        const bool finished = waitUntil([&] { return done.load(); });
        worker.join();
        ASSERT_TRUE(finished);
        ASSERT_TRUE(values);
        ASSERT_EQ(values->size(), expected.size() + parameterCount) << values->join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(values->mid(0, expected.size()), expected);
        const QStringList tail = values->mid(expected.size());
        QStringList sortedTail = tail;
        sortedTail.sort();
        EXPECT_EQ(tail, sortedTail);
        for (const QString &identifier : tail)
            EXPECT_TRUE(facade.chartsWorkspaceFormIsParameterIdentifier(service, identifier))
                << identifier.toStdString();
    }
    // A field the data source does not have offers no values of its own.
    std::unique_ptr<QStringList> none(form->DataFilterFrame()->ObtainSampleValueListEvent(QStringLiteral("no_such")));
    EXPECT_EQ(none->size(), parameterCount);
}

// "Show Parameters Only" in the value popups of both filter editors keeps
// the workspace's parameters; its check box tells once that parameters can
// be used there, and a click on either closes that hint for good.
TEST_F(ChartFilterPanesTest, ShowParametersOnlyKeepsParametersAndHintsOnce)
{
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    const QByteArray savedSettings = qgetenv("ZELMORA_SETTINGS_DIR");
    qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
    void *chart = chartNamed(QStringLiteral("Orders by Segment"));
    ASSERT_NE(chart, nullptr);
    TChartsChartDesignForm *form = openDesigner(chart);
    ASSERT_NE(form, nullptr);
    const QString year = facade.chartsWorkspaceFormObtainParameterIdentifier(service, QStringLiteral("Year"));
    ASSERT_FALSE(year.isEmpty()) << "the sample workspace has the parameter Year";

    THintPopoverManager &hints = WorkspaceHintPopoverManager();
    QWidget popup;
    popup.resize(300, 200);
    QList<QCheckBox *> checks;
    for (TFilterNestedListFrame *editor : {form->DataFilterFrame(), form->DisplayFilterFrame()}) {
        SCOPED_TRACE(editor->objectName().toStdString());
        TFilterNestedList *list = editor->FilterNestedList();
        EXPECT_EQ(list->ValuePickerCustomValueFilterName, Localization::rsChartShowParametersOnly);
        ASSERT_TRUE(list->ValuePickerCustomValueFilterEvent);
        EXPECT_TRUE(list->ValuePickerCustomValueFilterEvent(false, QStringLiteral("Shipped")));
        EXPECT_FALSE(list->ValuePickerCustomValueFilterEvent(true, QStringLiteral("Shipped")));
        EXPECT_TRUE(list->ValuePickerCustomValueFilterEvent(true, year));
        checks << new QCheckBox(&popup);
        popup.show();
        ASSERT_TRUE(list->ValuePickerCustomValueFilterCustomSetupEvent);
        list->ValuePickerCustomValueFilterCustomSetupEvent(&popup, checks.last());
        EXPECT_TRUE(hints.CheckHintExistByOwnerControl(checks.last()));
    }
    form->DataFilterFrame()->FilterNestedList()->ValuePickerCustomValueFilterClickedEvent(checks.first());
    for (QCheckBox *check : checks)
        EXPECT_FALSE(hints.CheckHintExistByOwnerControl(check)) << "a click closes every hint of its name";
    form->DisplayFilterFrame()->FilterNestedList()->ValuePickerCustomValueFilterCustomSetupEvent(&popup, checks.last());
    EXPECT_FALSE(hints.CheckHintExistByOwnerControl(checks.last())) << "shown once only";

    if (savedSettings.isNull())
        qunsetenv("ZELMORA_SETTINGS_DIR");
    else
        qputenv("ZELMORA_SETTINGS_DIR", savedSettings);
}

} // namespace
