// One page of 1,000 feedback rows as the local backend serves it to the dashboard (the nine columns, one
// restaurant, oldest first), from the table interface's handler down to the JSON body, without the HTTP layer:
// the CPU time of one core per page for the restaurant's owner, at the start and at the end of 100,000 rows (after
// the page four before it, as the dashboard asks them, and on its own).
// Goal: at most 10 ms.
#include "context.h"
#include "rest_service.h"
#include "seed.h"
#include "settings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A fresh database with the bench owner's restaurant of 100,000 feedbacks, made once for the process.
class SeededBackend {
public:
    SeededBackend()
    {
        char folder[] = "/tmp/quenlar-page-bench-XXXXXX";
        _folder = ::mkdtemp(folder) ? folder : "";
        backend::Settings settings;
        settings.dataDir = _folder;
        settings.passwordIterations = 1000;
        backend::resolveSettings(settings);
        context = std::make_unique<backend::BackendContext>(settings);
        context->resetDatabase();
        backend::seedBench(*context, 100'000);
        const auto restaurant =
            context->db->query("SELECT id, owner_id FROM restaurants ORDER BY created_at LIMIT 1").at(0);
        restaurantId = std::get<std::string>(restaurant.at(0));
        ownerId = std::get<std::string>(restaurant.at(1));
    }
    ~SeededBackend()
    {
        context.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    std::unique_ptr<backend::BackendContext> context;
    std::string restaurantId;
    std::string ownerId;

private:
    std::string _folder;
};

SeededBackend &seeded()
{
    static SeededBackend backend;
    return backend;
}

// The page at state.range(0); when state.range(1) > 0, the page that many rows before it was served first, as
// the dashboard reads its pages in order, up to four at a time; when it is -1, nothing of pages served before is
// remembered.
void feedbackPage(benchmark::State &state)
{
    SeededBackend &backend = seeded();
    // The owner, as the console asks: row security applies.
    backend::Caller owner;
    owner.role = backend::Caller::Role::authenticated;
    owner.userId = backend.ownerId;
    backend::RestRequest request;
    request.method = "GET";
    request.table = "feedbacks";
    request.params = {{"select", "id,restaurant_id,table_id,rating,comment,tags,negative_tags,ai_analysis,created_at"},
                      {"restaurant_id", "eq." + backend.restaurantId},
                      {"order", "created_at.asc,id.asc"},
                      {"offset", std::to_string(state.range(0))},
                      {"limit", "1000"}};
    request.accept = "application/json";
    if (state.range(1) > 0) {
        backend::RestRequest before = request;
        before.params[3].second = std::to_string(state.range(0) - state.range(1));
        backend::handleRest(*backend.context, owner, before);
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (state.range(1) < 0) {
            backend.context->pageAnchors.clear();
        }
        const backend::HttpReply reply = backend::handleRest(*backend.context, owner, request);
        if (reply.status != 200 && reply.status != 206) {
            state.SkipWithError("the page was not served");
            return;
        }
        bytes = reply.body.size();
        benchmark::DoNotOptimize(reply.body.data());
    }
    state.counters["page_kb"] = double(bytes) / 1000.0;
}

} // namespace

BENCHMARK(feedbackPage)
    ->Args({0, 0})
    ->Args({99'000, 4'000})
    ->Args({99'000, -1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
