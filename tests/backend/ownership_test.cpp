/*
 * Checks, over the REST tables, the procedures and the edge functions, that a user can neither
 * read nor change what belongs to another. The fixture gives one user a restaurant with a table
 * and two feedbacks, and the tests send requests with that owner's token, with another user's or
 * with none. Refusal takes two forms: reads and filtered changes answer with an empty list, as if
 * the rows did not exist, while writes that claim something foreign get an error status. Reads by
 * the owner then show that the refused calls left the data as it was.
 */
#include "backend_test_support.h"

namespace backend_tests {
namespace {

// Everything the set-up creates belongs to alice. mallory has an account but no restaurant until a
// test makes one, so any row she sees before that is a leak.
class Ownership : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        alice = newOwner("alice@example.test");
        mallory = newOwner("mallory@example.test");
        restaurant = createRestaurant(alice, "Alice's");
        const BackendResponse table = server().rest("POST", "/rest/v1/restaurant_tables?select=*",
                                                    Json{{"restaurant_id", restaurant.toStdString()},
                                                         {"label", "Table 1"},
                                                         {"qr_code_token", "8d0f6f2e-7f43-4c3f-9a55-0f9b6c1d2e3f"}},
                                                    alice.accessToken, {{"Prefer", "return=representation"}});
        // Stops the set-up on failure, because the next line takes the id from the first row of
        // the answer. That row is there because the request asked for return=representation.
        ASSERT_EQ(table.status, 201) << table.body.toStdString();
        tableId = QString::fromStdString(table.json()[0]["id"].get<std::string>());
        // Later tests count on exactly these two rows, both tagged food.
        server().insertRows("feedbacks", Json::array({Json{{"restaurant_id", restaurant.toStdString()},
                                                           {"rating", 1},
                                                           {"comment", "cold soup"},
                                                           {"negative_tags", {"food"}}},
                                                      Json{{"restaurant_id", restaurant.toStdString()},
                                                           {"rating", 2},
                                                           {"comment", "slow and cold"},
                                                           {"negative_tags", {"food"}}}}));
    }

    BackendSession alice;
    BackendSession mallory;
    // Both ids are kept as text because they are joined into request paths as well as put into
    // JSON bodies.
    QString restaurant;
    QString tableId;
};

TEST_F(Ownership, AnotherUsersRowsAreInvisible)
{
    // The first path has no filter, so the server itself must narrow the rows to the caller. The
    // others name the restaurant or user outright, so knowing an id must not help. With two
    // feedbacks and a limit of 1, offset 1 still leaves the owner one row; ordering by id after
    // created_at keeps the pages stable when both times are equal.
    const QString reads[] = {
        "/rest/v1/restaurants?select=*",
        "/rest/v1/restaurant_tables?select=*&restaurant_id=eq." + restaurant,
        "/rest/v1/feedbacks?select=*&restaurant_id=eq." + restaurant,
        // A later page, asked after its owner read the one before it.
        "/rest/v1/feedbacks?select=id&restaurant_id=eq." + restaurant + "&order=created_at.asc,id.asc&limit=1",
        "/rest/v1/feedbacks?select=id&restaurant_id=eq." + restaurant + "&order=created_at.asc,id.asc&limit=1&offset=1",
        "/rest/v1/user_settings?select=*&user_id=eq." + alice.userId,
    };
    // Gives alice a settings row for the last path to find. With on_conflict and merge-duplicates
    // the call also succeeds if such a row exists already.
    server().rest("POST", "/rest/v1/user_settings?on_conflict=user_id", Json{{"user_id", alice.userId.toStdString()}},
                  alice.accessToken, {{"Prefer", "resolution=merge-duplicates"}});
    for (const QString &path : reads) {
        // The owner reads first, so an answer kept from her request and handed to the next caller
        // would show up in the two reads that follow.
        const BackendResponse mine = server().rest("GET", path, nullptr, alice.accessToken);
        const BackendResponse theirs = server().rest("GET", path, nullptr, mallory.accessToken);
        const BackendResponse anonymous = server().rest("GET", path);
        // Shows that the path does find rows; without this, the empty lists for the others would
        // prove nothing.
        EXPECT_FALSE(mine.json().empty()) << path.toStdString();
        EXPECT_EQ(theirs.json(), Json::array()) << path.toStdString();
        EXPECT_EQ(anonymous.json(), Json::array()) << path.toStdString();
    }
}

