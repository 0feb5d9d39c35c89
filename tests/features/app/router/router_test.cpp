/*
 * Checks navigation with the application's own route table, redirect and pages. Tests steer the
 * engine directly, through page buttons or through the app link navigator, and then compare three
 * things: the current location, the object name of the shown page and the shell around it. A
 * direct navigation is checked as soon as the call returns, while a change of the authentication
 * state moves the router later and is awaited. Tests of the signed-in area start with
 * signInAsDemoOwner, which leaves the router on the dashboard.
 */
#include "features/app/domain/app_link_notifier.h"
#include "features/app/ui/pages/shell_page.h"
#include "features/app/ui/router/router.h"
#include "features/app/ui/widgets/desktop_sidebar.h"
#include "features/app/ui/widgets/shell_navigation_bar.h"
#include "features/app/ui/widgets/sidebar_destination.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/layout/width_watcher.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "providers/container.h"
#include "ui/widgets/navigation_actions.h"
#include "ui/widgets/text_field.h"
#include "utils/quenlar_logger.h"

#include "support/app/app_container_fixture.h"
#include "support/app/routed_app_fixture.h"
#include "support/backend_fixture.h"
#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using test_support::runTask;
using test_support::waitUntil;

namespace {

// The application's router over a container signed in or out against the local backend, shown in a window.
class AppRouterTest : public test_support::RoutedAppTest {
protected:
    // Connects the app link navigator to the router, so that a link followed through the provider
    // really moves this engine.
    test_support::AppContainer::Options containerOptions() override
    {
        test_support::AppContainer::Options options;
        options.overrides.push_back(appLinkNavigatorThroughRouter());
        return options;
    }

