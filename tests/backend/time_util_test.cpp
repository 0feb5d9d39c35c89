// Instants travel as the hosted database writes timestamptz values.
#include "time_util.h"

#include <gtest/gtest.h>

namespace {

TEST(TimestampText, IsWrittenAsTheHostedDatabaseWritesIt)
{
    using backend::kMicrosPerDay;
    using backend::kMicrosPerSecond;
    // Trailing zeros of the fraction are dropped, so 120'000 microseconds become .12, and a whole
    // second has no point at all. One microsecond before 1970 belongs to the previous second. In
    // year -1 the sign takes one of the four places, giving -001, while year 10000 widens to five
    // digits.
    const struct {
        std::int64_t micros;
        const char *text;
    } cases[] = {
        {0, "1970-01-01T00:00:00+00:00"},
        {-1, "1969-12-31T23:59:59.999999+00:00"},
        {1'500'000, "1970-01-01T00:00:01.5+00:00"},
        {1'773'216'000'000'000 + 120'000, "2026-03-11T08:00:00.12+00:00"},
        {1'773'216'000'000'000 + 3'599 * kMicrosPerSecond + 500, "2026-03-11T08:59:59.0005+00:00"},
        {1'773'216'000'000'000 + 57'599 * kMicrosPerSecond + 123'456, "2026-03-11T23:59:59.123456+00:00"},
        {-62'167'219'200'000'000, "0000-01-01T00:00:00+00:00"},
        {-62'167'219'200'000'000 - kMicrosPerDay, "-001-12-31T00:00:00+00:00"},
        {253'402'300'800'000'000, "10000-01-01T00:00:00+00:00"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(backend::formatTimestamp(c.micros), c.text) << c.micros;
        // The leading x proves that text already in the string is kept.
        std::string appended = "x";
        backend::appendTimestamp(appended, c.micros);
        EXPECT_EQ(appended, std::string("x") + c.text);
    }
}

} // namespace
