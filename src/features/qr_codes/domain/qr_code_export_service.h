#pragma once

#include "features/qr_codes/domain/qr_card_render_queue.h"
#include "features/qr_codes/domain/qr_code_export_item.h"
#include "features/qr_codes/domain/qr_code_export_options.h"
#include "features/qr_codes/domain/qr_code_named_bytes.h"
#include "features/qr_codes/domain/qr_export_dialogs.h"
#include "platform/qr/qr_decoration.h"
#include "platform/qr/qr_matrix.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPainter;

// Turns tables into table cards: 300-DPI PNG images, A4 PDF sheets (cards at 220 DPI, copies side by side, 14 mm
// margins, 8 mm gaps) and print jobs of the same sheets; saves files through the system dialogs. Cards are drawn
// one after another, the next one on a worker thread while the event loop handles the current one and gets a turn
// between two cards (unless a code renderer is given, which is called on the caller's thread). Each distinct card is
// drawn once however many copies it has, and the logo once per export. The service keeps no state between calls.
class ZQrCodeExportService {
public:
    static constexpr int maxPdfCards = 1000;

    // The logo of a designed card, or none when the design shows none; fails when a logo is set and cannot be had.
    using LogoImageLoader = std::function<QCoro::Task<std::optional<QImage>>(ZQrCodeDesign design)>;
    // The styled QR code of a designed card as a square image of `edge` pixels; a null image is a failure. Called
    // on the caller's thread only.
    using DesignedQrRenderer =
        std::function<QImage(const ZQrMatrix &matrix, const ZQrDecoration &decoration, int edge)>;

    // Functions not given take their defaults: the logo is downloaded through a bounded HTTP client of its own,
    // the code is painted by the QR painter.
    explicit ZQrCodeExportService(std::shared_ptr<ZQrExportDialogs> dialogs, LogoImageLoader logoImageLoader = {},
                                  DesignedQrRenderer designedQrRenderer = {});

    // The sheets of a print job: every card drawn and kept (compressed, losslessly) with the options that place them.
    struct PrintSheets {
        ZQrCodeExportOptions options;
        QList<ZQrRenderedCard> cards;
    };

    // The PNG file of one card at 300 DPI (with its DPI in the file). Fails with ZArgumentError for a bad link and
    // with ZStateError when the card cannot be drawn (raster too large); a ZQrExportFailure tells a code that the
    // texts leave too small to scan and a logo not to be had.
    QCoro::Task<QByteArray> buildPng(ZQrCodeExportItem item, ZQrCodeExportOptions options);
    // The PNG files of the cards of all tables, in their order; every link is checked before anything is drawn.
    QCoro::Task<QList<QByteArray>> buildPngs(QList<ZQrCodeExportItem> items, ZQrCodeExportOptions options);
    // The PDF file of the cards of all tables, each repeated `copyCount` times, at most 1000 cards.
    QCoro::Task<QByteArray> buildPdf(QList<ZQrCodeExportItem> items, ZQrCodeExportOptions options);
    // The sheets `buildPdf` would write, ready for a printer: a card that cannot be drawn fails here, before any
    // printer is asked for.
    QCoro::Task<PrintSheets> buildPrintSheets(QList<ZQrCodeExportItem> items, ZQrCodeExportOptions options);
    // Prints built sheets on the printer the owner picks; false when the dialog was dismissed. A failure once the
    // job has begun aborts it, so the printer gets nothing of it.
    QCoro::Task<bool> printSheets(PrintSheets sheets, QString documentName);
    // buildPrintSheets, then printSheets.
    QCoro::Task<bool> printCards(QList<ZQrCodeExportItem> items, ZQrCodeExportOptions options, QString documentName);

    // Save dialogs: true when saved, false when the owner cancelled. Files are written whole or not at all.
    QCoro::Task<bool> savePng(QByteArray bytes, QString suggestedName);
    QCoro::Task<bool> savePdf(QByteArray bytes, QString suggestedName);
    // Several PNG files into one folder; false for an empty list, a cancelled folder dialog or when the owner does
    // not want files of the same names replaced.
    QCoro::Task<bool> savePngs(QList<ZQrCodeNamedBytes> files);

    // "<stem>_qr.png" and "<stem>_qr.pdf" of a table label.
    static QString pngFileName(const QString &label);
    static QString pdfFileName(const QString &label);
    // Lower case, blanks as "_", only a-z, 0-9, "_" and "-", at most 100 characters; "qr_code" when nothing is left.
    static QString sanitizeFileName(const QString &text);
    // The name with "." and the extension appended unless it already ends with them (in any letter case).
    static QString ensureExtension(const QString &name, const QString &extension);

    // The default logo loader: none without a logo link or room for it; otherwise one download through a bounded
    // HTTP client (PNG, JPEG or WebP, at most 2 MiB) and a checked decode.
    static QCoro::Task<std::optional<QImage>> downloadLogo(ZQrCodeDesign design);
    // Fails with ZStateError unless the bytes are an image of at most 4096 x 4096 pixels.
    static QImage decodeLogo(const QByteArray &bytes);

private:
    struct Functions {
        std::shared_ptr<ZQrExportDialogs> dialogs;
        LogoImageLoader logoImageLoader;
        DesignedQrRenderer designedQrRenderer;
    };

    static QCoro::Task<bool> _saveOne(std::shared_ptr<ZQrExportDialogs> dialogs, QByteArray bytes,
                                      QString suggestedName, QString fileTypeLabel, QString extension);
    // The cards of an export in their order, drawn ahead on the render queue, as images or as PNG bytes.
    enum class CardForm {
        image,
        png,
        compactPng,
    };
    static std::unique_ptr<ZQrCardRenderQueue> _cardQueue(const Functions &functions, QList<ZQrCodeExportItem> items,
                                                          ZQrCodeExportOptions options, double dpi,
                                                          std::optional<QImage> logo, CardForm form);
    using NextCard = std::function<QCoro::Task<ZQrRenderedCard>()>;
    static QCoro::Task<void> _paintSheets(ZQrCodeExportOptions options, qsizetype cardCount, NextCard nextCard,
                                          QPagedPaintDevice *device, QPainter *painter, double unitsPerPoint);

    Functions _functions;
};
