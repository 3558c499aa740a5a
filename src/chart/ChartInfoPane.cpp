// The right column of the chart designer: the information pane with the
// chart's property panel ("Properties"), the objects the chart uses
// ("Using") and the objects that use it ("Used By"), under a header with the
// chart's name and type. The panel is the one the core library describes
// for the chart; the relation trees are copied from the core library's
// relation graph when it reports the chart's relations.
#include "ChartsChartDesign.h"

#include "CCZelmora.h"
#include "CMChartsChart.h"
#include "CMObject.h"
#include "ChartsHeaderInfoPanel.h"
#include "ChartTypeTable.h"
#include "ChartsInfoStatus.h"
#include "ChartsParameterTree.h"
#include "ControlFrame.h"
#include "DarkTheme.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "InfoPageControlFrame.h"
#include "PropertyPaneTheme.h"
#include "ScaledFont.h"
#include "ThemeColors.h"
#include "ZelmoraRoutines_Charts.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"
#include "WorkspaceRelationTrees.h"
#include "Localization.h"

#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

using namespace libkorInterface;

namespace {

// Holds the core object's handle as a void pointer on each relation item. addRelationSubtree
// writes it and relationHandleOf reads it; both must use the same role and type.
constexpr int RelationHandleRole = Qt::UserRole;

// The parent owns the new widget and deletes it, so callers keep only a plain pointer.
QWidget *panel(QWidget *parent, const char *name)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void *relationHandleOf(const QTreeWidgetItem *item)
{
    // A null item gives a null handle, which lets callers pass the current item of a tree without
    // checking that one is selected.
    return item ? item->data(0, RelationHandleRole).value<void *>() : nullptr;
}

// The nodes of a list in the trees' order: data sources, charts, dashboards,
// each kind by name.
QList<const STChartsObjectRelationNode *> sortedNodes(const QList<STChartsObjectRelationNode> &nodes)
{
    // The result points into the given list and copies no nodes, so it is good only while that
    // list exists and stays unchanged.
    QList<const STChartsObjectRelationNode *> sorted;
    for (const STChartsObjectRelationNode &node : nodes)
        sorted.append(&node);
    // Nodes that compare as equal keep the order they had in the list, so the tree does not
    // reshuffle them from one refresh to the next.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto *left, const auto *right) {
        return CompareChartsRelationObjects(left->cmObject, right->cmObject) < 0;
    });
    return sorted;
}

// One node of a relation tree and, below it, the nodes its list in the
// tree's direction leads to.
void addRelationSubtree(QTreeWidget *tree, QTreeWidgetItem *parent, const STChartsObjectRelationNode &node,
                        TChartsRelationDirection direction, void *formService)
{
    // Each constructor attaches the item at once, to the parent item or as a top-level item of the
    // tree, which then owns it. No separate add or delete is needed.
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, ObtainObjectDisplayName(node.cmObject));
    item->setData(0, RelationHandleRole, QVariant::fromValue(node.cmObject));
    // Without an image list the item simply shows its name.
    if (TVirtualImageList *images = ObtainImageList(il16x16, tree))
        item->setIcon(0, images->GetIcon(ObtainChartsObjectImageIndex(node.cmObject, formService)));
    // Only the list for the tree's own direction is followed, on every level. The recursion ends
    // at a node whose list is null or empty.
    const QList<STChartsObjectRelationNode> *children =
        direction == TChartsRelationDirection::Using ? node.usingList : node.usedByList;
    if (!children)
        return;
    for (const STChartsObjectRelationNode *child : sortedNodes(*children))
        addRelationSubtree(tree, item, *child, direction, formService);
    // Nodes that have a list are opened, so the user sees the relations below them without a
    // click.
    item->setExpanded(true);
}

} // namespace

