/*
 * Checks what concurrent writes of several owners, deletions and killed servers leave in the
 * database. WriteQueue makes the timing repeatable: its constructor parks one small write before
 * its commit, add() starts a Call on its own thread and returns once that call waits for the write
 * lock or has been answered, and release() lets them go. Tests then take each Call's Answer and
 * compare it with the stored rows. The crash tests start a second server on the data directory of
 * a killed one, and the deletion test pauses the background purge to look at the state in between.
 */
#include "backend_test_support.h"

#include "database.h"

#include <httplib.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <set>
#include <thread>

// Writes of several owners at once, in an exact order: a small write is held just before its commit (the write
// lock held), the writes under test queue behind it one by one (the server tells how many wait), then it goes on.
namespace backend_tests {
namespace {

// Holds what a request got back. A status of 0 means that no HTTP reply arrived, for example
// because the server was killed meanwhile.
struct Answer {
    int status = 0;
    std::string body;
    // Parsing with exceptions off turns a body that is not JSON into a discarded value instead of
    // throwing.
    Json json() const { return Json::parse(body, nullptr, false); }
};

// Waits (bounded: it only stops a hang) until `done` holds.
bool eventually(const std::function<bool()> &done)
{
    // The condition is tested before the first sleep, so one that already holds costs no delay.
    // Once it has returned true it is not called again, which WriteQueue::add relies on for its
    // side effect.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// One request on a thread of its own.
class Call {
public:
    // The key and the port are read before the thread starts and the lambda copies what it uses,
    // so the running request never touches the server object and can outlast a kill of its
    // process.
    Call(const LocalBackend &server, std::string method, std::string path, Json body, std::string bearer,
         httplib::Headers extra = {})
    {
        const std::string anon = server.anonKey().toStdString();
        const int port = server.port();
        _answer = std::async(std::launch::async, [=] {
            httplib::Client client("127.0.0.1", port);
            // A queued call gets no answer until the writes before it are through, so the client
            // has to wait longer than for a normal request.
            client.set_read_timeout(120, 0);
            httplib::Headers headers{{"apikey", anon}, {"Authorization", "Bearer " + bearer}};
            headers.insert(extra.begin(), extra.end());
            // A null body is sent as empty text; dump() would turn it into the word "null".
            const std::string text = body.is_null() ? std::string() : body.dump();
            // An httplib result without a response, as after a lost connection, becomes the
            // default Answer with status 0.
            const auto answered = [](const httplib::Result &result) {
                return result ? Answer{result->status, result->body} : Answer{};
            };
            if (method == "POST") {
                return answered(client.Post(path, headers, text, "application/json"));
            }
            if (method == "PATCH") {
                return answered(client.Patch(path, headers, text, "application/json"));
            }
            // Any method other than POST and PATCH ends up here, and the body is not sent.
            return answered(client.Delete(path, headers));
        });
    }
    // A wait of zero seconds polls without blocking. It must not be called after answer(), which
    // leaves the future without a state.
    bool finished() const { return _answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    // Blocks until the request has ended and can be called once, because get() moves the result
    // out.
    Answer answer() { return _answer.get(); }

private:
    // A future from std::async waits for its task when it is destroyed, so a Call that nobody asks
    // for its answer still ends its thread before it goes.
    std::future<Answer> _answer;
};

// Holds a small write of `owner` before its commit and queues the calls behind it, each started once the ones
// before it wait for the write lock (or were answered without writing).
class WriteQueue {
public:
    WriteQueue(LocalBackend &server, const BackendSession &owner, const QString &restaurant) : _server(server)
    {
        test_support::RouteInjection hold;
        hold.path = "/rest/v1/restaurant_feedback_filter_presets";
        hold.method = "POST";
        hold.heldBeforeCommit = true;
        // One use is enough and matters: the hold is spent on the blocker, so a later POST to the
        // same path is not stopped by it.
        hold.times = 1;
        _hold = server.inject(hold);
        _blocker = std::make_unique<Call>(server, "POST", "/rest/v1/restaurant_feedback_filter_presets",
                                          Json{{"restaurant_id", restaurant.toStdString()}, {"name", "blocker"}},
                                          owner.accessToken.toStdString());
        // The constructor returns only when the blocker is parked or the wait has timed out. A
        // call added earlier could take the write lock first and spoil the order.
        EXPECT_TRUE(eventually([&] { return server.writerQueue().held == 1; }));
    }

    Call &add(std::string method, std::string path, Json body, const BackendSession &caller,
              httplib::Headers extra = {})
    {
        _calls.push_back(std::make_unique<Call>(_server, std::move(method), std::move(path), std::move(body),
                                                caller.accessToken.toStdString(), std::move(extra)));
        // _waiting is the number of added calls taken to be in the queue. For the first call
        // `before` is 0 and the server must report at least 1 waiting, for the second it is 1 and
        // the server must report 2. A call answered without waiting takes its place back with the
        // decrement, so the next call does not wait for a number that cannot be reached.
        const int before = _waiting++;
        EXPECT_TRUE(eventually([&] {
            const bool answered = _calls.back()->finished();
            if (answered) {
                --_waiting;
            }
            return answered || _server.writerQueue().waiting > before;
        }));
        // The reference stays valid while more calls are added: growing the vector moves the
        // pointers, not the Call objects.
        return *_calls.back();
    }

    // Lets the held write commit; every queued call then runs in the order it came.
    void release()
    {
        // The blocker's 201 shows that its write was committed and its hold is over. As this takes
        // the blocker's answer, release() can be called once per queue.
        _server.release(_hold);
        EXPECT_EQ(_blocker->answer().status, 201);
    }

private:
    // Must outlive the queue, as add() and release() go on using it.
    LocalBackend &_server;
    int _hold = 0;
    int _waiting = 0;
    std::unique_ptr<Call> _blocker;
    std::vector<std::unique_ptr<Call>> _calls;
};

// The rows carry no id; the tests read the ids from what the insert returns. The default rating of
// 3 lets a test mark its own changes with another value.
Json feedbackRows(const QString &restaurant, int count, int rating = 3)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) {
        rows.push_back(Json{{"restaurant_id", restaurant.toStdString()}, {"rating", rating}});
    }
    return rows;
}

std::string databaseFile(const QString &storageDir)
{
    return QFileInfo(storageDir).dir().filePath("backend.sqlite3").toStdString();
}

// Opens the file itself instead of asking the server, so it also counts rows that the server no
// longer shows. The query must give an integer in its first column; no row at all makes at()
// throw.
std::int64_t countIn(const std::string &file, const std::string &sql, const std::vector<backend::SqlValue> &binds)
{
    backend::Database db(file);
    return std::get<std::int64_t>(db.query(sql, binds).at(0).at(0));
}

class OwnerWrites : public TwoOwnersTest {
protected:
    Json serviceRows(const QString &pathAndQuery) { return server().serviceRest("GET", pathAndQuery).json(); }
};

// A long write of one owner, while that owner frees its newest rows and another owner writes new ones, touches
// only rows of its owner (a freed row id goes to the next row written).
TEST_F(OwnerWrites, ALongWriteTouchesOnlyItsOwnersRowsWhateverRunsBesideIt)
{
    const QString restaurantFilter = "restaurant_id=eq." + aliceRestaurant;
    const struct {
        const char *what;
        std::string method;
        Json body;
    } writes[] = {
        {"a long update", "PATCH", Json{{"comment", "x"}, {"restaurant_id", aliceRestaurant.toStdString()}}},
        {"a long deletion", "DELETE", nullptr},
    };
    for (const auto &write : writes) {
        SCOPED_TRACE(write.what);
        // Clears what the previous round left: after the update round 2,950 of Alice's rows
        // remain. In the first round nothing matches, and the answer is 204 all the same.
        ASSERT_EQ(server().rest("DELETE", "/rest/v1/feedbacks?" + restaurantFilter, nullptr, alice.accessToken).status,
                  204);
        // The rows are inserted in two steps so that the ids of the newest 50 are known. Those
        // have the highest row ids, and deleting them frees ids that Bob's 50 new rows can then be
        // given.
        ASSERT_EQ(server().insertRows("feedbacks", feedbackRows(aliceRestaurant, 2950)).size(), 2950u);
        const Json newest = server().insertRows("feedbacks", feedbackRows(aliceRestaurant, 50));
        ASSERT_EQ(newest.size(), 50u);
        std::string ids;
        for (const Json &row : newest) {
            ids += (ids.empty() ? "" : ",") + row["id"].get<std::string>();
        }

        WriteQueue queue(server(), alice, aliceRestaurant);
        // With return=representation the write answers 200 and lists the rows it touched, which
        // gives the ids to compare with Bob's.
        Call &longWrite = queue.add(write.method, ("/rest/v1/feedbacks?" + restaurantFilter).toStdString(), write.body,
                                    alice, {{"Prefer", "return=representation"}});
        Call &freeing = queue.add("DELETE", "/rest/v1/feedbacks?id=in.(" + ids + ")", nullptr, alice);
        Call &others = queue.add("POST", "/rest/v1/feedbacks", feedbackRows(bobRestaurant, 50, 5), bob);
        queue.release();

        const Answer written = longWrite.answer();
        ASSERT_EQ(written.status, 200) << written.body.substr(0, 300);
        // In the deletion round the long write has already removed these 50 rows; a deletion that
        // finds nothing still answers 204.
        EXPECT_EQ(freeing.answer().status, 204);
        EXPECT_EQ(others.answer().status, 201);
        std::set<std::string> returned;
        for (const Json &row : written.json()) {
            EXPECT_EQ(row["restaurant_id"], aliceRestaurant.toStdString());
            returned.insert(row["id"].get<std::string>());
        }
        // 2,950 + 50: the long write was first in the queue, so it covers the newest rows before
        // they are freed.
        EXPECT_EQ(returned.size(), 3000u);
        const Json bobs =
            server().rest("GET", "/rest/v1/feedbacks?select=id,rating,comment", nullptr, bob.accessToken).json();
        EXPECT_EQ(bobs.size(), 50u);
        for (const Json &row : bobs) {
            EXPECT_EQ(row["rating"], 5);
            EXPECT_TRUE(row["comment"].is_null());
            // The update sets restaurant_id itself, so a row of Bob's caught by it would come back
            // as Alice's; comparing the ids reveals that in either round.
            EXPECT_FALSE(returned.contains(row["id"].get<std::string>()));
        }
        // Removes Bob's 50 rows, or the next round would find 100. The request has no filter and
        // relies on the owner's condition to leave Alice's rows alone.
        ASSERT_EQ(server().rest("DELETE", "/rest/v1/feedbacks", nullptr, bob.accessToken).status, 204);
    }
}

// A bulk insert whose last row is refused keeps none of its rows, also while other owners write.
TEST_F(OwnerWrites, AnInsertWithOneRefusedRowKeepsNoneOfItsRows)
{
    Json rows = feedbackRows(aliceRestaurant, 3000);
    // The bad rating is in the last row, so 2,999 good rows come before it and would show up if
    // the insert kept what it had done. 23514 below is PostgreSQL's code for a violated check
    // constraint.
    rows.back()["rating"] = 9;
    WriteQueue queue(server(), alice, aliceRestaurant);
    Call &bulk = queue.add("POST", "/rest/v1/feedbacks", rows, alice);
    Call &others = queue.add("POST", "/rest/v1/feedbacks", feedbackRows(bobRestaurant, 1), bob);
    queue.release();
    const Answer refused = bulk.answer();
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.json().value("code", ""), "23514");
    EXPECT_EQ(others.answer().status, 201);
    EXPECT_TRUE(serviceRows("/rest/v1/feedbacks?select=id&restaurant_id=eq." + aliceRestaurant).empty());
}

// An upsert checks where each of its rows goes and what it names, however many rows before it went to the same
// place; one refused row keeps none of the others.
TEST_F(OwnerWrites, AnUpsertWithOneRowOfAnotherOwnerKeepsNoneOfItsRows)
{
    const Json stored = server().insertRows("feedbacks", feedbackRows(aliceRestaurant, 200));
    ASSERT_EQ(stored.size(), 200u);
    const BackendResponse bobTables = server().rest(
        "POST", "/rest/v1/rpc/create_restaurant_tables_bulk",
        Json{{"p_restaurant_id", bobRestaurant.toStdString()}, {"p_labels", {"Bob's table"}}}, bob.accessToken);
    ASSERT_EQ(bobTables.status, 200);
    const std::string bobTable = bobTables.json().at(0).value("id", "");
    // Puts one row under test behind 200 ordinary ones that raise stored ratings from 3 to 5. A
    // row with rating 5 after a refusal is therefore a trace of the refused request.
    const auto upsertOf = [&](const Json &last) {
        Json rows = Json::array();
        for (const Json &row : stored) {
            rows.push_back(Json{{"id", row["id"]}, {"restaurant_id", aliceRestaurant.toStdString()}, {"rating", 5}});
        }
        rows.push_back(last);
        return rows;
    };
    const struct {
        const char *what;
        Json last;
        int status;
    } cases[] = {
        {"a stored row moved to another owner's restaurant",
         Json{{"id", stored.back()["id"]}, {"restaurant_id", bobRestaurant.toStdString()}, {"rating", 5}}, 403},
        {"a new row in another owner's restaurant", Json{{"restaurant_id", bobRestaurant.toStdString()}, {"rating", 5}},
         403},
        {"a new row naming another owner's table",
         Json{{"restaurant_id", aliceRestaurant.toStdString()}, {"table_id", bobTable}, {"rating", 5}}, 409},
    };
    for (const auto &c : cases) {
        const BackendResponse refused = server().rest("POST", "/rest/v1/feedbacks", upsertOf(c.last), alice.accessToken,
                                                      {{"Prefer", "resolution=merge-duplicates"}});
        EXPECT_EQ(refused.status, c.status) << c.what << ": " << refused.body.left(300).toStdString();
        EXPECT_TRUE(serviceRows("/rest/v1/feedbacks?select=id&rating=eq.5").empty()) << c.what;
        EXPECT_EQ(serviceRows("/rest/v1/feedbacks?select=id&restaurant_id=eq." + aliceRestaurant).size(), 200u)
            << c.what;
    }
    // The same batch with a harmless last row goes through, which ties the refusals above to their
    // last rows: 200 rows merged and one added make 201.
    const BackendResponse merged = server().rest(
        "POST", "/rest/v1/feedbacks", upsertOf(Json{{"restaurant_id", aliceRestaurant.toStdString()}, {"rating", 5}}),
        alice.accessToken, {{"Prefer", "resolution=merge-duplicates"}});
    EXPECT_EQ(merged.status, 201) << merged.body.left(300).toStdString();
    EXPECT_EQ(serviceRows("/rest/v1/feedbacks?select=id&rating=eq.5&restaurant_id=eq." + aliceRestaurant).size(), 201u);
}

// A server killed while a write was being done (written, not yet committed, never answered) keeps none of it.
TEST(WriteAfterCrash, AWriteThatWasNeverAnsweredLeavesNothingAfterAKill)
{
    struct Write {
        const char *what;
        std::string method;
        std::string path;
        // A function, because the restaurant's id and the stored rows are known only after that
        // round's server has been filled.
        std::function<Json(const std::string &restaurant, const Json &stored)> body;
        httplib::Headers headers;
    };
    const Write writes[] = {
        {"a bulk insert",
         "POST",
         "/rest/v1/feedbacks",
         [](const std::string &restaurant, const Json &) {
             return feedbackRows(QString::fromStdString(restaurant), 3000);
         },
         {}},
        {"an update of every row",
         "PATCH",
         "/rest/v1/feedbacks?rating=eq.3",
         [](const std::string &, const Json &) {
             return Json{{"comment", "changed"}};
         },
         {}},
        {"an upsert",
         "POST",
         "/rest/v1/feedbacks?on_conflict=id",
         [](const std::string &restaurant, const Json &stored) {
             // 100 new rows and the 900 stored ones with a comment: this one write both inserts
             // and updates.
             Json rows = feedbackRows(QString::fromStdString(restaurant), 100);
             for (const Json &row : stored) {
                 rows.push_back(
                     Json{{"id", row["id"]}, {"restaurant_id", restaurant}, {"rating", 3}, {"comment", "changed"}});
             }
             return rows;
         },
         {{"Prefer", "resolution=merge-duplicates"}}},
        {"a deletion",
         "DELETE",
         "/rest/v1/feedbacks?rating=eq.3",
         [](const std::string &, const Json &) { return Json(); },
         {}},
        {"a procedure",
         "POST",
         "/rest/v1/rpc/create_restaurant_tables_bulk",
         [](const std::string &restaurant, const Json &) {
             Json labels = Json::array();
             for (int i = 0; i < 100; ++i) {
                 labels.push_back("T" + std::to_string(i));
             }
             return Json{{"p_restaurant_id", restaurant}, {"p_labels", labels}};
         },
         {}},
    };
    for (const Write &write : writes) {
        SCOPED_TRACE(write.what);
        // A fresh directory for each kind of write. It outlives the first server, so the second
        // can start on what the kill left there.
        QTemporaryDir data;
        const QStringList onData{"--data-dir", data.path()};
        Json stored;
        {
            LocalBackend first(LocalBackend::Options{false, onData, {}});
            ASSERT_TRUE(first.isRunning()) << first.errorText().toStdString();
            first.createUser("owner@example.test", "secret-pass-1");
            const BackendSession owner = first.signIn("owner@example.test", "secret-pass-1");
            const std::string restaurant =
                first
                    .insertRows("restaurants",
                                Json::array({Json{{"owner_id", owner.userId.toStdString()}, {"name", "Crashing"}}}))
                    .at(0)["id"];
            stored = first.insertRows("feedbacks", feedbackRows(QString::fromStdString(restaurant), 900));
            ASSERT_EQ(stored.size(), 900u);
            test_support::RouteInjection hold;
            // The hold is given the path without its query. If there is no '?', find() returns
            // npos and substr() keeps the whole path.
            hold.path = QString::fromStdString(write.path.substr(0, write.path.find('?')));
            hold.method = QString::fromStdString(write.method);
            hold.heldBeforeCommit = true;
            hold.times = 1;
            // Set after the rows are stored, so that the single hold is left for the write under
            // test.
            first.inject(hold);
            WriteQueue queue(first, owner, QString::fromStdString(restaurant));
            Call &held = queue.add(write.method, write.path, write.body(restaurant, stored), owner, write.headers);
            // One more writer waits behind the write under test, so the kill comes while the lock
            // is both held and asked for. Its answer is not looked at.
            queue.add("POST", "/rest/v1/restaurant_feedback_filter_presets", Json{{"restaurant_id", restaurant}},
                      owner);
            queue.release();
            // The write is done and waits just before its commit.
            ASSERT_TRUE(eventually([&] { return first.writerQueue().held == 1; }));
            first.kill();
            // The call has to end without an HTTP reply: a client that had been told of success
            // would be owed its data after the restart.
            EXPECT_EQ(held.answer().status, 0);
        }
        LocalBackend second(LocalBackend::Options{false, onData, {}});
        ASSERT_TRUE(second.isRunning()) << second.errorText().toStdString();
        const Json rows = second.serviceRest("GET", "/rest/v1/feedbacks?select=id,comment").json();
        // Together the checks cover each kind of write: a surviving insert or upsert would give
        // more than 900 rows, a deletion fewer, an update or upsert would leave comments, and the
        // procedure would leave tables.
        EXPECT_EQ(rows.size(), 900u);
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const Json &row) { return !row["comment"].is_null(); }),
                  0);
        EXPECT_TRUE(second.serviceRest("GET", "/rest/v1/restaurant_tables?select=id").json().empty());
    }
}

