/*
 * Draws what an export will look like and lets the user zoom and pan it in full screen. setInputs
 * stores a snapshot, refreshes the buttons, starts a logo load if the address changed and
 * schedules a repaint. Painting goes from paintEvent to _paintContent, which places one card or a
 * page of them, then to _paintCard, which takes its code from the cache in _qrImage. Buttons,
 * wheel and dragging all change the view through _setTransform, which keeps the shown zoom in step
 * with the transform.
 */
#include "features/qr_codes/ui/widgets/qr_export_preview.h"

#include "features/qr_codes/domain/qr_card_layout.h"
#include "features/qr_codes/domain/qr_card_renderer.h"
#include "features/qr_codes/domain/qr_code_export_geometry.h"
#include "features/qr_codes/ui/locale/qr_codes_strings.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/qr/qr_painter.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double cornerRadius = 16;
constexpr double innerSpace = 18;
constexpr double floatInset = 8;
constexpr double maxPageWidth = 340;
constexpr double zoomStep = 1.25;
// Smaller codes are still rendered at this edge and shrunk when drawn, so small sizes share one
// cache entry.
constexpr int qrRenderFloor = 320;

QToolButton *iconButton(QWidget *parent, const QString &objectName)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setFixedSize(40, 40);
    button->setIconSize(QSize(22, 22));
    return button;
}

} // namespace

ZQrExportPreview::ZQrExportPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("qr-export-preview"));
    setMinimumSize(200, 200);
    _toggle = iconButton(this, QStringLiteral("qr-export-preview-fullscreen-toggle"));
    connect(_toggle, &QToolButton::clicked, this, &ZQrExportPreview::fullScreenToggleRequested);

    _zoomControls = new QWidget(this);
    _zoomControls->setObjectName(QStringLiteral("qr-export-preview-zoom-controls"));
    _zoomControls->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(_zoomControls);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    _zoomOutButton = iconButton(_zoomControls, QStringLiteral("qr-export-preview-zoom-out"));
    _zoomInButton = iconButton(_zoomControls, QStringLiteral("qr-export-preview-zoom-in"));
    _zoomResetButton = iconButton(_zoomControls, QStringLiteral("qr-export-preview-zoom-reset"));
    _zoomLabel = new QLabel(_zoomControls);
    _zoomLabel->setObjectName(QStringLiteral("qr-export-preview-zoom-percent"));
    _zoomLabel->setMinimumWidth(44);
    _zoomLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(_zoomOutButton);
    row->addWidget(_zoomLabel);
    row->addWidget(_zoomInButton);
    row->addWidget(_zoomResetButton);
    connect(_zoomOutButton, &QToolButton::clicked, this, &ZQrExportPreview::zoomOut);
    connect(_zoomInButton, &QToolButton::clicked, this, &ZQrExportPreview::zoomIn);
    connect(_zoomResetButton, &QToolButton::clicked, this, &ZQrExportPreview::resetZoom);
    _applyTexts();
    ZLook::bind(this, [this] { _updateControls(); });
}

ZQrExportPreview::~ZQrExportPreview() = default;

// The controls are refreshed before they are laid out, since their visibility and label text
// affect the size adjustSize gives them. The transform is kept: paintEvent applies it only in full
// screen.
void ZQrExportPreview::setInputs(const ZQrExportPreviewInputs &inputs)
{
    _inputs = inputs;
    _updateControls();
    _layoutControls();
    _requestLogo();
    update();
}

// Replaces the whole transform, so any panning is dropped along with the old scale. Out of range
// factors are clamped: zooming in from 5 asks for 6.25 and gets 6.
void ZQrExportPreview::setPreviewZoom(double factor)
{
    const double zoom = std::clamp(factor, minZoom, maxZoom);
    _setTransform(QTransform::fromScale(zoom, zoom));
}

void ZQrExportPreview::zoomIn() { setPreviewZoom(_zoom * zoomStep); }
void ZQrExportPreview::zoomOut() { setPreviewZoom(_zoom / zoomStep); }
void ZQrExportPreview::resetZoom() { setPreviewZoom(1.0); }

