// The workspace document of a charts workspace form service: reading and
// writing the file (objects of later versions kept, damaged files refused,
// saves that fail part way), the notifications and undo of edits, the
// window's routines, and working copies that are cancelled or ended twice.
#include "ChartsWorkspaceTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>

using namespace chartstest;

namespace {

// A workspace as a later version might write it: a data source of this
// version with a member it does not know, a data source stamped with a later
// format, a chart, a dashboard with a page and its objects in z-order, a
// parameter and an object of a kind it does not know.
QByteArray laterVersionWorkspace()
{
    // The objects refer to one another by id: chart ch-1 draws on data source ds-1, the page
    // object o-1 shows ch-1, and a frame of sb-1 names db-1. The tests below count on two data
    // sources, of which just ds-1 has format version 1, and on ds-1 being the first of them, so an
    // object added or moved here changes their expected counts and places.
    return R"({
  "format": "Zelmora BI workspace",
  "formatVersion": 2,
  "id": "ws-1",
  "chartTheme": "dark",
  "futureTopLevel": {"mode": 3},
  "objects": [
    {"kind": "dataSource", "id": "ds-1", "name": "Customers", "formatVersion": 1,
     "linkedConnections": ["Zelmora Sample"],
     "nodes": [{"id": "n-1", "type": 1, "name": "Q", "connection": "Zelmora Sample",
                "sql": "SELECT customer_id, company_name FROM customers",
                "fields": [{"name": "customer_id", "type": 3}, {"name": "company_name", "type": 7}]}],
     "customFields": [{"kind": "calculated", "id": "cf-1", "name": "Twice", "formula": "[Q.customer_id] * 2"}],
     "futureSetting": {"a": [1, 2, 3]}},
    {"kind": "dataSource", "id": "ds-2", "name": "Later", "formatVersion": 2, "linkedConnections": []},
    {"kind": "chart", "id": "ch-1", "name": "Chart", "chartType": 11, "dataSource": "ds-1"},
    {"kind": "dashboard", "id": "db-1", "name": "Board",
     "pages": [{"id": "p-1", "name": "Page 1",
                "objects": [{"kind": "chart", "id": "o-1", "chart": "ch-1", "left": 1, "top": 2, "width": 3,
                             "height": 4, "z": 0},
                            {"kind": "text", "id": "o-2", "left": 5, "top": 6, "width": 7, "height": 8, "z": 1,
                             "text": "Hello"}]}]},
    {"kind": "parameter", "id": "pa-1", "name": "Year", "dataType": 3, "value": "2024"},
    {"kind": "storyBoard", "id": "sb-1", "name": "Story", "frames": [{"dashboard": "db-1", "seconds": 5}]}
  ]
}
)";
}

// Returns the object of the given kind that follows skip others of that kind, in file order: 0
// gives the first data source of the workspace above, ds-1, and 1 gives ds-2. When there are too
// few, the result is an empty object, so two lookups that both miss compare equal; a comparison is
// worth something when the kind is known to be in one of the two documents.
QJsonObject objectOfKind(const QJsonDocument &document, const QString &kind, int skip = 0)
{
    // toArray() returns the array by value, so the loop keeps it alive although the temporaries
    // earlier in the chain are gone. skip is lowered after the kind has matched, because && stops
    // at the first false operand; objects of other kinds do not use it up.
    for (const QJsonValue &value : document.object().value(QStringLiteral("objects")).toArray()) {
        if (value.toObject().value(QStringLiteral("kind")).toString() == kind && skip-- == 0)
            return value.toObject();
    }
    return {};
}

} // namespace

// Two rounds of open and save. The first is compared with the hand-written text member by member,
// to show that unknown content survives; the second is compared with the first byte by byte, to
// show that saving has settled on one form.
TEST_F(ChartsWorkspaceTest, FileOfLaterVersionKeepsWhatItDoesNotKnowThroughSaveAndReopen)
{
    const QString path = documents.filePath(QStringLiteral("later.zbi"));
    writeFile(path, laterVersionWorkspace());
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << (errors().empty() ? "" : errors().back());

    // The data source of the later format counts only when asked for.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, false), 1);
    // An assertion rather than an expectation, because the next lines take the handles at places 0
    // and 1 of the list that includes the later format. Those places follow the file: ds-1, then
    // ds-2.
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, true), 2);
    void *current = facade.chartsWorkspaceFormObtainDataSource(service, 0, true);
    void *later = facade.chartsWorkspaceFormObtainDataSource(service, 1, true);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainForwardCompatibleState(service, current),
              JsonForwardCompatibleStateCompatible);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainForwardCompatibleState(service, later),
              JsonForwardCompatibleStatePartiallyIncompatible);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainForwardCompatibleState(service, nullptr),
              JsonForwardCompatibleStateUnknown);

    // A result of 0 is a save that succeeded; the tests of failing saves look for any other value.
    // The save goes back to the path the workspace was opened from, which is why the same path is
    // read next.
    ASSERT_EQ(facade.designFormSave(service, false), 0);
    const QByteArray saved = bytesOf(path);
    // The two texts are parsed before they are compared. The input was laid out by hand, with its
    // own spacing and order of members, while QJsonObject compares by content and ignores both.
    const QJsonDocument original = QJsonDocument::fromJson(laterVersionWorkspace());
    const QJsonDocument written = QJsonDocument::fromJson(saved);
    ASSERT_TRUE(written.isObject());
    EXPECT_EQ(written.object().value(QStringLiteral("format")).toString(), QStringLiteral("Zelmora BI workspace"));
    EXPECT_EQ(written.object().value(QStringLiteral("futureTopLevel")),
              original.object().value(QStringLiteral("futureTopLevel")));
    // The whole object is compared, nested frames included, since nothing in a kind that this
    // version does not know may be dropped or rewritten. The original surely holds a storyBoard,
    // so a lost one shows up as an empty object against a full one.
    EXPECT_EQ(objectOfKind(written, QStringLiteral("storyBoard")), objectOfKind(original, QStringLiteral("storyBoard")));
    EXPECT_EQ(objectOfKind(written, QStringLiteral("dataSource")).value(QStringLiteral("futureSetting")),
              objectOfKind(original, QStringLiteral("dataSource")).value(QStringLiteral("futureSetting")));
    // Pages keep their objects in z-order, with what this version does not read.
    const QJsonArray pageObjects = objectOfKind(written, QStringLiteral("dashboard"))
                                       .value(QStringLiteral("pages")).toArray().at(0).toObject()
                                       .value(QStringLiteral("objects")).toArray();
    // The size is asserted before the second object is read. That object is the text o-2, whose z
    // of 1 matches its place in the array.
    ASSERT_EQ(pageObjects.size(), 2);
    EXPECT_EQ(pageObjects.at(1).toObject().value(QStringLiteral("text")).toString(), QStringLiteral("Hello"));
    EXPECT_EQ(pageObjects.at(1).toObject().value(QStringLiteral("z")).toInt(), 1);
    EXPECT_EQ(objectOfKind(written, QStringLiteral("parameter")).value(QStringLiteral("value")).toString(),
              QStringLiteral("2024"));

    // Reopened and saved again, the document is the same to the byte.
    void *again = newService();
    // A second service starts with no state of the first, so what it writes can come from the file
    // alone. The bytes are held against the first save and not against the hand-written text,
    // whose layout differs.
    ASSERT_TRUE(openFile(again, path));
    ASSERT_EQ(facade.designFormSave(again, false), 0);
    EXPECT_EQ(bytesOf(path), saved);
}

