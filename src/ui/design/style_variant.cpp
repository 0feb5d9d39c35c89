#include "ui/design/style_variant.h"

#include "ui/design/style_sheet.h"

#include <QColor>
#include <QString>
#include <QStyle>
#include <QVariant>
#include <QWidget>

void ZStyleVariant::set(QWidget *widget, const char *variant) { setProperty(widget, property, variant); }

namespace {

void repolish(QWidget *widget)
{
    // Property selectors are evaluated at polish time only; a widget not polished yet (not shown, its size not
    // asked) reads the property at its first polish.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

void ZStyleVariant::setProperty(QWidget *widget, const char *name, const char *value)
{
    if (!widget)
        return;
    const QString text = QString::fromUtf8(value);
    const QVariant before = widget->property(name);
    if (before.typeId() == QMetaType::QString && before.toString() == text)
        return;
    widget->setProperty(name, text);
    repolish(widget);
}

void ZStyleVariant::setProperty(QWidget *widget, const char *name, bool value)
{
    if (!widget)
        return;
    const QVariant before = widget->property(name);
    if (before.typeId() == QMetaType::Bool && before.toBool() == value)
        return;
    widget->setProperty(name, value);
    repolish(widget);
}

void ZStyleVariant::setAccent(QWidget *widget, const QColor &text, const QColor &fill, const QColor &border)
{
    if (!widget)
        return;
    QString rules;
    if (text.isValid())
        rules += QStringLiteral(" color: %1;").arg(ZStyleSheet::colorText(text));
    if (fill.isValid())
        rules += QStringLiteral(" background-color: %1;").arg(ZStyleSheet::colorText(fill));
    if (border.isValid())
        rules += QStringLiteral(" border-color: %1;").arg(ZStyleSheet::colorText(border));
    // A widget's own style sheet reaches its children too: the rule names the widget alone, by a property that
    // only it has.
    widget->setProperty(accentProperty, true);
    const QString sheet =
        rules.isEmpty() ? QString() : QStringLiteral("*[%1=\"true\"] {%2 }").arg(QLatin1String(accentProperty), rules);
    // A style sheet changes the palette and polishes the widget again: set it only when it differs.
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}
