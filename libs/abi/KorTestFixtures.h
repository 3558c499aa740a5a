// FOR TESTS ONLY: libkor's builder of object trees with no database behind
// them.
//
// The builder is not part of the entry table, so the program never binds it.
// libkor exports it as one extra C function, KOR_TEST_FIXTURES_SYMBOL, that
// hands over a table of routines; a test program finds it with
// dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL) after loading libkor. The
// program itself must never look the symbol up.
//
// A fixture describes object kinds (the typed properties and information
// rows that every object of a TCMObjectType gets), builds trees of objects
// and sets what a real library would learn from a database: the connection
// facts of a connection. The objects are ordinary objects of the store: the
// entries read, write, list and scope them like any other.
#pragma once

#include <cstdint>

extern "C" {

// The type of a property, for KorFixtureProperty::kind.
enum KorFixturePropertyKind : std::uint32_t {
    KorPropertyBool = 0,
    KorPropertyUInt8,
    KorPropertyInt32,
    KorPropertyUInt32,
    KorPropertyInt64,
    KorPropertyUInt64,
    KorPropertyDouble,
    KorPropertyText,
    KorPropertyHandle,
    KorPropertyVariantRef,
    KorPropertyInterface,
    KorPropertyInt32List,
    KorPropertyDoubleList,
    KorPropertyTextList,
    KorPropertyObjectList,
};

struct KorFixtureProperty {
    std::int32_t number;
    std::uint32_t kind; // a KorFixturePropertyKind
};

// One information row as obtainObjectInfo lists it.
struct KorFixtureInfoRow {
    const char *caption; // UTF-8
    std::int32_t infoKey;
    std::int32_t subObjectIdentifier; // -1 for none
    std::int32_t valueType;
};

// One column of a result set made by createResultSet.
struct KorFixtureColumn {
    const char *name;        // UTF-8; the column's name and display name
    std::uint32_t fieldType; // a TCMDatasetFieldType ordinal
    std::int32_t length;
    std::uint8_t editable;
};

struct KorTestFixtures {
    // The properties (each at its empty value) and information rows of every
    // object of objectType made from now on; replaces an earlier kind of the
    // type. Objects made before keep their properties.
    void (*defineKind)(std::uint32_t objectType, const KorFixtureProperty *properties, std::int32_t propertyCount,
                       const KorFixtureInfoRow *infoRows, std::int32_t infoRowCount);
    // A new object of objectType. With a nil parent it is the root of a tree
    // that the fixture holds until destroyRoot; otherwise it is appended to
    // the object list listProperty of parent, which becomes its parent (nil
    // when parent has no such list).
    void *(*createObject)(std::uint32_t objectType, void *parent, std::int32_t listProperty);
    // Lets go of a root made by createObject; it goes with everything it
    // holds, unless a list still holds it.
    void (*destroyRoot)(void *root);
    // Gives a live object another type, as if its handle now named another
    // kind of object. Its properties stay.
    void (*setObjectType)(void *object, std::uint32_t objectType);
    // The connection facts of a connection object, which every object below
    // it reports.
    void (*setConnection)(void *object, std::uint32_t connType, std::int32_t serviceProvider,
                          std::int32_t serverVersion);

    // Result sets (dataset handles of the dataset-cell entries), held until
    // freeResultSet. A result set made from a table in memory: cells holds
    // rowCount * columnCount texts row after row, each in codePage, nil for
    // NULL; cells of binary columns are taken as bytes up to their zero.
    // Its edits are cached like any other, but it has no database to post to.
    void *(*createResultSet)(std::uint32_t connType, std::uint32_t codePage, const KorFixtureColumn *columns,
                             std::int32_t columnCount, const char *const *cells, std::int32_t rowCount);
    // The rows of sql run on a connection of its own to the SQLite database
    // file at path (UTF-8), or of a whole table with its row id added, as
    // the table viewer opens it. On failure nil, and *error (when error is
    // not nil) the message, to be freed with stringFree.
    void *(*openSqliteQuery)(const char *path, const char *sql, char **error);
    void *(*openSqliteTable)(const char *path, const char *table, char **error);
    // Posts the cached updates row by row; answers how many rows failed and
    // sets *report (when not nil) to one line "<row index>: <message>" per
    // failed row, to be freed with stringFree. Failed rows stay pending.
    std::int32_t (*postResultSet)(void *dataset, char **report);
    void (*freeResultSet)(void *dataset);

    // The next workspace file that libkor writes fails after this many bytes
    // of its temporary file, as a disk that fails part way would.
    void (*failNextWorkspaceWriteAfter)(std::int64_t bytes);

    // sql as a query node's text stands inside the statements built around
    // it for connType's system (its closing semicolons gone): *out, to be
    // freed with stringFree.
    void (*queryNodeText)(const char *sql, std::uint32_t connType, char **out);

    // Reads size bytes as a workspace file's text (nothing is opened or
    // kept): 1 when it is a workspace, else 0 with *error (when error is not
    // nil) the reason, to be freed with stringFree.
    std::uint8_t (*parseWorkspaceText)(const char *bytes, std::int64_t size, char **error);

    // The documents of a MongoDB collection (database.collection on the
    // server at host:port, no credentials) as the table viewer pages them,
    // editable and posted back document by document; failures as
    // openSqliteTable.
    void *(*openMongoCollection)(const char *host, std::int32_t port, const char *database, const char *collection,
                                 char **error);
    // Gives every type defineKind described its kind of before (or none)
    // back: the library keeps its kinds for as long as it stays loaded, so
    // a fixture's kind of a real type (a cloud, a project) would otherwise
    // shape the real objects of a later test in the same program.
    void (*restoreKinds)();
};

using KorTestFixturesFunction = const KorTestFixtures *(*)();

} // extern "C"

#define KOR_TEST_FIXTURES_SYMBOL "zelmora_kor_test_fixtures_for_tests_only"
