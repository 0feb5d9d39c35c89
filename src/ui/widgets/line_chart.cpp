/*
 * Draws evenly spaced values as a straight or smoothed line over grid lines, and moves from one
 * set of values to the next by animation. The plot rectangle, worked out from widget size, label
 * font and band width, is the base for line, grid and hover positions. Painting uses the values
 * interpolated for the moment, while the hover lookup, its tool tip and linePath() use the final
 * ones. setRange() belongs before setValues(), which takes the current minimum as the starting
 * height for a set of a different size.
 */
#include "ui/widgets/line_chart.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kMarkRadius = 5.0;
constexpr qreal kMarkEdge = 2.0;
constexpr qreal kLabelGap = 6.0;

// Tangents of a monotone cubic through points spaced `step` apart (Fritsch and Carlson): the curve between two
// points never leaves the span of their heights, so it cannot overshoot a peak or dip below a trough.
QList<qreal> monotoneTangents(const QList<QPointF> &points, qreal step)
{
    // Needs at least two points, as the end tangents are read from the first and last slopes;
    // pathThrough() comes here with three or more.
    const qsizetype n = points.size();
    QList<qreal> slopes(n - 1);
    for (qsizetype k = 0; k + 1 < n; ++k)
        slopes[k] = (points[k + 1].y() - points[k].y()) / step;
    QList<qreal> tangents(n);
    tangents[0] = slopes[0];
    tangents[n - 1] = slopes[n - 2];
    // Slopes of 2 and 4 give a tangent of 3. Slopes of 2 and -4 mark a peak or trough, where the
    // tangent is 0 so that the curve turns at the point itself.
    for (qsizetype k = 1; k + 1 < n; ++k)
        tangents[k] = slopes[k - 1] * slopes[k] > 0 ? (slopes[k - 1] + slopes[k]) / 2.0 : 0.0;
    for (qsizetype k = 0; k + 1 < n; ++k) {
        // Equal neighbours need a flat piece between them, and the ratios below would divide by
        // zero.
        if (slopes[k] == 0.0) {
            tangents[k] = 0.0;
            tangents[k + 1] = 0.0;
            continue;
        }
        const qreal alpha = tangents[k] / slopes[k];
        const qreal beta = tangents[k + 1] / slopes[k];
        const qreal sum = alpha * alpha + beta * beta;
        // Tangents too steep for their segment are scaled back to a circle of radius 3. With alpha
        // 4 and beta 3 the sum is 25 and tau 0.6, which gives 2.4 and 1.8: the direction stays,
        // the length drops from 5 to 3.
        if (sum > 9.0) {
            const qreal tau = 3.0 / std::sqrt(sum);
            tangents[k] = tau * alpha * slopes[k];
            tangents[k + 1] = tau * beta * slopes[k];
        }
    }
    return tangents;
}

} // namespace

