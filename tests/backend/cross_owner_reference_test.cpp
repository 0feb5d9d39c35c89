/*
 * Checks that naming a row the caller cannot see fails exactly as naming a row that does not
 * exist, so the answer tells nothing about another owner's data. Setup gives both owners a table
 * and gives Bob a settings row. The test then sends every request twice as Bob, once with an id of
 * Alice's and once with an id that has no row, and compares the two answers. Afterwards it reads
 * through the service role that the refused writes left no trace, and sends writes with Bob's own
 * ids, which must succeed.
 */
#include "backend_test_support.h"

#include <functional>

namespace backend_tests {
namespace {

// A row may name another row only when the caller may see that row; another owner's row is answered exactly like
// one that does not exist.
class CrossOwnerReferences : public TwoOwnersTest {
protected:
    void SetUp() override
    {
        // The inherited sessions and restaurants are used below, so the base setup has to come
        // first.
        TwoOwnersTest::SetUp();
        aliceTable = table(alice, aliceRestaurant);
        bobTable = table(bob, bobRestaurant);
        // The PATCH case selects this row by user_id; without it there would be nothing to update
        // and no reference to check. The upsert case needs it too, since the conflict on user_id
        // is what turns its insert into an update.
        ASSERT_EQ(
            server()
                .rest("POST", "/rest/v1/user_settings", Json{{"user_id", bob.userId.toStdString()}}, bob.accessToken)
                .status,
            201);
    }

    QString table(const BackendSession &owner, const QString &restaurant)
    {
        // The Prefer header asks for the inserted row back and select narrows it to its id, which
        // is then read from the first element of the reply.
        const BackendResponse reply =
            server().rest("POST", "/rest/v1/restaurant_tables?select=id",
                          Json{{"restaurant_id", restaurant.toStdString()}, {"label", "Table 1"}}, owner.accessToken,
                          {{"Prefer", "return=representation"}});
        EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
        return QString::fromStdString(reply.json()[0]["id"].get<std::string>());
    }

    // Alice's table is the foreign id in the feedback case; Bob's is the one that the accepted
    // feedback names at the end.
    QString aliceTable;
    QString bobTable;
};

TEST_F(CrossOwnerReferences, ForeignAndMissingRowsAreAnsweredAlike)
{
    // A well-formed UUID, so the refusal turns on the row being absent and not on the syntax of
    // the id.
    const std::string missing = "00000000-0000-4000-8000-000000000000";
    const struct {
        const char *what;
        QByteArray method;
        QString path;
        // Builds the body around the id under test, so the foreign and the missing request differ
        // in nothing else.
        std::function<Json(const std::string &)> body;
        std::string foreign;
    } cases[] = {
        {"feedback table", "POST", "/rest/v1/feedbacks",
         [&](const std::string &id) {
             return Json{{"restaurant_id", bobRestaurant.toStdString()}, {"rating", 4}, {"table_id", id}};
         },
         aliceTable.toStdString()},
        {"selected restaurant", "PATCH", "/rest/v1/user_settings?user_id=eq." + bob.userId,
         [](const std::string &id) {
             return Json{{"selected_restaurant_id", id}};
         },
         aliceRestaurant.toStdString()},
        {"selected restaurant by upsert", "POST", "/rest/v1/user_settings?on_conflict=user_id",
         [&](const std::string &id) {
             return Json{{"user_id", bob.userId.toStdString()}, {"selected_restaurant_id", id}};
         },
         aliceRestaurant.toStdString()},
    };
    for (const auto &c : cases) {
        // Only the case with on_conflict needs this to become an upsert; sending it with all of
        // them lets one loop serve every case.
        const QList<QPair<QByteArray, QByteArray>> prefer{{"Prefer", "resolution=merge-duplicates"}};
        const BackendResponse foreign = server().rest(c.method, c.path, c.body(c.foreign), bob.accessToken, prefer);
        const BackendResponse absent = server().rest(c.method, c.path, c.body(missing), bob.accessToken, prefer);
        EXPECT_EQ(foreign.status, 409) << c.what << ": " << foreign.body.toStdString();
        // 23503 is PostgreSQL's code for a foreign key violation, the answer a truly missing row
        // would give.
        EXPECT_EQ(foreign.json().value("code", ""), "23503") << c.what;
        EXPECT_EQ(absent.status, foreign.status) << c.what;
        EXPECT_EQ(absent.json().value("code", ""), foreign.json().value("code", "")) << c.what;
        // The text has to match as well: a different message would tell the two cases apart even
        // with equal codes.
        EXPECT_EQ(absent.json().value("message", ""), foreign.json().value("message", "")) << c.what;
    }
    // Nothing of Bob's points at Alice's rows, and his own references still work.
    EXPECT_EQ(server().serviceRest("GET", "/rest/v1/feedbacks?select=id").json(), Json::array());
    // The single row is Bob's, and its null shows that neither the PATCH nor the upsert stored
    // Alice's restaurant before being refused.
    EXPECT_EQ(server().serviceRest("GET", "/rest/v1/user_settings?select=selected_restaurant_id").json(),
              Json::array({Json{{"selected_restaurant_id", nullptr}}}));
    EXPECT_EQ(server()
                  .rest("POST", "/rest/v1/feedbacks",
                        Json{{"restaurant_id", bobRestaurant.toStdString()},
                             {"rating", 4},
                             {"table_id", bobTable.toStdString()}},
                        bob.accessToken)
                  .status,
              201);
    EXPECT_EQ(server()
                  .rest("PATCH", "/rest/v1/user_settings?user_id=eq." + bob.userId,
                        Json{{"selected_restaurant_id", bobRestaurant.toStdString()}}, bob.accessToken)
                  .status,
              204);
    // The service role is not bound by row visibility.
    EXPECT_EQ(server()
                  .serviceRest("POST", "/rest/v1/feedbacks",
                               Json{{"restaurant_id", bobRestaurant.toStdString()},
                                    {"rating", 4},
                                    {"table_id", bobTable.toStdString()}})
                  .status,
              201);
}

} // namespace
} // namespace backend_tests
