// Validity of the objects of a charts workspace and what they tell before a
// delete, the relation graph read as the windows read it (on the notifying
// thread, under the relations' lock), the source connections of data
// sources, and the workspace's owner, key and set-up from a table or SQL.
#include "ChartsWorkspaceTestSupport.h"

#include <QRegularExpression>

using namespace chartstest;

namespace {

// The first four are list arguments for list(chartsOf(service), ...). The fifth names the list in
// which the objects of an unrecognised kind turn up, such as the "storyBoard" entry of the
// later-version file.
constexpr qint32 ValidityDataSources = 0, ValidityCharts = 1, ValidityDashboards = 2, ValidityParameters = 3,
                 ChartsUnknown = 4;
// Field numbers count within one type of object, so DataSourceFilters and ChartDataSource can both
// be 3. Each is to be used only with a handle of its own type.
constexpr qint32 DataSourceFilters = 3, DataSourceRemarks = 16, ChartDataSource = 3, NodeDisplayName = 11;

// A relation tree as text: "name(child, child)", children in list order.
struct RelationReading {
    // Guards both vectors, which the notifying thread fills while the test thread waits. They run
    // in parallel: entry i of each comes from the same post, so they must be appended to and
    // cleared together.
    std::mutex lock;
    std::condition_variable done;
    std::vector<std::pair<void *, std::string>> usingTrees; // subject, tree
    std::vector<std::pair<void *, std::string>> usedByTrees;
};
// One record serves all tests in the process, because readRelations is a plain function without a
// fixture. SetUp empties it, as handles of an earlier test could otherwise match a new object at
// the same address.
RelationReading &reading()
{
    static RelationReading made;
    return made;
}
// The service and facade that readRelations works with. listenToRelations sets both before it
// creates the notification center, since a post may arrive as soon as the observer is added.
TCCZelmora *readingFacade = nullptr;
void *readingService = nullptr;

// Reads field 0, the name. The library hands out an allocated string, so it is copied before
// stringFree; a null text becomes an empty name, because a std::string cannot be built from null.
std::string nameOf(void *object)
{
    void *accessor = readingFacade->beginReadAccess(object);
    char *text = nullptr;
    kor::objectReadString(accessor, 0, -1, &text);
    readingFacade->endAccess(accessor);
    std::string value = text ? text : "";
    kor::stringFree(text);
    return value;
}

// Writes the node's name and then its children on the chosen side, recursively. A chart whose data
// source uses one parameter gives "Revenue by Month(Monthly Sales(Year))"; a node without children
// gives the bare name. The caller must hold the relations' lock for the whole walk, and the
// recursion ends only because the chain of uses does.
std::string tree(void *relation, bool usingSide)
{
    std::string text = nameOf(readingFacade->chartsWorkspaceFormGetObjectRelationObject(relation));
    void *list = usingSide ? readingFacade->chartsWorkspaceFormGetObjectRelationUsingList(relation)
                           : readingFacade->chartsWorkspaceFormGetObjectRelationUsedByList(relation);
    const std::int32_t count = kor::handleVectorCount(list);
    for (std::int32_t i = 0; i < count; ++i)
        text += (i == 0 ? "(" : ", ") + tree(kor::handleVectorItem(list, i), usingSide);
    return count > 0 ? text + ")" : text;
}

// What a window's handler does: read the graph between lock and unlock on
// the notifying thread and keep only copies.
void readRelations(void *, void *, const char *, const char *name, void *subject, void *info, void *)
{
    // The null check comes first because comparing through std::string needs a real text. Other
    // posts are left without touching the relation graph.
    if (!name || std::string(name) != "ChartsObjectRelationFetched")
        return;
    // Both walks happen under one lock, so the two trees describe the same state of the graph. The
    // strings are complete before the unlock, and after it no relation handle is used any more.
    readingFacade->chartsWorkspaceFormLockObjectRelations(readingService);
    const std::string usingTree = tree(info, true);
    const std::string usedByTree = tree(info, false);
    readingFacade->chartsWorkspaceFormUnlockObjectRelations(readingService);
    // Taken only after the relations' lock is released, so this function does not hold the two
    // together and a waiting test cannot block the graph.
    std::lock_guard locker(reading().lock);
    reading().usingTrees.emplace_back(subject, usingTree);
    reading().usedByTrees.emplace_back(subject, usedByTree);
    reading().done.notify_all();
}

// The order in which the three connection routines below were called, as plain words. The lock is
// needed because the routines may run on another thread than the test.
struct RoutineLog {
    std::mutex lock;
    std::vector<std::string> calls;
};
RoutineLog &routineLog()
{
    static RoutineLog made;
    return made;
}
void validityBeginConnecting(void *, std::int64_t, void *, void *)
{
    std::lock_guard locker(routineLog().lock);
    routineLog().calls.push_back("begin");
}
// The outcome arrives as a number; anything but zero is logged as "connected".
void validityEndConnecting(void *, std::int64_t, void *, void *, quint8 connected)
{
    std::lock_guard locker(routineLog().lock);
    routineLog().calls.push_back(connected ? "connected" : "failed");
}
void closedConnection(void *, std::int64_t, void *, void *)
{
    std::lock_guard locker(routineLog().lock);
    routineLog().calls.push_back("closed");
}

// Adds to the shared fixture the validity observer and, for the tests that ask for it, a second
// notification center that records relation trees. The helpers that wait look into the shared
// record under its lock and give up after 20 seconds, so a post that does not come ends as a
// failed expectation and not as a hang.
class ChartsValidityTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        // validityPosts counts recorded posts, so without this observer it would find none.
        kor::notificationCenterAddObserver(center, this, this, "On", "ChartsObjectValidityChanged", nullptr, nullptr);
        {
            std::lock_guard locker(reading().lock);
            reading().usingTrees.clear();
            reading().usedByTrees.clear();
        }
        {
            std::lock_guard locker(routineLog().lock);
            routineLog().calls.clear();
        }
    }
    void TearDown() override
    {
        // The center goes before the base fixture is torn down, because its handler calls into the
        // facade. It is null in the tests that did not listen to relations.
        if (relationCenter)
            kor::notificationCenterDestroy(relationCenter);
        ChartsWorkspaceTest::TearDown();
    }

    // Returns a value, so it uses EXPECT: a fatal GoogleTest assertion can stand only in a
    // function returning void. A failed fetch is therefore reported while the test goes on.
    void *openSample()
    {
        void *service = newService();
        facade.chartsWorkspaceFormPrepareSampleFileSource(service);
        EXPECT_TRUE(facade.designFormFetch(service)) << (errors().empty() ? "" : errors().back());
        return service;
    }
    void *named(void *service, qint32 list, const std::string &name)
    {
        for (void *item : this->list(chartsOf(service), list)) {
            if (objectName(item) == name)
                return item;
        }
        ADD_FAILURE() << "no object named " << name;
        return nullptr;
    }
    // Matches the display name of a join-tree node. The text is compared before it is freed and
    // freed before the return, so a hit leaks nothing; a null text matches no name.
    void *nodeNamed(void *dataSource, const std::string &name)
    {
        for (void *node : list(dataSource, DataSourceNodes)) {
            void *accessor = facade.beginReadAccess(node);
            char *text = nullptr;
            kor::objectReadString(accessor, NodeDisplayName, -1, &text);
            facade.endAccess(accessor);
            const bool found = text && name == text;
            kor::stringFree(text);
            if (found)
                return node;
        }
        ADD_FAILURE() << "no node named " << name;
        return nullptr;
    }
    // The order matters: facade and service first, then the center with its handler, then the
    // observer. Posts made before this call are not recorded, so callers settle first when earlier
    // ones could confuse the result.
    void listenToRelations(void *service)
    {
        readingFacade = &facade;
        readingService = service;
        relationCenter = kor::notificationCenterCreate(facade.FCCHandle, readRelations);
        kor::notificationCenterAddObserver(relationCenter, this, this, "On", "ChartsObjectRelationFetched", nullptr,
                                           nullptr);
    }
    // Whether a reading for subject with that using tree comes within the
    // time; other posts for it may come before or after.
    bool readAs(void *subject, const std::string &usingTree)
    {
        // The condition looks through the whole record, so a reading that came before the call is
        // accepted at once. It proves that the tree was posted at some time, not that it is the
        // latest; relationsBecome is for that.
        std::unique_lock locker(reading().lock);
        return waitServingMainThread(locker, reading().done, std::chrono::seconds(20), [&] {
            for (const auto &[readFor, tree] : reading().usingTrees)
                if (readFor == subject && tree == usingTree)
                    return true;
            return false;
        });
    }
    // The trees read for subject, waiting for count readings of it.
    std::pair<std::string, std::string> relationsOf(void *subject, std::size_t count = 1)
    {
        // The count covers all readings of the subject since SetUp, not those since the call. A
        // second look at the same object therefore has to ask for 2, or it would be content with
        // the old reading.
        std::unique_lock locker(reading().lock);
        auto readings = [&] {
            return std::size_t(std::count_if(reading().usingTrees.begin(), reading().usingTrees.end(),
                                             [&](const auto &item) { return item.first == subject; }));
        };
        EXPECT_TRUE(waitServingMainThread(locker, reading().done, std::chrono::seconds(20),
                                          [&] { return readings() >= count; }));
        // Goes backwards to find the newest reading. The index is unsigned, so the loop counts
        // from size() down to 1 and uses i - 1; testing for i >= 0 would not end.
        for (std::size_t i = reading().usingTrees.size(); i > 0; --i) {
            if (reading().usingTrees[i - 1].first == subject)
                return {reading().usingTrees[i - 1].second, reading().usedByTrees[i - 1].second};
        }
        return {};
    }
    // The trees last read for subject once they are the ones expected, or
    // the last read when they do not come within the wait. An edit may post
    // the relations of more objects than the ones a test looks at, and a
    // post of an earlier edit may still be on its way.
    std::pair<std::string, std::string> relationsBecome(void *subject,
                                                        const std::pair<std::string, std::string> &expected)
    {
        // Compares the newest reading with the expected pair after each wake-up, so an outdated
        // one in between does no harm. The result of the wait is not used: after a timeout the
        // last pair is returned, and the caller's EXPECT_EQ then prints both sides.
        std::unique_lock locker(reading().lock);
        auto last = [&]() -> std::pair<std::string, std::string> {
            for (std::size_t i = reading().usingTrees.size(); i > 0; --i) {
                if (reading().usingTrees[i - 1].first == subject)
                    return {reading().usingTrees[i - 1].second, reading().usedByTrees[i - 1].second};
            }
            return {};
        };
        waitServingMainThread(locker, reading().done, std::chrono::seconds(20), [&] { return last() == expected; });
        return last();
    }
    // Counts the posts recorded since the last forgetPosts. It settles the service created last,
    // so a test with several services has to do its edits in that one.
    std::size_t validityPosts(void *charts)
    {
        settle(servicesBack());
        const std::vector<Posted> all = posts();
        return std::size_t(std::count_if(all.begin(), all.end(), [&](const Posted &p) {
            return p.name == "ChartsObjectValidityChanged" && p.subject == charts;
        }));
    }
    void *servicesBack() { return services.back(); }

    void *relationCenter = nullptr;
};

} // namespace

