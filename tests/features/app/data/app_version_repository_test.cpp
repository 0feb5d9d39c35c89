/*
 * Runs the app-update lookup against a local backend and checks what it offers an installed build.
 * The tests insert version rows, build an application container whose package info is overridden,
 * and read the availability through its provider, so that query, comparison and logging are
 * exercised together. Rows and injected failures have to be in place before the provider is read.
 */
#include "features/app/data/app_version_repository.h"
#include "features/app/domain/app_update_providers.h"
#include "features/dashboard/ui/widgets/dashboard_update_banner.h"
#include "platform/state/async_value.h"

#include "support/app/app_container_fixture.h"
#include "support/backend_fixture.h"
#include "support/run_task.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using test_support::Json;

class AppVersionRepositoryTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a backend that did not start
    // is reported once with its own error text.
    void SetUp() override { ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString(); }

    // The assertion on the returned rows leaves only this helper: the calling test goes on, but is
    // already marked as failed.
    void publish(const char *platform, const char *version, Json build, bool isPublic, const char *releasedAt)
    {
        const Json rows =
            backend.insertRows(QStringLiteral("app_versions"), Json::array({{{"platform", platform},
                                                                             {"version", version},
                                                                             {"build_number", build},
                                                                             {"is_public", isPublic},
                                                                             {"released_at", releasedAt}}}));
        ASSERT_EQ(rows.size(), 1u) << rows.dump();
    }

    // Builds a new container for the call, so that one test can ask for several installed builds
    // without an earlier container's provider state deciding the later answer.
    AppUpdateAvailability offerFor(const char *installedVersion, const char *installedBuild)
    {
        test_support::AppContainer app(
            backend, {.overrides = {packageInfoProvider.overrideWithValue(
                          PackageInfo{QString::fromUtf8(installedVersion), QString::fromUtf8(installedBuild)})}});
        return test_support::runTask(app.container().readFuture(appUpdateAvailabilityProvider));
    }

    test_support::LocalBackend backend;
};

TEST_F(AppVersionRepositoryTest, offersANewerPublishedBuildAndNotAnOlderOne)
{
    // The expected answer is 1.3.0 (7). The two rows after it have higher versions and later
    // dates, so losing either the public filter or the platform filter would change the result.
    publish("windows", "1.1.0", 3, true, "2025-01-01T00:00:00Z");
    publish("windows", "1.3.0", 7, true, "2025-02-01T00:00:00Z");
    publish("windows", "9.0.0", 99, false, "2025-03-01T00:00:00Z"); // not public
    publish("macos", "5.0.0", 50, true, "2025-03-01T00:00:00Z"); // another platform

    const AppUpdateAvailability older = offerFor("1.2.0", "5");
    ASSERT_TRUE(older.latest());
    EXPECT_EQ(*older.latest(), AppVersionInfo(QStringLiteral("1.3.0"), 7));
    EXPECT_TRUE(older.isUpdateAvailable());
    EXPECT_FALSE(older.showsDashboardBanner());

    const AppUpdateAvailability current = offerFor("1.3.0", "7");
    EXPECT_FALSE(current.isUpdateAvailable());
    // The version outranks the build number: build 1 is below the published 7, but 2.0.0 is above
    // 1.3.0, so nothing is offered.
    const AppUpdateAvailability ahead = offerFor("2.0.0", "1");
    EXPECT_FALSE(ahead.isUpdateAvailable());
}

TEST_F(AppVersionRepositoryTest, noPublicRowOffersNothingWithoutAWarning)
{
    publish("windows", "9.0.0", 99, false, "2025-03-01T00:00:00Z");
    // The container is built here rather than through offerFor() because its log is examined after
    // the lookup.
    test_support::AppContainer app(backend, {.overrides = {packageInfoProvider.overrideWithValue(
                                                 PackageInfo{QStringLiteral("1.2.0"), QStringLiteral("5")})}});
    const AppUpdateAvailability offer =
        test_support::runTask(app.container().readFuture(appUpdateAvailabilityProvider));
    EXPECT_FALSE(offer.latest());
    EXPECT_FALSE(offer.isUpdateAvailable());
    EXPECT_FALSE(app.logged(QStringLiteral("Latest app version lookup failed")));
}

TEST_F(AppVersionRepositoryTest, aFailedLookupIsLoggedAndOffersNothing)
{
    // The failure has to be injected before the future is read. The future still completes with a
    // value: a lookup error turns into "no latest version" plus a log line.
    backend.inject({.path = QStringLiteral("/rest/v1/app_versions"),
                    .status = 500,
                    .body = R"({"code":"XX000","message":"boom","details":null,"hint":null})"});
    test_support::AppContainer app(backend, {.overrides = {packageInfoProvider.overrideWithValue(
                                                 PackageInfo{QStringLiteral("1.2.0"), QStringLiteral("5")})}});
    const AppUpdateAvailability offer =
        test_support::runTask(app.container().readFuture(appUpdateAvailabilityProvider));
    EXPECT_FALSE(offer.latest());
    EXPECT_TRUE(app.logged(QStringLiteral("Latest app version lookup failed: ")));
}

TEST_F(AppVersionRepositoryTest, theDashboardBannerStaysEmptyOnWindows)
{
    publish("windows", "1.3.0", 7, true, "2025-02-01T00:00:00Z");
    test_support::AppContainer app(backend, {.overrides = {packageInfoProvider.overrideWithValue(
                                                 PackageInfo{QStringLiteral("1.2.0"), QStringLiteral("5")})}});
    // Declared after the container and therefore destroyed before it, together with the banner,
    // which is its child.
    QWidget page;
    auto *banner = new DashboardUpdateBanner(app.container(), &page);
    page.show();
    // Waits for the data first: a banner that is hidden while the lookup is still running would
    // prove nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.container().read(appUpdateAvailabilityProvider).isData(); }, 60000));
    EXPECT_TRUE(app.container().read(appUpdateAvailabilityProvider).value().isUpdateAvailable());
    // isHidden() tells the banner's own state, while isVisible() would also depend on the page
    // being shown.
    EXPECT_TRUE(banner->isHidden());
}

} // namespace
