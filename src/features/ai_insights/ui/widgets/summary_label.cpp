#include "features/ai_insights/ui/widgets/summary_label.h"

#include "ui/design/style_variant.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

QLabel *summaryLabel(const QString &text, const char *style, const char *tone)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, style);
    if (tone)
        ZStyleVariant::setProperty(label, ZStyleVariant::toneProperty, tone);
    return label;
}

QFrame *summaryMessageCard(const char *objectName, const QString &text, Qt::Alignment alignment)
{
    auto *card = new QFrame;
    card->setObjectName(QString::fromLatin1(objectName));
    ZStyleVariant::set(card, ZStyleVariant::card);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 24, 24);
    QLabel *label = summaryLabel(text, "bodyLarge");
    label->setAlignment(alignment);
    layout->addWidget(label);
    return card;
}
