// The object store's property sets (only changed values take memory), the
// pool of blocks their values live in and the table of live objects.
#include "store/BlockPool.h"
#include "store/PointerSet.h"
#include "store/Properties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace korlib;

// One property of every kind, numbered 10, 20, ... in kind order.
std::vector<PropertyDefinition> everyKind()
{
    std::vector<PropertyDefinition> definitions;
    // The sum is done in int, so kind 0 gets number 10 and kind 7 gets 80. The tests below use
    // these numbers directly, so a kind inserted in the middle of the enumeration shifts the ones
    // after it.
    for (std::uint8_t kind = 0; kind < PropertyKindCount; ++kind)
        definitions.push_back({(kind + 1) * 10, PropertyKind(kind)});
    return definitions;
}

// A number is listed once change() has taken a slot for it, even if nothing was written there; the
// thread test below counts on that.
std::vector<std::int32_t> changedNumbers(PropertySet &set)
{
    std::vector<std::int32_t> numbers;
    set.forEachChanged([&](std::int32_t number, StoredValue &) { numbers.push_back(number); });
    return numbers;
}

TEST(PropertySetTest, AnUnchangedPropertyReadsAsItsKindsEmptyValue)
{
    const PropertySet set(everyKind());
    EXPECT_EQ(set.count(), PropertyKindCount);
    std::vector<std::int32_t> visited;
    set.forEach([&](std::int32_t number, const StoredValue &value) {
        visited.push_back(number);
        // Ties the order of StoredValue's alternatives to the order of PropertyKind: number 80
        // must hold alternative 80 / 10 - 1 = 7. Reordering one without the other fails here.
        EXPECT_EQ(value.index(), std::size_t(number / 10 - 1)) << number;
        EXPECT_TRUE(isEmptyValue(value)) << number;
    });
    EXPECT_EQ(visited.size(), std::size_t(PropertyKindCount));
    EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end()));
    for (std::int32_t number : visited) {
        const StoredValue *value = set.find(number);
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(isEmptyValue(*value));
    }
    // 15 falls between the defined numbers 10 and 20, so a search that settles for the nearest
    // entry would be caught.
    EXPECT_EQ(set.find(15), nullptr);
    PropertySet changing(everyKind());
    // Asking to change an undefined number gives null and must not take a slot, which the next
    // line checks.
    EXPECT_EQ(changing.change(15), nullptr);
    EXPECT_TRUE(changedNumbers(changing).empty());
}

TEST(PropertySetTest, ChangedValuesKeepTheirAddressesWhileOthersAreAdded)
{
    PropertySet set(everyKind());
    // The numbers are taken in the order 80, 30, 150, 10, so later slots are added on both sides
    // of the ones already handed out.
    StoredValue *text = set.change(80);
    ASSERT_NE(text, nullptr);
    *text = StoredText{"first", false};
    StoredValue *number = set.change(30);
    *number = std::int32_t(7);
    StoredValue *list = set.change(150);
    // std::get throws if the variant holds another type, so a fresh slot must already contain its
    // kind's empty value. The null element is there just to make the size 1.
    std::get<ObjectElements>(*list).push_back(nullptr);
    StoredValue *flag = set.change(10);
    *flag = true;

    // Earlier pointers still address their values after later ones were added
    // before and after them.
    EXPECT_EQ(std::get<StoredText>(*text).bytes, "first");
    // Asking again for a changed number returns the slot it already has, with its value untouched.
    EXPECT_EQ(set.change(80), text);
    EXPECT_EQ(set.find(80), text);
    EXPECT_EQ(std::get<std::int32_t>(*set.find(30)), 7);
    EXPECT_TRUE(std::get<bool>(*set.find(10)));
    EXPECT_EQ(std::get<ObjectElements>(*set.find(150)).size(), 1u);
    // The walk goes by number, not by the order in which the slots were taken.
    EXPECT_EQ(changedNumbers(set), (std::vector<std::int32_t>{10, 30, 80, 150}));

    std::vector<std::int32_t> visited;
    set.forEach([&](std::int32_t at, const StoredValue &) { visited.push_back(at); });
    EXPECT_EQ(visited.size(), std::size_t(PropertyKindCount));
}

TEST(PropertySetTest, TheReadOnlyWalkSeesTheStoredValuesInOrderAndNothingElseHoldsAValue)
{
    PropertySet set(everyKind());
    *set.change(120) = std::vector<std::int32_t>{4};
    *set.change(80) = StoredText{"text", false};
    set.change(30); // taken to change, left empty
    const PropertySet &reading = set;

    std::vector<std::int32_t> stored;
    reading.forEachStored([&](std::int32_t number, const StoredValue &value) {
        stored.push_back(number);
        // Compares addresses: the walk must hand out the very object that find() returns, not a
        // copy of it.
        EXPECT_EQ(&value, reading.find(number)) << number;
    });
    // 30 is listed although its value is still empty, because a stored value is one with a slot,
    // whatever it contains.
    EXPECT_EQ(stored, (std::vector<std::int32_t>{30, 80, 120}));
    EXPECT_EQ(std::get<StoredText>(*reading.find(80)).bytes, "text");
    reading.forEach([&](std::int32_t number, const StoredValue &value) {
        if (std::find(stored.begin(), stored.end(), number) == stored.end())
            EXPECT_TRUE(isEmptyValue(value)) << number;
    });
    const PropertySet none(everyKind());
    std::size_t visits = 0;
    none.forEachStored([&](std::int32_t, const StoredValue &) { ++visits; });
    EXPECT_EQ(visits, 0u);
}

