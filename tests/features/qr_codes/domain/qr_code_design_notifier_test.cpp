/*
 * Runs the design notifier against a test backend and checks both the state it shows and the
 * requests it sends. A test creates an owner and usually a restaurant, signs in, then saves or
 * deletes designs through the notifier and reads the provider's state back. The request log is
 * shared by the whole test, so it is cleared after the set-up and before the calls to be counted.
 * Injected delays and errors force the cases that depend on timing: a switch of restaurant, a
 * failed save and a late reply. The last test needs no backend and checks how a record is read
 * from JSON.
 */
#include "features/qr_codes/domain/qr_code_design_notifier.h"

#include "features/qr_codes/domain/qr_code_template.h"
#include "features/restaurant/domain/selected_restaurant_id_notifier.h"

#include "support/app/owner_fixture.h"

#include <gtest/gtest.h>

using test_support::AppContainer;
using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

// Lists are loaded with GET from the table's path, while saves and deletions are POST calls to the
// two functions; the tests tell loads from changes by these paths.
const QString kDesigns = QStringLiteral("/rest/v1/restaurant_qr_designs");
const QString kUpsert = QStringLiteral("/rest/v1/rpc/upsert_restaurant_qr_design");
const QString kDelete = QStringLiteral("/rest/v1/rpc/delete_restaurant_qr_design");

// A design made from a template carries no id, so saving it creates a new row; the name is how the
// tests recognise it later.
ZQrCodeDesign named(const QString &name, const ZQrCodeTemplate &from = ZQrCodeTemplate::classicSafe())
{
    return from.toDesign().copyWith({.name = name});
}

// Adds shortcuts for the provider under test to the owner fixture, which supplies the backend, the
// accounts and the app.
class QrCodeDesignNotifierTest : public test_support::OwnerFixture {
protected:
    // The account must have been created with createOwner before, as this only starts the app and
    // signs in.
    AppContainer &signedIn(const QString &email)
    {
        auto &app = start();
        signIn(app, email);
        return app;
    }
    // Waits for the provider's future, so a load still running is finished before the state is
    // looked at.
    ZQrCodeDesignState state(AppContainer &app)
    {
        return runTask(app.container().readFuture(qrCodeDesignNotifierProvider));
    }
    QStringList names(AppContainer &app)
    {
        QStringList out;
        // Held in a local variable so that the state, and the records in it, live as long as the
        // loop.
        const ZQrCodeDesignState shown = state(app);
        for (const ZQrCodeDesignRecord &record : shown.records())
            out << record.name();
        return out;
    }
    std::shared_ptr<ZQrCodeDesignNotifier> designs(AppContainer &app)
    {
        return app.container().readNotifier(qrCodeDesignNotifierProvider);
    }
    // Counts the logged requests by method as well as path; after clearRequestLog() it counts only
    // what came since.
    int requests(const QString &path, const QString &method) const
    {
        int count = 0;
        for (const Json &entry : backend.requestLog(path))
            count += entry["method"] == method.toStdString() ? 1 : 0;
        return count;
    }
    // Returns once the selection is done. The new restaurant's designs are waited for by the next
    // state() or names().
    void select(AppContainer &app, const QString &restaurantId)
    {
        runTask(app.container().readNotifier(selectedRestaurantIdProvider)->select(restaurantId));
    }
};

