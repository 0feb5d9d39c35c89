/*
 * Steps through automatic retries of failing provider builds by hand: a manual scheduler holds
 * planned retries until a test runs them, so delays are compared as numbers and no real time
 * passes. Build counts and failure switches live in the shared journal(), which the fixture resets
 * around each of its tests. A read or a listener starts the first build, the test inspects the
 * waiting delay, and runNext() triggers the next build. The delay rule is also checked without a
 * container, and the last test asks for a retry by hand.
 */
#include "container_test_providers.h"

#include "platform/errors/z_exception.h"
#include "platform/state/provider_container.h"
#include "support/platform/manual_scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace container_test;
using namespace std::chrono_literals;

namespace {

class AutomaticRetry : public ::testing::Test {
protected:
    void SetUp() override { journal().reset(); }
    void TearDown() override
    {
        // The container goes first, so anything its teardown might write to the journal is wiped
        // by the reset after it.
        container.reset();
        journal().reset();
    }

    // Must stay above the container: members are initialised in declaration order, and the
    // container's initialiser takes this pointer.
    std::shared_ptr<ZManualScheduler> scheduler = std::make_shared<ZManualScheduler>();
    std::unique_ptr<ZProviderContainer> container =
        std::make_unique<ZProviderContainer>(std::vector<ZOverride>{}, scheduler);
};

// Waits double from 200ms to 6400ms and then stay there. Ten entries mean ten retries after the
// first build, so a provider that keeps failing is built 11 times.
const std::vector<std::chrono::milliseconds> standardDelays = {200ms,  400ms,  800ms,  1600ms, 3200ms,
                                                               6400ms, 6400ms, 6400ms, 6400ms, 6400ms};

TEST_F(AutomaticRetry, FollowsTheStandardScheduleThenShowsTheError)
{
    std::vector<ZAsyncValue<int>> seen;
    auto sub =
        container->listen(flakyProvider, [&](const auto &, const ZAsyncValue<int> &next) { seen.push_back(next); });
    // Pass i looks at the state after failed build i + 1, then runs the waiting retry, which fails
    // again. At i = 5 six builds have failed and 6400ms is waiting.
    for (size_t i = 0; i < standardDelays.size(); ++i) {
        const auto state = container->read(flakyProvider);
        // While a retry waits: loading, carrying the failure.
        EXPECT_TRUE(state.isLoading()) << i;
        EXPECT_TRUE(state.hasError()) << i;
        ASSERT_EQ(scheduler->pendingDelays(), (std::vector<std::chrono::milliseconds>{standardDelays[i]})) << i;
        scheduler->runNext();
    }
    // The eleventh failure finds the schedule used up: nothing new is planned and the error stands
    // without the loading flag.
    const auto last = container->read(flakyProvider);
    EXPECT_FALSE(last.isLoading());
    EXPECT_TRUE(last.hasError());
    EXPECT_EQ(errorText(last.error()), QStringLiteral("backend unreachable"));
    EXPECT_EQ(scheduler->pendingCount(), 0);
    EXPECT_EQ(journal().flakyBuilds, 11);
    EXPECT_EQ(scheduler->scheduledDelays(), standardDelays);
    // Listeners saw loading-with-error states and only the final error as non-loading.
    ASSERT_FALSE(seen.empty());
    // Stops before the last entry. Writing i + 1 on the left avoids size() - 1, which would wrap
    // around for an empty unsigned size.
    for (size_t i = 0; i + 1 < seen.size(); ++i)
        EXPECT_TRUE(seen[i].isLoading());
    EXPECT_FALSE(seen.back().isLoading());
}

TEST_F(AutomaticRetry, SuccessAndInvalidationResetTheCounter)
{
    // Names the one build that succeeds, and that build's value is its own number, hence value 3
    // below. Later builds fail again.
    journal().flakySucceedOn = 3;
    container->read(flakyProvider);
    scheduler->runNext(); // 200
    scheduler->runNext(); // 400, third build succeeds
    EXPECT_EQ(container->read(flakyProvider).value(), 3);
    container->invalidate(flakyProvider);
    container->read(flakyProvider); // fourth build fails again
    // Two failures came before the success, so a counter that carried on would plan 800ms here.
    EXPECT_EQ(scheduler->pendingDelays(), (std::vector<std::chrono::milliseconds>{200ms}));
    scheduler->runNext();
    EXPECT_EQ(scheduler->pendingDelays(), (std::vector<std::chrono::milliseconds>{400ms}));
    container->invalidate(flakyProvider); // cancels the waiting retry and starts over
    EXPECT_EQ(scheduler->pendingCount(), 0);
    container->read(flakyProvider);
    EXPECT_EQ(scheduler->pendingDelays(), (std::vector<std::chrono::milliseconds>{200ms}));
}

TEST_F(AutomaticRetry, SkipsProgrammingErrorsAndProvidersThatTurnItOff)
{
    struct Row {
        const ZFutureProvider<int> *provider;
        bool programmingError;
    };
    // The rows reach the same end by different routes: the first provider allows retries but fails
    // with a programming error, the second fails in the ordinary way with retries turned off.
    for (const Row row : {Row{&flakyProvider, true}, Row{&flakyNoRetryProvider, false}}) {
        journal().reset();
        journal().flakyThrowsProgrammingError = row.programmingError;
        // A new container forgets the previous row's state, so the read below really builds. The
        // scheduler is shared, which is why its queue must be empty after each row.
        container = std::make_unique<ZProviderContainer>(std::vector<ZOverride>{}, scheduler);
        const auto state = container->read(*row.provider);
        EXPECT_FALSE(state.isLoading()) << row.provider->name().toStdString();
        EXPECT_TRUE(state.hasError());
        EXPECT_EQ(scheduler->pendingCount(), 0);
        EXPECT_EQ(journal().flakyBuilds, 1);
    }
}

TEST_F(AutomaticRetry, FailureOfAWatchedProviderIsLeftToThatProvidersRetry)
{
    auto sub = container->listen(dependentProvider, [](const auto &, const auto &) {});
    // Only the dependency waits for a retry; the dependent keeps loading meanwhile.
    for (size_t i = 0; i < standardDelays.size(); ++i) {
        // Would be 2 if the dependent planned a retry of its own next to that of its source.
        EXPECT_EQ(scheduler->pendingCount(), 1) << i;
        EXPECT_TRUE(container->read(dependentProvider).isLoading()) << i;
        scheduler->runNext();
    }
    const auto state = container->read(dependentProvider);
    EXPECT_FALSE(state.isLoading());
    EXPECT_TRUE(state.hasError());
    EXPECT_EQ(state.error(), container->read(flakyProvider).error());
    EXPECT_EQ(scheduler->pendingCount(), 0);
}

TEST(RetryRule, CustomRuleDecidesTheDelay)
{
    // n counts failures from 1 and nullopt means giving up: this rule waits 1000ms, then 2000ms,
    // and stops at n = 3.
    const ZRetry rule = ZRetry::custom([](int n, std::exception_ptr) -> std::optional<std::chrono::milliseconds> {
        if (n > 2)
            return std::nullopt;
        return std::chrono::milliseconds(n * 1000);
    });
    EXPECT_EQ(rule.delayFor(1, nullptr), 1000ms);
    EXPECT_EQ(rule.delayFor(3, nullptr), std::nullopt);
    EXPECT_EQ(ZRetry::none().delayFor(1, nullptr), std::nullopt);
    // The standard schedule has ten delays, so 11 is the first number without one.
    EXPECT_EQ(ZRetry::standard().delayFor(11, nullptr), std::nullopt);
}

} // namespace

