/*
 * Draws table cards through a render queue and delivers them as PNG bytes, as a PDF or on a
 * printer; finished bytes reach the disk through the save dialogs. Each build normalises the
 * options, checks every link, loads the logo once and then takes the cards from the queue in item
 * order. PDF and print share one sheet painter and differ in where its cards come from and in the
 * scale from points to device units. The work runs in coroutines that copy the injected functions
 * or dialogs before they wait, except where one member simply calls another.
 */
#include "features/qr_codes/domain/qr_code_export_service.h"

#include "features/qr_codes/domain/qr_card_render_queue.h"
#include "features/qr_codes/domain/qr_card_renderer.h"
#include "features/qr_codes/domain/qr_code_export_geometry.h"
#include "features/qr_codes/domain/qr_export_failure.h"
#include "platform/async/next_turn.h"
#include "platform/errors/z_exception.h"
#include "platform/files/file_batch.h"
#include "ui/design/fonts.h"
#include "utils/bounded_http_client.h"

#include <QBuffer>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

constexpr int maxStemLength = 100;
// Compared with the size the image reports before its pixels are decoded, each side on its own:
// 4096 x 4096 passes, 4097 x 10 does not.
constexpr int maxLogoSide = 4096;
// A logo is drawn at most a quarter of a 100 mm code at 300 DPI wide: a decoded logo never needs more than this.
constexpr int logoDecodeSide = 1024;
constexpr auto printDialogDelay = std::chrono::milliseconds(200);

// Print sheets keep their cards at the fastest compression: they are decoded again moments later.
constexpr int compactPngQuality = 80;

// Failure is reported as an empty array, which the caller has to test. For PNG the quality trades
// file size against time and loses no pixels; -1 leaves the choice to the writer.
QByteArray encodePng(const QImage &image, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

// Links are checked first, so a bad link is reported even when the list is also too long. `copies`
// must already be normalised to 1..100.
void validateItems(const QList<ZQrCodeExportItem> &items, int copies)
{
    for (const ZQrCodeExportItem &item : items)
        item.validate();
    if (items.isEmpty())
        throw ZArgumentError(QStringLiteral("items"), QStringLiteral("A PDF export needs at least one table."));
    // Copies count as cards and the product is taken in 64 bits: 10 tables with 100 copies make
    // 1000 and pass, 11 make 1100 and fail.
    if (qint64(items.size()) * copies > ZQrCodeExportService::maxPdfCards)
        throw ZArgumentError(QStringLiteral("items"), QStringLiteral("A PDF export may contain at most 1000 cards."));
}

// The owner-facing detail of a failure: a ZException's message, else its text form.
QString failureMessage(const std::exception_ptr &error)
{
    // Rethrowing is the way to get at the type behind an exception_ptr. Anything that is no
    // ZException falls through the empty handler to the general text form.
    try {
        std::rethrow_exception(error);
    } catch (const ZException &exception) {
        return exception.message();
    } catch (...) {}
    return errorText(error);
}

// The logo an export draws: loaded once for all its cards. A logo not to be had fails the export as such.
QCoro::Task<std::optional<QImage>> exportLogo(ZQrCodeExportService::LogoImageLoader loader,
                                              ZQrCodeExportOptions options)
{
    // Plain cards and designs without a logo leave here, so no loader is called for them.
    if (!options.design() || !options.design()->logoImageProvider())
        co_return std::nullopt;
    const ZQrCodeExportService::LogoImageLoader load = loader ? loader : ZQrCodeExportService::downloadLogo;
    std::optional<QImage> logo;
    try {
        QCoro::Task<std::optional<QImage>> loading = load(*options.design());
        logo = co_await std::move(loading);
    } catch (const ZQrExportFailure &) {
        // A loader may already have named its own cause; passing the failure on unchanged keeps
        // that cause from being replaced by logoUnavailable.
        throw;
    } catch (...) {
        throw ZQrExportFailure(ZQrExportFailure::Cause::logoUnavailable, failureMessage(std::current_exception()));
    }
    co_return logo;
}

// The way back from encodePng for cards kept as compressed bytes. Unreadable bytes throw, which
// lets printSheets abort the job instead of printing a blank card.
QImage decodedCard(const ZQrRenderedCard &card)
{
    QImage image;
    if (!image.loadFromData(card.png, "PNG"))
        throw ZStateError(QStringLiteral("A card of the print job could not be read back."));
    return image;
}

// A card already at hand, as the sheets take their cards.
QCoro::Task<ZQrRenderedCard> readyCard(ZQrRenderedCard card) { co_return card; }

// Undoes a job that began: the printer drops it; a printer writing into a file leaves no partial file behind.
void abortPrint(QPrinter &printer, QPainter &painter)
{
    // Abort comes first, because ending the painter on a live job would complete it. The file is
    // removed last, once the painter no longer writes to it.
    printer.abort();
    if (painter.isActive())
        painter.end();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
}

} // namespace

