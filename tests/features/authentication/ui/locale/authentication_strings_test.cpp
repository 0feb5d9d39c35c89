/*
 * Checks the translated texts of the authentication pages, partly by reading the catalogue by
 * locale index and partly by switching the shared locale state and asking for a text in the
 * current language. The locale state outlives a single test, so the fixture puts the default
 * locale back after each one. Without that, expectations written in English would depend on which
 * test ran before.
 */
#include "features/authentication/ui/locale/authentication_strings.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"

#include <gtest/gtest.h>

namespace {

using enum ZAuthenticationStrings;

class AuthenticationStrings : public testing::Test {
protected:
    void TearDown() override { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }
};

TEST_F(AuthenticationStrings, BritishEnglishMatchesAmericanEnglishForEveryKey)
{
    const int enGb = ZLocalization::indexOfSupportedLocale(ZAppLocale(QStringLiteral("en"), QStringLiteral("GB")));
    const int enUs = ZLocalization::indexOfSupportedLocale(ZLocalization::defaultLocale());
    // A negative index would mean that British English is not supported, so the test stops before
    // the index is used to read a text.
    ASSERT_GE(enGb, 0);
    const int count = ZTranslatableMixin<ZAuthenticationStrings>::keyCount();
    // Adding or removing a key changes this number, so it has to be updated together with the
    // enumeration.
    EXPECT_EQ(count, 85);
    // The cast relies on keys numbered from 0 without gaps up to the count.
    for (int key = 0; key < count; ++key) {
        const auto texts = zCatalogueTexts(static_cast<ZAuthenticationStrings>(key));
        ASSERT_TRUE(texts);
        EXPECT_STREQ(texts->text(enGb), texts->text(enUs)) << "key " << key;
    }
}

TEST_F(AuthenticationStrings, EmailPlaceholdersAreFilledAndAMissingArgumentReadsNull)
{
    EXPECT_EQ(trArgs(resetEmailSentBody, {{"email", "owner@example.com"}}),
              "We sent a password reset link to owner@example.com.");
    // An absent argument leaves neither the placeholder nor a gap: the word null is put in its
    // place.
    EXPECT_EQ(trArgs(resetEmailSentBody, {}), "We sent a password reset link to null.");
    ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QStringLiteral("de")));
    EXPECT_EQ(trArgs(verificationLinkSentWithEmail, {{"email", "a@b.de"}}),
              "Wir haben einen Bestätigungslink an a@b.de gesendet. Öffnen Sie die Nachricht und bestätigen Sie Ihre "
              "Adresse, um fortzufahren.");
}

// The four texts that name the product keep its name in every language.
TEST_F(AuthenticationStrings, ProductNameStaysQuenlarInEveryLocale)
{
    const ZAuthenticationStrings keys[] = {chooseNewPasswordSubtitle, passwordUpdatedBody, verifyAddressSubtitle,
                                           confirmEmailHeroDescription};
    for (const ZAppLocale &locale : ZLocalization::supportedLocales()) {
        ZLocaleState::instance().setLocale(locale);
        for (ZAuthenticationStrings key : keys)
            EXPECT_TRUE(tr(key).contains(QStringLiteral("Quenlar")))
                << locale.tag().toStdString() << ": " << tr(key).toStdString();
    }
}

// The acceptance sentence is joined from four pieces; the pieces must meet with exactly one space.
TEST_F(AuthenticationStrings, AcceptanceSentencePiecesJoinWithSingleSpaces)
{
    for (const ZAppLocale &locale : ZLocalization::supportedLocales()) {
        ZLocaleState::instance().setLocale(locale);
        // A double space means that both neighbours of a join bring one; the two checks below
        // catch a join where neither does.
        const QString sentence =
            tr(acceptTermsPrefix) + tr(termsAndConditions) + tr(acceptTermsConnector) + tr(privacyPolicyLower);
        EXPECT_FALSE(sentence.contains(QStringLiteral("  "))) << sentence.toStdString();
        EXPECT_TRUE(tr(acceptTermsPrefix).endsWith(u' ')) << locale.tag().toStdString();
        EXPECT_TRUE(tr(acceptTermsConnector).startsWith(u' ')) << locale.tag().toStdString();
    }
    // The loop leaves the last supported locale set, so the English sentence is read with en and
    // not with tr.
    EXPECT_EQ(en(acceptTermsPrefix) + en(termsAndConditions) + en(acceptTermsConnector) + en(privacyPolicyLower),
              "I accept the terms and conditions and privacy policy");
}

} // namespace
