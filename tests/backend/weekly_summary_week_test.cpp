/*
 * Checks which week a summary covers and what the weekly trigger then stores. The SummaryWeek
 * tests call the week functions directly with fixed instants, so neither a server nor the current
 * date plays a part. The WeeklyTrigger tests go through the server: they move its clock to a
 * chosen day, create an owner with a restaurant, insert feedback dated around that day, post to
 * the trigger and read ai_summaries back. The clock has to be moved before the trigger runs,
 * because the weeks it writes are counted from the server's present.
 */
#include "backend_test_support.h"

#include "summaries.h"
#include "time_util.h"
#include "time_zone.h"

#include <QDateTime>

namespace backend_tests {
namespace {

std::int64_t at(const char *text) { return backend::parseTimestamp(text).value(); }

// Writes an instant with +00:00, the form of the start and end columns below; the now column ends
// in Z and is only ever parsed.
std::string utc(std::int64_t micros) { return backend::formatTimestamp(micros); }

// One schedule, the instant it is looked at, and the week expected to hold that instant. The
// weekday and zone are raw text, some of it malformed on purpose, because the code under test has
// to clean it up.
struct WeekCase {
    const char *label;
    const char *zone;
    const char *weekday;
    // Minutes after local midnight: 540 is 09:00, 150 is 02:30, 1110 is 18:30 and 1380 is 23:00.
    // The value 2000 lies past the last minute of a day, 1439, and so stands for 540.
    int minutes;
    const char *now;
    const char *start; // UTC
    const char *end; // UTC
    const char *startDate;
};

// The same schedules as the console's own week rules, so both sides key a week alike.
TEST(SummaryWeek, FollowsTheWallClockOfTheUsersZone)
{
    // A start time that the clock skips keeps the offset from before the jump: 02:30 on 2026-03-29
    // is read as CET, which is 01:30 UTC and shows as 03:30 CEST. At 01:20 UTC that moment is
    // still ahead, so the week of 22 March goes on. A time that happens twice counts at its first
    // occurrence. The week across the autumn change lasts 169 hours, from 07:00 UTC on the 19th to
    // 08:00 UTC on the 26th.
    const WeekCase cases[] = {
        // Europe/Berlin, 2026-03-29: 02:00 CET jumps to 03:00 CEST; the week across it lasts 167 hours.
        {"SpringWeek", "Europe/Berlin", "monday", 540, "2026-03-29T10:00:00Z", "2026-03-23T08:00:00+00:00",
         "2026-03-30T07:00:00+00:00", "2026-03-23"},
        {"SpringGapPassed", "Europe/Berlin", "sunday", 150, "2026-03-29T03:00:00Z", "2026-03-29T01:30:00+00:00",
         "2026-04-05T00:30:00+00:00", "2026-03-29"},
        {"SpringGapAhead", "Europe/Berlin", "sunday", 150, "2026-03-29T01:20:00Z", "2026-03-22T01:30:00+00:00",
         "2026-03-29T01:30:00+00:00", "2026-03-22"},
        // Europe/Berlin, 2026-10-25: 03:00 CEST goes back to 02:00 CET; 02:30 happens first at 00:30 UTC.
        {"AutumnWeek", "Europe/Berlin", "monday", 540, "2026-10-25T11:00:00Z", "2026-10-19T07:00:00+00:00",
         "2026-10-26T08:00:00+00:00", "2026-10-19"},
        {"AutumnOverlapPassed", "Europe/Berlin", "sunday", 150, "2026-10-25T00:45:00Z", "2026-10-25T00:30:00+00:00",
         "2026-11-01T01:30:00+00:00", "2026-10-25"},
        {"AutumnOverlapAhead", "Europe/Berlin", "sunday", 150, "2026-10-25T00:15:00Z", "2026-10-18T00:30:00+00:00",
         "2026-10-25T00:30:00+00:00", "2026-10-18"},
        // Monday 09:00 in Berlin is 07:00 UTC in summer: at 08:00 UTC the week has begun.
        {"BerlinMorning", "Europe/Berlin", "monday", 540, "2026-06-01T08:00:00Z", "2026-06-01T07:00:00+00:00",
         "2026-06-08T07:00:00+00:00", "2026-06-01"},
        // Asia/Tokyo has no daylight saving: every week is 168 hours.
        {"Tokyo", "Asia/Tokyo", "friday", 1110, "2026-03-29T10:00:00Z", "2026-03-27T09:30:00+00:00",
         "2026-04-03T09:30:00+00:00", "2026-03-27"},
        // The start date is the zone's date, even when UTC is already a day further.
        {"DateInZone", "America/New_York", "sunday", 1380, "2026-06-08T03:30:00Z", "2026-06-08T03:00:00+00:00",
         "2026-06-15T03:00:00+00:00", "2026-06-07"},
        // Unknown zones, unsafe names, an unknown weekday and a time out of range: UTC, monday, 09:00.
        {"UnknownZone", "Mars/Base", "Sonntag", 2000, "2027-03-08T10:00:00Z", "2027-03-08T09:00:00+00:00",
         "2027-03-15T09:00:00+00:00", "2027-03-08"},
        {"PathOutsideTheDatabase", "../../../etc/passwd", " MONDAY ", 540, "2027-03-08T10:00:00Z",
         "2027-03-08T09:00:00+00:00", "2027-03-15T09:00:00+00:00", "2027-03-08"},
        {"Fallback", "Etc/UTC", "sunday", 540, "2026-12-31T22:00:00Z", "2026-12-27T09:00:00+00:00",
         "2027-01-03T09:00:00+00:00", "2026-12-27"},
    };
    for (const WeekCase &c : cases) {
        const backend::TimeZone zone = backend::TimeZone::load(c.zone);
        const backend::SummaryWindow week = backend::currentSummaryWeek(at(c.now), c.weekday, c.minutes, zone);
        EXPECT_EQ(utc(week.start), c.start) << c.label;
        EXPECT_EQ(utc(week.end), c.end) << c.label;
        EXPECT_EQ(week.startDate, c.startDate) << c.label;
        // The week before ends where this one starts, at the same wall-clock time.
        const backend::SummaryWindow previous = backend::previousSummaryWeek(week, zone);
        EXPECT_EQ(previous.end, week.start) << c.label;
        // Compared as dates, seven days apart, and not as instants: across a clock change the two
        // starts are 167 or 169 hours apart.
        EXPECT_EQ(backend::parseDate(previous.startDate).value() + 7, backend::parseDate(week.startDate).value())
            << c.label;
    }
    // An absolute path is no zone name and gives UTC, whatever zone data the machine keeps there.
    EXPECT_TRUE(backend::TimeZone::load("/etc/localtime").isUtc());
    // This path would lead back to the real Berlin file, so getting UTC shows that the name itself
    // is refused, not that a file was missing.
    EXPECT_TRUE(backend::TimeZone::load("Europe/../Europe/Berlin").isUtc());
    EXPECT_FALSE(backend::TimeZone::load("Europe/Berlin").isUtc());
    backend::TimeZone broken;
    // The text begins with the marker of a real zone file, so a check of the first bytes alone
    // would accept it. After the failed parse the object must still be usable, as UTC.
    EXPECT_FALSE(broken.parse("TZif2 but not really a zone file"));
    EXPECT_TRUE(broken.isUtc());
}

TEST(SummaryWeek, StoredScheduleValuesReadAsTheConsoleReadsThem)
{
    // A stored value may be an integer, a fraction, text or null. Whole minutes from 0 to 1439 are
    // kept and anything outside becomes 540. A number with a fraction is cut down, 600.7 to 600,
    // but text must be a whole number apart from outer spaces and a plus sign, so "600.0" falls
    // back to 540.
    const std::pair<backend::SqlValue, std::int64_t> minutes[] = {{std::int64_t{0}, 0},
                                                                  {std::int64_t{1439}, 1439},
                                                                  {std::int64_t{1440}, 540},
                                                                  {std::int64_t{-5}, 540},
                                                                  {600.7, 600},
                                                                  {std::string(" 600 "), 600},
                                                                  {std::string("+600"), 600},
                                                                  {std::string("600.0"), 540},
                                                                  {std::string("6oo"), 540},
                                                                  {std::string(""), 540},
                                                                  {nullptr, 540}};
    for (const auto &[value, expected] : minutes) {
        EXPECT_EQ(backend::normalizedSummaryMinutes(value), expected);
    }
    // Case and outer spaces are forgiven, but a short form such as "fri" is not a weekday and
    // gives monday.
    EXPECT_EQ(backend::normalizedSummaryWeekday("  SUNDAY "), "sunday");
    EXPECT_EQ(backend::normalizedSummaryWeekday("fri"), "monday");
}

class WeeklyTrigger : public BackendTest {};

TEST_F(WeeklyTrigger, WritesTheWeeksOfTheOwnersZone)
{
    // Monday 2027-03-29 00:30 UTC is 09:30 in Tokyo: the owner's week began half an hour ago, while in UTC the
    // Monday 09:00 of this week is still ahead.
    const qint64 target = QDateTime::fromString("2027-03-29T00:30:00Z", Qt::ISODate).toSecsSinceEpoch();
    // The clock is moved by a number of seconds, so the distance from the real time to the target
    // is passed.
    server().advanceClock(static_cast<double>(target - QDateTime::currentSecsSinceEpoch()));
    const BackendSession owner = newOwner("tokyo@example.test");
    const QString restaurant = createRestaurant(owner, "Tokyo");
    // The schedule must be stored before the trigger runs. With on_conflict and merge-duplicates
    // the request works whether or not the owner already has a settings row.
    const BackendResponse settings = server().rest("POST", "/rest/v1/user_settings?on_conflict=user_id",
                                                   Json{{"user_id", owner.userId.toStdString()},
                                                        {"weekly_summary_weekday", "monday"},
                                                        {"weekly_summary_time_minutes", 540},
                                                        {"timezone", "Asia/Tokyo"}},
                                                   owner.accessToken, {{"Prefer", "resolution=merge-duplicates"}});
    ASSERT_EQ(settings.status, 201) << settings.body.toStdString();
    const std::string r = restaurant.toStdString();
    // Monday 09:00 in Tokyo is 00:00 UTC, so the current week starts at 2027-03-29T00:00Z and the
    // one before at 2027-03-22T00:00Z. The first row is ten minutes into the current week, the
    // second lies in the finished one, and the third is an hour too early for both. Weeks cut at
    // 09:00 UTC would put the first two together.
    ASSERT_EQ(server()
                  .insertRows(
                      "feedbacks",
                      Json::array({Json{{"restaurant_id", r}, {"rating", 5}, {"created_at", "2027-03-29T00:10:00Z"}},
                                   Json{{"restaurant_id", r}, {"rating", 2}, {"created_at", "2027-03-28T12:00:00Z"}},
                                   Json{{"restaurant_id", r}, {"rating", 4}, {"created_at", "2027-03-21T23:00:00Z"}}}))
                  .size(),
              3u);

    const BackendResponse trigger = server().rest("POST", "/functions/v1/summary-generate-weekly-trigger",
                                                  Json{{"restaurantId", r}}, owner.accessToken);
    ASSERT_EQ(trigger.status, 200) << trigger.body.toStdString();
    EXPECT_EQ(trigger.json()["generatedCount"], 2);

    const BackendResponse rows = server().rest(
        "GET",
        "/rest/v1/ai_summaries?select=period_type,period_start,period_end,feedback_count&restaurant_id=eq." + restaurant
            + "&order=period_start.asc",
        nullptr, owner.accessToken);
    ASSERT_EQ(rows.status, 200) << rows.body.toStdString();
    // The period_end is the sixth day after period_start, although the week itself runs on until
    // 09:00 on the day after that.
    EXPECT_EQ(rows.json(), (Json::array({Json{{"period_type", "weekly"},
                                              {"period_start", "2027-03-22"},
                                              {"period_end", "2027-03-28"},
                                              {"feedback_count", 1}},
                                         Json{{"period_type", "current_weekly"},
                                              {"period_start", "2027-03-29"},
                                              {"period_end", "2027-04-04"},
                                              {"feedback_count", 1}}})));
}

// A finished week is written once: its summary, once deleted by the owner, stays deleted when the trigger runs again
// for new feedback ("Re-analyze current week"); the week in progress is written again.
TEST_F(WeeklyTrigger, AFinishedWeekIsWrittenOnceAndADeletedOneStaysDeleted)
{
    const qint64 target = QDateTime::fromString("2027-03-31T10:00:00Z", Qt::ISODate).toSecsSinceEpoch();
    server().advanceClock(static_cast<double>(target - QDateTime::currentSecsSinceEpoch()));
    const BackendSession owner = newOwner("deleted@example.test");
    const QString restaurant = createRestaurant(owner, "Deleted");
    const std::string r = restaurant.toStdString();
    // ASSERT_EQ leaves only this lambda when it fails, not the test around it.
    const auto feedback = [&](const char *at) {
        ASSERT_EQ(
            server()
                .insertRows("feedbacks", Json::array({Json{{"restaurant_id", r}, {"rating", 4}, {"created_at", at}}}))
                .size(),
            1u);
    };
    // The status is checked with EXPECT_EQ because ASSERT_EQ returns without a value, which a
    // lambda that returns the reply cannot do.
    const auto trigger = [&] {
        const BackendResponse reply = server().rest("POST", "/functions/v1/summary-generate-weekly-trigger",
                                                    Json{{"restaurantId", r}}, owner.accessToken);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return reply.json();
    };
    const auto summaries = [&] {
        return server()
            .rest("GET",
                  "/rest/v1/ai_summaries?select=period_type,feedback_count&order=period_start.asc&restaurant_id=eq."
                      + restaurant,
                  nullptr, owner.accessToken)
            .json();
    };
    // Tuesday noon of the finished week and of the current one, each more than a day away from the
    // Monday on which the weeks change.
    feedback("2027-03-23T12:00:00Z");
    feedback("2027-03-30T12:00:00Z");
    EXPECT_EQ(trigger()["generatedCount"], 2);
    // The owner deletes the finished week's summary, leaving the current one in place; the
    // feedback it was made from stays too.
    ASSERT_EQ(server()
                  .rest("DELETE", "/rest/v1/ai_summaries?period_type=eq.weekly&restaurant_id=eq." + restaurant, nullptr,
                        owner.accessToken)
                  .status,
              204);

    feedback("2027-03-31T09:00:00Z");
    const Json again = trigger();
    // Only the current week is written this time. The finished week comes first in the results and
    // is reported as done although its row is gone, so the trigger cannot be going by the row
    // alone.
    EXPECT_EQ(again["generatedCount"], 1);
    EXPECT_EQ(again["results"][0]["reason"], "already_generated");
    // The count of 2 covers the feedback of the 30th and the 31st. A single row shows that the
    // current week's summary was replaced and not added a second time.
    EXPECT_EQ(summaries(), (Json::array({Json{{"period_type", "current_weekly"}, {"feedback_count", 2}}})));
}

// The summary text writes the average as the console's badge does: a value halfway between two figures takes the
// higher one, read as the decimal value it stands for (3.65 is stored as 3.6499999...).
TEST_F(WeeklyTrigger, WritesTheAverageAsTheConsoleRoundsIt)
{
    const qint64 target = QDateTime::fromString("2027-03-29T10:00:00Z", Qt::ISODate).toSecsSinceEpoch();
    server().advanceClock(static_cast<double>(target - QDateTime::currentSecsSinceEpoch()));
    const BackendSession owner = newOwner("rounding@example.test");
    struct Case {
        int fours;
        int threes;
        double average;
        const char *figure;
    };
    // 13 fours and 7 threes add up to 73, and 73 / 20 is 3.65, which plain formatting to one
    // decimal would print as 3.6. The sum 13 over 4 ratings is 3.25, held exactly in binary, where
    // rounding halves to even would give 3.2. The last case makes sure a whole average keeps its
    // decimal.
    const Case cases[] = {
        {13, 7, 3.65, "3.7"}, {7, 13, 3.35, "3.4"}, {1, 3, 3.25, "3.3"}, {3, 1, 3.75, "3.8"}, {1, 0, 4.0, "4.0"}};
    for (const Case &c : cases) {
        // Each case gets its own restaurant, so its ratings do not mix with those of the cases
        // before it.
        const QString restaurant = createRestaurant(owner, QString::number(c.average));
        const std::string r = restaurant.toStdString();
        Json feedback = Json::array();
        for (int i = 0; i < c.fours + c.threes; ++i) {
            feedback.push_back(
                Json{{"restaurant_id", r}, {"rating", i < c.fours ? 4 : 3}, {"created_at", "2027-03-29T09:00:00Z"}});
        }
        ASSERT_EQ(server().insertRows("feedbacks", feedback).size(), feedback.size());
        const BackendResponse trigger = server().rest("POST", "/functions/v1/summary-generate-weekly-trigger",
                                                      Json{{"restaurantId", r}}, owner.accessToken);
        ASSERT_EQ(trigger.status, 200) << trigger.body.toStdString();
        const BackendResponse rows =
            server().rest("GET", "/rest/v1/ai_summaries?select=summary_text,avg_rating&restaurant_id=eq." + restaurant,
                          nullptr, owner.accessToken);
        ASSERT_EQ(rows.status, 200) << rows.body.toStdString();
        // All ratings of a case share one instant and so fall into one week, which leaves exactly
        // one summary to read.
        ASSERT_EQ(rows.json().size(), 1u) << c.figure;
        // The stored average stays unrounded; only the sentence in summary_text carries the
        // rounded figure.
        EXPECT_DOUBLE_EQ(rows.json()[0]["avg_rating"].get<double>(), c.average) << c.figure;
        // The full stop after the figure is part of the search, so 3.7 does not match a text that
        // says 3.75.
        EXPECT_NE(rows.json()[0]["summary_text"].get<std::string>().find(std::string("with an average rating of ")
                                                                         + c.figure + "."),
                  std::string::npos)
            << rows.json()[0]["summary_text"].get<std::string>();
    }
}

} // namespace
} // namespace backend_tests
