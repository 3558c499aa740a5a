// Dashboards of a charts workspace: the chart pane's filtered and sorted
// list, the chart types a dashboard shows, names, presentations begun and
// ended in pairs, and the refresh interval kept through the file.
#include "ChartsWorkspaceTestSupport.h"

using namespace chartstest;

namespace {

// Property 14 of a dashboard holds an object with the interval settings. The three ids below are
// properties of that object, so they have to be read through it and not from the dashboard.
constexpr qint32 DashboardIntervalRefreshConfig = 14;
constexpr qint32 IntervalType = 0;
constexpr qint32 IntervalCustomValue = 1;
constexpr qint32 IntervalCustomUnit = 2;

// Two data sources; three charts of two types with their modification
// times; a dashboard whose page shows "beta" and "gamma" (and a text).
QByteArray dashboardWorkspace()
{
    // The expected lists depend on these values. The times 300, 100 and 200 give beta, gamma,
    // Alpha from newest to oldest, which differs from the order by name. Alpha is on no page and
    // so is the one unused chart, and it is also the only one of type 11. The data source
    // "Products" has one used chart and one unused.
    return R"({
  "format": "Zelmora BI workspace",
  "formatVersion": 1,
  "id": "ws-1",
  "objects": [
    {"kind": "dataSource", "id": "ds-1", "name": "Orders", "formatVersion": 1},
    {"kind": "dataSource", "id": "ds-2", "name": "Products", "formatVersion": 1},
    {"kind": "chart", "id": "c-1", "name": "beta", "chartType": 4, "dataSource": "ds-1", "modified": 300},
    {"kind": "chart", "id": "c-2", "name": "Alpha", "chartType": 11, "dataSource": "ds-2", "modified": 100},
    {"kind": "chart", "id": "c-3", "name": "gamma", "chartType": 4, "dataSource": "ds-2", "modified": 200},
    {"kind": "dashboard", "id": "db-1", "name": "Board",
     "pages": [{"id": "p-1", "name": "Page 1",
                "objects": [{"kind": "chart", "id": "o-1", "chart": "c-3"},
                            {"kind": "text", "id": "o-2", "text": "Hello"},
                            {"kind": "chart", "id": "o-3", "chart": "c-1"}]}]}
  ]
}
)";
}

// Each test opens a freshly written copy of the workspace above and works on its one dashboard.
// The path is kept so that a test can save, open the same file in a second service and see what
// really reached the disk.
class DashboardsTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        path = documents.filePath(QStringLiteral("dashboards.zbi"));
        writeFile(path, dashboardWorkspace());
        service = newService();
        // The message shows the last error when opening fails. The test for an empty list is
        // needed because calling back() on an empty vector is undefined.
        ASSERT_TRUE(openFile(service, path)) << (errors().empty() ? "" : errors().back());
        ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfDashboards(service), 1);
        board = facade.chartsWorkspaceFormObtainDashboard(service, 0);
        ASSERT_NE(board, nullptr);
    }

    // Names and used flags of the chart pane's list.
    std::vector<std::pair<std::string, bool>> pane(TCMChartsDashboardChartKind kind, const char *dataSource,
                                                   std::int32_t chartType, TCMChartsDashboardSortType sort)
    {
        // The second member is 1 when no data source is named, which lets charts of all data
        // sources through, and 0 when the name is to be matched. A chart type of -2 likewise
        // leaves the types unfiltered.
        STChartsDashboardChartListFilterInfo filter{kind, std::uint8_t(dataSource ? 0 : 1), dataSource, chartType,
                                                    sort};
        std::vector<std::pair<std::string, bool>> rows;
        for (const STChartListResult &row : facade.chartsWorkspaceFormObtainDashboardChartList(service, board, filter))
            rows.emplace_back(objectName(row.cmChartPtr), row.used);
        return rows;
    }

    QString path;
    void *service = nullptr;
    void *board = nullptr;
};

} // namespace

