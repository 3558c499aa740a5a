/*
 * Opens the modal dialogs behind the workspace window's commands. ConnectWorkspaceDialogCommands
 * ties each action to a handler that checks its preconditions, gathers the handles the dialog
 * starts from and, in most cases, passes a preparation step to showDialog, which creates,
 * prepares, runs and frees the dialog. The data source offered for a new chart comes from
 * ProposedDataSourceForNewChart, which shares chartDataSource with the set-data-source command. No
 * state is kept between commands; everything is read from the window when the action fires.
 */
#include "WorkspaceDialogCommands.h"

#include "AddDataSourceDialog.h"
#include "CMChartsChart.h"
#include "ChartsListConnections.h"
#include "ChartsNewChart.h"
#include "ChartsNewDashboard.h"
#include "ChartsParameterForm.h"
#include "ChartsSetDataSource.h"
#include "ChartsUpdateTheme.h"
#include "ChartsWorkspaceDesignForm.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectList.h"
#include "ZelmoraRoutines_LibKor.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>

#include <memory>

namespace {

// Hourglass while the dialog is made and shown; the default cursor comes
// back also when the dialog raises.
template <class TDialog, class TPrepare>
void showDialog(QWidget *window, TPrepare prepare)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared outside the try block so that the handler below can free a dialog whose preparation
    // or modal run raised. It stays null when Create itself raises.
    TDialog *dialog = nullptr;
    try {
        dialog = TBaseForm::Create<TDialog>(window);
        prepare(dialog);
        // The hourglass must go before the modal loop starts, or it would cover the dialog while
        // the user works in it.
        QGuiApplication::restoreOverrideCursor();
        dialog->ShowModal();
    } catch (...) {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        if (dialog)
            dialog->Free();
        // The exception goes on to the caller once cursor and dialog are cleaned up, so a failed
        // dialog is not mistaken for a closed one.
        throw;
    }
    dialog->Free();
}

void *chartDataSource(void *chart)
{
    // The wrapper lives only for this lookup. The cast yields null both for a missing wrapper and
    // for an object that is no chart, so one test covers the two.
    std::unique_ptr<TCMBase> wrapper(CreateCMObjectForHandle(chart));
    auto *object = dynamic_cast<TCMChartsChart *>(wrapper.get());
    if (!object)
        return nullptr;
    // The data source is read between beginReadAccess and endAccess, and the access ends before
    // the wrapper is destroyed on return.
    object->beginReadAccess();
    void *dataSource = object->DataSource();
    object->endAccess();
    return dataSource;
}

} // namespace

// Starts with the first data source in list order and lets the active tab override it. With data
// sources A and B listed in that order, selecting only B on tab 0 proposes B, while selecting both
// leaves A. The result is null when nothing supplies a data source.
void *ProposedDataSourceForNewChart(TChartsWorkspaceDesignForm *window)
{
    void *proposed = nullptr;
    TWorkspaceObjectListFrame *list = window->ObjectListFrame();
    for (const auto &object : list->Objects())
        if (object->Kind == TChartsObjectKind::DataSource) {
            proposed = object->Handle;
            break;
        }
    TWorkspaceDesignerTabs *tabs = window->DesignerTabs();
    if (tabs->ActiveTab() == 0) {
        const QList<TChartsListObject *> selected = list->GetSelectedObjects();
        if (selected.size() == 1 && selected.first()->Kind == TChartsObjectKind::DataSource)
            proposed = selected.first()->Handle;
    } else if (IWorkspaceDesigner *designer = tabs->TabDesigner(tabs->ActiveTab())) {
        if (designer->DesignerKind() == TChartsObjectKind::DataSource)
            proposed = designer->ObjectHandle();
        else if (designer->DesignerKind() == TChartsObjectKind::Chart)
            proposed = chartDataSource(designer->ObjectHandle());
    }
    return proposed;
}