// Starts from a workspace in which all objects are valid, so that what is invalid after the
// deletion is due to the deletion. The undo then has to restore the same handles, the chart's
// binding and the earlier answers.
TEST_F(ChartsValidityTest, DeletedDataSourceMakesItsChartInvalidAndUndoBringsEverythingBack)
{
    void *service = openSample();
    void *charts = chartsOf(service);
    void *monthly = named(service, ValidityDataSources, "Monthly Sales");
    void *revenue = named(service, ValidityCharts, "Revenue by Month");
    for (qint32 kind : {ValidityDataSources, ValidityCharts, ValidityDashboards, ValidityParameters}) {
        for (void *object : list(charts, kind)) {
            SCOPED_TRACE(objectName(object));
            EXPECT_TRUE(facade.chartsWorkspaceFormObtainIsValid(service, object));
            EXPECT_EQ(facade.chartsWorkspaceFormObtainObjectDisplayStatus(service, object), 0);
            EXPECT_EQ(facade.chartsWorkspaceFormObtainInvalidObjectErrorMessage(service, object), QString());
        }
    }
    EXPECT_TRUE(facade.chartsWorkspaceFormValidateWorkspace(service, false));
    // The answer means "in use", not "may be deleted": it is true here because a chart is bound to
    // the data source, and the deletion below still succeeds.
    EXPECT_TRUE(facade.chartsWorkspaceFormDeleteDataSouceCheckInUse(service, monthly));

    // Work the opening started in the background may still note its own
    // validity: let it finish before counting what the deletion posts.
    settle(service);
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormDeleteDataSources(service, {monthly}));
    EXPECT_EQ(validityPosts(charts), 1u);
    EXPECT_FALSE(facade.chartsWorkspaceFormObtainIsValid(service, revenue));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainObjectDisplayStatus(service, revenue), 1);
    // The message has to name the data source although it is no longer in the list, so its name
    // must be obtainable from the deleted object.
    const QString reason = facade.chartsWorkspaceFormObtainInvalidObjectErrorMessage(service, revenue);
    EXPECT_TRUE(reason.contains(QStringLiteral("\"Monthly Sales\""))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("deleted"))) << reason.toStdString();
    // Silent validation shows nothing; the other shows the reason.
    forgetErrors();
    EXPECT_FALSE(facade.chartsWorkspaceFormValidateChart(service, revenue, true));
    EXPECT_TRUE(errors().empty());
    EXPECT_FALSE(facade.chartsWorkspaceFormValidateWorkspace(service, false));
    // There is one message and it equals the chart's own reason. The dashboard that shows the
    // chart adds none, so a fault is told once, at the object that has it.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(QString::fromStdString(errors()[0]), reason);
    // The chart of the other data source is untouched; a validation of the
    // wrong kind of object is refused.
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainIsValid(service, named(service, ValidityCharts, "Orders by Segment")));
    EXPECT_FALSE(facade.chartsWorkspaceFormValidateDashboard(service, revenue, true));

    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_EQ(validityPosts(charts), 1u);
    // The data source returns to the place it had, index 2, with the same handle, so windows that
    // kept the pointer can go on using it.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDataSource(service, 2, false), monthly);
    EXPECT_EQ(readObject(revenue, ChartDataSource), monthly);
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainIsValid(service, revenue));
    EXPECT_EQ(facade.chartsWorkspaceFormObtainInvalidObjectErrorMessage(service, revenue), QString());
    EXPECT_TRUE(facade.chartsWorkspaceFormDeleteDataSouceCheckInUse(service, monthly));
    EXPECT_TRUE(facade.chartsWorkspaceFormValidateWorkspace(service, false));
}

