/*
 * Checks how the data-layer providers are wired: five must be supplied from outside, and the
 * repositories read here are then built on top of them. Most tests put an AppContainer over a
 * local backend, read providers through its container and compare the HTTP clients the
 * repositories hand out. Where the end of the container matters, the test resets it early and
 * keeps its own shared pointer to the client, so the closed state can still be seen. The last test
 * makes a repository directly, with no container.
 */
#include "providers/data_providers.h"

#include "features/ai_insights/data/ai_insights_repository.h"
#include "features/authentication/data/authentication_repository.h"
#include "features/dashboard/data/dashboard_repository.h"
#include "features/dashboard/data/issue_theme_repository.h"
#include "features/settings/data/settings_repository.h"
#include "platform/state/provider_container.h"
#include "utils/bounded_http_client.h"

#include "platform/errors/http_exceptions.h"
#include "platform/errors/z_exception.h"
#include "support/app/app_container_fixture.h"

#include "support/backend_fixture.h"
#include "support/loopback_http_server.h"
#include "support/run_task.h"
#include "support/task_failure.h"

#include <gtest/gtest.h>

TEST(DataProviders, TheFiveStartUpProvidersMustBeOverridden)
{
    ZProviderContainer container;
    // The providers hold different types, so each read is wrapped in a lambda to fit one table.
    const std::vector<std::pair<QString, std::function<void()>>> reads = {
        {QStringLiteral("loggerProvider"), [&] { container.read(loggerProvider); }},
        {QStringLiteral("supabaseDataSourceProvider"), [&] { container.read(supabaseDataSourceProvider); }},
        {QStringLiteral("sharedPrefsDataSourceProvider"), [&] { container.read(sharedPrefsDataSourceProvider); }},
        {QStringLiteral("designProvider"), [&] { container.read(designProvider); }},
        {QStringLiteral("connectionProvider"), [&] { container.read(connectionProvider); }},
    };
    for (const auto &[name, read] : reads) {
        try {
            read();
            // Reached only when the read did not throw; the failure is not fatal, so the remaining
            // providers are still tried.
            ADD_FAILURE() << name.toStdString() << " read without an override";
        } catch (const ZUnsupportedOperationError &e) {
            // The message begins with the provider's own name, so the table's first column must
            // match it exactly, as in "loggerProvider must be overridden at ZProviderContainer
            // creation".
            EXPECT_EQ(e.message(), name + QStringLiteral(" must be overridden at ZProviderContainer creation"));
        }
    }
}

TEST(DataProviders, TheBoundedClientIsSharedAndClosedWithTheContainer)
{
    test_support::LocalBackend backend;
    auto app = std::make_unique<test_support::AppContainer>(backend);
    auto first = app->container().read(boundedHttpClientProvider);
    auto second = app->container().read(boundedHttpClientProvider);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first->isClosed());
    app.reset();
    // `first` still holds the client here, so it was closed by the container's end and not by its
    // last reference going away.
    EXPECT_TRUE(first->isClosed());
}

TEST(DataProviders, DisposingTheContainerFailsTheRequestsInFlightOfEveryRepositoryOnTheSharedClient)
{
    test_support::LoopbackHttpServer server;
    server.on("/functions/v1/slow", server.hang());
    test_support::LocalBackend backend;
    auto app = std::make_unique<test_support::AppContainer>(backend);
    const auto insightsClient = app->container().read(aiInsightsRepositoryProvider)->httpClient();
    const auto themeClient = app->container().read(issueThemeRepositoryProvider)->httpClient();
    ASSERT_EQ(insightsClient, themeClient);

    const QUrl url = server.url(QStringLiteral("/functions/v1/slow"));
    auto fromInsights = insightsClient->post(url, QStringLiteral("{}"), {}, std::chrono::seconds(15));
    auto fromTheme = themeClient->post(url, QStringLiteral("{}"), {}, std::chrono::seconds(15));
    // Both requests must have reached the server before the container goes, or the reset would not
    // meet them in flight.
    ASSERT_TRUE(test_support::waitUntil([&] { return server.requestsTo("/functions/v1/slow").size() == 2; }));
    app.reset();
    // Each task is moved into failureOf and can be waited for only once. The 5 s limit stays below
    // the requests' own 15 s timeout, so a timeout cannot pass for the failure that closing
    // causes.
    for (auto *task : {&fromInsights, &fromTheme}) {
        const std::exception_ptr error = test_support::failureOf(std::move(*task), std::chrono::seconds(5));
        EXPECT_TRUE(test_support::isFailureOf<ClientException>(error));
        EXPECT_TRUE(errorText(error).contains(QStringLiteral("HTTP client is closed")))
            << errorText(error).toStdString();
    }
}

TEST(DataProviders, TheFiveOverridesServeEveryRepository)
{
    test_support::LocalBackend backend;
    test_support::AppContainer app(backend);
    auto &c = app.container();
    EXPECT_NE(c.read(settingsRepositoryProvider), nullptr);
    EXPECT_NE(c.read(authenticationRepositoryProvider), nullptr);
    EXPECT_NE(c.read(appUrlRepositoryProvider), nullptr);
    EXPECT_NE(c.read(appVersionRepositoryProvider), nullptr);
    EXPECT_NE(c.read(dashboardRepositoryProvider), nullptr);
    // The insights and issue-theme repositories share the one bounded client and never make their own.
    const auto insights = c.read(aiInsightsRepositoryProvider);
    const auto theme = c.read(issueThemeRepositoryProvider);
    EXPECT_EQ(insights->httpClient(), c.read(boundedHttpClientProvider));
    EXPECT_EQ(theme->httpClient(), insights->httpClient());
    // A client that was handed in is not the repository's to close; the container closes it, as
    // the shared-client test shows.
    EXPECT_FALSE(theme->ownsHttpClient());
}

TEST(DataProviders, ARepositoryWithoutAClientClosesItsOwn)
{
    std::shared_ptr<ZBoundedHttpClient> own;
    {
        // Given null for both arguments, the repository makes its own client. The copy in `own`
        // outlives the inner block, so the check after it sees what the destructor did.
        ZIssueThemeRepository repository(nullptr, nullptr);
        own = repository.httpClient();
        EXPECT_TRUE(repository.ownsHttpClient());
        EXPECT_FALSE(own->isClosed());
    }
    EXPECT_TRUE(own->isClosed());
}
