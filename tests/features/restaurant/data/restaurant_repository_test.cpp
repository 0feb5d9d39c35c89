/*
 * Runs the restaurant repository against the test backend and checks both sides of each call: the
 * models it returns and the requests or rows the backend saw. Tests create owners and rows first,
 * then start an app and sign in, since the repository works for the user signed in to that app.
 * They cover ownership, creation without a user, and lists containing rows that cannot be read.
 */
#include "features/restaurant/data/restaurant_repository.h"

#include "platform/errors/postgrest_exception.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"

#include "support/app/owner_fixture.h"

#include <gtest/gtest.h>

using test_support::Json;
using test_support::runTask;

namespace {

class RestaurantRepositoryTest : public test_support::OwnerFixture {
protected:
    // Taken from the app's own container, so the repository sees the session that signIn opened on
    // the same app.
    std::shared_ptr<ZRestaurantRepository> repository(test_support::AppContainer &app)
    {
        return app.container().read(restaurantRepositoryProvider);
    }
    static QStringList names(const ZRowList<RestaurantModel> &restaurants)
    {
        QStringList out;
        for (const RestaurantModel &r : restaurants.rows)
            out << r.name();
        return out;
    }
};

TEST_F(RestaurantRepositoryTest, AnOwnerSeesAndChangesOnlyTheirOwnRestaurantsOldestFirst)
{
    // Mallory's row exists before Alice signs in, so the empty list checked below shows that it is
    // kept from her, not that the table is empty.
    const QString mallory = createOwner(QStringLiteral("mallory@example.test"));
    const QString foreign = insertRestaurant(mallory, QStringLiteral("Mallory's"));
    const QString alice = createOwner(QStringLiteral("alice@example.test"));
    auto &app = start();
    signIn(app, QStringLiteral("alice@example.test"));
    const auto repo = repository(app);

    EXPECT_TRUE(runTask(repo->listRestaurants()).rows.isEmpty());
    EXPECT_TRUE(app.logged(QStringLiteral("ZRestaurantRepository.listRestaurants: 0 restaurants")));

    // The name is stored as given: trimming is the callers' business.
    const RestaurantModel first = runTask(repo->createRestaurant(QStringLiteral("  Bistro  ")));
    // Markup in a name is plain text here: it must come back from the list character for
    // character.
    const RestaurantModel second = runTask(repo->createRestaurant(QStringLiteral("<b>Deli</b>")));
    EXPECT_EQ(first.ownerId(), alice);
    EXPECT_EQ(first.name(), QStringLiteral("  Bistro  "));
    // Index 1, because the row inserted for Mallory was posted to this path first. The owner id in
    // the body is that of the signed-in user, as the caller passes only a name.
    EXPECT_EQ(bodiesOf(QStringLiteral("/rest/v1/restaurants"), QStringLiteral("POST"))[1].dump(),
              (Json{{"owner_id", alice.toStdString()}, {"name", "  Bistro  "}}).dump());
    EXPECT_EQ(names(runTask(repo->listRestaurants())),
              (QStringList{QStringLiteral("  Bistro  "), QStringLiteral("<b>Deli</b>")}));

    nlohmann::ordered_json rename;
    rename["name"] = "Bistro";
    const RestaurantModel renamed = runTask(repo->updateRestaurant(first.id(), rename));
    EXPECT_EQ(renamed.name(), QStringLiteral("Bistro"));
    EXPECT_EQ(renamed.id(), first.id());

    // Another owner's row matches nothing for this user: the single-row answer fails, and the row is untouched.
    EXPECT_THROW(runTask(repo->updateRestaurant(foreign, rename)), PostgrestException);
    EXPECT_THROW(runTask(repo->deleteRestaurant(foreign)), PostgrestException);
    // The row is read back directly from the backend, not through Alice's repository, which could
    // not show it to her.
    EXPECT_EQ(rows(QStringLiteral("/rest/v1/restaurants?select=name&id=eq.") + foreign),
              (Json::array({Json{{"name", "Mallory's"}}})));

    runTask(repo->deleteRestaurant(second.id()));
    // Deletion goes through a database function, not a DELETE on the table. The last call is
    // taken, so the earlier attempt on the foreign id does not disturb the check.
    const Json calls =
        bodiesOf(QStringLiteral("/rest/v1/rpc/delete_restaurant_with_billing_reconcile"), QStringLiteral("POST"));
    EXPECT_EQ(calls.back().dump(), (Json{{"p_restaurant_id", second.id().toStdString()}}).dump());
    EXPECT_EQ(names(runTask(repo->listRestaurants())), (QStringList{QStringLiteral("Bistro")}));
}

TEST_F(RestaurantRepositoryTest, CreatingWithoutASignedInUserSendsNothing)
{
    auto &app = start();
    // Clearing the log after the start leaves only requests made by the creation attempt, which
    // must be none: the missing user has to be noticed before anything is sent.
    backend.clearRequestLog();
    try {
        runTask(repository(app)->createRestaurant(QStringLiteral("Bistro")));
        FAIL() << "created without a user";
    } catch (const ZException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Not authenticated"));
    }
    EXPECT_TRUE(backend.requestLog(QStringLiteral("/rest/v1/restaurants")).empty());
}

// A restaurant row of an unexpected shape (a column of another JSON type than its record reads) is left out and
// counted; the others are read, also past the rows one answer of the backend holds.
TEST_F(RestaurantRepositoryTest, AnOddRowIsLeftOutAndCountedAndTheOthersAreReadWhole)
{
    const QString alice = createOwner(QStringLiteral("alice@example.test"));
    Json rows = Json::array();
    // Each row is created one second after the one before, which gives the oldest-first list one
    // definite order: row 0 at 10:00:00, row 1203 at 10:20:03.
    const QDateTime createdAt(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC);
    // Of the 1204 rows, number 1 gets an array and number 1202 a string as settings. One odd row
    // stands near each end, so skipping must work early and late in the read.
    for (int i = 0; i < 1204; ++i) {
        Json row{{"owner_id", alice.toStdString()},
                 {"name", QStringLiteral("Restaurant %1").arg(i).toStdString()},
                 {"created_at", createdAt.addSecs(i).toString(Qt::ISODate).toStdString()}};
        if (i == 1)
            row["settings"] = Json::array({"an", "array"});
        if (i == 1202)
            row["settings"] = "text";
        rows.push_back(row);
    }
    // A short insert would make the counts below meaningless, so the test stops here if any row
    // was not stored.
    ASSERT_EQ(backend.insertRows(QStringLiteral("restaurants"), rows).size(), rows.size());
    auto &app = start();
    signIn(app, QStringLiteral("alice@example.test"));
    const ZRowList<RestaurantModel> restaurants = runTask(repository(app)->listRestaurants());
    EXPECT_EQ(restaurants.skipped, 2);
    // 1204 rows less the 2 skipped. Skipped rows leave no gap: index 1 holds Restaurant 2, and the
    // last entry is still Restaurant 1203.
    ASSERT_EQ(restaurants.rows.size(), 1202);
    EXPECT_EQ(restaurants.rows[0].name(), QStringLiteral("Restaurant 0"));
    EXPECT_EQ(restaurants.rows[1].name(), QStringLiteral("Restaurant 2"));
    EXPECT_EQ(restaurants.rows.back().name(), QStringLiteral("Restaurant 1203"));
    EXPECT_TRUE(app.logged(QStringLiteral("ZRestaurantRepository.listRestaurants: skipped=2")));
}

} // namespace
