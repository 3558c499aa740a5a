/*
 * Turns the list's selection into a title block, information lines and two relation trees.
 * ViewSelectItem and UpdateInfoPane both branch on the selection size into ShowSeveral, ShowSingle
 * or ShowWorkspace; the flag they pass decides whether page visibility changes and relations are
 * fetched. Relations make a round trip: FetchRelations asks the core library on a worker thread,
 * RelationFetched builds trees from the reported graph on another, and TakeRelations stores them
 * and calls BuildRelationTrees. FShownObject owns the wrapper the information frame displays, so
 * the frame is switched or cleared before that wrapper is freed.
 */
#include "WorkspaceInfoPane.h"

#include "CCZelmora.h"
#include "CMChartsChart.h"
#include "CMChartsObject.h"
#include "CMChartsWorkspace.h"
#include "ChartsObjectInfoFrame.h"
#include "InfoPageControlFrame.h"
#include "WorkspaceObjectList.h"
#include "WorkspaceObjectSource.h"
#include "WorkspaceRelationTrees.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"
#include "Localization.h"

#include <QFileInfo>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

// Read when shown: the catalogue's entries are not ready for this file's
// static initialisers.
QString LoadingText() { return Localization::rsDSDLoading + QStringLiteral("..."); }

// Maps the library's type to the pane's own kind. Any type outside the four becomes Unknown, which
// DesignSelectedRelationObject ignores.
TChartsObjectKind kindOfType(TCMObjectType type)
{
    switch (type) {
    case ChartsDataSource:
        return TChartsObjectKind::DataSource;
    case ChartsChart:
        return TChartsObjectKind::Chart;
    case ChartsDashboard:
        return TChartsObjectKind::Dashboard;
    case ChartsParameter:
        return TChartsObjectKind::Parameter;
    default:
        return TChartsObjectKind::Unknown;
    }
}

} // namespace

// A chart or parameter gives {true, true}, a data source {false, true} and a dashboard {true,
// false}. Unknown passes both tests too, so its two pages are shown.
TRelationPagesShown RelationPagesFor(TChartsObjectKind kind)
{
    return {kind != TChartsObjectKind::DataSource, kind != TChartsObjectKind::Dashboard};
}

// Overlay and title picture are chosen independently, the overlay first so that the early return
// keeps it. A dashboard with displayStatus 2 gets DASHBOARD_64 with PENDING_64; in the fully
// incompatible state it gets UNKNOWN_64, still with PENDING_64. A status other than 1 or 2 leaves
// the overlay empty.
TObjectIconNames ObtainObjectIconNames(TChartsObjectKind kind, qint32 displayStatus, qint32 compatibleState,
                                       qint32 chartType)
{
    TObjectIconNames names;
    if (displayStatus == 1)
        names.Overlay = QStringLiteral("ERROR_OVERLAY_64");
    else if (displayStatus == 2)
        names.Overlay = QStringLiteral("PENDING_64");
    // Full incompatibility outranks the kind: even a known chart gets the unknown picture, and its
    // chartType is not looked at.
    if (compatibleState == JsonForwardCompatibleStateFullyIncompatible || kind == TChartsObjectKind::Unknown) {
        names.Title = QStringLiteral("UNKNOWN_64");
        names.FromResvista = false;
        return names;
    }
    switch (kind) {
    case TChartsObjectKind::DataSource:
        names.Title = QStringLiteral("DATASOURCE_64");
        break;
    case TChartsObjectKind::Chart:
        names.Title = ObtainChartTypeImage64Str(chartType);
        break;
    case TChartsObjectKind::Dashboard:
        names.Title = QStringLiteral("DASHBOARD_64");
        break;
    case TChartsObjectKind::Parameter:
        names.Title = QStringLiteral("PARAMETERS_64");
        break;
    case TChartsObjectKind::Unknown:
        break;
    }
    return names;
}

// An external workspace at "C:/work/sales.v2.dat" is titled "sales.v2", because completeBaseName
// cuts only at the last dot. The same workspace flagged as a sample shows its name instead.
QString WorkspaceTitleFor(bool isSample, bool isExternal, const QString &name, const QString &path)
{
    QString title;
    if (isSample || !isExternal)
        title = name;
    else
        title = path.isEmpty() ? name : QFileInfo(path).completeBaseName();
    return title.isEmpty() ? Localization::rsUntitled : title;
}

