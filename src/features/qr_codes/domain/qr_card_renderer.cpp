/*
 * Turns one export item into a raster card: the layout is computed first, its pixel size is
 * checked, the code is encoded, and the layout then paints everything into a fresh image. Cards
 * with a design and plain cards take separate branches, which differ in the layout, the error
 * correction and who draws the code. Both branches allocate the image through the same helper and,
 * once painting has ended, relabel its pixels when the card is opaque. Nothing is kept here
 * between calls.
 */
#include "features/qr_codes/domain/qr_card_renderer.h"

#include "features/qr_codes/domain/qr_code_export_geometry.h"
#include "features/qr_codes/domain/qr_export_failure.h"
#include "platform/errors/z_exception.h"
#include "platform/qr/qr_painter.h"

#include <QPainter>

#include <cmath>

namespace {

QImage cardImage(const ZQrCardLayout &layout, double dpi)
{
    // A new QImage holds uninitialised pixels, so whatever the layout leaves unpainted would show
    // as garbage.
    QImage image(int(layout.size().width()), int(layout.size().height()), QImage::Format_ARGB32_Premultiplied);
    // An opaque card's background replaces every pixel: only a card with see-through parts needs a clear start.
    if (!layout.isOpaque())
        image.fill(Qt::transparent);
    // Qt stores the resolution in whole dots per metre, and an inch is 0.0254 m: 300 dpi gives 300
    // / 0.0254 = 11811.02, stored as 11811.
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// An opaque card's premultiplied pixels are its RGB pixels as they stand: as such (no copy), the PNG encoder writes
// three channels instead of four and the PDF writer takes the image without converting it or looking for a mask.
void markOpaque(QImage &image, const ZQrCardLayout &layout)
{
    if (layout.isOpaque())
        image.reinterpretAsFormat(QImage::Format_RGB32);
}

} // namespace

ZQrDecoration ZQrCardRenderer::plainDecoration()
{
    ZQrDecoration decoration;
    decoration.backgroundColor = 0xFFFFFFFF;
    decoration.shape = ZQrShape(ZQrShapePart::squares(ZQrPaint::solid(0xFF000000), 1, 0, true));
    // No margin is added to the code here, so a light border around it has to come from the
    // layout.
    decoration.quietZoneModules = 0;
    return decoration;
}

// Has the signature of DesignedQrRenderer, so it can be passed to render() as it is.
QImage ZQrCardRenderer::paintDesignedQr(const ZQrMatrix &matrix, const ZQrDecoration &decoration, int edge)
{
    return ZQrPainter::render(matrix, decoration, edge);
}

ZQrRenderedCard ZQrCardRenderer::render(const ZQrCodeExportItem &item, const ZQrCodeExportOptions &options, double dpi,
                                        const std::optional<QImage> &logo, const DesignedQrRenderer &designedQrRenderer)
{
    ZQrRenderedCard card;
    if (const std::optional<ZQrCodeDesign> &design = options.design()) {
        // dpi / 25.4 is pixels per millimetre: at 300 dpi about 11.81, so 80 mm come to about 945
        // pixels.
        const ZQrCardLayout layout = ZQrCardLayout::designed(*design, item.restaurantName, item.label, dpi / 25.4,
                                                             ZQrCardLayout::Units::wholePixels);
        // Checked before encoding and allocating, so an oversized card fails before memory is
        // claimed for it.
        ZQrCodeExportGeometry::validateRasterDimensions(int(layout.size().width()), int(layout.size().height()));
        if (layout.isQrTooSmall())
            throw ZQrExportFailure(ZQrExportFailure::Cause::qrTooSmall,
                                   QStringLiteral("The texts of the card leave its QR code only %1 mm, too small to "
                                                  "scan (at least %2 mm). Shorten the texts or make the card larger.")
                                       .arg(layout.qrEdgeMm(), 0, 'f', 1)
                                       .arg(ZQrCardLayout::minimumScannableQrMm, 0, 'f', 0));
        // A logo covers modules of the code. The high level can restore roughly 30 % of the
        // codewords, the medium level of the plain branch roughly 15 %.
        const ZQrMatrix matrix = ZQrMatrix::encode(item.url.toUtf8(), ZQrErrorCorrection::high);
        // The logo shows only when one was loaded.
        const ZQrDecoration decoration = design->normalizedForRendering().toQrDecoration(logo, false);
        card.image = cardImage(layout, dpi);
        QPainter painter(&card.image);
        if (designedQrRenderer) {
            const QImage code = designedQrRenderer(matrix, decoration, int(layout.qrRect().width()));
            if (code.isNull())
                throw ZStateError(QStringLiteral("Designed QR image rendering produced no PNG bytes."));
            layout.paint(painter, [&code](QPainter &p, const QRectF &rect) {
                // Matters when the supplied image is not exactly as large as the rectangle,
                // because drawImage then scales it.
                p.setRenderHint(QPainter::SmoothPixmapTransform, true);
                p.drawImage(rect, code);
            });
        } else {
            // Straight onto the card: the same pixels as the painter's image of the square drawn there, without
            // that image.
            layout.paint(painter, [&](QPainter &p, const QRectF &rect) {
                // The edge is cut to whole pixels, like the edge handed to designedQrRenderer, and
                // the height is taken from the width to keep the code square.
                ZQrPainter::paint(p, QRectF(rect.topLeft(), QSizeF(int(rect.width()), int(rect.width()))), matrix,
                                  decoration);
            });
        }
        // The painter works on the image's ARGB buffer, so it has to finish before markOpaque()
        // changes the format.
        painter.end();
        markOpaque(card.image, layout);
        card.sizeMm = layout.sizeMm();
        card.designed = true;
        return card;
    }
    // No design is set: card.designed keeps its default of false, and neither the logo nor
    // designedQrRenderer is used.
    const ZQrCardLayout layout = ZQrCardLayout::plain(options, dpi);
    ZQrCodeExportGeometry::validateRasterDimensions(int(layout.size().width()), int(layout.size().height()));
    const ZQrMatrix matrix = ZQrMatrix::encode(item.url.toUtf8(), ZQrErrorCorrection::medium);
    const ZQrDecoration decoration = plainDecoration();
    card.image = cardImage(layout, dpi);
    QPainter painter(&card.image);
    layout.paint(painter, [&](QPainter &p, const QRectF &rect) { ZQrPainter::paint(p, rect, matrix, decoration); });
    painter.end();
    markOpaque(card.image, layout);
    card.sizeMm = layout.sizeMm();
    return card;
}
