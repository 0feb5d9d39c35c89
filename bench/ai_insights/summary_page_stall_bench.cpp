// The AI insights pages with summaries of extreme shapes, as the owner meets them: the list (the summary's card in
// the 360-pixel column) is shown, then its card is clicked and the summary opens in the pane beside it. Range 0: a
// summary text of one word of 200,000 characters; range 1: 3,000 highlights (half problems, half recognitions) and
// 1,500 topics. Counters: "max_stall_ms", the longest the event loop waited for a turn from the list's build to the
// open summary at rest (the goal: at most 100 ms), and its floor "floor_stall_ms", the same for a summary of an
// ordinary size (a dozen sentences, six highlights and topics) in the same process, which has shown such a summary
// once before (fonts, styles and glyphs loaded); "rss_before_mb", "rss_open_mb" and "rss_closed_mb", the process's
// resident memory before, with the summary open and 1.5 s after its window was closed. They only report.
#include "features/ai_insights/domain/ai_summary_model.h"
#include "features/ai_insights/ui/widgets/summary_detail_view.h"
#include "features/ai_insights/ui/widgets/summary_list_card.h"
#include "platform/app/heap.h"
#include "ui/design/design.h"

#include "common/resident_memory.h"

#include "support/run_task.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {

using Json = nlohmann::json;

enum class Shape {
    ordinary,
    longWord,
    longLists
};

Json summaryRow(Shape shape)
{
    Json row{{"id", "bench-summary"},        {"restaurant_id", "bench-restaurant"}, {"period_type", "weekly"},
             {"period_start", "2026-01-05"}, {"period_end", "2026-01-11"},          {"avg_rating", 4.2},
             {"feedback_count", 120},        {"created_at", "2026-01-12T08:00:00Z"}};
    Json highlights = Json::array();
    Json topics = Json::array();
    if (shape == Shape::longLists) {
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
    } else if (shape == Shape::longWord) {
        std::string word;
        while (word.size() < 200'000)
            word += "Lunchservice";
        word.resize(200'000);
        row["summary_text"] = word;
        highlights.push_back(Json{{"summary", "Slow at lunch"}, {"category", "service"}});
        topics.push_back(Json{{"label", "Lunch rush"}, {"mention_count", 2}});
    } else {
        std::string text;
        for (int i = 0; i < 12; ++i)
            text += "Guests keep mentioning the slow lunch service and the cold soup. ";
        row["summary_text"] = text;
        for (int i = 0; i < 6; ++i) {
            highlights.push_back(
                Json{{"summary", "Guests mention the slow service at lunch, finding " + std::to_string(i)},
                     {"type", i % 2 ? "opportunity" : "problem"},
                     {"category", "service"}});
            topics.push_back(Json{{"label", "Topic " + std::to_string(i)}, {"mention_count", i}});
        }
    }
    row["highlights"] = highlights;
    row["topics"] = topics;
    return row;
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

struct Visit {
    double longestStallMs = 0;
    double rssOpenMiB = 0;
};

// The list with the summary's card is shown, then the card is clicked and the summary opens beside it; the event
// loop's longest wait for a turn meanwhile, and the memory with the summary open. The window is closed after.
Visit visit(const AISummaryModel &summary)
{
    Visit result;
    auto window = std::make_unique<QWidget>();
    window->resize(1280, 800);
    auto *row = new QHBoxLayout(window.get());
    auto *list = new QWidget;
    list->setFixedWidth(360);
    auto *column = new QVBoxLayout(list);
    row->addWidget(list);

    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        result.longestStallMs = std::max(result.longestStallMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    ticker.start();
    runTurn(
        [&] {
            column->addWidget(new SummaryListCard(summary, true));
            column->addStretch(1);
            window->show();
        },
        std::chrono::milliseconds(500));
    runTurn(
        [&] {
            auto *view = new SummaryDetailView;
            view->showSummary(summary);
            row->addWidget(view, 1);
        },
        std::chrono::milliseconds(500));
    ticker.stop();
    result.rssOpenMiB = residentMiB();
    return result;
}

void summaryPageStall(benchmark::State &state)
{
    const bool lists = state.range(0) == 1;
    ZHeap::keepLargeBlocks();
    auto design = std::make_shared<ZDesign>();
    test_support::runTask(design->initialize([](const QString &) {}));
    design->apply(*qobject_cast<QApplication *>(QCoreApplication::instance()), ZBrightness::light);
    const AISummaryModel ordinary = AISummaryModel::fromJson(summaryRow(Shape::ordinary));
    const AISummaryModel summary = AISummaryModel::fromJson(summaryRow(lists ? Shape::longLists : Shape::longWord));
    // A console that has shown its pages before: fonts, styles and glyphs loaded once.
    visit(ordinary);
    runTurn([] {}, std::chrono::milliseconds(200));
    double worst = 0;
    double floor = 0;
    double before = 0;
    double opened = 0;
    double closed = 0;
    for (auto _ : state) {
        floor = std::max(floor, visit(ordinary).longestStallMs);
        runTurn([] {}, std::chrono::milliseconds(1500));
        before = residentMiB();
        const Visit large = visit(summary);
        worst = std::max(worst, large.longestStallMs);
        opened = large.rssOpenMiB;
        // Closed: the heap is given back shortly after.
        runTurn([] {}, std::chrono::milliseconds(1500));
        closed = residentMiB();
    }
    state.SetLabel(lists ? "3,000 highlights, 1,500 topics" : "a word of 200,000 characters");
    state.counters["max_stall_ms"] = worst;
    state.counters["floor_stall_ms"] = floor;
    state.counters["rss_before_mb"] = before;
    state.counters["rss_open_mb"] = opened;
    state.counters["rss_closed_mb"] = closed;
}

} // namespace

BENCHMARK(summaryPageStall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
