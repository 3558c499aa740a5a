/*
 * Runs a full-screen presentation window from opening to end. Present raises the window that
 * exists or makes one, whose PrepareShow sends the core request to a worker and gets the answer
 * back through queueToMain. PresentationPrepared and FormShow each set a flag and call
 * TryStartPresentation, which acts once both are set. Steps that come back to the main thread
 * carry the form's id and test it before they touch the window. FormClose deletes the view, then
 * FormDestroy ends the presentation in both libraries.
 */
#include "ChartsDashboardPresent.h"

#include "CCZelmora.h"
#include "CMChartsDashboard.h"
#include "CMObject.h"
#include "CONotificationCenter.h"
#include "NotificationBar.h"
#include "RightClickMenuBuilder.h"
#include "ShortCutOverlay.h"
#include "VFView.h"
#include "WorkspaceShortCutSheet.h"
#include "ZelmoraThreadCenter.h"
#include "libtarn.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

#include <cstring>

namespace {

// A borrowed pointer, set by Present. FormDestroy and the destructor clear it only while it still
// names their own window, so a late destruction cannot wipe the reference to a newer one.
TChartsDashboardPresentForm *GPresentationWindow = nullptr;

// The view's interaction modes while presenting: the presentation itself,
// and the whole page fitted to the screen. (The view-only mode of the
// diagram library would swallow the keys that walk the pages.)
constexpr std::int32_t UseCasePresentation = dvUseCasePresentation;
constexpr std::int32_t UseCaseFitWholeDiagram = 3;

// The charts library's menu context in a right-click of the view.
constexpr std::int32_t TarnMenuContextType = 0;

// Without a thread centre the work runs at once on the caller's thread, so callers must not count
// on it being asynchronous.
void runOnThread(std::function<void()> Work)
{
    if (ThreadCenter)
        ThreadCenter->StartThread(std::move(Work));
    else
        Work();
}

// The fallback posts the step to the application object's event loop, so it runs after the caller
// has returned even when the caller is on the main thread.
void queueToMain(std::function<void()> Step)
{
    if (ThreadCenter)
        ThreadCenter->Queue(std::move(Step));
    else
        QMetaObject::invokeMethod(qApp, std::move(Step), Qt::QueuedConnection);
}

} // namespace

void BuildTarnRightClickMenu(QMenu *Menu, void *Context, const std::function<void(QAction *)> &Handler)
{
    QList<TRightClickMenuItem> entries;
    // The library's entry point can be absent; the count is then 0 and the menu is built from an
    // empty list.
    const int count = tarn::dv_obtainRightClickMenuItemsCount ? tarn::dv_obtainRightClickMenuItemsCount(Context) : 0;
    for (int i = 0; i < count; ++i) {
        TRightClickMenuItem entry;
        // The library's item pointer travels with the entry, so that the handler can get back from
        // a chosen action to the item it must run.
        entry.ItemPtr = tarn::dv_obtainRightClickMenuItemAtIndex(Context, i);
        const char *caption = nullptr;
        std::int32_t indent = 0;
        ZBool checked = 0, enabled = 0;
        tarn::dv_obtainRightClickMenuItemInfo(entry.ItemPtr, &caption, &indent, &checked, &enabled);
        entry.Description = QString::fromUtf8(caption ? caption : "");
        entry.Indent = indent;
        entry.Checked = checked != 0;
        entry.Enabled = enabled != 0;
        entries.append(entry);
    }
    // The library gives a flat list in which only the indent tells the depth; the nesting is made
    // here, from all entries at once.
    BuildNestedRightClickMenu(Menu, entries, Handler);
}

std::function<void(void *, void *, void *)> TChartsDashboardPresentForm::BeginPresentationHook =
    [](void *dashboard, void *control, void *page) {
        if (tarn::dv_dashboardBeginPresentation)
            tarn::dv_dashboardBeginPresentation(dashboard, control, page);
    };

TChartsDashboardPresentForm::TChartsDashboardPresentForm(QWidget *AOwner)
    : TLibkorBaseForm(AOwner, Qt::Window | Qt::FramelessWindowHint)
{
}

TChartsDashboardPresentForm::~TChartsDashboardPresentForm()
{
    if (GPresentationWindow == this)
        GPresentationWindow = nullptr;
}

TChartsDashboardPresentForm *TChartsDashboardPresentForm::PresentationWindow() { return GPresentationWindow; }

