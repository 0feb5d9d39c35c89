/*
 * Builds PNG cards and PDF sheets from table items and checks them by reading the results back:
 * images are loaded, PDF pages are rasterised, and the decoded codes must match the tables' links
 * in order. The service takes an optional logo loader and an optional code renderer, and the tests
 * pass their own to count calls, cause failures or switch between drawing ahead on a worker and
 * drawing in turn. Other tests cover limits, error messages and causes, and exports that nobody
 * waits for. Builds run through runTask, except the abandoned one, which is started and let go.
 */
#include "features/qr_codes/domain/qr_code_export_service.h"

#include "fake_qr_export_dialogs.h"
#include "features/qr_codes/domain/qr_card_renderer.h"
#include "features/qr_codes/domain/qr_code_export_geometry.h"
#include "features/qr_codes/domain/qr_code_template.h"
#include "features/qr_codes/domain/qr_export_failure.h"
#include "platform/errors/z_exception.h"
#include "support/backend_fixture.h"
#include "support/pdf_raster.h"
#include "support/qr_decoder.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

namespace {

// The number is padded to four digits, so item(3) is "Table 3" with a link ending in 6e8a0003.
// Links differ per table yet keep the same length up to 9999.
ZQrCodeExportItem item(int n)
{
    return {QStringLiteral("Table %1").arg(n),
            QStringLiteral("https://guest.quenlar.test/feedback/0b6d3f3e-8c1a-4e5b-9f7a-2d4c6e8a%1")
                .arg(n, 4, 10, QLatin1Char('0')),
            QStringLiteral("Bistro")};
}

// Tables count from 1 while the list counts from 0: items(3)[2] equals item(3).
QList<ZQrCodeExportItem> items(int count)
{
    QList<ZQrCodeExportItem> list;
    for (int i = 1; i <= count; ++i)
        list << item(i);
    return list;
}

// Caption and border of the plain card are off here; the design decides how the card looks, and
// copies says how often each table is placed on the sheets.
ZQrCodeExportOptions designedOptions(const ZQrCodeDesign &design, int copies = 1)
{
    return ZQrCodeExportOptions(false, QString(), ZQrCodeExportTextPosition::bottom, false, 60, copies, design);
}

// Gives a null image when the bytes are not a PNG, which then fails the size or decoding checks of
// the caller.
QImage png(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes, "PNG");
    return image;
}

// Draws an opaque red image with a white ellipse, 120 x 80 at (20, 20) for the default size, and
// encodes it in memory. Painting ends before the image is saved.
QByteArray logoPng(QSize size = QSize(240, 160))
{
    QImage logo(size, QImage::Format_ARGB32);
    logo.fill(0xFFE11D48);
    QPainter painter(&logo);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(QPoint(20, 20), size / 2));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return bytes;
}

using LogoLoader = ZQrCodeExportService::LogoImageLoader;

// The lambda holds its own copy of the logo. The coroutine reads that capture from the closure and
// finishes without suspending, so the closure need not outlive the call.
LogoLoader logoLoader(const QImage &logo)
{
    return [logo](ZQrCodeDesign) -> QCoro::Task<std::optional<QImage>> { co_return QImage(logo); };
}

// A logo is used when the design has both an address and a scale above 0, so both are set. Tests
// with their own loader never fetch this address.
ZQrCodeDesign withLogo(const ZQrCodeDesign &design)
{
    return design.copyWith({.qrStyle = design.qrStyle().copyWith({.logoScale = 0.18}),
                            .logoUrl = QStringLiteral("https://cdn.quenlar.test/l.png")});
}

// Every text line of the card shows the table's name: a long name (longTableName) leaves its code too small to scan.
ZQrCodeDesign tableNameLines(const ZQrCodeDesign &design)
{
    QList<ZQrTextBlock> lines;
    for (int i = 0; i < 3; ++i)
        lines << ZQrTextBlock(QStringLiteral("t%1").arg(i), QStringLiteral("{tableName}"), ZQrTextPosition::top, true,
                              28, 700, 0xFF000000);
    return design.copyWith({.textBlocks = lines});
}

