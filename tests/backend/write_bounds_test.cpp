/*
 * Drives a running backend over REST and checks the limits on what one request may write: table
 * labels per bulk call, the length of column values, rows, and bytes. The fixture signs in one
 * owner with one restaurant. A typical test sends a request just past a limit, checks status and
 * error code, then counts what is stored with the service helper to prove that nothing was kept.
 * Two tests open the server's SQLite file directly to look at a query plan and at the schema's
 * indexes. The final test needs no server: it starts threads on a ConnectionPool and checks the
 * order in which waiting writers get the lock.
 */
#include "backend_test_support.h"

#include "connection_pool.h"
#include "database.h"
#include "rest_service.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace backend_tests {
namespace {

class WriteBounds : public BackendTest {
protected:
    void SetUp() override
    {
        // The order matters: the owner is created on the server the base fixture provides, and the
        // restaurant needs the owner's session.
        BackendTest::SetUp();
        owner = newOwner("owner@x.test");
        restaurant = createRestaurant(owner, "Owner's");
    }
    // Sends the call with the owner's own token, so the limits are tested on the path a signed-in
    // user takes. A test passes extra headers to ask for another form of reply.
    BackendResponse rpc(const QString &name, const Json &body, const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        return server().rest("POST", "/rest/v1/rpc/" + name, body, owner.accessToken, headers);
    }
    Json bulk(const Json &labels) const
    {
        return Json{{"p_restaurant_id", restaurant.toStdString()}, {"p_labels", labels}};
    }
    // Counts the rows in the reply to a service request without a restaurant filter, so 0 means
    // that no table is visible for any restaurant.
    std::size_t tableCount()
    {
        return server().serviceRest("GET", "/rest/v1/restaurant_tables?select=id").json().size();
    }
    // The database file of the running server, for looking at its plans.
    std::string databasePath()
    {
        // QFileInfo::dir() gives the directory that contains the path, so a storage directory
        // /d/storage leads to /d/backend.sqlite3: the database lies beside the storage directory,
        // not inside it.
        return QFileInfo(server().storageDir()).dir().filePath("backend.sqlite3").toStdString();
    }

