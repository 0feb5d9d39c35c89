#pragma once

#include <QWidget>

class QLabel;
class QSlider;

// A labelled slider of the designer: the label on the left and the value text in the secondary colour on the
// right, the slider below. The slider moves in whole steps; the owner maps them to its own units.
class ZQrSliderWithLabel : public QWidget {
    Q_OBJECT
public:
    ZQrSliderWithLabel(const QString &objectName, int minimum, int maximum, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    // The value text; also the slider's tool tip.
    void setValueText(const QString &text);
    // Moves the slider without emitting valueChanged.
    void setValue(int value);
    int value() const;
    QSlider *slider() const { return _slider; }

Q_SIGNALS:
    void valueChanged(int value);

private:
    QLabel *_label;
    QLabel *_value;
    QSlider *_slider;
};
