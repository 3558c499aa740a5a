// A chart designer over the real core, charts and diagram libraries with
// the sample workspace, for the tests of the field wells, the field menu and
// the quick filters: a bar chart over the "Order Lines" data source, the
// data-source fields by full name, the chart's fetched rows and the sample
// database to write the expected rows by hand.
#pragma once

#include "../common/DesignerSampleFixture.h"

#include "CCZelmora.h"
#include "CMObject.h"
#include "CONotificationCenter.h"
#include "ChartFieldWells.h"
#include "ChartsChartDesign.h"
#include "ChartsWorkspaceDesignForm.h"
#include "KorInterface.h"
#include "MessageDialog.h"
#include "VFView.h"
#include "WorkspaceObjectSource.h"
#include "ZelmoraCollectionFrame.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libmeru.h"
#include "libtarn.h"

#include "../../libs/kor/charts/ChartDataTestHook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <memory>
#include <string>

namespace fieldwelltest {

using designertest::waitUntil;

// Rows as texts, one "a|b" line per row, to compare the chart's data with
// a hand-written statement's.
using Rows = QStringList;

// The sample database through the system's SQLite, opened read-only.
class SampleDatabase {
public:
    explicit SampleDatabase(const QString &path) : m_library(dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL))
    {
        if (!m_library)
            return;
        bind(m_open, "sqlite3_open_v2");
        bind(m_close, "sqlite3_close");
        bind(m_prepare, "sqlite3_prepare_v2");
        bind(m_step, "sqlite3_step");
        bind(m_finalize, "sqlite3_finalize");
        bind(m_columnCount, "sqlite3_column_count");
        bind(m_columnText, "sqlite3_column_text");
        if (m_open)
            m_open(path.toUtf8().constData(), &m_db, 1 /* read only */, nullptr);
    }
    ~SampleDatabase()
    {
        if (m_db && m_close)
            m_close(m_db);
        if (m_library)
            dlclose(m_library);
    }
    SampleDatabase(const SampleDatabase &) = delete;
    SampleDatabase &operator=(const SampleDatabase &) = delete;

    Rows rows(const char *sql) const
    {
        Rows result;
        void *statement = nullptr;
        if (!m_db || m_prepare(m_db, sql, -1, &statement, nullptr) != 0)
            return {QStringLiteral("cannot run: ") + QString::fromUtf8(sql)};
        while (m_step(statement) == 100 /* a row */) {
            QStringList cells;
            for (int c = 0; c < m_columnCount(statement); ++c) {
                const unsigned char *text = m_columnText(statement, c);
                cells << (text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString());
            }
            result << cells.join(QLatin1Char('|'));
        }
        m_finalize(statement);
        return result;
    }

private:
    template <class F> void bind(F &function, const char *name)
    {
        function = reinterpret_cast<F>(dlsym(m_library, name));
    }
    void *m_library = nullptr;
    void *m_db = nullptr;
    int (*m_open)(const char *, void **, int, const char *) = nullptr;
    int (*m_close)(void *) = nullptr;
    int (*m_prepare)(void *, const char *, int, void **, const char **) = nullptr;
    int (*m_step)(void *) = nullptr;
    int (*m_finalize)(void *) = nullptr;
    int (*m_columnCount)(void *) = nullptr;
    const unsigned char *(*m_columnText)(void *, int) = nullptr;
};

inline QString cellText(const korlib::charts::ChartValue &value)
{
    if (const auto *number = std::get_if<std::int64_t>(&value))
        return QString::number(*number);
    if (const auto *real = std::get_if<double>(&value))
        return QString::number(*real, 'g', 15);
    if (const auto *text = std::get_if<std::string>(&value))
        return QString::fromStdString(*text);
    return QString();
}

