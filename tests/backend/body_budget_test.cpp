// Large bodies share a budget of bytes: what does not fit waits for room in a bounded waiting room, or is refused.
#include "body_budget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

using backend::BodyBudget;

BodyBudget::Limits limits(std::size_t waitingRoom, std::chrono::milliseconds wait)
{
    BodyBudget::Limits limits;
    limits.freeBytes = 10;
    limits.capacity = 100;
    limits.waitingRoom = waitingRoom;
    limits.wait = wait;
    return limits;
}

TEST(BodyBudget, BodiesClaimTheirSizeAndWhatDoesNotFitIsRefusedWhenNoneMayWait)
{
    BodyBudget budget(limits(0, std::chrono::minutes(1)));
    std::optional<BodyBudget::Claim> first = budget.claim(50);
    ASSERT_TRUE(first);
    EXPECT_FALSE(budget.claim(60)); // 50 + 60 do not fit, and the waiting room has no place
    EXPECT_TRUE(budget.claim(40)); // fits beside the first (and is given back at once)
    EXPECT_TRUE(budget.claim(10)); // small bodies claim nothing
    first.reset();
    {
        // A body larger than the budget is handled alone.
        const auto alone = budget.claim(1000);
        ASSERT_TRUE(alone);
        EXPECT_FALSE(budget.claim(11));
    }
    EXPECT_TRUE(budget.claim(100));
}

TEST(BodyBudget, AWaitingBodyGetsTheRoomThatIsGivenBackAndStoppingLetsWaitersGo)
{
    BodyBudget budget(limits(1, std::chrono::minutes(10)));
    std::optional<BodyBudget::Claim> first = budget.claim(80);
    ASSERT_TRUE(first);
    bool claimed = false;
    std::thread waiter([&] { claimed = budget.claim(80).has_value(); });
    first.reset();
    waiter.join();
    EXPECT_TRUE(claimed);

    const std::optional<BodyBudget::Claim> again = budget.claim(80);
    ASSERT_TRUE(again);
    bool refused = false;
    std::thread stopped([&] { refused = !budget.claim(80).has_value(); });
    budget.stop();
    stopped.join();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(budget.claim(20));
}

} // namespace
