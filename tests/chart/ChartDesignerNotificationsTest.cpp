// The chart designer over the sample workspace, as the core library tells
// it of changes: the data source's subscriptions moving with the data
// source, the bars, the order and filter of the fields, the chart view's
// menu from the core library, and steps queued for a window already gone.
#include "ChartSampleFixture.h"
#include "ChartPalettes.h"

#include "ChartFieldsTree.h"
#include "ChartsHeaderInfoPanel.h"
#include "ChartsInfoStatus.h"
#include "CMChartsDataSource.h"
#include "CMObject.h"
#include "StringListTarget.h"
#include "ColorPickDialog.h"
#include "ColorPickerForm.h"
#include "DialogServices.h"
#include "FilterNestedList.h"
#include "FilterNestedListFrame.h"
#include "NotificationBar.h"
#include "RightClickMenuBuilder.h"
#include "SettingsStore.h"
#include "SortEditorFrame.h"
#include "SortList.h"
#include "ZelmoraRoutines_Charts.h"
#include "ZelmoraRoutines_LibKor.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QLineEdit>
#include "ImageCollections.h"
#include <QTreeWidget>

namespace charttest {
namespace {

using namespace libkorInterface;

constexpr qint32 ChartValueLabelsProperty = 21;
constexpr qint32 ChartHideLegendProperty = 22;
constexpr qint32 ChartColorValuesProperty = 44;

// ---- without the core library ----------------------------------------------------------

TEST(PendingDataSourceText, TheMarkGoesInsideAClosingBracketElseInBracketsOfItsOwn)
{
    const struct {
        const char *name;
        const char *marked;
    } cases[] = {
        {"Orders (SQLite)", "Orders (SQLite, Pending)"},
        {"Orders", "Orders (Pending)"},
        {"Sales 2", "Sales 2 (Pending)"},
        {"(x)", "(x, Pending)"},
        {"", " (Pending)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PendingDataSourceText(QString::fromUtf8(c.name)), QString::fromUtf8(c.marked)) << c.name;
}

// A relation tree handed over leaves its owner empty, and the owner's going
// leaves the handed-over tree whole.
TEST(ChartsObjectRelationTreeOwner, TakeHandsTheTreeOverAndLeavesNothingToFree)
{
    std::shared_ptr<TChartsObjectRelationTree> owner =
        BuildOwnedChartsObjectRelationTree(nullptr, TChartsRelationDirection::UsedBy);
    STChartsObjectRelationNode taken = owner->Take();
    ASSERT_NE(taken.usedByList, nullptr);
    EXPECT_EQ(taken.usingList, nullptr);
    const STChartsObjectRelationNode again = owner->Take();
    EXPECT_EQ(again.usingList, nullptr);
    EXPECT_EQ(again.usedByList, nullptr);
    owner.reset();
    EXPECT_TRUE(taken.usedByList->isEmpty());
    ReleaseChartsObjectRelationTree(taken);
}

QStringList menuShape(const QMenu *menu, const QString &indent = {})
{
    QStringList shape;
    for (QAction *action : menu->actions()) {
        shape << indent + action->text();
        if (action->menu())
            shape << menuShape(action->menu(), indent + QLatin1Char(' '));
    }
    return shape;
}

TEST(NestedRightClickMenu, IndentsNestUnderTheEntryBeforeAndClimbBack)
{
    QMenu menu;
    QList<TRightClickMenuItem> entries;
    int tag = 1;
    for (const auto &[text, indent] : {std::pair{"A", 0}, {"B", 1}, {"C", 1}, {"D", 2}, {"E", 0}})
        entries.append({reinterpret_cast<void *>(quintptr(tag++)), QString::fromLatin1(text), indent, false, true});
    const QList<QAction *> built = BuildNestedRightClickMenu(&menu, entries, {});
    EXPECT_EQ(menuShape(&menu), (QStringList{"A", " B", " C", "  D", "E"}));
    ASSERT_EQ(built.size(), 5);
    EXPECT_EQ(RightClickMenuItemPointer(built[3]), reinterpret_cast<void *>(quintptr(4)));
}

TEST(NestedRightClickMenu, AListStartingAtOneStaysAtTheTopLevel)
{
    QMenu menu;
    const QList<TRightClickMenuItem> entries{{nullptr, QStringLiteral("A"), 1, false, true},
                                             {nullptr, QStringLiteral("B"), 1, false, true},
                                             {nullptr, QStringLiteral("C"), 2, true, true}};
    BuildNestedRightClickMenu(&menu, entries, {});
    EXPECT_EQ(menuShape(&menu), (QStringList{"A", "B", " C"}));
    EXPECT_TRUE(menu.actions()[1]->menu()->actions()[0]->isChecked());
}

TEST(FieldTreeTextFilter, ANodeShowsWhenItsOwnNameHoldsTheTextAndAGroupWhileAFieldOfItDoes)
{
    QTreeWidget tree;
    QList<TChartsFieldNode> fields;
    for (const auto &[table, name] : {std::pair{"Orders", "OrderDate"}, {"Orders", "Amount"}, {"Customers", "Name"}}) {
        TChartsFieldNode node;
        node.TableName = QString::fromLatin1(table);
        node.Name = QString::fromLatin1(name);
        node.FieldUUID = node.Name;
        fields << node;
    }
    FillFieldTree(&tree, fields);
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem *orders = tree.topLevelItem(0);
    QTreeWidgetItem *customers = tree.topLevelItem(1);

    ApplyFieldTreeTextFilter(&tree, QStringLiteral("orderd"));
    EXPECT_FALSE(orders->isHidden());
    EXPECT_FALSE(orders->child(0)->isHidden());
    EXPECT_TRUE(orders->child(1)->isHidden());
    EXPECT_TRUE(customers->isHidden());

    // A group's own name matches too.
    ApplyFieldTreeTextFilter(&tree, QStringLiteral("CUSTOM"));
    EXPECT_FALSE(customers->isHidden());
    EXPECT_TRUE(customers->child(0)->isHidden());

    ApplyFieldTreeTextFilter(&tree, QString());
    for (QTreeWidgetItem *item : {orders, orders->child(0), orders->child(1), customers, customers->child(0)})
        EXPECT_FALSE(item->isHidden());
}

// ---- over the sample workspace ----------------------------------------------------------

class ChartDesignerNotificationsTest : public ChartSampleTest {
protected:
    TChartsChartDesignForm *openReady(void *chart)
    {
        TChartsChartDesignForm *form = openDesigner(chart);
        // The fields arrive after the chain.
        EXPECT_TRUE(waitUntil([&] {
            return form->FieldsTree()->topLevelItemCount() > 0 &&
                   form->FieldsTree()->topLevelItem(0)->text(0) != QStringLiteral("Loading...");
        }));
        return form;
    }
    static QStringList fieldNames(QTreeWidget *tree)
    {
        QStringList names;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *top = tree->topLevelItem(i);
            if (top->childCount() == 0)
                names << top->text(0);
            for (int c = 0; c < top->childCount(); ++c)
                names << top->child(c)->text(0);
        }
        return names;
    }
    QStringList expectedFieldNames(void *dataSource, TCMChartsFieldSortType order)
    {
        QList<void *> fields;
        EXPECT_TRUE(facade.chartsWorkspaceFormFetchDataSourceFields(service, dataSource, order, fields));
        QStringList names;
        for (void *handle : std::as_const(fields))
            names << ReadChartsFieldNode(service, dataSource, handle).Name;
        return names;
    }
    std::vector<std::int32_t> chartColors(void *chart)
    {
        TCMObject object;
        object.FCCHandle = chart;
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        std::vector<std::int32_t> colors;
        for (qint32 i = 0; i < object.readListCount(ChartColorValuesProperty); ++i)
            colors.push_back(object.readInt(ChartColorValuesProperty, i));
        return colors;
    }
    bool chartFlag(void *chart, qint32 property)
    {
        TCMObject object;
        object.FCCHandle = chart;
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        return object.GetBoolProp(property);
    }
    // Right-clicks the middle of the chart view and waits for its menu.
    QMenu *rightClickChart(TChartsChartDesignForm *form)
    {
        QWidget *view = reinterpret_cast<QWidget *>(form->DiagramView());
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        // The menu of an earlier click must not count as this one's.
        form->RightClickMenu()->clear();
        QTest::mouseClick(view, Qt::RightButton, {}, view->rect().center());
        EXPECT_TRUE(waitUntil([&] { return !form->RightClickMenu()->actions().isEmpty(); }));
        form->RightClickMenu()->hide();
        return form->RightClickMenu();
    }
    // The data source's projection editor keeping (ProjectionTypeInclude) or
    // leaving out (ProjectionTypeExclude) field, and saving its list as the
    // editor does: the edit waits for Apply.
    void projectField(void *dataSource, const QString &field, TCMProjectionType type)
    {
        {
            TCMChartsDataSource source;
            source.FCCHandle = dataSource;
            void *projections = nullptr;
            {
                TCMAccessBracket bracket(source, TCMAccessBracket::Read);
                projections = source.Projections();
            }
            TCMObject list;
            list.FCCHandle = projections;
            TCMAccessBracket bracket(list, TCMAccessBracket::ReadWrite);
            list.SetIntProp(ProjectionsPropertyProjectionType, type);
            TCMObject item;
            item.FCCHandle = list.insertNewObject(0, Projection, -1);
            ASSERT_NE(item.FCCHandle, nullptr);
            TCMAccessBracket itemBracket(item, TCMAccessBracket::ReadWrite);
            item.SetStringProp(ProjectionPropertyFieldName, field);
            item.SetBoolProp(ProjectionPropertyEnable, true);
        }
        facade.chartsWorkspaceFormDataSourceSaveProjections(service, dataSource);
        ASSERT_TRUE(facade.chartsWorkspaceFormHasPendingChangesToApply(service, dataSource));
    }
    static QAction *findAction(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
            if (action->menu())
                if (QAction *inner = findAction(action->menu(), text))
                    return inner;
        }
        return nullptr;
    }
};

// Switching the chart from A to B leaves one subscription of each of the
// data source's notifications, for B; and B's fields arrive.
TEST_F(ChartDesignerNotificationsTest, TheDataSourcesSubscriptionsMoveWithItAndItsFieldsArrive)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    QComboBox *combo = form->DataSourceCombo();
    if (combo->count() < 2)
        GTEST_SKIP() << "the sample has one data source";
    void *a = form->ObtainDataSourceHandle();
    ASSERT_EQ(form->ObservedDataSource(), a);
    const int other = combo->currentIndex() == 0 ? 1 : 0;
    void *b = combo->itemData(other).value<void *>();
    combo->setCurrentIndex(other);
    form->cbDataSourceChange();
    const QStringList expected = expectedFieldNames(b, ChartsFieldSortTypeDefault);
    ASSERT_TRUE(waitUntil([&] { return fieldNames(form->FieldsTree()) == expected; }));
    EXPECT_EQ(form->ObservedDataSource(), b);

