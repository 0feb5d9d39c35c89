/*
 * Frames one replaceable content widget under a title and an optional subtitle. The constructor
 * lays down the heading and its fixed gaps, so whatever setContent appends always lands below
 * them.
 */
#include "features/settings/ui/widgets/settings_section_card.h"

#include "ui/design/style_variant.h"

#include <QLabel>
#include <QVBoxLayout>

SettingsSectionCard::SettingsSectionCard(QWidget *parent)
    : QFrame(parent), _title(new QLabel), _subtitle(new QLabel), _layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("settingsSectionCard"));
    setAttribute(Qt::WA_StyledBackground);
    ZStyleVariant::set(this, ZStyleVariant::panel);
    _layout->setContentsMargins(18, 18, 18, 18);
    _layout->setSpacing(0);
    _title->setObjectName(QStringLiteral("settingsSectionTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    ZStyleVariant::setProperty(_title, ZStyleVariant::textStyleProperty, "titleLarge");
    _subtitle->setObjectName(QStringLiteral("settingsSectionSubtitle"));
    _subtitle->setTextFormat(Qt::PlainText);
    _subtitle->setWordWrap(true);
    ZStyleVariant::setProperty(_subtitle, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_subtitle, ZStyleVariant::toneProperty, "secondary");
    _subtitle->hide();
    _layout->addWidget(_title);
    // These fixed gaps stay when the subtitle is hidden: the content then begins 2 + 16 = 18
    // pixels below the title.
    _layout->addSpacing(2);
    _layout->addWidget(_subtitle);
    _layout->addSpacing(16);
}

void SettingsSectionCard::setTexts(const QString &title, const QString &subtitle)
{
    _title->setText(title);
    _subtitle->setText(subtitle);
    _subtitle->setVisible(!subtitle.isEmpty());
}

// Takes ownership of the content. The previous widget is deleted only when control returns to the
// event loop, so it may itself trigger the replacement; the new content must not be the same
// widget.
void SettingsSectionCard::setContent(QWidget *content)
{
    if (_content)
        _content->deleteLater();
    _content = content;
    _layout->addWidget(content);
}

#include "moc_settings_section_card.cpp"
