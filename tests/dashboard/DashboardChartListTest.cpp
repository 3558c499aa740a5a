// The chart list of the dashboard designer against the core library: the
// kind, chart-type and data-source filters, the three sorts, data sources
// that share a name, the kept sort, and charts put on the page.
#include "DashboardDesignerFixture.h"

#include "ChartsInfoStatus.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "ZelmoraOptions.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <array>

using namespace dashboardtest;
using namespace libkorInterface;

namespace {

class ChartListTest : public DashboardDesignerTest {
protected:
    void SetUp() override
    {
        DashboardDesignerTest::SetUp();
        ZelmoraOptions.DashboardChartListSortType = TDashboardChartListSortType::SortByModifiedDate;
    }

    QStringList names() const
    {
        QStringList listed;
        for (const STChartListResult &entry : window->DashboardChartList())
            listed << entry.chartName;
        return listed;
    }
    // The item of a menu at a position, after the menu was filled.
    static QAction *item(QMenu *menu, int position)
    {
        const QList<QAction *> items = menu->actions();
        return position < items.size() ? items[position] : nullptr;
    }
    static QAction *itemTagged(QMenu *menu, int tag)
    {
        for (QAction *a : menu->actions())
            if (a->data().toInt() == tag)
                return a;
        return nullptr;
    }
    void chooseKind(int kind)
    {
        window->FillChartKindMenu();
        window->ChartKindMenuItemClick(itemTagged(window->PopupMenuChartKind(), kind));
    }
    void chooseType(int type)
    {
        window->FillChartTypeMenu();
        window->ChartTypeMenuItemClick(itemTagged(window->PopupMenuChartType(), type));
    }
    void chooseSort(int sort)
    {
        window->FillSortTypeMenu();
        window->SortTypeMenuItemClick(itemTagged(window->PopupMenuSortType(), sort));
    }
    void chooseDataSource(int position)
    {
        window->FillDataSourceMenu();
        window->DataSourceMenuItemClick(item(window->PopupMenuDataSource(), position));
    }

    // The strip shown as the user shows it, with the Add Chart toggle.
    void openStrip()
    {
        window = open(QStringLiteral("Board"));
        QToolButton *addChart = window->InfoStatusPanel()->ToggleAddChartButton();
        if (!addChart->isChecked())
            QTest::mouseClick(addChart, Qt::LeftButton);
        ASSERT_FALSE(window->ChartListPanel()->isHidden());
    }
    template <class W = QWidget> W *part(const char *name) const { return window->findChild<W *>(QLatin1String(name)); }
    // A click on a filter item's part, then on the menu item with that tag.
    void chooseByMouse(const char *clicked, QMenu *menu, const QVariant &tag)
    {
        // A part by its name, or a label of the bar by the caption it shows.
        QWidget *widget = part(clicked);
        for (QLabel *label : window->ChartListFilterPanel()->findChildren<QLabel *>())
            if (!widget && label->text() == QLatin1String(clicked))
                widget = label;
        ASSERT_NE(widget, nullptr) << clicked;
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); })) << clicked;
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions())
            if (a->data() == tag)
                chosen = a;
        ASSERT_NE(chosen, nullptr) << tag.toString().toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        ASSERT_TRUE(waitUntil([&] { return !menu->isVisible(); }));
    }
    // The names of the tiles shown, in the strip's order.
    QStringList shownNames() const
    {
        QStringList shown;
        const auto &items = window->ChartListFrame()->CollectionItems();
        for (int i = 0; !items.isEmpty() && i < items.first().size(); ++i)
            if (!items.first()[i]->isHidden() && i < window->DashboardChartList().size())
                shown << window->DashboardChartList()[i].chartName;
        return shown;
    }
    // Pixels of a picture drawn in the blue of a filter that narrows the list.
    static int bluePixels(const QLabel *label)
    {
        const QImage image = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                blue += c.alpha() > 100 && c.blue() > c.red() + 80 ? 1 : 0;
            }
        return blue;
    }

    TChartsDashboardDesignForm *window = nullptr;
};

} // namespace

