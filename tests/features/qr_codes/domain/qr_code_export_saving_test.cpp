/*
 * Checks how export file names are built and how finished PNG, PDF and print exports reach a file,
 * a folder or a printer. Each fixture test scripts answers on a fake dialogs object, runs a
 * service task to its end, then compares the files in a temporary folder and the questions the
 * fake recorded. The fake is shared with the service and keeps its answers and records between
 * calls, so the steps inside a test build on each other and their order matters.
 */
#include "features/qr_codes/domain/qr_code_export_service.h"

#include "fake_qr_export_dialogs.h"
#include "features/qr_codes/domain/qr_code_template.h"
#include "features/qr_codes/domain/qr_export_failure.h"
#include "support/pdf_raster.h"
#include "support/qr_decoder.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Returns empty bytes when the file cannot be opened, so a missing file fails a comparison with
// expected content instead of stopping the test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that; a failed assertion leaves this helper but not the
// calling test. The QFile destructor closes the file, so the bytes are there for the next reader.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct Saving : ::testing::Test {
    QTemporaryDir dir;
    std::shared_ptr<FakeQrExportDialogs> dialogs = std::make_shared<FakeQrExportDialogs>();
    // Built from dialogs, so it must stay declared after it: members are initialised in
    // declaration order.
    ZQrCodeExportService service{dialogs};

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
};

} // namespace

