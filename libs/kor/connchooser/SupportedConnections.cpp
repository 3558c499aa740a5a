#include "SupportedConnections.h"

#include "KorInterface.h"
#include "drivers/DriverRegistry.h"
#include "sqldialect/SqlDialect.h"

using namespace libkorInterface;

namespace korlib::connchooser {

namespace {

// The highest service provider of each connection type.
std::int32_t lastProvider(std::uint32_t connType)
{
    switch (connType) {
    case ccMYSQL: return 14;
    case ccPGSQL: return 17;
    case ccORA: return 4;
    case ccMSSQL: return 6;
    case ccMARIADB: return 3;
    case ccMONGODB: return 6;
    case ccREDIS: return 8;
    case ccSQLITE:
    case ccODBC:
    case ccSNOWFLAKE:
    case ccDAMENG: return 0;
    default: return -1; // not a connection of a database system
    }
}

} // namespace

bool isConnectionSupported(std::uint32_t connType, std::int32_t serviceProvider, std::uint32_t useCase)
{
    if (useCase >= TCMAppFeatureConnUseCaseCount || serviceProvider < 0 || serviceProvider > lastProvider(connType))
        return false;
    switch (useCase) {
    case AppFeatureConnUseCaseNewZelmoraConnectionInCloud: return connType != ccODBC;
    case AppFeatureConnUseCaseNewBIConnection:
    case AppFeatureConnUseCaseUseBIConnection:
        // A data source's rows come from SQL that the charts run on the
        // connection: the system needs a driver here and a dialect. The
        // documents of MongoDB collections are read into SQLite first.
        // Oracle is offered as the connection manager offers it; with no
        // client library for it here, connecting fails with a message there
        // as here.
        if (connType == ccORA)
            return true;
        // Dameng is no data source system of the charts.
        if (connType == ccDAMENG)
            return false;
        return drivers::DriverRegistry::driverFor(TCCConnType(connType)) != nullptr &&
               (sql::dialectFor(connType) != nullptr || connType == ccMONGODB);
    default: return true;
    }
}

} // namespace korlib::connchooser