// Functions are stored as given, even when empty. exportLogo puts in the default loader when a
// logo is needed, and an empty renderer is what lets _cardQueue use a worker.
ZQrCodeExportService::ZQrCodeExportService(std::shared_ptr<ZQrExportDialogs> dialogs, LogoImageLoader logoImageLoader,
                                           DesignedQrRenderer designedQrRenderer)
    : _functions{std::move(dialogs), std::move(logoImageLoader), std::move(designedQrRenderer)}
{}

// Creates the queue from which a build takes its cards. `form` decides what a card carries: the
// raster alone for a PDF, or PNG bytes alone for files and print sheets.
std::unique_ptr<ZQrCardRenderQueue> ZQrCodeExportService::_cardQueue(const Functions &functions,
                                                                     QList<ZQrCodeExportItem> items,
                                                                     ZQrCodeExportOptions options, double dpi,
                                                                     std::optional<QImage> logo, CardForm form)
{
    // A code renderer of the caller's is called on the caller's thread, one card at a time, as it was given. The
    // card font is registered here, before a worker lays out text with it.
    ZFonts::ensureLoaded();
    const DesignedQrRenderer renderer = functions.designedQrRenderer;
    // Everything the drawing function needs is captured by value, so a worker never reaches into
    // the frame of the coroutine that started the export.
    return std::make_unique<ZQrCardRenderQueue>(
        items.size(), renderer ? 0 : 1, [items, options, dpi, logo, renderer, form](qsizetype index) {
            ZQrRenderedCard card = ZQrCardRenderer::render(items.at(index), options, dpi, logo, renderer);
            if (form == CardForm::image)
                return card;
            card.png = encodePng(card.image, form == CardForm::compactPng ? compactPngQuality : -1);
            // encodePng answers a failed write with no bytes; without this test an empty file
            // would pass as a finished card.
            if (card.png.isEmpty())
                throw ZStateError(card.designed ? QStringLiteral("Designed QR card rendering produced no PNG bytes.")
                                                : QStringLiteral("QR card rendering produced no PNG bytes."));
            // Only the file is kept: a long export holds no raster beyond the cards being drawn.
            card.image = QImage();
            return card;
        });
}

// Runs the list build with one item. That build returns one file per item or throws, so first()
// has an element to return.
QCoro::Task<QByteArray> ZQrCodeExportService::buildPng(ZQrCodeExportItem item, ZQrCodeExportOptions options)
{
    QCoro::Task<QList<QByteArray>> building = buildPngs({std::move(item)}, std::move(options));
    const QList<QByteArray> files = co_await std::move(building);
    co_return files.first();
}

QCoro::Task<QList<QByteArray>> ZQrCodeExportService::buildPngs(QList<ZQrCodeExportItem> items,
                                                               ZQrCodeExportOptions options)
{
    const Functions functions = _functions;
    // All links are checked before the logo is loaded, so a bad one costs no download. Unlike
    // validateItems, this path does not reject an empty list and sets no upper limit.
    for (const ZQrCodeExportItem &item : items)
        item.validate();
    const ZQrCodeExportOptions normalized = options.normalizedForRendering();
    const std::optional<QImage> logo = co_await exportLogo(functions.logoImageLoader, normalized);
    // The normalised options go in with their border setting intact: a PNG card has no sheet
    // around it that could draw the border later.
    const std::unique_ptr<ZQrCardRenderQueue> cards =
        _cardQueue(functions, items, normalized, ZQrCodeExportGeometry::pngDpi, logo, CardForm::png);
    QList<QByteArray> files;
    files.reserve(items.size());
    for (qsizetype index = 0; index < items.size(); ++index) {
        // Let the event loop breathe between two cards.
        co_await nextTurn();
        ZQrRenderedCard card = co_await cards->take();
        files.append(std::move(card.png));
    }
    co_return files;
}

