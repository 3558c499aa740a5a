// Asking the user for the password of a connection that keeps none.
//
// A MySQL, MariaDB or PostgreSQL connection whose settings hold no password
// and do not save one gets its password from the program's password prompt
// when it is opened: through the routine the caller hands in (a workspace's
// ask-password callback), else the one of the registered callback table. The
// typed password is kept in memory for the connection object until the
// connection is closed, so that the data sources that read it do not ask
// again; with "save" ticked it is stored in the settings, encrypted by the
// program's option cipher and never in the clear.
//
// Any thread: the routine moves the prompt to the main thread and waits. The
// store's lock is never held while the prompt is open.
#pragma once

#include "KorCallbacks.h"
#include "drivers/Driver.h"

#include <optional>
#include <string>

namespace korlib::dbtree {

// The failure message of an open the user cancelled at the prompt.
extern const char *const PasswordNotGivenMessage;

// Asks for server's password when it needs one (see above); success when
// none is needed, one was typed earlier, or the user confirmed the prompt.
// A failure is either the cancel (PasswordNotGivenMessage) or a missing
// routine.
drivers::Status askPasswordIfNeeded(void *server, KorPopAskConnPasswordDialogFn ask = nullptr);

// The password typed for the connection whose settings object this is, as
// long as the connection's host, port and user name are those it was typed
// for; nullopt otherwise.
std::optional<std::string> typedPasswordOf(const void *settingsObject, const std::string &host, int port,
                                           const std::string &user);

// Forgets the password typed for server (or for the connection whose
// settings object this is); the next open asks again. Called when the
// connection is closed and when an open with the typed password failed, so
// that a mistyped password can be typed again.
void forgetTypedPassword(void *server);
void forgetTypedPasswordOf(const void *settingsObject);

// True when status is the failure of a cancelled prompt.
bool isPasswordNotGiven(const drivers::Status &status);

} // namespace korlib::dbtree
