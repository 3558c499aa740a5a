// The dashboard designer's feature tour as a new user meets it: the first
// dashboard opened shows the tour a second later, its first cards over the
// status panel's buttons; once the user has gone through it, opening a
// dashboard again shows none.
#include "WorkspaceWindowDesignerFixture.h"

#include "ChartsDashboardDesignForm.h"
#include "ChartsInfoStatus.h"
#include "FeatureTour.h"
#include "FeatureTourCatalogue.h"
#include "WorkspaceActions.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"

#include <QPointer>
#include <QToolBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using designertest::waitUntil;

class DashboardTourTest : public designertest::WorkspaceWindowDesignerTest {
protected:
    DashboardTourTest() : WorkspaceWindowDesignerTest(QSize(1400, 900)) {}

    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        savedSettingsDir = qgetenv("ZELMORA_SETTINGS_DIR");
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
        ResetFeatureTourRunMemory();
        RegisterFeatureTourServices();
        WorkspaceWindowDesignerTest::SetUp();
    }
    void TearDown() override
    {
        WorkspaceWindowDesignerTest::TearDown();
        SetFeatureTourServices({});
        ResetFeatureTourRunMemory();
        if (savedSettingsDir.isNull())
            qunsetenv("ZELMORA_SETTINGS_DIR");
        else
            qputenv("ZELMORA_SETTINGS_DIR", savedSettingsDir);
    }

    // The dashboard's designer tab, once its dashboard has opened.
    TChartsDashboardDesignForm *openDashboard()
    {
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        int tab = -1;
        for (int index = 1; index < tabs->TabCount(); ++index)
            if (dynamic_cast<TChartsDashboardDesignForm *>(tabs->TabDesigner(index)))
                tab = index;
        if (tab < 0) {
            TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
            const QList<void *> dashboards = source.Dashboards();
            if (dashboards.isEmpty())
                return nullptr;
            workspace->ObjectOperations()->Design(TChartsObjectKind::Dashboard, dashboards.first());
            tab = tabs->ActiveTab();
        }
        auto *designer = dynamic_cast<TChartsDashboardDesignForm *>(tabs->TabDesigner(tab));
        if (!designer || !waitUntil([designer] { return !designer->IsOpening(); }))
            return nullptr;
        return designer;
    }

    QTemporaryDir settings;
    QByteArray savedSettingsDir;
};

TEST_F(DashboardTourTest, TheFirstOpenShowsTheTourAndAnOpenAfterItsEndDoesNot)
{
    TChartsDashboardDesignForm *designer = openDashboard();
    ASSERT_NE(designer, nullptr);
    QPointer<TFeatureTourWindow> tour = designer->FeatureTour();
    ASSERT_TRUE(tour);
    EXPECT_EQ(tour->TourType(), FeatureTourTypeBIDashboard);
    ASSERT_TRUE(waitUntil([&] { return tour && tour->isVisible(); }, 20000));
    // The first card sits under the add-tile-layer button of the status
    // panel.
    QWidget *tile = designer->InfoStatusPanel()->ToggleAddTileLayerButton();
    ASSERT_NE(tile, nullptr);
    EXPECT_NEAR(tour->geometry().center().x(), tile->mapToGlobal(tile->rect().center()).x(), 2);
    EXPECT_GE(tour->geometry().top(), tile->mapToGlobal(QPoint(0, tile->height())).y());

    // Through all five cards to the end.
    for (int card = 0; card < 5 && tour; ++card)
        tour->GoNextCard(true);
    ASSERT_TRUE(waitUntil([&] { return !tour; }, 20000)) << "the finished tour frees itself";

    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    tabs->CloseForm(tabs->ActiveTab());
    ASSERT_TRUE(waitUntil([&] { return tabs->TabCount() == 1; }));
    TChartsDashboardDesignForm *again = openDashboard();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->FeatureTour(), nullptr);
}

