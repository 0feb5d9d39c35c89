#include "platform/crash/crash_dsn.h"
#include "platform/crash/crash_reporter.h"
#include "platform/errors/auth_exceptions.h"
#include "platform/errors/http_exceptions.h"
#include "platform/errors/timeout_exception.h"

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

struct DsnCase {
    const char *dsn;
    bool valid;
    const char *endpoint;
    const char *auth;
};

class CrashDsnTest : public ::testing::TestWithParam<DsnCase> {};

TEST_P(CrashDsnTest, ParsesEndpointAndAuth)
{
    const DsnCase &c = GetParam();
    const auto dsn = ZCrashDsn::parse(QString::fromUtf8(c.dsn));
    ASSERT_EQ(dsn.has_value(), c.valid);
    if (!c.valid)
        return;
    EXPECT_EQ(dsn->envelopeUrl().toString().toStdString(), c.endpoint);
    EXPECT_EQ(dsn->authHeader(QStringLiteral("quenlar.cpp/1.0.0")).toStdString(), c.auth);
}

INSTANTIATE_TEST_SUITE_P(
    Dsns, CrashDsnTest,
    ::testing::Values(
        DsnCase{"https://abc123@o42.ingest.sentry.io/4505", true, "https://o42.ingest.sentry.io/api/4505/envelope/",
                "Sentry sentry_version=7, sentry_client=quenlar.cpp/1.0.0, sentry_key=abc123"},
        DsnCase{"http://key:sec@127.0.0.1:9000/relay/path/7", true, "http://127.0.0.1:9000/relay/path/api/7/envelope/",
                "Sentry sentry_version=7, sentry_client=quenlar.cpp/1.0.0, sentry_key=key, sentry_secret=sec"},
        DsnCase{"", false, "", ""}, DsnCase{"   ", false, "", ""},
        DsnCase{"https://o42.ingest.sentry.io/4505", false, "", ""}, // no public key
        DsnCase{"https://abc@o42.ingest.sentry.io/", false, "", ""}, // no project id
        DsnCase{"ftp://abc@example.com/1", false, "", ""}, // not http(s)
        DsnCase{"file:///tmp/x", false, "", ""}));

class CrashReporterTest : public ::testing::Test {
protected:
    void initReporter(QString dsn, int maxQueued = 30)
    {
        ZCrashReporterOptions options;
        options.dsn = std::move(dsn);
        options.tracesSampleRate = 0.2;
        options.diagnosticLevel = ZCrashDiagnosticLevel::fatal;
        options.maxQueuedEvents = maxQueued;
        options.requestTimeout = 5s;
        options.beforeSend = [this](ZCrashEvent event) -> std::optional<ZCrashEvent> {
            seen.push_back(event);
            if (event.tags && event.tags->contains(QStringLiteral("drop")))
                return std::nullopt;
            if (event.tags && event.tags->contains(QStringLiteral("explode")))
                throw std::runtime_error("hook failed");
            return event;
        };
        reporter.init(std::move(options));
    }

    FakeCrashEndpoint endpoint;
    ZCrashReporter reporter;
    std::vector<ZCrashEvent> seen;
};

