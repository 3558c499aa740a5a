#include "DashboardContainers.h"

TPageContainer::~TPageContainer() { EndPreview(); }

void TPageContainer::BeginPreview(TVFContext *, void *ADVDashboardHandle, void *ADiagramHandle)
{
    FDVDashboardHandle = ADVDashboardHandle;
    FDiagramHandle = ADiagramHandle;
}

void TPageContainer::EndPreview()
{
    FDiagramHandle = nullptr;
    FDVDashboardHandle = nullptr;
}
