/*
 * Lays out one row of the hero panel: a fixed-size check mark beside a column of two wrapping
 * labels. The constructor sets the styling through dynamic properties, and setTexts() only swaps
 * the words, so the owner can call it again whenever the locale changes.
 */
#include "features/authentication/ui/widgets/auth_hero_point.h"

#include "ui/design/icons.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AuthHeroPoint::AuthHeroPoint(QWidget *parent)
    : QWidget(parent), _title(new ZWrappedLabel(this)), _subtitle(new ZWrappedLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    constexpr int circle = 28;
    auto *check = new QLabel(this);
    check->setObjectName(QStringLiteral("authHeroPointCheck"));
    check->setFixedSize(circle, circle);
    check->setAlignment(Qt::AlignCenter);
    // The 18-pixel icon centred in the 28-pixel square leaves 5 pixels on each side.
    check->setPixmap(ZIcons::pixmap(QStringLiteral("check"), Qt::white, 18));
    check->setProperty(ZStyleVariant::property, ZStyleVariant::brandCheck);
    // Top alignment keeps the mark level with the title when the texts wrap to more lines;
    // otherwise it would sit in the middle of the row's height.
    layout->addWidget(check, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    for (QLabel *label : {_title, _subtitle}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        texts->addWidget(label);
    }
    _title->setObjectName(QStringLiteral("authHeroPointTitle"));
    _title->setProperty(ZStyleVariant::textStyleProperty, "titleMedium");
    _title->setProperty(ZStyleVariant::toneProperty, "onBrand");
    _title->setProperty(ZStyleVariant::emphasisProperty, "bold");
    _subtitle->setObjectName(QStringLiteral("authHeroPointSubtitle"));
    _subtitle->setProperty(ZStyleVariant::textStyleProperty, "bodyMedium");
    _subtitle->setProperty(ZStyleVariant::toneProperty, "onBrandTertiary");
    layout->addLayout(texts, 1);
}

void AuthHeroPoint::setTexts(const QString &title, const QString &subtitle)
{
    _title->setText(title);
    _subtitle->setText(subtitle);
}

#include "moc_auth_hero_point.cpp"