    for (const char *name :
         {"ChartsDataSourceBeginOperation", "ChartsDataSourceEndOperation", "ChartsDataSourceModeChanged"}) {
        SCOPED_TRACE(name);
        const QString notification = QString::fromLatin1(name);
        const int before = form->DataSourceNotificationsHeard(notification);
        NotificationCenter->postNotification(notification, a, nullptr);
        NotificationCenter->postNotification(notification, b, nullptr);
        EXPECT_TRUE(waitUntil([&] { return form->DataSourceNotificationsHeard(notification) > before; }));
        QTest::qWait(100);
        EXPECT_EQ(form->DataSourceNotificationsHeard(notification), before + 1);
    }
}

// Undoing a rename gives the designer back its old caption, its tab's text,
// as well as the header's name; redoing it names it anew.
TEST_F(ChartDesignerNotificationsTest, UndoAndRedoOfARenameNameTheDesignersCaptionAndHeader)
{
    void *chart = charts.first();
    const QString before = facade.chartsWorkspaceFormObtainChartName(service, chart);
    const QString after = before + QStringLiteral(" Renamed");
    TChartsChartDesignForm *form = openReady(chart);
    TChartsObjectHeaderInfoPanel *header = form->ChartHeaderInfoPane()->Info(0);
    ASSERT_NE(header, nullptr);
    const auto named = [&](const QString &name) { return form->Caption() == name && header->Name() == name; };
    ASSERT_TRUE(facade.chartsWorkspaceFormSetChartName(service, chart, after));
    ASSERT_TRUE(waitUntil([&] { return named(after); })) << form->Caption().toStdString();
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_TRUE(waitUntil([&] { return named(before); })) << form->Caption().toStdString();
    ASSERT_TRUE(facade.chartsWorkspaceFormRedo(service));
    EXPECT_TRUE(waitUntil([&] { return named(after); })) << form->Caption().toStdString();
}

// A window closed while a notification's step is queued is not touched,
// and what the handler packed for it is freed.
TEST_F(ChartDesignerNotificationsTest, AStepQueuedForAClosedWindowTouchesNothing)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    void *affected[] = {charts.first()};
    const char *names[] = {"Amount"};
    STChartsObjectValidityChangedInfo info{};
    info.objectKind = 8;
    info.objectCount = 1;
    info.objects = affected;
    info.fieldNames = names;
    info.fieldNameCount = 1;
    const int before = TChartsChartDesignForm::DroppedPackedSteps();
    form->OnChartsObjectValidityChanged(nullptr, QStringLiteral("ChartsObjectValidityChanged"), charts.first(), &info,
                                        nullptr);
    form->OnChartsChartDataFetched(nullptr, QStringLiteral("ChartsChartDataFetched"), charts.first(), nullptr,
                                   nullptr);
    delete designer.data();
    EXPECT_TRUE(waitUntil([&] { return TChartsChartDesignForm::DroppedPackedSteps() == before + 1; }));
}

