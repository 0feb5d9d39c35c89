// Scrolling the feed page through 2,000 feedbacks of the local backend, as the owner does: the list is moved to its
// end, the page asks for the next page, and the cards of that page are built and laid out (the event loop runs
// until they are). Each page is timed from the scroll to the moment its cards are in place. Counters:
// "first_ms_per_page" (the first hundred feedbacks, pages 1 to 5), "last_ms_per_page" (the last hundred, pages 96
// to 100), "last_vs_first" (the goal: at most 1.5), "pages". It needs the backend that bench/run starts
// (common/served_console.h); without it the benchmark is skipped.
#include "features/feedback/domain/feedback_notifier.h"
#include "features/feedback/ui/pages/feedback_feed_page.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"

#include "common/served_console.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kFeedbacks = 2000;
constexpr int kPagesCompared = 5;

void feedScrolling(benchmark::State &state)
{
    const std::unique_ptr<ServedConsole> console = ServedConsole::open();
    if (!console) {
        state.SkipWithError("needs the backend that bench/run starts");
        return;
    }

    std::vector<double> perPage;
    for (auto _ : state) {
        ZProviderContainer container(console->overrides());
        ZRouterEngine router(ZRouterConfig{});
        {
            FeedbackFeedPage page(container, router, {});
            if (!showLoadedFeed(page, container)) {
                state.SkipWithError("the feed did not load");
                break;
            }
            perPage.clear();
            while (listedFeedbacks(container) < kFeedbacks) {
                const int before = listedFeedbacks(container);
                QElapsedTimer timer;
                timer.start();
                QScrollBar *bar = page.listScroll()->verticalScrollBar();
                bar->triggerAction(QAbstractSlider::SliderToMaximum);
                // In place: the new cards are shown and the list's range has grown past where the owner is.
                const bool grown = runUntil(
                    [&] {
                        QScrollBar *now = page.listScroll() ? page.listScroll()->verticalScrollBar() : nullptr;
                        return listedFeedbacks(container) > before && now && now->maximum() > now->value();
                    },
                    std::chrono::seconds(60));
                if (!grown)
                    break;
                perPage.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
        }
        container.dispose();
    }
    if (int(perPage.size()) < 2 * kPagesCompared) {
        state.SkipWithError("the feed ended before 2,000 feedbacks");
        return;
    }
    double first = 0;
    double last = 0;
    for (int i = 0; i < kPagesCompared; ++i) {
        first += perPage[std::size_t(i)];
        last += perPage[perPage.size() - 1 - std::size_t(i)];
    }
    first /= kPagesCompared;
    last /= kPagesCompared;
    state.counters["pages"] = double(perPage.size() + 1);
    state.counters["first_ms_per_page"] = first;
    state.counters["last_ms_per_page"] = last;
    state.counters["last_vs_first"] = first > 0 ? last / first : 0;
}

} // namespace

BENCHMARK(feedScrolling)->Unit(benchmark::kMillisecond)->Iterations(1);