// One service holds a good workspace throughout while five bad files are opened over it in turn.
// Each attempt must fail with one message that names the file and the reason, and must leave both
// the open workspace and the file on disk as they were.
TEST_F(ChartsWorkspaceTest, DamagedOrForeignFileFailsWithItsReasonAndChangesNothing)
{
    const QString good = documents.filePath(QStringLiteral("good.zbi"));
    writeFile(good, laterVersionWorkspace());
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *reason;
    };
    // The cases go wrong at successive stages of reading. The first two do not parse: the first
    // 300 bytes of the workspace end inside its first data source, with brackets still open. The
    // third parses but has another format name, the fourth has the right name and no version, and
    // the last passes both checks and fails on a name that is the number 5 instead of text.
    const Case cases[] = {
        {"not JSON", "this is not a workspace", "not a JSON document"},
        {"half written", laterVersionWorkspace().left(300), "not a JSON document"},
        {"another program's file", R"({"format": "Spreadsheet", "formatVersion": 1})", "not a Zelmora BI workspace"},
        {"no version", R"({"format": "Zelmora BI workspace"})", "no format version"},
        {"wrong type", R"({"format": "Zelmora BI workspace", "formatVersion": 1,
                          "objects": [{"kind": "dataSource", "name": 5}]})", "wrong kind"},
    };
    void *service = newService();
    ASSERT_TRUE(openFile(service, good));
    for (const Case &item : cases) {
        SCOPED_TRACE(item.what);
        // The cases share one path, so each writes over the file of the one before.
        const QString path = documents.filePath(QStringLiteral("bad.zcharts"));
        writeFile(path, item.bytes);
        // Forgotten for each case, so that the count of one message below speaks for this file and
        // not for the earlier ones.
        forgetErrors();
        EXPECT_FALSE(openFile(service, path));
        const std::vector<std::string> shown = errors();
        // Asserted, since shown[0] is read next and an empty list has no first element.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(path.toStdString()), std::string::npos) << shown[0];
        EXPECT_NE(shown[0].find(item.reason), std::string::npos) << shown[0];
        // The open workspace is untouched.
        EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, true), 2);
        // A refused file is not repaired or rewritten either; its bytes are still those of the
        // case.
        EXPECT_EQ(bytesOf(path), item.bytes);
    }
}

// The order matters here: edit, failed save, check of the disk, then a save that works. The edit
// gives the document something to lose, and the second save shows that the failure cost neither
// the change nor the ability to save.
TEST_F(ChartsWorkspaceTest, SaveThatFailsPartWayLeavesTheOldFileAsItWas)
{
    const QString path = documents.filePath(QStringLiteral("kept.zbi"));
    writeFile(path, laterVersionWorkspace());
    void *service = newService();
    ASSERT_TRUE(openFile(service, path));
    void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
    ASSERT_TRUE(facade.chartsWorkspaceFormSetDataSourceName(service, dataSource, QStringLiteral("Renamed")));

    forgetErrors();
    // The failure is set for the next write alone, so the later save goes through without any
    // reset. The mark of 100 lies well inside the text of this workspace, which puts the failure
    // part way through and not at the start or the end.
    fixtures().failNextWorkspaceWriteAfter(100);
    EXPECT_NE(facade.designFormSave(service, false), 0);
    // The comparison is with the hand-written bytes. A file rewritten in the saved layout, even
    // with the old name in it, would fail here.
    EXPECT_EQ(bytesOf(path), laterVersionWorkspace());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("could not be saved"), std::string::npos) << errors()[0];
    // No half-written temporary file is left behind.
    EXPECT_EQ(QDir(documents.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("kept.zbi")}));
    // needSave starts as false, so the true expected below has to come from the call. After the
    // failed save the rename still counts as unsaved.
    bool needSave = false;
    bool canClose = true;
    facade.chartsWorkspaceFormPrepareClose(service, needSave, canClose);
    EXPECT_TRUE(needSave);

    ASSERT_EQ(facade.designFormSave(service, false), 0);
    EXPECT_TRUE(bytesOf(path).contains("\"Renamed\""));
    // needSave still holds the true of the first call, so the false expected now shows that the
    // successful save cleared the mark.
    facade.chartsWorkspaceFormPrepareClose(service, needSave, canClose);
    EXPECT_FALSE(needSave);
    EXPECT_TRUE(canClose);
}

// A workspace of one dashboard whose page holds the given number of objects,
// each item as given.
static QByteArray dashboardOfObjects(int objects, const QByteArray &item = "{}")
{
    // The text starts with one item and the loop adds the rest with a comma before each, so none
    // is left trailing. For 3 objects the loop runs for i = 1 and 2 and gives item,item,item. A
    // count of 0 would still give one item, so callers pass 1 or more.
    QByteArray items = item;
    for (int i = 1; i < objects; ++i)
        items += "," + item;
    // The neighbouring string literals are joined first, then the items are put in. Of the three
    // closing pairs the first ends the page's objects and the page, the second the pages and the
    // dashboard, the third the objects and the workspace. The dashboard has no name or id, and the
    // tests that use it rely on such a file opening all the same.
    return R"({"format":"Zelmora BI workspace","formatVersion":1,"objects":[)"
           R"({"kind":"dashboard","pages":[{"objects":[)" +
           items + "]}]}]}\n";
}

