/*
 * Switches one card between a coloured icon and a running spinner, while the sentence below is set
 * independently. setIcon() and setBusy() keep _busy and _iconName opposed: an icon ends the busy
 * state, and being busy clears the name. The look binding relies on this to recolour only the part
 * on show.
 */
#include "features/authentication/ui/widgets/auth_status_card.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/widgets/spinner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 56;

} // namespace

AuthStatusCard::AuthStatusCard(QWidget *parent)
    : QFrame(parent), _icon(new QLabel), _spinner(new ZSpinner(36, 3.0)), _message(new QLabel)
{
    ZStyleVariant::set(this, ZStyleVariant::tile);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    _icon->setObjectName(QStringLiteral("authStatusIcon"));
    _icon->setAlignment(Qt::AlignCenter);
    // The child widgets are created without a parent; adding them to the installed layout makes
    // them children of the card, which then deletes them.
    layout->addWidget(_icon);
    _spinner->setObjectName(QStringLiteral("authStatusSpinner"));
    _spinner->hide();
    layout->addWidget(_spinner, 0, Qt::AlignHCenter);
    _message->setObjectName(QStringLiteral("authStatusMessage"));
    _message->setTextFormat(Qt::PlainText);
    _message->setWordWrap(true);
    _message->setAlignment(Qt::AlignHCenter);
    ZStyleVariant::setProperty(_message, ZStyleVariant::textStyleProperty, "bodyLarge");
    layout->addWidget(_message);
    ZLook::bind(this, [this] {
        refreshIcon();
        if (_busy)
            _spinner->setColor(ZColors::primary(this));
    });
}

void AuthStatusCard::setIcon(const QString &name, Tone tone)
{
    _iconName = name;
    _tone = tone;
    _busy = false;
    _spinner->hide();
    _icon->show();
    refreshIcon();
}

void AuthStatusCard::setBusy()
{
    _busy = true;
    _iconName.clear();
    _icon->hide();
    // The look binding skips the spinner when the card is not busy, so its colour may be out of
    // date and is set again before it is shown.
    _spinner->setColor(ZColors::primary(this));
    _spinner->show();
}

bool AuthStatusCard::isBusy() const { return _busy; }

void AuthStatusCard::setText(const QString &text) { _message->setText(text); }

QString AuthStatusCard::text() const { return _message->text(); }

void AuthStatusCard::refreshIcon()
{
    // A new or busy card has no icon name, so there is nothing to draw.
    if (_iconName.isEmpty())
        return;
    QColor color;
    switch (_tone) {
    case Tone::primary:
        color = ZColors::primary(this);
        break;
    case Tone::positive:
        color = ZColors::positive(this);
        break;
    case Tone::error:
        color = ZColors::error(this);
        break;
    }
    // The colour is part of the pixmap, so a change of theme or tone needs a new one.
    _icon->setPixmap(ZIcons::pixmap(_iconName, color, kIconSize));
}

#include "moc_auth_status_card.cpp"
