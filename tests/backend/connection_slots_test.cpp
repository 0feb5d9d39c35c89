#include "connection_slots.h"

#include <gtest/gtest.h>

#include <vector>

namespace backend_tests {
namespace {

TEST(ConnectionSlots, ANewConnectionTakesTheSlotOfTheOneThatWaitedLongestAndNeverOneBeingServed)
{
    backend::ConnectionSlots held(3);
    std::vector<std::uint64_t> evicted;
    const auto take = [&] {
        auto id = std::make_shared<std::uint64_t>(0);
        *id = held.take([&evicted, id] { evicted.push_back(*id); });
        return *id;
    };
    const std::uint64_t first = take();
    const std::uint64_t second = take();
    const std::uint64_t third = take();
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(evicted.empty());

    // The first completed a request after the others came: the second has waited longest.
    held.waiting(first);
    const std::uint64_t fourth = take();
    EXPECT_EQ(evicted, std::vector<std::uint64_t>{second});
    EXPECT_EQ(held.size(), 3u);

    // One being served keeps its slot however long it has been held.
    held.serving(third);
    take();
    EXPECT_EQ(evicted, (std::vector<std::uint64_t>{second, first}));
    held.serving(fourth);
    const std::uint64_t sixth = take();
    EXPECT_EQ(evicted.back(), sixth - 1);

    // With every slot held by one being served there is no room.
    held.serving(sixth);
    EXPECT_EQ(take(), 0u);
    EXPECT_EQ(evicted.size(), 3u);
    held.release(third);
    EXPECT_NE(take(), 0u);
    EXPECT_EQ(evicted.size(), 3u);
}

} // namespace
} // namespace backend_tests
