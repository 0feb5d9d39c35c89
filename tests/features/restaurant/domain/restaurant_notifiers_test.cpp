/*
 * Tests how the restaurant list, the stored selection and the active restaurant stay in step for a
 * signed-in owner. The active restaurant is the selected one if it is in the owner's list, else
 * the oldest, and that fallback is saved to the user's settings. Creating, renaming, deleting and
 * selecting go through the notifiers, and the results are read from both the app's providers and
 * the backend. Injected errors and delays stand for failing and slow replies, and must be set
 * before the request they are meant to hit.
 */
#include "features/restaurant/domain/restaurant_list_notifier.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"

#include "platform/errors/timeout_exception.h"

#include "support/app/owner_fixture.h"

#include <gtest/gtest.h>

using test_support::AppContainer;
using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

class RestaurantNotifiersTest : public test_support::OwnerFixture {
protected:
    // Waits until the notifier has settled and gives its value; nullopt means that no restaurant
    // is active, and a failed load would throw.
    std::optional<RestaurantModel> active(AppContainer &app)
    {
        return runTask(app.container().readFuture(restaurantNotifierProvider));
    }
    QList<RestaurantModel> list(AppContainer &app)
    {
        return runTask(app.container().readFuture(restaurantListProvider)).rows;
    }
    std::shared_ptr<SelectedRestaurantIdNotifier> selection(AppContainer &app)
    {
        return app.container().readNotifier(selectedRestaurantIdProvider);
    }
    std::shared_ptr<RestaurantListNotifier> listNotifier(AppContainer &app)
    {
        return app.container().readNotifier(restaurantListProvider);
    }
    static QStringList names(const QList<RestaurantModel> &restaurants)
    {
        QStringList out;
        for (const RestaurantModel &r : restaurants)
            out << r.name();
        return out;
    }
    // Reads the settings row from the backend, so it shows what was really saved, not what the app
    // believes. A user without a settings row gives a null Json.
    Json storedSelection(const QString &userId) const
    {
        const Json row =
            rows(QStringLiteral("/rest/v1/user_settings?select=selected_restaurant_id&user_id=eq.") + userId);
        return row.empty() ? Json() : row[0]["selected_restaurant_id"];
    }
    // Puts the selection on the server without passing through the app. The tests call it before
    // signing in, so that the notifier finds it on its first load.
    void storeSelection(const QString &userId, const QString &restaurantId) const
    {
        backend.insertRows(QStringLiteral("user_settings"),
                           Json::array({Json{{"user_id", userId.toStdString()},
                                             {"selected_restaurant_id", restaurantId.toStdString()}}}));
    }
};

TEST_F(RestaurantNotifiersTest, SignedOutAndOwnersWithoutRestaurantsHaveNoActiveRestaurantAndWriteNothing)
{
    const QString owner = createOwner(QStringLiteral("new@example.test"));
    auto &app = start();
    EXPECT_EQ(active(app), std::nullopt);
    EXPECT_TRUE(list(app).isEmpty());
    // Nobody signed in: choosing changes neither the state nor the server.
    runTask(selection(app)->select(QStringLiteral("8f1c2b1e-0000-4000-8000-000000000001")));
    EXPECT_EQ(runTask(app.container().readFuture(selectedRestaurantIdProvider)), std::nullopt);

    // The same app goes on from signed out to signed in, so the providers read above must follow
    // the change of user.
    signIn(app, QStringLiteral("new@example.test"));
    EXPECT_EQ(active(app), std::nullopt);
    EXPECT_EQ(runTask(app.container().readFuture(selectedRestaurantIdProvider)), std::nullopt);
    // Having nothing to fall back to must not save an empty choice: neither a request was sent nor
    // does a row exist.
    EXPECT_TRUE(bodiesOf(QStringLiteral("/rest/v1/user_settings"), QStringLiteral("POST")).empty());
    EXPECT_TRUE(rows(QStringLiteral("/rest/v1/user_settings?select=*&user_id=eq.") + owner).empty());
}

TEST_F(RestaurantNotifiersTest, AnotherOwnersRestaurantIsNeverListedNorActive)
{
    const QString mallory = createOwner(QStringLiteral("mallory@example.test"));
    const QString foreign = insertRestaurant(mallory, QStringLiteral("Mallory's"));
    const QString alice = createOwner(QStringLiteral("alice@example.test"));
    const QString own = insertRestaurant(alice, QStringLiteral("Alice's"));
    // Even a stored selection naming the other owner's restaurant does not open it.
    storeSelection(alice, foreign);
    auto &app = start();
    signIn(app, QStringLiteral("alice@example.test"));
    EXPECT_EQ(names(list(app)), QStringList{QStringLiteral("Alice's")});
    ASSERT_TRUE(active(app).has_value());
    EXPECT_EQ(active(app)->id(), own);
    // The fallback is also written back, so the foreign id no longer stands in the settings.
    EXPECT_EQ(storedSelection(alice), own.toStdString());
}

