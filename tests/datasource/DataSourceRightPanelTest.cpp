// The designer's right pane over the sample workspace: the Used By tree
// (Monthly Sales is used by the chart Revenue by Month, which the dashboard
// Sales Overview uses), its popup and design events, the property panel,
// hiding and showing the pane, and its colours in both themes.
#include "DataSourceDesignerFixture.h"
#include "../common/PaneToggleFaces.h"
#include "../common/TreeClicks.h"

#include "ControlFrame.h"
#include "DarkTheme.h"
#include "DarkScrollingStyle.h"
#include "DataSourceDesignActions.h"
#include "DataSourceStatusBar.h"
#include "ImageLoadFunctions.h"
#include "InfoPageControlFrame.h"
#include "Localization.h"
#include "ResourcePictures.h"
#include "ThemeColors.h"
#include "WorkspaceInfoPane.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ThemeRestore.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace datasourcetest;
using designertest::waitUntil;

namespace {

QStringList topTexts(const QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QAction *menuAction(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class DataSourceRightPanelTest : public DataSourceDesignersTest {
protected:
    TChartsDataSourceDesignForm *openDesigner(const QString &name)
    {
        void *dataSource = dataSourceNamed(name);
        EXPECT_NE(dataSource, nullptr);
        auto *form = new TChartsDataSourceDesignForm();
        forms.append(form);
        form->resize(1200, 800);
        form->SetOwnerWorkspaceWindow(workspace);
        form->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        EXPECT_TRUE(waitUntil([&] { return !form->IsPreparing(); }));
        form->show();
        return form;
    }
    // Monthly Sales' designer once its users are listed, flattened or not.
    TChartsDataSourceDesignForm *openMonthlySales(bool flatten)
    {
        workspace->InfoPane()->SetIsFlattenTree(flatten);
        TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Monthly Sales"));
        EXPECT_TRUE(waitUntil([&] { return form->UsedByTree()->topLevelItemCount() > 0; }));
        return form;
    }
};

TEST_F(DataSourceRightPanelTest, UsedByListsEachUserOnceFlatAndEveryPathNested)
{
    TChartsDataSourceDesignForm *form = openMonthlySales(true);
    QTreeWidget *tree = form->UsedByTree();
    // Charts before dashboards, all at top level.
    EXPECT_EQ(topTexts(tree), (QStringList{"Revenue by Month", "Sales Overview"}));
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
    EXPECT_FALSE(tree->isHidden());

    // The popup's Flatten Object List nests the tree and the workspace
    // window's trees with it.
    form->DependencyTreeMenuPopup();
    QAction *flatten = menuAction(form->UsedByMenu(), Localization::rsFlattenObjectList);
    ASSERT_NE(flatten, nullptr);
    EXPECT_TRUE(flatten->isChecked());
    flatten->trigger();
    EXPECT_FALSE(workspace->InfoPane()->IsFlattenTree());
    ASSERT_EQ(topTexts(tree), (QStringList{"Revenue by Month"}));
    QTreeWidgetItem *chart = tree->topLevelItem(0);
    ASSERT_EQ(chart->childCount(), 1);
    EXPECT_EQ(chart->child(0)->text(0), QStringLiteral("Sales Overview"));
    EXPECT_EQ(chart->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // A leaf offers nothing to expand.
    EXPECT_EQ(chart->child(0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
}

TEST_F(DataSourceRightPanelTest, ADataSourceNothingUsesSaysSoInPlaceOfTheTree)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
    designertest::waitUntil([] { return false; }, 500); // the relation fetch comes and goes
    EXPECT_TRUE(form->UsedByTree()->isHidden());
    EXPECT_EQ(form->UsedByInfoPane()->Text(), QStringLiteral("No Used By available."));
    EXPECT_TRUE(form->UsedByInfoPane()->ForceHideHeader);
}

TEST_F(DataSourceRightPanelTest, ThePopupOffersTheDesignCommandOnlyOnTheUsedByPage)
{
    TChartsDataSourceDesignForm *form = openMonthlySales(false);
    QTreeWidget *tree = form->UsedByTree();
    QTreeWidgetItem *chart = tree->topLevelItem(0);
    QTreeWidgetItem *dashboard = chart->child(0);
    const QStringList always{Localization::rsExpandAll, Localization::rsCollapseAll, Localization::rsFlattenObjectList};

    // On the Properties page, with a node selected: only the three, and
    // Expand All does nothing there.
    tree->collapseAll();
    tree->setCurrentItem(chart);
    form->DependencyTreeMenuPopup();
    EXPECT_EQ(menuTexts(form->UsedByMenu()), always);
    menuAction(form->UsedByMenu(), Localization::rsExpandAll)->trigger();
    EXPECT_FALSE(chart->isExpanded());

    form->InfoPageControl()->setActivePage(form->UsedByInfoPane());
    struct Case {
        QTreeWidgetItem *item;
        const char *caption;
        const char *name;
    };
    void *chartOpened = nullptr;
    void *dashboardOpened = nullptr;
    form->FOnDesignChartEvent = [&](void *handle) { chartOpened = handle; };
    form->FOnDesignDashboardEvent = [&](void *handle) { dashboardOpened = handle; };
    for (const Case &c : {Case{chart, "Design Chart", "Revenue by Month"},
                          Case{dashboard, "Design Dashboard", "Sales Overview"}}) {
        chartOpened = dashboardOpened = nullptr;
        tree->setCurrentItem(c.item);
        form->DependencyTreeMenuPopup();
        EXPECT_EQ(menuTexts(form->UsedByMenu()), QStringList({c.caption, "-"}) + always) << c.name;
        menuAction(form->UsedByMenu(), QString::fromLatin1(c.caption))->trigger();
        void *opened = chartOpened ? chartOpened : dashboardOpened;
        ASSERT_NE(opened, nullptr) << c.name;
        EXPECT_EQ(ObtainObjectDisplayName(opened), QString::fromLatin1(c.name));
        EXPECT_EQ(chartOpened != nullptr, c.item == chart);
    }
    // A double click opens the same designer.
    dashboardOpened = nullptr;
    tree->setCurrentItem(dashboard);
    treeclicks::DoubleClickItem(dashboard);
    EXPECT_NE(dashboardOpened, nullptr);
    // Without a design event nothing happens.
    form->FOnDesignDashboardEvent = nullptr;
    treeclicks::DoubleClickItem(dashboard);

    menuAction(form->UsedByMenu(), Localization::rsExpandAll)->trigger();
    EXPECT_TRUE(chart->isExpanded());
}

TEST_F(DataSourceRightPanelTest, HidingAndShowingThePaneKeepsTheActivePage)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Monthly Sales"));
    TInfoPageControlFrame *pages = form->InfoPageControl();
    EXPECT_EQ(pages->ActivePage(), form->GeneralInfoPane());
    pages->setActivePage(form->UsedByInfoPane());
    QAction *show = form->Actions()->Action("acShowRightPanel");
    ASSERT_TRUE(show->isChecked());
    show->trigger();
    EXPECT_FALSE(pages->isVisible());
    show->trigger();
    EXPECT_TRUE(pages->isVisible());
    EXPECT_EQ(pages->ActivePage(), form->UsedByInfoPane());
    EXPECT_TRUE(form->UsedByInfoPane()->isVisible());
}

TEST_F(DataSourceRightPanelTest, ThePropertiesPageShowsTheDataSourcesNameAndRemarks)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Monthly Sales"));
    ASSERT_NE(form->ControlFrame(), nullptr);
    EXPECT_TRUE(form->ControlFrame()->isVisible());
    // The panel rebuilds its editors when the data source changes, so the
    // name editor is looked up afresh each time rather than held.
    const auto nameShowing = [&](const QString &text) -> QLineEdit * {
        for (QLineEdit *edit : form->ControlFrame()->findChildren<QLineEdit *>())
            if (edit->isVisible() && edit->text() == text)
                return edit;
        return nullptr;
    };
    ASSERT_NE(nameShowing(QStringLiteral("Monthly Sales")), nullptr);
    void *dataSource = form->DataSourceHandle();

    const auto type = [&](const char *text) {
        QLineEdit *name = nameShowing(QStringLiteral("Monthly Sales"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, text);
        QTest::keyClick(name, Qt::Key_Return);
        form->ControlFrame()->postPendingChanges();
    };
    // The name of another data source is refused: the panel shows the
    // kept name again.
    type("Order Lines");
    EXPECT_TRUE(waitUntil([&] { return nameShowing(QStringLiteral("Monthly Sales")) != nullptr; }));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource), QStringLiteral("Monthly Sales"));

    // A free name renames the data source, as one undoable step; the undo
    // brings the old name back into the panel.
    type("Monthly Revenue");
    EXPECT_TRUE(waitUntil([&] {
        return facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource) == QStringLiteral("Monthly Revenue");
    }));
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_TRUE(waitUntil([&] {
        return facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource) == QStringLiteral("Monthly Sales");
    }));
    EXPECT_TRUE(waitUntil([&] { return nameShowing(QStringLiteral("Monthly Sales")) != nullptr; }));
    // The Snippet and Parameter pages wait for a query editor.
    EXPECT_TRUE(form->SnippetPane()->TabImage->isHidden());
    EXPECT_TRUE(form->ParameterPane()->TabImage->isHidden());
}

