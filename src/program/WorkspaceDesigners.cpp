/*
 * Makes the designer for a workspace object and fills the hooks through which workspace windows,
 * query editors and the charts library reach their dialogs and builders. A request to open an
 * object goes to makeDesigner, which creates the form for the object's kind, ties its requests for
 * other objects back to the window's object operations, and prepares it with the diagram context
 * and the object's diagram. The workspace factory runs BindWorkspaceEvents on each context it
 * makes. RegisterWorkspaceDesigners installs all of this and has to run before a window opens its
 * first designer.
 */
#include "WorkspaceDesigners.h"

#include "AggregationPipelineNodeEditor.h"
#include "AskAIEditorHost.h"
#include "CMSchema.h"
#include "CMServer.h"
#include "CCZelmora.h"
#include "ChartsChartDesign.h"
#include "ChartsDashboardDesignForm.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DVWorkspace.h"
#include "FindBuilderForm.h"
#include "QBEditorStatement.h"
#include "QueryBuilderForm.h"
#include "QueryNodeEditor.h"
#include "ResolveConflictDialog.h"
#include "SnippetPanelHooks.h"
#include "SnippetResponseBars.h"
#include "ZelmoraOptions.h"
#include "libwyseDLL.h"
#include "WorkspaceDesignerFactory.h"
#include "LinkFilter.h"
#include "WorkspaceObjectOperations.h"

#include <QPointer>
#include <QTimer>

namespace {

// The window's charts-library context as the designers' diagram context:
// the window makes it with each open and drops it after its designers.
TVFContext *windowVFContext(TChartsWorkspaceDesignForm *window) { return window->DVWorkspace(); }

// Asks the core library for the object's diagram under the window's form service. Without a facade
// the answer is null, and the designer is prepared with that null.
void *objectDiagram(TChartsWorkspaceDesignForm *window, void *handle)
{
    TCCZelmora *facade = CoreFacade;
    return facade ? facade->chartsWorkspaceFormObtainDiagram(window->FormServiceHandle(), handle) : nullptr;
}

// Runs the preparation; a designer whose preparation raised is freed before
// the failure goes on to the window.
template <class TForm, class TPrepare>
IWorkspaceDesigner *prepared(TForm *form, TPrepare prepare)
{
    try {
        prepare(form);
    } catch (...) {
        form->Free();
        throw;
    }
    // From here on the form is the caller's; this function frees it only when the preparation
    // throws.
    return form;
}

// Answers null when the window or the handle is missing and for kinds that have no designer, so
// the caller has to test the result. A failed preparation arrives as an exception instead, never
// as null.
IWorkspaceDesigner *makeDesigner(TChartsWorkspaceDesignForm *window, TChartsObjectKind kind, void *handle)
{
    if (!window || !handle)
        return nullptr;
    // The designers work under the window's form service, the same one objectDiagram asks with,
    // and make none of their own here.
    void *formService = window->FormServiceHandle();
    switch (kind) {
    case TChartsObjectKind::DataSource:
        return prepared(TBaseForm::Create<TChartsDataSourceDesignForm>(nullptr),
                        [&](TChartsDataSourceDesignForm *form) {
                            // Known before the open, so the window shows busy
                            // while the design is read.
                            form->SetOwnerWorkspaceWindow(window);
                            // The handlers hold the window weakly. Once it is destroyed the
                            // QPointer reads null and a late request is dropped.
                            QPointer<TChartsWorkspaceDesignForm> owner = window;
                            // Both events get the same handler and differ only in the kind they
                            // ask for. This inner kind hides the parameter of the same name: it is
                            // the kind to open next, so FOnDesignChartEvent ends in Design(Chart,
                            // object). It is captured by value because the loop variable is gone
                            // after each pass.
                            for (auto [event, kind] :
                                 {std::pair{&form->FOnDesignChartEvent, TChartsObjectKind::Chart},
                                  std::pair{&form->FOnDesignDashboardEvent, TChartsObjectKind::Dashboard}})
                                *event = [owner, kind](void *object) {
                                    if (owner && owner->ObjectOperations())
                                        owner->ObjectOperations()->Design(kind, object);
                                };
                            // Runs after the owner window and the events are set, so the form is
                            // fully connected when it reads the design. This is the one designer
                            // that also takes the window's charts handle.
                            form->PrepareShow(windowVFContext(window), objectDiagram(window, handle), handle,
                                              formService, window->ChartsHandle());
                        });
    case TChartsObjectKind::Chart:
        return prepared(TBaseForm::Create<TChartsChartDesignForm>(nullptr), [&](TChartsChartDesignForm *form) {
            QPointer<TChartsWorkspaceDesignForm> owner = window;
            // Builds one handler per kind. The returned closure copies the weak window pointer and
            // the kind, since it outlives both this helper and the preparation.
            auto designer = [owner](TChartsObjectKind kind) {
                return [owner, kind](void *object) {
                    if (owner && owner->ObjectOperations())
                        owner->ObjectOperations()->Design(kind, object);
                };
            };
            form->FOnDesignDataSourceEvent = designer(TChartsObjectKind::DataSource);
            form->FOnDesignDashboardEvent = designer(TChartsObjectKind::Dashboard);
            // Set before PrepareShow, so the session information manager is in place while the
            // chart is being opened. The other two designers are not given one here.
            form->FormSessionInfoSaveLoadManager = window->FormSessionInfoSaveLoadManager();
            form->PrepareShow(windowVFContext(window), objectDiagram(window, handle), handle, formService);
        });
    case TChartsObjectKind::Dashboard:
        return prepared(TBaseForm::Create<TChartsDashboardDesignForm>(nullptr),
                        [&](TChartsDashboardDesignForm *form) {
                            QPointer<TChartsWorkspaceDesignForm> owner = window;
                            // Tests the window and its object operations at the time of the
                            // request, not now, because either may be gone by then.
                            form->FOnDesignChartEvent = [owner](void *chart) {
                                if (owner && owner->ObjectOperations())
                                    owner->ObjectOperations()->Design(TChartsObjectKind::Chart, chart);
                            };
                            form->FOnDesignDataSourceEvent = [owner](void *dataSource) {
                                if (owner && owner->ObjectOperations())
                                    owner->ObjectOperations()->Design(TChartsObjectKind::DataSource, dataSource);
                            };
                            form->PrepareShow(windowVFContext(window), objectDiagram(window, handle), handle,
                                              formService);
                        });
    // Named rather than left to a default, so a compiler that checks switches over enumerations
    // can point out a kind added later. Both end in the null below.
    case TChartsObjectKind::Parameter:
    case TChartsObjectKind::Unknown:
        break;
    }
    return nullptr;
}

} // namespace

