// A designer listens to a rename or a validity change of its own object with
// that object as subject, while the workspace window listens with the charts
// container: each must hear the notification once, and an observer of every
// subject must not hear it twice.
#include "ChartsWorkspaceTestSupport.h"

using namespace chartstest;

namespace {

constexpr qint32 ChartsDataSources = 0, ChartsCharts = 1;
constexpr qint32 DataSourceRemarks = 16;

// What one observer heard; the user information is read while it is
// delivered, as a designer reads it.
struct Heard {
    void *observer = nullptr;
    std::string name;
    void *subject = nullptr;
    bool hasInfo = false;
    void *object = nullptr; // name: the renamed object; validity: the first affected one
    std::int32_t kind = -1;
    std::int32_t count = 0;
};

struct Ear {
    std::mutex lock;
    std::vector<Heard> heard;
};
Ear &ear()
{
    static Ear made;
    return made;
}

void hear(void *observer, void *, const char *, const char *name, void *subject, void *info, void *)
{
    Heard heard{observer, name ? name : "", subject, info != nullptr};
    const std::string notification = heard.name;
    if (info && notification == "ChartsObjectNameChanged") {
        std::memcpy(&heard.object, info, sizeof heard.object);
        std::memcpy(&heard.kind, static_cast<char *>(info) + 8, 4);
    } else if (info && notification == "ChartsObjectValidityChanged") {
        STChartsObjectValidityChangedInfo record;
        std::memcpy(&record, info, sizeof record);
        heard.kind = record.objectKind;
        heard.count = record.objectCount;
        heard.object = record.objects && record.objectCount > 0 ? record.objects[0] : nullptr;
    }
    std::lock_guard locker(ear().lock);
    ear().heard.push_back(heard);
}

class DesignerSubjectsTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        {
            std::lock_guard locker(ear().lock);
            ear().heard.clear();
        }
        listeners = kor::notificationCenterCreate(facade.FCCHandle, hear);
        ASSERT_NE(listeners, nullptr);
        service = newService();
        facade.chartsWorkspaceFormPrepareSampleFileSource(service);
        ASSERT_TRUE(facade.designFormFetch(service)) << (errors().empty() ? "" : errors().back());
        charts = chartsOf(service);
        // The baseline of validity, then nothing heard so far counts.
        EXPECT_TRUE(facade.chartsWorkspaceFormValidateWorkspace(service, true));
        drain();
    }
    void TearDown() override
    {
        kor::notificationCenterDestroy(listeners);
        ChartsWorkspaceTest::TearDown();
    }

    void *named(qint32 kind, const std::string &name) { return ChartsWorkspaceTest::named(list(charts, kind), name); }
    // observer listens to name with subject (nil: every subject).
    void listen(void *observer, const char *name, void *subject)
    {
        kor::notificationCenterAddObserver(listeners, observer, observer, "On", name, subject, nullptr);
    }
    void listenToAll(const char *name)
    {
        listen(&window, name, charts);
        listen(&everything, name, nullptr);
    }
    // Waits until the notifications of everything done so far are out.
    void drain()
    {
        forgetPosts();
        settle(service);
    }
    // What observer heard of name once everything done so far is out.
    std::vector<Heard> heardBy(void *observer, const std::string &name)
    {
        drain();
        std::lock_guard locker(ear().lock);
        std::vector<Heard> found;
        for (const Heard &heard : ear().heard) {
            if (heard.observer == observer && heard.name == name)
                found.push_back(heard);
        }
        return found;
    }
    void forgetHeard()
    {
        drain();
        std::lock_guard locker(ear().lock);
        ear().heard.clear();
    }
    // The workspace window and the observer of every subject each heard name
    // once, with the charts container as subject.
    void expectWorkspaceHeardOnce(const std::string &name)
    {
        for (void *observer : {static_cast<void *>(&window), static_cast<void *>(&everything)}) {
            const std::vector<Heard> heard = heardBy(observer, name);
            ASSERT_EQ(heard.size(), 1u) << (observer == &window ? "window" : "every subject");
            EXPECT_EQ(heard[0].subject, charts);
        }
    }

    void *listeners = nullptr;
    void *service = nullptr;
    void *charts = nullptr;
    int window = 0;     // observes with the charts container
    int everything = 0; // observes every subject
    int designer = 0;   // observes with the designed object
    int bystander = 0;  // a designer of another object
};