void ZQrExportPreview::_setTransform(const QTransform &transform)
{
    _transform = transform;
    _syncPreviewZoom();
    update();
}

// The length of each axis vector is measured rather than m11 and m22 alone, so a rotation in the
// transform would not change the result. A scale of 1.005 against a shown 1.0 leaves _zoom as it
// is.
void ZQrExportPreview::_syncPreviewZoom()
{
    // The largest scale on any axis; small drifts of a gesture leave the shown zoom alone.
    const double scale =
        std::max(std::hypot(_transform.m11(), _transform.m12()), std::hypot(_transform.m21(), _transform.m22()));
    if (std::abs(scale - _zoom) >= 0.01) {
        _zoom = scale;
        _updateControls();
    }
}

void ZQrExportPreview::_applyTexts()
{
    _zoomOutButton->setToolTip(::tr(ZQrCodesStrings::qrDesignerZoomOut));
    _zoomInButton->setToolTip(::tr(ZQrCodesStrings::qrDesignerZoomIn));
    _zoomResetButton->setToolTip(::tr(ZQrCodesStrings::qrDesignerZoomReset));
    _toggle->setToolTip(
        ::tr(_inputs.fullScreen ? ZQrCodesStrings::qrDesignerExitFullscreen : ZQrCodesStrings::qrDesignerFullscreen));
}

// Brings icons, enabled states, percentage and tool tips in line with _inputs and _zoom. It must
// run after either changes, and the look binding runs it too because the icons are made in the
// theme's ink colour.
void ZQrExportPreview::_updateControls()
{
    const QColor ink = ZColors::textPrimary(this);
    _toggle->setIcon(
        ZIcons::icon(_inputs.fullScreen ? QStringLiteral("fullscreen_exit") : QStringLiteral("fullscreen"), ink));
    _zoomOutButton->setIcon(ZIcons::icon(QStringLiteral("zoom_out"), ink));
    _zoomInButton->setIcon(ZIcons::icon(QStringLiteral("zoom_in"), ink));
    _zoomResetButton->setIcon(ZIcons::icon(QStringLiteral("fit_screen"), ink));
    // The limits are 0.5 and 6, tested with a margin of 0.01: _syncPreviewZoom skips smaller
    // changes, so _zoom can rest just short of a limit, and the button should be disabled there as
    // well.
    _zoomOutButton->setEnabled(_zoom > 0.51);
    _zoomInButton->setEnabled(_zoom < 5.99);
    _zoomResetButton->setEnabled(std::abs(_zoom - 1.0) >= 0.01);
    _zoomLabel->setText(QString::number(std::lround(_zoom * 100)) + QLatin1Char('%'));
    _zoomControls->setVisible(_inputs.fullScreen);
    _applyTexts();
}

void ZQrExportPreview::_layoutControls()
{
    // Right aligned by hand, as no layout manages the toggle: in a width of 800 its left edge is
    // 800 - 8 - 40 = 752. The narrow case below uses the wider inset, so at 400 it is 400 - 18 -
    // 40 = 342.
    _toggle->move(int(width() - floatInset - _toggle->width()), int(floatInset));
    if (!_inputs.fullScreen && width() < wideLayoutWidth)
        _toggle->move(int(width() - innerSpace - _toggle->width()), int(innerSpace));
    _zoomControls->adjustSize();
    _zoomControls->move(int(floatInset), int(floatInset));
    _toggle->raise();
    _zoomControls->raise();
}

void ZQrExportPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layoutControls();
}

QRectF ZQrExportPreview::_contentRect() const
{
    QRectF area = QRectF(rect()).adjusted(innerSpace, innerSpace, -innerSpace, -innerSpace);
    // Narrow and not full screen: the toggle stands above the preview.
    if (!_inputs.fullScreen && width() < wideLayoutWidth)
        area.setTop(area.top() + _toggle->height() + 10);
    return area;
}