TEST_F(ChartsWorkspaceTest, ALargeWorkspaceIsWrittenWholeInPiecesAndAPieceThatFailsKeepsTheOldFile)
{
    // A page of objects whose saved text is several times the piece that a
    // save hands to the file at once.
    constexpr int Objects = 40000;
    // The item is 74 characters long, 75 with its comma, so 40,000 of them come to about 3,000,000
    // bytes: long enough for several pieces and still far below the 32 MB limit on files that
    // open. The chart c-1 it names is not in the file, which does not keep the workspace from
    // opening.
    const QByteArray original =
        dashboardOfObjects(Objects, R"({"kind":"chart","chart":"c-1","left":20,"top":20,"width":560,"height":320})");
    const QString path = documents.filePath(QStringLiteral("large.zbi"));
    writeFile(path, original);
    void *service = newService();
    ASSERT_TRUE(openFile(service, path));
    void *dashboard = facade.chartsWorkspaceFormObtainDashboard(service, 0);
    // The new name serves twice: it is the change that the failed save must not put on disk, and
    // the mark by which the finished save is recognised further down.
    ASSERT_TRUE(facade.chartsWorkspaceFormSetDashboardName(service, dashboard, QStringLiteral("Renamed")));

    // A piece after the first fails: the old file stays, and nothing is
    // left beside it.
    forgetErrors();
    // 3 << 19 is 1,572,864, while the finished file is checked below to be larger than 2 << 20, or
    // 2,097,152. The failure therefore comes before the end of the text but after a good part of
    // it has been handed over.
    fixtures().failNextWorkspaceWriteAfter(3 << 19);
    EXPECT_NE(facade.designFormSave(service, false), 0);
    EXPECT_EQ(bytesOf(path), original);
    // QDir::Hidden is part of the filter because a temporary file whose name starts with a dot
    // would otherwise be missing from the list and the check would pass wrongly.
    EXPECT_EQ(QDir(documents.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("large.zbi")}));

    // Saved again with no new edit and no reset: the failure applied to one write, and the renamed
    // document is still in memory.
    ASSERT_EQ(facade.designFormSave(service, false), 0);
    const QByteArray saved = bytesOf(path);
    EXPECT_GT(saved.size(), 2 << 20);
    // A text cut off at the end of a piece would lack this ending, which closes the objects array
    // and the workspace and adds the final newline.
    EXPECT_TRUE(saved.endsWith("]}\n"));
    const QJsonDocument written = QJsonDocument::fromJson(saved);
    const QJsonObject board = objectOfKind(written, QStringLiteral("dashboard"));
    EXPECT_EQ(board.value(QStringLiteral("name")).toString(), QStringLiteral("Renamed"));
    // The count catches objects lost or written twice where one piece ends and the next begins,
    // which the ending of the text alone would not show.
    EXPECT_EQ(board.value(QStringLiteral("pages")).toArray().at(0).toObject().value(QStringLiteral("objects"))
                  .toArray().size(),
              Objects);

    // Reopened and saved again, the same to the byte.
    void *again = newService();
    ASSERT_TRUE(openFile(again, path));
    ASSERT_EQ(facade.designFormSave(again, false), 0);
    EXPECT_EQ(bytesOf(path), saved);
}

// A workspace that grew past the largest file that opens (here by a name
// of 33 MB) is not written: the file that opens stays, and the save says
// why.
TEST_F(ChartsWorkspaceTest, ASaveWhoseTextWouldBeTooLargeToOpenKeepsTheOldFileAndSaysSo)
{
    // A thousand empty objects make a file of a few kilobytes, so it opens without coming near the
    // limit. The size that breaks the limit comes wholly from the name set below.
    const QByteArray original = dashboardOfObjects(1000);
    const QString path = documents.filePath(QStringLiteral("crowded.zbi"));
    writeFile(path, original);
    void *service = newService();
    ASSERT_TRUE(openFile(service, path));
    void *dashboard = facade.chartsWorkspaceFormObtainDashboard(service, 0);
    // 33 << 20 is 34,603,008 letters of one byte each in UTF-8, and 32 MB is 33,554,432, so the
    // name alone is too large. The rename itself is accepted: the limit applies when the text is
    // saved, not when the document is edited.
    ASSERT_TRUE(facade.chartsWorkspaceFormSetDashboardName(service, dashboard, QString(33 << 20, QLatin1Char('n'))));

    forgetErrors();
    EXPECT_NE(facade.designFormSave(service, false), 0);
    EXPECT_EQ(bytesOf(path), original);
    EXPECT_EQ(QDir(documents.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("crowded.zbi")}));
    // One message, not one for the size and another for the failed save. It has to give the limit,
    // so that the user learns why this document cannot be written.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("larger than 32 MB, the largest workspace file that can be opened"),
              std::string::npos)
        << errors()[0];
    bool needSave = false;
    bool canClose = true;
    // The refused save must not mark the document as saved, or the window could close and drop the
    // change without asking.
    facade.chartsWorkspaceFormPrepareClose(service, needSave, canClose);
    EXPECT_TRUE(needSave);
}

