/*
 * Checks where the user lands when leaving a page: back on the page below if there is one,
 * otherwise at a location chosen by the caller or by the sign-in state. The tests run a real
 * router engine over a small route tree and compare its current location before and after the
 * call, so no window is needed.
 */
#include "ui/widgets/navigation_actions.h"

#include "platform/router/router_engine.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

// Builds a route whose page is just a label with its full location, enough for the router to have
// something to create.
ZRoute route(const QString &path, std::vector<ZRoute> children = {})
{
    return ZRoute{path, [](const ZRouterState &state) { return new QLabel(state.fullLocation); }, std::move(children)};
}

// The nested paths are relative and join up to /settings/account. The login and email-change
// routes stand beside that tree, so going to one of them directly leaves no page below it to pop
// to.
ZRouterConfig config()
{
    ZRouterConfig config;
    config.initialLocation = QStringLiteral("/login");
    config.routes.emplace_back(route(QStringLiteral("/login")));
    config.routes.emplace_back(route(QStringLiteral("/email-change")));
    config.routes.emplace_back(
        route(QStringLiteral("/"), {route(QStringLiteral("settings"), {route(QStringLiteral("account"))})}));
    return config;
}

// One row of the table below. The name becomes part of the test's name, so it has to be unique and
// free of spaces.
struct ExitCase {
    const char *name;
    bool pushed; // opened with push from the account settings (else straight from a link)
    ZAuthState auth;
    bool accountWasDeleted;
    const char *expected;
};

class ExitAccountActionTest : public ::testing::TestWithParam<ExitCase> {};

} // namespace

TEST_P(ExitAccountActionTest, PopsWhenItCanElseGoesByTheState)
{
    const ExitCase &c = GetParam();
    ZRouterEngine router(config());
    router.go(QStringLiteral("/settings/account"));
    // push puts the page on top of the account settings, while go replaces them, as opening a link
    // would.
    if (c.pushed)
        router.push(QStringLiteral("/email-change?token=t"));
    else
        router.go(QStringLiteral("/email-change?token=t"));
    exitAccountAction(router, c.auth, c.accountWasDeleted);
    EXPECT_EQ(router.currentLocation(), QString::fromLatin1(c.expected));
}

// The pushed rows expect the account settings whatever the state, because popping comes first. Of
// the link rows, just the signed-in one with an existing account leads there; a deleted account
// goes to the login even while the state is still authenticated.
INSTANTIATE_TEST_SUITE_P(
    States, ExitAccountActionTest,
    ::testing::Values(ExitCase{"PushedSignedIn", true, ZAuthState::authenticated, false, "/settings/account"},
                      ExitCase{"PushedDeleted", true, ZAuthState::authenticated, true, "/settings/account"},
                      ExitCase{"PushedSignedOut", true, ZAuthState::unauthenticated, false, "/settings/account"},
                      ExitCase{"LinkSignedIn", false, ZAuthState::authenticated, false, "/settings/account"},
                      ExitCase{"LinkSignedInDeleted", false, ZAuthState::authenticated, true, "/login"},
                      ExitCase{"LinkSignedOut", false, ZAuthState::unauthenticated, false, "/login"},
                      ExitCase{"LinkLoading", false, ZAuthState::loading, false, "/login"},
                      ExitCase{"LinkRecovery", false, ZAuthState::passwordRecovery, false, "/login"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PopOrGo, PopsThePushedPageElseGoes)
{
    ZRouterEngine router(config());
    router.go(QStringLiteral("/login"));
    router.push(QStringLiteral("/email-change"));
    // The pushed page can be popped, so the given location is ignored and the login below it
    // appears. The second call finds nothing to pop and goes to /settings.
    popOrGo(router, QStringLiteral("/settings"));
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/login"));
    ASSERT_FALSE(router.canPop());
    popOrGo(router, QStringLiteral("/settings"));
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/settings"));
    // go builds the chain below it, so the next popOrGo pops to the parent.
    popOrGo(router, QStringLiteral("/login"));
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/"));
}
