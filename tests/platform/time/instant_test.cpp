/*
 * Checks how time text becomes an instant with microseconds, how instants compare and convert, and
 * how wall clock times in a zone map to instants. Text with Z or an offset turns into UTC, while
 * text without either stays local. The parse and wall clock tables pair an input with the expected
 * UTC text, so the expected values are the same on every machine. The Berlin cases sit on the two
 * days of 2026 when the clocks change.
 */
#include "platform/time/instant.h"
#include "platform/time/zoned_date_time.h"

#include "platform/errors/z_exception.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

struct ParseCase {
    const char *text;
    const char *utc; // the instant written as UTC
};

class InstantParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(InstantParseTest, OffsetFormsBecomeUtcAndKeepMicroseconds)
{
    const ZInstant instant = ZInstant::parse(QString::fromUtf8(GetParam().text));
    EXPECT_TRUE(instant.isUtc());
    // Compared as std::string, so the characters are compared and not pointers, and a failure
    // prints readable text.
    EXPECT_EQ(instant.toIso8601String().toStdString(), GetParam().utc);
}

// An offset is subtracted to reach UTC: 00:15 at -01:30 is 01:45Z, and 03:30 at +02:00 is 01:30Z.
// Digits after the sixth are cut, not rounded, so .1234567 gives .123456. The 1969 row lies one
// microsecond before the epoch, where the count is -1 and careless division would round the wrong
// way. Other rows allow a space or small t as separator, a comma before the fraction, missing
// seconds and a single final newline.
INSTANTIATE_TEST_SUITE_P(Forms, InstantParseTest,
                         ::testing::Values(ParseCase{"2026-03-29T01:30:00.123456+00:00", "2026-03-29T01:30:00.123456Z"},
                                           ParseCase{"2026-03-29T01:30:00.123456Z", "2026-03-29T01:30:00.123456Z"},
                                           ParseCase{"2026-03-29 03:30:00.5+02:00", "2026-03-29T01:30:00.500000Z"},
                                           ParseCase{"2026-03-29T01:30:00.1234567z", "2026-03-29T01:30:00.123456Z"},
                                           ParseCase{"2026-01-01T00:15:00-0130", "2026-01-01T01:45:00.000000Z"},
                                           ParseCase{"2026-01-01T01:00+01", "2026-01-01T00:00:00.000000Z"},
                                           ParseCase{"1969-12-31T23:59:59.999999Z", "1969-12-31T23:59:59.999999Z"},
                                           ParseCase{"2028-02-29T12:00:00Z", "2028-02-29T12:00:00.000000Z"},
                                           ParseCase{"2026-01-01T10:00:00,25Z", "2026-01-01T10:00:00.250000Z"},
                                           ParseCase{"2026-01-01T10:00:00.000000000000000000001Z",
                                                     "2026-01-01T10:00:00.000000Z"},
                                           ParseCase{"2026-01-01t10:00-00", "2026-01-01T10:00:00.000000Z"},
                                           ParseCase{"2026-01-01T10:00:00Z\n", "2026-01-01T10:00:00.000000Z"}));

TEST(InstantTest, RejectsWhatIsNoTime)
{
    for (const char *text : {"",
                             "2026-02-29T00:00:00Z",
                             "2026-13-01",
                             "2026-01-01T24:00:00Z",
                             "2026-01-01T10:60Z",
                             "2026-01-01T10:00:00+25:00",
                             "2026-1-1",
                             "yesterday",
                             "2026-01-01T10:00:00Z trailing",
                             "0000-01-01",
                             "2026-01-01T10",
                             "2026-01-01T10:",
                             "2026-01-01T10:00:",
                             "2026-01-01T10:00:0",
                             "2026-01-01T10:00:00.",
                             "2026-01-01T10:00:00.Z",
                             "2026-01-01T10:00:00+05:",
                             "2026-01-01T10:00:00+053",
                             "2026-01-01T10:00:00+5",
                             "2026-01-01T10:00:00Z\n\n",
                             "2026-01-01T10:00:00Z\r\n",
                             "2026-01-01\tT10:00",
                             "\u0662026-01-01",
                             "2026-01-01T10:00:00zz",
                             "2026-01-01T10:00:00+05:30Z"}) {
        EXPECT_FALSE(ZInstant::tryParse(QString::fromUtf8(text))) << text;
    }
    // The same kind of input makes parse throw, where tryParse gives an empty result.
    EXPECT_THROW(ZInstant::parse(QStringLiteral("2026-02-30")), ZFormatException);
}

TEST(InstantTest, LocalFormsStayLocalAndRoundTrip)
{
    const ZInstant local = ZInstant::parse(QStringLiteral("2026-07-01T12:34:56.000789"));
    EXPECT_FALSE(local.isUtc());
    EXPECT_EQ(local.toIso8601String(), QStringLiteral("2026-07-01T12:34:56.000789"));
    // The local wall clock of this machine decides the instant.
    const QDateTime expected(QDate(2026, 7, 1), QTime(12, 34, 56), Qt::LocalTime);
    // QDateTime stops at milliseconds, so the 789 microseconds are added to its count by hand.
    EXPECT_EQ(local.microsecondsSinceEpoch(), expected.toMSecsSinceEpoch() * 1000 + 789);
    EXPECT_EQ(local.toUtc().toLocal(), local);
    // Going through QDateTime loses exactly those 789 microseconds, and the result is still local.
    EXPECT_EQ(ZInstant::fromDateTime(local.toDateTime()), local.addMicroseconds(-789));
}