// The window may be null, as it is when the context's owner is not a workspace window. Editing and
// mode events are then dropped, while links still open because that handler does not use the
// window.
void BindWorkspaceEvents(TDVWorkspace &workspace, TChartsWorkspaceDesignForm *window)
{
    // The charts library's in-place editing and tool modes belong to the
    // dashboard designer the user is working in; with none the events go.
    QPointer<TChartsWorkspaceDesignForm> owner = window;
    // Looked up again at each event, since the active designer changes while the context lives.
    // The cast gives null when the active form is not a dashboard designer.
    auto activeDashboard = [owner]() -> TChartsDashboardDesignForm * {
        return owner ? dynamic_cast<TChartsDashboardDesignForm *>(owner->GetActiveDashboardDesignForm()) : nullptr;
    };
    workspace.OnEditDiagramObjectProperty = [activeDashboard](const TDVEditObjectPropertyInfo &info) {
        if (TChartsDashboardDesignForm *designer = activeDashboard())
            designer->ShowEditorCallback(info);
    };
    workspace.OnEndEditDiagramObjectProperty = [activeDashboard] {
        if (TChartsDashboardDesignForm *designer = activeDashboard())
            designer->EndShowEditor();
    };
    workspace.OnDiagramModeEnd = [activeDashboard](qint32 mode, const TVFControlPoint *point) {
        if (TChartsDashboardDesignForm *designer = activeDashboard())
            designer->DiagramModeEnd(mode, const_cast<TVFControlPoint *>(point));
    };
    // The text is copied into a QString before the event returns, so the timer's call does not
    // depend on the library's buffer still being there.
    workspace.OnOpenURL = [](const char *url) {
        // Opened (or refused, with its reason) once the event has returned: a
        // label in a shared workspace is not to start anything but a web or
        // mail link.
        QTimer::singleShot(0, [link = QString::fromUtf8(url)] { zplatform::OpenLink(link); });
    };
}