    QString location() const { return engine().currentLocation(); }
    // Gives an empty name while no page is shown, so a comparison fails with a message instead of
    // dereferencing null.
    QString page() const { return view->currentPage() ? view->currentPage()->objectName() : QString(); }
    // Signs in and waits until the lookup has delivered a restaurant before going to "/". Without
    // that wait the redirect could still see an unfinished lookup. The assertions in here end only
    // this helper, not the test that calls it.
    void signInAsDemoOwner()
    {
        runTask(app->signIn(backend->demoEmail(), backend->demoPassword()));
        ASSERT_TRUE(waitUntil([&] {
            const auto state = app->container().read(restaurantNotifierProvider);
            return state.isData() && state.value().has_value();
        }));
        engine().go(QStringLiteral("/"));
        ASSERT_TRUE(waitUntil([&] { return location() == QLatin1String("/"); })) << location().toStdString();
    }
};

// A platform route of "/" counts as no choice and gives the sign-in page like a missing one;
// another route is taken as it is.
TEST(ZRouterStart, StartsAtTheSignInPageUnlessThePlatformNamesAnotherRoute)
{
    EXPECT_EQ(ZRouter::initialLocation(std::nullopt), QStringLiteral("/login"));
    EXPECT_EQ(ZRouter::initialLocation(QStringLiteral("/")), QStringLiteral("/login"));
    EXPECT_EQ(ZRouter::initialLocation(QStringLiteral("/register")), QStringLiteral("/register"));
}

// The container is reset first, since one left registered by an earlier test would let the
// constructor succeed.
TEST(ZRouterStart, CreatingTheRouterWithoutTheApplicationContainerFails)
{
    resetAppContainerForTesting();
    EXPECT_THROW(ZRouter(std::make_shared<QuenlarLogger>()), ZStateError);
}

TEST_F(AppRouterTest, SignedOutEveryPageButTheAccountPagesLeadsToSignIn)
{
    EXPECT_EQ(location(), QStringLiteral("/login"));
    EXPECT_EQ(page(), QStringLiteral("loginPage"));
    // The redirect has already been applied when go returns, so the location is never seen as "/"
    // here, and no shell is built.
    engine().go(QStringLiteral("/"));
    EXPECT_EQ(location(), QStringLiteral("/login"));
    EXPECT_EQ(view->currentShell(), nullptr);

    // Also where no route matches.
    for (const char *unknown : {"/settings", "/feedback?id=x", "/no-such-page"}) {
        // A known page, a page with a query and an unknown path all end at the sign-in page:
        // signed out, the redirect wins over the page-not-found page, and the query is not carried
        // along.
        engine().go(QString::fromLatin1(unknown));
        EXPECT_EQ(location(), QStringLiteral("/login")) << unknown;
        EXPECT_EQ(page(), QStringLiteral("loginPage")) << unknown;
    }

    // The query must be decoded exactly once: %2B becomes a plus sign and not a space, and %40
    // becomes the at sign.
    engine().go(QStringLiteral("/verify-email?email=a%2Bb%40example.test"));
    EXPECT_EQ(page(), QStringLiteral("emailVerificationPage"));
    EXPECT_EQ(engine().currentState().queryParameters.value(QStringLiteral("email")),
              QStringLiteral("a+b@example.test"));

    // Push and pop keep the stack, so Back returns to the page below.
    engine().go(QStringLiteral("/login"));
    // Push puts the page on top of "/login", whereas go would replace the stack and leave nothing
    // to return to.
    engine().push(QStringLiteral("/register"));
    EXPECT_EQ(page(), QStringLiteral("registerPage"));
    ASSERT_TRUE(engine().canPop());
    engine().pop();
    EXPECT_EQ(location(), QStringLiteral("/login"));
    EXPECT_EQ(page(), QStringLiteral("loginPage"));

    // These lines were written by the earlier navigation to "/": the location asked for, the state
    // it was judged by and the destination.
    EXPECT_TRUE(app->logged(QStringLiteral("ZRouter.redirect: location=/")));
    EXPECT_TRUE(app->logged(QStringLiteral("ZRouter.redirect: authState=unauthenticated")));
    EXPECT_TRUE(app->logged(QStringLiteral("ZRouter.redirect: -> /login")));
}

// Types into the real form and submits it. No test code navigates after the click, so reaching "/"
// shows that the router follows the new authentication state by itself.
TEST_F(AppRouterTest, SigningInThroughThePageOpensTheShellAndSigningOutReturnsWithoutAClick)
{
    auto *email = view->currentPage()->findChild<ZTextField *>(QStringLiteral("loginEmailField"));
    auto *password = view->currentPage()->findChild<ZTextField *>(QStringLiteral("loginPasswordField"));
    auto *submit = view->currentPage()->findChild<QPushButton *>(QStringLiteral("loginSubmitButton"));
    // All three widgets are dereferenced below, so a renamed one has to stop the test here.
    ASSERT_TRUE(email && password && submit);
    QTest::keyClicks(email->lineEdit(), backend->demoEmail());
    QTest::keyClicks(password->lineEdit(), backend->demoPassword());
    test_support::click(submit, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return location() == QLatin1String("/"); })) << location().toStdString();
    EXPECT_NE(qobject_cast<ShellPage *>(view->currentShell()), nullptr);

    // Signed in, the account pages lead into the application.
    engine().go(QStringLiteral("/register"));
    EXPECT_EQ(location(), QStringLiteral("/"));

    // Again only the state changes and no navigation is requested; the move to "/login" comes from
    // the redirect, hence the wait.
    runTask(app->container().readNotifier(authNotifierProvider)->signOut());
    ASSERT_TRUE(waitUntil([&] { return location() == QLatin1String("/login"); })) << location().toStdString();
    EXPECT_EQ(page(), QStringLiteral("loginPage"));
}

// The navigator is called as a link handler would call it. "/register" is open when signed out and
// is shown, while "/" is turned into "/login".
TEST_F(AppRouterTest, FollowedAppLinksGoThroughTheRouter)
{
    const auto navigate = app->container().read(appLinkNavigatorProvider);
    navigate(QStringLiteral("/register"));
    EXPECT_EQ(location(), QStringLiteral("/register"));
    // The redirect applies to links as to every navigation.
    navigate(QStringLiteral("/"));
    EXPECT_EQ(location(), QStringLiteral("/login"));
}

// Crosses the limit in both directions, 960 to 959 and back, and then goes far below it. Shell and
// page must remain the same objects, because rebuilding them would lose what the page currently
// holds.
TEST_F(AppRouterTest, TheShellSwitchesItsLayoutAt960PixelsAndKeepsTheLocation)
{
    signInAsDemoOwner();
    auto *shell = qobject_cast<ShellPage *>(view->currentShell());
    ASSERT_NE(shell, nullptr);
    QWidget *content = view->currentPage();
    for (const int width : {960, 959, 960, 420}) {
        view->resize(width, 800);
        EXPECT_EQ(shell->isWide(), width >= 960) << width;
        EXPECT_EQ(view->currentShell(), shell) << width;
        EXPECT_EQ(view->currentPage(), content) << width;
        EXPECT_EQ(location(), QStringLiteral("/")) << width;
    }
}

