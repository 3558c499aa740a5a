// A dashboard's pages between libkor and the charts library: the library's
// dashboard of a new dashboard, the current page (property 4) following the
// page shown, the notifications libkor posts for what the library tells it,
// and pages that are saved with the workspace and find their charts again
// when it is read in another session.
#include "ChartsWorkspaceTestSupport.h"

#include "TarnAbi.h"
#include "ZDrawingApi.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <thread>
#include <utility>

using namespace chartstest;

namespace {

// The members are opened in the order they are declared, and each open is tried only when the one
// before it succeeded. A non-null zdrawing therefore means all three libraries are loaded.
struct Libraries {
    void *meru = openFromProgramFolder("libmeru.so");
    void *tarn = meru ? openFromProgramFolder("libtarn.so") : nullptr;
    void *zdrawing = tarn ? openFromProgramFolder("libzdrawing.so") : nullptr;
};

// The libraries are opened on the first call and the same handles serve every later test in the
// process, so a failed open isn't tried again.
const Libraries &libraries()
{
    static const Libraries loaded;
    return loaded;
}

// Calls an export of libtarn by name. The function type is built from the arguments as they are
// passed, so a call must spell out the widths the library expects, such as std::int32_t or
// ZBool(0); a wrong type is not caught by the compiler. A name that isn't found is recorded as a
// failure and gives R{} without a call.
template <class R = void, class... A> R tarn(const char *name, A... args)
{
    auto f = reinterpret_cast<R (*)(A...)>(dlsym(libraries().tarn, name));
    EXPECT_NE(f, nullptr) << name;
    if constexpr (std::is_void_v<R>) {
        if (f)
            f(args...);
    } else {
        return f ? f(args...) : R{};
    }
}

// Works as tarn() does, but for libzdrawing and without a default result type, so each call has to
// name what it gets back.
template <class R, class... A> R zdraw(const char *name, A... args)
{
    auto f = reinterpret_cast<R (*)(A...)>(dlsym(libraries().zdrawing, name));
    EXPECT_NE(f, nullptr) << name;
    return f ? f(args...) : R{};
}

// The dashboard properties the designer reads, and its pages.
constexpr std::int32_t DashboardCurrentDiagram = 4;
constexpr std::int32_t DashboardDVDashboard = 5;
constexpr std::int32_t DashboardPages = 41;
// A page's object entries: their kind, then left, top, width and height.
constexpr std::int32_t PageObjects = 2;
constexpr std::int32_t EntryKind = 0;
// Top, width and height are read at the next three numbers, 4, 5 and 6, so documentBounds() adds
// 1, 2 and 3 to this one.
constexpr std::int32_t EntryLeft = 3;

// What the dashboard notifications carried, read while they are delivered.
struct Heard {
    std::string name;
    void *subject = nullptr;
    // Kept as a bare value to compare, not to read through later: the paste notification carries
    // the number 1 here. What has to be read is copied into the members below.
    void *info = nullptr;
    // A byte copy of info, 16 bytes for a page list change and 24 for a copy; it stays empty for
    // the other names.
    std::vector<unsigned char> record;
    std::string json;
    std::string text;
};

// The lock guards heard, and changed is signalled after each addition, so a test can wait on one
// thread for what is delivered on another.
struct Listener {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Heard> heard;
};

// A single listener serves the whole process because hear() is a plain function that ignores its
// context arguments. It outlives each test, so what it heard must be cleared between them.
Listener &listener()
{
    static Listener made;
    return made;
}

// Turns a notification into a Heard that owns its data. The copying is done before the lock is
// taken, which then covers only the addition to the shared list.
void hear(void *, void *, const char *, const char *name, void *subject, void *info, void *)
{
    Heard h{name ? name : "", subject, info, {}, {}, {}};
    const auto *bytes = static_cast<const unsigned char *>(info);
    // Info is read as memory only for the two names handled here. For the others it is just
    // stored, since it need not be an address.
    if (h.name == "ChartsDashboardPageDiagramListChanged" && bytes)
        h.record.assign(bytes, bytes + 16);
    // This record holds a 64-bit size at 0, the JSON pointer at 8 and the text pointer at 16, 24
    // bytes in all. The strings are copied as well, because the copied record holds only their
    // addresses.
    if (h.name == "ChartsObjectCopied" && bytes) {
        h.record.assign(bytes, bytes + 24);
        const char *json = nullptr;
        const char *text = nullptr;
        std::memcpy(&json, bytes + 8, sizeof json);
        std::memcpy(&text, bytes + 16, sizeof text);
        // A null pointer becomes an empty string, as a std::string must not be built from null.
        // The JSON is taken up to its terminating zero, and the copy test compares that length
        // with the size in the record.
        h.json = json ? json : "";
        h.text = text ? text : "";
    }
    std::lock_guard locker(listener().lock);
    listener().heard.push_back(std::move(h));
    listener().changed.notify_all();
}

QByteArray workspaceFile()
{
    // Only ch-1 is on the page, so ch-2 is free to go on a page added later. The page has no
    // "drawing" member, which means its object must come from the list here, with the bounds that
    // AsFiled repeats.
    return R"({
  "format": "Zelmora BI workspace",
  "formatVersion": 1,
  "id": "ws-1",
  "objects": [
    {"kind": "dataSource", "id": "ds-1", "name": "Orders", "formatVersion": 1, "linkedConnections": []},
    {"kind": "chart", "id": "ch-1", "name": "Sales", "chartType": 11, "dataSource": "ds-1"},
    {"kind": "chart", "id": "ch-2", "name": "Costs", "chartType": 11, "dataSource": "ds-1"},
    {"kind": "dashboard", "id": "db-1", "name": "Board",
     "pages": [{"id": "p-1", "name": "Page 1",
                "objects": [{"kind": "chart", "id": "o-1", "chart": "ch-1", "left": 10, "top": 20, "width": 300,
                             "height": 200, "z": 0}]}]}
  ]
}
)";
}

