/*
 * Runs a table of named scenarios against ZProviderContainer, covering rebuilds, listeners,
 * disposal, overrides, failures and asynchronous results. The providers are process-wide constants
 * while their states belong to a container, so each scenario makes its own World. Tests steer
 * asynchronous builds by completing the journal's gates, indexed in the order the builds started,
 * and let queued work run by settling turns. The fixture resets the journal around each scenario,
 * which keeps build numbers and gate indexes predictable.
 */
#include "container_test_providers.h"

#include "platform/async/next_turn.h"
#include "platform/errors/z_exception.h"
#include "platform/state/provider_container.h"
#include "support/platform/manual_scheduler.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace container_test;
using namespace std::chrono_literals;

namespace {

// Lets every callback queued for the next turn run (the container's flush queues at most one more turn).
void settleTurns()
{
    // A flush and its one follow-up take two turns; the third is spare.
    for (int i = 0; i < 3; ++i)
        test_support::runTask(nextTurn());
}

// The scheduler is declared first because the constructor passes it to the container, and members
// are initialised in declaration order. Holding the container by pointer lets a scenario destroy
// it early and then look at what is left.
struct World {
    std::shared_ptr<ZManualScheduler> scheduler = std::make_shared<ZManualScheduler>();
    std::unique_ptr<ZProviderContainer> container;
    explicit World(std::vector<ZOverride> overrides = {})
        : container(std::make_unique<ZProviderContainer>(std::move(overrides), scheduler))
    {}
    // Must not be called once a scenario has reset the container pointer.
    ZProviderContainer &c() { return *container; }
};

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct Case {
    const char *name;
    std::function<void()> run;
};

// GoogleTest finds this by argument-dependent lookup and prints the scenario's name in place of
// the object's raw bytes.
[[maybe_unused]] void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// What one owner chose: started afresh for the next one.
const ZNotifierProvider<CounterNotifier> perUserCounterProvider{"perUserCounterProvider", {.perUser = true}};

// Built on first use, which happens while the suite is being registered. The lambdas run later,
// inside the fixture, so filling the table creates no container and leaves the journal alone.
const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        // A listener of a per-user holder that reads it (as a page that shows it does) hears the fresh state and
        // reads it without meeting the holder mid-build; holders of the container as a whole keep their state.
        {"AResetStartsPerUserHoldersAfreshAndTheirListenersReadTheNewState",
         [] {
             World w;
             w.c().readNotifier(counterProvider)->set(3);
             w.c().readNotifier(perUserCounterProvider)->set(4);
             std::vector<std::string> heard;
             auto sub = w.c().listen(perUserCounterProvider, [&](const std::optional<int> &, const int &next) {
                 // A failed read is recorded as text, so it shows up in the comparison below and
                 // does not escape through the container's notification.
                 try {
                     heard.push_back(std::to_string(next) + " read "
                                     + std::to_string(w.c().read(perUserCounterProvider)));
                 } catch (const ZStateError &e) {
                     heard.push_back(e.message().toStdString());
                 }
             });
             w.c().resetPerUserState();
             EXPECT_EQ(w.c().read(perUserCounterProvider), 0);
             // The per-user state goes from 4 back to the 0 that build() returns. One entry means
             // one notification, and its second number is what the container returned from inside
             // the callback.
             EXPECT_EQ(heard, (std::vector<std::string>{"0 read 0"}));
             EXPECT_EQ(w.c().read(counterProvider), 3);
         }},
        {"RebuildsWhenAWatchedStateChanges",
         [] {
             World w;
             EXPECT_EQ(w.c().read(doubledProvider), 0);
             // Declared before the subscription, so it is destroyed after it and the callback
             // never writes to a dead vector.
             std::vector<std::pair<std::optional<int>, int>> seen;
             auto sub = w.c().listen(doubledProvider, [&](const std::optional<int> &prev, const int &next) {
                 seen.emplace_back(prev, next);
             });
             w.c().readNotifier(counterProvider)->set(4);
             // The dependent rebuilds on the next turn, or at once when read in between.
             EXPECT_TRUE(seen.empty());
             // The read forces the pending rebuild, 4 * 2 = 8, and the listener has been told by
             // the time it returns.
             EXPECT_EQ(w.c().read(doubledProvider), 8);
             ASSERT_EQ(seen.size(), 1u);
             EXPECT_EQ(seen[0].first, 0);
             EXPECT_EQ(seen[0].second, 8);
             w.c().readNotifier(counterProvider)->increment();
             // Nothing reads the provider this time, so the rebuild to 5 * 2 = 10 has to come from
             // the queued turn.
             EXPECT_TRUE(test_support::waitUntil([&] { return seen.size() == 2; }));
             EXPECT_EQ(seen[1].second, 10);
             // One build for the first read, one after set(4) and one after the increment.
             EXPECT_EQ(journal().doubledBuilds, 3);
         }},
        {"OnDisposeRunsBeforeEachRebuildAndTheOldRefDies",
         [] {
             World w;
             w.c().read(doubledProvider);
             // A copy that keeps following build 1 after the journal's own token is replaced by
             // that of build 2.
             const ZAliveToken first = journal().lastDoubledToken;
             EXPECT_TRUE(first);
             w.c().invalidate(doubledProvider);
             // The old build's ref ends at the invalidation itself, before anything asks for a new
             // value.
             EXPECT_FALSE(first);
             w.c().read(doubledProvider);
             EXPECT_EQ(journal().events,
                       (std::vector<QString>{"doubled 1 built", "doubled 1 disposed", "doubled 2 built"}));
             EXPECT_TRUE(journal().lastDoubledToken);
             w.c().dispose();
             EXPECT_FALSE(journal().lastDoubledToken);
             // Disposing the container runs the disposer of build 2, the one still current.
             EXPECT_EQ(journal().events.back(), QStringLiteral("doubled 2 disposed"));
         }},
        {"ListenGivesPreviousAndNextAndFiresImmediatelyOnRequest",
         [] {
             World w;
             std::vector<std::pair<std::optional<int>, int>> seen;
             auto sub =
                 w.c().listen(counterProvider,
                              [&](const std::optional<int> &prev, const int &next) { seen.emplace_back(prev, next); },
                              {.fireImmediately = true});
             ASSERT_EQ(seen.size(), 1u);
             // The immediate call has no earlier state to report, so the previous value is empty
             // rather than 0.
             EXPECT_EQ(seen[0].first, std::nullopt);
             EXPECT_EQ(seen[0].second, 0);
             auto counter = w.c().readNotifier(counterProvider);
             counter->set(0); // equal: no notification
             counter->set(3);
             counter->set(3);
             sub.close();
             counter->set(9);
             // Five calls could have notified but two entries remain: the immediate 0 and the
             // change from 0 to 3. The repeated 3 is equal, and the 9 comes after the subscription
             // closed.
             ASSERT_EQ(seen.size(), 2u);
             EXPECT_EQ(seen[1].first, 0);
             EXPECT_EQ(seen[1].second, 3);
         }},
        {"AutoDisposeWaitsForTheTurnSoAQuickReWatchKeepsTheValue",
         [] {
             World w;
             auto sub = w.c().listen(autoProvider, [](auto &, auto &) {});
             sub.close();
             // Losing the last listener only makes the state due for disposal, so it still exists
             // in the same turn.
             EXPECT_TRUE(w.c().exists(autoProvider));
             auto again = w.c().listen(autoProvider, [](auto &, auto &) {});
             settleTurns();
             EXPECT_TRUE(w.c().exists(autoProvider));
             // The second listener arrived before the turn ended and took over the first build's
             // state.
             EXPECT_EQ(journal().autoBuilds, 1);
             again.close();
             settleTurns();
             EXPECT_FALSE(w.c().exists(autoProvider));
             EXPECT_EQ(journal().events, (std::vector<QString>{"auto disposed"}));
             EXPECT_EQ(w.c().read(autoProvider), 7);
             // Disposal dropped the value, so this read had to build again.
             EXPECT_EQ(journal().autoBuilds, 2);
         }},
        {"AutoDisposeOfAPlainReadHappensAfterTheTurn",
         [] {
             World w;
             EXPECT_EQ(w.c().read(autoProvider), 7);
             // A read leaves no listener behind, yet the state stays until the turn is over.
             EXPECT_TRUE(w.c().exists(autoProvider));
             settleTurns();
             EXPECT_FALSE(w.c().exists(autoProvider));
         }},
        {"FamilyMembersWithEqualArgumentsShareOneState",
         [] {
             World w;
             // Compares addresses: equal arguments must give the very same provider object, not
             // just one that behaves alike.
             EXPECT_EQ(&greetingFamily(QStringLiteral("ana")), &greetingFamily(QStringLiteral("ana")));
             EXPECT_NE(&greetingFamily(QStringLiteral("ana")), &greetingFamily(QStringLiteral("bo")));
             EXPECT_EQ(w.c().read(greetingFamily(QStringLiteral("ana"))), QStringLiteral("hello ana"));
             // Joined at run time from "an" and 'a', so the match has to rest on the text and not
             // on a shared literal.
             EXPECT_EQ(w.c().read(greetingFamily(QString(QStringLiteral("an")) + QLatin1Char('a'))),
                       QStringLiteral("hello ana"));
             EXPECT_EQ(w.c().read(greetingFamily(QStringLiteral("bo"))), QStringLiteral("hello bo"));
             // Three reads but two distinct arguments, hence two builds.
             EXPECT_EQ(journal().familyBuilds, 2);
             EXPECT_EQ(greetingFamily(QStringLiteral("bo")).name(), QStringLiteral("greetingFamily(bo)"));
         }},
        {"OverridesByValueAndByFactory",
         [] {
             // Replaces just the starting value; the other members come from CounterNotifier.
             class StartsAtTen : public CounterNotifier {
             public:
                 int build() override { return 10; }
             };
             World w({loggerProvider.overrideWithValue(QStringLiteral("test logger")),
                      counterProvider.overrideWith([] { return std::make_shared<StartsAtTen>(); }),
                      autoProvider.overrideWith([](ZRef &ref) { return ref.watch(counterProvider) + 1; })});
             EXPECT_EQ(w.c().read(loggerProvider), QStringLiteral("test logger"));
             // doubledProvider isn't overridden itself but watches the counter that is: 10 * 2 =
             // 20. The replaced autoProvider gives 10 + 1 = 11.
             EXPECT_EQ(w.c().read(doubledProvider), 20);
             EXPECT_EQ(w.c().read(autoProvider), 11);
             // Overrides belong to the container they were given to, so this one starts from the
             // ordinary counter at 0.
             World plain;
             EXPECT_EQ(plain.c().read(doubledProvider), 0);
         }},
        {"MustBeOverriddenFailsWithItsMessage",
         [] {
             World w;
             try {
                 w.c().read(loggerProvider);
                 // Reached only if the read returns; without it a missing exception would let the
                 // scenario pass.
                 ADD_FAILURE() << "no failure";
             } catch (const ZUnsupportedOperationError &e) {
                 EXPECT_EQ(e.message(),
                           QStringLiteral("loggerProvider must be overridden at ZProviderContainer creation"));
             }
         }},
        {"SyncFailuresAndCyclesReachTheReader",
         [] {
             World w;
             EXPECT_THROW(w.c().read(throwingProvider), std::runtime_error);
             // A second read must report the failure again and not return a value left over from
             // the first attempt.
             EXPECT_THROW(w.c().read(throwingProvider), std::runtime_error);
             // Building A watches B, which watches A while A is still being built. The error
             // passes through both builds to this reader.
             EXPECT_THROW(w.c().read(cycleAProvider), ZStateError);
         }},
        {"ListenInsideABuildLastsForThatBuildAndInvalidateSelfRebuilds",
         [] {
             World w;
             EXPECT_EQ(w.c().read(listeningProvider), 1);
             auto counter = w.c().readNotifier(counterProvider);
             counter->set(1);
             // Ends the listener that build 1 registered; the read below registers a new one in
             // build 2.
             w.c().invalidate(listeningProvider);
             EXPECT_EQ(w.c().read(listeningProvider), 2);
             counter->set(2);
             // A listener surviving from build 1 would have added a second "heard 2".
             EXPECT_EQ(journal().events, (std::vector<QString>{"heard 1", "heard 2"}));

             EXPECT_EQ(w.c().read(selfInvalidatingProvider), 1);
             EXPECT_EQ(w.c().read(selfInvalidatingProvider), 2);
             EXPECT_EQ(w.c().read(selfInvalidatingProvider), 2);
         }},
        {"AListenerReadsTheAsyncProviderItHearsGoBackToLoading",
         [] {
             World w;
             std::vector<std::string> heard;
             auto sub = w.c().listen(gatedProvider, [&](const auto &, const ZAsyncValue<int> &next) {
                 try {
                     // What the container returns inside the callback must equal the state the
                     // callback was handed.
                     heard.push_back(w.c().read(gatedProvider) == next ? "same" : "other");
                 } catch (const ZStateError &e) {
                     heard.push_back(e.message().toStdString());
                 }
             });
             ASSERT_EQ(journal().gates.size(), 1u);
             journal().gates[0].complete(1);
             w.c().invalidate(gatedProvider);
             EXPECT_TRUE(w.c().read(gatedProvider).isLoading());
             // One entry for settling with 1, one for the return to loading.
             EXPECT_EQ(heard, (std::vector<std::string>{"same", "same"}));
         }},
        {"SupersededAsyncResultIsDropped",
         [] {
             World w;
             EXPECT_TRUE(w.c().read(gatedProvider).isLoading());
             // Build 1 is still waiting on its gate, so from here on its result is out of date.
             w.c().invalidate(gatedProvider);
             EXPECT_TRUE(w.c().read(gatedProvider).isLoading());
             ASSERT_EQ(journal().gates.size(), 2u);
             // The newer build finishes first. The older one then completes with 1, which must not
             // overwrite the 2.
             journal().gates[1].complete(2);
             journal().gates[0].complete(1);
             const auto state = w.c().read(gatedProvider);
             EXPECT_TRUE(state.isData());
             EXPECT_EQ(state.value(), 2);
             // Build 2 is still current, so its disposer has not run.
             EXPECT_EQ(journal().events, (std::vector<QString>{"gated 1 disposed"}));
         }},
        {"RebuildLoadsWhileCarryingThePreviousValue",
         [] {
             World w;
             w.c().read(gatedProvider);
             journal().gates[0].complete(5);
             w.c().invalidate(gatedProvider);
             const auto state = w.c().read(gatedProvider);
             EXPECT_TRUE(state.isLoading());
             EXPECT_TRUE(state.isRefreshing());
             // Checked with ASSERT because the next line dereferences the pointer.
             ASSERT_TRUE(state.valueOrNull());
             EXPECT_EQ(*state.valueOrNull(), 5);
         }},
        {"WatchFutureAwaitsTheDependencyAndRebuildsOnItsInvalidation",
         [] {
             World w;
             // Starting the dependent also starts gatedProvider, whose build opens gates[0]. 41
             // from that gate becomes 42 here.
             auto sub = w.c().listen(gatedPlusOneProvider, [](auto &, auto &) {});
             EXPECT_TRUE(w.c().read(gatedPlusOneProvider).isLoading());
             journal().gates[0].complete(41);
             // Settling the awaited build does not rebuild the dependent; it receives the value.
             EXPECT_EQ(w.c().read(gatedPlusOneProvider).value(), 42);
             w.c().invalidate(gatedProvider);
             // Only the dependency was invalidated; these turns let the dependent rebuild, which
             // starts the dependency again and opens gates[1].
             settleTurns();
             EXPECT_TRUE(w.c().read(gatedPlusOneProvider).isLoading());
             journal().gates[1].complete(1);
             EXPECT_EQ(w.c().read(gatedPlusOneProvider).value(), 2);
         }},
        // Invalidating a watched holder rebuilds its dependent first (it was invalidated first); the dependent's
        // build then rebuilds the holder. A listener of the holder that reads the dependent (as a page that shows
        // both does) meets no cycle: it sees the dependent's state, and the dependent still follows the holder.
        {"AListenerOfAWatchedHolderReadsTheDependentWhileTheHolderRebuilds",
         [] {
             World w;
             auto dependentSub = w.c().listen(gatedPlusOneProvider, [](auto &, auto &) {});
             journal().gates[0].complete(1);
             ASSERT_EQ(w.c().read(gatedPlusOneProvider).value(), 2);
             std::vector<std::string> heard;
             auto holderSub = w.c().listen(gatedProvider, [&](const auto &, const ZAsyncValue<int> &) {
                 try {
                     const ZAsyncValue<int> dependent = w.c().read(gatedPlusOneProvider);
                     heard.push_back(dependent.isLoading() ? "loading" : "settled");
                 } catch (const ZStateError &e) {
                     heard.push_back(e.message().toStdString());
                 }
             });
             w.c().invalidate(gatedProvider);
             settleTurns();
             ASSERT_EQ(journal().gates.size(), 2u);
             journal().gates[1].complete(5);
             // The first entry is the holder returning to loading, the second its settling with 5.
             // At that second moment the dependent has not yet received the value, so it still
             // reads as loading; afterwards it becomes 5 + 1 = 6.
             EXPECT_EQ(heard, (std::vector<std::string>{"loading", "loading"}));
             EXPECT_EQ(w.c().read(gatedPlusOneProvider).value(), 6);
             // The dependent's watch of the holder stands: the next invalidation reaches it as well.
             w.c().invalidate(gatedProvider);
             settleTurns();
             EXPECT_TRUE(w.c().read(gatedPlusOneProvider).isLoading());
             ASSERT_EQ(journal().gates.size(), 3u);
             journal().gates[2].complete(7);
             EXPECT_EQ(w.c().read(gatedPlusOneProvider).value(), 8);
         }},
        {"ReadFutureKeepsAnAutoDisposeProviderAliveWhileAwaited",
         [] {
             World w;
             auto future = w.c().readFuture(autoGatedProvider);
             settleTurns();
             // There is no listener, so the pending future alone keeps the state through these
             // turns.
             EXPECT_TRUE(w.c().exists(autoGatedProvider));
             journal().gates[0].complete(3);
             EXPECT_EQ(test_support::runTask(std::move(future)), 3);
             settleTurns();
             // With the future finished nothing holds the state any more, and it goes as after a
             // plain read.
             EXPECT_FALSE(w.c().exists(autoGatedProvider));
         }},
        {"DisposeFailsPendingFuturesAndEndsEveryHolderFirst",
         [] {
             World w;
             auto future = w.c().readFuture(gatedProvider);
             w.c().read(doubledProvider);
             // The gate is still open here, so the future can end only by failing; it must not
             // wait for ever on a container that is gone.
             w.container.reset();
             EXPECT_THROW(test_support::runTask(std::move(future)), ZStateError);
             // Newest first: doubledProvider finished its build after gatedProvider.
             EXPECT_EQ(journal().events,
                       (std::vector<QString>{"doubled 1 built", "doubled 1 disposed", "gated 1 disposed"}));
             // counterProvider was built only because doubledProvider watched it, and its holder
             // ends as well.
             EXPECT_FALSE(journal().lastCounterToken);
         }},
        {"AsyncNotifierMemberDropsItsResultAfterARebuild",
         [] {
             World w;
             w.c().read(itemsProvider);
             journal().gates[0].complete(1);
             auto notifier = w.c().readNotifier(itemsProvider);
             // These gates are not in the journal, so its reset won't fail them; the scenario has
             // to complete both itself.
             ZCompletion<int> live, stale;
             auto applied = notifier->publishLater(live);
             live.complete(5);
             EXPECT_EQ(w.c().read(itemsProvider).value(), 5);

             // Suspends inside the first notifier instance, which the invalidation below replaces.
             auto dropped = notifier->publishLater(stale);
             w.c().invalidate(itemsProvider);
             w.c().read(itemsProvider); // a new holder instance, loading with 5
             EXPECT_FALSE(notifier->isAlive());
             EXPECT_TRUE(w.c().readNotifier(itemsProvider)->isAlive());
             // Drops the test's own pointer while the coroutine is suspended, leaving the
             // coroutine's keepAlive() to hold the instance until it resumes.
             notifier.reset();
             // The coroutine resumes, finds its instance no longer alive and returns without
             // publishing 99.
             stale.complete(99);
             // gates[1] belongs to the build of the new instance, so 7 is the value that counts.
             journal().gates[1].complete(7);
             EXPECT_EQ(w.c().read(itemsProvider).value(), 7);
             EXPECT_EQ(test_support::runTask(w.c().readNotifier(itemsProvider)->future()), 7);
         }},
    };
    return all;
}

// The journal is shared by the whole process. Resetting it before a scenario makes builds count
// from 1 and gates from index 0. The reset afterwards runs once the scenario's World is destroyed
// and ends any coroutine still waiting on a journal gate.
class ProviderContainerSemantics : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { journal().reset(); }
    void TearDown() override { journal().reset(); }
};

TEST_P(ProviderContainerSemantics, Holds) { GetParam().run(); }

// Names each test after its scenario, where GoogleTest would otherwise use the index, so inserting
// a row doesn't rename the others.
INSTANTIATE_TEST_SUITE_P(Cases, ProviderContainerSemantics, ::testing::ValuesIn(cases()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
