#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// A small circular progress indicator: a rotating arc of the given stroke width. It turns only while visible. The
// colour follows the widget's palette (its button text role) unless one is set, or a function that gives it as it
// is drawn.
class ZSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ZSpinner(int diameter = 20, qreal strokeWidth = 2.0, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    void setColor(std::function<QColor()> color);
    QColor color() const;
    bool isSpinning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int _diameter;
    qreal _strokeWidth;
    QColor _color;
    std::function<QColor()> _colorOf;
    QVariantAnimation *_animation;
};
