#include "backend_test_support.h"

#include "redirect_allow_list.h"

#include <QUrlQuery>

namespace backend_tests {
namespace {

TEST(RedirectAllowList, ComparesSchemeHostAndPortExactly)
{
    const backend::RedirectAllowList list("http://127.0.0.1:5000/portal",
                                          {"https://portal.example", "http://localhost:*"});
    const struct {
        const char *url;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:5000/portal/password-reset/update?tryApp=true", true},
        {"HTTP://127.0.0.1:5000/other#x", true},
        {"https://portal.example/verify-email", true},
        {"https://portal.example:443/verify-email", true},
        {"http://localhost:9/anything", true},
        {"http://localhost/anything", true},
        // Look-alikes that lead to another host.
        {"http://localhost@evil.example/reset", false},
        {"http://127.0.0.1.evil.example/", false},
        {"http://127.0.0.1:1@evil.example/", false},
        {"http://127.0.0.1:5000@evil.example/", false},
        {"http://127.0.0.1:5000\\@evil.example/", false},
        {"https://portal.example.evil.example/", false},
        {"https://portal.example%2eevil.example/", false},
        {"https://evil.example/?https://portal.example", false},
        {"http://portal.example/verify-email", false},
        {"https://portal.example:8443/", false},
        {"http://127.0.0.1:5001/portal", false},
        {"http://127.0.0.1:5000 /portal", false},
        {"//127.0.0.1:5000/portal", false},
        {"javascript://127.0.0.1:5000/%0Aalert(1)", false},
        {"http://127.0.0.1:05000x/", false},
        {"http://127.0.0.1:99999/", false},
        {"", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(list.allows(c.url), c.allowed) << c.url;
        EXPECT_EQ(list.resolve(c.url), c.allowed ? std::string(c.url) : std::string("http://127.0.0.1:5000/portal"))
            << c.url;
    }
}

class RedirectLinks : public BackendTest {
protected:
    QString post(const QString &path, const Json &body)
    {
        return QString::fromUtf8(server().rest("POST", path, body).body);
    }
    QString portal() { return server().baseUrl() + "/portal"; }
};

TEST_F(RedirectLinks, LinksToAnotherHostFallBackToTheSiteUrl)
{
    newOwner("victim@example.test");
    for (const char *target : {"http://localhost@evil.example/reset", "http://127.0.0.1.evil.example/",
                               "http://127.0.0.1:1@evil.example/"}) {
        server().clearOutbox();
        post("/auth/v1/recover?redirect_to=" + enc(target), Json{{"email", "victim@example.test"}});
        const Json mails = server().outbox("victim@example.test");
        ASSERT_EQ(mails.size(), 1u) << target;
        const QString link = QString::fromStdString(mails[0]["link"].get<std::string>());
        EXPECT_TRUE(link.startsWith(portal() + "?token_hash=")) << target << " -> " << link.toStdString();
    }

    // The browser link of a sign-up confirmation sends the session in the fragment; it too stays on the site.
    server().setConfirmationRequired(true);
    post("/auth/v1/signup?redirect_to=" + enc("http://localhost@evil.example/"),
         Json{{"email", "new@example.test"}, {"password", "long-enough"}});
    const Json mails = server().outbox("new@example.test");
    ASSERT_EQ(mails.size(), 1u);
    const QString link = QString::fromStdString(mails[0]["link"].get<std::string>());
    const QString token = QUrlQuery(QUrl(link)).queryItemValue("token");
    const BackendResponse verify =
        server().request("GET", "/auth/v1/verify?type=signup&token=" + enc(token)
                                    + "&redirect_to=" + enc("http://127.0.0.1:1@evil.example/"));
    EXPECT_EQ(verify.status, 303);
    const QString location = QString::fromUtf8(verify.header("location"));
    EXPECT_TRUE(location.startsWith(portal() + "#access_token=")) << location.toStdString();

    // An allowed address is kept.
    server().clearOutbox();
    const QString allowed = "http://127.0.0.1:9/portal/password-reset/update?tryApp=true";
    post("/auth/v1/recover?redirect_to=" + enc(allowed), Json{{"email", "victim@example.test"}});
    EXPECT_TRUE(QString::fromStdString(server().outbox("victim@example.test")[0]["link"].get<std::string>())
                    .startsWith(allowed + "&token_hash="));
}

} // namespace
} // namespace backend_tests
