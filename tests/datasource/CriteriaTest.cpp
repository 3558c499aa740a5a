// The designer's filter, sort and projection editors against the real core
// library: a filter and a sort saved from the editors change the rows
// exactly as the same SQL on the sample database does; "ChartsSQLCriteriaChanged"
// reloads only what its subject names; validation with nothing asked does
// nothing; the toggles show one editor at a time.
#include "NarrowSplitterProbe.h"
#include "PreviewTestFixture.h"
#include "HeaderApplySupport.h"
#include "../common/CriteriaListKeys.h"

#include "ChartsParameterTree.h"
#include "DarkTheme.h"
#include "DataEditFrame.h"
#include "DataSourceStatusBar.h"
#include "FilterItem.h"
#include "FilterNestedListFrame.h"
#include "FilterNestedListRow.h"
#include "PasswordPrompt.h"
#include "HintPopover.h"
#include "HintPopoverManager.h"
#include "JoinDiagram.h"
#include "Localization.h"
#include "NestedList.h"
#include "ProjectionList.h"
#include "SortList.h"
#include "ZelmoraOptions.h"
#include "ThemeRestore.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLabel>
#include <QImage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QToolButton>

#include <optional>

using namespace previewtest;
using namespace libkorInterface;

class CriteriaTest : public DesignerPreviewTest {
protected:
    // Appends an item of type to the list and fills it.
    static void appendItem(void *list, TCMObjectType type, const std::function<void(TCMObject &)> &fill)
    {
        TCMObject owner;
        owner.FCCHandle = list;
        TCMAccessBracket bracket(owner, TCMAccessBracket::ReadWrite);
        void *handle = owner.insertNewObject(0, type, -1);
        ASSERT_NE(handle, nullptr);
        TCMObject item;
        item.FCCHandle = handle;
        TCMAccessBracket itemBracket(item, TCMAccessBracket::ReadWrite);
        fill(item);
    }
    // Gives the designer's data source the condition "ship country is
    // Germany" and its filter editor the list, as after an edit there.
    static void addGermanyCondition(TChartsDataSourceDesignForm *form)
    {
        appendItem(TDataSourceCriteria::ObtainCriteriaHandles(form->DataSourceHandle()).filters, Filter,
                   [](TCMObject &filter) {
                       filter.SetStringProp(FilterPropertyFieldName, QStringLiteral("orders.ship_country"));
                       filter.SetIntProp(FilterPropertyCriteria, FilterCriteriaIs);
                       filter.SetIntProp(FilterPropertyValueType, fvtString);
                       filter.SetBoolProp(FilterPropertyEnable, true);
                       filter.SetStringProp(FilterPropertyValue1, QStringLiteral("Germany"));
                   });
        TDataSourceCriteria *criteria = form->Criteria();
        criteria->RefreshFilterFrame(false, false);
        criteria->FilterFrame()->OnFilterFrameChanged(criteria->FilterFrame());
    }
    std::size_t shownRows(TChartsDataSourceDesignForm *form)
    {
        void *dataset = form->Preview()->Dataset();
        return dataset ? std::size_t(facade.obtainNumberOfRows(dataset)) : std::size_t(0);
    }
    static TFilterNestedListRow *firstRow(TDataSourceCriteria *criteria)
    {
        const auto &shown = criteria->FilterFrame()->FilterNestedList()->DisplayRows();
        return shown.isEmpty() ? nullptr : static_cast<TFilterNestedListRow *>(shown.first());
    }
    // Ticks or unticks the first condition with the mouse, as the user does;
    // the editor's own button hands on what may still wait in it.
    static void clickFirstTick(TDataSourceCriteria *criteria)
    {
        TFilterNestedListRow *row = firstRow(criteria);
        ASSERT_NE(row, nullptr);
        row->EnableCheckBox()->show();
        QTest::mouseClick(row->EnableCheckBox(), Qt::LeftButton);
        settle();
        if (criteria->FilterFrame()->ApplyButton()->isEnabled())
            QTest::mouseClick(criteria->FilterFrame()->ApplyButton(), Qt::LeftButton);
    }
    // Waits for the header to show that edits wait, or that none does.
    static bool headerShowsPending(TChartsDataSourceDesignForm *form, bool pending)
    {
        TChartsInfoStatusPanel *panel = form->Preview()->InfoStatusPanel();
        return waitUntil([&] {
            return panel->IsPendingShown() == pending && panel->ApplyButton()->isVisibleTo(panel) == pending &&
                   panel->DiscardButton()->isVisibleTo(panel) == pending;
        });
    }
    // How many rows "Sales Orders" shows with the condition "ship country is
    // Germany" and without it (its preview shows the first 1,000 rows).
    struct SalesOrderRows {
        std::size_t german = 0;
        std::size_t unfiltered = 0;
    };
    SalesOrderRows salesOrderRows()
    {
        const Rows all = handRows("SELECT o.order_id FROM orders o JOIN customers c ON c.customer_id = o.customer_id");
        const Rows german = handRows("SELECT o.order_id FROM orders o JOIN customers c ON c.customer_id = o.customer_id "
                                     "WHERE o.ship_country = 'Germany'");
        EXPECT_FALSE(german.empty());
        return {german.size(), std::min<std::size_t>(all.size(), 1000)};
    }
    // The designer of "Sales Orders", shown, with the condition "ship
    // country is Germany" applied through the header.
    TChartsDataSourceDesignForm *openWithGermanyApplied(const SalesOrderRows &counts)
    {
        TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
        form->show();
        addGermanyCondition(form);
        pressHeaderApply(form);
        EXPECT_EQ(shownRows(form), counts.german);
        return form;
    }
    // Saves the workspace to path as a file of its own, closes the window
    // and its designers, opens the file again and answers the designer of
    // "Sales Orders" in it.
    TChartsDataSourceDesignForm *saveAndReopen(const QString &path)
    {
        SetWorkspaceSaveFileChooser([&](QWidget *, const QString &, const QString &) { return path; });
        workspace->SaveCharts(false, true, false);
        const bool saved =
            waitUntil([&] { return workspace->ExternalFilePath() == path && !IsCriticalThreadOpen(workspace); });
        SetWorkspaceSaveFileChooser({});
        EXPECT_TRUE(saved);
        if (!saved)
            return nullptr;
        for (QPointer<TChartsDataSourceDesignForm> &open : forms)
            delete open.data();
        forms.clear();
        closeWorkspace();
        workspace = OpenWorkspaceStartupScreen(nullptr);
        workspace->OpenWorkspaceFile(path, nullptr, false);
        EXPECT_TRUE(waitUntil([&] { return !workspace->PreparingWorkspace() && !workspace->IsStartScreenShown(); }));
        service = workspace->FormServiceHandle();
        TChartsDataSourceDesignForm *reopened = openDesigner(QStringLiteral("Sales Orders"));
        reopened->show();
        EXPECT_TRUE(waitUntil([&] { return firstRow(reopened->Criteria()) != nullptr; }));
        return reopened;
    }
    // Presses the header's Apply and waits for the rows it reads.
    static void pressHeaderApply(TChartsDataSourceDesignForm *form)
    {
        ASSERT_NO_FATAL_FAILURE(datasourcetest::PressHeaderApply(form));
        settle();
    }
};

