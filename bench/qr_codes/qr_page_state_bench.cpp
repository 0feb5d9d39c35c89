// The QR codes page of 300 tables after a change of its list, from the answer to the painted page: the list's new
// state is published as the notifier publishes an answer, and the page is timed until it has taken the change and
// the event loop has nothing left to do (layout, scroll position and every paint done). The list is the only thing
// faked: the page, its grid and cards are the console's own, shown in a window of 1280 x 800, scrolled to the
// middle of the list.
//
//     qrPageStateChange/0   a table in view deleted
//     qrPageStateChange/1   a table added at the end
//     qrPageStateChange/2   a reload: the list loading, then the same tables again (timed from the second answer)
//
// Counters: "ms" (the median of the rounds) and "floor_ms", one repaint of the page with nothing changed, measured
// in the same process.
#include "features/qr_codes/domain/qr_code_notifier.h"
#include "features/qr_codes/ui/pages/qr_management_page.h"
#include "features/qr_codes/ui/widgets/qr_table_card.h"
#include "features/qr_codes/ui/widgets/qr_table_grid.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/design/design.h"
#include "utils/quenlar_logger.h"

#include "support/run_task.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kTables = 300;
constexpr int kRounds = 15;
const QString kRestaurantId = QStringLiteral("00000000-0000-4000-8000-000000000001");

TableModel table(int number)
{
    return TableModel(QStringLiteral("00000000-0000-4000-9000-%1").arg(number, 12, 10, QLatin1Char('0')), kRestaurantId,
                      QStringLiteral("Table %1").arg(number),
                      QStringLiteral("10000000-0000-4000-8000-%1").arg(number, 12, 10, QLatin1Char('0')),
                      ZInstant::fromMicrosecondsSinceEpoch(1741168800000000LL + number * 1000000LL));
}

// The lists the benchmark publishes; the first build gives `first`.
class FixedTables : public QRCodeNotifier {
public:
    explicit FixedTables(QList<TableModel> first) : _first(std::move(first)) {}
    QCoro::Task<ZRowList<TableModel>> build() override { co_return ZRowList<TableModel>{.rows = _first, .skipped = 0}; }

private:
    QList<TableModel> _first;
};

class FixedRestaurant : public RestaurantNotifier {
public:
    QCoro::Task<std::optional<RestaurantModel>> build() override
    {
        const ZInstant created = ZInstant::fromMicrosecondsSinceEpoch(1741168800000000LL);
        co_return RestaurantModel(kRestaurantId, QStringLiteral("owner"), QStringLiteral("Bistro"), std::nullopt,
                                  std::nullopt, std::nullopt, created, created);
    }
};

// Counts the paints of one window's widgets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *window) : _window(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints() const { return _paints; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == _window)
            ++_paints;
        return false;
    }

private:
    QWidget *_window;
    int _paints = 0;
};

// Runs the event loop until `done` holds and nothing is left to do (bounded by 10 s).
bool settle(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    while (clock.elapsed() < 10000) {
        const bool busy = loop.processEvents(QEventLoop::AllEvents);
        if (!busy && done())
            return true;
    }
    return false;
}

bool shows(QRManagementPage &page, const QList<TableModel> &tables)
{
    QrTableGrid *grid = page.grid();
    if (!grid || grid->cards().isEmpty())
        return false;
    for (QrTableCard *card : grid->cards()) {
        if (!tables.contains(card->table()))
            return false;
    }
    return true;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void qrPageStateChange(benchmark::State &state)
{
    const int change = int(state.range(0));
    QList<TableModel> tables;
    for (int number = 1; number <= kTables; ++number)
        tables << table(number);
    auto logger = std::make_shared<QuenlarLogger>([](QuenlarLogger::Level, const QStringList &) {});
    auto design = std::make_shared<ZDesign>();
    test_support::runTask(design->initialize([](const QString &) {}));
    design->apply(*qobject_cast<QApplication *>(QCoreApplication::instance()), ZBrightness::light);

    std::vector<double> times;
    std::vector<double> floors;
    for (auto _ : state) {
        ZProviderContainer container({
            loggerProvider.overrideWithValue(logger),
            designProvider.overrideWithValue(design),
            restaurantNotifierProvider.overrideWith([] { return std::make_shared<FixedRestaurant>(); }),
            qrCodeNotifierProvider.overrideWith([tables] { return std::make_shared<FixedTables>(tables); }),
        });
        ZRouterEngine router(ZRouterConfig{});
        {
            QRManagementPage page(container, router, true);
            page.resize(1280, 800);
            page.show();
            PaintCounter paints(&page);
            if (!settle([&] { return shows(page, tables); })) {
                state.SkipWithError("the page did not show its tables");
                break;
            }
            QScrollBar *bar = page.scrollArea()->verticalScrollBar();
            bar->setValue(bar->maximum() / 2);
            settle([] { return true; });
            const auto notifier = container.readNotifier(qrCodeNotifierProvider);
            for (int round = 0; round < kRounds; ++round) {
                QList<TableModel> next = tables;
                if (change == 0) {
                    // A card in view: the first one the grid has made at this position.
                    const QList<QrTableCard *> cards = page.grid()->cards();
                    next.removeOne(cards[cards.size() / 2]->table());
                } else if (change == 1) {
                    next << table(kTables + 1 + round);
                } else {
                    notifier->setState(ZAsyncValue<ZRowList<TableModel>>::loading());
                    settle([] { return true; });
                }
                const int paintsBefore = paints.paints();
                QElapsedTimer timer;
                timer.start();
                notifier->setState(ZAsyncValue<ZRowList<TableModel>>::data({.rows = next, .skipped = 0}));
                if (!settle([&] { return shows(page, next) && paints.paints() > paintsBefore; })) {
                    state.SkipWithError("the page did not show the change");
                    break;
                }
                times.push_back(double(timer.nsecsElapsed()) / 1e6);
                // Back to the full list, settled, for the next round.
                notifier->setState(ZAsyncValue<ZRowList<TableModel>>::data({.rows = tables, .skipped = 0}));
                settle([&] { return shows(page, tables); });
                bar->setValue(bar->maximum() / 2);
                settle([] { return true; });

                QElapsedTimer floor;
                floor.start();
                page.repaint();
                floors.push_back(double(floor.nsecsElapsed()) / 1e6);
            }
        }
        container.dispose();
    }
    state.counters["ms"] = median(times);
    state.counters["floor_ms"] = median(floors);
}

} // namespace

BENCHMARK(qrPageStateChange)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
