#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <optional>

// Texts of the guest feedback pages.
enum class ZFeedbackStrings {
    feedbackTitle,
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZFeedbackStrings key);
