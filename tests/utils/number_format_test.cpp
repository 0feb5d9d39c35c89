/*
 * Checks formatDecimal() against a table of values, decimal counts and expected texts, then once
 * more under a German default locale. Halves go up, the separator is a point, digits are not
 * grouped, and NaN and infinity come out as zero.
 */
#include "utils/number_format.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>

namespace {

struct DecimalCase {
    double value;
    int decimals;
    const char *text;
};

TEST(FormatDecimal, RoundsHalvesUpWithAPointInEveryCase)
{
    const DecimalCase cases[] = {
        {4.25, 1, "4.3"}, // halfway takes the higher result
        {3.04, 1, "3.0"},
        {0.0, 1, "0.0"},
        {5.0, 1, "5.0"},
        {87.0 / 20.0, 1, "4.4"}, // 4.35, stored a hair below the half
        {2.25, 1, "2.3"},
        {12.5, 0, "13"},
        {100.0 / 8.0, 0, "13"}, // one of eight selections: 12.5 %
        {200.0 / 3.0, 0, "67"},
        {34.6, 0, "35"},
        {100.0, 0, "100"},
        {1234567.0, 0, "1234567"}, // no grouping
        {-0.04, 1, "0.0"}, // never "-0.0"
        {std::numeric_limits<double>::quiet_NaN(), 1, "0.0"},
        {std::numeric_limits<double>::infinity(), 0, "0"},
    };
    for (const DecimalCase &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatDecimal(c.value, c.decimals), QString::fromLatin1(c.text));
    }
}

TEST(FormatDecimal, IgnoresTheDefaultLocale)
{
    // Holds the current default, which is process-wide and has to be put back for later tests.
    // German would write 4,3 and group 12346 with a point.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(formatDecimal(4.25, 1), QStringLiteral("4.3"));
    EXPECT_EQ(formatDecimal(12345.5, 0), QStringLiteral("12346"));
    QLocale::setDefault(previous);
}

} // namespace
