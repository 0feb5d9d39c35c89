// Resident memory after large work, round after round. One round is what a large dashboard and a refused large answer
// leave behind: 100 pages of 1,000 feedback rows read into records on the two threads of the pool (as the dashboard
// does) and folded into statistics, and an answer read in 64 KiB pieces up to 50 MB and dropped. Ten rounds run one
// after another; after each, the free heap goes back (release:1, what ZHeap::releaseAfterLargeWork does once the work
// has ended) or stays (release:0, the heap as it was kept before). Reported: resident memory before the first round,
// after the first and after the tenth. Goal: after every round within 20 % of before.
#include "features/dashboard/domain/dashboard_stats_accumulator.h"
#include "features/feedback/domain/feedback_model.h"
#include "platform/app/heap.h"
#include "platform/backend/postgrest_query_builder.h"

#include "common/resident_memory.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QThreadPool>

#include <string>
#include <vector>

namespace {

constexpr int kPages = 100;
constexpr int kRowsPerPage = 1000;
constexpr qsizetype kRefusedAnswerBytes = 50 * 1024 * 1024;

QByteArray pageBody(int page)
{
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < kRowsPerPage; ++i) {
        const int n = page * kRowsPerPage + i;
        nlohmann::json row{{"id", "feedback-" + std::to_string(n)},
                           {"restaurant_id", "restaurant"},
                           {"table_id", nullptr},
                           {"rating", 1 + (n * 7) % 5},
                           {"comment", "Guest comment number " + std::to_string(n % 997) + " about the visit"},
                           {"tags", nlohmann::json::array({"food"})},
                           {"negative_tags", nlohmann::json::array()},
                           {"created_at", "2026-01-05T12:00:00Z"}};
        row["ai_analysis"] = {{"summary", "summary"},
                              {"categories",
                               {{"food",
                                 {{"mentioned", true},
                                  {"polarity", "negative"},
                                  {"confidence", 0.5},
                                  {"evidence", "Quote " + std::to_string(n % 1009)}}}}}};
        rows.push_back(std::move(row));
    }
    return QByteArray::fromStdString(rows.dump());
}

void largeRound(const std::vector<QByteArray> &bodies)
{
    // Each thread copies the page's body (as an answer arrives in a buffer of its own) and reads it into records
    // that stay until the statistics are folded.
    std::vector<std::vector<FeedbackModel>> pages(bodies.size());
    QThreadPool *pool = QThreadPool::globalInstance();
    for (size_t page = 0; page < bodies.size(); ++page) {
        pool->start([&bodies, &pages, page] {
            ZHttpResponse answer;
            answer.head.statusCode = 200;
            answer.body = QByteArray(bodies[page].constData(), bodies[page].size());
            ZPostgrestQueryBuilder::readRows(
                answer, [&](const nlohmann::json &row) { pages[page].push_back(FeedbackModel::fromJson(row)); });
        });
    }
    pool->waitForDone();
    DashboardStatsAccumulator statistics;
    for (const std::vector<FeedbackModel> &page : pages) {
        for (const FeedbackModel &feedback : page)
            statistics.add(feedback);
    }
    benchmark::DoNotOptimize(statistics);
    pages.clear();
    pages.shrink_to_fit();

    QByteArray refused;
    const QByteArray piece(64 * 1024, 'x');
    while (refused.size() < kRefusedAnswerBytes)
        refused += piece;
    benchmark::DoNotOptimize(refused.data());
}

void heapAfterLargeRounds(benchmark::State &state)
{
    ZHeap::keepLargeBlocks();
    // The console's pool: two threads, each with an arena of its own.
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    const bool release = state.range(0) == 1;
    // One body stands for every page: each read copies it into an answer of its own.
    const std::vector<QByteArray> bodies(kPages, pageBody(0));
    for (auto _ : state) {
        const double before = residentMiB();
        double afterFirst = 0;
        double afterLast = 0;
        for (int round = 0; round < 10; ++round) {
            largeRound(bodies);
            if (release) {
                ZHeap::releaseNow();
                QThreadPool::globalInstance()->waitForDone();
            }
            afterLast = residentMiB();
            if (round == 0)
                afterFirst = afterLast;
        }
        state.counters["rss_before_mb"] = before;
        state.counters["rss_first_mb"] = afterFirst;
        state.counters["rss_last_mb"] = afterLast;
    }
}

BENCHMARK(heapAfterLargeRounds)->ArgName("release")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