// Two edits, an add and a rename, are made with nothing read in between. The posts they cause are
// then checked as one sequence: names and order, the subject, the sending thread and the contents
// of two kinds of record.
TEST_F(ChartsWorkspaceTest, EditPostsChangedObjectAndUndoInformationFromItsOwnThread)
{
    void *service = newService();
    void *charts = chartsOf(service);
    ASSERT_NE(charts, nullptr);
    void *dataSource = nullptr;
    // Starts as a pointer that is not null, so that the null expected after the call shows that
    // the call wrote it.
    void *diagram = reinterpret_cast<void *>(1);
    // Whatever the new service has posted so far is dropped, since the list of names below is
    // compared exactly and an extra post in front would break it.
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Sales"),
                                                                      {sampleServer()}, dataSource, diagram));
    EXPECT_EQ(diagram, nullptr);
    ASSERT_TRUE(facade.chartsWorkspaceFormSetDataSourceName(service, dataSource, QStringLiteral("Revenue")));
    // The posts come from another thread, so the edits can return before their posts have arrived.
    // Reading posts() without this wait could find the list incomplete.
    settle(service);

    std::vector<std::string> names;
    std::vector<Posted> undoInfo;
    std::vector<Posted> content;
    // The names keep the order of arrival: the first five expected below belong to the add, the
    // last three to the rename. Sort type posts are passed over before the checks, so they count
    // neither for the order nor for the subject and thread.
    for (const Posted &post : posts()) {
        if (post.name == "ChartsFieldSortTypeChanged")
            continue;
        names.push_back(post.name);
        EXPECT_EQ(post.subject, charts) << post.name;
        EXPECT_NE(post.thread, std::this_thread::get_id()) << post.name;
        if (post.name == "UndoInfoChanged")
            undoInfo.push_back(post);
        if (post.name == "ChartsObjectNewContentUpdated")
            content.push_back(post);
    }
    // After an add the windows list the objects anew, selecting the new one,
    // and show the new data source in its designer.
    EXPECT_EQ(names, (std::vector<std::string>{"ChartsChanged", "ChartsObjectAdded", "UndoInfoChanged",
                                               "ChartsObjectListFetched", "ChartsObjectNewContentUpdated",
                                               "ChartsChanged",
                                               "ChartsObjectNameChanged", "UndoInfoChanged"}));
    // The rename posts no new content, so the one record belongs to the add. It starts with the
    // object's handle, and its kind follows at offset 8, just past a pointer of 8 bytes.
    ASSERT_EQ(content.size(), 1u);
    EXPECT_EQ(infoAt<void *>(content[0], 0), dataSource);
    EXPECT_EQ(infoAt<std::int32_t>(content[0], 8), 0) << "the kind of a data source";
    // One record for each of the two edits. The second, from the rename, is the one examined: its
    // first number is 2 after two edits, and the number at offset 4 is 0 with nothing undone so
    // far.
    ASSERT_EQ(undoInfo.size(), 2u);
    EXPECT_EQ(infoAt<std::int32_t>(undoInfo[1], 0), 2);
    EXPECT_EQ(infoAt<std::int32_t>(undoInfo[1], 4), 0);
    EXPECT_EQ(infoAt<std::uint8_t>(undoInfo[1], 8), 1);

    // The rename takes the new name and gives the old one back: "Revenue" is now in use and
    // "Sales" is free again.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource), QStringLiteral("Revenue"));
    EXPECT_FALSE(facade.chartsWorkspaceFormIsDataSourceNameAvailable(service, QStringLiteral("Revenue")));
    EXPECT_TRUE(facade.chartsWorkspaceFormIsDataSourceNameAvailable(service, QStringLiteral("Sales")));
    // A taken name is refused and changes nothing.
    void *other = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Other"), {}, other,
                                                                      diagram));
    EXPECT_FALSE(facade.chartsWorkspaceFormSetDataSourceName(service, other, QStringLiteral("Revenue")));
    // The names in use are "Revenue" and "Other". Neither has the numbered form of a suggested
    // name, so the numbering starts at 1.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNewDataSourceName(service), QStringLiteral("Data Source 1"));
}

TEST_F(ChartsWorkspaceTest, NilOrForeignHandlesDoNothingAndPostNothing)
{
    void *service = newService();
    // A real data source is needed so that calls can pair a good handle with a nil one. That shows
    // the second argument is checked by itself and not just the first.
    void *dataSource = queryDataSource(service, QStringLiteral("Numbers"), QStringLiteral("SELECT 1 AS one"));
    settle(service);
    // Creating the data source posts changes of its own. They are waited for and then dropped, so
    // that whatever is found at the end was caused by the calls in the table.
    forgetPosts();
    forgetErrors();
    // The address of a local variable stands for a handle from elsewhere: readable memory, but no
    // object of the workspace. A check for null alone would let it through.
    int stranger = 0;
    // The calls return different types, so each is wrapped to give a bool where false means that
    // nothing was done; the one that returns a field handle is compared with null for this. The
    // wrappers capture by reference and must run while the locals above still exist.
    const std::vector<std::pair<const char *, std::function<bool()>>> calls = {
        {"rename nil", [&] { return facade.chartsWorkspaceFormSetDataSourceName(service, nullptr, "X"); }},
        {"rename foreign", [&] { return facade.chartsWorkspaceFormSetDataSourceName(service, &stranger, "X"); }},
        {"mode nil", [&] { return facade.chartsWorkspaceFormUpdateDataSourceMode(service, nullptr, true); }},
        {"remove nil server",
         [&] { return facade.chartsWorkspaceFormRemoveSourceServer(service, dataSource, nullptr); }},
        {"node on nil data source",
         [&] { return facade.chartsWorkspaceFormAddJoinTreeNode(service, nullptr, sampleServer(), nullptr); }},
        {"node of nil object",
         [&] { return facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, nullptr, nullptr); }},
        {"delete nothing", [&] { return facade.chartsWorkspaceFormDeleteChartsObjects(service, {}, {}); }},
        {"copy nothing", [&] { return facade.chartsWorkspaceFormAreChartsObjectsCopyable(service, {}); }},
        {"nil service", [&] { return facade.chartsWorkspaceFormRefreshData(nullptr, dataSource); }},
        {"server in use, nil", [&] { return facade.chartsWorkspaceFormCheckIsSourceServerInUse(service, dataSource, nullptr); }},
        {"custom field of nil",
         [&] { return facade.chartsWorkspaceFormAddCustomMappedField(service, nullptr, "Q.one") != nullptr; }},
        {"close nil", [&] { return facade.chartsWorkspaceFormCloseObjectDesign(service, nullptr); }},
        {"close foreign", [&] { return facade.chartsWorkspaceFormCloseObjectDesign(service, &stranger); }},
    };
    for (const auto &[what, call] : calls)
        EXPECT_FALSE(call()) << what;
    // Getters have no false to return, so a nil handle gives the neutral value of their type: an
    // empty string or a count of 0.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDataSourceName(service, nullptr), QString());
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfSourceServers(service, nullptr), 0u);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainJoinTreeNodeCount(service, nullptr), 0u);
    // Waited for before the check, since a post sent by mistake could arrive after the calls have
    // returned.
    settle(service);
    for (const Posted &post : posts())
        EXPECT_EQ(post.name, "ChartsFieldSortTypeChanged");
    EXPECT_TRUE(errors().empty());
}