TEST_F(ChartDesignerNotificationsTest, TheNoDataBarShowsForNoRowsAndTheCompatibleBarForAPartlyReadChart)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    QWidget *noData = form->NotificationBarNoDataPanel();
    EXPECT_EQ(form->NotificationBarNoData()->Message(), QStringLiteral("There is no data for this chart."));
    // The designer's own first fetch must have landed, or its rows would
    // hide the bar the posts below show.
    ASSERT_TRUE(waitUntil([&] { return form->ChartDataFetchedCount() > 0; }));
    form->OnChartsChartDataFetched(nullptr, {}, nullptr, reinterpret_cast<void *>(quintptr(0)), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !noData->isHidden(); }));
    EXPECT_EQ(form->NotificationBarOrder().first(), noData);
    // The note stands at the top of the chart's column, above its strip.
    const auto topOf = [form](QWidget *widget) { return widget->mapTo(form, QPoint(0, 0)).y(); };
    EXPECT_TRUE(waitUntil([&] { return noData->isVisible() && topOf(noData) < topOf(form->InfoStatusPanel()); }))
        << topOf(noData) << " " << topOf(form->InfoStatusPanel());
    form->OnChartsChartDataFetched(nullptr, {}, nullptr, reinterpret_cast<void *>(quintptr(12)), nullptr);
    ASSERT_TRUE(waitUntil([&] { return noData->isHidden(); }));

    QWidget *compatible = form->NotificationBarCompatiblePanel();
    form->OnChartsChartCompatibleStateChanged(nullptr, {}, nullptr,
                                              reinterpret_cast<void *>(quintptr(JsonForwardCompatibleStatePartiallyIncompatible)),
                                              nullptr);
    ASSERT_TRUE(waitUntil([&] { return !compatible->isHidden(); }));
    EXPECT_EQ(form->NotificationBarOrder().first(), compatible);
    form->OnChartsChartCompatibleStateChanged(
        nullptr, {}, nullptr, reinterpret_cast<void *>(quintptr(JsonForwardCompatibleStateFullyIncompatible)), nullptr);
    EXPECT_TRUE(waitUntil([&] { return compatible->isHidden(); }));

    // The error bar shows a message with its buttons; an empty one hides it.
    TChartsChartDesignForm::TNotificationBarActionList actions{{QStringLiteral("Retry"), nullptr}};
    form->UpdateNotificationBarError(QStringLiteral("The query failed."), {}, {}, &actions);
    EXPECT_FALSE(form->NotificationBarErrorPanel()->isHidden());
    ASSERT_NE(form->NotificationBarError()->Button(0), nullptr);
    form->NotificationBarError()->Button(0)->click();
    EXPECT_TRUE(form->NotificationBarErrorPanel()->isHidden());
}