TEST_F(QrCodeDesignNotifierTest, WithoutARestaurantTheStateIsTheBuiltInDefaultAndMutationsSendNothing)
{
    createOwner(QStringLiteral("none@example.test"));
    auto &app = signedIn(QStringLiteral("none@example.test"));
    const ZQrCodeDesignState shown = state(app);
    EXPECT_TRUE(shown.records().isEmpty());
    EXPECT_EQ(shown.activeDesign(), ZQrCodeTemplate::builtInDefaultDesign());
    EXPECT_EQ(shown.restaurantId(), std::nullopt);
    backend.clearRequestLog();
    // A save without a restaurant is no error: it yields no record, and the deletion below
    // likewise ends without throwing.
    EXPECT_EQ(runTask(designs(app)->saveDesign(named(QStringLiteral("Lost")))), std::nullopt);
    runTask(designs(app)->deleteDesign(QStringLiteral("5c1e8a1d-3b7f-4c2e-9d6a-1f0e2d3c4b5a")));
    EXPECT_EQ(requests(kUpsert, QStringLiteral("POST")) + requests(kDelete, QStringLiteral("POST")), 0);
}

TEST_F(QrCodeDesignNotifierTest, SavesAndDeletionsRunInTheOrderOfTheCallsAndKeepTheActiveDesign)
{
    // The owner has a single restaurant, and the state below shows it as selected without a call
    // to select().
    const QString owner = createOwner(QStringLiteral("owner@example.test"));
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    auto &app = signedIn(QStringLiteral("owner@example.test"));
    ZQrCodeDesignState first = state(app);
    EXPECT_TRUE(first.records().isEmpty());
    EXPECT_EQ(first.activeDesign(), ZQrCodeTemplate::builtInDefaultDesign());
    EXPECT_EQ(first.restaurantId(), restaurant);

    // Two saves called back to back: the second starts after the first has reloaded.
    backend.clearRequestLog();
    // Both calls are made before either is waited for, so the second is queued while the first is
    // unfinished. Waiting in between would put them in order even without a queue.
    auto terrace = designs(app)->saveDesign(named(QStringLiteral("Terrace"), ZQrCodeTemplate::smoothBrand()));
    auto garden = designs(app)->saveDesign(named(QStringLiteral("Garden"), ZQrCodeTemplate::dotsBistro()));
    const std::optional<ZQrCodeDesignRecord> saved1 = runTask(std::move(terrace));
    const std::optional<ZQrCodeDesignRecord> saved2 = runTask(std::move(garden));
    ASSERT_TRUE(saved1 && saved2);
    const Json upserts = bodiesOf(kUpsert, QStringLiteral("POST"));
    ASSERT_EQ(upserts.size(), 2u);
    EXPECT_EQ(upserts[0]["p_name"], "Terrace");
    EXPECT_EQ(upserts[1]["p_name"], "Garden");
    // A null id asks for a new row, and the design's JSON leaves its id out as well.
    EXPECT_TRUE(upserts[0]["p_design_id"].is_null());
    EXPECT_EQ(upserts[0]["p_is_default"], true);
    EXPECT_EQ(upserts[0]["p_reuse_default_when_missing"], false);
    EXPECT_FALSE(upserts[0]["p_design"].contains("id"));
    // Between the two upserts came the first save's reload.
    const Json log = backend.requestLog();
    QStringList order;
    for (const Json &entry : log) {
        const QString path = QString::fromStdString(entry["path"].get<std::string>());
        if (path == kUpsert || path == kDesigns)
            order << (path == kUpsert ? QStringLiteral("upsert") : QStringLiteral("load"));
    }
    EXPECT_EQ(order, (QStringList{"upsert", "load", "upsert", "load"}));

    // The latest save is the default, listed first, and active.
    ZQrCodeDesignState now = state(app);
    EXPECT_EQ(names(app), (QStringList{"Garden", "Terrace"}));
    EXPECT_EQ(now.activeDesign().id(), saved2->id());
    EXPECT_EQ(now.activeDesign().templateId(), QStringLiteral("dots-bistro"));

    // Saving the stored design again (with its id) updates that row.
    const auto again = runTask(designs(app)->saveDesign(saved1->design().copyWith({.name = QStringLiteral("Patio")})));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id(), saved1->id());
    EXPECT_EQ(names(app), (QStringList{"Patio", "Garden"}));
    EXPECT_EQ(state(app).activeDesign().id(), saved1->id());

    // Deleting another design keeps the active one; deleting the active one falls back to the default record or
    // the built-in default.
    runTask(designs(app)->deleteDesign(saved2->id()));
    EXPECT_EQ(names(app), QStringList{"Patio"});
    EXPECT_EQ(state(app).activeDesign().id(), saved1->id());
    runTask(designs(app)->deleteDesign(saved1->id()));
    EXPECT_TRUE(state(app).records().isEmpty());
    EXPECT_EQ(state(app).activeDesign(), ZQrCodeTemplate::builtInDefaultDesign());
}