TEST_F(DataSourceRightPanelTest, ThePaneTakesTheThemesColours)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Monthly Sales"));
    auto *header = form->findChild<QWidget *>(QStringLiteral("FDataSourceHeaderInfoPane"));
    auto *properties = form->findChild<QWidget *>(QStringLiteral("plChartProperties"));
    auto *pane = form->findChild<QWidget *>(QStringLiteral("plRight"));
    ASSERT_TRUE(header && properties && pane);
    const bool wasDark = AppDarkMode();
    const struct {
        bool dark;
        TColor content;
    } themes[] = {{true, QColorToColor(QColor(40, 40, 40))}, {false, ColorToRGB(clWindow)}};
    for (const auto &t : themes) {
        SCOPED_TRACE(t.dark ? "dark" : "light");
        SetAppDarkMode(t.dark);
        static_cast<TBaseForm *>(form)->ApplyTheme();
        EXPECT_EQ(ControlColor(pane), t.content);
        EXPECT_EQ(ControlColor(header), t.content);
        if (t.dark)
            EXPECT_EQ(ControlColor(properties), t.content);
        // The Used By page's empty-state text stays grey, 10 points.
        EXPECT_EQ(form->UsedByInfoPane()->MessageLabel()->palette().color(QPalette::WindowText),
                  QColor(172, 172, 172));
        EXPECT_EQ(form->UsedByInfoPane()->MessageLabel()->font().pointSize(), 10);
    }
    SetAppDarkMode(wasDark);
}