// A file of an older version: a page without the library's drawing, whose
// objects also hold a text box, and a member of the page that is not ours.
QByteArray olderWorkspaceFile()
{
    // With a single chart, the dashboard is the third entry of "objects"; the test that uses this
    // file reads it at index 2.
    return R"({
  "format": "Zelmora BI workspace",
  "formatVersion": 1,
  "id": "ws-1",
  "objects": [
    {"kind": "dataSource", "id": "ds-1", "name": "Orders", "formatVersion": 1, "linkedConnections": []},
    {"kind": "chart", "id": "ch-1", "name": "Sales", "chartType": 11, "dataSource": "ds-1"},
    {"kind": "dashboard", "id": "db-1", "name": "Board",
     "pages": [{"id": "p-1", "name": "Page 1", "background": "paper",
                "objects": [{"kind": "chart", "id": "o-1", "chart": "ch-1", "left": 10, "top": 20, "width": 300,
                             "height": 200, "z": 0},
                            {"kind": "text", "id": "t-1", "text": "Quarterly", "left": 5, "top": 5, "width": 100,
                             "height": 20, "z": 1}]}]}
  ]
}
)";
}

// Adds to the workspace fixture a second notification centre that reports to hear(), a workspace
// file written anew for each test, and helpers that read the same page from both sides: the
// library's drawing and the document's entries.
class DashboardPagesTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        // The skip returns from here before the base class is set up. GoogleTest still calls
        // TearDown() afterwards, with dashboardCenter null.
        if (!libraries().tarn || !libraries().zdrawing)
            GTEST_SKIP() << "libtarn.so is not built next to the test program";
        ChartsWorkspaceTest::SetUp();
        {
            // Notifications of an earlier test would otherwise satisfy waitToHear() at once. The
            // list is emptied before the observers are added, so nothing of this test is lost.
            std::lock_guard locker(listener().lock);
            listener().heard.clear();
        }
        dashboardCenter = kor::notificationCenterCreate(facade.FCCHandle, hear);
        // Only the names listed here reach hear(). Waiting for another one would run into the
        // timeout of waitToHear().
        for (const char *name : {"ChartsDashboardPageDiagramListChanged", "ChartsObjectCopied", "ChartsObjectPasted",
                                 "ChartsDashboardObjectListChanged", "ChartsObjectPropertyChanged"})
            kor::notificationCenterAddObserver(dashboardCenter, this, this, "On", name, nullptr, nullptr);
        // Tests save over this file, so each one starts from a fresh copy.
        path = documents.filePath(QStringLiteral("pages.zbi"));
        writeFile(path, workspaceFile());
    }
    void TearDown() override
    {
        // Null when SetUp() skipped the test. The centre goes before the base class is torn down,
        // the reverse of the order in SetUp().
        if (dashboardCenter)
            kor::notificationCenterDestroy(dashboardCenter);
        ChartsWorkspaceTest::TearDown();
    }

    // Reads one interface property between a begin and an end of read access. The pointer is
    // handed back after the access has ended, for use as a handle.
    void *readInterface(void *object, std::int32_t property)
    {
        void *accessor = facade.beginReadAccess(object);
        void *value = kor::objectReadInterface(accessor, property, -1);
        facade.endAccess(accessor);
        return value;
    }
    // The workspace of the file, its dashboard opened in the designer.
    void *openBoard(void *&service)
    {
        // The service goes back through the parameter because callers need it for settling, saving
        // and undo. The checks are EXPECT ones since GoogleTest's ASSERT macros can't be used in a
        // function that returns a value; after a failure the remaining calls still run.
        service = newService();
        EXPECT_TRUE(openFile(service, path)) << (errors().empty() ? "" : errors().back());
        void *board = facade.chartsWorkspaceFormObtainDashboard(service, 0);
        EXPECT_TRUE(facade.chartsWorkspaceFormOpenDashboardDesign(service, board));
        return board;
    }
    // Handles differ between sessions, so a chart is looked up by its name in the given service.
    // The first match wins, and an unknown name gives nullptr.
    void *chartNamed(void *service, const QString &name)
    {
        for (qint32 i = 0; i < facade.chartsWorkspaceFormObtainNumberOfCharts(service); ++i) {
            void *chart = facade.chartsWorkspaceFormObtainChart(service, i);
            if (facade.chartsWorkspaceFormObtainChartName(service, chart) == name)
                return chart;
        }
        return nullptr;
    }
    // The core chart the one object of a page stands for.
    void *chartOnPage(void *dv, void *page)
    {
        // The represented object is reached through the page's selection, so everything is
        // selected first. The selection is left in place when this returns, and the copy test
        // builds on that.
        reinterpret_cast<void (*)(void *)>(dlsym(libraries().zdrawing, "zdraw_selectAllObjects"))(page);
        // Index 0 on the next line stands for the page's object only while exactly one is
        // selected.
        EXPECT_EQ(tarn<std::int32_t>("dv_getNumberOfSelectedDashboardObjectForDiagram", dv, page), 1);
        return tarn<void *>("dv_getRepresentedObjectFromSelectedDashboardObjectAtIndexFromDiagram", dv, page, 0);
    }
    // Searches all that was heard since the list was last cleared, so a notification that came
    // before this call counts too. A test that needs a new one clears the list first, as the undo
    // steps do. The result is false after twenty seconds without a match.
    bool waitToHear(const std::string &name)
    {
        std::unique_lock locker(listener().lock);
        return waitServingMainThread(locker, listener().changed, std::chrono::seconds(20), [&] {
            return std::any_of(listener().heard.begin(), listener().heard.end(),
                               [&](const Heard &h) { return h.name == name; });
        });
    }
    // Gives a copy of the newest match, so the caller can read it without the lock. With no match
    // the record is empty, which is why callers wait for the name before they read bytes from it.
    Heard heardLast(const std::string &name)
    {
        std::lock_guard locker(listener().lock);
        for (auto it = listener().heard.rbegin(); it != listener().heard.rend(); ++it)
            if (it->name == name)
                return *it;
        return {};
    }

    // The bounds of the one chart of the first page, as the library holds
    // them and as the document lists them.
    QList<double> libraryBounds(void *page)
    {
        // Reading the bounds also changes the page's selection to all of its objects.
        reinterpret_cast<void (*)(void *)>(dlsym(libraries().zdrawing, "zdraw_selectAllObjects"))(page);
        void *object = zdraw<void *>("zdraw_api_obtainSelectedObject", page, 0);
        ZDrawRect r{};
        // An empty list never equals the four expected numbers, so a missing object shows up as a
        // failed comparison.
        if (!object || !zdraw<ZBool>("zdraw_api_objectObtainBounds", object, &r))
            return {};
        return {r.x, r.y, r.width, r.height};
    }
    QList<double> documentBounds(void *board)
    {
        const std::vector<void *> pages = list(board, DashboardPages);
        if (pages.empty())
            return {};
        // Entries of another kind, such as a text box, are passed over. The document's whole
        // numbers become doubles so that they compare directly with the library's bounds.
        for (void *entry : list(pages[0], PageObjects))
            if (readString(entry, EntryKind) == "chart")
                return {double(readInt(entry, EntryLeft)), double(readInt(entry, EntryLeft + 1)),
                        double(readInt(entry, EntryLeft + 2)), double(readInt(entry, EntryLeft + 3))};
        return {};
    }
    // Moves the one object of a page, as a drag on the canvas ends.
    void moveObject(void *page, const ZDrawRect &to)
    {
        reinterpret_cast<void (*)(void *)>(dlsym(libraries().zdrawing, "zdraw_selectAllObjects"))(page);
        void *object = zdraw<void *>("zdraw_api_obtainSelectedObject", page, 0);
        // A failed ASSERT leaves only this helper; the calling test goes on with the object where
        // it was.
        ASSERT_TRUE(zdraw<ZBool>("zdraw_api_objectSetBounds", page, object, &to));
    }
    // What one UndoInfoChanged post says: the steps that can be undone, those that can be redone,
    // and whether the workspace is modified. The defaulted comparison lets whole lists be checked
    // at once.
    struct UndoInfo {
        std::int32_t undo = 0;
        std::int32_t redo = 0;
        bool modified = false;
        bool operator==(const UndoInfo &) const = default;
    };
    // Decodes the posts in the order they came: two 32-bit counts at 0 and 4, then a one-byte flag
    // at 8. The result covers only what was posted since forgetPosts().
    std::vector<UndoInfo> undoInfos()
    {
        std::vector<UndoInfo> infos;
        for (const Posted &post : posts())
            if (post.name == "UndoInfoChanged")
                infos.push_back({infoAt<std::int32_t>(post, 0), infoAt<std::int32_t>(post, 4),
                                 infoAt<unsigned char>(post, 8) != 0});
        return infos;
    }
    // Reads the page back from the file on disk, not from the open workspace, so it shows the last
    // save. A file without a dashboard gives an empty object.
    QJsonObject savedPage(std::int32_t index)
    {
        const QJsonDocument written = QJsonDocument::fromJson(bytesOf(path));
        for (const QJsonValue &value : written.object().value(QStringLiteral("objects")).toArray())
            if (value.toObject().value(QStringLiteral("kind")).toString() == QStringLiteral("dashboard"))
                return value.toObject().value(QStringLiteral("pages")).toArray()[index].toObject();
        return {};
    }

    void *dashboardCenter = nullptr;
    QString path;
};