// The pane keeps the list as a plain pointer and calls it without null checks, so the list must
// exist and outlive the pane's use of it. The host's functions may be left empty, as each is
// tested before it is called.
TWorkspaceInfoPane::TWorkspaceInfoPane(TWorkspaceObjectListFrame *list, TWorkspaceInfoPaneHost host,
                                       QWidget *parent)
    : QWidget(parent), FList(list), FHost(std::move(host))
{
    setObjectName(QStringLiteral("plRight"));
    // Both records get their initial state before anything can read or release them; the
    // destructor releases them even when no fetch ever completed.
    FObjectRelationUsingNode.Init();
    FObjectRelationUsedByNode.Init();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    plInfoPageControl = new TInfoPageControlFrame(this);
    plInfoPageControl->setObjectName(QStringLiteral("plInfoPageControl"));
    layout->addWidget(plInfoPageControl);
    FObjectInfoFrame = new TChartsObjectInfoFrame(this);
    FObjectInfoFrame->PrepareShow();

    // Created before the trees, because MakeTree hands this menu to CreateRelationTree. Its
    // entries are filled in on aboutToShow, so they match the node selected at that moment.
    FDependencyTreeRightClickMenu = new QMenu(this);
    FDependencyTreeRightClickMenu->setObjectName(QStringLiteral("FDependencyTreeRightClickMenu"));
    connect(FDependencyTreeRightClickMenu, &QMenu::aboutToShow, this,
            &TWorkspaceInfoPane::DependencyTreeRightClickMenuPopup);
    FVTUsing = MakeTree("FVTUsing");
    FVTUsedBy = MakeTree("FVTUsedBy");

    FGeneralInfoPane = plInfoPageControl->addPage(FObjectInfoFrame, Localization::rsConnEdGeneral,
                                                  QStringLiteral("INFO_OBJECTS_PROPERTIES"),
                                                  QStringLiteral("INFO_OBJECTS_PROPERTIES_SELECTED"), true, true);
    const TRelationPages relationPages = AddRelationPages(plInfoPageControl, FVTUsing, FVTUsedBy);
    FVTUsingInfoPane = relationPages.Using;
    FVTUsedByInfoPane = relationPages.UsedBy;
    // Remembers the page last made active, so that ShowSingle can return to it after a selection
    // change. The field is also set directly below, so its first value does not depend on
    // setActivePage reporting a change.
    plInfoPageControl->FOnPageChanged = [this](TInfoPage *page) { FOldActiveInfoPane = page; };
    plInfoPageControl->setActivePage(FGeneralInfoPane);
    FOldActiveInfoPane = FGeneralInfoPane;
    plInfoPageControl->SetPageHidden(FVTUsingInfoPane, true);
    plInfoPageControl->SetPageHidden(FVTUsedByInfoPane, true);
}

// The order matters: FShownObject is destroyed with this class's members, but the frame only
// later, as a child widget, by the QWidget destructor. Without Clear the frame would outlive the
// object it points to.
TWorkspaceInfoPane::~TWorkspaceInfoPane()
{
    // The frame shows the object until it goes with this pane.
    FObjectInfoFrame->Clear();
    ReleaseRecords();
}

QTreeWidget *TWorkspaceInfoPane::MakeTree(const char *name)
{
    QTreeWidget *tree = CreateRelationTree(this, name, FDependencyTreeRightClickMenu);
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { DesignSelectedRelationObject(); });
    return tree;
}

// Null stands for no selection, several objects or no current object, so callers can compare the
// result with a handle and need no separate count check.
void *TWorkspaceInfoPane::SelectedSingleHandle() const
{
    if (FList->SelectedCount() != 1)
        return nullptr;
    const TChartsListObject *object = FList->GetSelectedObject();
    return object ? object->Handle : nullptr;
}

// Passing true makes the Show methods reset the relation pages, and ShowSingle start a new fetch.
// The status text is updated here only, not in UpdateInfoPane.
void TWorkspaceInfoPane::ViewSelectItem()
{
    FList->UpdateObjectListStatusText();
    const QList<TChartsListObject *> selected = FList->GetSelectedObjects();
    if (selected.size() > 1)
        ShowSeveral(int(selected.size()), true);
    else if (selected.size() == 1)
        ShowSingle(*selected.first(), true);
    else
        ShowWorkspace(true);
}

