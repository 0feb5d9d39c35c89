#pragma once

#include "features/qr_codes/domain/qr_code_design.h"
#include "features/qr_codes/domain/qr_code_export_options.h"
#include "platform/text/text_block_layout.h"

#include <QList>
#include <QPainter>
#include <QRectF>
#include <QRgb>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

// Where everything of one table card stands: the card, its border, the text blocks and the QR code's square. The
// one layout of cards: the PNG and PDF renderers lay cards out at their DPI in whole pixels, the previews at their
// scale without rounding, and the designer measures its minimum frame with the same text measurement, so all of
// them agree.
class ZQrCardLayout {
public:
    // Whole pixels at a DPI (exported cards), or exact lengths at a scale (previews).
    enum class Units {
        wholePixels,
        exact,
    };

    struct Border {
        // The rectangle the stroke runs along (its centre line).
        QRectF rect;
        double width = 1;
        double radius = 0;
        QRgb color = 0xFF000000;
    };

    struct Block {
        std::shared_ptr<const ZTextBlockLayout> text;
        QPointF topLeft;
        QRgb color = 0xFF000000;
        // Drawn at this scale about its top-left corner (a preview's side row scaled down to fit).
        double scale = 1;
    };

    // The QR code must keep at least this edge once the texts have taken their room; below it phones may not scan it.
    static constexpr double minimumScannableQrMm = 20;

    // A designed card: `unitsPerMm` is DPI / 25.4 for exported cards. The design is normalised first.
    static ZQrCardLayout designed(const ZQrCodeDesign &design, const QString &restaurantName, const QString &tableName,
                                  double unitsPerMm, Units units);
    // A plain card in whole pixels at `dpi` (normalised options without design).
    static ZQrCardLayout plain(const ZQrCodeExportOptions &options, double dpi);

    // The smallest frame in millimetres that holds the design's texts around a QR code of `qrSizeMm` (with the
    // design's padding), from a frame width of `frameWidthMm`; each side clamped to 50..160 mm.
    static QSizeF minimumFrameSizeMm(const ZQrCodeDesign &design, double qrSizeMm, double frameWidthMm,
                                     const QString &restaurantName, const QString &tableName);

    // The card's size in the layout's units, and the physical size in millimetres.
    QSizeF size() const { return _size; }
    QSizeF sizeMm() const { return _sizeMm; }
    QRgb backgroundColor() const { return _background; }
    const std::optional<Border> &border() const { return _border; }
    // In painting order: top and left blocks, then the right and bottom blocks, which are drawn after the code.
    const QList<Block> &blocks() const { return _blocks; }
    QRectF qrRect() const { return _qrRect; }
    // The edge the QR code keeps, in millimetres.
    double qrEdgeMm() const { return _qrEdgeMm; }
    // The texts leave the QR code less than the scannable minimum.
    bool isQrTooSmall() const;
    // Every pixel of the painted card is opaque: an opaque background fills the whole card in whole pixels, and
    // all else is drawn over it.
    bool isOpaque() const { return _opaque; }

    // Paints the card with its top-left corner at the painter's origin: background, border, top and left texts, the
    // code (`paintQr` draws it into its square), right and bottom texts.
    void paint(QPainter &painter, const std::function<void(QPainter &, const QRectF &)> &paintQr) const;

private:
    QSizeF _size;
    QSizeF _sizeMm;
    QRgb _background = 0xFFFFFFFF;
    double _backgroundRadius = 0;
    bool _opaque = false;
    std::optional<Border> _border;
    QList<Block> _blocks;
    qsizetype _blocksBeforeQr = 0;
    QRectF _qrRect;
    double _qrEdgeMm = 0;
    double _requestedQrEdgeMm = 0;
};
