// Connections through an SSH tunnel: against the test sshd (see
// scripts/test-servers), PostgreSQL and MariaDB reached behind it with each
// way of signing in, Redis through its Sentinel and the MongoDB stand-in,
// the failures of the SSH leg marked as the tunnel's, the host key's check;
// against loopback stand-ins, SSH servers that never answer or drip bytes,
// and the HTTP tunnel that is refused before any connection is made.
#include "DriverTestSupport.h"
#include "MongoStandIn.h"
#include "TdsStandIn.h"
#include "ServerTestSupport.h"

#include "drivers/DriverRegistry.h"
#include "drivers/SshTunnel.h"

#include <gtest/gtest.h>

#include <libssh/libssh.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <netinet/in.h>
#include <poll.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace korlib::drivers;
using namespace libkorInterface;
using namespace kordrivers_test;

namespace {

// Opens real connections through the driver registry, or a tunnel by itself, and judges them by
// evidence outside the driver: lines sshd adds to its log, ports this process listens on,
// known-hosts files, elapsed time and memory. Tests that need sshd take its address and keys from
// environment variables, then compare a tunnelled result with a direct one or look for a failure
// marked as the tunnel's. Counts from the log are taken before and after a step, because the log
// keeps growing across cases. Accepted host keys are remembered for the whole process, so the
// fixture forgets them around each of its tests. Tests about timeouts and refusals use small
// listeners in this process instead, and two tests fork a second process to play the stranger.
std::string environment(const std::string &name)
{
    // An unset variable and one set to nothing both come back as the empty string, so callers test
    // with empty() and cannot tell the two apart. The joined name is a temporary that lives until
    // getenv has returned.
    const char *value = std::getenv(("ZELMORA_TEST_SSH_" + name).c_str());
    return value ? value : "";
}

// The test sshd's settings, signing in by password; the known hosts hold
// its key.
struct SshServer {
    // A template that tests copy and then alter; knownServer() adds the known-hosts paths, which
    // are not filled in here.
    SshTunnelSettings settings;
    std::string hostKeyLine; // the server's key as a known-hosts line
    // Path of sshd's log file, not its text; tests read it afresh through fileText() each time
    // they count lines.
    std::string log;
};

// The host variable alone decides whether a server exists. The others are taken as they are, so a
// missing port becomes 0 through atoi and a missing key file leaves the public key empty, and the
// failure then shows in the test that uses them.
std::optional<SshServer> sshServer()
{
    if (environment("HOST").empty())
        return std::nullopt;
    SshServer server;
    server.settings.use = true;
    server.settings.host = environment("HOST");
    server.settings.port = std::atoi(environment("PORT").c_str());
    server.settings.user = environment("USER");
    server.settings.password = environment("PASSWORD");
    std::ifstream key(environment("HOST_KEY"));
    std::string publicKey;
    std::getline(key, publicKey);
    server.hostKeyLine = "[" + server.settings.host + "]:" + std::to_string(server.settings.port) + " " + publicKey;
    server.log = environment("LOG");
    return server;
}

// sshd runs only where the servers start as root (it signs in no other
// account otherwise): elsewhere its tests are skipped, unless the servers
// are required, whoever runs the tests.
#define REQUIRE_SSH_SERVER(out)                                                                                    \
    do {                                                                                                           \
        const auto found_ = sshServer();                                                                           \
        if (!found_) {                                                                                             \
            if (testServersRequired())                                                                             \
                FAIL() << "no SSH test server: ZELMORA_TEST_SSH_HOST is not set";                                 \
            GTEST_SKIP() << "no SSH test server (run scripts/test-servers start as root)";                        \
        }                                                                                                          \
        (out) = *found_;                                                                                           \
    } while (false)

// A file that is missing or cannot be opened reads as empty text. Log counts then start at 0, and
// the check that a known-hosts file does not hold a key also works when the file was never
// written.
std::string fileText(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search moves on by one character after a hit, so overlapping matches count: "aa" occurs
// twice in "aaa". Callers compare two counts of the same growing log, where a rise shows that the
// step in between wrote the line.
std::size_t occurrences(const std::string &text, const std::string &part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Gives the direct connection, with nothing set for a tunnel; tests fill in the ssh member
// afterwards. The timeout comes to ten seconds for each type, written as 10000 for Redis and 10
// for the rest.
ConnectionSettings databaseSettings(TCCConnType connType, const TestServer &server)
{
    ConnectionSettings settings;
    settings.connType = connType;
    settings.host = server.host;
    settings.port = server.port;
    settings.user = server.user;
    settings.password = server.password;
    settings.database = server.database;
    // Redis counts it in milliseconds.
    settings.connectTimeout = connType == ccREDIS ? 10000 : 10;
    if (connType == ccREDIS)
        settings.authenticationMode = 1; // by password
    return settings;
}

// Every cell of the result as text, row by row.
std::vector<std::vector<std::string>> rowsOf(DriverConnection &connection, const std::string &sql)
{
    QueryResult result = connection.run(sql);
    // An EXPECT and not an ASSERT, since gtest's fatal assertions return without a value and do
    // not compile in a function that returns one. After a failed query without a store the caller
    // gets no rows, and the test goes on.
    EXPECT_TRUE(result.status.ok) << result.status.message;
    std::vector<std::vector<std::string>> rows;
    if (!result.store)
        return rows;
    for (std::int32_t row = 0; row < result.store->rowCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < result.store->columnCount(); ++column)
            cells.push_back(result.store->text(row, column, korlib::resultset::TextForm::Full));
        rows.push_back(std::move(cells));
    }
    return rows;
}

// Rows enough to fill the channel's window several times over (Redis: a
// reply of many lines).
std::string manyRowsQuery(TCCConnType connType)
{
    if (connType == ccREDIS)
        return "CONFIG GET *";
    // Each md5 text is 32 characters and is repeated 1 to 40 times: n = 39 gives 40 copies, 1280
    // characters, and n = 40 gives one copy again. Over 4000 rows that is 82,000 copies, about 2.6
    // million characters. The ORDER BY makes two separate reads comparable row by row. The second
    // query reads MariaDB's sequence table, so no table has to be created.
    return connType == ccPGSQL
               ? "SELECT n, repeat(md5(n::text), 1 + n % 40) FROM generate_series(1, 4000) AS n ORDER BY n"
               : "SELECT seq, REPEAT(MD5(seq), 1 + seq % 40) FROM seq_1_to_4000 ORDER BY seq";
}

class SshTunnelTest : public ::testing::Test {
protected:
    // Keys accepted earlier in the process would otherwise answer for a later test, and a test
    // that expects a question or a refusal would see the connection open.
    void SetUp() override { forgetSshHostKeysOfThisRun(); }
    void TearDown() override { forgetSshHostKeysOfThisRun(); }

    // The settings with the server's key in a known-hosts file of the test.
    SshTunnelSettings knownServer(const SshServer &server)
    {
        SshTunnelSettings settings = server.settings;
        // This file is named but not created, so a fresh test starts with no key of the program's
        // own. The folder is shared by all calls within one test, so what a connection writes here
        // is still there at the next call.
        settings.ownKnownHosts = m_folder.file("own_known_hosts");
        settings.userKnownHosts = m_folder.file("user_known_hosts");
        // Writes the file anew on each call, so a test that empties or replaces it has to do so
        // after calling knownServer(). The leading comment line makes the reader pass over a line
        // that is not a key.
        writeFile(settings.userKnownHosts, "# the user's own\n" + server.hostKeyLine + "\n");
        return settings;
    }

    // gtest builds a new fixture object for each test, so each test gets its own folder and its
    // known-hosts files do not meet those of another.
    TempFolder m_folder;
};

// --- Through the test sshd ---------------------------------------------------

enum class SignIn { Password, Key, KeyWithPassphrase, PasswordAndKey };

// One row of the table below: which database is read, with which driver, and how the SSH leg signs
// in. The database's own sign-in stays the same throughout.
struct ThroughCase {
    const char *kind; // test server: "PG" or "MARIADB"
    TCCConnType connType;
    SignIn signIn;
};

TEST_F(SshTunnelTest, RowsThroughTheTunnelEqualRowsReadDirectly)
{
    SshServer ssh;
    REQUIRE_SSH_SERVER(ssh);
    const ThroughCase cases[] = {
        {"PG", ccPGSQL, SignIn::Password},
        {"PG", ccPGSQL, SignIn::Key},
        {"PG", ccPGSQL, SignIn::KeyWithPassphrase},
        {"PG", ccPGSQL, SignIn::PasswordAndKey},
        {"MARIADB", ccMARIADB, SignIn::Password},
        {"MARIADB", ccMARIADB, SignIn::Key},
        {"MARIADB", ccMARIADB, SignIn::KeyWithPassphrase},
        {"REDIS", ccREDIS, SignIn::Key},
    };
    for (const ThroughCase &c : cases) {
        // The way of signing in is traced as its number in the enum, counted from 0, so "PG
        // signing in 2" is the key with a pass phrase.
        SCOPED_TRACE(std::string(c.kind) + " signing in " + std::to_string(int(c.signIn)));
        TestServer database;
        ZELMORA_REQUIRE_SERVER(c.kind, database);
        ConnectionSettings direct = databaseSettings(c.connType, database);
        // Copied before the tunnel is added, so the two connections differ in their ssh part alone
        // and a difference in the rows can be laid to the tunnel.
        ConnectionSettings tunnelled = direct;
        tunnelled.ssh = knownServer(ssh);
        switch (c.signIn) {
        case SignIn::Password: break;
        case SignIn::Key:
            tunnelled.ssh.method = SshAuthMethod::PublicKey;
            // With the password gone, a successful connection must have signed in with the key.
            // The case that uses both keeps the password for the same reason.
            tunnelled.ssh.password.clear();
            tunnelled.ssh.keyFile = environment("KEY");
            break;
        case SignIn::KeyWithPassphrase:
            tunnelled.ssh.method = SshAuthMethod::PublicKey;
            tunnelled.ssh.password.clear();
            tunnelled.ssh.keyFile = environment("PASSPHRASE_KEY");
            tunnelled.ssh.passphrase = environment("PASSPHRASE");
            break;
        case SignIn::PasswordAndKey:
            tunnelled.ssh.method = SshAuthMethod::PasswordAndPublicKey;
            tunnelled.ssh.keyFile = environment("KEY");
            break;
        }
        const std::string forward = "target 127.0.0.1 port " + std::to_string(database.port);
        // PostgreSQL is forwarded to in several cases and the log keeps the earlier lines, so
        // finding the text would prove nothing; the count has to rise during this case.
        const std::size_t forwardsBefore = occurrences(fileText(ssh.log), forward);

        Status status;
        std::unique_ptr<DriverConnection> throughTunnel = DriverRegistry::open(tunnelled, status);
        ASSERT_TRUE(throughTunnel) << status.message;
        std::unique_ptr<DriverConnection> straight = DriverRegistry::open(direct, status);
        ASSERT_TRUE(straight) << status.message;
        const auto rows = rowsOf(*throughTunnel, manyRowsQuery(c.connType));
        // The number of settings differs between Redis versions, so a lower bound is checked here,
        // while the SQL queries return exactly the 4000 rows they generate.
        if (c.connType == ccREDIS)
            EXPECT_GT(rows.size(), 100u);
        else
            EXPECT_EQ(rows.size(), 4000u);
        // Compared inside EXPECT_TRUE so that a difference does not print long rows of both
        // results into the test output.
        EXPECT_TRUE(rows == rowsOf(*straight, manyRowsQuery(c.connType)));
        throughTunnel->close();
        throughTunnel.reset();
        // sshd wrote the forward down: the rows came through it.
        EXPECT_GT(occurrences(fileText(ssh.log), forward), forwardsBefore);
    }
}

TEST_F(SshTunnelTest, FailuresOfTheSshLegAreTheTunnelsWithTheirReason)
{
    SshServer ssh;
    REQUIRE_SSH_SERVER(ssh);
    TestServer database;
    ZELMORA_REQUIRE_SERVER("PG", database);
    // Serves two cases: as the SSH port, where the connection itself fails, and as the database's
    // port, where SSH signs in and sshd then finds nothing to forward to.
    const int closedPort = closedLoopbackPort();
    struct FailureCase {
        const char *name;
        // Applied to settings that would otherwise work, so that each case has one thing wrong and
        // its message can be traced to that.
        std::function<void(SshTunnelSettings &)> change;
        const char *message; // a part of the message
        // When false, the log must show no new sign-in request, which proves that no credentials
        // were offered. When true the log is not checked at all.
        bool signInAttempted;
        bool refusedForward = false; // the database's port is the one nothing listens at
    } cases[] = {
        {"wrong password", [](SshTunnelSettings &s) { s.password = "not-the-password"; }, "by password was refused",
         true},
        {"key with a wrong pass phrase",
         [](SshTunnelSettings &s) {
             s.method = SshAuthMethod::PublicKey;
             s.keyFile = environment("PASSPHRASE_KEY");
             s.passphrase = "not-the-pass-phrase";
         },
         "its pass phrase is wrong", true},
        {"key needing a pass phrase, none given",
         [](SshTunnelSettings &s) {
             s.method = SshAuthMethod::PublicKey;
             s.keyFile = environment("PASSPHRASE_KEY");
         },
         "could not be read", true},
        {"unknown host key",
         [](SshTunnelSettings &s) { s.userKnownHosts.clear(); }, "is not known, and it was not accepted", false},
        {"nothing listens at the SSH port", [closedPort](SshTunnelSettings &s) { s.port = closedPort; },
         "Could not connect to the SSH server", false},
        {"the forward is refused", [](SshTunnelSettings &) {}, "refused to forward to 127.0.0.1:", true, true},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionSettings settings = databaseSettings(ccPGSQL, database);
        settings.ssh = knownServer(ssh);
        // Comes after knownServer(), which would write the good values back. The unknown key case
        // clears the path of the user's file here; as no askHostKey is set and the program's file
        // does not exist, there is nothing to vouch for the key and nobody to accept it.
        c.change(settings.ssh);
        if (c.refusedForward)
            settings.port = closedPort;
        const std::size_t signInsBefore = occurrences(fileText(ssh.log), "userauth-request");
        Status status;
        EXPECT_FALSE(DriverRegistry::open(settings, status));
        EXPECT_FALSE(status.ok);
        // This flag tells the caller to blame the SSH leg and not the database. Wrong database
        // passwords must leave it false, as the SQL Server test checks.
        EXPECT_TRUE(status.tunnel);
        EXPECT_NE(status.message.find(c.message), std::string::npos) << status.message;
        if (!c.signInAttempted)
            EXPECT_EQ(occurrences(fileText(ssh.log), "userauth-request"), signInsBefore);
        // The same connection without the tunnel reaches the server.
        settings.ssh.use = false;
        // Opening the same database directly shows that it was up and its settings right, so the
        // failure above came from the SSH leg. The refused forward is left out because its port is
        // the closed one and would fail directly too.
        if (!c.refusedForward)
            EXPECT_TRUE(DriverRegistry::open(settings, status)) << status.message;
    }
}

TEST_F(SshTunnelTest, AChangedHostKeyIsRefusedNamingBothKeysAndNothingIsSent)
{
    SshServer ssh;
    REQUIRE_SSH_SERVER(ssh);
    TestServer database;
    ZELMORA_REQUIRE_SERVER("PG", database);
    ssh_key other = nullptr;
    // A valid key that the server does not own. It has the type the server is expected to show, so
    // the two clash as different keys of one type and not as a type that is simply missing from
    // the file.
    ASSERT_EQ(ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &other), SSH_OK);
    char *encoded = nullptr;
    ASSERT_EQ(ssh_pki_export_pubkey_base64(other, &encoded), SSH_OK);
    unsigned char *hash = nullptr;
    size_t length = 0;
    // The hash is allocated by libssh and turned into the printed form that the error message is
    // expected to contain. Both are copied or used before being released, each with the libssh
    // function that matches its kind.
    ssh_get_publickey_hash(other, SSH_PUBLICKEY_HASH_SHA256, &hash, &length);
    char *printed = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    const std::string otherFingerprint = printed;
    ssh_string_free_char(printed);
    ssh_clean_pubkey_hash(&hash);
    // The server's real address paired with the foreign key, which is what a changed host key
    // looks like to the client. The encoded text is copied into this line before it is freed
    // below.
    const std::string otherLine = "[" + ssh.settings.host + "]:" + std::to_string(ssh.settings.port) +
                                  " ssh-ed25519 " + encoded;
    ssh_string_free_char(encoded);
    ssh_key_free(other);

    // Held by the program's file, by the user's, and beside the right key of
    // another host.
    for (const bool inOwnFile : {true, false}) {
        SCOPED_TRACE(inOwnFile ? "the program's file" : "the user's file");
        ConnectionSettings settings = databaseSettings(ccPGSQL, database);
        settings.ssh = knownServer(ssh);
        // knownServer() has just written the right key here. Left in place it would vouch for the
        // server, and the foreign key would no longer be the one on record for this address.
        writeFile(settings.ssh.userKnownHosts, "");
        writeFile(inOwnFile ? settings.ssh.ownKnownHosts : settings.ssh.userKnownHosts,
                  "[elsewhere]:22 ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOv\n" + otherLine + "\n");
        int asked = 0;
        // Answers yes to whatever it is asked, so a driver that offered a changed key for
        // acceptance would go on and connect. The count of 0 below shows that it did not ask.
        settings.ssh.askHostKey = [&asked](const HostKeyQuestion &) {
            ++asked;
            return HostKeyAnswer::AcceptAndRemember;
        };
        // Taken just before the attempt, so an equal count afterwards shows that the connection
        // ended at the key check, before any user name or password went out.
        const std::size_t signInsBefore = occurrences(fileText(ssh.log), "userauth-request");
        Status status;
        EXPECT_FALSE(DriverRegistry::open(settings, status));
        EXPECT_TRUE(status.tunnel);
        EXPECT_NE(status.message.find("has changed"), std::string::npos) << status.message;
        EXPECT_NE(status.message.find(ssh.settings.host + ":" + std::to_string(ssh.settings.port)), std::string::npos);
        // The message has to name the recorded key as well as the one shown, since a user
        // comparing fingerprints needs both. The recorded one is known exactly here; for the
        // server's, the wording before it is checked.
        EXPECT_NE(status.message.find(otherFingerprint), std::string::npos) << status.message;
        EXPECT_NE(status.message.find(", the server shows SHA256:"), std::string::npos) << status.message;
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(occurrences(fileText(ssh.log), "userauth-request"), signInsBefore);
    }
}

TEST_F(SshTunnelTest, AnUnknownHostKeyIsAskedAboutOnceWithItsFingerprint)
{
    SshServer ssh;
    REQUIRE_SSH_SERVER(ssh);
    TestServer database;
    ZELMORA_REQUIRE_SERVER("PG", database);
    struct QuestionCase {
        HostKeyAnswer answer;
        bool opens;
        bool remembered; // in the program's file
    } cases[] = {
        {HostKeyAnswer::Refuse, false, false},
        {HostKeyAnswer::AcceptOnce, true, false},
        {HostKeyAnswer::AcceptAndRemember, true, true},
    };
    for (const QuestionCase &c : cases) {
        SCOPED_TRACE(int(c.answer));
        // The fixture clears the keys between tests, not between cases. Without this a key
        // accepted in one case would open the next without a question.
        forgetSshHostKeysOfThisRun();
        ConnectionSettings settings = databaseSettings(ccPGSQL, database);
        settings.ssh = knownServer(ssh);
        writeFile(settings.ssh.userKnownHosts, "");
        // The previous case may have left the program's file in the shared folder. Removing a file
        // that does not exist reports false and does not throw, so the first case passes here as
        // well.
        std::filesystem::remove(settings.ssh.ownKnownHosts);
        std::vector<HostKeyQuestion> questions;
        // Captures the case and the list by reference; both outlive the connections opened in this
        // round. The questions are kept whole so that their content can be checked after the
        // connection attempt is over.
        settings.ssh.askHostKey = [&](const HostKeyQuestion &question) {
            questions.push_back(question);
            return c.answer;
        };
        Status status;
        // The connection is a temporary that is destroyed at the end of this expression, so the
        // second connection below is a new one and must get past the key check by itself.
        EXPECT_EQ(DriverRegistry::open(settings, status) != nullptr, c.opens) << status.message;
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].host, ssh.settings.host);
        EXPECT_EQ(questions[0].port, ssh.settings.port);
        EXPECT_EQ(questions[0].keyType, "ssh-ed25519");
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a test for the prefix.
        EXPECT_EQ(questions[0].fingerprint.rfind("SHA256:", 0), 0u);
        // Asked once: the next connection of the run goes without a question.
        if (c.opens) {
            EXPECT_TRUE(DriverRegistry::open(settings, status)) << status.message;
            EXPECT_EQ(questions.size(), 1u);
        }
        const std::string own = fileText(settings.ssh.ownKnownHosts);
        EXPECT_EQ(own.find(ssh.hostKeyLine.substr(0, ssh.hostKeyLine.rfind(' '))) != std::string::npos,
                  c.remembered)
            << own;
        // A new run trusts the remembered key without asking, and asks again
        // about the one accepted once.
        forgetSshHostKeysOfThisRun();
        // With nobody to ask, an unknown key can no longer be accepted, and the user's file is
        // still empty. The connection therefore opens just when the program's file vouches for the
        // key.
        settings.ssh.askHostKey = nullptr;
        EXPECT_EQ(DriverRegistry::open(settings, status) != nullptr, c.remembered) << status.message;
    }
}