// The table pairs a question with its answer. The checks are stored as functions and run in the
// loop at the end, after all objects have been set up, and a wrong answer is printed with its
// description.
TEST_F(ChartsValidityTest, InUseChecksAnswerWhetherOthersStillUseTheObject)
{
    void *service = openSample();
    void *sales = named(service, ValidityDataSources, "Sales Orders");
    void *lines = named(service, ValidityDataSources, "Order Lines");
    void *monthly = named(service, ValidityDataSources, "Monthly Sales");
    void *revenue = named(service, ValidityCharts, "Revenue by Month");
    facade.chartsWorkspaceFormDuplicateChartsObjects(service, {revenue});
    // The copy gets the suffix " copy" and is placed on no dashboard, which makes it the
    // counterpart to the chart it was made from.
    void *copy = named(service, ValidityCharts, "Revenue by Month copy");
    void *empty = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Empty"),
                                                                      {sampleServer()}, empty, diagram));
    struct Case {
        const char *what;
        std::function<bool()> check;
        bool inUse;
    };
    const Case cases[] = {
        {"data source a chart is bound to",
         [&] { return facade.chartsWorkspaceFormDeleteDataSouceCheckInUse(service, monthly); }, true},
        {"data source no chart is bound to",
         [&] { return facade.chartsWorkspaceFormDeleteDataSouceCheckInUse(service, lines); }, false},
        {"chart on a dashboard", [&] { return facade.chartsWorkspaceFormDeleteChartCheckInUse(service, revenue); }, true},
        {"chart on no dashboard", [&] { return facade.chartsWorkspaceFormDeleteChartCheckInUse(service, copy); }, false},
        {"chart and its data source",
         [&] { return facade.chartsWorkspaceFormDeleteChartDataSourceInUse(service, revenue, monthly); }, true},
        {"chart and another data source",
         [&] { return facade.chartsWorkspaceFormDeleteChartDataSourceInUse(service, revenue, sales); }, false},
        {"table others are joined to",
         [&] {
             // The three tables of "Order Lines" show what counts as use: others are joined to
             // order_lines, a custom field reads products, and nothing depends on orders, although
             // it is part of the join as well.
             return facade.chartsWorkspaceFormDeleteDataSourceTableCheckInUse(service, lines,
                                                                              nodeNamed(lines, "order_lines"));
         },
         true},
        {"table a custom field reads",
         [&] {
             return facade.chartsWorkspaceFormDeleteDataSourceTableCheckInUse(service, lines,
                                                                              nodeNamed(lines, "products"));
         },
         true},
        {"table nothing reads",
         [&] {
             return facade.chartsWorkspaceFormDeleteDataSourceTableCheckInUse(service, lines, nodeNamed(lines, "orders"));
         },
         false},
        {"table of another data source",
         [&] {
             // The node is in use within its own data source, but the question is put to another
             // one, so the answer is false.
             return facade.chartsWorkspaceFormDeleteDataSourceTableCheckInUse(service, sales,
                                                                              nodeNamed(lines, "order_lines"));
         },
         false},
        {"connection the tables read through",
         [&] { return facade.chartsWorkspaceFormDeleteDataSourceServerCheckInUse(service, sales, sampleServer()); },
         true},
        {"connection of a data source without tables",
         [&] { return facade.chartsWorkspaceFormDeleteDataSourceServerCheckInUse(service, empty, sampleServer()); },
         false},
        {"nil object", [&] { return facade.chartsWorkspaceFormDeleteChartCheckInUse(service, nullptr); }, false},
        {"nil service", [&] { return facade.chartsWorkspaceFormDeleteDataSouceCheckInUse(nullptr, monthly); }, false},
    };
    for (const Case &item : cases)
        EXPECT_EQ(item.check(), item.inUse) << item.what;
}

