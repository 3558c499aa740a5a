// A SQL Server connection reports its server's version once it has signed
// in, in the program's numbering (major * 10000 + minor * 100): what the
// query builder is given to choose the row limit's form.
#include "ModelWrappersTest.h"
#include "TdsStandIn.h"

#include <QFile>

namespace {

using namespace chartstest;

class SqlServerVersionTest : public ModelWrappersTest {
protected:
    // Where a SQL Server connection's settings keep the sign-in.
    static constexpr qint32 Host = 18;
    static constexpr qint32 Port = 19;
    static constexpr qint32 User = 21;
    static constexpr qint32 Password = 22;
    static constexpr qint32 InitialDatabase = 27;
};

TEST_F(SqlServerVersionTest, TheConnectionReportsItsServersVersionAfterSigningIn)
{
    if (!QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")))
        GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
    for (const auto &[reported, number] :
         {std::pair{"10.50.1600", 105000}, std::pair{"11.0.2100", 110000}, std::pair{"16.0.4135", 160000}}) {
        SCOPED_TRACE(reported);
        zelmora_test::TdsStandIn standIn(reported);
        ASSERT_TRUE(standIn.loadFixtureFile(ZELMORA_TDS_FIXTURES "/tds-shop.json"));
        void *server = newConnection(ccMSSQL, std::string("SQL Server ") + reported);
        ASSERT_NE(server, nullptr);
        void *settings = readObject(server, ServerSettings);
        writeString(settings, Host, "127.0.0.1");
        void *accessor = facade.beginReadWriteAccess(settings);
        kor::objectWriteUInt(accessor, Port, std::uint32_t(standIn.port()), -1);
        facade.endAccess(accessor);
        writeString(settings, User, "sa");
        writeString(settings, Password, "Str0ng-Pass");
        writeString(settings, InitialDatabase, "shop");
        EXPECT_EQ(kor::objectGetServerVersion(server), 0) << "not known before the sign-in";
        forgetPosts();
        ASSERT_TRUE(fetcher.fetchServerChildren(server));
        ASSERT_TRUE(waitForPost("ServerObjectListFetched", server)) << errorsText();
        EXPECT_EQ(kor::objectGetServerVersion(server), number);
    }
}

} // namespace