// The phrase has 50 characters, so the name has 150, and a design from tableNameLines shows it
// three times.
QString longTableName() { return QStringLiteral("The long table by the window of the winter garden ").repeated(3); }

// Returns the message of a ZException, or an empty string when nothing is thrown. Other exception
// types pass through and fail the test.
QString exportError(const std::function<void()> &run)
{
    try {
        run();
    } catch (const ZException &error) {
        return error.message();
    }
    return {};
}

// Searches the raw bytes, so in a PDF it finds dictionary entries but not text inside compressed
// streams. Each search resumes one byte after the last hit.
int count(const QByteArray &haystack, const QByteArray &needle)
{
    int n = 0;
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1))
        ++n;
    return n;
}

struct ServiceFixture : ::testing::Test {
    std::shared_ptr<FakeQrExportDialogs> dialogs = std::make_shared<FakeQrExportDialogs>();
    // Read from the environment; when the variable is unset the path is empty and savePicture does
    // nothing, so results do not depend on it.
    QString picturesDir = qEnvironmentVariable("QUENLAR_PICTURE_DIR");

    void savePicture(const QImage &image, const QString &name) const
    {
        if (!picturesDir.isEmpty())
            image.save(QDir(picturesDir).filePath(name));
    }
};

using QrCodeExportService = ServiceFixture;

} // namespace

TEST_F(QrCodeExportService, PngCardsOfEveryTemplateDecodeToTheirTablesLink)
{
    const QImage logo = png(logoPng());
    ZQrCodeExportService service(
        dialogs, [logo](ZQrCodeDesign) -> QCoro::Task<std::optional<QImage>> { co_return QImage(logo); });
    for (const ZQrCodeTemplate &t : ZQrCodeTemplate::builtIn()) {
        // The designer gives designs with a logo scale the restaurant's logo.
        const ZQrCodeDesign design = t.design().copyWith({.logoUrl = QStringLiteral("https://cdn.quenlar.test/l.png")});
        const QByteArray bytes = test_support::runTask(service.buildPng(item(3), designedOptions(design)));
        const QImage card = png(bytes);
        // Cards are drawn at 300 dots per inch: 80 mm is 80 / 25.4 * 300, about 945 pixels.
        EXPECT_EQ(card.width(), ZQrCodeExportGeometry::mmToPx(design.frameWidthMm(), 300)) << t.id().toStdString();
        EXPECT_EQ(test_support::decodeQr(card), item(3).url) << t.id().toStdString();
        // PNG stores its resolution per metre: 300 / 0.0254 is 11811 when rounded. Without it a
        // program opening the card could not tell its printed size.
        EXPECT_EQ(card.dotsPerMeterX(), 11811);
        EXPECT_EQ(card.dotsPerMeterY(), 11811);
        savePicture(card, t.id() + QStringLiteral("_card.png"));
    }
    // Plain cards, with and without caption and border.
    for (const ZQrCodeExportOptions &options :
         {ZQrCodeExportOptions(), ZQrCodeExportOptions(true, QStringLiteral("Terrace 4"),
                                                       ZQrCodeExportTextPosition::right, true, 40, 1, std::nullopt)}) {
        const QImage card = png(test_support::runTask(service.buildPng(item(1), options)));
        EXPECT_EQ(test_support::decodeQr(card), item(1).url);
        // The showText value keeps the two plain pictures from overwriting each other.
        savePicture(card, QStringLiteral("plain_card_%1.png").arg(options.showText()));
    }
    EXPECT_EQ(png(test_support::runTask(service.buildPng(item(1), ZQrCodeExportOptions()))).size(), QSize(875, 875));
}

