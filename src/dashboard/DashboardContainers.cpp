#include "DashboardContainers.h"

#include "DarkTheme.h"
#include "VFView.h"
#include "libtarn.h"

namespace {

// The diagram library's use cases of a preview: the whole page scaled into
// the tile, and no input of its own (clicks and drags belong to the tile).
constexpr std::int32_t UseCaseFitWholeDiagram = 3;
constexpr std::int32_t UseCaseViewOnly = 33;

} // namespace

TPageContainer::TPageContainer(QWidget *AOwner) : QWidget(AOwner)
{
    // The tile draws its own background and the page over it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(true);
    if (CurrentTheme() == themeDark)
        ApplyDarkThemeToControl(this);
}

TPageContainer::~TPageContainer()
{
    EndPreview();
    delete FVFView;
}

void TPageContainer::BeginPreview(TVFContext *AVFContext, void *ADVDashboardHandle, void *ADiagramHandle)
{
    if (FIsPreviewing)
        return;
    FDVDashboardHandle = ADVDashboardHandle;
    if (!FVFView && AVFContext) {
        FVFView = new TVFView(this, AVFContext);
        FVFView->SetAlign(alClient);
        FVFView->SetAllowFocus(false);
        FVFView->setFocusPolicy(Qt::NoFocus);
        FVFView->setAttribute(Qt::WA_TransparentForMouseEvents);
        FVFView->OnVFCursorToCursor = OnVFCursorToCursor;
        FVFView->ActivateUseCase(UseCaseFitWholeDiagram);
        FVFView->ActivateUseCase(UseCaseViewOnly);
    }
    FControlHandle = FVFView ? FVFView->VFControlHandle() : nullptr;
    if (FVFView)
        FVFView->show();
    FDiagramHandle = ADiagramHandle;
    if (FDiagramHandle && FControlHandle && tarn::dv_dashboardBeginPreview) {
        tarn::dv_dashboardBeginPreview(FDVDashboardHandle, FControlHandle, FDiagramHandle);
        FIsPreviewing = true;
    }
}

void TPageContainer::EndPreview()
{
    if (FIsPreviewing && FDVDashboardHandle && FControlHandle && tarn::dv_dashboardEndPreview)
        tarn::dv_dashboardEndPreview(FDVDashboardHandle, FControlHandle);
    if (FVFView)
        FVFView->hide();
    FDVDashboardHandle = nullptr;
    FControlHandle = nullptr;
    FDiagramHandle = nullptr;
    FIsPreviewing = false;
}
