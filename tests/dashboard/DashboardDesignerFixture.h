// The dashboard designer over the real core, charts, drawing and diagram
// libraries: a small workspace with two data sources of the same name, four
// charts and two dashboards (one with a chart on its page, one empty),
// opened through a charts workspace form service, and designers prepared on
// it as the workspace window prepares them.
#pragma once

#include "../common/DesignerSampleFixture.h"

#include "ChartsDashboardDesignForm.h"
#include "DVWorkspace.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "KorInterface.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"
#include "SettingsStore.h"
#include "ZelmoraCollectionFrame.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libmeru.h"
#include "libtarn.h"
#include "libzdrawing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace dashboardtest {

using designertest::waitUntil;

inline QByteArray workspaceFile()
{
    return R"({
  "format": "Zelmora BI workspace",
  "formatVersion": 1,
  "id": "ws-1",
  "objects": [
    {"kind": "dataSource", "id": "ds-1", "name": "Orders", "formatVersion": 1, "linkedConnections": []},
    {"kind": "dataSource", "id": "ds-2", "name": "Orders", "formatVersion": 1, "linkedConnections": []},
    {"kind": "dataSource", "id": "ds-3", "name": "Stock", "formatVersion": 1, "linkedConnections": []},
    {"kind": "chart", "id": "ch-1", "name": "Sales", "chartType": 11, "dataSource": "ds-1", "modified": 300},
    {"kind": "chart", "id": "ch-2", "name": "Costs", "chartType": 4, "dataSource": "ds-1", "modified": 100},
    {"kind": "chart", "id": "ch-3", "name": "Margin", "chartType": 0, "dataSource": "ds-2", "modified": 200},
    {"kind": "chart", "id": "ch-4", "name": "Levels", "chartType": 4, "dataSource": "ds-3", "modified": 400},
    {"kind": "dashboard", "id": "db-1", "name": "Board",
     "pages": [{"id": "p-1", "name": "Page 1",
                "objects": [{"kind": "chart", "id": "o-1", "chart": "ch-1", "left": 10, "top": 20, "width": 300,
                             "height": 200, "z": 0}]}]},
    {"kind": "dashboard", "id": "db-2", "name": "Empty board", "pages": [{"id": "p-2", "name": "Page 1", "objects": []}]}
  ]
}
)";
}

inline const QString ChartsWorkspaceKey = QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\ChartsWorkspace");
inline const QString ApplicationKey = QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge");

