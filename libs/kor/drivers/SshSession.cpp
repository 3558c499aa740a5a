/*
 * Opens an SSH session, signs in and opens forwarding channels, each within a deadline given by
 * the caller. The session is made non-blocking, so a libssh call that cannot finish answers
 * "again"; the loops here then wait briefly in waitOn and repeat the same call until it finishes
 * or the deadline passes. connectChecked comes first and hands out a session only after its host
 * key was accepted; signIn and openForward then work on that session. Failures come back as a
 * Status with a text for the user.
 */
#include "SshSession.h"

#include "SshHostKeys.h"

#include <poll.h>

#include <algorithm>
#include <thread>

namespace korlib::drivers::ssh {

namespace {

// Waits, at most until the deadline and never long, for the session's
// socket to have something to read; the caller then calls libssh again.
void waitOn(ssh_session session, Clock::time_point deadline)
{
    // Negative once the deadline has passed, which the clamp turns into 0: 2000 ms left gives a
    // wait of 50, 30 gives 30 and -10 gives none.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const int slice = int(std::clamp<long long>(left, 0, 50));
    const socket_t fd = ssh_get_fd(session);
    // Without a socket there is nothing to poll, and the sleep keeps the caller's loop from
    // spinning.
    if (fd == SSH_INVALID_SOCKET) {
        std::this_thread::sleep_for(std::chrono::milliseconds(slice));
        return;
    }
    pollfd waiting{fd, POLLIN, 0};
    ::poll(&waiting, 1, slice);
}

// Trailing dots and blanks are taken off because the callers end the sentence themselves:
// "Connection refused. " becomes "Connection refused".
std::string reasonOf(ssh_session session)
{
    std::string reason = ssh_get_error(session);
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();
    return reason.empty() ? std::string("no reason given") : reason;
}

// Rounds to the nearest second, but never below 1: 2600 ms becomes 3, 2400 ms becomes 2 and 200 ms
// becomes 1.
int secondsUntil(Clock::time_point start, Clock::time_point deadline)
{
    return int(std::max<long long>(
        1, std::chrono::duration_cast<std::chrono::seconds>(deadline - start + std::chrono::milliseconds(500)).count()));
}

Status timedOut(const SshTunnelSettings &settings, const char *step)
{
    return Status::tunnelFailure("The SSH server " + serverName(settings) + " did not answer in time (" + step +
                                 ").");
}

// Refuses to read a pass phrase from anywhere but the settings.
int noPassphrasePrompt(const char *, char *, size_t, int, int, void *) { return -1; }

// Lets a unique_ptr free the private key on each way out of signIn.
struct KeyFree {
    void operator()(ssh_key key) const { ssh_key_free(key); }
};

} // namespace

// A session still connected is disconnected before its memory is freed.
void SessionFree::operator()(ssh_session session) const
{
    if (ssh_is_connected(session))
        ssh_disconnect(session);
    ssh_free(session);
}

std::string serverName(const SshTunnelSettings &settings)
{
    return settings.host + ":" + std::to_string(settings.port);
}

// Returns null with status set on failure. The handle owns the session from the start, so each
// early return also closes and frees it.
SessionHandle connectChecked(const SshTunnelSettings &settings, Clock::time_point deadline, Status &status)
{
    const Clock::time_point start = Clock::now();
    SessionHandle session(ssh_new());
    if (!session) {
        status = Status::tunnelFailure("The SSH session could not be made: out of memory.");
        return nullptr;
    }
    ssh_session raw = session.get();
    const int port = settings.port > 0 ? settings.port : 22;
    // Kept as a long because libssh reads this option through a pointer to long, while the port
    // and the flags are read as int.
    const long seconds = secondsUntil(start, deadline);
    const int no = 0, yes = 1;
    // Only what the connection's settings say: no ssh_config of the user's
    // (which could name another host, a proxy command or other key files).
    ssh_options_set(raw, SSH_OPTIONS_PROCESS_CONFIG, &no);
    ssh_options_set(raw, SSH_OPTIONS_STRICTHOSTKEYCHECK, &yes);
    ssh_options_set(raw, SSH_OPTIONS_HOST, settings.host.c_str());
    ssh_options_set(raw, SSH_OPTIONS_PORT, &port);
    ssh_options_set(raw, SSH_OPTIONS_USER, settings.user.c_str());
    ssh_options_set(raw, SSH_OPTIONS_TIMEOUT, &seconds);
    // Without this ssh_connect would wait by itself, and the loop below could not hold to the
    // deadline.
    ssh_set_blocking(raw, 0);
    int rc = SSH_AGAIN;
    while ((rc = ssh_connect(raw)) == SSH_AGAIN) {
        if (Clock::now() >= deadline) {
            status = timedOut(settings, "connecting");
            return nullptr;
        }
        waitOn(raw, deadline);
    }
    if (rc != SSH_OK) {
        status = Status::tunnelFailure("Could not connect to the SSH server " + serverName(settings) + ": " +
                                       reasonOf(raw) + ".");
        return nullptr;
    }
    // Checked before the session is handed out, so no user name or password goes to a server whose
    // key was refused. The check takes no deadline: a question to the user may last longer.
    status = checkHostKey(raw, settings);
    return status ? std::move(session) : nullptr;
}

// Tries no credentials first, then the key, then the password, as far as the method allows.
// Expects a session from connectChecked, whose calls answer "again" instead of blocking.
Status signIn(ssh_session session, const SshTunnelSettings &settings, Clock::time_point deadline)
{
    // Repeats step until it gives a final answer. SSH_AUTH_AGAIN coming out of here therefore
    // means that the deadline has passed, and the callers report it as a timeout.
    const auto finish = [&](auto step) -> int {
        int rc;
        while ((rc = step()) == SSH_AUTH_AGAIN) {
            if (Clock::now() >= deadline)
                return SSH_AUTH_AGAIN;
            waitOn(session, deadline);
        }
        return rc;
    };
    const std::string account = "\"" + settings.user + "\" on the SSH server " + serverName(settings);
    const auto refused = [&](const std::string &how) {
        return Status::refusal("The sign-in of " + account + " " + how + " was refused: " + reasonOf(session) + ".",
                               0, true);
    };
    // The server asks for its list of methods first on some versions.
    int rc = finish([&] { return ssh_userauth_none(session, nullptr); });
    // The server lets this user in without any credentials, so neither key nor password is used.
    if (rc == SSH_AUTH_SUCCESS)
        return Status::success();
    if (rc == SSH_AUTH_AGAIN)
        return timedOut(settings, "signing in");
    if (rc == SSH_AUTH_ERROR)
        return refused("without a password");
    // The two flags are not opposites: a method that is neither Password nor PublicKey sets both,
    // and the key is tried before the password.
    const bool byKey = settings.method != SshAuthMethod::Password;
    const bool byPassword = settings.method != SshAuthMethod::PublicKey;
    if (byKey) {
        ssh_key raw = nullptr;
        // A null pass phrase makes libssh turn to the callback for an encrypted key; that answers
        // -1, so the import fails instead of prompting.
        const char *passphrase = settings.passphrase.empty() ? nullptr : settings.passphrase.c_str();
        if (settings.keyFile.empty() ||
            ssh_pki_import_privkey_file(settings.keyFile.c_str(), passphrase, noPassphrasePrompt, nullptr, &raw) !=
                SSH_OK) {
            if (settings.keyFile.empty())
                return Status::tunnelFailure("The SSH tunnel signs in with a key, but no private key file is given.");
            // Another pass phrase may open it.
            return Status::refusal("The private key \"" + settings.keyFile +
                                       "\" could not be read: the file is missing, is no private key, or its pass "
                                       "phrase is wrong.",
                                   0, true);
        }
        const std::unique_ptr<ssh_key_struct, KeyFree> key(raw);
        rc = finish([&] { return ssh_userauth_publickey(session, nullptr, key.get()); });
        if (rc == SSH_AUTH_SUCCESS)
            return Status::success();
        if (rc == SSH_AUTH_AGAIN)
            return timedOut(settings, "signing in");
        // A server that wants the key and the password answers "partial".
        if (rc != SSH_AUTH_PARTIAL || !byPassword)
            return refused("with the key \"" + settings.keyFile + "\"");
    }
    // Reached with the password as the only method, or after the key was taken as the first of two
    // steps. A key that was refused outright does not get here.
    if (byPassword) {
        rc = finish([&] { return ssh_userauth_password(session, nullptr, settings.password.c_str()); });
        if (rc == SSH_AUTH_SUCCESS)
            return Status::success();
        if (rc == SSH_AUTH_AGAIN)
            return timedOut(settings, "signing in");
        // Any other answer ends the sign-in, a partial one too, as there is no further method to
        // try.
        return refused("by password");
    }
    return refused("with its key");
}

// On success the caller owns the channel and status is left untouched; on failure the result is
// null and status says why.
ssh_channel openForward(ssh_session session, const std::string &host, int port, Clock::time_point deadline,
                        Status &status)
{
    ssh_channel channel = ssh_channel_new(session);
    if (!channel) {
        status = Status::tunnelFailure("The SSH tunnel could not open a channel: " + reasonOf(session) + ".");
        return nullptr;
    }
    int rc;
    // The last two arguments name the origin of the connection as told to the server; nothing is
    // bound to that address here.
    while ((rc = ssh_channel_open_forward(channel, host.c_str(), port, "127.0.0.1", 0)) == SSH_AGAIN) {
        // Leaves rc at SSH_AGAIN, by which the message below tells a timeout from a refusal.
        if (Clock::now() >= deadline)
            break;
        waitOn(session, deadline);
    }
    if (rc == SSH_OK)
        return channel;
    status = Status::tunnelFailure(
        rc == SSH_AGAIN ? "The SSH server did not open the forward to " + host + ":" + std::to_string(port) + " in time."
                        : "The SSH server refused to forward to " + host + ":" + std::to_string(port) + ": " +
                              reasonOf(session) + ".");
    ssh_channel_free(channel);
    return nullptr;
}

} // namespace korlib::drivers::ssh