TEST_F(QrCodeDesignNotifierTest, ASaveQueuedBeforeASwitchSendsNothingAndTheOtherRestaurantKeepsItsDesigns)
{
    const QString owner = createOwner(QStringLiteral("switch@example.test"));
    const QString a = insertRestaurant(owner, QStringLiteral("A"));
    const QString b = insertRestaurant(owner, QStringLiteral("B"));
    auto &app = signedIn(QStringLiteral("switch@example.test"));
    select(app, a);
    ASSERT_EQ(state(app).restaurantId(), a);

    backend.clearRequestLog();
    // The delay holds the first save open for 400 ms, long enough to switch restaurants while the
    // second is still waiting behind it. It applies once, so later saves are not slowed.
    backend.inject({.path = kUpsert, .method = QStringLiteral("POST"), .delayMs = 400, .times = 1});
    auto sent = designs(app)->saveDesign(named(QStringLiteral("Sent")));
    auto queued = designs(app)->saveDesign(named(QStringLiteral("Queued")));
    // The switch must not come before the first upsert has reached the backend, or that save would
    // count as queued too.
    ASSERT_TRUE(waitUntil([&] { return requests(kUpsert, QStringLiteral("POST")) == 1; }));
    select(app, b);
    // The upsert already on its way stores its design for A; the queued one never leaves.
    const std::optional<ZQrCodeDesignRecord> stored = runTask(std::move(sent));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->restaurantId(), a);
    EXPECT_EQ(runTask(std::move(queued)), std::nullopt);
    // Checked after the queued task has ended, when it can no longer send anything.
    EXPECT_EQ(requests(kUpsert, QStringLiteral("POST")), 1);
    EXPECT_EQ(state(app).restaurantId(), b);
    // The save finished while B was selected, yet its record must not turn up in B's list.
    EXPECT_TRUE(names(app).isEmpty());

    // Back at A, its list comes fresh from the backend.
    select(app, a);
    EXPECT_EQ(names(app), QStringList{"Sent"});
}

TEST_F(QrCodeDesignNotifierTest, AFailedSaveIsReportedAndTheNextOneStillRunsWithOneReload)
{
    const QString owner = createOwner(QStringLiteral("fail@example.test"));
    insertRestaurant(owner, QStringLiteral("Bistro"));
    auto &app = signedIn(QStringLiteral("fail@example.test"));
    // Finishes the first load before the log is cleared, so that it is not among the loads counted
    // at the end.
    state(app);
    backend.clearRequestLog();
    // The error is answered once: the first save gets it and the second reaches the backend
    // normally.
    backend.inject({.path = kUpsert,
                    .method = QStringLiteral("POST"),
                    .status = 500,
                    .body = R"({"code":"XX000","message":"boom","details":null,"hint":null})",
                    .times = 1});
    auto failing = designs(app)->saveDesign(named(QStringLiteral("Broken")));
    auto next = designs(app)->saveDesign(named(QStringLiteral("Fine")));
    // The exception belongs to the failed save's own task. The queue goes on, and the next task
    // returns its record.
    EXPECT_ANY_THROW(runTask(std::move(failing)));
    EXPECT_TRUE(runTask(std::move(next)).has_value());
    EXPECT_TRUE(app.logged(QStringLiteral("ZQrCodeDesignNotifier.saveDesign failed")));
    EXPECT_EQ(names(app), QStringList{"Fine"});
    // The second save's own reload already brought the list: no further load once the queue is empty.
    EXPECT_EQ(requests(kDesigns, QStringLiteral("GET")), 1);
}

