#pragma once

#include "features/restaurant/domain/restaurant_model.h"
#include "features/settings/ui/widgets/settings_tap_surface.h"

#include <QString>

class QLabel;
class QToolButton;
class ZElidedLabel;

// One restaurant of the restaurants section: a round primary-soft avatar with the name's first letter in upper case
// in the primary colour ("Z" for an empty name), the name, an edit button and, when the restaurant may be deleted, a
// delete button. The selected restaurant's row is tinted primary-soft, the others sit on the card surface. A tap
// elsewhere on the row emits clicked. Object names: "restaurantTileAvatar", "restaurantTileName",
// "restaurantTileEditButton", "restaurantTileDeleteButton"; the row's name is "restaurantTile-" followed by the
// restaurant's id.
class RestaurantListTile : public SettingsTapSurface {
    Q_OBJECT
public:
    RestaurantListTile(const RestaurantModel &restaurant, bool selected, bool canDelete, QWidget *parent = nullptr);

    // Shows `restaurant` (the same one, as read again) in place: its name and letter, the tint of the selected
    // row, the delete button when it may be deleted. What stands on the tile (the focus, a press) stays.
    void showRestaurant(const RestaurantModel &restaurant, bool selected, bool canDelete);

    const RestaurantModel &restaurant() const { return _restaurant; }
    bool isSelected() const { return _selected; }
    QToolButton *editButton() const { return _edit; }
    // None when the restaurant may not be deleted.
    QToolButton *deleteButton() const { return _canDelete ? _delete : nullptr; }

    // The letter of the avatar: the first character (a whole grapheme, so an emoji stays whole) in upper case.
    static QString avatarLetter(const QString &name);

Q_SIGNALS:
    void editRequested();
    void deleteRequested();

private:
    // The tints, the style sheets with colours and the tool tips: made when the tile is built and again after
    // every theme or language switch.
    void _applyLook();
    void _applyName();

    RestaurantModel _restaurant;
    bool _selected;
    bool _canDelete;
    QLabel *_avatar;
    ZElidedLabel *_name;
    QToolButton *_edit;
    QToolButton *_delete;
};
