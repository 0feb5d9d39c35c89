#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <optional>

// Texts of the table and QR card pages.
enum class ZQrCodesStrings {
    qrCodesTitle,
    // The prefix of automatically numbered table labels ("Table 1", "Table 2", ...).
    tableAutoLabelPrefix,
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZQrCodesStrings key);
