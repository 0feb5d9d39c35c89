/*
 * Follows an update offer from the backend's version row to the desktop updater. A row is parsed
 * into version and build, compared with the installed pair, and the availability then decides
 * between the dashboard banner and the desktop updater. The fixture tests read the auto-updater
 * provider first, run the checker provider's task to its end, and judge the result by the
 * notifier, the updater and the collected log lines.
 */
#include "features/app/domain/app_update_availability.h"
#include "features/app/domain/app_update_providers.h"
#include "features/app/domain/auto_updater_client.h"
#include "features/app/domain/desktop_auto_updater_notifier.h"
#include "platform/state/provider_container.h"
#include "platform/updater/desktop_updater.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

TEST(AppVersionInfo, isNewerThanTheInstalledBuild)
{
    struct Case {
        const char *latest;
        qint64 latestBuild;
        bool newer;
    };
    // Installed: 1.2.0 with build 5.
    const Case cases[] = {{"1.2", 6, true},     {"1.2.0", 5, false},  {"1.3.0", 1, true},
                          {"1.1.9", 99, false}, {"beta", 100, false}, {"1.2.0.0", 4, false}};
    for (const Case &c : cases) {
        const AppVersionInfo latest(QString::fromUtf8(c.latest), c.latestBuild);
        EXPECT_EQ(latest.isNewerThan(5, QStringLiteral("1.2.0")), c.newer) << c.latest << "+" << c.latestBuild;
    }
}

// Text made of digits counts like an integer, so "42" gives 42. The JSON library parses 12.0 as a
// floating-point number, which is not accepted and gives 0, as do other text, null and a missing
// key.
TEST(AppVersionInfo, readsTheBuildNumberFromIntegersAndDigitTextsOnly)
{
    const std::pair<nlohmann::json, qint64> cases[] = {
        {nlohmann::json::parse(R"({"platform":"windows","version":"1.3.0","build_number":7})"), 7},
        {nlohmann::json::parse(R"({"version":"1.3.0","build_number":"42"})"), 42},
        {nlohmann::json::parse(R"({"version":"1.3.0","build_number":"abc"})"), 0},
        {nlohmann::json::parse(R"({"version":"1.3.0","build_number":12.0})"), 0},
        {nlohmann::json::parse(R"({"version":"1.3.0","build_number":null})"), 0},
        {nlohmann::json::parse(R"({"version":"1.3.0"})"), 0},
    };
    for (const auto &[row, build] : cases) {
        const AppVersionInfo info = AppVersionInfo::fromJson(row);
        EXPECT_EQ(info.buildNumber(), build) << row.dump();
        EXPECT_EQ(info.version(), QStringLiteral("1.3.0"));
    }
    EXPECT_EQ(AppVersionInfo::fromJson(nlohmann::json::object()).version(), QString());
}

// The same newer version goes two ways: on windows the update is available but left to the desktop
// updater, on linux the banner announces it. With no latest version known there is no update.
TEST(AppUpdateAvailability, neverShowsTheDashboardBannerWhereADesktopUpdaterRuns)
{
    const AppVersionInfo newer(QStringLiteral("1.3.0"), 7);
    const AppUpdateAvailability windows(QStringLiteral("windows"), QStringLiteral("1.2.0"), 5, newer);
    EXPECT_TRUE(windows.isUpdateAvailable());
    EXPECT_TRUE(windows.usesDesktopAutoUpdater());
    EXPECT_FALSE(windows.showsDashboardBanner());
    const AppUpdateAvailability linux_(QStringLiteral("linux"), QStringLiteral("1.2.0"), 5, newer);
    EXPECT_TRUE(linux_.showsDashboardBanner());
    EXPECT_FALSE(
        AppUpdateAvailability(QStringLiteral("linux"), QStringLiteral("1.2.0"), 5, std::nullopt).isUpdateAvailable());
}

