// Card export benchmarks. Each designed-card figure has a floor: the same number of plain QR cards of the same
// raster painted and encoded with nothing but Qt and libqrencode. designedPngCard measures both in one run
// ("vs_floor", goal: at most 1.2); the PDF export and its floor are two benchmarks (pdfExport, pdfExportFloor),
// each with its time ("ms") and the peak memory of its process ("peak_rss_mb"), so that bench/run can run each in
// a process of its own; "max_stall_ms" is the longest the event loop waited while 200 cards were saved as PNG
// files (argument 0) and as a PDF (argument 1) (goal: at most 100 ms for both). They only report.
#include "features/qr_codes/domain/qr_code_export_geometry.h"
#include "features/qr_codes/domain/qr_code_export_service.h"
#include "features/qr_codes/domain/qr_code_template.h"

#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>

#include <chrono>
#include <memory>

namespace {

QString linkOf(int n)
{
    return QStringLiteral("https://guest.quenlar.test/feedback/0b6d3f3e-8c1a-4e5b-9f7a-%1")
        .arg(n, 12, 10, QLatin1Char('0'));
}

QList<ZQrCodeExportItem> items(int count)
{
    QList<ZQrCodeExportItem> list;
    for (int i = 0; i < count; ++i)
        list << ZQrCodeExportItem{QStringLiteral("Table %1").arg(i + 1), linkOf(i), QStringLiteral("Bistro")};
    return list;
}

// Runs a task on a local event loop.
template <typename T>
T run(QCoro::Task<T> task)
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    auto driver = [&]() -> QCoro::Task<void> {
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    }();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

// The floor: a plain black-on-white QR card of the given raster, painted module by module and PNG-encoded.
QImage floorCard(const QString &link, QSize raster, int qrEdge)
{
    QRcode *code = QRcode_encodeString(link.toUtf8().constData(), 0, QR_ECLEVEL_H, QR_MODE_8, 1);
    QImage image(raster, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const double module = double(qrEdge) / (code->width + 8);
    const QPointF origin((raster.width() - qrEdge) / 2.0 + 4 * module, (raster.height() - qrEdge) / 2.0 + 4 * module);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            if (code->data[y * code->width + x] & 1)
                painter.fillRect(QRectF(origin.x() + x * module, origin.y() + y * module, module, module), Qt::black);
        }
    }
    painter.end();
    QRcode_free(code);
    return image;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

double floorSeconds(int cards, QSize raster, int qrEdge, bool asPdf)
{
    QElapsedTimer timer;
    timer.start();
    if (!asPdf) {
        for (int i = 0; i < cards; ++i)
            benchmark::DoNotOptimize(pngOf(floorCard(linkOf(i), raster, qrEdge)));
        return timer.nsecsElapsed() / 1e9;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    for (int i = 0; i < cards; ++i) {
        if (i > 0 && i % 4 == 0)
            writer.newPage();
        painter.drawImage(QRectF(40 + (i % 2) * 250, 40 + ((i / 2) % 2) * 330, 227, 312),
                          floorCard(linkOf(i), raster, qrEdge));
    }
    painter.end();
    benchmark::DoNotOptimize(bytes);
    return timer.nsecsElapsed() / 1e9;
}

double peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

ZQrCodeExportOptions designed(int copies)
{
    return ZQrCodeExportOptions(false, QString(), ZQrCodeExportTextPosition::bottom, false, 60, copies,
                                ZQrCodeTemplate::classicSafe().design());
}

void designedPngCard(benchmark::State &state)
{
    ZQrCodeExportService service(nullptr);
    const ZQrCodeExportOptions options = designed(1);
    const QSize raster(ZQrCodeExportGeometry::mmToPx(80, 300), ZQrCodeExportGeometry::mmToPx(110, 300));
    const int qrEdge = ZQrCodeExportGeometry::mmToPx(58, 300);
    const int cards = 10;
    double own = 0;
    double floor = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < cards; ++i)
            benchmark::DoNotOptimize(run(service.buildPng(items(1).first(), options)));
        own += timer.nsecsElapsed() / 1e9;
        floor += floorSeconds(cards, raster, qrEdge, false);
    }
    state.counters["ms_per_card"] = own * 1000 / (cards * double(state.iterations()));
    state.counters["floor_ms_per_card"] = floor * 1000 / (cards * double(state.iterations()));
    state.counters["vs_floor"] = own / floor;
}

// The PDF sheets of `tables` x `copies` designed cards. Only the export runs here, so that a process that runs this
// benchmark alone has the export's own peak memory; its floor is pdfExportFloor, in a process of its own.
void pdfExport(benchmark::State &state)
{
    const int tables = int(state.range(0));
    const int copies = int(state.range(1));
    ZQrCodeExportService service(nullptr);
    double own = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bytes = run(service.buildPdf(items(tables), designed(copies))).size();
        own += timer.nsecsElapsed() / 1e9;
    }
    state.counters["ms"] = own * 1000 / double(state.iterations());
    state.counters["pdf_mb"] = bytes / 1048576.0;
    state.counters["peak_rss_mb"] = peakRssMb();
}

// The floor of pdfExport: as many plain QR cards of the same raster drawn into one PDF with nothing but Qt.
void pdfExportFloor(benchmark::State &state)
{
    const int cards = int(state.range(0) * state.range(1));
    const QSize raster(ZQrCodeExportGeometry::mmToPx(80, 220), ZQrCodeExportGeometry::mmToPx(110, 220));
    const int qrEdge = ZQrCodeExportGeometry::mmToPx(58, 220);
    double floor = 0;
    for (auto _ : state)
        floor += floorSeconds(cards, raster, qrEdge, true);
    state.counters["ms"] = floor * 1000 / double(state.iterations());
    state.counters["peak_rss_mb"] = peakRssMb();
}

// The longest the event loop waited for a turn while 200 cards were saved: as PNG files (range 0) or as one PDF
// (range 1).
void eventLoopStall(benchmark::State &state)
{
    const bool asPdf = state.range(0) == 1;
    const int cards = 200;
    ZQrCodeExportService service(nullptr);
    double worst = 0;
    for (auto _ : state) {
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
        if (asPdf)
            benchmark::DoNotOptimize(run(service.buildPdf(items(cards), designed(1))));
        else
            benchmark::DoNotOptimize(run(service.buildPngs(items(cards), designed(1))));
        ticker.stop();
        worst = std::max(worst, longest);
    }
    state.SetLabel(asPdf ? "pdf" : "png");
    state.counters["max_stall_ms"] = worst;
}

} // namespace

BENCHMARK(designedPngCard)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(pdfExport)->Args({10, 100})->Args({1000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(pdfExportFloor)->Args({1000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(eventLoopStall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