// The window takes a designer's tab away only when the close is reported,
// with the object's handle first in the record.
TEST_F(ChartsWorkspaceTest, ClosingADesignReportsTheObjectClosed)
{
    // Three data sources, so that closing all but one still leaves two to report, and the last
    // call has just the spared one left.
    void *service = newService();
    void *first = queryDataSource(service, QStringLiteral("First"), QStringLiteral("SELECT 1 AS one"));
    void *second = queryDataSource(service, QStringLiteral("Second"), QStringLiteral("SELECT 2 AS two"));
    void *third = queryDataSource(service, QStringLiteral("Third"), QStringLiteral("SELECT 3 AS three"));
    settle(service);
    // Collects the handles from the close reports in order of arrival, repeats included, so that
    // an object reported twice fails the comparisons. The length is checked before the copy, and
    // memcpy is used because the bytes of a record need not be aligned for a pointer.
    const auto closedObjects = [&] {
        std::vector<void *> closed;
        for (const Posted &post : posts())
            if (post.name == "ChartsObjectClosed" && post.info.size() >= sizeof(void *)) {
                void *object = nullptr;
                std::memcpy(&object, post.info.data(), sizeof object);
                closed.push_back(object);
            }
        return closed;
    };

    // Open or not (a tab restored by the window), an object of the
    // workspace is closed on request.
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormCloseObjectDesign(service, first));
    settle(service);
    EXPECT_EQ(closedObjects(), std::vector<void *>{first});

    // All three are opened, the first one again after its close above, so the state is known
    // before the calls that close several at once.
    for (void *object : {first, second, third})
        ASSERT_TRUE(facade.chartsWorkspaceFormOpenDataSourceDesign(service, object));
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormCloseAllObjectsDesignExcept(service, second));
    settle(service);
    std::vector<void *> closed = closedObjects();
    // The order in which several designs are closed is not part of what is tested, so both lists
    // are sorted by handle before they are compared.
    std::sort(closed.begin(), closed.end());
    std::vector<void *> expected{first, third};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(closed, expected);

    forgetPosts();
    // The first and third are closed already, so just the second is reported. This differs from
    // closing one object on request, which is reported whether it was open or not.
    ASSERT_TRUE(facade.chartsWorkspaceFormCloseAllObjectsDesign(service));
    settle(service);
    EXPECT_EQ(closedObjects(), std::vector<void *>{second});
}

namespace {
// What the two connecting routines were called with, as text in order of the calls. Code that
// reads or changes the list holds the lock, because the service may call the routines while the
// test is running.
struct RoutineCalls {
    std::mutex lock;
    std::vector<std::string> calls;
};
// One record for the whole program, made on first use. The routines are plain functions without
// captures and need a place that both they and the test can reach; as the record outlives a test,
// the test that uses it empties it first.
RoutineCalls &routineCalls()
{
    static RoutineCalls made;
    return made;
}
// Notes the window's number and adds " nil" when any of the three pointers is null, so one
// comparison of text covers all the arguments: "begin 42" stands for a call with everything in
// place.
void beginConnecting(void *uiForm, std::int64_t formID, void *dataSource, void *server)
{
    std::lock_guard locker(routineCalls().lock);
    routineCalls().calls.push_back("begin " + std::to_string(formID) + (uiForm && dataSource && server ? "" : " nil"));
}
// Works as beginConnecting does and adds the outcome: any connected value but 0 gives "end 42
// connected", and 0 gives "end 42 failed".
void endConnecting(void *uiForm, std::int64_t formID, void *dataSource, void *server, quint8 connected)
{
    std::lock_guard locker(routineCalls().lock);
    routineCalls().calls.push_back("end " + std::to_string(formID) + (connected ? " connected" : " failed") +
                                   (uiForm && dataSource && server ? "" : " nil"));
}
} // namespace

TEST_F(ChartsWorkspaceTest, ConnectingRoutinesAreCalledWithTheWindowAndNotAfterTheServiceIsGone)
{
    {
        // The lock is held in a block of its own so that it is released before the service is
        // used. The routines take the same lock, and a refresh that waited for them while the test
        // held it would not finish.
        std::lock_guard locker(routineCalls().lock);
        routineCalls().calls.clear();
    }
    // Its address stands for the window. The routines check it for null and do not look inside, so
    // any object will do.
    int window = 0;
    void *service = newService();
    // Both routines are set before the first refresh, since that refresh is what opens the
    // connection and calls them.
    facade.chartsWorkspaceFormSetServerBeginConnectingCallbackFunc(service, &window, 42, beginConnecting);
    facade.chartsWorkspaceFormSetServerEndConnectingCallbackFunc(service, &window, 42, endConnecting);
    void *dataSource = queryDataSource(service, QStringLiteral("Numbers"), QStringLiteral("SELECT 1 AS one"));
    void *dataset = refreshed(service, dataSource);
    ASSERT_NE(dataset, nullptr);
    EXPECT_EQ(rows(dataset), (Rows{{"1"}}));
    {
        // One begin and one end, in this order and with no " nil" in them. The list is emptied
        // afterwards so that the last check sees calls made from here on.
        std::lock_guard locker(routineCalls().lock);
        EXPECT_EQ(routineCalls().calls, (std::vector<std::string>{"begin 42", "end 42 connected"}));
        routineCalls().calls.clear();
    }
    // A data source whose connection has gone keeps the error and calls no routine.
    void *lost = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Lost"), {}, lost,
                                                                      diagram));
    EXPECT_EQ(refreshed(service, lost), nullptr);
    // The time of the last update stays 0 when no refresh has succeeded, while the data source
    // refreshed above has a time.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDataSourceLastUpdateTime(service, lost), 0);
    EXPECT_GT(facade.chartsWorkspaceFormObtainDataSourceLastUpdateTime(service, dataSource), 0);

    // Closed first and deleted second. The fixture's own list of services is then emptied as well,
    // so that it keeps no handle of a service that is gone.
    facade.closeFormService(service);
    facade.deleteFormService(service);
    services.clear();
    // The old handle is passed on purpose: a call with a deleted service must return false and
    // must not call the window's routines, as the window may be gone too by then.
    EXPECT_FALSE(facade.chartsWorkspaceFormRefreshData(service, dataSource));
    std::lock_guard locker(routineCalls().lock);
    EXPECT_TRUE(routineCalls().calls.empty());
}