    BackendSession owner;
    QString restaurant;
};

TEST_F(WriteBounds, TheBulkTableCallCreatesAtMostWhatTheDialogAllows)
{
    Json hundred = Json::array();
    for (int i = 1; i <= 100; ++i) {
        hundred.push_back("Table " + std::to_string(i));
    }
    EXPECT_EQ(rpc("create_restaurant_tables_bulk", bulk(hundred)).status, 200);
    // The second call repeats the 100 labels and adds one, 101 in all. If it wrote rows until it
    // met the limit, the count below would rise above 100.
    Json more = hundred;
    more.push_back("Table 101");
    const BackendResponse refused = rpc("create_restaurant_tables_bulk", bulk(more));
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(tableCount(), 100u);
}

TEST_F(WriteBounds, ColumnLimitsHoldThroughProceduresSignUpAndUserUpdates)
{
    const std::string longText(2001, 'l');
    const Json design{{"p_restaurant_id", restaurant.toStdString()}, {"p_design", Json::object()}};
    Json longName = design;
    longName["p_name"] = longText;
    Json largeDesign = design;
    largeDesign["p_design"] = Json{{"logo", std::string(300 * 1024, 'd')}};
    // 250 letters and the 7 characters of "@x.test" make an address of 257 characters.
    const std::string longEmail = std::string(250, 'e') + "@x.test";
    // Each case breaks a single limit and is otherwise filled in normally, so the 400 can be put
    // down to that value. The sign-up cases go without a token, since no account exists yet.
    const struct {
        const char *what;
        QByteArray method;
        QString path;
        Json body;
        bool signedIn;
    } cases[] = {
        {"a long table label", "POST", "/rest/v1/rpc/create_restaurant_tables_bulk", bulk(Json::array({longText})),
         true},
        {"a long design name", "POST", "/rest/v1/rpc/upsert_restaurant_qr_design", longName, true},
        {"a large design", "POST", "/rest/v1/rpc/upsert_restaurant_qr_design", largeDesign, true},
        {"a long sign-up address", "POST", "/auth/v1/signup", Json{{"email", longEmail}, {"password", "secret-pass"}},
         false},
        {"large sign-up metadata", "POST", "/auth/v1/signup",
         Json{{"email", "meta@x.test"}, {"password", "secret-pass"}, {"data", {{"name", std::string(5000, 'm')}}}},
         false},
        {"a long new address", "PUT", "/auth/v1/user", Json{{"email", longEmail}}, true},
        {"large user metadata", "PUT", "/auth/v1/user", Json{{"data", {{"name", std::string(5000, 'm')}}}}, true},
    };
    for (const auto &c : cases) {
        const BackendResponse reply =
            server().rest(c.method, c.path, c.body, c.signedIn ? owner.accessToken : QString());
        EXPECT_EQ(reply.status, 400) << c.what << ": " << reply.body.left(300).toStdString();
    }
    // A 400 alone would not show that the rows were left out, so the stored state is checked too:
    // no table, no design, and no account that can sign in with the refused metadata.
    EXPECT_EQ(tableCount(), 0u);
    EXPECT_TRUE(server().serviceRest("GET", "/rest/v1/restaurant_qr_designs?select=id").json().empty());
    EXPECT_TRUE(server().signIn("meta@x.test", "secret-pass").accessToken.isEmpty());

    // The largest metadata allowed still gives an access token that fits in a request header.
    const std::string maxEmail = std::string(240, 'a') + "@example.test";
    // The address has 240 + 13 = 253 characters, and the metadata written compactly as
    // {"name":"..."} takes 4080 + 11 = 4091 bytes. Both stay within their limits together, which
    // gives a long token to try.
    const BackendResponse signedUp = server().rest(
        "POST", "/auth/v1/signup",
        Json{{"email", maxEmail}, {"password", "secret-pass"}, {"data", {{"name", std::string(4080, 'n')}}}});
    ASSERT_EQ(signedUp.status, 200) << signedUp.body.left(300).toStdString();
    const QString token = QString::fromStdString(signedUp.json()["access_token"].get<std::string>());
    EXPECT_EQ(server().rest("GET", "/rest/v1/restaurants?select=id", nullptr, token).status, 200);
}

TEST_F(WriteBounds, AProcedureWhoseReplyCannotBeGivenWritesNothing)
{
    // This Accept value asks for a single object instead of an array. Two labels give two rows,
    // which cannot be put in that form, and by then the procedure may have done its inserts: the
    // count of 0 shows that they do not outlive the refusal.
    const BackendResponse refused = rpc("create_restaurant_tables_bulk", bulk(Json::array({"A", "B"})),
                                        {{"Accept", "application/vnd.pgrst.object+json"}});
    EXPECT_EQ(refused.status, 406);
    EXPECT_EQ(refused.json().value("code", ""), "PGRST116");
    EXPECT_EQ(tableCount(), 0u);
    const BackendResponse one = rpc("create_restaurant_tables_bulk", bulk(Json::array({"A"})),
                                    {{"Accept", "application/vnd.pgrst.object+json"}});
    EXPECT_EQ(one.status, 200);
    // The label is read straight from the reply, without an index, because the body is the object
    // itself here.
    EXPECT_EQ(one.json().value("label", ""), "A");
}

TEST_F(WriteBounds, SeveralStarsInASelectAreRefusedAsBadInput)
{
    // One star and 74 more from the loop make 75 in a single select list.
    QString stars = "*";
    for (int i = 1; i < 75; ++i) {
        stars += ",*";
    }
    const BackendResponse reply = server().rest("GET", "/rest/v1/app_urls?select=" + stars);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.json().value("code", ""), "PGRST100");
}

TEST_F(WriteBounds, RestaurantsAreFoundByTheirOwnerThroughAnIndex)
{
    backend::Database db(databasePath());
    // EXPLAIN QUERY PLAN describes the query without running it. The readable description is the
    // last column of each row, which is why the loop takes row.back().
    const auto plan =
        db.query("EXPLAIN QUERY PLAN SELECT id FROM restaurants WHERE owner_id = ?", {owner.userId.toStdString()});
    std::string details;
    for (const auto &row : plan) {
        details += std::get<std::string>(row.back()) + "\n";
    }
    // The search text starts at INDEX, so it matches both "USING INDEX" and "USING COVERING INDEX"
    // in SQLite's wording.
    EXPECT_NE(details.find("INDEX restaurants_owner"), std::string::npos) << details;
}

