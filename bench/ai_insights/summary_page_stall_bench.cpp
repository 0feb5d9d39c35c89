// The AI insights pages with summaries of extreme shapes, as the owner meets them: the list (the summary's card in
// the 360-pixel column) is shown, then its card is clicked and the summary opens in the pane beside it. Range 0: a
// summary text of one word of 200,000 characters; range 1: 3,000 highlights (half problems, half recognitions) and
// 1,500 topics. Counters: "max_stall_ms", the longest the event loop waited for a turn from the list's build to the
// open summary at rest (the goal: at most 100 ms); "rss_before_mb", "rss_open_mb" and "rss_closed_mb", the
// process's resident memory before, with the summary open and 1.5 s after the page was closed. They only report.
#include "features/ai_insights/domain/ai_summary_model.h"
#include "features/ai_insights/ui/widgets/summary_detail_view.h"
#include "features/ai_insights/ui/widgets/summary_list_card.h"
#include "platform/app/heap.h"
#include "ui/design/design.h"

#include "support/run_task.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {

using Json = nlohmann::json;

Json summaryRow(bool lists)
{
    Json row{{"id", "bench-summary"},        {"restaurant_id", "bench-restaurant"}, {"period_type", "weekly"},
             {"period_start", "2026-01-05"}, {"period_end", "2026-01-11"},          {"avg_rating", 4.2},
             {"feedback_count", 120},        {"created_at", "2026-01-12T08:00:00Z"}};
    Json highlights = Json::array();
    Json topics = Json::array();
    if (lists) {
        row["summary_text"] = "Guests liked the new menu and asked for faster service at lunch.";
        for (int i = 0; i < 3000; ++i)
            highlights.push_back(
                Json{{"summary", "Guests mention the slow service at lunch, finding " + std::to_string(i)},
                     {"type", i % 2 ? "opportunity" : "problem"},
                     {"severity", "high"},
                     {"category", "service"}});
        for (int i = 0; i < 1500; ++i)
            topics.push_back(
                Json{{"label", "Topic " + std::to_string(i)}, {"mention_count", i}, {"polarity", "mixed"}});
    } else {
        std::string word;
        while (word.size() < 200'000)
            word += "Lunchservice";
        word.resize(200'000);
        row["summary_text"] = word;
        highlights.push_back(Json{{"summary", "Slow at lunch"}, {"category", "service"}});
        topics.push_back(Json{{"label", "Lunch rush"}, {"mention_count", 2}});
    }
    row["highlights"] = highlights;
    row["topics"] = topics;
    return row;
}

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Runs `step` on a turn of the event loop of its own, then the loop for `rest` more.
void runTurn(const std::function<void()> &step, std::chrono::milliseconds rest)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        step();
        QTimer::singleShot(rest, &loop, &QEventLoop::quit);
    });
    loop.exec();
}

void summaryPageStall(benchmark::State &state)
{
    const bool lists = state.range(0) == 1;
    ZHeap::keepLargeBlocks();
    auto design = std::make_shared<ZDesign>();
    test_support::runTask(design->initialize([](const QString &) {}));
    design->apply(*qobject_cast<QApplication *>(QCoreApplication::instance()), ZBrightness::light);
    const AISummaryModel summary = AISummaryModel::fromJson(summaryRow(lists));
    double worst = 0;
    double before = 0;
    double opened = 0;
    double closed = 0;
    for (auto _ : state) {
        before = residentMiB();
        auto window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        auto *row = new QHBoxLayout(window.get());
        auto *list = new QWidget;
        list->setFixedWidth(360);
        auto *column = new QVBoxLayout(list);
        row->addWidget(list);

        QElapsedTimer sinceTick;
        sinceTick.start();
        double longest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        ticker.start();
        // The list is shown.
        runTurn(
            [&] {
                column->addWidget(new SummaryListCard(summary, true));
                column->addStretch(1);
                window->show();
            },
            std::chrono::milliseconds(500));
        // Its card is clicked: the summary opens beside it.
        runTurn([&] { row->addWidget(new SummaryDetailView(summary), 1); }, std::chrono::milliseconds(500));
        ticker.stop();
        worst = std::max(worst, longest);
        opened = residentMiB();
        window.reset();
        runTurn([] {}, std::chrono::milliseconds(1500));
        closed = residentMiB();
    }
    state.SetLabel(lists ? "3,000 highlights, 1,500 topics" : "a word of 200,000 characters");
    state.counters["max_stall_ms"] = worst;
    state.counters["rss_before_mb"] = before;
    state.counters["rss_open_mb"] = opened;
    state.counters["rss_closed_mb"] = closed;
}

} // namespace

BENCHMARK(summaryPageStall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
