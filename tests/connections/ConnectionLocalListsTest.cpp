// The connection editor's pieces that need no window: the status diagram's
// legs, the option-list plan, the local client lists and the checks on
// secrets and ports.
#include "ConnectionRules.h"
#include "ConnectionStatusDiagram.h"
#include "Connection.h"
#include "EditorOptionLists.h"
#include "LocalClientLists.h"
#include "odbc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace libkorInterface;

namespace connections_ConnectionLocalListsTest {

struct LegCase {
    int status;
    bool ssh, http, ssl;
    TConnStatusLegs legs;
};

TEST(ConnStatusLegs, PicturesFollowTheStatusAndThePath)
{
    const LegCase cases[] = {
        // reset and unknown values: plain lines
        {0, false, false, false, {0, 9, 1, 0, 9}},
        {7, false, false, false, {0, 9, 1, 0, 9}},
        {0, false, false, true, {1, 11, 4, 1, 11}},
        // success: plain, over SSH with SSL (both secure success)
        {1, false, false, false, {4, 14, 3, 4, 14}},
        {1, true, false, true, {5, 13, 6, 5, 13}},
        // database error without a tunnel, with and without SSL
        {2, false, false, false, {2, 10, 2, 2, 10}},
        {2, false, false, true, {3, 12, 5, 3, 12}},
        // database error behind an HTTP tunnel: the first leg shows success
        {2, false, true, false, {4, 14, 3, 2, 10}},
        // database error behind SSH: first leg secure success
        {2, true, false, false, {5, 13, 6, 2, 10}},
        // SSH failed: first leg secure error; second plain, or secure with SSL
        {3, true, false, false, {3, 12, 5, 0, 10}},
        {3, true, false, true, {3, 12, 5, 1, 11}},
        // HTTP failed
        {4, false, true, false, {2, 12, 5, 0, 10}},
    };
    for (const LegCase &c : cases) {
        const TConnStatusLegs legs = ConnStatusLegs(c.status, c.ssh, c.http, c.ssl);
        SCOPED_TRACE(testing::Message() << "status " << c.status << " ssh " << c.ssh << " http " << c.http << " ssl "
                                        << c.ssl);
        EXPECT_EQ(legs.firstState, c.legs.firstState);
        EXPECT_EQ(legs.firstShortPicture, c.legs.firstShortPicture);
        EXPECT_EQ(legs.firstDirectPicture, c.legs.firstDirectPicture);
        EXPECT_EQ(legs.secondState, c.legs.secondState);
        EXPECT_EQ(legs.secondShortPicture, c.legs.secondShortPicture);
    }
}

TEST(ConnStatusLegs, OnlyFailedLegsAreClickable)
{
    EXPECT_FALSE(IsErrorLegState(0));
    EXPECT_TRUE(IsErrorLegState(2));
    EXPECT_TRUE(IsErrorLegState(3));
    EXPECT_FALSE(IsErrorLegState(4));
    EXPECT_FALSE(IsErrorLegState(5));
}

TEST(EditorOptionLists, MongoDBAsksForItsDriverVersionsBeforeTheFinalStep)
{
    const QList<TOptionListRequest> requests = OptionListRequests(ccMONGODB);
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(int(requests[0].kind), 164);
    EXPECT_FALSE(requests[0].afterFinalStep);
    QList<int> after;
    for (const TOptionListRequest &request : requests.mid(1)) {
        EXPECT_TRUE(request.afterFinalStep);
        after.append(int(request.kind));
    }
    EXPECT_EQ(after, (QList<int>{163, 174, 198}));
}

TEST(EditorOptionLists, RedisCopiesOneListIntoItsThreeAuthenticationBoxes)
{
    const QList<TOptionListRequest> requests = OptionListRequests(ccREDIS);
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(int(requests[2].kind), 513);
    EXPECT_EQ(requests[2].targets.size(), 3);
    EXPECT_TRUE(OptionListRequests(ccODBC).isEmpty());
}

TEST(EditorOptionLists, SnowflakeAndDamengAskForTheirMethodsAfterTheFinalStep)
{
    using F = TConnectionForm;
    const QList<TOptionListRequest> snowflake = OptionListRequests(ccSNOWFLAKE);
    ASSERT_EQ(snowflake.size(), 2);
    EXPECT_EQ(int(snowflake[0].kind), 543);
    EXPECT_EQ(snowflake[0].targets, (QList<QComboBox *F::*>{&F::cbConfigMethod}));
    EXPECT_EQ(int(snowflake[1].kind), 539);
    EXPECT_EQ(snowflake[1].targets, (QList<QComboBox *F::*>{&F::cbRole_SNOWFLAKE}));
    const QList<TOptionListRequest> dameng = OptionListRequests(ccDAMENG);
    ASSERT_EQ(dameng.size(), 1);
    EXPECT_EQ(int(dameng[0].kind), 577);
    for (const TOptionListRequest &request : snowflake + dameng) {
        EXPECT_TRUE(request.afterFinalStep);
        EXPECT_FALSE(request.refresh);
    }
}

TEST(TNSNames, EntriesSpreadOverLinesCommentsAndOddForms)
{
    const QString text = QStringLiteral(
        "# a comment\n"
        "ORCL =\n"
        "  (DESCRIPTION =\n"
        "# inside the entry\n"
        "    (ADDRESS = (PROTOCOL = TCP)(HOST = db)(PORT = 1521))\n"
        "    (CONNECT_DATA = (SERVICE_NAME = orcl))\n"
        "  )\n"
        "\n"
        "A,B = (DESCRIPTION = (ADDRESS = (HOST = h)))\n"
        "(DESCRIPTION (ADDRESS (HOST nameless)))\n"
        "LAST  = (DESCRIPTION = (ADDRESS = (HOST = x)))\r\n");
    EXPECT_EQ(ParseTNSNames(text),
              (QStringList{QStringLiteral("ORCL"), QStringLiteral("A,B"), QString(), QStringLiteral("LAST")}));
}

TEST(TNSNames, ReadFromTheClientsNetworkFolderOneAboveBin)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("network/admin")));
    QFile file(dir.path() + QStringLiteral("/network/admin/tnsnames.ora"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("XE = (DESCRIPTION = (ADDRESS = (HOST = localhost)))\n");
    file.close();
    QStringList names{QStringLiteral("stale")};
    FillTNSNameList(&names, dir.path() + QStringLiteral("/BiN/libclntsh.so"));
    EXPECT_EQ(names, QStringList{QStringLiteral("XE")});
    FillTNSNameList(&names, dir.path() + QStringLiteral("/elsewhere/libclntsh.so"));
    EXPECT_TRUE(names.isEmpty());
    FillTNSNameList(nullptr, QString());
}

TEST(LocalClientLists, SQLServerDriverNames)
{
    EXPECT_TRUE(IsSQLServerDriverName(QStringLiteral("ODBC Driver 17 for SQL Server")));
    EXPECT_TRUE(IsSQLServerDriverName(QStringLiteral("SQL Server Native Client 11.0")));
    EXPECT_TRUE(IsSQLServerDriverName(QStringLiteral("FreeTDS")));
    EXPECT_FALSE(IsSQLServerDriverName(QStringLiteral("SQL Server")));
    EXPECT_FALSE(IsSQLServerDriverName(QStringLiteral("PostgreSQL Unicode")));
}

TEST(OdbcBinding, EveryEntryBindsAndUnloadingClearsThem)
{
    ASSERT_EQ(odbc::LoadOdbc(), QString());
    EXPECT_TRUE(odbc::IsOdbcLoaded());
    const odbc::TOdbcEntries &entries = odbc::Entries();
    int bound = 0;
#define ZELMORA_COUNT_BOUND(name)                                                                                     \
    EXPECT_NE(entries.name, nullptr) << #name;                                                                        \
    bound += entries.name != nullptr;
    ZELMORA_ODBC_ENTRIES(ZELMORA_COUNT_BOUND)
#undef ZELMORA_COUNT_BOUND
    EXPECT_EQ(bound, 34);
    odbc::UnloadOdbc();
    EXPECT_FALSE(odbc::IsOdbcLoaded());
    EXPECT_EQ(odbc::Entries().SQLDriversW, nullptr);
    EXPECT_EQ(odbc::Entries().SQLDataSourcesW, nullptr);
    // The lists load the driver manager again when they need it.
    QStringList drivers;
    FillSQLServerDriverList(&drivers);
    EXPECT_TRUE(odbc::IsOdbcLoaded());
}

TEST(LocalClientLists, DataSourcesComeFromTheODBCConfiguration)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + QStringLiteral("/odbc.ini");
    const QString inst = dir.path() + QStringLiteral("/odbcinst.ini");
    QFile iniFile(ini);
    ASSERT_TRUE(iniFile.open(QIODevice::WriteOnly));
    iniFile.write("[zelmora_one]\nDriver=SQLite3\nDatabase=/tmp/x.db\n\n[zelmora_two]\nDriver=SQLite3\n");
    iniFile.close();
    QFile instFile(inst);
    ASSERT_TRUE(instFile.open(QIODevice::WriteOnly));
    instFile.write("[SQLite3]\nDriver=libsqlite3odbc.so\n");
    instFile.close();
    qputenv("ODBCSYSINI", dir.path().toLocal8Bit());
    qputenv("ODBCINI", ini.toLocal8Bit());
    QStringList sources;
    FillODBCDataSourceList(&sources);
    qunsetenv("ODBCSYSINI");
    qunsetenv("ODBCINI");
    EXPECT_TRUE(sources.contains(QStringLiteral("zelmora_one"))) << sources.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(sources.contains(QStringLiteral("zelmora_two")));
}

TEST(ConnectionRules, AMaskTheUserTypedIsARealPassword)
{
    EXPECT_FALSE(SecretToStore(PasswordMaskText, false).has_value());
    EXPECT_EQ(SecretToStore(PasswordMaskText, true), std::optional<QString>(PasswordMaskText));
}

TEST(ConnectionRules, APortThatIsNotANumberIsReported)
{
    TConnectionValidationInput in;
    in.checkPort = true;
    for (const char *port : {"3306", "", " 5432 "}) {
        in.port = QString::fromUtf8(port);
        EXPECT_TRUE(ValidateConnectionSettings(in).isEmpty()) << port;
    }
    for (const char *port : {"33o6", "-1", "port"}) {
        in.port = QString::fromUtf8(port);
        EXPECT_FALSE(ValidateConnectionSettings(in).isEmpty()) << port;
    }
    in.checkPort = false;
    EXPECT_TRUE(ValidateConnectionSettings(in).isEmpty());
}

} // namespace connections_ConnectionLocalListsTest