void RegisterWorkspaceDesigners()
{
    SetWorkspaceDesignerFactory(makeDesigner);
    RegisterAggregationPipelineNodeEditor();
    InstallSnippetResponseBars();
    // The dialog is modal: the hook returns only after the user has closed it, and the snippet has
    // to stay valid until then.
    SnippetPanelHooks().ResolveConflict = [](QWidget *owner, void *snippet) {
        auto *dialog = TBaseForm::Create<TResolveConflictDialogForm>(owner);
        dialog->Position = TBaseForm::poScreenCenter;
        dialog->PrepareShow(snippet);
        dialog->ShowModal();
        dialog->Free();
    };
    // Asked at each call rather than stored, so the answer follows the library's present state.
    QueryNodeBuilderHooks().QueryBuilderUnavailableReason = [] { return LibwyseUnavailableReason(); };
    QueryNodeBuilderHooks().ShowQueryBuilder = [](TEEMemo *memo, void *holder) {
        // Each statement gets a new window; the layout passes from one
        // window to the next and is kept beside the workspace's own.
        static TQueryBuilderLayout lastLayout;
        // False until a first builder has closed, so that window keeps its own starting layout.
        // The second statement's window then opens with the layout the first one left.
        static bool hasLayout = false;
        std::unique_ptr<TQueryBuilderForm> form(TBaseForm::Create<TQueryBuilderForm>(nullptr));
        form->IsViewBuilder = false;
        form->IsChartQueryBuilder = true;
        // Puts the builder's settings under the ChartsWorkspace subkey of the options key.
        form->SetParentFormRegKey(QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\ChartsWorkspace"));
        if (hasLayout)
            form->LayoutCache = lastLayout;
        ShowQueryBuilderWithEEMemo(form.get(), holder, memo, {});
        // Read after the call has returned and while the form still exists. If the call throws,
        // both lines are skipped and the layout kept before stays in force.
        lastLayout = form->LayoutCache;
        hasLayout = true;
    };
    QueryNodeAskAIHooks().Attach = [](TChartsDataSourceQueryForm *form, QToolButton *button, TEEMemo *memo) {
        auto *host = new TAskAIEditorHost(form, memo);
        host->OnFillUserInfo = [form](TAIAssistantQueryUserInfo_SQLEditor &info) {
            // The server and schema the query runs on.
            info.ServerConnType = libkorInterface::ccUnknown;
            info.ServerServiceProvider = 0;
            info.ServerVersionStr.clear();
            info.CMSchema = nullptr;
            // The fields were cleared above because this lookup may find nothing: the caller then
            // gets an unknown connection type, provider 0, no version and no schema instead of
            // values from an earlier call.
            TCMBase *holder = ObtainCMBaseByHandle(form->HolderHandle(), true);
            if (!holder)
                return;
            info.ServerConnType = holder->ConnType();
            info.ServerServiceProvider = holder->ServiceProvider();
            // The version comes from the server object's cached text. It stays empty when the
            // handle does not lead to a server.
            if (auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(holder->CCServer(), true)))
                info.ServerVersionStr = server->FServerVersionStr_Cache;
            info.CMSchema = dynamic_cast<TCMSchema *>(ObtainCMBaseByHandle(holder->CCSchema(), true));
        };
        // Comes after OnFillUserInfo is set, so the button is not live before its host can
        // describe the connection.
        host->SetupAskAI(button);
    };
    // Answers whether the builder was shown, not whether the user accepted: cancelling also gives
    // true. The script reaches the caller only through loadScript.
    QueryNodeBuilderHooks().ShowFindBuilder = [](void *holder, const QString &script,
                                                 const std::function<void(const QString &)> &loadScript) {
        // A statement the builder cannot read shows nothing; the core library
        // tells the user why itself.
        TFindBuilderForm form;
        // Capturing loadScript by reference is enough, because the form is local and its modal
        // loop ends before this function returns.
        form.FLoadScriptEvent = [&loadScript](QObject *, const QString &built) { loadScript(built); };
        // Has to be set before prepareShow, which chooses by it how the core library reads the
        // script.
        form.FFindBuilderForCharts = true;
        if (form.prepareShow(holder, script) != libkorInterface::FindBuilderAssignStatusSuccess)
            return false;
        form.exec();
        return true;
    };
    SetDVWorkspaceFactory([](QObject *owner, void *handle) -> TVFContext * {
        auto *workspace = new TDVWorkspace(owner, handle);
        // The events are bound before the context is handed out, so the caller gets one that
        // already reports to its window.
        BindWorkspaceEvents(*workspace, qobject_cast<TChartsWorkspaceDesignForm *>(owner));
        return workspace;
    });
}
