// The secrets that the user asked to keep for a workspace's own
// connections: the database password, the key of an encrypted database
// file, the SSH tunnel's password and its key's pass phrase. A workspace
// file never holds a secret: it may travel to other people. What the user
// keeps stays with the user instead, in "WorkspacePasswords.json" beside
// the saved connections (the user's settings folder, readable by the user
// only), each secret as the program cipher's text under the user's own key.
//
// An entry belongs to one secret of one connection of one data source of
// one workspace file, and to the account it was typed for (the database's
// system, host, port and user; the database file; the SSH server's host,
// port and user; the SSH key's file): a secret whose account changed since
// is asked for again. A secret that the user did not ask to keep is never
// written: it lives in its connection's settings for the session only.
//
// The calls run on the worker that reads or writes the workspace file, or
// that asked for the password, and take the store's lock themselves. Nothing fails out loud: a file that
// cannot be read counts as nothing kept, and one that cannot be written
// leaves the passwords to be asked for at the next open.
#pragma once

#include <string>

namespace korlib::workspace {

class WorkspaceService;

// After the workspace was written to path: the entries of that file become
// the passwords its connections keep now; those of connections that keep
// none (any more) go.
void keepPasswords(WorkspaceService &ws, const std::string &path);

// After the workspace was read from path: a connection with a kept secret
// for its account gets it back and keeps it; without one (another user,
// another account) it keeps none, so that it is asked for.
void restorePasswords(WorkspaceService &ws, const std::string &path);

// After the user ticked "save" at the password prompt of the connection
// whose settings object this is: when that is a connection of a workspace
// that has a file, its secrets are kept at once, not with the next save.
void keepPromptedPasswords(void *settingsObject);

// The file's path for the current environment.
std::string keptPasswordsFilePath();

} // namespace korlib::workspace
