/*
 * Tests the router engine without a view, judging it by its stack entries, their ids and the
 * signals it sends. Route tables come from appRoutes, and the redirect tests add a table that can
 * be changed while the engine lives. A location passes the redirect hook first, then is matched to
 * a chain of routes, and the chain becomes the stack with its lowest page first. An entry that
 * keeps its id stands for a page that was kept, so comparing ids tells reuse from rebuilding.
 */
#include "platform/router/router_engine.h"

#include "platform/errors/z_exception.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QLabel>
#include <QSignalSpy>

#include <map>

namespace {

using StringMap = QMap<QString, QString>;

// The tests here never inspect this widget, but a route has to have a builder or the engine's
// constructor throws.
QWidget *makePage(const ZRouterState &state)
{
    auto *label = new QLabel(state.fullLocation);
    label->setObjectName(state.fullPath);
    return label;
}

ZRoute route(const QString &path, std::vector<ZRoute> children = {})
{
    return ZRoute{path, makePage, std::move(children)};
}

// The application's shape: account pages at the top, the main sections in a shell.
std::vector<ZRouteNode> appRoutes()
{
    std::vector<ZRouteNode> routes;
    routes.emplace_back(route(QStringLiteral("/login")));
    routes.emplace_back(route(QStringLiteral("/password-reset")));
    // A top-level route of its own, not a child of "/password-reset", so going there gives a stack
    // of one page with nothing to go back to.
    routes.emplace_back(route(QStringLiteral("/password-reset/update")));
    // Each section is a child of "/", which puts the home page below it on the stack.
    // "legal/imprint" is one route with two segments, so "/settings/legal" on its own matches
    // nothing.
    ZShellRoute shell{[](const ZRouterState &, QWidget *child) { return child; },
                      {route(QStringLiteral("/"),
                             {route(QStringLiteral("feedback"), {route(QStringLiteral(":id"))}),
                              route(QStringLiteral("insights"), {route(QStringLiteral(":id"))}),
                              route(QStringLiteral("settings"), {route(QStringLiteral("restaurants")),
                                                                 route(QStringLiteral("help"), {route("app-info")}),
                                                                 route(QStringLiteral("legal/imprint"))})})}};
    routes.emplace_back(std::move(shell));
    return routes;
}

// Lists the stack from the bottom to the page shown. An error entry is written as "error", so a
// table can expect one without repeating its location.
QStringList stackLocations(const ZRouterEngine &engine)
{
    QStringList locations;
    for (const ZRouterStackEntry &entry : engine.stack())
        locations.append(entry.isError() ? QStringLiteral("error") : entry.state.fullLocation);
    return locations;
}

struct StackCase {
    QString location;
    // Expected entries from the bottom up; a lone "error" means that the location matches no
    // route.
    QStringList stack;
};

void PrintTo(const StackCase &c, std::ostream *os) { *os << c.location.toStdString(); }

class RouterStackTest : public ::testing::TestWithParam<StackCase> {};

TEST_P(RouterStackTest, GoBuildsTheMatchedChainAndBackWalksItDown)
{
    const StackCase &c = GetParam();
    ZRouterEngine engine(ZRouterConfig{appRoutes()});
    // Gives the engine a page outside the shell first, so that the second go has to replace a
    // stack and not merely fill an empty one.
    engine.go(QStringLiteral("/login"));
    engine.go(c.location);
    ASSERT_EQ(stackLocations(engine), c.stack);
    // For an error entry the table holds a word and not a location, so there the value is compared
    // with itself.
    EXPECT_EQ(engine.currentLocation(),
              c.stack.back() == QLatin1String("error") ? engine.currentLocation() : c.stack.back());
    EXPECT_EQ(engine.canPop(), c.stack.size() > 1);

    QSignalSpy changed(&engine, &ZRouterEngine::locationChanged);
    // For "/insights/s1" the stack has three entries: depth 2 pops to "/insights", depth 1 pops to
    // "/", and the loop ends with one page left.
    for (qsizetype depth = c.stack.size() - 1; depth > 0; --depth) {
        ASSERT_TRUE(engine.pop());
        EXPECT_EQ(engine.currentLocation(), c.stack.at(depth - 1));
    }
    EXPECT_FALSE(engine.canPop());
    EXPECT_FALSE(engine.pop());
    // One signal for each page popped: the last pop(), refused because a single page remains, must
    // not send another.
    EXPECT_EQ(changed.count(), c.stack.size() - 1);
}

// A trailing slash and a fragment are dropped, and a query stays with the last entry only, so
// "/feedback" below "/feedback/abc?period=7d" carries none. Matching is case sensitive and takes
// the whole path: an extra segment, an empty one as in "/feedback//abc", or half of a two-segment
// route leads to the error page.
INSTANTIATE_TEST_SUITE_P(
    Locations, RouterStackTest,
    ::testing::Values(StackCase{"/", {"/"}}, StackCase{"/login", {"/login"}},
                      StackCase{"/password-reset/update", {"/password-reset/update"}},
                      StackCase{"/feedback", {"/", "/feedback"}}, StackCase{"/feedback/", {"/", "/feedback"}},
                      StackCase{"/feedback/abc?period=7d#top", {"/", "/feedback", "/feedback/abc?period=7d"}},
                      StackCase{"/insights/s1", {"/", "/insights", "/insights/s1"}},
                      StackCase{"/settings/help/app-info",
                                {"/", "/settings", "/settings/help", "/settings/help/app-info"}},
                      StackCase{"/settings/legal/imprint", {"/", "/settings", "/settings/legal/imprint"}},
                      StackCase{"/settings/legal", {"error"}}, StackCase{"/nope", {"error"}},
                      StackCase{"/feedback/abc/extra", {"error"}}, StackCase{"/feedback//abc", {"error"}},
                      StackCase{"/Feedback", {"error"}}));

TEST(RouterEngineTest, PushAddsTheMatchedPageOnTopAndPopReturns)
{
    ZRouterEngine engine(ZRouterConfig{appRoutes()});
    engine.go(QStringLiteral("/settings"));
    // Unlike go, push adds just the matched page and not its parents, so no "/feedback" appears
    // between "/settings" and "/feedback/abc".
    engine.push(QStringLiteral("/feedback/abc"));
    EXPECT_EQ(stackLocations(engine), (QStringList{"/", "/settings", "/feedback/abc"}));
    engine.push(QStringLiteral("/feedback/abc"));
    ASSERT_EQ(engine.stack().size(), 4u);
    // The same location pushed twice makes two separate pages, each with its own id.
    EXPECT_NE(engine.stack()[2].id, engine.stack()[3].id);
    // An unmatched push puts the error page on top and keeps the stack below, so three pops (error
    // page and both copies) lead back to "/settings".
    engine.push(QStringLiteral("/nope"));
    EXPECT_TRUE(engine.stack().back().isError());
    ASSERT_TRUE(engine.pop());
    ASSERT_TRUE(engine.pop());
    ASSERT_TRUE(engine.pop());
    EXPECT_EQ(engine.currentLocation(), QStringLiteral("/settings"));
}

TEST(RouterEngineTest, GoKeepsThePagesItShares)
{
    ZRouterEngine engine(ZRouterConfig{appRoutes()});
    engine.go(QStringLiteral("/feedback?period=7d"));
    // `auto` takes a copy here, so the old ids can still be compared after the next go has changed
    // the stack.
    const auto before = engine.stack();
    engine.go(QStringLiteral("/feedback/abc"));
    const auto after = engine.stack();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].id, before[0].id);
    // The page that showed the query had another key than the plain parent page.
    EXPECT_NE(after[1].id, before[1].id);
    engine.go(QStringLiteral("/feedback/abc"));
    // Going to the location already shown keeps the page and does not replace it with an equal
    // one.
    EXPECT_EQ(engine.stack()[2].id, after[2].id);
    engine.go(QStringLiteral("/feedback/xyz"));
    EXPECT_EQ(engine.stack()[1].id, after[1].id);
    // Another id in the path makes a new top page, while the parent "/feedback" is the same for
    // both and keeps its id.
    EXPECT_NE(engine.stack()[2].id, after[2].id);
}

