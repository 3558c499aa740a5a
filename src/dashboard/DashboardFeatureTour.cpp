// The dashboard designer's feature tour: made and prepared when the
// dashboard has opened, with the tile and refresh cards over the status
// panel's buttons and the other cards over the canvas.
#include "ChartsDashboardDesignForm.h"

#include "ChartsInfoStatus.h"

#include <QEvent>

namespace {

// An invisible line across its parent, a quarter of the way down: the tour
// places a card below its target, so a card aimed at it sits over the
// upper canvas instead of under the canvas's bottom edge.
class TCanvasLine : public QWidget
{
public:
    explicit TCanvasLine(QWidget *canvas) : QWidget(canvas)
    {
        setObjectName(QStringLiteral("TourCanvasLine"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        canvas->installEventFilter(this);
        place();
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    void place() { setGeometry(0, parentWidget()->height() / 4, parentWidget()->width(), 1); }
};

} // namespace

void TChartsDashboardDesignForm::ShowFeatureTourIfNeeded(bool ASkipRegistryCheck, bool ARestart)
{
    TDockableBaseForm::ShowFeatureTourIfNeeded(ASkipRegistryCheck, ARestart);
    TFeatureTourWindow *tour = FeatureTour();
    if (!tour)
        return;
    if (!FTourCanvasAnchor && plDiagram)
        FTourCanvasAnchor = new TCanvasLine(plDiagram);
    tour->SetCardTarget(FeatureCardTypeBIDashboard_1_Tile, FToggleAddTileLayerButton);
    tour->SetCardTarget(FeatureCardTypeBIDashboard_2_AutoRefresh,
                        FInfoStatusPanel ? FInfoStatusPanel->RefreshButton() : nullptr);
    for (TFeatureCardType card : {FeatureCardTypeBIDashboard_3_MaximizeChart, FeatureCardTypeBIDashboard_4_PageNavigation,
                                  FeatureCardTypeBIDashboard_5_CanvasGuidelines})
        tour->SetCardTarget(card, FTourCanvasAnchor);
    tour->PrepareShow(ASkipRegistryCheck, ARestart);
}
