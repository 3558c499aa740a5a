// Undo and redo of the charts workspace: every earlier document comes back
// exactly, in both directions, with the handles the windows hold; the undo
// session brackets the step's notifications; modified follows the saved
// position.
#include "ChartsWorkspaceTestSupport.h"

using namespace chartstest;

namespace {

// These values are the list arguments that list(charts, ...) takes, so named() and handles()
// choose the list they search by them. The undo post carries the same kind number: the bracket
// test reads 0 for a data source.
constexpr qint32 ChartsDataSources = 0, ChartsCharts = 1, ChartsDashboards = 2, ChartsParameters = 3;

class ChartsUndoTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        // The two bracket posts are asked for here, before the service exists, so the recorder has
        // them from the first undo session on. The bracket test compares the whole list of
        // recorded names and would miss its first and last entry without them.
        for (const char *name : {"UndoBegin", "UndoEnd"})
            kor::notificationCenterAddObserver(center, this, this, "On", name, nullptr, nullptr);
        service = newService();
        facade.chartsWorkspaceFormPrepareSampleFileSource(service);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // with a null charts pointer. The emptiness check comes first because back() on an empty
        // vector is undefined.
        ASSERT_TRUE(facade.designFormFetch(service)) << (errors().empty() ? "" : errors().back());
        charts = chartsOf(service);
    }

    QString filePath() const { return documents.filePath(QStringLiteral("Zelmora Plotforge/Zelmora Sample.zbi")); }
    // The document as the file holds it.
    QByteArray document()
    {
        // Reading the document means saving it, so each call also moves the saved position to the
        // current undo position and clears modified. The modified test uses it for exactly that. A
        // failed save is reported, but the bytes then compared are whatever the file held before.
        EXPECT_EQ(facade.designFormSave(service, false), 0);
        return bytesOf(filePath());
    }
    // The lookup goes by the name the object has now, and the first match wins. After a rename
    // step the new name must be asked for; a miss is a nonfatal failure and gives nullptr.
    void *named(qint32 list, const std::string &name)
    {
        // The parameter list hides the inherited method of the same name, so the call needs
        // this->.
        for (void *item : this->list(charts, list)) {
            if (objectName(item) == name)
                return item;
        }
        ADD_FAILURE() << "no object named " << name;
        return nullptr;
    }
    // Every handle a window may hold: the objects of the four lists and the
    // join-tree nodes of every data source.
    std::vector<void *> handles()
    {
        // The order is fixed: kind by kind, with the nodes of a data source right after it.
        // Comparing two results therefore checks the position of an object in its list as well as
        // its address.
        std::vector<void *> all;
        for (qint32 kind : {ChartsDataSources, ChartsCharts, ChartsDashboards, ChartsParameters}) {
            for (void *item : list(charts, kind)) {
                all.push_back(item);
                if (kind == ChartsDataSources) {
                    for (void *node : list(item, DataSourceNodes))
                        all.push_back(node);
                }
            }
        }
        return all;
    }
    // Takes a pointer to a member of the facade, so undo and redo share one path. The join comes
    // before done is read, which makes the worker's write visible here and keeps the captured
    // locals alive. The calling thread is blocked meanwhile, so a step that waited for it would
    // hang.
    bool onWorker(bool (TCCZelmora::*step)(void *))
    {
        bool done = false;
        std::thread worker([&] { done = (facade.*step)(service); });
        worker.join();
        return done;
    }

    void *service = nullptr;
    void *charts = nullptr;
};

} // namespace