TEST_F(RestaurantNotifiersTest, AStoredSelectionOfADeletedRestaurantFallsBackToTheOldest)
{
    // Both cases must show the same restaurant in the app; they differ only in whether the
    // fallback reaches the server and in the log entry.
    const struct {
        const char *name;
        bool writeFails;
    } cases[] = {{"write succeeds", false}, {"write fails", true}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the app of the previous case, so that each case loads the selection afresh with an
        // owner of its own.
        apps.clear();
        const QString email = QStringLiteral("owner%1@example.test").arg(++n);
        const QString owner = createOwner(email);
        const QString oldest = insertRestaurant(owner, QStringLiteral("Oldest"));
        insertRestaurant(owner, QStringLiteral("Newer"));
        const QString gone = insertRestaurant(owner, QStringLiteral("Gone"));
        // The selection is stored while its restaurant still exists, and the restaurant is deleted
        // afterwards, before the app starts.
        storeSelection(owner, gone);
        backend.serviceRest("DELETE", QStringLiteral("/rest/v1/restaurants?id=eq.") + gone);
        // Answers one save with status 500. It is set before sign-in because the fallback is saved
        // while the selection is being built.
        if (c.writeFails)
            backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                            .method = QStringLiteral("POST"),
                            .status = 500,
                            .body = R"({"code":"XX000","message":"boom","details":null,"hint":null})",
                            .times = 1});

        auto &app = start();
        signIn(app, email);
        ASSERT_TRUE(active(app).has_value());
        EXPECT_EQ(active(app)->id(), oldest);
        EXPECT_EQ(runTask(app.container().readFuture(selectedRestaurantIdProvider)), oldest);
        // The failure is logged and not thrown: the reads above have already succeeded in both
        // cases.
        EXPECT_EQ(app.logged(QStringLiteral("SelectedRestaurantIdNotifier.build fallback persist failed")),
                  c.writeFails);
        if (!c.writeFails) {
            EXPECT_EQ(storedSelection(owner), oldest.toStdString());
        }
        // Removes an injection that may be left over, so it cannot reach the next case.
        backend.clearInjections();
    }
}

TEST_F(RestaurantNotifiersTest, QuickSwitchesEndWithTheLastChoiceOnTheServerWhateverTheReplyOrder)
{
    const QString owner = createOwner(QStringLiteral("switch@example.test"));
    const QString a = insertRestaurant(owner, QStringLiteral("A"));
    const QString b = insertRestaurant(owner, QStringLiteral("B"));
    const QString c = insertRestaurant(owner, QStringLiteral("C"));
    storeSelection(owner, a);
    {
        // The block keeps this app reference from being used after apps.clear() below.
        auto &app = start();
        signIn(app, QStringLiteral("switch@example.test"));
        ASSERT_EQ(active(app)->id(), a);
        // From here on the log holds only the saves caused by the two switches.
        backend.clearRequestLog();
        // The save of B answers long after the one of C would.
        backend.inject({.path = QStringLiteral("/rest/v1/user_settings"),
                        .method = QStringLiteral("POST"),
                        .delayMs = 600,
                        .times = 1});
        // Both choices are started before either is awaited, so they overlap. The delay applies to
        // one request only, so B's save is slow while a save of C sent beside it would answer
        // first and then be overwritten by B.
        auto toB = selection(app)->select(b);
        auto toC = selection(app)->select(c);
        // The choice shows at once, before any save has answered.
        EXPECT_EQ(active(app)->id(), c);
        runTask(std::move(toC));
        runTask(std::move(toB));
        EXPECT_EQ(storedSelection(owner), c.toStdString());
        // The number of saves is left open; what counts is that there is at least one and that the
        // last carries C.
        const Json saves = bodiesOf(QStringLiteral("/rest/v1/user_settings"), QStringLiteral("POST"));
        ASSERT_FALSE(saves.empty());
        EXPECT_EQ(saves.back()["selected_restaurant_id"], c.toStdString());
        // Nothing written later changes it.
        EXPECT_FALSE(
            waitUntil([&] { return storedSelection(owner) != c.toStdString(); }, std::chrono::milliseconds(800)));
    }
    // A fresh app has no choice in memory, so finding C active proves that it came from the
    // server.
    apps.clear();
    auto &next = start();
    signIn(next, QStringLiteral("switch@example.test"));
    EXPECT_EQ(active(next)->id(), c);
}