TEST_F(QrCodeExportService, PngCardsKeepTheirBackgroundOpaqueOrSeeThrough)
{
    ZQrCodeExportService service(dialogs);
    // An opaque card is stored without an alpha channel; a see-through one keeps its alpha wherever only the
    // background shows.
    for (const QRgb background : {0xFFFFF7EDu, 0x80336699u, 0x00000000u}) {
        // The border is off so that the pixel sampled near the corner shows background and nothing
        // else.
        const ZQrCodeDesign design =
            ZQrCodeTemplate::classicSafe().design().copyWith({.cardBackgroundColor = background, .showBorder = false});
        const QImage card = png(test_support::runTask(service.buildPng(item(1), designedOptions(design))));
        ASSERT_FALSE(card.isNull());
        EXPECT_EQ(card.hasAlphaChannel(), qAlpha(background) < 255) << std::hex << background;
        // Converting to ARGB32 gives plain colour values with separate alpha, whatever format the
        // PNG was loaded in.
        const QRgb corner = card.convertToFormat(QImage::Format_ARGB32).pixel(4, 4);
        EXPECT_EQ(qAlpha(corner), qAlpha(background)) << std::hex << background;
        // A fully clear pixel has no meaningful colour, so just its alpha is compared.
        if (qAlpha(background) > 0) {
            // Half-clear colours may shift by one when they pass through premultiplied alpha: red
            // 51 at alpha 128 is stored as 26, which converts back to about 52.
            EXPECT_NEAR(qRed(corner), qRed(background), 1) << std::hex << background;
            EXPECT_NEAR(qBlue(corner), qBlue(background), 1) << std::hex << background;
        }
        if (qAlpha(background) == 255) {
            EXPECT_EQ(test_support::decodeQr(card), item(1).url);
        }
    }
}

TEST_F(QrCodeExportService, RefusesCardsThatCannotBeScannedOrDrawn)
{
    ZQrCodeExportService service(dialogs);
    // Eight large headlines above the code take up so much of the card that too little height
    // remains for it.
    QList<ZQrTextBlock> many;
    for (int i = 0; i < 8; ++i)
        many << ZQrTextBlock(QStringLiteral("b%1").arg(i), QStringLiteral("A headline that wraps over lines %1").arg(i),
                             ZQrTextPosition::top, true, 28, 700, 0xFF000000);
    const ZQrCodeDesign crowded = ZQrCodeTemplate::classicSafe().design().copyWith({.textBlocks = many});
    EXPECT_TRUE(exportError([&] {
                    test_support::runTask(service.buildPng(item(1), designedOptions(crowded)));
                }).contains(QStringLiteral("too small to scan")));
    // The link is well formed, but its scheme is neither http nor https.
    EXPECT_EQ(exportError([&] {
                  test_support::runTask(service.buildPng({QStringLiteral("T"), QStringLiteral("ftp://x.test/a"), {}},
                                                         ZQrCodeExportOptions()));
              }),
              QStringLiteral("QR export URL must be an HTTP(S) URL without credentials."));
    // The empty second argument leaves the logo loader at its default; the third replaces the code
    // renderer with one that returns a null image, which must end as an error and not as an empty
    // file.
    ZQrCodeExportService broken(dialogs, {}, [](const ZQrMatrix &, const ZQrDecoration &, int) { return QImage(); });
    EXPECT_EQ(exportError([&] {
                  test_support::runTask(
                      broken.buildPng(item(1), designedOptions(ZQrCodeTemplate::classicSafe().design())));
              }),
              QStringLiteral("Designed QR image rendering produced no PNG bytes."));
}