// A socket connected to the loopback port; -1 when nothing took it.
int connectedTo(int port)
{
    // On success the caller owns the socket and has to close it; on failure it is closed here. The
    // socket is a blocking one, so the connection is complete when the function returns.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
        return fd;
    ::close(fd);
    return -1;
}

TEST_F(SshTunnelTest, ClosingTheTunnelLeavesNoPortOpen)
{
    SshServer ssh;
    REQUIRE_SSH_SERVER(ssh);
    TestServer database;
    ZELMORA_REQUIRE_SERVER("PG", database);
    Status status;
    // Opened without a driver, so that the test holds the tunnel itself and can end it while a
    // database connection still runs through it. The address is the target as sshd sees it.
    std::unique_ptr<SshTunnel> tunnel = SshTunnel::open(knownServer(ssh), "127.0.0.1", database.port, 10, status);
    ASSERT_TRUE(tunnel) << status.message;
    // Kept as a plain number because it is needed after the tunnel object is gone.
    const int port = tunnel->localPort();
    const auto connects = [port] {
        const int fd = connectedTo(port);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0;
    };
    EXPECT_TRUE(connects());
    // A connection through it, and its end with the connection.
    ConnectionSettings settings = databaseSettings(ccPGSQL, database);
    // The database settings point at the tunnel's local end and have no ssh part, so the driver
    // takes it for an ordinary server and does not open a second tunnel.
    settings.host = "127.0.0.1";
    settings.port = port;
    std::unique_ptr<DriverConnection> connection = DriverRegistry::open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    EXPECT_EQ(rowsOf(*connection, "SELECT 7").at(0).at(0), "7");
    // Ending the tunnel has to do two things, checked in turn below: stop listening on the port,
    // and cut the link that is already established, so the next query fails.
    tunnel.reset();
    EXPECT_FALSE(connects());
    EXPECT_FALSE(connection->run("SELECT 8").status.ok);
}

