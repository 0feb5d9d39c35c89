// A state change of the dashboard and the AI insights page as the owner meets it, against the local backend's
// restaurant of 10,000 feedbacks: a refresh of the statistics (F5), a switch of the period, the summary list read
// again (after a generation or a deletion) and the current week's status computed again. Each is timed from the
// moment its answer is published (the state holder's new value) to the first paint of the page once the page has
// taken it in, which covers what the page builds, lays out and paints for it; the network and the backend are not
// counted. Counters (milliseconds, medians of the rounds): "dashboard_refresh_ms", "dashboard_period_ms",
// "insights_list_ms", "insights_status_ms". Before the rounds the current week is analysed once, so that the list
// has a summary. It needs the backend that bench/run starts (common/served_console.h); without it the benchmark is
// skipped.
#include "features/ai_insights/data/ai_insights_repository.h"
#include "features/ai_insights/domain/ai_insights_notifier.h"
#include "features/ai_insights/domain/current_weekly_summary_status.h"
#include "features/ai_insights/ui/pages/ai_insights_page.h"
#include "features/dashboard/domain/dashboard_notifier.h"
#include "features/dashboard/ui/pages/dashboard_page.h"
#include "features/dashboard/ui/widgets/recent_feedbacks_section.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "providers/data_providers.h"

#include "common/served_console.h"

#include "support/run_task.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kRounds = 5;

// The first paint of `page` (or of a widget in it) once `armed` says the page has taken the answer in.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *page) : _page(page) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    void arm() { _armed = true; }
    void reset()
    {
        _armed = false;
        _painted = false;
    }
    bool painted() const { return _painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (_armed && !_painted && event->type() == QEvent::Paint) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && _page && (widget == _page || _page->isAncestorOf(widget)))
                _painted = true;
        }
        return false;
    }

private:
    QPointer<QWidget> _page;
    bool _armed = false;
    bool _painted = false;
};

// Times one kind of change: `start` asks for it; the clock starts when `provider` publishes its next value (a watch
// made before the page's, so that the page's own work counts) and stops at the first paint after the page has
// handled it (a turn queued by a watch made after the page's, which runs once the page's own deferred work has).
template <typename P>
struct ChangeTimer {
    ChangeTimer(ZProviderContainer &container, const P &provider, std::function<bool()> isAnswer)
        : _container(container), _provider(provider), _isAnswer(std::move(isAnswer))
    {
        zWatch(&_before, _container, _provider, [this](const auto &) {
            if (_waiting && _isAnswer()) {
                _clock.start();
                _answered = true;
            }
        });
    }

    // After the page exists.
    void watchAfter(QWidget *page)
    {
        _paints = std::make_unique<PaintWatch>(page);
        zWatch(&_after, _container, _provider, [this](const auto &) {
            if (_waiting && _answered)
                QTimer::singleShot(0, &_after, [this] { _paints->arm(); });
        });
    }

    // The milliseconds from the answer to the paint, or nullopt when none came.
    std::optional<double> time(const std::function<void()> &start)
    {
        _paints->reset();
        _answered = false;
        _waiting = true;
        start();
        const bool done = runUntil([&] { return _paints->painted(); }, std::chrono::seconds(60));
        _waiting = false;
        if (!done)
            return std::nullopt;
        return double(_clock.nsecsElapsed()) / 1e6;
    }

    ZProviderContainer &_container;
    const P &_provider;
    std::function<bool()> _isAnswer;
    QObject _before;
    QObject _after;
    std::unique_ptr<PaintWatch> _paints;
    QElapsedTimer _clock;
    bool _waiting = false;
    bool _answered = false;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void pageStateChange(benchmark::State &state)
{
    const std::unique_ptr<ServedConsole> console = ServedConsole::open();
    if (!console) {
        state.SkipWithError("needs the backend that bench/run starts");
        return;
    }

    std::vector<double> refresh;
    std::vector<double> period;
    std::vector<double> list;
    std::vector<double> status;
    for (auto _ : state) {
        ZProviderContainer container(console->overrides());
        ZRouterEngine router(ZRouterConfig{});
        const auto statsAnswer = [&] { return container.read(dashboardNotifierProvider).isData(); };
        {
            ChangeTimer stats(container, dashboardNotifierProvider, statsAnswer);
            DashboardPage page(container, router);
            stats.watchAfter(&page);
            page.resize(1280, 800);
            page.show();
            if (!runUntil([&] { return statsAnswer() && page.recentFeedbacks()->hasAnswer(); },
                          std::chrono::seconds(120))) {
                state.SkipWithError("the dashboard did not load");
                break;
            }
            const auto notifier = [&] { return container.readNotifier(dashboardNotifierProvider); };
            for (int round = 0; round < kRounds; ++round) {
                if (auto ms = stats.time([&] { container.invalidate(dashboardNotifierProvider); }))
                    refresh.push_back(*ms);
                const DashboardPeriod next = round % 2 ? DashboardPeriod::weekly : DashboardPeriod::monthly;
                if (auto ms = stats.time([&] { notifier()->changePeriod(next); }))
                    period.push_back(*ms);
            }
        }
        // A summary to list: the current week analysed once.
        const auto restaurant = test_support::runTask(container.readFuture(restaurantNotifierProvider));
        if (restaurant && list.empty()) {
            try {
                test_support::runTask(
                    container.read(aiInsightsRepositoryProvider)->triggerWeeklySummaryGeneration(restaurant->id()));
            } catch (...) {
                // The list is timed empty then.
            }
        }
        const auto listAnswer = [&] { return container.read(aiInsightsNotifierProvider).isData(); };
        const auto statusAnswer = [&] { return container.read(currentWeeklySummaryStatusProvider).isData(); };
        {
            ChangeTimer summaries(container, aiInsightsNotifierProvider, listAnswer);
            ChangeTimer week(container, currentWeeklySummaryStatusProvider, statusAnswer);
            AIInsightsPage page(container, router, std::nullopt, true);
            summaries.watchAfter(&page);
            week.watchAfter(&page);
            page.resize(1280, 800);
            page.show();
            if (!runUntil([&] { return listAnswer() && statusAnswer(); }, std::chrono::seconds(120))) {
                state.SkipWithError("the insights did not load");
                break;
            }
            for (int round = 0; round < kRounds; ++round) {
                if (auto ms = summaries.time([&] { container.invalidate(aiInsightsNotifierProvider); }))
                    list.push_back(*ms);
                if (auto ms = week.time([&] { container.invalidate(currentWeeklySummaryStatusProvider); }))
                    status.push_back(*ms);
            }
        }
        container.dispose();
    }
    state.counters["dashboard_refresh_ms"] = median(refresh);
    state.counters["dashboard_period_ms"] = median(period);
    state.counters["insights_list_ms"] = median(list);
    state.counters["insights_status_ms"] = median(status);
}

} // namespace

BENCHMARK(pageStateChange)->Unit(benchmark::kMillisecond)->Iterations(1);
