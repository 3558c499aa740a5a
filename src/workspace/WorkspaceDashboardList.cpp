// The workspace window's dashboard list and switch, which the dashboard
// designers use to move from one dashboard of the workspace to another.
#include "ChartsWorkspaceDesignForm.h"

#include "WorkspaceObjectColumns.h"
#include "WorkspaceObjectList.h"
#include "WorkspaceObjectOperations.h"

QList<const TChartsListObject *> TChartsWorkspaceDesignForm::ObtainDashboardList(bool ANeedSort) const
{
    return DashboardsOf(FObjectListFrame->Objects(), ANeedSort);
}

void TChartsWorkspaceDesignForm::SwitchToDashboard(void *DashboardHandle)
{
    if (DashboardHandle)
        FObjectOperations->Design(TChartsObjectKind::Dashboard, DashboardHandle);
}