TEST_F(DesignerSubjectsTest, RenameReachesTheDesignerOfTheObjectAndTheWorkspaceWindow)
{
    struct Case {
        const char *what;
        qint32 list;
        const char *name;
        const char *other; // an object of the same kind
        std::function<bool(void *, const QString &)> rename;
        std::int32_t kind;
    };
    const Case cases[] = {
        {"data source", ChartsDataSources, "Monthly Sales", "Sales Orders",
         [&](void *object, const QString &name) {
             return facade.chartsWorkspaceFormSetDataSourceName(service, object, name);
         },
         0},
        {"chart", ChartsCharts, "Revenue by Month", "Orders by Segment",
         [&](void *object, const QString &name) {
             return facade.chartsWorkspaceFormSetChartName(service, object, name);
         },
         1},
    };
    listenToAll("ChartsObjectNameChanged");
    for (const Case &item : cases) {
        SCOPED_TRACE(item.what);
        void *object = named(item.list, item.name);
        void *other = named(item.list, item.other);
        listen(&designer, "ChartsObjectNameChanged", object);
        listen(&bystander, "ChartsObjectNameChanged", other);
        forgetHeard();

        ASSERT_TRUE(item.rename(object, QStringLiteral("Renamed ") + QString::fromUtf8(item.name)));
        const std::vector<Heard> heard = heardBy(&designer, "ChartsObjectNameChanged");
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].subject, object);
        EXPECT_EQ(heard[0].object, object);
        EXPECT_EQ(heard[0].kind, item.kind);
        expectWorkspaceHeardOnce("ChartsObjectNameChanged");
        EXPECT_TRUE(heardBy(&bystander, "ChartsObjectNameChanged").empty());

        // A refused name (taken by the other object) tells no one.
        forgetHeard();
        EXPECT_FALSE(item.rename(object, QString::fromUtf8(item.other)));
        EXPECT_TRUE(heardBy(&designer, "ChartsObjectNameChanged").empty());
        EXPECT_TRUE(heardBy(&window, "ChartsObjectNameChanged").empty());

        kor::notificationCenterRemoveAllObserver(listeners, &designer);
        kor::notificationCenterRemoveAllObserver(listeners, &bystander);
    }
}

TEST_F(DesignerSubjectsTest, DeletedDataSourceTellsTheDesignerOfItsChart)
{
    void *monthly = named(ChartsDataSources, "Monthly Sales");
    void *revenue = named(ChartsCharts, "Revenue by Month");
    listenToAll("ChartsObjectValidityChanged");
    listen(&designer, "ChartsObjectValidityChanged", revenue);
    listen(&bystander, "ChartsObjectValidityChanged", named(ChartsCharts, "Orders by Segment"));
    forgetHeard();

    ASSERT_TRUE(facade.chartsWorkspaceFormDeleteDataSources(service, {monthly}));
    const std::vector<Heard> heard = heardBy(&designer, "ChartsObjectValidityChanged");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].subject, revenue);
    ASSERT_TRUE(heard[0].hasInfo);
    EXPECT_EQ(heard[0].kind, 1);
    EXPECT_EQ(heard[0].count, 1);
    EXPECT_EQ(heard[0].object, revenue);
    expectWorkspaceHeardOnce("ChartsObjectValidityChanged");
    EXPECT_TRUE(heardBy(&bystander, "ChartsObjectValidityChanged").empty());

    // The undo makes the chart valid again: told the same way.
    forgetHeard();
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_EQ(heardBy(&designer, "ChartsObjectValidityChanged").size(), 1u);
    expectWorkspaceHeardOnce("ChartsObjectValidityChanged");
}

TEST_F(DesignerSubjectsTest, InvalidDataSourceTellsItsDesignerAndTheDesignersOfItsCharts)
{
    void *sales = named(ChartsDataSources, "Sales Orders");
    void *segment = named(ChartsCharts, "Orders by Segment");
    int chartDesigner = 0;
    listenToAll("ChartsObjectValidityChanged");
    listen(&designer, "ChartsObjectValidityChanged", sales);
    listen(&chartDesigner, "ChartsObjectValidityChanged", segment);
    listen(&bystander, "ChartsObjectValidityChanged", named(ChartsDataSources, "Order Lines"));
    forgetHeard();

    // A parameter the workspace lacks makes the data source invalid.
    writeString(sales, DataSourceRemarks, "Orders of {{Region}}");
    EXPECT_FALSE(facade.chartsWorkspaceFormValidateDataSource(service, sales, true));
    const std::vector<Heard> heard = heardBy(&designer, "ChartsObjectValidityChanged");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].subject, sales);
    EXPECT_EQ(heard[0].kind, 0);
    EXPECT_EQ(heard[0].object, sales);
    // The chart is invalid through its data source: its designer hears of
    // both, the data source by kind 0.
    std::vector<std::pair<std::int32_t, void *>> told;
    for (const Heard &item : heardBy(&chartDesigner, "ChartsObjectValidityChanged")) {
        EXPECT_EQ(item.subject, segment);
        told.emplace_back(item.kind, item.object);
    }
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::pair<std::int32_t, void *>>{{0, sales}, {1, segment}}));
    expectWorkspaceHeardOnce("ChartsObjectValidityChanged");
    EXPECT_TRUE(heardBy(&bystander, "ChartsObjectValidityChanged").empty());

    // A second validation changes nothing and tells no one.
    forgetHeard();
    EXPECT_FALSE(facade.chartsWorkspaceFormValidateDataSource(service, sales, true));
    EXPECT_TRUE(heardBy(&designer, "ChartsObjectValidityChanged").empty());
    EXPECT_TRUE(heardBy(&window, "ChartsObjectValidityChanged").empty());
}

} // namespace
