#pragma once

#include <QColor>
#include <QWidget>

// A horizontal bar with semicircular ends that shows a share: the track in the colour at a low opacity, the filled
// part in the colour, filled from the left to the share (0 to 1; nothing at 0 or below).
class ZRoundedBar : public QWidget {
    Q_OBJECT
public:
    static constexpr double kTrackOpacity = 0.12;

    explicit ZRoundedBar(int height = 8, QWidget *parent = nullptr);

    void setShare(double share);
    void setColor(const QColor &color);
    double share() const { return _share; }
    QColor color() const { return _color; }
    // The width of the filled part at the current width.
    qreal filledWidth() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double _share = 0.0;
    QColor _color;
};
