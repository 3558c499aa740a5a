// The designers left open at the end of a run come back in the next: a data
// source, chart or dashboard of a workspace kept in a file is remembered as
// that file with the object's id inside it and the window kind, and the jump
// that reopens it hands all three to the program. An object of a workspace
// that was never saved is not remembered.
#include "RecentsTestSupport.h"

#include "libkor.h"

#include <QFileInfo>

namespace {

using namespace recentstest;

constexpr qint32 ContextContinues = 8;
constexpr qint32 JumpFormType = 4;
constexpr qint32 JumpPath = 102;
constexpr qint32 JumpObjectId = 103;
constexpr qint32 FollowUpObjectId = 1;
constexpr qint32 FollowUpFormType = 2;
constexpr qint32 ObjectIdProperty = 40; // a data source's, chart's or dashboard's id

class ContinueListTest : public RecentsTest {
protected:
    void SetUp() override
    {
        RecentsTest::SetUp();
        start();
    }
    void TearDown() override
    {
        closeServices();
        RecentsTest::TearDown();
    }
    void closeServices()
    {
        for (void *service : services) {
            facade.closeFormService(service);
            facade.deleteFormService(service);
        }
        services.clear();
    }

    // A workspace window's service; with a path, over that file.
    void *openWorkspace(const QString &path)
    {
        void *service = facade.createFormService(FormTypeChartsWorkspace);
        facade.setFormServiceUsingHolder(service, localProject());
        facade.openFormService(service);
        services.push_back(service);
        if (!path.isEmpty()) {
            facade.designFormPrepareExternalFileSource(service, path, localProject());
            EXPECT_TRUE(facade.designFormFetch(service));
        }
        return service;
    }

    struct TDesigned {
        const char *kind;
        void *object;
    };
    // One data source, one chart of it and one dashboard.
    std::vector<TDesigned> designObjects(void *service)
    {
        void *dataSource = nullptr, *chart = nullptr, *dashboard = nullptr, *diagram = nullptr;
        EXPECT_TRUE(facade.chartsWorkspaceFormAddDataSource(service, QStringLiteral("Sales"), {}, dataSource, diagram));
        EXPECT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Revenue"), dataSource, chart, diagram));
        EXPECT_TRUE(facade.chartsWorkspaceFormAddDashboard(service, QStringLiteral("Board"), dashboard, diagram));
        return {{"data source", dataSource}, {"chart", chart}, {"dashboard", dashboard}};
    }

    std::vector<void *> services;
};

TEST_F(ContinueListTest, ADesignOfASavedWorkspaceComesBackAsItsFileAndIdAndNeverSavedOnesDoNot)
{
    const QString path = QFileInfo(makeFile(QStringLiteral("sales.zbi"),
                                            R"({"format": "Zelmora BI workspace", "formatVersion": 1})"))
                             .absoluteFilePath();
    const std::vector<TDesigned> saved = designObjects(openWorkspace(path));
    const std::vector<TDesigned> unsaved = designObjects(openWorkspace(QString()));
    QStringList ids;
    for (const TDesigned &designed : saved) {
        ids << readText(designed.object, ObjectIdProperty);
        ASSERT_FALSE(ids.last().isEmpty()) << designed.kind;
    }
    for (const std::vector<TDesigned> *objects : {&unsaved, &saved})
        for (const TDesigned &designed : *objects)
            facade.addContinue(QString(), designed.object, FormTypeDesignForm, 1);
    facade.saveContinues();

    // The next run knows none of these handles: only the file says what to open.
    closeServices();
    start();
    const std::vector<void *> continues = list(context(), ContextContinues);
    ASSERT_EQ(continues.size(), saved.size());
    for (std::size_t i = 0; i < continues.size(); ++i) {
        SCOPED_TRACE(saved[i].kind);
        EXPECT_EQ(readText(continues[i], JumpPath), path);
        EXPECT_EQ(readText(continues[i], JumpObjectId), ids[qsizetype(i)]);
        EXPECT_EQ(readInt(continues[i], JumpFormType), qint32(FormTypeDesignForm));
    }

    facade.openStartupForms();
    const std::vector<Posted> jumps = postsOf("JumpOpenFormForObject");
    ASSERT_EQ(jumps.size(), saved.size());
    for (std::size_t i = 0; i < jumps.size(); ++i) {
        SCOPED_TRACE(saved[i].kind);
        void *followUp = nullptr;
        std::memcpy(&followUp, jumps[i].info.data() + 40, sizeof followUp);
        ASSERT_NE(followUp, nullptr);
        EXPECT_EQ(readText(followUp, FollowUpPath), path);
        EXPECT_EQ(readText(followUp, FollowUpObjectId), ids[qsizetype(i)]);
        EXPECT_EQ(readInt(followUp, FollowUpFormType), qint32(FormTypeDesignForm));
        facade.freeJumpFollowUpInfo(followUp);
    }
    // Reopened once: a run that ends without them brings nothing back.
    start();
    EXPECT_TRUE(list(context(), ContextContinues).empty());
}

// A whole workspace in the list still comes back as its file alone.
TEST_F(ContinueListTest, AWorkspaceFileComesBackWithoutAnObjectId)
{
    makeFile(QStringLiteral("a.zbi"));
    void *file = nullptr;
    for (void *candidate : fetchWorkspaces())
        if (QFileInfo(readText(candidate, FilePath)).fileName() == QLatin1String("a.zbi"))
            file = candidate;
    ASSERT_NE(file, nullptr);
    facade.addContinue(QString(), file, FormTypeChartsWorkspace, 1);
    facade.saveContinues();
    start();
    facade.openStartupForms();
    const std::vector<Posted> jumps = postsOf("JumpOpenFormForObject");
    ASSERT_EQ(jumps.size(), 1u);
    void *followUp = nullptr;
    std::memcpy(&followUp, jumps[0].info.data() + 40, sizeof followUp);
    ASSERT_NE(followUp, nullptr);
    EXPECT_TRUE(readText(followUp, FollowUpObjectId).isEmpty());
    EXPECT_EQ(QFileInfo(readText(followUp, FollowUpPath)).fileName(), QStringLiteral("a.zbi"));
    facade.freeJumpFollowUpInfo(followUp);
}

} // namespace
