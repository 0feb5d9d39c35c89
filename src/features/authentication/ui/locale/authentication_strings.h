#pragma once

#include "ui/locale/localized_texts.h"
#include "ui/locale/translatable_mixin.h"

#include <optional>

// Texts of the account pages: the page frame, sign-in, registration, password reset, e-mail verification, e-mail
// change and account deletion. No key has plural forms.
enum class ZAuthenticationStrings {
    login,
    register_, // "register" is a C++ keyword
    email,
    password,
    confirmPassword,
    forgotPassword,
    resetPassword,
    name,
    alreadyHaveAccount,
    dontHaveAccount,
    welcomeBack,
    signInSubtitle,
    ownerDashboardBadge,
    loginFailedToast,
    enterYourEmail,
    enterValidEmail,
    enterYourPassword,
    pleaseAcceptTerms,
    newsletterSubscribe,
    accountCreationFailed,
    accountCreatedVerifyEmail,
    createYourAccountTitle,
    registerSubtitle,
    launchPolishedWorkflowHero,
    createWorkspaceHeroDescription,
    yourNameHint,
    enterYourName,
    enterPassword,
    passwordMinLength,
    passwordsDoNotMatch,
    acceptTermsPrefix, // the acceptance sentence: prefix, terms link, connector, privacy link; the spaces join the
                       // pieces
    termsAndConditions,
    acceptTermsConnector,
    privacyPolicyLower,
    openLegalLinkFailed,
    createAccountButton,
    checkYourEmailTitle,
    resetLinkOnWaySubtitle,
    passwordRecoveryBadge,
    resetEmailSentBody, // {email}: the address as typed
    backToSignIn,
    resetPasswordFormSubtitle,
    resetEmailSendFailed,
    resetLinkSecurityNote,
    sendResetLinkButton,
    chooseNewPasswordTitle,
    chooseNewPasswordSubtitle,
    updatePasswordButton,
    passwordUpdatedTitle,
    passwordUpdatedSubtitle,
    passwordUpdatedBody,
    continueToApp,
    passwordUpdateFailed,
    newPasswordSameAsOld,
    resetLinkInvalidTitle,
    resetLinkInvalidSubtitle,
    resetLinkExpiredTitle,
    resetLinkExpiredSubtitle,
    emailVerificationCheckTitle,
    verifyAddressSubtitle,
    verificationRequiredBadge,
    oneLastStepHero,
    confirmEmailHeroDescription,
    verificationLinkSentWithEmail, // {email}: the trimmed address
    verificationLinkSentGeneric,
    cannotResendEmailToast,
    verificationEmailResent,
    resendVerificationFailed,
    resendVerificationEmailButton,
    signOutFailedToast,
    sessionEndedNotice,
    heroDefaultTitle,
    heroDefaultDescription,
    heroLiveFeedbackTitle,
    heroLiveFeedbackSubtitle,
    heroOperationalClarityTitle,
    heroOperationalClaritySubtitle,
    linkAccountTitle, // the page that asks before a link from an e-mail signs in
    linkAccountSubtitle,
    linkAccountBody, // {email}: the address of the account the link signs in to
    linkAccountSignedInOther, // {current}: the address of the signed-in account that the link's would replace
    linkAccountContinue,
    linkSignInUnavailableTitle,
    linkSignInUnavailableBody,
    deleteAccountForEmail, // {email}: the address the account-deletion link names
};

std::optional<ZLocalizedTexts> zCatalogueTexts(ZAuthenticationStrings key);
