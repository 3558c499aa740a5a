#include "StartScreenWorkspaceHost.h"

#include "ZelmoraRoutines_ConnectionTree.h"

#include "AboutForm.h"
#include "DropSourceZelmora.h"
#include "FeatureTourCatalogue.h"
#include "PDFHelp.h"

#include <QAbstractItemView>
#include <QAction>
#include <QPointer>

#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMChartsWorkspace.h"
#include "CMContext.h"
#include "CMFile.h"
#include "CMObject.h"
#include "ChartsWorkspaceDesignForm.h"
#include "GroupNames.h"
#include "Localization.h"
#include "CMCloud.h"
#include "CMProject.h"
#include "CMVirtualGroup.h"
#include "PlotforgeMainForm.h"
#include "UpdateDialog.h"
#include "WorkspaceActions.h"
#include "WorkspaceRecents.h"
#include "WorkspaceWindowCommands.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_Strings.h"


namespace {

std::unique_ptr<TCMBaseList> filtered(std::unique_ptr<QList<TCMBase *>> list, const TCMBaseFilter &filter)
{
    auto result = std::make_unique<TCMBaseList>();
    if (list)
        for (TCMBase *object : std::as_const(*list))
            if (!filter || filter(object))
                result->append(object);
    return result;
}

std::unique_ptr<TCMBaseList> childList(TCMBase *holder, TGroupName group, const TCMBaseFilter &filter)
{
    SyncObjectChildList(holder, group);
    return filtered(ObtainWrappersOfHandleList(ObtainObjectChildList(holder, group)), filter);
}

} // namespace

TCMContext *TStartScreenObjectSource::Context()
{
    if (!CoreFacade)
        return nullptr;
    return static_cast<TCMContext *>(
        ObtainCMBaseByHandle(CoreFacade->getZelmoraContext(), true, CMClassOf<TCMContext>()));
}

std::unique_ptr<TCMBaseList> TStartScreenObjectSource::ObjectList(TCMBase *holder, const TCMBaseFilter &filter)
{
    if (dynamic_cast<TCMContext *>(holder))
        return childList(holder, gnCloud, filter);
    if (dynamic_cast<TCMCloud *>(holder))
        return childList(holder, gnProject, filter);
    if (dynamic_cast<TCMProject *>(holder)) {
        SyncObjectChildList(holder, gnCharts);
        auto result = filtered(ObtainWrappersOfHandleList(ObtainObjectVirtualGroupList(holder, gnCharts)), filter);
        // Workspaces inside a folder are listed in the folder only.
        auto workspaces = filtered(ObtainWrappersOfHandleList(ObtainObjectChildList(holder, gnCharts)), filter);
        for (TCMBase *object : std::as_const(*workspaces))
            if (!object->VirtualGroupHandle_Cache())
                result->append(object);
        return result;
    }
    if (IsVirtualGroupObject(holder)) {
        auto *project = ObtainCMBaseByHandle(holder->CCProject(), false);
        if (!project)
            return nullptr;
        auto result = std::make_unique<TCMBaseList>();
        // The list is held here: a loop over a temporary's contents would
        // walk a freed list.
        const auto workspaces = filtered(ObtainWrappersOfHandleList(ObtainObjectChildList(project, gnCharts)), filter);
        for (TCMBase *object : std::as_const(*workspaces))
            if (object->VirtualGroupHandle_Cache() == holder->FCCHandle)
                result->append(object);
        return result;
    }
    return nullptr;
}

std::unique_ptr<TCMBaseList> TStartScreenObjectSource::RecentList(const TCMBaseFilter &filter)
{
    TCMContext *context = Context();
    if (!context)
        return nullptr;
    return childList(context, gnCharts, filter);
}

int TStartScreenObjectSource::ObjectCount(TCMBase *project)
{
    if (!project)
        return 0;
    // The core library answers a list's count only inside an access bracket;
    // outside one every project counted no workspaces.
    TCMAccessBracket bracket(*project, TCMAccessBracket::Read);
    return ObtainObjectChildCount(project, gnCharts);
}

void TStartScreenObjectSource::Fetch(TCMBase *holder)
{
    if (!CoreObjectFetcher || !holder)
        return;
    if (dynamic_cast<TCMCloud *>(holder))
        CoreObjectFetcher->fetchCloudChildren(holder->FCCHandle);
    else if (dynamic_cast<TCMProject *>(holder))
        CoreObjectFetcher->fetchChartWorkspaces(holder->FCCHandle);
}

