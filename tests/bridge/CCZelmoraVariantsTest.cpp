// Variants and access scopes through the real libkor: values of every kind
// there and back, nested maps and lists, the composite map members, and the
// readers-writer rules of the scopes across threads.
#include "CCZelmora.h"
#include "LibkorTestSupport.h"
#include "libkor.h"

#include "KorInterface.h"
#include "RuntimeLibrary.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <limits>

namespace {

using namespace std::chrono_literals;


using VariantsTest = LibkorFacadeTest;

// ---- Values -----------------------------------------------------------------

TEST_F(VariantsTest, EveryKindReadsBackAsItself)
{
    int target = 0;
    const QString text = QStringLiteral("h\u00e9llo \u20ac");
    void *const values[] = {
        facade.variantCreateString(text),
        facade.variantCreateAnsiString(QByteArray("raw \xC3\xA9")),
        facade.variantCreateBool(true),
        facade.variantCreateInt(-7),
        facade.variantCreateInt64(std::int64_t(1) << 40),
        facade.variantCreateFloat(1.5f),
        facade.variantCreateDouble(0.1),
        facade.variantCreateWeakPointer(&target),
    };
    for (void *value : values)
        ASSERT_NE(value, nullptr);

    EXPECT_EQ(facade.variantAsString(values[0]), text);
    EXPECT_EQ(facade.variantAsAnsiString(values[1]), QByteArray("raw \xC3\xA9"));
    EXPECT_EQ(facade.variantAsString(values[1]), QStringLiteral("raw \u00e9"));
    EXPECT_TRUE(facade.variantAsBool(values[2]));
    EXPECT_EQ(facade.variantAsInt(values[3]), -7);
    EXPECT_EQ(facade.variantAsInt64(values[4]), std::int64_t(1) << 40);
    EXPECT_EQ(facade.variantAsFloat(values[5]), 1.5f);
    EXPECT_EQ(facade.variantAsDouble(values[6]), 0.1);
    EXPECT_EQ(facade.variantAsWeakPointer(values[7]), &target);

    for (void *value : values)
        facade.variantDelete(value);
    // Gone: a deleted handle reads as nothing.
    EXPECT_EQ(facade.variantAsString(values[0]), QString());
    EXPECT_EQ(facade.variantAsInt(values[3]), 0);
}

TEST_F(VariantsTest, ValuesConvertWhereThereIsANaturalAnswer)
{
    const struct {
        void *value;
        QString asString;
        qint64 asInt64;
        bool asBool;
    } cases[] = {
        {facade.variantCreateInt(42), QStringLiteral("42"), 42, true},
        {facade.variantCreateString(QStringLiteral("17")), QStringLiteral("17"), 17, true},
        {facade.variantCreateString(QStringLiteral("true")), QStringLiteral("true"), 0, true},
        {facade.variantCreateString(QStringLiteral("x")), QStringLiteral("x"), 0, false},
        {facade.variantCreateDouble(2.5), QStringLiteral("2.5"), 2, true},
        {facade.variantCreateBool(false), QStringLiteral("false"), 0, false},
        {facade.variantCreateMap(facade.variantMapCreate()), QString(), 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asString.toStdString());
        EXPECT_EQ(facade.variantAsString(c.value), c.asString);
        EXPECT_EQ(facade.variantAsInt64(c.value), c.asInt64);
        EXPECT_EQ(facade.variantAsBool(c.value), c.asBool);
        facade.variantDelete(c.value);
    }
    void *huge = facade.variantCreateInt64(std::numeric_limits<qint64>::max());
    EXPECT_EQ(facade.variantAsInt(huge), std::numeric_limits<qint32>::max());
    facade.variantDelete(huge);
}

// ---- Counted texts ----------------------------------------------------------

int textsFreed = 0;
kor::stringFree_t libraryStringFree = nullptr;
kor::variantAsMap_t realVariantAsMap = nullptr;

void countingVariantStringFree(char *text)
{
    ++textsFreed;
    libraryStringFree(text);
}

// Hands out "a", a zero byte, "b\u00e9" and, past the count, "XYZ".
std::int64_t textWithZeroByte(void *, void *, char **text)
{
    static const char bytes[] = "a\0b\xC3\xA9XYZ";
    *text = static_cast<char *>(std::malloc(sizeof bytes));
    std::memcpy(*text, bytes, sizeof bytes);
    return 5;
}

TEST_F(VariantsTest, AsStringCopiesExactlyTheCountedBytesZeroIncluded)
{
    libraryStringFree = kor::stringFree;
    textsFreed = 0;
    EntrySwap<kor::stringFree_t> swapFree(kor::stringFree, countingVariantStringFree);
    EntrySwap<kor::variantAsString_t> swap(kor::variantAsString, textWithZeroByte);

    const QString text = facade.variantAsString(reinterpret_cast<void *>(1));
    EXPECT_EQ(text, QStringLiteral("a") + QChar(0) + QStringLiteral("b\u00e9"));
    EXPECT_EQ(facade.variantAsAnsiString(reinterpret_cast<void *>(1)), QByteArray("a\0b\xC3\xA9", 5));
    EXPECT_EQ(textsFreed, 2);
}

TEST_F(VariantsTest, AsStringOfNilGivesAnEmptyText)
{
    libraryStringFree = kor::stringFree;
    textsFreed = 0;
    EntrySwap<kor::stringFree_t> swapFree(kor::stringFree, countingVariantStringFree);
    EXPECT_EQ(facade.variantAsString(nullptr), QString());
    EXPECT_EQ(facade.variantAsAnsiString(nullptr), QByteArray());
    // Unguarded: the nil text still goes back.
    EXPECT_EQ(textsFreed, 2);
}

// ---- Maps and lists -----------------------------------------------------------

TEST_F(VariantsTest, NestedMapsAndListsRoundTrip)
{
    // {"name": "report", "items": [{"id": 1}, nil, 3.5], "flags": {"on": true}}
    void *root = facade.variantMapCreate();
    facade.variantMapSetString(root, QStringLiteral("name"), QStringLiteral("report"));

    void *items = facade.variantListCreate();
    void *item = facade.variantMapCreate();
    facade.variantMapSet(item, QStringLiteral("id"), facade.variantCreateInt(1));
    facade.variantListAdd(items, facade.variantCreateMap(item), 0);
    facade.variantListAdd(items, nullptr, 1);
    facade.variantListAdd(items, facade.variantCreateDouble(3.5), -1); // outside: appended
    facade.variantMapSet(root, QStringLiteral("items"), facade.variantCreateList(items));

    void *flags = facade.variantMapCreate();
    facade.variantMapSet(flags, QStringLiteral("on"), facade.variantCreateBool(true));
    facade.variantMapSet(root, QStringLiteral("flags"), facade.variantCreateMap(flags));

    ASSERT_EQ(facade.variantMapSize(root), 3);
    EXPECT_EQ(facade.variantMapKey(root, 0), QStringLiteral("name"));
    EXPECT_EQ(facade.variantMapKey(root, 1), QStringLiteral("items"));
    EXPECT_EQ(facade.variantMapKey(root, 2), QStringLiteral("flags"));
    EXPECT_EQ(facade.variantMapKey(root, 3), QString());
    EXPECT_EQ(facade.variantMapGetString(root, QStringLiteral("name")), QStringLiteral("report"));

    void *list = facade.variantMapGetList(root, QStringLiteral("items"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(facade.variantListSize(list), 3);
    void *first = facade.variantListGetMap(list, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(facade.variantMapGetInt(first, QStringLiteral("id")), 1);
    EXPECT_EQ(facade.variantListGet(list, 1), nullptr);
    EXPECT_EQ(facade.variantAsDouble(facade.variantListGet(list, 2)), 3.5);
    EXPECT_EQ(facade.variantListGet(list, 3), nullptr);
    EXPECT_TRUE(facade.variantMapGetBool(facade.variantMapGetMap(root, QStringLiteral("flags")), QStringLiteral("on")));

    // Deleting the root frees the whole tree: handles inside find nothing.
    void *name = facade.variantMapGet(root, QStringLiteral("name"));
    facade.variantMapDelete(root);
    EXPECT_EQ(facade.variantMapSize(root), 0);
    EXPECT_EQ(facade.variantListSize(list), 0);
    EXPECT_EQ(facade.variantMapSize(first), 0);
    EXPECT_EQ(facade.variantAsString(name), QString());
}

TEST_F(VariantsTest, ListsInsertReplaceAndIgnoreIndexesOutside)
{
    void *list = facade.variantListCreate();
    facade.variantListAdd(list, facade.variantCreateInt(2), 0);
    facade.variantListAdd(list, facade.variantCreateInt(1), 0);
    facade.variantListAdd(list, facade.variantCreateInt(3), 99);
    facade.variantListSet(list, facade.variantCreateInt(20), 1);

    void *outside = facade.variantCreateInt(5);
    facade.variantListSet(list, outside, 3);
    EXPECT_EQ(facade.variantAsInt(outside), 5); // not taken: still the caller's
    facade.variantDelete(outside);

    ASSERT_EQ(facade.variantListSize(list), 3);
    const int expected[] = {1, 20, 3};
    for (qint64 i = 0; i < 3; ++i)
        EXPECT_EQ(facade.variantAsInt(facade.variantListGet(list, i)), expected[i]) << i;
    facade.variantListDelete(list);
}

TEST_F(VariantsTest, AStoredNodeBelongsToItsContainer)
{
    void *map = facade.variantMapCreate();
    facade.variantMapSet(map, QStringLiteral("a"), facade.variantCreateInt(1));
    void *a = facade.variantMapGet(map, QStringLiteral("a"));

    // Deleting what the map owns does nothing; storing it elsewhere copies it.
    facade.variantDelete(a);
    EXPECT_EQ(facade.variantMapGetInt(map, QStringLiteral("a")), 1);
    facade.variantMapSet(map, QStringLiteral("b"), a);
    void *b = facade.variantMapGet(map, QStringLiteral("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(facade.variantAsInt(b), 1);

    // Storing a value that holds the map itself stores a copy, not a cycle.
    void *holder = facade.variantCreateMap(map);
    facade.variantMapSet(map, QStringLiteral("self"), holder);
    void *copy = facade.variantMapGetMap(map, QStringLiteral("self"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, map);
    EXPECT_EQ(facade.variantMapSize(copy), 2);
    facade.variantDelete(holder); // frees map and everything in it
    EXPECT_EQ(facade.variantMapSize(map), 0);
}

TEST_F(VariantsTest, SetValueGivesAVariantAnotherValueInPlace)
{
    void *target = facade.variantCreateString(QStringLiteral("old"));
    facade.variantSetValue(target, facade.variantCreateInt64(9));
    EXPECT_EQ(facade.variantAsInt64(target), 9);

    void *list = facade.variantListCreate();
    facade.variantListAdd(list, facade.variantCreateString(QStringLiteral("x")), 0);
    facade.variantSetValue(target, facade.variantCreateList(list));
    void *held = facade.variantAsList(target);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(facade.variantAsString(facade.variantListGet(held, 0)), QStringLiteral("x"));
    facade.variantDelete(target);
    EXPECT_EQ(facade.variantListSize(held), 0);
}

// ---- Composite map members ----------------------------------------------------

class VariantMapTest : public LibkorFacadeTest {
protected:
    void SetUp() override
    {
        LibkorFacadeTest::SetUp();
        map = facade.variantMapCreate();
    }
    void TearDown() override
    {
        facade.variantMapDelete(map);
        LibkorFacadeTest::TearDown();
    }

    void *map = nullptr;
};

TEST_F(VariantMapTest, MissingKeysReadAsTheDefaults)
{
    const QString key = QStringLiteral("missing");
    QString text = QStringLiteral("held text");
    text = facade.variantMapGetString(map, key);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(facade.variantMapGetInt(map, key), 0);
    EXPECT_EQ(facade.variantMapGetInt64(map, key), 0);
    EXPECT_FALSE(facade.variantMapGetBool(map, key));
    EXPECT_EQ(facade.variantMapGetDouble(map, key), 0.0);
    EXPECT_EQ(facade.variantMapGetWeakPointer(map, key), nullptr);
    EXPECT_EQ(facade.variantMapGetMap(map, key), nullptr);
    EXPECT_EQ(facade.variantMapGetList(map, key), nullptr);
    EXPECT_EQ(facade.variantMapSize(map), 0);
}

TEST_F(VariantMapTest, PresentKeysReadAsTheNamedType)
{
    int target = 0;
    facade.variantMapSet(map, QStringLiteral("i"), facade.variantCreateInt(-3));
    facade.variantMapSet(map, QStringLiteral("l"), facade.variantCreateInt64(std::int64_t(5) << 33));
    facade.variantMapSet(map, QStringLiteral("d"), facade.variantCreateDouble(-0.25));
    facade.variantMapSet(map, QStringLiteral("p"), facade.variantCreateWeakPointer(&target));
    facade.variantMapSet(map, QStringLiteral("\u00fcber"), facade.variantCreateString(QStringLiteral("key in UTF-8")));

    EXPECT_EQ(facade.variantMapGetInt(map, QStringLiteral("i")), -3);
    EXPECT_EQ(facade.variantMapGetInt64(map, QStringLiteral("l")), std::int64_t(5) << 33);
    EXPECT_EQ(facade.variantMapGetDouble(map, QStringLiteral("d")), -0.25);
    EXPECT_EQ(facade.variantMapGetWeakPointer(map, QStringLiteral("p")), &target);
    EXPECT_EQ(facade.variantMapGetString(map, QStringLiteral("\u00fcber")), QStringLiteral("key in UTF-8"));
    EXPECT_EQ(facade.variantMapKey(map, 4), QStringLiteral("\u00fcber"));
}

TEST_F(VariantMapTest, SetStringAddsAMissingKeyAndChangesAPresentOneInPlace)
{
    facade.variantMapSetString(map, QStringLiteral("k"), QStringLiteral("first"));
    ASSERT_EQ(facade.variantMapSize(map), 1);
    void *variant = facade.variantMapGet(map, QStringLiteral("k"));
    ASSERT_NE(variant, nullptr);

    facade.variantMapSetString(map, QStringLiteral("k"), QStringLiteral("second"));
    EXPECT_EQ(facade.variantMapSize(map), 1);
    EXPECT_EQ(facade.variantMapGet(map, QStringLiteral("k")), variant);
    EXPECT_EQ(facade.variantAsString(variant), QStringLiteral("second"));
}

TEST_F(VariantMapTest, SetInt64ChangesOnlyAPresentKey)
{
    facade.variantMapSetInt64(map, QStringLiteral("n"), 5);
    EXPECT_EQ(facade.variantMapSize(map), 0);
    EXPECT_EQ(facade.variantMapGet(map, QStringLiteral("n")), nullptr);

    facade.variantMapSet(map, QStringLiteral("n"), facade.variantCreateInt(1));
    void *variant = facade.variantMapGet(map, QStringLiteral("n"));
    facade.variantMapSetInt64(map, QStringLiteral("n"), std::int64_t(1) << 50);
    EXPECT_EQ(facade.variantMapGet(map, QStringLiteral("n")), variant);
    EXPECT_EQ(facade.variantMapGetInt64(map, QStringLiteral("n")), std::int64_t(1) << 50);
}

int countingVariantAsMapCalls = 0;
void *countingVariantAsMap(void *context, void *variant)
{
    ++countingVariantAsMapCalls;
    return realVariantAsMap(context, variant);
}

TEST_F(VariantsTest, ListGetMapOfANilItemAsksForNoMap)
{
    void *list = facade.variantListCreate();
    facade.variantListAdd(list, nullptr, 0);
    facade.variantListAdd(list, facade.variantCreateMap(facade.variantMapCreate()), 1);

    realVariantAsMap = kor::variantAsMap;
    countingVariantAsMapCalls = 0;
    EntrySwap<kor::variantAsMap_t> swap(kor::variantAsMap, countingVariantAsMap);
    EXPECT_EQ(facade.variantListGetMap(list, 0), nullptr);
    EXPECT_EQ(countingVariantAsMapCalls, 0);
    EXPECT_NE(facade.variantListGetMap(list, 1), nullptr);
    EXPECT_EQ(countingVariantAsMapCalls, 1);
    facade.variantListDelete(list);
}

// ---- Access scopes ------------------------------------------------------------

class AccessScopesTest : public LibkorFacadeTest {
protected:
    void SetUp() override
    {
        LibkorFacadeTest::SetUp();
        object = kor::contextGetRoot(facade.FCCHandle);
        ASSERT_NE(object, nullptr);
    }

    // Opens a scope on another thread; the future is ready once it is open.
    std::future<void *> openElsewhere(void *(TCCZelmora::*begin)(void *))
    {
        return std::async(std::launch::async, [this, begin] { return (facade.*begin)(object); });
    }
    static bool waits(std::future<void *> &scope) { return scope.wait_for(150ms) == std::future_status::timeout; }
    static void *opened(std::future<void *> &scope)
    {
        EXPECT_EQ(scope.wait_for(10s), std::future_status::ready);
        return scope.get();
    }

    void *object = nullptr;
};

TEST_F(AccessScopesTest, TwoReadersHoldTheObjectAtOnce)
{
    void *mine = facade.beginReadAccess(object);
    ASSERT_NE(mine, nullptr);
    auto other = openElsewhere(&TCCZelmora::beginReadAccess);
    void *theirs = opened(other);
    EXPECT_NE(theirs, nullptr);
    EXPECT_NE(theirs, mine);
    facade.endAccess(theirs);
    facade.endAccess(mine);
}

TEST_F(AccessScopesTest, AWriterExcludesReadersAndWritersUntilItEnds)
{
    for (auto begin : {&TCCZelmora::beginReadAccess, &TCCZelmora::beginReadWriteAccess}) {
        void *writer = facade.beginReadWriteAccess(object);
        ASSERT_NE(writer, nullptr);
        auto other = openElsewhere(begin);
        EXPECT_TRUE(waits(other));
        facade.endAccess(writer);
        void *theirs = opened(other);
        EXPECT_NE(theirs, nullptr);
        facade.endAccess(theirs);
    }
}

TEST_F(AccessScopesTest, AReaderExcludesAWriterOfAnotherThread)
{
    void *reader = facade.beginReadAccess(object);
    auto writer = openElsewhere(&TCCZelmora::beginReadWriteAccess);
    EXPECT_TRUE(waits(writer));
    facade.endAccess(reader);
    facade.endAccess(opened(writer));

    // Ended scopes hold nothing: a writer elsewhere gets in at once, and
    // ending the same accessor again changes nothing.
    facade.endAccess(reader);
    auto again = openElsewhere(&TCCZelmora::beginReadWriteAccess);
    facade.endAccess(opened(again));
}

TEST_F(AccessScopesTest, AThreadNestsScopesOnItsOwnObject)
{
    void *write = facade.beginReadWriteAccess(object);
    void *readInside = facade.beginReadAccess(object);
    void *writeInside = facade.beginReadWriteAccess(object);
    EXPECT_NE(write, nullptr);
    EXPECT_NE(readInside, nullptr);
    EXPECT_NE(writeInside, nullptr);

    auto other = openElsewhere(&TCCZelmora::beginReadWriteAccess);
    facade.endAccess(writeInside);
    facade.endAccess(write);
    EXPECT_TRUE(waits(other)); // the inner read scope still holds
    facade.endAccess(readInside);
    facade.endAccess(opened(other));

    // A sole reader moves up to read-write without waiting for itself.
    void *read = facade.beginReadAccess(object);
    void *upgraded = facade.beginReadWriteAccess(object);
    EXPECT_NE(upgraded, nullptr);
    facade.endAccess(upgraded);
    facade.endAccess(read);
}

TEST_F(AccessScopesTest, AReaderReentersWhileAWriterWaits)
{
    void *read = facade.beginReadAccess(object);
    auto writer = openElsewhere(&TCCZelmora::beginReadWriteAccess);
    ASSERT_TRUE(waits(writer));

    // Waiting writers keep new readers out, but not one that already reads.
    auto newReader = openElsewhere(&TCCZelmora::beginReadAccess);
    void *again = facade.beginReadAccess(object);
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(waits(newReader));

    facade.endAccess(again);
    facade.endAccess(read);
    facade.endAccess(opened(writer));
    facade.endAccess(opened(newReader));
}

TEST_F(AccessScopesTest, OfTwoReadersMovingUpTheSecondIsRefused)
{
    void *mine = facade.beginReadAccess(object);
    std::promise<void> theirsRead;
    std::promise<void> mayEnd;
    auto other = std::async(std::launch::async, [&] {
        void *read = facade.beginReadAccess(object);
        theirsRead.set_value();
        void *write = facade.beginReadWriteAccess(object); // waits for mine to end
        mayEnd.get_future().wait();
        facade.endAccess(write);
        facade.endAccess(read);
        return write;
    });
    theirsRead.get_future().wait();
    // A new reader is kept out once a writer waits: then the other thread
    // is waiting to move up.
    std::future<void *> probe = openElsewhere(&TCCZelmora::beginReadAccess);
    while (!waits(probe)) {
        facade.endAccess(probe.get());
        probe = openElsewhere(&TCCZelmora::beginReadAccess);
    }

    EXPECT_EQ(facade.beginReadWriteAccess(object), nullptr); // would wait for ever
    facade.endAccess(mine);
    mayEnd.set_value();
    EXPECT_NE(opened(other), nullptr);
    facade.endAccess(opened(probe));
}

TEST_F(AccessScopesTest, UnsafeScopesNeverWait)
{
    void *writer = facade.beginReadWriteAccess(object);
    auto unsafe = openElsewhere(&TCCZelmora::beginUnsafeAccess);
    void *theirs = opened(unsafe);
    EXPECT_NE(theirs, nullptr);
    facade.endAccess(theirs);
    facade.endAccess(writer);
}

TEST_F(AccessScopesTest, OnlyObjectsOfTheStoreHaveScopes)
{
    int notAnObject = 0;
    for (void *handle : {static_cast<void *>(nullptr), static_cast<void *>(&notAnObject), facade.FCCHandle}) {
        EXPECT_EQ(facade.beginReadAccess(handle), nullptr);
        EXPECT_EQ(facade.beginReadWriteAccess(handle), nullptr);
        EXPECT_EQ(facade.beginUnsafeAccess(handle), nullptr);
    }
    facade.endAccess(nullptr);
}

} // namespace
