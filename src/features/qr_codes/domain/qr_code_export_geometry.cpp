/*
 * Computes card sizes in millimetres and how many cards fit on a page. Plain cards are measured
 * from the QR code size and the laid-out caption, designed cards take their frame as it is.
 * Caption limits pass through whole pixels at the given DPI, so the same card can measure slightly
 * differently for PNG and PDF. The resulting card size then feeds the page grid.
 */
#include "features/qr_codes/domain/qr_code_export_geometry.h"

#include "platform/errors/z_exception.h"
#include "platform/text/text_block_layout.h"
#include "ui/design/fonts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// An exact fit must count as a fit in millimetres and in points alike.
constexpr double fitTolerance = 1e-9;

// n cards need n cards and n - 1 gaps, hence one gap is added to the room. For 182 mm of room and
// 8 mm gaps, 87 mm cards give 190 / 95 = 2, an exact fit that the tolerance protects from rounding
// down to 1.
int fitCount(double roomMm, double cardMm, double gapMm)
{
    const double count = std::floor((roomMm + gapMm) / (cardMm + gapMm) + fitTolerance);
    if (!std::isfinite(count))
        return 1;
    // Clamped as a double, since converting an out-of-range double to int is undefined. A card
    // larger than the room gives 0 and is raised to 1.
    return int(std::clamp(count, 1.0, 10000.0));
}

bool besideQr(ZQrCodeExportTextPosition position)
{
    return position == ZQrCodeExportTextPosition::left || position == ZQrCodeExportTextPosition::right;
}

} // namespace

int ZQrCodeExportGeometry::mmToPx(double mm, double dpi)
{
    if (!std::isfinite(mm) || mm < 0 || !std::isfinite(dpi) || dpi <= 0)
        throw ZArgumentError(QStringLiteral("mm"),
                             QStringLiteral("Millimeters and DPI must be finite and non-negative."));
    // 60 mm at 300 DPI is 708.66, so 709 px. The cap is applied before the conversion to int, so
    // huge sizes cannot overflow it.
    const double px = std::round(mm / 25.4 * dpi);
    return int(std::min(px, double(std::numeric_limits<int>::max())));
}

int ZQrCodeExportGeometry::textMaxWidthPx(ZQrCodeExportTextPosition position, int qrSizePx)
{
    if (besideQr(position))
        return std::max(int(std::round(qrSizePx * 0.72)), 1);
    return qrSizePx;
}

double ZQrCodeExportGeometry::textMaxWidthMm(ZQrCodeExportTextPosition position, double dpi, double qrSizeMm)
{
    return textMaxWidthPx(position, mmToPx(qrSizeMm, dpi)) / dpi * 25.4;
}

double ZQrCodeExportGeometry::textFontSizeMm(double qrSizeMm, double dpi)
{
    // The 36 px floor weighs more at a low DPI. A 60 mm code is 709 px at 300 DPI and gives 46.1
    // px or 3.9 mm, but 520 px at 220 DPI gives 33.8 px, raised to 36 px or 4.2 mm.
    return std::max(mmToPx(qrSizeMm, dpi) * 0.065, 36.0) / dpi * 25.4;
}

QSizeF ZQrCodeExportGeometry::textLayoutMm(const QString &caption, double dpi, double maxWidthMm, double qrSizeMm)
{
    const ZTextBlockLayout layout(caption, {cardFontFamily(), textFontSizeMm(qrSizeMm, dpi), 700}, maxWidthMm);
    return QSizeF(layout.width(), layout.height());
}

QSizeF ZQrCodeExportGeometry::cardContentSizeMm(const ZQrCodeExportOptions &options, double dpi)
{
    if (options.design())
        return QSizeF(options.design()->frameWidthMm(), options.design()->frameHeightMm());
    const double q = options.qrSizeMm();
    if (!options.hasVisibleText())
        return QSizeF(q + 14, q + 14);
    const ZQrCodeExportTextPosition position = options.textPosition();
    const QSizeF caption = textLayoutMm(options.text().trimmed(), dpi, textMaxWidthMm(position, dpi, q), q);
    // With a 60 mm code and a 40 x 10 mm caption, the card is 118 x 74 mm with the caption beside
    // the code and 74 x 88 mm with it above or below.
    if (besideQr(position))
        return QSizeF(caption.width() + 14 + 4 + q, std::max(caption.height(), q) + 14);
    return QSizeF(std::max(caption.width(), q) + 14, caption.height() + 14 + 4 + q);
}

QSizeF ZQrCodeExportGeometry::pdfCardSizeMm(const ZQrCodeExportOptions &options)
{
    if (options.design())
        return QSizeF(options.design()->frameWidthMm(), options.design()->frameHeightMm());
    const QSizeF content = cardContentSizeMm(options, pdfDpi);
    // A plain 60 mm code without caption is 74 mm square and takes 84 mm here, which pageGrid
    // turns into 2 columns and 3 rows.
    return QSizeF(content.width() + 2 * pdfCardPaddingMm, content.height() + 2 * pdfCardPaddingMm);
}

ZQrCodeExportPageLayout ZQrCodeExportGeometry::pageGrid(QSizeF cardSizeMm)
{
    ZQrCodeExportPageLayout layout;
    layout.cardSizeMm = cardSizeMm;
    layout.columns = fitCount(pageWidthMm - 2 * pageMarginMm, cardSizeMm.width(), cardGapMm);
    layout.rows = fitCount(pageHeightMm - 2 * pageMarginMm, cardSizeMm.height(), cardGapMm);
    return layout;
}

ZQrCodeExportPageLayout ZQrCodeExportGeometry::pdfPageLayout(const ZQrCodeExportOptions &options)
{
    return pageGrid(pdfCardSizeMm(options));
}

void ZQrCodeExportGeometry::validateRasterDimensions(int widthPx, int heightPx)
{
    // Both limits are needed: 3072 x 3072 px passes the side limit but has 9,437,184 pixels and is
    // refused.
    if (widthPx <= 0 || heightPx <= 0 || widthPx > maxRasterSide || heightPx > maxRasterSide
        || qint64(widthPx) * qint64(heightPx) > maxRasterPixels)
        throw ZStateError(QStringLiteral("QR export raster exceeds the 3072px / 8388608-pixel safety limit."));
}

QString ZQrCodeExportGeometry::cardFontFamily()
{
    // Loading comes first so that textLayoutMm measures captions with the font already available.
    ZFonts::ensureLoaded();
    return ZFonts::interFamily();
}