// The tunnel's port serves this process alone: another process (another
// user of the machine, say) that connects is cut off at once, while the
// connection's own links go through.
TEST_F(SshTunnelTest, AnotherProcessCannotGoThroughTheTunnelsPort)
{
    SshServer ssh;
    REQUIRE_SSH_SERVER(ssh);
    TestServer database;
    ZELMORA_REQUIRE_SERVER("PG", database);
    Status status;
    std::unique_ptr<SshTunnel> tunnel = SshTunnel::open(knownServer(ssh), "127.0.0.1", database.port, 10, status);
    ASSERT_TRUE(tunnel) << status.message;
    const int port = tunnel->localPort();
    // The child is a copy of the test process with another process id, which is what makes it a
    // stranger to the tunnel. It leaves through _exit, so it runs neither gtest's code nor the
    // destructors of the copied tunnel.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit code 0: the link was closed on it; 1: it stayed open.
        const int fd = connectedTo(port);
        // Not being let in at all counts as being cut off, the same as a link that is accepted and
        // then closed.
        if (fd < 0)
            ::_exit(0);
        // A closed link becomes readable and read gives 0 or an error, so the child exits with 0.
        // A link that was let through stays quiet, because PostgreSQL waits for the client to
        // speak first; poll then runs out after five seconds and the exit code is 1.
        pollfd waiting{fd, POLLIN, 0};
        char byte = 0;
        ::_exit(::poll(&waiting, 1, 5000) == 1 && ::read(fd, &byte, 1) <= 0 ? 0 : 1);
    }
    int childStatus = 0;
    ASSERT_EQ(::waitpid(child, &childStatus, 0), child);
    // Checks that the child exited by itself before looking at its code, so a child killed by a
    // signal is not taken for a success.
    EXPECT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0) << "the other process's link stayed open";
    // The other half of the rule: after turning the stranger away, the port must still serve the
    // process that owns the tunnel.
    ConnectionSettings settings = databaseSettings(ccPGSQL, database);
    settings.host = "127.0.0.1";
    settings.port = port;
    std::unique_ptr<DriverConnection> connection = DriverRegistry::open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    EXPECT_EQ(rowsOf(*connection, "SELECT 7").at(0).at(0), "7");
}