TEST_F(QrCodeExportService, PdfSheetsHoldEveryCopyOnceStoredLosslessAndDecodable)
{
    int renders = 0;
    // The plain counter needs no lock, because a service with its own renderer draws on the
    // calling thread.
    ZQrCodeExportService service(dialogs, {}, [&renders](const ZQrMatrix &m, const ZQrDecoration &d, int edge) {
        ++renders;
        return ZQrCardRenderer::paintDesignedQr(m, d, edge);
    });
    // 5 tables x 3 copies of 80 x 110 mm cards: 4 cards a page, 4 pages, the last with 3 cards.
    const QByteArray pdf =
        test_support::runTask(service.buildPdf(items(5), designedOptions(ZQrCodeTemplate::classicSafe().design(), 3)));
    // 15 cards are placed but the renderer runs once per table, so copies reuse the finished card.
    EXPECT_EQ(renders, 5) << "each table is drawn once";
    // A transparency mask would be an image object of its own, so a count of 5 also speaks for
    // cards stored without one.
    EXPECT_EQ(count(pdf, "/Subtype /Image"), 5) << "copies share one image";
    EXPECT_GT(count(pdf, "/FlateDecode"), 0);
    // DCTDecode marks JPEG data, whose losses would blur the edges of the code modules.
    EXPECT_EQ(count(pdf, "/DCTDecode"), 0);
    const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch());
    // A4 in points: 210 mm * 72 / 25.4 is 595.28, and 297 mm gives 841.89. The pattern matches the
    // first page's box.
    EXPECT_NEAR(box.captured(1).toDouble(), 595.28, 0.5);
    EXPECT_NEAR(box.captured(2).toDouble(), 841.89, 0.5);

    const QList<QImage> pages = test_support::rasterizePdf(pdf, 150);
    ASSERT_EQ(pages.size(), 4);
    // Copies of a table stay together and run on across page breaks: table 2 has its first copy at
    // the end of page 1 and the other two at the start of page 2.
    const QStringList expected = {item(1).url, item(1).url, item(1).url, item(2).url, // page 1
                                  item(2).url, item(2).url, item(3).url, item(3).url, // page 2
                                  item(3).url, item(4).url, item(4).url, item(4).url, // page 3
                                  item(5).url, item(5).url, item(5).url}; // page 4
    QStringList decoded;
    for (const QImage &page : pages)
        decoded << test_support::decodeAllQr(page);
    EXPECT_EQ(decoded, expected);
    savePicture(pages.first(), QStringLiteral("pdf_page_1.png"));
}

TEST_F(QrCodeExportService, PdfSheetsAreTheSameWhetherCardsAreDrawnAheadOrInTurn)
{
    // Without a code renderer of its own the service draws the next card on a worker while the current one is
    // written; with one, every card is drawn in turn on this thread. Both give the same sheets, cards in order.
    const LogoLoader loader = logoLoader(png(logoPng()));
    // Differs from inTurn in the renderer argument alone; inTurn is handed the card renderer's own
    // paintDesignedQr, so any difference between the sheets would come from the order of work.
    ZQrCodeExportService ahead(dialogs, loader);
    ZQrCodeExportService inTurn(dialogs, loader, ZQrCardRenderer::paintDesignedQr);
    // 9 tables x 2 copies of 80 x 110 mm cards, 4 a page: 5 pages, the last with 2 cards.
    const ZQrCodeExportOptions options = designedOptions(withLogo(ZQrCodeTemplate::classicSafe().design()), 2);
    const QList<QImage> pages =
        test_support::rasterizePdf(test_support::runTask(ahead.buildPdf(items(9), options)), 150);
    const QList<QImage> reference =
        test_support::rasterizePdf(test_support::runTask(inTurn.buildPdf(items(9), options)), 150);
    ASSERT_EQ(pages.size(), 5);
    // The loop below indexes both lists with the same number, so unequal lengths must stop the
    // test here.
    ASSERT_EQ(reference.size(), pages.size());
    QStringList expected;
    for (int n = 1; n <= 9; ++n)
        expected << item(n).url << item(n).url;
    QStringList decoded;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        decoded << test_support::decodeAllQr(pages.at(i));
        // Compares every pixel, which also catches shifted cards or logos that decoding alone
        // would miss.
        EXPECT_TRUE(pages.at(i) == reference.at(i)) << "page " << i + 1;
    }
    EXPECT_EQ(decoded, expected);
}

