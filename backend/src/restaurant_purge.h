#pragma once

#include "database.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace backend {

class BackendContext;

// Deleted restaurants whose rows are still being removed. A deletion takes a restaurant away at once, in a short
// transaction: its row goes and its id is queued in restaurant_purges, while its tables, feedback, presets,
// summaries, designs and cached themes stay behind, reachable by no one (callers reach them only through a
// restaurant they own, the service role does not see rows of a queued restaurant, and a queued id cannot be taken
// again). A thread of its own then removes them in short steps, each a transaction of its own behind the writers
// that wait, and goes on where it stopped when the server starts again.
class RestaurantPurge {
public:
    // Rows one step removes at most.
    static constexpr std::int64_t kStepRows = 2000;

    explicit RestaurantPurge(BackendContext &context);
    ~RestaurantPurge();
    RestaurantPurge(const RestaurantPurge &) = delete;
    RestaurantPurge &operator=(const RestaurantPurge &) = delete;

    // Starts the thread, which looks for queued restaurants at once.
    void start();
    void stop();
    // A restaurant was queued (after the commit).
    void wake();

    // Inside a transaction without foreign keys: takes away the restaurants that `condition` (an SQL condition on
    // restaurants, its values in `binds`) selects, clears selections of them and queues them. Returns how many.
    static int removeRestaurants(Database &db, const std::string &condition, const std::vector<SqlValue> &binds);
    // One step for the restaurant queued first; false when none is queued.
    static bool purgeStep(Database &db);

    struct Pending {
        std::int64_t restaurants = 0; // queued
        std::int64_t rows = 0; // of theirs still stored
    };
    static Pending pending(Database &db);

private:
    void run();

    BackendContext &_context;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _queued = true; // guarded by _mutex
    bool _stopping = false; // guarded by _mutex
    std::thread _thread;
};

} // namespace backend
