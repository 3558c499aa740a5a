// A table chart on a dashboard page whose tile holds fewer rows than the
// table has: the wheel over the tile scrolls its rows to the last and back,
// and the page itself scrolls on once they reach their end.
#include "DashboardCanvasFixture.h"
#include "../common/PaintedTextRecorder.h"

#include <QScrollBar>
#include <QWheelEvent>

using namespace dashboardtest;

namespace {

// The sample workspace, whose dashboard's charts have rows, in place of the
// fixture's board.
class DashboardTableTileTest : public DashboardCanvasTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        ASSERT_NO_FATAL_FAILURE(startCore());
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
    }
    // The workspace window closes its own service.
    void TearDown() override
    {
        for (QPointer<TChartsDashboardDesignForm> &open : windows)
            if (open)
                open->Free();
        windows.clear();
        if (threads)
            threads->WaitThreadsTerminate();
        QApplication::processEvents();
        context.reset();
        stopCore();
    }

    QStringList shownTexts() const
    {
        QWidget *view = window->CanvasView();
        TextRecorder recorder(view->size());
        view->render(&recorder);
        return recorder.strings();
    }
    // Turns the wheel by notches (negative: towards the user) over point.
    void turnWheel(const QPoint &point, int notches) const
    {
        QWidget *view = window->CanvasView();
        QWheelEvent turn(QPointF(point), QPointF(view->mapToGlobal(point)), QPoint(), QPoint(0, 120 * notches),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &turn);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(DashboardTableTileTest, TheWheelOverATableTileScrollsItsRowsToTheLast)
{
    void *chart = chartNamed(QStringLiteral("Revenue by Month"));
    ASSERT_NE(chart, nullptr);
    constexpr qint32 TableType = 20;
    facade.chartsWorkspaceFormUpdateChartType(service, chart, TableType);

    void *board = dashboardNamed(QStringLiteral("Sales Overview"));
    ASSERT_NE(board, nullptr);
    window = TBaseForm::Create<TChartsDashboardDesignForm>(nullptr);
    windows.emplace_back(window);
    window->resize(1200, 800);
    window->show();
    context = std::make_unique<TDVWorkspace>(nullptr, facade.chartsWorkspaceObtainDVContext(service));
    window->PrepareShow(context.get(), facade.chartsWorkspaceFormObtainDiagram(service, board), board, service);
    ASSERT_TRUE(waitUntil([&] { return !window->IsOpening(); }));
    window->CanvasView()->SetZoomRatio(1.0);

    // The sample's orders run through 2023 and 2024, a row a month; the tile
    // holds the first few.
    ASSERT_TRUE(waitUntil([&] { return shownTexts().contains(QStringLiteral("2023-01")); }))
        << shownTexts().join(u',').toStdString();
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("2024-12"))) << "the last month lies below the tile";

    QScrollBar *down = window->CanvasView()->findChild<QScrollBar *>(QStringLiteral("vfVerticalScrollBar"));
    ASSERT_NE(down, nullptr);
    const int pageAt = down->value();
    // The sample places the revenue chart first.
    void *tileObject = objects().front();
    ASSERT_EQ(bounds(tileObject).width, 560) << "the revenue chart's tile";
    const QPoint tile = onScreen(tileObject).center();
    for (int i = 0; i < 12 && !shownTexts().contains(QStringLiteral("2024-12")); ++i)
        turnWheel(tile, -1);
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("2024-12"))) << shownTexts().join(u',').toStdString();
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("2023-01"))) << "the rows moved";
    EXPECT_EQ(down->value(), pageAt) << "the page did not";

    // At their end the rows leave the turn to the page.
    turnWheel(tile, -1);
    EXPECT_GT(down->value(), pageAt);

    const QPoint moved = onScreen(tileObject).center();
    for (int i = 0; i < 12 && !shownTexts().contains(QStringLiteral("2023-01")); ++i)
        turnWheel(moved, 1);
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("2023-01")));
}
