// The registered designers in a workspace window over the real core library
// and the sample workspace: each kind of object opens one tab holding its
// own designer, and opening it again only activates that tab.
#include "WorkspaceDesigners.h"

#include "../common/DesignerSampleFixture.h"

#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "ChartsChartDesign.h"
#include "CollectionStripPanel.h"
#include "ChartsDashboardDesignForm.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsWorkspaceDesignForm.h"
#include "MessageDialog.h"
#include "WorkspaceDesignerFactory.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libmeru.h"
#include "libtarn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <functional>
#include <memory>

using namespace zplatform;

namespace {

// Keeps a loaded library mapped until the process ends. The core library
// frees its last charts workspace only at exit, through the charts library;
// later tests of this program shut the application down and unload that
// library, so the mapping must outlive them.
void pinLibrary(void *handle)
{
    link_map *map = nullptr;
    if (handle && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map)
        dlopen(map->l_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

using designertest::waitUntil;

class WorkspaceDesignersTest : public designertest::SampleWorkspaceTest {
protected:
    static void SetUpTestSuite()
    {
        SetMessageDialogHook([](MessageType, const QString &text, unsigned) {
            boxes() << text;
            return 1;
        });
        LoadLibmeru();
        RegisterLibmeruCallback();
        LoadLibtarn();
        LoadLibkor();
        pinLibrary(LibmeruHandle());
        pinLibrary(LibtarnHandle());
        RegisterWorkspaceDesigners();
    }
    static void TearDownTestSuite()
    {
        SetWorkspaceDesignerFactory({});
        UnloadLibkor();
        // The charts and diagram libraries stay loaded: the core library
        // may still call into them while it winds down at exit.
        SetMessageDialogHook({});
    }
    static QStringList &boxes()
    {
        static QStringList shown;
        return shown;
    }

    void SetUp() override
    {
        boxes().clear();
        ASSERT_NO_FATAL_FAILURE(startCore());

        workspace = OpenWorkspaceStartupScreen(nullptr);
        workspace->resize(1200, 800);
        workspace->show();
        workspace->OpenWorkspaceFile(QString(), nullptr, true);
        ASSERT_TRUE(waitUntil([&] { return !workspace->PreparingWorkspace() && !workspace->IsStartScreenShown(); }));
    }
    void TearDown() override
    {
        if (workspace)
            workspace->DesignerTabs()->CloseAllDesignerTabs();
        threads->WaitThreadsTerminate();
        QApplication::processEvents();
        closeWorkspace();
        QApplication::processEvents();
        stopCore();
    }
};

TEST_F(WorkspaceDesignersTest, EachObjectOpensOneTabOfItsOwnDesignerAndOpeningAgainOnlyActivatesIt)
{
    TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
    const QList<void *> dataSources = source.DataSources();
    const QList<void *> charts = source.Charts();
    const QList<void *> dashboards = source.Dashboards();
    ASSERT_FALSE(dataSources.isEmpty());
    ASSERT_FALSE(charts.isEmpty());
    ASSERT_FALSE(dashboards.isEmpty());

    struct Case {
        TChartsObjectKind Kind;
        void *Handle;
        std::function<bool(IWorkspaceDesigner *)> IsRightClass;
    };
    const Case cases[] = {
        {TChartsObjectKind::DataSource, dataSources.first(),
         [](IWorkspaceDesigner *d) { return dynamic_cast<TChartsDataSourceDesignForm *>(d) != nullptr; }},
        {TChartsObjectKind::Chart, charts.first(),
         [](IWorkspaceDesigner *d) { return dynamic_cast<TChartsChartDesignForm *>(d) != nullptr; }},
        {TChartsObjectKind::Dashboard, dashboards.first(),
         [](IWorkspaceDesigner *d) { return dynamic_cast<TChartsDashboardDesignForm *>(d) != nullptr; }},
    };
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    TWorkspaceObjectOperations *ops = workspace->ObjectOperations();
    // The sample opens on its first dashboard; the cases start from the
    // object list alone.
    ASSERT_EQ(tabs->TabCount(), 2);
    EXPECT_EQ(tabs->TabDesigner(1)->DesignerKind(), TChartsObjectKind::Dashboard);
    tabs->CloseAllDesignerTabs();
    ASSERT_EQ(tabs->TabCount(), 1);

    for (const Case &c : cases) {
        SCOPED_TRACE(DesignerKindName(c.Kind).toStdString());
        const int before = tabs->TabCount();
        ops->Design(c.Kind, c.Handle);
        ASSERT_EQ(tabs->TabCount(), before + 1) << boxes().join(QLatin1Char('\n')).toStdString();
        const int index = tabs->TabCount() - 1;
        EXPECT_EQ(tabs->ActiveTab(), index);
        IWorkspaceDesigner *designer = tabs->TabDesigner(index);
        ASSERT_NE(designer, nullptr);
        EXPECT_TRUE(c.IsRightClass(designer));
        EXPECT_EQ(designer->DesignerKind(), c.Kind);
        EXPECT_EQ(designer->ObjectHandle(), c.Handle);
        // The designer lives inside the window, not as a window of its own.
        EXPECT_TRUE(workspace->isAncestorOf(designer->DesignerWidget()));
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    // Again, from the object list's side: the first tab comes forward and
    // no designer is made.
    tabs->SetActiveTab(0);
    const int count = tabs->TabCount();
    for (int i = 0; i < 3; ++i) {
        ops->Design(cases[i].Kind, cases[i].Handle);
        EXPECT_EQ(tabs->TabCount(), count);
        EXPECT_EQ(tabs->ActiveTab(), i + 1);
    }

    // Let the designers finish opening before the window goes.
    EXPECT_TRUE(waitUntil([&] {
        auto *dataSource = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(1));
        auto *chart = dynamic_cast<TChartsChartDesignForm *>(tabs->TabDesigner(2));
        auto *dashboard = dynamic_cast<TChartsDashboardDesignForm *>(tabs->TabDesigner(3));
        return dataSource && !dataSource->IsPreparing() && chart && chart->IsReady() && dashboard &&
               !dashboard->IsOpening();
    }));
}



TEST_F(WorkspaceDesignersTest, ProbeChart)
{
    TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
    void *chart = nullptr;
    for (void *c : source.Charts())
        if (facade.chartsWorkspaceFormObtainChartName(workspace->FormServiceHandle(), c) == QStringLiteral("Revenue by Month"))
            chart = c;
    ASSERT_NE(chart, nullptr);
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    workspace->ObjectOperations()->Design(TChartsObjectKind::Chart, chart);
    auto *form = dynamic_cast<TChartsChartDesignForm *>(tabs->TabDesigner(tabs->TabCount() - 1));
    ASSERT_NE(form, nullptr);
    bool ready = waitUntil([&] { return form->IsReady(); }, 8000);
    QApplication::processEvents(QEventLoop::AllEvents, 1500);
    fprintf(stderr, "ready=%d strip=%d tree=%d first=%s diag=%d visible=%d\n", ready, form->ChartTypePanel()->ItemCount(),
            form->FieldsTree()->topLevelItemCount(),
            form->FieldsTree()->topLevelItemCount() ? qPrintable(form->FieldsTree()->topLevelItem(0)->text(0)) : "-",
            form->IsDiagramShown(), form->isVisible());
}

} // namespace
