/*
 * Combines a caption, a value text and an integer slider in one widget and passes the slider's
 * changes on as its own signal. The number and its text are separate: moving the slider does not
 * alter the text, so the owner has to call setValueText as well.
 */
#include "features/qr_codes/ui/widgets/qr_slider_with_label.h"

#include "ui/design/style_variant.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

ZQrSliderWithLabel::ZQrSliderWithLabel(const QString &objectName, int minimum, int maximum, QWidget *parent)
    : QWidget(parent), _label(new QLabel(this)), _value(new QLabel(this)), _slider(new QSlider(Qt::Horizontal, this))
{
    setObjectName(objectName);
    _slider->setObjectName(objectName + QStringLiteral("Slider"));
    _value->setObjectName(objectName + QStringLiteral("Value"));
    _label->setTextFormat(Qt::PlainText);
    _value->setTextFormat(Qt::PlainText);
    _value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The style sheet's tone follows a theme switch (a palette set here would be the theme's of the moment, and
    // the style sheet's text colour would paint over it).
    ZStyleVariant::setProperty(_value, ZStyleVariant::toneProperty, "secondary");
    // Set before the signal is connected, so a minimum of 5 moving the slider up from 0 is not
    // reported as a change.
    _slider->setRange(minimum, maximum);
    _slider->setSingleStep(1);
    // Qt's default page step is 10; with 1, the page keys also move a single step.
    _slider->setPageStep(1);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(2);
    layout->addWidget(_label, 0, 0);
    layout->addWidget(_value, 0, 1);
    layout->addWidget(_slider, 1, 0, 1, 2);
    connect(_slider, &QSlider::valueChanged, this, &ZQrSliderWithLabel::valueChanged);
}

void ZQrSliderWithLabel::setLabel(const QString &label) { _label->setText(label); }

void ZQrSliderWithLabel::setValueText(const QString &text)
{
    _value->setText(text);
    _slider->setToolTip(text);
}

void ZQrSliderWithLabel::setValue(int value)
{
    // Lets the owner write its state back without setting off its own change handler. The slider
    // still clamps: with a range of 0 to 10, 15 becomes 10, and value() returns 10.
    const QSignalBlocker blocker(_slider);
    _slider->setValue(value);
}

int ZQrSliderWithLabel::value() const { return _slider->value(); }

#include "moc_qr_slider_with_label.cpp"