// The order of the steps matters: the menu exists before the trees that take it, and the pages
// exist before one is made active. Widgets get their parents here, so Qt deletes them with the
// window.
void TChartsChartDesignForm::SetupInfoPane()
{
    auto *right = new QVBoxLayout(plRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    plInfoPageControl = new TInfoPageControlFrame(plRight);
    plInfoPageControl->setObjectName(QStringLiteral("plInfoPageControl"));
    right->addWidget(plInfoPageControl);

    plChartProperties = panel(plRight, "plChartProperties");
    auto *properties = new QVBoxLayout(plChartProperties);
    properties->setContentsMargins(0, 0, 0, 0);
    properties->setSpacing(0);
    laChartPropertiesLoading = new QLabel(Localization::rsDSDLoading + QStringLiteral("..."), plChartProperties);
    laChartPropertiesLoading->setObjectName(QStringLiteral("laChartPropertiesLoading"));
    laChartPropertiesLoading->setAlignment(Qt::AlignCenter);
    plProperties = panel(plChartProperties, "plProperties");
    auto *propertiesHost = new QVBoxLayout(plProperties);
    propertiesHost->setContentsMargins(0, 0, 0, 0);
    properties->addWidget(laChartPropertiesLoading);
    // The stretch gives the panel's host the spare height. The host is still empty at this point;
    // CreatePropertyPanel puts the control frame into its layout later.
    properties->addWidget(plProperties, 1);

    FDependencyTreeRightClickMenu = new QMenu(this);
    // Both trees share this menu, and its entries are made anew each time it is about to open, to
    // suit the item selected then.
    connect(FDependencyTreeRightClickMenu, &QMenu::aboutToShow, this, [this] { DependencyTreeMenuPopup(); });
    auto makeTree = [this](const char *name) {
        QTreeWidget *tree = CreateRelationTree(plRight, name, FDependencyTreeRightClickMenu);
        tree->setRootIsDecorated(true);
        tree->setIconSize(QSize(ScaleValue(16), ScaleValue(16)));
        // The handler ignores the item Qt passes and goes by the current item of the active page's
        // tree, the same way as the menu does.
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { OpenRelationObject(); });
        return tree;
    };
    FVTUsing = makeTree("FVTUsing");
    FVTUsedBy = makeTree("FVTUsedBy");

    plChartProperties->setVisible(true);
    FGeneralInfoPane = plInfoPageControl->addPage(plChartProperties, Localization::rsInfoProperties,
                                                  QStringLiteral("INFO_OBJECTS_PROPERTIES"),
                                                  QStringLiteral("INFO_OBJECTS_PROPERTIES_SELECTED"), true, true);
    const TRelationPages relationPages = AddRelationPages(plInfoPageControl, FVTUsing, FVTUsedBy);
    FVTUsingInfoPane = relationPages.Using;
    FVTUsedByInfoPane = relationPages.UsedBy;
    for (TInfoPage *page : {FVTUsingInfoPane, FVTUsedByInfoPane})
        StyleRelationPageMessage(page);
    plInfoPageControl->setActivePage(FGeneralInfoPane);

    FChartHeaderInfoPane = new TChartsHeaderInfoPanel(plInfoPageControl);
    FChartHeaderInfoPane->setObjectName(QStringLiteral("FChartHeaderInfoPane"));
    plInfoPageControl->setCustomizeTitle(true, FChartHeaderInfoPane);
    // RefreshChartHeaderInfo later fills this first entry, at index 0.
    FChartHeaderInfoPane->addInfo(true);
}

// The first call creates the control frame and later calls reuse it. A null ControlDescription is
// allowed: the frame is made and themed, but the loading label stays until a call brings a
// description.
void TChartsChartDesignForm::CreatePropertyPanel(void *ControlDescription)
{
    if (!FControlFrame) {
        FControlFrame = new TControlFrame(plProperties);
        FControlFrame->setObjectName(QStringLiteral("FControlFrame"));
        FControlFrame->setParentFormID(FormID());
        FControlFrame->setApplySectionWidth(false);
        FControlFrame->setEnableTextUndo(false);
        FControlFrame->HintPopoverManager = &WorkspaceHintPopoverManager();
        FControlFrame->OnTourHintObtainInfo = ParameterPropertyPaneTourHintInfo;
        // The colour pickers of the panel offer the workspace's palettes.
        FControlFrame->OnColorPickerGetColorSeriesTemplateCount = [this] {
            TCCZelmora *core = CoreFacade;
            // Without the core library the pickers are told there are no palettes.
            return core ? core->chartsWorkspaceFormObtainColorSeriesTemplateCount(FWorkspaceDesignFormHandle) : 0u;
        };
        FControlFrame->OnColorPickerGetColorSeriesValues = [this](quint32 index) { return ColorSeriesValues(index); };
        plProperties->layout()->addWidget(FControlFrame);
    }
    if (ControlDescription) {
        // The label is hidden only after the panel has been filled, so it stays in view until
        // there is something to replace it.
        FControlFrame->prepareShow(ControlDescription);
        laChartPropertiesLoading->hide();
    }
    const bool dark = AppDarkMode();
    // The theme is applied on every call and after prepareShow, so that it also reaches controls
    // the new description brought in.
    ApplyThemeToPropertyPane(plChartProperties, QColor(0x28, 0x28, 0x28), dark);
}

void TChartsChartDesignForm::PostPendingChanges()
{
    // The frame does not exist before the first CreatePropertyPanel call, and until then there are
    // no edits to post.
    if (FControlFrame)
        FControlFrame->postPendingChanges();
}

