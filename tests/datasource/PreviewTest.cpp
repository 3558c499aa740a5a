// The designer's preview against the real core library and the sample
// workspace: results shown in the data viewer and paged, the custom-field
// map and its grid decorations and menus, a run without result, the
// record count at the opening's end, the pending-apply states of the
// header strip, the loading animation and the splitter repair.
#include "PreviewTestFixture.h"

#include "DataEditFrame.h"
#include "DataSourceColumnsPane.h"
#include "DataSourceStatusBar.h"
#include "JoinDiagram.h"
#include "NotificationBar.h"
#include "SearchBar2Frame.h"
#include "SearchBar2HandlerForDataEdit.h"
#include "SearchEndCounter.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraGrid.h"
#include "MPHexEditor.h"
#include "ChartsInfoStatus.h"
#include "WorkspaceActions.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <sqlite3.h>

using namespace previewtest;

namespace {

int columnIndex(const QStringList &names, const QString &name)
{
    return int(names.indexOf(name));
}

} // namespace

class PreviewTest : public DesignerPreviewTest {
protected:
    struct TFreshDesigner {
        TChartsDataSourceDesignForm *form = nullptr;
        void *dataSource = nullptr;
        TSourceTreeNode *schema = nullptr; // the sample connection's tables
    };
    // A designer on a new data source of the sample connection, with no
    // table yet.
    TFreshDesigner freshDesigner()
    {
        TFreshDesigner fresh;
        TChartsDataSourceDesignForm *sales = openDesigner(QStringLiteral("Sales Orders"));
        TSourceTreeNode *server = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (TSourceTreeNode *section : {sales->ProjectSectionNode(), sales->WorkspaceSectionNode()})
                for (int i = 0; section && i < section->childCount(); ++i)
                    if (static_cast<TSourceTreeNode *>(section->child(i))->Data.Name == QStringLiteral("Zelmora Sample"))
                        server = static_cast<TSourceTreeNode *>(section->child(i));
            return server != nullptr;
        }));
        fresh.schema = datasourcetest::OpenMainSchema(sales, server);
        if (!fresh.schema)
            return fresh;
        void *diagram = nullptr;
        if (!facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Fresh"),
                                                                    {server->Data.CCObject}, fresh.dataSource, diagram))
            return fresh;
        fresh.form = new TChartsDataSourceDesignForm();
        forms.append(fresh.form);
        fresh.form->resize(1000, 800);
        fresh.form->PrepareShow(nullptr, nullptr, fresh.dataSource, service, workspace->ChartsHandle());
        EXPECT_TRUE(waitUntil([&] { return !fresh.form->IsPreparing(); }));
        settle();
        return fresh;
    }
    // The designer of the sample's data source name, shown and active, its
    // preview read.
    TChartsDataSourceDesignForm *shownDesigner(const QString &name)
    {
        TChartsDataSourceDesignForm *form = openDesigner(name);
        form->show();
        QApplication::setActiveWindow(form);
        settle();
        return form;
    }
    // The table of the sample connection, as a drop hands it over.
    static void *table(const TFreshDesigner &fresh, const char *name)
    {
        TSourceTreeNode *node =
            TChartsDataSourceDesignForm::FindChildNodeByNameAndType(fresh.schema, QString::fromLatin1(name), itTable);
        return node ? node->Data.CCObject : nullptr;
    }
};

TEST_F(PreviewTest, ResultIsShownAndNextPageGivesTheFollowingThousandRows)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
    TDataSourcePreview *preview = form->Preview();
    void *first = preview->Dataset();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(preview->IsPreviewAreaShown());
    EXPECT_EQ(preview->DataEditFrame()->CCDatasetForDisplay()->CCHandle(), first);
    EXPECT_TRUE(preview->DataEditFrame()->CCDatasetForDisplay()->ReadOnly());
    const Rows page1 = rows(first);
    ASSERT_EQ(page1.size(), 1000u);
    EXPECT_EQ(preview->ObtainPagingLimit(), 1000);
    EXPECT_TRUE(preview->ObtainPagingUseLimit());

    int shown = preview->ShownResultCount();
    preview->NextPage();
    void *second = nextResult(form, shown);
    EXPECT_EQ(preview->ObtainPagingPage(), 2);
    const Rows page2 = rows(second);

    // All rows at once, to cut the pages from.
    shown = preview->ShownResultCount();
    preview->DataEditFrame()->UseLimit = false;
    preview->SetPagingUseLimit();
    const Rows all = rows(nextResult(form, shown));
    ASSERT_GE(all.size(), 2000u) << "the sample has too few order lines for two full pages";
    EXPECT_EQ(page1, Rows(all.begin(), all.begin() + 1000));
    EXPECT_EQ(page2, Rows(all.begin() + 1000, all.begin() + 2000));
}

