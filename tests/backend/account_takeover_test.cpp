/*
 * Drives the account endpoints of a test server over HTTP and checks which passwords, links and
 * tokens still work after something has happened to the account. A typical test sends a request,
 * takes the resulting mail from the server's outbox, uses its link or token, and reads the outcome
 * from a status, a redirect address or a fresh sign-in. Accounts, mails, the clock and the
 * confirmation setting live in the server, so the order of requests matters, and loops that reuse
 * an address reset the server at the start of each round.
 */
#include "backend_test_support.h"

#include <QCryptographicHash>

#include <functional>
#include <utility>

namespace backend_tests {
namespace {

class AccountTakeover : public BackendTest {
protected:
    // Returns refusals like any other reply, so a test can check the status it expects.
    BackendResponse post(const QString &path, const Json &body, const QString &bearer = {})
    {
        return server().rest("POST", path, body, bearer);
    }
    // Follows a mailed confirmation link as a browser would; the address it redirects to.
    QString follow(const Json &mail)
    {
        // The link is absolute while request() takes a path, so the base address is cut off. The
        // redirect itself is not followed: the tokens or the error code are read from its address.
        const QString link = QString::fromStdString(mail["link"].get<std::string>());
        return QString::fromUtf8(server().request("GET", link.mid(server().baseUrl().size())).header("location"));
    }
    BackendResponse refresh(const QString &refreshToken)
    {
        return post("/auth/v1/token?grant_type=refresh_token", Json{{"refresh_token", refreshToken.toStdString()}});
    }
    // Tells whether an access token is still accepted: 200 if it is, 401 once its session has
    // ended.
    int restStatus(const QString &accessToken)
    {
        return server().rest("GET", "/rest/v1/restaurants?select=id", nullptr, accessToken).status;
    }
};

// Whoever signs up again for an address that waits for its confirmation may not be whoever signed up first: the
// pending account keeps its password, its data and its link, and its confirmation is mailed again.
TEST_F(AccountTakeover, ASecondSignUpOfAPendingAddressChangesNothingAndMailsTheConfirmationAgain)
{
    // Has to come before the first sign-up, so that the account stays pending.
    server().setConfirmationRequired(true);
    const BackendResponse first = post(
        "/auth/v1/signup", Json{{"email", "v@x.test"}, {"password", "owner-pass-1"}, {"data", {{"name", "Owner"}}}});
    ASSERT_EQ(first.status, 200);
    const BackendResponse second =
        post("/auth/v1/signup",
             Json{{"email", "v@x.test"}, {"password", "stranger-pass"}, {"data", {{"name", "Stranger"}}}});
    ASSERT_EQ(second.status, 200);
    // The same id shows that the second request was answered with the pending account and did not
    // create another.
    EXPECT_EQ(second.json()["id"], first.json()["id"]);
    EXPECT_EQ(second.json()["user_metadata"], (Json{{"name", "Owner"}}));
    // The outbox lists mails from oldest to newest, so index 1 is the one caused by the second
    // sign-up.
    const Json mails = server().outbox("v@x.test");
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[1]["kind"], "signup");
    // The first link still confirms, with the first password; the mail sent again is spent with it.
    EXPECT_TRUE(follow(mails[0]).contains("access_token="));
    // Depends on the line before: following the first link confirms the account, and that uses up
    // both mails.
    EXPECT_TRUE(follow(mails[1]).contains("error_code=otp_expired"));
    EXPECT_TRUE(server().signIn("v@x.test", "stranger-pass").accessToken.isEmpty());
    // The counterpart of the refused sign-in: it proves that the account can be entered at all,
    // and with the first password.
    const BackendSession owner = server().signIn("v@x.test", "owner-pass-1");
    ASSERT_FALSE(owner.accessToken.isEmpty());
    EXPECT_EQ(owner.raw["user"]["user_metadata"], (Json{{"name", "Owner"}}));
}

// A sign-up for a confirmed address is answered with a user made of nothing but the address asked and new values:
// the same members as the answer for an address without an account, nothing of the real one.
TEST_F(AccountTakeover, TheUserMadeUpForATakenAddressTellsNothingOfTheAccount)
{
    const BackendSession owner = newOwner("taken@x.test");
    // The pending change of address and the recovery below give the real account extra members,
    // which would show up in the answer if it were copied from that account.
    ASSERT_EQ(server().rest("PUT", "/auth/v1/user", Json{{"email", "moving@x.test"}}, owner.accessToken).status, 200);
    ASSERT_EQ(post("/auth/v1/recover", Json{{"email", "taken@x.test"}}).status, 200);
    const Json real = server().rest("GET", "/auth/v1/user", nullptr, owner.accessToken).json();
    // Without these members on the real user, the comparison of names further down would prove
    // less.
    ASSERT_TRUE(real.contains("new_email") && real.contains("recovery_sent_at")) << real.dump();
    // Switched on after the owner was created, so that only the two sign-ups compared below are
    // subject to it.
    server().setConfirmationRequired(true);
    // Moves the clock away from the times of the real account. Otherwise new timestamps could
    // equal the old ones by chance and the inequality checks would fail.
    server().advanceClock(5);
    const Json data{{"name", "Asked"}};
    const BackendResponse made =
        post("/auth/v1/signup", Json{{"email", "taken@x.test"}, {"password", "other-pass-1"}, {"data", data}});
    const BackendResponse fresh =
        post("/auth/v1/signup", Json{{"email", "free@x.test"}, {"password", "other-pass-1"}, {"data", data}});
    ASSERT_EQ(made.status, 200);
    ASSERT_EQ(fresh.status, 200);
    // Ids and addresses differ between the two answers anyway, so only the names of the members
    // are compared.
    const auto members = [](const Json &user) {
        std::vector<std::string> keys;
        for (const auto &[key, value] : user.items()) {
            keys.push_back(key);
        }
        return keys;
    };
    EXPECT_EQ(members(made.json()), members(fresh.json()));
    EXPECT_EQ(made.json()["identities"], Json::array());
    EXPECT_EQ(made.json()["email"], "taken@x.test");
    EXPECT_EQ(made.json()["user_metadata"], data);
    EXPECT_NE(made.json()["id"], real["id"]);
    for (const char *member : {"created_at", "updated_at"}) {
        EXPECT_NE(made.json()[member], real[member]) << member;
    }
    // The real account is confirmed; this member would give that away.
    EXPECT_FALSE(made.json().contains("email_confirmed_at"));
}

// A second session (a stolen one) asks for a new address: only the link to the new mailbox reaches the thief, and it
// changes nothing by itself; the owner's new password then spends the link mailed to the current address.
TEST_F(AccountTakeover, AnEmailChangeNeedsTheCurrentMailboxAndEndsWithANewPassword)
{
    const BackendSession owner = newOwner("owner@x.test");
    // The same password opens a second, independent session beside the owner's.
    const BackendSession stolen = server().signIn("owner@x.test", "secret-pass-1");
    ASSERT_EQ(server().rest("PUT", "/auth/v1/user", Json{{"email", "thief@x.test"}}, stolen.accessToken).status, 200);
    // Both mails come from the one request: one to the address asked for and one to the address in
    // use.
    const Json toNew = server().outbox("thief@x.test");
    const Json toCurrent = server().outbox("owner@x.test");
    ASSERT_EQ(toNew.size(), 1u);
    ASSERT_EQ(toCurrent.size(), 1u);
    EXPECT_EQ(toCurrent[0]["kind"], "email_change");
    // Follows the link to the new mailbox alone. The redirect carries a message instead of tokens,
    // and the next check reads the unchanged address through the owner's session.
    const QString half = follow(toNew[0]);
    EXPECT_FALSE(half.contains("access_token=")) << half.toStdString();
    EXPECT_TRUE(half.contains("message=Confirmation")) << half.toStdString();
    EXPECT_EQ(server().rest("GET", "/auth/v1/user", nullptr, owner.accessToken).json()["email"], "owner@x.test");
    ASSERT_EQ(server().rest("PUT", "/auth/v1/user", Json{{"password", "changed-pass-1"}}, owner.accessToken).status,
              200);
    // This is the confirmation that was still outstanding. The password change has used it up, so
    // the change of address cannot be completed any more.
    EXPECT_TRUE(follow(toCurrent[0]).contains("error_code=otp_expired"));
    EXPECT_EQ(server().rest("GET", "/auth/v1/user", nullptr, owner.accessToken).json()["email"], "owner@x.test");
    EXPECT_TRUE(server().signIn("thief@x.test", "changed-pass-1").accessToken.isEmpty());
}

// With both links followed, in either order and by either way of verifying, the address changes and the second link
// signs in; neither opens anything again.
TEST_F(AccountTakeover, AnEmailChangeAppliesOnceBothMailboxesConfirmedIt)
{
    // With false the new mailbox confirms first, with true the current one.
    for (const bool currentFirst : {false, true}) {
        // The previous round has moved the account to the new address; both addresses have to be
        // free again.
        server().reset();
        const BackendSession owner = newOwner("mover@x.test");
        ASSERT_EQ(server().rest("PUT", "/auth/v1/user", Json{{"email", "moved@x.test"}}, owner.accessToken).status,
                  200);
        // at(0) throws on an empty outbox, which fails the test here instead of further down.
        const Json toNew = server().outbox("moved@x.test").at(0);
        const Json toCurrent = server().outbox("mover@x.test").at(0);
        const Json &first = currentFirst ? toCurrent : toNew;
        const Json &second = currentFirst ? toNew : toCurrent;
        const Json verifyFirst{{"type", "email_change"}, {"token_hash", first["token_hash"]}};
        // The first confirmation goes through the verify endpoint and the second through its link,
        // so each order covers both ways.
        const BackendResponse half = post("/auth/v1/verify", verifyFirst);
        EXPECT_EQ(half.status, 200) << currentFirst;
        EXPECT_FALSE(half.json().contains("access_token")) << currentFirst;
        EXPECT_EQ(half.json().value("msg", ""),
                  "Confirmation link accepted. Please proceed to confirm link sent to the other email");
        // Halfway through, the old address still signs in.
        EXPECT_FALSE(server().signIn("mover@x.test", "secret-pass-1").accessToken.isEmpty()) << currentFirst;
        EXPECT_TRUE(follow(second).contains("access_token=")) << currentFirst;
        EXPECT_FALSE(server().signIn("moved@x.test", "secret-pass-1").accessToken.isEmpty()) << currentFirst;
        EXPECT_TRUE(server().signIn("mover@x.test", "secret-pass-1").accessToken.isEmpty()) << currentFirst;
        // Both halves are tried again in the way they were used before: the endpoint answers 403,
        // the link redirects with an error code.
        EXPECT_EQ(post("/auth/v1/verify", verifyFirst).status, 403) << currentFirst;
        EXPECT_TRUE(follow(second).contains("error_code=otp_expired")) << currentFirst;
    }
}

// A new password, a recovery, a sign-out everywhere and a completed change of address (through the user endpoint or
// the account functions) each spend every link mailed to the user before: recovery, e-mail change (both links),
// the account functions' e-mail change and account deletion.
TEST_F(AccountTakeover, EveryEventThatSecuresTheAccountSpendsEveryLinkMailedBefore)
{
    const QString address = "links@x.test";
    // Without a session the anonymous key is sent: these calls prove themselves by the mailed
    // token in their body.
    const auto function = [&](const char *name, const Json &body, const QString &bearer = {}) {
        return post(QString("/functions/v1/") + name, body, bearer.isEmpty() ? server().anonKey() : bearer);
    };
    const auto verifyPost = [&](const char *type, const Json &mail) {
        return post("/auth/v1/verify", Json{{"type", type}, {"token_hash", mail["token_hash"]}});
    };
    // Follows both links of an e-mail change asked through the user endpoint.
    const auto changeThroughUser = [&](const BackendSession &session, const QString &from, const QString &to) {
        // The assertions need a function that returns nothing, and a failure leaves only this
        // lambda, not the test.
        ASSERT_EQ(server().rest("PUT", "/auth/v1/user", Json{{"email", to.toStdString()}}, session.accessToken).status,
                  200);
        // Takes the newest mail of each mailbox, because the current address has already received
        // others by the time an event runs.
        ASSERT_EQ(verifyPost("email_change", server().outbox(to).back()).status, 200);
        ASSERT_EQ(verifyPost("email_change", server().outbox(from).back()).status, 200);
    };
    // `run` performs one event with the owner's session; the loop below prepares the links before
    // it and tests them after it.
    struct Event {
        const char *name;
        std::function<void(const BackendSession &)> run;
    };
    const Event events[] = {
        {"new password",
         [&](const BackendSession &session) {
             ASSERT_EQ(server()
                           .rest("PUT", "/auth/v1/user", Json{{"password", "changed-pass-1"}}, session.accessToken)
                           .status,
                       200);
         }},
        {"recovery",
         [&](const BackendSession &) {
             // Requests and uses a recovery link of its own. The one tested afterwards is the
             // older link from before the event.
             ASSERT_EQ(post("/auth/v1/recover", Json{{"email", address.toStdString()}}).status, 200);
             ASSERT_EQ(verifyPost("recovery", server().outbox(address).back()).status, 200);
         }},
        {"sign-out everywhere",
         [&](const BackendSession &session) {
             // The request names no scope, and the sign-out is expected to cover more than this
             // one session.
             ASSERT_EQ(post("/auth/v1/logout", nullptr, session.accessToken).status, 204);
         }},
        {"e-mail change through the user endpoint",
         [&](const BackendSession &session) { changeThroughUser(session, address, "moved@x.test"); }},
        {"e-mail change through the account functions",
         [&](const BackendSession &session) {
             // Three steps: the request mails a token to the current address, that token together
             // with the new address mails a second one to the new mailbox, and the second token
             // completes the change.
             ASSERT_EQ(
                 function("account-request-email-change", Json{{"language", "en-US"}}, session.accessToken).status,
                 200);
             const Json request = server().outbox(address).back();
             ASSERT_EQ(function("account-verify-email-change",
                                Json{{"token", request["token"]}, {"newEmail", "moved@x.test"}, {"language", "en-US"}})
                           .status,
                       200);
             const Json confirm = server().outbox("moved@x.test").back();
             ASSERT_EQ(
                 function("account-complete-email-change", Json{{"token", confirm["token"]}, {"language", "en-US"}})
                     .status,
                 200);
         }},
    };
    for (const Event &event : events) {
        // An event may change the password or the address, so each one starts from a new account.
        server().reset();
        const BackendSession owner = newOwner(address);
        ASSERT_EQ(post("/auth/v1/recover", Json{{"email", address.toStdString()}}).status, 200);
        // Four of the five mails go to the same address, so each has to be picked up as the newest
        // right after its request, before the next one arrives.
        const Json recovery = server().outbox(address).back();
        ASSERT_EQ(server().rest("PUT", "/auth/v1/user", Json{{"email", "pending@x.test"}}, owner.accessToken).status,
                  200);
        const Json changeToNew = server().outbox("pending@x.test").back();
        const Json changeFromCurrent = server().outbox(address).back();
        ASSERT_EQ(function("account-request-email-change", Json{{"language", "en-US"}}, owner.accessToken).status, 200);
        const Json accountChange = server().outbox(address).back();
        ASSERT_EQ(function("account-request-account-deletion", Json{{"language", "en-US"}}, owner.accessToken).status,
                  200);
        const Json deletion = server().outbox(address).back();
        event.run(owner);
        // The verify endpoint refuses a spent link with 403, the account functions refuse a spent
        // token with 400.
        EXPECT_EQ(verifyPost("recovery", recovery).status, 403) << event.name;
        EXPECT_EQ(verifyPost("email_change", changeToNew).status, 403) << event.name;
        EXPECT_EQ(verifyPost("email_change", changeFromCurrent).status, 403) << event.name;
        EXPECT_EQ(function("account-verify-email-change",
                           Json{{"token", accountChange["token"]}, {"newEmail", "other@x.test"}, {"language", "en-US"}})
                      .status,
                  400)
            << event.name;
        EXPECT_EQ(function("account-complete-account-deletion", Json{{"token", deletion["token"]}}).status, 400)
            << event.name;
    }
}

// Whoever signed up without confirming has not shown that the mailbox is theirs. Confirming
// through a recovery link therefore drops the password chosen then, and the holder of the mailbox
// sets a new one with the session from that link.
TEST_F(AccountTakeover, ARecoveryLinkThatConfirmsAnAddressKeepsNoPasswordOfAnUnconfirmedSignUp)
{
    server().setConfirmationRequired(true);
    ASSERT_EQ(post("/auth/v1/signup", Json{{"email", "w@x.test"}, {"password", "intruder-pass"}}).status, 200);
    ASSERT_EQ(post("/auth/v1/recover", Json{{"email", "w@x.test"}}).status, 200);
    // The sign-up may have mailed this address too, so the newest mail is taken and its kind
    // checked.
    const Json recovery = server().outbox("w@x.test").back();
    ASSERT_EQ(recovery["kind"], "recovery");
    const BackendResponse session =
        post("/auth/v1/verify", Json{{"type", "recovery"}, {"token_hash", recovery["token_hash"]}});
    ASSERT_EQ(session.status, 200) << session.body.toStdString();
    // The address is confirmed by now, so this refusal is due to the password and not to a missing
    // confirmation.
    EXPECT_TRUE(server().signIn("w@x.test", "intruder-pass").accessToken.isEmpty());
    const QString token = QString::fromStdString(session.json()["access_token"].get<std::string>());
    // The session from the link is enough to set a password; the old one is not asked for.
    EXPECT_EQ(server().rest("PUT", "/auth/v1/user", Json{{"password", "owner-pass-2"}}, token).status, 200);
    EXPECT_FALSE(server().signIn("w@x.test", "owner-pass-2").accessToken.isEmpty());
}

TEST_F(AccountTakeover, APasswordChangeEndsEveryOtherSession)
{
    const BackendSession current = newOwner("owner@x.test");
    const BackendSession stolen = server().signIn("owner@x.test", "secret-pass-1");
    // Shows that the second session worked before the change, so that the 401 below is an effect
    // of it.
    ASSERT_EQ(restStatus(stolen.accessToken), 200);
    ASSERT_EQ(server().rest("PUT", "/auth/v1/user", Json{{"password", "changed-pass-1"}}, current.accessToken).status,
              200);
    EXPECT_EQ(restStatus(stolen.accessToken), 401);
    // Moves on by 7200 seconds, so both sessions are tried by their refresh tokens after a longer
    // pause: the other one is refused, the one that changed the password is renewed.
    server().advanceClock(2 * 3600);
    EXPECT_EQ(refresh(stolen.refreshToken).status, 400);
    const BackendResponse renewed = refresh(current.refreshToken);
    ASSERT_EQ(renewed.status, 200) << renewed.body.toStdString();
    EXPECT_EQ(restStatus(QString::fromStdString(renewed.json()["access_token"].get<std::string>())), 200);
}

TEST_F(AccountTakeover, AnAccessTokenOfASessionEndedByRefreshTokenReuseIsRefused)
{
    const BackendSession owner = newOwner("reuse@x.test");
    // The renewal hands out a new access token; the old refresh token is kept to be presented
    // again.
    const BackendResponse renewed = refresh(owner.refreshToken);
    ASSERT_EQ(renewed.status, 200);
    const QString token = QString::fromStdString(renewed.json()["access_token"].get<std::string>());
    EXPECT_EQ(restStatus(token), 200);
    // The used refresh token comes back 60 seconds after its renewal and is then treated as reuse.
    server().advanceClock(60);
    const BackendResponse reused = refresh(owner.refreshToken);
    EXPECT_EQ(reused.json().value("error_code", ""), "refresh_token_already_used");
    // The refused token is the one from the proper renewal: reuse ends the whole session, not just
    // the old token.
    const BackendResponse refused = server().rest("GET", "/rest/v1/restaurants?select=id", nullptr, token);
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.json().value("code", ""), "PGRST303");
    // The account functions have to refuse the token as well, not only the data endpoint.
    EXPECT_EQ(
        server().rest("POST", "/functions/v1/account-request-email-change", Json{{"language", "en-US"}}, token).status,
        401);
}

