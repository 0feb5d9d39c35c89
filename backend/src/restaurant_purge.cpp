/*
 * Deletes restaurants in two phases. removeRestaurants works inside the caller's transaction,
 * deleting the restaurants' rows and noting their ids in restaurant_purges; a background thread
 * then repeats purgeStep, one bounded transaction at a time, until no id is left. That table is
 * the real queue and outlives the process, while `_queued` only tells the thread that a look is
 * worthwhile. `_mutex` guards the flags and is released during a step, so wake does not wait for
 * the database.
 */
#include "restaurant_purge.h"

#include "context.h"
#include "schema.h"

#include <chrono>
#include <cstdio>
#include <shared_mutex>
#include <string_view>

namespace backend {

namespace {

// How long the thread waits before it looks again while paused (tests) or after a failed step.
constexpr std::chrono::milliseconds kPausedLook{20};
constexpr std::chrono::seconds kRetryAfterFailure{1};

// The rows that belong to a restaurant, in the order they are purged: feedback before the tables it may point at.
constexpr const char *kChildTables[] = {"feedbacks",
                                        "restaurant_feedback_filter_presets",
                                        "ai_summaries",
                                        "summary_weeks_written",
                                        "restaurant_qr_designs",
                                        "issue_theme_cache",
                                        "restaurant_tables"};

} // namespace

RestaurantPurge::RestaurantPurge(BackendContext &context) : _context(context) {}

// Destroying a std::thread that is still joinable ends the process, so it is joined first.
RestaurantPurge::~RestaurantPurge() { stop(); }

void RestaurantPurge::start()
{
    std::lock_guard lock(_mutex);
    if (_thread.joinable()) {
        return;
    }
    _stopping = false;
    // Makes the first pass look at the table, which may hold ids from before a restart.
    _queued = true;
    _thread = std::thread([this] { run(); });
}

void RestaurantPurge::stop()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    // Joined without the lock, because run must take it again to see `_stopping`. A thread cannot
    // join itself, hence the comparison of ids.
    if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id()) {
        _thread.join();
    }
}

void RestaurantPurge::wake()
{
    {
        std::lock_guard lock(_mutex);
        _queued = true;
    }
    _wake.notify_all();
}

void RestaurantPurge::run()
{
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (_context.config.purgePaused) {
            _wake.wait_for(lock, kPausedLook, [this] { return _stopping; });
            continue;
        }
        if (!_queued) {
            _wake.wait(lock, [this] { return _stopping || _queued; });
            continue;
        }
        // Cleared before the step and only ORed afterwards, so a wake that arrives during the step
        // is kept even if the step found nothing.
        _queued = false;
        lock.unlock();
        bool more = false;
        bool failed = false;
        try {
            // Not while the test controls reset the database.
            std::shared_lock gate(_context.requestGate);
            more = purgeStep(*_context.db);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "[error] purging deleted restaurants: %s\n", error.what());
            failed = true;
        }
        lock.lock();
        if (failed) {
            // Only stopping cuts this wait short; a wake does not hurry the retry.
            _wake.wait_for(lock, kRetryAfterFailure, [this] { return _stopping; });
        }
        _queued = _queued || more || failed;
    }
}

int RestaurantPurge::removeRestaurants(Database &db, const std::string &condition, const std::vector<SqlValue> &binds)
{
    const std::string selected = "SELECT \"id\" FROM \"restaurants\" WHERE " + condition;
    // The delete must come last, since the two statements before it find the ids by selecting from
    // restaurants. Each statement contains the condition once and so takes the full `binds`. An id
    // already queued is left as it is.
    db.run("INSERT OR IGNORE INTO restaurant_purges (id) " + selected, binds);
    db.run("UPDATE user_settings SET selected_restaurant_id = NULL WHERE selected_restaurant_id IN (" + selected + ")",
           binds);
    return db.run("DELETE FROM \"restaurants\" WHERE " + condition, binds);
}

bool RestaurantPurge::purgeStep(Database &db)
{
    Transaction transaction(db, Transaction::ForeignKeys::off);
    const auto queued = db.query("SELECT id FROM restaurant_purges ORDER BY rowid LIMIT 1");
    if (queued.empty()) {
        return false;
    }
    const SqlValue &id = queued[0][0];
    for (const char *child : kChildTables) {
        if (std::string_view(child) == "restaurant_tables") {
            break;
        }
        const std::string table = quoteIdentifier(child);
        // Each step deletes from the first table that still has rows. With 4500 feedbacks, three
        // steps remove 2000, 2000 and 500, and the fourth moves on to the next table.
        if (db.run("DELETE FROM " + table + " WHERE rowid IN (SELECT rowid FROM " + table
                       + " WHERE restaurant_id = ? LIMIT ?)",
                   {id, kStepRows})
            > 0) {
            transaction.commit();
            return true;
        }
    }
    // Feedback of another restaurant that points at one of its tables lets go of it, as the foreign key has it.
    const std::string tables = "SELECT id FROM restaurant_tables WHERE restaurant_id = ? ORDER BY rowid LIMIT ?";
    // Both statements use the same ordered subquery, so the tables let go of here are exactly
    // those deleted next.
    db.run("UPDATE feedbacks SET table_id = NULL WHERE table_id IN (" + tables + ")", {id, kStepRows});
    // No table left means that nothing of the restaurant remains, so its id leaves the queue. The
    // step still returns true, and the next call looks for another restaurant.
    if (db.run("DELETE FROM restaurant_tables WHERE id IN (" + tables + ")", {id, kStepRows}) == 0) {
        db.run("DELETE FROM restaurant_purges WHERE id = ?", {id});
    }
    transaction.commit();
    return true;
}

RestaurantPurge::Pending RestaurantPurge::pending(Database &db)
{
    Pending pending;
    pending.restaurants = std::get<std::int64_t>(db.query("SELECT COUNT(*) FROM restaurant_purges").at(0).at(0));
    for (const char *child : kChildTables) {
        // COUNT gives one row even for an empty table, so at(0) finds a value. The counts are
        // separate queries and may differ in moment unless the caller holds a transaction.
        pending.rows += std::get<std::int64_t>(db.query("SELECT COUNT(*) FROM " + quoteIdentifier(child)
                                                        + " WHERE restaurant_id IN (SELECT id FROM restaurant_purges)")
                                                   .at(0)
                                                   .at(0));
    }
    return pending;
}

} // namespace backend