TEST_F(CriteriaTest, FilterAndSortSavedFromTheEditorsGiveTheRowsOfTheSameSql)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourcePreview *preview = form->Preview();
    TDataSourceCriteria *criteria = form->Criteria();
    const TDataSourceCriteria::TCriteriaHandles lists =
        TDataSourceCriteria::ObtainCriteriaHandles(form->DataSourceHandle());
    appendItem(lists.filters, Filter, [](TCMObject &filter) {
        filter.SetStringProp(FilterPropertyFieldName, QStringLiteral("orders.ship_country"));
        filter.SetIntProp(FilterPropertyCriteria, FilterCriteriaIs);
        filter.SetIntProp(FilterPropertyValueType, fvtString);
        filter.SetBoolProp(FilterPropertyEnable, true);
        filter.SetStringProp(FilterPropertyValue1, QStringLiteral("Germany"));
    });
    appendItem(lists.sorts, Sort, [](TCMObject &sort) {
        sort.SetStringProp(SortPropertyFieldName, QStringLiteral("orders.order_id"));
        sort.SetIntProp(SortPropertySortType, cstDescending);
        sort.SetBoolProp(SortPropertyEnable, true);
    });
    // The editors take the lists up, then save them back as after an edit.
    criteria->RefreshFilterFrame(false, false);
    criteria->RefreshSortFrame(false);
    EXPECT_FALSE(criteria->FilterFrame()->IsEmpty());
    EXPECT_FALSE(criteria->SortFrame()->IsEmpty());
    form->show();
    const int shown = preview->ShownResultCount();
    criteria->FilterFrame()->OnFilterFrameChanged(criteria->FilterFrame());
    criteria->SortFrame()->OnSortFrameChanged(criteria->SortFrame());
    // Saved, they wait for the header's Apply.
    ASSERT_TRUE(headerShowsPending(form, true));
    EXPECT_EQ(preview->ShownResultCount(), shown);
    pressHeaderApply(form);

    const Rows expected = handRows("SELECT o.order_id, c.company_name FROM orders o "
                                   "JOIN customers c ON c.customer_id = o.customer_id "
                                   "WHERE o.ship_country = 'Germany' ORDER BY o.order_id DESC");
    ASSERT_FALSE(expected.empty());
    const auto shownPairs = [&]() -> Rows {
        void *dataset = preview->Dataset();
        const QStringList names = columns(dataset);
        const qsizetype id = names.indexOf(QStringLiteral("orders.order_id"));
        const qsizetype company = names.indexOf(QStringLiteral("customers.company_name"));
        Rows pairs;
        if (id < 0 || company < 0)
            return pairs;
        for (const std::vector<QString> &row : rows(dataset))
            pairs.push_back({row[std::size_t(id)], row[std::size_t(company)]});
        return pairs;
    };
    ASSERT_TRUE(waitUntil([&] { return preview->ShownResultCount() > shown && settled(form) && shownPairs() == expected; }))
        << "shown " << shownPairs().size() << " rows, expected " << expected.size();
    // Saved and applied: nothing pending, both lists valid.
    ASSERT_TRUE(waitUntil([&] { return !preview->InfoStatusPanel()->IsPendingShown(); }));
    EXPECT_TRUE(criteria->FilterIsValid());
    EXPECT_TRUE(criteria->SortIsValid());
    EXPECT_FALSE(criteria->FilterFrame()->PendingChanges());
}

