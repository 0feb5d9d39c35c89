// Load on the local backend over 127.0.0.1: mixed requests (feed pages, single rows, writes) from one and from many
// clients, the latency of /health while wrong-password sign-ins run, and while one client holds many idle
// connections. Counts and times are bounded: every benchmark runs a fixed number of requests for a fixed number of
// iterations, each client with time-outs.
//
//     quenlar_backend_bench
//
// Goals: at least 1000 mixed requests per second with 50 clients; /health p99 under 50 ms during 300 parallel
// sign-ins and while 300 connections are held idle; at least 90 % of /health probes (one each 100 ms, each on a
// connection of its own) answered while 1,100 connections send their heads one byte a second; a wrong-password
// sign-in as long for an unknown address as for a known one; another owner's one-row read under 1 s p99 while one
// owner runs 64 reads of a late page of 300,000 feedbacks in comment order at once.

#include "served_backend.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr const char *kOwnerEmail = "bench@example.test";
constexpr const char *kOwnerPassword = "bench-password-1";

// One server in this process on a fresh database, with one owner, a restaurant and a few hundred feedbacks.
class LoadedBackend {
public:
    LoadedBackend() : port(_served.port()), anonKey(_served.context().settings.anonKey)
    {
        // The sign-in figures measure the password hashing under load, from one client and for one address: the
        // limits of failed sign-ins (which would answer them 429 without hashing) are lifted, as the test controls
        // can.
        _served.context().config.signInFailuresPerAddress = 1'000'000'000;
        _served.context().config.signInFailuresPerClient = 1'000'000'000;
        seed();
    }

    std::unique_ptr<httplib::Client> client() const { return _served.client(); }

    httplib::Headers userHeaders() const { return {{"apikey", anonKey}, {"Authorization", "Bearer " + accessToken}}; }

private:
    ServedBackend _served;

public:
    int port = 0;
    std::string anonKey;
    std::string accessToken;
    std::string userId;
    std::string restaurantId;

private:
    void seed()
    {
        auto c = client();
        const httplib::Headers anon{{"apikey", anonKey}};
        c->Post("/auth/v1/signup", anon, Json{{"email", kOwnerEmail}, {"password", kOwnerPassword}}.dump(),
                "application/json");
        const auto session =
            c->Post("/auth/v1/token?grant_type=password", anon,
                    Json{{"email", kOwnerEmail}, {"password", kOwnerPassword}}.dump(), "application/json");
        const Json token = Json::parse(session ? session->body : "{}", nullptr, false);
        accessToken = token.value("access_token", "");
        userId = token.contains("user") ? token["user"].value("id", "") : "";
        httplib::Headers headers = userHeaders();
        headers.emplace("Prefer", "return=representation");
        const auto restaurant = c->Post("/rest/v1/restaurants?select=id", headers,
                                        Json{{"owner_id", userId}, {"name", "Bench"}}.dump(), "application/json");
        const Json rows = Json::parse(restaurant ? restaurant->body : "[]", nullptr, false);
        restaurantId = rows.is_array() && !rows.empty() ? rows[0].value("id", "") : "";
        Json feedbacks = Json::array();
        for (int i = 0; i < 300; ++i) {
            feedbacks.push_back(Json{{"restaurant_id", restaurantId},
                                     {"rating", 1 + i % 5},
                                     {"comment", "feedback " + std::to_string(i)},
                                     {"negative_tags", i % 2 ? Json::array({"food"}) : Json::array()}});
        }
        c->Post("/rest/v1/feedbacks", userHeaders(), feedbacks.dump(), "application/json");
        c->Post("/rest/v1/user_settings", userHeaders(), Json{{"user_id", userId}}.dump(), "application/json");
    }
};

LoadedBackend &loadedBackend()
{
    static LoadedBackend backend;
    return backend;
}

// One request of the mix; true when it was answered with a success.
bool mixedRequest(httplib::Client &client, const LoadedBackend &backend, int n)
{
    const httplib::Headers headers = backend.userHeaders();
    const auto answer = [&]() -> httplib::Result {
        switch (n % 4) {
        case 0:
            return client.Post("/rest/v1/rpc/feedback_feed_page", headers,
                               Json{{"p_restaurant_id", backend.restaurantId}, {"p_limit", 20}}.dump(),
                               "application/json");
        case 1: {
            httplib::Headers single = headers;
            single.emplace("Accept", "application/vnd.pgrst.object+json");
            return client.Get("/rest/v1/restaurants?select=*&id=eq." + backend.restaurantId, single);
        }
        case 2:
            return client.Patch("/rest/v1/user_settings?user_id=eq." + backend.userId, headers,
                                Json{{"weekly_summary_time_minutes", n % 1440}}.dump(), "application/json");
        default:
            return client.Get(
                "/rest/v1/feedbacks?select=id,rating,comment&order=created_at.desc&limit=20&restaurant_id=eq."
                    + backend.restaurantId,
                headers);
        }
    };
    const httplib::Result result = answer();
    return result && result->status >= 200 && result->status < 300;
}