struct DecodeCase {
    QString location;
    std::map<QString, QString> path;
    std::map<QString, QString> query;
};

void PrintTo(const DecodeCase &c, std::ostream *os) { *os << c.location.toStdString(); }

class RouterDecodingTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(RouterDecodingTest, ParametersAreDecodedExactly)
{
    const DecodeCase &c = GetParam();
    ZRouterEngine engine(ZRouterConfig{appRoutes()});
    engine.go(c.location);
    const ZRouterState state = engine.currentState();
    // Stops here when the location did not match, since comparing parameters of an error page
    // would only hide the real failure.
    ASSERT_TRUE(state.error.isEmpty()) << state.error.toStdString();
    // Whole maps are compared, so a parameter that should not be there fails the test just as a
    // missing one does.
    EXPECT_EQ(state.pathParameters, StringMap(c.path));
    EXPECT_EQ(state.queryParameters, StringMap(c.query));
}

// Decoding comes after splitting: "%2F" yields a slash inside the id without starting a new
// segment, and "%26", "%3D" and "%23" stay part of the query value. A plus sign is literal in a
// path but a space in a query. For "a=1&a=2&flag&=x&&" the last "a" wins, "flag" gets an empty
// value, and the pair without a name and the empty pairs are dropped.
INSTANTIATE_TEST_SUITE_P(
    Values, RouterDecodingTest,
    ::testing::Values(
        DecodeCase{"/feedback/a%2Fb", {{"id", "a/b"}}, {}}, DecodeCase{"/feedback/a+b", {{"id", "a+b"}}, {}},
        DecodeCase{"/feedback/caf%C3%A9%20x", {{"id", "café x"}}, {}},
        DecodeCase{"/feedback/café", {{"id", "café"}}, {}},
        DecodeCase{"/feedback?q=a+b&r=a%2Bb", {}, {{"q", "a b"}, {"r", "a+b"}}},
        DecodeCase{"/feedback?polarity=Issues&category=drink", {}, {{"polarity", "Issues"}, {"category", "drink"}}},
        DecodeCase{"/feedback?city=M%C3%BCnchen&sign=%E2%82%AC", {}, {{"city", "München"}, {"sign", "€"}}},
        DecodeCase{"/feedback?id=a%26b%3Dc%23d", {}, {{"id", "a&b=c#d"}}},
        DecodeCase{"/feedback?a=1&a=2&flag&=x&&", {}, {{"a", "2"}, {"flag", ""}}}));