void InitWorkspaceColumns(TListColumns &columns, bool showPath, bool showUsers)
{
    columns.clear();
    columns.append({Localization::rsStartName, 200, WorkspaceColumnName});
    if (showPath)
        columns.append({Localization::rsStartPath, 250, WorkspaceColumnPath});
    columns.append({Localization::rsStartCreatedDate, 130, WorkspaceColumnCreated});
    columns.append({Localization::rsStartModifiedDate, 130, WorkspaceColumnModified});
    if (showUsers) {
        columns.append({Localization::rsStartCreatedUser, 130, WorkspaceColumnCreatedUser});
        columns.append({Localization::rsStartModifiedUser, 130, WorkspaceColumnModifiedUser});
    }
}

void InitWorkspaceListItem(TListItemData &item, TCMBase *object, bool showPath, bool showUsers)
{
    item.caption = StartScreenDisplayName(object);
    item.data = object;
    // A folder's or workspace's picture tells whether it is local or, in a
    // cloud project, in conflict, waiting to upload or in step.
    auto *workspace = dynamic_cast<TCMChartsWorkspace *>(object);
    if (auto *group = dynamic_cast<TCMVirtualGroup *>(object))
        item.imageIndex = group->GetImageIndex();
    else if (workspace)
        item.imageIndex = workspace->GetImageIndex();
    else
        item.imageStr = QStringLiteral("SS_WORKSPACE_16");
    // A workspace's cells are its own list texts: a cloud workspace shows
    // the server's times and users, a folder no cells.
    if (!workspace)
        return;
    if (showPath)
        item.subItems << workspace->FPath_Cache;
    item.subItems << workspace->getDetailViewValue(loChartsCreateTime)
                  << workspace->getDetailViewValue(loChartsUpdateTime);
    if (showUsers)
        item.subItems << workspace->getDetailViewValue(loChartsCreatedUser)
                      << workspace->getDetailViewValue(loChartsModifiedUser);
}

TCMBaseCompareFunc WorkspaceSortCompare(int tag, bool descending)
{
    return TPlotforgeMainForm::getWorkspaceColumnCompareFunc(TWorkspaceColumn(tag), descending);
}

TStartupScreenFrame *CreateWorkspaceStartScreen(TChartsWorkspaceDesignForm *window,
                                                std::shared_ptr<TStartScreenObjectSource> source)
{
    auto *frame = new TStartupScreenFrame(window);
    frame->SetCMContext(source->Context());
    frame->SetupNewObjectCallback(Localization::rsStartNewWorkspace, QStringLiteral("NEW_24"),
                                  [window] { window->NewWorkspace(); });
    // A new workspace is proposed to be saved in the project of the selected
    // navigation entry.
    QPointer<TStartupScreenFrame> shown = frame;
    window->SetStartScreenSaveLocation([shown]() -> void * {
        TCMBase *base = shown ? shown->GetCurrentViewBase() : nullptr;
        if (!base)
            return nullptr;
        return dynamic_cast<TCMProject *>(base) ? base->FCCHandle : base->CCProject();
    });
    frame->SetSupportNewObject(true);
    frame->SetObjectCaption(Localization::rsStartBIWorkspaces, Localization::rsRecoverBIWorkspace);
    frame->SetDeleteObjectCaption(Localization::rsStartDeleteWorkspace);
    frame->SetupOpenObjectCallback(Localization::rsStartDesignWorkspace, [frame, window](TCMBase *object) {
        // A holder is entered; a workspace, or a file still to be chosen
        // ("Open..."), goes to the window.
        if (object && (dynamic_cast<TCMHolder *>(object) || IsVirtualGroupObject(object)))
            frame->NavigateToObject(object);
        else
            OpenWorkspaceEntry(window, object ? TWorkspaceEntry::Object : TWorkspaceEntry::ChooseFile, object);
    });
    frame->SetupObtainObjectListCallback(QStringLiteral("ZELMORA_CLOUD_WORKSPACE_NO_ITEM"),
                                         Localization::rsStartNoBIWorkspaces,
                                         [source](TCMBase *holder, const TCMBaseFilter &filter) {
                                             return source->ObjectList(holder, filter);
                                         });
    frame->SetupObtainObjectCountCallback([source](TCMBase *project) { return source->ObjectCount(project); });
    // Only workspaces are dropped here: a file from outside must be one, and
    // a workspace dragged within the screen carries its file too.
    frame->SetDropTargetIsValidCallback(
        [](TCustomDropTarget *target) { return IsChartsWorkspaceFileItem(target->Files); });
    frame->SetupObtainRecentObjectListCallback([source](const TCMBaseFilter &filter) { return source->RecentList(filter); });
    frame->SetupFetchObjectCallback([source](TCMBase *holder) { source->Fetch(holder); });
    frame->SetupInitObjectInfoItemCallback(InitWorkspaceListItem);
    frame->SetupInitColumn(InitWorkspaceColumns);
    frame->SetupObtainSortColumnCallback(
        [](const TListColumn &column, bool descending) { return WorkspaceSortCompare(column.tag, descending); });
    // The column tags are the hub's workspace columns.
    frame->SetupObtainSortColumnKeyCallback(
        [](int tag) { return TPlotforgeMainForm::getWorkspaceColumnKey(TWorkspaceColumn(tag)); });
    frame->SetupObtainSortColumnTagCallback(
        [](const QString &key) { return int(TPlotforgeMainForm::getWorkspaceColumn(key)); });
    // Each picture does what its text offers, as the sample's button does.
    QPointer<TChartsWorkspaceDesignForm> owner = window;
    frame->SetupIntroInfo({
        {QStringLiteral("INTRO_NEW_CHARTS"), [owner] { if (owner) owner->NewWorkspace(); },
         Localization::rsStartIntroNewCharts, {}, {}},
        {QStringLiteral("INTRO_OPEN_CHARTS"),
         [owner] { if (owner) OpenWorkspaceEntry(owner, TWorkspaceEntry::ChooseFile, nullptr); },
         Localization::rsStartIntroOpenCharts, {}, {}},
        {QStringLiteral("INTRO_CLOUD_ONPREM"), [owner] { if (owner) owner->ShowCloudManager(); },
         Localization::rsStartIntroCloudOnPrem, {}, {}},
        {QStringLiteral("INTRO_WORKSPACE_SAMPLE"), {}, Localization::rsStartIntroSample,
         [window] { OpenWorkspaceEntry(window, TWorkspaceEntry::Sample); }, Localization::rsStartOpen},
    });
    frame->SetParentForm(window);
    frame->PrepareShow();
    RegisterStartScreenWithHub(window, frame);
    return frame;
}

