// The tiles of the dashboard designer's chart list show their charts: the
// picture the charts library drew from the chart's data once it has some,
// the picture of the chart's type before, on the sample workspace whose
// dashboard places two charts over the sample database; a chart placed on
// a new dashboard is drawn from its data, on the page too, though its own
// designer was never opened.
#include "DashboardDesignerFixture.h"

#include "DashboardChartTypes.h"
#include "ChartsInfoStatus.h"
#include "DashboardContainers.h"
#include "ImageCollections.h"
#include "ZDrawObjectListFrame.h"
#include "ZelmoraCollectionControls.h"
#include "ZDrawingApi.h"
#include "libzdrawing.h"

#include <QHash>
#include <QImage>
#include <QTest>
#include <QToolButton>

using namespace dashboardtest;

namespace {

class ChartPicturesTest : public DashboardDesignerTest {
protected:
    void SetUp() override
    {
        DashboardDesignerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(openSample());
        ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfDashboards(service), 1);
    }

    QString sampleDashboard()
    {
        return facade.chartsWorkspaceFormObtainDashboardName(service, facade.chartsWorkspaceFormObtainDashboard(service, 0));
    }
    TZelmoraCollectionItem *item(const QString &chartName) const
    {
        const QList<libkorInterface::STChartListResult> &entries = window->DashboardChartList();
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].chartName == chartName)
                return window->ChartListFrame()->ObtainCollectionItem(0, i);
        return nullptr;
    }
    TChartContainer *tile(const QString &chartName) const
    {
        TZelmoraCollectionItem *found = item(chartName);
        return found ? dynamic_cast<TChartContainer *>(found->CustomDrawControl()) : nullptr;
    }

    TChartsDashboardDesignForm *window = nullptr;
};

} // namespace

TEST_F(ChartPicturesTest, ATileShowsThePictureItsChartDrewFromItsData)
{
    window = open(sampleDashboard());
    window->ShowChartList(true);
    ASSERT_TRUE(waitUntil([&] { return tile(QStringLiteral("Revenue by Month")) != nullptr; }));
    // The designer fetches the placed charts' data; their pictures follow.
    ASSERT_TRUE(waitUntil([&] {
        TChartContainer *chart = tile(QStringLiteral("Revenue by Month"));
        return chart && chart->FLastUpdatedTime >= 0;
    })) << "no picture came from the chart's data";
    TChartContainer *chart = tile(QStringLiteral("Revenue by Month"));
    EXPECT_TRUE(chart->FDefaultImageName.isEmpty());
    EXPECT_FALSE(chart->FIsErrorImage);
    const QImage picture = chart->SnapshotImage();
    ASSERT_EQ(picture.size(), QSize(150, 150));
    EXPECT_GT(drawnPixels(picture), 150 * 150 / 20);
    EXPECT_GT(colours(picture), 8);
    // The tile shows it on screen, not a blank box.
    EXPECT_GT(drawnPixels(chart->grab().toImage()), 150 * 150 / 20);
    EXPECT_TRUE(chart->Used());
}

TEST_F(ChartPicturesTest, AChartPlacedOnANewDashboardShowsItsData)
{
    void *dashboard = nullptr;
    void *libraryDashboard = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDashboard(service, QStringLiteral("New board"), dashboard, libraryDashboard));
    window = open(QStringLiteral("New board"));
    ASSERT_FALSE(window->ChartListPanel()->isHidden());
    const QString chart = QStringLiteral("Revenue by Month");
    // The tile is ready once it knows its chart.
    ASSERT_TRUE(waitUntil([&] { return tile(chart) && tile(chart)->FChartHandle; }));

    // The user double-clicks the chart's tile (its first click selects it):
    // the chart goes on the page.
    TZelmoraCollectionItem *chosen = item(chart);
    QTest::mouseClick(chosen, Qt::LeftButton, {}, chosen->rect().center());
    QTest::mouseDClick(chosen, Qt::LeftButton, {}, chosen->rect().center());
    void *page = tarn::dv_obtainPageDiagramAtIndex(window->DVDashboardHandle(), 0);
    ASSERT_EQ(tarn::dv_getNumberOfDashboardObjectForDiagram(window->DVDashboardHandle(), page), 1);

    // The chart's data comes: the tile shows the picture drawn from it ...
    EXPECT_TRUE(waitUntil([&] {
        TChartContainer *shown = tile(chart);
        return shown && shown->FLastUpdatedTime >= 0;
    })) << "the tile never showed a picture of the chart's data";
    ASSERT_NE(tile(chart), nullptr);
    EXPECT_FALSE(tile(chart)->FIsErrorImage);
    EXPECT_GT(colours(tile(chart)->SnapshotImage()), 8);

    // ... and the page draws the chart from it: its axes, labels and series
    // cover far more than the frame of the selected object and the small
    // "No data" picture of an empty chart (some 2,500 pixels at this size).
    const auto drawn = [&] { return drawnPixels(window->CanvasView()->grab().toImage()); };
    EXPECT_TRUE(waitUntil([&] { return drawn() > 6000; })) << "the page never drew the chart's data: " << drawn();
}