TEST_F(QrCodeExportService, ACardThatCannotBeDrawnFailsThePdfWhereverItStands)
{
    // Two copies at four cards a page put two tables on each page, so index 4 below stands on the
    // third of three pages.
    const ZQrCodeExportOptions options = designedOptions(tableNameLines(ZQrCodeTemplate::classicSafe().design()), 2);
    ZQrCodeExportService ahead(dialogs);
    ZQrCodeExportService inTurn(dialogs, {}, ZQrCardRenderer::paintDesignedQr);
    // The same design with short names succeeds, which ties the failures below to the long name.
    EXPECT_FALSE(test_support::runTask(ahead.buildPdf(items(3), options)).isEmpty());
    // The first card, the one drawn ahead while the first is written, and one of a later page.
    for (const int failing : {0, 1, 4}) {
        QList<ZQrCodeExportItem> list = items(6);
        list[failing].label = longTableName();
        QStringList messages;
        for (ZQrCodeExportService *service : {&ahead, &inTurn}) {
            try {
                test_support::runTask(service->buildPdf(list, options));
                ADD_FAILURE() << "card " << failing << " was drawn";
            } catch (const ZStateError &error) {
                // Catches just ZStateError; another exception type would leave the loop and fail
                // the test.
                messages << error.message();
            }
        }
        // first() and last() need entries, and with fewer than two messages the comparison would
        // hold one message against itself.
        ASSERT_EQ(messages.size(), 2) << failing;
        EXPECT_TRUE(messages.first().contains(QStringLiteral("too small to scan"))) << messages.first().toStdString();
        // The way of drawing must not show in the error: a failure on the worker reaches the
        // caller with the same text as one on this thread.
        EXPECT_EQ(messages.first(), messages.last()) << failing;
    }
}

TEST_F(QrCodeExportService, AnAbandonedPdfExportRunsToItsEndAndLetsGoOfEverything)
{
    // Nobody waits for these exports any more (the task and the service are gone): each one finishes by itself,
    // its worker included, and drops what it holds, such as the token that only its logo loader keeps.
    const QImage logo = png(logoPng());
    const ZQrCodeExportOptions options =
        designedOptions(withLogo(tableNameLines(ZQrCodeTemplate::classicSafe().design())), 2);
    // -1 lets all twelve cards succeed, while 5 makes the sixth fail, so both ways out of the
    // export must release what it holds.
    for (const int failing : {-1, 5}) {
        auto token = std::make_shared<int>(failing);
        // Watches the token without owning it: it expires once the last copy of the loader is
        // gone.
        const std::weak_ptr<int> held = token;
        const LogoLoader loader = logoLoader(logo);
        // The wrapper captures the token by value, so every copy of this loader keeps it alive.
        auto service = std::make_unique<ZQrCodeExportService>(
            dialogs, [token, loader](ZQrCodeDesign design) { return loader(std::move(design)); });
        QList<ZQrCodeExportItem> list = items(12);
        if (failing >= 0)
            list[failing].label = longTableName();
        {
            // The task starts running when it is created and is dropped at the closing brace
            // without being awaited; that detaches the export but does not cancel it.
            QCoro::Task<QByteArray> abandoned = service->buildPdf(list, options);
        }
        // The test's own token and the service must both be released before the check, or they
        // would keep the token alive instead of the running export.
        token.reset();
        service.reset();
        // Must come before the event loop turns again, while the export still waits for its work.
        EXPECT_FALSE(held.expired()) << "the export runs on";
        // Turns the event loop so that the export can resume and finish; the two minutes limit a
        // hang.
        EXPECT_TRUE(test_support::waitUntil([&] { return held.expired(); }, std::chrono::minutes(2))) << failing;
    }
}

