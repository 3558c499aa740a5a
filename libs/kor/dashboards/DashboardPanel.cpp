#include "DashboardPanel.h"

#include "controls/ObjectPanels.h"
#include "workspace/WorkspaceKinds.h"

namespace korlib::workspace::dashboards {

using namespace libkorInterface;

DashboardPanel::DashboardPanel(Service &ws, KorObject *dashboard)
    : NameRemarksPanel(ws, dashboard, "Dashboard Name", DashboardProp::Remarks)
{
}

std::shared_ptr<DashboardPanel> propertyPanel(Service &ws, KorObject *dashboard)
{
    if (!dashboard || dashboard->type() != ChartsDashboard)
        return nullptr;
    return controls::objectPanelOf<DashboardPanel>(*dashboard, DashboardProp::PropertyControl,
                                                   [&] { return std::make_shared<DashboardPanel>(ws, dashboard); });
}

void refreshPropertyPanel(Service &ws, void *handle)
{
    if (KorObject *target = dashboard(ws, handle)) {
        if (const std::shared_ptr<DashboardPanel> panel = propertyPanel(ws, target))
            panel->refresh();
    }
}

} // namespace korlib::workspace::dashboards
