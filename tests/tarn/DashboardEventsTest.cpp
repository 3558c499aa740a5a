// What libtarn tells libkor about a dashboard, and the pages it hands libkor
// to keep and takes back in a later session: page-list changes with the page
// to show, the page shown, one event per operation, copies with their JSON,
// and placed charts named by identifier so that they find their chart again.
#include "DashboardEventFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

#include <functional>
#include <optional>

using namespace dashtest;

namespace {

// Drives libtarn through its named entries and checks two results: the events recorded in
// kor.told, and the JSON that dv_korDashboardPagesJson writes and dv_korDashboardLoadPages reads
// back. Adding pages is told as well, so a test that arranges pages and then compares events
// clears kor.told just before the step it is about. Pages are compared by handle, which tells a
// page that was kept from one that was made anew. The values of chartA and chartB do not matter:
// their addresses serve as chart handles, and kor.ids ties those to identifiers.
class DashboardEvents : public DashboardEventFixture {
protected:
    // Places the charts of the list on a page, as the chart list does.
    void placeCharts(void *diagram, List charts)
    {
        // The core handle has to be the one the dashboard was obtained with; charts that arrive
        // with another one are refused.
        call("dv_addChartIntoDashboard", dashboard, diagram, static_cast<void *>(&coreDashboard),
             static_cast<void *>(&charts));
    }
    std::string pagesJson(void *inWorkspace, void *core)
    {
        // Starts as null so that a failed call yields an empty string here instead of reading a
        // wild pointer. The text is copied before dv_freeString releases it.
        char *json = nullptr;
        EXPECT_TRUE(call<ZBool>("dv_korDashboardPagesJson", inWorkspace, core, &json));
        const std::string text = json ? json : "";
        call("dv_freeString", json);
        return text;
    }
    void *represented(void *inDashboard, void *diagram)
    {
        // The entry below looks at selected objects only, so everything is selected first. Index 0
        // is therefore clear only on a page with a single object, and the page's selection is
        // changed by asking.
        zdraw<void (*)(void *)>("zdraw_selectAllObjects")(diagram);
        return call<void *>("dv_getRepresentedObjectFromSelectedDashboardObjectAtIndexFromDiagram", inDashboard,
                            diagram, 0);
    }

