// A charts workspace test with the in-process MongoDB stand-in and a
// connection of the local project to it.
#pragma once

#include "ChartsWorkspaceTestSupport.h"
#include "MongoStandIn.h"

namespace chartstest {

class MongoCollectionTest : public ChartsWorkspaceTest {
protected:
    static constexpr qint32 MongoHostname = 29;
    static constexpr qint32 MongoPort = 31;
    static constexpr qint32 SchemaCollections = 14;

    // Collection name of the stand-in's database "shop", as the catalogue
    // of a new connection lists it (load a fixture first); nil when missing.
    void *standInCollection(const char *name)
    {
        void *server = newConnection(libkorInterface::ccMONGODB, "stand-in");
        void *settings = readObject(server, ServerSettings);
        writeString(settings, MongoHostname, "127.0.0.1");
        void *accessor = facade.beginReadWriteAccess(settings);
        kor::objectWriteUInt(accessor, MongoPort, std::uint32_t(mongo.port()), -1);
        facade.endAccess(accessor);
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchServerChildren(server));
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", server));
        void *shop = named(list(server, ServerSchemas), "shop");
        EXPECT_NE(shop, nullptr);
        return shop ? named(fetchedTables(shop, SchemaCollections), name) : nullptr;
    }

    zelmora_test::MongoStandIn mongo;
};

} // namespace chartstest
