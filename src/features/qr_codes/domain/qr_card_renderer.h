#pragma once

#include "features/qr_codes/domain/qr_card_layout.h"
#include "features/qr_codes/domain/qr_code_export_item.h"
#include "features/qr_codes/domain/qr_code_export_options.h"
#include "platform/qr/qr_decoration.h"
#include "platform/qr/qr_matrix.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <functional>
#include <optional>

// One card drawn at a DPI: the image (with its DPI set), the card's physical size and its kind. A card wanted as a
// file carries its PNG bytes instead of the image.
struct ZQrRenderedCard {
    QImage image;
    QSizeF sizeMm;
    bool designed = false;
    QByteArray png;
};

// Draws table cards into images through the card layout: plain cards with a black code at error correction M,
// designed cards with the design's styled code at error correction H and the logo when one is given.
class ZQrCardRenderer {
public:
    using DesignedQrRenderer = std::function<QImage(const ZQrMatrix &, const ZQrDecoration &, int edge)>;

    // Expects normalised options and a validated item. A designed card's code is drawn by `designedQrRenderer`
    // when one is given, otherwise by the QR painter straight onto the card (the same pixels as paintDesignedQr's
    // image drawn there). Fails with ZStateError for a raster over the limits, for a designed card whose texts leave
    // its code too small to scan (a ZQrExportFailure) and for a code renderer that gives no image.
    static ZQrRenderedCard render(const ZQrCodeExportItem &item, const ZQrCodeExportOptions &options, double dpi,
                                  const std::optional<QImage> &logo, const DesignedQrRenderer &designedQrRenderer);
    // The decoration of a plain card's code: black squares on white, no quiet zone.
    static ZQrDecoration plainDecoration();
    // The QR painter's image of the code at that edge.
    static QImage paintDesignedQr(const ZQrMatrix &matrix, const ZQrDecoration &decoration, int edge);
};