// Keeps the relation trees of a single object as they are while its title and lines are read
// again. Use ViewSelectItem when the selection itself has changed.
void TWorkspaceInfoPane::UpdateInfoPane()
{
    const QList<TChartsListObject *> selected = FList->GetSelectedObjects();
    if (selected.size() > 1)
        ShowSeveral(int(selected.size()), false);
    else if (selected.size() == 1)
        ShowSingle(*selected.first(), false);
    else
        ShowWorkspace(false);
}

// Only starts the request; the trees change later, when RelationFetched and TakeRelations have
// run. With none or several objects selected nothing is asked.
void TWorkspaceInfoPane::RefreshRelations()
{
    if (void *handle = SelectedSingleHandle())
        FetchRelations(handle);
}

void TWorkspaceInfoPane::ShowNoRelations(bool selectionChanged)
{
    // A new selection hides the pages; a refresh only says there is nothing.
    if (selectionChanged) {
        plInfoPageControl->SetPageHidden(FVTUsingInfoPane, true);
        plInfoPageControl->SetPageHidden(FVTUsedByInfoPane, true);
        return;
    }
    FVTUsing->hide();
    FVTUsedBy->hide();
    FVTUsingInfoPane->SetText(Localization::rsNoUsingAvailable);
    FVTUsedByInfoPane->SetText(Localization::rsNoUsedByAvailable);
}

void TWorkspaceInfoPane::ShowSeveral(int count, bool selectionChanged)
{
    // Removes the share handler that ShowWorkspace may have set, since sharing applies to the
    // workspace and not to a selection.
    plInfoPageControl->FOnShare = nullptr;
    plInfoPageControl->setTitlePanelDetails(Localization::rsNItemsSelected.arg(count), QString(), true,
                                            QStringLiteral("CHARTS_64"), QString(), QString(), -1);
    ShowNoRelations(selectionChanged);
    // The frame lets go of the object first; freeing FShownObject before that would leave the
    // frame with a dangling pointer.
    FObjectInfoFrame->Clear();
    FShownObject.reset();
}

// Works from a fresh wrapper around the handle and falls back on the list's own record where the
// wrapper is missing or has no name or type text. The title therefore appears even when no wrapper
// can be made.
void TWorkspaceInfoPane::ShowSingle(const TChartsListObject &object, bool selectionChanged)
{
    void *service = FHost.FormService ? FHost.FormService() : nullptr;
    TCCZelmora *core = CoreFacade;
    std::unique_ptr<TCMBase> wrapper(CreateCMObjectForHandle(object.Handle));
    QString name = object.Name;
    QString subtitle = CategoryText(object);
    if (wrapper) {
        {
            // The inner block ends the read access as soon as the properties are fetched, before
            // the core library is called for the messages.
            TCMAccessBracket bracket(*wrapper, TCMAccessBracket::Read);
            wrapper->fetchProperties();
        }
        if (auto *charts = dynamic_cast<TCMChartsObject *>(wrapper.get())) {
            // The messages need both the core library and a form service; without either, the two
            // caches keep what the wrapper already holds.
            if (core && service) {
                charts->FPending_Cache = core->chartsWorkspaceFormObtainPendingObjectWarningMessage(service, object.Handle);
                charts->FError_Cache = core->chartsWorkspaceFormObtainInvalidObjectErrorMessage(service, object.Handle);
            }
            charts->FCompatibleState_Cache = TCMJsonForwardCompatibleState(object.CompatibleState);
            charts->FIncompatibleError_Cache = object.IncompatibleError;
        }
        if (!wrapper->FName_Cache.isEmpty())
            name = wrapper->FName_Cache;
        if (const QString type = wrapper->ObjectTypeString(); !type.isEmpty())
            subtitle = type;
    }
    // Without core library or form service the status is 0, which ObtainObjectIconNames turns into
    // no overlay.
    const qint32 status = core && service ? core->chartsWorkspaceFormObtainObjectDisplayStatus(service, object.Handle)
                                          : 0;
    const TObjectIconNames icons = ObtainObjectIconNames(object.Kind, status, object.CompatibleState, object.ChartType);
    plInfoPageControl->FOnShare = nullptr;
    plInfoPageControl->setTitlePanelDetails(name, subtitle, icons.FromResvista, icons.Title, icons.Overlay, QString(),
                                            -1);
    if (selectionChanged) {
        const TRelationPagesShown pages = RelationPagesFor(object.Kind);
        plInfoPageControl->SetPageHidden(FVTUsingInfoPane, !pages.Using);
        plInfoPageControl->SetPageHidden(FVTUsedByInfoPane, !pages.UsedBy);
        if (FOldActiveInfoPane && plInfoPageControl->ActivePage() != FOldActiveInfoPane) {
            // A copy is kept because setActivePage can run FOnPageChanged, which overwrites
            // FOldActiveInfoPane. Writing the copy back keeps the remembered page the same
            // whatever was reported.
            TInfoPage *chosen = FOldActiveInfoPane;
            plInfoPageControl->setActivePage(chosen);
            FOldActiveInfoPane = chosen;
        }
        // Trees of the previously selected object are hidden behind the loading text at once, so
        // they are not taken for those of the new one. BuildRelationTrees shows them again or puts
        // the "none" text in their place.
        for (TInfoPage *page : {FVTUsingInfoPane, FVTUsedByInfoPane}) {
            page->WinControl->hide();
            page->SetText(LoadingText());
        }
        FetchRelations(object.Handle);
    }
    if (wrapper)
        FObjectInfoFrame->SetObject(wrapper.get());
    else
        FObjectInfoFrame->SetObject(name, icons.Title, subtitle, {});
    // Done last: the assignment frees the previous wrapper, and by now the frame shows the new one
    // or the plain texts.
    FShownObject = std::move(wrapper);
}