// The chart's query returns no rows after a filter that nothing meets: the
// core library's count reaches the bar.
TEST_F(ChartDesignerNotificationsTest, AChartOfAnEmptyTableShowsTheNoDataBar)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    // The designer's own first fetch must have landed, or its rows would
    // hide the bar the post below shows.
    ASSERT_TRUE(waitUntil([&] { return form->ChartDataFetchedCount() > 0; }));
    // The same post the core library makes after a fetch of no rows.
    NotificationCenter->postNotification(QStringLiteral("ChartsChartDataFetched"), charts.first(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return !form->NotificationBarNoDataPanel()->isHidden(); }));
}

// "Item Order" stores the order and the fields come in it; a new designer
// checks the stored order.
TEST_F(ChartDesignerNotificationsTest, TheItemOrderRoundTripsThroughTheSettingsAndOrdersTheFields)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    void *dataSource = form->ObtainDataSourceHandle();
    EXPECT_TRUE(form->ColumnsSortByAction(ChartsFieldSortTypeDefault)->isChecked());
    form->ColumnsSortByAction(ChartsFieldSortTypeDescending)->trigger();
    EXPECT_TRUE(form->ColumnsSortByAction(ChartsFieldSortTypeDescending)->isChecked());
    EXPECT_FALSE(form->ColumnsSortByAction(ChartsFieldSortTypeDefault)->isChecked());
    EXPECT_EQ(TChartsChartDesignForm::LoadColumnsSortType(), quint32(ChartsFieldSortTypeDescending));
    const QStringList descending = expectedFieldNames(dataSource, ChartsFieldSortTypeDescending);
    EXPECT_TRUE(waitUntil([&] { return fieldNames(form->FieldsTree()) == descending; }))
        << fieldNames(form->FieldsTree()).join(QLatin1Char(',')).toStdString();

    delete designer.data();
    TChartsChartDesignForm *again = openDesigner(charts.first());
    EXPECT_TRUE(again->ColumnsSortByAction(ChartsFieldSortTypeDescending)->isChecked());
    again->ColumnsSortByExecute(ChartsFieldSortTypeDefault);
    EXPECT_EQ(TChartsChartDesignForm::LoadColumnsSortType(), quint32(ChartsFieldSortTypeDefault));
}