TEST_F(DashboardsTest, ChartPaneFiltersByKindDataSourceAndTypeAndSorts)
{
    using Rows = std::vector<std::pair<std::string, bool>>;
    // Expected rows are compared in order and with their used flags. The filters narrow the list
    // together: in the case with all of them, "used" leaves beta and gamma, "Products" leaves
    // gamma, and type 4 keeps it. Data sources are matched by name, not by an id such as "ds-2".
    const struct {
        const char *what;
        TCMChartsDashboardChartKind kind;
        const char *dataSource;
        std::int32_t chartType;
        TCMChartsDashboardSortType sort;
        Rows expected;
    } cases[] = {
        {"all, newest first", ChartsDashboardChartKindAll, nullptr, -2, ChartsDashboardSortTypeByModifiedDate,
         {{"beta", true}, {"gamma", true}, {"Alpha", false}}},
        {"by name, case aside", ChartsDashboardChartKindAll, nullptr, -2, ChartsDashboardSortTypeByName,
         {{"Alpha", false}, {"beta", true}, {"gamma", true}}},
        {"by type, then name", ChartsDashboardChartKindAll, nullptr, -2, ChartsDashboardSortTypeByChartType,
         {{"beta", true}, {"gamma", true}, {"Alpha", false}}},
        {"used only", ChartsDashboardChartKindUsed, nullptr, -2, ChartsDashboardSortTypeByName,
         {{"beta", true}, {"gamma", true}}},
        {"unused only", ChartsDashboardChartKindUnused, nullptr, -2, ChartsDashboardSortTypeByName,
         {{"Alpha", false}}},
        {"one data source", ChartsDashboardChartKindAll, "Products", -2, ChartsDashboardSortTypeByName,
         {{"Alpha", false}, {"gamma", true}}},
        {"one chart type", ChartsDashboardChartKindAll, nullptr, 11, ChartsDashboardSortTypeByName,
         {{"Alpha", false}}},
        {"all filters at once", ChartsDashboardChartKindUsed, "Products", 4, ChartsDashboardSortTypeByName,
         {{"gamma", true}}},
        {"unknown data source", ChartsDashboardChartKindAll, "Nowhere", -2, ChartsDashboardSortTypeByName, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pane(c.kind, c.dataSource, c.chartType, c.sort), c.expected) << c.what;
}

TEST_F(DashboardsTest, UsedChartTypesAreEachTypeOnceAndEmptyForAnEmptyDashboard)
{
    // The board shows beta and gamma, both of type 4, so 4 is listed once. Type 11 is absent
    // because Alpha is not on the board.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainUsedChartType(service, board), QList<qint32>{4});

    void *empty = nullptr;
    void *diagram = &empty; // must be written
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDashboard(service, QStringLiteral("Empty"), empty, diagram));
    ASSERT_NE(empty, nullptr);
    // The charts library's dashboard, nil only while no charts library is loaded.
    void *chartsLibrary = dlopen("libtarn.so", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so the probe above
    // cannot load it and change what is being tested.
    EXPECT_EQ(diagram != nullptr, chartsLibrary != nullptr);
    // A handle obtained this way still counts as a reference to the library and has to be given
    // back.
    if (chartsLibrary)
        dlclose(chartsLibrary);
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainUsedChartType(service, empty).isEmpty());
    // The helper asks about the board from the file, whose two used charts are not affected by the
    // new dashboard.
    EXPECT_EQ(pane(ChartsDashboardChartKindUsed, nullptr, -2, ChartsDashboardSortTypeByName).size(), 2u);
}