void TChartsDashboardPresentForm::FormCreate()
{
    FShouldStartPresentDiagram = true;
    FFormShown = false;
    FPresentationReady = false;
    // FormClose answers with caFree, which settles the window's end; Qt must not delete it on
    // close as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // Right-click menus come from the view through OnRightClickMenu and ViewRightClick, not from
    // the window's own context-menu event.
    setContextMenuPolicy(Qt::NoContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    plClient = new QWidget(this);
    plClient->setObjectName(QStringLiteral("plClient"));
    auto *clientLayout = new QVBoxLayout(plClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plClient);

    // Placed by hand at the bottom when a message comes.
    plNotificationBarError = new QWidget(plClient);
    plNotificationBarError->setObjectName(QStringLiteral("plNotificationBarError"));
    // The panel is a child of plClient but not in its layout, so the view keeps the full height
    // and the panel lies over it.
    plNotificationBarError->setFixedHeight(32);
    auto *barLayout = new QVBoxLayout(plNotificationBarError);
    barLayout->setContentsMargins(0, 0, 0, 0);
    FNotificationBarError = new TNotificationBar(plNotificationBarError);
    FNotificationBarError->SetStyle(nbsError);
    barLayout->addWidget(FNotificationBarError);
    plNotificationBarError->hide();

    FPopupMenu1 = new QMenu(this);
    FPopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    // The view has the keys while presenting; the sheet's key is watched
    // over the whole window.
    auto *showSheet = new QAction(this);
    showSheet->setObjectName(QStringLiteral("acShowShortcutsSheet"));
    connect(showSheet, &QAction::triggered, this, [this] { ShowShortCutOverlay(); });
    WatchShortCutSheetKey(this, showSheet);
}

void TChartsDashboardPresentForm::PrepareShow(const TPresentArgs &Args)
{
    FDVDashboardHandle = Args.DVDashboardHandle;
    FDVDiagramHandle = Args.DVDiagramHandle;
    FWorkspaceDesignFormHandle = Args.WorkspaceDesignFormHandle;
    FChartsDashboardDesignForm = Args.ChartsDashboardDesignForm;
    FVFContext = Args.VFContext;

    // The observer stays registered until FormDestroy removes it.
    if (NotificationCenter)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnChartsDashboardSwitchPageRequired"),
                                        QStringLiteral("ChartsDashboardSwitchPageRequired"), Args.DashboardHandle,
                                        nullptr);

    // The worker gets copies and the form id, because the window may be destroyed while the core
    // library works. The window pointer is only carried along and is not used before IsFormAlive
    // has confirmed the id.
    const quint32 formID = FormID();
    TChartsDashboardPresentForm *window = this;
    void *workspace = Args.WorkspaceDesignFormHandle;
    // A chart takes precedence: when both handles are given, the chart alone is presented.
    void *object = Args.ChartHandle ? Args.ChartHandle : Args.DashboardHandle;
    runOnThread([formID, window, workspace, object] {
        void *presentation = nullptr;
        if (CoreFacade)
            CoreFacade->chartsWorkspaceFormBeginPresentation(workspace, object, presentation);
        // The check and the call share one main-thread step, so the window cannot be closed
        // between them. A null presentation is passed on too, and the window then starts without a
        // core handle.
        queueToMain([formID, window, workspace, presentation] {
            if (IsFormAlive(formID)) {
                window->PresentationPrepared(presentation);
                return;
            }
            // The window went before the core library answered: the
            // presentation it made would otherwise never end.
            if (presentation)
                runOnThread([workspace, presentation] {
                    if (CoreFacade)
                        CoreFacade->chartsWorkspaceFormEndPresentation(workspace, presentation);
                });
        });
    });
}