TEST_F(QrCodeExportService, PdfPagesFollowTheSharedGridAndPlainCardsGetTheirBorderFromTheSheet)
{
    ZQrCodeExportService service(dialogs);
    // 87 mm wide cards fit twice across, as the designer's page count says.
    const ZQrCodeDesign exact = ZQrCodeTemplate::classicSafe().design().copyWith({.frameWidthMm = 87});
    const ZQrCodeExportOptions options = designedOptions(exact);
    const QByteArray pdf = test_support::runTask(service.buildPdf(items(4), options));
    const QList<QImage> pages = test_support::rasterizePdf(pdf, 100);
    // The expected count comes from the same layout code, fed with normalised options; the next
    // check pins it to a number, so a shared mistake cannot go unnoticed.
    EXPECT_EQ(pages.size(), ZQrCodeExportGeometry::pdfPageLayout(options.normalizedForRendering()).pageCount(4));
    EXPECT_EQ(pages.size(), 1);

    // Two tables with two copies each make four cards, all expected on the first page with copies
    // side by side in table order.
    const ZQrCodeExportOptions plain(true, QStringLiteral("Table"), ZQrCodeExportTextPosition::bottom, true, 60, 2,
                                     std::nullopt);
    const QByteArray plainPdf = test_support::runTask(service.buildPdf(items(2), plain));
    const QList<QImage> plainPages = test_support::rasterizePdf(plainPdf, 150);
    ASSERT_FALSE(plainPages.isEmpty());
    EXPECT_EQ(test_support::decodeAllQr(plainPages.first()),
              (QStringList{item(1).url, item(1).url, item(2).url, item(2).url}));
    savePicture(plainPages.first(), QStringLiteral("pdf_plain_page_1.png"));
}

TEST_F(QrCodeExportService, PdfExportsAreBoundedBeforeAnythingIsDrawn)
{
    int renders = 0;
    ZQrCodeExportService service(dialogs, {}, [&renders](const ZQrMatrix &m, const ZQrDecoration &d, int edge) {
        ++renders;
        return ZQrCardRenderer::paintDesignedQr(m, d, edge);
    });
    const ZQrCodeDesign design = ZQrCodeTemplate::minimalSticker().design();
    // 11 tables x 91 copies are 1001 cards, one more than allowed.
    EXPECT_EQ(exportError([&] { test_support::runTask(service.buildPdf(items(11), designedOptions(design, 91))); }),
              QStringLiteral("A PDF export may contain at most 1000 cards."));
    QList<ZQrCodeExportItem> bad = items(3);
    // The third link is the bad one, so with the render count still 0 below, every link is checked
    // before the first card is drawn.
    bad[2].url = QStringLiteral(" https://x.test/a");
    EXPECT_EQ(exportError([&] { test_support::runTask(service.buildPdf(bad, designedOptions(design))); }),
              QStringLiteral("QR export URL must contain 1-2048 characters."));
    EXPECT_FALSE(exportError([&] { test_support::runTask(service.buildPdf({}, designedOptions(design))); }).isEmpty());
    EXPECT_EQ(renders, 0);
    // A thousand cards take long under the sanitizers on a busy machine; the bound only stops a hang.
    const QByteArray thousand =
        test_support::runTask(service.buildPdf(items(10), designedOptions(design, 100)), std::chrono::minutes(5));
    // The refused exports above added nothing, so this is ten drawings for a thousand placed
    // cards.
    EXPECT_EQ(renders, 10);
    EXPECT_EQ(count(thousand, "/Subtype /Image"), 10);
}