// What the program's queueInMainThread routine was handed, to be run on the
// test's own (main) thread.
std::mutex blocksLock;
// Filled by queueBlock() and emptied by takeBlocks(), both under blocksLock, since work can be
// queued from other threads.
std::vector<void *> queuedBlocks;

// Only stores the block. Nothing runs until a test passes it to runMainThreadBlock(), so the test
// can look at the state in between.
void queueBlock(void *block)
{
    std::lock_guard locker(blocksLock);
    queuedBlocks.push_back(block);
}

// Empties the queue under the lock and returns what was in it, so the blocks run with the lock
// released and one of them may queue another. Called for its effect alone, it drops what an
// earlier test left behind.
std::vector<void *> takeBlocks()
{
    std::lock_guard locker(blocksLock);
    return std::exchange(queuedBlocks, {});
}

// The same rectangle is given twice, here as the library takes it and in AsMoved as the helpers
// return it. All four numbers differ from AsFiled, so a member that wasn't carried over is
// noticed.
const ZDrawRect Moved{400, 300, 320, 240};
const QList<double> AsFiled{10, 20, 300, 200};
const QList<double> AsMoved{400, 300, 320, 240};

TEST_F(DashboardPagesTest, NewDashboardComesWithTheChartsLibrarysDashboard)
{
    void *service = newService();
    void *made = nullptr;
    void *dv = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDashboard(service, QStringLiteral("Fresh"), made, dv));
    ASSERT_NE(dv, nullptr);
    // The call returns the library's dashboard directly, and the document's property must lead to
    // that same one.
    EXPECT_EQ(readInterface(made, DashboardDVDashboard), dv);
    EXPECT_EQ(tarn<std::int32_t>("dv_obtainPageDiagramsCount", dv), 1);
    EXPECT_EQ(readInterface(made, DashboardCurrentDiagram), tarn<void *>("dv_obtainPageDiagramAtIndex", dv, 0));
    settle(service);
}