// The button at the right end of the tool bar under the grid gives the
// diagram's height to the grid; a second click brings the diagram back on
// top of it.
TEST_F(PreviewTest, TheMaximizeButtonHidesTheDiagramAndItsHandleAndBringsThemBack)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
    form->show();
    auto *button = form->findChild<QToolButton *>(QStringLiteral("btMaximize"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    auto *diagram = form->findChild<QWidget *>(QStringLiteral("plDiagramHolderPanel"));
    auto *splitter = form->findChild<QSplitter *>(QStringLiteral("spGrid"));
    ASSERT_NE(diagram, nullptr);
    ASSERT_NE(splitter, nullptr);
    ASSERT_TRUE(diagram->isVisible());
    const int gridHeight = form->Preview()->GridPanel()->height();

    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(diagram->isVisible());
    EXPECT_FALSE(splitter->handle(1)->isVisible());
    EXPECT_GT(form->Preview()->GridPanel()->height(), gridHeight);
    EXPECT_FALSE(button->isDown());

    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(diagram->isVisible());
    EXPECT_TRUE(splitter->handle(1)->isVisible());
    EXPECT_EQ(diagram->y(), 0);
}

// A paged preview shows one page of the result; its footer gives the rows
// of the whole result all the same.
TEST_F(PreviewTest, TheFooterOfAPagedPreviewGivesTheTotalOfTheResult)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
    TDataSourcePreview *preview = form->Preview();
    TDataSourceStatusBar *bar = form->StatusBarPanels();
    int shown = preview->ShownResultCount();
    preview->DataEditFrame()->UseLimit = false;
    preview->SetPagingUseLimit();
    const qint32 all = facade.obtainNumberOfRows(nextResult(form, shown));
    ASSERT_GT(all, 2000) << "the sample has too few order lines for three pages";
    const QString total = QStringLiteral("Total Records: ") + QString::number(all);
    EXPECT_TRUE(waitUntil([&] { return !bar->IsProgressRunning() && bar->Panel(2)->text() == total; }))
        << bar->Panel(2)->text().toStdString();

    shown = preview->ShownResultCount();
    preview->DataEditFrame()->UseLimit = true;
    preview->DataEditFrame()->Limit = 1000;
    preview->SetPagingUseLimit();
    ASSERT_EQ(facade.obtainNumberOfRows(nextResult(form, shown)), 1000);
    EXPECT_TRUE(waitUntil([&] { return !bar->IsProgressRunning() && bar->Panel(2)->text() == total; }))
        << bar->Panel(2)->text().toStdString();
}

TEST_F(PreviewTest, CustomFieldsAreMappedAndDecorateTheGridAndItsMenus)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourcePreview *preview = form->Preview();
    const QStringList names = columns(preview->Dataset());
    ASSERT_EQ(preview->DatasetFieldUUIDs().size(), names.size());
    QStringList customNames;
    for (const TCustomFieldRecord &record : preview->CustomFieldDict()) {
        customNames.append(record.fieldName);
        EXPECT_FALSE(record.isBroken) << record.fieldName.toStdString();
    }
    customNames.sort();
    EXPECT_EQ(customNames, (QStringList{QStringLiteral("Order Year"), QStringLiteral("Ship To")}));

    TZelmoraGrid *grid = preview->DataEditFrame()->NGrid;
    const int custom = columnIndex(names, QStringLiteral("Order Year"));
    const int plain = columnIndex(names, QStringLiteral("orders.order_id"));
    ASSERT_GE(custom, 0);
    ASSERT_GE(plain, 0);
    TColor color = 0;
    EXPECT_TRUE(preview->ObtainCustomFieldTitleFontColor(grid->Column(custom), 0, color));
    EXPECT_EQ(color, clHighlight);
    EXPECT_FALSE(preview->ObtainCustomFieldTitleFontColor(grid->Column(custom), 1, color)) << "only the first title row";
    EXPECT_FALSE(preview->ObtainCustomFieldTitleFontColor(grid->Column(plain), 0, color));
    QString hint;
    EXPECT_FALSE(preview->ObtainCustomFieldTitleHint(grid->Column(custom), hint)) << "a working field has no title hint";

    // The grid menu on the calculated field offers its own pair.
    grid->SetCol(custom + grid->IndicatorOffset());
    preview->PopupMenuGridPopup();
    EXPECT_NE(preview->CustomFieldSelecting(), nullptr);
    EXPECT_EQ(preview->CustomFieldNameSelecting(), QStringLiteral("Order Year"));
    for (TCustomFieldKind kind : {TCustomFieldKind::ChangeType, TCustomFieldKind::Concat, TCustomFieldKind::Mapped,
                                  TCustomFieldKind::Sorted, TCustomFieldKind::Calculated}) {
        const bool own = kind == TCustomFieldKind::Calculated;
        EXPECT_EQ(preview->EditCustomFieldAction(kind)->isVisible(), own) << int(kind);
        EXPECT_EQ(preview->RemoveCustomFieldAction(kind)->isVisible(), own) << int(kind);
        // A sound custom field lets every kind be added after it.
        EXPECT_TRUE(preview->AddCustomFieldAction(kind)->isEnabled()) << int(kind);
    }
    // On a plain column no pair shows.
    grid->SetCol(plain + grid->IndicatorOffset());
    preview->PopupMenuGridPopup();
    EXPECT_EQ(preview->CustomFieldSelecting(), nullptr);
    EXPECT_FALSE(preview->EditCustomFieldAction(TCustomFieldKind::Calculated)->isVisible());

    // The header menu: the grid menu's items before GridN9, then "Hide Column",
    // the viewer's column-width commands and its zoom.
    preview->PopupGridHeaderPopup();
    QStringList headerTexts;
    for (QAction *action : preview->GridHeaderMenu()->actions()) {
        if (!action->isSeparator())
            headerTexts.append(action->text());
    }
    ASSERT_GE(headerTexts.size(), 5);
    EXPECT_EQ(headerTexts.mid(headerTexts.size() - 5),
              (QStringList{"Hide Column", "Set Column Width...", "Size Column to Fit", "Size All Columns to Fit", "Zoom"}));
    EXPECT_EQ(headerTexts.count(QStringLiteral("Copy")), 1) << "the viewer's copy commands, from the grid menu";
    EXPECT_EQ(headerTexts.count(QStringLiteral("Columns")), 1) << "the last grid item before GridN9";
    EXPECT_TRUE(headerTexts.contains(preview->EditCustomFieldAction(TCustomFieldKind::Calculated)->text()));
}