void TChartsDashboardPresentForm::PresentationPrepared(void *PresentationDashboard)
{
    FPresentationDashboardHandle = PresentationDashboard;
    // The view is made once. Without a view context there is none, and the later steps work with a
    // null view.
    if (FVFContext && !FVFView) {
        FVFView = new TVFView(plClient, FVFContext);
        FVFView->setObjectName(QStringLiteral("FVFView"));
        plClient->layout()->addWidget(FVFView);
        FVFView->OnRightClickMenu = [this](TVFControl *, const TVFDiagramRightClickParam &param) {
            ViewRightClick(param);
        };
        FVFView->ActivateUseCase(UseCasePresentation);
        FVFView->ActivateUseCase(UseCaseFitWholeDiagram);
        FVFView->show();
        // A widget added later is stacked above its siblings, so the new view would cover the
        // error bar without this.
        plNotificationBarError->raise();
    }
    // Ready means that the answer has come, not that it succeeded: the flag is set for a null
    // handle as well.
    FPresentationReady = true;
    // Must follow the storing of the handle above, since GetShortCutVariant answers null without
    // one.
    ObtainShortCutSheet();
    TryStartPresentation();
}

void *TChartsDashboardPresentForm::GetShortCutVariant()
{
    if (!FPresentationDashboardHandle)
        return nullptr;
    TCMChartsDashboard presentation;
    presentation.FCCHandle = FPresentationDashboardHandle;
    TCMAccessBracket bracket(presentation, TCMAccessBracket::Read);
    return presentation.ShortCutVariant();
}

void TChartsDashboardPresentForm::ShowShortCutOverlay()
{
    ShowFormShortCutOverlay(
        this, [this] { return ObtainedShortCutSheet(); }, IsDarkThemeActive(),
        [this](int value) { return ScaleValue(value); });
}

void TChartsDashboardPresentForm::FormShow()
{
    FFormShown = true;
    TryStartPresentation();
}

void TChartsDashboardPresentForm::TryStartPresentation()
{
    // If the window is shown first, FormShow's call stops here because FPresentationReady is still
    // false, and the call from PresentationPrepared starts the presentation; in the other order
    // the roles swap.
    if (!FShouldStartPresentDiagram || !FFormShown || !FPresentationReady)
        return;
    // Cleared before the hook runs, so a call that comes back in during the start cannot start it
    // twice. FormDestroy reads the same flag to know whether there is a presentation to end.
    FShouldStartPresentDiagram = false;
    if (BeginPresentationHook)
        BeginPresentationHook(FDVDashboardHandle, FVFView ? FVFView->VFControlHandle() : nullptr, FDVDiagramHandle);
    activateWindow();
    // The view needs the focus because it handles the keys; it is given only when the view can
    // take it.
    if (FVFView && !FVFView->hasFocus() && FVFView->isVisible() && FVFView->isEnabled())
        FVFView->setFocus();
}

void TChartsDashboardPresentForm::OnChartsDashboardSwitchPageRequired(QObject *, QString, void *, void *ccUserInfo,
                                                                     void *)
{
    qint32 action = -1, useCase = 0;
    if (ccUserInfo) {
        const auto *record = static_cast<const char *>(ccUserInfo);
        // The record starts with two 32-bit numbers, the action at offset 0 and the use case at
        // offset 4. Both are copied before the step is queued, so the step does not depend on how
        // long the record lives.
        std::memcpy(&action, record, 4);
        std::memcpy(&useCase, record + 4, 4);
    }
    const quint32 formID = FormID();
    TChartsDashboardPresentForm *window = this;
    // Closing deletes the view, so it waits for a queued step instead of happening inside the
    // notification.
    queueToMain([formID, window, action, useCase] {
        if (IsFormAlive(formID) && useCase == dvUseCasePresentation && action == dvDashboardSwitchPageActionExit)
            window->close();
    });
}

void TChartsDashboardPresentForm::ViewRightClick(const TVFDiagramRightClickParam &Param)
{
    // The point is relative to the view, while QMenu::popup wants screen coordinates.
    QPoint at(Param.popupPoint.x, Param.popupPoint.y);
    if (FVFView)
        at = FVFView->mapToGlobal(at);
    if (Param.clientContextType == TarnMenuContextType && Param.clientContext)
        BuildTarnRightClickMenu(FPopupMenu1, Param.clientContext, [](QAction *item) {
            // An action without an item pointer does nothing, and only items whose action type is
            // 0 are run.
            void *itemPtr = RightClickMenuItemPointer(item);
            if (itemPtr && tarn::dv_obtainRightClickMenuItemActionType &&
                tarn::dv_obtainRightClickMenuItemActionType(itemPtr) == 0 && tarn::dv_runRightClickMenuItemAction)
                tarn::dv_runRightClickMenuItemAction(itemPtr);
        });
    if (!FPopupMenu1->isEmpty())
        FPopupMenu1->popup(at);
}

