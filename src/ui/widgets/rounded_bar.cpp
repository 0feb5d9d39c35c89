/*
 * Paints a track and, over it, a filled part whose width follows the share. The setters only store
 * a value and ask for a repaint; the width is worked out anew at each painting, so resizing needs
 * no extra step.
 */
#include "ui/widgets/rounded_bar.h"

#include "ui/design/colors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ZRoundedBar::ZRoundedBar(int height, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ZRoundedBar::setShare(double share)
{
    // NaN would pass through the clamp unchanged, so anything not finite counts as 0, infinity
    // included.
    _share = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
    update();
}

void ZRoundedBar::setColor(const QColor &color)
{
    _color = color;
    update();
}

qreal ZRoundedBar::filledWidth() const { return _share > 0.0 ? width() * _share : 0.0; }

QSize ZRoundedBar::sizeHint() const { return QSize(120, height()); }

void ZRoundedBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = height() / 2.0;
    painter.setBrush(ZColors::withOpacity(_color, kTrackOpacity));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    const qreal filled = filledWidth();
    if (filled <= 0.0)
        return;
    // A narrow fill gets a smaller radius: 4 wide in a bar 8 high gives 2 instead of 4.
    const qreal fillRadius = std::min(radius, filled / 2.0);
    painter.setBrush(_color);
    painter.drawRoundedRect(QRectF(0, 0, filled, height()), fillRadius, fillRadius);
}

#include "moc_rounded_bar.cpp"