TEST_F(PreviewTest, RunWithoutResultHidesTheGridKeepsTheOldDatasetAndDisablesTheEditors)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourcePreview *preview = form->Preview();
    TCCDataset *shown = preview->DataEditFrame()->CCDatasetForDisplay();
    ASSERT_NE(shown, nullptr);

    // A null user-info pointer changes nothing.
    void *before = preview->Dataset();
    preview->OnChartsDataSourceEndOperation(nullptr, QStringLiteral("ChartsDataSourceEndOperation"),
                                            form->DataSourceHandle(), nullptr, nullptr);
    settle();
    EXPECT_EQ(preview->Dataset(), before);
    EXPECT_TRUE(preview->IsPreviewAreaShown());

    // A run without result (checked at once: later steps of the header
    // strip set the editors again).
    preview->ShowResult(nullptr);
    EXPECT_EQ(preview->Dataset(), nullptr);
    EXPECT_FALSE(preview->IsPreviewAreaShown());
    EXPECT_TRUE(preview->GridPanel()->isHidden());
    EXPECT_TRUE(preview->UseDiagramFirstHeight());
    EXPECT_FALSE(preview->IsAllowedToAddCustomField());
    EXPECT_EQ(preview->DataEditFrame()->CCDatasetForDisplay(), shown);
    TDataSourceCriteria *criteria = form->Criteria();
    EXPECT_FALSE(criteria->FilterFrame()->isEnabled());
    EXPECT_FALSE(criteria->SortFrame()->isEnabled());
    EXPECT_FALSE(criteria->ProjectionFrame()->isEnabled());
    TChartsInfoStatusPanel *panel = preview->InfoStatusPanel();
    EXPECT_FALSE(panel->ToggleFilterButton()->isEnabled());
    EXPECT_FALSE(panel->ToggleSortButton()->isEnabled());
    EXPECT_FALSE(panel->ToggleProjectionButton()->isEnabled());

    // The next result shows the area again.
    preview->RefreshData();
    ASSERT_TRUE(waitUntil([&] { return preview->Dataset() != nullptr && settled(form); }));
    EXPECT_TRUE(preview->IsPreviewAreaShown());
    EXPECT_FALSE(preview->UseDiagramFirstHeight());
}

TEST_F(PreviewTest, PendingFlagsDriveTheMessageTheButtonsAndTheEditors)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourcePreview *preview = form->Preview();
    TChartsInfoStatusPanel *panel = preview->InfoStatusPanel();
    TDataSourceCriteria *criteria = form->Criteria();
    const QString pending = QStringLiteral("Data Source has pending changes");
    // An editor whose check still runs stays off until the check ends; on a
    // busy machine that may be after the first result has shown.
    ASSERT_TRUE(waitUntil([&] {
        return !criteria->FilterFrame()->IsDisabledByCount() && !criteria->SortFrame()->IsDisabledByCount() &&
               !criteria->ProjectionFrame()->IsDisabledByCount();
    }));
    const struct {
        bool toApply, toDiscard, refreshEnabled;
        bool message, apply, discard, refresh, editors;
    } cases[] = {
        {false, false, true, false, false, false, true, true},
        {false, false, false, false, false, false, true, false},
        {false, true, true, true, false, true, false, true},
        {false, true, false, true, false, true, false, false},
        {true, false, false, true, true, false, false, true},
        {true, true, false, true, true, true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "apply " << c.toApply << " discard " << c.toDiscard << " refresh "
                                        << c.refreshEnabled);
        panel->EnableRefresh(c.refreshEnabled);
        preview->ApplyPendingApplyStatus(c.toApply, c.toDiscard);
        EXPECT_EQ(panel->PendingMessage(), c.message ? pending : QString());
        EXPECT_EQ(panel->IsPendingShown(), c.message);
        EXPECT_EQ(panel->PendingImage()->toolTip(), c.message ? pending : QString());
        EXPECT_EQ(!panel->ApplyButton()->isHidden(), c.apply);
        EXPECT_EQ(!panel->DiscardButton()->isHidden(), c.discard);
        EXPECT_EQ(!panel->RefreshButton()->isHidden(), c.refresh);
        EXPECT_EQ(criteria->FilterFrame()->isEnabled(), c.editors);
        EXPECT_EQ(criteria->SortFrame()->isEnabled(), c.editors);
        EXPECT_EQ(criteria->ProjectionFrame()->isEnabled(), c.editors);
        EXPECT_EQ(panel->ToggleSortButton()->isEnabled(), c.editors);
    }
}