// With 8 cards to a page, 20 cards draw 8 and 3 draw 3. A count or page capacity of zero still
// draws one card, so the page is not left blank.
int ZQrExportPreview::drawnCardCount() const
{
    if (_inputs.format == QRExportPreviewFormat::image)
        return 1;
    return std::max(std::min(_inputs.cardCount, _inputs.pageLayout.cardsPerPage()), 1);
}

void ZQrExportPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(panel, ZColors::cardSurface(this));
    const QRectF area = _contentRect();
    // The clip is set before the transform, so it stays fixed to the panel while the content moves
    // and grows beneath it.
    painter.setClipRect(area);
    if (_inputs.fullScreen) {
        // Zoom about the centre of the panel, then the panning.
        const QPointF centre = area.center();
        // Together the three calls map a point p to centre + T(p - centre); without the outer pair
        // the zoom would grow from the widget's top left corner.
        painter.translate(centre);
        painter.setTransform(_transform, true);
        painter.translate(-centre);
    }
    _paintContent(painter, area);
}

void ZQrExportPreview::_paintContent(QPainter &painter, const QRectF &area) const
{
    if (_inputs.format == QRExportPreviewFormat::image) {
        // The card is measured in millimetres, so the scale below is pixels per millimetre, the
        // unit _paintCard expects.
        const QSizeF card = ZQrCodeExportGeometry::cardContentSizeMm(_inputs.options.normalizedForRendering(),
                                                                     ZQrCodeExportGeometry::pngDpi);
        double scale = std::min(area.width() / card.width(), area.height() / card.height());
        // A card with a zero side makes the division infinite or undefined; 1 is used instead. The
        // floor after it keeps the scale positive when the area has no room left.
        if (!std::isfinite(scale))
            scale = 1;
        scale = std::max(scale, 0.01);
        const QSizeF size = card * scale;
        const QRectF box(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
        _paintCard(painter, box, scale, QRExportPreviewFormat::image);
        return;
    }
    // The page takes the smallest of the area's width, the cap and the width whose A4 height still
    // fits. An area of 500 by 400 gives 400 * 210 / 297 = 282.8, so the page is 282.8 by 400
    // pixels and f is about 1.35 pixels per millimetre.
    const double pageWidth = std::min({area.width(), maxPageWidth, std::max(area.height(), 1.0) * 210.0 / 297.0});
    const double f = pageWidth / 210.0;
    const QSizeF pageSize(pageWidth, pageWidth * 297.0 / 210.0);
    const QRectF page(area.center() - QPointF(pageSize.width() / 2, pageSize.height() / 2), pageSize);
    painter.fillRect(page.translated(0, 4).adjusted(-2, -2, 2, 2), QColor(0, 0, 0, 20));
    painter.fillRect(page, Qt::white);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawRect(page);
    const QSizeF card = _inputs.pageLayout.cardSizeMm;
    const int columns = std::max(_inputs.pageLayout.columns, 1);
    for (int i = 0; i < drawnCardCount(); ++i) {
        // Cards fill row by row, 14 mm from the page's edges and 8 mm apart. With 2 columns and
        // cards 80 mm wide, card 3 is in column 1 of row 1, its left edge at 14 + 88 = 102 mm.
        const QRectF box(page.left() + (14 + (i % columns) * (card.width() + 8)) * f,
                         page.top() + (14 + (i / columns) * (card.height() + 8)) * f, card.width() * f,
                         card.height() * f);
        _paintCard(painter, box, f, QRExportPreviewFormat::pdf);
    }
}

// Renders the code once per distinct key and reuses it on later repaints; the cache is mutable
// because painting is const. The edge comes from the unzoomed layout, so zooming stretches the
// same image instead of rendering a new one.
QImage ZQrExportPreview::_qrImage(const ZQrCodeDesign *design, int edge) const
{
    const int renderEdge = std::max(edge, qrRenderFloor);
    // Everything that alters the picture has to be in the key, or a stale code would be drawn. The
    // logo's cacheKey changes when a download arrives, which forces a new render with the logo;
    // "plain" keeps undesigned codes apart, as they use another correction level.
    const QString key =
        QString::number(renderEdge) + QLatin1Char('|') + _inputs.qrUrl + QLatin1Char('|')
        + (design ? QString::fromStdString(design->qrStyle().toJson().dump()) + QString::number(_logo.cacheKey())
                  : QStringLiteral("plain"));
    if (const auto found = _qrCache.constFind(key); found != _qrCache.constEnd())
        return *found;
    QImage image;
    try {
        const ZQrMatrix matrix =
            ZQrMatrix::encode(_inputs.qrUrl.toUtf8(), design ? ZQrErrorCorrection::high : ZQrErrorCorrection::medium);
        const ZQrDecoration decoration =
            design ? design->toQrDecoration(_logo.isNull() ? std::nullopt : std::optional<QImage>(_logo), false)
                   : ZQrCardRenderer::plainDecoration();
        image = ZQrPainter::render(matrix, decoration, renderEdge);
    } catch (const std::exception &) {
        // No link yet, or one that no code holds: the square stays empty.
    }
    // Resizing and editing keep adding keys, so the cache is emptied as a whole once it holds more
    // than 32. A failed code is stored as a null image, which saves encoding the same link again
    // at each repaint.
    if (_qrCache.size() > 32)
        _qrCache.clear();
    _qrCache.insert(key, image);
    return image;
}

// Draws one card with its top left corner at the box's; scale is pixels per millimetre. A designed
// card is laid out directly at that scale, a plain one in export dots and then shrunk. Both exits
// must restore the painter, since the next card's box is given in the coordinates before the
// translation.
void ZQrExportPreview::_paintCard(QPainter &painter, const QRectF &box, double scale,
                                  QRExportPreviewFormat format) const
{
    const ZQrCodeExportOptions options = _inputs.options.normalizedForRendering();
    painter.save();
    painter.translate(box.topLeft());
    if (const std::optional<ZQrCodeDesign> &design = options.design()) {
        const ZQrCardLayout layout = ZQrCardLayout::designed(*design, _inputs.restaurantName, _inputs.tableLabel, scale,
                                                             ZQrCardLayout::Units::exact);
        const QImage code = _qrImage(&*design, int(std::ceil(layout.qrRect().width())));
        layout.paint(painter, [&code](QPainter &p, const QRectF &rect) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(rect, code);
        });
        painter.restore();
        return;
    }
    // A plain card: the exported layout at the export's DPI, scaled down (never up) into the box.
    const double dpi =
        format == QRExportPreviewFormat::pdf ? ZQrCodeExportGeometry::pdfDpi : ZQrCodeExportGeometry::pngDpi;
    const ZQrCardLayout layout = ZQrCardLayout::plain(options.copyWith(std::nullopt, false), dpi);
    // On a page the plain card keeps 5 mm free on each side; as a single image it uses the whole
    // box.
    const double padding = format == QRExportPreviewFormat::pdf ? 5 * scale : 0;
    const QRectF inner(padding, padding, box.width() - 2 * padding, box.height() - 2 * padding);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), box.size()), 2 * scale, 2 * scale);
    painter.fillPath(shape, Qt::white);
    if (options.showBorder()) {
        painter.setPen(QPen(QColor(0, 0, 0, 222), 1));
        painter.drawPath(shape);
    }
    // The third limit is the card's true size: at 2 pixels per millimetre and 254 dots per inch, a
    // dot is 2 * 25.4 / 254 = 0.2 pixels. The first two shrink it further if the inner box is
    // smaller.
    const double fit =
        std::min({inner.width() / layout.size().width(), inner.height() / layout.size().height(), scale * 25.4 / dpi});
    const QSizeF drawn = layout.size() * fit;
    painter.translate(inner.center() - QPointF(drawn.width() / 2, drawn.height() / 2));
    painter.scale(fit, fit);
    // The layout's square is in export dots, so it is multiplied by fit to get the edge in preview
    // pixels.
    const QImage code = _qrImage(nullptr, int(std::ceil(layout.qrRect().width() * fit)));
    layout.paint(painter, [&code](QPainter &p, const QRectF &rect) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(rect, code);
    });
    painter.restore();
}