TEST(PropertySetTest, AssignStoresOnlyWhatDiffersFromEmptyUnlessTheValueWasChangedBefore)
{
    PropertySet set(everyKind());
    struct Case {
        std::int32_t number;
        StoredValue value;
        // Whether assigning the value to a fresh set must leave a slot behind.
        bool takesASlot;
    };
    const Case cases[] = {
        {10, false, false},
        {30, std::int32_t(0), false},
        {70, 0.0, false},
        {70, -0.0, true}, // a negative zero is a value of its own
        {80, StoredText{"", false}, false},
        {80, StoredText{"", true}, true}, // an encrypted empty text is not the empty text
        {90, HandleRef{}, false},
        {140, std::vector<StoredText>{}, false},
        {40, std::uint32_t(3), true},
    };
    for (const Case &c : cases) {
        // A new set for each case, because 70 and 80 appear twice and a slot left by one case
        // would change the count of the next.
        PropertySet one(everyKind());
        // The result tells whether the number and type were accepted, so it is true even when an
        // empty value is dropped without taking a slot.
        EXPECT_TRUE(one.assign(c.number, c.value)) << c.number;
        // The two zeros of number 70 compare equal with ==, so the expected counts 0 and 1 can be
        // met only if the test for empty looks at the sign too.
        EXPECT_EQ(changedNumbers(one).size(), c.takesASlot ? 1u : 0u) << c.number;
    }

    // Number 30 holds a signed 32-bit integer. An unsigned 1 is refused rather than converted,
    // although its value would fit.
    EXPECT_FALSE(set.assign(30, std::uint32_t(1))) << "another type";
    EXPECT_FALSE(set.assign(15, std::int32_t(1))) << "no such number";
    EXPECT_TRUE(set.assign(30, std::int32_t(5)));
    EXPECT_EQ(std::get<std::int32_t>(*set.find(30)), 5);
    // Back to empty: the value must read empty again, whatever its memory.
    EXPECT_TRUE(set.assign(30, std::int32_t(0)));
    EXPECT_EQ(std::get<std::int32_t>(*set.find(30)), 0);
}

TEST(PropertySetTest, CopiesAreDeepAndMovesTakeTheValues)
{
    PropertySet set(everyKind());
    *set.change(80) = StoredText{"kept", false};
    *set.change(120) = std::vector<std::int32_t>{1, 2, 3};

    PropertySet copy(set);
    *copy.change(80) = StoredText{"copy", false};
    // Writing to the copy must not reach the original, so the two cannot share the slot of number
    // 80.
    EXPECT_EQ(std::get<StoredText>(*set.find(80)).bytes, "kept");
    EXPECT_EQ(std::get<std::vector<std::int32_t>>(*copy.find(120)).size(), 3u);

    PropertySet moved(std::move(copy));
    EXPECT_EQ(std::get<StoredText>(*moved.find(80)).bytes, "copy");
    // Assigns over a set that already holds values: "kept" has to give way to "copy".
    set = moved;
    EXPECT_EQ(std::get<StoredText>(*set.find(80)).bytes, "copy");
    // Assigning a set without changes must also drop the slots the target had. That moved still
    // reads "copy" afterwards shows that the assignment before this one copied the values instead
    // of sharing them.
    set = PropertySet(everyKind());
    EXPECT_TRUE(changedNumbers(set).empty());
    EXPECT_EQ(std::get<StoredText>(*moved.find(80)).bytes, "copy");
}

