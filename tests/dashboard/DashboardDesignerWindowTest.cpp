// Opening the dashboard designer: the page shown and the panes after the
// background open, the view settings kept in the settings store, and a
// window closed while its open still runs.
#include "DashboardDesignerFixture.h"

#include "ChartsInfoStatus.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <optional>
#include <string>

using namespace dashboardtest;

namespace {

struct ViewCall {
    std::string setting;
    bool on = false;
    bool operator==(const ViewCall &) const = default;
};

std::vector<ViewCall> &viewCalls()
{
    static std::vector<ViewCall> calls;
    return calls;
}

// Records what the designer hands the charts library's workspace context,
// in place of the library's own view-setting entries.
class ViewSettingsTest : public DashboardDesignerTest {
protected:
    void SetUp() override
    {
        DashboardDesignerTest::SetUp();
        viewCalls().clear();
        saved = {tarn::dv_workspaceSetShowGridLine, tarn::dv_workspaceSetSnapToGrid,
                 tarn::dv_workspaceSetShowAlignmentGuide, tarn::dv_workspaceSetShowAlignmentCenter,
                 tarn::dv_workspaceSetShowAlignmentEdges, tarn::dv_workspaceSetShowAlignmentSize,
                 tarn::dv_workspaceSetShowAlignmentDistribute};
        tarn::dv_workspaceSetShowGridLine = [](void *, ZBool on) { viewCalls().push_back({"grid", on != 0}); };
        tarn::dv_workspaceSetSnapToGrid = [](void *, ZBool on) { viewCalls().push_back({"snap", on != 0}); };
        tarn::dv_workspaceSetShowAlignmentGuide = [](void *, ZBool on) { viewCalls().push_back({"guide", on != 0}); };
        tarn::dv_workspaceSetShowAlignmentCenter = [](void *, ZBool on) { viewCalls().push_back({"center", on != 0}); };
        tarn::dv_workspaceSetShowAlignmentEdges = [](void *, ZBool on) { viewCalls().push_back({"edges", on != 0}); };
        tarn::dv_workspaceSetShowAlignmentSize = [](void *, ZBool on) { viewCalls().push_back({"size", on != 0}); };
        tarn::dv_workspaceSetShowAlignmentDistribute = [](void *, ZBool on) {
            viewCalls().push_back({"distribute", on != 0});
        };
    }
    void TearDown() override
    {
        DashboardDesignerTest::TearDown();
        tarn::dv_workspaceSetShowGridLine = saved[0];
        tarn::dv_workspaceSetSnapToGrid = saved[1];
        tarn::dv_workspaceSetShowAlignmentGuide = saved[2];
        tarn::dv_workspaceSetShowAlignmentCenter = saved[3];
        tarn::dv_workspaceSetShowAlignmentEdges = saved[4];
        tarn::dv_workspaceSetShowAlignmentSize = saved[5];
        tarn::dv_workspaceSetShowAlignmentDistribute = saved[6];
    }
    static void store(const std::vector<std::pair<QString, quint32>> &values)
    {
        zplatform::SettingsKey key;
        ASSERT_TRUE(key.open(zplatform::SettingsRoot::CurrentUser, ChartsWorkspaceKey, true));
        for (const auto &[name, value] : values)
            ASSERT_TRUE(key.writeDWord(name, value));
    }

    std::vector<void (*)(void *, ZBool)> saved;
};

} // namespace

TEST_F(DashboardDesignerTest, OpensOnThePageTheDashboardShowsAndShowsTheChartListOnlyForOneEmptyPage)
{
    struct Case {
        const char *dashboard;
        bool chartListShown;
    };
    for (const Case c : {Case{"Board", false}, Case{"Empty board", true}}) {
        SCOPED_TRACE(c.dashboard);
        TChartsDashboardDesignForm *window = prepare(QString::fromLatin1(c.dashboard));
        EXPECT_EQ(window->StatusCaption(), QStringLiteral("Preparing - "));
        EXPECT_FALSE(window->ChartListPanel()->isEnabled()); // busy while opening
        ASSERT_TRUE(waitUntil([&] { return !window->IsOpening(); }));

        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.dashboard));
        EXPECT_EQ(window->Caption(), QString::fromLatin1(c.dashboard));
        EXPECT_TRUE(window->StatusCaption().isEmpty());
        EXPECT_TRUE(window->ChartListPanel()->isEnabled());
        ASSERT_NE(window->DVDashboardHandle(), nullptr);
        EXPECT_EQ(pageCount(window), 1);
        EXPECT_EQ(pageTiles(window), 1);
        EXPECT_EQ(window->CurrentPageIndex(), 0);
        EXPECT_EQ(window->PageStatusText(), QStringLiteral("Page 1 of 1"));
        EXPECT_EQ(window->ObjectListTitle(), QStringLiteral("Objects (Page 1)"));
        EXPECT_EQ(!window->ChartListPanel()->isHidden(), c.chartListShown);
        // Add Chart is down exactly while the list shows: one click on it
        // hides the list, the next shows it again.
        QToolButton *addChart = window->InfoStatusPanel()->ToggleAddChartButton();
        EXPECT_EQ(addChart->isChecked(), c.chartListShown);
        window->InfoStatusPanel()->ToggleAddChart();
        EXPECT_EQ(!window->ChartListPanel()->isHidden(), !c.chartListShown);
        window->InfoStatusPanel()->ToggleAddChart();
        EXPECT_EQ(!window->ChartListPanel()->isHidden(), c.chartListShown);
        EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    }
}

