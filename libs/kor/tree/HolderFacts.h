// Facts of the holders of a connection's tree (connections, databases and
// schemas) that the program keeps settings under or opens files by: the
// database file, the settings key, and the database a connection starts in.
#pragma once

#include "drivers/Driver.h"

#include <string>

namespace korlib::dbtree {

// The database file of a SQLite connection or of one of its schemas (an
// attached database's own file); empty for every other object and for an
// in-memory database.
std::string holderFilePath(void *holder);

// The settings key of a connection, database or schema, below the current
// user's root: the program's key, "Servers", then the connection's name and
// the names of the database and schema. A backslash in a name would start a
// key of its own, so each name is one segment, escaped where it holds one.
// Empty for anything else.
std::string holderRegistryKey(void *holder);

// One name as one key segment: "%" and "\" written as %25 and %5C when the
// name holds a backslash; any other name as it is.
std::string keySegment(const std::string &name);

// The tree object of the database a connection starts in: SQLite's main
// database, a PostgreSQL connection's initial database, a MySQL or MariaDB
// connection's default database (none when it has none). The connection's
// databases are listed first when they are not yet; found stays nil when
// there is none, and the failure to list them is the answer.
drivers::Status initialDatabase(const void *context, void *server, void *&found);

} // namespace korlib::dbtree