TEST_F(CriteriaTest, CriteriaChangeReloadsOnlyWhatItsSubjectNames)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourceCriteria *criteria = form->Criteria();
    ASSERT_TRUE(waitUntil([&] { return criteria->SortFrame()->isEnabled(); }));
    const TDataSourceCriteria::TCriteriaHandles lists =
        TDataSourceCriteria::ObtainCriteriaHandles(form->DataSourceHandle());
    void *otherDataSource = dataSourceNamed(QStringLiteral("Order Lines"));
    const TDataSourceCriteria::TCriteriaHandles otherLists = TDataSourceCriteria::ObtainCriteriaHandles(otherDataSource);
    const struct {
        const char *what;
        void *subject;
        bool filterReloaded, sortReloaded, projectionReloaded;
    } cases[] = {
        {"own sorts", lists.sorts, false, true, false},
        {"own filters", lists.filters, true, false, false},
        {"own projections", lists.projections, false, false, true},
        {"the data source", form->DataSourceHandle(), true, true, true},
        {"another data source's sorts", otherLists.sorts, false, false, false},
        {"another data source", otherDataSource, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(waitUntil([&] {
            return criteria->FilterFrame()->isEnabled() && criteria->SortFrame()->isEnabled() &&
                   criteria->ProjectionFrame()->isEnabled();
        }));
        const int jobs = criteria->ValidationJobCount();
        criteria->RouteSQLCriteriaChanged(c.subject);
        // A reloaded editor waits disabled for its validation; the others stay.
        EXPECT_EQ(criteria->FilterFrame()->isEnabled(), !c.filterReloaded);
        EXPECT_EQ(criteria->SortFrame()->isEnabled(), !c.sortReloaded);
        EXPECT_EQ(criteria->ProjectionFrame()->isEnabled(), !c.projectionReloaded);
        const bool any = c.filterReloaded || c.sortReloaded || c.projectionReloaded;
        EXPECT_EQ(criteria->ValidationJobCount(), jobs + (any ? 1 : 0));
    }

    // Through the notification centre: every subject reaches the designer;
    // only its own lists start work.
    ASSERT_TRUE(waitUntil([&] { return criteria->SortFrame()->isEnabled(); }));
    int jobs = criteria->ValidationJobCount();
    NotificationCenter->postNotification(QStringLiteral("ChartsSQLCriteriaChanged"), otherLists.filters, nullptr);
    settle();
    EXPECT_EQ(criteria->ValidationJobCount(), jobs);
    NotificationCenter->postNotification(QStringLiteral("ChartsSQLCriteriaChanged"), lists.sorts, nullptr);
    EXPECT_TRUE(waitUntil([&] { return criteria->ValidationJobCount() == jobs + 1; }));
    EXPECT_TRUE(waitUntil([&] { return criteria->SortFrame()->isEnabled(); }));
}

// The preview's header state enables the editors, but not one still waiting
// for its check: that one would miss its next disable.
TEST_F(CriteriaTest, AnEditorWaitingForItsCheckStaysDisabledWhenThePreviewEnablesTheEditors)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourceCriteria *criteria = form->Criteria();
    ASSERT_TRUE(waitUntil([&] { return criteria->ProjectionFrame()->isEnabled(); }));
    criteria->ProjectionFrame()->SetEnabled(false);
    form->Preview()->SetFilterSortProjectionEnabled(true);
    EXPECT_FALSE(criteria->ProjectionFrame()->isEnabled());
    EXPECT_TRUE(criteria->SortFrame()->isEnabled());
    criteria->ProjectionFrame()->SetEnabled(true);
    EXPECT_TRUE(criteria->ProjectionFrame()->isEnabled());
}

TEST_F(CriteriaTest, ValidationWithNothingAskedStartsNoJobAndNeverCallsOnDone)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourceCriteria *criteria = form->Criteria();
    const int jobs = criteria->ValidationJobCount();
    bool done = false;
    criteria->UpdateSQLCriteriaValidStatusAndPendingStatus(false, false, false, [&] { done = true; });
    settle();
    EXPECT_FALSE(done);
    EXPECT_EQ(criteria->ValidationJobCount(), jobs);
    criteria->UpdateSQLCriteriaValidStatusAndPendingStatus(false, true, false, [&] { done = true; });
    EXPECT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(criteria->ValidationJobCount(), jobs + 1);
}

