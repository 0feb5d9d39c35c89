#pragma once

#include "features/qr_codes/domain/qr_code_export_options.h"
#include "features/qr_codes/domain/qr_code_export_page_layout.h"

#include <QSizeF>
#include <QString>

// Millimetres to pixels and points, the sizes of cards and the grid of cards on an A4 page. Static functions only.
class ZQrCodeExportGeometry {
public:
    static constexpr double pngDpi = 300;
    static constexpr double pdfDpi = 220;
    static constexpr double pointsPerMm = 72.0 / 25.4;
    static constexpr double pageWidthMm = 210;
    static constexpr double pageHeightMm = 297;
    static constexpr double pageMarginMm = 14;
    static constexpr double cardGapMm = 8;
    // The room a plain card gets around it on a PDF page, on every side.
    static constexpr double pdfCardPaddingMm = 5;
    static constexpr int maxRasterSide = 3072;
    static constexpr qint64 maxRasterPixels = 8LL * 1024 * 1024;

    // Rounded to the nearest pixel, halves away from zero. Fails with ZArgumentError for negative or non-finite
    // millimetres and for a DPI that is not a positive finite number.
    static int mmToPx(double mm, double dpi);
    static double mmToPt(double mm) { return mm * pointsPerMm; }
    // The widest a plain caption may be: 0.72 x the QR code beside it (at least 1 px), the QR code's width above or
    // below it.
    static int textMaxWidthPx(ZQrCodeExportTextPosition position, int qrSizePx);
    static double textMaxWidthMm(ZQrCodeExportTextPosition position, double dpi, double qrSizeMm);
    // The caption's font size: 6.5 % of the QR code's pixels, at least 36 px, in millimetres.
    static double textFontSizeMm(double qrSizeMm, double dpi);
    // The plain caption laid out bold at that size and width, at most six lines: its size in millimetres.
    static QSizeF textLayoutMm(const QString &caption, double dpi, double maxWidthMm, double qrSizeMm);

    // The card in millimetres: a designed card's frame, or a plain card's QR code, caption, 4 mm gap and 7 mm
    // margins. Expects normalised options.
    static QSizeF cardContentSizeMm(const ZQrCodeExportOptions &options, double dpi);
    // What one card takes on a PDF page: plain cards get 5 mm of padding on every side.
    static QSizeF pdfCardSizeMm(const ZQrCodeExportOptions &options);
    static ZQrCodeExportPageLayout pdfPageLayout(const ZQrCodeExportOptions &options);
    // The one grid rule of A4 pages, shared by the page count shown before an export and the PDF writer: as many
    // cards of this size as fit between the 14 mm margins with 8 mm gaps, at least one, an exact fit counting.
    static ZQrCodeExportPageLayout pageGrid(QSizeF cardSizeMm);

    // Fails with ZStateError unless both sides are 1 to 3072 px and the card has at most 8,388,608 px.
    static void validateRasterDimensions(int widthPx, int heightPx);

    // The font family of every card text.
    static QString cardFontFamily();
};
