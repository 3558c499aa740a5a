// The controls inside the tiles of the dashboard designer's two lists: a
// page tile shows a live, scaled drawing of its page while its preview runs,
// a chart tile keeps the chart it stands for and whether the chart is placed
// on the dashboard.
#pragma once

#include "VFBase.h"

#include <QWidget>

class TVFView;

class TPageContainer : public QWidget
{
public:
    explicit TPageContainer(QWidget *AOwner = nullptr);
    ~TPageContainer() override;

    // Shows the page in the tile, drawn by the charts library into a view of
    // its own made on first use. A running preview is kept: a second call
    // without EndPreview does nothing. With a nil page the view shows empty.
    void BeginPreview(TVFContext *AVFContext, void *ADVDashboardHandle, void *ADiagramHandle);
    // Stops the drawing and hides the view, which stays for the next preview.
    void EndPreview();

    void *DiagramHandle() const { return FDiagramHandle; }
    void SetDiagramHandle(void *AValue) { FDiagramHandle = AValue; }
    TVFView *VFView() const { return FVFView; }
    bool IsPreviewing() const { return FIsPreviewing; }
    TVFCursorToCursor OnVFCursorToCursor;

    // The page shown while the preview runs; nil otherwise.
    void *FDiagramHandle = nullptr;
    void *FDVDashboardHandle = nullptr;
    void *FControlHandle = nullptr;

private:
    TVFView *FVFView = nullptr;
    bool FIsPreviewing = false;
};

class TChartContainer : public QWidget
{
public:
    explicit TChartContainer(QWidget *AOwner = nullptr) : QWidget(AOwner) {}

    void SetUsed(bool AValue) { FUsed = AValue; }
    bool Used() const { return FUsed; }

    void *FChartHandle = nullptr;

private:
    bool FUsed = false;
};
