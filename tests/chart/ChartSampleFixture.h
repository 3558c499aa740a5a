// A chart designer over the real core library with the sample workspace
// open: the libraries, the thread and notification centres, and helpers to
// find a chart and a data-source field by name, put fields into wells, read
// the chart's rows and run SQL on the sample database.
#pragma once

#include "../common/DesignerSampleFixture.h"
#include "../kor/SqlDialectTestSupport.h"

#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "ChartsChartDesign.h"
#include "ChartsWorkspaceDesignForm.h"
#include "ControlFrame.h"
#include "KorInterface.h"
#include "MessageDialog.h"
#include "PanelControls.h"
#include "VFView.h"
#include "WorkspaceObjectSource.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libmeru.h"
#include "libtarn.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace charttest {

using designertest::waitUntil;

// A row of the chart's data or of a statement, as text.
using TextRows = std::vector<std::vector<std::string>>;

inline std::string cellText(const korlib::charts::ChartValue &value)
{
    if (const auto *text = std::get_if<std::string>(&value))
        return *text;
    if (const auto *whole = std::get_if<std::int64_t>(&value))
        return std::to_string(*whole);
    if (const auto *number = std::get_if<double>(&value))
        return std::to_string(*number);
    return "NULL";
}

inline TextRows sortedText(const std::vector<std::vector<korlib::charts::ChartValue>> &rows)
{
    TextRows out;
    for (const auto &row : rows) {
        std::vector<std::string> cells;
        for (const auto &cell : row)
            cells.push_back(cellText(cell));
        out.push_back(cells);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ChartSampleTest : public designertest::SampleWorkspaceTest {
protected:
    static void SetUpTestSuite() { designertest::loadChartLibraries(); }
    static void TearDownTestSuite() { designertest::unloadChartLibraries(); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startCore());
        auto function =
            reinterpret_cast<KorChartDataTestHooksFunction>(dlsym(LibkorHandle(), KOR_CHART_DATA_TEST_SYMBOL));
        hooks = function ? function() : nullptr;
        ASSERT_NE(hooks, nullptr);

        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        TCoreWorkspaceObjectSource source(service, workspace->ChartsHandle());
        charts = source.Charts();
        ASSERT_FALSE(charts.isEmpty());
    }
    void TearDown() override
    {
        delete designer.data();
        context.reset();
        stopCore();
    }

    void *chartNamed(const QString &name)
    {
        for (void *chart : std::as_const(charts))
            if (facade.chartsWorkspaceFormObtainChartName(service, chart) == name)
                return chart;
        return nullptr;
    }
    void *fieldNamed(void *chart, const QString &fullName)
    {
        void *dataSource = facade.chartsWorkspaceFormObtainChartDataSource(service, chart);
        QList<void *> fields;
        facade.chartsWorkspaceFormFetchDataSourceFields(service, dataSource,
                                                        libkorInterface::ChartsFieldSortTypeDefault, fields);
        for (void *candidate : std::as_const(fields))
            if (facade.chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, candidate) ==
                fullName)
                return candidate;
        return nullptr;
    }
    // A shown designer of the chart, through its prepare chain.
    TChartsChartDesignForm *openDesigner(void *chart)
    {
        designer = TBaseForm::Create<TChartsChartDesignForm>(nullptr);
        designer->resize(1200, 640);
        context = AdoptVFContext(workspace->DVContextHandle());
        designer->PrepareShow(context.get(), facade.chartsWorkspaceFormObtainDiagram(service, chart), chart,
                              service);
        designer->show();
        EXPECT_TRUE(waitUntil([&] { return designer && designer->IsReady(); }));
        return designer;
    }
    // The Properties panel's swatch of a series colour ("Series 1" ...).
    static TControlColorPicker *seriesSwatch(TChartsChartDesignForm *form, int series)
    {
        if (form->ControlFrame())
            // The panel's controls carry no meta-object of their own.
            for (QWidget *child : form->ControlFrame()->findChildren<QWidget *>())
                if (auto *swatch = dynamic_cast<TControlColorPicker *>(child);
                    swatch && swatch->FDescriptionLabel &&
                    swatch->FDescriptionLabel->text() == QStringLiteral("Series %1").arg(series))
                    return swatch;
        return nullptr;
    }
    // The chart's rows from its last fetch, sorted; empty before the first.
    TextRows chartRows(void *chart)
    {
        korlib::charts::ChartResult result;
        if (!hooks->chartData(chart, &result) || !result.ok)
            return {};
        return sortedText(result.rows);
    }
    TextRows sampleRows(const std::string &sql)
    {
        sqldialect_test::SqliteFile db(
            QDir(documents.path()).filePath(QStringLiteral("Zelmora Plotforge/Zelmora Sample.db")).toStdString());
        return sortedText(db.typedRows(sql));
    }

    QList<void *> charts;
    std::unique_ptr<TVFContext> context;
    QPointer<TChartsChartDesignForm> designer;
    const KorChartDataTestHooks *hooks = nullptr;
};

} // namespace charttest