// The base address is given with and without its trailing slash, and both must give the same feed
// address.
TEST(DesktopAutoUpdater, feedUrlHasASingleSlashBeforeStorage)
{
    const QString expected =
        QStringLiteral("https://b.example/storage/v1/object/public/quenlar_public/downloads/appcast-windows.xml");
    EXPECT_EQ(DesktopAutoUpdaterNotifier::feedUrlFor(QStringLiteral("https://b.example/"), QStringLiteral("windows")),
              expected);
    EXPECT_EQ(DesktopAutoUpdaterNotifier::feedUrlFor(QStringLiteral("https://b.example"), QStringLiteral("windows")),
              expected);
}

class DesktopAutoUpdaterTest : public testing::Test {
protected:
    // Adds a logger that collects into the log and a loopback backend address to the overrides of
    // the single test. The address ends in a slash, so the slash rule also matters for the feed
    // handed to the updater.
    ZProviderContainer makeContainer(std::vector<ZOverride> extra)
    {
        // The local copy lets the logger's callback share ownership of the list; capturing the
        // member directly would capture the fixture pointer instead.
        auto log = this->log;
        extra.push_back(loggerProvider.overrideWithValue(std::make_shared<QuenlarLogger>(
            [log](QuenlarLogger::Level, const QStringList &lines) { log->append(lines.join('\n')); })));
        extra.push_back(updateBackendUrlProvider.overrideWithValue(QStringLiteral("http://127.0.0.1:9/")));
        return ZProviderContainer(std::move(extra));
    }
    bool logged(const QString &text) const
    {
        return std::any_of(log->begin(), log->end(), [&](const QString &line) { return line.contains(text); });
    }
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
};

// Reading the provider already yields the feed address in its state. The checker is then run to
// its end, after which the updater must hold that address and the hourly schedule.
TEST_F(DesktopAutoUpdaterTest, handsFeedAndScheduleToTheUpdaterAndChecksInTheForeground)
{
    ZDesktopUpdaterOptions options; // no transport: a check ends as "not set up" without touching the network
    auto updater = std::make_shared<ZDesktopUpdater>(options);
    auto finished = std::make_shared<int>(0);
    QObject::connect(updater.get(), &ZDesktopUpdater::checkFinished, [finished] { ++*finished; });
    ZProviderContainer container = makeContainer({desktopUpdaterProvider.overrideWithValue(updater)});
    const DesktopAutoUpdaterState state = container.read(desktopAutoUpdaterProvider);
    EXPECT_EQ(
        state.feedUrl,
        QStringLiteral("http://127.0.0.1:9/storage/v1/object/public/quenlar_public/downloads/appcast-windows.xml"));
    test_support::runTask(container.read(desktopUpdateCheckerProvider)());
    EXPECT_TRUE(container.readNotifier(desktopAutoUpdaterProvider)->isInitialized());
    EXPECT_EQ(updater->feedUrl(), QUrl(state.feedUrl));
    EXPECT_EQ(updater->scheduledCheckInterval(), std::chrono::seconds(3600));
    // Exactly one finished check: neither a missing one nor a second one started beside it passes.
    EXPECT_EQ(*finished, 1);
    EXPECT_TRUE(logged(QStringLiteral("Desktop auto-updater initialized: ")));
}

// The client provider throws when it is created. The notifier has to catch that and log it, and
// the checker's task must still come to its end.
TEST_F(DesktopAutoUpdaterTest, aFailedInitializationMakesChecksReturnAtOnce)
{
    ZProviderContainer container = makeContainer({autoUpdaterClientProvider.overrideWith(
        [](ZRef &) -> std::shared_ptr<AutoUpdaterClient> { throw std::runtime_error("no updater here"); })});
    container.read(desktopAutoUpdaterProvider);
    test_support::runTask(container.read(desktopUpdateCheckerProvider)());
    EXPECT_FALSE(container.readNotifier(desktopAutoUpdaterProvider)->isInitialized());
    EXPECT_TRUE(logged(QStringLiteral("Desktop auto-updater init failed: no updater here")));
    // Separates returning early from trying a check that then fails, which would leave this text
    // in the log.
    EXPECT_FALSE(logged(QStringLiteral("check failed")));
}

} // namespace
