// Data profiling in the viewer: a host (the data-source designer) hands in
// the core library's profiling job of the displayed dataset; the frame shows
// the profiling library's quality diagram of each column inside the column's
// title, and the statistics diagram of the current column in the "Column
// Statistics" pane. The diagrams are the library's own, drawn from the
// counts the core library computed.
#include "DataEditFrame.h"

#include "CCZelmora.h"
#include "DataProfilingNotifications.h"
#include "ZDPContext.h"
#include "ZDPControls.h"
#include "libzdataprofiling.h"

#include <QLayout>

#include <cmath>

namespace {

// Connects a profiling job, held as an opaque handle, to the grid's column titles and the
// statistics pane. Setup stores the handle and installs grid callbacks; a later update creates one
// diagram control per profiled field, keyed by field name, which those callbacks look up. The
// statistics part maps the grid's current column to the job's column number through the field
// names saved at that update. A null job handle makes the update and display methods return early,
// and finalizing brings everything back to that state.
constexpr int ColumnStatPane = 0;
// Passed to SetShowActiveEditor to leave no pane open, since 0 is already a real pane.
constexpr TAssistantEditorType NoPane = 255;

} // namespace

// A null job leaves the present set-up untouched. Otherwise the old one is torn down first, and
// the handle is stored only afterwards because the teardown clears it.
void TDataEditFrame::SetupDataProfilingControls(void *dataProfiling)
{
    if (!dataProfiling)
        return;
    FinalizeDataProfilingControls();
    FCSDataProfiling = dataProfiling;
    if (!FProfilingNotifications)
        FProfilingNotifications = new TDataProfilingNotifications(this);
    FProfilingNotifications->Subscribe(dataProfiling);
    // Without the facade or a library context, FZDPContext stays null, as the teardown left it.
    if (CoreFacade)
        if (void *context = CoreFacade->obtainZDPContext(dataProfiling))
            FZDPContext = new TZDPContext(this, context);
    if (FZDPContext && zdataprofiling::zdp_setZoomRatio)
        zdataprofiling::zdp_setZoomRatio(FZDPContext->VFContextHandle(), NGrid->ZoomRatio);
    UpdateGridHeaderDiagramsHeight();
    // Looks the control up by field name on every call, so it can be installed before any diagram
    // exists; columns without a diagram get null.
    NGrid->OnObtainCustomHeaderControl = [this](TColumn *column) -> QWidget * {
        return column && column->Field ? FHeaderControls.value(column->Field->FieldName) : nullptr;
    };
    NGrid->OnObtainCustomHeaderControlMinWidth = [this](TColumn *) {
        if (!FCSDataProfiling || !CoreFacade)
            return 0;
        return int(std::ceil(CoreFacade->obtainProposedWidthOfDataDistributionDiagram(FCSDataProfiling) *
                             NGrid->ZoomRatio));
    };
}

void TDataEditFrame::UpdateGridHeaderDiagramsHeight()
{
    if (!FCSDataProfiling || !CoreFacade)
        return;
    // At a zoom of 1, with ScaleValue returning its argument, a compact diagram takes 80 + 20 =
    // 100 and a full one 100 + 15 + 40 = 155. Zoom comes last and is rounded up: 155 at 1.5 gives
    // 232.5, so 233.
    int height = NGrid->ScaleValue(80) + NGrid->ScaleValue(20);
    if (!CoreFacade->obtainColumnQualityAndDistributionDiagramIsCompact(FCSDataProfiling))
        height += NGrid->ScaleValue(15) + NGrid->ScaleValue(40);
    NGrid->SetHeaderCustomControlHeight(int(std::ceil(height * NGrid->ZoomRatio)));
}

void TDataEditFrame::UpdateDataProfilingDiagrams()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!FCSDataProfiling || !CoreFacade || !dataset || !dataset->Active())
        return;
    // Keeps the field names in the job's column order, so a column can still be found after the
    // displayed dataset changes its fields.
    FProfiledFieldNames.clear();
    for (int i = 0; i < dataset->FieldCount(); ++i)
        FProfiledFieldNames << dataset->Fields(i)->FieldName;
    for (int i = 0; i < dataset->FieldCount(); ++i) {
        void *diagram = CoreFacade->obtainDataQualityDiagram(FCSDataProfiling, i);
        // A field without a diagram is skipped; a control it already has stays as it was.
        if (!diagram)
            continue;
        const QString name = dataset->Fields(i)->FieldName;
        TZDPDiagramControl *control = FHeaderControls.value(name);
        if (!control) {
            control = new TZDPDiagramControl(PanelGrid);
            control->hide();
            // The control must be in the map before the grid is asked to update the title, because
            // the grid's callback finds it only there.
            FHeaderControls.insert(name, control);
            control->SetupControl(FZDPContext, diagram);
            if (FProfilingNotifications)
                FProfilingNotifications->SubscribeDiagram(diagram);
            for (int c = 0; c < NGrid->ColumnCount(); ++c)
                if (NGrid->Column(c)->Field == dataset->Fields(i))
                    NGrid->UpdateHeaderCustomControl(c);
        } else {
            // A new run draws new diagrams: their hints are heard too.
            const bool changed = control->DiagramHandle() != diagram;
            // The handles are compared before this call, which gives the control the new diagram
            // and would hide the difference. An unchanged diagram is not subscribed a second time.
            control->SetupControl(FZDPContext, diagram);
            if (changed && FProfilingNotifications)
                FProfilingNotifications->SubscribeDiagram(diagram);
        }
    }
    // Made once, on the first update; ShowDataStatForCurrentColumn gives it the later diagrams.
    if (!FDataStatControl) {
        FDataStatControl = new TZDPDiagramControl(PanelColumnStat);
        FDataStatControl->OnCustomRightClickMenu = [this](qint32 actionType, void *actionPtr) {
            return DataStatControlCustomRightClickMenu(actionType, actionPtr);
        };
        PanelColumnStat->layout()->addWidget(FDataStatControl);
        FDataStatControl->SetupControl(FZDPContext, CoreFacade->obtainDataStatisticsDiagram(FCSDataProfiling));
    }
    NGrid->UpdateHeaderCustomControls();
}

