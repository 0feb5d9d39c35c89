#include "ui/widgets/button.h"

#include "ui/design/style_variant.h"
#include "ui/widgets/spinner.h"

#include <QEvent>

ZButton::ZButton(const QString &text, Variant variant, QWidget *parent)
    : QPushButton(text, parent), _variant(variant), _spinner(new ZSpinner(20, 2.0, this))
{
    _spinner->hide();
    setCursor(Qt::PointingHandCursor);
    ZStyleVariant::set(this, variantName(variant));
}

const char *ZButton::variantName(Variant variant)
{
    switch (variant) {
    case Variant::filled:
        return ZStyleVariant::filled;
    case Variant::elevated:
        return ZStyleVariant::elevated;
    case Variant::tonal:
        return ZStyleVariant::tonal;
    case Variant::outlined:
        return ZStyleVariant::outlined;
    case Variant::text:
        return ZStyleVariant::text;
    case Variant::danger:
        return ZStyleVariant::danger;
    }
    return ZStyleVariant::filled;
}

void ZButton::setVariant(Variant variant)
{
    _variant = variant;
    ZStyleVariant::set(this, variantName(variant));
}

void ZButton::setBusy(bool busy)
{
    if (busy == _busy)
        return;
    _busy = busy;
    if (busy) {
        // Keep the width of the text look so that the row around the button does not jump.
        setMinimumWidth(width() > 0 && isVisible() ? width() : sizeHint().width());
        _text = text();
        setText(QString());
        _spinner->setColor(palette().color(QPalette::Disabled, QPalette::ButtonText));
        placeSpinner();
        _spinner->show();
    } else {
        _spinner->hide();
        setText(_text);
        setMinimumWidth(0);
    }
    applyEnabled();
}

void ZButton::setInteractive(bool enabled)
{
    _wantsEnabled = enabled;
    applyEnabled();
}

void ZButton::applyEnabled() { QPushButton::setEnabled(_wantsEnabled && !_busy); }

void ZButton::placeSpinner()
{
    const QSize size = _spinner->size();
    _spinner->move((width() - size.width()) / 2, (height() - size.height()) / 2);
}

void ZButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    placeSpinner();
}

void ZButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        _spinner->setColor(palette().color(QPalette::Disabled, QPalette::ButtonText));
}

#include "moc_button.cpp"