// A loopback socket bound to port (reusing it while closed connections
// of it wait); -1 when it cannot.
int boundTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The option has to be set before bind. Without it the kernel refuses a local port whose
    // closed connections are still waiting, and the test that binds one port again and again would
    // stop at its second bind.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
        return fd;
    ::close(fd);
    return -1;
}

// Finds out which port the kernel chose after a bind to port 0. The address starts out zeroed, so
// a failed call yields 0.
int localPortOf(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    return ntohs(address.sin_port);
}

// Unlike connectedTo(), this takes a socket that is already bound, so the connection leaves from
// the chosen local port. It does not close the socket on failure; that stays with the caller.
bool connectTo(int fd, int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    return ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
}

// The system reuses a local port for a new connection while closed ones of
// it still wait, towards other ports; those show in the kernel's socket
// table beside the live link and must not make the program's own link look
// like a stranger's.
TEST_F(SshTunnelTest, ALinkFromAPortWhoseClosedConnectionsStillWaitGoesThrough)
{
    SshServer ssh;
    REQUIRE_SSH_SERVER(ssh);
    TestServer database;
    ZELMORA_REQUIRE_SERVER("PG", database);
    Status status;
    std::unique_ptr<SshTunnel> tunnel = SshTunnel::open(knownServer(ssh), "127.0.0.1", database.port, 10, status);
    ASSERT_TRUE(tunnel) << status.message;

    // Bound to 0 to let the kernel pick a free port, then closed so that the number can be used
    // again and again below.
    const int probe = boundTo(0);
    ASSERT_GE(probe, 0);
    const int port = localPortOf(probe);
    ::close(probe);
    // Sixteen connections from that port, each closed by this end first, so
    // that each waits in the table.
    for (int i = 0; i < 16; ++i) {
        // A new listener, and so a new target port, in each round. A TCP connection is known by
        // both its ends, so the same local port can be used again while the earlier connections
        // wait, as long as the other end differs.
        const int listener = boundTo(0);
        ASSERT_GE(listener, 0);
        ASSERT_EQ(::listen(listener, 1), 0);
        const int client = boundTo(port);
        ASSERT_GE(client, 0) << "port " << port << " could not be bound again";
        ASSERT_TRUE(connectTo(client, localPortOf(listener)));
        // Accepted before the client closes, so that both ends exist. The end that closes first is
        // the one left waiting, and here that has to be the client's, which holds the port under
        // test.
        const int accepted = ::accept(listener, nullptr, nullptr);
        ::close(client);
        if (accepted >= 0)
            ::close(accepted);
        ::close(listener);
    }
    const int link = boundTo(port);
    ASSERT_GE(link, 0);
    ASSERT_TRUE(connectTo(link, tunnel->localPort()));
    // A refused link is closed at once; a taken one waits for the database's
    // first words, which PostgreSQL leaves to the client.
    pollfd waiting{link, POLLIN, 0};
    char byte = 0;
    // True when the link became readable within a second and a half and the read brought no byte,
    // which is how a dropped link looks. Silence until the time runs out means that the tunnel
    // kept it.
    const bool closed = ::poll(&waiting, 1, 1500) == 1 && ::read(link, &byte, 1) <= 0;
    ::close(link);
    EXPECT_FALSE(closed) << "the tunnel dropped a link of its own process";
}

// The children sshd forked for the sessions it serves.
std::vector<pid_t> sessionsOf(pid_t server)
{
    std::vector<pid_t> children;
    // Goes through the process table by hand, as the kernel lists a process's parent in its stat
    // file. Names made up of anything but digits are not processes and are passed over.
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...: the name may hold spaces and brackets.
        const std::size_t end = line.rfind(')');
        // A process that ended after the folder was listed gives an empty line and so no bracket;
        // it is skipped.
        if (end == std::string::npos)
            continue;
        // Skips the bracket and the space after it: "4711 (sshd) S 812 ..." leaves "S 812 ...",
        // from which state becomes S and parent 812.
        std::istringstream rest(line.substr(end + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == server)
            children.push_back(pid_t(std::stol(name)));
    }
    return children;
}