TEST_F(QrCodeDesignNotifierTest, ALoadOvertakenByASaveIsDropped)
{
    const QString owner = createOwner(QStringLiteral("overtaken@example.test"));
    insertRestaurant(owner, QStringLiteral("Bistro"));
    auto &app = signedIn(QStringLiteral("overtaken@example.test"));
    state(app);
    // The next load reads the list before the save and answers after it.
    backend.inject({.path = kDesigns, .method = QStringLiteral("GET"), .replyDelayMs = 600, .times = 1});
    backend.clearRequestLog();
    app.container().invalidate(qrCodeDesignNotifierProvider);
    // Invalidating drops the current value and this read starts the new load without waiting for
    // it. The wait below makes sure the request has arrived before the save begins.
    app.container().read(qrCodeDesignNotifierProvider);
    ASSERT_TRUE(waitUntil([&] { return requests(kDesigns, QStringLiteral("GET")) == 1; }));
    const auto saved = runTask(designs(app)->saveDesign(named(QStringLiteral("New"))));
    ASSERT_TRUE(saved);
    ASSERT_TRUE(waitUntil([&] { return !app.container().read(qrCodeDesignNotifierProvider).isLoading(); }));
    // Had the late reply been accepted, the list would be empty here.
    EXPECT_EQ(names(app), QStringList{"New"});
}

TEST(QrCodeDesignRecordTest, ReadsRowsLikeTheBackendWritesThem)
{
    const Json row = Json::parse(R"({"id":"d1","restaurant_id":"r1","name":null,"is_default":null,
        "design":{"name":"From JSON","frameWidthMm":90},"created_at":"2026-01-02T03:04:05.123456+00:00",
        "updated_at":"2026-01-02T03:04:05Z"})");
    const ZQrCodeDesignRecord record = ZQrCodeDesignRecord::fromJson(row);
    // The row's null name gives the record a fallback name, while the design keeps the name from
    // its own JSON. The design's id comes from the row, and a null default flag reads as false.
    EXPECT_EQ(record.name(), QStringLiteral("QR design"));
    EXPECT_EQ(record.design().name(), QStringLiteral("From JSON"));
    EXPECT_EQ(record.design().id(), QStringLiteral("d1"));
    EXPECT_EQ(record.design().frameWidthMm(), 90);
    EXPECT_FALSE(record.isDefault());

    // A named row keeps its name as it is; a design that is no object gives the default design.
    Json named = row;
    named["name"] = "  Patio ";
    named["design"] = "not an object";
    const ZQrCodeDesignRecord patio = ZQrCodeDesignRecord::fromJson(named);
    EXPECT_EQ(patio.name(), QStringLiteral("  Patio "));
    // The row's name also goes to the design, spaces included, and the width falls back to 80
    // because there is no design object to read it from.
    EXPECT_EQ(patio.design().name(), QStringLiteral("  Patio "));
    EXPECT_EQ(patio.design().frameWidthMm(), 80);
    EXPECT_EQ(ZQrCodeDesignRecord::fromJson(patio.toJson()), patio);

    // A fresh copy of the row for each key, so that one key is missing at a time and cannot hide
    // behind another.
    for (const char *key : {"id", "restaurant_id", "created_at", "updated_at"}) {
        Json broken = row;
        broken.erase(key);
        EXPECT_ANY_THROW(ZQrCodeDesignRecord::fromJson(broken)) << key;
    }
    // The key is present here but holds no time: such a row is refused, not given a default as a
    // null name is.
    Json badTime = row;
    badTime["updated_at"] = "yesterday";
    EXPECT_ANY_THROW(ZQrCodeDesignRecord::fromJson(badTime));
}

} // namespace