// Every filter item ends in a down arrow, drawn blue while its filter narrows
// the list; the sort's arrow stays plain. A click on the arrow opens the menu.
TEST_F(ChartListTest, FilterItemsShowDownArrowsInTheLookOfTheirChoice)
{
    openStrip();
    const char *const arrows[] = {"imgChartKindArrow", "imgDataSourceArrow", "imgChartTypeArrow", "imgSortTypeArrow"};
    struct Case {
        const char *name;
        const char *clicked;
        QMenu *menu;
        QVariant tag;
        std::array<bool, 4> blue;
    };
    void *orders = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
    const Case cases[] = {
        {"as opened", nullptr, nullptr, {}, {false, false, false, false}},
        {"used charts", "imgChartKindArrow", window->PopupMenuChartKind(), 1, {true, false, false, false}},
        {"pie charts", "imgChartTypeArrow", window->PopupMenuChartType(), 11, {true, false, true, false}},
        {"a data source", "imgDataSourceArrow", window->PopupMenuDataSource(),
         QVariant::fromValue(quintptr(orders)), {true, true, true, false}},
        {"by name", "imgSortTypeArrow", window->PopupMenuSortType(), 1, {true, true, true, false}},
        {"all charts again", "laChartKind", window->PopupMenuChartKind(), 0, {false, true, true, false}},
        {"all chart types again", "laChartType", window->PopupMenuChartType(), -2, {false, true, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.clicked)
            ASSERT_NO_FATAL_FAILURE(chooseByMouse(c.clicked, c.menu, c.tag));
        for (int i = 0; i < 4; ++i) {
            const auto *arrow = part<QLabel>(arrows[i]);
            ASSERT_NE(arrow, nullptr) << arrows[i];
            EXPECT_TRUE(arrow->isVisibleTo(window->ChartListFilterPanel())) << arrows[i];
            ASSERT_FALSE(arrow->pixmap().isNull()) << arrows[i];
            EXPECT_EQ(bluePixels(arrow) > 0, c.blue[std::size_t(i)]) << arrows[i];
        }
    }
}

// A chosen chart type shows its picture before its name, the same picture
// the menu shows beside it; "All Chart Types" shows none.
TEST_F(ChartListTest, AChosenChartTypeShowsItsPictureBeforeItsName)
{
    openStrip();
    TVirtualImageList *images = ObtainImageList(il16x16, window);
    ASSERT_NE(images, nullptr);
    struct Case {
        int type;
        int image; // -1: no picture
    };
    for (const Case c : {Case{11, 88}, Case{-2, -1}}) {
        SCOPED_TRACE(c.type);
        ASSERT_NO_FATAL_FAILURE(chooseByMouse("laChartType", window->PopupMenuChartType(), c.type));
        auto *panel = part("plChartTypeImage");
        auto *picture = part<QLabel>("imgChartType");
        auto *caption = part<QLabel>("laChartType");
        ASSERT_TRUE(panel && picture && caption);
        EXPECT_EQ(panel->isVisibleTo(window->ChartListFilterPanel()), c.image >= 0);
        if (c.image < 0)
            continue;
        EXPECT_LE(panel->geometry().right(), caption->geometry().left());
        const QImage shown = picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage wanted = images->GetPixmap(c.image).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown, wanted);
    }
}

