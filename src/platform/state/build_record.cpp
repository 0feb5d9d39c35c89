/*
 * Tears down one build in a fixed order and tells whether an error came from a watched provider.
 */
#include "platform/state/build_record.h"

#include "platform/async/unhandled_error.h"

#include <algorithm>

namespace detail {

void ZBuildRecord::end()
{
    // A null element means the build has already ended, so a second or nested call does nothing.
    if (!element)
        return;
    element = nullptr;
    alive.kill();
    // Moved out first, so a callback that reaches this record does not change the list being
    // walked.
    auto subs = std::move(subscriptions);
    subscriptions.clear();
    for (auto &sub : subs)
        sub.close();
    auto callbacks = std::move(disposers);
    disposers.clear();
    for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
            reportUnhandledError(std::current_exception(), QStringLiteral("provider onDispose"));
        }
    }
}

bool ZBuildRecord::isDependencyFailure(const std::exception_ptr &error) const
{
    // Pointers match by exception object: the same kind of error thrown anew is not found.
    return std::find(dependencyFailures.begin(), dependencyFailures.end(), error) != dependencyFailures.end();
}

} // namespace detail