// A deleted restaurant is gone at once for every reader and writer, while its rows are removed behind it.
TEST_F(OwnerWrites, ADeletedRestaurantIsGoneAtOnceAndItsRowsArePurgedBehindIt)
{
    const struct {
        const char *what;
        // The lambdas capture `this` and read Alice's session and restaurant when they run, so
        // they use the ones arranged after that round's reset.
        std::function<void()> remove;
    } deletions[] = {
        {"a deletion through the table",
         [this] {
             EXPECT_EQ(server()
                           .rest("DELETE", "/rest/v1/restaurants?id=eq." + aliceRestaurant, nullptr, alice.accessToken)
                           .status,
                       204);
         }},
        {"the deletion procedure",
         [this] {
             EXPECT_EQ(server()
                           .rest("POST", "/rest/v1/rpc/delete_restaurant_with_billing_reconcile",
                                 Json{{"p_restaurant_id", aliceRestaurant.toStdString()}}, alice.accessToken)
                           .status,
                       204);
         }},
        {"an account deletion",
         [this] {
             ASSERT_EQ(server()
                           .rest("POST", "/functions/v1/account-request-account-deletion", Json{{"language", "en-US"}},
                                 alice.accessToken)
                           .status,
                       200);
             // The token comes from the mail the server put in its outbox. The completing call
             // carries no session and is authorised by this token alone.
             const std::string token = server().outbox("alice@example.test").at(0)["token"];
             EXPECT_EQ(server()
                           .rest("POST", "/functions/v1/account-complete-account-deletion", Json{{"token", token}})
                           .status,
                       200);
         }},
    };
    for (const auto &deletion : deletions) {
        SCOPED_TRACE(deletion.what);
        server().reset();
        arrangeOwners();
        ASSERT_EQ(server().insertRows("feedbacks", feedbackRows(aliceRestaurant, 500)).size(), 500u);
        ASSERT_EQ(server().insertRows("feedbacks", feedbackRows(bobRestaurant, 5)).size(), 5u);
        ASSERT_EQ(server()
                      .rest("POST", "/rest/v1/rpc/create_restaurant_tables_bulk",
                            Json{{"p_restaurant_id", aliceRestaurant.toStdString()}, {"p_labels", {"A", "B"}}},
                            alice.accessToken)
                      .status,
                  200);
        // Paused before the deletion; otherwise the purge could remove rows before the state in
        // between has been looked at.
        server().setConfig(Json{{"purge_paused", true}});
        deletion.remove();

        const std::string id = aliceRestaurant.toStdString();
        // Still stored, reachable by no one.
        const test_support::PurgeBacklog backlog = server().purgeBacklog();
        EXPECT_EQ(backlog.restaurants, 1);
        // 500 feedbacks and 2 tables; the restaurant itself is counted separately.
        EXPECT_EQ(backlog.rows, 502);
        EXPECT_EQ(serviceRows("/rest/v1/feedbacks?select=id").size(), 5u);
        EXPECT_TRUE(serviceRows("/rest/v1/restaurant_tables?select=id").empty());
        EXPECT_TRUE(serviceRows("/rest/v1/restaurants?select=id&id=eq." + aliceRestaurant).empty());
        // Even the service role finds nothing to update: the reply is an empty list, though the
        // 500 rows are still in the file.
        const BackendResponse patched =
            server().serviceRest("PATCH", "/rest/v1/feedbacks?restaurant_id=eq." + aliceRestaurant,
                                 Json{{"comment", "y"}}, {{"Prefer", "return=representation"}});
        EXPECT_EQ(patched.json(), Json::array());
        EXPECT_EQ(server().serviceRest("POST", "/rest/v1/feedbacks", Json{{"restaurant_id", id}, {"rating", 1}}).status,
                  409);
        // While the deleted restaurant waits for its purge its id stays taken, so creating another
        // under that id gives 23505, PostgreSQL's code for a duplicate key. Otherwise the new
        // restaurant could take over the old rows.
        const BackendResponse again =
            server().serviceRest("POST", "/rest/v1/restaurants",
                                 Json{{"id", id}, {"owner_id", bob.userId.toStdString()}, {"name", "Again"}});
        EXPECT_EQ(again.status, 409) << again.body.toStdString();
        EXPECT_EQ(again.json().value("code", ""), "23505");
        EXPECT_EQ(server().rest("GET", "/rest/v1/feedbacks?select=id", nullptr, bob.accessToken).json().size(), 5u);

        server().setConfig(Json{{"purge_paused", false}});
        EXPECT_TRUE(eventually([&] {
            const test_support::PurgeBacklog left = server().purgeBacklog();
            return left.restaurants == 0 && left.rows == 0;
        }));
        // Bob's five rows are counted again once the purge is through, to show that it removed
        // none of them.
        EXPECT_EQ(serviceRows("/rest/v1/feedbacks?select=id").size(), 5u);
    }
}

