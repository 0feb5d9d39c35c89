#include "backend_test_support.h"

namespace backend_tests {
namespace {

class SignInThrottle : public BackendTest {
protected:
    BackendResponse signInFrom(const QString &client, const QString &email, const QString &password)
    {
        const QByteArray body = QByteArray::fromStdString(
            Json{{"email", email.toStdString()}, {"password", password.toStdString()}}.dump());
        return server().requestFrom(client, "POST", "/auth/v1/token?grant_type=password", body,
                                    {{"apikey", server().anonKey().toUtf8()},
                                     {"Content-Type", "application/json"},
                                     {"X-Supabase-Api-Version", "2024-01-01"}});
    }
    BackendResponse signIn(const QString &email, const QString &password)
    {
        return signInFrom("127.0.0.1", email, password);
    }
    static void expectThrottled(const BackendResponse &reply, const char *what)
    {
        EXPECT_EQ(reply.status, 429) << what << ": " << reply.body.toStdString();
        EXPECT_EQ(reply.json().value("code", ""), "over_request_rate_limit") << what;
        const int retryAfter = reply.header("retry-after").toInt();
        EXPECT_GE(retryAfter, 1) << what;
        EXPECT_LE(retryAfter, 300) << what;
    }
};

// 30 wrong passwords for one address within five minutes: the next sign-in for it is refused, the right password
// too, until the first failure has left the window; other addresses sign in as before.
TEST_F(SignInThrottle, FailedSignInsForOneAddressAreLimited)
{
    ASSERT_FALSE(server().createUser("owner@x.test", "secret-pass-1").isEmpty());
    ASSERT_FALSE(server().createUser("other@x.test", "secret-pass-1").isEmpty());
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(signIn(i % 2 == 0 ? "owner@x.test" : "OWNER@x.test", "wrong-password").status, 400) << i;
        if (i == 0) {
            server().advanceClock(60);
        }
    }
    expectThrottled(signIn("owner@x.test", "wrong-password"), "wrong password");
    expectThrottled(signIn("owner@x.test", "secret-pass-1"), "right password");
    expectThrottled(signInFrom("127.0.0.2", "owner@x.test", "secret-pass-1"), "another client");
    EXPECT_EQ(signIn("other@x.test", "secret-pass-1").status, 200);
    EXPECT_EQ(signIn("other@x.test", "wrong-password").status, 400);
    // The first failure leaves the window after five minutes, the others a minute later.
    server().advanceClock(241);
    EXPECT_EQ(signIn("owner@x.test", "secret-pass-1").status, 200);
    EXPECT_EQ(signIn("owner@x.test", "wrong-password").status, 400);
    expectThrottled(signIn("owner@x.test", "secret-pass-1"), "a minute later");
    server().advanceClock(60);
    EXPECT_EQ(signIn("owner@x.test", "secret-pass-1").status, 200);
}

// Successful sign-ins and those of an address not confirmed yet count for nothing.
TEST_F(SignInThrottle, OnlyWrongPasswordsCount)
{
    ASSERT_FALSE(server().createUser("owner@x.test", "secret-pass-1").isEmpty());
    ASSERT_FALSE(server().createUser("pending@x.test", "secret-pass-1", Json::object(), false).isEmpty());
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(signIn("owner@x.test", "secret-pass-1").status, 200) << i;
        ASSERT_EQ(signIn("pending@x.test", "secret-pass-1").json().value("code", ""), "email_not_confirmed") << i;
    }
}

// 100 failed sign-ins from one client, each for another address: its next sign-in is refused whatever the address;
// another client signs in as before.
TEST_F(SignInThrottle, FailedSignInsFromOneClientAreLimited)
{
    ASSERT_FALSE(server().createUser("owner@x.test", "secret-pass-1").isEmpty());
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(signIn(QString("guess-%1@x.test").arg(i), "wrong-password").status, 400) << i;
    }
    expectThrottled(signIn("guess-100@x.test", "wrong-password"), "next address");
    expectThrottled(signIn("owner@x.test", "secret-pass-1"), "an owner on that client");
    EXPECT_EQ(signInFrom("127.0.0.2", "owner@x.test", "secret-pass-1").status, 200);
    EXPECT_EQ(signInFrom("127.0.0.2", "guess-100@x.test", "wrong-password").status, 400);
    server().advanceClock(301);
    EXPECT_EQ(signIn("owner@x.test", "secret-pass-1").status, 200);
}

} // namespace
} // namespace backend_tests