TEST_F(RestaurantNotifiersTest, CreatingSelectsTheNewRestaurantAndListChangesShowAtOnce)
{
    const QString owner = createOwner(QStringLiteral("create@example.test"));
    const QString first = insertRestaurant(owner, QStringLiteral("First"));
    auto &app = start();
    signIn(app, QStringLiteral("create@example.test"));
    ASSERT_EQ(active(app)->id(), first);

    const RestaurantModel created =
        runTask(app.container().readNotifier(restaurantNotifierProvider)->create(QStringLiteral("Second")));
    // The new restaurant joins at the end, as the list runs from oldest to newest, and becomes the
    // active one without a separate select call.
    EXPECT_EQ(names(list(app)), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_EQ(active(app)->id(), created.id());
    EXPECT_EQ(storedSelection(owner), created.id().toStdString());
    EXPECT_TRUE(app.logged(QStringLiteral("RestaurantNotifier.create: done id=") + created.id()));

    nlohmann::ordered_json rename;
    rename["name"] = "Second, renamed";
    // The rename goes through the list notifier, yet the active restaurant must show the new name
    // too: it follows the list and keeps no stale copy.
    runTask(listNotifier(app)->updateRestaurant(created.id(), rename));
    EXPECT_EQ(active(app)->name(), QStringLiteral("Second, renamed"));

    // Deleting the active restaurant falls back to the first of the list.
    runTask(listNotifier(app)->delete_(created.id()));
    EXPECT_EQ(names(list(app)), QStringList{QStringLiteral("First")});
    EXPECT_EQ(active(app)->id(), first);

    // A failed creation is reported and rethrown; the list stays as it was.
    backend.inject({.path = QStringLiteral("/rest/v1/restaurants"),
                    .method = QStringLiteral("POST"),
                    .status = 500,
                    .body = R"({"code":"XX000","message":"boom","details":null,"hint":null})",
                    .times = 1});
    // The injected 500 hits the insert itself, so no row is created and "Third" must not appear in
    // the list.
    EXPECT_ANY_THROW(
        runTask(app.container().readNotifier(restaurantNotifierProvider)->create(QStringLiteral("Third"))));
    EXPECT_TRUE(app.logged(QStringLiteral("RestaurantNotifier.create failed")));
    EXPECT_EQ(names(list(app)), QStringList{QStringLiteral("First")});
}

TEST_F(RestaurantNotifiersTest, AChangeAfterAFailedLoadReloadsTheWholeList)
{
    const QString owner = createOwner(QStringLiteral("reload@example.test"));
    insertRestaurant(owner, QStringLiteral("Old"));
    auto &app = start();
    // Set before sign-in so that it catches the first load of the list. It applies once, which
    // lets the later reload succeed.
    backend.inject({.path = QStringLiteral("/rest/v1/restaurants"),
                    .method = QStringLiteral("GET"),
                    .status = 500,
                    .body = R"({"code":"XX000","message":"boom","details":null,"hint":null})",
                    .times = 1});
    signIn(app, QStringLiteral("reload@example.test"));
    EXPECT_ANY_THROW(list(app));
    EXPECT_TRUE(app.container().read(restaurantListProvider).hasError());

    // After the failed load there is no list to add the new restaurant to. Showing "New" alone
    // would hide "Old", so the change has to lead to a full reload.
    runTask(listNotifier(app)->create(QStringLiteral("New")));
    // The reload may still be running when create returns, hence the wait for data before the
    // names are compared.
    ASSERT_TRUE(waitUntil([&] { return app.container().read(restaurantListProvider).isData(); }));
    EXPECT_EQ(names(app.container().read(restaurantListProvider).valueOrNull()->rows),
              (QStringList{QStringLiteral("Old"), QStringLiteral("New")}));
}

TEST_F(RestaurantNotifiersTest, ASlowListLoadTimesOut)
{
    createOwner(QStringLiteral("slow@example.test"));
    std::chrono::milliseconds timeout(100);
    // The override captures the variable by reference, so a value assigned later is picked up when
    // the provider is built again.
    auto &app = start({restaurantBootstrapTimeoutProvider.overrideWith([&timeout](ZRef &) { return timeout; })});
    // The reply takes 500 ms against a limit of 100 ms. The 700 ms watch further down outlasts it,
    // so a late reply must not replace the error either.
    backend.inject(
        {.path = QStringLiteral("/rest/v1/restaurants"), .method = QStringLiteral("GET"), .delayMs = 500, .times = 1});
    signIn(app, QStringLiteral("slow@example.test"));
    try {
        list(app);
        FAIL() << "the load did not time out";
    } catch (const TimeoutException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Loading restaurants timed out"));
        // The exception carries the limit that applied, not the time the request really took.
        EXPECT_EQ(e.duration(), std::chrono::milliseconds(100));
    }
    // No automatic retry: the error stays until the list is invalidated.
    EXPECT_FALSE(waitUntil([&] { return !app.container().read(restaurantListProvider).hasError(); },
                           std::chrono::milliseconds(700)));
    // The reload gets all the time it needs: only its outcome counts here.
    timeout = std::chrono::minutes(2);
    // The timeout provider is invalidated before the list, so that the new load reads two minutes
    // and not the 100 ms it held before.
    app.container().invalidate(restaurantBootstrapTimeoutProvider);
    app.container().invalidate(restaurantListProvider);
    // The owner has no restaurants, so an empty list without an exception is the successful
    // outcome.
    EXPECT_TRUE(list(app).isEmpty());
}

} // namespace
