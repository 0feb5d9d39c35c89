#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <optional>

// Texts of the onboarding wizard and its setup frame. "{step}" and "{total}" take the step number and the number
// of steps, "{n}" a table number.
enum class ZOnboardingStrings {
    restaurantName,
    numberOfTables,
    continueButton,
    skipTableSetupButton,
    setupWorkflowHeadline,
    setupWorkflowSubheadline,
    restaurantDetailsStepRowTitle,
    restaurantDetailsStepRowSubtitle,
    tableSetupStepRowTitle,
    tableSetupStepRowSubtitle,
    readyToLaunchStepRowTitle,
    readyToLaunchStepRowSubtitle,
    stepProgressLabel,
    quenlarSetupLabel,
    onboardingTellAboutRestaurantTitle,
    onboardingSetUpTablesTitle,
    onboardingStep3CardTitle,
    onboardingSetupFallback,
    setupFlowStep0Subtitle,
    setupFlowStep1Subtitle,
    setupFlowStep2Subtitle,
    enterRestaurantNameValidator,
    restaurantDetailsTip,
    previewLabel,
    tableChipLabel,
    qrManagementLaterNote,
    allSetHeadline,
    printQrCodesDescription,
    addTablesLaterDescription,
    goToDashboardButton,
    tableCountInvalid,
    finishOnboardingFailed,
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZOnboardingStrings key);