// Opens a hand-written file whose objects differ in what is wrong with them, and compares
// validity, display status and all three messages for each. A message that does not apply must be
// empty, so a reason showing up under the wrong heading fails too.
TEST_F(ChartsValidityTest, PendingIncompatibleAndMissingParametersEachHaveTheirStatusAndText)
{
    // A later version's workspace: a data source of a later format and an
    // object of a kind this version does not know.
    const QString path = documents.filePath(QStringLiteral("later.zbi"));
    // "Later" has format version 2 inside a file that is itself of version 2, "Gone" reads through
    // a connection the project lacks, and "storyBoard" is the unknown kind. "Current" and "Year"
    // are sound and serve for comparison.
    writeFile(path, R"({"format": "Zelmora BI workspace", "formatVersion": 2, "objects": [
        {"kind": "dataSource", "id": "ds-1", "name": "Current", "formatVersion": 1,
         "linkedConnections": ["Zelmora Sample"],
         "nodes": [{"id": "n-1", "type": 1, "name": "Q", "connection": "Zelmora Sample",
                    "sql": "SELECT customer_id, country FROM customers",
                    "fields": [{"name": "customer_id", "type": 3}, {"name": "country", "type": 7}]}]},
        {"kind": "dataSource", "id": "ds-2", "name": "Later", "formatVersion": 2},
        {"kind": "dataSource", "id": "ds-3", "name": "Gone", "formatVersion": 1, "linkedConnections": ["Old Server"],
         "nodes": [{"id": "n-2", "type": 1, "name": "Q", "connection": "Old Server", "sql": "SELECT 1 AS one",
                    "fields": [{"name": "one", "type": 3}]}]},
        {"kind": "parameter", "id": "p-1", "name": "Year", "dataType": 3, "value": "2024"},
        {"kind": "storyBoard", "id": "sb-1", "name": "Story"}]})");
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << (errors().empty() ? "" : errors().back());
    void *current = named(service, ValidityDataSources, "Current");
    void *later = named(service, ValidityDataSources, "Later");
    void *gone = named(service, ValidityDataSources, "Gone");
    const std::vector<void *> unknown = list(chartsOf(service), ChartsUnknown);
    // A fatal check, because unknown[0] is read below and would be out of range on an empty list.
    ASSERT_EQ(unknown.size(), 1u);

    // Filters not yet applied: pending.
    void *accessor = facade.beginReadWriteAccess(readObject(current, DataSourceFilters));
    // The filter is inserted directly into the list under write access and nothing applies it
    // afterwards. That is what puts "Current" into the pending state with status 2.
    ASSERT_NE(kor::objectInsertNewObject(facade.FCCHandle, accessor, 0, Filter, 0), nullptr);
    facade.endAccess(accessor);

    struct Case {
        const char *what;
        void *object;
        bool valid;
        qint32 status;
        const char *invalidText;      // in the error message, or nullptr for none
        const char *warningText;      // in the pending warning
        const char *incompatibleText; // in the incompatibility message
    };
    // Status 0 is an object with nothing to tell, 1 an invalid one. Status 2 is shared by pending
    // filters and a later format, both still valid, so the messages are what tells them apart. The
    // unknown kind is invalid and explains itself in two messages.
    const Case cases[] = {
        {"pending filters", current, true, 2, nullptr, "\"Current\"", nullptr},
        {"later format", later, true, 2, nullptr, nullptr, "later version"},
        {"unknown kind", unknown[0], false, 1, "later version", nullptr, "later version"},
        {"connection gone", gone, false, 1, "\"Old Server\"", nullptr, nullptr},
        {"parameter", named(service, ValidityParameters, "Year"), true, 0, nullptr, nullptr, nullptr},
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.what);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainIsValid(service, item.object), item.valid);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainObjectDisplayStatus(service, item.object), item.status);
        const std::pair<QString, const char *> texts[] = {
            {facade.chartsWorkspaceFormObtainInvalidObjectErrorMessage(service, item.object), item.invalidText},
            {facade.chartsWorkspaceFormObtainPendingObjectWarningMessage(service, item.object), item.warningText},
            {facade.chartsWorkspaceFormObtainIncompatibleObjectErrorMessage(service, item.object),
             item.incompatibleText},
        };
        for (const auto &[text, wanted] : texts) {
            if (wanted)
                EXPECT_TRUE(text.contains(QString::fromUtf8(wanted))) << text.toStdString();
            else
                EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        }
    }

    // A text that refers to a parameter the workspace lacks makes its object
    // invalid, and naming one it has makes it valid again.
    writeString(current, DataSourceRemarks, "Customers of {{Region}}");
    // The workspace has one parameter, "Year", so {{Region}} refers to nothing. Validity follows
    // the text at once: replacing the name makes the object valid without a save or reopening.
    EXPECT_FALSE(facade.chartsWorkspaceFormObtainIsValid(service, current));
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainInvalidObjectErrorMessage(service, current)
                    .contains(QStringLiteral("\"Region\"")));
    writeString(current, DataSourceRemarks, "Customers of {{Year}}");
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainIsValid(service, current));
}

