// The object store through libkor's entries, on trees built by the test
// fixture builder: typed properties, the scope rules, lists and the life of
// their objects, the tree questions and the encrypting writer.
#include "libkor.h"

#include "KorAbi.h"
#include "KorInterface.h"
#include "KorTestFixtures.h"
#include "RuntimeLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace libkorInterface;

// Test-only object types, far from every type the program wraps.
constexpr std::uint32_t NodeType = Unknown;

// The properties of NodeType objects.
enum : std::int32_t {
    // The number is what the read and write entries take to pick a property, and nodeProperties
    // gives each number its type. A number added here needs a row there too; without one it
    // behaves like the unknown 77 in the tests, where a write is lost and a read gives 0.
    PBool = 0,
    PUInt8 = 1,
    PInt = 2,
    PUInt = 3,
    PInt64 = 4,
    PUInt64 = 5,
    PDouble = 6,
    PText = 7,
    PHandle = 8,
    PVariant = 9,
    PInterface = 10,
    PInts = 11,
    PDoubles = 12,
    PTexts = 13,
    // Two separate lists of objects, so that one object can be held twice, and so that one thread
    // can fill and empty POthers without touching PChildren.
    PChildren = 14,
    POthers = 15,
};

// SetUp hands this table to defineKind before it makes the root. One type may serve two numbers,
// as the object lists at the end do.
const KorFixtureProperty nodeProperties[] = {
    {PBool, KorPropertyBool},         {PUInt8, KorPropertyUInt8},         {PInt, KorPropertyInt32},
    {PUInt, KorPropertyUInt32},       {PInt64, KorPropertyInt64},         {PUInt64, KorPropertyUInt64},
    {PDouble, KorPropertyDouble},     {PText, KorPropertyText},           {PHandle, KorPropertyHandle},
    {PVariant, KorPropertyVariantRef}, {PInterface, KorPropertyInterface}, {PInts, KorPropertyInt32List},
    {PDoubles, KorPropertyDoubleList}, {PTexts, KorPropertyTextList},     {PChildren, KorPropertyObjectList},
    {POthers, KorPropertyObjectList},
};

// Looks the fixture table up by symbol on each call, so no pointer into the library is kept when a
// suite unloads it. The symbol must exist, which SetUp asserts before it makes the first call.
const KorTestFixtures &fixtures()
{
    auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
    return *get();
}

// Index -1 asks for a plain property, 0 and up for a list element. The text starts as null, so a
// refused read comes back as "<nil>" and can be told from a stored empty text. The value is copied
// before stringFree releases the library's buffer.
std::string readText(void *accessor, std::int32_t property, std::int32_t index = -1)
{
    char *text = nullptr;
    kor::objectReadString(accessor, property, index, &text);
    std::string value = text ? text : "<nil>";
    kor::stringFree(text);
    return value;
}

// Judges a handle by its type, which is the unknown type once the object has gone. Tests therefore
// ask about a handle after its removal, and the pointer itself is not read through here.
bool alive(void *object) { return kor::objectGetType(object) != KorUnknownObjectType; }

// Gives each test its own context and one root object, while the library is loaded once for the
// whole suite. Tests reach the store through accessors: they open a Scope on an object, read or
// write through it, and let it end before another step opens one on the same object.
class ObjectStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running. Both checks come before
        // fixtures(), which calls whatever the symbol lookup gives it.
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        ASSERT_NE(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL), nullptr);
        // Described anew before each test, because one test replaces the properties of NodeType
        // and its change would otherwise shape the objects of the next.
        fixtures().defineKind(NodeType, nodeProperties, std::size(nodeProperties), nullptr, 0);
        context = kor::contextCreate(KorInterfaceVersion);
        // With no parent and list -1 the object stands in no list, so no removal takes it away and
        // TearDown has to destroy it.
        root = fixtures().createObject(NodeType, nullptr, -1);
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override
    {
        // The root goes before its context. A test that has destroyed the context itself sets the
        // member to null, so the next line does not destroy it a second time.
        fixtures().destroyRoot(root);
        kor::contextDestroy(context);
    }

    // A read-write scope on object for the life of the test step.
    struct Scope {
        // Read-write unless the caller passes false. Inside the initialisers the name context
        // means the parameter, so the accessor is opened on the object and context given here.
        Scope(void *context, void *object, bool write = true)
            : context(context),
              accessor(write ? kor::beginReadWriteAccess(context, object) : kor::beginReadAccess(context, object))
        {
        }
        // Ending the access in the destructor also covers a failed ASSERT, which returns from the
        // middle of a test.
        ~Scope() { kor::endAccess(context, accessor); }
        // Lets a Scope stand wherever an entry takes an accessor.
        operator void *() const { return accessor; }
        void *context;
        void *accessor;
    };

    // Appends a new NodeType object to one of the parent's lists and returns its handle. The list
    // holds the object, so the caller frees nothing. It opens its own read-write scope on the
    // parent and ends it on return; the tests call it while they have no scope of their own open
    // on that parent.
    void *child(void *parent, std::int32_t list = PChildren)
    {
        Scope scope(context, parent);
        return kor::objectInsertNewObject(context, scope, list, NodeType, -1);
    }

    void *context = nullptr;
    void *root = nullptr;
};

