#pragma once

#include "features/qr_codes/domain/qr_code_export_options.h"
#include "features/qr_codes/domain/qr_code_export_page_layout.h"
#include "features/qr_codes/domain/qr_code_export_service.h"

#include <QHash>
#include <QImage>
#include <QTransform>
#include <QWidget>

#include <memory>

class QLabel;
class QToolButton;

enum class QRExportPreviewFormat {
    image,
    pdf,
};

// What the preview shows: the first table's link and label on every card, the options, how many cards the export
// makes and how they sit on a page, the format and whether the preview fills the screen.
struct ZQrExportPreviewInputs {
    QString qrUrl;
    ZQrCodeExportOptions options;
    QString restaurantName;
    QString tableLabel;
    int cardCount = 1;
    ZQrCodeExportPageLayout pageLayout;
    QRExportPreviewFormat format = QRExportPreviewFormat::pdf;
    bool fullScreen = false;
};

// The live preview of an export: one card fitted into the panel, or the first A4 page with its grid of cards, laid
// out by the card layout at a scale of pixels per millimetre. Full screen it zooms (0.5x to 6x by the buttons, the
// mouse wheel or a pinch) and pans by dragging. A card's logo is loaded through the export's logo loader; a logo
// that cannot be had leaves the preview without it.
class ZQrExportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ZQrExportPreview(QWidget *parent = nullptr);
    ~ZQrExportPreview() override;

    void setInputs(const ZQrExportPreviewInputs &inputs);
    const ZQrExportPreviewInputs &inputs() const { return _inputs; }

    double zoom() const { return _zoom; }
    void setPreviewZoom(double factor);
    void zoomIn();
    void zoomOut();
    void resetZoom();
    // The number of cards the page preview draws.
    int drawnCardCount() const;

    static constexpr double minZoom = 0.5;
    static constexpr double maxZoom = 6.0;
    static constexpr int wideLayoutWidth = 520;

signals:
    void fullScreenToggleRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _setTransform(const QTransform &transform);
    void _syncPreviewZoom();
    void _applyTexts();
    void _layoutControls();
    void _updateControls();
    void _requestLogo();
    QRectF _contentRect() const;
    void _paintContent(QPainter &painter, const QRectF &area) const;
    void _paintCard(QPainter &painter, const QRectF &box, double scale, QRExportPreviewFormat format) const;
    QImage _qrImage(const ZQrCodeDesign *design, int edge) const;

    ZQrExportPreviewInputs _inputs;
    QTransform _transform;
    double _zoom = 1.0;
    QPoint _dragStart;
    bool _dragging = false;
    QToolButton *_toggle = nullptr;
    QWidget *_zoomControls = nullptr;
    QToolButton *_zoomOutButton = nullptr;
    QToolButton *_zoomInButton = nullptr;
    QToolButton *_zoomResetButton = nullptr;
    QLabel *_zoomLabel = nullptr;
    QString _logoUrl;
    QImage _logo;
    mutable QHash<QString, QImage> _qrCache;
};
