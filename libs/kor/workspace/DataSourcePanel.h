// The property panel of a data source: its name and remarks
// (NameRemarksPanel.h), made when its designer opens.
#pragma once

#include "NameRemarksPanel.h"

#include <memory>

namespace korlib::workspace {

// The panel of a data source of ws, made on first use and pointed at by the
// data source's property-control property; nil for anything else.
std::shared_ptr<NameRemarksPanel> dataSourcePanel(WorkspaceService &ws, void *dataSource);
// Reads the data source's values into its panel again (made when it has none).
void refreshDataSourcePanel(WorkspaceService &ws, void *dataSource);

} // namespace korlib::workspace
