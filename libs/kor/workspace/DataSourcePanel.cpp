/*
 * Finds or makes the property panel of a data source and reloads it on request. Both functions
 * share one lookup, so a refresh also makes a panel that does not exist yet, and a handle that
 * leads to no data source has no effect.
 */
#include "DataSourcePanel.h"

#include "WorkspaceKinds.h"
#include "controls/ObjectPanels.h"

namespace korlib::workspace {

std::shared_ptr<NameRemarksPanel> dataSourcePanel(WorkspaceService &ws, void *dataSource)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return nullptr;
    return controls::objectPanelOf<NameRemarksPanel>(*target, DataSourceProp::PropertyControl, [&] {
        return std::make_shared<NameRemarksPanel>(ws, target, "Data Source Name", DataSourceProp::Remarks);
    });
}

void refreshDataSourcePanel(WorkspaceService &ws, void *dataSource)
{
    if (const std::shared_ptr<NameRemarksPanel> panel = dataSourcePanel(ws, dataSource))
        panel->refresh();
}

} // namespace korlib::workspace
