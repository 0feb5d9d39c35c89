#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <optional>

// Texts of the settings area and the update offer.
enum class ZSettingsStrings {
    settingsTitle,
    newVersionAvailable, // {version}: the latest build's version text; {build}: its build number
    update,
    // The e-mail change and account deletion pages.
    changeEmailAddress,
    newEmailAddress,
    emailChangeVerificationSent, // {email}: the new address that was sent
    emailChangeEnterNewEmailMessage,
    emailChangeSuccess,
    emailChangeInvalidToken,
    emailChangeFailed,
    deleteAccount,
    deleteAccountConfirmMessage,
    verifyAccountDeletion,
    deleteAccountSuccess,
    deleteAccountError,
    // The weekday names of the weekly summary schedule.
    monday,
    tuesday,
    wednesday,
    thursday,
    friday,
    saturday,
    sunday,
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZSettingsStrings key);