// ---- Typed properties -----------------------------------------------------------

TEST_F(ObjectStoreTest, EveryScalarTypeReadsBackWhatWasWritten)
{
    // The values lie where a narrower type would spoil them: 200 does not fit a signed byte,
    // 4000000000 is above 2147483647, and two to the fortieth needs more than 32 bits. All writes
    // come before the reads, so a write that spilled into another property would show.
    Scope scope(context, root);
    kor::objectWriteBool(scope, PBool, 1, -1);
    kor::objectWriteUInt8(scope, PUInt8, 200, -1);
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an
    // int, and its negation would have a wider type.
    kor::objectWriteInt(scope, PInt, -2147483647 - 1, -1);
    kor::objectWriteUInt(scope, PUInt, 4000000000u, -1);
    kor::objectWriteInt64(scope, PInt64, -(std::int64_t(1) << 40), -1);
    kor::objectWriteUInt64(scope, PUInt64, ~std::uint64_t(0), -1);
    // 0.1 has no exact binary form and EXPECT_EQ compares doubles exactly, so a detour through a
    // float or a shortened text would fail.
    kor::objectWriteDouble(scope, PDouble, 0.1, -1);
    // Five characters in nine bytes of UTF-8, one of them three bytes long. The text has to come
    // back byte for byte.
    kor::objectWriteString(scope, PText, "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", -1);
    int variant = 0;
    // The test compares the address alone, so the value of the int does not matter.
    kor::objectWriteVariantRef(scope, PVariant, &variant);
    // An object may refer to itself through a handle property, since a handle does not hold its
    // object. A list refuses the same thing.
    kor::objectWriteObject(scope, PHandle, root, -1);

    EXPECT_EQ(kor::objectReadBool(scope, PBool, -1), 1);
    EXPECT_EQ(kor::objectReadUInt8(scope, PUInt8, -1), 200);
    EXPECT_EQ(kor::objectReadInt(scope, PInt, -1), -2147483647 - 1);
    EXPECT_EQ(kor::objectReadUInt(scope, PUInt, -1), 4000000000u);
    EXPECT_EQ(kor::objectReadInt64(scope, PInt64, -1), -(std::int64_t(1) << 40));
    EXPECT_EQ(kor::objectReadUInt64(scope, PUInt64, -1), ~std::uint64_t(0));
    EXPECT_EQ(kor::objectReadDouble(scope, PDouble, -1), 0.1);
    EXPECT_EQ(readText(scope, PText), "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(kor::objectReadVariantRef(scope, PVariant), &variant);
    EXPECT_EQ(kor::objectReadObject(scope, PHandle, -1), root);
    // Interface pointers are read only; an unset one is nil.
    EXPECT_EQ(kor::objectReadInterface(scope, PInterface, -1), nullptr);
}

TEST_F(ObjectStoreTest, AValueOfAnotherTypeIsNeitherStoredNorRead)
{
    Scope scope(context, root);
    // The 7 has to outlast the refused writes of 99 below.
    kor::objectWriteInt(scope, PInt, 7, -1);
    // A property keeps its type: other writers change nothing, other readers
    // answer their failure value.
    kor::objectWriteInt64(scope, PInt, 99, -1);
    // Unsigned and signed integers have the same width, yet this is refused as well: the declared
    // type decides, not the size.
    kor::objectWriteUInt(scope, PInt, 99, -1);
    kor::objectWriteString(scope, PInt, "99", -1);
    EXPECT_EQ(kor::objectReadInt(scope, PInt, -1), 7);
    // Numeric readers fail with 0, the text reader with a null text. A 7 or 99 here would mean
    // that the type had been ignored.
    EXPECT_EQ(kor::objectReadInt64(scope, PInt, -1), 0);
    EXPECT_EQ(kor::objectReadUInt(scope, PInt, -1), 0u);
    EXPECT_EQ(readText(scope, PInt), "<nil>");
    // A number the kind does not have.
    kor::objectWriteInt(scope, 77, 5, -1);
    // A 5 here would mean that the store had made a property the kind does not declare.
    EXPECT_EQ(kor::objectReadInt(scope, 77, -1), 0);
    // A plain property has no elements, a list no plain value.
    EXPECT_EQ(kor::objectReadInt(scope, PInt, 0), 0);
    EXPECT_EQ(kor::objectReadInt(scope, PInts, -1), 0);
}

TEST_F(ObjectStoreTest, ScopesDecideWhatMayBeDone)
{
    {
        // Stores the 1 that the read scope below must find unchanged. The braces end each scope
        // before the next one opens on the same object.
        Scope writer(context, root);
        kor::objectWriteInt(writer, PInt, 1, -1);
    }
    {
        // A read scope reads but does not change.
        Scope reader(context, root, false);
        // Three kinds of change are tried through a read scope: a plain write, a list insert and a
        // new object. The reads that follow show the old 1 and an empty list.
        kor::objectWriteInt(reader, PInt, 2, -1);
        kor::objectInsertInt(reader, PInts, 2, -1);
        EXPECT_EQ(kor::objectReadInt(reader, PInt, -1), 1);
        EXPECT_EQ(kor::objectReadListCount(reader, PInts), 0);
        EXPECT_EQ(kor::objectInsertNewObject(context, reader, PChildren, NodeType, -1), nullptr);
    }
    {
        // An unsafe scope takes no lock and may do both.
        void *unsafe = kor::beginUnsafeAccess(context, root);
        // The raw entries are used instead of Scope, which has no unsafe form and whose destructor
        // would end the accessor again.
        kor::objectWriteInt(unsafe, PInt, 3, -1);
        EXPECT_EQ(kor::objectReadInt(unsafe, PInt, -1), 3);
        kor::endAccess(context, unsafe);
        // Once ended, the accessor reads nothing and changes nothing.
        kor::objectWriteInt(unsafe, PInt, 4, -1);
        // The property still holds 3, so 0 is the answer of an ended accessor and not a stored
        // value.
        EXPECT_EQ(kor::objectReadInt(unsafe, PInt, -1), 0);
    }
    // A null accessor behaves like an ended one: reads give 0 and writes are dropped.
    EXPECT_EQ(kor::objectReadInt(nullptr, PInt, -1), 0);
    kor::objectWriteInt(nullptr, PInt, 5, -1);
    // A fresh scope reads what is really stored. The 3 shows that the unsafe write went through,
    // while the 2, 4 and 5 were dropped.
    Scope check(context, root, false);
    EXPECT_EQ(kor::objectReadInt(check, PInt, -1), 3);
}

// ---- Lists ------------------------------------------------------------------------

struct IntListCase {
    // Printed when the comparison fails, since all cases run inside one test.
    const char *name;
    // Applied to a list that holds 1, 2, 3. A lambda without captures converts to this plain
    // pointer, so a case works with its argument and constants alone.
    void (*change)(void *accessor);
    std::vector<std::int32_t> expected;
};

// Insert and write treat an index outside the list differently. With three elements an insert has
// the places 0 to 3 and appends for anything else, while a write has 0 to 2 and otherwise does
// nothing. That is why 3 appears in both groups.
const IntListCase intListCases[] = {
    {"insert at 0 goes first", [](void *a) { kor::objectInsertInt(a, PInts, 9, 0); }, {9, 1, 2, 3}},
    {"insert at the size appends", [](void *a) { kor::objectInsertInt(a, PInts, 9, 3); }, {1, 2, 3, 9}},
    {"insert outside appends", [](void *a) { kor::objectInsertInt(a, PInts, 9, 17); }, {1, 2, 3, 9}},
    {"insert at -1 appends", [](void *a) { kor::objectInsertInt(a, PInts, 9, -1); }, {1, 2, 3, 9}},
    {"write at index replaces", [](void *a) { kor::objectWriteInt(a, PInts, 9, 1); }, {1, 9, 3}},
    {"write outside does nothing", [](void *a) { kor::objectWriteInt(a, PInts, 9, 3); }, {1, 2, 3}},
    {"remove by value", [](void *a) { kor::objectRemoveInt(a, PInts, 2); }, {1, 3}},
    {"remove a missing value", [](void *a) { kor::objectRemoveInt(a, PInts, 4); }, {1, 2, 3}},
    {"remove at index", [](void *a) { kor::objectRemoveIntAtIndex(a, PInts, 0); }, {2, 3}},
    {"remove outside", [](void *a) { kor::objectRemoveIntAtIndex(a, PInts, 3); }, {1, 2, 3}},
    {"remove all", [](void *a) { kor::objectRemoveAllInts(a, PInts); }, {}},
    {"a double operation leaves ints alone", [](void *a) { kor::objectRemoveAllDoubles(a, PInts); }, {1, 2, 3}},
};

TEST_F(ObjectStoreTest, IntegerListOperations)
{
    // The cases share the root's list, so each one empties and refills it first and does not
    // depend on the case before.
    for (const IntListCase &c : intListCases) {
        Scope scope(context, root);
        kor::objectRemoveAllInts(scope, PInts);
        for (std::int32_t value : {1, 2, 3})
            kor::objectInsertInt(scope, PInts, value, -1);
        c.change(scope);
        std::vector<std::int32_t> actual;
        // The count comes from the store and not from the expected list, so an element too many or
        // too few makes the comparison fail.
        for (std::int32_t i = 0; i < kor::objectReadListCount(scope, PInts); ++i)
            actual.push_back(kor::objectReadInt(scope, PInts, i));
        EXPECT_EQ(actual, c.expected) << c.name;
    }
}

// The same shape as IntListCase, applied to a list that holds a, b, c. The expected texts are
// strings, so they compare by content with what readText returns.
struct TextListCase {
    const char *name;
    void (*change)(void *accessor);
    std::vector<std::string> expected;
};

// Reorder takes the old index and the index the element has afterwards: 0 to 2 turns a, b, c into
// b, c, a. A target of 3 is outside and moves nothing; it is not pulled back to the end. An empty
// text is an element of its own and reads as "", not as "<nil>".
const TextListCase textListCases[] = {
    {"move first to last", [](void *a) { kor::objectReorderString(a, PTexts, 0, 2); }, {"b", "c", "a"}},
    {"move last to first", [](void *a) { kor::objectReorderString(a, PTexts, 2, 0); }, {"c", "a", "b"}},
    {"move to itself", [](void *a) { kor::objectReorderString(a, PTexts, 1, 1); }, {"a", "b", "c"}},
    {"move outside", [](void *a) { kor::objectReorderString(a, PTexts, 0, 3); }, {"a", "b", "c"}},
    {"remove by text", [](void *a) { kor::objectRemoveString(a, PTexts, "b"); }, {"a", "c"}},
    {"remove at index", [](void *a) { kor::objectRemoveStringAtIndex(a, PTexts, 2); }, {"a", "b"}},
    {"insert an empty text", [](void *a) { kor::objectInsertString(a, PTexts, "", 1); }, {"a", "", "b", "c"}},
    {"remove all", [](void *a) { kor::objectRemoveAllStrings(a, PTexts); }, {}},
};

TEST_F(ObjectStoreTest, TextListOperations)
{
    for (const TextListCase &c : textListCases) {
        Scope scope(context, root);
        // Emptied before the refill for the same reason as the integer list: the root's list still
        // holds what the previous case left.
        kor::objectRemoveAllStrings(scope, PTexts);
        for (const char *text : {"a", "b", "c"})
            kor::objectInsertString(scope, PTexts, text, -1);
        c.change(scope);
        std::vector<std::string> actual;
        for (std::int32_t i = 0; i < kor::objectReadListCount(scope, PTexts); ++i)
            actual.push_back(readText(scope, PTexts, i));
        EXPECT_EQ(actual, c.expected) << c.name;
    }
}

// ---- Objects in lists -----------------------------------------------------------------

TEST_F(ObjectStoreTest, ANewObjectHasItsKindsPropertiesAndItsParent)
{
    // The new object appears in the root's list, yet its properties come from the kind that SetUp
    // described for NodeType.
    void *made = child(root);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(kor::objectGetType(made), NodeType);
    EXPECT_EQ(kor::objectGetParent(made), root);
    Scope scope(context, made);
    // A stored 5 proves that the object has PInt as an integer property. Its own lists start
    // empty.
    kor::objectWriteInt(scope, PInt, 5, -1);
    EXPECT_EQ(kor::objectReadInt(scope, PInt, -1), 5);
    EXPECT_EQ(kor::objectReadListCount(scope, PChildren), 0);
}

// Kinds are remembered per thread for speed: a kind described again must
// still shape every object made after it, on the thread that made the
// earlier ones too, and leave those earlier ones as they were.
TEST_F(ObjectStoreTest, AKindDescribedAgainShapesOnlyTheObjectsMadeAfterIt)
{
    // Made while PInt is still an integer. It also makes this thread use the first description
    // before the kind changes, which is the situation the test is about.
    void *before = child(root);
    // The new description replaces the old one as a whole: PInt turns into a text, and PUInt and
    // the lists are gone for objects made later.
    const KorFixtureProperty textInsteadOfInt[] = {{PInt, KorPropertyText}};
    fixtures().defineKind(NodeType, textInsteadOfInt, std::size(textInsteadOfInt), nullptr, 0);
    // This insert works because the root was made under the first description and so still has its
    // PChildren list.
    void *after = child(root);
    ASSERT_NE(after, nullptr);
    {
        Scope scope(context, after);
        // Both writers are tried on PInt. The integer is refused and the text is kept, so the
        // integer reader gives 0 and the text reader "five".
        kor::objectWriteInt(scope, PInt, 5, -1);
        kor::objectWriteString(scope, PInt, "five", -1);
        kor::objectWriteUInt(scope, PUInt, 6, -1);
        EXPECT_EQ(kor::objectReadInt(scope, PInt, -1), 0);
        EXPECT_EQ(readText(scope, PInt), "five");
        EXPECT_EQ(kor::objectReadUInt(scope, PUInt, -1), 0u);
    }
    // The older object still takes an integer in PInt, although its type number now stands for
    // another description.
    Scope scope(context, before);
    kor::objectWriteInt(scope, PInt, 5, -1);
    EXPECT_EQ(kor::objectReadInt(scope, PInt, -1), 5);
}

TEST_F(ObjectStoreTest, InsertNewObjectIsRefusedWithoutAListOrALiveContext)
{
    // The scope is read-write, so the refusals below come from the list and the context and not
    // from the kind of access.
    Scope scope(context, root);
    // PInts is a list, but of integers, so no object can go into it.
    EXPECT_EQ(kor::objectInsertNewObject(context, scope, PInts, NodeType, -1), nullptr);
    EXPECT_EQ(kor::objectInsertNewObject(nullptr, scope, PChildren, NodeType, -1), nullptr);
    // A refused call must not leave a half-made object behind in the list.
    EXPECT_EQ(kor::objectReadListCount(scope, PChildren), 0);
}

TEST_F(ObjectStoreTest, ARemovedObjectGoesAtOnceOrWithItsContextsGarbage)
{
    // The root gets two objects, and the first of them an object of its own, to see what happens
    // to a subtree.
    void *dropped = child(root);
    void *kept = child(root);
    void *grandchild = child(dropped);
    {
        Scope scope(context, root);
        // The last argument decides what becomes of the removed object: with 0 it goes at once,
        // with 1 it becomes garbage that its context keeps.
        kor::objectRemoveObject(context, scope, PChildren, dropped, 0);
        // The object to remove is kept, made second. It stands at index 0 because dropped, which
        // was there, has just left the list.
        kor::objectRemoveObjectAtIndex(context, scope, PChildren, 0, 1);
        EXPECT_EQ(kor::objectReadListCount(scope, PChildren), 0);
    }
    EXPECT_FALSE(alive(dropped));
    EXPECT_FALSE(alive(grandchild)) << "what a list held goes with its object";
    EXPECT_TRUE(alive(kept)) << "garbage lives as long as its context";
    // Destroyed early to see the garbage go with it. The null that follows keeps TearDown from
    // destroying the same context again.
    kor::contextDestroy(context);
    context = nullptr;
    EXPECT_FALSE(alive(kept));
}

TEST_F(ObjectStoreTest, RemoveAllObjectsEmptiesTheListAndRemovalNeedsALiveContext)
{
    void *a = child(root);
    void *b = child(root);
    Scope scope(context, root);
    // A pointer that is not null and yet no context. The store has to recognise that, so the count
    // stays at 2 after the first call.
    int notAContext = 0;
    kor::objectRemoveAllObjects(&notAContext, scope, PChildren, 0);
    EXPECT_EQ(kor::objectReadListCount(scope, PChildren), 2);
    kor::objectRemoveAllObjects(context, scope, PChildren, 0);
    EXPECT_EQ(kor::objectReadListCount(scope, PChildren), 0);
    EXPECT_FALSE(alive(a));
    EXPECT_FALSE(alive(b));
}

TEST_F(ObjectStoreTest, AnObjectInTwoListsLivesUntilTheLastLetsGo)
{
    void *shared = child(root);
    {
        Scope scope(context, root);
        // The object now stands in PChildren and in POthers.
        kor::objectInsertObject(scope, POthers, shared, 0);
        // The 0 asks for the object to go at once, but the other list still holds it, so it just
        // leaves this one.
        kor::objectRemoveObject(context, scope, PChildren, shared, 0);
    }
    EXPECT_TRUE(alive(shared));
    {
        Scope scope(context, root);
        EXPECT_EQ(kor::objectReadObject(scope, POthers, 0), shared);
        // This was the last list to hold the object, so now the 0 takes effect.
        kor::objectRemoveObjectAtIndex(context, scope, POthers, 0, 0);
    }
    EXPECT_FALSE(alive(shared));
}

TEST_F(ObjectStoreTest, AListNeverHoldsItsOwnObjectOrOneThatHoldsIt)
{
    // The parent holds inner in PChildren, so inner must not hold the parent in turn.
    void *parent = child(root);
    void *inner = child(parent);
    {
        Scope scope(context, inner);
        // This would close a ring in which each of the two objects is held by the other.
        kor::objectInsertObject(scope, PChildren, parent, -1);
        kor::objectInsertObject(scope, PChildren, inner, -1);
        // The context's root object was not made for a list.
        kor::objectInsertObject(scope, PChildren, kor::contextGetRoot(context), -1);
        // One count covers the three refused inserts: the parent, the object itself and the
        // context's root.
        EXPECT_EQ(kor::objectReadListCount(scope, PChildren), 0);
    }
}

TEST_F(ObjectStoreTest, ObjectsReorderAndAHandlePropertyForgetsAnObjectThatWent)
{
    void *first = child(root);
    void *second = child(root);
    Scope scope(context, root);
    // Moves the element at index 1 to index 0, so the order first, second becomes second, first.
    kor::objectReorderObject(scope, PChildren, 1, 0);
    EXPECT_EQ(kor::objectReadObject(scope, PChildren, 0), second);
    EXPECT_EQ(kor::objectReadObject(scope, PChildren, 1), first);

    kor::objectWriteObject(scope, PHandle, first, -1);
    EXPECT_EQ(kor::objectReadObject(scope, PHandle, -1), first);
    // PChildren was the one list that held the object, so it goes although PHandle still names it.
    // The handle then reads as null and not as a stale pointer.
    kor::objectRemoveObject(context, scope, PChildren, first, 0);
    EXPECT_EQ(kor::objectReadObject(scope, PHandle, -1), nullptr);
    int notAnObject = 0;
    kor::objectWriteObject(scope, PHandle, &notAnObject, -1);
    EXPECT_EQ(kor::objectReadObject(scope, PHandle, -1), nullptr);
}

// ---- Tree questions -------------------------------------------------------------------

TEST_F(ObjectStoreTest, EnclosingObjectsAndConnectionFacts)
{
    // project > connection > database > schema > table, every level holding
    // the next in list PChildren.
    fixtures().defineKind(Project, nodeProperties, std::size(nodeProperties), nullptr, 0);
    // Each level gets the properties of NodeType because it needs the PChildren list for the level
    // below. The table is the innermost object and holds nothing here, so its type is given no
    // description.
    fixtures().defineKind(Server_PGSQL, nodeProperties, std::size(nodeProperties), nullptr, 0);
    fixtures().defineKind(Catalog_PGSQL, nodeProperties, std::size(nodeProperties), nullptr, 0);
    fixtures().defineKind(Schema_PGSQL, nodeProperties, std::size(nodeProperties), nullptr, 0);
    // Built from the top down, because createObject puts the new object into a list of a parent
    // that exists already.
    void *project = fixtures().createObject(Project, nullptr, -1);
    void *server = fixtures().createObject(Server_PGSQL, project, PChildren);
    void *catalog = fixtures().createObject(Catalog_PGSQL, server, PChildren);
    void *schema = fixtures().createObject(Schema_PGSQL, catalog, PChildren);
    void *table = fixtures().createObject(Table_PGSQL, schema, PChildren);
    ASSERT_NE(table, nullptr);
    // Set on the server alone. The table and the schema below answer with these values by way of
    // the server that encloses them.
    fixtures().setConnection(server, ccPGSQL, 2, 150000);

    struct Case {
        void *object;
        // The rows below fill these members in this order. They all have one type, so a swapped
        // pair would still compile.
        void *cloud, *project, *server, *catalog, *schema, *holder, *parent;
        std::uint32_t connType;
    };
    // An object counts as its own enclosing object of its kind: the server's server is the server
    // itself. Holder and parent differ in the same way, as the schema is its own holder while its
    // parent is the catalog. The project stands above the connection and so has no connection
    // type.
    const Case cases[] = {
        {table, nullptr, project, server, catalog, schema, schema, schema, ccPGSQL},
        {schema, nullptr, project, server, catalog, schema, schema, catalog, ccPGSQL},
        {server, nullptr, project, server, nullptr, nullptr, server, project, ccPGSQL},
        {project, nullptr, project, nullptr, nullptr, nullptr, project, nullptr, ccUnknown},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ccUnknown},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(kor::objectGetCloud(c.object), c.cloud);
        EXPECT_EQ(kor::objectGetProject(c.object), c.project);
        EXPECT_EQ(kor::objectGetServer(c.object), c.server);
        EXPECT_EQ(kor::objectGetCatalog(c.object), c.catalog);
        EXPECT_EQ(kor::objectGetSchema(c.object), c.schema);
        EXPECT_EQ(kor::objectGetHolder(c.object), c.holder);
        EXPECT_EQ(kor::objectGetParent(c.object), c.parent);
        EXPECT_EQ(kor::objectGetConnType(c.object), c.connType);
    }
    EXPECT_EQ(kor::objectGetServiceProvider(table), 2);
    EXPECT_EQ(kor::objectGetServerVersion(table), 150000);

    // Destroying the project takes the whole chain with it. Questions about the table's old handle
    // are then answered as they are for null.
    fixtures().destroyRoot(project);
    EXPECT_FALSE(alive(table));
    EXPECT_EQ(kor::objectGetSchema(table), nullptr);
}

