/*
 * Tests how incoming links become navigation inside the app. A fake source emits links, the
 * notifier turns them into routes, and a navigator function records the routes it is given; log
 * lines are collected as well. Time moves only when a test advances the manual scheduler, which
 * makes the duplicate window exact. A test has to call start() or startWith() before it delivers a
 * link, because the notifier subscribes when its provider is first read.
 */
#include "features/app/domain/app_link_notifier.h"

#include "platform/links/app_link_source.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "support/platform/manual_scheduler.h"
#include "utils/quenlar_logger.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class FakeLinkSource final : public ZAppLinkSource {
public:
    // The link the app was launched with; empty when it was started without one.
    std::optional<QUrl> initial;
    QCoro::Task<std::optional<QUrl>> initialLink() override { co_return initial; }
    // Emits at once. The tests check the routes right after delivering, so they rely on the
    // notifier handling the signal before this returns.
    void deliver(const QString &link) { Q_EMIT linkReceived(QUrl(link)); }
};

class AppLinkNotifierTest : public testing::Test {
protected:
    void start(std::optional<QUrl> initial = std::nullopt)
    {
        // A lambda cannot capture a member by itself, so the shared pointer is copied to a local
        // first. The navigator then shares the list instead of pointing to the fixture.
        auto routes = this->routes;
        startWith(std::move(initial), [routes](const QString &route) { routes->append(route); });
    }

    void startWith(std::optional<QUrl> initial, std::function<void(const QString &)> navigate)
    {
        // Has to be set before the provider is read below, since the notifier asks for the initial
        // link when it starts.
        source->initial = std::move(initial);
        auto log = this->log;
        container = std::make_unique<ZProviderContainer>(
            std::vector<ZOverride>{
                loggerProvider.overrideWithValue(std::make_shared<QuenlarLogger>(
                    [log](QuenlarLogger::Level, const QStringList &lines) { log->append(lines.join('\n')); })),
                appLinkSourceProvider.overrideWithValue(source),
                appLinkNavigatorProvider.overrideWithValue(std::move(navigate)),
            },
            scheduler);
        // The first read creates the notifier; a link delivered before this would have no
        // receiver.
        container->read(appLinkProvider);
    }

    bool logged(const QString &fragment) const
    {
        return std::any_of(log->begin(), log->end(), [&](const QString &line) { return line.contains(fragment); });
    }

    std::shared_ptr<ZManualScheduler> scheduler = std::make_shared<ZManualScheduler>();
    std::shared_ptr<FakeLinkSource> source = std::make_shared<FakeLinkSource>();
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    std::shared_ptr<QStringList> routes = std::make_shared<QStringList>();
    // Declared last and therefore destroyed first, while the scheduler and the source it uses
    // still exist.
    std::unique_ptr<ZProviderContainer> container;
};

TEST_F(AppLinkNotifierTest, aRepeatWithinTheWindowIsSkippedAndFollowedAfterIt)
{
    start();
    source->deliver(QStringLiteral("quenlar://feedback/abc"));
    // The window is 2000 ms long, so this repeat falls just inside it.
    scheduler->advance(1999ms);
    source->deliver(QStringLiteral("quenlar://feedback/abc"));
    EXPECT_EQ(*routes, QStringList{QStringLiteral("/feedback/abc")});
    EXPECT_TRUE(logged(QStringLiteral("Skipping duplicate app link: /feedback/abc")));

    // The skipped repeat does not restart the window.
    scheduler->advance(1ms);
    source->deliver(QStringLiteral("quenlar://feedback/abc"));
    // 1999 + 1 = 2000 ms after the first delivery the link is followed again, so the end of the
    // window already counts as outside.
    EXPECT_EQ(routes->size(), 2);
}

TEST_F(AppLinkNotifierTest, anotherRouteInBetweenLetsTheFirstOneThroughAgain)
{
    start();
    // The third link arrives after 200 ms, well inside the window of the first. It is followed
    // because a repeat is judged against the latest route, which by then is /settings.
    for (const char *link : {"quenlar://feedback/a", "quenlar://settings", "quenlar://feedback/a"}) {
        source->deliver(QString::fromUtf8(link));
        scheduler->advance(100ms);
    }
    EXPECT_EQ(*routes, (QStringList{"/feedback/a", "/settings", "/feedback/a"}));
}