TEST_F(PreviewTest, ApplyOfListsWrittenBehindTheEditorsClearsThePendingState)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourcePreview *preview = form->Preview();
    TChartsInfoStatusPanel *panel = preview->InfoStatusPanel();
    const TDataSourceCriteria::TCriteriaHandles lists =
        TDataSourceCriteria::ObtainCriteriaHandles(form->DataSourceHandle());
    ASSERT_NE(lists.sorts, nullptr);
    {
        TCMObject sorts;
        sorts.FCCHandle = lists.sorts;
        TCMAccessBracket bracket(sorts, TCMAccessBracket::ReadWrite);
        void *item = sorts.insertNewObject(0, libkorInterface::Sort, 0);
        ASSERT_NE(item, nullptr);
        TCMObject sort;
        sort.FCCHandle = item;
        TCMAccessBracket itemBracket(sort, TCMAccessBracket::ReadWrite);
        sort.SetStringProp(libkorInterface::SortPropertyFieldName, QStringLiteral("orders.order_id"));
        sort.SetIntProp(libkorInterface::SortPropertySortType, libkorInterface::cstDescending);
        sort.SetBoolProp(libkorInterface::SortPropertyEnable, true);
    }
    preview->UpdateHeaderViewPendingApplyStatus();
    ASSERT_TRUE(waitUntil([&] { return panel->IsPendingShown(); }));
    EXPECT_FALSE(panel->ApplyButton()->isHidden());
    EXPECT_TRUE(panel->RefreshButton()->isHidden());

    // Apply runs the data source with the sort and the state clears.
    const int shownBefore = preview->ShownResultCount();
    panel->ApplyButton()->click();
    void *after = nextResult(form, shownBefore);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(waitUntil([&] { return !panel->IsPendingShown(); }));
    EXPECT_FALSE(panel->RefreshButton()->isHidden());
    const Rows shown = rows(after);
    const int id = columnIndex(columns(after), QStringLiteral("orders.order_id"));
    ASSERT_GE(id, 0);
    const Rows expected = handRows("SELECT order_id FROM orders ORDER BY order_id DESC LIMIT 1000");
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i][std::size_t(id)], expected[i][0]) << i;
}

TEST_F(PreviewTest, LoadingAnimationCyclesPicturesAndDots)
{
    const struct {
        int offset;
        const char *image;
        const char *dots;
    } cases[] = {{0, "CHARTS_SCHEMA_LOADING_1", ""},  {10, "CHARTS_SCHEMA_LOADING_11", "."},
                 {11, "CHARTS_SCHEMA_LOADING_12", "."}, {12, "CHARTS_SCHEMA_LOADING_1", "."},
                 {20, "CHARTS_SCHEMA_LOADING_9", ".."}, {30, "CHARTS_SCHEMA_LOADING_7", "..."},
                 {40, "CHARTS_SCHEMA_LOADING_5", ""}};
    for (const auto &c : cases) {
        EXPECT_EQ(TDataSourcePreview::LoadingImageName(c.offset), QString::fromLatin1(c.image)) << c.offset;
        EXPECT_EQ(TDataSourcePreview::LoadingPendingText(c.offset), QString::fromLatin1(c.dots)) << c.offset;
    }

    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourcePreview *preview = form->Preview();
    preview->SetRefreshing(true);
    EXPECT_FALSE(preview->LoadingPanel()->isHidden());
    EXPECT_TRUE(preview->LoadingTimer()->isActive());
    EXPECT_EQ(preview->LoadingTimer()->interval(), 50);
    EXPECT_EQ(preview->LoadingImgIndexOffset(), 1) << "one tick at once";
    EXPECT_FALSE(form->SourceTree()->isEnabled());
    // The dots change only every tenth tick.
    for (int i = 1; i < 10; ++i)
        preview->LoadingAnimateTick();
    EXPECT_EQ(preview->LoadingPendingLabel()->text(), QString());
    preview->LoadingAnimateTick();
    EXPECT_EQ(preview->LoadingPendingLabel()->text(), QStringLiteral("."));
    EXPECT_EQ(preview->LoadingImage(), QStringLiteral("CHARTS_SCHEMA_LOADING_11"));
    preview->SetRefreshing(false);
    EXPECT_TRUE(preview->LoadingPanel()->isHidden());
    EXPECT_FALSE(preview->LoadingTimer()->isActive());
    EXPECT_TRUE(form->SourceTree()->isEnabled());
}

// Each of the twelve frames shows a picture of its own while a refresh runs.
TEST_F(PreviewTest, EveryLoadingFrameShowsItsPicture)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    TDataSourcePreview *preview = form->Preview();
    auto *picture = preview->LoadingPanel()->findChild<QLabel *>(QStringLiteral("imgLoading"));
    ASSERT_NE(picture, nullptr);
    preview->SetRefreshing(true);
    QList<QImage> frames;
    for (int i = 0; i < 12; ++i) {
        frames << picture->pixmap().toImage();
        EXPECT_FALSE(frames.last().isNull()) << preview->LoadingImage().toStdString();
        preview->LoadingAnimateTick();
    }
    for (int i = 0; i < 12; ++i)
        EXPECT_NE(frames[i], frames[(i + 1) % 12]) << "frame " << i + 1 << " differs from the next";
    EXPECT_EQ(picture->pixmap().toImage(), frames.first()) << "the thirteenth tick starts again";
    preview->SetRefreshing(false);
}

