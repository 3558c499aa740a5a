#include "DashboardPanel.h"

#include "controls/ControlKinds.h"
#include "controls/ObjectPanels.h"
#include "workspace/WorkspaceKinds.h"

#include <shared_mutex>

namespace korlib::workspace::dashboards {

using namespace libkorInterface;
namespace c = controls;

namespace {

std::string textOf(const KorObject &object, std::int32_t property)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    return textValue(object, property);
}

} // namespace

DashboardPanel::DashboardPanel(Service &ws, KorObject *dashboard)
    : ControlTree(ws.context(), ControlKindScrollBox), m_ws(ws.weak_from_this()), m_dashboard(dashboard)
{
    m_name = add(root(), c::prop::Children, ControlKindEdit);
    c::setText(m_name, c::prop::Description, "Dashboard Name");
    m_remarks = add(root(), c::prop::Children, ControlKindMemo);
    c::setText(m_remarks, c::prop::Description, "Remarks");
    // The name takes the width the panel has, so a whole name can be read.
    c::set<std::int32_t>(m_name, c::prop::SizeType, ControlSizeTypeMax);
    c::setText(m_name, c::prop::EditText, textOf(*m_dashboard, DashboardProp::Name));
    c::setText(m_remarks, c::prop::MemoText, textOf(*m_dashboard, DashboardProp::Remarks));
    setDefaultFocus(m_name);
}

void DashboardPanel::refresh()
{
    c::setText(m_name, c::prop::EditText, textOf(*m_dashboard, DashboardProp::Name));
    c::setText(m_remarks, c::prop::MemoText, textOf(*m_dashboard, DashboardProp::Remarks));
    post(c::NotifyRefresh, root());
}

void DashboardPanel::changed(KorObject *description)
{
    ControlTree::changed(description);
    const std::shared_ptr<Service> ws = m_ws.lock();
    if (!ws || (description != m_name && description != m_remarks))
        return;
    if (description == m_name) {
        // An empty name or one another dashboard has is refused; the panel
        // then shows the name the dashboard keeps.
        const std::string name = c::getText(m_name, c::prop::EditText);
        if (!ws->rename(m_dashboard, name) && name != textOf(*m_dashboard, DashboardProp::Name))
            refresh();
        return;
    }
    const std::string remarks = c::getText(m_remarks, c::prop::MemoText);
    ws->edit(m_dashboard, [&](KorObject &target) {
        std::unique_lock locker(ObjectStore::instance().lock());
        if (textValue(target, DashboardProp::Remarks) == remarks)
            return false;
        setTextValue(target, DashboardProp::Remarks, remarks);
        return true;
    });
}

std::shared_ptr<DashboardPanel> propertyPanel(Service &ws, KorObject *dashboard)
{
    if (!dashboard || dashboard->type() != ChartsDashboard)
        return nullptr;
    return c::objectPanelOf<DashboardPanel>(*dashboard, DashboardProp::PropertyControl,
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
