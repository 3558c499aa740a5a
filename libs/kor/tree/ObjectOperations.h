// The operations on whole objects: each runs on the database through the
// connection's driver, in a session of the database the object is in (or,
// for connection objects, on the tree alone), then
// brings the tree in line and posts the list notification of the container
// whose list changed. Every one answers a Status whose message is fit to
// show; a kind of object or a system that has no such operation says so.
#pragma once

#include "drivers/Driver.h"

#include <optional>
#include <string>
#include <vector>

namespace korlib::dbtree {

drivers::Status deleteObject(const void *context, void *object, drivers::ForeignKeyChecks checks);
drivers::Status renameObject(const void *context, void *object, const std::string &newName);
drivers::Status emptyObject(const void *context, void *object, drivers::ForeignKeyChecks checks);
drivers::Status truncateObject(const void *context, void *object, drivers::ForeignKeyChecks checks);
// Tables and views into a schema of the same connection (and, where the
// server has databases above schemas, of the same database).
drivers::Status copyObjects(const void *context, const std::vector<void *> &objects,
                            const std::vector<std::string> &filePaths, void *targetPlace, bool isMove);
// A connection into a project.
drivers::Status copyServer(const void *context, void *server, void *targetPlace, bool isMove);

// A new schema named name on holder's server: for PostgreSQL in the
// database holder is (or the connection's own database for a connection),
// for MySQL and MariaDB a database of the connection. The name is quoted by
// the system's rule. Other systems have no such operation.
drivers::Status createSchema(const void *context, void *holder, const std::string &name);

// TCMForeignKeyChecksType ordinal to the driver's choice.
drivers::ForeignKeyChecks foreignKeyChecksOf(std::uint32_t fkeyChecksType);

// The driver's reference of a catalogue object of the tree (its kind,
// schema and name); nullopt for anything else.
std::optional<drivers::ObjectRef> objectRefOf(void *object);

} // namespace korlib::dbtree