TEST(PreviewLayoutTest, SplitterOutsideTheBodyGivesTheBottomHalf)
{
    const struct {
        int top, height;
        std::optional<int> bottom;
    } cases[] = {{-5, 400, 200}, {0, 400, std::nullopt}, {280, 400, std::nullopt}, {281, 400, 200},
                 {100, 401, std::nullopt}, {300, 301, 150}};
    for (const auto &c : cases)
        EXPECT_EQ(TDataSourcePreview::RepairedBottomHeight(c.top, c.height), c.bottom) << c.top << " " << c.height;
}

// The criteria editors and their header buttons, enabled or not, as
// "filter sort projection|filter sort projection".
static QString criteriaStates(TChartsDataSourceDesignForm *form)
{
    TDataSourceCriteria *criteria = form->Criteria();
    TChartsInfoStatusPanel *panel = form->Preview()->InfoStatusPanel();
    const auto on = [](const QWidget *widget) { return widget && widget->isEnabled() ? '1' : '0'; };
    return QStringLiteral("%1%2%3|%4%5%6")
        .arg(on(criteria->FilterFrame()))
        .arg(on(criteria->SortFrame()))
        .arg(on(criteria->ProjectionFrame()))
        .arg(on(panel->ToggleFilterButton()))
        .arg(on(panel->ToggleSortButton()))
        .arg(on(panel->ToggleProjectionButton()));
}

// A new data source in its designer, its tables added as a drop adds them,
// then taken back and given again with the window's Undo and Redo, which
// disable the window's areas while they run: the first table shows its rows
// at once, and the filter, sort and projection follow the tree without
// Refresh Data, off only while no table is left.
TEST_F(PreviewTest, AddedTablesShowTheirRowsAndUndoKeepsTheCriteriaWithTheTree)
{
    const TFreshDesigner fresh = freshDesigner();
    ASSERT_NE(fresh.form, nullptr);
    TChartsDataSourceDesignForm *form = fresh.form;
    void *dataSource = fresh.dataSource;
    void *orders = table(fresh, "orders");
    void *customers = table(fresh, "customers");
    ASSERT_TRUE(orders && customers);
    const auto nodes = [&] { return facade.chartsWorkspaceFormObtainJoinTreeNodeCount(service, dataSource); };
    const auto command = [&](const char *name) { workspace->WorkspaceActions()->Action(QString::fromLatin1(name))->trigger(); };

    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, orders, nullptr));
    ASSERT_TRUE(waitUntil([&] { return form->Preview()->Dataset() && settled(form); }));
    // The first page of the orders.
    EXPECT_EQ(rows(form->Preview()->Dataset()).size(), std::min<std::size_t>(1000, handRows("SELECT * FROM orders").size()));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, customers, nullptr));
    ASSERT_TRUE(waitUntil([&] { return nodes() == 2; }));
    settle(1500);
    EXPECT_EQ(criteriaStates(form), QStringLiteral("111|111"));

    struct Step {
        const char *command;
        quint32 nodes;
        const char *states;
    } const steps[] = {{"acUndo", 1, "111|111"}, {"acUndo", 0, "000|000"}, {"acRedo", 1, "111|111"}};
    for (const Step &step : steps) {
        SCOPED_TRACE(testing::Message() << step.command << " to " << step.nodes << " tables");
        // The workspace window disables its areas while an undo or redo
        // runs, as its designer's host does here.
        form->setEnabled(false);
        command(step.command);
        ASSERT_TRUE(waitUntil([&] { return nodes() == step.nodes; }));
        // What the tree change sets off has settled.
        settle(1500);
        form->setEnabled(true);
        EXPECT_EQ(criteriaStates(form), QLatin1String(step.states));
    }
}

// A second table that no key links to the first makes a join without a
// condition, and the preview empties: the status bar follows it, with no
// record position, total or refresh time left from the first table's rows,
// as before any table was added; rows shown again bring them back.
TEST_F(PreviewTest, TheStatusBarFollowsAPreviewEmptiedByAJoinWithoutACondition)
{
    const TFreshDesigner fresh = freshDesigner();
    ASSERT_NE(fresh.form, nullptr);
    TChartsDataSourceDesignForm *form = fresh.form;
    TDataSourceStatusBar *bar = form->StatusBarPanels();
    const auto panels = [bar] {
        return QStringList{bar->Panel(1)->text(), bar->Panel(2)->text(), bar->Panel(3)->text()}.join(QLatin1Char('|'));
    };
    const QString never = QStringLiteral("Data Refresh Time: --");
    const QString noRows = panels();
    EXPECT_EQ(noRows, QStringLiteral("|Total Records: 0|") + never);
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, fresh.dataSource, table(fresh, "customers"), nullptr));
    ASSERT_TRUE(waitUntil([&] { return form->Preview()->Dataset() && settled(form); }));
    const QString total = QStringLiteral("Total Records: ") + QString::number(handRows("SELECT * FROM customers").size());
    const auto showsCustomers = [&] {
        return bar->Panel(1)->text().startsWith(QStringLiteral("Record 1 of")) && bar->Panel(2)->text() == total &&
               bar->Panel(3)->text() != never;
    };
    EXPECT_TRUE(waitUntil(showsCustomers)) << panels().toStdString();

    const int shown = form->Preview()->ShownResultCount();
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, fresh.dataSource, table(fresh, "products"), nullptr));
    ASSERT_TRUE(waitUntil([&] { return form->Preview()->ShownResultCount() > shown && settled(form); }));
    settle();
    ASSERT_EQ(form->Preview()->Dataset(), nullptr);
    EXPECT_FALSE(bar->WarningIcon()->isHidden());
    EXPECT_TRUE(bar->WarningIcon()->toolTip().contains(QStringLiteral("needs a condition")))
        << bar->WarningIcon()->toolTip().toStdString();
    EXPECT_EQ(panels(), noRows);

    // Without the second table, Refresh Data shows the rows again.
    workspace->WorkspaceActions()->Action(QStringLiteral("acUndo"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return facade.chartsWorkspaceFormObtainJoinTreeNodeCount(service, fresh.dataSource) == 1; }));
    settle();
    form->Preview()->RefreshData();
    EXPECT_TRUE(waitUntil([&] { return form->Preview()->Dataset() && settled(form) && showsCustomers(); }))
        << panels().toStdString();
}