TEST_F(AppLinkNotifierTest, theInitialLinkIsFollowedAfterTheNextTurnAndDeduplicatedWithTheStream)
{
    start(QUrl(QStringLiteral("quenlar://settings")));
    EXPECT_TRUE(routes->isEmpty());
    // Where the router starts: known at once, before any page is built.
    EXPECT_EQ(container->readNotifier(appLinkProvider)->startLocation(),
              std::optional<QString>(QStringLiteral("/settings")));
    // A stream link with the same route arrives before the initial one is handled.
    source->deliver(QStringLiteral("https://portal.example/#/settings"));
    // The stream link was followed at once, so the initial link is the one skipped when its turn
    // comes. The two URLs differ; what makes them duplicates is the common route /settings.
    EXPECT_TRUE(QTest::qWaitFor([&] { return logged(QStringLiteral("Skipping duplicate app link")); }, 60000));
    EXPECT_EQ(*routes, QStringList{QStringLiteral("/settings")});
}

TEST_F(AppLinkNotifierTest, onlyThePathOfALinkIsLogged)
{
    start();
    source->deliver(QStringLiteral("quenlar://password-reset/update?type=recovery&token_hash=SECRET123"));
    // The repeat also produces the "skipping" message, so both kinds of log line are checked for
    // the token.
    source->deliver(QStringLiteral("quenlar://password-reset/update?type=recovery&token_hash=SECRET123"));
    // The navigator gets the complete route with its query; the shortening applies to the log
    // alone.
    EXPECT_EQ(*routes, QStringList{QStringLiteral("/password-reset/update?type=recovery&token_hash=SECRET123")});
    EXPECT_TRUE(logged(QStringLiteral("Navigating from app link to /password-reset/update")));
    EXPECT_FALSE(logged(QStringLiteral("SECRET123")));
}

TEST_F(AppLinkNotifierTest, aLinkThatSignsInGoesToTheOwnersConfirmationAndRedeemsNothing)
{
    // No backend here: a link that tried to redeem its code would fail and not be followed.
    start();
    source->deliver(QStringLiteral("quenlar:///verify-email?tryApp=true&code=SECRETCODE"));
    // The original route travels as one encoded value: "?" becomes %3F, "=" %3D and "&" %26. Left
    // as they are, its "&code=" would become a parameter of the confirmation page instead.
    EXPECT_EQ(*routes,
              QStringList{QStringLiteral("/link-sign-in?next=%2Fverify-email%3FtryApp%3Dtrue%26code%3DSECRETCODE")});
    EXPECT_FALSE(logged(QStringLiteral("SECRETCODE")));
}

TEST_F(AppLinkNotifierTest, aFailingNavigationIsLoggedAndTheNextLinkIsHandled)
{
    auto routes = this->routes;
    startWith(std::nullopt, [routes](const QString &route) {
        // Throws before appending, so the broken route does not show up in the list.
        if (route.startsWith(QLatin1String("/broken")))
            throw std::runtime_error("no such page");
        routes->append(route);
    });
    source->deliver(QStringLiteral("quenlar://broken?token=SECRET"));
    source->deliver(QStringLiteral("quenlar://settings"));
    // The log names the type of the exception and not the route's query, which holds the token
    // here.
    EXPECT_TRUE(logged(QStringLiteral("Failed to handle app link (std::runtime_error)")));
    EXPECT_EQ(*routes, QStringList{QStringLiteral("/settings")});
    EXPECT_FALSE(logged(QStringLiteral("SECRET")));
}

TEST_F(AppLinkNotifierTest, disposalStopsTheSubscriptionAndTheTimer)
{
    start();
    source->deliver(QStringLiteral("quenlar://settings"));
    // The one pending entry is the timer of the duplicate window started by the link above.
    EXPECT_EQ(scheduler->pendingCount(), 1);
    container->dispose();
    EXPECT_EQ(scheduler->pendingCount(), 0);
    // A different route on purpose: a repeat of /settings could be skipped as a duplicate and
    // would not show that the subscription has ended.
    source->deliver(QStringLiteral("quenlar://feedback"));
    EXPECT_EQ(routes->size(), 1);
}

} // namespace