ZLineChart::ZLineChart(QWidget *parent) : QWidget(parent), _animation(new QVariantAnimation(this))
{
    // Without tracking, move events arrive only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    _labelFont = font();
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setDuration(kAnimationMs);
    _animation->setEasingCurve(QEasingCurve::Linear);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ZLineChart::setRange(double minimum, double maximum, double gridInterval)
{
    _minimum = minimum;
    // Keeps the range above zero, since positions and grid heights divide by it: 5 to 5 becomes 5
    // to 6. An interval of zero or less becomes the whole range, which leaves just the bottom and
    // top lines.
    _maximum = maximum > minimum ? maximum : minimum + 1.0;
    _gridInterval = gridInterval > 0.0 ? gridInterval : _maximum - _minimum;
    update();
}

void ZLineChart::setColors(const Colors &colors)
{
    _colors = colors;
    update();
}

void ZLineChart::setLabelFont(const QFont &font)
{
    _labelFont = font;
    update();
}

void ZLineChart::setLineWidth(qreal width)
{
    _lineWidth = width;
    update();
}

void ZLineChart::setLabelBandWidth(int width)
{
    _labelBandWidth = std::max(0, width);
    update();
}

void ZLineChart::setSmooth(bool smooth)
{
    _smooth = smooth;
    update();
}

void ZLineChart::setShowMarks(bool show)
{
    _showMarks = show;
    update();
}

void ZLineChart::setFillArea(bool fill)
{
    _fillArea = fill;
    update();
}

void ZLineChart::setValues(QList<double> values, QStringList hoverTexts)
{
    // Read before the animation stops and the values are replaced, because both decide the result.
    // A change in the middle of an animation thus goes on from the heights on screen.
    QList<double> from = shownValues();
    if (from.size() != values.size())
        from = QList<double>(values.size(), _minimum); // a new set of points rises from the bottom
    _animation->stop();
    _fromValues = std::move(from);
    _values = std::move(values);
    _hoverTexts = std::move(hoverTexts);
    // The old index may lie beyond the new set, and its text no longer applies.
    _hovered = -1;
    // A hidden chart skips the animation; shownValues() then returns the new values at once.
    if (isVisible() && !_values.isEmpty())
        _animation->start();
    update();
}

double ZLineChart::clamped(double value) const
{
    // std::clamp would let NaN through, and one such value would spoil the path, so anything not
    // finite sits on the bottom line.
    if (!std::isfinite(value))
        return _minimum;
    return std::clamp(value, _minimum, _maximum);
}

QRectF ZLineChart::plotRect() const
{
    const QFontMetricsF metrics(_labelFont);
    // Room for the labels of the top and bottom lines and for the point marks.
    const qreal vertical = std::max(metrics.height() / 2.0, kMarkRadius + kMarkEdge);
    const qreal right = kMarkRadius + kMarkEdge;
    const qreal left = std::max<qreal>(_labelBandWidth, kMarkRadius + kMarkEdge);
    // At least one pixel each way, even in a tiny widget: a plot without width would make the step
    // between points zero, and the slopes divide by that step.
    return QRectF(left, vertical, std::max<qreal>(1.0, width() - left - right),
                  std::max<qreal>(1.0, height() - 2.0 * vertical));
}

QPointF ZLineChart::positionOf(int index, double value, int count) const
{
    const QRectF plot = plotRect();
    // A single point stands in the middle, which also avoids dividing by zero. Five points over a
    // width of 400 stand 100 apart.
    const qreal x = count <= 1 ? plot.center().x() : plot.left() + plot.width() * index / qreal(count - 1);
    // In a range of 0 to 50 the value 20 has a share of 0.4 and lies 0.4 of the plot height above
    // the bottom; it is subtracted because y grows downwards.
    const qreal share = (clamped(value) - _minimum) / (_maximum - _minimum);
    return QPointF(x, plot.bottom() - share * plot.height());
}

QPointF ZLineChart::pointPosition(int index) const { return positionOf(index, _values.value(index), _values.size()); }

QPainterPath ZLineChart::pathThrough(const QList<double> &values) const
{
    QPainterPath path;
    const int count = int(values.size());
    if (count == 0)
        return path;
    QList<QPointF> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i)
        points.append(positionOf(i, values[i], count));
    path.moveTo(points.first());
    if (count == 1)
        return path;
    if (!_smooth || count < 3) {
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        return path;
    }
    // positionOf() spaces the points evenly, so the first gap serves for all.
    const qreal step = points[1].x() - points[0].x();
    const QList<qreal> tangents = monotoneTangents(points, step);
    for (int k = 0; k + 1 < count; ++k) {
        // A cubic Bézier has the wanted end tangents when its control points lie a third of the
        // step along them. With a step of 30 and a tangent of 0.6, the first one is 10 to the
        // right and 6 further down.
        const QPointF c1(points[k].x() + step / 3.0, points[k].y() + tangents[k] * step / 3.0);
        const QPointF c2(points[k + 1].x() - step / 3.0, points[k + 1].y() - tangents[k + 1] * step / 3.0);
        path.cubicTo(c1, c2, points[k + 1]);
    }
    return path;
}

QPainterPath ZLineChart::linePath() const { return pathThrough(_values); }

QList<double> ZLineChart::shownValues() const
{
    if (_animation->state() != QAbstractAnimation::Running || _fromValues.size() != _values.size())
        return _values;
    const double t = _animation->currentValue().toDouble();
    QList<double> shown(_values.size());
    // From 10 to 20 at t = 0.25 this gives 12.5. The target is clamped first, so a value outside
    // the range does not make the line run on past the edge and appear to stop early.
    for (qsizetype i = 0; i < _values.size(); ++i)
        shown[i] = _fromValues[i] + (clamped(_values[i]) - _fromValues[i]) * t;
    return shown;
}

