/*
 * Decides whether a connected server's host key may be trusted, and keeps what was decided for the
 * life of the process. checkHostKey gathers one Lookup from two files, lets a match win, refuses a
 * differing key, then falls back on the keys accepted in this run and last on the question
 * routine. A key to be remembered is appended to the program's own file before it counts as
 * accepted. The two sets in RunKeys are shared by all threads, and their mutex guards each access.
 */
#include "SshHostKeys.h"
#include "files/KeptFiles.h"
#include "files/AtomicFile.h"

#include "SshSession.h"
#include "SshTunnel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

namespace korlib::drivers::ssh {

namespace {

// A known-hosts file is read this far at most.
constexpr std::size_t MaxFileBytes = 8u << 20;
// Blank lines and comment lines count towards this limit too.
constexpr std::size_t MaxLines = 100000;
// A longer line is skipped and the reading goes on with the next one.
constexpr std::size_t MaxLineBytes = 16384;

// The keys the user accepted once, and the servers whose key was trusted,
// in this run.
struct RunKeys {
    std::mutex lock;
    // The fingerprint is part of the entry, so accepting one key of a host says nothing about
    // another key of the same host and port.
    std::set<std::tuple<std::string, int, std::string>> accepted; // host, port, fingerprint
    // Filled on each successful check, whether a file, an earlier acceptance or the user's answer
    // decided it.
    std::set<std::pair<std::string, int>> confirmed;
};

RunKeys &runKeys()
{
    static RunKeys *const kept = new RunKeys; // outlives sessions closed at unload
    return *kept;
}

struct KeyFacts {
    std::string type;
    std::string fingerprint;
};

// Gives nullopt when the key cannot be hashed or printed. The hash is freed before the printed
// text is tested, so both ways out release it; the text is copied into facts before it is freed in
// turn.
std::optional<KeyFacts> factsOf(ssh_key key)
{
    unsigned char *hash = nullptr;
    size_t length = 0;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != SSH_OK)
        return std::nullopt;
    char *printed = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    ssh_clean_pubkey_hash(&hash);
    if (!printed)
        return std::nullopt;
    KeyFacts facts{ssh_key_type_to_char(ssh_key_type(key)) ? ssh_key_type_to_char(ssh_key_type(key)) : "",
                   printed};
    ssh_string_free_char(printed);
    return facts;
}

// What the files say of the host's key.
struct Lookup {
    bool trusted = false;
    // Holds the first differing key found. It counts only while trusted is false.
    std::optional<std::string> otherFingerprint; // a different key the files hold for the host
    std::string error;
};

// Adds to what lookup already holds, so several files can be read into one result. A differing key
// does not end the loop, because a host may have several entries and a later line may still match.
void lookIn(const std::string &path, const std::string &name, ssh_key key, Lookup &lookup)
{
    if (path.empty())
        return;
    // Only a regular file: a FIFO in its place would hold the connection up.
    const files::FileRead read = files::readRegularFile(path, MaxFileBytes);
    if (read.outcome != files::FileReadOutcome::Read)
        return; // no file (or none that can be read): it names no host
    std::istringstream in(read.bytes);
    std::string line;
    std::size_t lines = 0, bytes = 0;
    while (!lookup.trusted && lines < MaxLines && bytes < MaxFileBytes && std::getline(in, line)) {
        ++lines;
        // The added 1 stands for the line break that getline takes off.
        bytes += line.size() + 1;
        if (line.size() > MaxLineBytes || line.empty() || line[0] == '#')
            continue;
        struct ssh_knownhosts_entry *entry = nullptr;
        const int rc = ssh_known_hosts_parse_line(name.c_str(), line.c_str(), &entry);
        if (rc == SSH_OK && entry && entry->publickey) {
            if (ssh_key_cmp(entry->publickey, key, SSH_KEY_CMP_PUBLIC) == 0)
                lookup.trusted = true;
            else if (!lookup.otherFingerprint)
                if (const std::optional<KeyFacts> old = factsOf(entry->publickey))
                    lookup.otherFingerprint = old->fingerprint;
        }
        // Runs for each parsed line, matched or not, since the entry belongs to this loop.
        ssh_knownhosts_entry_free(entry);
    }
}

// Adds the key to the program's known-hosts file, made (with its folder)
// when missing and kept to the user alone.
Status remember(const std::string &path, const std::string &name, ssh_key key)
{
    // With no file to write to, success lets the caller go on, and the key then holds for this run
    // only.
    if (path.empty())
        return Status::success();
    char *encoded = nullptr;
    if (ssh_pki_export_pubkey_base64(key, &encoded) != SSH_OK || !encoded)
        return Status::tunnelFailure("The SSH server's host key could not be written down.");
    const std::string line = name + " " + ssh_key_type_to_char(ssh_key_type(key)) + " " + encoded + "\n";
    ssh_string_free_char(encoded);
    std::error_code ignored;
    const std::filesystem::path file(path);
    // An error here is not reported by itself: if the folder is missing, the open below fails and
    // gives the message.
    if (file.has_parent_path())
        korlib::files::makeFolders(file.parent_path(), ignored);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    // The whole line goes out in one write, and a short write counts as a failure.
    bool written = fd >= 0 && ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    // close stands first in the condition so that it runs even after a failed write.
    if (fd >= 0)
        written = ::close(fd) == 0 && written;
    return written ? Status::success()
                   : Status::tunnelFailure("The SSH server's host key could not be added to \"" + path + "\".");
}

} // namespace