TEST_F(ChartsValidityTest, AWorkspaceOfManyObjectsGivesEachObjectsOwnReasonInTheOrderOfItsLists)
{
    // Enough objects of each kind to be looked into on several threads:
    // data sources that lack a parameter, charts through an invalid data
    // source or one the workspace lacks, dashboards showing a missing chart.
    constexpr int Count = 300;
    // Built as text so that the file can hold references no editing call would make, such as
    // charts bound to ids that do not exist.
    QByteArray text = R"({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": [)";
    // Puts a comma before an object unless the text still ends with the opening bracket, so the
    // first object gets none and the list stays valid JSON.
    auto add = [&text](const QString &object) { text += (text.endsWith('[') ? "" : ",") + object.toUtf8(); };
    // The objects go into the file interleaved; the lists keep their kinds apart.
    for (int i = 0; i < Count; ++i) {
        // The first arg() replaces both %1 with the number, the second puts the remarks or nothing
        // in place of %2. Source 5 refers to {{Missing 5}}, Source 6 has no remarks; 60 of the 300
        // lack their parameter.
        add(QStringLiteral(R"({"kind": "dataSource", "id": "ds-%1", "name": "Source %1"%2})")
                .arg(i)
                .arg(i % 5 == 0 ? QStringLiteral(R"(, "remarks": "Sales of {{Missing %1}}")").arg(i) : QString()));
        // Charts 3, 10, 17 and so on are bound to an id that is not in the file; the others use
        // the data source with their own number, which may itself be invalid.
        add(QStringLiteral(R"({"kind": "chart", "id": "c-%1", "name": "Chart %1", "dataSource": "%2"})")
                .arg(i)
                .arg(i % 7 == 3 ? QStringLiteral("gone-%1").arg(i) : QStringLiteral("ds-%1").arg(i)));
        // The dashboard shows its chart twice, or for 1, 5, 9 and so on once beside a missing one.
        // The good entry comes first, so a validation that stopped after the first entry would
        // miss the fault.
        add(QStringLiteral(R"({"kind": "dashboard", "id": "d-%1", "name": "Board %1", "pages": [{"name": "Page",)"
                           R"( "objects": [{"chart": "c-%1"}, {"chart": "%2"}]}]})")
                .arg(i)
                .arg(i % 4 == 1 ? QStringLiteral("lost-%1").arg(i) : QStringLiteral("c-%1").arg(i)));
    }
    text += "]}";
    const QString path = documents.filePath(QStringLiteral("many.zbi"));
    writeFile(path, text);
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << (errors().empty() ? "" : errors().back());

    // Filled in the order of the lists: 60 data sources, 94 charts, 75 dashboards, 229 reasons in
    // all. The order in the file is different, so the comparison also shows that the result does
    // not follow it.
    QStringList wanted;
    auto sourceReason = [](int i) {
        return QStringLiteral("Data source \"Source %1\" refers to the parameter \"Missing %1\", which the workspace "
                              "does not have.")
            .arg(i);
    };
    for (int i = 0; i < Count; ++i)
        if (i % 5 == 0)
            wanted << sourceReason(i);
    for (int i = 0; i < Count; ++i) {
        // The missing data source is tested first, since numbers such as 10 meet both conditions.
        // Chart 10 is bound to "gone-10" and gets the missing text, although Source 10 is invalid
        // too. A chart with an invalid data source repeats that source's reason after its own
        // sentence.
        if (i % 7 == 3)
            wanted << QStringLiteral("The data source of chart \"Chart %1\" is not in this workspace.").arg(i);
        else if (i % 5 == 0)
            wanted << QStringLiteral("The data source \"Source %1\" of chart \"Chart %1\" is not valid. ").arg(i) +
                          sourceReason(i);
    }
    // Showing an invalid chart is no reason here: Board 0 shows the invalid Chart 0 and is not
    // expected to complain. Only a chart that is missing counts against a dashboard.
    for (int i = 0; i < Count; ++i)
        if (i % 4 == 1)
            wanted << QStringLiteral("A chart on page \"Page\" of dashboard \"Board %1\" is not in this workspace.").arg(i);

    forgetErrors();
    EXPECT_FALSE(facade.chartsWorkspaceFormValidateWorkspace(service, false));
    ASSERT_EQ(errors().size(), 1u);
    // All reasons come in a single message, one on each line, so the window shows one box and not
    // 229.
    const QStringList told = QString::fromStdString(errors()[0]).split('\n');
    // The sizes must agree before the loop, which reads wanted at the indices of told.
    ASSERT_EQ(told.size(), wanted.size());
    for (qsizetype i = 0; i < told.size(); ++i)
        ASSERT_EQ(told[i], wanted[i]) << "reason " << i;

    // Each object on its own says the same as the pass over all of them.
    QStringList one;
    for (qint32 kind : {ValidityDataSources, ValidityCharts, ValidityDashboards}) {
        for (void *object : list(chartsOf(service), kind)) {
            const QString reason = facade.chartsWorkspaceFormObtainInvalidObjectErrorMessage(service, object);
            // The two answers must agree for each object: valid exactly when there is no message.
            // Parameters are left out of the kinds because the file has none.
            EXPECT_EQ(facade.chartsWorkspaceFormObtainIsValid(service, object), reason.isEmpty());
            if (!reason.isEmpty())
                one << reason;
        }
    }
    EXPECT_EQ(one, wanted);
}

