#pragma once

#include "platform/async/alive_flag.h"
#include "platform/state/subscription.h"

#include <exception>
#include <functional>
#include <vector>

class ZProviderElementBase;

namespace detail {

// What one build of one element owns. A ZRef points here; when the build is over (a rebuild or disposal
// superseded it) `element` is cleared and the alive flag is dead, so late users of the ref fail cleanly.
struct ZBuildRecord {
    explicit ZBuildRecord(ZProviderElementBase *owner) : element(owner) {}

    // Marks the build dead first, then closes its listen subscriptions and runs its disposers, last first.
    void end();
    bool isDependencyFailure(const std::exception_ptr &error) const;

    ZProviderElementBase *element;
    ZAliveFlag alive;
    std::vector<std::function<void()>> disposers;
    std::vector<ZSubscription> subscriptions;
    // Failures that reached this build from providers it watches (they are not retried here).
    std::vector<std::exception_ptr> dependencyFailures;
};

} // namespace detail
