// What the database's own catalogue says about one object of a connection's
// tree: the statements that create it (its DDL), the objects it uses and the
// objects that use it, and the privileges granted on it.
//
// Every answer is read from the server (or the SQLite file) at the call, in
// a session of the database the object is in. Names reach the server as bound
// values; where a statement must name an object, the name is quoted by the
// system's rule.
#pragma once

#include "drivers/Driver.h"

#include <string>
#include <vector>

namespace korlib::dbtree {

// Whether object is an object of a connection's catalogue, which has a
// definition to ask for (anything else has none and nothing to report).
bool hasDefinition(void *object);

// The statements that create object (a table with its indexes and triggers,
// a view with its triggers, an index, a trigger, a schema), each ended by
// ";" and a line break, so that running the text into an empty database
// makes the same catalogue entries. A missing object fails with the
// database's own message.
drivers::Status objectDdl(void *object, std::string &ddl);

// The tree objects that object uses (usedBy false: the tables and views a
// view or trigger reads, the table an index or trigger belongs to, the tables
// a table's foreign keys refer to) or that use it (usedBy true: the views
// reading it, the tables whose foreign keys refer to it, its triggers), in
// name order. Only objects of the object's own schema are listed.
drivers::Status objectDependencies(void *object, bool usedBy, std::vector<void *> &found);

// The grants on object, one text each ("<grantee>: <privilege>"), in the
// order the catalogue lists them. SQLite knows no privileges: an empty list.
drivers::Status objectPrivileges(void *object, std::vector<std::string> &grants);

} // namespace korlib::dbtree
