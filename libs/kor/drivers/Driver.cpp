#include "Driver.h"

namespace korlib::drivers {

using namespace libkorInterface;

DriverConnection::~DriverConnection() = default;
Driver::~Driver() = default;

Status DriverConnection::notAvailable(std::string_view operation) const
{
    return Status::failure(std::string(operation) + " is not available for " + systemName(connType()) +
                           " connections.");
}

Status DriverConnection::dropObject(const ObjectRef &, ForeignKeyChecks) { return notAvailable("Deleting objects"); }

Status DriverConnection::renameObject(const ObjectRef &, const std::string &)
{
    return notAvailable("Renaming objects");
}

Status DriverConnection::emptyTable(const ObjectRef &, ForeignKeyChecks) { return notAvailable("Emptying tables"); }

Status DriverConnection::truncateTable(const ObjectRef &, ForeignKeyChecks)
{
    return notAvailable("Truncating tables");
}

Status DriverConnection::copyObject(const ObjectRef &, const std::string &, const std::string &)
{
    return notAvailable("Copying objects");
}

std::string systemName(TCCConnType connType)
{
    switch (connType) {
    case ccMYSQL: return "MySQL";
    case ccPGSQL: return "PostgreSQL";
    case ccORA: return "Oracle";
    case ccSQLITE: return "SQLite";
    case ccMSSQL: return "SQL Server";
    case ccMARIADB: return "MariaDB";
    case ccODBC: return "ODBC";
    case ccMONGODB: return "MongoDB";
    case ccConceptual: return "Conceptual model";
    case ccLogical: return "Logical model";
    case ccREDIS: return "Redis";
    case ccSNOWFLAKE: return "Snowflake";
    case ccDAMENG: return "Dameng";
    case ccUnknown: break;
    }
    return "unknown";
}

} // namespace korlib::drivers