void TChartsChartDesignForm::RefreshChartHeaderInfo()
{
    // With no chart the header is left as it is, not cleared.
    if (!FChartHandle)
        return;
    TCCZelmora *core = CoreFacade;
    const qint32 chartType = ObtainChartType(FChartHandle);
    // Without the core library the name is empty, but the type and the image are still updated.
    const QString name = core ? core->chartsWorkspaceFormObtainChartName(FWorkspaceDesignFormHandle, FChartHandle)
                              : QString();
    FChartHeaderInfoPane->updateInfo(0, name, ObtainChartTypeDisplayName(chartType),
                                     ObtainChartsObjectImageIndex(FChartHandle, FWorkspaceDesignFormHandle));
}

// This only asks for the relations. The answer comes through OnChartsObjectRelationFetched, and
// until then the trees keep what they show.
void TChartsChartDesignForm::FetchObjectRelations()
{
    if (TCCZelmora *core = CoreFacade; core && FChartHandle)
        core->chartsWorkspaceFormFetchObjectRelation(FWorkspaceDesignFormHandle, FChartHandle, false);
}

// Frees the window's own copies of both trees. It has to run before new trees are stored in these
// members, as OnChartsObjectRelationFetched does.
void TChartsChartDesignForm::ReleaseObjectRelationTrees()
{
    ReleaseChartsObjectRelationTree(FObjectRelationUsingNode);
    ReleaseChartsObjectRelationTree(FObjectRelationUsedByNode);
}

// Rebuilds both trees from the stored copies. The chart itself gets no item: the top level holds
// the entries of its list, with their own relations below them.
void TChartsChartDesignForm::RefreshObjectRelationTrees()
{
    struct Side {
        QTreeWidget *tree;
        TInfoPage *page;
        const QList<STChartsObjectRelationNode> *list;
        TChartsRelationDirection direction;
        const QString &none;
    };
    // Each tree has its own root copy, and only the list in that root's direction is read. Pairing
    // a root with the other direction would show the wrong relations.
    const Side sides[] = {
        {FVTUsing, FVTUsingInfoPane, FObjectRelationUsingNode.usingList, TChartsRelationDirection::Using,
         Localization::rsNoUsingAvailable},
        {FVTUsedBy, FVTUsedByInfoPane, FObjectRelationUsedByNode.usedByList, TChartsRelationDirection::UsedBy,
         Localization::rsNoUsedByAvailable},
    };
    for (const Side &side : sides) {
        side.tree->clear();
        // A null list and an empty one are treated alike: the page's header and tree are hidden
        // and a message takes their place.
        if (!side.list || side.list->isEmpty()) {
            plInfoPageControl->SetPageHeaderHidden(side.page, true);
            side.page->SetText(side.none);
            side.tree->hide();
            continue;
        }
        plInfoPageControl->SetPageHeaderHidden(side.page, false);
        // Painting is off while the items are added, so a large relation tree is drawn once and
        // not item by item.
        side.tree->setUpdatesEnabled(false);
        for (const STChartsObjectRelationNode *node : sortedNodes(*side.list))
            addRelationSubtree(side.tree, nullptr, *node, side.direction, FWorkspaceDesignFormHandle);
        side.tree->setUpdatesEnabled(true);
        side.tree->show();
    }
}

QTreeWidgetItem *TChartsChartDesignForm::SelectedRelationItem() const
{
    const TInfoPage *active = plInfoPageControl->ActivePage();
    // The active page decides which tree is meant. On the properties page there is none, and the
    // result is null even if a tree still has a current item.
    QTreeWidget *tree = active == FVTUsingInfoPane ? FVTUsing : active == FVTUsedByInfoPane ? FVTUsedBy : nullptr;
    return tree ? tree->currentItem() : nullptr;
}

void TChartsChartDesignForm::DependencyTreeMenuPopup()
{
    // The entries of the last opening are removed first; otherwise they would pile up and could
    // refer to another kind of object.
    FDependencyTreeRightClickMenu->clear();
    void *object = relationHandleOf(SelectedRelationItem());
    if (!object)
        return;
    const TCMObjectType type = ObtainObjectTypeOfHandle(object);
    // Only data sources and dashboards have a design entry. For any other kind, a chart for
    // example, the caption stays null and the menu stays empty.
    const QString *caption = type == ChartsDataSource ? &Localization::rsDesignDataSource
                             : type == ChartsDashboard ? &Localization::rsDesignDashboard
                                                       : nullptr;
    if (caption)
        FDependencyTreeRightClickMenu->addAction(*caption, this, [this] { OpenRelationObject(); });
}

// With nothing selected a null handle is passed on. The empty argument supplies no handler for a
// further kind of object, in keeping with the menu, which offers data sources and dashboards only.
void TChartsChartDesignForm::OpenRelationObject()
{
    DesignRelationObject(relationHandleOf(SelectedRelationItem()), FOnDesignDataSourceEvent, {},
                         FOnDesignDashboardEvent);
}