TEST_F(ObjectStoreTest, InformationRowsComeFromTheObjectsKind)
{
    constexpr std::uint32_t InfoType = HolderPath;
    // The fields of a row are caption, key, sub-object and type. "Rows" is the row at index 1, so
    // the checks below expect key 7 and type 4 there, and "Part" at index 2 has the sub-object 12.
    const KorFixtureInfoRow rows[] = {{"Name", 1, -1, 2}, {"Rows", 7, -1, 4}, {"Part", 3, 12, 2}};
    fixtures().defineKind(InfoType, nullptr, 0, rows, 3);
    void *object = fixtures().createObject(InfoType, nullptr, -1);

    // Four parallel vectors that the caller makes and frees; row i of the information stands at
    // index i in each.
    void *names = kor::stringVectorCreate();
    void *keys = kor::integerVectorCreate();
    void *subObjects = kor::integerVectorCreate();
    void *types = kor::integerVectorCreate();
    kor::obtainObjectInfo(context, object, names, keys, subObjects, types);
    // Fatal when it fails, because the checks below read the items by index.
    ASSERT_EQ(kor::stringVectorCount(names), 3);
    EXPECT_STREQ(kor::stringVectorItem(names, 1), "Rows");
    EXPECT_EQ(kor::integerVectorItem(keys, 1), 7);
    EXPECT_EQ(kor::integerVectorItem(subObjects, 2), 12);
    EXPECT_EQ(kor::integerVectorItem(types, 1), 4);
    // Another object kind, an unknown handle: no rows.
    kor::obtainObjectInfo(context, root, names, keys, subObjects, types);
    kor::obtainObjectInfo(context, nullptr, names, keys, subObjects, types);
    // Still the three rows of the first call: a call that finds no rows neither adds to the
    // vectors nor empties them.
    EXPECT_EQ(kor::stringVectorCount(names), 3);
    for (void *vector : {keys, subObjects, types})
        kor::integerVectorFree(vector);
    kor::stringVectorFree(names);
    fixtures().destroyRoot(object);
}

