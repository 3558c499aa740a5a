// The controls inside the tiles of the dashboard designer's two lists: a
// page tile keeps the page diagram it previews, a chart tile the chart it
// stands for and whether the chart is placed on the dashboard.
#pragma once

#include <QWidget>

class TVFContext;

class TPageContainer : public QWidget
{
public:
    explicit TPageContainer(QWidget *AOwner = nullptr) : QWidget(AOwner) {}
    ~TPageContainer() override;

    // The page stays known while its preview runs; nil otherwise.
    void BeginPreview(TVFContext *AVFContext, void *ADVDashboardHandle, void *ADiagramHandle);
    void EndPreview();

    void *FDiagramHandle = nullptr;
    void *FDVDashboardHandle = nullptr;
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
