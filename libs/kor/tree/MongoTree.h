// The catalogue of a MongoDB connection in the object tree: its databases
// (Schema_MONGODB) and their collections (Table_MONGODB, or
// TableTimeSeries_MONGODB for a time series), by name, with their storage
// statistics and creation options, and its views (View_MONGODB) in the
// database's own view list with what they read, their pipeline's stages and
// their collation, under the property numbers the program's wrappers read.
#pragma once

#include "drivers/Driver.h"
#include "store/ObjectKinds.h"

#include <cstdint>

#include <map>

namespace korlib::dbtree {

namespace MongoProp {
enum : std::int32_t {
    ServerDatabases = 40, // the connection's databases, also in its general children list
    SchemaIsVirtual = 12,
    SchemaIsSystem = 13,
    SchemaTables = 14,
    SchemaViews = 16,
    TableIsSystem = 4,
    ViewOn = 4,
    ViewStages = 5,   // the stages of the view's pipeline
    ViewPipeline = 7, // a pipeline object of the view; none is made
    ViewLocale = 8,
    ViewCaseLevel = 9,
    ViewCaseFirst = 10,
    ViewStrength = 11,
    ViewNumericOrdering = 12,
    ViewAlternate = 13,
    ViewMaxVariable = 14,
    ViewBackwards = 15,
    ViewNormalization = 16,
    // The placeholder ranges of the collection's sample document.
    TableSamplePlaceholders = 51,
};
}

std::map<std::uint32_t, ObjectKind> mongoKinds();

// Lists the connection's databases.
drivers::Status syncMongoServer(const void *context, void *server, std::int32_t childrenList);
// Lists the collections of a database with their statistics and options.
drivers::Status syncMongoSchema(const void *context, void *schema);

} // namespace korlib::dbtree
