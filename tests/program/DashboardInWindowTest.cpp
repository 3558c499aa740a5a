// The dashboard designer as the program opens it: the sample workspace in a
// workspace window, whose first dashboard comes up in a tab through the
// registered designer factory. The page it shows must be drawn with the
// charts placed on it, not as empty frames.
#include "WorkspaceDesigners.h"

#include "../common/DesignerSampleFixture.h"

#include "CCZelmora.h"
#include "ChartsDashboardDesignForm.h"
#include "ChartsWorkspaceDesignForm.h"
#include "MessageDialog.h"
#include "VFBase.h"
#include "VFView.h"
#include "WorkspaceDesignerFactory.h"
#include "WorkspaceDesignerTabs.h"
#include "ZDrawObjectListFrame.h"
#include "ZelmoraThreadCenter.h"
#include "libmeru.h"
#include "libtarn.h"

#include <QApplication>
#include <QImage>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

using namespace zplatform;

namespace {

using designertest::waitUntil;

// Keeps a loaded library mapped until the process ends (see the designers'
// test beside this one: the core library frees its last charts workspace
// only at exit, through the charts library).
void keepMapped(void *handle)
{
    link_map *map = nullptr;
    if (handle && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map)
        dlopen(map->l_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

class DashboardInWindowTest : public designertest::SampleWorkspaceTest {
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
        keepMapped(LibmeruHandle());
        keepMapped(LibtarnHandle());
        RegisterWorkspaceDesigners();
    }
    static void TearDownTestSuite()
    {
        SetWorkspaceDesignerFactory({});
        UnloadLibkor();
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
        workspace->resize(1400, 900);
        workspace->show();
        workspace->OpenWorkspaceFile(QString(), nullptr, true);
        ASSERT_TRUE(waitUntil([&] { return !workspace->PreparingWorkspace() && !workspace->IsStartScreenShown(); }));
        service = workspace->FormServiceHandle();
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

TEST_F(DashboardInWindowTest, SampleDashboardDiagnostics)
{
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    ASSERT_EQ(tabs->TabCount(), 2);
    auto *designer = dynamic_cast<TChartsDashboardDesignForm *>(tabs->TabDesigner(1));
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !designer->IsOpening(); }));
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);

    void *dvContext = facade.chartsWorkspaceObtainDVContext(service);
    std::printf("window ctx %p core ctx %p\n", workspace->DVWorkspace() ? workspace->DVWorkspace()->VFContextHandle() : nullptr,
                dvContext);
    void *dash = designer->DVDashboardHandle();
    std::printf("dvdash %p pages %d\n", dash, dash ? tarn::dv_obtainPageDiagramsCount(dash) : -1);
    void *page = dash ? tarn::dv_obtainPageDiagramAtIndex(dash, 0) : nullptr;
    std::printf("page %p objects %d\n", page, page ? tarn::dv_getNumberOfDashboardObjectForDiagram(dash, page) : -1);
    QTreeWidget *tree = designer->ObjectListFrame()->VTree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        std::printf("listed %s\n", qPrintable(tree->topLevelItem(i)->text(0)));
    TVFView *view = designer->CanvasView();
    std::printf("view %p visible %d size %dx%d designer visible %d size %dx%d\n", (void *)view,
                view ? view->isVisible() : -1, view ? view->width() : -1, view ? view->height() : -1,
                designer->isVisible(), designer->width(), designer->height());
    if (view) {
        const QImage shot = view->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                colours.insert(shot.pixel(x, y));
        std::printf("colours %d\n", int(colours.size()));
        shot.save(QStringLiteral("/tmp/x2canvas.png"));
    }
    std::printf("boxes: %s\n", qPrintable(boxes().join(QLatin1Char('|'))));
}

} // namespace