TEST(PropertySetTest, ThreadsTakingTheSameValuesToChangeShareOneSlotEach)
{
    std::vector<PropertyDefinition> definitions;
    for (std::int32_t number = 0; number < 64; ++number)
        definitions.push_back({number, PropertyKind::Int64});
    // Each round starts from a set with no slots, so the race to take them first is run again 20
    // times.
    for (int round = 0; round < 20; ++round) {
        PropertySet set(definitions);
        constexpr int Threads = 6;
        std::vector<std::vector<StoredValue *>> seen(Threads, std::vector<StoredValue *>(64));
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            // t is captured by value because the loop changes it while the threads run. The rest
            // is captured by reference and outlives the threads, which are joined within the
            // round.
            threads.emplace_back([&, t] {
                std::vector<std::int32_t> order(64);
                for (std::int32_t i = 0; i < 64; ++i)
                    order[i] = i;
                // The seed differs for each thread and round, such as 2 * 6 + 3 = 15 for thread 3
                // in round 2, so the orders differ between threads but repeat from run to run.
                std::shuffle(order.begin(), order.end(), std::mt19937(round * Threads + t));
                ++ready;
                // Spins until all the threads have counted themselves in, so that their calls to
                // change() overlap instead of running one thread after another.
                while (ready < Threads) {
                }
                // Needs no lock for seen: it was sized beforehand and each thread writes only its
                // own row.
                for (std::int32_t number : order)
                    seen[t][number] = set.change(number);
            });
        }
        // The rows may be read only after the joins, which also order the threads' writes before
        // the checks below.
        for (std::thread &thread : threads)
            thread.join();
        for (int t = 1; t < Threads; ++t)
            ASSERT_EQ(seen[t], seen[0]) << "round " << round;
        std::vector<std::int32_t> expected(64);
        for (std::int32_t i = 0; i < 64; ++i)
            expected[i] = i;
        // Also catches a number that was given two slots, since it would be listed twice.
        ASSERT_EQ(changedNumbers(set), expected) << "round " << round;
    }
}

TEST(PropertySetTest, EqualDefinitionsShareOneLayoutAndANumberKeepsItsFirstKind)
{
    // Number 5 is defined twice, first as Text and then as Bool. The layout keeps the first, and
    // sorts by number, so 2 comes before 5.
    const std::vector<PropertyDefinition> definitions{{5, PropertyKind::Text}, {2, PropertyKind::Int32},
                                                      {5, PropertyKind::Bool}};
    const PropertyLayout *layout = PropertySet::layoutOf(definitions);
    // The same pointer is expected, not merely an equal layout.
    EXPECT_EQ(PropertySet::layoutOf(definitions), layout);
    ASSERT_EQ(layout->size(), 2u);
    EXPECT_EQ((*layout)[0].number, 2);
    EXPECT_EQ((*layout)[1].number, 5);
    EXPECT_EQ((*layout)[1].kind, PropertyKind::Text);
    // The numbers are the same, but 5 is now Bool, so the layout must be another one.
    EXPECT_NE(PropertySet::layoutOf({{5, PropertyKind::Bool}, {2, PropertyKind::Int32}}), layout);
}

TEST(BlockPoolTest, NumbersAreUniqueAndAlignedAndFreedOnesAreUsedAgain)
{
    // Blocks of 20 bytes aligned to 8 take up 24 bytes, the next multiple of 8; the loop below
    // writes all 24.
    BlockPool pool(20, 8);
    std::set<std::uint32_t> numbers;
    std::set<const void *> addresses;
    // More than one chunk.
    for (int i = 0; i < 10000; ++i) {
        const std::uint32_t block = pool.allocate();
        // 0 is not a valid block number, so it can stand for no block.
        ASSERT_NE(block, 0u);
        ASSERT_TRUE(numbers.insert(block).second);
        void *address = pool.address(block);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(address) % 8, 0u);
        ASSERT_TRUE(addresses.insert(address).second);
        std::fill_n(static_cast<unsigned char *>(address), 24, 0xAB);
    }
    const std::uint32_t some = *std::next(numbers.begin(), 1234);
    pool.release(some);
    // Exactly one block is free at this point, so the pool must hand it out again before making a
    // new number.
    EXPECT_EQ(pool.allocate(), some);
}

TEST(PointerSetTest, MembersStayFoundThroughGrowthErasureAndShrinking)
{
    PointerSet set;
    // These pointers own the integers; the set is given bare addresses, and erasing one from it
    // leaves the object alive, so it can be inserted again below.
    std::vector<std::unique_ptr<std::uint64_t>> objects;
    for (int i = 0; i < 50000; ++i)
        objects.push_back(std::make_unique<std::uint64_t>(i));
    for (const auto &object : objects)
        ASSERT_TRUE(set.insert(object.get()));
    EXPECT_FALSE(set.insert(objects[7].get())) << "already a member";
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_EQ(set.size(), objects.size());

    // Erasing all but every tenth leaves searches that pass erased slots and
    // a table made smaller.
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (i % 10)
            ASSERT_TRUE(set.erase(objects[i].get()));
    // Index 1 went in the loop above, so erasing it a second time must report that nothing was
    // there.
    EXPECT_FALSE(set.erase(objects[1].get()));
    EXPECT_EQ(set.size(), objects.size() / 10);
    // Checks the erased objects as well as the 5000 left: a search that stops too early loses
    // members, and one that matches a stale slot finds erased ones.
    for (std::size_t i = 0; i < objects.size(); ++i)
        ASSERT_EQ(set.contains(objects[i].get()), i % 10 == 0) << i;

    // Erased slots are taken again without losing anyone.
    for (std::size_t i = 1; i < objects.size(); i += 10)
        ASSERT_TRUE(set.insert(objects[i].get()));
    for (std::size_t i = 0; i < objects.size(); ++i)
        ASSERT_EQ(set.contains(objects[i].get()), i % 10 == 0 || i % 10 == 1) << i;
}

} // namespace
