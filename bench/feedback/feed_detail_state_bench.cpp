// The feedback detail beside the wide feed (1280 x 800, the feed's own route in a router view) after a change, from
// the detail's answer (the detail holder's value for that feedback, heard before the page hears it) to the end of
// the page's next paint once its detail pane shows that feedback (common/paint_clock.h). Two changes, as the owner
// makes them on the local backend's restaurant: another card selected (Return on it, which goes to /feedback?id=<id>
// as a click does: the answer is the new feedback's detail), and the open feedback read again (its holder
// invalidated, as a refresh does). Counters (milliseconds, medians of the rounds): "select_ms" and "reread_ms";
// "reread_painted_pct", the share (%) of the reads again after which the page painted at all (one that shows what
// it showed is timed until it has taken the answer in). It needs the backend that bench/run starts
// (common/served_console.h); without it the benchmark is skipped.
#include "features/feedback/domain/feedback_detail_notifier.h"
#include "features/feedback/domain/feedback_notifier.h"
#include "features/feedback/ui/pages/feedback_feed_page.h"
#include "features/feedback/ui/pages/feedback_routes.h"
#include "features/feedback/ui/widgets/feedback_card.h"
#include "features/feedback/ui/widgets/feedback_detail_view.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"

#include "common/paint_clock.h"
#include "common/served_console.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>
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

FeedbackFeedPage *shownFeed(const ZRouterView &view) { return qobject_cast<FeedbackFeedPage *>(view.currentPage()); }

// Whether the feed shown has its detail pane on the feedback `id`, loaded.
bool showsDetail(const ZRouterView &view, const QString &id)
{
    const FeedbackFeedPage *page = shownFeed(view);
    const FeedbackDetailView *pane = page ? page->detailPane() : nullptr;
    return pane && pane->feedbackId() == id && pane->hasFeedback();
}

FeedbackCard *cardOf(const FeedbackFeedPage &page, const QString &id)
{
    for (FeedbackCard *card : page.findChildren<FeedbackCard *>()) {
        if (card->feedback().id() == id)
            return card;
    }
    return nullptr;
}

// Listens to the detail of `id` ahead of the page, starting `clock` at its next settled value.
ZSubscription listenToDetail(ZProviderContainer &container, const QString &id, PaintClock &clock)
{
    return container.listen(
        feedbackDetailNotifierProvider(id),
        [&clock](const auto &, const auto &next) {
            if (next.isData())
                clock.start();
        },
        ZListenOptions{.fireImmediately = false});
}

void feedDetailStateChange(benchmark::State &state)
{
    const std::unique_ptr<ServedConsole> console = ServedConsole::open();
    if (!console) {
        state.SkipWithError("needs the backend that bench/run starts");
        return;
    }
    std::vector<double> selections;
    std::vector<double> reads;
    int readsPainted = 0;
    for (auto _ : state) {
        ZProviderContainer container(console->overrides());
        ZRouterEngine *engine = nullptr;
        ZRouterConfig config;
        ZRoute home{QStringLiteral("/"), [](const ZRouterState &) -> QWidget * { return new QWidget; }};
        home.children.push_back(feedbackRoute(container, [&engine] { return engine; }));
        config.routes.emplace_back(std::move(home));
        ZRouterEngine router(std::move(config));
        engine = &router;
        {
            ZRouterView view(&router);
            view.resize(1280, 800);
            view.show();
            router.go(QStringLiteral("/feedback"));
            QString open;
            if (!runUntil(
                    [&] {
                        const FeedbackFeedPage *page = shownFeed(view);
                        if (listedFeedbacks(container) == 0 || !page || !page->detailPane())
                            return false;
                        open = page->detailPane()->feedbackId();
                        return showsDetail(view, open);
                    },
                    std::chrono::seconds(60))) {
                state.SkipWithError("the feed did not show its first detail");
                break;
            }
            const QList<FeedbackModel> listed = container.read(feedbackNotifierProvider).valueOrNull()->items;
            PaintClock clock(&view);
            ZSubscription openDetail = listenToDetail(container, open, clock);
            bool failed = false;
            // Cards near the top, each selected once: every selection loads a detail not held yet.
            for (int round = 0, next = 0; round < kRounds && !failed; ++round) {
                while (next < listed.size() && listed.at(next).id() == open)
                    ++next;
                if (next >= listed.size())
                    break;
                const QString id = listed.at(next++).id();
                clock.arm([&view, id] { return showsDetail(view, id); });
                // Looked up once what was pending has run: a page may have made its cards anew meanwhile.
                const FeedbackFeedPage *page = shownFeed(view);
                FeedbackCard *card = page ? cardOf(*page, id) : nullptr;
                if (!card) {
                    failed = true;
                    break;
                }
                ZSubscription selected = listenToDetail(container, id, clock);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(card, &press);
                const std::optional<PaintClock::Reading> selection = clock.wait();
                if (!selection || !selection->painted) {
                    failed = true;
                    break;
                }
                selections.push_back(selection->ms);
                open = id;
                openDetail = std::move(selected);

                clock.arm([] { return true; });
                container.invalidate(feedbackDetailNotifierProvider(open));
                const std::optional<PaintClock::Reading> read = clock.wait();
                if (!read) {
                    failed = true;
                    break;
                }
                reads.push_back(read->ms);
                readsPainted += read->painted ? 1 : 0;
            }
            if (failed) {
                state.SkipWithError("a change of the detail was not shown");
                break;
            }
        }
        container.dispose();
    }
    state.counters["select_ms"] = median(selections);
    state.counters["reread_ms"] = median(reads);
    state.counters["reread_painted_pct"] = reads.empty() ? 0 : 100.0 * readsPainted / double(reads.size());
}

} // namespace

BENCHMARK(feedDetailStateChange)->Unit(benchmark::kMillisecond)->Iterations(1);