void BM_BackendMixedRequests(benchmark::State &state)
{
    LoadedBackend &backend = loadedBackend();
    const int clients = static_cast<int>(state.range(0));
    constexpr int kTotalRequests = 4000;
    const int perClient = kTotalRequests / clients;
    std::atomic<int> failures{0};
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                auto client = backend.client();
                for (int i = 0; i < perClient; ++i) {
                    failures += mixedRequest(*client, backend, c + i) ? 0 : 1;
                }
            });
        }
        for (std::thread &thread : threads) {
            thread.join();
        }
    }
    const double requests = static_cast<double>(perClient) * clients * static_cast<double>(state.iterations());
    state.counters["requests_per_second"] = benchmark::Counter(requests, benchmark::Counter::kIsRate);
    state.counters["failures"] = failures.load();
}
BENCHMARK(BM_BackendMixedRequests)->Arg(1)->Arg(50)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// /health requests one after another on one connection; their latencies in milliseconds are added to `latencies`.
void timeHealth(const LoadedBackend &backend, int count, std::vector<double> &latencies)
{
    auto client = backend.client();
    for (int i = 0; i < count; ++i) {
        const auto before = Clock::now();
        client->Get("/health");
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    }
}

void reportLatencies(benchmark::State &state, std::vector<double> &latencies, const std::string &name = "health")
{
    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) {
        return latencies.empty()
                   ? 0.0
                   : latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(p * latencies.size()))];
    };
    state.counters[name + "_p50_ms"] = percentile(0.50);
    state.counters[name + "_p99_ms"] = percentile(0.99);
    state.counters[name + "_max_ms"] = latencies.empty() ? 0.0 : latencies.back();
}