// The status bar's pane buttons and the View menu's pane commands are one
// switch: a click on a button hides its pane and lets the command go
// unchecked, the command shows the pane again and sets the button down.
TEST_F(DashboardDesignerTest, StatusBarPaneButtonsAndTheViewCommandsShowAndHideTheSamePane)
{
    TChartsDashboardDesignForm *window = prepare(QStringLiteral("Board"));
    ASSERT_TRUE(waitUntil([&] { return !window->IsOpening(); }));
    window->resize(1200, 800);
    window->show();
    struct Case {
        const char *pane;
        QToolButton *button;
        QAction *command;
        QWidget *panel;
        const char *hint;
    };
    for (const Case c : {Case{"pages", window->LeftPanelButton(), window->acShowLeftPanel(), window->LeftPanel(),
                              "Hide or show the Pages"},
                         Case{"properties", window->RightPanelButton(), window->acShowRightPanel(),
                              window->RightPanel(), "Hide or show the Properties"}}) {
        SCOPED_TRACE(c.pane);
        ASSERT_NE(c.button, nullptr);
        // The hint the pointer resting on the button brings up.
        QHelpEvent hover(QEvent::ToolTip, c.button->rect().center(), c.button->mapToGlobal(c.button->rect().center()));
        QApplication::sendEvent(c.button, &hover);
        EXPECT_EQ(QToolTip::text().toStdString(), c.hint);
        QToolTip::hideText();
        EXPECT_TRUE(c.button->isVisible());
        EXPECT_FALSE(c.button->icon().isNull());
        EXPECT_TRUE(c.button->isChecked());
        EXPECT_TRUE(window->ObtainViewActionClients().contains(c.command));

        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_FALSE(c.button->isChecked());
        EXPECT_FALSE(c.command->isChecked());
        EXPECT_TRUE(c.panel->isHidden());

        c.command->trigger();
        EXPECT_TRUE(c.command->isChecked());
        EXPECT_TRUE(c.button->isChecked());
        EXPECT_FALSE(c.panel->isHidden());

        c.command->trigger();
        EXPECT_FALSE(c.button->isChecked());
        EXPECT_TRUE(c.panel->isHidden());
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_TRUE(c.command->isChecked());
        EXPECT_FALSE(c.panel->isHidden());
    }
}

// F11 puts the designer in focus mode, where its own menu bar stands at its
// top with the five menus; leaving focus mode puts the bar away.
TEST_F(DashboardDesignerTest, FocusModeShowsTheWindowsOwnMenuBarAtItsTop)
{
    TChartsDashboardDesignForm *window = prepare(QStringLiteral("Board"));
    ASSERT_TRUE(waitUntil([&] { return !window->IsOpening(); }));
    window->resize(1200, 800);
    window->show();
    QMenuBar *bar = window->ActionMainMenuBar();
    auto *focusMode = window->findChild<QAction *>(QStringLiteral("acFocusMode"));
    ASSERT_TRUE(bar && focusMode);
    EXPECT_FALSE(bar->isVisible());

    QTest::keyClick(window, Qt::Key_F11);
    ASSERT_TRUE(waitUntil([&] { return window->IsFocusMode(); }));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->y(), 0);
    EXPECT_TRUE(focusMode->isChecked());
    QStringList menus;
    for (QAction *menu : bar->actions())
        menus << menu->text().remove(QLatin1Char('&'));
    EXPECT_EQ(menus, (QStringList{"File", "Edit", "View", "Window", "Help"}));

    QTest::keyClick(window, Qt::Key_F11);
    ASSERT_TRUE(waitUntil([&] { return !window->IsFocusMode(); }));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(focusMode->isChecked());
}

