/*
 * Turns feedbacks and instants into the texts, tones and numbers the owner sees, and compares them
 * with literal expectations. The feedbacks are built from small JSON rows and the instants from
 * parsed strings. The helpers under test read the language from the shared locale state, so the
 * test that walks through the languages puts the default locale back at its end; the other date
 * checks expect the default formats.
 */
#include "features/feedback/ui/feedback_formatting.h"

#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"

#include <limits>
#include <utility>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::json;
using C = FeedbackCategory;

// Starts from a row with an id, a restaurant, a rating of 4 and a creation time, then lays
// `changes` over it key by key, so a test names only the members it is about. A key that is
// already there is replaced whole, not merged.
FeedbackModel feedback(const Json &changes)
{
    Json row{{"id", "f"}, {"restaurant_id", "r"}, {"rating", 4}, {"created_at", "2026-03-05T09:05:00Z"}};
    for (const auto &[key, value] : changes.items())
        row[key] = value;
    return FeedbackModel::fromJson(row);
}

TEST(FeedbackFormatting, BadgesFollowTheGuestsChoicesInCategoryOrder)
{
    // Food stands in both lists and becomes mixed; service and value are only praised, drinks only
    // criticised. The five entries give four badges, ordered food, drinks, service, value whatever
    // the order of the lists.
    const FeedbackModel mixed =
        feedback({{"tags", {"service", "food", "value"}}, {"negative_tags", {"food", "drinks"}}});
    const QList<FeedbackCategoryBadge> badges = buildCategoryBadges(mixed);
    // The size is asserted because the indexing below would read past a shorter list.
    ASSERT_EQ(badges.size(), 4);
    EXPECT_EQ(badges[0], (FeedbackCategoryBadge{C::food, FeedbackBadgeTone::mixed}));
    EXPECT_EQ(badges[0].label(), QStringLiteral("+/- Food"));
    EXPECT_EQ(badges[0].color(), QColor(0xFFEAB308));
    EXPECT_EQ(badges[1].label(), QStringLiteral("- Drinks"));
    EXPECT_EQ(badges[2].label(), QStringLiteral("+ Service"));
    EXPECT_EQ(badges[3].category, C::value);

    // The guest tagged drinks, so of the three categories the analysis mentions only food and
    // value come from the analysis alone.
    const FeedbackModel withAnalysis = feedback(
        {{"tags", {"drinks"}},
         {"ai_analysis",
          {{"categories",
            {{"food", {{"mentioned", true}}}, {"drinks", {{"mentioned", true}}}, {"value", {{"mentioned", true}}}}}}}});
    EXPECT_EQ(analysisOnlyCategories(withAnalysis), (QList<C>{C::food, C::value}));
}

TEST(FeedbackFormatting, AgesCountWholeUnitsAndFallBackToTheStoredDate)
{
    const ZInstant created = ZInstant::parse(QStringLiteral("2026-03-05T09:05:00Z"));
    // Gives the age text with the clock set that many seconds after the creation; a negative
    // number puts the clock before it.
    const auto at = [&](qint64 seconds) {
        return feedbackAgeText(created, created.addMicroseconds(seconds * 1'000'000));
    };
    // Units are cut off, not rounded: one second short of an hour is still 59 minutes.
    EXPECT_EQ(at(59 * 60 + 59), QStringLiteral("59m ago"));
    EXPECT_EQ(at(60 * 60), QStringLiteral("1h ago"));
    EXPECT_EQ(at(23 * 3600 + 59 * 60), QStringLiteral("23h ago"));
    EXPECT_EQ(at(24 * 3600), QStringLiteral("1d ago"));
    EXPECT_EQ(at(6 * 86400 + 23 * 3600), QStringLiteral("6d ago"));
    // The age ends at seven full days: 6 days and 23 hours still read "6d ago", 7 days give the
    // date.
    EXPECT_EQ(at(7 * 86400), QStringLiteral("5/3/2026"));
    // Thirty seconds ahead of the clock still reads as an age of zero; at ninety the text is the
    // date and time.
    EXPECT_EQ(at(-30), QStringLiteral("0m ago"));
    // A time ahead of the clock has no age: its date and time, however far ahead.
    EXPECT_EQ(at(-90), QStringLiteral("5/3/2026 at 09:05"));
    const ZInstant now = ZInstant::parse(QStringLiteral("2026-03-05T09:05:00Z"));
    EXPECT_EQ(feedbackAgeText(ZInstant::parse(QStringLiteral("2099-01-02T03:04:00Z")), now),
              QStringLiteral("2/1/2099 at 03:04"));
    EXPECT_EQ(feedbackAgeText(ZInstant::parse(QStringLiteral("9999-12-31T23:59:59Z")), now),
              QStringLiteral("31/12/9999 at 23:59"));
    // A time with an offset shows its UTC fields.
    EXPECT_EQ(feedbackDateTimeText(ZInstant::parse(QStringLiteral("2026-03-07T09:05:00+02:00"))),
              QStringLiteral("7/3/2026 at 07:05"));
}

