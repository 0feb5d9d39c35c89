#include "features/dashboard/ui/widgets/dashboard_text_label.h"

#include "ui/design/style_variant.h"

#include <QLabel>

QLabel *dashboardTextLabel(const char *objectName, const char *textStyle, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, textStyle);
    return label;
}
