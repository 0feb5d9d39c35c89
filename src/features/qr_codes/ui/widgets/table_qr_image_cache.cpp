/*
 * Paints QR codes and answers repeats from a hash, while a list keeps the keys in painting order
 * for eviction.
 */
#include "features/qr_codes/ui/widgets/table_qr_image_cache.h"

#include "platform/qr/qr_decoration.h"
#include "platform/qr/qr_matrix.h"
#include "platform/qr/qr_painter.h"

QImage ZTableQrImageCache::image(const QString &url, int edge)
{
    const Key key{url, edge};
    if (const auto found = _images.constFind(key); found != _images.constEnd())
        return *found;
    QImage painted;
    if (edge > 0) {
        try {
            const ZQrMatrix matrix = ZQrMatrix::encode(url.toUtf8(), ZQrErrorCorrection::medium);
            painted = ZQrPainter::render(matrix, ZQrDecoration{}, edge);
        } catch (...) {
            // A link that no symbol holds: the card shows its placeholder.
            painted = QImage();
        }
    }
    ++_painted;
    // A hit does not move its key, so the first painted goes first: entry 601 drops entry 1. Null
    // images take a slot too, which spares a failing link a second try while it is kept.
    if (_order.size() >= maxImages)
        _images.remove(_order.takeFirst());
    _images.insert(key, painted);
    _order.append(key);
    return painted;
}
