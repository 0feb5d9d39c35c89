/*
 * Paints the panel and, centred on it, the code image that the shared cache returns for the link
 * and the pixel size. The setters only store values and request a repaint or a new layout; the
 * image is asked for in paintEvent, so a change of link, size or screen ratio needs no other
 * bookkeeping. The cache must outlive the widget.
 */
#include "features/qr_codes/ui/widgets/qr_table_preview.h"

#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "features/qr_codes/ui/widgets/table_qr_image_cache.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/locale/locale_state.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

QrTablePreview::QrTablePreview(QString url, double qrSize, ZTableQrImageCache &cache, QWidget *parent)
    : QWidget(parent), _url(std::move(url)), _qrSize(qrSize), _cache(cache)
{
    setObjectName(QStringLiteral("qrTablePreview"));
    ZLocaleState::bindTexts(this, [this] { setAccessibleName(::tr(ZQrCodesStrings::qrCodePreview)); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(_qrSize)) + 2 * padding);
}

void QrTablePreview::setUrl(QString url)
{
    if (url == _url)
        return;
    _url = std::move(url);
    update();
}

// From 204.2 to 204.6 the fixed height stays 241, so the explicit update is what repaints the
// code.
void QrTablePreview::setQrSize(double qrSize)
{
    if (qrSize == _qrSize)
        return;
    _qrSize = qrSize;
    setFixedHeight(int(std::ceil(_qrSize)) + 2 * padding);
    updateGeometry();
    update();
}

QSize QrTablePreview::sizeHint() const
{
    const int side = int(std::ceil(_qrSize)) + 2 * padding;
    return {side, side};
}

QRectF QrTablePreview::qrRect() const
{
    const QRectF area = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
    // A panel narrower than the code shrinks it: 200 pixels wide leaves 164. Below 36 pixels the
    // side turns negative, and paintEvent then stops after the panel.
    const double side = std::min({_qrSize, area.width(), area.height()});
    // Whole pixels, so the modules fall on the pixel grid.
    const QPointF topLeft(std::round(area.center().x() - side / 2), std::round(area.center().y() - side / 2));
    return {topLeft, QSizeF(side, side)};
}

void QrTablePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(panel, ZColors::cardSurface(this));

    const QRectF target = qrRect();
    if (target.width() <= 0)
        return;
    // The cache is asked in device pixels, rounded up: 220 at a ratio of 1.5 gives 330.
    const int edge = int(std::ceil(target.width() * devicePixelRatioF()));
    const QImage image = _cache.image(_url, edge);
    if (image.isNull()) {
        const int iconSize = std::max(24, int(target.width() / 3));
        const QPixmap icon = ZIcons::pixmap(QStringLiteral("qr_code_2"), ZColors::textSecondary(this), iconSize);
        painter.drawPixmap(QPointF(target.center().x() - iconSize / 2.0, target.center().y() - iconSize / 2.0), icon);
        return;
    }
    // Smoothing would blur the edges of the modules wherever image and target differ slightly in
    // size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, image);
}

#include "moc_qr_table_preview.cpp"
