#include "backend_test_support.h"

#include <QCryptographicHash>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <limits>

namespace backend_tests {
namespace {

class AccountTakeover : public BackendTest {
protected:
    BackendResponse post(const QString &path, const Json &body, const QString &bearer = {})
    {
        return server().rest("POST", path, body, bearer);
    }
    // Follows a mailed confirmation link as a browser would; the address it redirects to.
    QString follow(const Json &mail)
    {
        const QString link = QString::fromStdString(mail["link"].get<std::string>());
        return QString::fromUtf8(server().request("GET", link.mid(server().baseUrl().size())).header("location"));
    }
    BackendResponse refresh(const QString &refreshToken)
    {
        return post("/auth/v1/token?grant_type=refresh_token", Json{{"refresh_token", refreshToken.toStdString()}});
    }
    int restStatus(const QString &accessToken)
    {
        return server().rest("GET", "/rest/v1/restaurants?select=id", nullptr, accessToken).status;
    }
};

TEST_F(AccountTakeover, ASecondSignUpOfAnUnconfirmedAddressReplacesThePendingPassword)
{
    server().setConfirmationRequired(true);
    ASSERT_EQ(post("/auth/v1/signup", Json{{"email", "v@x.test"}, {"password", "intruder-pass"}}).status, 200);
    ASSERT_EQ(post("/auth/v1/signup", Json{{"email", "v@x.test"}, {"password", "owner-pass-1"}}).status, 200);
    const Json mails = server().outbox("v@x.test");
    ASSERT_EQ(mails.size(), 2u);
    // The link of the first sign-up no longer confirms; the owner's does, with the owner's password.
    EXPECT_TRUE(follow(mails[0]).contains("error_code=otp_expired"));
    EXPECT_TRUE(follow(mails[1]).contains("access_token="));
    EXPECT_TRUE(server().signIn("v@x.test", "intruder-pass").accessToken.isEmpty());
    EXPECT_FALSE(server().signIn("v@x.test", "owner-pass-1").accessToken.isEmpty());
}

TEST_F(AccountTakeover, ARecoveryLinkThatConfirmsAnAddressKeepsNoPasswordOfAnUnconfirmedSignUp)
{
    server().setConfirmationRequired(true);
    ASSERT_EQ(post("/auth/v1/signup", Json{{"email", "w@x.test"}, {"password", "intruder-pass"}}).status, 200);
    ASSERT_EQ(post("/auth/v1/recover", Json{{"email", "w@x.test"}}).status, 200);
    const Json recovery = server().outbox("w@x.test").back();
    ASSERT_EQ(recovery["kind"], "recovery");
    const BackendResponse session =
        post("/auth/v1/verify", Json{{"type", "recovery"}, {"token_hash", recovery["token_hash"]}});
    ASSERT_EQ(session.status, 200) << session.body.toStdString();
    EXPECT_TRUE(server().signIn("w@x.test", "intruder-pass").accessToken.isEmpty());
    const QString token = QString::fromStdString(session.json()["access_token"].get<std::string>());
    EXPECT_EQ(server().rest("PUT", "/auth/v1/user", Json{{"password", "owner-pass-2"}}, token).status, 200);
    EXPECT_FALSE(server().signIn("w@x.test", "owner-pass-2").accessToken.isEmpty());
}

TEST_F(AccountTakeover, APasswordChangeEndsEveryOtherSession)
{
    const BackendSession current = newOwner("owner@x.test");
    const BackendSession stolen = server().signIn("owner@x.test", "secret-pass-1");
    ASSERT_EQ(restStatus(stolen.accessToken), 200);
    ASSERT_EQ(server().rest("PUT", "/auth/v1/user", Json{{"password", "changed-pass-1"}}, current.accessToken).status,
              200);
    EXPECT_EQ(restStatus(stolen.accessToken), 401);
    server().advanceClock(2 * 3600);
    EXPECT_EQ(refresh(stolen.refreshToken).status, 400);
    const BackendResponse renewed = refresh(current.refreshToken);
    ASSERT_EQ(renewed.status, 200) << renewed.body.toStdString();
    EXPECT_EQ(restStatus(QString::fromStdString(renewed.json()["access_token"].get<std::string>())), 200);
}

TEST_F(AccountTakeover, AnAccessTokenOfASessionEndedByRefreshTokenReuseIsRefused)
{
    const BackendSession owner = newOwner("reuse@x.test");
    const BackendResponse renewed = refresh(owner.refreshToken);
    ASSERT_EQ(renewed.status, 200);
    const QString token = QString::fromStdString(renewed.json()["access_token"].get<std::string>());
    EXPECT_EQ(restStatus(token), 200);
    server().advanceClock(60);
    const BackendResponse reused = refresh(owner.refreshToken);
    EXPECT_EQ(reused.json().value("error_code", ""), "refresh_token_already_used");
    const BackendResponse refused = server().rest("GET", "/rest/v1/restaurants?select=id", nullptr, token);
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.json().value("code", ""), "PGRST303");
    EXPECT_EQ(
        server().rest("POST", "/functions/v1/account-request-email-change", Json{{"language", "en-US"}}, token).status,
        401);
}

TEST_F(AccountTakeover, ALinkOfAFlowWithACodeChallengeNeedsItsVerifier)
{
    const QByteArray verifier = "verifier-0123456789-abcdefghijklmnopqrstuvwxyz-ABCDEFG";
    const std::string challenge = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
                                      .toStdString();
    const Json pkce{{"code_challenge", challenge}, {"code_challenge_method", "s256"}};
    struct Case {
        const char *type;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"recovery",
         [&] {
             server().createUser("pkce@x.test", "secret-pass-1");
             Json body = pkce;
             body["email"] = "pkce@x.test";
             ASSERT_EQ(post("/auth/v1/recover", body).status, 200);
         }},
        {"signup",
         [&] {
             server().setConfirmationRequired(true);
             Json body = pkce;
             body["email"] = "pkce@x.test";
             body["password"] = "secret-pass-1";
             ASSERT_EQ(post("/auth/v1/signup", body).status, 200);
         }},
    };
    for (const Case &c : cases) {
        server().reset();
        c.start();
        const Json mail = server().outbox("pkce@x.test").back();
        const std::string hash = mail["token_hash"];
        ASSERT_EQ(hash.rfind("pkce_", 0), 0u) << c.type;
        for (const Json &wrong : {Json(nullptr), Json("not-the-verifier")}) {
            Json body{{"type", c.type}, {"token_hash", hash}};
            if (!wrong.is_null()) {
                body["code_verifier"] = wrong;
            }
            const BackendResponse refused = post("/auth/v1/verify", body);
            EXPECT_EQ(refused.status, 400) << c.type;
            EXPECT_FALSE(refused.json().contains("access_token")) << c.type;
        }
        const BackendResponse session = post(
            "/auth/v1/verify", Json{{"type", c.type}, {"token_hash", hash}, {"code_verifier", verifier.toStdString()}});
        EXPECT_EQ(session.status, 200) << c.type << ": " << session.body.toStdString();
        EXPECT_TRUE(session.json().contains("access_token")) << c.type;
    }
}