TEST_F(QrCodeExportService, TheLogoIsDownloadedOnceAndAFailedLogoFailsTheExport)
{
    // Serves the logo over real HTTP, so that the service's own download code is tested and not a
    // loader made up by the test.
    test_support::LocalBackend backend;
    ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
    ASSERT_TRUE(backend.writeStorageFile(QStringLiteral("quenlar_public/logo.png"), logoPng()));
    const QString logoPath = QStringLiteral("/storage/v1/object/public/quenlar_public/logo.png");
    // Hides the helper of the same name in this test: it points at a path on the local backend and
    // asks for two copies.
    const auto withLogo = [&](const QString &path) {
        const ZQrCodeDesign classic = ZQrCodeTemplate::classicSafe().design();
        return designedOptions(classic.copyWith({.qrStyle = classic.qrStyle().copyWith({.logoScale = 0.18}),
                                                 .logoUrl = backend.baseUrl() + path}),
                               2);
    };
    int downloads = 0;
    // Counts the call and then passes the design on to the normal download.
    ZQrCodeExportService counting(dialogs, [&downloads](ZQrCodeDesign design) {
        ++downloads;
        return ZQrCodeExportService::downloadLogo(std::move(design));
    });
    const QByteArray pdf = test_support::runTask(counting.buildPdf(items(4), withLogo(logoPath)));
    EXPECT_EQ(downloads, 1) << "one download for every card of the export";
    ZQrCodeExportService service(dialogs);
    const QList<QImage> pages = test_support::rasterizePdf(pdf, 150);
    // 4 tables x 2 copies are 8 cards, four on each of two pages.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(test_support::decodeAllQr(pages.first()).size(), 4);
    savePicture(pages.first(), QStringLiteral("pdf_logo_page_1.png"));

    // Missing, not an image, or an image too large to decode: the export fails and says why.
    EXPECT_EQ(exportError([&] {
                  test_support::runTask(service.buildPng(
                      item(1), withLogo(QStringLiteral("/storage/v1/object/public/quenlar_public/none.png"))));
              }),
              QStringLiteral("QR logo request failed with status 404."));
    // One bit per pixel keeps the data tiny, about 7.5 kB before compression, so it is the width
    // of 6000 pixels that gets it refused, not the size of the download.
    QImage huge(6000, 10, QImage::Format_Mono);
    huge.fill(0);
    QByteArray hugeBytes;
    QBuffer buffer(&hugeBytes);
    buffer.open(QIODevice::WriteOnly);
    huge.save(&buffer, "PNG");
    ASSERT_TRUE(backend.writeStorageFile(QStringLiteral("quenlar_public/huge.png"), hugeBytes));
    // The request for this file succeeds; it is the decoding of its 500 bytes that fails, with the
    // same message as for the huge image.
    ASSERT_TRUE(backend.writeStorageFile(QStringLiteral("quenlar_public/broken.png"), QByteArray(500, 'x')));
    for (const char *name : {"huge.png", "broken.png"}) {
        EXPECT_EQ(exportError([&] {
                      test_support::runTask(service.buildPng(
                          item(1),
                          withLogo(QStringLiteral("/storage/v1/object/public/quenlar_public/") + QLatin1String(name))));
                  }),
                  QStringLiteral("QR logo image could not be decoded."))
            << name;
    }
    // A logo scale of 0 never downloads.
    backend.clearRequestLog();
    // Sets an address but leaves the template's logo scale untouched, which is 0 here.
    const ZQrCodeDesign noRoom =
        ZQrCodeTemplate::classicSafe().design().copyWith({.logoUrl = backend.baseUrl() + logoPath});
    test_support::runTask(service.buildPng(item(1), designedOptions(noRoom)));
    EXPECT_TRUE(backend.requestLog(logoPath).empty());
}

