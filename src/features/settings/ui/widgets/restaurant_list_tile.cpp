/*
 * Draws one restaurant as a row and reports edit and delete clicks as signals, without changing
 * any data itself. The constructor builds the children once; afterwards `showRestaurant` updates
 * them in place and `_applyLook` renews the texts and icons. Both go through `_applyName`, which
 * reads the stored restaurant.
 */
#include "features/settings/ui/widgets/restaurant_list_tile.h"

#include "features/restaurant/ui/locale/restaurant_strings.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "platform/text/display_text.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextBoundaryFinder>
#include <QToolButton>

namespace {

constexpr int kTileAvatarRadius = 22;

// The button comes without icon or tool tip; `_applyLook` supplies them, as they depend on theme
// and language.
QToolButton *compactIconButton(const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    ZStyleVariant::set(button, ZStyleVariant::icon);
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

RestaurantListTile::RestaurantListTile(const RestaurantModel &restaurant, bool selected, bool canDelete,
                                       QWidget *parent)
    : SettingsTapSurface(parent), _restaurant(restaurant), _selected(selected), _canDelete(canDelete),
      _avatar(new QLabel), _name(new ZElidedLabel), _edit(compactIconButton("restaurantTileEditButton", this)),
      _delete(compactIconButton("restaurantTileDeleteButton", this))
{
    setObjectName(QStringLiteral("restaurantTile-") + restaurant.id());
    ZStyleVariant::set(this, ZStyleVariant::tile);
    ZStyleVariant::setProperty(this, ZStyleVariant::selectedProperty, selected);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(12);
    _avatar->setObjectName(QStringLiteral("restaurantTileAvatar"));
    ZStyleVariant::set(_avatar, ZStyleVariant::avatar);
    // A radius of 22 gives a square of 44 by 44.
    _avatar->setFixedSize(2 * kTileAvatarRadius, 2 * kTileAvatarRadius);
    _avatar->setAlignment(Qt::AlignCenter);
    _avatar->setTextFormat(Qt::PlainText);
    row->addWidget(_avatar);
    _name->setObjectName(QStringLiteral("restaurantTileName"));
    ZStyleVariant::setProperty(_name, ZStyleVariant::textStyleProperty, "titleSmall");
    row->addWidget(_name, 1);
    connect(_edit, &QToolButton::clicked, this, &RestaurantListTile::editRequested);
    row->addWidget(_edit);
    connect(_delete, &QToolButton::clicked, this, &RestaurantListTile::deleteRequested);
    row->addWidget(_delete);
    // Done once the button has a parent: making a parentless widget visible would open it as a
    // separate window.
    _delete->setVisible(canDelete);
    ZLook::bind(this, [this] { _applyLook(); });
}

// The restaurant is stored first because `_applyName` reads it. The name is always rewritten,
// while the tint and the delete button are touched only when their flag differs.
void RestaurantListTile::showRestaurant(const RestaurantModel &restaurant, bool selected, bool canDelete)
{
    _restaurant = restaurant;
    _applyName();
    if (selected != _selected) {
        _selected = selected;
        ZStyleVariant::setProperty(this, ZStyleVariant::selectedProperty, selected);
    }
    if (canDelete != _canDelete) {
        _canDelete = canDelete;
        _delete->setVisible(canDelete);
    }
}

// The avatar gets the name without a placeholder, so an empty one leads to "Z", while the label is
// given the translated placeholder.
void RestaurantListTile::_applyName()
{
    _avatar->setText(avatarLetter(displayText(_restaurant.name())));
    _name->setFullText(displayText(_restaurant.name(), ::tr(ZGeneralStrings::yourRestaurantPlaceholder)));
}

QString RestaurantListTile::avatarLetter(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Z");
    // An "e" followed by a combining accent has its first boundary at 2, so both code units are
    // kept; "bistro" has it at 1 and gives "B". Without a boundary one code unit is taken. Upper
    // case can be longer than the input: "ß" becomes "SS".
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

void RestaurantListTile::_applyLook()
{
    // The name is applied again too, since its placeholder changes with the language.
    _applyName();
    _edit->setToolTip(::tr(ZSettingsStrings::changeAction));
    // The button shows only an icon, so assistive tools need this text.
    _edit->setAccessibleName(::tr(ZSettingsStrings::changeAction));
    _delete->setToolTip(::tr(ZRestaurantStrings::deleteRestaurant));
    _delete->setAccessibleName(::tr(ZRestaurantStrings::deleteRestaurant));
    _edit->setIcon(ZIcons::icon(QStringLiteral("edit"), ZColors::textSecondary(this)));
    _delete->setIcon(ZIcons::icon(QStringLiteral("delete_outline"), ZColors::textSecondary(this)));
}

#include "moc_restaurant_list_tile.cpp"