void TWorkspaceInfoPane::ShowWorkspace(bool selectionChanged)
{
    TCMChartsWorkspace *workspace = FHost.Workspace ? FHost.Workspace() : nullptr;
    QString title = Localization::rsWorkspace;
    if (workspace) {
        TCMAccessBracket bracket(*workspace, TCMAccessBracket::Read);
        workspace->fetchProperties();
        // An empty caption keeps the general "Workspace" title, even when the workspace has a name
        // or path of its own.
        if (FHost.TitleCap && !FHost.TitleCap().isEmpty())
            title = WorkspaceTitleFor(workspace->IsSample(), workspace->IsExternalWorkspace(), workspace->GetName(),
                                      workspace->GetPath());
    }
    const bool isNew = FHost.IsNewDesign && FHost.IsNewDesign();
    TCCZelmora *core = CoreFacade;
    // Sharing needs a workspace that is no longer new, a host function for it and the core
    // library's support for a URI of this workspace. If one is missing, the handler is cleared so
    // that an older one cannot remain.
    if (!isNew && workspace && core && FHost.ShareWorkspace && core->isSupportZelmoraURI(workspace->FCCHandle)) {
        // The function is copied into the handler, which then depends neither on this pane nor on
        // later changes to FHost.
        const auto share = FHost.ShareWorkspace;
        plInfoPageControl->FOnShare = [share](QObject *) { share(); };
    } else {
        plInfoPageControl->FOnShare = nullptr;
    }
    plInfoPageControl->setTitlePanelDetails(title, Localization::rsRecoverBIWorkspace, true, QStringLiteral("CHARTS_64"),
                                            QString(), QString(), -1);
    ShowNoRelations(selectionChanged);
    // The workspace object comes from the host and is only lent to the frame, so it is not stored
    // in FShownObject.
    if (workspace)
        FObjectInfoFrame->SetObject(workspace);
    else
        FObjectInfoFrame->SetEmptyObject();
    FShownObject.reset();
}

// The thread's function captures only the service and the handle, not the pane, so the pane may be
// destroyed while the call is running. The work is skipped when service, handle or thread centre
// is missing.
void TWorkspaceInfoPane::FetchRelations(void *handle)
{
    void *service = FHost.FormService ? FHost.FormService() : nullptr;
    if (!service || !handle || !ThreadCenter)
        return;
    ThreadCenter->StartThread([service, handle] {
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormFetchObjectRelation(service, handle, false);
    });
}

