/*
 * Makes an empty label with a name and a text style; callers add text, tone and emphasis. Names
 * are read as Latin-1.
 */
#include "features/dashboard/ui/widgets/dashboard_text_label.h"

#include "ui/design/style_variant.h"

ZWrapAnywhereLabel *dashboardTextLabel(const char *objectName, const char *textStyle, QWidget *parent)
{
    auto *label = new ZWrapAnywhereLabel({}, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, textStyle);
    return label;
}