TEST_F(ChartDesignerNotificationsTest, CtrlFShowsTheFieldFilterWhichNarrowsTheTree)
{
    // The panel's one-time hint counts as shown: the test platform makes
    // every window it shows the active one, which would take the keys.
    zplatform::SettingsKey hints;
    ASSERT_TRUE(hints.open(zplatform::SettingsRoot::CurrentUser,
                           QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\ChartsWorkspace"), true));
    hints.writeDWord(QStringLiteral("ParameterPropertyPaneTourHint"), 1);
    TChartsChartDesignForm *form = openReady(charts.first());
    QTreeWidget *tree = form->FieldsTree();
    EXPECT_TRUE(form->FieldsTextFilter()->isHidden());
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(form->FieldsTextFilter()->isHidden());
    const QStringList all = fieldNames(tree);
    ASSERT_FALSE(all.isEmpty());
    const QString wanted = all.last();
    form->FieldsTextFilter()->setText(wanted.toLower());
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c) {
            QTreeWidgetItem *item = tree->topLevelItem(i)->child(c);
            EXPECT_EQ(item->isHidden(), !item->text(0).contains(wanted, Qt::CaseInsensitive)) << item->text(0).toStdString();
        }
}

// The field filter shows the search picture at its left, marked once a
// text is typed.
TEST_F(ChartDesignerNotificationsTest, TheFieldFilterShowsTheSearchPictureAndMarksATypedText)
{
    zplatform::SettingsKey hints;
    ASSERT_TRUE(hints.open(zplatform::SettingsRoot::CurrentUser,
                           QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\ChartsWorkspace"), true));
    hints.writeDWord(QStringLiteral("ParameterPropertyPaneTourHint"), 1);
    TChartsChartDesignForm *form = openReady(charts.first());
    QTreeWidget *tree = form->FieldsTree();
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
    QLineEdit *box = form->FieldsTextFilter();
    ASSERT_FALSE(box->isHidden());
    QToolButton *left = nullptr;
    for (QToolButton *button : box->findChildren<QToolButton *>())
        if (button->isVisible() && button->geometry().center().x() < box->width() / 2)
            left = button;
    ASSERT_NE(left, nullptr);
    const auto picture = [](int index) { return CollectionIcon(ImageCollection16x16(), index).pixmap(16).toImage(); };
    ASSERT_FALSE(picture(708).isNull());
    EXPECT_EQ(left->icon().pixmap(16).toImage(), picture(708));
    QTest::keyClicks(box, QStringLiteral("o"));
    EXPECT_EQ(left->icon().pixmap(16).toImage(), picture(709));
}

// The field filter's clear button shows its own picture once a text is
// typed, not the toolkit's cross (its hot and pressed pictures are the
// search boxes' own, VTFilterFrameTest).
TEST_F(ChartDesignerNotificationsTest, TheFieldFiltersClearButtonShowsItsOwnPicture)
{
    zplatform::SettingsKey hints;
    ASSERT_TRUE(hints.open(zplatform::SettingsRoot::CurrentUser,
                           QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\ChartsWorkspace"), true));
    hints.writeDWord(QStringLiteral("ParameterPropertyPaneTourHint"), 1);
    TChartsChartDesignForm *form = openReady(charts.first());
    QTreeWidget *tree = form->FieldsTree();
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
    QLineEdit *box = form->FieldsTextFilter();
    ASSERT_FALSE(box->isHidden());
    QTest::keyClicks(box, QStringLiteral("o"));
    QToolButton *right = nullptr;
    for (QToolButton *button : box->findChildren<QToolButton *>())
        if (button->isVisible() && button->geometry().center().x() > box->width() / 2)
            right = button;
    ASSERT_NE(right, nullptr);
    const auto picture = [](int index) { return CollectionIcon(ImageCollection16x16(), index).pixmap(16).toImage(); };
    ASSERT_FALSE(picture(711).isNull());
    EXPECT_EQ(right->icon().pixmap(16).toImage(), picture(711));
}

// A data source added, renamed or deleted in the workspace reaches the
// combo.
TEST_F(ChartDesignerNotificationsTest, AddingRenamingAndDeletingADataSourceRefillsTheCombo)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    QComboBox *combo = form->DataSourceCombo();
    QList<void *> before;
    for (int i = 0; i < combo->count(); ++i)
        before << combo->itemData(i).value<void *>();
    void *source = form->ObtainDataSourceHandle();
    ASSERT_TRUE(facade.chartsWorkspaceFormDuplicateDataSource(service, source, false));
    ASSERT_TRUE(waitUntil([&] { return combo->count() == before.size() + 1; }));
    void *copy = nullptr;
    for (int i = 0; i < combo->count(); ++i)
        if (!before.contains(combo->itemData(i).value<void *>()))
            copy = combo->itemData(i).value<void *>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(form->ObtainDataSourceHandle(), source);

    ASSERT_TRUE(facade.chartsWorkspaceFormSetDataSourceName(service, copy, QStringLiteral("Renamed Source")));
    EXPECT_TRUE(waitUntil([&] { return combo->findText(QStringLiteral("Renamed Source"), Qt::MatchStartsWith) >= 0; }));

    ASSERT_TRUE(facade.chartsWorkspaceFormDeleteDataSources(service, QList<void *>{copy}));
    EXPECT_TRUE(waitUntil([&] { return combo->count() == before.size(); }));
    EXPECT_EQ(form->ObtainDataSourceHandle(), source);
    EXPECT_FALSE(form->FieldsTree()->topLevelItemCount() == 0);
}

// The relation trees put data sources first, then charts, then dashboards,
// each kind by the natural order of its names.
TEST_F(ChartDesignerNotificationsTest, RelationObjectsOrderByKindThenNaturalName)
{
    void *dataSource = facade.chartsWorkspaceFormObtainChartDataSource(service, charts.first());
    void *chart2 = nullptr, *chart10 = nullptr, *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Zz 10"), dataSource, chart10, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Zz 2"), dataSource, chart2, diagram));
    TCoreWorkspaceObjectSource source(service, workspace->ChartsHandle());
    const QList<void *> dashboards = source.Dashboards();
    if (dashboards.isEmpty())
        GTEST_SKIP() << "the sample has no dashboard";
    QList<void *> objects{dashboards.first(), chart10, dataSource, chart2};
    std::stable_sort(objects.begin(), objects.end(),
                     [](void *l, void *r) { return CompareChartsRelationObjects(l, r) < 0; });
    EXPECT_EQ(objects, (QList<void *>{dataSource, chart2, chart10, dashboards.first()}));
    EXPECT_GT(CompareChartsRelationObjects(chart2, dataSource), 0);
    EXPECT_LT(CompareChartsRelationObjects(chart2, dashboards.first()), 0);
    EXPECT_GT(CompareChartsRelationObjects(dashboards.first(), dataSource), 0);
}

// Right-clicking the chart gives the core library's nested menu; an entry
// runs on the chart; a cancelled colour runs nothing, a picked one colours
// the series.
TEST_F(ChartDesignerNotificationsTest, TheChartViewsMenuComesFromTheCoreLibraryAndRunsOnTheChart)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    ASSERT_TRUE(waitUntil([&] { return form->IsDiagramShown(); }));
    QMenu *menu = rightClickChart(form);
    ASSERT_NE(menu, nullptr);
    QAction *labels = findAction(menu, QStringLiteral("Show Data Labels"));
    QAction *palette = findAction(menu, QStringLiteral("Color Palette"));
    QAction *series = findAction(menu, QStringLiteral("Series 1"));
    ASSERT_NE(labels, nullptr);
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(series, nullptr);
    ASSERT_NE(palette->menu(), nullptr);
    EXPECT_EQ(palette->menu()->actions().size(), 8);

    const bool shown = chartFlag(chart, ChartValueLabelsProperty);
    labels->trigger();
    EXPECT_EQ(chartFlag(chart, ChartValueLabelsProperty), !shown);

    const std::vector<std::int32_t> colours = chartColors(chart);
    int asked = 0;
    form->FPickColor = [&](quint32 &) {
        ++asked;
        return false;
    };
    series = findAction(rightClickChart(form), QStringLiteral("Series 1"));
    ASSERT_NE(series, nullptr);
    series->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(chartColors(chart), colours);

    // The picker hands 0x00BBGGRR; the chart keeps 0x00RRGGBB.
    form->FPickColor = [&](quint32 &colour) {
        colour = 0x00332211;
        return true;
    };
    series = findAction(rightClickChart(form), QStringLiteral("Series 1"));
    ASSERT_NE(series, nullptr);
    series->trigger();
    ASSERT_FALSE(chartColors(chart).empty());
    EXPECT_EQ(chartColors(chart).front(), 0x112233);
}

