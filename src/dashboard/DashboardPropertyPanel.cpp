// The dashboard's property panel in the designer's right pane: the panel
// the core library describes for the dashboard.
#include "ChartsDashboardDesignForm.h"

#include "ChartsParameterTree.h"
#include "ControlFrame.h"

#include <QVBoxLayout>

// Creates the control frame on the first call and reuses it afterwards, so its one-time settings
// are made once. A null description is stored but not shown: the frame keeps its present content.
void TChartsDashboardDesignForm::CreatePropertyPanel(void *ControlDescription)
{
    FControlDescription = ControlDescription;
    if (!FControlFrame) {
        FControlFrame = new TControlFrame(plChartProperties);
        FControlFrame->setParentFormID(FormID());
        FControlFrame->setApplySectionWidth(false);
        FControlFrame->setEnableTextUndo(false);
        FControlFrame->HintPopoverManager = &WorkspaceHintPopoverManager();
        FControlFrame->OnTourHintObtainInfo = ParameterPropertyPaneTourHintInfo;
        // A widget holds one layout, so an existing one is reused.
        if (!plChartProperties->layout()) {
            auto *layout = new QVBoxLayout(plChartProperties);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        plChartProperties->layout()->addWidget(FControlFrame);
    }
    if (ControlDescription)
        FControlFrame->prepareShow(ControlDescription);
}

// Does nothing before the frame has been created, so it can be called at any time.
void TChartsDashboardDesignForm::PostPendingChanges()
{
    if (FControlFrame)
        FControlFrame->postPendingChanges();
}
