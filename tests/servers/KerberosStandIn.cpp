#include "KerberosStandIn.h"

#include <sasl/sasl.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace zelmora_test {

namespace {

const char *const Variables[3] = {"KRB5_CONFIG", "KRB5_KTNAME", "KRB5CCNAME"};

bool installed(const char *path) { return ::access(path, X_OK) == 0; }

int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Runs a tool with its arguments, quiet; true when it succeeded.
bool run(std::initializer_list<std::string> arguments)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char *> argv;
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool kdcAnswers(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// A client may ask to act as its principal with the realm spelt out, as a
// MongoDB user of $external is named; the library knows it without.
int allowOwnPrincipal(sasl_conn_t *conn, void *, const char *requested, unsigned requestedLength,
                      const char *authenticated, unsigned authenticatedLength, const char *, unsigned,
                      struct propctx *)
{
    const std::string asked(requested, requestedLength);
    const std::string who(authenticated, authenticatedLength);
    if (asked.empty() || asked == who || asked == who + "@" + KerberosRealm::realm())
        return SASL_OK;
    sasl_seterror(conn, 0, "%s may not act as %s", who.c_str(), asked.c_str());
    return SASL_BADAUTH;
}

const sasl_callback_t ServerCallbacks[] = {
    // The library keeps every callback as a function of no arguments.
    {SASL_CB_PROXY_POLICY, reinterpret_cast<int (*)()>(reinterpret_cast<void *>(&allowOwnPrincipal)), nullptr},
    {SASL_CB_LIST_END, nullptr, nullptr},
};

class GssapiConversation : public SaslConversation
{
public:
    GssapiConversation(const std::string &service, const std::string &host)
    {
        static std::once_flag once;
        std::call_once(once, [] { sasl_server_init(nullptr, "zelmora-mongo-standin"); });
        if (sasl_server_new(service.c_str(), host.c_str(), nullptr, nullptr, nullptr, ServerCallbacks, 0, &m_conn) !=
            SASL_OK)
            m_conn = nullptr;
    }
    ~GssapiConversation() override
    {
        if (m_conn)
            sasl_dispose(&m_conn);
    }

    std::optional<std::string> step(const std::string &mechanism, const std::string &payload, bool &done,
                                    std::string &error) override
    {
        if (!m_conn) {
            error = "the SASL library cannot be used";
            return std::nullopt;
        }
        const char *out = nullptr;
        unsigned outLength = 0;
        const char *in = payload.empty() ? nullptr : payload.data();
        const int result = m_started
                               ? sasl_server_step(m_conn, in, unsigned(payload.size()), &out, &outLength)
                               : sasl_server_start(m_conn, mechanism.c_str(), in, unsigned(payload.size()), &out,
                                                   &outLength);
        m_started = true;
        if (result != SASL_OK && result != SASL_CONTINUE) {
            error = sasl_errdetail(m_conn);
            return std::nullopt;
        }
        done = result == SASL_OK;
        return std::string(out ? out : "", outLength);
    }

    std::string user() const override
    {
        const void *name = nullptr;
        if (m_conn && sasl_getprop(m_conn, SASL_USERNAME, &name) == SASL_OK && name)
            return static_cast<const char *>(name);
        return {};
    }

private:
    sasl_conn_t *m_conn = nullptr;
    bool m_started = false;
};

class GssapiSignIn : public SaslSignIn
{
public:
    GssapiSignIn(std::string service, std::string host) : m_service(std::move(service)), m_host(std::move(host)) {}
    std::unique_ptr<SaslConversation> begin() override
    {
        return std::make_unique<GssapiConversation>(m_service, m_host);
    }

private:
    std::string m_service, m_host;
};

} // namespace

std::unique_ptr<KerberosRealm> KerberosRealm::start(std::string &why)
{
    for (const char *tool : {"/usr/sbin/krb5kdc", "/usr/sbin/kdb5_util", "/usr/sbin/kadmin.local", "/usr/bin/kinit"})
        if (!installed(tool)) {
            why = std::string("no Kerberos tools (") + tool + "; scripts/bootstrap installs krb5-kdc and krb5-user)";
            return nullptr;
        }
    std::unique_ptr<KerberosRealm> realm(new KerberosRealm);
    char folder[] = "/tmp/zelmora-kdc.XXXXXX";
    if (!::mkdtemp(folder)) {
        why = "no private folder for the realm";
        return nullptr;
    }
    realm->m_folder = folder;
    for (int i = 0; i < 3; ++i)
        if (const char *value = std::getenv(Variables[i])) {
            realm->m_had[i] = true;
            realm->m_saved[i] = value;
        }
    const std::string &dir = realm->m_folder;
    const int port = freePort();
    const std::string name = KerberosRealm::realm();
    std::ofstream(dir + "/krb5.conf") << "[libdefaults]\n  default_realm = " << name
                                      << "\n  dns_lookup_kdc = false\n  dns_lookup_realm = false\n  rdns = false\n"
                                         "  dns_canonicalize_hostname = false\n  udp_preference_limit = 1\n"
                                         "[realms]\n  "
                                      << name << " = {\n    kdc = 127.0.0.1:" << port << "\n  }\n";
    std::ofstream(dir + "/kdc.conf") << "[kdcdefaults]\n  kdc_listen = 127.0.0.1:" << port
                                     << "\n  kdc_tcp_listen = 127.0.0.1:" << port << "\n[realms]\n  " << name
                                     << " = {\n    database_name = " << dir << "/principal\n    key_stash_file = " << dir
                                     << "/stash\n    acl_file = " << dir << "/kadm5.acl\n  }\n";
    ::setenv("KRB5_CONFIG", (dir + "/krb5.conf").c_str(), 1);
    ::setenv("KRB5_KDC_PROFILE", (dir + "/kdc.conf").c_str(), 1);
    ::setenv("KRB5_KTNAME", ("FILE:" + dir + "/service.keytab").c_str(), 1);
    ::setenv("KRB5CCNAME", ("FILE:" + dir + "/tickets").c_str(), 1);
    const std::string admin = "/usr/sbin/kadmin.local";
    const bool made =
        run({"/usr/sbin/kdb5_util", "create", "-s", "-r", name, "-P", "zelmora-kdc-master"}) &&
        run({admin, "-r", name, "-q", "addprinc -randkey mongodb/localhost"}) &&
        run({admin, "-r", name, "-q", "ktadd -k " + dir + "/service.keytab mongodb/localhost"}) &&
        run({admin, "-r", name, "-q", "addprinc -randkey ana"}) &&
        run({admin, "-r", name, "-q", "ktadd -k " + dir + "/client.keytab ana"});
    if (!made) {
        why = "the realm's database could not be made";
        return nullptr;
    }
    realm->m_kdc = ::fork();
    if (realm->m_kdc == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl("/usr/sbin/krb5kdc", "krb5kdc", "-n", "-r", name.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!kdcAnswers(port) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!kdcAnswers(port) || !run({"/usr/bin/kinit", "-kt", dir + "/client.keytab", "ana@" + name})) {
        why = "the key distribution centre did not start or gave no ticket";
        return nullptr;
    }
    return realm;
}

void KerberosRealm::dropTicket()
{
    std::error_code ignored;
    std::filesystem::remove(m_folder + "/tickets", ignored);
}

KerberosRealm::~KerberosRealm()
{
    if (m_kdc > 0) {
        ::kill(m_kdc, SIGTERM);
        int status = 0;
        ::waitpid(m_kdc, &status, 0);
    }
    for (int i = 0; i < 3; ++i) {
        if (m_had[i])
            ::setenv(Variables[i], m_saved[i].c_str(), 1);
        else
            ::unsetenv(Variables[i]);
    }
    ::unsetenv("KRB5_KDC_PROFILE");
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}

std::shared_ptr<SaslSignIn> gssapiSignIn(const std::string &service, const std::string &host)
{
    return std::make_shared<GssapiSignIn>(service, host);
}

} // namespace zelmora_test
