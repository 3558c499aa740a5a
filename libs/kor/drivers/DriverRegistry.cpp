#include "DriverRegistry.h"

#include "MariaDbDriver.h"
#include "MongoDriver.h"
#include "OdbcDriver.h"
#include "PostgresDriver.h"
#include "RedisDriver.h"
#include "SqliteDriver.h"

namespace korlib::drivers {

using namespace libkorInterface;

Driver *DriverRegistry::driverFor(TCCConnType connType)
{
    static SqliteDriver sqlite;
    static PostgresDriver postgres;
    static MariaDbDriver mysql(ccMYSQL);
    static MariaDbDriver mariadb(ccMARIADB);
    static RedisDriver redis;
    static OdbcDriver odbc;
    static MongoDriver mongo;
    switch (connType) {
    case ccSQLITE: return &sqlite;
    case ccPGSQL: return &postgres;
    case ccMYSQL: return &mysql;
    case ccMARIADB: return &mariadb;
    case ccREDIS: return &redis;
    case ccODBC: return &odbc;
    case ccMONGODB: return &mongo;
    default: return nullptr;
    }
}

std::unique_ptr<DriverConnection> DriverRegistry::open(const ConnectionSettings &settings, Status &status)
{
    if (Driver *driver = driverFor(settings.connType))
        return driver->open(settings, status);
    status = Status::failure(settings.connType == ccUnknown
                                 ? std::string("This connection type is not supported yet.")
                                 : systemName(settings.connType) + " connections are not supported yet.");
    return nullptr;
}

} // namespace korlib::drivers
