// The tiles of the dashboard designer's chart list show their charts: the
// picture the charts library drew from the chart's data once it has some,
// the picture of the chart's type before, on the sample workspace whose
// dashboard places two charts over the sample database.
#include "DashboardDesignerFixture.h"

#include "DashboardContainers.h"

#include <QHash>
#include <QImage>

using namespace dashboardtest;

namespace {

class ChartPicturesTest : public DashboardDesignerTest {
protected:
    void SetUp() override
    {
        DashboardDesignerTest::SetUp();
        if (HasFatalFailure())
            return;
        // The board's service makes way for one on the sample workspace.
        context.reset();
        facade.closeFormService(service);
        facade.deleteFormService(service);
        service = openWorkspaceService();
        facade.chartsWorkspaceFormPrepareSampleFileSource(service);
        ASSERT_TRUE(facade.designFormFetch(service));
        ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfDashboards(service), 1);
        context = std::make_unique<TDVWorkspace>(nullptr, facade.chartsWorkspaceObtainDVContext(service));
    }

    QString sampleDashboard()
    {
        return facade.chartsWorkspaceFormObtainDashboardName(service, facade.chartsWorkspaceFormObtainDashboard(service, 0));
    }
    TChartContainer *tile(const QString &chartName)
    {
        const QList<libkorInterface::STChartListResult> &entries = window->DashboardChartList();
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].chartName == chartName) {
                TZelmoraCollectionItem *item = window->ChartListFrame()->ObtainCollectionItem(0, i);
                return item ? dynamic_cast<TChartContainer *>(item->CustomDrawControl()) : nullptr;
            }
        return nullptr;
    }
    // Distinct colours: a chart drawn from data has many, a blank or a
    // one-colour picture few.
    static int colours(const QImage &picture)
    {
        const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return int(seen.size());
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
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("Sales")) && shown(QStringLiteral("Costs")); }));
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

