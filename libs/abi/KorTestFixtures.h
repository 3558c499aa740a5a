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
};

using KorTestFixturesFunction = const KorTestFixtures *(*)();

} // extern "C"

#define KOR_TEST_FIXTURES_SYMBOL "zelmora_kor_test_fixtures_for_tests_only"
