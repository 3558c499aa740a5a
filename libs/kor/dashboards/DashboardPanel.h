// The property panel of a dashboard: its name and remarks
// (workspace/NameRemarksPanel.h).
#pragma once

#include "DashboardOperations.h"
#include "workspace/NameRemarksPanel.h"

#include <memory>

namespace korlib::workspace::dashboards {

class DashboardPanel : public NameRemarksPanel {
public:
    DashboardPanel(Service &ws, KorObject *dashboard);

    KorObject *dashboard() const { return object(); }
};

// The panel of a dashboard of the workspace, made on first use and pointed
// at by the dashboard's property-control property; nil for anything else.
std::shared_ptr<DashboardPanel> propertyPanel(Service &ws, KorObject *dashboard);
// Reads the dashboard's values into its panel again (nothing when it has none).
void refreshPropertyPanel(Service &ws, void *dashboard);

} // namespace korlib::workspace::dashboards
