/*
 * Looks the feedback texts up in several languages: placeholders are filled in the default one,
 * and a switch changes what the same key yields. TearDown restores the default locale, so a test
 * may end in any language, even through a failed assertion, without affecting the next.
 */
#include "features/feedback/ui/feedback_category_localization.h"
#include "features/feedback/ui/locale/feedback_strings.h"

#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"

#include <gtest/gtest.h>

namespace {

class FeedbackStrings : public ::testing::Test {
protected:
    void TearDown() override { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }
    static void use(const char *tag)
    {
        ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QString::fromLatin1(tag)));
    }
};

TEST_F(FeedbackStrings, FillTheirPlaceholders)
{
    EXPECT_EQ(trArgs(ZFeedbackStrings::feedbackFiltersButtonActive, {{QStringLiteral("count"), QStringLiteral("3")}}),
              QStringLiteral("Filters (3)"));
    EXPECT_EQ(
        trArgs(ZFeedbackStrings::deleteFeedbackFilterMessage, {{QStringLiteral("name"), QStringLiteral("Lunch")}}),
        QStringLiteral("Delete \"Lunch\"?"));
    // Two keys share one English text but are translated separately: in Italian below, one is
    // "Tavolo" and the other stays "Table".
    EXPECT_EQ(en(ZFeedbackStrings::table), en(ZFeedbackStrings::filterSectionTable));
    EXPECT_EQ(feedbackCategoryLabel(FeedbackCategory::atmosphere), QStringLiteral("Atmosphere"));
    EXPECT_EQ(feedbackPolarityLabel(FeedbackPolarity::none), QStringLiteral("Not mentioned"));
}

TEST_F(FeedbackStrings, TheFilterPanelTextsAreEnglishOutsideGerman)
{
    use("fr");
    // French has the category's name but not the panel's text, so one language yields both a
    // translation and the English fallback.
    EXPECT_EQ(feedbackCategoryLabel(FeedbackCategory::food), QStringLiteral("Cuisine"));
    EXPECT_EQ(tr(ZFeedbackStrings::saveCurrentFeedbackFilter), QStringLiteral("Save current filter"));
    use("it");
    EXPECT_EQ(tr(ZFeedbackStrings::table), QStringLiteral("Tavolo"));
    EXPECT_EQ(tr(ZFeedbackStrings::filterSectionTable), QStringLiteral("Table"));
    use("de");
    EXPECT_EQ(tr(ZFeedbackStrings::saveCurrentFeedbackFilter), QStringLiteral("Aktuellen Filter speichern"));
}

} // namespace