class FieldWellFixture : public designertest::SampleWorkspaceTest {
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
        const QList<void *> charts = source.Charts();
        ASSERT_FALSE(charts.isEmpty());
        chart = charts.first();
        dataSource = dataSourceNamed(QStringLiteral("Order Lines"), false);
        ASSERT_NE(dataSource, nullptr);
        // A bar chart (axis, value, series) over the order lines.
        facade.chartsWorkspaceFormSetChartDataSource(service, chart, dataSource);
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateChartType(service, chart, 0));
        ASSERT_EQ(facade.chartsWorkspaceFormObtainMetricsSize(service, chart), 3);
        // The sample's charts come with fields; the tests start from empty
        // wells.
        for (int m = 0; m < 3; ++m)
            if (facade.chartsWorkspaceFormObtainMetricChartFieldsSize(service, chart, m) > 0)
                ASSERT_TRUE(facade.chartsWorkspaceFormClearMetricChartFields(service, chart, m));
    }
    void TearDown() override
    {
        TChartFieldWells::SetInputTextHook({});
        delete designer.data();
        context.reset();
        stopCore();
    }

    // The designer of the chart, shown and through its prepare chain.
    TChartsChartDesignForm *openDesigner()
    {
        designer = TBaseForm::Create<TChartsChartDesignForm>(nullptr);
        designer->resize(1200, 700);
        context = AdoptVFContext(workspace->DVContextHandle());
        designer->PrepareShow(context.get(), facade.chartsWorkspaceFormObtainDiagram(service, chart), chart, service);
        designer->show();
        EXPECT_TRUE(waitUntil([&] { return designer->IsReady(); }));
        return designer;
    }
    TChartFieldWells *wells() const { return designer->FieldWells(); }
    TZelmoraCollectionFrame *frame() const { return wells()->MetricFrame(); }

    // The data-source field of a full name ("orders.order_date").
    void *sourceField(const QString &fullName)
    {
        QList<void *> fields;
        facade.chartsWorkspaceFormFetchDataSourceFields(service, dataSource, libkorInterface::ChartsFieldSortTypeDefault,
                                                        fields);
        for (void *field : std::as_const(fields))
            if (facade.chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, field) == fullName)
                return field;
        ADD_FAILURE() << "no field " << fullName.toStdString();
        return nullptr;
    }
    // The full names of a well's fields as the core library has them.
    QStringList coreWell(int metric)
    {
        QStringList names;
        for (int i = 0; i < facade.chartsWorkspaceFormObtainMetricChartFieldsSize(service, chart, metric); ++i)
            names << facade.chartsWorkspaceFormObtainMetricChartFieldFullDisplayName(
                service, chart, facade.chartsWorkspaceFormObtainMetricChartField(service, chart, metric, i));
        return names;
    }
    // The captions of a well's pills.
    QStringList pills(int metric) const
    {
        QStringList names;
        for (TZelmoraCollectionItem *item : frame()->ObtainCollectionItems(metric))
            names << item->getLabel()->getText();
        return names;
    }
    // Waits for the action's thread and the reload that the core library's
    // notification brings, until the pills are the core library's fields.
    bool settled()
    {
        return waitUntil([&] {
            if (wells()->IsBusy())
                return false;
            for (int m = 0; m < facade.chartsWorkspaceFormObtainMetricsSize(service, chart); ++m)
                if (pills(m) != coreWell(m))
                    return false;
            return true;
        });
    }
    // Drops a data-source field into a well as the frame reports a drop.
    void drop(const QString &fullName, int metric, int index)
    {
        frame()->OnInsertCollectionItem(sourceField(fullName), metric, index);
        ASSERT_TRUE(settled()) << fullName.toStdString();
    }
    void select(int metric, int index)
    {
        frame()->SetSelection(metric, index);
        frame()->RefreshCollectionItemLists(false);
    }
    QList<STCollectionItemIndex> selection() const { return frame()->ObtainSelectedCollectionItemIndexList(); }

    // The chart's rows from its last fetch.
    Rows chartRows() const
    {
        korlib::charts::ChartResult result;
        if (!hooks->chartData(chart, &result) || !result.ok)
            return {QStringLiteral("no data: ") + QString::fromStdString(result.error)};
        Rows rows;
        for (const auto &row : result.rows) {
            QStringList cells;
            for (const auto &value : row)
                cells << cellText(value);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    Rows sampleRows(const char *sql) const
    {
        const SampleDatabase database(documents.filePath(QStringLiteral("Zelmora Plotforge/Zelmora Sample.db")));
        return database.rows(sql);
    }

    const KorChartDataTestHooks *hooks = nullptr;
    void *chart = nullptr;
    void *dataSource = nullptr;
    std::unique_ptr<TVFContext> context;
    QPointer<TChartsChartDesignForm> designer;
};

} // namespace fieldwelltest
