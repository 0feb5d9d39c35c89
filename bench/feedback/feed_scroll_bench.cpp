// Scrolling the feed page through 2,000 feedbacks of the local backend, as the owner does: the list is moved to its
// end, the page asks for the next page, and the cards of that page are built and laid out (the event loop runs
// until they are). Each page is timed from the scroll to the moment its cards are in place. Counters:
// "first_ms_per_page" (the first hundred feedbacks, pages 1 to 5), "last_ms_per_page" (the last hundred, pages 96
// to 100), "last_vs_first" (the goal: at most 1.5), "pages". It needs the backend that bench/run starts:
//
//     QUENLAR_BACKEND_URL, QUENLAR_BACKEND_ANON_KEY   the backend
//     QUENLAR_BENCH_SESSION                           a file with the owner's token answer
//
// Without them the benchmark is skipped.
#include "data/shared_preferences/shared_prefs_data_source.h"
#include "data/supabase/supabase_data_source.h"
#include "features/feedback/domain/feedback_notifier.h"
#include "features/feedback/ui/pages/feedback_feed_page.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/memory_secret_store.h"
#include "platform/config/build_settings.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/design/design.h"
#include "utils/connection.h"
#include "utils/quenlar_logger.h"

#include "support/run_task.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kFeedbacks = 2000;
constexpr int kPagesCompared = 5;

// The feedbacks the feed holds now (the page adds their cards as the list grows).
int listed(ZProviderContainer &container)
{
    const ZAsyncValue<QList<FeedbackModel>> list = container.read(feedbackNotifierProvider);
    return list.hasValue() ? int(list.valueOrNull()->size()) : 0;
}

// Runs the event loop until `done` holds, checking after every event (no polling interval in the figures).
bool runUntil(const std::function<bool()> &done, std::chrono::seconds limit)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(50);
    QEventLoop loop;
    while (!done()) {
        if (clock.elapsed() > std::chrono::milliseconds(limit).count())
            return false;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void feedScrolling(benchmark::State &state)
{
    QFile session(qEnvironmentVariable("QUENLAR_BENCH_SESSION"));
    const QString baseUrl = ZBuildSettings::backendUrl();
    const QString anonKey = ZBuildSettings::backendAnonKey();
    if (anonKey.isEmpty() || !session.open(QIODevice::ReadOnly)) {
        state.SkipWithError("needs the backend that bench/run starts");
        return;
    }
    auto logger = std::make_shared<QuenlarLogger>([](QuenlarLogger::Level, const QStringList &) {});
    auto secrets = std::make_shared<ZMemorySecretStore>();
    secrets->setValue(ZBackendClient::defaultStorageKey(baseUrl), session.readAll());
    auto dataSource = std::make_shared<ZSupabaseDataSource>(std::chrono::seconds(12),
                                                            ZSupabaseDataSourceOptions{baseUrl, anonKey, secrets});
    test_support::runTask(dataSource->initialize(logger));
    QTemporaryDir dir;
    auto prefs = std::make_shared<ZSharedPrefsDataSource>(dir.filePath(QStringLiteral("prefs.ini")));
    test_support::runTask(prefs->initialize(*logger));
    auto design = std::make_shared<ZDesign>();
    test_support::runTask(design->initialize([](const QString &) {}));
    design->apply(*qobject_cast<QApplication *>(QCoreApplication::instance()), ZBrightness::light);
    auto connection = std::make_shared<ZConnection>();

    std::vector<double> perPage;
    for (auto _ : state) {
        ZProviderContainer container({
            loggerProvider.overrideWithValue(logger),
            designProvider.overrideWithValue(design),
            connectionProvider.overrideWithValue(connection),
            sharedPrefsDataSourceProvider.overrideWithValue(prefs),
            supabaseDataSourceProvider.overrideWithValue(dataSource),
        });
        ZRouterEngine router(ZRouterConfig{});
        {
            FeedbackFeedPage page(container, router, {});
            page.resize(1280, 800);
            page.show();
            if (!runUntil([&] { return listed(container) > 0 && page.listScroll(); }, std::chrono::seconds(60))) {
                state.SkipWithError("the feed did not load");
                break;
            }
            perPage.clear();
            while (listed(container) < kFeedbacks) {
                const int before = listed(container);
                QElapsedTimer timer;
                timer.start();
                QScrollBar *bar = page.listScroll()->verticalScrollBar();
                bar->triggerAction(QAbstractSlider::SliderToMaximum);
                // In place: the new cards are shown and the list's range has grown past where the owner is.
                const bool grown = runUntil(
                    [&] {
                        QScrollBar *now = page.listScroll() ? page.listScroll()->verticalScrollBar() : nullptr;
                        return listed(container) > before && now && now->maximum() > now->value();
                    },
                    std::chrono::seconds(60));
                if (!grown)
                    break;
                perPage.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
        }
        container.dispose();
    }
    test_support::runTask(dataSource->dispose());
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
