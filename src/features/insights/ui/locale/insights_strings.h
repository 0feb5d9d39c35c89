#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <optional>

// Texts of the AI insights pages.
enum class ZInsightsStrings {
    aiInsightsTitle,
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZInsightsStrings key);