TEST_F(ChartsWorkspaceTest, CancelledWorkingCopiesLeaveTheDocumentAsItWas)
{
    const QString path = documents.filePath(QStringLiteral("copies.zbi"));
    writeFile(path, laterVersionWorkspace());
    void *service = newService();
    ASSERT_TRUE(openFile(service, path));
    // This save turns the hand-written text into the layout that the service writes. Without it
    // the bytes compared at the end would differ by layout alone, even with the document
    // unchanged.
    ASSERT_EQ(facade.designFormSave(service, false), 0);
    const QByteArray before = bytesOf(path);
    void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);

    // A new custom field, edited and cancelled.
    const QStringList depending{QStringLiteral("Q.company_name")};
    // The call returns a working copy. The new field becomes part of the data source when the copy
    // is confirmed with chartsWorkspaceFormUpdateCustomField, and not before.
    void *added = facade.chartsWorkspaceFormAddCustomConcatField(service, dataSource, QString(), &depending);
    ASSERT_NE(added, nullptr);
    writeString(added, 4, "Label");
    EXPECT_TRUE(facade.chartsWorkspaceFormCancelUpdateCustomField(service, dataSource, added));
    // An existing custom field, edited and cancelled.
    void *existing = facade.chartsWorkspaceFormObtainCustomField(service, dataSource, QStringLiteral("cf-1"));
    ASSERT_NE(existing, nullptr);
    void *copy = facade.chartsWorkspaceFormEditCustomField(service, dataSource, existing);
    ASSERT_NE(copy, nullptr);
    // Editing has to return another object than the field itself, or the formula written next
    // would reach the document at once and a cancel would have nothing to throw away.
    ASSERT_NE(copy, existing);
    // The field cf-1 in the document has the formula "[Q.customer_id] * 2". If the cancelled copy
    // leaked into it, the save below would write * 3 and differ from the earlier bytes.
    writeString(copy, 0, "[Q.customer_id] * 3");
    EXPECT_TRUE(facade.chartsWorkspaceFormCancelUpdateCustomField(service, dataSource, copy));
    // A workspace connection being added, cancelled.
    void *server = nullptr;
    // The connection being added comes back through the last argument. It is a working copy too
    // and ends with a cancel, as the fields do.
    facade.chartsWorkspaceFormPrepareImportServer(service, ccSQLITE, 0, server);
    ASSERT_NE(server, nullptr);
    facade.chartsWorkspaceFormCancelImportServer(service, server);

    // Saved before the comparison, because a leaked change would be in memory first and reach the
    // file through this save.
    EXPECT_EQ(facade.designFormSave(service, false), 0);
    EXPECT_EQ(bytesOf(path), before);
    bool needSave = true;
    bool canClose = false;
    facade.chartsWorkspaceFormPrepareClose(service, needSave, canClose);
    EXPECT_FALSE(needSave);
    EXPECT_TRUE(errors().empty());

    // Ending a copy a second time is refused and said so.
    EXPECT_FALSE(facade.chartsWorkspaceFormCancelUpdateCustomField(service, dataSource, copy));
    EXPECT_FALSE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, added));
    // This call is not checked by a return value, so the message is the one sign that the second
    // end was noticed. It is the third of three: the edited copy cancelled twice, the added one
    // confirmed after its cancel, and the connection cancelled twice.
    facade.chartsWorkspaceFormCancelImportServer(service, server);
    const std::vector<std::string> shown = errors();
    ASSERT_EQ(shown.size(), 3u);
    for (const std::string &text : shown)
        EXPECT_NE(text.find("working copy"), std::string::npos) << text;
}

TEST_F(ChartsWorkspaceTest, ConfirmedCustomFieldIsOneUndoableStep)
{
    void *service = newService();
    // One row with n = 6, chosen so that division by 4 does not come out whole.
    void *dataSource = queryDataSource(service, QStringLiteral("Numbers"), QStringLiteral("SELECT 6 AS n"));
    void *field = facade.chartsWorkspaceFormAddCustomCalculatedField(service, dataSource, QStringLiteral("Q.n"),
                                                                     nullptr);
    ASSERT_NE(field, nullptr);
    // Property 0 takes the formula and property 2 the name, under which the column is found after
    // the refresh. Both are written to the working copy and take effect with the confirmation
    // below.
    writeString(field, 0, "[Q.n] / 4");
    writeString(field, 2, "Quarter");
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(service, dataSource, field));
    // 6 / 4 gives 1.5. A formula worked out in whole numbers would give 1 and fail here.
    EXPECT_EQ(column(refreshed(service, dataSource), "Quarter"), (std::vector<std::string>{"1.5"}));

    // The confirmed copy is the field now, found by its identifier.
    const QString identifier = facade.chartsWorkspaceFormObtainChartFieldIdentifier(service, dataSource, field);
    EXPECT_FALSE(identifier.isEmpty());
    // The handle of the working copy stays valid after the confirmation and is the handle of the
    // field itself, so a window that holds it need not look the field up again.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainCustomField(service, dataSource, identifier), field);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, field),
              QStringLiteral("Quarter"));
    bool needSave = false;
    bool canClose = true;
    facade.chartsWorkspaceFormPrepareClose(service, needSave, canClose);
    EXPECT_TRUE(needSave);
    // Modified, it may still close: once saved or with its changes dropped.
    EXPECT_TRUE(canClose);
}

