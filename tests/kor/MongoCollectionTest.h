// A charts workspace test with the in-process MongoDB stand-in and a
// connection of the local project to it.
#pragma once

#include "ChartsWorkspaceTestSupport.h"
#include "MongoStandIn.h"

namespace chartstest {

class MongoCollectionTest : public ChartsWorkspaceTest {
protected:
    static constexpr qint32 SchemaCollections = 14;

    // Collection name of the stand-in's database "shop", as the catalogue
    // of a new connection lists it (load a fixture first); nil when missing.
    void *standInCollection(const char *name)
    {
        void *server = mongoConnection(mongo.port());
        void *shop = server ? named(list(server, ServerSchemas), "shop") : nullptr;
        EXPECT_NE(shop, nullptr);
        return shop ? named(fetchedTables(shop, SchemaCollections), name) : nullptr;
    }

    zelmora_test::MongoStandIn mongo;
};

} // namespace chartstest