TEST(InstantTest, EqualityTellsUtcFromLocalButComparisonDoesNot)
{
    const ZInstant utc = ZInstant::parse(QStringLiteral("2026-03-29T01:30:00.123456Z"));
    const ZInstant local = utc.toLocal();
    // Equality covers the UTC or local flag as well as the moment; the comparisons below look at
    // the moment alone.
    EXPECT_NE(utc, local);
    EXPECT_TRUE(utc.isAtSameMomentAs(local));
    // Both sides are UTC after parsing, so the offset in the text leaves no trace: 03:30 minus two
    // hours is 01:30.
    EXPECT_EQ(utc, ZInstant::parse(QStringLiteral("2026-03-29T03:30:00.123456+02:00")));
    EXPECT_NE(utc, utc.addMicroseconds(1));
    EXPECT_TRUE(utc.isBefore(utc.addMicroseconds(1)));
    EXPECT_TRUE(utc.addMicroseconds(1).isAfter(local));
    EXPECT_EQ(utc.toIso8601String(ZInstant::UtcSuffix::Offset), QStringLiteral("2026-03-29T01:30:00.123456+00:00"));
    // QDateTime holds milliseconds: the conversion drops the rest, never rounds up.
    EXPECT_EQ(utc.toDateTime(), QDateTime(QDate(2026, 3, 29), QTime(1, 30, 0, 123), Qt::UTC));
    // On that day 03:30 in Berlin is already summer time at +02:00, hence 01:30Z. Equality with a
    // parsed Z text also shows that the result is marked as UTC.
    EXPECT_EQ(ZInstant::fromDateTime(QDateTime(QDate(2026, 3, 29), QTime(3, 30), QTimeZone("Europe/Berlin"))),
              ZInstant::parse(QStringLiteral("2026-03-29T01:30:00Z")));
}

struct WallCase {
    const char *wall; // wall clock in Europe/Berlin
    const char *utc;
};

class WallClockTest : public ::testing::TestWithParam<WallCase> {};

TEST_P(WallClockTest, GapsMoveForwardAndRepeatedHoursTakeTheFirstOccurrence)
{
    const QDateTime wall = QDateTime::fromString(QString::fromLatin1(GetParam().wall), Qt::ISODate);
    const ZZonedDateTime zoned = ZZonedDateTime::fromWallClock(wall.date(), wall.time(), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(zoned.instant().toIso8601String().toStdString(), GetParam().utc);
}

// Berlin is one hour ahead of UTC in winter and two in summer. A time inside the March gap is read
// with the winter offset: 02:30 minus one hour is 01:30Z, which a Berlin clock shows as 03:30. So
// 02:00 and 03:00 name the same instant. In October 02:30 happens at 00:30Z and again at 01:30Z,
// and the first is taken; 03:00 comes once, in winter time, at 02:00Z.
INSTANTIATE_TEST_SUITE_P(
    Berlin2026, WallClockTest,
    ::testing::Values(WallCase{"2026-03-29T01:59:59", "2026-03-29T00:59:59.000000Z"},
                      WallCase{"2026-03-29T02:00:00", "2026-03-29T01:00:00.000000Z"}, // gap: shown as 03:00
                      WallCase{"2026-03-29T02:30:00", "2026-03-29T01:30:00.000000Z"}, // gap: shown as 03:30
                      WallCase{"2026-03-29T03:00:00", "2026-03-29T01:00:00.000000Z"},
                      WallCase{"2026-10-25T01:59:00", "2026-10-24T23:59:00.000000Z"},
                      WallCase{"2026-10-25T02:30:00", "2026-10-25T00:30:00.000000Z"}, // shown twice: summer time first
                      WallCase{"2026-10-25T03:00:00", "2026-10-25T02:00:00.000000Z"},
                      WallCase{"2026-07-01T12:00:00", "2026-07-01T10:00:00.000000Z"}));

TEST(ZonedDateTimeTest, ReadsTheWallClockOfItsZone)
{
    const ZZonedDateTime berlin(ZInstant::parse(QStringLiteral("2026-10-25T00:30:00.000250Z")),
                                QTimeZone("Europe/Berlin"));
    EXPECT_EQ(berlin.date(), QDate(2026, 10, 25));
    // The 250 microseconds do not appear here.
    EXPECT_EQ(berlin.time(), QTime(2, 30));
    EXPECT_EQ(berlin.offsetFromUtc(), 7200);
    // One hour later, at 01:30Z, the clock has been set back and shows 02:30 again. Only the
    // offset, 7200 or 3600 seconds, tells the two apart.
    const ZZonedDateTime later(berlin.instant().addMicroseconds(3'600'000'000LL), berlin.zone());
    EXPECT_EQ(later.time(), QTime(2, 30));
    EXPECT_EQ(later.offsetFromUtc(), 3600);
}

} // namespace