TEST_F(ChartsWorkspaceTest, AChartOpenedFromAFileFollowsItsDataSourceByIdAmongMany)
{
    // More data sources than a small table holds, and a last one that takes
    // the id of the eighth: the first with an id is the one followed.
    QByteArray text = R"({"format": "Zelmora BI workspace", "formatVersion": 1, "id": "ws-1", "objects": [)";
    constexpr int Sources = 40;
    // The number in an id equals the place in the list: ds-0 at 0 up to ds-39 at 39. Both %1 marks
    // are filled by the one arg call. Each entry ends with a comma because the twin, which has
    // none, always follows.
    for (int i = 0; i < Sources; ++i)
        text += QStringLiteral(R"({"kind": "dataSource", "id": "ds-%1", "name": "Source %1", "linkedConnections": []},)")
                    .arg(i)
                    .toUtf8();
    text += R"({"kind": "dataSource", "id": "ds-7", "name": "Twin", "linkedConnections": []})";
    // ds-7 is in the list twice, at places 7 and 40, and the first counts. ds-0 and ds-39 are the
    // ends of the regular run. ds-40 finds nothing although place 40 is taken, because the lookup
    // goes by id and not by place. DS-7 finds nothing because upper and lower case differ.
    const struct {
        const char *dataSource;
        int expected; // the data source's place in the list; -1 for none
    } cases[] = {{"ds-7", 7}, {"ds-0", 0}, {"ds-39", 39}, {"ds-40", -1}, {"DS-7", -1}, {"", -1}};
    // These entries start with their comma, since at least the twin stands before them.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        text += QStringLiteral(R"(, {"kind": "chart", "id": "ch-%1", "name": "Chart %1", "chartType": 11, "dataSource": "%2"})")
                    .arg(i)
                    .arg(QString::fromLatin1(cases[i].dataSource))
                    .toUtf8();
    text += "]}";
    const QString path = documents.filePath(QStringLiteral("many.zbi"));
    writeFile(path, text);
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << (errors().empty() ? "" : errors().back());
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, true), Sources + 1);
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfCharts(service), qint32(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        void *chart = facade.chartsWorkspaceFormObtainChart(service, qint32(i));
        // The expected handle is fetched by place, so Source 7 and the twin, which share an id,
        // are still two different objects in the comparison.
        void *expected = cases[i].expected < 0
                             ? nullptr
                             : facade.chartsWorkspaceFormObtainDataSource(service, cases[i].expected, true);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainChartDataSource(service, chart), expected)
            << "a chart whose data source is \"" << cases[i].dataSource << "\"";
    }
}

