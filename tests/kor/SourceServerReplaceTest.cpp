// Swapping a data source's connection for another: only a connection of the
// same system and provider from the workspace's project is taken, and the
// data source then reads through it.
#include "ChartsWorkspaceTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace chartstest;

TEST_F(ChartsWorkspaceTest, ReplacingASourceServerTakesOnlyTheSameKindFromTheProject)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    kor::notificationCenterAddObserver(center, this, this, "On", "ChartsDataSourceSourceServerListChanged", nullptr,
                                       nullptr);
    void *service = newService();
    void *dataSource = queryDataSource(service, QStringLiteral("Numbers"), QStringLiteral("SELECT 1 AS one"));
    settle(service);
    void *sample = facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0);
    ASSERT_EQ(sample, sampleServer());
    // A copy of the sample database behind a second connection.
    const QString copy = folder.filePath(QStringLiteral("second.db"));
    ASSERT_TRUE(QFile::copy(
        QString::fromStdString(readString(readObject(sample, ServerSettings), SettingsDatabaseFile)), copy));
    void *second = sqliteConnection("Second", copy.toStdString()).first;
    void *otherSystem = newConnection(ccPGSQL, "Elsewhere");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(otherSystem, nullptr);

    struct Refused {
        const char *what;
        void *replacement;
    };
    forgetPosts();
    for (const Refused &refused : {Refused{"another system", otherSystem}, Refused{"itself", sample},
                                   Refused{"no connection", dataSource}, Refused{"nothing", nullptr}}) {
        SCOPED_TRACE(refused.what);
        EXPECT_FALSE(facade.chartsWorkspaceFormReplaceSourceServer(service, dataSource, sample, refused.replacement));
        EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfSourceServers(service, dataSource), 1u);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0), sample);
    }
    settle(service);
    for (const Posted &post : posts())
        EXPECT_NE(post.name, "ChartsDataSourceSourceServerListChanged") << "a refusal changes no connection";
    forgetErrors();

    // The designer's tree hears of the new connection.
    ASSERT_TRUE(facade.chartsWorkspaceFormReplaceSourceServer(service, dataSource, sample, second));
    EXPECT_TRUE(waitForPost("ChartsDataSourceSourceServerListChanged", dataSource));
    settle(service);
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfSourceServers(service, dataSource), 1u);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0), second);
    // The query node now runs on the new connection.
    void *dataset = refreshed(service, dataSource);
    ASSERT_NE(dataset, nullptr) << errorsText();
    const Rows read = rows(dataset);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front(), std::vector<std::string>{"1"});
    EXPECT_TRUE(errors().empty()) << errorsText();
}

// A connection the project lost is known by its name and, where its tables
// kept it, by its database system: only a connection of that system takes
// its place; when nothing of the system is known any connection of the
// project may.
TEST_F(ChartsWorkspaceTest, ALostConnectionIsReplacedByOneOfTheSystemItsTablesRemember)
{
    constexpr qint32 Name = 0;
    constexpr qint32 DisplayName = 2;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    void *service = newService();
    void *withTables = queryDataSource(service, QStringLiteral("Numbers"), QStringLiteral("SELECT 1 AS one"));
    void *withoutTables = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Bare"),
                                                                       {sampleServer()}, withoutTables, diagram));
    settle(service);
    const QString copy = folder.filePath(QStringLiteral("second.db"));
    ASSERT_TRUE(QFile::copy(samplePath(), copy));
    void *second = sqliteConnection("Second", copy.toStdString()).first;
    ASSERT_NE(second, nullptr);
    // The project's sample connection goes by another name now: both data
    // sources link a name the project lacks.
    writeString(sampleServer(), Name, "Renamed");
    writeString(sampleServer(), DisplayName, "Renamed");
    const auto lostOf = [&](void *dataSource) {
        void *lost = facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainSourceServerOwnership(service, dataSource, lost),
                  ChartsDataSourceServerOwnershipDangling);
        return lost;
    };
    void *elsewhere = newConnection(ccPGSQL, "Elsewhere");
    ASSERT_NE(elsewhere, nullptr);

    void *lost = lostOf(withTables);
    forgetErrors();
    EXPECT_FALSE(facade.chartsWorkspaceFormReplaceSourceServer(service, withTables, lost, elsewhere))
        << "the tables were read with SQLite";
    EXPECT_EQ(facade.chartsWorkspaceFormObtainSourceServer(service, withTables, 0), lost);
    EXPECT_FALSE(errors().empty()) << "a refusal says why";
    forgetErrors();
    ASSERT_TRUE(facade.chartsWorkspaceFormReplaceSourceServer(service, withTables, lost, second)) << errorsText();
    settle(service);
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfSourceServers(service, withTables), 1u);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainSourceServer(service, withTables, 0), second);
    void *dataset = refreshed(service, withTables);
    ASSERT_NE(dataset, nullptr) << errorsText();
    EXPECT_EQ(rows(dataset), Rows{{"1"}});

    void *bare = lostOf(withoutTables);
    ASSERT_TRUE(facade.chartsWorkspaceFormReplaceSourceServer(service, withoutTables, bare, elsewhere))
        << errorsText();
    settle(service);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainSourceServer(service, withoutTables, 0), elsewhere);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainSourceServerOwnership(service, withoutTables, elsewhere),
              ChartsDataSourceServerOwnershipCurrentProject);
    EXPECT_TRUE(errors().empty()) << errorsText();
}