TEST_F(CriteriaTest, TogglesShowOneEditorAtATimeAndTheActionsFollowTheButtons)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourceCriteria *criteria = form->Criteria();
    TChartsInfoStatusPanel *panel = form->Preview()->InfoStatusPanel();
    ASSERT_TRUE(criteria->FilterPanel()->isHidden());

    criteria->ToggleFilterAction()->trigger();
    EXPECT_FALSE(criteria->FilterPanel()->isHidden());
    EXPECT_FALSE(criteria->FilterFrame()->isHidden());
    EXPECT_TRUE(criteria->ToggleFilterAction()->isChecked());

    panel->ToggleSort();
    EXPECT_TRUE(criteria->FilterFrame()->isHidden());
    EXPECT_FALSE(criteria->SortFrame()->isHidden());
    EXPECT_TRUE(criteria->ProjectionFrame()->isHidden());
    EXPECT_FALSE(criteria->ToggleFilterAction()->isChecked());
    EXPECT_TRUE(criteria->ToggleSortAction()->isChecked());
    EXPECT_FALSE(panel->ToggleFilterButton()->isChecked());

    panel->ToggleSort();
    EXPECT_TRUE(criteria->FilterPanel()->isHidden());
    EXPECT_TRUE(criteria->SortFrame()->isHidden());
    EXPECT_FALSE(criteria->ToggleSortAction()->isChecked());
}

// Each key the filter, sort and projection lists answer reaches the list
// through the designer, typed after a click on the list's row.
TEST_F(CriteriaTest, TheCriteriaListsAnswerEveryKeyTypedIntoTheirRows)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    form->show();
    QApplication::setActiveWindow(form);
    TDataSourceCriteria *criteria = form->Criteria();
    ASSERT_TRUE(waitUntil([&] {
        return criteria->FilterFrame()->isEnabled() && criteria->SortFrame()->isEnabled() &&
               criteria->ProjectionFrame()->isEnabled();
    }));
    TChartsInfoStatusPanel *panel = form->Preview()->InfoStatusPanel();
    // The designer checks each list against its source: the items name
    // fields the source has.
    TFilterNestedList *filters = criteria->FilterFrame()->FilterNestedList();
    TSortNestedList *sorts = criteria->SortFrame()->SortNestedList();
    TProjectionNestedList *projections = criteria->ProjectionFrame()->ProjectionNestedList();
    const auto firstThree = [](const TFilterStringList &offered) { return offered.Names.mid(0, 3); };
    for (const TFilterStringList *offered : {&filters->FieldNameList(), &sorts->FieldList(), &projections->FieldList()})
        ASSERT_GE(offered->Count(), 3);
    struct {
        const char *what;
        QToolButton *toggle;
        criteriakeys::ListUnderTest list;
    } panes[] = {
        {"filter", panel->ToggleFilterButton(), criteriakeys::FilterListUnderTest(filters, firstThree(filters->FieldNameList()))},
        {"sort", panel->ToggleSortButton(), criteriakeys::FieldListUnderTest(sorts, firstThree(sorts->FieldList()))},
        {"projection", panel->ToggleProjectionButton(),
         criteriakeys::FieldListUnderTest(projections, firstThree(projections->FieldList()))},
    };
    for (auto &pane : panes) {
        SCOPED_TRACE(pane.what);
        pane.toggle->click();
        settle();
        ASSERT_TRUE(pane.list.List->isVisible());
        // Each edit is saved at once; the core library's answer reloads the
        // list, and the designer validates it with the editor turned off.
        pane.list.Settle = [&] {
            settle(150);
            EXPECT_TRUE(waitUntil([&] { return pane.list.List->isEnabled() && settled(form); }));
            settle(150);
        };
        criteriakeys::ExpectKeysAct(pane.list, criteriakeys::SharedCases());
        pane.toggle->click();
        settle();
    }
}

