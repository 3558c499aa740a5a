// The live sessions of the connection objects: one driver connection per
// connection object, opened on first use (or by openConnection) with the
// settings the object holds, and closed by closeConnection or when the
// object has gone.
//
// A session is used by one thread at a time: work on it runs inside
// withConnection, which holds the session's lock for the whole work.
#pragma once

#include "KorCallbacks.h"
#include "drivers/Driver.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace korlib::dbtree {

// Opens the connection of server unless it is open; the failure's message
// is fit to show. Connection objects of a system without a driver answer
// "<System> connections are not supported yet.". A connection that keeps no
// password asks for it first through ask, else through the registered
// callback table (PasswordRequests.h).
drivers::Status openServer(void *server, KorPopAskConnPasswordDialogFn ask = nullptr);
// Closes it; false when server is no connection object.
bool closeServer(void *server);
bool isServerOpen(void *server);

// Runs work with the open connection of server (opening it first), under the
// session's lock.
drivers::Status withConnection(void *server, const std::function<drivers::Status(drivers::DriverConnection &)> &work);
// The names of the schemas (or databases) the connection lists.
drivers::Status schemaNamesOf(void *server, std::vector<std::string> &names);

// As withConnection, with a connection to the database object is in: for
// an object under a database (catalog) other than the one the connection
// object connects to, a session of that database's own, opened with the
// connection's settings when first used and closed with the connection.
drivers::Status withDatabaseConnection(void *object,
                                       const std::function<drivers::Status(drivers::DriverConnection &)> &work);

// Use brackets: counted per connection; a begin that opened nothing is
// still paired with its end.
void beginUse(void *server);
void endUse(void *server);

// The settings a connection object holds (SQLite's database file and
// attachments included); empty settings for anything else.
drivers::ConnectionSettings connectionSettingsOf(void *server);
// The name of the database a server connection's own session opens: the
// initial database of its settings, else the server's default (the user's
// name). Empty for SQLite and for anything that is no connection.
std::string initialDatabaseOf(void *server);

// The databases a connection's custom database list chooses, by their
// exact names; nothing when the list is off or empty, so that every
// database shows.
std::optional<std::set<std::string>> chosenDatabasesOf(void *server);

// The connection object at or above object, or nil.
void *serverOf(const void *object);

// What a settings object of a server system (not SQLite) holds for its
// driver: host, port, account, initial database, connection time limit and
// SSL options, the password in the clear (never to be logged). Empty
// settings of connType for anything else. Takes the store's lock itself.
drivers::ConnectionSettings serverSettingsOf(void *settingsObject, libkorInterface::TCCConnType connType);

// What a SQLite connection's settings object holds for the driver: the
// file, whether it is encrypted with its password, and the attached files
// with theirs (passwords in the clear, never to be logged). Takes the
// store's lock itself.
drivers::ConnectionSettings sqliteSettingsOf(void *settingsObject);

} // namespace korlib::dbtree

namespace korlib::dbtree {

// A connection of its own, not shared with the tree, to the database that
// object is in, opened with the settings of its connection object: for
// work that keeps a transaction open across calls. oneThread when only the
// calling thread uses it (ConnectionSettings::oneThread). nullptr, and why
// in status, when it cannot be opened.
std::unique_ptr<drivers::DriverConnection> openOwnConnection(void *object, drivers::Status &status,
                                                             bool oneThread = false);

// The main Sentinel of a Redis settings object: its host and port (those of
// the connection when the Sentinel's own are not set) and its own account,
// the password in the clear (never to be logged).
drivers::ConnectionSettings sentinelSettingsOf(void *settingsObject);

} // namespace korlib::dbtree