TEST_F(Ownership, AnotherUsersRowsAreUnchangeable)
{
    // Makes a change answer with the rows it touched. A filter that matches nothing is no error,
    // so an empty list, and not the status, is what shows that no row was reached.
    const QList<QPair<QByteArray, QByteArray>> representation{{"Prefer", "return=representation"}};
    EXPECT_EQ(server()
                  .rest("PATCH", "/rest/v1/restaurants?id=eq." + restaurant, Json{{"name", "Pwned"}},
                        mallory.accessToken, representation)
                  .json(),
              Json::array());
    EXPECT_EQ(
        server()
            .rest("DELETE", "/rest/v1/restaurant_tables?id=eq." + tableId, nullptr, mallory.accessToken, representation)
            .json(),
        Json::array());
    EXPECT_EQ(server()
                  .rest("DELETE", "/rest/v1/feedbacks?restaurant_id=eq." + restaurant, nullptr, mallory.accessToken,
                        representation)
                  .json(),
              Json::array());

    // Inserts cannot claim another owner or another owner's restaurant.
    const BackendResponse claim =
        server().rest("POST", "/rest/v1/restaurants", Json{{"owner_id", alice.userId.toStdString()}, {"name", "Fake"}},
                      mallory.accessToken);
    // An insert has no existing row to hide, so it is refused openly; 42501 is PostgreSQL's code
    // for insufficient privilege.
    EXPECT_EQ(claim.status, 403);
    EXPECT_EQ(claim.json().value("code", ""), "42501");
    // The body names no owner, only a restaurant, so ownership has to be judged through
    // restaurant_id.
    const BackendResponse foreignTable =
        server().rest("POST", "/rest/v1/restaurant_tables",
                      Json{{"restaurant_id", restaurant.toStdString()}, {"label", "X"}}, mallory.accessToken);
    EXPECT_EQ(foreignTable.status, 403);
    // Moving one's own row under another owner is refused as well.
    const QString own = createRestaurant(mallory, "Mallory's");
    // The row is mallory's own before the change, so checking the old row alone would let this
    // pass; the new owner_id has to be checked too.
    const BackendResponse move = server().rest("PATCH", "/rest/v1/restaurants?id=eq." + own,
                                               Json{{"owner_id", alice.userId.toStdString()}}, mallory.accessToken);
    EXPECT_EQ(move.status, 403);
    // Upserting over another user's settings row is refused.
    server().rest("POST", "/rest/v1/user_settings?on_conflict=user_id", Json{{"user_id", alice.userId.toStdString()}},
                  alice.accessToken, {{"Prefer", "resolution=merge-duplicates"}});
    // alice's row exists by now, so this insert runs into it and would turn into an update of her
    // language.
    const BackendResponse settings = server().rest("POST", "/rest/v1/user_settings?on_conflict=user_id",
                                                   Json{{"user_id", alice.userId.toStdString()}, {"language", "fr-FR"}},
                                                   mallory.accessToken, {{"Prefer", "resolution=merge-duplicates"}});
    EXPECT_EQ(settings.status, 403);
    // Anonymous writes and writes to public tables are refused.
    EXPECT_EQ(server()
                  .rest("POST", "/rest/v1/restaurants", Json{{"owner_id", alice.userId.toStdString()}, {"name", "A"}})
                  .status,
              401);
    // A signed-in user gets 403 here, whereas the anonymous insert above gets 401.
    EXPECT_EQ(server().rest("POST", "/rest/v1/app_urls", Json{{"key", "privacy"}}, alice.accessToken).status, 403);

    // Read without a filter, so that a row planted under alice would show as well as a changed
    // name: one restaurant with its old name means that the rename, the false claim and the move
    // all failed.
    const BackendResponse names = server().rest("GET", "/rest/v1/restaurants?select=name", nullptr, alice.accessToken);
    EXPECT_EQ(names.json(), (Json::array({Json{{"name", "Alice's"}}})));
    EXPECT_EQ(server().rest("GET", "/rest/v1/feedbacks?select=id", nullptr, alice.accessToken).json().size(), 2u);
}

