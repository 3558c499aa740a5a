// The controls inside the tiles of the dashboard designer's two lists: a
// page tile shows a live, scaled drawing of its page while its preview runs,
// a chart tile keeps the chart it stands for and whether the chart is placed
// on the dashboard.
#pragma once

#include "VFBase.h"

#include <QImage>
#include <QWidget>

class QLabel;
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
    explicit TChartContainer(QWidget *AOwner = nullptr);

    // Shows the picture centred on a bitmap of the picture's own box when
    // FixedSize, else on one of 150 x 150 pixels; a larger picture is cropped
    // around its centre.
    void SetSnapshotImage(const QImage &Picture, bool FixedSize);
    // Shows or hides the tick of a chart placed on the dashboard.
    void SetUsed(bool AValue);
    bool Used() const { return FUsed; }
    // The bitmap the tile shows; null before the first picture.
    QImage SnapshotImage() const { return FSnapshot; }

    void *FChartHandle = nullptr;
    // What the chart list knows of the picture shown: the error picture, the
    // name of the empty-chart picture, the age of the snapshot file (-1 for
    // none).
    bool FIsErrorImage = false;
    QString FDefaultImageName;
    qint64 FLastUpdatedTime = -1; // milliseconds since the epoch
    bool FReloadImageWhenDpiChanged = false;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *FSnapshotImage = nullptr;
    QLabel *FUsedImage = nullptr;
    QImage FSnapshot;
    QColor FGround;
    bool FUsed = false;
};
