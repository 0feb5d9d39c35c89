/*
 * Compares the text theme built by ZTypography with a table of expected sizes, weights and
 * colours, and then checks that a style turns into a QFont with the right family, pixel size and
 * weight. Two arbitrary colours are passed in, so the test can see which of them each style
 * picked.
 */
#include "ui/design/typography.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include <string>

namespace {

struct StyleCase {
    const char *name;
    int size;
    int weight;
    bool secondary;
};

// The rows stand in the order of ZTextTheme::entries(), because the test pairs them by index. A
// new style needs its row at the same position here.
const StyleCase kStyles[] = {
    {"displayLarge", 32, 700, false},  {"displayMedium", 28, 700, false},  {"displaySmall", 24, 700, false},
    {"headlineLarge", 22, 600, false}, {"headlineMedium", 20, 600, false}, {"headlineSmall", 18, 600, false},
    {"titleLarge", 16, 600, false},    {"titleMedium", 14, 600, false},    {"titleSmall", 12, 600, false},
    {"bodyLarge", 16, 400, false},     {"bodyMedium", 14, 400, false},     {"bodySmall", 12, 400, true},
    {"labelLarge", 14, 500, false},    {"labelMedium", 12, 500, true},     {"labelSmall", 10, 500, true},
};

} // namespace

TEST(ZTypography, TextThemeHasTheFifteenStylesWithTheirSizesWeightsAndColours)
{
    const QColor primary(0x1A, 0x1A, 0x1A);
    const QColor secondary(0x6B, 0x72, 0x80);
    const ZTextTheme theme = ZTypography::textTheme(primary, secondary);
    const auto &entries = ZTextTheme::entries();
    // Has to stop the test on a mismatch: the loop indexes the table with the number of entries
    // and could run past its end.
    ASSERT_EQ(entries.size(), std::size(kStyles));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const StyleCase &expected = kStyles[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(std::string(entries[i].name), expected.name);
        // An entry holds a pointer to a member, which is applied to this theme to reach the style
        // with that name.
        const ZTextStyle &style = theme.*entries[i].style;
        EXPECT_EQ(style.size, expected.size);
        EXPECT_EQ(style.weight, expected.weight);
        EXPECT_EQ(style.color, expected.secondary ? secondary : primary);
        // Material 3 line heights sit between 1.1 and 1.5 times the size.
        EXPECT_GE(style.height, 1.1);
        EXPECT_LE(style.height, 1.5);
    }
}

TEST(ZTypography, StyleBecomesAFontOfTheGivenFamily)
{
    const ZTextTheme theme = ZTypography::textTheme(Qt::black, Qt::gray);
    const QFont font = theme.headlineSmall.font(QStringLiteral("Inter"));
    EXPECT_EQ(font.family(), QStringLiteral("Inter"));
    EXPECT_EQ(font.pixelSize(), 18);
    // DemiBold is Qt's name for weight 600, the value that the table gives for headlineSmall.
    EXPECT_EQ(font.weight(), QFont::DemiBold);
    // The height is a factor of the size: 16 pixels times 1.5 gives a line of 24.
    EXPECT_DOUBLE_EQ(theme.bodyLarge.lineHeight(), 24.0);
}