void TChartsChartDesignForm::btDesignDataSourceClick()
{
    // Nothing happens unless there is both a data source and a handler; calling an empty
    // std::function would throw.
    if (void *dataSource = ObtainDataSourceHandle(); dataSource && FOnDesignDataSourceEvent)
        FOnDesignDataSourceEvent(dataSource);
}

// ---- notifications -------------------------------------------------------------

void TChartsChartDesignForm::OnChartsObjectRelationFetched(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    TCCZelmora *core = CoreFacade;
    if (!ccUserInfo || !core)
        return;
    // The graph is read under its lock, on this thread; the window takes
    // the copies on the main thread.
    void *const formService = FWorkspaceDesignFormHandle;
    // One lock covers both copies, so the two trees show the same state of the graph. It is
    // released before the step is queued and so is not held while the main thread is busy. An
    // early return between the two calls would leave the graph locked.
    core->chartsWorkspaceFormLockObjectRelations(formService);
    auto usingTree = BuildOwnedChartsObjectRelationTree(ccUserInfo, TChartsRelationDirection::Using);
    auto usedByTree = BuildOwnedChartsObjectRelationTree(ccUserInfo, TChartsRelationDirection::UsedBy);
    core->chartsWorkspaceFormUnlockObjectRelations(formService);
    const quint32 formID = FormID();
    // The step carries both trees with it. If the window has closed, Take is not called and the
    // copies stay with the objects that own them.
    ThreadCenter->Queue([this, formID, usingTree, usedByTree] {
        if (!IsFormAlive(formID))
            return;
        // The old trees are freed before the members are overwritten, because afterwards nothing
        // would point to them any more.
        ReleaseObjectRelationTrees();
        FObjectRelationUsingNode = usingTree->Take();
        FObjectRelationUsedByNode = usedByTree->Take();
        RefreshObjectRelationTrees();
    });
}

namespace {

// An edit of a chart comes for the charts container, with the changed chart
// first in its record.
void *editedChart(void *subject, void *ccUserInfo)
{
    void *chart = subject;
    // The handle is copied out as bytes, so the record's type need not be known here. Without a
    // record, the subject itself is taken as the chart.
    if (ccUserInfo)
        std::memcpy(&chart, ccUserInfo, sizeof chart);
    return chart;
}

} // namespace

void TChartsChartDesignForm::OnChartsChartTypeChanged(QObject *, const QString &, void *subject, void *ccUserInfo,
                                                      void *)
{
    // Changes to other charts end here, before any access to the core object is taken.
    if (!FChartHandle || editedChart(subject, ccUserInfo) != FChartHandle)
        return;
    qint32 chartType = -1;
    {
        // The inner block ends the read access as soon as the type is copied, before the step for
        // the main thread is queued.
        TCMChartsChart chart;
        chart.FCCHandle = FChartHandle;
        TCMAccessBracket bracket(chart, TCMAccessBracket::Read);
        chartType = chart.ChartType();
    }
    const quint32 formID = FormID();
    ThreadCenter->Queue([this, formID, chartType] {
        if (!IsFormAlive(formID))
            return;
        // A negative type leaves the type button, the editors and the sort toggle untouched; only
        // the header is refreshed.
        if (chartType >= 0) {
            FCurrentChartType = chartType;
            SelectChartTypeButton(chartType);
            RefreshAndValidateFilterSortFrame();
            // A treemap is not sorted: its sort pane closes and cannot be opened.
            SetSortEnabled(chartType != ChartTypeTreemap);
        }
        RefreshChartHeaderInfo();
    });
}

void TChartsChartDesignForm::OnChartsObjectNameChanged(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    void *object = nullptr;
    qint32 objectType = -1;
    std::memcpy(&object, ccUserInfo, sizeof object);
    // The record holds the object's handle first and its type at byte 8, right behind a pointer of
    // eight bytes. The offset is fixed, so this fits only where pointers have that size.
    std::memcpy(&objectType, static_cast<const char *>(ccUserInfo) + 8, sizeof objectType);
    constexpr qint32 DataSourceObject = 0;
    constexpr qint32 ChartObject = 1;
    const quint32 formID = FormID();
    ThreadCenter->Queue([this, formID, object, objectType] {
        if (!IsFormAlive(formID))
            return;
        // Any renamed data source reloads the list, whichever it is. A chart counts only if it is
        // the one shown here: type 1 with another chart's handle changes nothing.
        if (objectType == DataSourceObject) {
            RefreshDataSourceList();
        } else if (objectType == ChartObject && object == FChartHandle) {
            UpdateTitleCaption();
            FStatusCap.clear();
            UpdateCaption();
            RefreshChartHeaderInfo();
        }
    });
}