// The workspace window's own tour comes a second after the workspace has
// opened; with the dashboard's tab in front it waits, and shows once the
// object list is in front again, pointing at the New Parameter button.
TEST_F(DashboardTourTest, TheWorkspaceWindowsTourWaitsBehindADesignerTab)
{
    ASSERT_NE(openDashboard(), nullptr);
    TFeatureTourHost *host = TFeatureTourHost::Of(workspace);
    ASSERT_NE(host, nullptr);
    QPointer<TFeatureTourWindow> tour = host->Tour();
    ASSERT_TRUE(tour);
    EXPECT_EQ(tour->TourType(), FeatureTourTypeBIWorkspace);
    waitUntil([] { return false; }, TFeatureTourHost::PopupDelayMs + 500);
    ASSERT_TRUE(tour);
    EXPECT_FALSE(tour->isVisible()) << "held back behind the designer tab";
    workspace->DesignerTabs()->SetActiveTab(0);
    ASSERT_TRUE(waitUntil([&] { return tour && tour->isVisible(); }, 20000));
    // Under the tool bar's New Parameter button, which the tool bar made
    // anew when the object list came back to the front.
    auto *bar = workspace->findChild<QToolBar *>(QStringLiteral("ActionToolBar1"));
    ASSERT_NE(bar, nullptr);
    QWidget *button = bar->widgetForAction(workspace->WorkspaceActions()->Action(QStringLiteral("acNewParameter")));
    ASSERT_NE(button, nullptr);
    EXPECT_NEAR(tour->geometry().center().x(), button->mapToGlobal(button->rect().center()).x(), 2);
    EXPECT_GE(tour->geometry().top(), button->mapToGlobal(QPoint(0, button->height())).y());
}

// A tour belongs to its designer tab or to the open workspace: a dashboard's
// card goes away while another tab is in front and comes back with its tab;
// a card shown over the workspace goes when the workspace is closed.
TEST_F(DashboardTourTest, ATourIsHiddenWhileAnotherTabIsInFront)
{
    TChartsDashboardDesignForm *designer = openDashboard();
    ASSERT_NE(designer, nullptr);
    QPointer<TFeatureTourWindow> tour = designer->FeatureTour();
    ASSERT_TRUE(tour);
    ASSERT_TRUE(waitUntil([&] { return tour && tour->isVisible(); }, 20000));
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    const int dashboardTab = tabs->ActiveTab();

    // The object list's tab comes to the front: the dashboard's card must
    // not stay over it, beside the workspace's own.
    tabs->SetActiveTab(0);
    ASSERT_TRUE(waitUntil([&] { return tabs->ActiveTab() != dashboardTab; }));
    ASSERT_TRUE(waitUntil([&] { return !tour || !tour->isVisible(); }))
        << "the tour of a tab behind another one stays shown";
    waitUntil([] { return false; }, TFeatureTourHost::PopupDelayMs + 500);
    int shown = 0;
    for (TFeatureTourWindow *each : workspace->findChildren<TFeatureTourWindow *>())
        shown += each->isVisible() ? 1 : 0;
    EXPECT_LE(shown, 1) << "two tour cards stacked over the window";

    tabs->SetActiveTab(dashboardTab);
    EXPECT_TRUE(waitUntil([&] { return tour && tour->isVisible(); }, 20000))
        << "the tour comes back with its tab";
}

TEST_F(DashboardTourTest, TheWhatsNewCardGoesWithTheClosedWorkspace)
{
    // Help > What's New, then File > Close Workspace: the start screen
    // shows no card of the closed workspace.
    workspace->WorkspaceActions()->Action(QStringLiteral("acWhatsNew"))->trigger();
    TFeatureTourHost *host = TFeatureTourHost::Of(workspace);
    ASSERT_NE(host, nullptr);
    QPointer<TFeatureTourWindow> whatsNew = host->Tour();
    ASSERT_TRUE(whatsNew);
    ASSERT_TRUE(waitUntil([&] { return whatsNew && whatsNew->isVisible(); }, 20000));
    workspace->WorkspaceActions()->Action(QStringLiteral("acCloseWorkspace"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return workspace->IsStartScreenShown(); }, 20000));
    EXPECT_TRUE(waitUntil([&] { return !whatsNew || !whatsNew->isVisible(); }))
        << "the What's New card stays over the start screen";
    for (TFeatureTourWindow *each : workspace->findChildren<TFeatureTourWindow *>())
        EXPECT_FALSE(each->isVisible()) << "a tour card stays over the start screen";
}

} // namespace