TEST(QrCodeExportFileNames, AreSafeShortAndCarryTheirExtension)
{
    // Spaces become underscores while slashes, dots and accented letters drop out, so "Terrasse /
    // Ecke" ends with one underscore, not two. A label with nothing usable left falls back to
    // qr_code. The last row is 101 characters long: the cut at 100 falls right after the
    // underscore made from the space, and that trailing underscore goes too, leaving 99.
    const struct {
        QString label;
        QString stem;
    } cases[] = {
        {QStringLiteral("  Tisch 12  "), QStringLiteral("tisch_12")},
        {QStringLiteral("Terrasse / Ecke"), QStringLiteral("terrasse_ecke")},
        {QStringLiteral("Café"), QStringLiteral("caf")},
        {QStringLiteral("a - b"), QStringLiteral("a_-_b")},
        {QStringLiteral("___"), QStringLiteral("qr_code")},
        {QStringLiteral("?!."), QStringLiteral("qr_code")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("etcpasswd")},
        {QString(), QStringLiteral("qr_code")},
        {QString(300, QLatin1Char('x')), QString(100, QLatin1Char('x'))},
        {QString(99, QLatin1Char('x')) + QStringLiteral(" y"), QString(99, QLatin1Char('x'))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZQrCodeExportService::sanitizeFileName(c.label), c.stem) << c.label.toStdString();
    EXPECT_EQ(ZQrCodeExportService::pngFileName(QStringLiteral("Table 1")), QStringLiteral("table_1_qr.png"));
    // The _qr suffix is added to the fallback stem as well, hence the doubled qr.
    EXPECT_EQ(ZQrCodeExportService::pdfFileName(QString()), QStringLiteral("qr_code_qr.pdf"));
    EXPECT_EQ(ZQrCodeExportService::ensureExtension(QStringLiteral("cards"), QStringLiteral("pdf")),
              QStringLiteral("cards.pdf"));
    // The extension is compared without regard to case, and the spelling already there is kept.
    EXPECT_EQ(ZQrCodeExportService::ensureExtension(QStringLiteral("cards.PDF"), QStringLiteral("pdf")),
              QStringLiteral("cards.PDF"));
    // Just the last extension counts, and one that is added is written in lower case.
    EXPECT_EQ(ZQrCodeExportService::ensureExtension(QStringLiteral("cards.pdf.txt"), QStringLiteral("PNG")),
              QStringLiteral("cards.pdf.txt.png"));
}

TEST_F(Saving, SavesWithTheExtensionAddedAndAsksBeforeReplacingTheAmendedName)
{
    // Cancelled: nothing written.
    EXPECT_FALSE(test_support::runTask(service.savePng("png", QStringLiteral("table_1_qr"))));
    // The dialog is offered the name with its extension although the caller passed it without one.
    EXPECT_EQ(dialogs->saveSuggestions, QStringList{QStringLiteral("table_1_qr.png")});

    // The answer lacks an extension, so the service writes to cards.pdf, a name the dialog itself
    // never showed for confirmation.
    dialogs->saveAnswer = path(QStringLiteral("cards"));
    EXPECT_TRUE(test_support::runTask(service.savePdf("first", QStringLiteral("cards.pdf"))));
    EXPECT_EQ(readFile(path(QStringLiteral("cards.pdf"))), QByteArray("first"));
    EXPECT_TRUE(dialogs->replaceQuestions.isEmpty());

    // The amended name exists now: the owner is asked, and a no keeps the old file.
    dialogs->replaceAnswer = false;
    EXPECT_FALSE(test_support::runTask(service.savePdf("second", QStringLiteral("cards.pdf"))));
    // One question naming one file, by its bare name and not its full path.
    EXPECT_EQ(dialogs->replaceQuestions, QList<QStringList>{{QStringLiteral("cards.pdf")}});
    EXPECT_EQ(readFile(path(QStringLiteral("cards.pdf"))), QByteArray("first"));
    dialogs->replaceAnswer = true;
    EXPECT_TRUE(test_support::runTask(service.savePdf("second", QStringLiteral("cards.pdf"))));
    EXPECT_EQ(readFile(path(QStringLiteral("cards.pdf"))), QByteArray("second"));

    // A name the dialog already confirmed is not asked about again.
    dialogs->replaceQuestions.clear();
    dialogs->saveAnswer = path(QStringLiteral("cards.pdf"));
    EXPECT_TRUE(test_support::runTask(service.savePdf("third", QStringLiteral("cards.pdf"))));
    EXPECT_TRUE(dialogs->replaceQuestions.isEmpty());

    // A folder that cannot be written is an error, not a silent false.
    dialogs->saveAnswer = path(QStringLiteral("missing/folder/cards.png"));
    EXPECT_ANY_THROW(test_support::runTask(service.savePng("x", QStringLiteral("cards.png"))));
}

TEST_F(Saving, FolderExportsNeverReplaceSilently)
{
    // With no files there is nothing to place, so the call ends with false before a folder is
    // asked for.
    EXPECT_FALSE(test_support::runTask(service.savePngs({})));
    EXPECT_EQ(dialogs->folderRequests, 0);

    const QList<ZQrCodeNamedBytes> files = {{QStringLiteral("table_1_qr.png"), "one"},
                                            {QStringLiteral("table_2_qr.png"), "two"}};
    EXPECT_FALSE(test_support::runTask(service.savePngs(files))) << "folder dialog cancelled";
    dialogs->folderAnswer = dir.path();
    // Just the second of the two names is taken, so the question below must list that one alone.
    writeFile(path(QStringLiteral("table_2_qr.png")), "old");
    dialogs->replaceAnswer = false;
    EXPECT_FALSE(test_support::runTask(service.savePngs(files)));
    EXPECT_EQ(dialogs->replaceQuestions, QList<QStringList>{{QStringLiteral("table_2_qr.png")}});
    // A no stops the whole batch: table_1_qr.png was free and is still not written. The search for
    // existing names therefore has to finish before the first file is written.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("table_1_qr.png"))));
    EXPECT_EQ(readFile(path(QStringLiteral("table_2_qr.png"))), QByteArray("old"));
    dialogs->replaceAnswer = true;
    EXPECT_TRUE(test_support::runTask(service.savePngs(files)));
    EXPECT_EQ(readFile(path(QStringLiteral("table_1_qr.png"))), QByteArray("one"));
    EXPECT_EQ(readFile(path(QStringLiteral("table_2_qr.png"))), QByteArray("two"));

    // Names that would leave the folder are refused before any dialog.
    const int asked = dialogs->folderRequests;
    EXPECT_ANY_THROW(test_support::runTask(service.savePngs({{QStringLiteral("../x.png"), "x"}})));
    EXPECT_EQ(dialogs->folderRequests, asked);
}

TEST_F(Saving, PrintingDrawsTheSameSheetsOnThePrinter)
{
    const QList<ZQrCodeExportItem> items = {
        {QStringLiteral("Table 1"), QStringLiteral("https://guest.quenlar.test/feedback/a1"), QStringLiteral("Bistro")},
        {QStringLiteral("Table 2"), QStringLiteral("https://guest.quenlar.test/feedback/a2"),
         QStringLiteral("Bistro")}};
    // One copy of each table: two cards, which fit on a single page.
    const ZQrCodeExportOptions options(false, QString(), ZQrCodeExportTextPosition::bottom, false, 60, 1,
                                       ZQrCodeTemplate::classicSafe().design());
    // No print target is set yet, so the dialog counts as cancelled; it is still recorded, which
    // is why two documents are listed below.
    EXPECT_FALSE(test_support::runTask(service.printCards(items, options, QStringLiteral("QR codes"))));
    dialogs->printToFile = path(QStringLiteral("printed.pdf"));
    EXPECT_TRUE(test_support::runTask(service.printCards(items, options, QStringLiteral("QR codes"))));
    EXPECT_EQ(dialogs->printedDocuments, (QStringList{QStringLiteral("QR codes"), QStringLiteral("QR codes")}));
    const QList<QImage> pages = test_support::rasterizePdf(readFile(path(QStringLiteral("printed.pdf"))), 150);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(test_support::decodeAllQr(pages.first()), (QStringList{items[0].url, items[1].url}));
}

TEST_F(Saving, APrintThatCannotBeMadeAsksForNoPrinterAndLeavesNoFile)
{
    const ZQrCodeDesign classic = ZQrCodeTemplate::classicSafe().design();
    // Three lines that each repeat the table name: a short name leaves room for the code, a very
    // long one does not.
    QList<ZQrTextBlock> lines;
    for (int i = 0; i < 3; ++i)
        lines << ZQrTextBlock(QStringLiteral("t%1").arg(i), QStringLiteral("{tableName}"), ZQrTextPosition::top, true,
                              28, 700, 0xFF000000);
    const auto designed = [](const ZQrCodeDesign &design) {
        return ZQrCodeExportOptions(false, QString(), ZQrCodeExportTextPosition::bottom, false, 60, 1, design);
    };
    // The first table can be drawn and the second cannot (its name has 150 characters), so the
    // text case passes only if every card is made before the print dialog opens.
    const QList<ZQrCodeExportItem> tables = {
        {QStringLiteral("Table 1"), QStringLiteral("https://guest.quenlar.test/feedback/a1"), QStringLiteral("Bistro")},
        {QStringLiteral("The long table by the window of the winter garden ").repeated(3),
         QStringLiteral("https://guest.quenlar.test/feedback/a2"), QStringLiteral("Bistro")}};
    // The co_return after the throw is never reached, but it makes the lambda a coroutine, so the
    // exception travels inside the task instead of leaving the call itself.
    ZQrCodeExportService noLogo(dialogs, [](ZQrCodeDesign) -> QCoro::Task<std::optional<QImage>> {
        throw std::runtime_error("QR logo request failed with status 404.");
        co_return std::nullopt;
    });
    // Holds the service by pointer, so both services must outlive the table of cases.
    struct Case {
        const char *what;
        ZQrCodeExportService *service;
        ZQrCodeExportOptions options;
        ZQrExportFailure::Cause cause;
    };
    const Case cases[] = {
        {"a card whose texts leave its code too small", &service, designed(classic.copyWith({.textBlocks = lines})),
         ZQrExportFailure::Cause::qrTooSmall},
        {"a logo that cannot be had", &noLogo,
         designed(classic.copyWith({.qrStyle = classic.qrStyle().copyWith({.logoScale = 0.18}),
                                    .logoUrl = QStringLiteral("https://cdn.quenlar.test/l.png")})),
         ZQrExportFailure::Cause::logoUnavailable},
    };
    for (const Case &c : cases) {
        dialogs->printedDocuments.clear();
        // A working print target is set on purpose: without one, the missing file would prove
        // nothing.
        dialogs->printToFile = path(QStringLiteral("printed.pdf"));
        // Stays empty when nothing is thrown, so a print that wrongly succeeds fails the
        // comparison too.
        std::optional<ZQrExportFailure::Cause> cause;
        try {
            test_support::runTask(c.service->printCards(tables, c.options, QStringLiteral("QR codes")));
        } catch (...) {
            cause = ZQrExportFailure::causeOf(std::current_exception());
        }
        EXPECT_EQ(cause, c.cause) << c.what;
        EXPECT_TRUE(dialogs->printedDocuments.isEmpty()) << c.what << ": the print dialog opened";
        EXPECT_FALSE(QFile::exists(*dialogs->printToFile)) << c.what << ": the printer got a job";
    }
}

TEST_F(Saving, AFailureOnceTheJobHasBegunAbortsIt)
{
    // Sheets whose card cannot be read back fail while they are drawn on the printer.
    const ZQrCodeExportOptions options(false, QString(), ZQrCodeExportTextPosition::bottom, false, 60, 1,
                                       ZQrCodeTemplate::classicSafe().design());
    // Handing over ready-made sheets with a null card image skips the stage where cards are made
    // and checked, so the error comes up after the dialog was accepted.
    const ZQrCodeExportService::PrintSheets broken{options, {ZQrRenderedCard{QImage(), QSizeF(80, 110), true, "x"}}};
    dialogs->printToFile = path(QStringLiteral("printed.pdf"));
    EXPECT_ANY_THROW(test_support::runTask(service.printSheets(broken, QStringLiteral("QR codes"))));
    // Unlike a card that cannot be made, this failure comes after the dialog, so the document is
    // recorded.
    EXPECT_EQ(dialogs->printedDocuments, QStringList{"QR codes"});
    EXPECT_FALSE(QFile::exists(*dialogs->printToFile)) << "the aborted job was printed";
}
