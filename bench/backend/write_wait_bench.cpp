// How long one owner's single-row insert waits behind another owner's largest write: the largest bulk insert the
// limits let through (in rows and in bytes), the largest upsert, update and deletion, the deletion of a restaurant
// with 210,000 feedbacks (until its rows are gone) and of a table that 210,000 feedbacks name, the weekly summary
// and the issue theme of the largest week, and the largest update in bytes. Over 127.0.0.1 against a server in this
// process, on a fresh database.
//
//     quenlar_backend_bench --benchmark_filter=BM_SingleInsertBehind
//
// Goal: the single-row insert waits at most 1 s (p99 and max).

#include "json_input.h"
#include "rest_service.h"
#include "served_backend.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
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

    // A new table of the owner's restaurant.
    std::string table(const Owner &owner, const std::string &label) const
    {
        httplib::Headers representation = headers(owner);
        representation.emplace("Prefer", "return=representation");
        const auto table =
            client()->Post("/rest/v1/restaurant_tables?select=id", representation,
                           Json{{"restaurant_id", owner.restaurantId}, {"label", label}}.dump(), "application/json");
        const Json rows = Json::parse(table ? table->body : "[]", nullptr, false);
        return rows.is_array() && !rows.empty() ? rows[0].value("id", "") : "";
    }

    // Stores `count` rows like `row` in bodies as large as the limits let through.
    void store(const Owner &owner, const std::string &table, const Json &row, std::size_t count) const;

    // The ids of the restaurant's feedbacks, as stored.
    std::vector<std::string> feedbackIds(const std::string &restaurantId) const
    {
        std::vector<std::string> ids;
        for (const auto &row :
             _served.context().db->query("SELECT id FROM feedbacks WHERE restaurant_id = ?", {restaurantId})) {
            ids.push_back(std::get<std::string>(row.at(0)));
        }
        return ids;
    }

    std::string databasePath() const { return _served.context().settings.dbPath; }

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

// Bodies of `count` rows like `row`, each as large as the limits let through: its bytes, the elements that the
// JSON reader takes (one per ',' and ':') and the rows one request may write.
std::size_t rowsPerBody(const std::string &text)
{
    const std::size_t elements =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), ',') + std::count(text.begin(), text.end(), ':'))
        + 1;
    return std::min({(kLargestBody - 2) / (text.size() + 1), backend::kMaxJsonElements / elements,
                     static_cast<std::size_t>(backend::kMaxWriteRows)});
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

void WriteBackend::store(const Owner &owner, const std::string &table, const Json &row, std::size_t count) const
{
    for (const std::string &body : bodiesOf(row, count)) {
        client()->Post("/rest/v1/" + table, headers(owner), body, "application/json");
    }
}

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