// What the program's translation routine answers in the test below.
std::string translationAnswer;

// Ignores the text it is given and answers with translationAnswer. The answer is a global because
// the program registers a plain function pointer, which cannot carry data of its own.
void testTranslate(const char *, char *buffer, std::int32_t capacity)
{
    // strncpy writes no terminator when the answer is longer than the space, so the last byte is
    // set by hand. The 4000 letters of the last case are there to be cut this way.
    std::strncpy(buffer, translationAnswer.c_str(), std::size_t(capacity) - 1);
    buffer[capacity - 1] = '\0';
}

// The captions of the information rows reach the program in its language:
// the translation routine's answer, or the English text when it gives none
// or one that did not fit.
TEST_F(ObjectStoreTest, InformationRowCaptionsAreTranslatedByTheProgram)
{
    constexpr std::uint32_t InfoType = HolderPath;
    const KorFixtureInfoRow rows[] = {{"Rows", 7, -1, 4}};
    fixtures().defineKind(InfoType, nullptr, 0, rows, 1);
    void *object = fixtures().createObject(InfoType, nullptr, -1);
    const struct {
        const char *name;
        std::string answer;
        // When false, a null pointer is registered in place of the routine and the answer is not
        // used.
        bool registered;
        std::string caption;
    } cases[] = {
        {"no routine", "", false, "Rows"},
        {"a translation", "\xD0\xA1\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB8", true,
         "\xD0\xA1\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB8"},
        {"an empty answer", "", true, "Rows"},
        {"an answer cut at the buffer's end", std::string(4000, 'x'), true, "Rows"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before obtainObjectInfo, because the routine reads it during that call.
        translationAnswer = c.answer;
        // The translation routine is the twelfth of the 21 callbacks. The call passes null for the
        // others.
        kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, c.registered ? &testTranslate : nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        // New vectors for each case, so the count of 1 and the item at index 0 belong to this
        // case.
        void *names = kor::stringVectorCreate();
        void *keys = kor::integerVectorCreate();
        void *subObjects = kor::integerVectorCreate();
        void *types = kor::integerVectorCreate();
        kor::obtainObjectInfo(context, object, names, keys, subObjects, types);
        ASSERT_EQ(kor::stringVectorCount(names), 1);
        EXPECT_EQ(std::string(kor::stringVectorItem(names, 0)), c.caption);
        for (void *vector : {keys, subObjects, types})
            kor::integerVectorFree(vector);
        kor::stringVectorFree(names);
    }
    // Clears the routine, so that captions read by later tests do not pass through testTranslate.
    kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr);
    fixtures().destroyRoot(object);
}

