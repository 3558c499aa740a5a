// The page tiles of the dashboard designer draw their pages: a live, scaled
// picture through the charts library while the preview runs, nothing after
// it ends.
#include "DashboardDesignerFixture.h"

#include "DashboardContainers.h"
#include "VFView.h"

#include <QHash>
#include <QImage>

using namespace dashboardtest;

namespace {

class PagePreviewTest : public DashboardDesignerTest {
protected:
    void *page(int index) { return tarn::dv_obtainPageDiagramAtIndex(window->DVDashboardHandle(), index); }
    TPageContainer *tile(int index)
    {
        TZelmoraCollectionItem *item = window->PageListFrame()->ObtainCollectionItem(0, index);
        return item ? dynamic_cast<TPageContainer *>(item->CustomDrawControl()) : nullptr;
    }
    // The pixels of the tile that differ from its most common colour (its
    // background, or the blank paper).
    static int drawnPixels(QWidget *tile)
    {
        const QImage image = tile->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QHash<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        int most = 0;
        for (int count : std::as_const(counts))
            most = std::max(most, count);
        return int(image.width() * image.height()) - most;
    }

    TChartsDashboardDesignForm *window = nullptr;
};

} // namespace

TEST_F(PagePreviewTest, ATileDrawsItsPageWhileItsPreviewRunsAndFollowsItsChanges)
{
    window = open(QStringLiteral("Board"));
    window->acNewPageExecute();
    ASSERT_TRUE(waitUntil([&] { return pageTiles(window) == 2; }));
    ASSERT_TRUE(waitUntil([&] { return tile(0) && tile(1) && tile(0)->IsPreviewing() && tile(1)->IsPreviewing(); }));
    TPageContainer *withChart = tile(0);
    TPageContainer *empty = tile(1);
    EXPECT_EQ(withChart->DiagramHandle(), page(0));
    ASSERT_GT(withChart->width(), 20);

    EXPECT_GT(drawnPixels(withChart), 0) << "the chart on the page";
    EXPECT_EQ(drawnPixels(empty), 0) << "a blank page";

    // The whole page fits the tile, however small the tile.
    ASSERT_NE(withChart->VFView(), nullptr);
    const double ratio = withChart->VFView()->GetZoomRatio();
    EXPECT_NEAR(ratio, std::min(withChart->VFView()->width() / 1920.0, withChart->VFView()->height() / 1080.0), 0.01);

    // What the page gets shows in its tile without a new preview.
    window->CanvasDrop({facade.chartsWorkspaceFormObtainChart(service, 1)}, QPoint(40, 40));
    ASSERT_TRUE(waitUntil([&] { return tarn::dv_getNumberOfDashboardObjectForDiagram(window->DVDashboardHandle(), page(1)) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return tile(1) && tile(1)->IsPreviewing() && drawnPixels(tile(1)) > 0; }));

    // A second start keeps the running preview.
    withChart->BeginPreview(context.get(), window->DVDashboardHandle(), page(1));
    EXPECT_EQ(withChart->DiagramHandle(), page(0));

    withChart->EndPreview();
    EXPECT_FALSE(withChart->IsPreviewing());
    EXPECT_EQ(withChart->DiagramHandle(), nullptr);
    EXPECT_EQ(drawnPixels(withChart), 0) << "nothing is drawn after the preview ended";
}
