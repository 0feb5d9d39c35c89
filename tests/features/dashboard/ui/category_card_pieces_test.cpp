/*
 * Tests two small widgets of the category card without an application or backend behind them. The
 * breakdown row turns one score into a rounded text and an unrounded bar share. The mode switch
 * reports clicks on its toggle through a callback and marks the active label with the tone
 * property, which is how the test sees the highlight.
 */
#include "features/dashboard/ui/widgets/breakdown_row.h"
#include "features/dashboard/ui/widgets/category_view_mode_switch.h"
#include "support/click.h"
#include "ui/widgets/rounded_bar.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <limits>

namespace {

TEST(BreakdownRow, ShowsTheScoreWithoutDecimalsAndFillsTheBarToIt)
{
    BreakdownRow row;
    row.resize(300, 80);
    const QColor amber(0xEA, 0xB3, 0x08);
    // The score is 66.67, shown as 67%, while the bar keeps the exact 2/3: a share of 0.67 would
    // miss the tolerance below. The tags in the label must appear literally, hence the check for
    // plain text.
    row.setData(QStringLiteral("<b>Food</b>"), 200.0 / 3.0, amber, QStringLiteral("2 positive, 1 negative"));
    EXPECT_EQ(row.labelText(), QStringLiteral("<b>Food</b>"));
    EXPECT_EQ(row.findChild<QLabel *>(QStringLiteral("breakdownRowLabel"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(row.scoreText(), QStringLiteral("67%"));
    EXPECT_EQ(row.detailText(), QStringLiteral("2 positive, 1 negative"));
    EXPECT_NEAR(row.bar()->share(), 2.0 / 3.0, 1e-9);
    EXPECT_EQ(row.bar()->color(), amber);
    EXPECT_EQ(row.bar()->height(), 8);

    // The share is the score divided by 100, so 12.5 gives 0.125; a negative score is raised to 0.
    const std::pair<double, double> shares[] = {{0.0, 0.0}, {-5.0, 0.0}, {100.0, 1.0}, {12.5, 0.125}};
    for (const auto &[score, share] : shares) {
        row.setData(QStringLiteral("Food"), score, amber, {});
        EXPECT_DOUBLE_EQ(row.bar()->share(), share) << score;
    }
    // NaN fails every ordered comparison, so it needs a case of its own besides the negative
    // score; it must show as zero.
    row.setData(QStringLiteral("Food"), std::numeric_limits<double>::quiet_NaN(), amber, {});
    EXPECT_EQ(row.bar()->filledWidth(), 0.0);
    EXPECT_EQ(row.scoreText(), QStringLiteral("0%"));
}

TEST(CategoryViewModeSwitch, TogglingCallsTheActionAndHighlightsTheActiveLabel)
{
    // The callback captures this list by reference, so it is declared before the switch and
    // outlives it.
    QList<DashboardCategoryViewMode> chosen;
    CategoryViewModeSwitch modeSwitch(DashboardCategoryViewMode::expanded,
                                      [&](DashboardCategoryViewMode mode) { chosen.append(mode); });
    modeSwitch.resize(300, 40);
    modeSwitch.show();
    auto *direct = modeSwitch.findChild<QLabel *>(QStringLiteral("categoryViewModeDirectLabel"));
    auto *expanded = modeSwitch.findChild<QLabel *>(QStringLiteral("categoryViewModeExpandedLabel"));
    EXPECT_EQ(direct->text(), QStringLiteral("Direct"));
    EXPECT_EQ(expanded->text(), QStringLiteral("Expanded"));
    EXPECT_TRUE(modeSwitch.toggle()->isChecked());
    EXPECT_EQ(expanded->property("tone").toString(), QStringLiteral("primary"));
    EXPECT_EQ(direct->property("tone").toString(), QStringLiteral("secondary"));

    test_support::click(modeSwitch.toggle(), Qt::LeftButton);
    EXPECT_EQ(chosen, QList<DashboardCategoryViewMode>{DashboardCategoryViewMode::direct});
    EXPECT_EQ(direct->property("tone").toString(), QStringLiteral("primary"));
    EXPECT_EQ(expanded->property("tone").toString(), QStringLiteral("secondary"));
    test_support::click(modeSwitch.toggle(), Qt::LeftButton);
    EXPECT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.last(), DashboardCategoryViewMode::expanded);

    // Clicking a label changes nothing; setting the mode from outside does not call the action.
    test_support::click(direct, Qt::LeftButton);
    // The switch stands on expanded after the second click, so this is a real change of mode. The
    // count staying at 2 covers both the label click and this call.
    modeSwitch.setMode(DashboardCategoryViewMode::direct);
    EXPECT_FALSE(modeSwitch.toggle()->isChecked());
    EXPECT_EQ(chosen.size(), 2);
}

} // namespace