void ShowWorkspaceParameterDialog(TChartsWorkspaceDesignForm *window, void *parameter, bool forPresentation)
{
    ShowParameterDialog(window, window->FormServiceHandle(), parameter, forPresentation);
}

void ShowParameterDialog(QWidget *owner, void *formService, void *parameter, bool forPresentation)
{
    // Checked here, so callers such as the new-parameter command need no test of their own.
    if (!formService)
        return;
    showDialog<TChartsParameterForm>(owner, [formService, parameter, forPresentation](TChartsParameterForm *dialog) {
        dialog->PrepareShow(formService, parameter, forPresentation);
    });
}

// Must run once per window: a second call would connect every action again, and one click would
// then open its dialog twice in a row. The window is the context object of each connection, so the
// handlers that capture it are disconnected when it is destroyed.
void ConnectWorkspaceDialogCommands(TChartsWorkspaceDesignForm *window)
{
    TWorkspaceActions *actions = window->WorkspaceActions();
    auto action = [actions](const char *name) { return actions->Action(QString::fromLatin1(name)); };
    QObject::connect(action("acNewDataSource"), &QAction::triggered, window, [window] {
        if (!window->FormServiceHandle())
            return;
        showDialog<TChartsAddDataSourceConnectionForm>(window, [window](TChartsAddDataSourceConnectionForm *dialog) {
            // Set before PrepareShow, so the callback is in place while the dialog prepares. It
            // passes the dialog itself on to PickConnectionToImportFrom.
            dialog->OnPickConnection = [dialog](libkorInterface::TCCConnType type, qint32 provider) {
                return PickConnectionToImportFrom(dialog, type, provider);
            };
            dialog->PrepareShow(window->FormServiceHandle(), window->ChartsHandle(), nullptr, nullptr, nullptr);
        });
    });
    QObject::connect(action("acNewChart"), &QAction::triggered, window, [window] {
        if (!window->FormServiceHandle())
            return;
        void *proposed = ProposedDataSourceForNewChart(window);
        showDialog<TChartsNewChartForm>(window, [window, proposed](TChartsNewChartForm *dialog) {
            dialog->PrepareShow(window->FormServiceHandle(), proposed);
        });
    });
    QObject::connect(action("acNewDashboard"), &QAction::triggered, window, [window] {
        if (!window->FormServiceHandle())
            return;
        showDialog<TChartsNewDashboardForm>(
            window, [window](TChartsNewDashboardForm *dialog) { dialog->PrepareShow(window->FormServiceHandle()); });
    });
    QObject::connect(action("acNewParameter"), &QAction::triggered, window,
                     [window] { ShowWorkspaceParameterDialog(window, nullptr, false); });
    QObject::connect(action("acSetDataSource"), &QAction::triggered, window, [window] {
        // Needs at least one data source in the workspace, since otherwise there is nothing to
        // assign.
        if (!window->FormServiceHandle() || window->ObjectListFrame()->DataSourceList().isEmpty())
            return;
        // Only charts are kept from a mixed selection: two charts and a dashboard give two
        // entries. A selection without charts opens no dialog.
        QList<void *> charts;
        for (const TChartsListObject *object : window->ObjectListFrame()->GetSelectedObjects())
            if (object->Kind == TChartsObjectKind::Chart)
                charts << object->Handle;
        if (charts.isEmpty())
            return;
        // The first selected chart supplies the proposal for the whole group, even when the others
        // use different data sources.
        void *proposed = chartDataSource(charts.first());
        showDialog<TChartsSetDataSourceForm>(window, [window, proposed, charts](TChartsSetDataSourceForm *dialog) {
            dialog->PrepareShow(window->FormServiceHandle(), proposed);
            for (void *chart : charts)
                dialog->AddChart(chart);
        });
    });
    QObject::connect(action("acSwitchTheme"), &QAction::triggered, window,
                     [window] { ShowChartsUpdateThemeDialog(window, window->DVContextHandle()); });
}