TEST_F(PreviewTest, TheOpeningEndsWithAFinalCountWhenTheFirstRunEndedBeforeIt)
{
    const TFreshDesigner fresh = freshDesigner();
    ASSERT_NE(fresh.form, nullptr);
    TDataSourcePreview *preview = fresh.form->Preview();
    TDataSourceStatusBar *bar = fresh.form->StatusBarPanels();
    const QString noRows = QStringLiteral("Total Records: 0");

    // A data source with no table runs at once: the worker's start and end
    // of the run can both be handled before the opening's end.
    preview->SetRefreshing(true);
    preview->SetRefreshing(false);
    bar->FollowOpening();
    EXPECT_FALSE(bar->IsProgressRunning());
    EXPECT_EQ(bar->Panel(2)->text(), noRows);
    EXPECT_EQ(bar->Panel(3)->text(), QStringLiteral("Data Refresh Time: --"));

    // A run still under way when the opening ends is followed to its end.
    preview->SetRefreshing(true);
    bar->FollowOpening();
    EXPECT_TRUE(bar->IsProgressRunning());
    EXPECT_EQ(bar->Panel(2)->text(), QStringLiteral("0 records fetched  "));
    preview->SetRefreshing(false);
    EXPECT_FALSE(bar->IsProgressRunning());
    EXPECT_EQ(bar->Panel(2)->text(), noRows);
}

// The grid menu's columns item is the columns pane's own toggle: captioned
// "Columns", checked while the pane shows, and picking it hides or shows
// the pane.
TEST_F(PreviewTest, TheGridMenusColumnsItemTogglesThePaneAndShowsItsState)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    form->show();
    settle();
    TZelmoraGrid *grid = form->Preview()->DataEditFrame()->NGrid;
    QWidget *pane = form->ColumnsPane()->Pane();
    ASSERT_TRUE(pane->isVisible());
    // Right-clicks a cell and picks "Columns"; answers its check mark as
    // the menu showed it, or nullopt when the menu had no such item.
    const auto pickColumns = [&]() -> std::optional<bool> {
        // The grid opens its menu where the mouse is.
        const QPoint at = grid->viewport()->rect().center();
        QCursor::setPos(grid->viewport()->mapToGlobal(at));
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return std::nullopt;
        for (QAction *action : menu->actions())
            if (action->text() == QStringLiteral("Columns") && action->isVisible() && action->isEnabled()) {
                const bool checked = action->isCheckable() && action->isChecked();
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return checked;
            }
        menu->close();
        return std::nullopt;
    };
    EXPECT_EQ(pickColumns(), std::optional<bool>(true));
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(pickColumns(), std::optional<bool>(false));
    EXPECT_TRUE(pane->isVisible());
}

// A text that stands in one cell of the preview only: typed into the find
// bar it is found at once, and Next comes round to the same cell again
// instead of saying that it is not there.
TEST_F(PreviewTest, NextOnTheOnlyMatchInThePreviewFindsItAgain)
{
    // The customers, one row each.
    const TFreshDesigner fresh = freshDesigner();
    ASSERT_NE(fresh.form, nullptr);
    TChartsDataSourceDesignForm *form = fresh.form;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, fresh.dataSource, table(fresh, "customers"), nullptr));
    ASSERT_TRUE(waitUntil([&] { return form->Preview()->Dataset() && settled(form); }));
    settle();
    form->show();
    QApplication::setActiveWindow(form);
    settle();
    TDataEditFrame *frame = form->Preview()->DataEditFrame();
    TZelmoraGrid *grid = frame->NGrid;
    void *dataset = form->Preview()->Dataset();
    ASSERT_NE(dataset, nullptr);
    // A whole cell text, past the first record, that occurs once in all.
    const Rows all = rows(dataset);
    const QStringList names = columns(dataset);
    const auto occurrences = [&](const QString &part) {
        qsizetype count = 0;
        for (const auto &row : all)
            for (const QString &cell : row)
                count += cell.count(part, Qt::CaseInsensitive);
        return count;
    };
    int record = -1, column = -1;
    QString wanted;
    for (std::size_t r = 1; r < all.size() && r < 20 && column < 0; ++r)
        for (int c = 0; c < names.size() && column < 0; ++c) {
            const QString &text = all[r][std::size_t(c)];
            if (text.size() >= 5 && text.at(0).isLetter() && occurrences(text) == 1) {
                record = int(r) + 1;
                column = c;
                wanted = text;
            }
        }
    ASSERT_GE(column, 0) << "the sample has no text that stands once";

    TSearchBar2HandlerForDataEdit *handler = frame->GridSearchHandler();
    int ends = 0;
    const TSearchBarEvent frameEvent = CountSearchBarEvents(handler, ends);
    const auto at = [&] {
        TColumn *selected = grid->Column(grid->Col() - grid->IndicatorOffset());
        return QStringLiteral("%1 %2").arg(selected ? selected->FieldName : QString()).arg(
            frame->CCDatasetForDisplay()->RecNo());
    };
    const QString expected = QStringLiteral("%1 %2").arg(names[column]).arg(record);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    TSearchBar2Frame *bar = frame->SearchBarFrame();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_TRUE(waitUntil([&] { return bar->cbFind->hasFocus(); }));
    // The search as you type finds it first.
    QTest::keyClicks(bar->cbFind, wanted);
    ASSERT_TRUE(waitUntil([&] { return ends == 1; }));
    EXPECT_EQ(at(), expected);
    QTest::mouseClick(bar->btFindNext, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ends == 2; }));
    EXPECT_EQ(at(), expected);
    EXPECT_TRUE(bar->laWarning->text().isEmpty()) << bar->laWarning->text().toStdString();
    bar->cbFind->setFocus();
    QTest::keyClick(bar->cbFind, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return ends == 3; }));
    EXPECT_EQ(at(), expected);
    EXPECT_TRUE(bar->laWarning->text().isEmpty()) << bar->laWarning->text().toStdString();
    handler->OnSearchBarEvent = frameEvent;
}