// A redirect table keyed by the matched path.
struct Redirects {
    std::map<QString, QString> table;
    // Every location the hook was asked about, in order, including those it let through.
    QStringList seen;

    std::optional<QString> operator()(const ZRouterState &state)
    {
        seen.append(state.matchedLocation);
        const auto it = table.find(state.matchedLocation);
        // A location missing from the table is let through. The explicit optional is needed
        // because nullopt and a QString have no common type for the conditional.
        return it == table.end() ? std::nullopt : std::optional<QString>(it->second);
    }
};

// The hook holds the shared pointer and not a copy of the table, so a test can change `table` on a
// living engine and read `seen` afterwards. The engine belongs to `parent`.
ZRouterEngine *engineWith(std::shared_ptr<Redirects> redirects, QObject *parent)
{
    ZRouterConfig config{appRoutes()};
    // Used by start(); tests that begin with go() never visit it.
    config.initialLocation = QStringLiteral("/settings");
    config.redirect = [redirects](const ZRouterState &state) { return (*redirects)(state); };
    return new ZRouterEngine(std::move(config), parent);
}

TEST(RouterRedirectTest, RunsBeforeStartGoAndPushWithTheMatchedPath)
{
    QObject owner;
    auto redirects = std::make_shared<Redirects>();
    // Keys carry no query, as the hook looks up the matched path: "/feedback/abc?period=7d" is
    // found under "/feedback/abc". The target may bring a query of its own.
    redirects->table = {{"/settings", "/login"}, {"/feedback/abc", "/password-reset/update?x=1"}};
    ZRouterEngine *engine = engineWith(redirects, &owner);

    engine->start();
    EXPECT_EQ(stackLocations(*engine), QStringList{"/login"});
    engine->go(QStringLiteral("/feedback?period=7d"));
    EXPECT_EQ(stackLocations(*engine), (QStringList{"/", "/feedback?period=7d"}));
    // A redirected push replaces the stack.
    engine->push(QStringLiteral("/feedback/abc?period=7d"));
    EXPECT_EQ(stackLocations(*engine), QStringList{"/password-reset/update?x=1"});
    // The hook is asked about redirect targets too. Start asks for "/settings" and then "/login",
    // go asks once, and the push asks for "/feedback/abc" and then its target, which makes five
    // calls.
    EXPECT_EQ(redirects->seen,
              (QStringList{"/settings", "/login", "/feedback", "/feedback/abc", "/password-reset/update"}));
}

