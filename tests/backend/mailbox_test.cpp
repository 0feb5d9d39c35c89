/*
 * Checks the canonical form of an address first by itself, against a table of spellings, and then
 * through the server, where sign-up, sign-in, recovery and a change of address must all reach the
 * same account. The server test depends on its order: it creates two accounts, and the later calls
 * either collide with them or find them.
 */
#include "backend_test_support.h"

#include "crypto.h"
#include "email_address.h"

#include <optional>
#include <string>

// One account per mailbox: every look-up of an account reads an address in one form, whatever letter case and
// whichever form of an international domain it is written in.
namespace backend_tests {
namespace {

TEST(Mailbox, AnAddressIsReadInOneForm)
{
    const struct {
        const char *text;
        std::optional<std::string> canonical;
    } cases[] = {
        {"Bob@Example.TEST", "bob@example.test"},
        {"  bob@münchen.de ", "bob@münchen.de"},
        {"bob@MÜNCHEN.de", "bob@münchen.de"},
        {"bob@xn--mnchen-3ya.de", "bob@münchen.de"},
        {"BOB@XN--MNCHEN-3YA.DE", "bob@münchen.de"},
        {"BJÖRN@example.test", "björn@example.test"},
        // The same letter composed of two code points.
        {"bjo\xcc\x88rn@example.test", "björn@example.test"},
        {"not-an-address", std::nullopt},
        {"bob@münchen", std::nullopt},
        {"bob@-münchen.de", std::nullopt},
        {"bob@\xff.de", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(backend::canonicalEmail(c.text), c.canonical) << c.text;
    }
}

class Mailboxes : public BackendTest {
protected:
    // The password is the same for each account, and the sign-in below has to repeat it.
    BackendResponse signUp(const std::string &email)
    {
        return server().rest("POST", "/auth/v1/signup", Json{{"email", email}, {"password", "secret-pass-1"}});
    }
};

TEST_F(Mailboxes, EveryFormOfAnAddressFindsTheOneAccountOfItsMailbox)
{
    ASSERT_EQ(signUp("bob@münchen.de").status, 200);
    ASSERT_EQ(signUp("björn@example.test").status, 200);
    // The first two spellings lead to the first account, the third to the second.
    for (const char *again : {"bob@MÜNCHEN.de", "bob@xn--mnchen-3ya.de", "BJÖRN@example.test"}) {
        const BackendResponse refused = signUp(again);
        EXPECT_EQ(refused.status, 422) << again << ": " << refused.body.toStdString();
        EXPECT_EQ(refused.json().value("error_code", ""), "user_already_exists") << again;
    }

    const BackendSession bob = server().signIn("BOB@xn--MNCHEN-3ya.de", "secret-pass-1");
    ASSERT_FALSE(bob.accessToken.isEmpty());
    EXPECT_EQ(bob.raw["user"]["email"], "bob@münchen.de");

    // The request uses a mixed-case spelling, while the mail is looked up under the canonical one.
    EXPECT_EQ(server().rest("POST", "/auth/v1/recover", Json{{"email", "Bob@MÜNCHEN.DE"}}).status, 200);
    EXPECT_EQ(server().outbox("bob@münchen.de").size(), 1u);

    // This address belongs to the second account, so a letter-by-letter comparison would miss the
    // clash.
    const BackendResponse taken =
        server().rest("PUT", "/auth/v1/user", Json{{"email", "BJÖRN@Example.test"}}, bob.accessToken);
    EXPECT_EQ(taken.status, 422) << taken.body.toStdString();
    EXPECT_EQ(taken.json().value("error_code", ""), "email_exists");
}

} // namespace
} // namespace backend_tests
