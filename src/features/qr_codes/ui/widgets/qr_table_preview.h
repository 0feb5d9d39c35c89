#pragma once

#include <QString>
#include <QWidget>

class ZTableQrImageCache;

// The QR panel of a table card: a rounded panel in the card surface colour with the table's QR code centred in
// it, `qrSize` logical pixels square, painted sharp at the screen's pixel ratio. A link that cannot be encoded
// shows a placeholder. For assistive technology the panel is one image named "QR code preview".
class QrTablePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 18;
    static constexpr int radius = 18;

    QrTablePreview(QString url, double qrSize, ZTableQrImageCache &cache, QWidget *parent = nullptr);

    const QString &url() const { return _url; }
    void setUrl(QString url);
    double qrSize() const { return _qrSize; }
    void setQrSize(double qrSize);
    // The square the code is drawn in, in the panel's coordinates.
    QRectF qrRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _url;
    double _qrSize;
    ZTableQrImageCache &_cache;
};