// Handles a report for any object, selected or not. The object's list row is refetched in either
// case, but the trees are built only when it is the single selected one.
void TWorkspaceInfoPane::RelationFetched(void *relation, void *object)
{
    if (!relation || !object)
        return;
    if (TChartsListObject *listed = FList->FindObject(object); listed && FList->Source()) {
        FList->Source()->Refetch(*listed);
        FList->RepaintView();
    }
    void *service = FHost.FormService ? FHost.FormService() : nullptr;
    if (!service || SelectedSingleHandle() != object || !ThreadCenter)
        return;
    // The pane can be deleted while the thread works, so a QPointer goes along and is tested only
    // in the queued function, not on the thread.
    QPointer<TWorkspaceInfoPane> pane = this;
    ThreadCenter->StartThread([pane, service, relation, object] {
        TCCZelmora *core = CoreFacade;
        if (!core)
            return;
        // Both directions are walked under one lock, so the two trees describe the same state of
        // the graph. The lock is released before the result is queued, so it is not held while the
        // pane updates.
        core->chartsWorkspaceFormLockObjectRelations(service);
        auto usingTree = BuildOwnedChartsObjectRelationTree(relation, TChartsRelationDirection::Using);
        auto usedByTree = BuildOwnedChartsObjectRelationTree(relation, TChartsRelationDirection::UsedBy);
        core->chartsWorkspaceFormUnlockObjectRelations(service);
        ThreadCenter->Queue([pane, object, usingTree, usedByTree] {
            if (pane)
                pane->TakeRelations(object, usingTree->Take(), usedByTree->Take());
        });
    });
}

// Takes ownership of both nodes in either outcome: they are stored or released here, so the caller
// must not release them. The selection is tested again because it may have changed since
// RelationFetched checked it. If A was reported but B is selected by now, A's nodes are released
// and the trees stay untouched.
bool TWorkspaceInfoPane::TakeRelations(void *object, STChartsObjectRelationNode usingNode,
                                       STChartsObjectRelationNode usedByNode)
{
    if (FList->SelectedCount() > 1 || SelectedSingleHandle() != object) {
        ReleaseChartsObjectRelationTree(usingNode);
        ReleaseChartsObjectRelationTree(usedByNode);
        return false;
    }
    // The old records must go before they are overwritten, as these two fields are what
    // ReleaseRecords works on and the old lists would otherwise leak.
    ReleaseRecords();
    FObjectRelationUsingNode = usingNode;
    FObjectRelationUsedByNode = usedByNode;
    BuildRelationTrees();
    FList->RefetchObjectListProperties();
    return true;
}

void TWorkspaceInfoPane::ReleaseRecords()
{
    ReleaseChartsObjectRelationTree(FObjectRelationUsingNode);
    ReleaseChartsObjectRelationTree(FObjectRelationUsedByNode);
}

// Clears the widgets as well as the records, because BuildRelationTrees returns early without
// lists and would leave old items standing.
void TWorkspaceInfoPane::ResetRelations()
{
    ReleaseRecords();
    FVTUsing->clear();
    FVTUsedBy->clear();
}

// The frame drops its object before FShownObject is freed. The title block is emptied too, picture
// included, and sharing is switched off.
void TWorkspaceInfoPane::ObjectInfoFrameReset()
{
    FObjectInfoFrame->Clear();
    FObjectInfoFrame->SetEmptyObject();
    FShownObject.reset();
    plInfoPageControl->FOnShare = nullptr;
    plInfoPageControl->setTitlePanelDetails(QString(), QString(), true, QString(), QString(), QString(), -1);
}

void TWorkspaceInfoPane::ShowNoItem()
{
    for (TInfoPage *page : {FVTUsingInfoPane, FVTUsedByInfoPane}) {
        plInfoPageControl->SetPageHidden(page, true);
        page->WinControl->hide();
        page->SetText(Localization::rsNoItem);
    }
}

void TWorkspaceInfoPane::SetIsFlattenTree(bool value)
{
    // An unchanged value returns early, since a rebuild clears both trees and with them the user's
    // current item.
    if (FIsFlattenTree == value)
        return;
    FIsFlattenTree = value;
    BuildRelationTrees();
}

