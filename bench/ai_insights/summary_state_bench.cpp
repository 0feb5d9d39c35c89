// An open AI summary after a change, to the end of the page's next paint once it shows the summary
// (common/paint_clock.h), against the local backend's restaurant of 10,000 feedbacks. Two changes:
//
//     the wide insights page (1280 x 800, /insights/<id> in a router view) with a summary open, and the other
//     summary of the list opened (Return on its card, which goes to /insights/<other id> as a click does). The list
//     already holds that summary, so its answer is there when the owner selects it: the clock runs from the
//     selection.
//     the summary's own page (SummaryDetailPage, the narrow layout's, 800 x 800) and its summary read again (its
//     holder invalidated), from the holder's new value, heard before the page hears it.
//
// Counters (milliseconds, medians of the rounds): "open_other_ms", "reread_ms"; "reread_painted_pct", the share (%)
// of the reads again after which the page painted at all (one that shows what it showed is timed until it has taken
// the answer in). Before the rounds the current week is analysed once, as the dashboard's state-change benchmark
// does; when that leaves the list with fewer than two summaries, a copy of the first one four weeks earlier is
// stored. It needs the backend that bench/run starts (common/served_console.h); without it the benchmark is skipped.
#include "data/supabase/supabase_data_source.h"
#include "features/ai_insights/data/ai_insights_repository.h"
#include "features/ai_insights/domain/ai_insights_notifier.h"
#include "features/ai_insights/domain/ai_summary_detail_provider.h"
#include "features/ai_insights/ui/pages/ai_insights_page.h"
#include "features/ai_insights/ui/pages/ai_insights_routes.h"
#include "features/ai_insights/ui/pages/summary_detail_page.h"
#include "features/ai_insights/ui/widgets/summary_detail_view.h"
#include "features/ai_insights/ui/widgets/summary_list_card.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/postgrest_query_builder.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"

#include "common/paint_clock.h"
#include "common/served_console.h"

#include "support/run_task.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kRounds = 6;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Whether `root` shows the summary `id` in a detail view.
bool showsSummary(const QWidget *root, const QString &id)
{
    if (!root)
        return false;
    for (const SummaryDetailView *view : root->findChildren<SummaryDetailView *>()) {
        if (view->isVisible() && view->summary().id == id)
            return true;
    }
    return false;
}

SummaryListCard *cardOf(const QWidget *root, const QString &id)
{
    for (SummaryListCard *card : root->findChildren<SummaryListCard *>()) {
        if (card->isVisible() && card->summary().id == id)
            return card;
    }
    return nullptr;
}

QString dayText(const ZInstant &instant, int days)
{
    return instant.toDateTime().toUTC().date().addDays(days).toString(Qt::ISODate);
}

// The summaries listed once the current week is analysed: two or more, a copy of the first one four weeks earlier
// stored when the analysis left fewer.
QList<AISummaryModel> twoSummaries(ZProviderContainer &container)
{
    const auto restaurant = test_support::runTask(container.readFuture(restaurantNotifierProvider));
    if (!restaurant)
        return {};
    try {
        test_support::runTask(
            container.read(aiInsightsRepositoryProvider)->triggerWeeklySummaryGeneration(restaurant->id()));
    } catch (...) {
        // The summaries stored before are listed then.
    }
    container.invalidate(aiInsightsNotifierProvider);
    QList<AISummaryModel> listed = test_support::runTask(container.readFuture(aiInsightsNotifierProvider)).rows;
    if (listed.isEmpty() || listed.size() >= 2)
        return listed;
    const AISummaryModel &first = listed.first();
    ZBackendClient &client = container.read(supabaseDataSourceProvider)->client();
    const nlohmann::json row = test_support::runTask(
        client.from(QStringLiteral("ai_summaries")).select().eq(QStringLiteral("id"), first.id).single());
    nlohmann::ordered_json copy = nlohmann::ordered_json::object();
    copy["restaurant_id"] = first.restaurantId.toStdString();
    copy["period_type"] = "weekly";
    copy["period_start"] = dayText(first.periodStart, -28).toStdString();
    copy["period_end"] = dayText(first.periodStart, -22).toStdString();
    for (const char *column : {"summary_text", "topics", "highlights", "avg_rating", "feedback_count"}) {
        if (row.contains(column))
            copy[column] = row.at(column);
    }
    test_support::runTask(client.from(QStringLiteral("ai_summaries")).insert(copy).execute());
    container.invalidate(aiInsightsNotifierProvider);
    return test_support::runTask(container.readFuture(aiInsightsNotifierProvider)).rows;
}