TEST_F(AccountTakeover, ALinkOfAFlowWithACodeChallengeNeedsItsVerifier)
{
    const QByteArray verifier = "verifier-0123456789-abcdefghijklmnopqrstuvwxyz-ABCDEFG";
    // The challenge is the SHA-256 hash of the verifier in base64url without padding: 32 bytes
    // become 43 characters.
    const std::string challenge = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
                                      .toStdString();
    const Json pkce{{"code_challenge", challenge}, {"code_challenge_method", "s256"}};
    // `start` brings the server to the point where one mail with a challenge is waiting; the
    // checks after it are the same for both types.
    struct Case {
        const char *type;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"recovery",
         [&] {
             // A recovery needs an existing account to mail to, whereas the sign-up case creates
             // its own.
             server().createUser("pkce@x.test", "secret-pass-1");
             Json body = pkce;
             body["email"] = "pkce@x.test";
             ASSERT_EQ(post("/auth/v1/recover", body).status, 200);
         }},
        {"signup",
         [&] {
             // With confirmation required, the sign-up mails a link instead of being complete at
             // once.
             server().setConfirmationRequired(true);
             Json body = pkce;
             body["email"] = "pkce@x.test";
             body["password"] = "secret-pass-1";
             ASSERT_EQ(post("/auth/v1/signup", body).status, 200);
         }},
    };
    for (const Case &c : cases) {
        // Both cases use the same address, so the account of the first has to be gone before the
        // second starts.
        server().reset();
        c.start();
        const Json mail = server().outbox("pkce@x.test").back();
        const std::string hash = mail["token_hash"];
        // rfind with position 0 looks at the start of the string alone, so this is a test for the
        // prefix.
        ASSERT_EQ(hash.rfind("pkce_", 0), 0u) << c.type;
        // Null stands for a request without a verifier, the other value for a wrong one. Neither
        // may use up the link, since the right verifier has to succeed with the same hash
        // afterwards.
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
    // The last argument leaves the address unconfirmed, which the case expecting
    // "email_not_confirmed" relies on.
    ASSERT_FALSE(server().createUser("pending@x.test", "secret-pass-1", Json::object(), false).isEmpty());
    // The server's counters only add up, so the cost of one sign-in is the difference around it: 7
    // runs before and 8 after give 1. No other sign-in may run in between. Returns the error code,
    // empty on success, together with that cost.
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
    // A successful sign-in sets the cost that each case below has to match.
    const auto [signedIn, reference] = hashingOf("known@x.test", "secret-pass-1");
    ASSERT_EQ(signedIn, "");
    // Makes sure that the counters move at all; if they stood still, the comparisons below would
    // hold with zero on both sides.
    ASSERT_EQ(reference["runs"], 1);
    ASSERT_GT(reference["iterations"].get<long long>(), 0);
    struct Case {
        const char *email;
        const char *password;
        const char *errorCode;
    };
    // A pending address is named as such only when the password is right. With a wrong one the
    // answer is the same as for an address that does not exist.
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
        // Compares runs and iterations together: one cheaper hash, or two instead of one, would
        // differ from the reference.
        EXPECT_EQ(hashing, reference) << c.email << " " << c.password;
    }
}

} // namespace
} // namespace backend_tests