QList<qreal> ZLineChart::gridLineHeights() const
{
    QList<qreal> heights;
    const QRectF plot = plotRect();
    // The small addition makes up for rounding: 0.3 / 0.1 comes out just under 3, and the top line
    // would be lost. An interval that does not divide the range leaves the top without a line: 0
    // to 50 by 20 gives 0, 20 and 40.
    const int lines = int(std::floor((_maximum - _minimum) / _gridInterval + 1e-9));
    for (int i = 0; i <= lines; ++i) {
        const double value = _minimum + i * _gridInterval;
        heights.append(plot.bottom() - (value - _minimum) / (_maximum - _minimum) * plot.height());
    }
    return heights;
}

QSize ZLineChart::sizeHint() const { return QSize(320, 260); }

QSize ZLineChart::minimumSizeHint() const { return QSize(_labelBandWidth + 40, 60); }

void ZLineChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();

    // Grid lines on whole pixels, each with its value in the label band.
    painter.setFont(_labelFont);
    const QList<qreal> heights = gridLineHeights();
    for (int i = 0; i < heights.size(); ++i) {
        // The half pixel puts a one-pixel pen on the centre of a pixel row; on the boundary,
        // antialiasing would smear it over two rows.
        const qreal y = std::round(heights[i]) + 0.5;
        painter.setPen(QPen(_colors.grid, 1.0));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (_labelBandWidth > 0) {
            painter.setPen(_colors.label);
            // The band is centred on the line and twice the top margin high. That margin is at
            // least half the font height, so the outermost labels have room too.
            const QRectF band(0, y - plot.top(), _labelBandWidth - kLabelGap, 2.0 * plot.top());
            painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(_minimum + i * _gridInterval, 'f', 0));
        }
    }

    const QList<double> values = shownValues();
    const int count = int(values.size());
    if (count == 0)
        return;
    const QPainterPath line = pathThrough(values);
    if (_fillArea && count > 1) {
        QPainterPath area = line;
        // The line is taken down to the plot's bottom under the last point and back under the
        // first, so the fill ends at the baseline.
        area.lineTo(positionOf(count - 1, _minimum, count).x(), plot.bottom());
        area.lineTo(positionOf(0, _minimum, count).x(), plot.bottom());
        area.closeSubpath();
        painter.fillPath(area, _colors.area);
    }
    if (count > 1) {
        QPen pen(_colors.line, _lineWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(line, pen);
    }
    const auto drawMark = [&](const QPointF &centre) {
        painter.setPen(QPen(_colors.markEdge, kMarkEdge));
        painter.setBrush(_colors.mark);
        painter.drawEllipse(centre, kMarkRadius, kMarkRadius);
    };
    if (_showMarks) {
        for (int i = 0; i < count; ++i)
            drawMark(positionOf(i, values[i], count));
    }
    // Drawn after the line and the other marks, and also when marks are switched off.
    if (_hovered >= 0 && _hovered < count)
        drawMark(positionOf(_hovered, values[_hovered], count));
}

void ZLineChart::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    const int count = int(_values.size());
    if (count == 0)
        return;
    int nearest = 0;
    // Only the horizontal distance counts, so the pointer may be at any height. Exactly between
    // two points the left one wins.
    for (int i = 1; i < count; ++i) {
        if (std::abs(pointPosition(i).x() - event->position().x())
            < std::abs(pointPosition(nearest).x() - event->position().x()))
            nearest = i;
    }
    if (nearest == _hovered)
        return;
    _hovered = nearest;
    update();
    // value() returns an empty string past the end of the list, so there may be fewer hover texts
    // than values.
    const QString text = _hoverTexts.value(nearest);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(mapToGlobal(pointPosition(nearest).toPoint()), text, this);
}

void ZLineChart::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (_hovered < 0)
        return;
    _hovered = -1;
    QToolTip::hideText();
    update();
}

#include "moc_line_chart.cpp"