TEST_F(DashboardsTest, AddAndRenameRefuseEmptyAndTakenNamesAndEachEditIsOneUndoStep)
{
    // "Board" does not use up a number, so the first proposal is 1.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNewDashboardName(service), QStringLiteral("Dashboard 1"));
    void *made = nullptr;
    void *diagram = nullptr;
    EXPECT_FALSE(facade.chartsWorkspaceFormAddDashboard(service, QString(), made, diagram));
    EXPECT_FALSE(facade.chartsWorkspaceFormAddDashboard(service, QStringLiteral("Board"), made, diagram));
    // Both refusals leave the output pointer null, so a caller can't mistake a failed add for a
    // new dashboard.
    EXPECT_EQ(made, nullptr);
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDashboard(service, QStringLiteral("Second"), made, diagram));

    // These refused renames come between the add and the accepted rename. If one of them recorded
    // an undo step, the second undo below would not remove the dashboard.
    EXPECT_FALSE(facade.chartsWorkspaceFormSetDashboardName(service, made, QString()));
    EXPECT_FALSE(facade.chartsWorkspaceFormSetDashboardName(service, made, QStringLiteral("Board")));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDashboardName(service, made), QStringLiteral("Second"));
    ASSERT_TRUE(facade.chartsWorkspaceFormSetDashboardName(service, made, QStringLiteral("Renamed")));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDashboardName(service, made), QStringLiteral("Renamed"));

    // Two steps: the rename, then the add.
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDashboardName(service, made), QStringLiteral("Second"));
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    // With the add undone, only the board from the file is left, and the pointer to the added
    // dashboard is not used from here on.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDashboards(service), 1);

    ASSERT_TRUE(facade.chartsWorkspaceFormDuplicateDashboard(service, board, false));
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfDashboards(service), 2);
    void *copy = facade.chartsWorkspaceFormObtainDashboard(service, 1);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDashboardName(service, copy), QStringLiteral("Board copy"));
    // The copy brings its page contents along: it reports the same chart type as the board, where
    // an empty dashboard would report none.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainUsedChartType(service, copy), QList<qint32>{4});
    // Deleting ignores what is no dashboard.
    EXPECT_FALSE(facade.chartsWorkspaceFormDeleteDashboards(service, {service}));
    // A mixed list succeeds if it holds a real dashboard. The service in it is passed over and the
    // copy is deleted, while the list before, with the service alone, returned false.
    ASSERT_TRUE(facade.chartsWorkspaceFormDeleteDashboards(service, {copy, service}));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDashboards(service), 1);
}