TEST(RouterRedirectTest, ChainsUpToTheLimitThenShowsTheErrorPage)
{
    QObject owner;
    auto redirects = std::make_shared<Redirects>();
    // /feedback/1 -> /feedback/2 -> ... -> /feedback/7.
    for (int i = 1; i < 7; ++i)
        redirects->table[QStringLiteral("/feedback/%1").arg(i)] = QStringLiteral("/feedback/%1").arg(i + 1);
    ZRouterEngine *engine = engineWith(redirects, &owner);

    // From 2 to 7 takes five steps, which is the most allowed; starting at 1 takes six and ends on
    // the error page.
    engine->go(QStringLiteral("/feedback/2")); // five redirects in a row
    EXPECT_EQ(engine->currentLocation(), QStringLiteral("/feedback/7"));
    engine->go(QStringLiteral("/feedback/1")); // six
    ASSERT_TRUE(engine->stack().back().isError());
    EXPECT_TRUE(engine->currentState().error.startsWith(QStringLiteral("Too many redirects: /feedback/1 => ")));
    // The error page replaces the whole stack here, so the pages of the earlier go are gone.
    EXPECT_EQ(engine->stack().size(), 1u);

    // Two entries that point at each other. The repeat of "/settings" is noticed after two steps,
    // well before the limit, and gets a message of its own that spells out the round trip.
    redirects->table = {{"/settings", "/feedback"}, {"/feedback", "/settings"}};
    engine->go(QStringLiteral("/settings"));
    ASSERT_TRUE(engine->stack().back().isError());
    EXPECT_EQ(engine->currentState().error,
              QStringLiteral("Redirect loop detected: /settings => /feedback => /settings"));

    // A redirect to the location itself lets it through.
    redirects->table = {{"/settings", "/settings"}};
    engine->go(QStringLiteral("/settings"));
    EXPECT_EQ(engine->currentLocation(), QStringLiteral("/settings"));
}

TEST(RouterRedirectTest, RefreshReRunsTheHookForTheCurrentLocation)
{
    QObject owner;
    auto redirects = std::make_shared<Redirects>();
    ZRouterEngine *engine = engineWith(redirects, &owner);
    engine->go(QStringLiteral("/settings/help/app-info"));
    // Both spies are attached after the first go, so they count only what the refreshes cause.
    QSignalSpy stackChanges(engine, &ZRouterEngine::stackChanged);
    QSignalSpy locations(engine, &ZRouterEngine::locationChanged);

    engine->refresh();
    // A refresh whose outcome is the page already shown must be silent, or views would react to a
    // change that did not happen.
    EXPECT_EQ(stackChanges.count(), 0);
    EXPECT_EQ(redirects->seen.back(), QStringLiteral("/settings/help/app-info"));

    // Signed out meanwhile: every main page leads to the sign-in page.
    redirects->table = {{"/settings/help/app-info", "/login"}};
    engine->refresh();
    EXPECT_EQ(stackLocations(*engine), QStringList{"/login"});
    // Four entries give way to one, yet the location is reported once, with the new location as
    // the signal's first argument.
    ASSERT_EQ(locations.count(), 1);
    EXPECT_EQ(locations.at(0).at(0).toString(), QStringLiteral("/login"));
}

