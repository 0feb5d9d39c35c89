#pragma once

// Providers shared by the container tests: process-wide constants, as in the application.

#include "platform/async/completion.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"
#include "support/platform/provider_family.h"

#include <QString>

#include <deque>
#include <stdexcept>
#include <vector>

namespace container_test {

// What the builds and disposers did, reset before every test.
struct Journal {
    std::vector<QString> events;
    int doubledBuilds = 0;
    int autoBuilds = 0;
    int familyBuilds = 0;
    int gatedBuilds = 0;
    int flakyBuilds = 0;
    int listeningBuilds = 0;
    int selfInvalidatingBuilds = 0;
    int flakySucceedOn = -1; // build number that succeeds; -1: never
    bool flakyThrowsProgrammingError = false;
    std::deque<ZCompletion<int>> gates;
    ZAliveToken lastDoubledToken;
    ZAliveToken lastCounterToken;

    // Fails the gates still open, so no build is left suspended for ever, then forgets everything.
    void reset()
    {
        auto open = std::move(gates);
        for (auto &gate : open)
            gate.fail(std::make_exception_ptr(std::runtime_error("test over")));
        *this = Journal();
    }
};
Journal &journal();

class CounterNotifier : public ZNotifier<int> {
public:
    int build() override;
    void increment() { setState(state() + 1); }
    void set(int value) { setState(value); }
};

class ItemsNotifier : public ZAsyncNotifier<int> {
public:
    QCoro::Task<int> build() override;
    // Awaits `gate`, then publishes its value unless the holder was rebuilt or disposed meanwhile.
    QCoro::Task<void> publishLater(ZCompletion<int> gate);
};

extern const ZNotifierProvider<CounterNotifier> counterProvider;
extern const ZProvider<int> doubledProvider; // watches counterProvider
extern const ZProvider<int> autoProvider; // auto-dispose
extern const ZProviderFamily<QString, QString> greetingFamily;
extern const ZProvider<QString> loggerProvider; // must be overridden
extern const ZProvider<int> cycleAProvider; // watches cycleBProvider, which watches it back
extern const ZProvider<int> cycleBProvider;
extern const ZProvider<int> throwingProvider;
extern const ZFutureProvider<int> gatedProvider; // each build awaits a new gate in journal().gates
extern const ZFutureProvider<int> autoGatedProvider;
extern const ZFutureProvider<int> flakyProvider; // fails (standard retry) until flakySucceedOn
extern const ZFutureProvider<int> flakyNoRetryProvider;
extern const ZFutureProvider<int> dependentProvider; // awaits flakyProvider's future
extern const ZFutureProvider<int> gatedPlusOneProvider; // awaits gatedProvider's future
extern const ZAsyncNotifierProvider<ItemsNotifier> itemsProvider;
extern const ZProvider<int> listeningProvider; // listens to counterProvider in its build
extern const ZProvider<int> selfInvalidatingProvider; // invalidates itself during its first build

} // namespace container_test