TEST_F(QrCodeExportService, PngCardsAreDrawnAheadWithTheEventLoopTurningAndOneLogoForAllOfThem)
{
    int downloads = 0;
    const QImage logo = png(logoPng());
    const LogoLoader counting = [&downloads, logo](ZQrCodeDesign) -> QCoro::Task<std::optional<QImage>> {
        ++downloads;
        co_return QImage(logo);
    };
    ZQrCodeExportService ahead(dialogs, counting);
    ZQrCodeExportService inTurn(dialogs, counting, ZQrCardRenderer::paintDesignedQr);
    const ZQrCodeExportOptions options = designedOptions(withLogo(ZQrCodeTemplate::classicSafe().design()));
    // A timer of the window that wants its turn all the time.
    int turns = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&turns] { ++turns; });
    // An interval of 0 fires on each turn of the event loop, so the count shows how often the loop
    // ran.
    ticking.start(0);
    const QList<QByteArray> files = test_support::runTask(ahead.buildPngs(items(3), options));
    // Taken before the in-turn export, which would add turns of its own.
    const int turnsWhileDrawing = turns;
    ticking.stop();
    // Must be checked before the second export, because both services share this counter.
    EXPECT_EQ(downloads, 1) << "one logo for every card of the export";
    EXPECT_GE(turnsWhileDrawing, 3) << "the window gets a turn between two cards";
    ASSERT_EQ(files.size(), 3);
    // The files are those of cards drawn one at a time on this thread, in the tables' order.
    const QList<QByteArray> reference = test_support::runTask(inTurn.buildPngs(items(3), options));
    for (int i = 0; i < 3; ++i) {
        // Compares whole files, so encoding and stored resolution must agree as well as the
        // pixels.
        EXPECT_EQ(files[i], reference[i]) << "card " << i + 1;
        EXPECT_EQ(test_support::decodeQr(png(files[i])), item(i + 1).url);
    }
    // A card built alone must equal the same table's card from the batch, byte for byte.
    EXPECT_EQ(test_support::runTask(ahead.buildPng(item(2), options)), files[1]);
}

TEST_F(QrCodeExportService, ACardThatCannotBeMadeSaysWhy)
{
    // Gives nullopt when nothing is thrown and also when the exception matches none of the known
    // causes.
    const auto causeOf = [](const std::function<void()> &run) -> std::optional<ZQrExportFailure::Cause> {
        try {
            run();
        } catch (...) {
            return ZQrExportFailure::causeOf(std::current_exception());
        }
        return std::nullopt;
    };
    ZQrCodeExportService service(dialogs);
    QList<ZQrCodeExportItem> crowded = items(2);
    // The second card is the failing one, so its cause has to survive the cards before it and the
    // step of drawing ahead.
    crowded[1].label = longTableName();
    const ZQrCodeExportOptions tall = designedOptions(tableNameLines(ZQrCodeTemplate::classicSafe().design()));
    EXPECT_EQ(causeOf([&] { test_support::runTask(service.buildPngs(crowded, tall)); }),
              ZQrExportFailure::Cause::qrTooSmall);
    EXPECT_EQ(causeOf([&] { test_support::runTask(service.buildPdf(crowded, tall)); }),
              ZQrExportFailure::Cause::qrTooSmall);
    // A logo that cannot be had, whatever the loader's failure.
    ZQrCodeExportService offline(dialogs, [](ZQrCodeDesign) -> QCoro::Task<std::optional<QImage>> {
        throw std::runtime_error("SocketException: Connection refused");
        co_return std::nullopt;
    });
    const ZQrCodeExportOptions logo = designedOptions(withLogo(ZQrCodeTemplate::classicSafe().design()));
    EXPECT_EQ(causeOf([&] { test_support::runTask(offline.buildPng(item(1), logo)); }),
              ZQrExportFailure::Cause::logoUnavailable);
    EXPECT_EQ(causeOf([&] { test_support::runTask(offline.buildPdf(items(2), logo)); }),
              ZQrExportFailure::Cause::logoUnavailable);
    // A bad link is no such cause.
    EXPECT_EQ(
        causeOf([&] {
            test_support::runTask(service.buildPng({QStringLiteral("T"), QStringLiteral("ftp://x.test/a"), {}}, logo));
        }),
        std::nullopt);
}