// ---- The encrypting writer --------------------------------------------------------------

std::atomic<int> encryptions{0};
// The counts let a test tell a read through the cipher, which raises them, from a read of plain
// text, which does not.
std::atomic<int> decryptions{0};

// A reversible stand-in for the program's cipher: each byte as two hex
// digits of the byte plus one.
void testEncrypt(const char *plain, char *buffer, std::int32_t capacity)
{
    ++encryptions;
    std::string hex;
    for (const char *c = plain; *c; ++c) {
        char digits[3];
        // The cast keeps bytes from 0x80 up from turning negative, and the mask wraps FF to 00, so
        // each byte gives two digits. The letter s is 73 and becomes "74"; C3 becomes "C4".
        std::snprintf(digits, sizeof digits, "%02X", (static_cast<unsigned char>(*c) + 1) & 0xFF);
        hex += digits;
    }
    // The hex text is twice as long as the plain one, so the buffer needs two places for each byte
    // and one for the terminator, or the end is cut off.
    std::strncpy(buffer, hex.c_str(), std::size_t(capacity) - 1);
    buffer[capacity - 1] = '\0';
}

// Undoes testEncrypt pair by pair, and its input has to be hex digits, as std::stoi throws on
// anything else. "74" gives 73 again, and "00" gives -1, which as a char is the byte FF. A single
// digit left at the end is skipped.
void testDecrypt(const char *hex, char *buffer, std::int32_t capacity)
{
    ++decryptions;
    std::string plain;
    for (std::size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        plain += char(std::stoi(std::string(hex + i, 2), nullptr, 16) - 1);
    std::strncpy(buffer, plain.c_str(), std::size_t(capacity) - 1);
    buffer[capacity - 1] = '\0';
}

// The cipher functions are the ninth and tenth callbacks, and the rest are set to null. Two null
// arguments therefore clear all callbacks, which is how the test takes the cipher away.
void registerCipher(KorTextToBufferFn encrypt, KorTextToBufferFn decrypt)
{
    kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, encrypt, decrypt,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr);
}