TEST(RouterRedirectTest, DecidesOnLocationsWithoutARouteAndOnTheErrorPage)
{
    QObject owner;
    auto redirects = std::make_shared<Redirects>();
    redirects->table = {{"/nope", "/login"}};
    ZRouterEngine *engine = engineWith(redirects, &owner);
    // hasRoute looks at the routes alone: the query is ignored, and "/nope" counts as unknown
    // although the table would redirect it. The hook is not asked either, since `seen` below
    // starts with the go.
    EXPECT_TRUE(engine->hasRoute(QStringLiteral("/settings/help/app-info?x=1")));
    EXPECT_FALSE(engine->hasRoute(QStringLiteral("/nope")));

    // The hook decides before the missing route becomes an error, so a location that matches
    // nothing can still be redirected. It sees the path without the query.
    engine->go(QStringLiteral("/nope?id=x"));
    EXPECT_EQ(stackLocations(*engine), QStringList{"/login"});
    EXPECT_EQ(redirects->seen, (QStringList{"/nope", "/login"}));

    // Let through, the location shows the error page, which still takes part in refreshes.
    redirects->table.clear();
    engine->go(QStringLiteral("/nope?id=x"));
    ASSERT_TRUE(engine->stack().back().isError());
    // The query is parsed even for a location without a route, so a later redirect could still
    // read it.
    EXPECT_EQ(engine->currentState().queryParameters.value(QStringLiteral("id")), QStringLiteral("x"));
    const quint64 shown = engine->stack().back().id;
    QSignalSpy stackChanges(engine, &ZRouterEngine::stackChanged);
    engine->refresh();
    // The refresh arrives at the same error again and keeps the entry, so no signal is sent.
    EXPECT_EQ(stackChanges.count(), 0);
    redirects->table = {{"/nope", "/login"}};
    engine->refresh();
    EXPECT_EQ(stackLocations(*engine), QStringList{"/login"});

    // A refresh that meets the loop again keeps the error page it shows.
    redirects->table = {{"/settings", "/feedback"}, {"/feedback", "/settings"}};
    engine->go(QStringLiteral("/settings"));
    ASSERT_TRUE(engine->stack().back().isError());
    const quint64 loop = engine->stack().back().id;
    EXPECT_NE(loop, shown);
    // The spy has been counting since before the redirects above, so the refresh is measured
    // against this value and not against zero.
    const int changes = int(stackChanges.count());
    engine->refresh();
    EXPECT_EQ(engine->stack().back().id, loop);
    EXPECT_EQ(stackChanges.count(), changes);
}

TEST(RouterEngineTest, RejectsMalformedRouteTables)
{
    // Builds an engine and drops it at once, because the tables are checked in the constructor.
    // Each table below breaks a single rule, so the exception can have only one cause.
    const auto build = [](std::vector<ZRouteNode> routes) { ZRouterEngine engine(ZRouterConfig{std::move(routes)}); };
    std::vector<ZRouteNode> absoluteChild;
    // The path of a child must be relative to its parent; "/b" below "/a" starts with a slash and
    // is refused.
    absoluteChild.emplace_back(route(QStringLiteral("/a"), {route(QStringLiteral("/b"))}));
    EXPECT_THROW(build(std::move(absoluteChild)), ZArgumentError);
    std::vector<ZRouteNode> relativeTop;
    // The opposite rule holds at the top level, where a path has to start with a slash.
    relativeTop.emplace_back(route(QStringLiteral("a")));
    EXPECT_THROW(build(std::move(relativeTop)), ZArgumentError);
    std::vector<ZRouteNode> noBuilder;
    noBuilder.emplace_back(ZRoute{QStringLiteral("/a"), nullptr, {}});
    EXPECT_THROW(build(std::move(noBuilder)), ZArgumentError);
}

} // namespace
