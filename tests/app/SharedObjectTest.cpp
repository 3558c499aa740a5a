// The shared holder: its value is disposed of exactly once, when the last
// reference goes, whatever thread lets go of it.
#include "SharedObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace {

TEST(SharedObjectTest, TheDeleterRunsOnceAtTheLastRelease)
{
    int value = 7;
    // Records the value of each deleter call, so both the number of calls and the pointer can be
    // checked.
    std::vector<int *> deleted;
    {
        ISharedObject<int *> first =
            TSharedObject<int *>::CreateAsInterface(&value, [&](int *held) { deleted.push_back(held); });
        // The optional wrapper lets reset() drop a reference at a chosen point, before the end of
        // the block.
        std::optional<ISharedObject<int *>> second = first;
        std::optional<ISharedObject<int *>> third = first;
        EXPECT_TRUE(*second == first);
        second.reset();
        third.reset();
        EXPECT_TRUE(deleted.empty());
        EXPECT_EQ(first.GetRawObjectWithCaution(), &value);
    }
    // Must stop the test on failure, because front() on an empty vector is undefined.
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted.front(), &value);
}

TEST(SharedObjectTest, AMovedOrOverwrittenReferenceCountsRight)
{
    int deletions = 0;
    ISharedObject<int> held = TSharedObject<int>::CreateAsInterface(1, [&](int) { ++deletions; });
    ISharedObject<int> moved = std::move(held);
    // Moving hands the reference over: the source is empty afterwards and nothing has been
    // deleted.
    EXPECT_FALSE(held);
    EXPECT_EQ(deletions, 0);
    ISharedObject<int> other = TSharedObject<int>::CreateAsInterface(2, [&](int) { ++deletions; });
    moved = other; // the first holder loses its last reference
    EXPECT_EQ(deletions, 1);
    moved = moved; // a reference assigned to itself keeps its holder
    // Now moved alone holds the second value, so the count stays at 1 until it is cleared too.
    other = nullptr;
    EXPECT_EQ(deletions, 1);
    moved = nullptr;
    EXPECT_EQ(deletions, 2);
}

TEST(SharedObjectTest, UseCallsTheProcedureWithTheValueAndAnEmptyOneDoesNothing)
{
    ISharedObject<int> held = TSharedObject<int>::CreateAsInterface(42, [](int) {});
    int seen = 0;
    held.Use([&](int value) { seen = value; });
    EXPECT_EQ(seen, 42);
    // An empty procedure is ignored, and an empty reference does not call the one it gets, so seen
    // stays 42 and never becomes -1.
    held.Use({});
    ISharedObject<int>().Use([&](int) { seen = -1; });
    EXPECT_EQ(seen, 42);
}

TEST(SharedObjectTest, AHolderOverNilStillCallsItsDeleterWithNil)
{
    int calls = 0;
    // Starts as a non-null pointer, so finding null later proves that the deleter received it.
    void *given = reinterpret_cast<void *>(1);
    {
        ISharedObject<void *> held = TSharedObject<void *>::CreateAsInterface(nullptr, [&](void *raw) {
            ++calls;
            given = raw;
        });
        // A reference counts as true because it has a holder, even when the value held is null.
        EXPECT_TRUE(held);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(given, nullptr);
}

TEST(SharedObjectTest, WithoutADeleterAnObjectIsFreed)
{
    struct Counted {
        explicit Counted(int &count) : count(count) {}
        ~Counted() { ++count; }
        int &count;
    };
    int freed = 0;
    { ISharedObject<Counted *> held = TSharedObject<Counted *>::CreateAsInterface(new Counted(freed), {}); }
    // With an empty deleter the holder deletes the object itself at the end of the inner block.
    EXPECT_EQ(freed, 1);
}

TEST(SharedObjectTest, ReferencesReleasedOnManyThreadsDeleteOnce)
{
    // Atomic because the last release, and with it the deleter, can happen on any of the threads.
    std::atomic<int> deletions{0};
    for (int round = 0; round < 50; ++round) {
        ISharedObject<int> held = TSharedObject<int>::CreateAsInterface(round, [&](int) { ++deletions; });
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([copy = held]() mutable {
                for (int i = 0; i < 100; ++i) {
                    ISharedObject<int> again = copy;
                    again = nullptr;
                }
            });
        // Lets go while the workers may still be copying and releasing, so the last reference can
        // end on either side.
        held = nullptr;
        for (std::thread &thread : threads)
            thread.join();
    }
    // Each round's threads are joined and have dropped their copies before the next begins, which
    // makes one deletion for each of the 50 rounds.
    EXPECT_EQ(deletions.load(), 50);
}

} // namespace
