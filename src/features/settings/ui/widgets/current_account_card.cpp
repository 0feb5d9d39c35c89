/*
 * Draws the account card from two optional values, the e-mail address and the display name.
 * setAccount stores them and refreshes the texts; the card keeps them so that the locale binding
 * can rebuild the same texts without the caller. The avatar depends only on the colours and is
 * refreshed apart from the texts.
 */
#include "features/settings/ui/widgets/current_account_card.h"

#include "features/settings/ui/locale/settings_strings.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Half the side of the avatar: 22 gives a square of 44 pixels, which leaves 10 on each side of the
// 24 pixel icon.
constexpr int kAccountAvatarRadius = 22;

} // namespace

CurrentAccountCard::CurrentAccountCard(QWidget *parent)
    : QFrame(parent), _avatar(new QLabel), _signedInAs(new QLabel), _name(new ZElidedLabel), _email(new ZElidedLabel)
{
    setObjectName(QStringLiteral("settingsAccountCard"));
    setAttribute(Qt::WA_StyledBackground);
    ZStyleVariant::set(this, ZStyleVariant::panel);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(14);
    _avatar->setFixedSize(2 * kAccountAvatarRadius, 2 * kAccountAvatarRadius);
    ZStyleVariant::set(_avatar, ZStyleVariant::avatar);
    _avatar->setAlignment(Qt::AlignCenter);
    row->addWidget(_avatar, 0, Qt::AlignVCenter);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    _signedInAs->setTextFormat(Qt::PlainText);
    ZStyleVariant::setProperty(_signedInAs, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(_signedInAs, ZStyleVariant::toneProperty, "secondary");
    _name->setObjectName(QStringLiteral("settingsAccountName"));
    ZStyleVariant::setProperty(_name, ZStyleVariant::textStyleProperty, "titleMedium");
    _email->setObjectName(QStringLiteral("settingsAccountEmail"));
    column->addWidget(_signedInAs);
    column->addWidget(_name);
    column->addWidget(_email);
    // The stretch of 1 gives the texts all the width that the avatar leaves, which is where the
    // elided labels get their room.
    row->addLayout(column, 1);
    ZLook::bind(this, [this] { _refreshAvatar(); });
    ZLocaleState::bindTexts(this, [this] { _refreshTexts(); });
}

void CurrentAccountCard::setAccount(const std::optional<QString> &email, const std::optional<QString> &displayName)
{
    _emailValue = email;
    _displayName = displayName;
    _refreshTexts();
}

void CurrentAccountCard::_refreshTexts()
{
    _signedInAs->setText(::tr(ZSettingsStrings::signedInAs));
    // The name is not trimmed here, so one of only blanks would count as a name. Callers pass it
    // trimmed or not at all, as accountDisplayName does.
    const bool hasName = _displayName && !_displayName->isEmpty();
    _name->setVisible(hasName);
    _name->setFullText(hasName ? *_displayName : QString());
    const QString email = _emailValue ? _emailValue->trimmed() : QString();
    _email->setFullText(email.isEmpty() ? ::tr(ZSettingsStrings::accountUnknown) : email);
    // The address is the headline of the card unless a name stands above it.
    ZStyleVariant::setProperty(_email, ZStyleVariant::textStyleProperty, hasName ? "bodyMedium" : "titleSmall");
    // Both properties are set in either case because the label is reused: the empty tone takes
    // back "secondary" when a name disappears.
    ZStyleVariant::setProperty(_email, ZStyleVariant::toneProperty, hasName ? "secondary" : "");
}

void CurrentAccountCard::_refreshAvatar()
{
    _avatar->setPixmap(ZIcons::pixmap(QStringLiteral("person"), ZColors::primary(this), 24));
}

#include "moc_current_account_card.cpp"