TEST_F(ObjectStoreTest, EncryptedTextIsStoredAsCipherTextAndReadInTheClear)
{
    registerCipher(&testEncrypt, &testDecrypt);
    // The counters are globals and keep their values when the test runs again in the same process.
    encryptions = decryptions = 0;
    {
        Scope scope(context, root);
        kor::objectWriteEncryptedString(context, scope, PText, "s3cr\xC3\xA9t", -1);
        EXPECT_EQ(encryptions, 1);
        // The text holds a two-byte character, so the cipher's round trip covers bytes above 0x7F
        // too.
        EXPECT_EQ(readText(scope, PText), "s3cr\xC3\xA9t");
        EXPECT_EQ(decryptions, 1) << "an encrypted text is read through the cipher";
        // The plain writer makes it a plain text again.
        kor::objectWriteString(scope, PText, "open", -1);
        EXPECT_EQ(readText(scope, PText), "open");
        // Still 1: the plain write also cleared the mark that sends a read through the cipher.
        EXPECT_EQ(decryptions, 1);
        // Refused without a live context.
        kor::objectWriteEncryptedString(nullptr, scope, PText, "x", -1);
        EXPECT_EQ(readText(scope, PText), "open");
    }
    registerCipher(nullptr, nullptr);
    {
        // Without a cipher nothing is stored, and a stored secret cannot be read.
        Scope scope(context, root);
        // The writer refuses when there is no cipher. It does not fall back to storing the text in
        // the clear, so "open" stays.
        kor::objectWriteEncryptedString(context, scope, PText, "plain?", -1);
        EXPECT_EQ(readText(scope, PText), "open");
        // A cipher is needed for a moment to get a secret stored. Once it is gone again the read
        // gives no text at all, not the hex digits.
        registerCipher(&testEncrypt, &testDecrypt);
        kor::objectWriteEncryptedString(context, scope, PText, "k", -1);
        registerCipher(nullptr, nullptr);
        EXPECT_EQ(readText(scope, PText), "<nil>");
    }
}

