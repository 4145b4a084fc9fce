/*
 * Checks the platform lock from the holder's thread and from a second one, then whether atomic
 * operations return the value before or after their change.
 */
#include "platform/sync.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

TEST(CriticalSection, IsReentrantForItsHolderAndExcludesOthers) {
    plat::CriticalSection section;
    section.enter();
    ASSERT_TRUE(section.tryEnter()) << "the holder enters again";
    section.leave();

    std::atomic<int> otherGot{-1};
    plat::Thread other;
    ASSERT_TRUE(other.start([&] {
        otherGot = section.tryEnter() ? 1 : 0;
        if (otherGot == 1) section.leave();
    }));
    // Joining first makes the result final; -1 would mean the thread never ran its check.
    other.join();
    EXPECT_EQ(otherGot.load(), 0) << "still held once";

    section.leave();
    plat::Thread again;
    ASSERT_TRUE(again.start([&] {
        // Blocks for ever if the two enters were not matched by two leaves.
        std::lock_guard lock(section);
        otherGot = 2;
    }));
    again.join();
    EXPECT_EQ(otherGot.load(), 2);
}

TEST(Atomic32, ReturnsWhatTheInterlockedOperationsReturn) {
    plat::Atomic32 word(5);
    EXPECT_EQ(word.increment(), 6) << "the new value";
    EXPECT_EQ(word.decrement(), 5) << "the new value";
    EXPECT_EQ(word.add(10), 5) << "the old value";
    EXPECT_EQ(word.exchange(1), 15) << "the old value";
    // The new value comes first, the expected one second.
    EXPECT_EQ(word.compareExchange(9, 2), 1) << "no match: the old value, unchanged";
    EXPECT_EQ(word.load(), 1);
    EXPECT_EQ(word.compareExchange(9, 1), 1) << "match: the old value, then stored";
    EXPECT_EQ(word.load(), 9);
}

} // namespace
