// Every export of libtarn: the rows the program binds and the rows libkor
// reaches (TarnEntries.inc).
#pragma once

#include "TarnAbi.h"

#define ZNAMED(position, result, name, params) ZABI_EXPORT result name params;
#define ZSERVICE(result, name, params) ZABI_EXPORT result name params;
#include "TarnEntries.inc"
#undef ZSERVICE
#undef ZNAMED

// libkor's dashboard rows, reached by name like the services of
// TarnEntries.inc: the library's dashboard of a core dashboard (made with one
// page on first use, the same handle after; nil for a nil or unknown
// workspace or a nil core handle), and the page it shows, which is what
// libkor answers as the dashboard's diagram.
ZABI_EXPORT void *dv_korDashboardObtain(void *workspace, void *coreDashboard);
ZABI_EXPORT void *dv_korDashboardObtainDiagram(void *workspace, void *coreDashboard);