// A port of zero or less counts as 22. Host "db" gives "db" on port 22 and "[db]:2222" on port
// 2222.
std::string knownHostsName(const std::string &host, int port)
{
    return port == 22 || port <= 0 ? host : "[" + host + "]:" + std::to_string(port);
}

Status checkHostKey(ssh_session session, const SshTunnelSettings &settings)
{
    ssh_key raw = nullptr;
    if (ssh_get_server_publickey(session, &raw) != SSH_OK || !raw)
        return Status::tunnelFailure("The SSH server " + serverName(settings) + " showed no host key.");
    const std::unique_ptr<ssh_key_struct, void (*)(ssh_key)> key(raw, &ssh_key_free);
    const std::optional<KeyFacts> facts = factsOf(key.get());
    if (!facts)
        return Status::tunnelFailure("The host key of the SSH server " + serverName(settings) +
                                     " could not be read.");
    // Normalised as in sshHostKeyConfirmedThisRun, so that port 0 and port 22 find the same entry
    // in the sets.
    const int port = settings.port > 0 ? settings.port : 22;
    const std::string name = knownHostsName(settings.host, port);
    Lookup lookup;
    // Both files fill the same lookup: a match in either one outranks a differing key in the
    // other.
    lookIn(settings.ownKnownHosts, name, key.get(), lookup);
    lookIn(settings.userKnownHosts, name, key.get(), lookup);
    RunKeys &run = runKeys();
    // Takes the lock itself, so it must not be called while the lock is held: std::mutex cannot be
    // locked twice by one thread.
    const auto confirm = [&] {
        std::lock_guard locker(run.lock);
        run.confirmed.insert({settings.host, port});
        return Status::success();
    };
    if (lookup.trusted)
        return confirm();
    // Stands before the run's accepted keys and the question, so neither can override a differing
    // key from a file.
    if (lookup.otherFingerprint)
        return Status::tunnelFailure("The host key of the SSH server " + serverName(settings) +
                                     " has changed: the known hosts hold " + *lookup.otherFingerprint +
                                     ", the server shows " + facts->fingerprint +
                                     ". Nothing was sent. If the server's key was changed on purpose, remove its "
                                     "old entry from the known hosts.");
    {
        // The lock is let go before the question is asked, so a user who takes time to answer does
        // not hold up other threads.
        std::lock_guard locker(run.lock);
        if (run.accepted.count({settings.host, port, facts->fingerprint})) {
            run.confirmed.insert({settings.host, port});
            return Status::success();
        }
    }
    const HostKeyAnswer answer = settings.askHostKey
                                     ? settings.askHostKey(HostKeyQuestion{settings.host, port, facts->type,
                                                                           facts->fingerprint})
                                     : HostKeyAnswer::Refuse;
    if (answer == HostKeyAnswer::Refuse)
        return Status::tunnelFailure("The host key of the SSH server " + serverName(settings) + " (" +
                                     facts->fingerprint + ") is not known, and it was not accepted.");
    // A key that cannot be written down ends the check with that failure, before it is entered as
    // accepted.
    if (answer == HostKeyAnswer::AcceptAndRemember)
        if (Status kept = remember(settings.ownKnownHosts, name, key.get()); !kept)
            return kept;
    {
        std::lock_guard locker(run.lock);
        run.accepted.insert({settings.host, port, facts->fingerprint});
    }
    return confirm();
}

} // namespace korlib::drivers::ssh

namespace korlib::drivers {

// The host is compared as spelled in the settings that were checked, so another spelling of the
// same server is not found.
bool sshHostKeyConfirmedThisRun(const std::string &host, int port)
{
    ssh::RunKeys &run = ssh::runKeys();
    std::lock_guard locker(run.lock);
    return run.confirmed.count({host, port > 0 ? port : 22}) > 0;
}

// Clears both sets under one lock, so no thread sees one emptied and the other not. The files stay
// as they are, and a remembered key is still trusted.
void forgetSshHostKeysOfThisRun()
{
    ssh::RunKeys &run = ssh::runKeys();
    std::lock_guard locker(run.lock);
    run.accepted.clear();
    run.confirmed.clear();
}

} // namespace korlib::drivers
