// The information pane on the right of the dashboard designer: the header
// rows (the dashboard, the chart selected on the canvas and its data
// source) above two pages, the dashboard's properties and the "Using" tree
// of the workspace objects the dashboard uses.
#include "ChartsDashboardDesignForm.h"

#include "CCZelmora.h"
#include "CMChartsChart.h"
#include "ChartsHeaderInfoPanel.h"
#include "ChartsWorkspaceDesignForm.h"
#include "InfoPageControlFrame.h"
#include "Localization.h"
#include "WorkspaceInfoPane.h"
#include "WorkspaceRelationTrees.h"
#include "ZelmoraRoutines_Charts.h"
#include "ZelmoraRoutines_LibKor.h"
#include "libtarn.h"

#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

using namespace libkorInterface;

namespace {

// Icon of the data source row when the selected chart has no data source or its data source is
// deleted.
constexpr int NoDataSourceImage = 146;

// Climbs the parent chain to the nearest workspace window and returns its information pane, or
// null when the designer sits in none. The search runs anew on each call, so nothing has to be
// updated when the designer gets another parent.
TWorkspaceInfoPane *workspaceInfoPane(const QWidget *designer)
{
    for (QWidget *w = designer->parentWidget(); w; w = w->parentWidget())
        if (auto *workspace = qobject_cast<TChartsWorkspaceDesignForm *>(w))
            return workspace->InfoPane();
    return nullptr;
}

} // namespace

// Builds both pages and wires their events. FHeaderInfoPane and plChartProperties are used but not
// made here, so they must exist before the call.
void TChartsDashboardDesignForm::CreateInfoPane(QWidget *Host)
{
    plInfoPageControl = new TInfoPageControlFrame(Host);
    plInfoPageControl->setObjectName(QStringLiteral("plInfoPageControl"));
    plInfoPageControl->setCustomizeTitle(true, FHeaderInfoPane);
    FGeneralInfoPane = plInfoPageControl->addPage(plChartProperties, Localization::rsDashboardProperties,
                                                  QStringLiteral("INFO_DASHBOARD_PROPERTIES"),
                                                  QStringLiteral("INFO_DASHBOARD_PROPERTIES_SELECTED"), true, true);
    FDependencyTreeRightClickMenu = new QMenu(this);
    // The menu is filled each time it is about to open, so its entries match the current item and
    // the current tree mode.
    connect(FDependencyTreeRightClickMenu, &QMenu::aboutToShow, this, [this] { UsingTreePopup(); });
    FVTUsing = CreateRelationTree(Host, "FVTUsing", FDependencyTreeRightClickMenu);
    FVTUsing->setIconSize(QSize(ScaleValue(16), ScaleValue(16)));
    connect(FVTUsing, &QTreeWidget::itemDoubleClicked, this, [this] { OpenUsingTreeObject(); });
    FVTUsingInfoPane = plInfoPageControl->addPage(FVTUsing, Localization::rsUsing, QStringLiteral("INFO_USING"),
                                                  QStringLiteral("INFO_USING_SELECTED"), true, true);
    StyleRelationPageMessage(FVTUsingInfoPane);
    // The dashboard row shows on the Using page; the selected chart's rows
    // wait for the next selection.
    plInfoPageControl->FOnPageChanged = [this](TInfoPage *page) {
        FHeaderInfoPane->showInfo(0, page != FGeneralInfoPane);
        FHeaderInfoPane->showInfo(1, false);
        FHeaderInfoPane->showInfo(2, false);
    };
    plInfoPageControl->setActivePage(FGeneralInfoPane);
    // Comes last because it needs the tree, its page and the page control made above.
    UpdateUsingTree();
}

// Asks the workspace window for the tree mode, so the designer stores no copy of it. Without a
// workspace window the tree is flat.
bool TChartsDashboardDesignForm::IsFlattenTree() const
{
    const TWorkspaceInfoPane *pane = workspaceInfoPane(this);
    return pane ? pane->IsFlattenTree() : true;
}

