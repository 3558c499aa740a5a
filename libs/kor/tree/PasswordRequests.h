// Asking the user for the secrets a connection needs and keeps none of.
//
// The database login of a connection that signs in with a password (every
// server system but ODBC, by the way it signs in), the key of an encrypted
// SQLite file and the password of a Redis Sentinel that asks for one: when
// the settings hold none (a "save" flag without the secret holds none),
// they come from the program's password prompt when the connection is
// opened or tested, all in one prompt: through the routine
// the caller hands in (a workspace's ask-password callback), else the one
// of the registered callback table. A typed secret is kept in memory for
// its account until the program ends, so that the data sources that read
// it, and the same connection in a reopened workspace, do not ask again;
// with "save" ticked it is stored in the settings, encrypted by the
// program's option cipher and never in the clear. A secret typed into the
// connection itself without "save" serves its account the same way once a
// server took it. A secret the server refuses, typed or kept, is asked
// again with the refusal's text.
//
// Nothing is asked for a connection that cannot be made anyway: one through
// an HTTP tunnel is refused first, and a server (or SSH server) that takes
// no connection says so before any secret is asked.
//
// A connection through an SSH tunnel also asks for the tunnel's password
// and its key's pass phrase (when the key has one) that the tunnel keeps
// none of, and, before those, whether to trust the SSH server's host
// key when no known-hosts file holds it: the same prompt shows the server
// and the key's SHA-256 fingerprint; OK accepts the key for this run, OK
// with "save" ticked also remembers it in the program's known-hosts file,
// Cancel refuses it and the connection is not opened.
//
// The pass phrase of the client key of an SSL connection (PostgreSQL,
// MySQL, MariaDB, MongoDB) is asked in the same prompt when the key file is
// really locked and the SSL settings keep none; a key without one is never
// asked for.
//
// Any thread: the routine moves the prompt to the main thread and waits. The
// store's lock is never held while the prompt is open.
#pragma once

#include "KorCallbacks.h"
#include "KorInterface.h"
#include "drivers/Driver.h"
#include "drivers/SshSettings.h"

#include <optional>
#include <string>

namespace korlib::dbtree {

// The failure message of an open the user cancelled at the prompt.
extern const char *const PasswordNotGivenMessage;

// The question about an unknown SSH host key, put through ask (else the
// registered callback table's prompt); without either, keys are refused.
drivers::HostKeyQuestionRoutine hostKeyQuestion(KorPopAskConnPasswordDialogFn ask);

// Asks for server's password when it needs one (see above); success when
// none is needed, one was typed earlier, or the user confirmed the prompt.
// A failure is either the cancel (PasswordNotGivenMessage) or a missing
// routine.
drivers::Status askPasswordIfNeeded(void *server, KorPopAskConnPasswordDialogFn ask = nullptr);

// The name of the connection that holds the settings object; empty when no
// connection holds it.
std::string connectionNameOfSettings(const void *settingsObject);

// The secrets a connection may be asked for.
enum class SecretKind { Login, SQLiteKey, SentinelPassword, SSHPassword, SSHPassphrase, SSLKeyPassphrase };

// The same for the settings object of a connection of connType, named name
// in the prompt (a connection editor's working copy, when it is tested).
drivers::Status askSecretsIfNeeded(void *settingsObject, libkorInterface::TCCConnType connType,
                                   const std::string &name, KorPopAskConnPasswordDialogFn ask,
                                   libkorInterface::TCMAskPasswordDialogType dialogType);

// The secret of this kind typed for the settings object, as long as the
// account (host or file, port and user name) is the one it was typed for;
// nullopt otherwise.
std::optional<std::string> typedSecretOf(const void *settingsObject, SecretKind kind, const std::string &host,
                                         int port, const std::string &user);

// The password typed for the connection whose settings object this is, as
// long as the connection's host, port and user name are those it was typed
// for; nullopt otherwise.
std::optional<std::string> typedPasswordOf(const void *settingsObject, const std::string &host, int port,
                                           const std::string &user);

// The secret to sign in with: kept, the one the settings keep; typed, the
// one typed for the account when none is kept or when it was typed in place
// of a kept one that the server refused.
std::string secretToUse(const void *settingsObject, SecretKind kind, const std::string &host, int port,
                        const std::string &user, std::string kept);

// Called after every open of the connection whose settings object this is,
// with the settings it was opened with: a success keeps what was typed in
// place of a refused kept secret (when "save" stayed ticked) and ends the
// refusal; a refusal of the credentials (Status::refused) drops the typed
// secrets of the leg that refused and marks its kept ones refused, so that
// the next ask shows the prompt again with the refusal's text. Other
// failures change nothing: a typed secret serves until the program ends.
void noteOpenOutcome(const void *settingsObject, const drivers::ConnectionSettings &settings,
                     const drivers::Status &status);

// Whether a prompt can be shown: ask, or the registered callback table's.
// Without one, a refusal is the open's answer.
bool canAskForSecrets(KorPopAskConnPasswordDialogFn ask);

// The most times one open asks again after the server refused what it was
// given; then the refusal is the open's answer.
inline constexpr int MaxAsksAfterRefusal = 3;

// Forgets the secrets typed through this settings object (or server's); the
// next open asks again. A connection editor's test forgets what was typed
// for it alone.
void forgetTypedPassword(void *server);
void forgetTypedPasswordOf(const void *settingsObject);
// The same, and whatever was typed for the accounts of settings, the
// connection's settings as they stand (typed through another object of the
// same connection, such as the one of a workspace opened earlier).
void forgetTypedSecretsOf(void *server, const drivers::ConnectionSettings &settings);

// Whether server is a connection whose own sign-in takes a password (its
// system and the way it signs in; see above).
bool signsInWithPassword(void *server);
// Asks through ask (else the registered callback table's prompt) for a new
// password of server's own sign-in, typed twice, with "save" ticked when the
// connection keeps its password now, and makes it the one the connection
// signs in with: kept in the settings as the program cipher's text when
// "save" stays ticked (and a cipher is there), else typed for this session
// and the settings keep none. Whatever was typed or refused for the
// connection before is forgotten. Failure: the connection signs in without
// a password, there is no prompt, or the user cancelled it
// (PasswordNotGivenMessage). The caller writes the settings where they
// live (the user's connections file).
drivers::Status changeLoginPassword(void *server, KorPopAskConnPasswordDialogFn ask);

// True when status is the failure of a cancelled prompt.
bool isPasswordNotGiven(const drivers::Status &status);

// Called, without the store's lock, after the user confirmed a prompt with
// "save" ticked and the secrets went into the settings object: whoever
// keeps such secrets elsewhere as well (a saved workspace keeps those of
// its own connections with the user) writes them there at once, since the
// user asked to keep them now, not with the next save.
using SavedSecretsHook = void (*)(void *settingsObject);
void setSavedSecretsHook(SavedSecretsHook hook);

} // namespace korlib::dbtree
