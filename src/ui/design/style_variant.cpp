#include "ui/design/style_variant.h"

#include <QString>
#include <QStyle>
#include <QVariant>
#include <QWidget>

void ZStyleVariant::set(QWidget *widget, const char *variant) { setProperty(widget, property, variant); }

void ZStyleVariant::setProperty(QWidget *widget, const char *name, const char *value)
{
    if (!widget)
        return;
    const QString text = QString::fromUtf8(value);
    const QVariant before = widget->property(name);
    if (before.typeId() == QMetaType::QString && before.toString() == text)
        return;
    widget->setProperty(name, text);
    // Property selectors are evaluated at polish time only; a widget not polished yet (not shown, its size not
    // asked) reads the property at its first polish.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}