// Fills header rows 1 (the chart) and 2 (its data source) from the canvas selection. They show
// only when exactly one object is selected and it represents a chart; with none or several
// selected, both rows are hidden.
void TChartsDashboardDesignForm::UpdateChartInfoPaneHeader()
{
    if (!FHeaderInfoPane)
        return;
    void *chart = nullptr;
    void *diagram = CurrentPageDiagram();
    // The charts library's functions are pointers that may be null, so each is tested before it is
    // called. The count is checked first, which makes index 0 the only selected object.
    if (diagram && tarn::dv_getNumberOfSelectedDashboardObjectForDiagram &&
        tarn::dv_getNumberOfSelectedDashboardObjectForDiagram(FDVDashboardHandle, diagram) == 1 &&
        tarn::dv_getRepresentedObjectFromSelectedDashboardObjectAtIndexFromDiagram)
        chart = tarn::dv_getRepresentedObjectFromSelectedDashboardObjectAtIndexFromDiagram(FDVDashboardHandle,
                                                                                            diagram, 0);
    if (!chart) {
        FHeaderInfoPane->showInfo(1, false);
        FHeaderInfoPane->showInfo(2, false);
        // The click handlers go along with the rows, since they hold the handle of the chart or
        // data source selected before.
        FHeaderInfoPane->setInfoClickEvent(1, {});
        FHeaderInfoPane->setInfoClickEvent(2, {});
        return;
    }
    void *dataSource = nullptr;
    qint32 chartType = -1;
    {
        TCMChartsChart wrapper;
        wrapper.FCCHandle = chart;
        // Declared after the wrapper, so it is destroyed first and the bracket closes while the
        // wrapper still exists. The inner block ends the read access before the names and icons
        // are looked up below.
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        chartType = wrapper.ChartType();
        dataSource = wrapper.GetObjectProp(3);
    }
    // The click handlers below can outlive this window. They keep its form ID and test it before
    // they touch the window pointer, which is why IsFormAlive stands first in their conditions.
    const quint32 formID = FormID();
    TChartsDashboardDesignForm *window = this;
    FHeaderInfoPane->updateInfo(1, ObtainObjectDisplayName(chart), ObtainChartTypeDisplayName(chartType),
                                ObtainChartsObjectImageIndex(chart, FWorkspaceDesignFormHandle));
    // Without a design handler the row gets an empty function. A handler assigned later takes
    // effect on the row only after this method has run again.
    FHeaderInfoPane->setInfoClickEvent(1, FOnDesignChartEvent ? std::function<void()>([formID, window, chart] {
        if (IsFormAlive(formID) && window->FOnDesignChartEvent)
            window->FOnDesignChartEvent(chart);
    })
                                                              : std::function<void()>());
    // A missing data source or a missing core facade counts as gone. The order matters: the facade
    // is asked only when both exist.
    const bool dataSourceGone =
        !dataSource || !CoreFacade ||
        CoreFacade->chartsWorkspaceFormIsDataSourceDeleted(FWorkspaceDesignFormHandle, dataSource);
    if (dataSourceGone) {
        FHeaderInfoPane->updateInfo(2, QStringLiteral("--"), Localization::rsConnEdDataSource, NoDataSourceImage);
        FHeaderInfoPane->setInfoClickEvent(2, {});
    } else {
        FHeaderInfoPane->updateInfo(2, ObtainObjectDisplayName(dataSource), Localization::rsConnEdDataSource,
                                    ObtainChartsObjectImageIndex(dataSource, FWorkspaceDesignFormHandle));
        FHeaderInfoPane->setInfoClickEvent(
            2, FOnDesignDataSourceEvent ? std::function<void()>([formID, window, dataSource] {
                if (IsFormAlive(formID) && window->FOnDesignDataSourceEvent)
                    window->FOnDesignDataSourceEvent(dataSource);
            })
                                        : std::function<void()>());
    }
    // Both rows appear together once their texts and handlers are set, even when the data source
    // row shows only "--".
    FHeaderInfoPane->showInfo(1, true);
    FHeaderInfoPane->showInfo(2, true);
}

