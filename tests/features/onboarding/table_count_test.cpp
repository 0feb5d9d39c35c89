/*
 * Pins down, as plain tables of input and result, how the typed table count is read. `parse` turns
 * text into a number or nothing, `valid` also demands the range 1 to 50, and `previewChipCount`
 * gives a number of chips even for some counts that `valid` refuses.
 */
#include "features/onboarding/domain/table_count.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

TEST(OnboardingTableCountTest, ReadsOnlySignedAsciiWholeNumbersThatFitIn64Bits)
{
    struct Case {
        // UTF-16, so that digits from outside Latin-1 can be written in the table.
        const char16_t *text;
        std::optional<qint64> number;
    };
    // The largest and smallest 64-bit values still pass, and one step beyond either gives nothing
    // instead of wrapping around. Spaces around a number are ignored, those inside it are not.
    const Case cases[] = {
        {u"5", 5},
        {u"  12 ", 12},
        {u"+7", 7},
        {u"-3", -3},
        {u"007", 7},
        {u"9223372036854775807", std::numeric_limits<qint64>::max()},
        {u"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {u"9223372036854775808", std::nullopt},
        {u"-9223372036854775809", std::nullopt},
        {u"99999999999999999999", std::nullopt},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"+", std::nullopt},
        {u"-", std::nullopt},
        {u"abc", std::nullopt},
        {u"0x10", std::nullopt},
        {u"1e2", std::nullopt},
        {u"3.0", std::nullopt},
        {u"1 2", std::nullopt},
        {u"--1", std::nullopt},
        {u"\u0663", std::nullopt}, // Arabic-Indic three: a digit, but not an ASCII one
        {u"\uFF15", std::nullopt}, // full-width five
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(OnboardingTableCount::parse(text), c.number) << text.toStdString();
    }
}

TEST(OnboardingTableCountTest, AcceptsOneToFiftyAndPreviewsAtMostEightChips)
{
    struct Case {
        const char *text;
        std::optional<int> valid;
        // The number held between 1 and 8: -3 gives 1, 12 and 51 give 8. Text that cannot be read,
        // including a number too large for 64 bits, gives 0.
        int chips;
    };
    const Case cases[] = {
        {"", std::nullopt, 0},
        {"abc", std::nullopt, 0},
        {"0", std::nullopt, 1},
        {"-3", std::nullopt, 1},
        {"1", 1, 1},
        {"3", 3, 3},
        {"8", 8, 8},
        {"12", 12, 8},
        {"50", 50, 8},
        {"51", std::nullopt, 8},
        {" 20 ", 20, 8},
        {"99999999999999999999", std::nullopt, 0},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(OnboardingTableCount::valid(text), c.valid) << c.text;
        EXPECT_EQ(OnboardingTableCount::previewChipCount(text), c.chips) << c.text;
    }
}

} // namespace