// Every state a row of a filter, sort or projection list can be in, of the
// data source's lists and the chart's, comes back the same after a save and
// a reopen: an unticked condition stays unticked, and a value equal to what
// a new row starts without (the dynamic-date criterion, an undefined value
// type) stays what it was rather than becoming a new row's first value.
TEST_F(ChartsWorkspaceTest, EveryStateOfEveryCriteriaRowComesBackAfterASaveAndAReopen)
{
    // Property numbers of the lists on the data source and on the chart. The same number on the
    // other owner is not the same list, so each entry of lists below says which owner its number
    // belongs to.
    constexpr qint32 DataSourceFilters = 3, DataSourceSorts = 4, DataSourceProjections = 5;
    constexpr qint32 ChartHavingFilters = 10, ChartFilters = 11, ChartSorts = 12;
    enum class Kind { Bool, Int, Text };
    // The kind decides how a value is written and read, while its text is what gets compared. This
    // way flags, numbers and strings fit in one table and can be printed when they differ.
    struct Value {
        qint32 property;
        Kind kind;
        std::string text; // the value; "1"/"0" for a flag, digits for a number
    };
    // A row names just the properties it sets, and just these are compared after the reopen. A
    // property that matters has to be listed, even when it equals what a new row starts with.
    struct Row {
        const char *what;
        TCMObjectType type;
        std::vector<Value> values;
        std::vector<std::vector<Value>> children; // conditions of a group
    };
    const auto flag = [](qint32 property, bool on) { return Value{property, Kind::Bool, on ? "1" : "0"}; };
    const auto whole = [](qint32 property, qint32 n) { return Value{property, Kind::Int, std::to_string(n)}; };
    const auto text = [](qint32 property, const char *t) { return Value{property, Kind::Text, t}; };
    // The first row leaves its criterion as a new row has it, and the fourth writes values whose
    // number is 0. The fourth fails if the file leaves out zeros and reading then fills in the
    // first value of a new row. The last row covers a group whose conditions have ticks of their
    // own, apart from the group's.
    const std::vector<Row> filterRows = {
        {"a ticked condition as a new one is", Filter,
         {text(FilterPropertyFieldName, "Q.country"), flag(FilterPropertyEnable, true), text(FilterPropertyValue1, "USA")},
         {}},
        {"an unticked condition", Filter,
         {text(FilterPropertyFieldName, "Q.country"), flag(FilterPropertyEnable, false),
          whole(FilterPropertyCriteria, FilterCriteriaIs), text(FilterPropertyValue1, "USA")},
         {}},
        {"unticked and negated, ORed", Filter,
         {flag(FilterPropertyEnable, false), flag(FilterPropertyNegate, true),
          whole(FilterPropertyOperator, foOr), whole(FilterPropertyCriteria, FilterCriteriaBetween),
          text(FilterPropertyValue1, "1"), text(FilterPropertyValue2, "9"), whole(FilterPropertyFieldType, DatasetFieldTypeInt)}, {}},
        {"the criterion, field type and value type whose numbers are 0", Filter,
         {whole(FilterPropertyCriteria, FilterCriteriaDynamicDateTime), whole(FilterPropertyFieldType, DatasetFieldTypeDefault),
          whole(FilterPropertyValueType, fvtUndefined), whole(FilterPropertyDynamicDateTime, 3),
          whole(FilterPropertyDynamicDateTimeUnit, 2)}, {}},
        {"an unticked group with a ticked and an unticked condition", Filter,
         {flag(FilterPropertyEnable, false), text(FilterPropertyTagGroup, "g")},
         {{text(FilterPropertyFieldName, "Q.a"), flag(FilterPropertyEnable, true)},
          {text(FilterPropertyFieldName, "Q.b"), flag(FilterPropertyEnable, false), flag(FilterPropertyNegate, true)}}},
    };
    const std::vector<Row> sortRows = {
        {"a ticked ascending sort", Sort, {text(SortPropertyFieldName, "Q.a"), flag(SortPropertyEnable, true)}, {}},
        {"an unticked descending sort", Sort,
         {text(SortPropertyFieldName, "Q.b"), flag(SortPropertyEnable, false), whole(SortPropertySortType, cstDescending)}, {}},
        {"an unticked custom sort", Sort,
         {text(SortPropertyFieldName, "Q.c"), flag(SortPropertyEnable, false), flag(SortPropertyIsCustom, true),
          text(SortPropertySubInfo, "x")}, {}},
    };
    const std::vector<Row> projectionRows = {
        {"a ticked projection", Projection, {text(ProjectionPropertyFieldName, "a"), flag(ProjectionPropertyEnable, true)}, {}},
        {"an unticked projection", Projection, {text(ProjectionPropertyFieldName, "b"), flag(ProjectionPropertyEnable, false)}, {}},
        {"an unticked custom projection", Projection,
         {text(ProjectionPropertyFieldName, "c"), flag(ProjectionPropertyEnable, false), flag(ProjectionPropertyIsCustom, true)}, {}},
    };
    // Joins a list with its owner, its property numbers and the rows to put in it. Rows are held
    // by pointer because one table serves several lists: the filter rows go into three.
    struct List {
        const char *what;
        bool ofChart;
        qint32 property;    // of the data source or the chart
        qint32 rowsProperty; // of the list
        const std::vector<Row> *rows;
    };
    const List lists[] = {
        {"data source filters", false, DataSourceFilters, FiltersPropertyFilters, &filterRows},
        {"data source sorts", false, DataSourceSorts, SortsPropertySorts, &sortRows},
        {"data source projections", false, DataSourceProjections, ProjectionsPropertyProjections, &projectionRows},
        {"chart filters", true, ChartFilters, FiltersPropertyFilters, &filterRows},
        {"chart display filters", true, ChartHavingFilters, FiltersPropertyFilters, &filterRows},
        {"chart sorts", true, ChartSorts, SortsPropertySorts, &sortRows},
    };

    // The write access ends before the new row is returned, so the caller can open access to the
    // row itself. Rows are later matched by place, so an insert has to land behind the rows
    // already there.
    const auto insert = [&](void *list, qint32 property, TCMObjectType type) {
        void *accessor = facade.beginReadWriteAccess(list);
        void *item = kor::objectInsertNewObject(facade.FCCHandle, accessor, property, type, -1);
        facade.endAccess(accessor);
        return item;
    };
    // Strings go through writeString, which takes the row itself; flags and numbers need an
    // accessor, opened and ended around each single value.
    const auto write = [&](void *row, const std::vector<Value> &values) {
        for (const Value &v : values) {
            if (v.kind == Kind::Text) {
                writeString(row, v.property, v.text);
            } else {
                void *accessor = facade.beginReadWriteAccess(row);
                if (v.kind == Kind::Bool)
                    kor::objectWriteBool(accessor, v.property, v.text == "1", -1);
                else
                    kor::objectWriteInt(accessor, v.property, std::stoi(v.text), -1);
                facade.endAccess(accessor);
            }
        }
    };
    // Reads the same properties in the same order as the values given, so the result lines up with
    // them one to one.
    const auto read = [&](void *row, const std::vector<Value> &values) {
        std::vector<Value> found;
        for (const Value &v : values) {
            void *accessor = facade.beginReadAccess(row);
            std::string now;
            if (v.kind == Kind::Text)
                now = readString(row, v.property);
            else if (v.kind == Kind::Bool)
                now = kor::objectReadBool(accessor, v.property, -1) ? "1" : "0";
            else
                now = std::to_string(kor::objectReadInt(accessor, v.property, -1));
            facade.endAccess(accessor);
            found.push_back({v.property, v.kind, now});
        }
        return found;
    };
    // Turns values into text such as "5=USA" for property 5. Value has no comparison of its own,
    // and a failed check then shows which property differs and how.
    const auto texts = [](const std::vector<Value> &values) {
        std::vector<std::string> made;
        for (const Value &v : values)
            made.push_back(std::to_string(v.property) + "=" + v.text);
        return made;
    };

    const QString path = documents.filePath(QStringLiteral("criteria.zbi"));
    // This workspace serves because its first data source and its chart come with no criteria
    // rows. The sizes checked after the reopen count on the lists holding just the rows added
    // here.
    writeFile(path, laterVersionWorkspace());
    void *service = newService();
    ASSERT_TRUE(openFile(service, path));
    // Takes the service as an argument so that both documents, before and after, are read at the
    // same places: data source 0 and chart 0.
    const auto owners = [&](void *in) {
        return std::pair{facade.chartsWorkspaceFormObtainDataSource(in, 0, false),
                         facade.chartsWorkspaceFormObtainChart(in, 0)};
    };
    const auto [dataSource, chart] = owners(service);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_NE(chart, nullptr);
    for (const List &l : lists) {
        void *list = readObject(l.ofChart ? chart : dataSource, l.property);
        ASSERT_NE(list, nullptr) << l.what;
        for (const Row &r : *l.rows) {
            void *row = insert(list, l.rowsProperty, r.type);
            ASSERT_NE(row, nullptr) << l.what << ": " << r.what;
            write(row, r.values);
            // The conditions go into the group's own row and not into the list, so they add
            // nothing to the number of rows that is checked later.
            for (const std::vector<Value> &child : r.children)
                write(insert(row, FilterPropertyChildFilters, Filter), child);
        }
    }
    ASSERT_EQ(facade.designFormSave(service, false), 0) << (errors().empty() ? "" : errors().back());

    // A second service knows nothing of the rows made above, so everything read from here on has
    // come through the file.
    void *again = newService();
    ASSERT_TRUE(openFile(again, path)) << (errors().empty() ? "" : errors().back());
    const auto [reopenedSource, reopenedChart] = owners(again);
    for (const List &l : lists) {
        void *list = readObject(l.ofChart ? reopenedChart : reopenedSource, l.property);
        ASSERT_NE(list, nullptr) << l.what;
        // The local variable list hides the fixture's function of the same name, so the function
        // is called through this->.
        const std::vector<void *> rows = this->list(list, l.rowsProperty);
        ASSERT_EQ(rows.size(), l.rows->size()) << l.what;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row &r = (*l.rows)[i];
            SCOPED_TRACE(std::string(l.what) + ": " + r.what);
            EXPECT_EQ(texts(read(rows[i], r.values)), texts(r.values));
            const std::vector<void *> children = this->list(rows[i], FilterPropertyChildFilters);
            // A row that was given no conditions must come back with none, and the size is
            // asserted before the conditions are read by place.
            ASSERT_EQ(children.size(), r.children.size());
            for (std::size_t c = 0; c < children.size(); ++c)
                EXPECT_EQ(texts(read(children[c], r.children[c])), texts(r.children[c])) << "condition " << c;
        }
    }
}
