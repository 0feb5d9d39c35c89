/*
 * Checks the wording that the summary views, the weekday labels and the schedule banner show in
 * different languages. The texts depend on one process-wide locale: a test sets it, asks for a
 * text and compares it with the exact sentence. The fixture puts the default locale back after
 * each test, and the assertions made before a test picks a language rely on that default being
 * English.
 */
#include "features/ai_insights/ui/widgets/next_summary_banner.h"
#include "features/ai_insights/ui/widgets/summary_detail_view.h"
#include "features/ai_insights/ui/widgets/summary_formats.h"
#include "features/dashboard/ui/locale/dashboard_strings.h"
#include "features/insights/ui/locale/insights_strings.h"
#include "features/settings/ui/widgets/weekday_label.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTimeZone>

namespace {

// Restores the shared locale in TearDown, which GoogleTest runs even after a failed assertion.
// Without it, a test that ends in German or French would change the texts the next one reads.
class SummaryTexts : public testing::Test {
protected:
    void TearDown() override { ZLocaleState::instance().setLocale(ZLocalization::defaultLocale()); }
};

TEST_F(SummaryTexts, NumbersWeekdaysAndLabels)
{
    // 4.25 is the telling value: binary floating point holds it exactly, so it is a true tie, and
    // rounding half to even would give 4.2. The expected 4.3 asks for ties to go up. Whole numbers
    // keep their decimal, as in "4.0".
    for (const auto &[rating, text] : {std::pair{4.26, "4.3"}, {4.0, "4.0"}, {4.25, "4.3"}, {3.0, "3.0"}})
        EXPECT_EQ(formatSummaryRating(rating), QString::fromLatin1(text)) << rating;
    // Blanks and capitals are ignored in a weekday, and an unknown name becomes Monday.
    EXPECT_EQ(settingsWeekdayLabel(QStringLiteral(" Friday ")), QStringLiteral("Friday"));
    EXPECT_EQ(settingsWeekdayLabel(QStringLiteral("funday")), QStringLiteral("Monday"));
    EXPECT_EQ(SummaryDetailView::severityLabel(QStringLiteral("high")), QStringLiteral("High"));
    // Severity, unlike the weekday, is matched by exact case: "HIGH" is unknown and falls back to
    // Medium.
    EXPECT_EQ(SummaryDetailView::severityLabel(QStringLiteral("HIGH")), QStringLiteral("Medium"));
    EXPECT_EQ(SummaryDetailView::categoryLabel(QStringLiteral("service")), QStringLiteral("Service"));
    // An unknown category is shown as stored instead of being replaced by a default.
    EXPECT_EQ(SummaryDetailView::categoryLabel(QStringLiteral("parking")), QStringLiteral("parking"));
    EXPECT_EQ(SummaryDetailView::polarityLabel(QStringLiteral("mixed")), QStringLiteral("mixed"));
    EXPECT_EQ(SummaryDetailView::polarityLabel(QStringLiteral("neutral")), QStringLiteral("neutral"));
    EXPECT_EQ(SummaryDetailView::polarityLabel(std::nullopt), QStringLiteral("neutral"));

    ZLocaleState::instance().setLocale(ZAppLocale(QStringLiteral("de"), QStringLiteral("DE")));
    EXPECT_EQ(settingsWeekdayLabel(QStringLiteral("sunday")), QStringLiteral("Sonntag"));
    // The rating keeps its point in German, where numbers are otherwise written with a comma.
    EXPECT_EQ(formatSummaryRating(4.26), QStringLiteral("4.3"));
}

TEST_F(SummaryTexts, DatesAreWrittenInTheLanguageAndAsTheRecordHoldsThem)
{
    // A date alone names its own day; a time with an offset shows its UTC date.
    const ZInstant start = ZInstant::parse(QStringLiteral("2026-01-05"));
    // Half an hour before midnight UTC: on a machine in Berlin the local date is already 12
    // January, so the expected 11 fails if the local day is used.
    const ZInstant end = ZInstant::parse(QStringLiteral("2026-01-11T23:30:00+00:00"));
    EXPECT_EQ(formatSummaryPeriod(start, end), QStringLiteral("5 Jan 2026 - 11 Jan 2026"));
    // Berlin is one hour ahead of UTC in January, so 08:00 and 13:32 UTC must show as 09:00 and
    // 14:32.
    const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));
    const WeeklySummaryPeriod period{ZZonedDateTime(ZInstant::parse(QStringLiteral("2026-01-05T08:00:00Z")), berlin),
                                     ZZonedDateTime(ZInstant::parse(QStringLiteral("2026-01-07T13:32:00Z")), berlin)};
    EXPECT_EQ(formatCurrentAnalysisPeriod(period), QStringLiteral("Mon, 5 Jan 2026, 09:00 - Wed, 7 Jan 2026, 14:32"));
    ZLocaleState::instance().setLocale(ZAppLocale(QStringLiteral("de"), QStringLiteral("DE")));
    // The same instants again: between the two languages nothing changes but the dot after the
    // month.
    EXPECT_EQ(formatSummaryPeriod(start, end), QStringLiteral("5 Jan. 2026 - 11 Jan. 2026"));
}

