/*
 * Defines the providers and notifiers that the container tests read, watch and invalidate, with a
 * shared journal recording what their builds and disposers do. Asynchronous builds either wait on
 * a gate that the test completes through the journal, or settle by build number. Numbering starts
 * again after a journal reset, so expected events depend on that reset and on the order of builds.
 */
#include "container_test_providers.h"

#include <stdexcept>

namespace container_test {

Journal &journal()
{
    static Journal j;
    return j;
}

int CounterNotifier::build()
{
    // The token outlives this call, so a test can see that the holder ended even after the
    // container is gone.
    journal().lastCounterToken = aliveToken();
    return 0;
}

QCoro::Task<int> ItemsNotifier::build()
{
    // The journal's copy and this local one share a single completion: completing
    // journal().gates[n] resumes the wait below.
    ZCompletion<int> gate;
    journal().gates.push_back(gate);
    co_return co_await gate.wait();
}

QCoro::Task<void> ItemsNotifier::publishLater(ZCompletion<int> gate)
{
    // Held across the suspension, because the caller may drop its last pointer to this notifier
    // before the gate completes.
    const auto keep = keepAlive();
    const int value = co_await gate.wait();
    // A rebuild or disposal during the wait ends this instance, and its late value must not be
    // published.
    if (!isAlive())
        co_return;
    setState(ZAsyncValue<int>::data(value));
}

namespace {

QCoro::Task<int> gatedBuild(ZRef ref)
{
    // Captured by value below, so each disposer reports its own build even after later builds have
    // raised the counter. Both gatedProvider and autoGatedProvider count here.
    const int number = ++journal().gatedBuilds;
    ref.onDispose([number] { journal().events.push_back(QStringLiteral("gated %1 disposed").arg(number)); });
    ZCompletion<int> gate;
    journal().gates.push_back(gate);
    co_return co_await gate.wait();
}

QCoro::Task<int> flakyBuild(ZRef)
{
    const int number = ++journal().flakyBuilds;
    // Does not suspend, so the outcome is settled within the same call.
    co_await std::suspend_never{};
    // With flakySucceedOn = 3, builds 1 and 2 throw and build 3 returns 3, from which
    // dependentBuild makes 30. Numbers start at 1, so -1 matches no build.
    if (number == journal().flakySucceedOn)
        co_return number;
    if (journal().flakyThrowsProgrammingError)
        throw ZStateError(QStringLiteral("malformed row"));
    throw std::runtime_error("backend unreachable");
}

QCoro::Task<int> dependentBuild(ZRef ref)
{
    const int base = co_await ref.watchFuture(flakyProvider);
    co_return base * 10;
}

QCoro::Task<int> gatedPlusOneBuild(ZRef ref)
{
    const int base = co_await ref.watchFuture(gatedProvider);
    co_return base + 1;
}

} // namespace

const ZNotifierProvider<CounterNotifier> counterProvider{"counterProvider"};

const ZProvider<int> doubledProvider{
    "doubledProvider", [](ZRef &ref) {
        const int number = ++journal().doubledBuilds;
        journal().lastDoubledToken = ref.aliveToken();
        ref.onDispose([number] { journal().events.push_back(QStringLiteral("doubled %1 disposed").arg(number)); });
        // Logged before the watch, so the entry stands even if building counterProvider fails.
        journal().events.push_back(QStringLiteral("doubled %1 built").arg(number));
        return ref.watch(counterProvider) * 2;
    }};

const ZProvider<int> autoProvider{"autoProvider",
                                  [](ZRef &ref) {
                                      ++journal().autoBuilds;
                                      ref.onDispose(
                                          [] { journal().events.push_back(QStringLiteral("auto disposed")); });
                                      return 7;
                                  },
                                  {.autoDispose = true}};

const ZProviderFamily<QString, QString> greetingFamily{"greetingFamily", [](ZRef &, const QString &name) {
                                                           ++journal().familyBuilds;
                                                           return QStringLiteral("hello ") + name;
                                                       }};

const ZProvider<QString> loggerProvider = ZProvider<QString>::mustBeOverridden(QStringLiteral("loggerProvider"));

// The lambda looks up cycleBProvider when it runs, not when this constant is initialised, so
// defining that provider afterwards is fine.
const ZProvider<int> cycleAProvider{"cycleAProvider", [](ZRef &ref) { return ref.watch(cycleBProvider) + 1; }};
const ZProvider<int> cycleBProvider{"cycleBProvider", [](ZRef &ref) { return ref.watch(cycleAProvider) + 1; }};

const ZProvider<int> throwingProvider{"throwingProvider",
                                      [](ZRef &) -> int { throw std::runtime_error("sync build failed"); }};

// Retry is off, so a failed gate leads to no further build by itself.
const ZFutureProvider<int> gatedProvider{"gatedProvider", &gatedBuild, {.retry = ZRetry::none()}};
const ZFutureProvider<int> autoGatedProvider{"autoGatedProvider", &gatedBuild, {.autoDispose = true}};
const ZFutureProvider<int> flakyProvider{"flakyProvider", &flakyBuild};
const ZFutureProvider<int> flakyNoRetryProvider{"flakyNoRetryProvider", &flakyBuild, {.retry = ZRetry::none()}};
const ZFutureProvider<int> dependentProvider{"dependentProvider", &dependentBuild};
const ZFutureProvider<int> gatedPlusOneProvider{"gatedPlusOneProvider", &gatedPlusOneBuild};
const ZAsyncNotifierProvider<ItemsNotifier> itemsProvider{"itemsProvider", {.retry = ZRetry::none()}};

const ZProvider<int> listeningProvider{"listeningProvider", [](ZRef &ref) {
                                           // Listening, unlike watching, doesn't rebuild this
                                           // provider when the counter changes; only the callback
                                           // runs.
                                           ref.listen(counterProvider, [](const std::optional<int> &, const int &next) {
                                               journal().events.push_back(QStringLiteral("heard %1").arg(next));
                                           });
                                           return ++journal().listeningBuilds;
                                       }};

const ZProvider<int> selfInvalidatingProvider{"selfInvalidatingProvider", [](ZRef &ref) {
                                                  const int number = ++journal().selfInvalidatingBuilds;
                                                  // Limited to the first build: it still returns 1,
                                                  // the next read rebuilds and returns 2, and then the
                                                  // value stays.
                                                  if (number == 1)
                                                      ref.invalidateSelf();
                                                  return number;
                                              }};

} // namespace container_test
