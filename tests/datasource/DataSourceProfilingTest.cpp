// Profiling the designer's preview against the real core library and the
// sample workspace: Start with a sampling writes it to the data source, the
// designer attaches to the profiling (its waiter released), the viewer gets
// one title diagram per column and the statistics of the real rows, the
// status bar says "Sampled Record"; Exit hands everything back.
#include "PreviewTestFixture.h"

#include "DataEditFrame.h"
#include "DataSourceProfiling.h"
#include "ZDPControls.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStatusBar>
#include <QToolButton>

using namespace previewtest;

namespace {

class DataSourceProfilingTest : public DesignerPreviewTest {
protected:
    QJsonObject statistics(void *profiling, int column)
    {
        return QJsonDocument::fromJson(facade.obtainDataProfilingColumnStatistics(profiling, column).toUtf8()).object();
    }
    void type(TDataSourceProfiling *profiling, const QString &text)
    {
        profiling->SampleValueEdit()->setText(text);
        profiling->edSampleValueChange();
    }
};

} // namespace

TEST_F(DataSourceProfilingTest, StartProfilesTheRealRowsWithTheSamplingAndExitHandsBack)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
    TDataSourceProfiling *profiling = form->Profiling();
    ASSERT_NE(profiling, nullptr);
    TDataEditFrame *viewer = form->Preview()->DataEditFrame();
    const Rows shown = rows(form->Preview()->Dataset());
    const QStringList names = columns(form->Preview()->Dataset());
    ASSERT_FALSE(shown.empty());

    // The strip: mode "First" shows the count, 7 rows.
    profiling->ToggleButton()->click();
    EXPECT_TRUE(profiling->Strip()->isVisibleTo(form));
    profiling->SampleModeBox()->setCurrentIndex(1);
    profiling->SampleUnitBox()->setCurrentIndex(0);
    EXPECT_TRUE(profiling->SampleValueEdit()->isVisibleTo(form));
    type(profiling, QStringLiteral("7"));
    profiling->StartButton()->click();

    ASSERT_TRUE(waitUntil([&] {
        return profiling->DataProfilingMode() && viewer->DataProfiling() &&
               !viewer->IsShowingFetchingOverlay() && viewer->HeaderDiagramControl(names.first());
    }));
    settle();
    void *job = profiling->CSDataProfiling();
    EXPECT_EQ(viewer->DataProfiling(), job);
    EXPECT_EQ(profiling->StartButton()->text(), QStringLiteral("Apply"));
    EXPECT_FALSE(profiling->ToggleButton()->isVisible());
    EXPECT_TRUE(viewer->IsShowingDataProfilerTop());

    // A diagram per column title, each the profiling's own.
    for (int i = 0; i < names.size(); ++i) {
        TZDPDiagramControl *control = viewer->HeaderDiagramControl(names[i]);
        ASSERT_NE(control, nullptr) << names[i].toStdString();
        EXPECT_EQ(control->DiagramHandle(), facade.obtainDataQualityDiagram(job, i));
    }

    // The statistics are the first seven rows' own counts.
    for (int c = 0; c < names.size(); ++c) {
        QSet<QString> distinct;
        int nulls = 0;
        for (std::size_t r = 0; r < 7 && r < shown.size(); ++r) {
            if (shown[r][std::size_t(c)] == QStringLiteral("<null>"))
                ++nulls;
            else
                distinct.insert(shown[r][std::size_t(c)]);
        }
        const QJsonObject figures = statistics(job, c);
        EXPECT_EQ(figures.value(QStringLiteral("sampledRows")).toInt(), std::min<int>(7, int(shown.size())));
        EXPECT_EQ(figures.value(QStringLiteral("nulls")).toInt(), nulls) << names[c].toStdString();
        EXPECT_EQ(figures.value(QStringLiteral("distinct")).toInt(), distinct.size()) << names[c].toStdString();
    }

    // The status bar reports the sampled records.
    bool sampled = false;
    for (QLabel *label : form->findChildren<QLabel *>())
        sampled = sampled || label->text().startsWith(QStringLiteral("Sampled Record "));
    EXPECT_TRUE(sampled);

    // Spotlighting the first record's value marks exactly the rows holding
    // it, steps onto one of them and makes its cell bold.
    viewer->NGrid->SetCol(viewer->NGrid->IndicatorOffset());
    viewer->GoToRecord(1);
    const int spotColumn = viewer->NGrid->Column(0)->Field->FieldNo - 1;
    const QString value = shown[0][std::size_t(spotColumn)];
    profiling->Spotlight(TDataSourceProfiling::TSpotlightCommand::This);
    ASSERT_TRUE(waitUntil([&] { return viewer->SpotlightOn && !viewer->SpotlightOnRowList.isEmpty(); }));
    EXPECT_TRUE(profiling->SpotlightUpDown()->isVisibleTo(form));
    EXPECT_EQ(viewer->SpotlightColIndex, spotColumn);
    EXPECT_TRUE(viewer->SpotlightOnRowList[0]);
    int other = -1;
    for (int r = 0; r < viewer->SpotlightOnRowList.size(); ++r) {
        if (viewer->SpotlightOnRowList[r])
            EXPECT_EQ(shown[std::size_t(r)][std::size_t(spotColumn)], value) << r;
        else if (other < 0)
            other = r;
    }
    EXPECT_TRUE(viewer->SpotlightOnRowList.value(viewer->CCDatasetForDisplay()->RecNo() - 1));
    EXPECT_TRUE(profiling->ObtainSpotlightCellPropertyValue(spotColumn, 0, 2).toBool());
    if (other >= 0) {
        EXPECT_EQ(profiling->ObtainSpotlightCellPropertyValue(spotColumn, other, 1).toLongLong(),
                  qlonglong(viewer->NGrid->NullFontColor));
        EXPECT_FALSE(profiling->ObtainSpotlightCellPropertyValue(spotColumn, other, 2).toBool());
    }

    // The statistics pane follows its toggle.
    profiling->btToggleStatisticClick();
    EXPECT_TRUE(viewer->IsShowingDataProfilerBottom());
    ASSERT_NE(viewer->DataStatControl(), nullptr);
    EXPECT_EQ(viewer->DataStatControl()->DiagramHandle(), facade.obtainDataStatisticsDiagram(job));

    profiling->ExitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !profiling->DataProfilingMode() && !viewer->DataProfiling(); }));
    EXPECT_EQ(viewer->HeaderDiagramControl(names.first()), nullptr);
    EXPECT_FALSE(viewer->IsShowingDataProfilerTop());
    EXPECT_FALSE(viewer->IsShowingDataProfilerBottom());
    EXPECT_EQ(profiling->StartButton()->text(), QStringLiteral("Start"));

    // A new start attaches again and brings back the panes chosen before.
    profiling->ToggleButton()->click();
    profiling->StartButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return profiling->DataProfilingMode() && viewer->DataProfiling() && !viewer->IsShowingFetchingOverlay();
    }));
    EXPECT_TRUE(viewer->IsShowingDataProfilerTop());
    EXPECT_TRUE(viewer->IsShowingDataProfilerBottom());
    EXPECT_NE(viewer->HeaderDiagramControl(names.first()), nullptr);
}

