#include "backend_test_support.h"

#include <QCryptographicHash>

#include <functional>
#include <utility>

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

// A password sign-in runs one password hash of the same cost whatever the address (known, unknown, not confirmed)
// and whatever the password, so that its time tells nothing about which addresses exist. (bench/run shows the
// sign-ins' times side by side.)
TEST_F(AccountTakeover, EverySignInRunsOnePasswordHashOfTheSameCost)
{
    ASSERT_FALSE(server().createUser("known@x.test", "secret-pass-1").isEmpty());
    ASSERT_FALSE(server().createUser("pending@x.test", "secret-pass-1", Json::object(), false).isEmpty());
    const auto hashingOf = [&](const char *email, const char *password) {
        const Json before = server().passwordHashing();
        const BackendResponse reply =
            server().rest("POST", "/auth/v1/token?grant_type=password", Json{{"email", email}, {"password", password}});
        const Json after = server().passwordHashing();
        return std::make_pair(reply.json().value("error_code", ""),
                              Json{{"runs", after.value("runs", 0) - before.value("runs", 0)},
                                   {"iterations", after.value("iterations", 0) - before.value("iterations", 0)}});
    };
    // The hash that an unknown address is checked against is made by the server's first such sign-in.
    hashingOf("first-unknown@x.test", "wrong-password");
    const auto [signedIn, reference] = hashingOf("known@x.test", "secret-pass-1");
    ASSERT_EQ(signedIn, "");
    ASSERT_EQ(reference["runs"], 1);
    ASSERT_GT(reference["iterations"].get<long long>(), 0);
    struct Case {
        const char *email;
        const char *password;
        const char *errorCode;
    };
    const Case cases[] = {
        {"known@x.test", "wrong-password", "invalid_credentials"},
        {"unknown@x.test", "wrong-password", "invalid_credentials"},
        {"UNKNOWN@x.test", "secret-pass-1", "invalid_credentials"},
        {"pending@x.test", "wrong-password", "invalid_credentials"},
        {"pending@x.test", "secret-pass-1", "email_not_confirmed"},
    };
    for (const Case &c : cases) {
        const auto [errorCode, hashing] = hashingOf(c.email, c.password);
        EXPECT_EQ(errorCode, c.errorCode) << c.email << " " << c.password;
        EXPECT_EQ(hashing, reference) << c.email << " " << c.password;
    }
}

} // namespace
} // namespace backend_tests
