// A Kerberos realm on the loopback for the tests: a key distribution centre
// of its own (krb5kdc) on a free port, its database and keys in a private
// folder, a service key for "mongodb/localhost" and a client principal that
// holds a ticket; and a MongoDB sign-in that checks the client's GSSAPI
// tokens with that service key through the SASL library.
//
// Starting points the whole process at the realm (KRB5_CONFIG, KRB5_KTNAME,
// KRB5CCNAME); the destructor stops the centre, removes the folder and puts
// the variables back.
#pragma once

#include "MongoStandIn.h"

#include <memory>
#include <string>
#include <sys/types.h>

namespace zelmora_test {

class KerberosRealm
{
public:
    // nullptr, with the reason, when the Kerberos tools are not installed or
    // the centre does not start.
    static std::unique_ptr<KerberosRealm> start(std::string &why);
    ~KerberosRealm();
    KerberosRealm(const KerberosRealm &) = delete;
    KerberosRealm &operator=(const KerberosRealm &) = delete;

    // The client's principal, holding a ticket.
    std::string clientPrincipal() const { return "ana@" + realm(); }
    static std::string realm() { return "ZELMORA.TEST"; }
    // Forgets the client's ticket: a sign-in then has none to show.
    void dropTicket();

private:
    KerberosRealm() = default;

    std::string m_folder;
    pid_t m_kdc = -1;
    std::string m_saved[3];
    bool m_had[3] = {};
};

// The sign-in of a MongoDB server whose service principal is
// service/host in the realm, with its key from KRB5_KTNAME.
std::shared_ptr<SaslSignIn> gssapiSignIn(const std::string &service = "mongodb",
                                         const std::string &host = "localhost");

} // namespace zelmora_test