// In the dark theme the status bar's right-panel toggle shows its dark
// picture on the strip's dark grey; down at start it shows the theme's
// pressed grey, not the accent face of a latched button, and put up with a
// click it lies on the strip's grey, so up and down are told apart.
TEST_F(DataSourceRightPanelTest, TheRightPanelToggleTakesTheDarkThemeAndShowsDownAndUpApart)
{
    const TThemeRestore back;
    TDarkScrollingStyle::Install();
    ZelmoraOptions.ZelmoraTheme = themeDark;
    SetAppDarkMode(true);
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Monthly Sales"));
    static_cast<TBaseForm *>(form)->ApplyTheme();
    QApplication::processEvents();
    auto *strip = form->findChild<QWidget *>(QStringLiteral("plLayout"));
    ASSERT_NE(strip, nullptr);
    QToolButton *toggle = form->StatusBarPanels()->RightPanelButton();
    const QImage dark =
        LoadScaledResourcePixmap(QStringLiteral("GLYPH_RIGHTPANEL_DARK"), ControlScaleFactor(toggle)).toImage();
    ASSERT_FALSE(dark.isNull());
    EXPECT_EQ(toggle->icon().pixmap(dark.size()).toImage().convertToFormat(dark.format()), dark);
    ASSERT_TRUE(toggle->isChecked());
    const panetoggletest::Faces down = panetoggletest::FacesOf(strip, toggle);
    EXPECT_EQ(down.accent, 0);
    EXPECT_GT(down.pressed, down.all / 3);

    QTest::mouseClick(toggle, Qt::LeftButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(toggle, &leave);
    QApplication::processEvents();
    ASSERT_FALSE(toggle->isChecked());
    const panetoggletest::Faces up = panetoggletest::FacesOf(strip, toggle);
    EXPECT_EQ(up.accent, 0);
    EXPECT_EQ(up.pressed, 0);
    EXPECT_GT(up.strip, up.all / 3);
}
