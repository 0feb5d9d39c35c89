// The card designer's frame budget: every control change rebuilds the design, measures the texts for the
// minimum frame, checks the scan warnings, shows the panel's values again and repaints the preview, all before
// the next frame. Each benchmark makes one change per iteration on a shown 1280 x 800 designer and lets the event
// loop paint it; the goal is under 16 ms per change ("frame_ms" reports the mean, "over_16ms" how many changes
// missed the frame).
#include "features/qr_codes/domain/qr_code_template.h"
#include "features/qr_codes/ui/pages/qr_export_preview_page.h"
#include "features/qr_codes/ui/widgets/qr_designer_chip.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSlider>

#include <functional>
#include <memory>

namespace {

QList<TableModel> tables(int count)
{
    QList<TableModel> list;
    for (int i = 0; i < count; ++i)
        list << TableModel(QStringLiteral("t%1").arg(i), QStringLiteral("r"), QStringLiteral("Table %1").arg(i + 1),
                           QStringLiteral("0b6d3f3e-8c1a-4e5b-9f7a-%1").arg(i, 12, 10, QLatin1Char('0')),
                           ZInstant::parse(QStringLiteral("2026-01-01T00:00:00Z")));
    return list;
}

// A typical export: ten tables as a PDF with the "Smooth Brand" design, its headline and table name.
std::unique_ptr<QRExportPreviewPage> designer()
{
    QRExportPreviewPage::Arguments arguments;
    arguments.tables = tables(10);
    arguments.restaurantName = QStringLiteral("Trattoria Lumen");
    arguments.initialOptions = ZQrCodeExportOptions().copyWith(ZQrCodeTemplate::smoothBrand().toDesign());
    arguments.title = [] { return QStringLiteral("Save all as PDF"); };
    arguments.actionLabel = [] { return QStringLiteral("Save"); };
    arguments.allowCopies = true;
    arguments.format = QRExportPreviewFormat::pdf;
    auto page = std::make_unique<QRExportPreviewPage>(arguments, ZPageHandle<ZQrCodeExportOptions>());
    page->resize(1280, 800);
    page->show();
    QApplication::processEvents();
    return page;
}

void measure(benchmark::State &state, const std::function<void(QRExportPreviewPage &, int)> &change)
{
    const std::unique_ptr<QRExportPreviewPage> page = designer();
    int i = 0;
    int over = 0;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        change(*page, i++);
        // The change's repaints happen here, as on the next frame.
        QApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        total += ms;
        over += ms > 16 ? 1 : 0;
    }
    state.counters["frame_ms"] = total / std::max(1, i);
    state.counters["over_16ms"] = over;
}

QSlider *slider(QRExportPreviewPage &page, const char *name)
{
    return page.findChild<QSlider *>(QString::fromLatin1(name));
}

void BM_DesignerQrSizeTick(benchmark::State &state)
{
    measure(state,
            [](QRExportPreviewPage &page, int i) { slider(page, "qrDesignerQrSizeSlider")->setValue(58 + i % 20); });
}
BENCHMARK(BM_DesignerQrSizeTick)->Unit(benchmark::kMillisecond);

void BM_DesignerFrameWidthTick(benchmark::State &state)
{
    measure(state, [](QRExportPreviewPage &page, int i) {
        slider(page, "qrDesignerFrameWidthSlider")->setValue(90 + i % 30);
    });
}
BENCHMARK(BM_DesignerFrameWidthTick)->Unit(benchmark::kMillisecond);

void BM_DesignerFontSizeTick(benchmark::State &state)
{
    measure(state,
            [](QRExportPreviewPage &page, int i) { slider(page, "qrDesignerFontSizeSlider")->setValue(10 + i % 12); });
}
BENCHMARK(BM_DesignerFontSizeTick)->Unit(benchmark::kMillisecond);

void BM_DesignerHeadlineKeystroke(benchmark::State &state)
{
    measure(state, [](QRExportPreviewPage &page, int i) {
        auto *headline = page.findChild<QPlainTextEdit *>(QStringLiteral("qrDesignerHeadline"));
        if (i % 40 == 0)
            headline->clear();
        headline->insertPlainText(QStringLiteral("a"));
    });
}
BENCHMARK(BM_DesignerHeadlineKeystroke)->Unit(benchmark::kMillisecond);

void BM_DesignerTemplateChoice(benchmark::State &state)
{
    measure(state, [](QRExportPreviewPage &page, int i) {
        const QList<ZQrDesignerChip *> chips =
            page.findChildren<ZQrDesignerChip *>(QStringLiteral("qrDesignerTemplateChip"));
        Q_EMIT chips.at(i % chips.size())->clicked();
    });
}
BENCHMARK(BM_DesignerTemplateChoice)->Unit(benchmark::kMillisecond);

} // namespace