// Fills both trees from the stored records without a new fetch, which is why switching between
// flat and nested is immediate. Unless both lists exist, nothing is touched.
void TWorkspaceInfoPane::BuildRelationTrees()
{
    if (!FObjectRelationUsingNode.usingList || !FObjectRelationUsedByNode.usedByList)
        return;
    void *service = FHost.FormService ? FHost.FormService() : nullptr;
    const TRelationTreeLookups lookups = TRelationTreeLookups::Core(service, this);
    const struct {
        QTreeWidget *tree;
        TInfoPage *page;
        const QList<STChartsObjectRelationNode> *entries;
        TChartsRelationDirection side;
        const QString &none;
    } sides[] = {
        {FVTUsing, FVTUsingInfoPane, FObjectRelationUsingNode.usingList, TChartsRelationDirection::Using,
         Localization::rsNoUsingAvailable},
        {FVTUsedBy, FVTUsedByInfoPane, FObjectRelationUsedByNode.usedByList, TChartsRelationDirection::UsedBy,
         Localization::rsNoUsedByAvailable},
    };
    // Each side is handled on its own. With an empty usingList and two entries in usedByList, the
    // Using page hides its header and tree and shows the "none" text, while the Used By page shows
    // its filled tree and no text.
    for (const auto &side : sides) {
        side.tree->clear();
        if (side.entries->isEmpty()) {
            plInfoPageControl->SetPageHeaderHidden(side.page, true);
            side.page->SetText(side.none);
            side.tree->hide();
            continue;
        }
        plInfoPageControl->SetPageHeaderHidden(side.page, false);
        FillRelationTree(side.tree, *side.entries, side.side, FIsFlattenTree, lookups);
        side.page->SetText(QString());
        side.tree->show();
    }
}

// Null while the General page is active; SelectedRelationObject and the menu entries test for
// that.
QTreeWidget *TWorkspaceInfoPane::ActiveTree() const
{
    const TInfoPage *active = plInfoPageControl->ActivePage();
    return active == FVTUsingInfoPane ? FVTUsing : active == FVTUsedByInfoPane ? FVTUsedBy : nullptr;
}

void *TWorkspaceInfoPane::SelectedRelationObject() const
{
    QTreeWidget *tree = ActiveTree();
    return tree ? RelationTreeItemObject(tree->currentItem()) : nullptr;
}

void TWorkspaceInfoPane::DependencyTreeRightClickMenuPopup()
{
    QMenu *menu = FDependencyTreeRightClickMenu;
    // The menu is rebuilt on each opening, so the previous entries must go or they would pile up.
    menu->clear();
    if (void *object = SelectedRelationObject()) {
        // An empty caption means the object's type has no design command; the entry and its
        // separator are then left out.
        const QString caption = RelationDesignCaption(ObtainObjectTypeOfHandle(object));
        if (!caption.isEmpty()) {
            menu->addAction(caption, this, [this] { DesignSelectedRelationObject(); });
            menu->addSeparator();
        }
    }
    // The tree is looked up when the entry is chosen, not when the menu is built. Expanding and
    // collapsing are disabled below in flat mode.
    QAction *expand = menu->addAction(Localization::rsExpandAll, this, [this] {
        if (QTreeWidget *tree = ActiveTree())
            tree->expandAll();
    });
    QAction *collapse = menu->addAction(Localization::rsCollapseAll, this, [this] {
        if (QTreeWidget *tree = ActiveTree())
            tree->collapseAll();
    });
    expand->setEnabled(!FIsFlattenTree);
    collapse->setEnabled(!FIsFlattenTree);
    QAction *flatten = menu->addAction(Localization::rsFlattenObjectList, this, [this] {
        FIsFlattenTree = !FIsFlattenTree;
        BuildRelationTrees();
    });
    flatten->setCheckable(true);
    flatten->setChecked(FIsFlattenTree);
}

// Reached by double-click and from the popup menu. Parameters and unknown types do nothing here,
// so the host's Design function receives just the three kinds tested below.
void TWorkspaceInfoPane::DesignSelectedRelationObject()
{
    void *object = SelectedRelationObject();
    if (!object || !FHost.Design)
        return;
    const TChartsObjectKind kind = kindOfType(ObtainObjectTypeOfHandle(object));
    if (kind == TChartsObjectKind::DataSource || kind == TChartsObjectKind::Chart ||
        kind == TChartsObjectKind::Dashboard)
        FHost.Design(kind, object);
}

void TWorkspaceInfoPane::ApplyTheme()
{
    plInfoPageControl->applyTheme();
    FObjectInfoFrame->ApplyTheme();
}
