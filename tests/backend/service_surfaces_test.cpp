/*
 * Drives the test server over HTTP for crash intake, public files, scripted replies, the request
 * log and the demo seed. Calls made with request() carry only the headers given, while rest() adds
 * the anon key as the apikey header and takes an access token where one is needed. Injections,
 * logged requests and stored rows live in the server between calls, so order counts: an injection
 * is set before the request it should catch, the log is cleared before the call it should hold,
 * and the demo seed is loaded before its owner signs in.
 */
#include "backend_test_support.h"

#include <QElapsedTimer>

namespace backend_tests {
namespace {

class ServiceSurfaces : public BackendTest {};

TEST_F(ServiceSurfaces, CrashEnvelopesAreRecorded)
{
    const std::string event =
        R"({"event_id":"9ec79c33ec9942ab8353589fcb2e04dc","level":"error","platform":"native","exception":{"values":[{"type":"AuthException","value":"Invalid login credentials"}]},"sdk":{"name":"quenlar.cpp","version":"1.0.0"}})";
    // Three lines make up the envelope: its header, the item header and the event. The length
    // field must equal the byte size of the event, so it is computed from the string and not typed
    // in.
    const QByteArray envelope =
        QByteArray(R"({"event_id":"9ec79c33ec9942ab8353589fcb2e04dc","sdk":{"name":"quenlar.cpp","version":"1.0.0"}})")
        + "\n" + R"({"type":"event","length":)" + QByteArray::number(static_cast<int>(event.size())) + "}\n"
        + QByteArray::fromStdString(event) + "\n";
    const BackendResponse unauthenticated = server().request("POST", "/api/1/envelope/", envelope);
    EXPECT_EQ(unauthenticated.status, 403);
    const BackendResponse accepted =
        server().request("POST", "/api/1/envelope/", envelope,
                         {{"Content-Type", "application/x-sentry-envelope"},
                          {"X-Sentry-Auth", "Sentry sentry_version=7, sentry_client=quenlar.cpp/1.0.0, sentry_key="
                                                + server().crashKey().toUtf8()}});
    EXPECT_EQ(accepted.status, 200);
    EXPECT_EQ(accepted.json().value("id", ""), "9ec79c33ec9942ab8353589fcb2e04dc");
    const Json events = server().crashEvents();
    // One event, not two: the request refused with 403 has left nothing behind.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["sentry_key"], server().crashKey().toStdString());
    EXPECT_EQ(events[0]["event"]["exception"]["values"][0]["value"], "Invalid login credentials");
    // Dropping 20 bytes takes the final newline and the last 19 bytes of the event, while the item
    // header still declares the full length. The key is valid, so the 400 comes from the body and
    // not from the sender.
    const BackendResponse truncated =
        server().request("POST", "/api/1/envelope/", envelope.left(envelope.size() - 20),
                         {{"X-Sentry-Auth", "Sentry sentry_key=" + server().crashKey().toUtf8()}});
    EXPECT_EQ(truncated.status, 400);
}

TEST_F(ServiceSurfaces, PublicStorageServesFilesAndNothingOutsideItsFolder)
{
    ASSERT_TRUE(server().writeStorageFile("quenlar_public/downloads/appcast-windows.xml", "<rss/>"));
    const BackendResponse feed =
        server().request("GET", "/storage/v1/object/public/quenlar_public/downloads/appcast-windows.xml");
    EXPECT_EQ(feed.status, 200);
    EXPECT_EQ(feed.body, "<rss/>");
    EXPECT_EQ(feed.header("content-type"), "application/xml");
    // A missing file, a climb out of the folder written plainly, the same climb percent-encoded,
    // and a path that names no folder must all get the same 404, so the reply does not tell them
    // apart.
    for (const char *path : {"/storage/v1/object/public/quenlar_public/downloads/missing.xml",
                             "/storage/v1/object/public/quenlar_public/../../settings.json",
                             "/storage/v1/object/public/quenlar_public/%2e%2e/%2e%2e/settings.json",
                             "/storage/v1/object/public/settings.json"}) {
        const BackendResponse reply = server().request("GET", path);
        EXPECT_EQ(reply.status, 404) << path;
        EXPECT_EQ(reply.json().value("error", ""), "not_found") << path;
    }
}

TEST_F(ServiceSurfaces, InjectionsScriptStatusBodyAndDelayThenRunOut)
{
    test_support::RouteInjection failure;
    failure.path = "/functions/v1/dashboard-issue-theme";
    failure.status = 500;
    failure.body = "<html>boom</html>";
    failure.contentType = "text/html";
    failure.times = 1;
    server().inject(failure);
    const BackendResponse injected = server().rest("POST", "/functions/v1/dashboard-issue-theme", Json::object());
    EXPECT_EQ(injected.status, 500);
    EXPECT_EQ(injected.body, "<html>boom</html>");
    // The one injected reply is used up, so the route answers for itself; the call carries no
    // access token, hence 401.
    EXPECT_EQ(server().rest("POST", "/functions/v1/dashboard-issue-theme", Json::object()).status, 401);

    test_support::RouteInjection slow;
    // The star covers the paths below this prefix, app_urls among them. No status or body is set,
    // so the request is only held up and then answered as usual with 200.
    slow.path = "/rest/v1/*";
    slow.delayMs = 300;
    slow.times = 1;
    server().inject(slow);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(server().rest("GET", "/rest/v1/app_urls?select=key").status, 200);
    // The bound sits 50 ms under the injected 300 ms to allow for timer differences. There is no
    // upper bound, so a slow machine cannot fail the test.
    EXPECT_GE(timer.elapsed(), 250);

    // The request log keeps method, path, raw query, headers and body.
    server().clearRequestLog();
    // %2B is an encoded plus sign: a log that stored the decoded query would show x=+1 and fail
    // below. The reply is ignored, since only the logged request matters here.
    server().rest("POST", "/rest/v1/rpc/feedback_feed_page?x=%2B1", Json{{"p_restaurant_id", "a"}});
    const Json log = server().requestLog("/rest/v1/rpc/feedback_feed_page");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["query"], "x=%2B1");
    EXPECT_EQ(log[0]["body"], R"({"p_restaurant_id":"a"})");
    EXPECT_EQ(log[0]["headers"]["apikey"], server().anonKey().toStdString());
}

TEST_F(ServiceSurfaces, DemoSeedIsComplete)
{
    server().reset(true);
    // The demo password is made per data folder and printed at start, never built in.
    ASSERT_FALSE(server().demoPassword().isEmpty());
    EXPECT_NE(server().demoPassword(), "quenlar-demo-owner");
    const BackendSession owner = server().signIn(server().demoEmail(), server().demoPassword());
    ASSERT_FALSE(owner.accessToken.isEmpty());
    const Json restaurants =
        server()
            .rest("GET", "/rest/v1/restaurants?select=id,name&order=created_at.asc", nullptr, owner.accessToken)
            .json();
    ASSERT_EQ(restaurants.size(), 2u);
    const QString first = QString::fromStdString(restaurants[0]["id"].get<std::string>());
    // With limit=0 no rows come back, so the range before the slash is a star and the exact total
    // of the owner's feedback stands after it.
    const BackendResponse count = server().rest("GET", "/rest/v1/feedbacks?select=id&limit=0", nullptr,
                                                owner.accessToken, {{"Prefer", "count=exact"}});
    EXPECT_EQ(count.header("content-range"), "*/350");
    EXPECT_EQ(server()
                  .rest("GET", "/rest/v1/ai_summaries?select=id&period_type=eq.weekly&restaurant_id=eq." + first,
                        nullptr, owner.accessToken)
                  .json()
                  .size(),
              8u);
    // These links are read without an access token, and each key must have exactly one active row.
    for (const char *key : {"privacy", "terms", "impressum", "faq", "contact", "store_windows"}) {
        EXPECT_EQ(server()
                      .rest("GET", QString("/rest/v1/app_urls?select=url_en,url_de&is_active=eq.true&key=eq.") + key)
                      .json()
                      .size(),
                  1u)
            << key;
    }
    const BackendResponse trigger = server().rest("POST", "/functions/v1/summary-generate-weekly-trigger",
                                                  Json{{"restaurantId", first.toStdString()}}, owner.accessToken);
    EXPECT_EQ(trigger.status, 200);
    // The default of -1 keeps a reply without the field from passing as zero.
    EXPECT_EQ(trigger.json().value("generatedCount", -1), 0);
    // Nothing in this test writes the file, so it has to be there once the seed is loaded.
    EXPECT_EQ(server().request("GET", "/storage/v1/object/public/quenlar_public/downloads/appcast-windows.xml").status,
              200);
}

} // namespace
} // namespace backend_tests