TEST_F(DashboardPagesTest, PagesAreSavedAndFindTheirChartsInTheNextSession)
{
    void *service = nullptr;
    void *board = openBoard(service);
    void *dv = readInterface(board, DashboardDVDashboard);
    ASSERT_NE(dv, nullptr);
    // The page the file lists, made from its chart list.
    ASSERT_EQ(tarn<std::int32_t>("dv_obtainPageDiagramsCount", dv), 1);
    void *first = tarn<void *>("dv_obtainPageDiagramAtIndex", dv, 0);
    EXPECT_EQ(readInterface(board, DashboardCurrentDiagram), first);
    EXPECT_EQ(chartOnPage(dv, first), chartNamed(service, QStringLiteral("Sales")));

    // A second page, shown at once, with the other chart on it.
    tarn("dv_addNewDashboardPageDiagram", dv, first, 1);
    void *second = tarn<void *>("dv_obtainPageDiagramAtIndex", dv, 1);
    ASSERT_NE(second, nullptr);
    // Read straight after the page was added, before any wait: the property must already have
    // changed when the call returns.
    EXPECT_EQ(readInterface(board, DashboardCurrentDiagram), second);
    ASSERT_TRUE(waitToHear("ChartsDashboardPageDiagramListChanged"));
    const Heard listChanged = heardLast("ChartsDashboardPageDiagramListChanged");
    // The subject is the document's dashboard, while the record names the library's dashboard at 0
    // and the page at 8.
    EXPECT_EQ(listChanged.subject, board);
    void *recordDashboard = nullptr;
    void *recordPage = nullptr;
    // The two pointers fill exactly 16 bytes, so the size is settled before they are copied out.
    ASSERT_EQ(listChanged.record.size(), 16u);
    std::memcpy(&recordDashboard, listChanged.record.data(), sizeof(void *));
    std::memcpy(&recordPage, listChanged.record.data() + 8, sizeof(void *));
    EXPECT_EQ(recordDashboard, dv);
    EXPECT_EQ(recordPage, second);

    void *costs = chartNamed(service, QStringLiteral("Costs"));
    // The vector is needed only for the call that adds the charts and is freed right after it; the
    // chart handle itself is used again further down.
    void *charts = kor::handleVectorCreate();
    kor::handleVectorAdd(charts, costs);
    tarn("dv_addChartIntoDashboard", dv, second, board, charts);
    kor::handleVectorFree(charts);
    // The save waits for the object list change, because the checks on the file need the new chart
    // on its second page.
    ASSERT_TRUE(waitToHear("ChartsDashboardObjectListChanged"));
    settle(service);
    ASSERT_EQ(facade.designFormSave(service, false), 0) << (errors().empty() ? "" : errors().back());

    // The file names the charts by identifier under each page.
    const QJsonDocument written = QJsonDocument::fromJson(bytesOf(path));
    QJsonArray pages;
    for (const QJsonValue &value : written.object().value(QStringLiteral("objects")).toArray())
        if (value.toObject().value(QStringLiteral("kind")).toString() == QStringLiteral("dashboard"))
            pages = value.toObject().value(QStringLiteral("pages")).toArray();
    // The list stays empty when no dashboard was written, so this check has to come before a page
    // is picked by index.
    ASSERT_EQ(pages.size(), 2);
    const QJsonObject saved = pages[1].toObject();
    // The file opened at the start had no such member; saving adds the library's drawing beside
    // the list of objects.
    EXPECT_TRUE(saved.value(QStringLiteral("drawing")).isObject());
    EXPECT_EQ(saved.value(QStringLiteral("objects")).toArray()[0].toObject().value(QStringLiteral("chart")).toString(),
              QStringLiteral("ch-2"));

    // Another session: other handles, the same pages and charts.
    void *later = nullptr;
    // The first service is still open here, so its chart handles are still in use and the new
    // session can't be given the same ones.
    void *boardAgain = openBoard(later);
    void *dvAgain = readInterface(boardAgain, DashboardDVDashboard);
    ASSERT_NE(dvAgain, nullptr);
    ASSERT_EQ(tarn<std::int32_t>("dv_obtainPageDiagramsCount", dvAgain), 2);
    void *costsAgain = chartNamed(later, QStringLiteral("Costs"));
    // Makes the comparisons that follow mean something: with a different handle, the page can only
    // have found its chart through what was saved.
    ASSERT_NE(costsAgain, costs);
    EXPECT_EQ(chartOnPage(dvAgain, tarn<void *>("dv_obtainPageDiagramAtIndex", dvAgain, 1)), costsAgain);
    EXPECT_EQ(chartOnPage(dvAgain, tarn<void *>("dv_obtainPageDiagramAtIndex", dvAgain, 0)),
              chartNamed(later, QStringLiteral("Sales")));
    settle(later);
}