TEST_F(AutomaticRetry, ARetryFromTheViewReloadsTheFailedSourceAsWellWhereAnInvalidationDoesNot)
{
    journal().flakyThrowsProgrammingError = true; // never retried automatically
    journal().flakySucceedOn = 2;
    auto sub = container->listen(dependentProvider, [](const auto &, const auto &) {});
    // Runs what is queued, at most ten steps, so a queue that keeps refilling ends in a failed
    // check and not in a hang.
    const auto runTurns = [&] {
        for (int i = 0; i < 10 && scheduler->pendingCount() > 0; ++i)
            scheduler->runNext();
    };
    runTurns();
    ASSERT_TRUE(container->read(dependentProvider).hasError());

    // Rebuilds the dependent alone. It meets the error its source still holds, so the source's
    // build count stays at 1.
    container->invalidate(dependentProvider);
    runTurns();
    EXPECT_TRUE(container->read(dependentProvider).hasError());
    EXPECT_EQ(journal().flakyBuilds, 1);

    // Reaches through to the failed source, whose second build succeeds and lets the dependent
    // finish with data.
    container->retry(dependentProvider);
    runTurns();
    const auto state = container->read(dependentProvider);
    ASSERT_TRUE(state.isData()) << errorText(state.error()).toStdString();
    EXPECT_EQ(state.value(), 20);
    EXPECT_EQ(journal().flakyBuilds, 2);
}