void TChartsDashboardPresentForm::UpdateNotificationBarError(const QString &AMessage, const QString &AUrl,
                                                            const QString &AUrlCaption,
                                                            const TErrorBarActionList *AActionList)
{
    // A copy is kept in the window; a null list becomes an empty one, so no actions of an earlier
    // error remain.
    FNotificationBarErrorActionList = AActionList ? *AActionList : TErrorBarActionList();
    plNotificationBarError->hide();
    // The rebuild returns the bar to use from now on, so the member must take the result; the old
    // pointer is not to be used again.
    FNotificationBarError =
        RebuildErrorNotificationBar(plNotificationBarError, FNotificationBarError, AMessage, AUrl, AUrlCaption,
                                    FNotificationBarErrorActionList, FWorkspaceDesignFormHandle, FormID(),
                                    [this] { CloseNotificationBarError(); });
    // Worked out anew for each message from the current size: with a client area 1080 high and the
    // panel's 32, the top edge is 1080 - 32 = 1048.
    plNotificationBarError->setGeometry(0, plClient->height() - plNotificationBarError->height(), plClient->width(),
                                        plNotificationBarError->height());
    plNotificationBarError->raise();
    // An empty message leaves the bar hidden, which makes it a way to clear an error.
    plNotificationBarError->setVisible(!AMessage.isEmpty());
}

void TChartsDashboardPresentForm::CloseNotificationBarError() { plNotificationBarError->hide(); }

void TChartsDashboardPresentForm::FormCloseQuery(bool &CanClose)
{
    // Runs while this window still exists, so the opener can take the focus before it goes.
    // Closing is not refused.
    if (OnCloseQuery)
        OnCloseQuery();
    CanClose = true;
}

void TChartsDashboardPresentForm::FormClose(TCloseAction &Action)
{
    delete FVFView;
    // VFView() hands this pointer out, so it must read as null once the view is deleted.
    FVFView = nullptr;
    Action = caFree;
}

// When the core answer is still outstanding, the handle is null and nothing is ended in the core
// library here; PrepareShow's step does it on finding the form gone.
void TChartsDashboardPresentForm::FormDestroy()
{
    // The charts library ends at once; the core library in the background.
    if (!FShouldStartPresentDiagram && tarn::dv_dashboardEndPresentation)
        tarn::dv_dashboardEndPresentation(FDVDashboardHandle);
    // Copied to locals because the background step can outlive the window.
    void *workspace = FWorkspaceDesignFormHandle;
    void *presentation = FPresentationDashboardHandle;
    if (presentation)
        runOnThread([workspace, presentation] {
            if (CoreFacade)
                CoreFacade->chartsWorkspaceFormEndPresentation(workspace, presentation);
        });
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    if (GPresentationWindow == this)
        GPresentationWindow = nullptr;
}

TChartsDashboardPresentForm *TChartsDashboardPresentForm::Present(QWidget *Opener, const TPresentArgs &Args,
                                                                   const std::function<void()> &FocusBack)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack, so each set needs one restore; the destructor gives it on
    // every way out, the catch block included.
    struct TRestoreCursor {
        ~TRestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restoreCursor;
    // With a window open, Args and FocusBack are ignored: it keeps presenting what it was opened
    // with and returns the focus to its first opener.
    if (TChartsDashboardPresentForm *open = GPresentationWindow) {
        open->raise();
        open->activateWindow();
        if (TVFView *view = open->VFView(); view && view->isVisible() && view->isEnabled())
            view->setFocus();
        return open;
    }
    TChartsDashboardPresentForm *window = nullptr;
    try {
        window = TBaseForm::Create<TChartsDashboardPresentForm>(Opener);
        GPresentationWindow = window;
        window->PrepareShow(Args);
        window->OnCloseQuery = FocusBack;
        // The opener's screen is preferred, the primary one being the fallback. The geometry is
        // set before showMaximized so that the window maximises on that screen.
        QScreen *screen = Opener && Opener->screen() ? Opener->screen() : QGuiApplication::primaryScreen();
        if (screen)
            window->setGeometry(screen->geometry());
        window->showMaximized();
    } catch (...) {
        // Still null when Create itself threw. The exception ends here, and the caller learns of
        // the failure from the null result.
        if (window)
            window->Free();
        GPresentationWindow = nullptr;
        return nullptr;
    }
    return window;
}