TEST_F(DashboardPagesTest, CopyAndPasteRequestsReachTheProgramAsNotifications)
{
    void *service = nullptr;
    void *board = openBoard(service);
    void *dv = readInterface(board, DashboardDVDashboard);
    void *page = tarn<void *>("dv_obtainPageDiagramAtIndex", dv, 0);
    // This also selects the page's object, which is what the copy request below acts on.
    ASSERT_NE(chartOnPage(dv, page), nullptr);

    tarn("dv_dashboardPageDiagramCopySelectedObjects", page);
    ASSERT_TRUE(waitToHear("ChartsObjectCopied"));
    const Heard copied = heardLast("ChartsObjectCopied");
    EXPECT_EQ(copied.subject, board);
    std::int64_t size = 0;
    // The size at the start of the record must match the JSON, as it is what tells a receiver how
    // much to take.
    std::memcpy(&size, copied.record.data(), sizeof size);
    EXPECT_EQ(size, std::int64_t(copied.json.size()));
    EXPECT_NE(copied.json.find("ch-1"), std::string::npos) << copied.json;
    // What the program would put on the clipboard pastes back.
    EXPECT_TRUE(tarn<ZBool>("dv_pasteDashboardObjectsToDiagram", dv, page, static_cast<const void *>(copied.json.data()),
                            std::int32_t(copied.json.size()), ZBool(0)));
    // The copied chart is pasted beside the original, so the page goes from one object to two.
    EXPECT_EQ(tarn<std::int32_t>("dv_getNumberOfDashboardObjectForDiagram", dv, page), 2);

    // The canvas menu's Paste asks the program, at the pointer.
    void *context = tarn<void *>("dv_dashboardPageDiagramObtainDesignMenuContext", page, static_cast<void *>(nullptr));
    // The item is found by its caption, so the order of the menu doesn't matter. If there were no
    // Paste item, nothing would be run and the wait below would fail.
    for (std::int32_t i = 0; i < tarn<std::int32_t>("dv_obtainRightClickMenuItemsCount", context); ++i) {
        void *item = tarn<void *>("dv_obtainRightClickMenuItemAtIndex", context, i);
        const char *caption = nullptr;
        std::int32_t indent = 0;
        ZBool checked = 0, enabled = 0;
        tarn("dv_obtainRightClickMenuItemInfo", item, &caption, &indent, &checked, &enabled);
        if (caption && std::string(caption) == "Paste") {
            EXPECT_TRUE(enabled);
            tarn("dv_runRightClickMenuItemAction", item);
        }
    }
    ASSERT_TRUE(waitToHear("ChartsObjectPasted"));
    const Heard pasted = heardLast("ChartsObjectPasted");
    EXPECT_EQ(pasted.subject, board);
    // For a paste from the menu, info is the number 1 itself and not the address of a record.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(pasted.info), 1);
    settle(service);
}

} // namespace