// Runs on each setInputs but loads only when the address differs from the last one, so editing
// other options starts no download. A failed load is likewise not repeated until the address
// changes.
void ZQrExportPreview::_requestLogo()
{
    const std::optional<ZQrCodeDesign> &design = _inputs.options.design();
    const std::optional<QUrl> source = design ? design->normalizedForRendering().logoImageProvider() : std::nullopt;
    const QString url = source ? source->toString() : QString();
    if (url == _logoUrl)
        return;
    _logoUrl = url;
    // The former logo is dropped at once, so it does not appear in the new design while the next
    // one loads or if that fails.
    _logo = QImage();
    if (url.isEmpty())
        return;
    const ZQrCodeExportService::LogoImageLoader loader(ZQrCodeExportService::downloadLogo);
    // The lambda captures nothing and takes its values as parameters, because parameters are
    // copied into the coroutine's frame while captures would vanish with the temporary lambda at
    // the first suspension.
    fireAndForget([](ZQrCodeExportService::LogoImageLoader load, ZQrCodeDesign wanted, QString wantedUrl,
                     ZOwnerGuard alive, ZQrExportPreview *preview) -> QCoro::Task<void> {
        std::optional<QImage> logo;
        try {
            logo = co_await load(wanted);
        } catch (const std::exception &) {
            // The preview simply shows no logo; the export itself reports the failure.
        }
        // The guard is tested first, as the preview pointer may not be touched once its owner is
        // gone. The address check discards late answers: if A is still loading when B is chosen,
        // A's image finds B in _logoUrl and is ignored.
        if (!alive || preview->_logoUrl != wantedUrl || !logo)
            co_return;
        preview->_logo = *logo;
        preview->update();
    }(loader, *design, url, ZOwnerGuard(this), this));
}

