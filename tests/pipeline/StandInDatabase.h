// Windows over the real core library and the in-process MongoDB stand-in:
// the chart libraries and the editor loaded once, and for each test a core
// with a MongoDB connection to the stand-in (loaded with the shop fixture)
// in its local project and that connection's "shop" database.
#pragma once

#include "DesignerSampleFixture.h"
#include "KorFacadeTest.h"
#include "MongoStandIn.h"
#include "libolm.h"

#include <gtest/gtest.h>

namespace standin {

// A MongoDB connection to the stand-in at the port, added to the core's
// local project, and that connection's "shop" database as the object
// fetcher lists it (nil when it cannot be reached).
inline void *addShopDatabase(TCCZelmora &facade, TCCZelmoraFetchObjects &fetcher, int port)
{
    constexpr qint32 ContextLocalProject = 3;
    constexpr qint32 ProjectConnections = 10;
    constexpr qint32 ServerSettings = 10;
    constexpr qint32 ServerSchemas = 42;
    constexpr qint32 MongoHostname = 29;
    constexpr qint32 MongoPort = 31;

    ztest::KorTreeAccess tree{facade};
    void *project = tree.readObject(facade.getZelmoraContext(), ContextLocalProject);
    void *server = kor::newServer(facade.FCCHandle, project, libkorInterface::ccMONGODB);
    if (!server)
        return nullptr;
    void *accessor = facade.beginReadWriteAccess(project);
    kor::objectInsertObject(accessor, ProjectConnections, server, -1);
    facade.endAccess(accessor);
    tree.writeString(server, 0, "stand-in");
    void *settings = tree.readObject(server, ServerSettings);
    tree.writeString(settings, MongoHostname, "127.0.0.1");
    accessor = facade.beginReadWriteAccess(settings);
    kor::objectWriteUInt(accessor, MongoPort, std::uint32_t(port), -1);
    facade.endAccess(accessor);
    if (!fetcher.fetchServerChildren(server))
        return nullptr;
    void *found = nullptr;
    designertest::waitUntil([&] {
        for (void *schema : tree.list(server, ServerSchemas))
            if (tree.readString(schema, 0) == "shop")
                found = schema;
        return found != nullptr;
    });
    return found;
}

class ShopDatabaseTest : public designertest::SampleWorkspaceTest {
protected:
    // Where the core library's errors go, when a fixture sets it before
    // SetUp; nowhere otherwise.
    KorPopErrorFn popError = nullptr;

    static void SetUpTestSuite()
    {
        designertest::loadChartLibraries();
        LoadLibolm();
    }
    static void TearDownTestSuite() { designertest::unloadChartLibraries(); }

    void SetUp() override
    {
        startCore({.settingsFolder = true, .objectFetcher = true, .popError = popError});
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(mongo.loadFixtureFile(ZELMORA_MONGO_FIXTURES "/mongo-shop.json"));
        database = addShopDatabase(facade, fetcher, mongo.port());
        ASSERT_NE(database, nullptr);
    }

    // The collection of the "shop" database named name, its list fetched
    // anew; nil (after a failure) when it is not there.
    void *shopCollection(const char *name)
    {
        constexpr qint32 SchemaCollections = 14;
        EXPECT_TRUE(fetcher.fetchTablesComplete(database, libkorInterface::FetchScopeAtContainer));
        ztest::KorTreeAccess tree{facade};
        void *found = nullptr;
        EXPECT_TRUE(designertest::waitUntil([&] {
            for (void *collection : tree.list(database, SchemaCollections))
                if (tree.readString(collection, 0) == name)
                    found = collection;
            return found != nullptr;
        })) << "no collection " << name;
        return found;
    }

    zelmora_test::MongoStandIn mongo;
    void *database = nullptr;
};

} // namespace standin