namespace {

TEST_F(DashboardPagesTest, AnEditIsOneUndoStepThatUndoAndRedoGiveBackToTheLibrary)
{
    void *service = nullptr;
    void *board = openBoard(service);
    void *dv = readInterface(board, DashboardDVDashboard);
    void *page = tarn<void *>("dv_obtainPageDiagramAtIndex", dv, 0);
    // Confirms the starting bounds, so that the later comparisons show a real move and a real
    // return.
    ASSERT_EQ(libraryBounds(page), AsFiled);
    settle(service);
    // Posts from opening the dashboard are dropped only after settling, so the list compared below
    // holds those of the move alone.
    forgetPosts();

    moveObject(page, Moved);
    settle(service);
    // The whole list is compared, so a second post for the same move would fail here as well.
    EXPECT_EQ(undoInfos(), (std::vector<UndoInfo>{{1, 0, true}})) << "one step, and the workspace is modified";
    EXPECT_EQ(documentBounds(board), AsMoved);

    // The steps build on each other: the move left {1, 0, true}, undo makes it {0, 1, false}
    // because the workspace is as filed again, and redo returns to {1, 0, true}. They can't be
    // reordered or run alone.
    const struct {
        const char *what;
        bool (TCCZelmora::*step)(void *);
        QList<double> bounds;
        UndoInfo info;
    } steps[] = {
        {"undo", &TCCZelmora::chartsWorkspaceFormUndo, AsFiled, {0, 1, false}},
        {"redo", &TCCZelmora::chartsWorkspaceFormRedo, AsMoved, {1, 0, true}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        forgetPosts();
        {
            // The wait further down must be answered by this step and not by the one before it.
            std::lock_guard locker(listener().lock);
            listener().heard.clear();
        }
        ASSERT_TRUE((facade.*step.step)(service));
        settle(service);
        EXPECT_EQ(documentBounds(board), step.bounds);
        // The same page, its object where the document has it, shown again.
        EXPECT_EQ(tarn<void *>("dv_obtainPageDiagramAtIndex", dv, 0), page);
        // The object must be put back in place of the moved one; a second copy would make the
        // count 2.
        EXPECT_EQ(tarn<std::int32_t>("dv_getNumberOfDashboardObjectForDiagram", dv, page), 1);
        EXPECT_EQ(libraryBounds(page), step.bounds);
        ASSERT_FALSE(undoInfos().empty());
        EXPECT_EQ(undoInfos().back(), step.info);
        ASSERT_TRUE(waitToHear("ChartsDashboardPageDiagramListChanged"));
        void *shown = nullptr;
        // The temporary Heard lives until the end of this statement, so its bytes are still valid
        // while the page pointer at 8 is copied.
        std::memcpy(&shown, heardLast("ChartsDashboardPageDiagramListChanged").record.data() + 8, sizeof shown);
        EXPECT_EQ(shown, page);
    }

    forgetPosts();
    ASSERT_EQ(facade.designFormSave(service, false), 0) << (errors().empty() ? "" : errors().back());
    settle(service);
    ASSERT_FALSE(undoInfos().empty());
    // Saving keeps the undo step and clears only the modified flag.
    EXPECT_EQ(undoInfos().back(), (UndoInfo{1, 0, false}));
}

TEST_F(DashboardPagesTest, AnUndoOnAnotherThreadGivesThePagesBackOnTheMainThread)
{
    // From here on, work meant for the main thread goes to queueBlock(). This has to be in place
    // before the dashboard is opened, as opening it queues work too.
    kor::registerCallbacks(nullptr, captureError, nullptr, nullptr, nullptr, nullptr, queueBlock, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr);
    takeBlocks();
    void *service = nullptr;
    void *board = openBoard(service);
    // The opened dashboard's charts get their diagrams on the main thread.
    for (void *block : takeBlocks())
        kor::runMainThreadBlock(facade.FCCHandle, block);
    void *dv = readInterface(board, DashboardDVDashboard);
    void *page = tarn<void *>("dv_obtainPageDiagramAtIndex", dv, 0);
    moveObject(page, Moved);
    settle(service);

    // Joining at once means the undo has finished before the checks, while the block it queued
    // still waits to be run.
    std::thread([&] { EXPECT_TRUE(facade.chartsWorkspaceFormUndo(service)); }).join();
    EXPECT_EQ(documentBounds(board), AsFiled);
    EXPECT_EQ(libraryBounds(page), AsMoved) << "the library is not touched off the main thread";
    const std::vector<void *> blocks = takeBlocks();
    // The queue was emptied after the dashboard was opened, so this one block comes from what
    // followed, and running it brings the library back to the document's bounds.
    ASSERT_EQ(blocks.size(), 1u);
    kor::runMainThreadBlock(facade.FCCHandle, blocks.front());
    EXPECT_EQ(libraryBounds(page), AsFiled);
    settle(service);
}

// A chart's data is fetched on the data thread, but the charts library's
// diagrams belong to the main thread, where the windows draw and free them:
// the result reaches the diagram (which then writes the chart's picture)
// only through the program's main-thread queue, and not at all once the
// chart's workspace was deleted in between.
TEST_F(DashboardPagesTest, AFetchedResultReachesTheChartsDiagramOnlyOnTheMainThread)
{
    for (const char *name : {"ChartsChartDataFetched", "ChartsObjectSnapshotted"})
        kor::notificationCenterAddObserver(center, this, this, "On", name, nullptr, nullptr);
    kor::registerCallbacks(nullptr, captureError, nullptr, nullptr, nullptr, nullptr, queueBlock, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr);
    takeBlocks();
    // Builds a separate workspace with a data source and a chart that has one field, and returns
    // its service. The chart comes back through the parameter. Its checks don't stop the test,
    // which is why HasFailure() is asked afterwards.
    const auto withChart = [&](void *&chart) {
        void *service = newService();
        void *source = queryDataSource(service, QStringLiteral("Orders"),
                                       QStringLiteral("SELECT o.ship_country FROM orders o"));
        void *diagram = nullptr;
        EXPECT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Chart"), source, chart, diagram));
        EXPECT_NE(diagram, nullptr);
        EXPECT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(
            service, chart, dataSourceField(service, source, QStringLiteral("Q.ship_country")), 0, 0));
        return service;
    };
    // The chart whose workspace will be deleted is made and opened first, so its work is expected
    // ahead of the other's.
    void *closingChart = nullptr;
    void *closing = withChart(closingChart);
    void *chart = nullptr;
    void *service = withChart(chart);
    ASSERT_FALSE(HasFailure());
    const auto snapshotted = [&](void *of) {
        const std::vector<Posted> all = posts();
        return std::any_of(all.begin(), all.end(),
                           [&](const Posted &p) { return p.name == "ChartsObjectSnapshotted" && p.subject == of; });
    };

    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(closing, closingChart));
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart));
    // Once both fetches are reported, the results exist but no block has been run, so neither
    // chart may have a picture yet.
    ASSERT_TRUE(waitForPost("ChartsChartDataFetched", closingChart));
    ASSERT_TRUE(waitForPost("ChartsChartDataFetched", chart));
    EXPECT_FALSE(snapshotted(closingChart) || snapshotted(chart)) << "the library is touched off the main thread";

    facade.closeFormService(closing);
    facade.deleteFormService(closing);
    // The handle is dead after the deletion, so it is taken out of the fixture's list of services.
    services.erase(std::find(services.begin(), services.end(), closing));
    for (void *block : takeBlocks())
        kor::runMainThreadBlock(facade.FCCHandle, block);
    // The surviving chart's picture marks the point at which the deleted one's would already have
    // shown, so its absence can be checked without waiting for a timeout.
    EXPECT_TRUE(waitForPost("ChartsObjectSnapshotted", chart));
    // Posted one after the other: the deleted workspace's would have come first.
    EXPECT_FALSE(snapshotted(closingChart));
}