// A colour picked from the chart's menu changes the series' colour and
// keeps its opacity.
TEST_F(ChartDesignerNotificationsTest, AColourPickedFromTheMenuKeepsTheSeriesOpacity)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    ASSERT_TRUE(waitUntil([&] { return form->IsDiagramShown() && seriesSwatch(form, 1); }));
    ASSERT_TRUE(seriesSwatch(form, 1)->pasteText(QStringLiteral("1122337F")));
    const std::int32_t halfOpaque = zabi::packSeriesColor(0x112233, 128);
    ASSERT_TRUE(waitUntil([&] { return !chartColors(chart).empty() && chartColors(chart).front() == halfOpaque; }));
    form->FPickColor = [&](quint32 &colour) {
        colour = 0x00665544;
        return true;
    };
    QAction *series = findAction(rightClickChart(form), QStringLiteral("Series 1"));
    ASSERT_NE(series, nullptr);
    series->trigger();
    EXPECT_EQ(chartColors(chart).front(), zabi::packSeriesColor(0x445566, 128));
}

// The colour picker of a series entry offers every palette of the
// workspace, each as a row of its own colours.
TEST_F(ChartDesignerNotificationsTest, TheSeriesColourPickerOffersEveryPaletteAsARow)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    ASSERT_TRUE(waitUntil([&] { return form->IsDiagramShown(); }));
    QAction *series = findAction(rightClickChart(form), QStringLiteral("Series 1"));
    ASSERT_NE(series, nullptr);
    QList<qsizetype> rows;
    bool asked = false;
    const ModalDialogHook saved = SetModalDialogHook([&](QDialog &dialog) {
        if (auto *picker = qobject_cast<TColorPickerForm *>(&dialog)) {
            asked = true;
            for (const QList<TColorPickerSwatch *> &row : picker->PaletteRows())
                rows << row.size();
        }
        return int(mrCancel);
    });
    series->trigger();
    SetModalDialogHook(saved);
    ASSERT_TRUE(asked);
    const quint32 templates = facade.chartsWorkspaceFormObtainColorSeriesTemplateCount(service);
    ASSERT_GT(templates, 1u);
    ASSERT_EQ(rows.size(), qsizetype(templates));
    for (quint32 t = 0; t < templates; ++t)
        EXPECT_EQ(rows[qsizetype(t)], qsizetype(facade.chartsWorkspaceFormObtainColorSeriesValues(service, t).size()))
            << t;
}