TEST_F(DashboardDesignerTest, ChartsThatCannotDrawShowTheErrorPicture)
{
    // The board's data sources have no connection: its charts are not valid.
    TChartsDashboardDesignForm *window = open(QStringLiteral("Board"));
    window->ShowChartList(true);
    const auto tileOf = [&](const QString &name) -> TChartContainer * {
        const QList<libkorInterface::STChartListResult> &entries = window->DashboardChartList();
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].chartName == name) {
                TZelmoraCollectionItem *item = window->ChartListFrame()->ObtainCollectionItem(0, i);
                return item ? dynamic_cast<TChartContainer *>(item->CustomDrawControl()) : nullptr;
            }
        return nullptr;
    };
    // A tile may show another picture while its chart is still tried; the
    // error picture comes when the try has failed.
    const auto shown = [&](const QString &name) {
        TChartContainer *tile = tileOf(name);
        return tile && !tile->SnapshotImage().isNull() && tile->FIsErrorImage;
    };
    // Each chart is tried on a thread; on a busy machine the tries take long.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("Sales")) && shown(QStringLiteral("Costs")); }, 60000));
    struct Case {
        const char *chart;
        bool used;
    };
    const Case cases[] = {{"Sales", true}, {"Costs", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chart);
        TChartContainer *chart = tileOf(QString::fromLatin1(c.chart));
        EXPECT_TRUE(chart->FIsErrorImage);
        EXPECT_TRUE(chart->FDefaultImageName.isEmpty());
        EXPECT_EQ(chart->FLastUpdatedTime, -1);
        EXPECT_GT(ChartPicturesTest::drawnPixels(chart->SnapshotImage()), 0) << "not a blank tile";
        EXPECT_EQ(chart->Used(), c.used);
    }
}


TEST_F(ChartPicturesTest, TheObjectListShowsEachChartWithThePictureOfItsTypeOnceItsDataCameAndAfterATypeChange)
{
    window = open(sampleDashboard());
    TZDrawObjectListFrame *list = window->ObjectListFrame();
    std::vector<void *> charts;
    for (QTreeWidgetItem *row = list->VTree()->topLevelItem(0); row; row = list->VTree()->itemBelow(row))
        if (const TZDrawItemNodeObject *data = TZDrawObjectListFrame::NodeObject(row);
            data && zdrawing::zdraw_objectObtainObjectType(data->objectHandle) == ZDrawKindChart)
            charts.push_back(data->objectHandle);
    ASSERT_EQ(charts.size(), 2u);
    // The row shows a picture, and the one of the type the chart draws as.
    const auto shows = [&](void *object, int icon) {
        QTreeWidgetItem *row = list->ItemOfObject(object);
        return row && TZDrawObjectListFrame::NodeObject(row)->ImageIndex == icon && icon >= 0 &&
               !row->icon(0).isNull();
    };
    const auto showsItsType = [&](void *object) {
        return shows(object, TChartsDashboardDesignForm::ChartTypeImageIndex(tarn::dv_obtainChartType(object)));
    };
    // The user only looks: no page is added or duplicated to refresh the list.
    EXPECT_TRUE(waitUntil([&] { return showsItsType(charts[0]) && showsItsType(charts[1]); }))
        << "the chart rows never showed the pictures of their types";

    // The chart is made a pie in its designer, which then draws it anew: its
    // row follows.
    void *first = nullptr;
    for (int i = 0; i < facade.chartsWorkspaceFormObtainNumberOfCharts(service) && !first; ++i) {
        void *chart = facade.chartsWorkspaceFormObtainChart(service, i);
        if (list->ItemOfObject(charts[0])->text(0) == facade.chartsWorkspaceFormObtainChartName(service, chart))
            first = chart;
    }
    ASSERT_NE(first, nullptr);
    constexpr qint32 CorePie = 11;
    ASSERT_NE(TChartsDashboardDesignForm::ChartTypeImageIndex(tarn::dv_obtainChartType(charts[0])),
              ObtainChartTypeImageIndex(CorePie));
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(service, first, CorePie));
    facade.chartsWorkspaceFormRefreshData(service, first);
    EXPECT_TRUE(waitUntil([&] { return shows(charts[0], ObtainChartTypeImageIndex(CorePie)); }))
        << "the row kept the picture of the chart's old type";
}

// The chart list opened with the tool strip's add-chart button: names too
// long for their tiles are cut at their end and keep their beginning, also
// for charts whose names begin alike.
TEST_F(ChartPicturesTest, TileNamesTooLongForTheirTilesAreCutAtTheirEnd)
{
    // Two more charts beside the sample's "Revenue by Month".
    void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
    ASSERT_NE(dataSource, nullptr);
    for (const char *name : {"Revenue by Genre", "Revenue by Country"}) {
        void *chart = nullptr;
        void *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QString::fromLatin1(name), dataSource, chart, diagram));
    }
    window = open(sampleDashboard());
    if (window->ChartListPanel()->isHidden()) {
        QToolButton *addChart = window->InfoStatusPanel()->ToggleAddChartButton();
        ASSERT_NE(addChart, nullptr);
        QTest::mouseClick(addChart, Qt::LeftButton);
    }
    ASSERT_FALSE(window->ChartListPanel()->isHidden());
    const QStringList alike{QStringLiteral("Revenue by Genre"), QStringLiteral("Revenue by Month"),
                            QStringLiteral("Revenue by Country")};
    ASSERT_TRUE(waitUntil([&] {
        for (const QString &name : alike)
            if (!item(name) || !item(name)->getLabel() || !item(name)->getLabel()->isVisible())
                return false;
        return true;
    })) << "the sample's charts have tiles";
    QApplication::processEvents();
    int cut = 0;
    for (const QString &name : alike) {
        TZelmoraCollectionItemLabel *label = item(name)->getLabel();
        const QString text = label->DisplayText();
        if (text == name)
            continue;
        ++cut;
        EXPECT_TRUE(text.endsWith(QChar(0x2026)) && name.startsWith(text.chopped(1)))
            << text.toStdString() << " for " << name.toStdString();
    }
    EXPECT_GT(cut, 0) << "some names are too long for their tiles";
}