// Arg 0: feedback rows (two columns each); 1: filter presets (one column each); 2: feedbacks with the longest
// comment (the most bytes a body can hold).
void BM_SingleInsertBehindLargestBulkInsert(benchmark::State &state)
{
    WriteBackend server;
    const Owner bulk = server.owner("bulk@example.test");
    const Owner other = server.owner("other@example.test");
    const std::int64_t shape = state.range(0);
    const std::string table = shape == 1 ? "restaurant_feedback_filter_presets" : "feedbacks";
    Json row = Json{{"restaurant_id", bulk.restaurantId}};
    if (shape != 1) {
        row["rating"] = 3;
    }
    if (shape == 2) {
        row["comment"] = std::string(10000, 'c');
    }
    const std::string body = largestBodyOf(row);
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
    ->Arg(2)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The most rows one request may write, each answered: arg 0, an upsert of stored feedbacks; 1, a PATCH of their
// comment; 2, a PATCH of their time (an indexed column); 3, their deletion.
void BM_SingleInsertBehindLargestWrite(benchmark::State &state)
{
    WriteBackend server;
    const Owner many = server.owner("many@example.test");
    const Owner other = server.owner("other@example.test");
    const auto rows = static_cast<std::size_t>(backend::kMaxWriteRows);
    server.store(many, "feedbacks", Json{{"restaurant_id", many.restaurantId}, {"rating", 3}}, rows);
    httplib::Headers representation = server.headers(many);
    representation.emplace("Prefer", state.range(0) == 0 ? "return=representation,resolution=merge-duplicates"
                                                         : "return=representation");
    const std::string path = "/rest/v1/feedbacks?restaurant_id=eq." + many.restaurantId;
    Json merged = Json::array();
    for (const std::string &id : server.feedbackIds(many.restaurantId)) {
        merged.push_back(Json{{"id", id}, {"restaurant_id", many.restaurantId}, {"rating", 4}});
    }
    const std::string upsert = merged.dump();
    state.counters["rows"] = static_cast<double>(server.storedFeedbacks(many.restaurantId));
    timeSingleInserts(
        state, server, other,
        [&] {
            auto client = server.client();
            const auto status = [](const httplib::Result &answer) { return answer ? answer->status : 0; };
            switch (state.range(0)) {
            case 0:
                return status(client->Post("/rest/v1/feedbacks", representation, upsert, "application/json"));
            case 1:
                return status(client->Patch(path, representation, Json{{"comment", "x"}}.dump(), "application/json"));
            case 2:
                return status(client->Patch(path, representation, Json{{"created_at", "2020-01-01T00:00:00Z"}}.dump(),
                                            "application/json"));
            default:
                return status(client->Delete(path, representation));
            }
        },
        [] { return true; });
}
BENCHMARK(BM_SingleInsertBehindLargestWrite)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_SingleInsertBehindRestaurantDeletion(benchmark::State &state)
{
    constexpr std::size_t kFeedbacks = 210000;
    WriteBackend server;
    const Owner going = server.owner("going@example.test");
    const Owner other = server.owner("other@example.test");
    server.store(going, "feedbacks", Json{{"restaurant_id", going.restaurantId}, {"rating", 3}}, kFeedbacks);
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

// The deletion of a table that 210,000 feedbacks name (they keep no table).
void BM_SingleInsertBehindTableDeletion(benchmark::State &state)
{
    constexpr std::size_t kFeedbacks = 210000;
    WriteBackend server;
    const Owner owner = server.owner("tables@example.test");
    const Owner other = server.owner("other@example.test");
    const std::string table = server.table(owner, "Terrace 1");
    server.store(owner, "feedbacks", Json{{"restaurant_id", owner.restaurantId}, {"table_id", table}, {"rating", 3}},
                 kFeedbacks);
    state.counters["feedbacks"] = static_cast<double>(server.storedFeedbacks(owner.restaurantId));
    timeSingleInserts(
        state, server, other,
        [&] {
            const auto answer =
                server.client()->Delete("/rest/v1/restaurant_tables?id=eq." + table, server.headers(owner));
            return answer ? answer->status : 0;
        },
        [] { return true; });
}
BENCHMARK(BM_SingleInsertBehindTableDeletion)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The weekly summary (arg 0) and the issue theme (arg 1) of a week of 400 of the largest feedback rows the limits let
// through (three JSON columns of 131,000 elements each and the longest comment, about 800 KB a row): read and folded
// outside the write lock, as long as the statement time bound lets them (then answered 57014).
void BM_SingleInsertBehindLargestFunctionCall(benchmark::State &state)
{
    constexpr std::size_t kFeedbacks = 400;
    WriteBackend server;
    const Owner week = server.owner("week@example.test");
    const Owner other = server.owner("other@example.test");
    Json elements = Json::array();
    for (int i = 0; i < 131000; ++i) {
        elements.push_back(0);
    }
    Json negative = elements;
    negative[0] = "service";
    server.store(week, "feedbacks",
                 Json{{"restaurant_id", week.restaurantId},
                      {"rating", 1},
                      {"tags", elements},
                      {"negative_tags", negative},
                      {"ai_analysis", elements},
                      {"comment", std::string(9990, 'c')}},
                 kFeedbacks);
    state.counters["feedbacks"] = static_cast<double>(server.storedFeedbacks(week.restaurantId));
    const std::string function = state.range(0) == 0 ? "summary-generate-weekly-trigger" : "dashboard-issue-theme";
    const std::string body = Json{
        {"restaurantId", week.restaurantId},
        {"period", "weekly"},
        {"category", "service"},
        {"fingerprint", "b"}}.dump();
    timeSingleInserts(
        state, server, other,
        [&] {
            const auto answer =
                server.client()->Post("/functions/v1/" + function, server.headers(week), body, "application/json");
            return answer ? answer->status : 0;
        },
        [] { return true; });
}
BENCHMARK(BM_SingleInsertBehindLargestFunctionCall)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// An update of three 256 KB JSON columns (a 768 KB body): arg 0 over as many rows as the bytes one request may write
// allow, arg 1 over 1,000 rows (refused whole). Also the write-ahead log's size after it.
void BM_SingleInsertBehindLargestUpdateInBytes(benchmark::State &state)
{
    WriteBackend server;
    const Owner many = server.owner("many@example.test");
    const Owner other = server.owner("other@example.test");
    const std::string large(262000, 'x');
    const std::string body = Json{{"tags", large}, {"negative_tags", large}, {"ai_analysis", large}}.dump();
    const auto fitting =
        static_cast<std::size_t>(backend::kMaxWriteBytes / static_cast<long long>(3 * (large.size() + 2)));
    server.store(many, "feedbacks", Json{{"restaurant_id", many.restaurantId}, {"rating", 2}}, fitting);
    server.store(many, "feedbacks", Json{{"restaurant_id", many.restaurantId}, {"rating", 3}}, 1000 - fitting);
    const std::string path =
        "/rest/v1/feedbacks?restaurant_id=eq." + many.restaurantId + (state.range(0) == 0 ? "&rating=eq.2" : "");
    state.counters["rows"] = static_cast<double>(state.range(0) == 0 ? fitting : 1000);
    state.counters["body_kib"] = static_cast<double>(body.size()) / 1024.0;
    timeSingleInserts(
        state, server, other,
        [&] {
            const auto answer = server.client()->Patch(path, server.headers(many), body, "application/json");
            return answer ? answer->status : 0;
        },
        [] { return true; });
    std::error_code ignored;
    const auto wal = std::filesystem::file_size(server.databasePath() + "-wal", ignored);
    state.counters["wal_mib"] = ignored ? 0.0 : static_cast<double>(wal) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SingleInsertBehindLargestUpdateInBytes)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
