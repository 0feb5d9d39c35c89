#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <optional>

// The detail line under each row of the category card. A line is a frame ({positive}, {negative}, and {share} or
// {ai}) filled with count texts that each take the plural form of their own count.
enum class ZCategoryDetailStrings {
    directDetail,
    expandedDetail,
    positiveSignals,
    negativeSignals,
    extraAiSignals,
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZCategoryDetailStrings key);
