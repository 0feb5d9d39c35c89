#include "ui/design/style_variant.h"

#include <QString>
#include <QStyle>
#include <QWidget>

void ZStyleVariant::set(QWidget *widget, const char *variant) { setProperty(widget, property, variant); }

void ZStyleVariant::setProperty(QWidget *widget, const char *name, const char *value)
{
    if (!widget)
        return;
    widget->setProperty(name, QString::fromUtf8(value));
    // Property selectors are evaluated at polish time only.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}
