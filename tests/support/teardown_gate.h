#pragma once

#include <QCoroTask>

namespace test_support {

// A wait that stands in for "never" in fixtures (a build that never arrives, a reply that never comes): it ends only
// when a test's container is torn down, so that no coroutine is still suspended when the process ends.
QCoro::Task<void> untilTeardown();

// Ends every wait of untilTeardown() started so far; the test container calls it before it is disposed.
void releaseTeardownWaiters();

} // namespace test_support
