#pragma once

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
// margins, 8 mm gaps) and print jobs of the same sheets; saves files through the system dialogs. Sheets are written
// on the event loop, which gets a turn between two cards; their cards are drawn one after another, the next one on
// a worker thread while the current one is written (unless a code renderer is given, which is called on the
// caller's thread). Each distinct card is drawn once however many copies it has. The service keeps no state between
// calls.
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

    // The PNG file of one card at 300 DPI (with its DPI in the file). Fails with ZArgumentError for a bad link and
    // with ZStateError when the card cannot be drawn (raster too large, texts leave no room for a scannable code,
    // logo not to be had).
    QCoro::Task<QByteArray> buildPng(ZQrCodeExportItem item, ZQrCodeExportOptions options);
    // The PDF file of the cards of all tables, each repeated `copyCount` times, at most 1000 cards.
    QCoro::Task<QByteArray> buildPdf(QList<ZQrCodeExportItem> items, ZQrCodeExportOptions options);
    // Prints the sheets `buildPdf` would write on the printer the owner picks; false when the dialog was dismissed.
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
    static QCoro::Task<void> _paintSheets(Functions functions, QList<ZQrCodeExportItem> items,
                                          ZQrCodeExportOptions options, QPagedPaintDevice *device, QPainter *painter,
                                          double unitsPerPoint);

    Functions _functions;
};
