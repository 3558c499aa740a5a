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

// Compares what the page tiles paint with what the dashboard holds, by grabbing widgets as images
// and counting pixels. Each test assigns window from open() first, because the page and tile
// helpers read it, and then waits for the tiles to report a running preview before it measures.
// One test follows a preview through content, scale, a change and its end; the other selects a
// chart and compares canvas and tile.
class PagePreviewTest : public DashboardDesignerTest {
protected:
    void *page(int index) { return tarn::dv_obtainPageDiagramAtIndex(window->DVDashboardHandle(), index); }
    TPageContainer *tile(int index)
    {
        // Gives null while the list has no such item or its draw control is of another type, so
        // the waits test the pointer before using it.
        TZelmoraCollectionItem *item = window->PageListFrame()->ObtainCollectionItem(0, index);
        return item ? dynamic_cast<TPageContainer *>(item->CustomDrawControl()) : nullptr;
    }
    // What the tile draws besides its background.
    static int drawnPixels(QWidget *tile) { return DashboardDesignerTest::drawnPixels(tile->grab().toImage()); }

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
    // The tighter side decides the scale: a 192 x 90 view gives min(0.1, 0.083), so about 0.083.
    EXPECT_NEAR(ratio, std::min(withChart->VFView()->width() / 1920.0, withChart->VFView()->height() / 1080.0), 0.01);

    // What the page gets shows in its tile without a new preview.
    window->CanvasDrop({facade.chartsWorkspaceFormObtainChart(service, 1)}, QPoint(40, 40));
    ASSERT_TRUE(waitUntil([&] { return tarn::dv_getNumberOfDashboardObjectForDiagram(window->DVDashboardHandle(), page(1)) == 1; }));
    // The tile is looked up anew on each try, so the wait does not depend on the pointer taken
    // before the drop.
    ASSERT_TRUE(waitUntil([&] { return tile(1) && tile(1)->IsPreviewing() && drawnPixels(tile(1)) > 0; }));

    // A second start keeps the running preview.
    withChart->BeginPreview(context.get(), window->DVDashboardHandle(), page(1));
    // The second start named page 1, so a restarted preview would show up here as a changed
    // handle.
    EXPECT_EQ(withChart->DiagramHandle(), page(0));

    withChart->EndPreview();
    EXPECT_FALSE(withChart->IsPreviewing());
    EXPECT_EQ(withChart->DiagramHandle(), nullptr);
    EXPECT_EQ(drawnPixels(withChart), 0) << "nothing is drawn after the preview ended";
}

TEST_F(PagePreviewTest, ATileLeavesOutTheSelectionThePageShowsOnTheCanvas)
{
    window = open(QStringLiteral("Board"));
    ASSERT_TRUE(waitUntil([&] { return tile(0) && tile(0)->IsPreviewing(); }));
    void *chart = zdrawing::zdraw_obtainObjectListObject(page(0), nullptr, 0);
    ASSERT_NE(chart, nullptr);
    // The selection's colour, as the canvas draws it.
    const QColor accent(0, 120, 215);
    const auto accentPixels = [&](QWidget *widget) {
        const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The three channel differences are summed: (10, 130, 200) gives 10 + 10 + 15 = 35
                // and counts, white gives 430 and does not.
                count += std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) +
                                     std::abs(c.blue() - accent.blue()) <
                                 60
                             ? 1
                             : 0;
            }
        return count;
    };
    // Taken before selecting, since the chart's own colours may lie near the accent.
    const int before = accentPixels(tile(0));
    ZBool selected = 1;
    zdrawing::zdraw_objectSetSelected(page(0), chart, &selected);
    ASSERT_TRUE(zdrawing::zdraw_objectObtainSelected(chart));
    window->CanvasView()->update();
    tile(0)->update();
    QApplication::processEvents();
    EXPECT_GT(accentPixels(window->CanvasView()), 0) << "the canvas shows the selection";
    EXPECT_EQ(accentPixels(tile(0)), before) << "the tile does not";
    // Without this, a tile that went blank could pass the comparison above when the earlier count
    // was 0.
    EXPECT_GT(drawnPixels(tile(0)), 0) << "the tile still draws the page";
}