TEST_F(DashboardsTest, PresentationsEndOnceEach)
{
    void *chart = nullptr;
    // The loop keeps the first row only. By name that is Alpha, so the chart presented here is one
    // that no dashboard shows.
    for (const STChartListResult &row : facade.chartsWorkspaceFormObtainDashboardChartList(
             service, board, {ChartsDashboardChartKindAll, 1, nullptr, -2, ChartsDashboardSortTypeByName}))
        chart = chart ? chart : row.cmChartPtr;
    void *ofBoard = nullptr;
    void *ofChart = nullptr;
    // This starts non-null so that the null expected below proves the call wrote it. The service
    // passed for it is neither a dashboard nor a chart, so no presentation begins.
    void *ofNothing = &ofChart;
    facade.chartsWorkspaceFormBeginPresentation(service, board, ofBoard);
    facade.chartsWorkspaceFormBeginPresentation(service, chart, ofChart);
    facade.chartsWorkspaceFormBeginPresentation(service, service, ofNothing);
    ASSERT_NE(ofBoard, nullptr);
    ASSERT_NE(ofChart, nullptr);
    EXPECT_NE(ofBoard, ofChart);
    EXPECT_EQ(ofNothing, nullptr);
    EXPECT_EQ(kor::objectGetType(ofBoard), std::uint32_t(ChartsPresentationDashboard));

    // Each presentation carries the sheet of the keys that walk its pages.
    for (void *presentation : {ofBoard, ofChart}) {
        void *accessor = facade.beginReadAccess(presentation);
        // Property 15 of a presentation holds the sheet, as a map with a title and a list of
        // sections.
        void *sheet = kor::objectReadVariantRef(accessor, 15);
        // The access ends before the assertion. A failed ASSERT leaves the test at once, and the
        // access would otherwise stay open.
        facade.endAccess(accessor);
        ASSERT_NE(sheet, nullptr);
        void *map = facade.variantAsMap(sheet);
        EXPECT_EQ(facade.variantMapGetString(map, QStringLiteral("Title")),
                  QStringLiteral("Presentation Keyboard Shortcuts"));
        void *sections = facade.variantMapGetList(map, QStringLiteral("Sections"));
        // The sizes are asserted before the elements are fetched, so the fetches of index 0 that
        // follow stay within the lists.
        ASSERT_EQ(facade.variantListSize(sections), 2);
        void *pages = facade.variantAsMap(facade.variantListGet(sections, 0));
        void *first = facade.variantMapGetList(pages, QStringLiteral("Shortcuts"));
        ASSERT_EQ(facade.variantListSize(first), 4);
        void *next = facade.variantAsMap(facade.variantListGet(first, 0));
        EXPECT_EQ(facade.variantMapGetString(next, QStringLiteral("Action")), QStringLiteral("Next Page"));
        // The key text only has to contain Space, so it may name other keys for the same action as
        // well.
        EXPECT_TRUE(facade.variantMapGetString(next, QStringLiteral("Key")).contains(QStringLiteral("Space")));
    }

    // The error counts below are running totals from here: none after the first end, one after the
    // repeated end, and still one when the chart's presentation ends.
    forgetErrors();
    facade.chartsWorkspaceFormEndPresentation(service, ofBoard);
    EXPECT_TRUE(errors().empty());
    // An ended presentation can't run its data pipeline: the call returns false. This and the
    // repeated end that follows add exactly one error between them.
    EXPECT_FALSE(facade.chartsWorkspaceFormRunPresentationDataPipeline(service, ofBoard));
    facade.chartsWorkspaceFormEndPresentation(service, ofBoard);
    EXPECT_EQ(errors().size(), 1u);
    // The other presentation is untouched by the end of the first.
    EXPECT_TRUE(facade.chartsWorkspaceFormRunPresentationDataPipeline(service, ofChart));
    facade.chartsWorkspaceFormEndPresentation(service, ofChart);
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(DashboardsTest, RefreshIntervalIsValidatedAndKeptThroughTheFile)
{
    // A custom interval needs a value above zero and a known unit, and the type itself has to be
    // known: 3 and 7 lie just past the three units and seven types. A fixed interval is taken even
    // with the value 0. The last row has to stay last, because its 90 seconds are what the file is
    // expected to hold.
    const struct {
        TCMChartsIntervalRefreshType type;
        qint64 value;
        TCMChartsIntervalRefreshTimeUnit unit;
        bool taken;
    } settings[] = {
        {ChartsIntervalRefreshTypeCustom, 0, ChartsIntervalRefreshTimeUnitMinute, false},
        {ChartsIntervalRefreshTypeCustom, -5, ChartsIntervalRefreshTimeUnitMinute, false},
        {ChartsIntervalRefreshTypeCustom, 5, TCMChartsIntervalRefreshTimeUnit(3), false},
        {TCMChartsIntervalRefreshType(7), 5, ChartsIntervalRefreshTimeUnitMinute, false},
        {ChartsIntervalRefreshTypeMins15, 0, ChartsIntervalRefreshTimeUnitHour, true},
        {ChartsIntervalRefreshTypeCustom, 90, ChartsIntervalRefreshTimeUnitSecond, true},
    };
    for (const auto &s : settings)
        EXPECT_EQ(facade.chartsWorkspaceFormUpdateIntervalRefreshTimer(service, board, s.type, s.value, s.unit), s.taken)
            << s.type << " " << s.value << " " << s.unit;
    // The service is passed where a dashboard belongs, and the call must refuse it even with a
    // valid interval.
    EXPECT_FALSE(facade.chartsWorkspaceFormUpdateIntervalRefreshTimer(service, service, ChartsIntervalRefreshTypeMin1,
                                                                      0, ChartsIntervalRefreshTimeUnitHour));

    ASSERT_EQ(facade.designFormSave(service, false), 0);
    // A second service reads the saved file, so the values checked below can't come from the first
    // one's memory.
    void *again = newService();
    ASSERT_TRUE(openFile(again, path));
    void *reopened = facade.chartsWorkspaceFormObtainDashboard(again, 0);
    void *setting = readObject(reopened, DashboardIntervalRefreshConfig);
    ASSERT_NE(setting, nullptr);
    void *accessor = facade.beginReadAccess(setting);
    // The fallback of -1 makes a missing property fail the comparison instead of looking like a
    // stored value. The custom value is read as a 64-bit number, the type and the unit as plain
    // integers.
    EXPECT_EQ(kor::objectReadInt(accessor, IntervalType, -1), ChartsIntervalRefreshTypeCustom);
    EXPECT_EQ(kor::objectReadInt64(accessor, IntervalCustomValue, -1), 90);
    EXPECT_EQ(kor::objectReadInt(accessor, IntervalCustomUnit, -1), ChartsIntervalRefreshTimeUnitSecond);
    facade.endAccess(accessor);

    // A fixed interval keeps the custom choice for later; undo brings the
    // fixed one back.
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateIntervalRefreshTimer(again, reopened, ChartsIntervalRefreshTypeHour1,
                                                                     0, ChartsIntervalRefreshTimeUnitHour));
    // The setting is fetched anew after each change, so the check holds even if an update puts
    // another object in its place.
    setting = readObject(reopened, DashboardIntervalRefreshConfig);
    EXPECT_EQ(readInt(setting, IntervalType), ChartsIntervalRefreshTypeHour1);
    // The update passed hours, yet the unit is still seconds: with a fixed interval the passed
    // unit does not overwrite the custom one.
    EXPECT_EQ(readInt(setting, IntervalCustomUnit), ChartsIntervalRefreshTimeUnitSecond);
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(again));
    setting = readObject(reopened, DashboardIntervalRefreshConfig);
    EXPECT_EQ(readInt(setting, IntervalType), ChartsIntervalRefreshTypeCustom);
}

