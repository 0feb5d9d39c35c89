#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QSize>
#include <QWidget>

// The soft shadow of a box: a widget that paints its whole rectangle opaque with rounded corners (`cornerRadius`).
// It looks like the shadow a QGraphicsDropShadowEffect of the same blur radius, offset and colour casts from that
// box, blurred the same way, but it is a sibling painted just below the box instead of an effect on it: such an
// effect renders the box and its children into a picture of their own and blurs that picture on every paint,
// while this shadow blurs a small box once and stretches its sides to the box's size. It follows the box's place,
// size and visibility, takes no input, and is deleted with the box.
class ZSoftShadow : public QWidget {
    Q_OBJECT
public:
    ZSoftShadow(QWidget *box, qreal cornerRadius, qreal blurRadius, QPointF offset, const QColor &color);

    QWidget *box() const { return _box; }
    qreal blurRadius() const { return _blurRadius; }
    QPointF offset() const { return _offset; }
    QColor color() const { return _color; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Puts the shadow beside the box, just below it, over the box's rectangle moved by the offset and widened by
    // the blur radius.
    void follow();
    // The blurred box whose sides are stretched: the box itself (at most `boxSize`) on a margin of the blur radius.
    const QPixmap &picture(QSize boxSize, qreal ratio);

    QWidget *_box;
    qreal _cornerRadius;
    qreal _blurRadius;
    QPointF _offset;
    QColor _color;
    QPixmap _picture;
    QSize _pictureBox;
    qreal _pictureRatio = 0;
    // The shadow's device pixels for each pixel of the picture (the blur keeps a smaller picture).
    qreal _pictureScale = 1;
};