TEST_F(ChartsValidityTest, RelationsAreReadUnderTheLockOnTheNotifyingThread)
{
    void *service = openSample();
    void *charts = chartsOf(service);
    void *monthly = named(service, ValidityDataSources, "Monthly Sales");
    void *revenue = named(service, ValidityCharts, "Revenue by Month");
    void *board = named(service, ValidityDashboards, "Sales Overview");
    void *year = named(service, ValidityParameters, "Year");
    // The reference in the remarks makes the data source use the parameter. This adds a level to
    // the graph, from dashboard over chart and data source to parameter.
    writeString(monthly, DataSourceRemarks, "Sales of {{Year}}");
    // The edit posts the relations it changed on its own; they are in before
    // the fetches below are listened to, or one of them could be read as
    // a fetch's answer.
    settle(service);
    listenToRelations(service);

    facade.chartsWorkspaceFormFetchObjectRelation(service, revenue, false);
    // The first tree goes down to what the chart uses, the second up to what uses it. Both start
    // with the chart itself.
    EXPECT_EQ(relationsOf(revenue),
              (std::pair<std::string, std::string>{"Revenue by Month(Monthly Sales(Year))",
                                                   "Revenue by Month(Sales Overview)"}));
    // The same node goes to the windows that watch the charts container.
    EXPECT_TRUE(readAs(charts, "Revenue by Month(Monthly Sales(Year))"));

    facade.chartsWorkspaceFormFetchObjectRelation(service, year, false);
    // The parameter uses nothing, so its first tree is the bare name, while the other climbs three
    // levels to the dashboard.
    EXPECT_EQ(relationsOf(year), (std::pair<std::string, std::string>{
                                     "Year", "Year(Monthly Sales(Revenue by Month(Sales Overview)))"}));

    // With the related objects: the dashboard and both charts are posted too.
    facade.chartsWorkspaceFormFetchObjectRelation(service, board, true);
    // The children come in the order in which the dashboard lists its charts, so the text would
    // change if the order did.
    EXPECT_EQ(relationsOf(board).first,
              "Sales Overview(Revenue by Month(Monthly Sales(Year)), Orders by Segment(Sales Orders))");
    EXPECT_EQ(relationsOf(named(service, ValidityCharts, "Orders by Segment")).second,
              "Orders by Segment(Sales Overview)");
    // One reading of this chart is left from the first fetch, so waiting for two makes sure that
    // the one from the dashboard's fetch has arrived.
    EXPECT_EQ(relationsOf(revenue, 2).first, "Revenue by Month(Monthly Sales(Year))");

    // A later fetch sees the document as it is then.
    ASSERT_TRUE(facade.chartsWorkspaceFormDeleteDataSources(service, {monthly}));
    facade.chartsWorkspaceFormFetchObjectRelation(service, revenue, false);
    // With the data source gone the tree is reduced to the chart's own name. Waiting for that
    // exact text passes over the longer trees recorded for the chart earlier.
    EXPECT_TRUE(readAs(revenue, "Revenue by Month"));
    // Objects outside the workspace are not fetched.
    int stranger = 0;
    facade.chartsWorkspaceFormFetchObjectRelation(service, &stranger, true);
    facade.chartsWorkspaceFormFetchObjectRelation(service, nullptr, true);

    // The lock keeps other threads out until it is released, and an unlock
    // from a thread that does not hold it changes nothing.
    facade.chartsWorkspaceFormLockObjectRelations(service);
    // Atomic because one thread writes it while the other reads it without a lock in common.
    std::atomic<bool> entered{false};
    std::thread other([&] {
        // This thread does not hold the lock, so the call must leave the main thread's hold in
        // place. If it released it, the next line would get through during the pause below and
        // entered would be true too early.
        facade.chartsWorkspaceFormUnlockObjectRelations(service);
        facade.chartsWorkspaceFormLockObjectRelations(service);
        entered = true;
        facade.chartsWorkspaceFormUnlockObjectRelations(service);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A thread that starts slowly cannot make this fail, since entered is false until the lock is
    // obtained. The pause just gives a wrongly opened lock time to show.
    EXPECT_FALSE(entered);
    facade.chartsWorkspaceFormUnlockObjectRelations(service);
    other.join();
    EXPECT_TRUE(entered);
}

// The cases run in order on one workspace and build on each other: the first renames the chart, so
// the later ones expect "Revenue". A case with an empty function looks at a second object affected
// by the edit before it.
TEST_F(ChartsValidityTest, AnEditThatChangesWhatObjectsUsePostsTheirRelationsWithoutAFetch)
{
    void *service = openSample();
    settle(service);
    listenToRelations(service);
    void *monthly = named(service, ValidityDataSources, "Monthly Sales");
    void *sales = named(service, ValidityDataSources, "Sales Orders");
    void *revenue = named(service, ValidityCharts, "Revenue by Month");
    void *board = named(service, ValidityDashboards, "Sales Overview");

    // Each edit is followed by the relations of every object whose uses (or
    // the names of what it uses) it changed, as they now stand.
    struct Case {
        const char *edit;
        std::function<void()> run;
        void *subject;
        std::pair<std::string, std::string> trees;
    };
    // Binding the chart to "Sales Orders" changes two ends. The chart's tree shows the new source,
    // and "Monthly Sales", which nothing uses any more, shrinks to its bare name on both sides.
    const Case cases[] = {
        {"a chart given a new name: the dashboard that shows it",
         [&] { ASSERT_TRUE(facade.chartsWorkspaceFormSetChartName(service, revenue, QStringLiteral("Revenue"))); },
         board, {"Sales Overview(Revenue(Monthly Sales), Orders by Segment(Sales Orders))", "Sales Overview"}},
        {"the same edit: the data source the chart is bound to", [] {}, monthly,
         {"Monthly Sales", "Monthly Sales(Revenue(Sales Overview))"}},
        {"a chart bound to another data source: the chart",
         [&] { facade.chartsWorkspaceFormSetChartDataSource(service, revenue, sales); }, revenue,
         {"Revenue(Sales Orders)", "Revenue(Sales Overview)"}},
        {"the same edit: the data source it left", [] {}, monthly, {"Monthly Sales", "Monthly Sales"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edit);
        // An ASSERT inside one of the functions leaves just that function, so the comparison below
        // still runs and reports for the same case.
        c.run();
        EXPECT_EQ(relationsBecome(c.subject, c.trees), c.trees);
    }
}

TEST_F(ChartsValidityTest, SourceConnectionsOpenAndCloseWithTheWindowsRoutines)
{
    void *service = openSample();
    int window = 0;
    // The address of window and the 7 are handed over with each routine. The logging functions
    // ignore what they receive, so the test checks which routines are called and in which order,
    // not their arguments.
    facade.chartsWorkspaceFormSetServerBeginConnectingCallbackFunc(service, &window, 7, validityBeginConnecting);
    facade.chartsWorkspaceFormSetServerEndConnectingCallbackFunc(service, &window, 7, validityEndConnecting);
    facade.chartsWorkspaceFormSetServerStatusBecomeClosedCallbackFunc(service, &window, 7, closedConnection);
    void *sales = named(service, ValidityDataSources, "Sales Orders");
    void *server = facade.chartsWorkspaceFormObtainSourceServer(service, sales, 0);
    // The data source gives out the project's own connection, not a copy, so closing it concerns
    // the other data sources that read through it as well.
    ASSERT_EQ(server, sampleServer());

    EXPECT_TRUE(facade.chartsWorkspaceFormOpenServer(service, sales, server, true));
    EXPECT_TRUE(facade.chartsWorkspaceFormCloseServer(service, server));
    {
        // Closed once for each of the three data sources that read through it.
        std::lock_guard locker(routineLog().lock);
        EXPECT_EQ(routineLog().calls,
                  (std::vector<std::string>{"begin", "connected", "closed", "closed", "closed"}));
    }
    // A connection that is not one of the data source's, and nil.
    void *empty = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Empty"), {}, empty,
                                                                      diagram));
    // The connection itself is good; it is refused because "Empty" was created with no linked
    // connections. Neither refusal shows a message.
    EXPECT_FALSE(facade.chartsWorkspaceFormOpenServer(service, empty, server, true));
    EXPECT_FALSE(facade.chartsWorkspaceFormCloseServer(service, nullptr));
    EXPECT_TRUE(errors().empty());

    // A database file has no password to change; the reason is shown.
    EXPECT_FALSE(facade.chartsWorkspaceFormChangeConnectionPassword(service, server));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("no password"), std::string::npos) << errors()[0];

    // Resetting closes what is open, and tells the window.
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenServer(service, sales, server, false));
    {
        // The scope ends before the next facade call. The routines take the same lock, and a
        // std::mutex held here would block them.
        std::lock_guard locker(routineLog().lock);
        routineLog().calls.clear();
    }
    // Takes a chart as well as a data source: here the connection is reached through the chart's
    // data source. The log was emptied before, so the single "closed" comes from this call.
    facade.chartsWorkspaceFormResetServerPasswords(service, named(service, ValidityCharts, "Orders by Segment"));
    std::lock_guard locker(routineLog().lock);
    EXPECT_EQ(routineLog().calls, (std::vector<std::string>{"closed"}));
}

