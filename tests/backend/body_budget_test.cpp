// Large bodies share a budget of bytes: what does not fit waits for room in a bounded waiting room, in its turn, or
// is refused.
#include "body_budget.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using backend::BodyBudget;

BodyBudget::Limits limits(std::size_t waitingRoom)
{
    BodyBudget::Limits limits;
    limits.freeBytes = 10;
    limits.capacity = 100;
    limits.waitingRoom = waitingRoom;
    return limits;
}

TEST(BodyBudget, BodiesClaimTheirSizeAndWhatDoesNotFitIsRefusedWhenNoneMayWait)
{
    BodyBudget budget(limits(0));
    std::optional<BodyBudget::Claim> first = budget.tryClaim(50);
    ASSERT_TRUE(first);
    EXPECT_FALSE(budget.tryClaim(60)); // 50 + 60 do not fit
    EXPECT_EQ(budget.await(60, [](BodyBudget::Claim) {}), 0u); // and the waiting room has no place
    EXPECT_TRUE(budget.tryClaim(40)); // fits beside the first (and is given back at once)
    EXPECT_TRUE(budget.tryClaim(10)); // small bodies claim nothing
    first.reset();
    {
        // A body larger than the budget is handled alone.
        const auto alone = budget.tryClaim(1000);
        ASSERT_TRUE(alone);
        EXPECT_FALSE(budget.tryClaim(11));
    }
    EXPECT_TRUE(budget.tryClaim(100));
}

TEST(BodyBudget, WaitingBodiesGetTheRoomThatIsGivenBackInTheirOrder)
{
    BodyBudget budget(limits(3));
    std::optional<BodyBudget::Claim> first = budget.tryClaim(80);
    ASSERT_TRUE(first);
    std::vector<int> granted;
    std::vector<BodyBudget::Claim> held;
    const auto waitFor = [&](std::size_t bytes, int name) {
        return budget.await(bytes, [&, name](BodyBudget::Claim claim) {
            granted.push_back(name);
            held.push_back(std::move(claim));
        });
    };
    const std::uint64_t second = waitFor(60, 2);
    const std::uint64_t third = waitFor(30, 3);
    const std::uint64_t fourth = waitFor(50, 4);
    ASSERT_NE(second, 0u);
    ASSERT_NE(third, 0u);
    ASSERT_NE(fourth, 0u);
    EXPECT_EQ(waitFor(20, 5), 0u); // the waiting room is full
    // Room that a waiting body could take goes to it, not to one that comes later.
    EXPECT_FALSE(budget.tryClaim(15));
    EXPECT_TRUE(budget.cancel(fourth));
    EXPECT_FALSE(budget.cancel(fourth));

    first.reset();
    EXPECT_EQ(granted, (std::vector<int>{2, 3}));
    EXPECT_FALSE(budget.cancel(second));
    held.clear();
    EXPECT_TRUE(budget.tryClaim(100));

    // Stopping ends every wait without room, and no wait starts after it.
    const std::optional<BodyBudget::Claim> again = budget.tryClaim(80);
    ASSERT_TRUE(again);
    const std::uint64_t stopped = waitFor(80, 6);
    ASSERT_NE(stopped, 0u);
    budget.stop();
    EXPECT_FALSE(budget.cancel(stopped));
    EXPECT_EQ(waitFor(80, 7), 0u);
    EXPECT_EQ(granted, (std::vector<int>{2, 3}));
}

} // namespace
