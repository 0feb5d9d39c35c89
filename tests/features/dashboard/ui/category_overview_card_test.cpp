/*
 * Builds statistics from feedback JSON, hands them to the category card and compares what its
 * rows, bars, empty label and mode switch then show. The card takes data and a mode through
 * setData, and its own switch changes the mode afterwards without new data. Rows are compared as
 * joined strings, so one check covers their number, order and wording. The expected texts are
 * English unless a test sets another locale, so the shared locale has to be put back after such a
 * change.
 */
#include "features/dashboard/ui/widgets/breakdown_row.h"
#include "features/dashboard/ui/widgets/category_overview_card.h"
#include "support/click.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"
#include "ui/widgets/rounded_bar.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <limits>

namespace {

// Starts from a complete row and lets the members of extra replace or join it, so a test spells
// out just what it is about: {"id", "a"} replaces the "f", while "tags" is added.
FeedbackModel feedbackWith(const nlohmann::json &extra)
{
    nlohmann::json row{{"id", "f"}, {"restaurant_id", "r"}, {"rating", 3}, {"created_at", "2026-01-05T12:00:00Z"}};
    row.update(extra);
    return FeedbackModel::fromJson(row);
}

// Gives one string per row in the card's order, for example "Food|67%|..." with label, score and
// detail between the bars.
QStringList rowTexts(const CategoryOverviewCard &card)
{
    QStringList texts;
    for (BreakdownRow *row : card.rows())
        texts.append(row->labelText() + QLatin1Char('|') + row->scoreText() + QLatin1Char('|') + row->detailText());
    return texts;
}

TEST(CategoryScoreColor, GreenFromSeventyAmberFromFortyFive)
{
    const QColor green(0x22, 0xC5, 0x5E), amber(0xEA, 0xB3, 0x08), red(0xEF, 0x44, 0x44);
    // Each threshold is tried on both sides: 70.0 is green and 69.9 amber, 45.0 is amber and 44.9
    // red. A negative score and NaN must come out red as well.
    const std::pair<double, QColor> cases[] = {
        {100.0, green}, {70.0, green}, {69.9, amber}, {45.0, amber},
        {44.9, red},    {0.0, red},    {-1.0, red},   {std::numeric_limits<double>::quiet_NaN(), red}};
    for (const auto &[score, colour] : cases)
        EXPECT_EQ(categoryScoreColor(score), colour) << score;
}

TEST(CategoryOverviewCard, ListsTheCategoriesWithSignalsOfEachMode)
{
    QList<DashboardCategoryViewMode> chosen;
    CategoryOverviewCard card([&](DashboardCategoryViewMode mode) { chosen.append(mode); });
    card.resize(420, 600);
    card.show();
    // Food ticked twice as good and once as bad; service only mentioned by the analysis.
    const DashboardStats stats = DashboardStats::fromFeedbacks(
        {feedbackWith({{"id", "a"}, {"tags", {"food"}}}), feedbackWith({{"id", "b"}, {"tags", {"food"}}}),
         feedbackWith({{"id", "c"},
                       {"negative_tags", {"food"}},
                       {"ai_analysis",
                        {{"categories",
                          {{"service", {{"mentioned", true}, {"polarity", "negative"}, {"confidence", 0.5}}}}}}}})},
        DashboardPeriod::weekly);
    // Food has 2 good ticks out of 3, which rounds to 67%, and all 3 direct ticks are food, hence
    // 100%. Service was never ticked, so direct mode has no row for it.
    card.setData(stats, DashboardCategoryViewMode::direct);
    EXPECT_EQ(rowTexts(card),
              QStringList{QStringLiteral("Food|67%|2 positive, 1 negative (100% of direct selections)")});
    ASSERT_EQ(card.rows().size(), 1);
    // The bar keeps the unrounded share; the 67 is rounding for the text alone. At about 66.7 the
    // colour lies between 45 and 70, so amber.
    EXPECT_NEAR(card.rows()[0]->bar()->share(), 2.0 / 3.0, 1e-9);
    EXPECT_EQ(card.rows()[0]->bar()->color(), QColor(0xEA, 0xB3, 0x08));
    EXPECT_FALSE(card.emptyLabel()->isVisibleTo(&card));

    // The switch shows the expanded rows at once, from the same statistics.
    test_support::click(card.modeSwitch()->toggle(), Qt::LeftButton);
    // The callback ran exactly once; setData with a mode does not report a choice.
    EXPECT_EQ(chosen, QList<DashboardCategoryViewMode>{DashboardCategoryViewMode::expanded});
    EXPECT_EQ(rowTexts(card),
              (QStringList{QStringLiteral("Food|67%|2 positive, 1 negative and +0 extra AI signals"),
                           QStringLiteral("Service|0%|0 positive, 0 negative and +1 extra AI signals")}));
    EXPECT_EQ(card.rows()[1]->bar()->share(), 0.0);

    // Each count of a line takes its own plural form, and a language switch re-texts the rows.
    ZLocaleState::instance().setLocale(ZLocalization::localeForLanguageCode(QStringLiteral("ru")));
    EXPECT_EQ(rowTexts(card), (QStringList{QStringLiteral("Еда|67%|2 положительных, 1 отрицательный и +0 "
                                                          "дополнительных сигналов ИИ"),
                                           QStringLiteral("Обслуживание|0%|0 положительных, 0 отрицательных и +1 "
                                                          "дополнительный сигнал ИИ")}));
    // The locale is shared by the whole process, so later tests would otherwise read Russian
    // texts.
    ZLocaleState::instance().setLocale(ZLocalization::defaultLocale());
}

TEST(CategoryOverviewCard, ShowsTheEmptyTextOfTheModeWithoutFeedback)
{
    CategoryOverviewCard card({});
    card.resize(420, 400);
    card.show();
    card.setData(DashboardStats::empty(DashboardPeriod::weekly), DashboardCategoryViewMode::direct);
    EXPECT_TRUE(card.rows().isEmpty());
    EXPECT_TRUE(card.emptyLabel()->isVisibleTo(&card));
    EXPECT_EQ(card.emptyLabel()->text(),
              QStringLiteral("As soon as guests select categories, the overview appears here."));
    // The same empty statistics as before: the text has to change with the mode alone.
    card.setData(DashboardStats::empty(DashboardPeriod::weekly), DashboardCategoryViewMode::expanded);
    EXPECT_EQ(card.emptyLabel()->text(),
              QStringLiteral("AI signals will appear here once enough written feedback is available."));
    EXPECT_EQ(card.findChild<QLabel *>(QStringLiteral("categoryOverviewTitle"))->text(),
              QStringLiteral("Category overview"));
}

} // namespace
