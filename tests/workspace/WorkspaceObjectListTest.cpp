// The workspace window's object list over a made-up workspace: filters,
// status texts, search, sorting, header clicks, column widths and the
// selection accessors.
#include "WorkspaceObjectList.h"
#include "WorkspaceObjectSource.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QAction>
#include <QItemSelectionModel>
#include <QListView>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QToolButton>
#include <QTreeView>

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <map>

namespace {

// Handles are plain numbers dressed up as pointers. The fake source casts them back to look up its
// map and does not dereference them, so a number such as 1 is enough.
void *objectListHandle(quintptr n) { return reinterpret_cast<void *>(n); }

// A workspace whose objects are given by kind, name and chart type text.
class FakeSource : public TWorkspaceObjectSource {
public:
    // The last two fields have defaults, so add() can build an entry from three values. A test
    // that needs an invalid object or a chart type code writes it into entries afterwards, before
    // the frame fetches the object.
    struct Entry {
        TChartsObjectKind kind;
        QString name;
        QString chartType;
        bool valid = true;
        qint32 chartTypeCode = 0;
    };
    // The map is ordered by number, so of() lists objects of one kind in the order they were
    // added. Numbering starts at 1 because 0 would give a null handle, which the selection tests
    // read as "no object".
    std::map<quintptr, Entry> entries;
    quintptr next = 1;

    // Changes the fake workspace alone and tells the frame nothing. A test has to refresh, click a
    // filter or switch the view before the new object is listed.
    void *add(TChartsObjectKind kind, const QString &name, const QString &chartType = QString())
    {
        entries[next] = Entry{kind, name, chartType};
        return objectListHandle(next++);
    }
    QList<void *> of(TChartsObjectKind kind)
    {
        QList<void *> list;
        for (const auto &[h, e] : entries)
            if (e.kind == kind)
                list << objectListHandle(h);
        return list;
    }
    QList<void *> DataSources() override { return of(TChartsObjectKind::DataSource); }
    QList<void *> Charts() override { return of(TChartsObjectKind::Chart); }
    QList<void *> Dashboards() override { return of(TChartsObjectKind::Dashboard); }
    QList<void *> Parameters() override { return of(TChartsObjectKind::Parameter); }
    QList<void *> UnknownObjects() override { return of(TChartsObjectKind::Unknown); }
    // The caller must have set Handle already, as it is the key of the lookup. A handle that add()
    // did not make throws std::out_of_range from at(), so a request for a made-up object cannot
    // pass unnoticed.
    void Fetch(TChartsListObject &object) override
    {
        const Entry &e = entries.at(reinterpret_cast<quintptr>(object.Handle));
        object.Name = e.name;
        object.ChartTypeDisplayName = e.chartType;
        object.ChartType = e.chartTypeCode;
    }
    // The same text for every object, so refresh times cannot tell two rows apart in these tests.
    QString DataRefreshTime(const TChartsListObject &) override { return QStringLiteral("--"); }
    bool IsValid(void *h) override { return entries.at(reinterpret_cast<quintptr>(h)).valid; }
    QString SnapshotPath(void *) override { return QString(); }
};

// Keeps the frame's current order, so one comparison checks both which objects are listed and how
// they are sorted.
QStringList names(const TWorkspaceObjectListFrame &frame)
{
    QStringList list;
    for (const auto &object : frame.Objects())
        list << object->Name;
    return list;
}

// The source is declared before the frame and so is destroyed after it: the frame holds a pointer
// to the source and must not outlive it.
class ObjectListTest : public ::testing::Test {
protected:
    // The frame has to be shown, because a child widget reports itself visible only when its
    // window is, and the focus and tile tests need a real layout. The source is still empty at
    // this point.
    void SetUp() override
    {
        frame.SetSource(&source);
        frame.resize(800, 600);
        frame.show();
    }
    // Goes through the button itself, so the checked state toggles and the clicked signal fires as
    // they would for a user.
    void click(TFilterButton button)
    {
        frame.FilterButton(button)->click();
    }