TEST_F(SshTunnelTest, ATunnelThatDropsMidQueryEndsTheQueryWithAMessage)
{
    SshServer ssh;
    REQUIRE_SSH_SERVER(ssh);
    TestServer database;
    ZELMORA_REQUIRE_SERVER("PG", database);
    // sshd's pid file lies beside its log: a log at /tmp/x/sshd.log leads to /tmp/x/sshd.pid. A
    // missing file reads as empty text and atol makes that 0.
    const pid_t server = pid_t(std::atol(fileText(environment("LOG").substr(0, environment("LOG").rfind('/')) +
                                                  "/sshd.pid")
                                             .c_str()));
    // Stops before a pid of 0 is used: processes whose parent is 0 exist, and sessionsOf() would
    // return them as if they were sshd's sessions.
    ASSERT_GT(server, 0);
    // Sessions left from other connections are noted first, so that the one opened below can be
    // told from them as the new entry.
    const std::vector<pid_t> before = sessionsOf(server);
    ConnectionSettings settings = databaseSettings(ccPGSQL, database);
    settings.ssh = knownServer(ssh);
    Status status;
    std::unique_ptr<DriverConnection> connection = DriverRegistry::open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    // The session of this connection: the one sshd forked for it.
    std::vector<pid_t> ours;
    for (const pid_t session : sessionsOf(server))
        if (std::find(before.begin(), before.end(), session) == before.end())
            ours.push_back(session);
    // The test kills this process, so it must be sure which one it is. None or several new
    // sessions end the test before any signal is sent.
    ASSERT_EQ(ours.size(), 1u);
    const auto start = std::chrono::steady_clock::now();
    // It forked the process that moves the bytes after the sign-in.
    const std::vector<pid_t> mover = sessionsOf(ours[0]);
    // Waits half a second so that the query is already running when the session dies. The lambda
    // refers to local variables, which is why the thread is joined before anything can leave the
    // scope.
    std::thread cut([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (const pid_t process : mover)
            ::kill(process, SIGKILL);
        ::kill(ours[0], SIGKILL);
    });
    // Sleeps for 60 seconds while the test allows 20, so coming back in time shows that the broken
    // tunnel ended the query and not its normal completion.
    const QueryResult result = connection->run("SELECT pg_sleep(60)");
    cut.join();
    EXPECT_FALSE(result.status.ok);
    EXPECT_FALSE(result.status.message.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // The connection fails again at once rather than hang.
    EXPECT_FALSE(connection->run("SELECT 1").status.ok);
}

// The loopback ports this process listens on.
std::set<int> listeningPortsOfThisProcess()
{
    std::set<int> ports;
    // The state is the kernel's hexadecimal code from its socket table, where 0A stands for a
    // listening TCP socket. Being a set, the result can be compared before and after a connection
    // to find a port left open.
    for (const TcpSocket &socket : tcpSocketsOfThisProcess())
        if (socket.state == "0A")
            ports.insert(socket.localPort);
    return ports;
}

// The test Sentinel's settings (it wants no password), and the group the
// connection reaches through it.
ConnectionSettings throughSentinel(const TestServer &redis, const TestServer &sentinel, const std::string &group)
{
    ConnectionSettings settings = databaseSettings(ccREDIS, redis);
    // The data server's address is wiped, so the driver has to get it from the Sentinel. If it
    // passed over the Sentinel, it would have nowhere to connect.
    settings.host.clear();
    settings.port = 0;
    // Held by a shared pointer, so copies of the settings point to the same Sentinel settings. A
    // test that wants another Sentinel port makes its own copy first.
    auto asked = std::make_shared<ConnectionSettings>();
    asked->connType = ccREDIS;
    asked->host = sentinel.host;
    asked->port = sentinel.port;
    asked->authenticationMode = 0;
    asked->connectTimeout = 10000;
    settings.sentinel = asked;
    settings.sentinelMaster = group;
    return settings;
}

// An unset variable gives an empty group name, which then goes into the settings as it is.
std::string sentinelGroup()
{
    const char *group = std::getenv("ZELMORA_TEST_SENTINEL_MASTER");
    return group ? group : "";
}

TEST_F(SshTunnelTest, RedisThroughItsSentinelReadsTheSameKeysAsDirectly)
{
    SshServer ssh;
    REQUIRE_SSH_SERVER(ssh);
    TestServer redis, sentinel;
    ZELMORA_REQUIRE_SERVER("REDIS", redis);
    ZELMORA_REQUIRE_SERVER("SENTINEL", sentinel);
    Status status;
    std::unique_ptr<DriverConnection> direct =
        DriverRegistry::open(throughSentinel(redis, sentinel, sentinelGroup()), status);
    ASSERT_TRUE(direct) << status.message;
    const std::string read = "MGET zelmora:tunnel:a zelmora:tunnel:b zelmora:tunnel:c";
    // Written over the direct connection, so the tunnelled reads below depend on nothing but
    // reading. The value with a space shows that a quoted argument stays one value on its way in
    // and out.
    ASSERT_TRUE(direct->run("MSET zelmora:tunnel:a one zelmora:tunnel:b \"two words\" zelmora:tunnel:c 3").status.ok);
    const auto expected = rowsOf(*direct, read);
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(expected[1].at(0), "two words");

    for (const SignIn signIn : {SignIn::Password, SignIn::Key}) {
        SCOPED_TRACE(int(signIn));
        ConnectionSettings settings = throughSentinel(redis, sentinel, sentinelGroup());
        settings.ssh = knownServer(ssh);
        if (signIn == SignIn::Key) {
            settings.ssh.method = SshAuthMethod::PublicKey;
            settings.ssh.password.clear();
            settings.ssh.keyFile = environment("KEY");
        }
        const std::string toSentinel = "target 127.0.0.1 port " + std::to_string(sentinel.port);
        const std::string toMaster = "target 127.0.0.1 port " + std::to_string(redis.port);
        const std::string logBefore = fileText(ssh.log);
        // Taken while the direct connection is open, so whatever it holds is part of the base
        // line. The tunnelled connection may add a single port to this set while it lives and none
        // after it.
        const std::set<int> portsBefore = listeningPortsOfThisProcess();

        std::unique_ptr<DriverConnection> tunnelled = DriverRegistry::open(settings, status);
        ASSERT_TRUE(tunnelled) << status.message;
        EXPECT_EQ(rowsOf(*tunnelled, read), expected);
        // The Sentinel's leg ended once it had answered: the master's port
        // alone is open.
        EXPECT_EQ(listeningPortsOfThisProcess().size(), portsBefore.size() + 1);
        // Destroys the connection, and with it the tunnel that belongs to it, before the log and
        // the ports are looked at again.
        tunnelled.reset();
        // Both went through sshd, and no port of theirs is left.
        const std::string logAfter = fileText(ssh.log);
        EXPECT_GT(occurrences(logAfter, toSentinel), occurrences(logBefore, toSentinel));
        EXPECT_GT(occurrences(logAfter, toMaster), occurrences(logBefore, toMaster));
        EXPECT_EQ(listeningPortsOfThisProcess(), portsBefore);
    }
    // The server outlives the test, so the keys are removed again. This is done over the direct
    // connection, which does not depend on the tunnel.
    EXPECT_TRUE(direct->run("DEL zelmora:tunnel:a zelmora:tunnel:b zelmora:tunnel:c").status.ok);
}

TEST_F(SshTunnelTest, ALegOfTheSentinelPathThatFailsSaysWhichAndLeavesNoPortOpen)
{
    SshServer ssh;
    REQUIRE_SSH_SERVER(ssh);
    TestServer redis, sentinel;
    ZELMORA_REQUIRE_SERVER("REDIS", redis);
    ZELMORA_REQUIRE_SERVER("SENTINEL", sentinel);
    // A group whose master is at a port where nothing listens: the Sentinel
    // still names it.
    const int closedPort = closedLoopbackPort();
    // The process id keeps two test runs against the same Sentinel from registering the same group
    // name.
    const std::string closedGroup = "zelmora-closed-" + std::to_string(::getpid());
    ConnectionSettings sentinelItself;
    sentinelItself.connType = ccREDIS;
    sentinelItself.host = sentinel.host;
    sentinelItself.port = sentinel.port;
    Status status;
    // A plain connection to the Sentinel as if it were a Redis server, used to register the group
    // before the cases and to remove it after them.
    std::unique_ptr<DriverConnection> watcher = DriverRegistry::open(sentinelItself, status);
    ASSERT_TRUE(watcher) << status.message;
    ASSERT_TRUE(
        watcher->run("SENTINEL MONITOR " + closedGroup + " 127.0.0.1 " + std::to_string(closedPort) + " 1").status.ok);
    struct FailureCase {
        const char *name;
        std::string group;
        bool sentinelClosed;
        bool tunnel; // the failure is the tunnel's
        std::string message;
    } cases[] = {
        {"the master's forward is refused", closedGroup, false, true,
         "could not be reached through the SSH tunnel: The SSH server refused to forward to 127.0.0.1:" +
             std::to_string(closedPort)},
        {"the Sentinel's forward is refused", sentinelGroup(), true, true,
         "The Sentinel could not be reached through the SSH tunnel: The SSH server refused to forward"},
        {"the Sentinel knows no such group", "zelmora-nowhere", false, false, "knows no group named"},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionSettings settings = throughSentinel(redis, sentinel, c.group);
        if (c.sentinelClosed) {
            // Changes a copy, since the settings share the original through a pointer. The group
            // name stays valid, so the refused forward is the one thing that can fail.
            auto closed = std::make_shared<ConnectionSettings>(*settings.sentinel);
            closed->port = closedPort;
            settings.sentinel = closed;
        }
        settings.ssh = knownServer(ssh);
        const std::set<int> portsBefore = listeningPortsOfThisProcess();
        EXPECT_FALSE(DriverRegistry::open(settings, status));
        EXPECT_FALSE(status.ok);
        // In the last case both SSH and the Sentinel worked and the Sentinel gave an answer, so
        // the failure is not the tunnel's. In the other two, sshd refused one of the two forwards.
        EXPECT_EQ(status.tunnel, c.tunnel);
        EXPECT_NE(status.message.find(c.message), std::string::npos) << status.message;
        // Matters most for the master's refused forward: there the Sentinel's leg had already been
        // opened and used, and a failure on the second leg must still leave nothing listening.
        EXPECT_EQ(listeningPortsOfThisProcess(), portsBefore);
    }
    EXPECT_TRUE(watcher->run("SENTINEL REMOVE " + closedGroup).status.ok);
}

// Coverage: MongoDB through the tunnel, against the stand-in behind sshd.
TEST_F(SshTunnelTest, MongoDocumentsThroughTheTunnelEqualThoseReadDirectly)
{
    SshServer ssh;
    REQUIRE_SSH_SERVER(ssh);
    zelmora_test::MongoStandIn server;
    ASSERT_NE(server.port(), 0);
    ASSERT_TRUE(server.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
    ConnectionSettings direct;
    direct.connType = ccMONGODB;
    direct.host = "127.0.0.1";
    direct.port = server.port();
    direct.serverSelectionTimeoutMs = 5000;
    direct.connectTimeout = 10000; // milliseconds, as MongoDB counts it
    ConnectionSettings tunnelled = direct;
    tunnelled.ssh = knownServer(ssh);
    const std::string forward = "target 127.0.0.1 port " + std::to_string(server.port());
    const std::size_t forwardsBefore = occurrences(fileText(ssh.log), forward);
    const std::set<int> portsBefore = listeningPortsOfThisProcess();
    Status status;
    std::unique_ptr<DriverConnection> throughTunnel = DriverRegistry::open(tunnelled, status);
    ASSERT_TRUE(throughTunnel) << status.message;
    std::unique_ptr<DriverConnection> straight = DriverRegistry::open(direct, status);
    ASSERT_TRUE(straight) << status.message;
    const ObjectRef orders{ObjectKind::Table, "shop", "orders", {}};
    // Reads through openTable() because the documents are opened as a collection and not through
    // query text. The loop tests the store each time, so a failed open gives no rows instead of
    // using a null pointer.
    const auto rowsOfOrders = [&orders](DriverConnection &connection) {
        QueryResult result = connection.openTable(orders);
        EXPECT_TRUE(result.status.ok) << result.status.message;
        std::vector<std::vector<std::string>> rows;
        for (std::int32_t row = 0; result.store && row < result.store->rowCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < result.store->columnCount(); ++column)
                cells.push_back(result.store->text(row, column, korlib::resultset::TextForm::Full));
            rows.push_back(std::move(cells));
        }
        return rows;
    };
    const auto rows = rowsOfOrders(*throughTunnel);
    EXPECT_GE(rows.size(), 5u);
    EXPECT_EQ(rows, rowsOfOrders(*straight));
    throughTunnel->close();
    throughTunnel.reset();
    EXPECT_GT(occurrences(fileText(ssh.log), forward), forwardsBefore);
    EXPECT_EQ(listeningPortsOfThisProcess(), portsBefore);
}

TEST_F(SshTunnelTest, SqlServerThroughTheTunnelReadsWhatItReadsDirectlyAndIsRefusedAlike)
{
    if (!std::filesystem::exists("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"))
        GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
    SshServer ssh;
    REQUIRE_SSH_SERVER(ssh);
    zelmora_test::TdsStandIn server;
    ASSERT_NE(server.port(), 0);
    ASSERT_TRUE(server.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/tds-shop.json"));
    ConnectionSettings direct;
    direct.connType = ccMSSQL;
    direct.host = "127.0.0.1";
    direct.port = server.port();
    direct.user = "sa";
    direct.password = "Str0ng-Pass";
    direct.database = "shop";
    direct.connectTimeout = 10;
    ConnectionSettings tunnelled = direct;
    tunnelled.ssh = knownServer(ssh);
    const std::string forward = "target 127.0.0.1 port " + std::to_string(server.port());
    const std::size_t forwardsBefore = occurrences(fileText(ssh.log), forward);
    Status status;
    std::unique_ptr<DriverConnection> throughTunnel = DriverRegistry::open(tunnelled, status);
    ASSERT_TRUE(throughTunnel) << status.message;
    std::unique_ptr<DriverConnection> straight = DriverRegistry::open(direct, status);
    ASSERT_TRUE(straight) << status.message;
    const std::string preview = "SELECT * FROM [dbo].[orders]";
    const auto rows = rowsOf(*throughTunnel, preview);
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows, rowsOf(*straight, preview));
    EXPECT_GT(occurrences(fileText(ssh.log), forward), forwardsBefore);
    throughTunnel->close();

    // The server's refusal comes back through the tunnel as it is, and is
    // the database's, not the tunnel's.
    tunnelled.password = "wrong";
    EXPECT_FALSE(DriverRegistry::open(tunnelled, status));
    // SSH had signed in and the forward was open, so the flag has to be false: the user must look
    // at the database password and not at the SSH settings.
    EXPECT_FALSE(status.tunnel);
    EXPECT_NE(status.message.find("Login failed for user 'sa'."), std::string::npos) << status.message;
}

// --- Against loopback stand-ins -------------------------------------------------

// A loopback listener that behaves as told with each link it accepts, and
// counts them.
class StandIn {
public:
    explicit StandIn(std::function<void(int fd, const std::atomic<bool> &stop)> behaviour)
    {
        // The close-on-exec flag keeps the listener from being handed to a program started from
        // this process.
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_fd, 8);
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, when the socket listens and the port is known, so a test can connect as
        // soon as the constructor returns. The behaviour runs on this one thread: a second link
        // waits in the listen queue until the first has been dealt with.
        m_thread = std::thread([this, behaviour] {
            while (!m_stop) {
                // Waits at most 50 milliseconds at a time, so the loop notices m_stop soon even
                // when nobody connects.
                pollfd waiting{m_fd, POLLIN, 0};
                if (::poll(&waiting, 1, 50) <= 0)
                    continue;
                const int link = ::accept(m_fd, nullptr, nullptr);
                if (link < 0)
                    continue;
                ++m_accepted;
                behaviour(link, m_stop);
                ::close(link);
            }
        });
    }
    // The flag is set first, then the thread is joined, and the socket is closed last, when
    // nothing polls it any more. A behaviour that ignored stop and never returned would hang the
    // join.
    ~StandIn()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    int port() const { return m_port; }
    int accepted() const { return m_accepted; }

private:
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
};