// Refresh Data brings the same rows again; the grid stays on the cell the
// user clicked, also when an earlier refresh left a position of its own.
TEST_F(PreviewTest, RefreshDataKeepsTheCellTheUserClicked)
{
    TChartsDataSourceDesignForm *form = shownDesigner(QStringLiteral("Order Lines"));
    TDataSourcePreview *preview = form->Preview();
    TDataEditFrame *frame = preview->DataEditFrame();
    TZelmoraGrid *grid = frame->NGrid;
    for (const int visualRow : {3, 5}) {
        const QRect cell = grid->CellRect(visualRow - 1 + grid->IndicatorOffset(), grid->TopRow() + visualRow);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
        const int record = frame->CCDatasetForDisplay()->RecNo();
        ASSERT_GT(record, 1) << "the click chose a record of its own";
        const int column = grid->Col();

        const int shown = preview->ShownResultCount();
        preview->RefreshDataAction()->trigger();
        nextResult(form, shown);
        EXPECT_EQ(frame->CCDatasetForDisplay()->RecNo(), record) << "after a click on record " << record;
        EXPECT_EQ(grid->Col(), column) << "after a click on record " << record;
    }
}

// A refresh that brings a changed value into the cell the user is on shows
// that value in the hex pane too, although the cell itself did not move.
TEST_F(PreviewTest, RefreshDataShowsTheChangedValueOfTheCurrentCellInTheHexPane)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
    TDataSourcePreview *preview = form->Preview();
    form->resize(1800, 900);
    form->show();
    QApplication::setActiveWindow(form);
    settle();
    TDataEditFrame *frame = preview->DataEditFrame();
    TZelmoraGrid *grid = frame->NGrid;
    frame->SetShowActiveEditor(4);
    settle();
    int quantity = -1, orderId = -1, lineNo = -1;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const QString name = grid->Column(i)->FieldName;
        if (name == QLatin1String("order_lines.quantity"))
            quantity = i;
        else if (name == QLatin1String("order_lines.order_id"))
            orderId = i;
        else if (name == QLatin1String("order_lines.line_no"))
            lineNo = i;
    }
    ASSERT_GE(quantity, 0);
    ASSERT_GE(orderId, 0);
    ASSERT_GE(lineNo, 0);
    const QRect cell = grid->CellRect(quantity + grid->IndicatorOffset(), grid->TopRow() + 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    settle();
    TCCDataset *shown = frame->CCDatasetForDisplay();
    const int record = shown->RecNo();
    ASSERT_GT(record, 1);
    ASSERT_EQ(grid->Col(), quantity + grid->IndicatorOffset());
    const QString order = shown->FieldByName(grid->Column(orderId)->FieldName)->AsString();
    const QString line = shown->FieldByName(grid->Column(lineNo)->FieldName)->AsString();
    ASSERT_TRUE(frame->IsShowingEditorHex());
    ASSERT_EQ(frame->hexEditor->Data(), shown->FieldByName(grid->Column(quantity)->FieldName)->AsString().toUtf8());

    sqlite3 *db = nullptr;
    const QString path = documents.filePath(QStringLiteral("Zelmora Plotforge/Zelmora Sample.db"));
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const std::string sql = "UPDATE order_lines SET quantity = 4242 WHERE order_id = " + order.toStdString() +
                            " AND line_no = " + line.toStdString();
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    const int results = preview->ShownResultCount();
    preview->RefreshDataAction()->trigger();
    nextResult(form, results);
    settle();
    ASSERT_EQ(frame->CCDatasetForDisplay()->RecNo(), record);
    ASSERT_EQ(grid->Col(), quantity + grid->IndicatorOffset());
    EXPECT_EQ(frame->hexEditor->Data(), QByteArray("4242"));
}

