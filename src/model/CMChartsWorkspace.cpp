#include "CMChartsWorkspace.h"

TCMChartsWorkspace::TCMChartsWorkspace() { BindFullFileSet(); }

void TCMChartsWorkspace::fetchProperties() { RefreshSavedFile(); }

void TCMChartsWorkspace::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }
