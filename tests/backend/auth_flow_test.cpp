/*
 * Drives the auth endpoints of a local backend over HTTP and checks statuses, error codes, tokens
 * and mailed links. Each test starts on a server that the fixture has just reset, makes its
 * account through sign-up or newOwner, and feeds what one reply or mail hands out (a refresh
 * token, a token hash, a code) into the next request. The order of requests inside a test
 * therefore matters: a token or link spent by one call is expected to fail in a later one, and
 * mails are picked by their position in the outbox. Expiry is reached by moving the server's
 * clock, not by waiting.
 */
#include "backend_test_support.h"

#include <QCryptographicHash>

namespace backend_tests {
namespace {

class AuthFlows : public BackendTest {
protected:
    // The bearer stays empty for calls made without a session, such as sign-up, token and verify.
    // Calls made for an account pass its access token as the third argument.
    BackendResponse post(const QString &path, const Json &body, const QString &bearer = {},
                         const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        return server().rest("POST", path, body, bearer, headers);
    }
    // Gives an empty string when the reply is an object without a refresh token, so an error reply
    // shows up as a failed comparison and not as an exception.
    static QString refreshTokenOf(const BackendResponse &reply)
    {
        return QString::fromStdString(reply.json().value("refresh_token", ""));
    }
};

TEST_F(AuthFlows, SignUpSignInAndErrorMessages)
{
    // The address is sent in mixed case and expected back in lower case. The duplicate sign-up
    // further down uses the lower-case form, so it only collides if the stored address was
    // normalised.
    const BackendResponse signUp = post("/auth/v1/signup", Json{{"email", "New@Example.test"},
                                                                {"password", "long-enough"},
                                                                {"data", {{"name", "New"}, {"language", "de-DE"}}}});
    ASSERT_EQ(signUp.status, 200) << signUp.body.toStdString();
    const Json session = signUp.json();
    EXPECT_EQ(session["token_type"], "bearer");
    EXPECT_EQ(session["user"]["email"], "new@example.test");
    EXPECT_EQ(session["user"]["user_metadata"]["language"], "de-DE");
    // The access token is a real three-part token whose claims carry sub, role and exp.
    const QList<QByteArray> parts = QByteArray::fromStdString(session["access_token"].get<std::string>()).split('.');
    // This has to stop the test on failure, because the next statement indexes the middle part,
    // which holds the claims.
    ASSERT_EQ(parts.size(), 3);
    const Json claims = Json::parse(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding).toStdString());
    EXPECT_EQ(claims["sub"], session["user"]["id"]);
    EXPECT_EQ(claims["role"], "authenticated");
    // The expiry is given twice, inside the token and beside it in the session, and both must name
    // the same moment.
    EXPECT_EQ(claims["exp"], session["expires_at"]);

    // The first row repeats the account created above with its right password, so only the address
    // can be the reason for the refusal. The second uses a new address and a password of five
    // characters, one below the minimum of six.
    const struct {
        Json body;
        int status;
        const char *code;
        const char *message;
    } failures[] = {
        {Json{{"email", "new@example.test"}, {"password", "long-enough"}}, 422, "user_already_exists",
         "User already registered"},
        {Json{{"email", "weak@example.test"}, {"password", "12345"}}, 422, "weak_password",
         "Password should be at least 6 characters."},
    };
    for (const auto &f : failures) {
        const BackendResponse reply = post("/auth/v1/signup", f.body);
        EXPECT_EQ(reply.status, f.status);
        // value() returns a std::string here, so the comparison with the table's C string is by
        // content and not by pointer.
        EXPECT_EQ(reply.json().value("error_code", ""), f.code);
        EXPECT_EQ(reply.json().value("msg", ""), f.message);
    }
    // The same kind of failure is read in two shapes: this request names an API version and gets
    // code and message, while the one at the end of the test names none and is read through msg.
    const BackendResponse wrong =
        post("/auth/v1/token?grant_type=password", Json{{"email", "new@example.test"}, {"password", "not-it"}}, {},
             {{"X-Supabase-Api-Version", "2024-01-01"}});
    EXPECT_EQ(wrong.status, 400);
    // Current clients read the string code once the reply names its API version; others read error_code.
    EXPECT_EQ(wrong.header("x-supabase-api-version"), "2024-01-01");
    // Comparing the whole object also rules out extra members, so a leftover msg would fail here.
    EXPECT_EQ(wrong.json(), (Json{{"code", "invalid_credentials"},
                                  {"error_code", "invalid_credentials"},
                                  {"message", "Invalid login credentials"}}));
    // An unknown address must get the same text as a wrong password, so the reply does not tell
    // whether an account exists.
    EXPECT_EQ(post("/auth/v1/token?grant_type=password", Json{{"email", "nobody@example.test"}, {"password", "x"}})
                  .json()
                  .value("msg", ""),
              "Invalid login credentials");
}

TEST_F(AuthFlows, ConfirmationRequiredReturnsABareUserAndMailsALink)
{
    // Must come before the sign-up, whose reply depends on it: with confirmation required there is
    // a user but no access token.
    server().setConfirmationRequired(true);
    // The redirect target has a query of its own, so it is percent-encoded to stay one parameter:
    // "?tryApp=true" travels as "%3FtryApp%3Dtrue".
    const BackendResponse signUp =
        post("/auth/v1/signup?redirect_to=" + enc("http://127.0.0.1:9/portal/verify-email?tryApp=true"),
             Json{{"email", "confirm@example.test"}, {"password", "long-enough"}});
    ASSERT_EQ(signUp.status, 200);
    EXPECT_FALSE(signUp.json().contains("access_token"));
    EXPECT_TRUE(signUp.json().contains("confirmation_sent_at"));
    // The password is right, so the refusal can only come from the missing confirmation.
    EXPECT_EQ(
        post("/auth/v1/token?grant_type=password", Json{{"email", "confirm@example.test"}, {"password", "long-enough"}})
            .json()
            .value("msg", ""),
        "Email not confirmed");
    // Not const, because the outbox is read again after the resend.
    Json mails = server().outbox("confirm@example.test");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["kind"], "signup");
    // The resend replaces the link; the old one no longer works.
    EXPECT_EQ(post("/auth/v1/resend", Json{{"type", "signup"}, {"email", "confirm@example.test"}}).status, 200);
    mails = server().outbox("confirm@example.test");
    // The outbox keeps the earlier mail and appends the new one, so index 0 holds the replaced
    // hash and index 1 the valid one.
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(post("/auth/v1/verify", Json{{"type", "signup"}, {"token_hash", mails[0]["token_hash"]}}).status, 403);
    const BackendResponse verified =
        post("/auth/v1/verify", Json{{"type", "signup"}, {"token_hash", mails[1]["token_hash"]}});
    EXPECT_EQ(verified.status, 200);
    EXPECT_TRUE(verified.json().contains("access_token"));
    // The same credentials that were refused before the confirmation now open a session.
    EXPECT_EQ(
        post("/auth/v1/token?grant_type=password", Json{{"email", "confirm@example.test"}, {"password", "long-enough"}})
            .status,
        200);
}

TEST_F(AuthFlows, RefreshTokensAreSingleUse)
{
    // Set before newOwner signs in, so that the owner's tokens are already issued under these
    // lifetimes.
    server().setTokenLifetimes(60, -1, 0);
    const BackendSession owner = newOwner("refresh@example.test");
    const BackendResponse first =
        post("/auth/v1/token?grant_type=refresh_token", Json{{"refresh_token", owner.refreshToken.toStdString()}});
    ASSERT_EQ(first.status, 200);
    // A refresh hands out a new refresh token. If the old one came back, the reuse below would not
    // be testing a spent token.
    EXPECT_NE(refreshTokenOf(first), owner.refreshToken);
    // Presenting the spent token again fails and ends the session, so the new token is dead too.
    server().advanceClock(1);
    const BackendResponse reuse =
        post("/auth/v1/token?grant_type=refresh_token", Json{{"refresh_token", owner.refreshToken.toStdString()}});
    EXPECT_EQ(reuse.status, 400);
    EXPECT_EQ(reuse.json().value("error_code", ""), "refresh_token_already_used");
    // This token was never presented before, yet it fails with a different code from the reused
    // one: it is not spent, but its session is gone.
    const BackendResponse after =
        post("/auth/v1/token?grant_type=refresh_token", Json{{"refresh_token", refreshTokenOf(first).toStdString()}});
    EXPECT_EQ(after.status, 400);
    EXPECT_EQ(after.json().value("error_code", ""), "refresh_token_not_found");
    // A body without refresh_token is a malformed request, and its code is read from error, not
    // error_code.
    EXPECT_EQ(post("/auth/v1/token?grant_type=refresh_token", Json::object()).json().value("error", ""),
              "invalid_request");
}

TEST_F(AuthFlows, ExpiredAccessTokensAreRefusedUntilRefreshed)
{
    server().setTokenLifetimes(60);
    const BackendSession owner = newOwner("expiry@example.test");
    EXPECT_EQ(server().rest("GET", "/rest/v1/restaurants?select=id", nullptr, owner.accessToken).status, 200);
    // One second past the lifetime of 60 set above. The request just before shows that the same
    // token worked until then.
    server().advanceClock(61);
    const BackendResponse expired = server().rest("GET", "/rest/v1/restaurants?select=id", nullptr, owner.accessToken);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.json().value("code", ""), "PGRST303");
    EXPECT_FALSE(expired.header("www-authenticate").isEmpty());
    // The same expired token is answered differently by each interface: 401 with PGRST303 from the
    // tables, 403 from the auth endpoint and 401 from the functions.
    EXPECT_EQ(server().rest("GET", "/auth/v1/user", nullptr, owner.accessToken).status, 403);
    EXPECT_EQ(post("/functions/v1/account-request-email-change", Json{{"language", "en-US"}}, owner.accessToken).status,
              401);

    // The refresh token must outlive the access token: the clock still stands 61 seconds after
    // sign-in and the exchange has to succeed.
    const BackendResponse refreshed =
        post("/auth/v1/token?grant_type=refresh_token", Json{{"refresh_token", owner.refreshToken.toStdString()}});
    ASSERT_EQ(refreshed.status, 200);
    const QString token = QString::fromStdString(refreshed.json()["access_token"].get<std::string>());
    EXPECT_EQ(server().rest("GET", "/rest/v1/restaurants?select=id", nullptr, token).status, 200);
    // A token signed with another secret is refused.
    QByteArray forged = token.toUtf8();
    // Changes one character of the signature and leaves the claims alone; picking B for an A and A
    // for anything else guarantees a difference. The last character is avoided because in unpadded
    // base64 it can carry bits that decoding drops, so a change there might leave the signature as
    // it was.
    forged[forged.size() - 2] = forged[forged.size() - 2] == 'A' ? 'B' : 'A';
    EXPECT_EQ(server()
                  .rest("GET", "/rest/v1/restaurants?select=id", nullptr, QString::fromUtf8(forged))
                  .json()
                  .value("code", ""),
              "PGRST301");
}

TEST_F(AuthFlows, RecoveryUpdateAndLogout)
{
    const BackendSession owner = newOwner("recover@example.test");
    // The reply is an empty object, and the request for an unknown address below succeeds as well,
    // so neither reveals whether the account exists. The hash itself is only found in the mail.
    EXPECT_EQ(post("/auth/v1/recover?redirect_to=" + enc("http://127.0.0.1:9/portal/password-reset/update?tryApp=true"),
                   Json{{"email", "recover@example.test"}})
                  .json(),
              Json::object());
    EXPECT_EQ(post("/auth/v1/recover", Json{{"email", "unknown@example.test"}}).status, 200);
    const Json mails = server().outbox("recover@example.test");
    ASSERT_EQ(mails.size(), 1u);
    const std::string link = mails[0]["link"];
    // The redirect target already has a query, so the hash must be joined with "&" and not with a
    // second "?".
    EXPECT_NE(link.find("/password-reset/update?tryApp=true&token_hash="), std::string::npos) << link;
    EXPECT_NE(link.find("&type=recovery"), std::string::npos);
    // Extra members next to token_hash are refused; then the hash opens a session once.
    EXPECT_EQ(
        post("/auth/v1/verify", Json{{"type", "recovery"}, {"token_hash", mails[0]["token_hash"]}, {"email", "x@y.z"}})
            .status,
        400);
    // Succeeds only if the refused request above did not use up the hash. The repeat that follows
    // must then fail, since this call spends it.
    const BackendResponse verified =
        post("/auth/v1/verify", Json{{"type", "recovery"}, {"token_hash", mails[0]["token_hash"]}});
    ASSERT_EQ(verified.status, 200);
    EXPECT_EQ(post("/auth/v1/verify", Json{{"type", "recovery"}, {"token_hash", mails[0]["token_hash"]}})
                  .json()
                  .value("msg", ""),
              "Email link is invalid or has expired");
    const QString token = QString::fromStdString(verified.json()["access_token"].get<std::string>());

    // newOwner created the account with this very password, so setting it again is no change and
    // is refused. The session opened by the recovery link is what authorises the update, without
    // the old password.
    const BackendResponse same = server().rest("PUT", "/auth/v1/user", Json{{"password", "secret-pass-1"}}, token);
    EXPECT_EQ(same.status, 422);
    EXPECT_EQ(same.json().value("error_code", ""), "same_password");
    EXPECT_EQ(server().rest("PUT", "/auth/v1/user", Json{{"password", "brand-new-pass"}}, token).status, 200);
    // A failed sign-in shows as an empty access token, so the pair of checks proves that the old
    // password stopped working and the new one took its place.
    EXPECT_TRUE(server().signIn("recover@example.test", "secret-pass-1").accessToken.isEmpty());
    EXPECT_FALSE(server().signIn("recover@example.test", "brand-new-pass").accessToken.isEmpty());

    // The clock has not moved, so the token is not refused for its age below: the error must come
    // from the session that this call ended.
    EXPECT_EQ(post("/auth/v1/logout?scope=local", nullptr, token).status, 204);
    EXPECT_EQ(server().rest("GET", "/auth/v1/user", nullptr, token).json().value("error_code", ""),
              "session_not_found");
    // The new password ended the session signed in before the reset.
    EXPECT_EQ(server().rest("GET", "/auth/v1/user", nullptr, owner.accessToken).json().value("error_code", ""),
              "session_not_found");
    // Without a bearer there is no session to end, and the call is refused instead of passing
    // quietly.
    EXPECT_EQ(post("/auth/v1/logout", nullptr).status, 401);
}

TEST_F(AuthFlows, PkceLinkExchangesForASession)
{
    server().setConfirmationRequired(true);
    const QByteArray verifier = "verifier-0123456789-abcdefghijklmnopqrstuvwxyz-ABCDEFG";
    // The challenge is the unpadded base64url form of the SHA-256 digest of the verifier: 32 bytes
    // become 43 characters. Padding or the plain base64 alphabet would give another string and the
    // exchange would not match.
    const QByteArray challenge = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    ASSERT_EQ(post("/auth/v1/signup?redirect_to=" + enc("http://127.0.0.1:9/portal/verify-email"),
                   Json{{"email", "pkce@example.test"},
                        {"password", "long-enough"},
                        {"code_challenge", challenge.toStdString()},
                        {"code_challenge_method", "s256"}})
                  .status,
              200);
    const Json mail = server().outbox("pkce@example.test").at(0);
    const QString link = QString::fromStdString(mail["link"].get<std::string>());
    // The link is absolute and request() is given a path, so the base URL is cut off the front and
    // the path with its query remains.
    const BackendResponse redirect = server().request("GET", link.mid(server().baseUrl().size()));
    EXPECT_EQ(redirect.status, 303);
    const QString location = QString::fromUtf8(redirect.header("location"));
    // Must stop the test on failure: with no match indexOf gives -1, and the code would be cut
    // from an arbitrary position.
    ASSERT_TRUE(location.contains("code=")) << location.toStdString();
    // Skips the five characters of "code=" and takes everything up to the end, which relies on the
    // code being the last parameter of the redirect.
    const QString code = location.mid(location.indexOf("code=") + 5);
    // A wrong verifier must not use up the code, because the next request exchanges the same code
    // with the right one.
    EXPECT_EQ(post("/auth/v1/token?grant_type=pkce",
                   Json{{"auth_code", code.toStdString()}, {"code_verifier", "wrong-verifier"}})
                  .json()
                  .value("error_code", ""),
              "bad_code_verifier");
    const BackendResponse session =
        post("/auth/v1/token?grant_type=pkce",
             Json{{"auth_code", code.toStdString()}, {"code_verifier", verifier.toStdString()}});
    EXPECT_EQ(session.status, 200) << session.body.toStdString();
    EXPECT_EQ(session.json()["user"]["email"], "pkce@example.test");
}

// The first link goes to the current address and proves control of the account; only using it
// sends the second link, to the new address. Each link is posted twice, and the repeat must fail
// with 400. Both steps are called with the anon key, so the mailed token and not a session
// identifies the account.
TEST_F(AuthFlows, EmailChangeGoesThroughTwoSingleUseLinks)
{
    const BackendSession owner = newOwner("before@example.test");
    ASSERT_EQ(post("/functions/v1/account-request-email-change", Json{{"language", "en-US"}}, owner.accessToken).status,
              200);
    const std::string first = server().outbox("before@example.test").at(0)["token"];
    const Json verify{{"token", first}, {"newEmail", "after@example.test"}, {"language", "en-US"}};
    EXPECT_EQ(post("/functions/v1/account-verify-email-change", verify, server().anonKey()).status, 200);
    EXPECT_EQ(post("/functions/v1/account-verify-email-change", verify, server().anonKey()).status, 400);
    const Json confirm = server().outbox("after@example.test").at(0);
    EXPECT_NE(confirm["link"].get<std::string>().find("/complete-email-change?token="), std::string::npos);
    const Json complete{{"token", confirm["token"]}, {"language", "en-US"}};
    EXPECT_EQ(post("/functions/v1/account-complete-email-change", complete, server().anonKey()).status, 200);
    EXPECT_EQ(post("/functions/v1/account-complete-email-change", complete, server().anonKey()).status, 400);
    // Only the address changed: the password from newOwner must open a session under the new one.
    EXPECT_FALSE(server().signIn("after@example.test", "secret-pass-1").accessToken.isEmpty());
    // Sent without any key, so it is refused with 401 before the empty body matters.
    EXPECT_EQ(server().request("POST", "/functions/v1/account-complete-email-change", "{}").status, 401);
}

} // namespace
} // namespace backend_tests