// The 13 edits form a chain and cannot be reordered freely, since later ones find objects by names
// that earlier ones gave. "Orders by Segment" becomes "Segments" in the fifth edit and is deleted
// under that name in the tenth.
TEST_F(ChartsUndoTest, TenMixedEditsUndoAndRedoThroughEveryEarlierDocument)
{
    // Filled by the first edit and read by the second, both through capture by reference, so it
    // has to outlive the whole table of edits.
    void *added = nullptr;
    const std::vector<std::pair<const char *, std::function<bool()>>> edits = {
        {"add a data source",
         [&] {
             void *diagram = nullptr;
             return facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Regional"),
                                                                           {sampleServer()}, added, diagram);
         }},
        {"give it a query",
         [&] {
             return facade.chartsWorkspaceFormAddJoinTreeQueryNode(
                 service, added, sampleServer(), QStringLiteral("Cities"),
                 QStringLiteral("SELECT ship_city, COUNT(*) AS orders FROM orders GROUP BY ship_city"));
         }},
        {"rename a data source",
         [&] {
             return facade.chartsWorkspaceFormSetDataSourceName(service, named(ChartsDataSources, "Sales Orders"),
                                                               QStringLiteral("Orders"));
         }},
        {"add a chart",
         [&] {
             facade.chartsWorkspaceFormDuplicateChartsObjects(service, {named(ChartsCharts, "Revenue by Month")});
             // The result of the duplication is read from the list: the sample starts with two
             // charts, so one copy makes three.
             return list(charts, ChartsCharts).size() == 3;
         }},
        {"rename a chart",
         [&] {
             return kor::chartsWorkspaceFormSetChartName(facade.FCCHandle, service,
                                                         named(ChartsCharts, "Orders by Segment"), "Segments") != 0;
         }},
        {"rename a dashboard",
         [&] {
             return kor::chartsWorkspaceFormSetDashboardName(facade.FCCHandle, service,
                                                             named(ChartsDashboards, "Sales Overview"), "Board") != 0;
         }},
        {"add a parameter",
         [&] {
             facade.chartsWorkspaceFormDuplicateChartsObjects(service, {named(ChartsParameters, "Year")});
             return list(charts, ChartsParameters).size() == 2;
         }},
        {"rename a parameter",
         [&] {
             return kor::chartsWorkspaceFormSetParameterName(facade.FCCHandle, service,
                                                             named(ChartsParameters, "Year"), "FiscalYear") != 0;
         }},
        {"a property of a data source",
         [&] {
             return facade.chartsWorkspaceFormUpdateDataSourceMode(service, named(ChartsDataSources, "Order Lines"),
                                                                  true);
         }},
        {"delete a chart a dashboard shows",
         [&] {
             return facade.chartsWorkspaceFormDeleteChartsObjects(service, {named(ChartsCharts, "Segments")}, {});
         }},
        {"delete a parameter",
         [&] {
             return facade.chartsWorkspaceFormDeleteChartsObjects(service, {named(ChartsParameters, "FiscalYear")},
                                                                  {});
         }},
        {"delete a data source a chart uses",
         [&] { return facade.chartsWorkspaceFormDeleteDataSources(service, {named(ChartsDataSources, "Monthly Sales")}); }},
        {"delete a dashboard",
         [&] { return facade.chartsWorkspaceFormDeleteChartsObjects(service, {named(ChartsDashboards, "Board")}, {}); }},
    };

    // A dashboard reached through its entries is completed with its refresh
    // setting, outside any step; that happens once, before the first document.
    ASSERT_FALSE(kor::chartsWorkspaceFormSetDashboardName(facade.FCCHandle, service,
                                                          named(ChartsDashboards, "Sales Overview"), "Sales Overview"));
    // Entry i of documents and held is the state after i edits, entry 0 being the state before the
    // first. With 13 edits there are 14 entries. The local name hides the fixture's documents
    // directory in this body.
    std::vector<QByteArray> documents{document()};
    std::vector<std::vector<void *>> held{handles()};
    for (const auto &[what, edit] : edits) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(edit());
        documents.push_back(document());
        held.push_back(handles());
        // An edit that left the file as it was would make its undo and redo comparisons pass
        // without showing anything.
        ASSERT_NE(documents.back(), documents[documents.size() - 2]);
    }
    const std::size_t steps = edits.size();
    EXPECT_EQ(facade.chartsWorkspaceFormRedo(service), false);

    for (std::size_t i = steps; i > 0; --i) {
        SCOPED_TRACE("undo of " + std::string(edits[i - 1].first));
        // Undoing edits[i - 1] must lead to entry i - 1: for i = 13 the last deletion is undone
        // and the state after 12 edits is expected. The save inside document() happens between the
        // undos, so it must leave the redo side alone for the next loop to work.
        ASSERT_TRUE(onWorker(&TCCZelmora::chartsWorkspaceFormUndo));
        EXPECT_EQ(document(), documents[i - 1]);
        EXPECT_EQ(handles(), held[i - 1]);
    }
    // After 13 undos nothing is left, which also shows that neither the saves nor the completion
    // of the dashboard added a step of their own.
    EXPECT_FALSE(facade.chartsWorkspaceFormUndo(service));

    for (std::size_t i = 1; i <= steps; ++i) {
        SCOPED_TRACE("redo of " + std::string(edits[i - 1].first));
        ASSERT_TRUE(onWorker(&TCCZelmora::chartsWorkspaceFormRedo));
        EXPECT_EQ(document(), documents[i]);
        EXPECT_EQ(handles(), held[i]);
    }
    EXPECT_FALSE(facade.chartsWorkspaceFormRedo(service));

    // Half way back and forth again: the same documents.
    for (std::size_t i = steps; i > steps / 2; --i)
        ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    // With 13 steps, steps / 2 is 6: the loop above runs for i = 13 down to 7, seven undos, and
    // entry 6 is reached. The seven redos below lead back to entry 13.
    EXPECT_EQ(document(), documents[steps / 2]);
    for (std::size_t i = steps / 2; i < steps; ++i)
        ASSERT_TRUE(facade.chartsWorkspaceFormRedo(service));
    EXPECT_EQ(document(), documents[steps]);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ChartsUndoTest, SessionBracketsTheStepsNotificationsInOrder)
{
    ASSERT_TRUE(facade.chartsWorkspaceFormSetDataSourceName(service, named(ChartsDataSources, "Order Lines"),
                                                            QStringLiteral("Lines")));
    // The posts of the rename have to arrive before they are dropped; one coming late would stand
    // in front of UndoBegin in the recorded names.
    settle(service);
    forgetPosts();
    facade.chartsWorkspaceFormBeginUndoSession(service);
    ASSERT_TRUE(onWorker(&TCCZelmora::chartsWorkspaceFormUndo));
    facade.chartsWorkspaceFormEndUndoSession(service);
    // Posts can arrive after the call that caused them has returned. UndoEnd is the last one
    // expected, so once it is in, the list is complete.
    ASSERT_TRUE(waitForPost("UndoEnd", charts));

    std::vector<std::string> names;
    for (const Posted &post : posts()) {
        EXPECT_EQ(post.subject, charts) << post.name;
        names.push_back(post.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"UndoBegin", "ChartsChanged", "ChartsObjectUndoContentUpdated",
                                               "UndoInfoChanged", "UndoEnd"}));
    const Posted content = posts()[2];
    // Index 2 is the content post in the order just checked. Its info starts with the object's
    // handle, and the kind follows at offset 8. The lookup by "Order Lines" works because the undo
    // has taken the name "Lines" back.
    EXPECT_EQ(infoAt<void *>(content, 0), named(ChartsDataSources, "Order Lines"));
    EXPECT_EQ(infoAt<std::int32_t>(content, 8), 0); // a data source
}

