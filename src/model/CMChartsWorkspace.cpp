#include "CMChartsWorkspace.h"

TCMChartsWorkspace::TCMChartsWorkspace() { BindFullFileSet(); }

void TCMChartsWorkspace::fetchProperties() { RefreshSavedFile(); }