// In the dark theme the editors above the diagram are dark as the rest of the
// designer: the list and its rows (the filter's empty "add" row included)
// take the theme's colours, and the filter's hint stays readable on them.
TEST_F(CriteriaTest, TheEditorsTakeTheDarkThemesColours)
{
    const TThemeRestore back;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    SetAppDarkMode(true);
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    form->show();
    TDataSourceCriteria *criteria = form->Criteria();
    TChartsInfoStatusPanel *panel = form->Preview()->InfoStatusPanel();
    const QColor edit = ColorToQColor(DarkEditColor);

    const struct {
        const char *what;
        void (TChartsInfoStatusPanel::*toggle)();
        TNestedList *list;
    } cases[] = {
        {"filter", &TChartsInfoStatusPanel::ToggleFilter, criteria->FilterFrame()->FilterNestedList()},
        {"sort", &TChartsInfoStatusPanel::ToggleSort, criteria->SortFrame()->SortNestedList()},
        {"projection", &TChartsInfoStatusPanel::ToggleProjection, criteria->ProjectionFrame()->ProjectionNestedList()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        (panel->*c.toggle)();
        settle();
        ASSERT_TRUE(c.list->isVisible());
        ASSERT_FALSE(c.list->DisplayRows().isEmpty());
        EXPECT_TRUE(c.list->DarkTheme());
        const QImage shot = c.list->grab().toImage();
        // The first row's right end, past any text: dark, in the edit colour
        // or the dark selection's; the list under it in the edit colour.
        const QWidget *row = c.list->DisplayRows().first();
        const QPoint rowEnd = row->mapTo(c.list, QPoint(row->width() - 3, row->height() / 2));
        EXPECT_LT(shot.pixelColor(rowEnd).lightness(), 100) << shot.pixelColor(rowEnd).name().toStdString();
        const QPoint below(c.list->width() / 2, c.list->height() - 3);
        EXPECT_EQ(shot.pixelColor(below).rgb(), edit.rgb()) << shot.pixelColor(below).name().toStdString();
        (panel->*c.toggle)();
        settle();
    }
    auto *filterRow = static_cast<TFilterNestedListRow *>(criteria->FilterFrame()->FilterNestedList()->DisplayRows().first());
    const QColor hint = filterRow->EmptyHintsLabel()->palette().color(QPalette::WindowText);
    EXPECT_GE(hint.lightness() - edit.lightness(), 80) << hint.name().toStdString();
}

// The designer sees its keys before the focused control: Ctrl+A and Delete
// reach the open filter editor whose list is active, wherever in the window
// the focus is; with the list inactive they stay with the focused control.
TEST_F(CriteriaTest, CriteriaKeysReachTheEditorWhoseListIsActive)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    form->show();
    TDataSourceCriteria *criteria = form->Criteria();
    TFilterNestedListFrame *editor = criteria->FilterFrame();
    criteria->ToggleFilterAction()->trigger();
    ASSERT_TRUE(waitUntil([&] { return editor->isVisible() && editor->isEnabled(); }));
    QApplication::setActiveWindow(form);
    for (const char *country : {"Germany", "France"}) {
        TFilterItem condition(QStringLiteral("orders.ship_country"), DatasetFieldTypeString, FilterCriteria::Equal,
                              QString::fromLatin1(country), fvtString);
        editor->AddFilterItem(&condition);
    }
    ASSERT_FALSE(editor->IsEmpty());
    const auto type = [](int key, Qt::KeyboardModifiers modifiers) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(focused, &down);
    };

    const struct {
        const char *what;
        bool listActive;
        bool emptied;
    } cases[] = {{"the focus elsewhere", false, false}, {"the list active", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.listActive)
            editor->FocusFilterFrame();
        else
            form->SourceTree()->setFocus();
        ASSERT_TRUE(waitUntil([&] { return editor->FilterViewActive() == c.listActive && QApplication::focusWidget();
        }));
        type(Qt::Key_A, Qt::ControlModifier);
        type(Qt::Key_Delete, Qt::NoModifier);
        EXPECT_EQ(editor->IsEmpty(), c.emptied);
    }
}