TEST_F(WriteBounds, EveryReferenceIsFollowedThroughAnIndex)
{
    backend::Database db(databasePath());
    std::string missing;
    for (const auto &table : db.query("SELECT name FROM sqlite_schema WHERE type = 'table'")) {
        const std::string name = std::get<std::string>(table[0]);
        for (const auto &reference : db.query("SELECT \"from\" FROM pragma_foreign_key_list(?)", {name})) {
            // Only the first column of an index (seqno 0) counts: with an index on (a, b), a
            // search by b alone cannot seek in it. Without a usable index, deleting a referenced
            // row makes SQLite scan the referencing table.
            const auto leading = db.query("SELECT 1 FROM pragma_index_list(?) AS list, pragma_index_info(list.name) "
                                          "AS info WHERE info.seqno = 0 AND info.name = ?",
                                          {name, reference[0]});
            if (leading.empty()) {
                // Gathers each "table.column" instead of stopping at the first, so one failing run
                // names them all.
                missing += name + "." + std::get<std::string>(reference[0]) + "\n";
            }
        }
    }
    EXPECT_EQ(missing, "") << "columns that name another table's rows without an index";
}

TEST_F(WriteBounds, AWriteOfMoreRowsThanOneRequestMayWriteIsRefusedWhole)
{
    const auto rows = [&](int count, int rating) {
        Json body = Json::array();
        for (int i = 0; i < count; ++i) {
            body.push_back(Json{{"restaurant_id", restaurant.toStdString()}, {"rating", rating}});
        }
        return body;
    };
    const auto expectRefused = [](const BackendResponse &reply, const char *what) {
        EXPECT_EQ(reply.status, 413) << what << ": " << reply.body.left(300).toStdString();
        EXPECT_EQ(reply.json().value("code", ""), "54000") << what;
    };
    const QString all = "/rest/v1/feedbacks?restaurant_id=eq." + restaurant;
    // Reads the exact total after the slash of Content-Range, as in "0-99/250", which gives 250.
    // The total does not depend on how many rows a reply would carry, so it also works for counts
    // as large as the bound.
    const auto stored = [&](const QString &filter) {
        const QByteArray range =
            server()
                .serviceRest("HEAD", all + "&select=id" + filter, nullptr, {{"Prefer", "count=exact"}})
                .header("Content-Range");
        return range.mid(range.indexOf('/') + 1).toULongLong();
    };
    // Taken from the server's own constant, so the test keeps probing the exact edge when the
    // limit changes.
    const int bound = static_cast<int>(backend::kMaxWriteRows);

    expectRefused(server().rest("POST", "/rest/v1/feedbacks", rows(bound + 1, 3), owner.accessToken),
                  "an insert of one row more");
    EXPECT_EQ(stored(""), 0u);
    // Two permitted requests store bound + 1 rows: bound with rating 3 and one with rating 5. An
    // unfiltered update or deletion is then one row too many, while rating=eq.3 selects exactly
    // the bound, which must still pass.
    ASSERT_EQ(server().rest("POST", "/rest/v1/feedbacks", rows(bound, 3), owner.accessToken).status, 201);
    ASSERT_EQ(server().rest("POST", "/rest/v1/feedbacks", rows(1, 5), owner.accessToken).status, 201);

    // Updates and deletions count the rows they would write, the owner's condition and the filters applied.
    expectRefused(server().rest("PATCH", all, Json{{"comment", "all"}}, owner.accessToken), "an update of every row");
    expectRefused(server().rest("DELETE", all, nullptr, owner.accessToken), "a deletion of every row");
    EXPECT_EQ(stored("&comment=not.is.null"), 0u);
    EXPECT_EQ(stored(""), static_cast<qulonglong>(bound) + 1);

    const BackendResponse updated =
        server().rest("PATCH", all + "&rating=eq.3", Json{{"comment", "most"}}, owner.accessToken);
    EXPECT_EQ(updated.status, 204) << updated.body.left(300).toStdString();
    EXPECT_EQ(stored("&comment=eq.most"), static_cast<qulonglong>(bound));
    const BackendResponse deleted = server().rest("DELETE", all + "&rating=eq.3", nullptr, owner.accessToken);
    EXPECT_EQ(deleted.status, 204) << deleted.body.left(300).toStdString();
    EXPECT_EQ(stored(""), 1u);
}