TEST_F(ViewSettingsTest, StoredViewSettingsReachTheWorkspaceContextAndAbsentOnesKeepTheDesignValues)
{
    struct Case {
        const char *name;
        bool keyExists;
        std::vector<std::pair<QString, quint32>> stored;
        std::vector<ViewCall> calls;
        bool grid, edges, guideKindsEnabled;
    };
    const std::vector<ViewCall> defaults = {
        {"guide", true}, {"center", true}, {"edges", false}, {"size", true}, {"distribute", true}};
    const Case cases[] = {
        // Opening writes the zoom-fit value, so the key is there by the time
        // the view settings are read.
        {"nothing stored: grid and snapping unsent, the guides with their defaults", false, {}, defaults, true,
         false, true},
        {"stored values",
         true,
         {{QStringLiteral("ShowGrid"), 0}, {QStringLiteral("SnapToGrid"), 1},
          {QStringLiteral("ShowAlignmentGuide"), 0}, {QStringLiteral("ShowAlignmentEdges"), 1}},
         {{"grid", false}, {"snap", true}, {"guide", false}, {"center", true}, {"edges", true}, {"size", true},
          {"distribute", true}},
         false,
         true,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        zplatform::SettingsStore::deleteKey(zplatform::SettingsRoot::CurrentUser, ChartsWorkspaceKey);
        if (c.keyExists)
            store(c.stored);
        viewCalls().clear();
        TChartsDashboardDesignForm *window = open(QStringLiteral("Board"));
        EXPECT_EQ(viewCalls(), c.calls);
        EXPECT_EQ(window->acShowGrid()->isChecked(), c.grid);
        EXPECT_EQ(window->acShowAlignmentGuideAtObjectEdges()->isChecked(), c.edges);
        EXPECT_EQ(window->acShowAlignmentGuideAtObjectCenter()->isEnabled(), c.guideKindsEnabled);
        EXPECT_EQ(window->acShowAlignmentGuideForRelativeSpacing()->isEnabled(), c.guideKindsEnabled);
    }
}

TEST_F(ViewSettingsTest, AWindowClosedWhileItOpensIsLeftAloneByTheCompletionStep)
{
    // With a stored key the completion step would hand the guides out.
    store({});
    QPointer<TChartsDashboardDesignForm> closed = prepare(QStringLiteral("Board"));
    closed->Free();
    ASSERT_TRUE(closed.isNull());
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    EXPECT_TRUE(viewCalls().empty());

    // A window opened afterwards on the same dashboard completes.
    TChartsDashboardDesignForm *window = open(QStringLiteral("Board"));
    EXPECT_EQ(window->PageStatusText(), QStringLiteral("Page 1 of 1"));
    EXPECT_FALSE(viewCalls().empty());
}

TEST_F(DashboardDesignerTest, ZoomFitIsSwitchedOnAndKeptUnlessStoredOff)
{
    struct Case {
        const char *name;
        std::optional<quint32> stored;
        bool fit;
    };
    for (const Case c : {Case{"absent", std::nullopt, true}, Case{"stored off", 0u, false}}) {
        SCOPED_TRACE(c.name);
        zplatform::SettingsStore::deleteKey(zplatform::SettingsRoot::CurrentUser, ChartsWorkspaceKey);
        if (c.stored) {
            zplatform::SettingsKey key;
            ASSERT_TRUE(key.open(zplatform::SettingsRoot::CurrentUser, ChartsWorkspaceKey, true));
            key.writeDWord(QStringLiteral("DashboardZoomFit"), *c.stored);
        }
        TChartsDashboardDesignForm *window = open(QStringLiteral("Board"));
        EXPECT_EQ(window->acZoomFit()->isChecked(), c.fit);
        if (c.fit)
            EXPECT_NE(tarn::dv_getIsFitPage(window->DVDashboardHandle()), 0);
        zplatform::SettingsKey key;
        ASSERT_TRUE(key.openReadOnly(zplatform::SettingsRoot::CurrentUser, ChartsWorkspaceKey));
        EXPECT_EQ(key.readDWord(QStringLiteral("DashboardZoomFit")).value_or(99), c.fit ? 1u : 0u);
    }
}

// In fit mode the page keeps fitting the canvas as the window grows and
// shrinks, without Fit being chosen again; the zoom caption follows.
TEST_F(DashboardDesignerTest, FitZoomFollowsTheWindowsSize)
{
    TChartsDashboardDesignForm *window = open(QStringLiteral("Board"));
    window->resize(900, 500);
    window->show();
    QApplication::processEvents();
    window->acZoomFit()->trigger();
    QApplication::processEvents();
    const double small = window->ObtainZoomPercent();
    window->resize(2000, 1200);
    QApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] { return window->ObtainZoomPercent() > small * 1.2; }))
        << small << " " << window->ObtainZoomPercent();
    EXPECT_TRUE(window->acZoomFit()->isChecked());
    EXPECT_NE(tarn::dv_getIsFitPage(window->DVDashboardHandle()), 0);
    EXPECT_EQ(window->ZoomButton()->text(),
              TChartsDashboardDesignForm::ZoomCaption(window->ObtainZoomPercent() / 100.0));
    const double large = window->ObtainZoomPercent();
    window->resize(900, 500);
    QApplication::processEvents();
    EXPECT_TRUE(waitUntil([&] { return window->ObtainZoomPercent() < large / 1.2; }));
    EXPECT_TRUE(window->acZoomFit()->isChecked());
}