// The editors' panel shares the body with the diagram and the preview: with
// any of them open, at the window's designed size, the grid still shows a
// good part of its rows, the diagram keeps room for its nodes and the open
// editor keeps its own height.
TEST_F(CriteriaTest, OpenEditorPanelLeavesTheDiagramAndThePreviewInSight)
{
    // Shown before the design opens, as a designer tab is.
    auto *form = new TChartsDataSourceDesignForm();
    forms.append(form);
    form->resize(960, 640);
    form->show();
    form->PrepareShow(nullptr, nullptr, dataSourceNamed(QStringLiteral("Sales Orders")), service,
                      workspace->ChartsHandle());
    ASSERT_TRUE(waitUntil([&] { return !form->IsPreparing(); }));
    form->Preview()->RefreshData();
    ASSERT_TRUE(waitUntil([&] { return settled(form) && form->Preview()->Dataset(); }));
    settle();
    TDataSourceCriteria *criteria = form->Criteria();
    TChartsInfoStatusPanel *panel = form->Preview()->InfoStatusPanel();
    QWidget *grid = form->Preview()->GridPanel();
    // The height of widget that its ancestors up to the window do not clip.
    const auto visibleHeight = [form](QWidget *widget) {
        if (!widget->isVisibleTo(form))
            return 0;
        QRect shown(widget->mapTo(form, QPoint(0, 0)), widget->size());
        for (QWidget *up = widget->parentWidget(); up && up != form; up = up->parentWidget())
            shown &= QRect(up->mapTo(form, QPoint(0, 0)), up->size());
        return (shown & form->rect()).height();
    };
    QWidget *diagram = form->findChild<QWidget *>(QStringLiteral("plDiagram"));
    ASSERT_NE(diagram, nullptr);
    ASSERT_GE(visibleHeight(grid), 120);

    const struct {
        const char *what;
        void (TChartsInfoStatusPanel::*toggle)();
        QWidget *editor;
    } cases[] = {
        {"filter", &TChartsInfoStatusPanel::ToggleFilter, criteria->FilterFrame()},
        {"sort", &TChartsInfoStatusPanel::ToggleSort, criteria->SortFrame()},
        {"projection", &TChartsInfoStatusPanel::ToggleProjection, criteria->ProjectionFrame()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        (panel->*c.toggle)();
        settle();
        ASSERT_FALSE(c.editor->isHidden());
        EXPECT_GE(visibleHeight(criteria->FilterPanel()), 120);
        EXPECT_GE(visibleHeight(grid), 120);
        EXPECT_GE(visibleHeight(diagram), 100);
        // The editors' panel stands above the diagram and the grid, never over them.
        EXPECT_LE(criteria->FilterPanel()->mapTo(form, QPoint(0, criteria->FilterPanel()->height())).y(),
                  diagram->mapTo(form, QPoint(0, 0)).y());
        (panel->*c.toggle)();
        settle();
        EXPECT_TRUE(criteria->FilterPanel()->isHidden());
        EXPECT_GE(visibleHeight(grid), 120);
    }
}

// A filter row that is not finished yet (no value) makes the run fail: the
// preview goes, and the status bar's warning icon tells why.
TEST_F(CriteriaTest, AFailedRunShowsItsErrorAtTheWarningIcon)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourceCriteria *criteria = form->Criteria();
    criteria->RefreshFilterFrame(false, false);
    QLabel *icon = form->StatusBarPanels()->WarningIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isHidden());
    const int shown = form->Preview()->ShownResultCount();
    // A whole condition on the number field whose value is no number: the
    // run fails. (A new row without its value runs nothing.)
    const TDataSourceCriteria::TCriteriaHandles lists =
        TDataSourceCriteria::ObtainCriteriaHandles(form->DataSourceHandle());
    appendItem(lists.filters, Filter, [](TCMObject &filter) {
        filter.SetStringProp(FilterPropertyFieldName, QStringLiteral("orders.order_id"));
        filter.SetIntProp(FilterPropertyCriteria, FilterCriteriaIs);
        filter.SetIntProp(FilterPropertyFieldType, DatasetFieldTypeInt);
        filter.SetIntProp(FilterPropertyValueType, fvtNumber);
        filter.SetBoolProp(FilterPropertyEnable, true);
        filter.SetStringProp(FilterPropertyValue1, QStringLiteral("not a number"));
    });
    criteria->RefreshFilterFrame(false, false);
    criteria->FilterFrame()->OnFilterFrameChanged(criteria->FilterFrame());
    form->show();
    pressHeaderApply(form);
    EXPECT_GT(form->Preview()->ShownResultCount(), shown);
    EXPECT_FALSE(icon->isHidden());
    EXPECT_FALSE(icon->pixmap().isNull()) << "an icon with no picture shows nothing";
    EXPECT_TRUE(icon->toolTip().contains(QStringLiteral("orders.order_id"))) << icon->toolTip().toStdString();
}

// The filter editor's "Show Parameters Only" tells once, through the
// designers' hints, that parameters can be used there.
TEST_F(CriteriaTest, ShowParametersOnlyHintsOnceThroughTheDesignersHints)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TFilterNestedList *list = form->Criteria()->FilterFrame()->FilterNestedList();
    EXPECT_EQ(list->ValuePickerCustomValueFilterName, Localization::rsChartShowParametersOnly);
    QWidget popup;
    popup.resize(300, 200);
    auto *check = new QCheckBox(&popup);
    popup.show();
    THintPopoverManager &hints = TChartsDataSourceDesignForm::HintPopoverManager();
    ASSERT_TRUE(list->ValuePickerCustomValueFilterCustomSetupEvent);
    list->ValuePickerCustomValueFilterCustomSetupEvent(&popup, check);
    EXPECT_TRUE(hints.CheckHintExistByOwnerControl(check)) << "the sample workspace has parameters";
    list->ValuePickerCustomValueFilterClickedEvent(check);
    EXPECT_FALSE(hints.CheckHintExistByOwnerControl(check));
    EXPECT_TRUE(THintPopover::AlreadyShow(QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\ChartsWorkspace"),
                                          ParameterFilterTourHintName));
}

TEST_F(CriteriaTest, TheEditorsPanelResizesOnANarrowHandleAndComesBackAtTheHeightItWasLeftAt)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    form->resize(1200, 800);
    form->show();
    TDataSourceCriteria *criteria = form->Criteria();
    QWidget *filterPanel = criteria->FilterPanel();
    auto *splitter = qobject_cast<QSplitter *>(filterPanel->parentWidget());
    ASSERT_NE(splitter, nullptr);
    QSplitterHandle *handle = splitter->handle(1);
    EXPECT_EQ(narrowTargetOf(handle), filterPanel);
    EXPECT_FALSE(handle->isVisible()) << "no handle while the panel is hidden";

    criteria->ToggleFilterAction()->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(handle->isVisible());
    EXPECT_EQ(filterPanel->height(), 160);
    const int total = splitter->sizes().at(0) + splitter->sizes().at(1);
    // Made lower than its least height, it stops there.
    splitter->setSizes({40, total - 40});
    EXPECT_EQ(filterPanel->height(), 120);
    splitter->setSizes({230, total - 230});
    EXPECT_EQ(filterPanel->height(), 230);
    criteria->ToggleFilterAction()->trigger();
    criteria->ToggleFilterAction()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(filterPanel->height(), 230);
}

