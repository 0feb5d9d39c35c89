/*
 * Table checks for two functions on links: one turns an incoming URL into a route of the app, the
 * other shortens a route to the path that may be logged. Both tables use the same pair of input
 * and expected text.
 */
#include "features/app/domain/app_link_routes.h"

#include <gtest/gtest.h>

namespace {

// For the logging test, link holds a route instead of a full link and route the expected path.
struct RouteCase {
    const char *link;
    const char *route;
};

// Links as the operating system hands them over, and the route each one opens.
const RouteCase kRouteCases[] = {
    // Custom scheme: host, path, query, fragment.
    {"quenlar://feedback/abc", "/feedback/abc"},
    {"quenlar://settings", "/settings"},
    {"quenlar://SETTINGS/account", "/settings/account"},
    {"quenlar:///verify-email?email=x", "/verify-email?email=x"},
    {"quenlar:///verify-email?email=a%40b.c", "/verify-email?email=a%40b.c"},
    {"quenlar://password-reset/update?type=recovery&token_hash=T#part",
     "/password-reset/update?type=recovery&token_hash=T#part"},
    {"quenlar:/feedback?x=1#frag", "/feedback?x=1#frag"},
    {"quenlar:", "/"},
    {"quenlar://", "/"},
    {"quenlar:///", "/"},
    {"quenlar:///feedback/a%2Fb", "/feedback/a%2Fb"},
    {"quenlar://feedback/a%3Fb", "/feedback/a%3Fb"},
    {"quenlar:feedback", "/feedback"},
    // Web links: a fragment route wins over the link's own path and query.
    {"https://portal.example/app/#/feedback?rating=5", "/feedback?rating=5"},
    {"https://portal.example/ignored?x=1#/settings", "/settings"},
    {"https://portal.example/feedback/abc?x=1#top", "/feedback/abc?x=1"},
    {"https://portal.example/feedback", "/feedback"},
    {"https://portal.example", "/"},
    {"https://portal.example/", "/"},
    {"https://portal.example?x=1", "/?x=1"},
    {"http://portal.example/verify-email?email=a%40b.c", "/verify-email?email=a%40b.c"},
};

class AppLinkRouteTest : public testing::TestWithParam<RouteCase> {};

TEST_P(AppLinkRouteTest, turnsTheLinkIntoItsRoute)
{
    const RouteCase &c = GetParam();
    // The text passes through QUrl first, which lowercases the host, so SETTINGS becomes settings.
    // Encoded characters have to survive: decoding a%3Fb would turn the rest of the segment into a
    // query.
    EXPECT_EQ(routeFromIncomingLink(QUrl(QString::fromUtf8(c.link))), QString::fromUtf8(c.route)) << c.link;
}

INSTANTIATE_TEST_SUITE_P(Links, AppLinkRouteTest, testing::ValuesIn(kRouteCases),
                         [](const testing::TestParamInfo<RouteCase> &info) {
                             // Test names may hold only letters, digits and underscores, which
                             // rules out the links themselves. The index is used instead, so the
                             // third entry is link2, and inserting a row renumbers those after it.
                             return "link" + std::to_string(info.index);
                         });

TEST(AppLinkPathForLogging, cutsQueryAndFragmentAlsoWhenEncoded)
{
    // The cut is made at the first marker, plain or encoded: in the %23 row that is the encoded
    // "#" and not the later "?". Both spellings %3F and %3f count, the case of the path is kept,
    // and an empty remainder becomes "/".
    const RouteCase cases[] = {
        {"/password-reset/update?type=recovery&token_hash=SECRET", "/password-reset/update"},
        {"/password-reset/update%3Ftoken_hash=SECRET", "/password-reset/update"},
        {"/password-reset/update%3ftoken_hash=SECRET", "/password-reset/update"},
        {"/email-change%23token=SECRET?x", "/email-change"},
        {"/feedback#SECRET", "/feedback"},
        {"/Feedback/ABC", "/Feedback/ABC"},
        {"?token=SECRET", "/"},
        {"", "/"},
    };
    for (const RouteCase &c : cases)
        EXPECT_EQ(appLinkPathForLogging(QString::fromUtf8(c.link)), QString::fromUtf8(c.route)) << c.link;
}

} // namespace