#include "StringListTarget.h"

#include <QDateTime>

namespace {

// Property 9 of a dashboard holds the time of its last refresh, in seconds since the epoch.
constexpr qint32 DashboardLastRefreshTime = 9;

TEST_F(DashboardsTest, RefreshDataKeepsTheTimeOfTheRefreshButNotInTheFile)
{
    // The lambda returns -1 when the property is missing. The checks for "not refreshed" therefore
    // accept anything up to 0, which covers both a missing and a zero time.
    auto stamped = [this](void *dashboard) {
        void *accessor = facade.beginReadAccess(dashboard);
        const qint64 value = kor::objectReadInt64(accessor, DashboardLastRefreshTime, -1);
        facade.endAccess(accessor);
        return value;
    };
    EXPECT_LE(stamped(board), 0);
    // The clock is read before and after the refresh and the stamp has to lie between the two.
    // Both bounds include equality because whole seconds are compared and the refresh may finish
    // within one.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(facade.chartsWorkspaceFormRefreshData(service, board));
    EXPECT_GE(stamped(board), before);
    EXPECT_LE(stamped(board), QDateTime::currentSecsSinceEpoch());

    // A change of its own has the file written again.
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateIntervalRefreshTimer(service, board, ChartsIntervalRefreshTypeHour1,
                                                                     0, ChartsIntervalRefreshTimeUnitHour));
    ASSERT_EQ(facade.designFormSave(service, false), 0);
    void *again = newService();
    ASSERT_TRUE(openFile(again, path));
    // The same dashboard had a stamp in memory when it was saved. Read from the file it has none,
    // so the refresh time lasts only as long as the open workspace.
    EXPECT_LE(stamped(facade.chartsWorkspaceFormObtainDashboard(again, 0)), 0);
}

TEST_F(DashboardsTest, IntervalChoicesAndTimeUnitsAreListedWithTheirValues)
{
    StringObjectList choices;
    ASSERT_TRUE(facade.obtainMiscList(nullptr, MiscChartsIntervalRefreshType, nullptr, false, true, &choices));
    ASSERT_EQ(choices.Count(), 7);
    EXPECT_EQ(choices.Strings(1), QStringLiteral("Every 1 Minute"));
    // The object slot of each entry carries the enum number itself, cast to a pointer, and must
    // not be dereferenced. For the intervals the position equals the value, so entry 1, "Every 1
    // Minute", carries 1.
    for (qsizetype i = 0; i < choices.Count(); ++i)
        EXPECT_EQ(reinterpret_cast<quintptr>(choices.Objects(i)), quintptr(i)) << i;
    StringObjectList units;
    ASSERT_TRUE(facade.obtainMiscList(nullptr, MiscChartsIntervalRefreshTimeUnit, nullptr, false, true, &units));
    EXPECT_EQ(units.Count(), 3);
    // The units follow the same scheme: the last of the three entries carries the value for
    // seconds.
    EXPECT_EQ(reinterpret_cast<quintptr>(units.Objects(2)), quintptr(ChartsIntervalRefreshTimeUnitSecond));
}

} // namespace