TEST_F(DashboardPagesTest, EntriesThisVersionDoesNotDrawOutliveAnEditOfTheirPage)
{
    // Replaces the file SetUp() wrote, so it has to happen before the dashboard is opened.
    writeFile(path, olderWorkspaceFile());
    const QJsonObject filedPage = QJsonDocument::fromJson(olderWorkspaceFile())
                                      .object()
                                      .value("objects")
                                      .toArray()[2]
                                      .toObject()
                                      .value("pages")
                                      .toArray()[0]
                                      .toObject();
    void *service = nullptr;
    void *board = openBoard(service);
    void *dv = readInterface(board, DashboardDVDashboard);
    void *page = tarn<void *>("dv_obtainPageDiagramAtIndex", dv, 0);
    // The page lists two entries, but only the chart becomes an object in the library; the text
    // box lives on in the document alone.
    ASSERT_EQ(tarn<std::int32_t>("dv_getNumberOfDashboardObjectForDiagram", dv, page), 1);
    // The edit makes the page's entries be written from the library's objects, the moment at which
    // an entry the library doesn't know could be lost.
    moveObject(page, Moved);
    settle(service);
    ASSERT_EQ(facade.designFormSave(service, false), 0) << (errors().empty() ? "" : errors().back());

    const QJsonObject saved = savedPage(0);
    EXPECT_EQ(saved.value("id").toString(), QStringLiteral("p-1"));
    EXPECT_EQ(saved.value("background").toString(), QStringLiteral("paper"));
    const QJsonArray objects = saved.value("objects").toArray();
    ASSERT_EQ(objects.size(), 2) << QJsonDocument(saved).toJson().constData();
    // The conditional below picks which of the two variables is assigned, so every entry that
    // isn't a text box lands in chart.
    QJsonObject chart, text;
    for (const QJsonValue &value : objects)
        (value.toObject().value("kind").toString() == QStringLiteral("text") ? text : chart) = value.toObject();
    // Every entry is written with its chart member, empty for a text box.
    EXPECT_EQ(text.take("chart").toString(), QString());
    EXPECT_EQ(text, filedPage.value("objects").toArray()[1].toObject()) << QJsonDocument(text).toJson().constData();
    EXPECT_EQ(chart.value("id").toString(), QStringLiteral("o-1")) << "the chart that stays keeps its entry";
    // 400 is the left edge of Moved, where the file had 10: the edit was saved along with the
    // entries it had to leave alone.
    EXPECT_EQ(chart.value("left").toInt(), 400);
}

} // namespace
