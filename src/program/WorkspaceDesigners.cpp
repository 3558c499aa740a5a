#include "WorkspaceDesigners.h"

#include "CCZelmora.h"
#include "ChartsChartDesign.h"
#include "ChartsDashboardDesignForm.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DVWorkspace.h"
#include "WorkspaceDesignerFactory.h"
#include "WorkspaceObjectOperations.h"

#include <QPointer>

namespace {

// The window's charts-library context as the designers' diagram context.
// One wrapper per context, owned by the window: it outlives the designer
// tabs, whose views are placed on it, and never frees the library context.
TVFContext *windowVFContext(TChartsWorkspaceDesignForm *window)
{
    void *handle = window->DVContextHandle();
    if (!handle)
        return nullptr;
    for (TVFContext *context : window->findChildren<TVFContext *>(Qt::FindDirectChildrenOnly))
        if (context->VFContextHandle() == handle)
            return context;
    return new TDVWorkspace(window, handle);
}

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
        delete form;
        throw;
    }
    return form;
}

IWorkspaceDesigner *makeDesigner(TChartsWorkspaceDesignForm *window, TChartsObjectKind kind, void *handle)
{
    if (!window || !handle)
        return nullptr;
    void *formService = window->FormServiceHandle();
    switch (kind) {
    case TChartsObjectKind::DataSource:
        return prepared(TBaseForm::Create<TChartsDataSourceDesignForm>(nullptr),
                        [&](TChartsDataSourceDesignForm *form) {
                            form->PrepareShow(nullptr, nullptr, handle, formService, window->ChartsHandle());
                        });
    case TChartsObjectKind::Chart:
        return prepared(TBaseForm::Create<TChartsChartDesignForm>(nullptr), [&](TChartsChartDesignForm *form) {
            form->PrepareShow(windowVFContext(window), objectDiagram(window, handle), handle, formService);
        });
    case TChartsObjectKind::Dashboard:
        return prepared(TBaseForm::Create<TChartsDashboardDesignForm>(nullptr),
                        [&](TChartsDashboardDesignForm *form) {
                            QPointer<TChartsWorkspaceDesignForm> owner = window;
                            form->FOnDesignChartEvent = [owner](void *chart) {
                                if (owner && owner->ObjectOperations())
                                    owner->ObjectOperations()->Design(TChartsObjectKind::Chart, chart);
                            };
                            form->PrepareShow(windowVFContext(window), objectDiagram(window, handle), handle,
                                              formService);
                        });
    case TChartsObjectKind::Parameter:
    case TChartsObjectKind::Unknown:
        break;
    }
    return nullptr;
}

} // namespace

void RegisterWorkspaceDesigners() { SetWorkspaceDesignerFactory(makeDesigner); }