// A condition unticked in the designer stays unticked once the workspace is
// saved and opened again, and the rows shown after the reopen are the
// unfiltered ones.
TEST_F(CriteriaTest, AnUntickedConditionStaysUntickedAfterTheWorkspaceIsSavedAndReopened)
{
    const SalesOrderRows counts = salesOrderRows();
    ASSERT_LT(counts.german, counts.unfiltered);
    TChartsDataSourceDesignForm *form = openWithGermanyApplied(counts);
    TDataSourceCriteria *criteria = form->Criteria();

    // Unticked with the mouse and applied with the header's button.
    ASSERT_NE(firstRow(criteria), nullptr);
    ASSERT_TRUE(firstRow(criteria)->EnableCheckBox()->isChecked());
    clickFirstTick(criteria);
    ASSERT_FALSE(firstRow(criteria)->EnableCheckBox()->isChecked());
    ASSERT_TRUE(headerShowsPending(form, true));
    pressHeaderApply(form);
    ASSERT_TRUE(waitUntil([&] {
        return settled(form) && shownRows(form) == counts.unfiltered;
    })) << shownRows(form) << " rows shown";

    TChartsDataSourceDesignForm *reopened = saveAndReopen(documents.filePath(QStringLiteral("Unticked.zbi")));
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(firstRow(reopened->Criteria()), nullptr);
    EXPECT_FALSE(firstRow(reopened->Criteria())->EnableCheckBox()->isChecked()) << "still unticked";
    EXPECT_EQ(shownRows(reopened), counts.unfiltered) << "the rows are not filtered";
}

// An edit in the filter editor waits: the rows stay those of the list as last
// applied, also when they are read again, and the header shows that changes
// wait. The header's Apply reads the rows with the edit; its Discard gives
// the editor back the applied list and leaves the rows as they are.
TEST_F(CriteriaTest, AnEditWaitsForTheHeadersApplyAndDiscardGivesTheAppliedListBack)
{
    const SalesOrderRows counts = salesOrderRows();
    ASSERT_LT(counts.german, counts.unfiltered);
    TChartsDataSourceDesignForm *form = openWithGermanyApplied(counts);
    QApplication::setActiveWindow(form);
    TDataSourceCriteria *criteria = form->Criteria();
    TChartsInfoStatusPanel *panel = form->Preview()->InfoStatusPanel();
    ASSERT_TRUE(headerShowsPending(form, false));

    // Unticked: nothing is read, the header shows the waiting edit.
    int shown = form->Preview()->ShownResultCount();
    clickFirstTick(criteria);
    ASSERT_TRUE(headerShowsPending(form, true));
    EXPECT_EQ(panel->PendingMessage(), QStringLiteral("Data Source has pending changes"));
    EXPECT_TRUE(criteria->FilterFrame()->PendingChanges());
    settle(500);
    EXPECT_EQ(form->Preview()->ShownResultCount(), shown);
    EXPECT_EQ(shownRows(form), counts.german);

    // Read again (Ctrl+R): still with the list as applied.
    QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return form->Preview()->ShownResultCount() > shown && settled(form); }));
    settle();
    EXPECT_EQ(shownRows(form), counts.german);
    ASSERT_TRUE(headerShowsPending(form, true));

    // Discarded: the condition is ticked again and the rows stay.
    shown = form->Preview()->ShownResultCount();
    QTest::mouseClick(panel->DiscardButton(), Qt::LeftButton);
    ASSERT_TRUE(headerShowsPending(form, false));
    ASSERT_TRUE(waitUntil([&] { return firstRow(criteria) && firstRow(criteria)->EnableCheckBox()->isChecked(); }));
    EXPECT_FALSE(criteria->FilterFrame()->PendingChanges());
    EXPECT_EQ(shownRows(form), counts.german);

    // Unticked again and applied: the rows are the unfiltered ones.
    clickFirstTick(criteria);
    ASSERT_TRUE(headerShowsPending(form, true));
    pressHeaderApply(form);
    ASSERT_TRUE(headerShowsPending(form, false));
    EXPECT_EQ(shownRows(form), counts.unfiltered);
}

