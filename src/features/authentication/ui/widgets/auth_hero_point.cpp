#include "features/authentication/ui/widgets/auth_hero_point.h"

#include "ui/design/icons.h"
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
    check->setPixmap(ZIcons::pixmap(QStringLiteral("check"), Qt::white, 18));
    check->setStyleSheet(
        QStringLiteral("background-color: rgba(255, 255, 255, 46); border-radius: %1px;").arg(circle / 2));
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
    _title->setProperty("textStyle", QStringLiteral("titleMedium"));
    _title->setStyleSheet(QStringLiteral("color: #ffffff; font-weight: 700; background: transparent;"));
    _subtitle->setObjectName(QStringLiteral("authHeroPointSubtitle"));
    _subtitle->setProperty("textStyle", QStringLiteral("bodyMedium"));
    // 78 % white.
    _subtitle->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 199); background: transparent;"));
    layout->addLayout(texts, 1);
}

void AuthHeroPoint::setTexts(const QString &title, const QString &subtitle)
{
    _title->setText(title);
    _subtitle->setText(subtitle);
}

#include "moc_auth_hero_point.cpp"
