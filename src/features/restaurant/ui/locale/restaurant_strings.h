#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <optional>

// Texts of the restaurant switcher, the restaurant creation flow and the restaurants section of the settings.
enum class ZRestaurantStrings {
    switcherLabel,
    addRestaurant,
    addRestaurantTitle,
    addRestaurantConfirm,
    addRestaurantNameLabel,
    addRestaurantNameEmpty,
    addRestaurantFailed,
    deleteRestaurant,
    deleteRestaurantConfirmTitle,
    deleteRestaurantConfirmBody,
    deleteConfirmButton,
    deleteFailed,
    restaurantsSectionTitle,
    restaurantsSectionSubtitle,
    // A restaurant chosen after another console of the owner deleted it.
    restaurantGone,
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZRestaurantStrings key);