    FakeSource source;
    TWorkspaceObjectListFrame frame;
};

TEST_F(ObjectListTest, StatusTextCountsTheListedKindsPerFilter)
{
    source.add(TChartsObjectKind::DataSource, QStringLiteral("Sales"));
    source.add(TChartsObjectKind::Dashboard, QStringLiteral("Board A"));
    source.add(TChartsObjectKind::Dashboard, QStringLiteral("Board B"));
    source.add(TChartsObjectKind::Unknown, QStringLiteral("Future"));

    frame.RefreshObjectList();
    // Under All, kinds without objects are left out: there are no charts or parameters here and
    // the text does not mention them. The leading space belongs to the text.
    EXPECT_EQ(frame.StatusText(), QStringLiteral(" 1 data source, 2 dashboards, 1 unknown item"));

    struct Case {
        QList<TFilterButton> clicks;
        const char *text;
    };
    // With kind buttons down, each chosen kind is named even at zero, and "1 data source" against
    // "0 parameters" checks singular and plural. Two clicks add up instead of replacing each
    // other.
    const Case cases[] = {
        {{TFilterButton::Chart}, " 0 charts"},
        {{TFilterButton::Dashboard}, " 2 dashboards"},
        {{TFilterButton::DataSource, TFilterButton::Parameter}, " 1 data source, 0 parameters"},
        {{TFilterButton::Chart, TFilterButton::Dashboard}, " 0 charts, 2 dashboards"},
    };
    for (const Case &c : cases) {
        // Each case starts from All, whatever the one before left pressed. The second click is
        // needed only if the first did not leave All on.
        click(TFilterButton::All);
        if (!frame.Filter().All)
            click(TFilterButton::All);
        for (TFilterButton button : c.clicks)
            click(button);
        EXPECT_EQ(frame.StatusText(), QString::fromLatin1(c.text));
    }

    // Back under All the unknown object is listed again, so selecting everything gives four items.
    // A selection replaces the counts per kind in the text.
    click(TFilterButton::All);
    frame.ListView()->selectAll();
    EXPECT_EQ(frame.StatusText(), QStringLiteral(" 4 items selected"));
    // Selecting by handle drops the earlier selection, so the count falls from four to one instead
    // of staying at four. Handle 1 is "Sales", the first object added.
    frame.SelectObjectByHandle(objectListHandle(1));
    EXPECT_EQ(frame.StatusText(), QStringLiteral(" 1 item selected"));
}

TEST_F(ObjectListTest, FilterButtonsFollowTheirRules)
{
    source.add(TChartsObjectKind::Chart, QStringLiteral("C"));
    source.add(TChartsObjectKind::Unknown, QStringLiteral("U"));
    frame.RefreshObjectList();
    ASSERT_EQ(frame.Objects().size(), 2u);

    // All clicked while down changes nothing, not even the list.
    frame.ClearObjectList();
    // The list was emptied by hand and the source still holds two objects, so any refresh would
    // bring them back. An empty list after the click proves that none ran.
    click(TFilterButton::All);
    EXPECT_TRUE(frame.Filter().All);
    EXPECT_TRUE(frame.FilterButton(TFilterButton::All)->isChecked());
    EXPECT_TRUE(frame.Objects().empty());

    // Unknown objects are only listed under All.
    click(TFilterButton::Chart);
    // The list was still empty before this click, so finding "C" in it shows that a filter change
    // does refresh. With a single kind shown the category column has nothing to tell apart and
    // goes away, while the chart type stays.
    EXPECT_FALSE(frame.Filter().All);
    EXPECT_EQ(names(frame), QStringList{QStringLiteral("C")});
    EXPECT_FALSE(frame.ShownColumns().contains(lcCategory));
    EXPECT_TRUE(frame.ShownColumns().contains(lcChartType));

    // Releasing the last kind button goes back to All, columns included.
    click(TFilterButton::Chart);
    EXPECT_TRUE(frame.Filter().All);
    EXPECT_TRUE(frame.FilterButton(TFilterButton::All)->isChecked());
    EXPECT_EQ(frame.Objects().size(), 2u);
    EXPECT_EQ(frame.ShownColumns().size(), 13);
}

TEST_F(ObjectListTest, SearchComparesOnlyAsciiLettersWithoutCase)
{
    source.add(TChartsObjectKind::Chart, QStringLiteral("REVENUE"));
    source.add(TChartsObjectKind::Chart, QStringLiteral("Ärger"));
    source.add(TChartsObjectKind::Chart, QStringLiteral("costs"));

    struct Case {
        const char *search;
        QStringList expected;
    };
    // The text may match anywhere in the name, as "OST" does in "costs". In "ÄR" the Ä has to
    // match exactly and only the R is compared without case, so "Ärger" is found; "är" fails
    // because ä and Ä count as different characters.
    const Case cases[] = {
        {"reven", {QStringLiteral("REVENUE")}},
        {"ÄR", {QStringLiteral("Ärger")}},
        {"är", {}},
        {"OST", {QStringLiteral("costs")}},
    };
    for (const Case &c : cases) {
        // The search text is decoded as UTF-8 because two of the cases hold letters outside ASCII,
        // which fromLatin1 would turn into other characters.
        frame.SetSearchText(QString::fromUtf8(c.search));
        frame.RefreshObjectList();
        EXPECT_EQ(names(frame), c.expected) << c.search;
    }
}

TEST_F(ObjectListTest, SearchButtonOpensABoxThatEscapeClearsThenCloses)
{
    source.add(TChartsObjectKind::Chart, QStringLiteral("Revenue"));
    source.add(TChartsObjectKind::Chart, QStringLiteral("Costs"));
    frame.RefreshObjectList();
    // Keyboard focus exists only in the active window, so the hasFocus checks below would fail if
    // the test did not wait for activation.
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QLineEdit *box = frame.SearchBox();
    QToolButton *button = frame.SearchButton();
    ASSERT_TRUE(button->isVisible());
    EXPECT_FALSE(box->isVisible());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(box->hasFocus());
    // One button beside the text serves two purposes: its tip says "Close" while the box is empty
    // and "Clear" once there is text, matching what Escape does in each state.
    EXPECT_EQ(frame.SearchBoxButton()->toolTip(), QStringLiteral("Close"));

    QTest::keyClicks(box, QStringLiteral("rev"));
    EXPECT_EQ(frame.SearchBoxButton()->toolTip(), QStringLiteral("Clear"));
    // Typing may filter with a delay, so this keeps the event loop running until the names match
    // or the time runs out. After Escape the names are compared without waiting, which is what
    // proves the refresh there is immediate.
    QTRY_COMPARE(names(frame), QStringList{QStringLiteral("Revenue")});

    // The first Escape clears and refreshes at once; the second closes.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(names(frame).size(), 2);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(frame.SearchBoxButton()->toolTip(), QStringLiteral("Close"));
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(frame.ListView()->hasFocus());
}

TEST_F(ObjectListTest, ArrowInTheSearchBoxPicksAnEndOnlyWithoutSelection)
{
    void *first = source.add(TChartsObjectKind::Chart, QStringLiteral("A"));
    source.add(TChartsObjectKind::Chart, QStringLiteral("B"));
    void *last = source.add(TChartsObjectKind::Chart, QStringLiteral("C"));
    frame.RefreshObjectList();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    struct Case {
        Qt::Key key;
        void *preselected;
        void *expected;
    };
    // With nothing selected, Down picks the first object and Up the last. In the third case the
    // last object is already selected and Down leaves it so, moving just the focus; picking an end
    // there would give the first object instead.
    const Case cases[] = {{Qt::Key_Down, nullptr, first}, {Qt::Key_Up, nullptr, last}, {Qt::Key_Down, last, last}};
    for (const Case &c : cases) {
        // The previous round left an object selected. Without clearing it, the Up case would find
        // a selection and keep the first object.
        frame.ListView()->clearSelection();
        if (c.preselected)
            frame.SelectObjectByHandle(c.preselected);
        QTest::mouseClick(frame.SearchButton(), Qt::LeftButton);
        ASSERT_TRUE(frame.SearchBox()->hasFocus());
        QTest::keyClick(frame.SearchBox(), c.key);
        EXPECT_EQ(frame.GetSelectedObjectHandle(), c.expected);
        EXPECT_TRUE(frame.ListView()->hasFocus());
    }
}

TEST(ObjectListSortTest, ComparerOrdersByRankColumnAndNaturalName)
{
    TChartsLvMainColumnItems columns;
    AddWorkspaceColumnCatalogue(columns);
    // A hidden column is not sorted by, so every column is switched on to let the chart type cases
    // really compare chart types.
    for (int i = 0; i < columns.Count(); ++i)
        columns.GetLvMainColumnItem(i)->Show = true;

    auto make = [](TChartsObjectKind kind, const char *name, const char *chartType = "") {
        auto object = std::make_unique<TChartsListObject>();
        object->Kind = kind;
        object->Name = QString::fromLatin1(name);
        object->ChartTypeDisplayName = QString::fromLatin1(chartType);
        return object;
    };
    struct Case {
        TChartsListViewColumn column;
        TSortOrder order;
        QStringList expected;
    };
    // Without a column the order is unknown, data source, chart, dashboard, and names decide
    // within a kind. Numbers compare by value, so "Chart 2" precedes "Chart 10", and letter case
    // is ignored, so "board" precedes "Chart 2". Under ascending chart type, the three objects
    // with an empty type come first, sorted by name.
    const Case cases[] = {
        {lcNone, sortOrderNone, {"u", "ds", "Chart 2", "Chart 10", "pie b", "board"}},
        {lcName, sortOrderAscending, {"board", "Chart 2", "Chart 10", "ds", "pie b", "u"}},
        {lcName, sortOrderDescending, {"u", "pie b", "ds", "Chart 10", "Chart 2", "board"}},
        // Equal chart types fall back to the names, and descending negates
        // that too.
        {lcChartType, sortOrderAscending, {"board", "ds", "u", "Chart 2", "Chart 10", "pie b"}},
        {lcChartType, sortOrderDescending, {"pie b", "Chart 10", "Chart 2", "u", "ds", "board"}},
    };
    for (const Case &c : cases) {
        // Each case builds its objects anew in the same mixed order. Sorting works in place, so
        // reusing one vector would let an earlier result hide a comparer that leaves its input
        // unchanged.
        std::vector<std::unique_ptr<TChartsListObject>> objects;
        objects.push_back(make(TChartsObjectKind::Dashboard, "board"));
        objects.push_back(make(TChartsObjectKind::Chart, "Chart 10", "Bar"));
        objects.push_back(make(TChartsObjectKind::Chart, "pie b", "Pie"));
        objects.push_back(make(TChartsObjectKind::Unknown, "u"));
        objects.push_back(make(TChartsObjectKind::Chart, "Chart 2", "Bar"));
        objects.push_back(make(TChartsObjectKind::DataSource, "ds"));
        SortListObjects(objects, c.column, c.order, columns);
        QStringList got;
        for (const auto &o : objects)
            got << o->Name;
        EXPECT_EQ(got, c.expected) << int(c.column) << " " << int(c.order);
    }
}

TEST_F(ObjectListTest, SortingByAHiddenColumnFallsBackToKindAndName)
{
    source.add(TChartsObjectKind::Chart, QStringLiteral("b"));
    source.add(TChartsObjectKind::Chart, QStringLiteral("a"));
    click(TFilterButton::Chart);
    frame.SetColumnSort(lcDataRefreshTime, sortOrderDescending);
    frame.ViewSort();
    // Descending was asked for and "b" was added first, yet "a" leads: the fallback ignores both
    // the hidden column and its direction.
    EXPECT_EQ(names(frame), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // The chosen column is remembered although it has no effect while hidden.
    EXPECT_EQ(frame.ColumnSort(), lcDataRefreshTime);
}

TEST_F(ObjectListTest, HeaderClicksCycleAscendingDescendingNone)
{
    source.add(TChartsObjectKind::Chart, QStringLiteral("x 2"));
    source.add(TChartsObjectKind::Chart, QStringLiteral("x 10"));
    source.add(TChartsObjectKind::DataSource, QStringLiteral("x 1"));
    frame.RefreshObjectList();
    QHeaderView *header = frame.ListView()->header();
    // Header sections follow the order of ShownColumns(), so the position in that list serves as
    // the section number. The filter does not change during the test, which keeps both numbers
    // valid.
    const int nameSection = frame.ShownColumns().indexOf(lcName);
    const int typeSection = frame.ShownColumns().indexOf(lcChartType);

    struct Step {
        int section;
        TChartsListViewColumn column;
        TSortOrder order;
        QStringList expected;
    };
    // The steps build on each other and must run in this order. The third click on a column ends
    // the sorting, the fourth starts over, and another column begins at ascending. Ascending and
    // unsorted give the same names here, because the data source "x 1" leads by kind as well as by
    // name, so the column and order checks tell those two apart.
    const Step steps[] = {
        {nameSection, lcName, sortOrderAscending, {"x 1", "x 2", "x 10"}},
        {nameSection, lcName, sortOrderDescending, {"x 10", "x 2", "x 1"}},
        {nameSection, lcNone, sortOrderNone, {"x 1", "x 2", "x 10"}},
        {nameSection, lcName, sortOrderAscending, {"x 1", "x 2", "x 10"}},
        {typeSection, lcChartType, sortOrderAscending, {"x 1", "x 2", "x 10"}},
    };
    for (const Step &s : steps) {
        // Emitting the signal runs the connected handler directly, without depending on where the
        // section lies on screen.
        emit header->sectionClicked(s.section);
        EXPECT_EQ(frame.ColumnSort(), s.column);
        EXPECT_EQ(frame.ColumnSortOrder(), s.order);
        EXPECT_EQ(names(frame), s.expected);
    }
}

TEST_F(ObjectListTest, ColumnWidthSurvivesAFilterChangeAtAnyScale)
{
    frame.SetScaleFactor(1.5);
    frame.UpdateListViewColumns();
    QHeaderView *header = frame.ListView()->header();
    header->resizeSection(frame.ShownColumns().indexOf(lcName), 400);
    click(TFilterButton::Dashboard);
    // The section is looked up again because the filter changes which columns are shown, and the
    // name column may have moved.
    EXPECT_EQ(header->sectionSize(frame.ShownColumns().indexOf(lcName)), 400);
    // Widths are stored for scale 1: 400 / 1.5 is 266.67, kept as 267. Scaling back gives 400.5,
    // and the section must still come out at 400, so rounding must not make the column creep with
    // each filter change.
    EXPECT_EQ(frame.ColumnItems().Find(lcName)->Width_100, 267);
}

TEST_F(ObjectListTest, SelectionSurvivesAViewSwitchExceptForParameters)
{
    void *chart = source.add(TChartsObjectKind::Chart, QStringLiteral("c"));
    void *parameter = source.add(TChartsObjectKind::Parameter, QStringLiteral("p"));
    // No separate refresh is needed: switching the view also lists the objects added above.
    frame.ShowListView(false);

    frame.SelectObjectByHandle(chart);
    frame.ShowGridView(false);
    ASSERT_TRUE(frame.IsGridViewShown());
    EXPECT_EQ(frame.GetSelectedObjectHandle(), chart);

    frame.SelectObjectByHandle(parameter);
    // The two accessors differ for a parameter: the object itself is returned, but its handle is
    // reported as null. After the switch back to the list nothing is selected.
    EXPECT_EQ(frame.GetSelectedObject()->Handle, parameter);
    EXPECT_EQ(frame.GetSelectedObjectHandle(), nullptr);
    frame.ShowListView(false);
    EXPECT_EQ(frame.GetSelectedObject(), nullptr);

    EXPECT_EQ(frame.GetObjectHandleAt(0), chart);
    // An index equal to the size is one past the end and has to give null instead of reading
    // outside the list.
    EXPECT_EQ(frame.GetObjectHandleAt(int(frame.Objects().size())), nullptr);
}

TEST_F(ObjectListTest, AClickInTheGridSelectsItsObject)
{
    source.add(TChartsObjectKind::Chart, QStringLiteral("a"));
    void *second = source.add(TChartsObjectKind::Chart, QStringLiteral("b"));
    frame.ShowGridView(false);
    // A click in the grid selects the item's first cell only, not its row.
    QAbstractItemView *grid = frame.VisibleView();
    const QModelIndex cell = grid->model()->index(1, 0);
    grid->selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);
    // The count must work from a single selected cell. Counting fully selected rows would give 0
    // here, and the object lookup would find nothing.
    EXPECT_EQ(frame.SelectedCount(), 1);
    ASSERT_NE(frame.GetSelectedObject(), nullptr);
    EXPECT_EQ(frame.GetSelectedObject()->Handle, second);
}

// How many pixels of the tile's picture area differ from the view's
// background: a picture that shows covers some of them.
int picturePixels(const QImage &shot, const QRect &tile, const QColor &background)
{
    // The middle of the tile's upper part, above the caption and inside a
    // frame around the picture.
    const QRect middle(tile.center().x() - 40, tile.top() + tile.height() / 5, 80, tile.height() * 2 / 5);
    // For a tile 200 pixels high the area spans rows 40 to 119 and 80 columns, so at most 6400
    // pixels count. QRect's bottom() and right() are the last pixels inside, hence the <= in both
    // loops. Each comparison adds 0 or 1.
    int count = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            count += shot.pixelColor(x, y) != background;
    return count;
}

// The icon view is a grid of tiles of one size in even rows: every kind of
// object shows a picture, and a click on a tile marks the whole tile.
TEST_F(ObjectListTest, TheIconViewShowsEvenTilesWithAPictureForEveryKind)
{
    struct KindCase {
        TChartsObjectKind kind;
        const char *name;
        bool valid;
        qint32 chartType = 0;
    };
    // The captions run from one letter to several words, so a tile size that depended on the text
    // would show up as uneven tiles. The invalid data source and the unknown object must have a
    // picture too.
    const KindCase cases[] = {
        {TChartsObjectKind::Chart, "a line chart not drawn yet", true, 4},
        {TChartsObjectKind::Chart, "a control chart not drawn yet", true, 22},
        {TChartsObjectKind::DataSource, "Sales figures of the northern region", true},
        {TChartsObjectKind::DataSource, "broken", false},
        {TChartsObjectKind::Dashboard, "d", true},
        {TChartsObjectKind::Parameter, "a parameter with a long name", true},
        {TChartsObjectKind::Unknown, "unknown", true},
    };
    for (const KindCase &c : cases) {
        void *handle = source.add(c.kind, QString::fromLatin1(c.name));
        // These two fields go in before the grid is shown, because the frame fetches the objects
        // on that switch.
        source.entries.at(reinterpret_cast<quintptr>(handle)).valid = c.valid;
        source.entries.at(reinterpret_cast<quintptr>(handle)).chartTypeCode = c.chartType;
    }
    // The screenshot covers just the viewport, so the window is made large enough for the tiles.
    // At 200 pixels or more per tile, at most six fit across 1200, so the seven objects need a
    // second row and the row check has something to test.
    frame.resize(1200, 900);
    frame.ShowGridView(false);
    QListView *grid = frame.GridView();
    ASSERT_TRUE(grid->isVisible());
    // Lets pending layout and paint events run before the tile positions are read.
    QCoreApplication::processEvents();
    const int count = grid->model()->rowCount();
    ASSERT_EQ(count, int(std::size(cases)));

    const QColor background = grid->palette().color(QPalette::Base);
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect first = grid->visualRect(grid->model()->index(0, 0));
    EXPECT_GE(first.width(), 200);
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = grid->model()->index(row, 0);
        const QRect tile = grid->visualRect(index);
        SCOPED_TRACE(index.data().toString().toStdString());
        EXPECT_EQ(tile.size(), first.size());
        // A tile either shares the first row or lies wholly below it.
        EXPECT_TRUE(tile.top() == first.top() || tile.top() > first.bottom());
        // Asking for more than 100 differing pixels keeps a few stray ones from passing as a
        // picture.
        EXPECT_GT(picturePixels(shot, tile, background), 100);
    }

