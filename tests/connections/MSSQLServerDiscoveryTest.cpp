// The SQL Server instance discovery: the reading of the replies, the list
// they make, and the window against a responder on the loopback.
#include "ListMSSQLServer.h"
#include "MSSQLServerReplies.h"
#include "odbc.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QTreeWidget>
#include <QUdpSocket>

#include "ConnectionWindowFixture.h"

#include <gtest/gtest.h>

namespace connections_MSSQLServerDiscoveryTest {

// A reply datagram: type 0x05, the declared length, the data.
QByteArray Reply(const QByteArray &AData, int ADeclared = -1)
{
    // A negative ADeclared means the real size of the data. A case passes its own number to make
    // the header disagree with the data, as 14 or 4000 do below.
    const int length = ADeclared < 0 ? int(AData.size()) : ADeclared;
    QByteArray datagram;
    datagram.append(char(0x05));
    // The length goes low byte first: 14 is written as 0E 00, 4000 (0x0FA0) as A0 0F.
    datagram.append(char(length & 0xFF));
    datagram.append(char((length >> 8) & 0xFF));
    return datagram + AData;
}

// Writes the list as one string so that a single comparison checks the fields, the number of
// instances and their order. An empty list gives an empty string, and a trailing bar means an
// empty pipe name.
QString Describe(const QList<TMSSQLServerInstance> &AFound)
{
    QStringList parts;
    for (const TMSSQLServerInstance &s : AFound)
        parts << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(s.DisplayName(), s.Version, s.IPAddress, QString::number(s.Port),
                          s.IsClustered ? QStringLiteral("C") : QStringLiteral("-"), s.NamedPipe);
    return parts.join(QLatin1Char(' '));
}

TEST(MSSQLServerRepliesTest, RecordsAreReadSafelyIntoInstances)
{
    // The declared length of 14 in the table is exactly "ServerName;G;;": 10 letters, a semicolon,
    // the G and the two closing semicolons. The H record starts one byte later and must not
    // appear.
    const struct {
        const char *what;
        QByteArray datagram;
        const char *expected;
    } cases[] = {
        {"default instance under the bare host",
         Reply("ServerName;SRV1;InstanceName;MSSQLSERVER;IsClustered;No;Version;15.0.2000.5;tcp;1433;np;\\\\SRV1\\pipe;;"),
         "SRV1|15.0.2000.5|10.0.0.7|1433|-|\\\\SRV1\\pipe"},
        {"named instance and a second record",
         Reply("ServerName;SRV1;InstanceName;SALES;IsClustered;Yes;tcp;50123;;ServerName;SRV1;InstanceName;HR;"
               "IsClustered;Maybe;;"),
         "SRV1\\SALES||10.0.0.7|50123|C| SRV1\\HR||10.0.0.7|0|C|"},
        {"a port that is no number or too large is 0",
         Reply("ServerName;A;tcp;14x3;;ServerName;B;tcp;70000;;"), "A||10.0.0.7|0|-| B||10.0.0.7|0|-|"},
        {"a key without a value reads as empty", Reply("ServerName;C;InstanceName;;"), "C||10.0.0.7|0|-|"},
        {"an odd item count ends with an empty value", Reply("tcp;1500;ServerName;;"), "||10.0.0.7|1500|-|"},
        // The program's 8-bit list splits with its non-strict rules: a blank
        // ends an item, a quoted item keeps its blanks and semicolons.
        {"a blank ends an item", Reply("ServerName;My Host;Version;1;;"), "My||10.0.0.7|0|-|"},
        {"a quoted item is one value", Reply("ServerName;\"My Host\";np;\"a;b\";;"), "My Host||10.0.0.7|0|-|a;b"},
        {"text after the last record is ignored", Reply("ServerName;D;;ServerName;E"), "D||10.0.0.7|0|-|"},
        {"a datagram of three bytes or fewer", QByteArray("\x05\x00\x00", 3), ""},
        {"a reply without a record end", Reply("ServerName;F"), ""},
        {"nothing beyond the declared length is read", Reply("ServerName;G;;ServerName;H;;", 14), "G||10.0.0.7|0|-|"},
        {"a declared length beyond the datagram stops at its end", Reply("ServerName;I;;", 4000), "I||10.0.0.7|0|-|"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the case's text
    // tells which one it was.
    for (const auto &c : cases)
        EXPECT_EQ(Describe(MSSQLServerReplies::ParseDatagram(c.datagram, QStringLiteral("10.0.0.7"))),
                  QString::fromLatin1(c.expected))
            << c.what;

    // The records of one datagram are capped.
    QByteArray many;
    // A record takes 15 to 17 bytes, so the thousand come to 16890 bytes. They fit into one
    // datagram uncut, and only the cap can shorten the list.
    for (int index = 0; index < 1000; ++index)
        many += "ServerName;S" + QByteArray::number(index) + ";;";
    EXPECT_EQ(MSSQLServerReplies::ParseDatagram(Reply(many.left(65535), 65535), QString()).size(),
              MSSQLServerReplies::MaxRecordsPerReply);
    // The key is the Base64 text of the record's MD5 digest.
    const QList<TMSSQLServerInstance> one = MSSQLServerReplies::ParseDatagram(Reply("ServerName;K;;"), QString());
    // Taking first() of an empty list is not allowed, so a failed parse has to end the test here.
    ASSERT_EQ(one.size(), 1);
    // The digest covers the record's text without the three header bytes and without the closing
    // semicolons.
    EXPECT_EQ(one.first().Key, QCryptographicHash::hash("ServerName;K", QCryptographicHash::Md5).toBase64());
}

// MergeServer returns the row it used, or -1 for a record that is already listed. Four servers are
// merged here, but the host row becomes the default instance of SRV, which leaves three rows.
TEST(MSSQLServerRepliesTest, AServerIsListedOnceAndAHostRowIsTakenOverByItsFirstInstance)
{
    QList<TMSSQLServerInstance> rows;
    TMSSQLServerInstance host;
    host.Name = QStringLiteral("SRV");
    // The host row's key is its plain name, whereas a parsed record has a digest as its key.
    host.Key = "SRV";
    EXPECT_EQ(MSSQLServerReplies::MergeServer(rows, host), 0);
    const QList<TMSSQLServerInstance> found = MSSQLServerReplies::ParseDatagram(
        Reply("ServerName;SRV;InstanceName;MSSQLSERVER;tcp;1433;;ServerName;SRV;InstanceName;B;tcp;2000;;"
              "ServerName;ALPHA;tcp;1;;"),
        QStringLiteral("10.0.0.9"));
    for (const TMSSQLServerInstance &server : found)
        MSSQLServerReplies::MergeServer(rows, server);
    // The broadcast and the direct request bring the same records again.
    for (const TMSSQLServerInstance &server : found)
        EXPECT_EQ(MSSQLServerReplies::MergeServer(rows, server), -1);
    // ALPHA came last in the reply and is listed first, so the merge puts a row in its place by
    // name instead of appending it.
    EXPECT_EQ(Describe(rows), QStringLiteral("ALPHA||10.0.0.9|1|-| SRV||10.0.0.9|1433|-| SRV\\B||10.0.0.9|2000|-|"));
}

// The targets, the port and the host source are reached through static functions and outlive a
// window, so a test that changes them would affect the tests after it. This fixture puts them
// back.
class MSSQLServerWindowTest : public ConnectionWindowTest {
protected:
    void TearDown() override
    {
        TListMSSQLServerForm::DiscoveryTargets() = saved;
        TListMSSQLServerForm::HostPort() = savedPort;
        odbc::SetServerHostSource(nullptr);
        ConnectionWindowTest::TearDown();
    }
    // Read while the fixture is constructed, which gtest does anew for each test, so the values
    // are saved before the test body overwrites them.
    TListMSSQLServerForm::TTargets saved = TListMSSQLServerForm::DiscoveryTargets();
    quint16 savedPort = TListMSSQLServerForm::HostPort();
};

// Each host of the host list is shown at once and asked directly; its first
// reply takes its row over, and a host whose name does not resolve keeps a
// row with no address.
TEST_F(MSSQLServerWindowTest, TheKnownHostsAreListedAndAskedDirectly)
{
    QUdpSocket responder;
    // Port 0 lets the system pick a free port. The real number is known only after the bind, so
    // localPort() is read after it.
    ASSERT_TRUE(responder.bind(QHostAddress::LocalHost, 0));
    // With no general targets, a request that reaches the responder can only come from the host
    // list.
    TListMSSQLServerForm::DiscoveryTargets() = {};
    TListMSSQLServerForm::HostPort() = responder.localPort();
    // The first host is an address and leads to the responder. The second ends in the reserved
    // domain "invalid", which never resolves.
    odbc::SetServerHostSource([] { return QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("nohost.invalid")}; });
    auto *window = TBaseForm::Create<TListMSSQLServerForm>(nullptr);
    window->PrepareShow();
    window->ThreadOpen();
    ASSERT_TRUE(WaitFor([&] { return responder.hasPendingDatagrams(); }));
    // The request is kept because the reply has to go back to the address and port it was sent
    // from.
    const QNetworkDatagram request = responder.receiveDatagram();
    EXPECT_EQ(request.data(), QByteArray(1, 0x02));
    ASSERT_TRUE(WaitFor([&] { return window->nGrid->topLevelItemCount() == 2; }));
    EXPECT_EQ(window->nGrid->topLevelItem(0)->text(0), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(window->nGrid->topLevelItem(0)->text(3), QStringLiteral("0")) << "no reply yet";
    EXPECT_EQ(window->nGrid->topLevelItem(1)->text(0), QStringLiteral("nohost.invalid"));
    EXPECT_TRUE(window->nGrid->topLevelItem(1)->text(2).isEmpty());

    // The first record is the default instance, named like the bare host, and takes over that row.
    // The second adds one, so two rows become three; without the takeover there would be four.
    responder.writeDatagram(Reply("ServerName;127.0.0.1;InstanceName;MSSQLSERVER;Version;16.0;tcp;1433;;"
                                  "ServerName;127.0.0.1;InstanceName;BI;tcp;1501;;"),
                            request.senderAddress(), request.senderPort());
    ASSERT_TRUE(WaitFor([&] { return window->nGrid->topLevelItemCount() == 3; }));
    EXPECT_EQ(window->nGrid->topLevelItem(0)->text(0), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(window->nGrid->topLevelItem(0)->text(3), QStringLiteral("1433")) << "the host row is taken over";
    EXPECT_EQ(window->nGrid->topLevelItem(1)->text(0), QStringLiteral("127.0.0.1\\BI"));
    EXPECT_EQ(window->nGrid->topLevelItem(2)->text(0), QStringLiteral("nohost.invalid"));
    window->close();
    // Checked without waiting: the discovery must have ended by the time close() returns. The
    // window itself still exists then and is freed by the test.
    EXPECT_FALSE(window->IsDiscovering());
    window->Free();
}

TEST_F(MSSQLServerWindowTest, TheWindowListsWhatAResponderAnswersAndStopsItsThreadOnClose)
{
    QUdpSocket responder;
    ASSERT_TRUE(responder.bind(QHostAddress::LocalHost, 0));
    // The responder takes the place of the general targets, so the request goes to the loopback
    // only.
    TListMSSQLServerForm::DiscoveryTargets() = {{QHostAddress::LocalHost, responder.localPort()}};
    // Only the responder answers: no known host is asked.
    odbc::SetServerHostSource([] { return QStringList(); });
    auto *window = TBaseForm::Create<TListMSSQLServerForm>(nullptr);
    window->PrepareShow();
    EXPECT_TRUE(window->SelectedName().isEmpty()) << "nothing found yet";
    window->ThreadOpen();
    ASSERT_TRUE(WaitFor([&] { return responder.hasPendingDatagrams(); }));
    const QNetworkDatagram request = responder.receiveDatagram();
    EXPECT_EQ(request.data(), QByteArray(1, 0x02));
    const QByteArray answer = Reply("ServerName;DBHOST;InstanceName;MSSQLSERVER;Version;16.0;tcp;1433;;"
                                    "ServerName;DBHOST;InstanceName;REPORTS;tcp;1500;;");
    responder.writeDatagram(answer, request.senderAddress(), request.senderPort());
    // The same datagram once more, as when two requests reach one server. Its records have the
    // keys of the first ones and add no rows.
    responder.writeDatagram(answer, request.senderAddress(), request.senderPort());
    ASSERT_TRUE(WaitFor([&] { return window->nGrid->topLevelItemCount() == 2; }));
    EXPECT_EQ(window->nGrid->topLevelItem(0)->text(0), QStringLiteral("DBHOST"));
    EXPECT_EQ(window->nGrid->topLevelItem(1)->text(0), QStringLiteral("DBHOST\\REPORTS"));
    // The records hold no address, so the one shown is that of the datagram's sender.
    EXPECT_EQ(window->nGrid->topLevelItem(0)->text(2), QStringLiteral("127.0.0.1"));
    window->nGrid->setCurrentItem(window->nGrid->topLevelItem(1));
    EXPECT_EQ(window->SelectedName(), QStringLiteral("DBHOST\\REPORTS"));
    // Answers do not end the discovery. It is still running here, which gives the check after
    // close() its meaning.
    EXPECT_TRUE(window->IsDiscovering());
    window->close();
    EXPECT_FALSE(window->IsDiscovering());
    window->Free();
}

} // namespace connections_MSSQLServerDiscoveryTest
