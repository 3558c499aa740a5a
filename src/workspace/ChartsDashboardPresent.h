// TChartsDashboardPresentForm: one dashboard, or one chart, shown full
// screen page by page, drawn by the charts library in a borderless,
// maximised diagram view.
//
// The core library hands out a presentation dashboard for each
// presentation; it is asked for on a thread-centre thread and ended there
// again when the window goes. The presentation starts in the charts library
// once both the window has been shown and the core library has answered,
// whichever comes last, and exactly once.
//
// The window reacts to little itself: the charts library handles the keys
// and clicks in the view and asks, through "ChartsDashboardSwitchPageRequired",
// for a page switch or the exit. The window closes on the exit of the
// presentation view; the designer that opened it carries out the page
// switches on this window's view.
//
// Errors of the core library about the presentation (a data source of the
// dashboard that cannot be read, say) come through the workspace window to
// the error bar at the bottom.
//
// At most one presentation window exists: PresentationWindow() answers it.
// Main thread only, except the notification handler, which only queues.
#pragma once

#include "ErrorNotificationBar.h"
#include "LibkorBaseForm.h"

#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class TNotificationBar;
class TVFContext;
class TVFView;
struct TVFDiagramRightClickParam;

// Fills Menu with the charts library's right-click menu of Context.
void BuildTarnRightClickMenu(QMenu *Menu, void *Context, const std::function<void(QAction *)> &Handler);

class TChartsDashboardPresentForm : public TLibkorBaseForm
{
    Q_OBJECT

public:
    explicit TChartsDashboardPresentForm(QWidget *AOwner = nullptr);
    ~TChartsDashboardPresentForm() override;

    // The presentation window that exists, or nil.
    static TChartsDashboardPresentForm *PresentationWindow();

    // What an opener hands over: the view context to draw in, the page to
    // start on and the charts-library dashboard, the workspace form service,
    // and either the chart presented alone or the core dashboard.
    struct TPresentArgs {
        TVFContext *VFContext = nullptr;
        void *DVDiagramHandle = nullptr;
        void *DVDashboardHandle = nullptr;
        void *WorkspaceDesignFormHandle = nullptr;
        void *ChartHandle = nullptr;
        void *DashboardHandle = nullptr;
        QWidget *ChartsDashboardDesignForm = nullptr;
    };
    void PrepareShow(const TPresentArgs &Args);

    // Opens the presentation for Opener, or, when one is open, brings it to
    // the front and focuses its view. When the window closes, FocusBack (when
    // given) can take the focus back to the opener's view. A window that
    // fails to be made is freed and the reference cleared; the hourglass
    // shows meanwhile.
    static TChartsDashboardPresentForm *Present(QWidget *Opener, const TPresentArgs &Args,
                                                const std::function<void()> &FocusBack);

    TVFView *VFView() const { return FVFView; }
    void *PresentationDashboardHandle() const { return FPresentationDashboardHandle; }
    QWidget *ChartsDashboardDesignForm() const { return FChartsDashboardDesignForm; }
    // True once the charts library presents.
    bool PresentationStarted() const { return !FShouldStartPresentDiagram; }
    bool PresentationReady() const { return FPresentationReady; }

    // The error bar at the bottom, for a core-library response about this
    // presentation.
    void UpdateNotificationBarError(const QString &AMessage, const QString &AUrl, const QString &AUrlCaption,
                                    const TErrorBarActionList *AActionList);
    void CloseNotificationBarError();
    QWidget *NotificationBarErrorPanel() const { return plNotificationBarError; }
    QMenu *PopupMenu1() const { return FPopupMenu1; }

    // The presentation's keyboard-shortcut sheet, read from the presentation
    // dashboard once the core library has made it; Ctrl+Shift+/ shows it
    // over the window.
    void *GetShortCutVariant() override;
    Q_INVOKABLE void ShowShortCutOverlay();

    // Called before the window closes: the opener takes the focus back.
    std::function<void()> OnCloseQuery;

    Q_INVOKABLE void OnChartsDashboardSwitchPageRequired(QObject *observer, QString notificationName, void *subject,
                                                         void *ccUserInfo, void *uiUserInfo);

    // The step that comes back with the presentation dashboard; public for
    // tests, which drive the two orders of showing and preparing.
    void PresentationPrepared(void *PresentationDashboard);
    // The charts library's start of the presentation; replaceable for tests.
    static std::function<void(void *DVDashboard, void *Control, void *Page)> BeginPresentationHook;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool &CanClose) override;
    void FormClose(TCloseAction &Action) override;
    void FormDestroy() override;

private:
    void TryStartPresentation();
    void ViewRightClick(const TVFDiagramRightClickParam &Param);

    TVFView *FVFView = nullptr;
    TVFContext *FVFContext = nullptr;
    void *FDVDashboardHandle = nullptr;
    void *FDVDiagramHandle = nullptr;
    void *FWorkspaceDesignFormHandle = nullptr;
    void *FPresentationDashboardHandle = nullptr;
    bool FShouldStartPresentDiagram = true;
    bool FFormShown = false;
    bool FPresentationReady = false;
    QPointer<QWidget> FChartsDashboardDesignForm;

    QWidget *plClient = nullptr;
    QWidget *plNotificationBarError = nullptr;
    TNotificationBar *FNotificationBarError = nullptr;
    TErrorBarActionList FNotificationBarErrorActionList;
    QMenu *FPopupMenu1 = nullptr;
};