void RegisterStartScreenWithHub(QObject *window, TStartupScreenFrame *frame)
{
    TPlotforgeMainForm *hub = PlotforgeMainForm;
    if (!hub || !window || !frame)
        return;
    // The frame follows the hub's list changes also while the window shows a
    // workspace, so the start screen is current when the window returns to it.
    QPointer<TStartupScreenFrame> shown = frame;
    // The window's cloud user header follows the clouds and the start
    // screen's navigation.
    QPointer<TChartsWorkspaceDesignForm> owner = qobject_cast<TChartsWorkspaceDesignForm *>(window);
    // The tiles of workspaces and folders are the hub's pictures of them: a
    // workspace's thumbnail, a folder's own picture.
    frame->SetupObtainSnapshotCallback([](TCMBase *object, int width, int height) {
        const QPixmap *picture = PlotforgeMainForm ? PlotforgeMainForm->getSnapshot(object, width, height) : nullptr;
        return picture ? *picture : QPixmap();
    });
    const auto updateCloudUser = [owner] {
        if (owner)
            owner->UpdateCloudUserInfo();
    };
    frame->SetupListBoxViewTargetClickCallback(updateCloudUser);
    hub->registerObjectListChangeCallback(window, [shown, updateCloudUser](TCMBase *holder, TGroupName group) {
        if (!shown || !holder)
            return;
        if (dynamic_cast<TCMContext *>(holder)) {
            if (group == gnCloud)
                updateCloudUser();
            if (group == gnCloud || group == gnCharts)
                shown->ObjectListChanged(holder, group);
        } else if (dynamic_cast<TCMCloud *>(holder)) {
            if (group == gnProject)
                shown->ObjectListChanged(holder, group);
        } else if (dynamic_cast<TCMProject *>(holder)) {
            if (group == gnCharts)
                shown->ObjectListChanged(holder, group);
        }
    });
    hub->registerUpdateStatusBarCallback(window, [shown] {
        if (shown)
            shown->UpdateStatusBar();
    });
    hub->registerUpdateInformationPaneCallback(window, [shown] {
        if (shown)
            shown->UpdateInformationPane();
    });
    // A changed object (a rename, a cloud's sign-in) is drawn again.
    hub->registerObjectPropertiesChangeCallback(window, [shown, updateCloudUser](TCMBase *object) {
        if (dynamic_cast<TCMCloud *>(object))
            updateCloudUser();
        if (QAbstractItemView *view = shown ? shown->GetCurrentListControl() : nullptr)
            view->viewport()->update();
    });
    QObject::connect(window, &QObject::destroyed, hub, [hub, window] {
        hub->removeObjectListChangeCallback(window);
        hub->removeUpdateStatusBarCallback(window);
        hub->removeUpdateInformationPaneCallback(window);
        hub->removeObjectPropertiesChangeCallback(window);
    });
}