// The A4 sheets of an export: every card of the same size (a design's frame, or the plain card of the shared
// caption), laid out by the one page grid, items in their order and the copies of one item side by side.
QCoro::Task<void> ZQrCodeExportService::_paintSheets(ZQrCodeExportOptions options, qsizetype cardCount,
                                                     NextCard nextCard, QPagedPaintDevice *device, QPainter *painter,
                                                     double unitsPerPoint)
{
    using Geometry = ZQrCodeExportGeometry;
    // A design brings its own frame, so its cards get neither padding nor a border here; a plain
    // card gets padding on all four sides and, if asked for, a border around it.
    const bool designed = options.design().has_value();
    const bool border = !designed && options.showBorder();
    const int copies = options.normalizedCopyCount();
    const double paddingPt = designed ? 0 : Geometry::mmToPt(Geometry::pdfCardPaddingMm);
    const double marginPt = Geometry::mmToPt(Geometry::pageMarginMm);
    const double gapPt = Geometry::mmToPt(Geometry::cardGapMm);

    painter->save();
    // From here on every length is in points. The scale turns them into device units: 1.0 for a
    // PDF at 72 DPI, about 4.17 for a printer at 300 DPI.
    painter->scale(unitsPerPoint, unitsPerPoint);
    // Without this hint Qt may store images in a PDF as JPEG, whose artefacts would soften the
    // edges of the QR modules.
    painter->setRenderHint(QPainter::LosslessImageRendering, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setRenderHint(QPainter::Antialiasing, true);
    ZQrCodeExportPageLayout grid;
    // Runs on over all items and copies, so the copies of one table may continue on the next page
    // and the next table follows directly after them.
    int placed = 0;
    for (qsizetype index = 0; index < cardCount; ++index) {
        // Let the event loop breathe between two cards.
        co_await nextTurn();
        const ZQrRenderedCard card = co_await nextCard();
        // The millimetre size comes from the rendered card, not from its pixels, so cards drawn at
        // different DPI take the same room on the sheet.
        const QSizeF cardPt(Geometry::mmToPt(card.sizeMm.width()) + 2 * paddingPt,
                            Geometry::mmToPt(card.sizeMm.height()) + 2 * paddingPt);
        // The first card fixes the grid for the whole export. This relies on all cards having the
        // same size; a larger one later would run into its neighbours.
        if (index == 0)
            grid = Geometry::pageGrid(cardPt / Geometry::pointsPerMm);
        for (int copy = 0; copy < copies; ++copy, ++placed) {
            const int onPage = placed % grid.cardsPerPage();
            // The page is turned just before a card needs it, never after the last one, so no
            // blank page trails. With 4 cards a page, card number 4 (counted from 0) opens page
            // two.
            if (placed > 0 && onPage == 0)
                device->newPage();
            // Cards fill a row from left to right, then the next row: with 2 columns, place 3 is
            // column 3 % 2 = 1 and row 3 / 2 = 1.
            const QRectF box(marginPt + (onPage % grid.columns) * (cardPt.width() + gapPt),
                             marginPt + (onPage / grid.columns) * (cardPt.height() + gapPt), cardPt.width(),
                             cardPt.height());
            const QRectF inner = box.adjusted(paddingPt, paddingPt, -paddingPt, -paddingPt);
            // Pixel counts are whole numbers, so their ratio can differ slightly from the
            // millimetre size. The image is fitted and centred rather than stretched, which keeps
            // the modules square.
            QSizeF fitted = card.image.size().toSizeF();
            fitted.scale(inner.size(), Qt::KeepAspectRatio);
            // The same image every copy: the PDF stores it once.
            painter->drawImage(QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
                               card.image);
            // The border follows the outer box, padding included, which is why the raster must
            // come without one: otherwise a plain card would show two.
            if (border) {
                const double radius = Geometry::mmToPt(2);
                painter->setPen(QPen(QColor(158, 158, 158), 0.7));
                painter->setBrush(Qt::NoBrush);
                painter->drawRoundedRect(box, radius, radius);
            }
        }
    }
    // Undoes the scale and hints but leaves the painter active: ending it, and checking that this
    // worked, is the caller's part.
    painter->restore();
}

namespace {

// Plain cards are drawn without a border: the sheet draws it around their padding.
ZQrCodeExportOptions sheetRasterOptions(const ZQrCodeExportOptions &options)
{
    // The absent design argument keeps the current design, which is none in this branch; only the
    // border is switched off.
    return options.design() ? options : options.copyWith(std::nullopt, false);
}

} // namespace

QCoro::Task<QByteArray> ZQrCodeExportService::buildPdf(QList<ZQrCodeExportItem> items, ZQrCodeExportOptions options)
{
    const Functions functions = _functions;
    const ZQrCodeExportOptions normalized = options.normalizedForRendering();
    validateItems(items, normalized.normalizedCopyCount());
    // Two sets of options are in use from here: these draw the single cards, while `normalized`
    // still knows about the border and goes to the sheet painter.
    const ZQrCodeExportOptions rasterOptions = sheetRasterOptions(normalized);
    const std::optional<QImage> logo = co_await exportLogo(functions.logoImageLoader, rasterOptions);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Quenlar"));
    // Zero margins put the origin at the corner of the paper, so the margin added by the sheet
    // painter is the only one.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // At 72 DPI one device unit is one point, which matches the scale of 1.0 passed below. Images
    // keep all their pixels regardless. Page layout and resolution are set before the painter
    // starts the document.
    writer.setResolution(72);
    QPainter painter(&writer);
    // Most of a card's time is the writer compressing its image on this thread: meanwhile a worker draws the next.
    const std::unique_ptr<ZQrCardRenderQueue> cards =
        _cardQueue(functions, items, rasterOptions, ZQrCodeExportGeometry::pdfDpi, logo, CardForm::image);
    // A plain pointer for the lambda, since a std::function needs a copyable capture and the
    // unique_ptr is not. `cards` stays the owner and outlives the awaited painting.
    ZQrCardRenderQueue *queue = cards.get();
    co_await _paintSheets(
        normalized, items.size(), [queue] { return queue->take(); }, &writer, &painter, 1.0);
    // The end of the document is written only here, so the bytes are no complete PDF until this
    // has succeeded.
    if (!painter.end())
        throw ZStateError(QStringLiteral("The PDF document could not be written."));
    buffer.close();
    co_return bytes;
}

QCoro::Task<ZQrCodeExportService::PrintSheets> ZQrCodeExportService::buildPrintSheets(QList<ZQrCodeExportItem> items,
                                                                                      ZQrCodeExportOptions options)
{
    const Functions functions = _functions;
    const ZQrCodeExportOptions normalized = options.normalizedForRendering();
    validateItems(items, normalized.normalizedCopyCount());
    const ZQrCodeExportOptions rasterOptions = sheetRasterOptions(normalized);
    const std::optional<QImage> logo = co_await exportLogo(functions.logoImageLoader, rasterOptions);
    const std::unique_ptr<ZQrCardRenderQueue> cards =
        _cardQueue(functions, items, rasterOptions, ZQrCodeExportGeometry::pdfDpi, logo, CardForm::compactPng);
    // Holds the normalised options rather than the raster ones: the cards were drawn without a
    // border, and printSheets needs the setting to draw it.
    PrintSheets sheets{normalized, {}};
    sheets.cards.reserve(items.size());
    for (qsizetype index = 0; index < items.size(); ++index) {
        co_await nextTurn();
        sheets.cards.append(co_await cards->take());
    }
    co_return sheets;
}

QCoro::Task<bool> ZQrCodeExportService::printSheets(PrintSheets sheets, QString documentName)
{
    const Functions functions = _functions;
    // Let notices and page changes settle before the system dialog takes the focus.
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(printDialogDelay);
    co_await qCoro(pause).waitForTimeout();
    // No printer means the dialog was dismissed. Nothing has begun at this point, so there is
    // nothing to abort.
    std::unique_ptr<QPrinter> printer = co_await functions.dialogs->choosePrinter(documentName);
    if (!printer)
        co_return false;
    printer->setDocName(documentName);
    // Full page mode puts the origin at the edge of the paper instead of the printable area, so
    // the cards sit where the PDF has them.
    printer->setFullPage(true);
    QPainter painter;
    // Thrown outside the try block below: a job that never started needs no abort.
    if (!painter.begin(printer.get()))
        throw ZStateError(QStringLiteral("The printer could not be started."));
    std::exception_ptr failure;
    try {
        // The counter and the pointer to the sheets live in this coroutine's frame; the lambda may
        // refer to them because the painting is awaited here before they go.
        qsizetype next = 0;
        const PrintSheets *built = &sheets;
        QCoro::Task<void> painting = _paintSheets(
            sheets.options, sheets.cards.size(),
            [built, &next] {
                // Works on a copy, so clearing the bytes leaves the sheets untouched. Cards are
                // decoded one by one as the painter asks, which keeps a long job from holding all
                // its rasters at once.
                ZQrRenderedCard card = built->cards.at(next++);
                card.image = decodedCard(card);
                card.png.clear();
                return readyCard(std::move(card));
            },
            printer.get(), &painter, printer->resolution() / 72.0);
        co_await std::move(painting);
        if (!painter.end())
            throw ZStateError(QStringLiteral("The print job could not be finished."));
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached for an unreadable card, a failure while painting and an end() that did not succeed.
    // The job is undone first, then the caller gets the original exception.
    if (failure) {
        abortPrint(*printer, painter);
        std::rethrow_exception(failure);
    }
    co_return true;
}

// The service is used a second time after the sheets are built, so it must stay alive until
// printing has started.
QCoro::Task<bool> ZQrCodeExportService::printCards(QList<ZQrCodeExportItem> items, ZQrCodeExportOptions options,
                                                   QString documentName)
{
    QCoro::Task<PrintSheets> building = buildPrintSheets(std::move(items), std::move(options));
    PrintSheets sheets = co_await std::move(building);
    QCoro::Task<bool> printing = printSheets(std::move(sheets), std::move(documentName));
    const bool printed = co_await std::move(printing);
    co_return printed;
}

QCoro::Task<bool> ZQrCodeExportService::_saveOne(std::shared_ptr<ZQrExportDialogs> dialogs, QByteArray bytes,
                                                 QString suggestedName, QString fileTypeLabel, QString extension)
{
    const std::optional<QString> chosen =
        co_await dialogs->chooseSaveFile(ensureExtension(suggestedName, extension), fileTypeLabel, extension);
    if (!chosen || chosen->isEmpty())
        co_return false;
    // A name typed without the extension gets it here: "table.1" becomes "table.1.png", while
    // "table.PNG" stays as it is.
    const QString path = ensureExtension(*chosen, extension);
    // The dialog asked about the name it returned; a file under the amended name needs its own answer.
    bool replace = true;
    QStringList replaced;
    // Asks only when the extension changed the path and a file is already there. For an unchanged
    // path the answer given in the save dialog stands.
    if (path != *chosen && QFileInfo::exists(path)) {
        replaced.append(QFileInfo(path).fileName());
        replace = co_await dialogs->confirmReplace(replaced);
    }
    if (!replace)
        co_return false;
    QList<ZFileBatch::File> file;
    file.append(ZFileBatch::File{path, bytes});
    ZFileBatch::write(file);
    co_return true;
}

QCoro::Task<bool> ZQrCodeExportService::savePng(QByteArray bytes, QString suggestedName)
{
    return _saveOne(_functions.dialogs, std::move(bytes), std::move(suggestedName), QStringLiteral("PNG image"),
                    QStringLiteral("png"));
}

QCoro::Task<bool> ZQrCodeExportService::savePdf(QByteArray bytes, QString suggestedName)
{
    return _saveOne(_functions.dialogs, std::move(bytes), std::move(suggestedName), QStringLiteral("PDF"),
                    QStringLiteral("pdf"));
}

QCoro::Task<bool> ZQrCodeExportService::savePngs(QList<ZQrCodeNamedBytes> files)
{
    const std::shared_ptr<ZQrExportDialogs> dialogs = _functions.dialogs;
    if (files.isEmpty())
        co_return false;
    for (const ZQrCodeNamedBytes &file : files) {
        // Names are checked before any dialog opens, and each must be its own last path part:
        // "a/b.png" fails because that part is "b.png". The dot names pass that comparison and the
        // backslash is an ordinary character on some platforms, so these are tested separately.
        const QString name = file.fileName;
        if (name.isEmpty() || name != QFileInfo(name).fileName() || name == QLatin1String(".")
            || name == QLatin1String("..") || name.contains(QLatin1Char('\\')))
            throw ZArgumentError(QStringLiteral("fileName"), QStringLiteral("Must be a plain file name."), name);
    }
    const std::optional<QString> folder = co_await dialogs->chooseFolder();
    if (!folder || folder->isEmpty())
        co_return false;
    const QDir dir(*folder);
    // All clashes are collected first, so the owner answers one question for the whole folder and
    // a refusal leaves every file unwritten.
    QStringList existing;
    for (const ZQrCodeNamedBytes &file : files) {
        if (QFileInfo::exists(dir.filePath(file.fileName)))
            existing << file.fileName;
    }
    bool replace = true;
    if (!existing.isEmpty())
        replace = co_await dialogs->confirmReplace(existing);
    if (!replace)
        co_return false;
    // All of the files or none: a card that cannot be written leaves the folder as it was.
    QList<ZFileBatch::File> batch;
    for (const ZQrCodeNamedBytes &file : files)
        batch.append(ZFileBatch::File{dir.filePath(file.fileName), file.bytes});
    ZFileBatch::write(batch);
    co_return true;
}

QString ZQrCodeExportService::pngFileName(const QString &label)
{
    return sanitizeFileName(label) + QStringLiteral("_qr.png");
}

QString ZQrCodeExportService::pdfFileName(const QString &label)
{
    return sanitizeFileName(label) + QStringLiteral("_qr.pdf");
}

QString ZQrCodeExportService::sanitizeFileName(const QString &text)
{
    // With Unicode properties a no-break space counts as blank too; otherwise it would be dropped
    // as a foreign character and the words around it would join.
    static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression others(QStringLiteral("[^a-z0-9_-]+"));
    static const QRegularExpression underscores(QStringLiteral("_+"));
    static const QRegularExpression edges(QStringLiteral("^_+|_+$"));
    // The order matters: lower case first, since only a-z survive, and blanks before the removal,
    // or words would run together. Underscores are merged afterwards because a removal can bring
    // two side by side: "Bar / 3" becomes "bar_/_3", then "bar__3", then "bar_3".
    QString name = text.trimmed().toLower();
    name.replace(blanks, QStringLiteral("_"));
    name.remove(others);
    name.replace(underscores, QStringLiteral("_"));
    name.remove(edges);
    // Every platform takes a name of this length with the suffixes the export adds.
    name = name.left(maxStemLength);
    // The cut can leave an underscore at the end: 99 letters followed by "_b" are cut to 100
    // characters, and this brings them to 99.
    name.remove(edges);
    // Reached for labels without any Latin letter, digit or hyphen. Different labels can therefore
    // yield the same name.
    return name.isEmpty() ? QStringLiteral("qr_code") : name;
}

QString ZQrCodeExportService::ensureExtension(const QString &name, const QString &extension)
{
    const QString suffix = QLatin1Char('.') + extension.toLower();
    if (name.endsWith(suffix, Qt::CaseInsensitive))
        return name;
    return name + suffix;
}

QImage ZQrCodeExportService::decodeLogo(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader tells the size without decoding the pixels, so an oversized image is refused
    // before memory is spent on it. An image whose size cannot be told is refused as well.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxLogoSide || size.height() > maxLogoSide)
        throw ZStateError(QStringLiteral("QR logo image could not be decoded."));
    // Only shrinks, keeping the proportions: 4096 x 2048 is read as 1024 x 512, while a 300 x 200
    // logo keeps its size.
    if (size.width() > logoDecodeSide || size.height() > logoDecodeSide)
        reader.setScaledSize(size.scaled(logoDecodeSide, logoDecodeSide, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    // A readable size does not mean readable pixels: truncated or damaged data shows up only here.
    if (image.isNull())
        throw ZStateError(QStringLiteral("QR logo image could not be decoded."));
    return image;
}

QCoro::Task<std::optional<QImage>> ZQrCodeExportService::downloadLogo(ZQrCodeDesign design)
{
    const std::optional<QUrl> source = design.logoImageProvider();
    if (!source)
        co_return std::nullopt;
    // Parsed again from its text in strict mode, which corrects nothing. An address without a
    // scheme is refused before a client is created.
    const QUrl url(source->toString(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        throw ZStateError(QStringLiteral("QR logo URL is invalid."));
    ZBoundedHttpClient client;
    ZHttpResponse response;
    std::exception_ptr failure;
    try {
        response = co_await client.get(url);
    } catch (...) {
        failure = std::current_exception();
    }
    // The exception is held back so that the client is closed on both paths, before the failure is
    // passed on or the answer is judged.
    client.close();
    if (failure)
        std::rethrow_exception(failure);
    if (response.statusCode() < 200 || response.statusCode() > 299)
        throw ZStateError(QStringLiteral("QR logo request failed with status %1.").arg(response.statusCode()));
    co_return decodeLogo(response.body);
}