    int chartA = 0;
    int chartB = 0;
};

TEST_F(DashboardEvents, EachPageListChangeIsToldOnceWithThePageToShow)
{
    makePages(3);
    // The cases run in order on one dashboard: three pages become four, then five, then three
    // again when two are removed, and the move takes the first of those to index 2.
    const struct {
        const char *what;
        // A function rather than a ready value, so that page(1) or pageCount() is evaluated when
        // its case runs, after the earlier cases have changed the list.
        std::function<void()> change;
    } cases[] = {
        {"new page", [&] { addPage(1); }},
        {"duplicate", [&] { List list{page(0)}; call("dv_duplicateDashboardPageDiagrams", dashboard, static_cast<void *>(&list)); }},
        {"remove", [&] { List list{page(1), page(2)}; call("dv_removeDashboardPageDiagrams", dashboard, static_cast<void *>(&list)); }},
        {"move", [&] { call("dv_movePageDiagram", dashboard, 0, pageCount() - 1); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        kor.told.clear();
        c.change();
        // Stops the test on a mismatch, because the next line reads told[0].
        ASSERT_EQ(toldKinds(), std::vector<std::int32_t>{dvKorEventPagesChanged});
        EXPECT_EQ(kor.told[0].page, currentPage());
    }
    // Nothing changes, nothing is told.
    kor.told.clear();
    // The address of a chart is no page of this dashboard, so there is nothing to remove.
    List strangers{&chartA};
    call("dv_removeDashboardPageDiagrams", dashboard, static_cast<void *>(&strangers));
    call("dv_movePageDiagram", dashboard, 0, 0);
    EXPECT_TRUE(kor.told.empty());
}

TEST_F(DashboardEvents, SwitchingTellsThePageShownButAPresentationKeepsItsOwn)
{
    makePages(2);
    ASSERT_EQ(currentPage(), page(1)) << "a new page is shown";
    kor.told.clear();
    // Goes to page(0) because page(1) is the one shown after makePages; a switch to the page
    // already shown would tell nothing, as the second call checks.
    call("dv_switchPageUpdateControlAndDiagram", dashboard, view, page(0));
    ASSERT_EQ(toldKinds(), std::vector<std::int32_t>{dvKorEventPageShown});
    EXPECT_EQ(kor.told[0].page, page(0));
    kor.told.clear();
    call("dv_switchPageUpdateControlAndDiagram", dashboard, view, page(0));
    EXPECT_TRUE(kor.told.empty()) << "the page shown already";

    void *presentation = meru<void *(*)()>("vf_viewCreate")();
    call("dv_dashboardBeginPresentation", dashboard, presentation, page(0));
    // Cleared after the presentation has begun, so that only the switch inside it is measured.
    kor.told.clear();
    call("dv_switchPageUpdateControlAndDiagram", dashboard, presentation, page(1));
    EXPECT_TRUE(kor.told.empty());
    EXPECT_EQ(currentPage(), page(0));
    call("dv_dashboardEndPresentation", dashboard);
    meru<void (*)(void *)>("vf_viewFree")(presentation);
}

TEST_F(DashboardEvents, PlacingChartsIsOneChangeAndNamesEachChartByItsIdentifier)
{
    kor.ids = {{&chartA, "chart-A"}, {&chartB, "chart-B"}};
    int unknown = 0;
    // The unknown chart stands between the two known ones: skipping it must not end the walk
    // through the list before chartB.
    placeCharts(page(0), {&chartA, &unknown, &chartB});
    EXPECT_EQ(objectCount(page(0)), 2) << "a chart without an identifier is no chart of the workspace";
    std::vector<std::int32_t> kinds = toldKinds();
    // The order of the two events is left open. Sorting makes the comparison independent of it,
    // and the expected list is written in ascending order of the constants.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{dvKorEventObjectsChanged, dvKorEventSelectionChanged}));

    const std::string json = pagesJson(workspace, &coreDashboard);
    EXPECT_NE(json.find("chart-A"), std::string::npos) << json;
    EXPECT_NE(json.find("chart-B"), std::string::npos) << json;
    char address[32];
    // Formatted without a 0x prefix, so the search also finds the address inside a prefixed or
    // longer lowercase hex text.
    std::snprintf(address, sizeof address, "%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&chartA)));
    EXPECT_EQ(json.find(address), std::string::npos) << "no handle in what is kept";
}

TEST_F(DashboardEvents, PagesKeptInOneSessionFindTheirChartsInTheNext)
{
    kor.ids = {{&chartA, "chart-A"}};
    makePages(2);
    placeCharts(page(1), {&chartA});
    addRectangle(page(0), {10, 20, 30, 40});
    // Makes sure the page shown is not the first one, so that the later session has to take it
    // from the JSON and cannot pass by falling back to index 0.
    call("dv_switchPageUpdateControlAndDiagram", dashboard, view, page(1));
    const std::string kept = pagesJson(workspace, &coreDashboard);

    // A later session: another workspace, where the same chart has another handle.
    KorStandIn later;
    // A different address under the same identifier: the identifier is the only link between the
    // kept chart and this handle.
    int chartAgain = 0;
    later.ids = {{&chartAgain, "chart-A"}};
    void *again = newWorkspace(later);
    ASSERT_NE(again, nullptr);
    int coreAgain = 0;
    void *board = call<void *>("dv_korDashboardObtain", again, static_cast<void *>(&coreAgain));
    ASSERT_TRUE(call<ZBool>("dv_korDashboardLoadPages", again, static_cast<void *>(&coreAgain), kept.c_str()));
    EXPECT_TRUE(later.told.empty()) << "loading is no change to tell";
    ASSERT_EQ(call<std::int32_t>("dv_obtainPageDiagramsCount", board), 2);
    void *first = call<void *>("dv_obtainPageDiagramAtIndex", board, 0);
    void *second = call<void *>("dv_obtainPageDiagramAtIndex", board, 1);
    EXPECT_EQ(call<void *>("dv_korDashboardObtainDiagram", again, static_cast<void *>(&coreAgain)), second);
    EXPECT_EQ(call<std::int32_t>("dv_getNumberOfDashboardObjectForDiagram", board, first), 1);
    EXPECT_EQ(represented(board, second), &chartAgain);
    // Writing the loaded pages again gives the same text, so loading dropped nothing that writing
    // keeps.
    EXPECT_EQ(pagesJson(again, &coreAgain), kept);
    call("dv_korWorkspaceFree", again);
}

TEST_F(DashboardEvents, PagesThatCannotBeReadAreRefusedWhole)
{
    makePages(2);
    // Gives the kept state some content, so that a refused load that had emptied or replaced a
    // page would show in the comparison with good.
    addRectangle(page(0), {10, 20, 30, 40});
    const std::string good = pagesJson(workspace, &coreDashboard);
    const char *bad[] = {
        "not JSON",
        R"({"current": 0})",
        R"({"current": 0, "pages": []})",
        R"({"current": "first", "pages": [{"format": "zdrawing-page", "version": 1, "width": 10, "height": 10, "objects": []}]})",
        // The second page is broken: the first is not taken either.
        R"({"pages": [{"format": "zdrawing-page", "version": 1, "width": 10, "height": 10, "objects": []},
                      {"format": "zdrawing-page", "version": 1, "width": 10, "height": 10,
                       "objects": [{"kind": 999, "name": "X", "bounds": [0, 0, 1, 1]}]}]})",
        R"({"pages": [5]})",
    };
    void *shown = currentPage();
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(call<ZBool>("dv_korDashboardLoadPages", workspace, static_cast<void *>(&coreDashboard), text));
        EXPECT_EQ(pagesJson(workspace, &coreDashboard), good);
        EXPECT_EQ(currentPage(), shown);
    }
}