TEST_F(Ownership, ProceduresCheckTheOwner)
{
    // The limit of 20 is above the two feedbacks, so the owner's single page holds both.
    const Json feed{{"p_restaurant_id", restaurant.toStdString()},
                    {"p_category", nullptr},
                    {"p_polarity_scope", "all"},
                    {"p_rating", nullptr},
                    {"p_table_id", nullptr},
                    {"p_since", nullptr},
                    {"p_cursor_created_at", nullptr},
                    {"p_cursor_id", nullptr},
                    {"p_limit", 20}};
    EXPECT_EQ(server().rest("POST", "/rest/v1/rpc/feedback_feed_page", feed, alice.accessToken).json().size(), 2u);
    EXPECT_EQ(server().rest("POST", "/rest/v1/rpc/feedback_feed_page", feed, mallory.accessToken).json(),
              Json::array());

    const BackendResponse bulk =
        server().rest("POST", "/rest/v1/rpc/create_restaurant_tables_bulk",
                      Json{{"p_restaurant_id", restaurant.toStdString()}, {"p_labels", {"T9"}}}, mallory.accessToken);
    // Only the fact of a refusal is pinned for these procedures, not which error status they
    // choose.
    EXPECT_GE(bulk.status, 400);
    const BackendResponse drop =
        server().rest("POST", "/rest/v1/rpc/delete_restaurant_with_billing_reconcile",
                      Json{{"p_restaurant_id", restaurant.toStdString()}}, mallory.accessToken);
    EXPECT_GE(drop.status, 400);

    // A design of Alice's restaurant cannot be overwritten through Mallory's restaurant.
    const BackendResponse design = server().rest("POST", "/rest/v1/rpc/upsert_restaurant_qr_design",
                                                 Json{{"p_restaurant_id", restaurant.toStdString()},
                                                      {"p_design_id", nullptr},
                                                      {"p_name", "Mine"},
                                                      {"p_design", {{"templateId", "custom"}}},
                                                      {"p_is_default", true},
                                                      {"p_reuse_default_when_missing", false}},
                                                 alice.accessToken, {{"Accept", "application/vnd.pgrst.object+json"}});
    // The Accept header asked for a single object instead of a list, which is why the id is read
    // next without an index.
    ASSERT_EQ(design.status, 200) << design.body.toStdString();
    const std::string designId = design.json()["id"];
    const QString own = createRestaurant(mallory, "Mallory's");
    // mallory really owns the restaurant named here and only the design id is foreign, so a check
    // of p_restaurant_id alone would accept the call.
    const BackendResponse overwrite = server().rest("POST", "/rest/v1/rpc/upsert_restaurant_qr_design",
                                                    Json{{"p_restaurant_id", own.toStdString()},
                                                         {"p_design_id", designId},
                                                         {"p_name", "Stolen"},
                                                         {"p_design", Json::object()},
                                                         {"p_is_default", true},
                                                         {"p_reuse_default_when_missing", false}},
                                                    mallory.accessToken);
    EXPECT_GE(overwrite.status, 400);
    // The status is not looked at; the owner's read below shows whether the design is still there.
    server().rest("POST", "/rest/v1/rpc/delete_restaurant_qr_design",
                  Json{{"p_restaurant_id", own.toStdString()}, {"p_design_id", designId}}, mallory.accessToken);

    const BackendResponse designs =
        server().rest("GET", "/rest/v1/restaurant_qr_designs?select=name,is_default&restaurant_id=eq." + restaurant,
                      nullptr, alice.accessToken);
    // One comparison covers three harms: a renamed design, a deleted one and a lost default flag.
    EXPECT_EQ(designs.json(), (Json::array({Json{{"name", "Mine"}, {"is_default", true}}})));
    // A second row would mean that mallory's bulk call had added T9; in the same way, the count
    // after this one shows that her deletion of the restaurant did not happen.
    EXPECT_EQ(server().rest("GET", "/rest/v1/restaurant_tables?select=label", nullptr, alice.accessToken).json().size(),
              1u);
    EXPECT_EQ(server().rest("GET", "/rest/v1/restaurants?select=id", nullptr, alice.accessToken).json().size(), 1u);

    // The owner's own calls work.
    const BackendResponse ownBulk = server().rest(
        "POST", "/rest/v1/rpc/create_restaurant_tables_bulk",
        Json{{"p_restaurant_id", restaurant.toStdString()}, {"p_labels", {"T2", "T3"}}}, alice.accessToken);
    // Must hold before the rows are indexed; they are expected in the order in which the labels
    // were given.
    ASSERT_EQ(ownBulk.status, 200);
    EXPECT_EQ(ownBulk.json()[0]["label"], "T2");
    EXPECT_EQ(ownBulk.json()[1]["label"], "T3");
}

