// The dashboard's statistics over a period of 1,000, 10,000 and 100,000 feedbacks shaped like real ones: ticks
// on about half, a comment on most, an AI analysis on two thirds. Goal: 10,000 feedbacks in at most 20 ms, and
// time growing no faster than the number of feedbacks (the fitted complexity is reported as O(N)). Beside it, one
// page of 1,000 such rows from its answer body to folded statistics.
#include "features/dashboard/domain/dashboard_stats.h"
#include "features/dashboard/domain/dashboard_stats_accumulator.h"
#include "features/feedback/domain/feedback_model.h"
#include "platform/backend/postgrest_query_builder.h"
#include "platform/http/http_response.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char *const kCategories[] = {"food", "drinks", "service", "atmosphere", "value"};
const char *const kPolarities[] = {"positive", "negative", "mixed", "none"};

nlohmann::json sampleRow(int i)
{
    nlohmann::json row{{"id", "feedback-" + std::to_string(i)},
                       {"restaurant_id", "restaurant"},
                       {"rating", 1 + (i * 7) % 5},
                       {"created_at", "2026-01-05T12:00:00Z"}};
    if (i % 2 == 0)
        row["tags"] = nlohmann::json::array({kCategories[i % 5]});
    if (i % 3 == 0)
        row["negative_tags"] = nlohmann::json::array({kCategories[(i + 2) % 5]});
    if (i % 5 != 0)
        row["comment"] = "Guest comment number " + std::to_string(i % 997) + " about the visit";
    if (i % 3 != 2) {
        nlohmann::json categories = nlohmann::json::object();
        for (int c = 0; c < 2; ++c) {
            categories[kCategories[(i + c) % 5]] = {{"mentioned", true},
                                                    {"polarity", kPolarities[(i + c) % 4]},
                                                    {"confidence", 0.1 * ((i + c) % 10)},
                                                    {"evidence", "Quote " + std::to_string((i + c) % 1009)}};
        }
        row["ai_analysis"] = {{"summary", "summary"}, {"categories", categories}};
    }
    return row;
}

QList<FeedbackModel> sampleFeedbacks(int count)
{
    QList<FeedbackModel> feedbacks;
    feedbacks.reserve(count);
    for (int i = 0; i < count; ++i)
        feedbacks.append(FeedbackModel::fromJson(sampleRow(i)));
    return feedbacks;
}

void DashboardStatsFromFeedbacks(benchmark::State &state)
{
    const QList<FeedbackModel> feedbacks = sampleFeedbacks(int(state.range(0)));
    const DashboardPeriod period = DashboardPeriod::monthly;
    for (auto _ : state) {
        DashboardStats stats = DashboardStats::fromFeedbacks(feedbacks, period);
        benchmark::DoNotOptimize(stats);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(DashboardStatsFromFeedbacks)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One answer of 1,000 such rows as the dashboard takes it in, its time one page's: the body read row by row as JSON,
// each row turned into a feedback (on a worker thread in the console) and folded into the statistics.
void DashboardPageFold(benchmark::State &state)
{
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i)
        rows.push_back(sampleRow(i));
    ZHttpResponse response;
    response.head.statusCode = 200;
    response.body = QByteArray::fromStdString(rows.dump());
    std::vector<FeedbackModel> page;
    for (auto _ : state) {
        DashboardStatsAccumulator statistics;
        page.clear();
        const auto read = ZPostgrestQueryBuilder::readRows(
            response, [&](const nlohmann::json &row) { page.push_back(FeedbackModel::fromJson(row)); });
        benchmark::DoNotOptimize(read);
        for (const FeedbackModel &feedback : page)
            statistics.add(feedback);
        benchmark::DoNotOptimize(statistics.count());
    }
    state.SetBytesProcessed(state.iterations() * response.body.size());
}

BENCHMARK(DashboardPageFold)->Unit(benchmark::kMillisecond);

} // namespace
