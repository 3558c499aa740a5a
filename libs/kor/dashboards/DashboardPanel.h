// The property panel of a dashboard: its name and remarks as a tree of
// control descriptions, kept in the dashboard's property-control property
// while the workspace is open. Every change the user makes is one undoable
// edit of the workspace; a refresh reads the dashboard again, so the panel
// shows what an undo or redo brought back.
#pragma once

#include "DashboardOperations.h"
#include "controls/ControlTree.h"

#include <memory>

namespace korlib::workspace::dashboards {

class DashboardPanel : public controls::ControlTree {
public:
    DashboardPanel(Service &ws, KorObject *dashboard);

    KorObject *dashboard() const { return m_dashboard; }
    // Puts the dashboard's current values into the descriptions and tells
    // the panel.
    void refresh();
    void changed(KorObject *description) override;

private:
    std::weak_ptr<Service> m_ws;
    KorObject *const m_dashboard;
    KorObject *m_name = nullptr;
    KorObject *m_remarks = nullptr;
};

// The panel of a dashboard of the workspace, made on first use and pointed
// at by the dashboard's property-control property; nil for anything else.
std::shared_ptr<DashboardPanel> propertyPanel(Service &ws, KorObject *dashboard);
// Reads the dashboard's values into its panel again (nothing when it has none).
void refreshPropertyPanel(Service &ws, void *dashboard);

} // namespace korlib::workspace::dashboards