// A sign-in with a wrong password for an unknown address takes as long as for a known one, so that its time tells
// nothing about which addresses exist. Hashing is made slow enough here to stand out from the rest of a request.
TEST(WrongPasswordTiming, UnknownAndKnownAddressesCostTheSame)
{
    LocalBackend server(LocalBackend::Options{false, {"--password-iterations", "30000"}});
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    ASSERT_FALSE(server.createUser("known@x.test", "secret-pass-1").isEmpty());
    const auto signIn = [&](const char *email) {
        QElapsedTimer timer;
        timer.start();
        const BackendResponse reply = server.rest("POST", "/auth/v1/token?grant_type=password",
                                                  Json{{"email", email}, {"password", "wrong-password"}});
        EXPECT_EQ(reply.json().value("error_code", ""), "invalid_credentials");
        return timer.nsecsElapsed();
    };
    // Taken in turns and the fastest of each kept, so that a moment of load elsewhere weighs on neither side alone.
    qint64 known = std::numeric_limits<qint64>::max();
    qint64 unknown = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 4; ++i) {
        known = std::min(known, signIn("known@x.test"));
        unknown = std::min(unknown, signIn("unknown@x.test"));
    }
    EXPECT_GT(unknown * 5, known * 2) << "known " << known / 1000 << " us, unknown " << unknown / 1000 << " us";
}

} // namespace
} // namespace backend_tests