void ZQrExportPreview::wheelEvent(QWheelEvent *event)
{
    if (!_inputs.fullScreen) {
        QWidget::wheelEvent(event);
        return;
    }
    // Touchpads may report pixels; otherwise the wheel angle, given in eighths of a degree, is
    // used, so a common notch of 120 becomes 15.
    const double dy = event->pixelDelta().isNull() ? event->angleDelta().y() / 8.0 : event->pixelDelta().y();
    const double factor = std::exp(-dy / 600.0);
    const double target = std::clamp(_zoom * factor, minZoom, maxZoom);
    QTransform next = _transform;
    // Scales by the ratio of target to current zoom, so the clamp holds: from 5 to a target of 6
    // the ratio is 1.2. scale() leaves the translation alone, so the content's centre stays where
    // panning put it.
    next.scale(target / std::max(_zoom, 0.01), target / std::max(_zoom, 0.01));
    _setTransform(next);
    event->accept();
}

void ZQrExportPreview::mousePressEvent(QMouseEvent *event)
{
    if (_inputs.fullScreen && event->button() == Qt::LeftButton) {
        _dragging = true;
        _dragStart = event->position().toPoint();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ZQrExportPreview::mouseMoveEvent(QMouseEvent *event)
{
    if (!_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint now = event->position().toPoint();
    // translate() is multiplied by the transform's scale, so the distance is divided by the zoom
    // first: 30 pixels at zoom 2 become 15 units, which show as 30 pixels and keep the content
    // under the pointer.
    const QPointF delta = QPointF(now - _dragStart) / std::max(_zoom, 0.01);
    // Each move adds only the distance since the last one; measured from the press point, earlier
    // movement would be counted again.
    _dragStart = now;
    QTransform next = _transform;
    next.translate(delta.x(), delta.y());
    _setTransform(next);
}

void ZQrExportPreview::mouseReleaseEvent(QMouseEvent *event)
{
    _dragging = false;
    QWidget::mouseReleaseEvent(event);
}

#include "moc_qr_export_preview.cpp"