void OpenWorkspaceEntry(TChartsWorkspaceDesignForm *window, TWorkspaceEntry entry, TCMBase *object)
{
    if (!window)
        return;
    switch (entry) {
    case TWorkspaceEntry::Sample:
        window->OpenWorkspaceFile(QString(), nullptr, true);
        return;
    case TWorkspaceEntry::ChooseFile:
        window->ChooseAndOpenWorkspaceFile();
        return;
    case TWorkspaceEntry::Object:
        // A workspace kept as a file opens from its path; any other
        // workspace object through the core library.
        if (auto *file = dynamic_cast<TCMFile *>(object); file && !file->FPath_Cache.isEmpty())
            window->OpenWorkspaceFile(file->FPath_Cache, nullptr, false);
        else if (object)
            window->OpenWorkspace(object->FCCHandle, nullptr);
        return;
    }
}

void RegisterWorkspaceStartScreen()
{
    // The File menu lists the same recent workspaces as the start screen
    // (at most ten) and opens them the same way.
    SetWorkspaceRecentListSource([] {
        QList<QPair<QString, void *>> recents;
        TStartScreenObjectSource startScreen;
        if (const std::unique_ptr<TCMBaseList> list = startScreen.RecentList({}))
            for (TCMBase *object : *list) {
                if (recents.size() == 10)
                    break;
                recents.append({object->FDisplayName_Cache.isEmpty() ? object->FName_Cache
                                                                     : object->FDisplayName_Cache,
                                 object->FCCHandle});
            }
        return recents;
    });
    SetWorkspaceRecentOpener([](TChartsWorkspaceDesignForm *window, void *handle) {
        TStartScreenObjectSource startScreen;
        if (const std::unique_ptr<TCMBaseList> list = startScreen.RecentList({}))
            for (TCMBase *object : *list)
                if (object->FCCHandle == handle) {
                    OpenWorkspaceEntry(window, TWorkspaceEntry::Object, object);
                    return;
                }
    });
    SetWorkspaceStartScreenFactory([](TChartsWorkspaceDesignForm *window) -> QWidget * {
        return CreateWorkspaceStartScreen(window, std::make_shared<TStartScreenObjectSource>());
    });
    // The header shows the cloud the start screen shows, once one is signed in.
    SetWorkspaceCloudUserSource([](TChartsWorkspaceDesignForm *window) {
        TWorkspaceCloudUserState state;
        TCMContext *context = PlotforgeMainForm ? PlotforgeMainForm->CloudContext() : nullptr;
        if (!context)
            return state;
        state.BadgeNumber = context->getCloudBadgeNumber();
        if (context->getCloudLoggedInCount() > 0)
            if (auto *frame = qobject_cast<TStartupScreenFrame *>(window->StartScreen()))
                state.Cloud = dynamic_cast<TCMCloud *>(frame->CurrentViewTarget());
        return state;
    });
    // The Help menu: the manual at the page of the active designer (of the
    // window itself on its start screen), the about box and the tour of what
    // is new.
    SetWorkspaceHelpCommand("acHelp", ShowWorkspaceWindowHelp);
    SetWorkspaceHelpCommand("acAbout", [](TChartsWorkspaceDesignForm *window) { ShowAboutBox(window); });
    SetWorkspaceHelpCommand("acWhatsNew", [](TChartsWorkspaceDesignForm *window) { ShowWhatsNewTour(window); });
    // "Check For Updates" shows the update dialog at once; the restart it
    // may ask for closes the windows as the window's Exit command does.
    SetWorkspaceUpdateCheck([](TChartsWorkspaceDesignForm *window) {
        QPointer<TChartsWorkspaceDesignForm> asking = window;
        ShowUpdateDialog(false, [asking] {
            if (asking && asking->WorkspaceActions())
                if (QAction *exit = asking->WorkspaceActions()->Action(QStringLiteral("acClose")))
                    exit->trigger();
        });
    });
}

namespace {

// Linking this unit into the program is enough for the workspace windows to
// embed the start screen; the program block may also register it itself.
const bool StartScreenRegistered = (RegisterWorkspaceStartScreen(), true);

} // namespace