TEST_F(CrashReporterTest, CapturedFailureArrivesAsEnvelopeWithTagAndAuth)
{
    initReporter(endpoint.dsn());
    runTask(reporter.captureException(
        failure(std::logic_error("widget state broken")), QStringLiteral("frame #0"),
        ZCrashReporter::Tags{{QStringLiteral("app_error_context"), QStringLiteral("AuthNotifier.signIn failed")}}));
    EXPECT_TRUE(runTask(reporter.flush(5s)));

    ASSERT_EQ(endpoint.requests().size(), 1u);
    const FakeCrashEndpoint::Request &request = endpoint.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/42/envelope/");
    EXPECT_EQ(request.headers.value("content-type"), "application/x-sentry-envelope");
    EXPECT_TRUE(
        request.headers.value("x-sentry-auth").startsWith("Sentry sentry_version=7, sentry_client=quenlar.cpp/"));
    EXPECT_TRUE(request.headers.value("x-sentry-auth").endsWith("sentry_key=publickey"));
    EXPECT_FALSE(request.body.contains('\r'));
    ASSERT_TRUE(request.wellFormed);
    ASSERT_EQ(request.events.size(), 1u);

    const nlohmann::json &event = request.events.front();
    EXPECT_EQ(event["event_id"], request.envelopeHeader["event_id"]);
    EXPECT_EQ(event["event_id"].get<std::string>().size(), 32u);
    EXPECT_EQ(request.envelopeHeader["sdk"]["name"], "quenlar.cpp");
    EXPECT_EQ(event["platform"], "native");
    EXPECT_EQ(event["level"], "error");
    EXPECT_EQ(event["environment"], "production");
    EXPECT_EQ(event["tags"], (nlohmann::json{{"app_error_context", "AuthNotifier.signIn failed"}}));
    EXPECT_EQ(event["exception"]["values"][0]["type"], "std::logic_error");
    EXPECT_EQ(event["exception"]["values"][0]["value"], "widget state broken");
    EXPECT_EQ(event["exception"]["values"][0]["mechanism"]["handled"], true);
    EXPECT_EQ(event["extra"]["stack_trace"], "frame #0");
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(CrashReporterTest, BeforeSendSeesEveryEventAndDroppedOnesNeverLeave)
{
    initReporter(endpoint.dsn());
    const ZCrashReporter::Tags drop{{QStringLiteral("drop"), QStringLiteral("1")}};
    const ZCrashReporter::Tags explode{{QStringLiteral("explode"), QStringLiteral("1")}};
    EXPECT_FALSE(reporter.capture(failure(std::runtime_error("one")), {}, drop));
    EXPECT_FALSE(reporter.capture(failure(std::runtime_error("two")), {}, explode));
    EXPECT_TRUE(reporter.capture(failure(std::runtime_error("kept")), {}));
    ASSERT_TRUE(waitUntil([&] { return endpoint.events().size() == 1 && reporter.pendingCount() == 0; }));

    EXPECT_EQ(seen.size(), 3u);
    ASSERT_EQ(endpoint.events().size(), 1u);
    EXPECT_EQ(endpoint.events().front()["exception"]["values"][0]["value"], "kept");
}

TEST_F(CrashReporterTest, EmptyDsnStillRunsTheHookButSendsNothing)
{
    initReporter(QString());
    EXPECT_FALSE(reporter.isSending());
    runTask(reporter.captureException(failure(std::runtime_error("boom")), {}));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(reporter.pendingCount(), 0);
    EXPECT_TRUE(runTask(reporter.flush(1s)));
    EXPECT_TRUE(endpoint.requests().empty());
}

TEST_F(CrashReporterTest, FlushIsBoundedWhenTheEndpointHangs)
{
    endpoint.setHanging(true);
    initReporter(endpoint.dsn());
    EXPECT_TRUE(reporter.capture(failure(std::runtime_error("stuck")), {}));
    EXPECT_FALSE(runTask(reporter.flush(100ms), 5s));
    EXPECT_EQ(reporter.pendingCount(), 1);
}

TEST_F(CrashReporterTest, QueueIsBounded)
{
    endpoint.setHanging(true);
    initReporter(endpoint.dsn(), 3);
    int queued = 0;
    for (int i = 0; i < 10; ++i)
        queued += reporter.capture(failure(std::runtime_error("burst")), {}) ? 1 : 0;
    EXPECT_EQ(queued, 3);
    EXPECT_EQ(reporter.pendingCount(), 3);
}

TEST_F(CrashReporterTest, RateLimitAnswerStopsFurtherUploads)
{
    endpoint.setResponse(429, {{"Retry-After", "60"}});
    initReporter(endpoint.dsn());
    EXPECT_TRUE(reporter.capture(failure(std::runtime_error("first")), {}));
    EXPECT_TRUE(runTask(reporter.flush(5s)));
    EXPECT_FALSE(reporter.capture(failure(std::runtime_error("second")), {}));
    EXPECT_EQ(endpoint.requests().size(), 1u);
}

TEST(CrashReporterEvent, CarriesTypedTextFormsAndChainsOldestFirst)
{
    ZCrashReporter reporter;
    const ZCrashEvent timeout =
        reporter.eventFor(failure(TimeoutException(QStringLiteral("Request timed out"), 12s)), {}, std::nullopt);
    ASSERT_EQ(timeout.exceptions.size(), 1);
    EXPECT_EQ(timeout.exceptions.front().type, QStringLiteral("TimeoutException"));
    EXPECT_TRUE(timeout.thrownText->startsWith(QStringLiteral("TimeoutException after 0:00:12")));
    EXPECT_FALSE(timeout.tags.has_value());

    std::exception_ptr chained;
    try {
        try {
            throw ClientSocketException(QStringLiteral("Connection refused"));
        } catch (...) {
            std::throw_with_nested(std::runtime_error("sync failed"));
        }
    } catch (...) {
        chained = std::current_exception();
    }
    const ZCrashEvent event = reporter.eventFor(chained, {}, std::nullopt);
    ASSERT_EQ(event.exceptions.size(), 2);
    EXPECT_EQ(event.exceptions.at(0).type, QStringLiteral("ClientException with SocketException"));
    EXPECT_EQ(event.exceptions.at(1).value, QStringLiteral("sync failed"));
}

} // namespace

TEST(CrashEventTest, AnExceptionValueCarriesOnlyTheBeginningOfALongText)
{
    const QString page = QStringLiteral("PostgrestException(message: <html>") + QString(5000, QLatin1Char('x'))
                         + QStringLiteral("</html>)");
    ZCrashEvent event;
    event.exceptions.append(ZCrashException{.type = QStringLiteral("PostgrestException"), .value = page});
    event.exceptions.append(ZCrashException{.type = QStringLiteral("ZStateError"), .value = QStringLiteral("short")});
    const nlohmann::ordered_json json = event.toJson(QStringLiteral("quenlar.cpp"), QStringLiteral("1.0.0"));
    const QString sent = QString::fromStdString(json["exception"]["values"][0]["value"].get<std::string>());
    EXPECT_TRUE(sent.startsWith(page.left(1000)));
    EXPECT_LT(sent.size(), 1100);
    EXPECT_TRUE(sent.endsWith(QStringLiteral("(%1 characters)").arg(page.size())));
    EXPECT_EQ(json["exception"]["values"][1]["value"], "short");
}
