#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <optional>

// Texts of the dashboard.
enum class ZDashboardStrings {
    dashboardTitle,
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZDashboardStrings key);