void summaryStateChange(benchmark::State &state)
{
    const std::unique_ptr<ServedConsole> console = ServedConsole::open();
    if (!console) {
        state.SkipWithError("needs the backend that bench/run starts");
        return;
    }
    std::vector<double> opened;
    std::vector<double> reads;
    int readsPainted = 0;
    for (auto _ : state) {
        ZProviderContainer container(console->overrides());
        const QList<AISummaryModel> summaries = twoSummaries(container);
        if (summaries.size() < 2) {
            state.SkipWithError("the list has fewer than two summaries");
            break;
        }
        const QString ids[2] = {summaries.at(0).id, summaries.at(1).id};
        ZRouterEngine *engine = nullptr;
        ZRouterConfig config;
        // The console's insights routes, at the root.
        ZRoute insights = insightsRoute(container, [&engine] { return engine; });
        insights.path = QStringLiteral("/insights");
        config.routes.emplace_back(std::move(insights));
        ZRouterEngine router(std::move(config));
        engine = &router;
        bool failed = false;
        {
            ZRouterView view(&router);
            view.resize(1280, 800);
            view.show();
            router.go(QStringLiteral("/insights/") + ids[0]);
            if (!runUntil([&] { return showsSummary(view.currentPage(), ids[0]); }, std::chrono::seconds(60))) {
                state.SkipWithError("the insights page did not show its summary");
                break;
            }
            PaintClock clock(&view);
            for (int round = 0; round < kRounds && !failed; ++round) {
                const QString &next = ids[(round + 1) % 2];
                clock.arm([&view, next] { return showsSummary(view.currentPage(), next); });
                // Looked up once what was pending has run: a page may have made its cards anew meanwhile.
                SummaryListCard *card = cardOf(view.currentPage(), next);
                if (!card) {
                    failed = true;
                    break;
                }
                clock.start();
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(card, &press);
                const std::optional<PaintClock::Reading> reading = clock.wait();
                if (!reading || !reading->painted)
                    failed = true;
                else
                    opened.push_back(reading->ms);
            }
        }
        if (!failed) {
            PaintClock *clock = nullptr;
            // Ahead of the page: the clock starts before the page hears of the answer.
            const ZSubscription answers = container.listen(
                aiSummaryDetailNotifierProvider(ids[0]),
                [&clock](const auto &, const auto &next) {
                    if (next.isData() && clock)
                        clock->start();
                },
                ZListenOptions{.fireImmediately = false});
            SummaryDetailPage page(container, router, ids[0]);
            page.resize(800, 800);
            page.show();
            if (!runUntil([&] { return showsSummary(&page, ids[0]); }, std::chrono::seconds(60))) {
                state.SkipWithError("the summary page did not show its summary");
                break;
            }
            PaintClock pageClock(&page);
            clock = &pageClock;
            for (int round = 0; round < kRounds && !failed; ++round) {
                pageClock.arm([] { return true; });
                container.invalidate(aiSummaryDetailNotifierProvider(ids[0]));
                const std::optional<PaintClock::Reading> reading = pageClock.wait();
                if (!reading) {
                    failed = true;
                    break;
                }
                reads.push_back(reading->ms);
                readsPainted += reading->painted ? 1 : 0;
            }
            clock = nullptr;
        }
        if (failed) {
            state.SkipWithError("a change of the summary was not shown");
            break;
        }
        container.dispose();
    }
    state.counters["open_other_ms"] = median(opened);
    state.counters["reread_ms"] = median(reads);
    state.counters["reread_painted_pct"] = reads.empty() ? 0 : 100.0 * readsPainted / double(reads.size());
}

} // namespace

BENCHMARK(summaryStateChange)->Unit(benchmark::kMillisecond)->Iterations(1);
