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
    // The hub and its groups.
    settingsIntro,
    settingsGroupWorkspace,
    settingsGroupApp,
    notifications,
    notificationsHubSubtitle,
    preferencesTitle,
    preferencesHubSubtitle,
    account,
    accountHubSubtitle,
    helpLegalTitle,
    helpLegalSubtitle,
    // Help & legal and the app information.
    privacyPolicy,
    termsAndConditions,
    imprint,
    faq,
    contact,
    appInfo,
    versionLabel, // {version}: the installed version; {build}: its build number
    versionLoading,
    licenses,
    // The notifications section.
    newsletter,
    newsletterSubtitle,
    emailWeeklySummary,
    weeklySummarySubtitle,
    weeklySummaryScheduleTitle,
    weeklySummaryScheduleSubtitle,
    weeklySummaryScheduleValue, // {weekday}: the weekday's name; {time}: the time of day
    emailCriticalAlerts,
    criticalAlertsSubtitle,
    alertWhenRatingIs,
    criticalRatingAtMostStars, // {threshold}: the highest star rating that alerts
    criticalRatingThreshold,
    criticalThresholdUpdateFailed,
    notificationUpdateFailed,
    tryAgainLater,
    sectionLoadFailed,
    // The preferences section.
    language,
    changeAction,
    languageUpdateFailed,
    appearance,
    themeModeSystem,
    themeModeLight,
    themeModeDark,
    themeModeUpdateFailed,
    // A language or appearance shown now that this computer could not store.
    preferenceNotKept,
    // The account section.
    signedInAs,
    accountUnknown,
    webPortalDescription,
    openWebPortal,
    emailChangeCurrentEmailDialogMessage, // {email}: the current address
    sendVerificationEmail,
    changePassword,
    changePasswordDialogMessage, // {email}: the current address
    sendPasswordResetLink,
    passwordChangeEmailSent,
    passwordChangeFailed,
    logout,
    deleteAccountDescription,
    deleteAccountEmailConfirmMessage,
    deleteAccountEmailSent,
    deleteAccountRequestFailed,
    // The weekly summary schedule dialog.
    weeklySummaryScheduleWeekdayLabel,
    weeklySummaryScheduleTimeLabel,
    // The restaurants section.
    noRestaurant,
    editRestaurantNameTitle,
    restaurantNameEmpty,
    restaurantNameUpdateFailed,
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZSettingsStrings key);