// Two ways for a connection to fail: the name is unknown to the project, or the system cannot be
// reached from this machine. In both cases the data source still gives out a connection object,
// and the fault shows when it is opened.
TEST_F(ChartsValidityTest, ConnectionTheProjectLacksOrOfAnotherSystemFailsToOpenWithItsReason)
{
    const QString path = documents.filePath(QStringLiteral("gone.zbi"));
    writeFile(path, R"({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": [
        {"kind": "dataSource", "id": "ds-1", "name": "Gone", "linkedConnections": ["Old Server"]}]})");
    void *service = newService();
    ASSERT_TRUE(openFile(service, path));
    void *gone = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
    void *standIn = facade.chartsWorkspaceFormObtainSourceServer(service, gone, 0);
    // The object stands for a connection that the project does not have, so the data source keeps
    // its entry and the message can name "Old Server".
    ASSERT_NE(standIn, nullptr);
    EXPECT_FALSE(facade.chartsWorkspaceFormOpenServer(service, gone, standIn, true));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("\"Old Server\""), std::string::npos) << errors()[0];

    // A workspace connection of a system this machine has no client for.
    void *server = nullptr;
    facade.chartsWorkspaceFormPrepareImportServer(service, ccORA, 0, server);
    ASSERT_NE(server, nullptr);
    // The prepared connection gets its name through field 0 before the data source is made from
    // it.
    writeString(server, 0, "Warehouse");
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportServer(service, QStringLiteral("Warehouse"), server,
                                                                       dataSource, diagram));
    // The connection is asked for again through the data source, so the test opens the one that
    // the workspace keeps and does not rely on it being the prepared object.
    void *kept = facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0);
    ASSERT_NE(kept, nullptr);
    // Removes the message of the first failure, so the size check below counts the second alone.
    forgetErrors();
    EXPECT_FALSE(facade.chartsWorkspaceFormOpenServer(service, dataSource, kept, true));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("could not be opened"), std::string::npos) << errors()[0];
}

