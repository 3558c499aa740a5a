// Signing in through an identity provider: the browser hand-off to the
// provider's page, the redirect back to a loopback listener, and the
// exchange of the provider's code for a sign-in.
#include "CloudAccountState.h"
#include "LoopbackRedirect.h"

#include "connform/ConnectionLinks.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <random>

namespace korlib::cloud {

using namespace detail;

namespace {

constexpr std::chrono::minutes DefaultIdPWait{5};

// 128 random bits as hex: what ties the redirect to this sign-in.
std::string newState()
{
    std::random_device source;
    static const char hex[] = "0123456789abcdef";
    std::string state;
    for (int i = 0; i < 8; ++i) {
        const unsigned word = source() & 0xffffu;
        for (int shift = 12; shift >= 0; shift -= 4)
            state += hex[(word >> shift) & 0xfu];
    }
    return state;
}

// Bytes as base64url without padding.
std::string base64Url(const unsigned char *bytes, std::size_t size)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    std::uint32_t bits = 0;
    int held = 0;
    for (std::size_t i = 0; i < size; ++i) {
        bits = (bits << 8) | bytes[i];
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += alphabet[(bits >> held) & 0x3F];
        }
    }
    if (held > 0)
        text += alphabet[(bits << (6 - held)) & 0x3F];
    return text;
}

// The proof that the code exchange comes from the one who asked for the
// code: a secret verifier kept here, and the SHA-256 of it (the challenge)
// sent with the provider's page. Empty when no random bytes could be had.
struct CodeProof {
    std::string verifier, challenge;
};
CodeProof newCodeProof()
{
    unsigned char secret[32];
    if (RAND_bytes(secret, sizeof secret) != 1)
        return {};
    CodeProof proof;
    proof.verifier = base64Url(secret, sizeof secret);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    if (EVP_Digest(proof.verifier.data(), proof.verifier.size(), digest, &digestSize, EVP_sha256(), nullptr) != 1)
        return {};
    proof.challenge = base64Url(digest, digestSize);
    return proof;
}

bool offersProvider(const void *context, const std::string &instance, const CloudEndpoint &endpoint,
                    std::int32_t identityProvider)
{
    const auto offered = [&] {
        for (std::int32_t idp : instanceInfoOf(context, instance).identityProviders)
            if (idp == identityProvider)
                return true;
        return false;
    };
    if (offered())
        return true;
    // The instance's facts may not have been fetched yet.
    const CloudReply reply = cloudCall(endpoint, "GET", "/instance");
    if (const json::Value *idps = reply.ok() ? reply.body.member("idps") : nullptr)
        for (const json::Value &idp : idps->items)
            if (std::strtol(idp.text.c_str(), nullptr, 10) == identityProvider)
                return true;
    return false;
}

void fail(const void *context, void *hCloud, const std::string &text)
{
    post(context, "ZwsSignInFailed", hCloud, ticketPointer(newTicket(text)));
}

} // namespace

std::chrono::milliseconds idpWaitLimit()
{
    if (const char *ms = std::getenv("ZELMORA_CLOUD_IDP_WAIT_MS"); ms && *ms) {
        const long long value = std::strtoll(ms, nullptr, 10);
        if (value > 0)
            return std::chrono::milliseconds(value);
    }
    return DefaultIdPWait;
}

bool signInIdP(const void *context, void *hCloud, std::int32_t identityProvider)
{
    const std::optional<SignInTurn> turn = signInTurn(context, hCloud, true);
    if (!turn)
        return false;
    post(context, "ZwsSigningIn", hCloud, nullptr);
    const std::optional<CloudEndpoint> endpoint = endpointOf(context, hCloud, false);
    if (!endpoint)
        return false;
    if (!offersProvider(context, turn->instance, *endpoint, identityProvider)) {
        fail(context, hCloud, "This cloud does not offer signing in through that identity provider.");
        return false;
    }
    LoopbackRedirect listener;
    std::string error;
    if (!listener.listen(error)) {
        fail(context, hCloud, "The sign-in cannot wait for the identity provider's answer: " + error);
        return false;
    }
    const std::string state = newState();
    const CodeProof proof = newCodeProof();
    if (proof.verifier.empty()) {
        fail(context, hCloud, "The sign-in cannot be started: no random numbers are to be had.");
        return false;
    }
    const std::string page = endpoint->baseURL + "/idp/" + std::to_string(identityProvider) +
                             "/authorize?redirect_uri=" + connform::percentEncode(listener.redirectURI()) +
                             "&state=" + state + "&code_challenge=" + proof.challenge +
                             "&code_challenge_method=S256";
    post(context, "ZwsShowBrowserWithURLRequired", hCloud, const_cast<char *>(page.c_str()));

    const LoopbackRedirect::Outcome outcome = listener.waitForRedirect(idpWaitLimit(), turn->cancel.get(), state);
    switch (outcome.kind) {
    case LoopbackRedirect::Outcome::Cancelled:
        return false; // the user ended it; nothing to tell
    case LoopbackRedirect::Outcome::TimedOut:
        fail(context, hCloud, "The identity provider did not answer in time. Please sign in again.");
        return false;
    case LoopbackRedirect::Outcome::Refused:
        fail(context, hCloud, "The identity provider did not allow the sign-in.");
        return false;
    case LoopbackRedirect::Outcome::Unreadable:
        fail(context, hCloud, "The identity provider's answer cannot be read. Please sign in again.");
        return false;
    case LoopbackRedirect::Outcome::Code:
        break;
    }
    // A redirect carrying another state belongs to some other request, maybe
    // a forged one: its code is never sent.
    if (outcome.state != state) {
        fail(context, hCloud, "The identity provider's answer does not belong to this sign-in. Please sign in again.");
        return false;
    }
    json::Value body = json::Value::object();
    body.add("idp", numberValue(identityProvider));
    body.add("code", json::Value::string(outcome.code));
    body.add("redirectURI", json::Value::string(listener.redirectURI()));
    body.add("codeVerifier", json::Value::string(proof.verifier));
    const CloudReply reply = cloudCall(*endpoint, "POST", "/signin/idp", &body, turn->cancel.get());
    return settleSignIn(context, turn->instance, turn->generation, reply, std::string(), nullptr, identityProvider);
}

std::int32_t signedInIdP(const void *context, const std::string &instanceUUID)
{
    std::lock_guard locker(stateLock);
    Account *account = accountLocked(context, instanceUUID);
    if (!account || (!account->expired && tokenLocked(*account).empty()))
        return -1;
    return account->identityProvider;
}

} // namespace korlib::cloud