// A series entry runs with the colour it had when the menu was shown when
// the picker is cancelled or confirmed unchanged, so a colour given to the
// series meanwhile goes back to that one.
TEST_F(ChartDesignerNotificationsTest, ACancelledOrUnchangedPickStillRunsTheEntryWithItsColour)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    ASSERT_TRUE(waitUntil([&] { return form->IsDiagramShown() && seriesSwatch(form, 1); }));
    struct Case {
        const char *name;
        bool confirmed;
    };
    for (const Case c : {Case{"cancelled", false}, Case{"confirmed unchanged", true}}) {
        SCOPED_TRACE(c.name);
        const std::int32_t shown = zabi::packSeriesColor(0x445566, 255);
        ASSERT_TRUE(seriesSwatch(form, 1)->pasteText(QStringLiteral("445566FF")));
        ASSERT_TRUE(waitUntil([&] { return !chartColors(chart).empty() && chartColors(chart).front() == shown; }));
        QAction *series = findAction(rightClickChart(form), QStringLiteral("Series 1"));
        ASSERT_NE(series, nullptr);
        ASSERT_TRUE(seriesSwatch(form, 1)->pasteText(QStringLiteral("123456FF")));
        ASSERT_TRUE(waitUntil([&] { return chartColors(chart).front() != shown; }));
        int asked = 0;
        ColorPickReplacement() = [&](QColor &) {
            ++asked;
            return c.confirmed;
        };
        series->trigger();
        ColorPickReplacement() = nullptr;
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(chartColors(chart).front(), shown);
    }
}

// An action run without the form service (a caller that holds none) finds
// the workspace whose menu holds it; a handle that is no action of a
// current menu changes nothing.
TEST_F(ChartDesignerNotificationsTest, AMenuActionRunsWithoutTheFormServiceAndAStrangeHandleRunsNothing)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    ASSERT_TRUE(waitUntil([&] { return form->IsDiagramShown(); }));
    QAction *legend = findAction(rightClickChart(form), QStringLiteral("Show Legend"));
    ASSERT_NE(legend, nullptr);
    void *action = RightClickMenuItemPointer(legend);
    ASSERT_NE(action, nullptr);

    const bool hidden = chartFlag(chart, ChartHideLegendProperty);
    facade.chartsRunRightClickAction(chart);
    EXPECT_EQ(chartFlag(chart, ChartHideLegendProperty), hidden);
    facade.chartsRunRightClickAction(action);
    EXPECT_EQ(chartFlag(chart, ChartHideLegendProperty), !hidden);
}


