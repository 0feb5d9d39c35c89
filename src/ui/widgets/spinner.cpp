/*
 * Draws a 270 degree arc whose start comes from an endless animation that runs from 0 to 360 once
 * a second. An animation step only asks for a repaint; paintEvent() then reads the current angle
 * and colour. The show and hide events start and stop the animation, so a hidden spinner asks for
 * no repaints of its own.
 */
#include "ui/widgets/spinner.h"

#include <QPainter>
#include <QVariantAnimation>

ZSpinner::ZSpinner(int diameter, qreal strokeWidth, QWidget *parent)
    : QWidget(parent), _diameter(diameter), _strokeWidth(strokeWidth), _animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("spinner"));
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _animation->setStartValue(0.0);
    _animation->setEndValue(360.0);
    _animation->setDuration(1000);
    _animation->setLoopCount(-1);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ZSpinner::setColor(const QColor &color)
{
    _color = color;
    update();
}

void ZSpinner::setColor(std::function<QColor()> color)
{
    _colorOf = std::move(color);
    update();
}

QColor ZSpinner::color() const
{
    // The function goes first: a fixed colour set later is stored but not used while a function is
    // held.
    if (_colorOf)
        return _colorOf();
    return _color.isValid() ? _color : palette().color(QPalette::ButtonText);
}

bool ZSpinner::isSpinning() const { return _animation->state() == QAbstractAnimation::Running; }

QSize ZSpinner::sizeHint() const { return {_diameter, _diameter}; }

void ZSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color(), _strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // A pen is centred on its line, so half the stroke would fall outside the widget: with a
    // stroke of 2 and a diameter of 20 the arc's rectangle is 18 wide.
    const qreal inset = _strokeWidth / 2.0;
    const QRectF arcRect = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const double angle = _animation->currentValue().toDouble();
    // Qt counts angles counter-clockwise in sixteenths of a degree; turn clockwise.
    painter.drawArc(arcRect, int((90.0 - angle) * 16), int(-270 * 16));
}

void ZSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    _animation->start();
}

void ZSpinner::hideEvent(QHideEvent *event)
{
    _animation->stop();
    QWidget::hideEvent(event);
}

#include "moc_spinner.cpp"