void BM_BackendHealthDuringSignIns(benchmark::State &state)
{
    LoadedBackend &backend = loadedBackend();
    const int signers = static_cast<int>(state.range(0));
    constexpr int kHealthRequests = 300;
    std::vector<double> latencies;
    std::atomic<long> signIns{0};
    std::atomic<long> refused{0};
    double seconds = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        for (int s = 0; s < signers; ++s) {
            threads.emplace_back([&] {
                auto client = backend.client();
                const httplib::Headers anon{{"apikey", backend.anonKey}};
                const std::string body = Json{{"email", kOwnerEmail}, {"password", "wrong-password"}}.dump();
                while (!stop) {
                    const auto answer =
                        client->Post("/auth/v1/token?grant_type=password", anon, body, "application/json");
                    // Only a refusal of the password counts: it is what took the hashing time.
                    if (answer && answer->status == 400) {
                        ++signIns;
                    } else if (answer && answer->status == 503) {
                        // The server is at its bound for sign-ins; the client waits as Retry-After asks, in short
                        // steps so that it stops in time.
                        ++refused;
                        const int seconds = std::max(1, std::atoi(answer->get_header_value("Retry-After").c_str()));
                        const auto until = Clock::now() + std::chrono::seconds(seconds);
                        while (!stop && Clock::now() < until) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        }
                    }
                }
            });
        }
        const auto started = Clock::now();
        timeHealth(backend, kHealthRequests, latencies);
        seconds += std::chrono::duration<double>(Clock::now() - started).count();
        stop = true;
        for (std::thread &thread : threads) {
            thread.join();
        }
    }
    reportLatencies(state, latencies);
    state.counters["sign_ins_per_second"] = seconds > 0 ? static_cast<double>(signIns.load()) / seconds : 0.0;
    state.counters["busy_answers_per_second"] = seconds > 0 ? static_cast<double>(refused.load()) / seconds : 0.0;
}
BENCHMARK(BM_BackendHealthDuringSignIns)->Arg(0)->Arg(300)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// A plain connection to the backend; -1 when it could not be made.
int connectTo(const LoadedBackend &backend)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(backend.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// Connections that were opened and then say nothing, as one client may hold them.
void BM_BackendHealthWhileConnectionsIdle(benchmark::State &state)
{
    LoadedBackend &backend = loadedBackend();
    const int held = static_cast<int>(state.range(0));
    constexpr int kHealthRequests = 300;
    std::vector<double> latencies;
    for (auto _ : state) {
        std::vector<int> sockets;
        for (int i = 0; i < held; ++i) {
            const int socket = connectTo(backend);
            if (socket >= 0) {
                sockets.push_back(socket);
            }
        }
        timeHealth(backend, kHealthRequests, latencies);
        state.counters["connections_held"] = static_cast<double>(sockets.size());
        for (const int socket : sockets) {
            ::close(socket);
        }
    }
    reportLatencies(state, latencies);
}
BENCHMARK(BM_BackendHealthWhileConnectionsIdle)->Arg(300)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// Connections that send the start of a head and then one byte a second, more of them than the server holds; one
// that the server closes comes back at once. Meanwhile another client asks /health every 100 ms, each time on a new
// connection, and waits at most a second for the answer.
void BM_BackendHealthDuringSlowHeads(benchmark::State &state)
{
    LoadedBackend &backend = loadedBackend();
    const int attackers = static_cast<int>(state.range(0));
    // Two descriptors for each connection (both ends are in this process), and some to spare.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 4 * attackers + 1024));
    ::setrlimit(RLIMIT_NOFILE, &files);
    constexpr int kProbes = 110;
    constexpr const char *kStart = "GET /health HTTP/1.1\r\nX-a: ";
    const auto open = [&] {
        const int socket = connectTo(backend);
        if (socket >= 0) {
            ::send(socket, kStart, std::strlen(kStart), MSG_NOSIGNAL);
        }
        return socket;
    };
    std::vector<double> latencies;
    int probes = 0;
    int answered = 0;
    long reconnects = 0;
    for (auto _ : state) {
        std::vector<int> sockets;
        for (int i = 0; i < attackers; ++i) {
            sockets.push_back(open());
        }
        std::atomic<bool> stop{false};
        std::thread attack([&] {
            while (!stop) {
                for (int &socket : sockets) {
                    char byte = 0;
                    const bool closed = socket < 0 || ::recv(socket, &byte, 1, MSG_DONTWAIT) == 0
                                        || ::send(socket, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0;
                    if (closed) {
                        if (socket >= 0) {
                            ::close(socket);
                        }
                        socket = open();
                        ++reconnects;
                    }
                }
                const auto until = Clock::now() + std::chrono::seconds(1);
                while (!stop && Clock::now() < until) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
        });
        auto next = Clock::now();
        for (int i = 0; i < kProbes; ++i) {
            next += std::chrono::milliseconds(100);
            httplib::Client client("127.0.0.1", backend.port);
            client.set_connection_timeout(1, 0);
            client.set_read_timeout(1, 0);
            const auto before = Clock::now();
            const auto answer = client.Get("/health");
            ++probes;
            if (answer && answer->status == 200) {
                ++answered;
                latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            }
            std::this_thread::sleep_until(std::max(next, Clock::now()));
        }
        stop = true;
        attack.join();
        for (const int socket : sockets) {
            if (socket >= 0) {
                ::close(socket);
            }
        }
    }
    reportLatencies(state, latencies);
    state.counters["probes"] = probes;
    state.counters["answered_pct"] = probes > 0 ? 100.0 * answered / probes : 0.0;
    state.counters["reconnects"] = static_cast<double>(reconnects);
}
BENCHMARK(BM_BackendHealthDuringSlowHeads)->Arg(1100)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Sign-ins with a wrong password, in turns for the owner's address and for one that no account has: each takes the
// time of its password hash, the same for both, so that the time tells nothing about which addresses exist. The
// medians in milliseconds per sign-in.
void BM_WrongPasswordSignIn(benchmark::State &state)
{
    LoadedBackend &backend = loadedBackend();
    auto client = backend.client();
    const httplib::Headers anon{{"apikey", backend.anonKey}};
    const auto signIn = [&](const char *email) {
        const auto before = Clock::now();
        const auto answer =
            client->Post("/auth/v1/token?grant_type=password", anon,
                         Json{{"email", email}, {"password", "wrong-password"}}.dump(), "application/json");
        if (!answer || answer->status != 400) {
            state.SkipWithError("a wrong password was not refused");
        }
        return std::chrono::duration<double, std::milli>(Clock::now() - before).count();
    };
    // The first sign-in of an unknown address makes the hash such addresses are checked against.
    signIn("nobody@example.test");
    std::vector<double> known;
    std::vector<double> unknown;
    for (auto _ : state) {
        known.push_back(signIn(kOwnerEmail));
        unknown.push_back(signIn("nobody@example.test"));
    }
    const auto median = [](std::vector<double> &values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["known_ms"] = median(known);
    state.counters["unknown_ms"] = median(unknown);
}
BENCHMARK(BM_WrongPasswordSignIn)->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);

// Two owners on a fresh database: one with a restaurant of 300,000 feedbacks whose comments sort in no order they
// were written in, the other with a restaurant of its own.
class ExpensiveOwners {
public:
    ExpensiveOwners()
    {
        const auto [greedyToken, greedyId] = signUp("greedy@example.test");
        const auto [otherToken, otherId] = signUp("other@example.test");
        greedy = greedyToken;
        other = otherToken;
        greedyRestaurant = createRestaurant(greedy, greedyId, "Greedy");
        otherRestaurant = createRestaurant(other, otherId, "Other");
        auto c = _served.client(300);
        for (int batch = 0; batch < 30; ++batch) {
            Json rows = Json::array();
            for (int i = 0; i < 10000; ++i) {
                const unsigned n = static_cast<unsigned>(batch * 10000 + i) * 2654435761u;
                rows.push_back(Json{{"restaurant_id", greedyRestaurant},
                                    {"rating", 1 + static_cast<int>(n % 5)},
                                    {"comment", std::to_string(n) + " the soup was fine, the service was slow"}});
            }
            c->Post("/rest/v1/feedbacks", headers(greedy), rows.dump(), "application/json");
        }
    }

    std::unique_ptr<httplib::Client> client(int seconds) const { return _served.client(seconds); }
    httplib::Headers headers(const std::string &token) const
    {
        return {{"apikey", _served.context().settings.anonKey}, {"Authorization", "Bearer " + token}};
    }

private:
    ServedBackend _served;

    // The new owner's access token and id.
    std::pair<std::string, std::string> signUp(const std::string &email)
    {
        auto c = _served.client();
        const httplib::Headers anon{{"apikey", _served.context().settings.anonKey}};
        const std::string body = Json{{"email", email}, {"password", kOwnerPassword}}.dump();
        c->Post("/auth/v1/signup", anon, body, "application/json");
        const auto session = c->Post("/auth/v1/token?grant_type=password", anon, body, "application/json");
        const Json token = Json::parse(session ? session->body : "{}", nullptr, false);
        return {token.value("access_token", ""), token.contains("user") ? token["user"].value("id", "") : ""};
    }
    std::string createRestaurant(const std::string &token, const std::string &owner, const std::string &name)
    {
        auto c = _served.client();
        httplib::Headers h = headers(token);
        h.emplace("Prefer", "return=representation");
        const auto reply = c->Post("/rest/v1/restaurants?select=id", h,
                                   Json{{"owner_id", owner}, {"name", name}}.dump(), "application/json");
        const Json rows = Json::parse(reply ? reply->body : "[]", nullptr, false);
        return rows.is_array() && !rows.empty() ? rows[0].value("id", "") : "";
    }

public:
    std::string greedy;
    std::string other;
    std::string greedyRestaurant;
    std::string otherRestaurant;
};

// Another owner's one-row read, every 50 ms, while one owner runs range(0) reads of a late page of its 300,000
// feedbacks in comment order at once (each about two seconds of one core): the other owner's read latencies and how
// long the expensive reads took together.
void BM_OtherOwnerReadDuringExpensiveQueries(benchmark::State &state)
{
    static ExpensiveOwners owners;
    const int queries = static_cast<int>(state.range(0));
    const std::string expensive =
        "/rest/v1/feedbacks?select=*&order=comment&offset=100000&restaurant_id=eq." + owners.greedyRestaurant;
    const std::string oneRow = "/rest/v1/restaurants?select=id,name&id=eq." + owners.otherRestaurant;
    std::vector<double> latencies;
    double queriesMs = 0;
    std::atomic<int> failed{0};
    for (auto _ : state) {
        std::atomic<int> running{queries};
        std::vector<std::thread> threads;
        const auto start = Clock::now();
        for (int q = 0; q < queries; ++q) {
            threads.emplace_back([&] {
                const auto answer = owners.client(300)->Get(expensive, owners.headers(owners.greedy));
                failed += answer && answer->status == 200 ? 0 : 1;
                --running;
            });
        }
        auto client = owners.client(60);
        while (running > 0) {
            const auto before = Clock::now();
            const auto answer = client->Get(oneRow, owners.headers(owners.other));
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            failed += answer && answer->status == 200 ? 0 : 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        for (std::thread &thread : threads) {
            thread.join();
        }
        queriesMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    state.counters["reads"] = static_cast<double>(latencies.size());
    reportLatencies(state, latencies, "read");
    state.counters["queries_ms"] = queriesMs;
    state.counters["failed"] = failed.load();
}
BENCHMARK(BM_OtherOwnerReadDuringExpensiveQueries)
    ->Arg(64)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
