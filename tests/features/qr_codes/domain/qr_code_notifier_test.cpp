/*
 * Runs the notifier that holds a restaurant's table list against a test backend, checking both the
 * list it shows and the requests it sends. Where a test needs restaurants and tables, they are
 * stored before the owner signs in, so that the first read of the list loads them. Changes then go
 * through the notifier and are run to their end one by one, except in the restaurant switch test,
 * which keeps one add pending while the selection changes.
 */
#include "features/qr_codes/domain/qr_code_notifier.h"

#include "features/restaurant/domain/restaurant_notifier.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"

#include "support/app/owner_fixture.h"

#include <gtest/gtest.h>

using test_support::AppContainer;
using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

class QRCodeNotifierTest : public test_support::OwnerFixture {
protected:
    AppContainer &signedIn(const QString &email)
    {
        auto &app = start();
        signIn(app, email);
        return app;
    }
    // Waiting on the provider's future gives the list after a pending load has settled. A failed
    // load throws out of here, which the failed load test expects.
    QStringList shown(AppContainer &app)
    {
        QStringList out;
        for (const TableModel &t : runTask(app.container().readFuture(qrCodeNotifierProvider)).rows)
            out << t.label();
        return out;
    }
    std::shared_ptr<QRCodeNotifier> tables(AppContainer &app)
    {
        return app.container().readNotifier(qrCodeNotifierProvider);
    }
    // Puts the row straight into the backend without telling the notifier, so the tests call it
    // before the list is first read.
    void addStoredTable(const QString &restaurantId, const QString &label) const
    {
        backend.insertRows(
            QStringLiteral("restaurant_tables"),
            Json::array({Json{{"restaurant_id", restaurantId.toStdString()}, {"label", label.toStdString()}}}));
    }
    int posts(const QString &path) const { return int(bodiesOf(path, QStringLiteral("POST")).size()); }
};

TEST_F(QRCodeNotifierTest, WithoutAnActiveRestaurantTheListIsEmptyAndNothingIsSent)
{
    createOwner(QStringLiteral("empty@example.test"));
    auto &app = signedIn(QStringLiteral("empty@example.test"));
    EXPECT_TRUE(shown(app).isEmpty());
    // Signing in and the first read may have sent requests of their own; clearing the log leaves
    // only those of the four changes below.
    backend.clearRequestLog();
    runTask(tables(app)->addTable(QStringLiteral("Bar")));
    runTask(tables(app)->addBulkTables(3, QStringLiteral("Table")));
    runTask(tables(app)->renameTable(QStringLiteral("x"), QStringLiteral("Bar")));
    runTask(tables(app)->removeTable(QStringLiteral("x")));
    // Bulk adding has a path of its own, so both logs have to be empty.
    EXPECT_TRUE(backend.requestLog(QStringLiteral("/rest/v1/restaurant_tables")).empty());
    EXPECT_TRUE(backend.requestLog(QStringLiteral("/rest/v1/rpc/create_restaurant_tables_bulk")).empty());
}

TEST_F(QRCodeNotifierTest, ChangesShowInPlace)
{
    const QString owner = createOwner(QStringLiteral("owner@example.test"));
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    addStoredTable(restaurant, QStringLiteral("Table 3"));
    addStoredTable(restaurant, QStringLiteral("Tisch 7"));
    auto &app = signedIn(QStringLiteral("owner@example.test"));
    EXPECT_EQ(shown(app), (QStringList{QStringLiteral("Table 3"), QStringLiteral("Tisch 7")}));

    // The numbers go on from the highest one in the list, whatever word stands before it: 7 in
    // "Tisch 7" gives 8 and 9 for two new tables.
    runTask(tables(app)->addBulkTables(2, QStringLiteral("Table")));
    EXPECT_EQ(shown(app), (QStringList{QStringLiteral("Table 3"), QStringLiteral("Tisch 7"), QStringLiteral("Table 8"),
                                       QStringLiteral("Table 9")}));
    runTask(tables(app)->addTable(QStringLiteral("  Terrace ")));
    const QList<TableModel> now = runTask(app.container().readFuture(qrCodeNotifierProvider)).rows;
    // Adding keeps the label as typed, spaces included, unlike the renaming below.
    EXPECT_EQ(now.last().label(), QStringLiteral("  Terrace "));

    // A blank label sends nothing; blanks around a label are trimmed.
    backend.clearRequestLog();
    runTask(tables(app)->renameTable(now.last().id(), QStringLiteral("   ")));
    EXPECT_TRUE(backend.requestLog(QStringLiteral("/rest/v1/restaurant_tables")).empty());
    runTask(tables(app)->renameTable(now.last().id(), QStringLiteral("  Bar  ")));
    EXPECT_EQ(shown(app).last(), QStringLiteral("Bar"));

    // Removing an id that is not listed still asks the backend, and the list keeps its entries.
    runTask(tables(app)->removeTable(QStringLiteral("5c1e8a1d-3b7f-4c2e-9d6a-1f0e2d3c4b5a")));
    // Two stored tables, two from the bulk add and one added singly make five.
    EXPECT_EQ(shown(app).size(), 5);
    EXPECT_EQ(backend.requestLog(QStringLiteral("/rest/v1/restaurant_tables")).back()["method"], "DELETE");
    runTask(tables(app)->removeTable(now.first().id()));
    EXPECT_EQ(shown(app).first(), QStringLiteral("Tisch 7"));

    // A failed change is reported and rethrown, and the list stays.
    backend.inject({.path = QStringLiteral("/rest/v1/restaurant_tables"),
                    .method = QStringLiteral("POST"),
                    .status = 500,
                    .body = R"({"code":"XX000","message":"boom","details":null,"hint":null})",
                    .times = 1});
    EXPECT_ANY_THROW(runTask(tables(app)->addTable(QStringLiteral("Lost"))));
    EXPECT_TRUE(app.logged(QStringLiteral("QRCodeNotifier.addTable failed")));
    // The injected error answers one POST only. Five tables less the removed one leave four, with
    // no trace of "Lost".
    EXPECT_EQ(shown(app).size(), 4);
}

