/*
 * Checks the weekly schedule: from a moment, a minute of the day, a zone and a weekday it yields
 * the latest scheduled time that has passed and the next one to come. The parameterised cases
 * write both as wall clock and offset, so a daylight saving mistake shows in either part. The
 * remaining tests cover the rules applied to the inputs, where unusable weekdays and minutes fall
 * back to Monday and 09:00, along with the display format and the fallback zones.
 */
#include "features/settings/domain/weekly_summary_schedule.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

// "2026-03-23T09:00:00+01:00": the wall clock of the zone and its offset.
std::string wall(const ZZonedDateTime &zoned)
{
    // The offset is in seconds. The sign is written separately and the digits come from the
    // absolute value: -14400 gives "-", then 14400 / 3600 = 4 and 14400 / 60 % 60 = 0, so
    // "-04:00".
    const int offset = zoned.offsetFromUtc();
    return QStringLiteral("%1T%2%3%4:%5")
        .arg(zoned.date().toString(Qt::ISODate), zoned.time().toString(QStringLiteral("HH:mm:ss")),
             offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(qAbs(offset) / 3600, 2, 10, QLatin1Char('0'))
        .arg(qAbs(offset) / 60 % 60, 2, 10, QLatin1Char('0'))
        .toStdString();
}

// One moment with its inputs and the expected results. minutes counts from midnight, and start and
// next are in the form that wall produces. The label becomes part of the test's name, so it must
// be unique and without blanks.
struct ScheduleCase {
    const char *label;
    const char *zone;
    const char *weekday;
    int minutes;
    const char *now; // UTC
    const char *start;
    const char *next;
    const char *dateKey;
};

class WeeklyScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(WeeklyScheduleTest, WeekStartsAtTheLatestScheduledTimeAndNextIsStrictlyLater)
{
    const ScheduleCase &c = GetParam();
    const ZInstant now = ZInstant::parse(QString::fromLatin1(c.now));
    const QString zone = QString::fromLatin1(c.zone);
    const QString weekday = QString::fromLatin1(c.weekday);

    // Both functions get the same inputs, so their results must enclose the moment: start at or
    // before it, next after it.
    const WeeklySummaryPeriod period = currentWeeklySummaryPeriod(now, c.minutes, zone, weekday);
    const ZZonedDateTime next = nextWeeklySummaryAt(now, c.minutes, zone, weekday);
    EXPECT_EQ(wall(period.start), c.start);
    EXPECT_EQ(wall(next), c.next);
    EXPECT_EQ(period.startDateKey().toStdString(), c.dateKey);
    // The current period is still open and ends at the moment asked about, not at the next
    // scheduled time.
    EXPECT_TRUE(period.end.instant().isAtSameMomentAs(now));
    // A moment exactly on the schedule belongs to the new week. In the case "Exactly", 07:00Z is
    // 09:00 in Berlin, so the week starts at that very moment and the next time is seven days
    // later.
    EXPECT_FALSE(period.start.instant().isAfter(now));
    EXPECT_TRUE(next.instant().isAfter(now));
}

// At minute 150, 02:30, the spring gap has no such time on 29 March. It moves to 03:30+02:00,
// which is 01:30Z, so 01:20Z still belongs to the week before; a week later 02:30 is back. In
// autumn 02:30 occurs twice and only the first one counts, so 01:45Z, in the second pass, starts
// no new week. An unknown zone counts as UTC, "Sonntag" as monday and 2000 as 540.
INSTANTIATE_TEST_SUITE_P(
    Zones, WeeklyScheduleTest,
    ::testing::Values(
        // Europe/Berlin, 2026-03-29: 02:00 CET jumps to 03:00 CEST; the week across it lasts 167 hours.
        ScheduleCase{"SpringWeek", "Europe/Berlin", "monday", 540, "2026-03-29T10:00:00Z", "2026-03-23T09:00:00+01:00",
                     "2026-03-30T09:00:00+02:00", "2026-03-23"},
        ScheduleCase{"SpringGapPassed", "Europe/Berlin", "sunday", 150, "2026-03-29T03:00:00Z",
                     "2026-03-29T03:30:00+02:00", "2026-04-05T02:30:00+02:00", "2026-03-29"},
        ScheduleCase{"SpringGapAhead", "Europe/Berlin", "sunday", 150, "2026-03-29T01:20:00Z",
                     "2026-03-22T02:30:00+01:00", "2026-03-29T03:30:00+02:00", "2026-03-22"},
        ScheduleCase{"SpringGapExactly", "Europe/Berlin", "sunday", 150, "2026-03-29T01:30:00Z",
                     "2026-03-29T03:30:00+02:00", "2026-04-05T02:30:00+02:00", "2026-03-29"},
        // Europe/Berlin, 2026-10-25: 03:00 CEST goes back to 02:00 CET; 02:30 happens first at 00:30 UTC.
        ScheduleCase{"AutumnWeek", "Europe/Berlin", "monday", 540, "2026-10-25T11:00:00Z", "2026-10-19T09:00:00+02:00",
                     "2026-10-26T09:00:00+01:00", "2026-10-19"},
        ScheduleCase{"AutumnOverlapPassed", "Europe/Berlin", "sunday", 150, "2026-10-25T00:45:00Z",
                     "2026-10-25T02:30:00+02:00", "2026-11-01T02:30:00+01:00", "2026-10-25"},
        ScheduleCase{"AutumnSecondPass", "Europe/Berlin", "sunday", 150, "2026-10-25T01:45:00Z",
                     "2026-10-25T02:30:00+02:00", "2026-11-01T02:30:00+01:00", "2026-10-25"},
        ScheduleCase{"AutumnOverlapAhead", "Europe/Berlin", "sunday", 150, "2026-10-25T00:15:00Z",
                     "2026-10-18T02:30:00+02:00", "2026-10-25T02:30:00+02:00", "2026-10-18"},
        // Monday 09:00 around the scheduled minute itself.
        ScheduleCase{"Before", "Europe/Berlin", "monday", 540, "2026-06-01T06:59:00Z", "2026-05-25T09:00:00+02:00",
                     "2026-06-01T09:00:00+02:00", "2026-05-25"},
        ScheduleCase{"Exactly", "Europe/Berlin", "monday", 540, "2026-06-01T07:00:00Z", "2026-06-01T09:00:00+02:00",
                     "2026-06-08T09:00:00+02:00", "2026-06-01"},
        ScheduleCase{"After", "Europe/Berlin", "monday", 540, "2026-06-01T07:01:00Z", "2026-06-01T09:00:00+02:00",
                     "2026-06-08T09:00:00+02:00", "2026-06-01"},
        // Asia/Tokyo has no daylight saving: every week is 168 hours.
        ScheduleCase{"Tokyo", "Asia/Tokyo", "friday", 1110, "2026-03-29T10:00:00Z", "2026-03-27T18:30:00+09:00",
                     "2026-04-03T18:30:00+09:00", "2026-03-27"},
        ScheduleCase{"TokyoAcrossBerlinChange", "Asia/Tokyo", "sunday", 600, "2026-10-25T01:01:00Z",
                     "2026-10-25T10:00:00+09:00", "2026-11-01T10:00:00+09:00", "2026-10-25"},
        // The date key is the zone's date, even when UTC is already a day further.
        ScheduleCase{"DateKeyInZone", "America/New_York", "sunday", 1380, "2026-06-08T03:30:00Z",
                     "2026-06-07T23:00:00-04:00", "2026-06-14T23:00:00-04:00", "2026-06-07"},
        ScheduleCase{"YearEnd", "Etc/UTC", "sunday", 540, "2026-12-31T22:00:00Z", "2026-12-27T09:00:00+00:00",
                     "2027-01-03T09:00:00+00:00", "2026-12-27"},
        ScheduleCase{"UnknownZoneAndWeekday", " Mars/Base ", "Sonntag", 2000, "2027-03-08T10:00:00Z",
                     "2027-03-08T09:00:00+00:00", "2027-03-15T09:00:00+00:00", "2027-03-08"},
        ScheduleCase{"DateKeyPadding", "", "friday", 0, "2027-03-05T00:00:00Z", "2027-03-05T00:00:00+00:00",
                     "2027-03-12T00:00:00+00:00", "2027-03-05"}),
    [](const ::testing::TestParamInfo<ScheduleCase> &info) { return info.param.label; });

TEST(WeeklyScheduleRulesTest, NormalisesWeekdays)
{
    // Blanks around the name and its case are ignored, but only full English names count.
    // Abbreviations, other languages, a null string and no value give monday.
    const std::pair<std::optional<QString>, const char *> cases[] = {{QStringLiteral("  SUNDAY "), "sunday"},
                                                                     {QStringLiteral("Friday"), "friday"},
                                                                     {QStringLiteral("tuesday"), "tuesday"},
                                                                     {QStringLiteral("Sonntag"), "monday"},
                                                                     {QStringLiteral("fri"), "monday"},
                                                                     {QString(), "monday"},
                                                                     {std::nullopt, "monday"}};
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(normalizeWeeklySummaryWeekday(input).toStdString(), expected)
            << input.value_or("<none>").toStdString();
}

TEST(WeeklyScheduleRulesTest, NormalisesTimesOfAnyKind)
{
    // Accepts 0 to 1439 and gives 540 for the rest. Fractions are cut before the range is checked,
    // so -0.5 becomes 0 and is accepted, while -5 is not. Text must be a plain whole number, with
    // blanks or a plus sign allowed: "600.0" and "0x10" fail. 1e300 must not overflow on its way
    // to an int.
    const std::pair<nlohmann::json, int> cases[] = {
        {0, 0},    {1439, 1439},   {1440, 540},    {-5, 540},      {600.7, 600},
        {-0.5, 0}, {" 600 ", 600}, {"+600", 600},  {"600.0", 540}, {"0x10", 540},
        {"", 540}, {true, 540},    {nullptr, 540}, {1e300, 540},   {nlohmann::json::array({600}), 540}};
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(normalizeWeeklySummaryTimeMinutes(input), expected) << input.dump();
    // The conversion to a time applies the same range rule, so 2000 gives 09:00. 1425 is 23 * 60 +
    // 45.
    EXPECT_EQ(weeklySummaryTimeOfDay(2000), QTime(9, 0));
    EXPECT_EQ(weeklySummaryTimeOfDay(1425), QTime(23, 45));
}

TEST(WeeklyScheduleRulesTest, FormatsOnTheTwentyFourHourClockOfTheLocale)
{
    // The locale decides the separator and the leading zero, as the Danish "09.00" and the Czech
    // "9:00" show. The 24-hour clock holds even where the locale prefers AM and PM, so en_US shows
    // 1425 as "23:45".
    const std::tuple<const char *, int, const char *> cases[] = {
        {"en_US", 540, "09:00"},  {"en_US", 1425, "23:45"}, {"en_US", 0, "00:00"},  {"en_GB", 540, "09:00"},
        {"de_DE", 780, "13:00"},  {"el_GR", 1425, "23:45"}, {"cs_CZ", 540, "9:00"}, {"da_DK", 540, "09.00"},
        {"es_ES", 1425, "23:45"}, {"en_US", 2000, "09:00"}};
    for (const auto &[locale, minutes, expected] : cases)
        EXPECT_EQ(formatWeeklySummaryTime(QLocale(QString::fromLatin1(locale)), minutes).toStdString(), expected)
            << locale << " " << minutes;
}

TEST(WeeklyScheduleRulesTest, FallbackZones)
{
    // Blanks around the zone are ignored, but the name must match exactly: "UTC" and "etc/utc"
    // count as chosen zones and would not be replaced.
    const std::pair<const char *, bool> cases[] = {{"", true},     {"   ", true},      {" Etc/UTC ", true},
                                                   {"UTC", false}, {"etc/utc", false}, {"Europe/Berlin", false}};
    for (const auto &[zone, expected] : cases)
        EXPECT_EQ(isFallbackWeeklySummaryTimezone(QString::fromLatin1(zone)), expected) << zone;
    // The result depends on the machine, so the test only asks for a name that Qt knows as a zone.
    const QString detected = detectLocalTimezoneIdentifier();
    EXPECT_FALSE(detected.isEmpty());
    EXPECT_TRUE(QTimeZone(detected.toUtf8()).isValid());
}

} // namespace
