// The private key of an SSL client certificate: whether its file is locked,
// read from files of every kind a user may point at; and PostgreSQL and
// MariaDB servers that want the certificate (ZELMORA_TEST_TLS_*, see
// scripts/test-servers) reached with a locked key and its pass phrase.
#include "DriverTestSupport.h"
#include "ServerTestSupport.h"

#include "drivers/ClientKeys.h"
#include "drivers/DriverRegistry.h"

#include <gtest/gtest.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace korlib::drivers;
using namespace libkorInterface;
using namespace kordrivers_test;

namespace {

// Creates key files at run time with OpenSSL and checks how the driver code judges them, first on
// disk and then in real connections. One fresh EC key, written in four PEM forms beside a matching
// certificate, supplies the first two tests. These ask whether a file is locked, whether a pass
// phrase opens it, and whether opening a connection stops at the same message as the check made
// beforehand. The last two tests take their files, ports and user from environment variables, and
// skip or fail early when those are unset.
const std::string Passphrase = "correct horse 7";

using KeyHandle = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Generates a new P-256 key pair on each call, with OpenSSL's default library context and
// properties. The handle owns the key and frees it with EVP_PKEY_free.
KeyHandle newKey() { return KeyHandle(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), &EVP_PKEY_free); }

// What write puts into a memory buffer, as text.
std::string pem(const std::function<int(BIO *)> &write)
{
    BIO *memory = BIO_new(BIO_s_mem());
    // The PEM writers return 1 on success. A fatal ASSERT cannot stand here, because GoogleTest
    // allows it only in functions that return void.
    EXPECT_EQ(write(memory), 1);
    char *data = nullptr;
    // The pointer leads into the BIO's own buffer, which has no terminating zero. The text must
    // therefore be copied by length, and before BIO_free releases the buffer.
    const long length = BIO_get_mem_data(memory, &data);
    std::string text(data, std::size_t(length));
    BIO_free(memory);
    return text;
}

// A self-signed certificate for key, as a file that holds a certificate
// and its key would begin.
std::string certificateOf(EVP_PKEY *key)
{
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), &X509_free);
    // X.509 versions count from zero, so 2 means version 3.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Both times are offsets in seconds from now: valid from this moment, for one hour.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key);
    // This is the certificate's own name object, not a copy. Adding an entry edits the certificate
    // in place, and the name must not be freed here.
    X509_NAME *name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("client"), -1, -1, 0);
    // Using the subject as issuer is what makes the certificate self-signed. The signature covers
    // the fields set above, so signing has to come last; a field changed afterwards would no
    // longer match it.
    X509_set_issuer_name(certificate.get(), name);
    X509_sign(certificate.get(), key, EVP_sha256());
    return pem([&](BIO *out) { return PEM_write_bio_X509(out, certificate.get()); });
}

// The same private key in four PEM forms, and a certificate that carries its public half.
struct Keys {
    std::string clearPkcs8, clearTraditional, lockedPkcs8, lockedTraditional, certificate;
};