// ---- Threads ------------------------------------------------------------------------------

TEST_F(ObjectStoreTest, ReadWriteScopesMakeIncrementsFromManyThreadsAddUp)
{
    // Six threads of 300 rounds make 1800 increments, the total checked at the end.
    constexpr int threads = 6;
    constexpr int rounds = 300;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([this] {
            for (int i = 0; i < rounds; ++i) {
                // The read, the write and the insert share one scope, because the increment is
                // right only if no other thread writes between them.
                void *accessor = kor::beginReadWriteAccess(context, root);
                const std::int32_t value = kor::objectReadInt(accessor, PInt, -1);
                // Invites a switch between read and write. Without exclusion two threads would
                // read the same value here and one increment would be lost.
                std::this_thread::yield();
                kor::objectWriteInt(accessor, PInt, value + 1, -1);
                // Records the value this round started from. If the scopes exclude each other, the
                // list ends up as 0, 1, 2 and so on up to 1799.
                kor::objectInsertInt(accessor, PInts, value, -1);
                kor::endAccess(context, accessor);
            }
        });
    }
    // Meanwhile another thread keeps reading and making and dropping
    // objects in another list.
    std::atomic<bool> stop{false};
    std::thread churn([&] {
        while (!stop) {
            // child() has ended its scope before the next line opens one, so other threads can get
            // at the root between making and dropping. The object is removed by its handle, not by
            // an index.
            void *made = child(root, POthers);
            Scope scope(context, root);
            kor::objectRemoveObject(context, scope, POthers, made, 0);
        }
    });
    // The workers are joined before the stop, so the churning goes on for as long as they run.
    // Both joins come before the locals go, which the churn thread uses by reference.
    for (std::thread &worker : workers)
        worker.join();
    stop = true;
    churn.join();

    Scope scope(context, root, false);
    EXPECT_EQ(kor::objectReadInt(scope, PInt, -1), threads * rounds);
    ASSERT_EQ(kor::objectReadListCount(scope, PInts), threads * rounds);
    // Checks the order as well as the number: element i must be i, so a repeated or skipped value
    // is found at its place.
    for (std::int32_t i = 0; i < threads * rounds; ++i)
        ASSERT_EQ(kor::objectReadInt(scope, PInts, i), i);
    // The flag is looked at between rounds, so the last object made has also been removed.
    EXPECT_EQ(kor::objectReadListCount(scope, POthers), 0);
}

} // namespace
