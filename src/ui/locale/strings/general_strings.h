#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <optional>

// Words that many pages share: the application name, common buttons, the general error fallback, field hints and
// the age and date texts of feedback, the notice of list entries that could not be shown. The application name is read
// with en().
enum class ZGeneralStrings {
    appName,
    save,
    cancel,
    delete_, // "delete" is a C++ keyword
    retry,
    emailPlaceholder,
    yourRestaurantPlaceholder,
    ownerDashboardSidebar,
    add,
    create,
    tryAgainInMoment,
    refresh,
    back, // the tool tip of back arrows
    ok, // the confirm button of pickers
    showPassword, // the tool tip of a password field's eye
    hidePassword,
    relativeMinutesAgo, // {n}: whole minutes
    relativeHoursAgo, // {n}: whole hours
    relativeDaysAgo, // {n}: whole days
    dateAtTime, // {day}, {month} as the locale writes them (ZLocalization::dateArgs), {hour}, {minute} two digits
    shortDate, // {day}, {month}, {year} as ZLocalization::dateArgs gives them
    entriesNotShown, // {count}: the rows of a list that could not be read
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZGeneralStrings key);