// Saving while an edit waits writes the lists as applied, which the rows
// show, and the edited ones beside them; the reopened workspace shows the
// applied rows and the edit waiting again for the header's Apply.
TEST_F(CriteriaTest, AWaitingEditIsSavedBesideTheAppliedListAndWaitsAgainAfterTheReopen)
{
    const QString saved = documents.filePath(QStringLiteral("Waiting.zbi"));
    const SalesOrderRows counts = salesOrderRows();
    ASSERT_LT(counts.german, counts.unfiltered);

    TChartsDataSourceDesignForm *form = openWithGermanyApplied(counts);
    TDataSourceCriteria *criteria = form->Criteria();
    clickFirstTick(criteria);
    ASSERT_TRUE(headerShowsPending(form, true));

    TChartsDataSourceDesignForm *reopened = saveAndReopen(saved);
    ASSERT_NE(reopened, nullptr);

    // The file: the condition ticked in the applied lists, unticked in the
    // edited ones.
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray objects = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("objects")).toArray();
    QJsonObject dataSource;
    for (const QJsonValue &object : objects)
        if (object.toObject().value(QStringLiteral("name")).toString() == QStringLiteral("Sales Orders"))
            dataSource = object.toObject();
    ASSERT_FALSE(dataSource.isEmpty());
    const auto tickIn = [&](const char *member) -> std::optional<bool> {
        const QString enable = QString::number(FilterPropertyEnable);
        const QString value = QString::number(FilterPropertyValue1);
        for (const QJsonValue &list : dataSource.value(QLatin1String(member)).toArray()) {
            const QJsonObject properties = list.toObject().value(QStringLiteral("properties")).toObject();
            for (const QJsonValue &item : properties.value(QString::number(FiltersPropertyFilters)).toArray()) {
                const QJsonObject condition = item.toObject().value(QStringLiteral("properties")).toObject();
                if (condition.value(value).toString() == QStringLiteral("Germany"))
                    return condition.value(enable).toBool(true); // left out: as a new condition, ticked
            }
        }
        return std::nullopt;
    };
    EXPECT_EQ(tickIn("criteria"), std::optional<bool>(true));
    EXPECT_EQ(tickIn("pendingCriteria"), std::optional<bool>(false));

    // Reopened: the applied rows, and the edit waiting again.
    ASSERT_NE(firstRow(reopened->Criteria()), nullptr);
    EXPECT_FALSE(firstRow(reopened->Criteria())->EnableCheckBox()->isChecked()) << "the edit waits again";
    EXPECT_EQ(shownRows(reopened), counts.german) << "the rows of the applied list";
    ASSERT_TRUE(headerShowsPending(reopened, true));
    pressHeaderApply(reopened);
    EXPECT_EQ(shownRows(reopened), counts.unfiltered);
}

// A mode switch would read the rows again past the waiting edit: while an
// edit waits the diagram's Live and Archive take no click, and after Apply
// they do again.
TEST_F(CriteriaTest, LiveAndArchiveTakeNoClickWhileAnEditWaits)
{
    const SalesOrderRows counts = salesOrderRows();
    TChartsDataSourceDesignForm *form = openWithGermanyApplied(counts);
    TDataSourceCriteria *criteria = form->Criteria();
    TDataSourceModeStrip *strip = form->JoinDiagram()->ModeStrip();
    const auto archived = [&] {
        TCMObject source;
        source.FCCHandle = form->DataSourceHandle();
        TCMAccessBracket bracket(source, TCMAccessBracket::Read);
        return source.GetBoolProp(6);
    };
    ASSERT_TRUE(headerShowsPending(form, false));
    EXPECT_TRUE(strip->ArchiveButton()->isEnabled());

    clickFirstTick(criteria);
    ASSERT_TRUE(headerShowsPending(form, true));
    EXPECT_FALSE(strip->LiveButton()->isEnabled());
    EXPECT_FALSE(strip->ArchiveButton()->isEnabled());
    QTest::mouseClick(strip->ArchiveButton(), Qt::LeftButton);
    settle(300);
    EXPECT_FALSE(archived());
    EXPECT_TRUE(strip->LiveButton()->isChecked());
    EXPECT_EQ(form->Preview()->InfoStatusPanel()->ApplyButton()->text(), QStringLiteral("Apply and Refresh Data"));

    pressHeaderApply(form);
    ASSERT_TRUE(headerShowsPending(form, false));
    EXPECT_TRUE(strip->LiveButton()->isEnabled());
    EXPECT_TRUE(strip->ArchiveButton()->isEnabled());
}

// The applied list gives fewer rows than the page shown before reaches: the
// rows are read from the first page, which exists, instead of a page past
// the last one that shows none.
TEST_F(CriteriaTest, ApplyOnALaterPageShowsTheFirstPageOfTheNewRows)
{
    const SalesOrderRows counts = salesOrderRows();
    ASSERT_GT(counts.german, 2u);
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    form->show();
    // Pages of half the German orders: the unfiltered rows have many more.
    const qint32 limit = qint32(counts.german / 2);
    int shown = form->Preview()->ShownResultCount();
    facade.chartsWorkspaceFormDataSourcePreviewUpdateUseLimit(service, form->DataSourceHandle(), true, limit);
    ASSERT_TRUE(waitUntil([&] { return form->Preview()->ShownResultCount() > shown && settled(form); }));
    TDataEditFrame *viewer = form->Preview()->DataEditFrame();
    shown = form->Preview()->ShownResultCount();
    ASSERT_TRUE(waitUntil([&] { return viewer->btLastPage->isEnabled(); }));
    QTest::mouseClick(viewer->btLastPage, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return form->Preview()->ShownResultCount() > shown && settled(form); }));
    settle();
    ASSERT_GT(form->Preview()->ObtainPagingPage(), 3);

    addGermanyCondition(form);
    pressHeaderApply(form);
    EXPECT_EQ(form->Preview()->ObtainPagingPage(), 1);
    EXPECT_EQ(shownRows(form), std::size_t(limit));
    EXPECT_EQ(viewer->Page, 1);
}