TEST_F(Ownership, EdgeFunctionsCheckTheOwner)
{
    const QList<QPair<QByteArray, QByteArray>> none;
    // An empty bearer stands for a caller who is not signed in, as in the 401 case below.
    const auto call = [&](const char *name, const Json &body, const QString &bearer) {
        return server().rest("POST", QString("/functions/v1/") + name, body, bearer);
    };
    const Json theme{{"restaurantId", restaurant.toStdString()},
                     {"period", "allTime"},
                     {"category", "food"},
                     {"fingerprint", "allTime|food|2|0"}};
    const BackendResponse own = call("dashboard-issue-theme", theme, alice.accessToken);
    EXPECT_EQ(own.status, 200) << own.body.toStdString();
    // The default passed to value() is the opposite of the expected answer, here and in the next
    // check, so a reply that lacks the cached field fails in both places.
    EXPECT_EQ(own.json().value("cached", true), false);
    EXPECT_EQ(call("dashboard-issue-theme", theme, alice.accessToken).json().value("cached", false), true);
    // Asked once the theme is cached, so the owner check has to come before a stored answer is
    // handed out.
    EXPECT_EQ(call("dashboard-issue-theme", theme, mallory.accessToken).status, 403);
    EXPECT_EQ(call("dashboard-issue-theme",
                   Json{{"restaurantId", restaurant.toStdString()},
                        {"period", "allTime"},
                        {"category", "value"},
                        {"fingerprint", "x"}},
                   alice.accessToken)
                  .status,
              422);
    EXPECT_EQ(
        call("summary-generate-weekly-trigger", Json{{"restaurantId", restaurant.toStdString()}}, mallory.accessToken)
            .status,
        403);
    EXPECT_EQ(
        call("summary-generate-weekly-trigger", Json{{"restaurantId", restaurant.toStdString()}}, QString()).status,
        401);

    // A deletion link mailed to Alice deletes Alice only, once.
    ASSERT_EQ(call("account-request-account-deletion", Json{{"language", "en-US"}}, alice.accessToken).status, 200);
    const Json mails = server().outbox("alice@example.test");
    // With exactly one mail in the box, the first entry must be the one for the deletion just
    // requested.
    ASSERT_EQ(mails.size(), 1u);
    const std::string token = mails[0]["token"];
    // The bearer is the anonymous key and names no user, so the mailed token alone decides whose
    // account goes.
    const BackendResponse deleted =
        call("account-complete-account-deletion", Json{{"token", token}}, server().anonKey());
    EXPECT_EQ(deleted.status, 200);
    EXPECT_EQ(deleted.json().value("deletedUserId", ""), alice.userId.toStdString());
    EXPECT_EQ(call("account-complete-account-deletion", Json{{"token", token}}, server().anonKey()).status, 400);
    // An empty access token means the sign-in failed. The other account still gets in with the
    // same password, so the deletion reached only alice.
    EXPECT_TRUE(server().signIn("alice@example.test", "secret-pass-1").accessToken.isEmpty());
    EXPECT_FALSE(server().signIn("mallory@example.test", "secret-pass-1").accessToken.isEmpty());
}

} // namespace
} // namespace backend_tests
