#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QStringList>
#include <QWidget>

class QVariantAnimation;

// A line chart of one series: point i lies at x = i and y = its value, on a vertical range that is fixed (it does
// not follow the values). Horizontal grid lines at a fixed interval, the axis values on the left in a band of a
// given width, no frame and no vertical lines. The line is straight from point to point or a smooth curve that
// never overshoots its points, so it stays inside the range; values outside the range are drawn at its edge. A
// single point sits in the middle. Hovering shows the nearest point's text as a tool tip and rings the point.
// New values animate from the old ones over 150 ms, linearly.
class ZLineChart : public QWidget {
    Q_OBJECT
public:
    struct Colors {
        QColor line;
        QColor area; // the fill below the line
        QColor grid;
        QColor mark; // the fill of the point marks
        QColor markEdge; // their edge
        QColor label;
    };

    static constexpr int kAnimationMs = 150;

    explicit ZLineChart(QWidget *parent = nullptr);

    void setRange(double minimum, double maximum, double gridInterval);
    void setColors(const Colors &colors);
    void setLabelFont(const QFont &font);
    void setLineWidth(qreal width);
    void setLabelBandWidth(int width);
    void setSmooth(bool smooth);
    void setShowMarks(bool show);
    void setFillArea(bool fill);
    // The points' values and, optionally, one hover text per point.
    void setValues(QList<double> values, QStringList hoverTexts = {});

    const QList<double> &values() const { return _values; }
    const Colors &colors() const { return _colors; }
    // Where the points are drawn once the animation has ended, and the line through them.
    QRectF plotRect() const;
    QPointF pointPosition(int index) const;
    QPainterPath linePath() const;
    // The horizontal grid lines' heights within the widget, lowest value first.
    QList<qreal> gridLineHeights() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPointF positionOf(int index, double value, int count) const;
    QPainterPath pathThrough(const QList<double> &values) const;
    QList<double> shownValues() const;
    double clamped(double value) const;

    double _minimum = 0.0;
    double _maximum = 5.0;
    double _gridInterval = 1.0;
    Colors _colors;
    QFont _labelFont;
    qreal _lineWidth = 3.0;
    int _labelBandWidth = 28;
    bool _smooth = false;
    bool _showMarks = false;
    bool _fillArea = false;
    QList<double> _values;
    QList<double> _fromValues;
    QStringList _hoverTexts;
    int _hovered = -1;
    QVariantAnimation *_animation;
};
