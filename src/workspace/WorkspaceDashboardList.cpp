// The workspace window's dashboard list and switch, which the dashboard
// designers use to move from one dashboard of the workspace to another.
#include "ChartsWorkspaceDesignForm.h"

#include "WorkspaceObjectColumns.h"
#include "WorkspaceObjectList.h"
#include "WorkspaceObjectOperations.h"
#include "libtarn.h"

QList<const TChartsListObject *> TChartsWorkspaceDesignForm::ObtainDashboardList(bool ANeedSort) const
{
    return DashboardsOf(FObjectListFrame->Objects(), ANeedSort);
}

void TChartsWorkspaceDesignForm::SetDashboardObjectListSortBy(qint32 sortBy)
{
    FDashboardObjectListSortBy = sortBy;
    // The charts library lists the objects of the workspace's dashboards:
    // it learns the order before the designers list them again.
    if (FDVContextHandle && tarn::dv_workspaceSetDashboardObjectListSortBy)
        tarn::dv_workspaceSetDashboardObjectListSortBy(FDVContextHandle, sortBy);
    emit DashboardObjectListSortByChanged(sortBy);
}

void TChartsWorkspaceDesignForm::SwitchToDashboard(void *DashboardHandle)
{
    if (DashboardHandle)
        FObjectOperations->Design(TChartsObjectKind::Dashboard, DashboardHandle);
}