// An unknown path while signed in gives an error entry on top of the stack, shown without the
// shell. The home button and a sign-out both have to lead away from it.
TEST_F(AppRouterTest, ThePageNotFoundPageLeadsHomeAndFollowsASignOut)
{
    signInAsDemoOwner();
    engine().go(QStringLiteral("/no-such-page"));
    // Calling back() on an empty stack is undefined, so this has to stop the test first.
    ASSERT_FALSE(engine().stack().empty());
    EXPECT_TRUE(engine().stack().back().isError());
    EXPECT_EQ(view->currentShell(), nullptr);
    auto *home = view->currentPage()->findChild<QPushButton *>(QStringLiteral("routerErrorHomeButton"));
    ASSERT_NE(home, nullptr);
    test_support::click(home, Qt::LeftButton);
    EXPECT_EQ(location(), QStringLiteral("/"));
    EXPECT_NE(qobject_cast<ShellPage *>(view->currentShell()), nullptr);

    // Signing out on it leads to the sign-in page like on every other page.
    engine().go(QStringLiteral("/no-such-page"));
    // Makes sure that the sign-out below really starts from the error page and not from the
    // dashboard.
    ASSERT_TRUE(engine().stack().back().isError());
    runTask(app->container().readNotifier(authNotifierProvider)->signOut());
    ASSERT_TRUE(waitUntil([&] { return location() == QLatin1String("/login"); })) << location().toStdString();
}

// The shell with the application's own route table: all five entries are shown, in the wide and the narrow layout,
// and each opens its section's own page inside the shell.
TEST_F(AppRouterTest, EveryOfferedShellEntryOpensItsPageInsideTheShell)
{
    signInAsDemoOwner();
    // The order must match the tab indexes, since pages[i] is compared with the page that opens at
    // locationForIndex(i). A new tab needs its page name at the same position.
    const char *const pages[ShellPage::tabCount] = {"dashboardPage", "feedbackFeedPage", "qrManagementPage",
                                                    "aiInsightsPage", "settingsPage"};
    for (const int width : {1280, 500}) {
        view->resize(width, 800);
        const bool wide = ZWidthWatcher::isWideWidth(width);
        // Looks the entry up afresh on each call, because a pointer kept across navigations could
        // outlive its shell. The return type is spelled out since the two layouts yield different
        // button types.
        const auto entry = [&](int index) -> QAbstractButton * {
            auto *shell = qobject_cast<ShellPage *>(view->currentShell());
            if (!shell)
                return nullptr;
            if (wide)
                return shell->sidebar()->findChild<SidebarDestination *>(
                    QStringLiteral("sidebarDestination%1").arg(index));
            return shell->navigationBar()->findChild<QToolButton *>(
                QStringLiteral("navigationDestination%1").arg(index));
        };
        // All entries are checked before the first click, so a missing one is reported as missing
        // and not as a failed navigation.
        for (int index = 0; index < ShellPage::tabCount; ++index) {
            ASSERT_NE(entry(index), nullptr) << index;
            EXPECT_TRUE(entry(index)->isVisible()) << index << " at " << width;
        }
        for (int index = 0; index < ShellPage::tabCount; ++index) {
            const QString section = ShellPage::locationForIndex(index);
            QAbstractButton *button = entry(index);
            ASSERT_NE(button, nullptr) << index;
            test_support::click(button, Qt::LeftButton);
            EXPECT_EQ(location(), section) << width;
            ASSERT_NE(view->currentShell(), nullptr) << section.toStdString();
            EXPECT_EQ(page(), QString::fromLatin1(pages[index])) << section.toStdString() << " at " << width;
            // Returns to the dashboard through its own entry, so each section is opened from the
            // same starting point and the way back is tested too.
            test_support::click(entry(0), Qt::LeftButton);
            EXPECT_EQ(location(), QStringLiteral("/")) << section.toStdString();
        }
    }
}

// The password page stays open to a signed-in owner, but go leaves no page below it. Leaving
// therefore cannot pop and must pick a destination: the account settings, inside the shell and not
// on an error page.
TEST_F(AppRouterTest, LeavingAnAccountPageWhileSignedInNeverStrandsTheOwner)
{
    signInAsDemoOwner();
    engine().go(QStringLiteral("/password-reset/update"));
    EXPECT_FALSE(engine().canPop());
    exitAccountAction(engine(), ZAuthState::authenticated);
    EXPECT_EQ(location(), QStringLiteral("/settings/account"));
    ASSERT_FALSE(engine().stack().empty());
    EXPECT_FALSE(engine().stack().back().isError());
    EXPECT_EQ(page(), QStringLiteral("settingsAccountPage"));
    EXPECT_NE(qobject_cast<ShellPage *>(view->currentShell()), nullptr);
}

} // namespace