// A feedback older than a week and one ahead of the clock show their date as the language writes a short date:
// its order and separator, and day and month with two digits where it writes them so.
TEST(FeedbackFormatting, DatesFollowTheLanguagesShortDate)
{
    const ZInstant created = ZInstant::parse(QStringLiteral("2026-03-05T09:05:00Z"));
    struct Case {
        const char *language;
        const char *country;
        const char *date;
        const char *dateTime;
    };
    const Case cases[] = {
        {"en", "US", "5/3/2026", "5/3/2026 at 09:05"},       {"de", "DE", "05.03.2026", "05.03.2026 um 09:05"},
        {"pl", "PL", "5.03.2026", "5.03.2026 o 09:05"},      {"sv", "SE", "2026-03-05", "2026-03-05 kl. 09:05"},
        {"it", "IT", "05/03/2026", "05/03/2026 alle 09:05"}, {"ru", "RU", "05.03.2026", "05.03.2026 в 09:05"},
        {"es", "ES", "5/3/2026", "5/3/2026 a las 09:05"},    {"pt", "BR", "05/03/2026", "05/03/2026 às 09:05"},
    };
    for (const Case &c : cases) {
        ZLocaleState::instance().setLocale(ZAppLocale(QString::fromLatin1(c.language), QString::fromLatin1(c.country)));
        // Eight days are past the seven-day limit, so the age text is the bare date.
        EXPECT_EQ(feedbackAgeText(created, created.addMicroseconds(8 * 86400 * qint64(1'000'000))),
                  QString::fromUtf8(c.date))
            << c.language;
        // Read as UTF-8, because the Russian and Portuguese joining words are not ASCII.
        EXPECT_EQ(feedbackDateTimeText(created), QString::fromUtf8(c.dateTime)) << c.language;
    }
    // The loop uses only EXPECT, which does not leave the test, so this line is reached after a
    // mismatch too.
    ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());
}

TEST(FeedbackFormatting, CommentPreviewCutsAt120UnitsWithoutSplittingACharacter)
{
    const QString exact(120, QLatin1Char('a'));
    EXPECT_EQ(feedbackCommentPreview(exact), exact);
    // The limit is inclusive: 120 units pass unchanged, and the three dots come on top of them.
    EXPECT_EQ(feedbackCommentPreview(exact + u'b'), exact + QStringLiteral("..."));
    EXPECT_EQ(feedbackCommentPreview(QStringLiteral("   ")), QStringLiteral("   "));
    // An emoji (two UTF-16 units) across the cut is left out whole.
    const QString emoji = QString(119, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("zz");
    // The emoji takes units 120 and 121, so a plain cut at 120 would keep half a surrogate pair;
    // the preview stops at 119.
    EXPECT_EQ(feedbackCommentPreview(emoji), QString(119, QLatin1Char('a')) + QStringLiteral("..."));
}

TEST(FeedbackFormatting, ConfidenceRoundsHalvesAwayFromZero)
{
    // 0.125 is exact in binary, so 12.5 is a true half and goes up to 13, while 92.4 goes down to
    // 92.
    EXPECT_EQ(feedbackConfidencePercent(0.125), 13);
    EXPECT_EQ(feedbackConfidencePercent(0.0), 0);
    EXPECT_EQ(feedbackConfidencePercent(0.924), 92);
    // The backend's number is taken as it comes: out of range or not finite, it shows as the nearest bound.
    const std::pair<double, int> outside[] = {{1e300, 100},
                                              {1.7, 100},
                                              {-0.4, 0},
                                              {-1e300, 0},
                                              {std::numeric_limits<double>::infinity(), 100},
                                              {-std::numeric_limits<double>::infinity(), 0},
                                              {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto &[confidence, percent] : outside)
        EXPECT_EQ(feedbackConfidencePercent(confidence), percent) << confidence;
    EXPECT_EQ(feedbackPolarityColor(FeedbackPolarity::negative, true), QColor(0xFFF56565));
}

} // namespace
