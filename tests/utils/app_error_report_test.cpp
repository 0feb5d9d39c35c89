/*
 * Sends failures through ZAppError::report and reportUnhandledError to a ZCrashReporter that
 * uploads to a local endpoint, and watches three points: the log entries, the calls of the
 * before-send hook and the events that arrived. Together they show where a failure stopped: no
 * hook call means it never reached the client, a hook call without an event means the filter
 * dropped it. Uploads finish on their own time, so a test waits for an expected event and flushes
 * before it claims that nothing more came.
 */
#include "utils/app_error.h"

#include "platform/crash/crash_reporter.h"
#include "platform/errors/auth_exceptions.h"
#include "platform/errors/timeout_exception.h"
#include "platform/errors/z_exception.h"
#include "utils/quenlar_logger.h"
#include "utils/sentry_filter.h"
#include "utils/unhandled_error.h"

#include "support/failure.h"
#include "support/fake_crash_endpoint.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;
using test_support::runTask;
using test_support::waitUntil;

using test_support::failure;

namespace {

// The crash client as start-up configures it, pointed at the loopback stand-in and counting hook calls.
class AppErrorReportTest : public ::testing::Test {
protected:
    AppErrorReportTest()
        : logger([this](QuenlarLogger::Level level, const QStringList &lines) {
              // The lines of one log call become one entry, so the number of entries counts calls,
              // not lines.
              entries.push_back({level, lines.join(QLatin1Char('\n'))});
          })
    {
        ZCrashReporterOptions options;
        options.dsn = endpoint.dsn();
        options.diagnosticLevel = ZCrashDiagnosticLevel::fatal;
        options.beforeSend = [this](ZCrashEvent event) {
            // Counted before the filter decides, so dropped events are included.
            ++hookCalls;
            return filterQuenlarSentryEvent(std::move(event));
        };
        reporter.init(std::move(options));
    }

    // Lets any upload that was queued reach the stand-in.
    void settle() { ASSERT_TRUE(runTask(reporter.flush(5s))); }

    struct Entry {
        QuenlarLogger::Level level;
        QString text;
    };
    // Members are built in this order and destroyed in reverse: the endpoint is there when the
    // constructor asks for its address and outlives the reporter that uploads to it, and the
    // entries outlive the logger that writes to them.
    FakeCrashEndpoint endpoint;
    ZCrashReporter reporter;
    std::vector<Entry> entries;
    QuenlarLogger logger;
    int hookCalls = 0;
};

TEST_F(AppErrorReportTest, UnexpectedFailureIsLoggedAndSentWithContextTag)
{
    runTask(ZAppError::report(logger, failure(ZStateError(QStringLiteral("No restaurant selected"))),
                              QStringLiteral("#0 RestaurantNotifier::build"),
                              QStringLiteral("RestaurantNotifier.build failed"), &reporter));
    // The report may be finished before its upload has arrived, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return endpoint.events().size() == 1; }));
    // Flushing after the first event gives a wrongly sent second one time to arrive, so that the
    // request count at the end means something.
    settle();

    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, QuenlarLogger::Level::error);
    EXPECT_TRUE(entries[0].text.contains(QStringLiteral("RestaurantNotifier.build failed")));
    EXPECT_TRUE(entries[0].text.contains(QStringLiteral("Bad state: No restaurant selected")));
    EXPECT_TRUE(entries[0].text.contains(QStringLiteral("#0 RestaurantNotifier::build")));

    const nlohmann::json event = endpoint.events().front();
    // The whole tag object is compared, so an additional tag would fail the test as well.
    EXPECT_EQ(event["tags"], (nlohmann::json{{"app_error_context", "RestaurantNotifier.build failed"}}));
    // The reported type is a name of its own, not the C++ class name ZStateError.
    EXPECT_EQ(event["exception"]["values"][0]["type"], "StateError");
    EXPECT_EQ(endpoint.requests().size(), 1u);
}

struct SilentCase {
    const char *name;
    std::exception_ptr error;
    int hookCalls; // expected failures never reach the client; those only the event list knows are dropped there
};

TEST_F(AppErrorReportTest, ExpectedFailuresAreLoggedButNeverSent)
{
    const std::vector<SilentCase> cases{
        {"authFailure",
         failure(
             AuthApiException(QStringLiteral("Invalid login credentials"), 400, QStringLiteral("invalid_credentials"))),
         0},
        {"authWithUnlistedText", failure(AuthUnknownException(QStringLiteral("Internal server error"), 500)), 0},
        {"timeout", failure(TimeoutException(QStringLiteral("deadline"), 12s)), 0},
        {"resetLinkExpired", failure(std::runtime_error("Reset link expired")), 1},
    };
    for (const SilentCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the hook count start afresh for each case, while the endpoint keeps its
        // events for the whole test.
        entries.clear();
        hookCalls = 0;
        runTask(ZAppError::report(logger, c.error, {}, QStringLiteral("AuthNotifier.signIn failed"), &reporter));
        settle();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, QuenlarLogger::Level::error);
        EXPECT_EQ(hookCalls, c.hookCalls);
    }
    // A real defect afterwards still arrives: the stand-in was reachable all along.
    runTask(ZAppError::report(logger, failure(std::logic_error("bug")), {}, QStringLiteral("X.y failed"), &reporter));
    // The endpoint's count was never reset, so exactly one event here also shows that none of the
    // four failures above was sent.
    ASSERT_TRUE(waitUntil([&] { return endpoint.events().size() == 1; }));
    EXPECT_EQ(endpoint.events().front()["exception"]["values"][0]["value"], "bug");
}

TEST_F(AppErrorReportTest, ReportNeverRethrowsEvenWhenLoggingThrows)
{
    QuenlarLogger throwingLogger([](QuenlarLogger::Level, const QStringList &) { throw std::runtime_error("sink"); });
    EXPECT_NO_THROW(runTask(ZAppError::report(throwingLogger, failure(std::logic_error("bug")), {},
                                              QStringLiteral("X.y failed"), &reporter)));
    // The event still arrives although the log sink threw: a failing log must not keep the defect
    // from being sent.
    ASSERT_TRUE(waitUntil([&] { return endpoint.events().size() == 1; }));
}

TEST_F(AppErrorReportTest, UnhandledErrorIsLoggedUnderItsLabelAndSentUntagged)
{
    reportUnhandledError(logger, failure(std::logic_error("slot blew up")), QStringLiteral("in slot"),
                         QString::fromLatin1(kUnhandledAsyncErrorLabel), &reporter);
    ASSERT_TRUE(waitUntil([&] { return endpoint.events().size() == 1; }));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].text.contains(QString::fromLatin1(kUnhandledAsyncErrorLabel)));
    const nlohmann::json event = endpoint.events().front();
    EXPECT_TRUE(event["tags"].empty());
    EXPECT_EQ(event["exception"]["values"][0]["mechanism"]["type"], "unhandled");

    reportUnhandledError(logger, failure(AuthApiException(QStringLiteral("Token expired"), 401)), {},
                         QString::fromLatin1(kUnhandledAsyncErrorLabel), &reporter);
    settle();
    // One call for each of the two errors. Unlike ZAppError::report, which stops an authentication
    // failure before the client, this path hands it over and the filter drops it, so the event
    // count stays at one.
    EXPECT_EQ(hookCalls, 2);
    EXPECT_EQ(endpoint.events().size(), 1u);
}

} // namespace