void waitWhile(const std::atomic<bool> &stop, std::chrono::milliseconds step, const std::function<bool()> &more)
{
    while (!stop && more())
        std::this_thread::sleep_for(step);
}

TEST_F(SshTunnelTest, SshServersThatNeverFinishEndWithinTheConnectTimeout)
{
    struct HostileCase {
        const char *name;
        std::function<void(int, const std::atomic<bool> &)> behaviour;
    } cases[] = {
        {"silent", [](int, const std::atomic<bool> &stop) { waitWhile(stop, std::chrono::milliseconds(20), [] { return true; }); }},
        {"drips its banner",
         [](int fd, const std::atomic<bool> &stop) {
             // A byte every tenth of a second keeps a limit on silence from ever running out, so
             // the attempt ends in time just when the whole of it is bounded. MSG_NOSIGNAL turns a
             // send to a closed link into an error instead of a signal that would kill the test
             // program.
             waitWhile(stop, std::chrono::milliseconds(100),
                       [fd] { return ::send(fd, "S", 1, MSG_NOSIGNAL) == 1; });
         }},
        {"banner, then drips",
         [](int fd, const std::atomic<bool> &stop) {
             // A complete version line in the form SSH uses, so the client gets past the greeting
             // and waits in the key exchange. The zero bytes that follow arrive too slowly to make
             // up a packet in time.
             const std::string banner = "SSH-2.0-Stand_In\r\n";
             ::send(fd, banner.data(), banner.size(), MSG_NOSIGNAL);
             waitWhile(stop, std::chrono::milliseconds(100),
                       [fd] { return ::send(fd, "\0", 1, MSG_NOSIGNAL) == 1; });
         }},
        {"endless banner lines",
         [](int fd, const std::atomic<bool> &stop) {
             // SSH lets a server send other lines before its version line. These are complete
             // lines, some 200 a second, and the version never comes, so a client that reads on
             // until it sees one needs a limit of its own.
             waitWhile(stop, std::chrono::milliseconds(5),
                       [fd] { return ::send(fd, "hello\r\n", 7, MSG_NOSIGNAL) == 7; });
         }},
    };
    for (const HostileCase &c : cases) {
        SCOPED_TRACE(c.name);
        StandIn peer(c.behaviour);
        ConnectionSettings settings;
        settings.connType = ccPGSQL;
        settings.host = "127.0.0.1";
        settings.port = 5432;
        settings.connectTimeout = 2;
        settings.ssh.use = true;
        settings.ssh.host = "127.0.0.1";
        settings.ssh.port = peer.port();
        settings.ssh.user = "someone";
        settings.ssh.password = "secret";
        const auto start = std::chrono::steady_clock::now();
        Status status;
        EXPECT_FALSE(DriverRegistry::open(settings, status));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(status.tunnel);
        EXPECT_FALSE(status.message.empty());
        // One link means that the driver did not try again after the timeout, which would multiply
        // the time the user waits.
        EXPECT_EQ(peer.accepted(), 1);
        EXPECT_LT(took, std::chrono::seconds(10)) << status.message;
    }
}

