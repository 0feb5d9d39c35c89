#pragma once

#include <QList>
#include <QRgb>
#include <QWidget>

// A 22 x 22 circle with a rim in the border colour, filled with one colour or a left-to-right gradient of several
// (none counts as black); selected, it carries a check mark that stands out from the colours.
class ZQrColorSwatch : public QWidget {
    Q_OBJECT
public:
    static constexpr int size = 22;

    explicit ZQrColorSwatch(QList<QRgb> colors, QWidget *parent = nullptr);

    const QList<QRgb> &colors() const { return _colors; }
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override { return {size, size}; }

    // #155EEF over light colours (mean relative luminance above 0.45), else white.
    static QRgb checkColorFor(const QList<QRgb> &colors);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QRgb> _colors;
    bool _selected = false;
};