TEST_F(QRCodeNotifierTest, AnAddThatFinishesAfterASwitchNeverShowsInTheOtherRestaurant)
{
    const QString owner = createOwner(QStringLiteral("switch@example.test"));
    const QString a = insertRestaurant(owner, QStringLiteral("A"));
    const QString b = insertRestaurant(owner, QStringLiteral("B"));
    addStoredTable(b, QStringLiteral("B's table"));
    auto &app = signedIn(QStringLiteral("switch@example.test"));
    // An empty list shows that A is the active restaurant, since B has a table; the rest of the
    // test builds on that.
    ASSERT_TRUE(shown(app).isEmpty());

    // With neither status nor body given, the request is only held back by 500 ms and the row is
    // still stored, as the check of A's rows shows.
    backend.inject({.path = QStringLiteral("/rest/v1/restaurant_tables"),
                    .method = QStringLiteral("POST"),
                    .delayMs = 500,
                    .times = 1});
    // Keeping the task instead of waiting for it lets the selection move to B while the add for A
    // is still under way.
    auto adding = tables(app)->addTable(QStringLiteral("Late"));
    runTask(app.container().readNotifier(selectedRestaurantIdProvider)->select(b));
    EXPECT_EQ(shown(app), QStringList{QStringLiteral("B's table")});
    runTask(std::move(adding));
    // B's list must read the same before and after the add ends; appending the result to whatever
    // list is shown at that moment would put "Late" here.
    EXPECT_EQ(shown(app), QStringList{QStringLiteral("B's table")});
    EXPECT_EQ(rows(QStringLiteral("/rest/v1/restaurant_tables?select=label&restaurant_id=eq.") + a),
              (Json::array({Json{{"label", "Late"}}})));

    runTask(app.container().readNotifier(selectedRestaurantIdProvider)->select(a));
    EXPECT_EQ(shown(app), QStringList{QStringLiteral("Late")});

    // Tables made for a restaurant that is not shown leave the shown list alone.
    runTask(tables(app)->addBulkTablesForRestaurant(b, 2, QStringLiteral("Table")));
    EXPECT_EQ(shown(app), QStringList{QStringLiteral("Late")});
    EXPECT_EQ(rows(QStringLiteral("/rest/v1/restaurant_tables?select=label&restaurant_id=eq.") + b).size(), 3u);
}

TEST_F(QRCodeNotifierTest, AChangeAfterAFailedLoadReloadsAllTables)
{
    const QString owner = createOwner(QStringLiteral("reload@example.test"));
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    addStoredTable(restaurant, QStringLiteral("Table 1"));
    addStoredTable(restaurant, QStringLiteral("Table 2"));
    auto &app = signedIn(QStringLiteral("reload@example.test"));
    ASSERT_TRUE(runTask(app.container().readFuture(restaurantNotifierProvider)).has_value());
    // An answer that is no list is not retried: the list stays failed.
    backend.inject({.path = QStringLiteral("/rest/v1/restaurant_tables"),
                    .method = QStringLiteral("GET"),
                    .status = 200,
                    .body = R"({"id":"x"})",
                    .times = 1});
    // Invalidating makes the next read ask the backend again, and that request takes the single
    // injected answer. Later loads get the stored rows.
    app.container().invalidate(qrCodeNotifierProvider);
    EXPECT_ANY_THROW(shown(app));
    ASSERT_TRUE(app.container().read(qrCodeNotifierProvider).hasError());

    runTask(tables(app)->addTable(QStringLiteral("Table 3")));
    // After the failure there is no list to append to, so the add has to lead to a full load,
    // which may end later than the add itself.
    ASSERT_TRUE(waitUntil([&] { return app.container().read(qrCodeNotifierProvider).isData(); }));
    EXPECT_EQ(shown(app),
              (QStringList{QStringLiteral("Table 1"), QStringLiteral("Table 2"), QStringLiteral("Table 3")}));
}

} // namespace