class DashboardDesignerTest : public designertest::SampleWorkspaceTest {
protected:
    // The libraries are loaded once for the whole program: the charts
    // library finds the diagram and drawing libraries, and the core library
    // the charts library, already loaded.
    static void SetUpTestSuite()
    {
        zplatform::SetMessageDialogHook([](zplatform::MessageType, const QString &text, unsigned) {
            boxes().append(text);
            return int(zplatform::mrOk);
        });
        static const bool loaded = [] {
            LoadLibmeru();
            RegisterLibmeruCallback();
            LoadLibzdrawing();
            LoadLibtarn();
            LoadLibkor();
            return true;
        }();
        (void)loaded;
    }
    static void TearDownTestSuite() { zplatform::SetMessageDialogHook({}); }
    static QStringList &boxes()
    {
        static QStringList shown;
        return shown;
    }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded) << boxes().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(LibtarnLoadStatus(), zplatform::LoadStatusLoaded) << boxes().join(QLatin1Char('\n')).toStdString();
        boxes().clear();
        zplatform::SettingsStore::deleteKey(zplatform::SettingsRoot::CurrentUser, ChartsWorkspaceKey);
        zplatform::SettingsKey application;
        if (application.open(zplatform::SettingsRoot::CurrentUser, ApplicationKey, false))
            application.deleteValue(QStringLiteral("DashboardChartListSortType"));

        ASSERT_NO_FATAL_FAILURE(startCore());

        const QString path = documents.filePath(QStringLiteral("board.zbi"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(workspaceFile());
        file.close();
        ASSERT_NO_FATAL_FAILURE(openBoard());
    }
    // A charts workspace form service on the board file, fetched, and the
    // diagram context over it.
    void openBoard()
    {
        service = openWorkspaceService();
        facade.designFormPrepareExternalFileSource(service, documents.filePath(QStringLiteral("board.zbi")),
                                                   localProject());
        ASSERT_TRUE(facade.designFormFetch(service));
        context = std::make_unique<TDVWorkspace>(nullptr, facade.chartsWorkspaceObtainDVContext(service));
    }
    // The board's service makes way for one on the sample workspace, read
    // from its file, whose charts have data.
    void openSample()
    {
        context.reset();
        facade.closeFormService(service);
        facade.deleteFormService(service);
        service = openWorkspaceService();
        facade.chartsWorkspaceFormPrepareSampleFileSource(service);
        ASSERT_TRUE(facade.designFormFetch(service));
        context = std::make_unique<TDVWorkspace>(nullptr, facade.chartsWorkspaceObtainDVContext(service));
    }
    // The local project, which holds the workspaces opened here.
    void *localProject()
    {
        void *accessor = facade.beginReadAccess(facade.getZelmoraContext());
        void *project = kor::objectReadObject(accessor, 3, -1);
        facade.endAccess(accessor);
        return project;
    }
    // A new, open charts workspace form service in the local project, not
    // yet given a document.
    void *openWorkspaceService()
    {
        void *made = facade.createFormService(libkorInterface::FormTypeChartsWorkspace);
        facade.setFormServiceUsingHolder(made, localProject());
        facade.openFormService(made);
        return made;
    }
    // The pixels of a picture that differ from its most common colour (its
    // background, or the blank paper).
    static int drawnPixels(const QImage &picture)
    {
        const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
        QHash<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        int most = 0;
        for (int count : std::as_const(counts))
            most = std::max(most, count);
        return int(image.width() * image.height()) - most;
    }
    // Distinct colours: a chart drawn from data has many, a blank or a
    // one-colour picture, or "No data" on an empty chart, few.
    static int colours(const QImage &picture)
    {
        const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return int(seen.size());
    }

    void TearDown() override
    {
        for (QPointer<TChartsDashboardDesignForm> &window : windows)
            if (window)
                window->Free();
        windows.clear();
        if (threads)
            threads->WaitThreadsTerminate();
        QApplication::processEvents();
        context.reset();
        if (service) {
            facade.closeFormService(service);
            facade.deleteFormService(service);
        }
        stopCore();
    }

    void *dashboardNamed(const QString &name)
    {
        for (qint32 i = 0; i < facade.chartsWorkspaceFormObtainNumberOfDashboards(service); ++i) {
            void *dashboard = facade.chartsWorkspaceFormObtainDashboard(service, i);
            if (facade.chartsWorkspaceFormObtainDashboardName(service, dashboard) == name)
                return dashboard;
        }
        return nullptr;
    }

    // A designer prepared for the dashboard, its opening not waited for.
    TChartsDashboardDesignForm *prepare(const QString &dashboardName)
    {
        void *dashboard = dashboardNamed(dashboardName);
        EXPECT_NE(dashboard, nullptr);
        auto *window = TBaseForm::Create<TChartsDashboardDesignForm>(nullptr);
        window->resize(1000, 700);
        window->show();
        windows.emplace_back(window);
        window->PrepareShow(context.get(), facade.chartsWorkspaceFormObtainDiagram(service, dashboard), dashboard,
                            service);
        return window;
    }
    // A designer whose opening has completed.
    TChartsDashboardDesignForm *open(const QString &dashboardName)
    {
        TChartsDashboardDesignForm *window = prepare(dashboardName);
        EXPECT_TRUE(waitUntil([&] { return !window->IsOpening(); }));
        return window;
    }

    static int pageCount(TChartsDashboardDesignForm *window)
    {
        return tarn::dv_obtainPageDiagramsCount(window->DVDashboardHandle());
    }
    static int pageTiles(TChartsDashboardDesignForm *window)
    {
        const auto &items = window->PageListFrame()->CollectionItems();
        return items.isEmpty() ? 0 : int(items.first().size());
    }

    std::unique_ptr<TDVWorkspace> context;
    std::vector<QPointer<TChartsDashboardDesignForm>> windows;
};

} // namespace dashboardtest