// Rebuilds the Using tree from the current relation node. A missing node, a missing list and an
// empty list are treated alike: the tree and its page header are hidden and a message takes their
// place.
void TChartsDashboardDesignForm::UpdateUsingTree()
{
    if (!FVTUsing)
        return;
    FVTUsing->clear();
    const QList<STChartsObjectRelationNode> *used =
        FObjectRelationUsingNode ? FObjectRelationUsingNode->usingList : nullptr;
    if (!used || used->isEmpty()) {
        plInfoPageControl->SetPageHeaderHidden(FVTUsingInfoPane, true);
        FVTUsingInfoPane->SetText(Localization::rsNoUsingAvailable);
        FVTUsing->hide();
        return;
    }
    plInfoPageControl->SetPageHeaderHidden(FVTUsingInfoPane, false);
    // Removes the message that an earlier run without objects may have left on the page.
    FVTUsingInfoPane->SetText(QString());
    // The tree mode is read at each rebuild, so a change made in the workspace window shows here
    // only after the next call.
    FillRelationTree(FVTUsing, *used, TChartsRelationDirection::Using, IsFlattenTree(),
                     TRelationTreeLookups::Core(FWorkspaceDesignFormHandle, this));
    FVTUsing->show();
}

void TChartsDashboardDesignForm::UsingTreePopup()
{
    // Clearing also deletes the actions the menu owns, so repeated openings do not pile up
    // entries.
    FDependencyTreeRightClickMenu->clear();
    const bool onUsingPage = plInfoPageControl->ActivePage() == FVTUsingInfoPane;
    void *object = onUsingPage ? RelationTreeItemObject(FVTUsing->currentItem()) : nullptr;
    // Without an object the type is -1, which matches neither kind below, so the menu opens
    // without a design entry.
    const TCMObjectType type = object ? ObtainObjectTypeOfHandle(object) : TCMObjectType(-1);
    if (type == ChartsDataSource || type == ChartsChart) {
        FDependencyTreeRightClickMenu->addAction(
            type == ChartsDataSource ? Localization::rsDesignDataSource : Localization::rsDesignChart, this,
            [this] { OpenUsingTreeObject(); });
        FDependencyTreeRightClickMenu->addSeparator();
    }
    const bool flat = IsFlattenTree();
    // The active page is tested again when the entry is chosen, because the tree belongs to the
    // Using page alone.
    QAction *expand = FDependencyTreeRightClickMenu->addAction(Localization::rsExpandAll, this, [this] {
        if (plInfoPageControl->ActivePage() == FVTUsingInfoPane)
            FVTUsing->expandAll();
    });
    // Expanding and collapsing are offered only while the tree is nested.
    expand->setEnabled(!flat);
    QAction *collapse = FDependencyTreeRightClickMenu->addAction(Localization::rsCollapseAll, this, [this] {
        if (plInfoPageControl->ActivePage() == FVTUsingInfoPane)
            FVTUsing->collapseAll();
    });
    collapse->setEnabled(!flat);
    QAction *flatten = FDependencyTreeRightClickMenu->addAction(Localization::rsFlattenObjectList, this, [this] {
        // The workspace window keeps the choice for its own trees too.
        if (TWorkspaceInfoPane *pane = workspaceInfoPane(this))
            pane->SetIsFlattenTree(!pane->IsFlattenTree());
        UpdateUsingTree();
    });
    // Setting the check mark after connecting is harmless: setChecked does not emit triggered, the
    // signal the action is connected to, so opening the menu does not switch the mode.
    flatten->setCheckable(true);
    flatten->setChecked(flat);
}

// Shared by the double click and the menu's design entry. Both act on the tree's current item, and
// nothing happens while another page is active.
void TChartsDashboardDesignForm::OpenUsingTreeObject()
{
    if (plInfoPageControl->ActivePage() != FVTUsingInfoPane)
        return;
    DesignRelationObject(RelationTreeItemObject(FVTUsing->currentItem()), FOnDesignDataSourceEvent,
                         FOnDesignChartEvent, {});
}