    // A click on the second tile's picture selects it, and the mark covers
    // the tile to its corners.
    const QModelIndex second = grid->model()->index(1, 0);
    const QRect tile = grid->visualRect(second);
    // The pixel three steps inside the corner is far from picture and caption, so a change there
    // can come only from the mark filling the tile.
    const QPoint corner = tile.topLeft() + QPoint(3, 3);
    const QColor before = grid->viewport()->grab().toImage().pixelColor(corner);
    // A quarter of the height above the centre falls within the picture: in a tile 200 high that
    // is about row 49.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, tile.center() - QPoint(0, tile.height() / 4));
    ASSERT_EQ(frame.SelectedCount(), 1);
    // Grid rows and Objects() share one order, so the tile in row 1 must stand for the object at
    // index 1.
    EXPECT_EQ(frame.GetSelectedObject(), frame.Objects()[1].get());
    EXPECT_NE(grid->viewport()->grab().toImage().pixelColor(corner), before);
}

// Resting the mouse on a tile shows the object's information tip, even
// when its caption is short enough to show whole.
TEST_F(ObjectListTest, ATileShowsItsObjectsInformationTipOnHover)
{
    source.add(TChartsObjectKind::Dashboard, QStringLiteral("d"));
    frame.ShowGridView(false);
    QListView *grid = frame.GridView();
    const QRect tile = grid->visualRect(grid->model()->index(0, 0));
    ASSERT_FALSE(tile.isEmpty());
    const QPoint at = tile.center();
    // The event is sent directly, so the test does not wait for the hover delay. It carries the
    // position twice: in viewport coordinates to find the tile, and in screen coordinates to place
    // the tip.
    QHelpEvent hover(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid->viewport(), &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    // The line break after the name shows that more than the caption is displayed.
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("d\n"))) << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Dashboard"))) << QToolTip::text().toStdString();
    // The tip belongs to the whole application and would otherwise stay visible into the next
    // test.
    QToolTip::hideText();
}