// Writes one key in each form, so that the forms differ in wrapping and encryption but not in the
// key itself.
Keys makeKeys()
{
    KeyHandle key = newKey();
    Keys keys;
    // A null cipher leaves the key unencrypted, under the label "PRIVATE KEY".
    keys.clearPkcs8 = pem([&](BIO *out) {
        return PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    // The traditional form names the algorithm in its label, "EC PRIVATE KEY", so a reader that
    // looks only for the PKCS#8 label would miss it.
    keys.clearTraditional = pem([&](BIO *out) {
        return PEM_write_bio_PrivateKey_traditional(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    // Here the label itself tells that the key is locked: "ENCRYPTED PRIVATE KEY".
    keys.lockedPkcs8 = pem([&](BIO *out) {
        return PEM_write_bio_PKCS8PrivateKey(out, key.get(), EVP_aes_256_cbc(), Passphrase.data(),
                                             int(Passphrase.size()), nullptr, nullptr);
    });
    // A locked traditional key keeps the label of the clear one. Only the Proc-Type and DEK-Info
    // header lines below the label show the encryption, so the label alone cannot decide whether
    // it is locked.
    keys.lockedTraditional = pem([&](BIO *out) {
        return PEM_write_bio_PrivateKey_traditional(out, key.get(), EVP_aes_128_cbc(),
                                                    reinterpret_cast<const unsigned char *>(Passphrase.data()),
                                                    int(Passphrase.size()), nullptr, nullptr);
    });
    keys.certificate = certificateOf(key.get());
    return keys;
}

} // namespace

// Only a key that really wants a pass phrase counts as locked; files that
// hold no readable key, however odd, are left to the client library.
TEST(ClientKeys, OnlyAReallyLockedKeyCountsAsLocked)
{
    const Keys keys = makeKeys();
    TempFolder folder;
    // Opening a pipe for reading normally blocks until somebody opens it for writing, and nobody
    // does here. The call under test has to return all the same.
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    // Half of the locked key followed by a proper end line: the PEM frame looks complete while the
    // data inside is not. The expected answer is Unreadable, although the label says encrypted.
    const std::string cutShort =
        keys.lockedPkcs8.substr(0, keys.lockedPkcs8.size() / 2) + "\n-----END ENCRYPTED PRIVATE KEY-----\n";
    // An empty string in bytes differs from nullopt: the first writes an empty file, the second
    // writes nothing. Since an empty path already means a file of the folder, "-" stands for the
    // empty path. In the oversized case the filler alone takes up MaxClientKeyFileBytes, so the
    // locked key starts beyond the limit.
    struct Case {
        const char *name;
        std::optional<std::string> bytes; // nullopt: the path is not written
        std::string path;                 // empty: a file of the folder
        ClientKeyLock expected;
    } cases[] = {
        {"PKCS#8 key in the clear", keys.clearPkcs8, "", ClientKeyLock::Unlocked},
        {"traditional key in the clear", keys.clearTraditional, "", ClientKeyLock::Unlocked},
        {"locked PKCS#8 key", keys.lockedPkcs8, "", ClientKeyLock::Locked},
        {"locked traditional key", keys.lockedTraditional, "", ClientKeyLock::Locked},
        {"certificate, then a locked key", keys.certificate + keys.lockedPkcs8, "", ClientKeyLock::Locked},
        {"certificate, then a key in the clear", keys.certificate + keys.clearPkcs8, "", ClientKeyLock::Unlocked},
        {"certificate alone", keys.certificate, "", ClientKeyLock::Unreadable},
        {"empty file", std::string(), "", ClientKeyLock::Unreadable},
        {"not PEM", std::string("\x30\x82\x01\x00garbage\0\xff", 14), "", ClientKeyLock::Unreadable},
        {"locked key cut short", cutShort, "", ClientKeyLock::Unreadable},
        {"over the size limit",
         std::string(MaxClientKeyFileBytes, '#') + "\n" + keys.lockedPkcs8, "", ClientKeyLock::Unreadable},
        {"missing file", std::nullopt, "", ClientKeyLock::Unreadable},
        {"a folder", std::nullopt, folder.path().string(), ClientKeyLock::Unreadable},
        {"a pipe nobody writes to", std::nullopt, folder.file("pipe"), ClientKeyLock::Unreadable},
        {"no path", std::nullopt, "-", ClientKeyLock::Unreadable},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The index grows only when a name is made up, because the other branch is not evaluated.
        // The first case gets key0.pem, and the missing file is key11.pem, a name that is never
        // written.
        std::string path = c.path.empty() ? folder.file("key" + std::to_string(index++) + ".pem") : c.path;
        if (path == "-")
            path.clear();
        if (c.bytes)
            writeFile(path, *c.bytes);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(clientKeyLock(path), c.expected);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    }

    // The first file starts with a certificate, so opening the key has to read past it.
    const std::string locked = folder.file("locked.pem"), traditional = folder.file("traditional.pem");
    writeFile(locked, keys.certificate + keys.lockedPkcs8);
    writeFile(traditional, keys.lockedTraditional);
    EXPECT_TRUE(clientKeyOpensWith(locked, Passphrase));
    EXPECT_TRUE(clientKeyOpensWith(traditional, Passphrase));
    // The wrong phrases are close to the right one: here only the last digit differs, and below
    // the right phrase is followed by itself, which a comparison of the beginning alone would
    // accept.
    EXPECT_FALSE(clientKeyOpensWith(locked, "correct horse 8"));
    EXPECT_FALSE(clientKeyOpensWith(traditional, Passphrase + Passphrase));
}

// The check made before any connection: a locked key goes no further
// without the pass phrase that opens it; other keys and settings pass.
TEST(ClientKeys, ALockedKeyWithoutItsPassPhraseIsStoppedWithAMessage)
{
    const Keys keys = makeKeys();
    TempFolder folder;
    const std::string locked = folder.file("locked.pem"), clear = folder.file("clear.pem");
    writeFile(locked, keys.lockedPkcs8);
    writeFile(clear, keys.clearPkcs8);
    // The failure is searched for as a part of the message. The first two rows give the whole
    // sentence with the file's path, the later ones just the words that tell the two failures
    // apart.
    struct Case {
        const char *name;
        TCCConnType connType;
        bool ssl;
        std::string key, passphrase;
        std::string failure; // empty: passes
    } cases[] = {
        {"PostgreSQL, no pass phrase", ccPGSQL, true, locked, "",
         "The client key \"" + locked + "\" is locked by a pass phrase, and none was given."},
        {"MariaDB, wrong pass phrase", ccMARIADB, true, locked, "wrong",
         "The pass phrase of the client key \"" + locked + "\" is wrong."},
        {"MySQL, no pass phrase", ccMYSQL, true, locked, "", "is locked by a pass phrase"},
        {"MongoDB, wrong pass phrase", ccMONGODB, true, locked, "wrong", "is wrong"},
        {"right pass phrase", ccPGSQL, true, locked, Passphrase, ""},
        {"key in the clear", ccMARIADB, true, clear, "", ""},
        {"SSL off", ccPGSQL, false, locked, "", ""},
        {"no key", ccPGSQL, true, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionSettings settings;
        settings.connType = c.connType;
        settings.ssl = c.ssl;
        settings.sslKey = c.key;
        settings.sslKeyPassword = c.passphrase;
        const Status status = checkClientKeyPassphrase(settings);
        EXPECT_EQ(status.ok, c.failure.empty()) << status.message;
        // For a passing case the failure is empty, and an empty string is found in any text, so
        // this line then holds by itself.
        EXPECT_NE(status.message.find(c.failure), std::string::npos) << status.message;
        // Nothing is opened past the check: not even a server at a port
        // nobody listens on is tried.
        if (!c.failure.empty()) {
            // The port is closed, so an attempt to connect would fail with a different message.
            // Getting the same text as from the check shows that the key stopped the connection.
            settings.host = "127.0.0.1";
            settings.port = closedLoopbackPort();
            Status opened;
            EXPECT_EQ(DriverRegistry::open(settings, opened), nullptr);
            EXPECT_EQ(opened.message, status.message);
        }
    }
}

namespace {

// An unset variable becomes an empty string, since a std::string must not be built from the null
// that getenv returns. Callers therefore cannot tell unset from empty.
std::string tlsVariable(const char *name)
{
    const char *value = std::getenv((std::string("ZELMORA_TEST_TLS_") + name).c_str());
    return value ? value : "";
}

} // namespace

// PostgreSQL and MariaDB servers that want the test authority's client
// certificate: reached with the locked key and its pass phrase, or the key
// in the clear; refused without the certificate, so that a connection
// shows the key was really used.
TEST(ClientKeys, ServersThatWantTheCertificateAreReachedWithTheLockedKey)
{
    // This one variable stands for the whole set of TLS servers. Without it the test is skipped,
    // or fails where test servers are required.
    if (tlsVariable("LOCKED_KEY").empty()) {
        if (testServersRequired())
            FAIL() << "no TLS test servers: ZELMORA_TEST_TLS_LOCKED_KEY is not set";
        GTEST_SKIP() << "no TLS test servers (run scripts/test-servers start)";
    }
    const std::string passphrase = tlsVariable("PASSPHRASE");
    // Both queries return the bare user name, so one comparison serves both systems. MariaDB
    // reports user@host, from which SUBSTRING_INDEX keeps the part before the "@".
    struct System {
        const char *name;
        TCCConnType connType;
        std::string port;
        const char *query;
        const char *refusal; // the server's word for a sign-in without the certificate
    } systems[] = {
        {"PostgreSQL", ccPGSQL, tlsVariable("PG_PORT"), "SELECT current_user", "requires a valid client certificate"},
        {"MariaDB", ccMARIADB, tlsVariable("MARIADB_PORT"), "SELECT SUBSTRING_INDEX(CURRENT_USER(), '@', 1)",
         "Access denied"},
    };
    struct Case {
        const char *name;
        std::string key, passphrase;
        bool withCertificate;
        std::string failure; // empty: connects; "-": the server's refusal
    } cases[] = {
        {"locked key and its pass phrase", tlsVariable("LOCKED_KEY"), passphrase, true, ""},
        {"key in the clear", tlsVariable("KEY"), "", true, ""},
        {"locked key, wrong pass phrase", tlsVariable("LOCKED_KEY"), passphrase + "x", true, "is wrong"},
        {"locked key, no pass phrase", tlsVariable("LOCKED_KEY"), "", true, "none was given"},
        {"no client certificate", "", "", false, "-"},
    };
    for (const System &system : systems) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(system.name) + ": " + c.name);
            ConnectionSettings settings;
            settings.connType = system.connType;
            settings.host = "127.0.0.1";
            settings.port = std::atoi(system.port.c_str());
            settings.user = tlsVariable("USER");
            const char *password = std::getenv("ZELMORA_TEST_PG_PASSWORD");
            settings.password = password ? password : "";
            if (system.connType == ccPGSQL)
                settings.database = "zelmora_test";
            settings.connectTimeout = 10;
            settings.ssl = true;
            settings.sslRootCertificate = tlsVariable("CA");
            settings.sslKey = c.key;
            settings.sslKeyPassword = c.passphrase;
            // In the last case the certificate, key and pass phrase all stay empty, so the refusal
            // has to come from the server.
            if (c.withCertificate)
                settings.sslCertificate = tlsVariable("CERT");
            Status status;
            std::unique_ptr<DriverConnection> connection = DriverRegistry::open(settings, status);
            if (!c.failure.empty()) {
                EXPECT_EQ(connection, nullptr);
                EXPECT_NE(status.message.find(c.failure == "-" ? system.refusal : c.failure), std::string::npos)
                    << status.message;
                // A pass phrase must not turn up in an error message, not even a wrong one. The
                // guard is needed because an empty phrase would be found at position 0 and fail
                // the check.
                if (!c.passphrase.empty())
                    EXPECT_EQ(status.message.find(c.passphrase), std::string::npos) << "the pass phrase is shown";
                continue;
            }
            ASSERT_NE(connection, nullptr) << status.message;
            QueryResult result = connection->run(system.query);
            ASSERT_TRUE(result.status.ok) << result.status.message;
            ASSERT_TRUE(result.store);
            // The server's own answer shows who is signed in, which a connection object alone
            // would not.
            EXPECT_EQ(result.store->text(0, 0, korlib::resultset::TextForm::Full), tlsVariable("USER"));
            connection->close();
        }
    }
}

// The link to PostgreSQL goes by way of a loopback relay, but the server's
// certificate is still checked against the name the settings give: the
// test server's names are 127.0.0.1 and localhost, and another name that
// leads to the same address is refused.
TEST(ClientKeys, PostgresChecksTheServersNameNotTheLoopbackItConnectsBy)
{
    if (tlsVariable("PG_PORT").empty()) {
        if (testServersRequired())
            FAIL() << "no TLS test servers: ZELMORA_TEST_TLS_PG_PORT is not set";
        GTEST_SKIP() << "no TLS test servers (run scripts/test-servers start)";
    }
    // The host is the name the certificate is checked against, and the address, when given, is
    // where the connection goes. Names under .invalid never resolve, so the third case depends on
    // its address to reach the server at all.
    struct Case {
        const char *host, *address;
        const char *failure; // empty: connects over TLS
    } cases[] = {
        {"localhost", "", ""},
        {"127.0.0.1", "", ""},
        {"zelmora-other.invalid", "127.0.0.1", "does not match host name \"zelmora-other.invalid\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host);
        ConnectionSettings settings;
        settings.connType = ccPGSQL;
        settings.host = c.host;
        settings.hostAddress = c.address;
        settings.port = std::atoi(tlsVariable("PG_PORT").c_str());
        settings.user = tlsVariable("USER");
        const char *password = std::getenv("ZELMORA_TEST_PG_PASSWORD");
        settings.password = password ? password : "";
        settings.database = "zelmora_test";
        settings.connectTimeout = 10;
        settings.ssl = true;
        // This mode checks both the chain up to the given authority and the host name. A mode that
        // checks the chain alone would let the third case connect.
        settings.sslMode = "verify-full";
        settings.sslRootCertificate = tlsVariable("CA");
        settings.sslCertificate = tlsVariable("CERT");
        settings.sslKey = tlsVariable("KEY");
        Status status;
        std::unique_ptr<DriverConnection> connection = DriverRegistry::open(settings, status);
        if (*c.failure) {
            EXPECT_EQ(connection, nullptr);
            EXPECT_NE(status.message.find(c.failure), std::string::npos) << status.message;
            continue;
        }
        ASSERT_NE(connection, nullptr) << status.message;
        // The view has a row for each server process, hence the filter on the session's own. It
        // gives the server's side of the link, so "true" means that TLS reaches as far as the
        // server.
        const QueryResult result = connection->run("SELECT ssl::text FROM pg_stat_ssl WHERE pid = pg_backend_pid()");
        ASSERT_TRUE(result.status.ok) << result.status.message;
        ASSERT_TRUE(result.store);
        EXPECT_EQ(result.store->text(0, 0, korlib::resultset::TextForm::Full), "true");
        connection->close();
    }
}