// A search typed in the box still narrows the tiles after the list is
// fetched again for another filter or sort.
TEST_F(ChartListTest, TheSearchAppliesToTheListFetchedAgain)
{
    openStrip();
    QTest::mouseClick(window->SearchButton(), Qt::LeftButton);
    QTest::keyClicks(window->SearchBox(), QStringLiteral("le"));
    // Modified from the newest: Levels, Sales, Margin, Costs.
    ASSERT_TRUE(waitUntil([&] { return shownNames() == QStringList({"Levels", "Sales"}); }))
        << shownNames().join(QLatin1Char(',')).toStdString();
    struct Case {
        const char *name;
        const char *clicked;
        QMenu *menu;
        int tag;
        QStringList shown;
    };
    const Case cases[] = {
        {"unused charts", "All Charts", window->PopupMenuChartKind(), 2, {"Levels"}},
        {"all charts", "Unused Charts", window->PopupMenuChartKind(), 0, {"Levels", "Sales"}},
        {"by name", "Sort by Modified Date", window->PopupMenuSortType(), 1, {"Levels", "Sales"}},
        {"pie charts", "All Chart Types", window->PopupMenuChartType(), 11, {"Sales"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(chooseByMouse(c.clicked, c.menu, c.tag));
        // At once, without waiting for the search's pause.
        EXPECT_EQ(shownNames().join(QLatin1Char(',')), c.shown.join(QLatin1Char(',')));
        EXPECT_EQ(window->SearchBox()->text(), QStringLiteral("le"));
    }
}

TEST_F(ChartListTest, FiltersAndSortsNarrowAndOrderTheCharts)
{
    struct Case {
        const char *name;
        int kind, type, sort;
        QStringList charts;
        const char *kindCaption, *typeCaption, *sortCaption;
    };
    // Board shows Sales only. Chart types: Sales 11, Costs 4, Margin 0,
    // Levels 4; modified Levels, Sales, Margin, Costs from the newest.
    const Case cases[] = {
        {"as the option says", -1, -1, -1, {"Levels", "Sales", "Margin", "Costs"}, "All Charts", "All Chart Types",
         "Sort by Modified Date"},
        {"by name", -1, -1, 1, {"Costs", "Levels", "Margin", "Sales"}, "All Charts", "All Chart Types", "Sort by Name"},
        {"by chart type", -1, -1, 2, {"Margin", "Costs", "Levels", "Sales"}, "All Charts", "All Chart Types",
         "Sort by Chart Type"},
        {"used", 1, -1, 1, {"Sales"}, "Used Charts", "All Chart Types", "Sort by Name"},
        {"unused", 2, -1, 1, {"Costs", "Levels", "Margin"}, "Unused Charts", "All Chart Types", "Sort by Name"},
        // The chart-type menu offers the types the dashboard shows.
        {"pie charts", -1, 11, 1, {"Sales"}, "All Charts", "Pie Chart", "Sort by Name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window = open(QStringLiteral("Board"));
        if (c.sort >= 0)
            chooseSort(c.sort);
        if (c.kind >= 0)
            chooseKind(c.kind);
        if (c.type >= 0)
            chooseType(c.type);
        EXPECT_EQ(names(), c.charts);
        EXPECT_EQ(window->ChartKindCaption(), QString::fromLatin1(c.kindCaption));
        EXPECT_EQ(window->ChartTypeCaption(), QString::fromLatin1(c.typeCaption));
        EXPECT_EQ(window->SortTypeCaption(), QString::fromLatin1(c.sortCaption));
        const auto &tiles = window->ChartListFrame()->CollectionItems();
        ASSERT_FALSE(tiles.isEmpty());
        EXPECT_EQ(tiles.first().size(), c.charts.size());
        window->Free();
    }
}

// The chart-type menu shows each type's picture before its name; "All
// Chart Types" has none.
TEST_F(ChartListTest, EachChartTypeOfTheMenuShowsItsPicture)
{
    window = open(QStringLiteral("Board"));
    window->FillChartTypeMenu();
    const QList<QAction *> entries = window->PopupMenuChartType()->actions();
    ASSERT_GE(entries.size(), 2);
    EXPECT_TRUE(entries.first()->icon().isNull());
    for (QAction *entry : entries.mid(1))
        EXPECT_FALSE(entry->icon().isNull()) << entry->text().toStdString();
}

TEST_F(ChartListTest, DataSourcesOfTheSameNameAreToldApartByTheirHandles)
{
    window = open(QStringLiteral("Board"));
    chooseSort(1);
    window->FillDataSourceMenu();
    QStringList captions;
    for (QAction *a : window->PopupMenuDataSource()->actions())
        captions << a->text();
    ASSERT_EQ(captions, (QStringList{"All Data Sources", "Orders", "Orders", "Stock"}));

    struct Case {
        int position;
        QStringList charts;
        const char *caption;
    };
    const Case cases[] = {
        {2, {"Margin"}, "Orders"},
        {1, {"Costs", "Sales"}, "Orders"},
        {3, {"Levels"}, "Stock"},
        {0, {"Costs", "Levels", "Margin", "Sales"}, "All Data Sources"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        chooseDataSource(c.position);
        EXPECT_EQ(names(), c.charts);
        EXPECT_EQ(window->DataSourceCaption(), QString::fromLatin1(c.caption));
        // The menu checks the data source chosen, not its namesake.
        window->FillDataSourceMenu();
        const QList<QAction *> items = window->PopupMenuDataSource()->actions();
        for (int i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->isChecked(), i == c.position) << i;
    }
    // "All Data Sources" keeps the name chosen last.
    EXPECT_EQ(window->ChartListFilterDataSourceHandle(), nullptr);
    EXPECT_EQ(window->ChartListFilterDataSourceName(), QStringLiteral("Stock"));
}

TEST_F(ChartListTest, AChosenSortIsKeptEvenWhenTheKeyWasMissing)
{
    zplatform::SettingsStore::deleteKey(zplatform::SettingsRoot::CurrentUser, ApplicationKey);
    window = open(QStringLiteral("Board"));
    chooseSort(2);
    EXPECT_EQ(ZelmoraOptions.DashboardChartListSortType, TDashboardChartListSortType::SortByChartType);
    zplatform::SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(zplatform::SettingsRoot::CurrentUser, ApplicationKey));
    EXPECT_EQ(key.readString(QStringLiteral("DashboardChartListSortType")).value_or(QString()),
              QStringLiteral("SortByChartType"));

    // A later window starts with the kept sort.
    window = open(QStringLiteral("Board"));
    EXPECT_EQ(window->ChartListSortType(), ChartsDashboardSortTypeByChartType);
    EXPECT_EQ(names(), (QStringList{"Margin", "Costs", "Levels", "Sales"}));
}

TEST_F(ChartListTest, NoMatchTellsTheUserSoAndKeepsTheFilterBar)
{
    window = open(QStringLiteral("Board"));
    chooseType(11); // Sales, the one pie chart, is used
    chooseKind(2);
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(window->ChartListObtainNoItemMsg(), QStringLiteral("No matches were found"));
    EXPECT_FALSE(window->ChartListFilterPanel()->isHidden());
}

TEST_F(ChartListTest, AddingPutsTheSelectedChartsOnThePageShown)
{
    window = open(QStringLiteral("Empty board"));
    ASSERT_FALSE(window->ChartListPanel()->isHidden());
    void *page = tarn::dv_obtainPageDiagramAtIndex(window->DVDashboardHandle(), 0);
    int changes = 0;
    window->FOnControlChange = [&](QObject *) { ++changes; };
    chooseSort(1); // Costs, Levels, Margin, Sales

    // Nothing selected: nothing placed, the change still raised.
    window->ChartListFrame()->ClearSelection();
    window->acAddChartToDashboardExecute();
    EXPECT_EQ(tarn::dv_getNumberOfDashboardObjectForDiagram(window->DVDashboardHandle(), page), 0);
    EXPECT_EQ(changes, 1);

    window->ChartListFrame()->SetSelections({{0, 0}, {0, 2}});
    window->acAddChartToDashboardExecute();
    EXPECT_EQ(tarn::dv_getNumberOfDashboardObjectForDiagram(window->DVDashboardHandle(), page), 2);
    EXPECT_EQ(changes, 2);
    // The placed charts count as used.
    chooseKind(1);
    EXPECT_TRUE(waitUntil([&] {
        window->RefreshChartList(false);
        return names() == QStringList({"Costs", "Margin"});
    }))
        << names().join(QLatin1Char(',')).toStdString();
}
