#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <optional>

// Texts of the desktop updater's own windows: the offer of a newer build, "up to date" and why an update failed.
enum class ZUpdateStrings {
    updateTitle,
    updateAvailableQuestion, // {version}: the offered build's version; {installed}: the installed version
    installNow,
    later,
    upToDate, // {installed}: the installed version
    ok,
    updateUnavailable,
    updateUnverified,
    updateNotStarted,
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZUpdateStrings key);
