// How long one owner's single-row insert waits behind another owner's largest write: the largest bulk insert the
// body limit lets through, and the deletion of a restaurant with 210,000 feedbacks (until its rows are gone).
// Over 127.0.0.1 against a server in this process, on a fresh database.
//
//     quenlar_backend_bench --benchmark_filter=BM_SingleInsertBehind
//
// Goal: the single-row insert waits at most 1 s (p99 and max).

#include "json_input.h"
#include "served_backend.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// The largest body the table interface accepts.
constexpr std::size_t kLargestBody = 16 * 1024 * 1024;

struct Owner {
    std::string token;
    std::string restaurantId;
};

class WriteBackend {
public:
    WriteBackend() : _served(1000) {}

    std::unique_ptr<httplib::Client> client() const { return _served.client(300); }

    httplib::Headers headers(const Owner &owner) const
    {
        return {{"apikey", _served.context().settings.anonKey}, {"Authorization", "Bearer " + owner.token}};
    }

    // A new owner, signed in, with a restaurant.
    Owner owner(const std::string &email) const
    {
        auto c = client();
        const httplib::Headers anon{{"apikey", _served.context().settings.anonKey}};
        const std::string credentials = Json{{"email", email}, {"password", "bench-password-1"}}.dump();
        c->Post("/auth/v1/signup", anon, credentials, "application/json");
        const auto session = c->Post("/auth/v1/token?grant_type=password", anon, credentials, "application/json");
        const Json token = Json::parse(session ? session->body : "{}", nullptr, false);
        Owner owner{token.value("access_token", ""), ""};
        const std::string userId = token.contains("user") ? token["user"].value("id", "") : "";
        httplib::Headers representation = headers(owner);
        representation.emplace("Prefer", "return=representation");
        const auto restaurant = c->Post("/rest/v1/restaurants?select=id", representation,
                                        Json{{"owner_id", userId}, {"name", email}}.dump(), "application/json");
        const Json rows = Json::parse(restaurant ? restaurant->body : "[]", nullptr, false);
        owner.restaurantId = rows.is_array() && !rows.empty() ? rows[0].value("id", "") : "";
        return owner;
    }

    // Rows of the restaurant still stored (also those a deletion left to be purged).
    std::int64_t storedFeedbacks(const std::string &restaurantId) const
    {
        return std::get<std::int64_t>(
            _served.context()
                .db->query("SELECT COUNT(*) FROM feedbacks WHERE restaurant_id = ?", {restaurantId})
                .at(0)
                .at(0));
    }

private:
    ServedBackend _served;
};

// Bodies of `count` rows like `row`, each as large as the body limits let through (its bytes, and the elements
// that the JSON reader takes: one per ',' and ':').
std::size_t rowsPerBody(const std::string &text)
{
    const std::size_t elements =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), ',') + std::count(text.begin(), text.end(), ':'))
        + 1;
    return std::min((kLargestBody - 2) / (text.size() + 1), backend::kMaxJsonElements / elements);
}

std::vector<std::string> bodiesOf(const Json &row, std::size_t count)
{
    const std::string text = row.dump();
    const std::size_t perBody = rowsPerBody(text);
    std::vector<std::string> bodies;
    for (std::size_t done = 0; done < count;) {
        const std::size_t rows = std::min(perBody, count - done);
        std::string body = "[";
        body.reserve(rows * (text.size() + 1) + 2);
        for (std::size_t i = 0; i < rows; ++i) {
            body += (i == 0 ? "" : ",") + text;
        }
        bodies.push_back(body + "]");
        done += rows;
    }
    return bodies;
}

// The largest body of rows like `row`.
std::string largestBodyOf(const Json &row) { return bodiesOf(row, rowsPerBody(row.dump())).front(); }

// Runs `write` while another owner inserts single rows one after another, from just before it starts until
// `done` holds after it; reports the single inserts' latencies and the write's own time.
void timeSingleInserts(benchmark::State &state, WriteBackend &server, const Owner &other,
                       const std::function<int()> &write, const std::function<bool()> &done)
{
    std::vector<double> latencies;
    double writeMs = 0;
    double untilDoneMs = 0;
    int writeStatus = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::thread inserter([&] {
            auto client = server.client();
            const std::string row = Json{{"restaurant_id", other.restaurantId}, {"rating", 5}}.dump();
            while (!stop) {
                const auto before = Clock::now();
                client->Post("/rest/v1/feedbacks", server.headers(other), row, "application/json");
                latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            }
        });
        const auto started = Clock::now();
        writeStatus = write();
        writeMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        while (!done()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        untilDoneMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        stop = true;
        inserter.join();
    }
    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) {
        return latencies.empty()
                   ? 0.0
                   : latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(p * latencies.size()))];
    };
    state.counters["single_insert_p50_ms"] = percentile(0.50);
    state.counters["single_insert_p99_ms"] = percentile(0.99);
    state.counters["single_insert_max_ms"] = latencies.empty() ? 0.0 : latencies.back();
    state.counters["single_inserts"] = static_cast<double>(latencies.size());
    state.counters["write_ms"] = writeMs;
    state.counters["until_done_ms"] = untilDoneMs;
    state.counters["write_status"] = writeStatus;
}

// Arg 0: feedback rows (two columns each); 1: filter presets (one column each, the most rows a body can hold).
void BM_SingleInsertBehindLargestBulkInsert(benchmark::State &state)
{
    WriteBackend server;
    const Owner bulk = server.owner("bulk@example.test");
    const Owner other = server.owner("other@example.test");
    const bool presets = state.range(0) == 1;
    const std::string table = presets ? "restaurant_feedback_filter_presets" : "feedbacks";
    const std::string body = largestBodyOf(presets ? Json{{"restaurant_id", bulk.restaurantId}}
                                                   : Json{{"restaurant_id", bulk.restaurantId}, {"rating", 3}});
    state.counters["bulk_rows"] = static_cast<double>(std::count(body.begin(), body.end(), '{'));
    state.counters["bulk_mib"] = static_cast<double>(body.size()) / (1024.0 * 1024.0);
    timeSingleInserts(
        state, server, other,
        [&] {
            const auto answer =
                server.client()->Post("/rest/v1/" + table, server.headers(bulk), body, "application/json");
            return answer ? answer->status : 0;
        },
        [] { return true; });
}
BENCHMARK(BM_SingleInsertBehindLargestBulkInsert)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_SingleInsertBehindRestaurantDeletion(benchmark::State &state)
{
    constexpr std::size_t kFeedbacks = 210000;
    WriteBackend server;
    const Owner going = server.owner("going@example.test");
    const Owner other = server.owner("other@example.test");
    for (const std::string &body : bodiesOf(Json{{"restaurant_id", going.restaurantId}, {"rating", 3}}, kFeedbacks)) {
        server.client()->Post("/rest/v1/feedbacks", server.headers(going), body, "application/json");
    }
    state.counters["feedbacks"] = static_cast<double>(server.storedFeedbacks(going.restaurantId));
    timeSingleInserts(
        state, server, other,
        [&] {
            const auto answer =
                server.client()->Delete("/rest/v1/restaurants?id=eq." + going.restaurantId, server.headers(going));
            return answer ? answer->status : 0;
        },
        [&] { return server.storedFeedbacks(going.restaurantId) == 0; });
}
BENCHMARK(BM_SingleInsertBehindRestaurantDeletion)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
