/*
 * Builds a fixed column of icon, title and message, then hands ZLook a function that fills all
 * three. The constructor sets only structure and style properties; texts and pixmap come from that
 * function, so a later switch of language or theme needs no other code.
 */
#include "ui/widgets/empty_state_card.h"

#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *centredLabel(const char *style, const char *tone, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, style);
    if (tone)
        ZStyleVariant::setProperty(label, ZStyleVariant::toneProperty, tone);
    return label;
}

} // namespace

ZEmptyStateCard::ZEmptyStateCard(QString iconName, Text title, Text message, Spacing spacing, QWidget *parent)
    : QFrame(parent), _icon(new QLabel(this)), _title(centredLabel("titleMedium", nullptr, this)),
      _message(centredLabel("bodyMedium", "secondary", this))
{
    ZStyleVariant::set(this, ZStyleVariant::card);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(spacing.margins);
    // The gaps differ, so they are explicit spacer items; a layout spacing would add to each of
    // them.
    layout->setSpacing(0);
    _icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(_icon);
    layout->addSpacing(spacing.belowIcon);
    layout->addWidget(_title);
    layout->addSpacing(spacing.belowTitle);
    layout->addWidget(_message);
    // The function outlives the constructor, so it owns the icon name and both text makers instead
    // of referring to the parameters.
    ZLook::bind(this, [this, iconName = std::move(iconName), title = std::move(title), message = std::move(message)] {
        _icon->setPixmap(ZIcons::pixmap(iconName, ZColors::textSecondary(_icon), 64));
        _title->setText(title());
        _message->setText(message());
    });
}

#include "moc_empty_state_card.cpp"