void TDataEditFrame::ShowDataStatForCurrentColumn()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!FCSDataProfiling || !CoreFacade || ViewMode() != vmGrid || !IsShowingDataProfilerBottom() || !dataset)
        return;
    const int column = profiledStatisticsColumn();
    // Figures of a column the grid no longer has would mislead.
    if (FDataStatControl)
        FDataStatControl->setVisible(column >= 0);
    if (column < 0)
        return;
    // The job is told the column first, and only then is the diagram fetched, so that it belongs
    // to this column.
    CoreFacade->showDataProfilingDataStatistics(FCSDataProfiling, column);
    // Each column has a statistics diagram of its own.
    if (FDataStatControl)
        FDataStatControl->SetupControl(FZDPContext, CoreFacade->obtainDataStatisticsDiagram(FCSDataProfiling));
}

int TDataEditFrame::profiledStatisticsColumn() const
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || dataset->FieldCount() == 0)
        return -1;
    TField *field = gridSelectedField();
    // FieldNo counts from 1 and dataset positions from 0, so FieldNo 3 becomes position 2. With no
    // selected field, or a position out of range, the first field stands in.
    int column = field ? field->FieldNo - 1 : -1;
    if (column < 0 || column >= dataset->FieldCount())
        column = 0;
    // The job numbers the columns as the dataset had them when it ran.
    return int(FProfiledFieldNames.indexOf(dataset->Fields(column)->FieldName));
}

void TDataEditFrame::FollowDisplayedDatasetWithProfiling()
{
    if (!FCSDataProfiling)
        return;
    // The grid places again the diagrams of the fields it shows; the others
    // stay hidden.
    for (TZDPDiagramControl *control : std::as_const(FHeaderControls))
        control->hide();
    NGrid->UpdateHeaderCustomControls();
    // This only hides the statistics; ShowDataStatForCurrentColumn makes them visible again.
    if (FDataStatControl && profiledStatisticsColumn() < 0)
        FDataStatControl->hide();
}

TZDPDiagramControl *TDataEditFrame::HeaderDiagramControlOf(void *diagram) const
{
    for (TZDPDiagramControl *control : FHeaderControls)
        if (control && diagram && control->DiagramHandle() == diagram)
            return control;
    return nullptr;
}

// Notifications and grid callbacks are cut off first, so neither can reach a control being
// deleted. Each member is emptied before its object is deleted, and the context goes after the
// controls that were set up with it.
void TDataEditFrame::FinalizeDataProfilingControls()
{
    if (FProfilingNotifications)
        FProfilingNotifications->Unsubscribe();
    NGrid->OnObtainCustomHeaderControl = nullptr;
    NGrid->OnObtainCustomHeaderControlMinWidth = nullptr;
    const QList<TZDPDiagramControl *> controls = FHeaderControls.values();
    FHeaderControls.clear();
    FProfiledFieldNames.clear();
    qDeleteAll(controls);
    TZDPDiagramControl *stat = FDataStatControl;
    FDataStatControl = nullptr;
    delete stat;
    TZDPContext *context = FZDPContext;
    FZDPContext = nullptr;
    delete context;
    FCSDataProfiling = nullptr;
}

void TDataEditFrame::ShowDataProfilerTop(bool show)
{
    TGridHeaderInfos infos = NGrid->HeaderInfos();
    // Changes this one bit and keeps the grid's other title settings.
    infos = show ? infos | HeaderInfoBit(ghiCustomControl) : infos & ~HeaderInfoBit(ghiCustomControl);
    NGrid->SetHeaderInfos(infos);
    NGrid->UpdateHeaderCustomControls();
}

bool TDataEditFrame::IsShowingDataProfilerTop() const { return NGrid->HasHeaderInfo(ghiCustomControl); }

void TDataEditFrame::ShowDataProfilerBottom(bool show)
{
    offerEditorTab(ColumnStatPane, show);
    if (show)
        SetShowActiveEditor(ColumnStatPane);
    else if (FActiveEditorType == ColumnStatPane)
        SetShowActiveEditor(NoPane);
}

bool TDataEditFrame::IsShowingDataProfilerBottom() const { return isShowingPane(ColumnStatPane); }
