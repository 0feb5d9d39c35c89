/*
 * Makes plain-text labels and message cards in the theme's styles. The overload taking a function
 * builds on the one taking a string, and the card builds on that overload. What is returned has no
 * parent yet, so the caller has to place it in a layout or give it one.
 */
#include "features/ai_insights/ui/widgets/summary_label.h"

#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"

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

QLabel *summaryLabel(std::function<QString()> text, const char *style, const char *tone)
{
    QLabel *label = summaryLabel(QString(), style, tone);
    // The label starts empty and is filled by the binding. The function is kept beyond this call,
    // so it must not refer to locals of the caller.
    ZLocaleState::bindTexts(label, [label, text = std::move(text)] { label->setText(text()); });
    return label;
}

QFrame *summaryMessageCard(const char *objectName, std::function<QString()> text, Qt::Alignment alignment)
{
    auto *card = new QFrame;
    card->setObjectName(QString::fromLatin1(objectName));
    ZStyleVariant::set(card, ZStyleVariant::card);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 24, 24);
    QLabel *label = summaryLabel(std::move(text), "bodyLarge");
    label->setAlignment(alignment);
    layout->addWidget(label);
    return card;
}
