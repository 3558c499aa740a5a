// Brings a connection's part of the object tree in line with the database's
// own catalogue. Objects are matched by name and kind: an object still listed
// keeps its handle (and so the program keeps its wrapper), a new one is made,
// and one no longer listed leaves its lists but stays alive, with its
// handle, until the context goes.
//
// Each system has its own object types and property numbers (those the
// program's model classes of that system bind): SQLite lists schemas (the
// main and attached databases), PostgreSQL databases (catalogs) and their
// schemas, MySQL and MariaDB their databases as schemas.
#pragma once

#include "KorInterface.h"
#include "drivers/Driver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korlib::dbtree {

// The kinds of objects a connection's tree holds.
enum class TreeKind {
    Catalog,
    Schema,
    Table,
    View,
    MaterializedView,
    Field,
    PrimaryKey,
    Index,
    IndexField,
    ForeignKey,
    Check,
    Trigger,
};

// The SQL systems whose catalogues the tree lists: their tables, views and
// what these hold.
inline constexpr libkorInterface::TCCConnType ListedSqlSystems[] = {
    libkorInterface::ccSQLITE, libkorInterface::ccPGSQL,  libkorInterface::ccMYSQL,     libkorInterface::ccMARIADB,
    libkorInterface::ccODBC,   libkorInterface::ccMSSQL,  libkorInterface::ccSNOWFLAKE, libkorInterface::ccDAMENG,
};

// The object type of kind in the tree of a connection of connType; 0 when
// that system's tree has no such kind (or libkor lists none of the system).
std::uint32_t treeTypeOf(libkorInterface::TCCConnType connType, TreeKind kind);
// Whether type is one of the kinds that hold fields (tables, views and
// materialized views) of a system libkor lists.
bool holdsFields(std::uint32_t type);

// The type a field object of the tree has as its table declares it
// ("varchar(40)"); empty for any other object.
std::string declaredFieldType(const void *field);
// The comment the database keeps on a field object of the tree; empty for
// none and for any other object.
std::string fieldComment(const void *field);

// The databases or schemas the tree lists under a connection, or the
// schemas under a database, in list order.
std::vector<void *> listedChildren(void *holder);

// The fields the tree lists under a table, view or materialized view, in
// column order; none for any other object.
std::vector<void *> listedFields(void *relation);

// Describes the kinds of the server systems' tree objects (again, when a
// test described one of their types otherwise meanwhile). Any thread.
void ensureCatalogueKinds();

// The children of a connection, opening the connection when it is not
// open: SQLite's main and attached databases, a PostgreSQL server's
// databases, a MySQL or MariaDB server's databases (as schemas).
drivers::Status syncServer(const void *context, void *server);
// The schemas of a PostgreSQL database, through a session of that database.
drivers::Status syncCatalog(const void *context, void *catalog);
// Everything in one schema: tables, views (and materialized views) with
// their fields, primary key, indexes (and their fields), foreign keys,
// checks and triggers.
drivers::Status syncSchema(const void *context, void *schema);

} // namespace korlib::dbtree