// An edit of the chart's data source that waits for its Apply marks the
// data-source box; once applied the mark goes.
TEST_F(ChartDesignerNotificationsTest, TheDataSourceBoxMarksAWaitingEditUntilItIsApplied)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    void *dataSource = form->ObtainDataSourceHandle();
    ASSERT_NE(dataSource, nullptr);
    QComboBox *combo = form->DataSourceCombo();
    const QString plain = combo->currentText();
    ASSERT_FALSE(plain.contains(QStringLiteral("Pending")));

    // The data source's projection editor keeps its first field, as the
    // user leaves it there, and saves the list.
    const std::unique_ptr<StringObjectList> offered =
        facade.chartsWorkspaceFormObtainAllFieldsFromDataSource(service, dataSource);
    ASSERT_TRUE(offered && offered->Count() > 1);
    ASSERT_NO_FATAL_FAILURE(projectField(dataSource, offered->Strings(0), ProjectionTypeInclude));
    EXPECT_TRUE(waitUntil([&] { return combo->currentText().contains(QStringLiteral("Pending")); }))
        << combo->currentText().toStdString();

    // The data source designer's Apply.
    ASSERT_TRUE(facade.chartsWorkspaceFormApplyChanges(service, dataSource));
    EXPECT_TRUE(waitUntil([&] { return combo->currentText() == plain; })) << combo->currentText().toStdString();
    EXPECT_EQ(form->ObtainDataSourceHandle(), dataSource);
}

// The fields tree offers what the data source's rows hold: a field that an
// applied projection leaves out is gone from it, while a projection edit
// that still waits for its Apply changes nothing yet.
TEST_F(ChartDesignerNotificationsTest, TheFieldsTreeFollowsTheAppliedProjectionOnly)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    void *dataSource = form->ObtainDataSourceHandle();
    ASSERT_NE(dataSource, nullptr);
    QTreeWidget *tree = form->FieldsTree();
    const auto fieldNames = [&] {
        QStringList names;
        for (int g = 0; g < tree->topLevelItemCount(); ++g) {
            QTreeWidgetItem *group = tree->topLevelItem(g);
            for (int f = 0; f < group->childCount(); ++f)
                names << group->text(0) + QLatin1Char('.') + group->child(f)->text(0);
        }
        return names;
    };
    ASSERT_TRUE(waitUntil([&] { return fieldNames().size() > 1; }));
    const QStringList all = fieldNames();
    const std::unique_ptr<StringObjectList> offered =
        facade.chartsWorkspaceFormObtainAllFieldsFromDataSource(service, dataSource);
    ASSERT_TRUE(offered && offered->Count() > 1);
    const QString left = offered->Strings(0);
    ASSERT_TRUE(all.contains(left)) << left.toStdString();

    // The data source's projection editor leaves out its first field and
    // saves the list: the edit waits.
    ASSERT_NO_FATAL_FAILURE(projectField(dataSource, left, ProjectionTypeExclude));
    facade.chartsWorkspaceFormRefreshData(service, dataSource);
    waitUntil([] { return false; }, 1500);
    EXPECT_EQ(fieldNames(), all) << "a waiting edit changed the fields";

    // The data source designer's Apply.
    ASSERT_TRUE(facade.chartsWorkspaceFormApplyChanges(service, dataSource));
    QStringList kept = all;
    kept.removeAll(left);
    EXPECT_TRUE(waitUntil([&] { return fieldNames() == kept; })) << fieldNames().join(", ").toStdString();
}

// The data filter and sort panes offer what the data source's rows hold, as
// the fields tree does: a field that the applied projection leaves out is
// offered by neither pane once the Apply is done.
TEST_F(ChartDesignerNotificationsTest, TheFilterAndSortPanesFollowTheAppliedProjection)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    void *dataSource = form->ObtainDataSourceHandle();
    ASSERT_NE(dataSource, nullptr);
    const auto filterFields = [&] { return form->DataFilterFrame()->FilterNestedList()->FieldNameList().Names; };
    const auto sortFields = [&] { return form->SortFrame()->SortNestedList()->FieldList().Names; };
    ASSERT_TRUE(waitUntil([&] { return filterFields().size() > 1 && !sortFields().isEmpty(); }));
    // A field of the chart's wells, which the sort pane offers as well.
    QString left;
    for (const QString &name : sortFields())
        if (left.isEmpty() && filterFields().contains(name))
            left = name;
    ASSERT_FALSE(left.isEmpty()) << sortFields().join(", ").toStdString() << " / "
                                 << filterFields().join(", ").toStdString();
    const qsizetype offered = filterFields().size();

    ASSERT_NO_FATAL_FAILURE(projectField(dataSource, left, ProjectionTypeExclude));
    // The data source designer's Apply.
    ASSERT_TRUE(facade.chartsWorkspaceFormApplyChanges(service, dataSource));
    EXPECT_TRUE(waitUntil([&] { return filterFields().size() == offered - 1 && !filterFields().contains(left); }))
        << filterFields().join(", ").toStdString();
    EXPECT_TRUE(waitUntil([&] { return !sortFields().contains(left); })) << sortFields().join(", ").toStdString();
}

} // namespace
} // namespace charttest