// A call that read what a deletion committed just ahead of its write removed reads it again inside its write: a
// function of the deleted restaurant answers as for a restaurant of someone else, and a password sign-in of the
// deleted account as for a wrong password; none answers 500.
TEST_F(OwnerWrites, ACallThatRacesADeletionAnswersAsAfterTheDeletion)
{
    const char *functions[] = {"dashboard-issue-theme", "summary-generate-weekly-trigger"};
    for (const char *function : functions) {
        SCOPED_TRACE(function);
        // Each function gets a restaurant of its own to lose. The blocker writes to
        // aliceRestaurant, which stays, so its commit does not depend on the deletion.
        const QString doomed = createRestaurant(alice, function);
        const std::string id = doomed.toStdString();
        ASSERT_EQ(server()
                      .insertRows("feedbacks", Json::array({Json{{"restaurant_id", id},
                                                                 {"rating", 1},
                                                                 {"comment", "Slow service tonight"},
                                                                 {"negative_tags", {"service"}}},
                                                            Json{{"restaurant_id", id},
                                                                 {"rating", 2},
                                                                 {"comment", "Rude service again"},
                                                                 {"negative_tags", {"service"}}}}))
                      .size(),
                  2u);
        WriteQueue queue(server(), alice, aliceRestaurant);
        // The deletion is queued first and the call second. The call gets as far as the write lock
        // while the restaurant still exists, and has the lock only after the deletion has
        // committed.
        Call &deletion = queue.add("DELETE", ("/rest/v1/restaurants?id=eq." + doomed).toStdString(), nullptr, alice);
        Call &call = queue.add(
            "POST", std::string("/functions/v1/") + function,
            Json{{"restaurantId", id}, {"period", "allTime"}, {"category", "service"}, {"fingerprint", "f"}}, alice);
        queue.release();
        EXPECT_EQ(deletion.answer().status, 204);
        const Answer answer = call.answer();
        EXPECT_EQ(answer.status, 403) << answer.body.substr(0, 300);
        EXPECT_EQ(answer.json().value("error", ""), "forbidden");
    }

    ASSERT_EQ(server()
                  .rest("POST", "/functions/v1/account-request-account-deletion", Json{{"language", "en-US"}},
                        bob.accessToken)
                  .status,
              200);
    const std::string token = server().outbox("bob@example.test").at(0)["token"];
    // Neither call has a user's session, so the public key stands in as the bearer token that
    // add() takes from its caller.
    BackendSession anonymous;
    anonymous.accessToken = server().anonKey();
    // The deletion token was fetched beforehand: requesting it while the blocker holds the write
    // lock could leave that request waiting.
    WriteQueue queue(server(), alice, aliceRestaurant);
    Call &deletion =
        queue.add("POST", "/functions/v1/account-complete-account-deletion", Json{{"token", token}}, anonymous);
    Call &signIn = queue.add("POST", "/auth/v1/token?grant_type=password",
                             Json{{"email", "bob@example.test"}, {"password", "secret-pass-1"}}, anonymous);
    queue.release();
    EXPECT_EQ(deletion.answer().status, 200);
    const Answer refused = signIn.answer();
    EXPECT_EQ(refused.status, 400) << refused.body.substr(0, 300);
    EXPECT_EQ(refused.json().value("error_code", ""), "invalid_credentials");
}