TEST_F(DataSourceProfilingTest, TypedSampleValuesFallBackToTheStoredOnes)
{
    struct Case {
        const char *text;
        qint64 count;    // unit 0
        double rate;     // unit 1
    } const cases[] = {
        {"12", 12, 12}, {"abc", 99, 2.5}, {"12.5", 99, 12.5}, {"", 99, 2.5},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TDataSourceProfiling::ParseSampleCount(QString::fromLatin1(c.text), 99), c.count) << c.text;
        EXPECT_DOUBLE_EQ(TDataSourceProfiling::ParseSampleRate(QString::fromLatin1(c.text), 2.5), c.rate) << c.text;
    }
}

TEST(DataSourceSpotlightColours, TheBackgroundBlendsByTheOpacityWeight)
{
    struct Case {
        double alpha;
        quint32 expected; // white blended with black
    } const cases[] = {
        {0.0, 0xFFFFFF}, {0.5, 0xC6C6C6}, {1.0, 0x8C8C8C}, {2.5, 0xE0E0E0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TDataSourceProfiling::BlendSpotlight(0xFFFFFF, 0x000000, c.alpha), c.expected) << c.alpha;
    // Channels blend apart.
    EXPECT_EQ(TDataSourceProfiling::BlendSpotlight(0x0000FF, 0xFF0000, 0.5), 0x3900C6u);
}