// The error bar that a mode change showed tells the error of the last run:
// another failure gives its own text, a good refresh takes the bar away.
TEST_F(PreviewTest, TheRefreshErrorBarFollowsEachLaterRefresh)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Monthly Sales"));
    TDataSourcePreview *preview = form->Preview();
    const QString path = documents.filePath(QStringLiteral("Zelmora Plotforge/Zelmora Sample.db"));
    const auto execute = [&](const char *sql) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    const auto refresh = [&] {
        const int results = preview->ShownResultCount();
        preview->RefreshDataAction()->trigger();
        nextResult(form, results);
    };
    const auto barText = [&] {
        return form->IsNotificationBarErrorShown() && form->NotificationBarError()
                   ? form->NotificationBarError()->Message()
                   : QString();
    };

    ASSERT_NO_FATAL_FAILURE(execute("DROP VIEW monthly_sales"));
    refresh();
    ASSERT_FALSE(form->IsNotificationBarErrorShown());
    TDataSourceModeStrip *strip = form->JoinDiagram()->ModeStrip();
    strip->ArchiveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return barText().contains(QStringLiteral("no such table: monthly_sales")); }))
        << barText().toStdString();
    strip->LiveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return strip->LiveButton()->isChecked() && settled(form); }));
    settle();

    ASSERT_NO_FATAL_FAILURE(execute("CREATE VIEW monthly_sales AS SELECT substr(order_date, 1, 7) AS month, "
                                    "count(*) AS revenue FROM orders GROUP BY month"));
    refresh();
    EXPECT_TRUE(waitUntil([&] { return barText().contains(QStringLiteral("no such column: orders")); }))
        << barText().toStdString();

    ASSERT_NO_FATAL_FAILURE(execute("DROP VIEW monthly_sales"));
    ASSERT_NO_FATAL_FAILURE(execute("CREATE VIEW monthly_sales AS SELECT substr(order_date, 1, 7) AS month, "
                                    "count(*) AS orders, count(*) AS revenue FROM orders GROUP BY month"));
    refresh();
    ASSERT_NE(preview->Dataset(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return !form->IsNotificationBarErrorShown(); })) << barText().toStdString();
}

// The wheel moves the current record of the preview grid: the status bar
// shows the record reached at once, and a selected block keeps its summary.
TEST_F(PreviewTest, TheStatusBarFollowsTheRecordTheWheelReaches)
{
    TChartsDataSourceDesignForm *form = shownDesigner(QStringLiteral("Order Lines"));
    TDataSourcePreview *preview = form->Preview();
    TDataEditFrame *frame = preview->DataEditFrame();
    TZelmoraGrid *grid = frame->NGrid;
    QLabel *position = form->StatusBarPanels()->Panel(1);
    const int col = grid->IndicatorOffset() + 1;
    auto cell = [&](int visualRow) { return grid->CellRect(col, grid->TopRow() + visualRow - 1).center(); };
    auto wheel = [&](int notches, Qt::KeyboardModifiers modifiers = {}) {
        const QPoint at = cell(1);
        QWheelEvent event(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
        QApplication::processEvents();
    };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(3));
    QApplication::processEvents();
    ASSERT_EQ(frame->CCDatasetForDisplay()->RecNo(), 3);
    ASSERT_TRUE(position->text().startsWith(QStringLiteral("Record 3 of"))) << position->text().toStdString();
    struct Step {
        int notches;
        int record;
    } const steps[] = {{1, 2}, {-2, 4}, {3, 1}};
    for (const Step &step : steps) {
        wheel(step.notches);
        EXPECT_EQ(frame->CCDatasetForDisplay()->RecNo(), step.record);
        EXPECT_TRUE(position->text().startsWith(QStringLiteral("Record %1 of").arg(step.record)))
            << "after " << step.notches << " notches: " << position->text().toStdString();
    }
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell(2));
    QApplication::processEvents();
    const QString summary = position->text();
    ASSERT_TRUE(summary.endsWith(QStringLiteral("selected"))) << summary.toStdString();
    wheel(-1);
    EXPECT_EQ(position->text(), summary);
}

// The preview's columns take no edits; Tab and Shift+Tab still walk the
// current cell from column to column.
TEST_F(PreviewTest, TabAndShiftTabMoveThroughTheColumnsOfTheReadOnlyPreview)
{
    TChartsDataSourceDesignForm *form = shownDesigner(QStringLiteral("Order Lines"));
    TDataSourcePreview *preview = form->Preview();
    TZelmoraGrid *grid = preview->DataEditFrame()->NGrid;
    ASSERT_GE(grid->ColumnCount(), 3);
    const int first = grid->IndicatorOffset();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(first, grid->TopRow()).center());
    QApplication::processEvents();
    ASSERT_EQ(grid->Col(), first);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int col; // after the key, from the first column
    } const steps[] = {{Qt::Key_Tab, {}, 1}, {Qt::Key_Tab, {}, 2}, {Qt::Key_Backtab, Qt::ShiftModifier, 1},
                       {Qt::Key_Backtab, Qt::ShiftModifier, 0}};
    for (const Step &step : steps) {
        QTest::keyClick(grid, step.key, step.modifiers);
        EXPECT_EQ(grid->Col(), first + step.col) << "after " << QKeySequence(step.key).toString().toStdString();
        EXPECT_TRUE(grid->hasFocus());
    }
}