TEST_F(ChartsUndoTest, ModifiedMeansTheUndoPositionDiffersFromTheSavedOne)
{
    void *dataSource = named(ChartsDataSources, "Order Lines");
    // Gives the newest UndoInfoChanged as {undo steps, redo steps, modified}, searching from the
    // end of the recorded posts. Old markers are removed first so that settle cannot take one of
    // them for its own. Without such a post the result is empty and equals none of the expected
    // triples.
    auto undoInfo = [&] {
        {
            // Only a marker posted after this call tells that the posts before it are in.
            std::lock_guard locker(recorder().lock);
            auto &all = recorder().posts;
            all.erase(std::remove_if(all.begin(), all.end(),
                                     [](const Posted &p) { return p.name == "ChartsFieldSortTypeChanged"; }),
                      all.end());
        }
        settle(service);
        const std::vector<Posted> all = posts();
        for (auto post = all.rbegin(); post != all.rend(); ++post) {
            if (post->name == "UndoInfoChanged")
                return std::vector<int>{infoAt<std::int32_t>(*post, 0), infoAt<std::int32_t>(*post, 4),
                                        infoAt<std::uint8_t>(*post, 8)};
        }
        return std::vector<int>{};
    };
    ASSERT_TRUE(facade.chartsWorkspaceFormSetDataSourceName(service, dataSource, QStringLiteral("A")));
    ASSERT_TRUE(facade.chartsWorkspaceFormSetDataSourceName(service, dataSource, QStringLiteral("B")));
    EXPECT_EQ(undoInfo(), (std::vector<int>{2, 0, 1}));
    document(); // saved at position 2
    EXPECT_EQ(undoInfo(), (std::vector<int>{2, 0, 0}));
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_EQ(undoInfo(), (std::vector<int>{1, 1, 1}));
    ASSERT_TRUE(facade.chartsWorkspaceFormRedo(service));
    EXPECT_EQ(undoInfo(), (std::vector<int>{2, 0, 0}));
    // A new edit after going back replaces the saved position's branch: no
    // position of the history is the saved document any more.
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    ASSERT_TRUE(facade.chartsWorkspaceFormSetDataSourceName(service, dataSource, QStringLiteral("C")));
    // The counts are 2 and 0 again, just as at the save, yet the document holds "C" and the file
    // "B". Modified therefore cannot be worked out from the number of steps alone.
    EXPECT_EQ(undoInfo(), (std::vector<int>{2, 0, 1}));
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_EQ(undoInfo(), (std::vector<int>{1, 1, 1}));
}