// MongoDB and Redis give their connect timeout in milliseconds: the tunnel
// waits as many, not as many seconds.
TEST_F(SshTunnelTest, TheTunnelTakesTheMillisecondTimeoutsOfMongoAndRedis)
{
    // Read as seconds, 1500 would be 25 minutes, far beyond the ten seconds allowed below.
    // PostgreSQL's 2 is in seconds and shows that the conversion is bound to the type.
    const struct {
        TCCConnType connType;
        int connectTimeout;
    } cases[] = {{ccREDIS, 1500}, {ccMONGODB, 1500}, {ccPGSQL, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(systemName(c.connType));
        StandIn silent([](int, const std::atomic<bool> &stop) {
            waitWhile(stop, std::chrono::milliseconds(20), [] { return true; });
        });
        ConnectionSettings settings;
        settings.connType = c.connType;
        settings.host = "127.0.0.1";
        settings.connectTimeout = c.connectTimeout;
        settings.ssh.use = true;
        settings.ssh.host = "127.0.0.1";
        settings.ssh.port = silent.port();
        settings.ssh.user = "someone";
        settings.ssh.password = "secret";
        const auto start = std::chrono::steady_clock::now();
        Status status;
        EXPECT_FALSE(DriverRegistry::open(settings, status));
        EXPECT_TRUE(status.tunnel);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << status.message;
    }
}

TEST_F(SshTunnelTest, AnHttpTunnelIsRefusedWithoutConnectingAnywhere)
{
    for (const TCCConnType connType : {ccPGSQL, ccMYSQL, ccMARIADB, ccMONGODB, ccREDIS}) {
        SCOPED_TRACE(systemName(connType));
        // Closes each link at once but has counted it by then, so any connection the driver made
        // would show.
        StandIn server([](int, const std::atomic<bool> &) {});
        ConnectionSettings settings;
        settings.connType = connType;
        settings.host = "127.0.0.1";
        settings.port = server.port();
        settings.user = "someone";
        settings.password = "secret";
        settings.connectTimeout = 2;
        settings.useHttp = true;
        Status status;
        EXPECT_FALSE(DriverRegistry::open(settings, status));
        EXPECT_EQ(status.message, "Connecting through an HTTP tunnel is not available in this version; connect "
                                  "directly or through SSH.");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(server.accepted(), 0);
    }
}

// --- What a test run may not pass over, and the tunnel under load ---------------

// The output and exit status of this test program run again with only
// filter's tests, the SSH server's settings left out and the servers
// required; as uid when it is not this process's.
struct Rerun {
    std::string output;
    // The raw value from waitpid, to be taken apart with the W macros. The -1 stays when the pipe
    // or the fork fails, and WIFEXITED is false for it, so such a run is not taken for a normal
    // exit.
    int status = -1;
};

// Written by the child when it cannot start the program, and looked for by the test, which then
// skips the case where another user may not run it.
constexpr const char *CannotRunAgain = "cannot run the test program: ";

Rerun rerunWithoutSshServer(const std::string &filter, uid_t uid)
{
    std::vector<std::string> variables;
    // Copies the environment without the variables that this run must decide for itself. The SSH
    // settings vanish altogether, and the requirement is dropped so that the value added below is
    // the sole one.
    for (char **variable = environ; *variable; ++variable)
        if (std::string_view(*variable).rfind("ZELMORA_TEST_SSH_", 0) != 0 &&
            std::string_view(*variable).rfind("ZELMORA_REQUIRE_TEST_SERVERS=", 0) != 0 &&
            (uid == ::geteuid() || std::string_view(*variable).rfind("TMPDIR=", 0) != 0))
            variables.emplace_back(*variable);
    variables.emplace_back("ZELMORA_REQUIRE_TEST_SERVERS=1");
    // Another user may not write in this user's temporary folder.
    if (uid != ::geteuid())
        variables.emplace_back("TMPDIR=/tmp");
    // Pointers into the strings above, closed by a null as execve expects. The list of strings
    // must not change from here on, or the pointers would dangle.
    std::vector<char *> environment;
    for (std::string &variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filterArgument = "--gtest_filter=" + filter;
    char *arguments[] = {program.data(), filterArgument.data(), nullptr};
    int output[2];
    Rerun rerun;
    if (::pipe(output) != 0)
        return rerun;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], 1);
        ::dup2(output[1], 2);
        ::close(output[0]);
        // Groups and group id are given up before the user id, because after setuid the process no
        // longer has the right to change them. If a step fails the child leaves, so the program
        // does not run with root's rights by mistake.
        if (uid != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0))
            ::_exit(126);
        ::execve(program.c_str(), arguments, environment.data());
        // Reached just when execve failed, since it does not return otherwise. Descriptor 2
        // already leads into the pipe, so the text arrives in the parent as the run's output.
        const std::string failed = std::string(CannotRunAgain) + std::strerror(errno);
        [[maybe_unused]] const ssize_t written = ::write(2, failed.data(), failed.size());
        ::_exit(127);
    }
    ::close(output[1]);
    char buffer[4096];
    // Reads until the child's end is closed, and waits for the child afterwards. The other way
    // round, a child with more output than the pipe holds would block on writing while the parent
    // blocked on waiting. The parent's own writing end is closed above, or this loop would never
    // see the end.
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
        rerun.output.append(buffer, std::size_t(got));
    ::close(output[0]);
    if (child > 0)
        ::waitpid(child, &rerun.status, 0);
    return rerun;
}

