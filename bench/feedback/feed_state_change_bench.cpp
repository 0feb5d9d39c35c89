// A state change of the feed page, timed from the answer to the painted page: the feed's new state is announced (the
// answer read into the list), the page shows it, the events it posts run (layouts, deletions) and the page is
// painted. Three changes, as the owner makes them on a wide window of the local backend's restaurant: a further page
// of data (the list scrolled to its end), a filter (five stars, and back to all), and a refresh. Counters, the
// medians of the rounds: "page_ms", "filter_ms", "refresh_ms". It needs the backend that bench/run starts:
//
//     QUENLAR_BACKEND_URL, QUENLAR_BACKEND_ANON_KEY   the backend
//     QUENLAR_BENCH_SESSION                           a file with the owner's token answer
//
// Without them the benchmark is skipped.
#include "features/feedback/domain/feedback_filters_notifier.h"
#include "features/feedback/domain/feedback_notifier.h"
#include "features/feedback/ui/pages/feedback_feed_page.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"

#include "common/served_console.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kRounds = 8;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Times one change: `start` makes it; the clock runs from the first settled state of the feed after it (its answer)
// to the end of the paint that follows once the page has shown it.
class ChangeClock {
public:
    explicit ChangeClock(ZProviderContainer &container)
    {
        // Listening before the page does: the clock starts before the page hears of the state.
        _subscription = container.listen(
            feedbackNotifierProvider,
            [this](const auto &, const auto &next) {
                if (_waiting && next.isData() && !loadingMore(*next.valueOrNull())) {
                    _waiting = false;
                    _clock.start();
                    _answered = true;
                }
            },
            ZListenOptions{.fireImmediately = false});
    }

    std::optional<double> time(QWidget &page, const std::function<void()> &start)
    {
        _answered = false;
        _waiting = true;
        start();
        if (!runUntil([&] { return _answered; }, std::chrono::seconds(60)))
            return std::nullopt;
        // What the page posted (layouts, the deletion of what it replaced), then its paint.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        page.repaint();
        return double(_clock.nsecsElapsed()) / 1e6;
    }

private:
    static bool loadingMore(const FeedbackFeed &feed) { return feed.isLoadingMore; }

    ZSubscription _subscription;
    QElapsedTimer _clock;
    bool _waiting = false;
    bool _answered = false;
};

void feedStateChange(benchmark::State &state)
{
    const std::unique_ptr<ServedConsole> console = ServedConsole::open();
    if (!console) {
        state.SkipWithError("needs the backend that bench/run starts");
        return;
    }
    std::vector<double> pages;
    std::vector<double> filters;
    std::vector<double> refreshes;
    for (auto _ : state) {
        ZProviderContainer container(console->overrides());
        ChangeClock clock(container);
        ZRouterEngine router(ZRouterConfig{});
        {
            FeedbackFeedPage page(container, router, {});
            if (!showLoadedFeed(page, container)) {
                state.SkipWithError("the feed did not load");
                break;
            }
            const auto filter = container.readNotifier(feedbackFiltersNotifierProvider);
            bool failed = false;
            const auto record = [&](std::vector<double> &into, std::optional<double> ms) {
                if (ms)
                    into.push_back(*ms);
                else
                    failed = true;
            };
            for (int round = 0; round < kRounds && !failed; ++round) {
                record(pages, clock.time(page, [&] {
                    runUntil([&] { return page.listScroll() != nullptr; }, std::chrono::seconds(60));
                    page.listScroll()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
                }));
                record(filters, clock.time(page, [&] { filter->setRating(FeedbackRatingScope::fiveStars); }));
                record(filters, clock.time(page, [&] { filter->setRating(FeedbackRatingScope::all); }));
                record(refreshes, clock.time(page, [&] { page.triggerRefresh(); }));
            }
            if (failed) {
                state.SkipWithError("a change of the feed was not answered");
                break;
            }
        }
        container.dispose();
    }
    state.counters["page_ms"] = median(pages);
    state.counters["filter_ms"] = median(filters);
    state.counters["refresh_ms"] = median(refreshes);
}

} // namespace

BENCHMARK(feedStateChange)->Unit(benchmark::kMillisecond)->Iterations(1);