// The count of feedbacks reads as the language's own button beside it does, and a weekday inside a sentence is
// written as the language writes it there.
TEST_F(SummaryTexts, CountsAndWeekdaysReadAsTheLanguageWritesThem)
{
    struct Case {
        const char *language;
        const char *country;
        const char *count;
        const char *cta;
    };
    // Portuguese appears twice with different nouns, so the lookup has to heed the country as well
    // as the language. English has a plural form for 3, while Danish and Dutch leave the word
    // unchanged.
    const Case cases[] = {
        {"da", "DK", "3 feedback", "Se 3 feedback"},         {"nl", "NL", "3 feedback", "3 feedback bekijken"},
        {"sv", "SE", "Omdömen: 3", "Visa omdömen (3)"},      {"pt", "PT", "Opiniões: 3", "Ver opiniões (3)"},
        {"pt", "BR", "Avaliações: 3", "Ver avaliações (3)"}, {"en", "US", "3 feedbacks", "View 3 feedbacks"},
    };
    const ZTextArgs three{{QStringLiteral("count"), 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + "_" + c.country);
        ZLocaleState::instance().setLocale(ZAppLocale(QString::fromLatin1(c.language), QString::fromLatin1(c.country)));
        // The expected texts are read as UTF-8 because of their accents; Latin-1 would garble
        // them.
        EXPECT_EQ(::trArgs(ZInsightsStrings::feedbackCountLabel, three), QString::fromUtf8(c.count));
        EXPECT_EQ(::trArgs(ZDashboardStrings::biggestIssueViewFeedbacksCta, three), QString::fromUtf8(c.cta));
    }
    // French writes the weekday in lower case even when it stands alone, unlike the German
    // "Sonntag" above.
    ZLocaleState::instance().setLocale(ZAppLocale(QStringLiteral("fr"), QStringLiteral("FR")));
    EXPECT_EQ(settingsWeekdayLabel(QStringLiteral("sunday")), QStringLiteral("dimanche"));
}

// The schedule note as the banner shows it.
QString scheduleNote(const NextSummaryBanner &banner)
{
    // A banner without the label yields an empty text, which then fails the comparison instead of
    // ending the run.
    const auto *note = banner.findChild<QLabel *>(QStringLiteral("nextSummaryScheduleNote"));
    return note ? note->text() : QString();
}

// The schedule note writes its weekday as the sentence needs it: lower case where the language writes weekdays so,
// and in Czech, Polish, Russian and Portuguese with the "every" that agrees with it.
TEST_F(SummaryTexts, TheScheduleNoteWritesItsWeekdayAsTheSentenceNeedsIt)
{
    struct Case {
        const char *language;
        const char *country;
        const char *monday;
        const char *wednesday;
    };
    // Monday and Wednesday are paired because their grammar differs in some languages: Polish has
    // "każdy poniedziałek" but "każdą środę". The time follows the language too: 9:00 in Czech and
    // Spanish, 09.00 in Danish.
    const Case cases[] = {
        {"cs", "CZ", "Vychází každé pondělí v 9:00.", "Vychází každou středu v 9:00."},
        {"da", "DK", "Udkommer hver mandag kl. 09.00.", "Udkommer hver onsdag kl. 09.00."},
        {"nl", "NL", "Verschijnt elke maandag om 09:00.", "Verschijnt elke woensdag om 09:00."},
        {"fr", "FR", "Paraît chaque lundi à 09:00.", "Paraît chaque mercredi à 09:00."},
        {"de", "DE", "Erscheint jeden Montag um 09:00.", "Erscheint jeden Mittwoch um 09:00."},
        {"el", "GR", "Εμφανίζεται κάθε Δευτέρα στις 09:00.", "Εμφανίζεται κάθε Τετάρτη στις 09:00."},
        {"it", "IT", "Arriva ogni lunedì alle 09:00.", "Arriva ogni mercoledì alle 09:00."},
        {"pl", "PL", "Pojawia się w każdy poniedziałek o 09:00.", "Pojawia się w każdą środę o 09:00."},
        {"pt", "PT", "Surge todas as segundas-feiras às 09:00.", "Surge todas as quartas-feiras às 09:00."},
        {"pt", "BR", "Aparece toda segunda-feira às 09:00.", "Aparece toda quarta-feira às 09:00."},
        {"ru", "RU", "Выходит каждый понедельник в 09:00.", "Выходит каждую среду в 09:00."},
        {"es", "ES", "Aparece cada lunes a las 9:00.", "Aparece cada miércoles a las 9:00."},
        {"sv", "SE", "Kommer varje måndag kl. 09:00.", "Kommer varje onsdag kl. 09:00."},
        {"en", "US", "Appears every Monday at 09:00.", "Appears every Wednesday at 09:00."},
    };
    // Start times are minutes after midnight: 540 / 60 gives 9:00. Both banners are built once,
    // before the loop, so their notes have to follow each change of locale without the widget
    // being made anew.
    const NextSummaryBanner monday(QStringLiteral("monday"), 540, QStringLiteral("Etc/UTC"));
    // The blanks and the capital check that the banner normalises the stored weekday.
    const NextSummaryBanner wednesday(QStringLiteral(" Wednesday "), 540, QStringLiteral("Etc/UTC"));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + "_" + c.country);
        ZLocaleState::instance().setLocale(ZAppLocale(QString::fromLatin1(c.language), QString::fromLatin1(c.country)));
        EXPECT_EQ(scheduleNote(monday), QString::fromUtf8(c.monday));
        EXPECT_EQ(scheduleNote(wednesday), QString::fromUtf8(c.wednesday));
    }
}

} // namespace