// An update applies its body to every row it selects: past the bytes one request may write it is refused whole,
// before a row is written, whatever the size of its body. A large write let through gives its log's disk space back.
TEST_F(WriteBounds, AnUpdateOfMoreBytesThanOneRequestMayWriteIsRefusedWhole)
{
    Json rows = Json::array();
    for (int i = 0; i < 100; ++i) {
        // Ratings split the rows into 20 with rating 2 and 80 with rating 3, so the same body can
        // be sent to 100 rows or to 20 by changing the filter alone.
        rows.push_back(Json{{"restaurant_id", restaurant.toStdString()}, {"rating", i < 20 ? 2 : 3}});
    }
    ASSERT_EQ(server().serviceRest("POST", "/rest/v1/feedbacks", rows).status, 201);
    const std::string large(200000, 'x');
    const Json body{{"tags", large}, {"negative_tags", large}, {"ai_analysis", large}};
    const QString all = "/rest/v1/feedbacks?restaurant_id=eq." + restaurant;
    const auto written = [&] { return server().serviceRest("GET", all + "&select=id&tags=not.is.null").json().size(); };

    // 100 rows of 600 KB each.
    const BackendResponse refused = server().rest("PATCH", all, body, owner.accessToken);
    EXPECT_EQ(refused.status, 413) << refused.body.left(300).toStdString();
    EXPECT_EQ(refused.json().value("code", ""), "54000");
    EXPECT_EQ(written(), 0u);

    // 20 rows of 600 KB each: let through, and the log is cut back once copied into the database.
    const BackendResponse updated = server().rest("PATCH", all + "&rating=eq.2", body, owner.accessToken);
    EXPECT_EQ(updated.status, 204) << updated.body.left(300).toStdString();
    EXPECT_EQ(written(), 20u);
    // The update writes 20 x 600,000 = 12,000,000 bytes of text, so a log left at its full length
    // would be far above this limit of 1,048,576 bytes.
    EXPECT_LT(QFileInfo(QString::fromStdString(databasePath()) + "-wal").size(), 1024 * 1024);
}

TEST_F(WriteBounds, DeletingARestaurantTakesEverythingThatBelongsToIt)
{
    Json feedbacks = Json::array();
    for (int i = 0; i < 3000; ++i) {
        feedbacks.push_back(Json{{"restaurant_id", restaurant.toStdString()}, {"rating", 1 + i % 5}});
    }
    ASSERT_EQ(server().serviceRest("POST", "/rest/v1/feedbacks", feedbacks).status, 201);
    ASSERT_EQ(rpc("create_restaurant_tables_bulk", bulk(Json::array({"A", "B"}))).status, 200);
    EXPECT_EQ(
        rpc("delete_restaurant_with_billing_reconcile", Json{{"p_restaurant_id", restaurant.toStdString()}}).status,
        204);
    // These reads go through the server, so they show that nothing can be reached any more; the
    // later removal of the stored rows is followed in write_transaction_test.cpp.
    for (const char *table : {"restaurants", "feedbacks", "restaurant_tables"}) {
        EXPECT_TRUE(server().serviceRest("GET", QString("/rest/v1/%1?select=id").arg(table)).json().empty()) << table;
    }
}

// Writers that wait for the write lock get it in the order they asked for it.
TEST(WriteLock, WaitingWritersGetTheLockInTheOrderTheyAskedForIt)
{
    QTemporaryDir folder;
    backend::ConnectionPool pool;
    pool.open(folder.filePath("lock.sqlite3").toStdString());
    pool->exec("CREATE TABLE marks (who TEXT)");
    std::vector<std::thread> writers;
    {
        // Holds the write lock on the test's thread, so that each writer started below has to
        // wait.
        backend::Transaction holding(*pool);
        for (const char *who : {"first", "second", "third"}) {
            // The count is read before the thread starts, and the next writer starts only after it
            // has changed. The waiting count so goes 0, 1, 2, 3 and fixes the order of asking;
            // starting the three threads at once would leave it to the scheduler.
            const int before = pool.writersWaiting();
            writers.emplace_back([&pool, who] {
                backend::Transaction transaction(*pool);
                pool->run("INSERT INTO marks VALUES (?)", {std::string(who)});
                transaction.commit();
            });
            // Bounded: it only stops a hang.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (pool.writersWaiting() == before && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::yield();
            }
            EXPECT_EQ(pool.writersWaiting(), before + 1);
        }
        // Must come before the joins: the writers cannot finish while this transaction holds the
        // lock.
        holding.commit();
    }
    for (std::thread &writer : writers) {
        writer.join();
    }
    // Rows get rising row ids as they are inserted and none is deleted, so rowid order is the
    // order in which the writers had the lock.
    const auto rows = pool->query("SELECT who FROM marks ORDER BY rowid");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], backend::SqlValue(std::string("first")));
    EXPECT_EQ(rows[1][0], backend::SqlValue(std::string("second")));
    EXPECT_EQ(rows[2][0], backend::SqlValue(std::string("third")));
}

} // namespace
} // namespace backend_tests
