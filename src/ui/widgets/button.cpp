#include "ui/widgets/button.h"

#include "ui/design/style_variant.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/submit_on_enter.h"

#include <QKeyEvent>

ZButton::ZButton(const QString &text, Variant variant, QWidget *parent)
    : QPushButton(text, parent), _variant(variant), _spinner(new ZSpinner(20, 2.0, this))
{
    _spinner->hide();
    // The spinner takes the colour of the button's disabled text, from the palette the button has as it is drawn
    // (a theme switch, a style sheet of its own or of a page).
    _spinner->setColor([this] { return palette().color(QPalette::Disabled, QPalette::ButtonText); });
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

void ZButton::keyPressEvent(QKeyEvent *event)
{
    if (!ZSubmitOnEnter::isSubmitKey(*event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // Taken here, so that neither a dialog's default button nor a form's own Enter rule answers in its place.
    event->accept();
    if (!event->isAutoRepeat() && isEnabled())
        click();
}

void ZButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    placeSpinner();
}

#include "moc_button.cpp"