TEST_F(ObjectListTest, RemovingAnObjectKeepsTheRestSortedAndCounted)
{
    void *a = source.add(TChartsObjectKind::Chart, QStringLiteral("a"));
    source.add(TChartsObjectKind::Chart, QStringLiteral("b"));
    frame.RefreshObjectList();
    // Removal touches the frame's list alone. The source still has "a", so a full refresh at this
    // point would bring it back. The null handle that follows must be ignored.
    frame.RemoveObjectFromList(a);
    frame.RemoveObjectFromList(nullptr);
    EXPECT_EQ(names(frame), QStringList{QStringLiteral("b")});
    EXPECT_EQ(frame.StatusText(), QStringLiteral(" 1 chart"));
    // The view's model is checked besides the object list, since a model left with two rows would
    // point past the end of the list.
    EXPECT_EQ(frame.ListView()->model()->rowCount(), 1);
}

TEST(DashboardListTest, CompatibleDashboardsComeFirstThenOrdinalNames)
{
    std::vector<std::unique_ptr<TChartsListObject>> objects;
    auto add = [&](TChartsObjectKind kind, const char *name, qint32 state = 0) {
        auto object = std::make_unique<TChartsListObject>();
        object->Kind = kind;
        object->Name = QString::fromUtf8(name);
        object->CompatibleState = state;
        objects.push_back(std::move(object));
    };
    add(TChartsObjectKind::Dashboard, "b");
    add(TChartsObjectKind::Chart, "B chart");
    // Any state but 0 puts a dashboard behind the compatible ones. By its character "0" would sort
    // before "A", so finding it last shows that compatibility is compared before the name.
    add(TChartsObjectKind::Dashboard, "0", 1); // partially incompatible
    add(TChartsObjectKind::Dashboard, "A");
    add(TChartsObjectKind::Dashboard, "a");
    auto names = [](const QList<const TChartsListObject *> &list) {
        QStringList texts;
        for (const TChartsListObject *object : list)
            texts << object->Name;
        return texts;
    };
    // Ordinal order goes by character code, so "A" comes before "a" and "a" before "b". The chart
    // is left out in both calls; with false the dashboards keep the order in which they were
    // added.
    EXPECT_EQ(names(DashboardsOf(objects, true)), (QStringList{"A", "a", "b", "0"}));
    EXPECT_EQ(names(DashboardsOf(objects, false)), (QStringList{"b", "0", "A", "a"})) << "list order";
}

TEST(ObjectListTextsTest, DataRefreshTimeAndCatalogueLookups)
{
    // The three calls fix the precedence: a running update hides an error, and an error hides the
    // time. A time of 0 without an error counts as no refresh yet and gives "--".
    EXPECT_EQ(DataRefreshTimeText(true, QStringLiteral("boom"), 5), QStringLiteral("Updating..."));
    EXPECT_EQ(DataRefreshTimeText(false, QStringLiteral("boom"), 5), QStringLiteral("Error"));
    EXPECT_EQ(DataRefreshTimeText(false, QString(), 0), QStringLiteral("--"));

    TChartsLvMainColumnItems items;
    EXPECT_EQ(items.Find(lcName), nullptr);
    // Two items share one column and the first added must be found. The pointer is taken before
    // the second Add(), so adding must not move existing items in memory.
    TChartsLvMainColumnItem *first = items.Add();
    first->LvMainColumn = lcRemarks;
    items.Add()->LvMainColumn = lcRemarks;
    EXPECT_EQ(items.Find(lcRemarks), first);
    EXPECT_EQ(items.Find(lcNone), nullptr);
}

} // namespace