// A purge cut short by a kill goes on when the server starts again; meanwhile nothing of the restaurant shows.
TEST(RestaurantPurgeAfterCrash, APurgeCutShortGoesOnAfterARestart)
{
    QTemporaryDir data;
    const QStringList onData{"--data-dir", data.path()};
    std::string restaurantId;
    {
        LocalBackend first(LocalBackend::Options{false, onData, {}});
        ASSERT_TRUE(first.isRunning()) << first.errorText().toStdString();
        const QString ownerId = first.createUser("owner@example.test", "secret-pass-1");
        const BackendSession owner = first.signIn("owner@example.test", "secret-pass-1");
        restaurantId =
            first.insertRows("restaurants", Json::array({Json{{"owner_id", ownerId.toStdString()}, {"name", "Going"}}}))
                .at(0)["id"];
        ASSERT_EQ(first.insertRows("feedbacks", feedbackRows(QString::fromStdString(restaurantId), 300)).size(), 300u);
        // Keeps the purge from starting, so the kill is certain to find the restaurant deleted and
        // its 300 rows still stored.
        first.setConfig(Json{{"purge_paused", true}});
        ASSERT_EQ(first
                      .rest("DELETE", "/rest/v1/restaurants?id=eq." + QString::fromStdString(restaurantId), nullptr,
                            owner.accessToken)
                      .status,
                  204);
        first.kill();
        // Killed before any of its rows went.
        EXPECT_EQ(countIn(databaseFile(first.storageDir()), "SELECT COUNT(*) FROM feedbacks", {}), 300);
    }
    LocalBackend second(LocalBackend::Options{false, onData, {}});
    ASSERT_TRUE(second.isRunning()) << second.errorText().toStdString();
    // Holds whether or not the new server has begun to purge: the rows are hidden because their
    // restaurant is deleted, so there is no race with the removal.
    EXPECT_TRUE(second.serviceRest("GET", "/rest/v1/feedbacks?select=id").json().empty());
    // Nothing here switches purging back on. The test expects the new server to take up the
    // backlog by itself, without the first one's pause.
    EXPECT_TRUE(eventually([&] {
        const test_support::PurgeBacklog left = second.purgeBacklog();
        return left.restaurants == 0 && left.rows == 0;
    }));
}

} // namespace
} // namespace backend_tests