TEST_F(DashboardEvents, LoadingAgainKeepsThePagesThatStayForTheViewsShowingThem)
{
    makePages(3);
    addRectangle(page(2), {10, 20, 30, 40});
    call("dv_switchPageUpdateControlAndDiagram", dashboard, view, page(1));
    const std::string three = pagesJson(workspace, &coreDashboard);
    const std::vector<void *> before = pages();
    // The pages are taken from libtarn's own output, so they can be reordered below without
    // spelling out their format.
    const QJsonArray all = QJsonDocument::fromJson(QByteArray::fromStdString(three)).object().value("pages").toArray();
    const auto text = [](const QJsonArray &list, std::optional<int> current) {
        QJsonObject root{{"pages", list}};
        if (current)
            root.insert("current", *current);
        return QJsonDocument(root).toJson().toStdString();
    };

    // Fewer pages, the first taking the third's content; no page named to show.
    kor.told.clear();
    // Page handles are matched by position, not by content: before[0] now holds the third page's
    // rectangle and before[1] the empty first page. The page shown was at index 1, which still
    // exists in a list of two.
    ASSERT_TRUE(call<ZBool>("dv_korDashboardLoadPages", workspace, static_cast<void *>(&coreDashboard),
                            text({all[2], all[0]}, std::nullopt).c_str()));
    EXPECT_TRUE(kor.told.empty()) << "loading is no change to tell";
    EXPECT_EQ(pages(), (std::vector<void *>{before[0], before[1]}));
    EXPECT_EQ(objectCount(page(0)), 1);
    EXPECT_EQ(objectCount(page(1)), 0);
    EXPECT_EQ(currentPage(), before[1]) << "the page shown stays shown";

    // More pages again, with the page to show.
    ASSERT_TRUE(call<ZBool>("dv_korDashboardLoadPages", workspace, static_cast<void *>(&coreDashboard),
                            text(all, 2).c_str()));
    // The third page is not compared with before[2], since that page left the dashboard with the
    // shorter list.
    ASSERT_EQ(pageCount(), 3);
    EXPECT_EQ(page(0), before[0]);
    EXPECT_EQ(page(1), before[1]);
    EXPECT_EQ(objectCount(page(0)), 0);
    EXPECT_EQ(objectCount(page(2)), 1);
    EXPECT_EQ(currentPage(), page(2));
}

TEST_F(DashboardEvents, CopyIsToldWithItsJsonAndLeavesTheClipboardToTheProgram)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    void *rectangle = addRectangle(page(0), {10, 20, 30, 40});
    select(page(0), {rectangle});
    kor.told.clear();
    call("dv_dashboardPageDiagramCopySelectedObjects", page(0));
    ASSERT_EQ(toldKinds(), std::vector<std::int32_t>{dvKorEventObjectsCopied});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    // What was told pastes back as it would from the clipboard.
    const std::string json = kor.told[0].json;
    EXPECT_TRUE(call<ZBool>("dv_pasteDashboardObjectsToDiagram", dashboard, page(0), json.data(),
                            std::int32_t(json.size()), ZBool(0)));
    EXPECT_EQ(objectCount(page(0)), 2);
}

} // namespace