// Where the test servers are required, a missing SSH server is a failure
// of the run, whether or not it runs as root.
TEST(SshTunnelRequirement, AMissingSshServerFailsTheRunWhenServersAreRequired)
{
    struct RunCase {
        const char *name;
        uid_t uid;
    };
    std::vector<RunCase> cases = {{"as this user", ::geteuid()}};
    // Changing to another user takes root's rights, so the second case is added for root alone.
    if (::geteuid() == 0)
        cases.push_back({"as a user who is not root", 65534});
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Names a single test that needs sshd, and not this one, so the program run again does not
        // start itself once more.
        const Rerun rerun = rerunWithoutSshServer("SshTunnelTest.ClosingTheTunnelLeavesNoPortOpen", c.uid);
        // A build in a folder that only its owner may enter cannot be run
        // by another user.
        if (c.uid != ::geteuid() && rerun.output.find(CannotRunAgain) != std::string::npos)
            GTEST_SKIP() << rerun.output;
        ASSERT_TRUE(WIFEXITED(rerun.status)) << rerun.output;
        EXPECT_EQ(WEXITSTATUS(rerun.status), 1) << rerun.output;
        EXPECT_NE(rerun.output.find("no SSH test server: ZELMORA_TEST_SSH_HOST is not set"), std::string::npos)
            << rerun.output;
        // A skipped test does not make gtest's exit code a failure, so the missing server could
        // pass unseen. The output must therefore show the failure and no skip.
        EXPECT_EQ(rerun.output.find("[  SKIPPED ]"), std::string::npos) << rerun.output;
    }
}

// The kernel gives both figures in pages, the whole size first and the part held in memory second.
// With pages of 4096 bytes, 5000 resident pages make 20,480,000 bytes.
std::int64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// A far side that sends without end to a link of the program that reads
// nothing: the tunnel takes no more than it can hand on, so the SSH window
// closes and the far side waits, rather than the program's memory growing
// until it dies. Its other tunnels go on meanwhile, and the link's bytes
// flow again once it reads.
TEST_F(SshTunnelTest, AFarSideThatSendsWithoutEndWaitsWhileTheLinkReadsNothing)
{
    SshServer ssh;
    REQUIRE_SSH_SERVER(ssh);
    TestServer database;
    ZELMORA_REQUIRE_SERVER("PG", database);
    // Declared before the tunnel and so destroyed after it. Its thread may be blocked in send
    // while nobody reads; the end of the tunnel closes that link, the send fails, and the
    // destructor's join can finish.
    StandIn endless([](int fd, const std::atomic<bool> &stop) {
        const std::string block(64 * 1024, 'z');
        while (!stop) {
            pollfd waiting{fd, POLLOUT, 0};
            if (::poll(&waiting, 1, 50) == 1 && ::send(fd, block.data(), block.size(), MSG_NOSIGNAL) < 0)
                return;
        }
    });
    Status status;
    std::unique_ptr<SshTunnel> tunnel = SshTunnel::open(knownServer(ssh), "127.0.0.1", endless.port(), 10, status);
    ASSERT_TRUE(tunnel) << status.message;
    ConnectionSettings settings = databaseSettings(ccPGSQL, database);
    // This connection has a tunnel of its own, apart from the one that is held up, and is used
    // below to show that one stalled tunnel does not stop another.
    settings.ssh = knownServer(ssh);
    std::unique_ptr<DriverConnection> connection = DriverRegistry::open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    const int link = connectedTo(tunnel->localPort());
    ASSERT_GE(link, 0);

    // 64 MiB, or 67,108,864 bytes, of growth allowed over the level measured with both tunnels
    // open. Without back pressure a sender that never stops would pass it.
    constexpr std::int64_t Allowance = 64ll << 20;
    const std::int64_t usual = residentBytes();
    std::int64_t most = usual;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Watches for a full minute when all is well, but stops as soon as the allowance is passed, so
    // a failing run does not go on filling the memory.
    while (std::chrono::steady_clock::now() < end && most - usual <= Allowance) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Keeps the highest value seen, so a peak that falls again before the end still counts.
        most = std::max(most, residentBytes());
    }
    EXPECT_LE(most - usual, Allowance) << "from " << usual << " to " << most << " bytes";
    EXPECT_EQ(rowsOf(*connection, "SELECT 7").at(0).at(0), "7");

    std::size_t read = 0;
    const auto readingEnds = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char buffer[64 * 1024];
    // Asks for 8 MiB, 8,388,608 bytes, within 30 seconds. A link that stays open but sends nothing
    // ends at the deadline, and one that is closed ends the loop at once; both leave the count
    // short.
    while (read < (8u << 20) && std::chrono::steady_clock::now() < readingEnds) {
        pollfd waiting{link, POLLIN, 0};
        if (::poll(&waiting, 1, 200) != 1)
            continue;
        const ssize_t got = ::read(link, buffer, sizeof buffer);
        if (got <= 0)
            break;
        read += std::size_t(got);
    }
    ::close(link);
    EXPECT_GE(read, 8u << 20) << "the link's bytes stopped";
}

// The middle of the times a query takes, of several.
std::chrono::microseconds medianQueryTime(DriverConnection &connection)
{
    std::vector<std::chrono::microseconds> times;
    for (int i = 0; i < 15; ++i) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(connection.run("SELECT 1").status.ok);
        times.push_back(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
    }
    // With 15 samples the value at index 7 has seven on each side, so a few slow queries do not
    // move the result.
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Another process that opens link after link to the tunnel's port gets
// nothing through, and the program's own queries through the tunnel stay
// as quick as they were: the check of where a link comes from is not made
// where the tunnel's bytes are moved.
TEST_F(SshTunnelTest, AFloodOfLocalConnectionsLeavesTheTunnelsOwnQueriesQuick)
{
    SshServer ssh;
    REQUIRE_SSH_SERVER(ssh);
    TestServer database;
    ZELMORA_REQUIRE_SERVER("PG", database);
    Status status;
    std::unique_ptr<SshTunnel> tunnel = SshTunnel::open(knownServer(ssh), "127.0.0.1", database.port, 10, status);
    ASSERT_TRUE(tunnel) << status.message;
    ConnectionSettings settings = databaseSettings(ccPGSQL, database);
    settings.host = "127.0.0.1";
    settings.port = tunnel->localPort();
    std::unique_ptr<DriverConnection> connection = DriverRegistry::open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    // Taken before the flood and used in the failure message alone; the limit itself is a fixed 20
    // milliseconds.
    const auto quiet = medianQueryTime(*connection);

    const int port = tunnel->localPort();
    const pid_t flood = ::fork();
    ASSERT_GE(flood, 0);
    if (flood == 0) {
        // Rounds of 2,000 links, each round closed as the next begins.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(std::uint16_t(port));
        // Has no way out of its own: the child runs until the parent kills it, so it never returns
        // into the test's code.
        for (;;) {
            std::vector<int> links;
            for (int i = 0; i < 2000; ++i) {
                // Non-blocking, so connect returns at once and one process can start 2000 links in
                // quick succession. Where no more sockets can be had the descriptor is -1, and the
                // calls made with it just fail.
                const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
                links.push_back(fd);
            }
            ::usleep(20000);
            for (const int fd : links)
                ::close(fd);
        }
    }
    // Gives the child time to get its rounds going, so that the second measurement falls wholly
    // within the flood; the child is killed after it is complete.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto flooded = medianQueryTime(*connection);
    ::kill(flood, SIGKILL);
    ::waitpid(flood, nullptr, 0);
    EXPECT_LT(flooded, std::chrono::milliseconds(20)) << "quiet: " << quiet.count() << " us";
}

} // namespace