TEST_F(ChartsValidityTest, OwnerAndHashedPathIdentifyTheWorkspace)
{
    const QString first = documents.filePath(QStringLiteral("first.zbi"));
    const QString second = documents.filePath(QStringLiteral("second.zbi"));
    // Both files have the same content, so a difference between their keys can come only from
    // their paths.
    for (const QString &path : {first, second})
        writeFile(path, R"({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": []})");
    void *one = newService();
    void *again = newService();
    void *other = newService();
    ASSERT_TRUE(openFile(one, first));
    ASSERT_TRUE(openFile(again, first));
    ASSERT_TRUE(openFile(other, second));
    const QString key = facade.chartsWorkspaceFormObtainChartsWorkspaceHashedPath(one);
    // The anchors make the whole key count: exactly 16 lowercase hexadecimal digits. A path or an
    // uppercase hash would not match.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(key).hasMatch()) << key.toStdString();
    EXPECT_EQ(facade.chartsWorkspaceFormObtainChartsWorkspaceHashedPath(again), key);
    // Two services that opened the same file share the key, so it identifies the workspace file
    // and not the service.
    EXPECT_NE(facade.chartsWorkspaceFormObtainChartsWorkspaceHashedPath(other), key);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainChartsWorkspaceHashedPath(nullptr), QString());
    EXPECT_EQ(facade.chartsWorkspaceFormObtainWorkspaceOwner(one), localProject());
    EXPECT_EQ(facade.chartsWorkspaceFormObtainWorkspaceOwner(nullptr), nullptr);
}

TEST_F(ChartsValidityTest, WorkspaceIsSetUpFromATableOrAQueryOfAConnection)
{
    void *service = newService();
    struct Check {
        const char *what;
        void *holder;
        const char *sql;
        bool valid;
    };
    // What counts is one runnable query. A closing semicolon and comments after it are accepted,
    // even a comment that contains a semicolon, but a second statement is not. The query on the
    // missing table shows that the text is also checked against the connection and not just by its
    // form.
    const Check checks[] = {
        {"a query", sampleServer(), "SELECT customer_id, country FROM customers;", true},
        {"not a query", sampleServer(), "DELETE FROM customers", false},
        {"a query, its semicolon and a comment", sampleServer(), "SELECT customer_id FROM customers; -- all", true},
        {"a query, its semicolon and a block comment", sampleServer(), "SELECT 1 AS a ;\n/* one; */", true},
        {"two statements", sampleServer(), "SELECT 1; DELETE FROM customers", false},
        {"two statements and a comment", sampleServer(), "SELECT 1; DELETE FROM customers; -- x", false},
        {"no such table", sampleServer(), "SELECT * FROM no_such_table", false},
        {"empty", sampleServer(), "  ", false},
        {"no connection", nullptr, "SELECT 1", false},
    };
    for (const Check &item : checks)
        EXPECT_EQ(facade.chartsWorkspaceFormCheckHolderAndSQLIsValidForWorkspace(service, item.holder,
                                                                                 QString::fromUtf8(item.sql)),
                  item.valid)
            << item.what;

    ASSERT_TRUE(facade.chartsWorkspaceFormSetupWorkspaceFromSQL(service, sampleServer(), QStringLiteral("Countries"),
                                                               QStringLiteral("SELECT DISTINCT country FROM customers")));
    void *countries = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDataSourceName(service, countries), QStringLiteral("Countries"));
    // The query has no ORDER BY, so the database promises no order of rows; both sides are sorted
    // before they are compared.
    EXPECT_EQ(sorted(rows(refreshed(service, countries))), sorted(handRows("SELECT DISTINCT country FROM customers")));

    ASSERT_TRUE(facade.chartsWorkspaceFormSetupWorkspaceFromDataObject(service, sampleTable("products")));
    // Index 1, because a second set-up adds its data source to the workspace and leaves
    // "Countries" at index 0.
    void *products = facade.chartsWorkspaceFormObtainDataSource(service, 1, false);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDataSourceName(service, products), QStringLiteral("products"));
    EXPECT_EQ(rows(refreshed(service, products)).size(), handRows("SELECT * FROM products").size());

    // A query that cannot run leaves no data source behind.
    forgetErrors();
    EXPECT_FALSE(facade.chartsWorkspaceFormSetupWorkspaceFromSQL(service, sampleServer(), QStringLiteral("Broken"),
                                                                QStringLiteral("SELECT * FROM no_such_table")));
    EXPECT_FALSE(errors().empty());
    // Still the two made above. The failed set-up must take back whatever it had begun, or the
    // count would be 3.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, true), 2);
}
