/*
 * Checks how a user_settings row becomes a UserSettings value and how that is written back as
 * JSON. Reading is lenient: a missing, null or unusable value takes its default and leaves the
 * other fields alone, and only a row without a usable user_id is rejected. The tests build on a
 * full row, change single keys or fields with update and copyWith, and compare whole values, so
 * they depend on the equality that is itself tested here.
 */
#include "features/settings/domain/user_settings.h"

#include "platform/errors/z_exception.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Most values differ from the defaults, such as 3 against 2 and 600 against 540, so a field that
// wrongly falls back to its default shows up. email_critical_alerts is the exception: true is also
// its default.
json fullRow()
{
    return json{{"user_id", "u1"},
                {"language", "de-DE"},
                {"newsletter_subscribed", true},
                {"email_weekly_summary", false},
                {"email_critical_alerts", true},
                {"weekly_summary_weekday", "friday"},
                {"weekly_summary_time_minutes", 600},
                {"timezone", "Europe/Berlin"},
                {"critical_rating_threshold", 3},
                {"selected_restaurant_id", "r1"},
                {"updated_at", "2026-03-29T03:30:00.123456+02:00"}};
}

TEST(UserSettingsTest, ReadsARowAndWritesItBackInColumnOrderWithUtcMicroseconds)
{
    const UserSettings settings = UserSettings::fromJson(fullRow());
    EXPECT_EQ(settings.userId, QStringLiteral("u1"));
    EXPECT_EQ(settings.selectedRestaurantId, QStringLiteral("r1"));
    EXPECT_TRUE(settings.updatedAt.isUtc());
    // The text is compared because the order of the keys matters. The json type of the input sorts
    // its keys by name, so the column order must come from toJson. The time moves to UTC with all
    // six decimals: 03:30 at +02:00 is 01:30Z.
    EXPECT_EQ(settings.toJson().dump(),
              R"({"user_id":"u1","language":"de-DE","newsletter_subscribed":true,"email_weekly_summary":false,)"
              R"("email_critical_alerts":true,"weekly_summary_weekday":"friday","weekly_summary_time_minutes":600,)"
              R"("timezone":"Europe/Berlin","critical_rating_threshold":3,"selected_restaurant_id":"r1",)"
              R"("updated_at":"2026-03-29T01:30:00.123456Z"})");
    EXPECT_EQ(UserSettings::fromJson(settings.toJson()), settings);
}

TEST(UserSettingsTest, MissingAndNullKeysTakeDefaultsAndValuesAreNormalised)
{
    // Each case pairs the keys added to a minimal row with a check of the result. The last three
    // show the threshold's rules: decimals are cut towards zero, so -2.7 gives -2, and no range
    // applies, so 9 stays 9.
    const std::pair<json, std::function<void(const UserSettings &)>> cases[] = {
        {json::object(),
         [](const UserSettings &s) {
             EXPECT_EQ(s.language, QStringLiteral("en-US"));
             EXPECT_FALSE(s.newsletterSubscribed);
             EXPECT_TRUE(s.emailWeeklySummary);
             EXPECT_TRUE(s.emailCriticalAlerts);
             EXPECT_EQ(s.weeklySummaryWeekday, QStringLiteral("monday"));
             EXPECT_EQ(s.weeklySummaryTimeMinutes, 540);
             EXPECT_EQ(s.timezone, QString());
             EXPECT_EQ(s.criticalRatingThreshold, 2);
             EXPECT_EQ(s.selectedRestaurantId, std::nullopt);
         }},
        {json{{"weekly_summary_time_minutes", "600"}, {"weekly_summary_weekday", " Friday "}},
         [](const UserSettings &s) {
             EXPECT_EQ(s.weeklySummaryTimeMinutes, 600);
             EXPECT_EQ(s.weeklySummaryWeekday, QStringLiteral("friday"));
         }},
        {json{{"weekly_summary_time_minutes", 600.9}, {"weekly_summary_weekday", "fri"}},
         [](const UserSettings &s) {
             // The fraction is cut and not rounded, so 600.9 gives 600. "fri" is not a full
             // weekday name and gives monday.
             EXPECT_EQ(s.weeklySummaryTimeMinutes, 600);
             EXPECT_EQ(s.weeklySummaryWeekday, QStringLiteral("monday"));
         }},
        {json{{"weekly_summary_time_minutes", 1440}, {"timezone", "  Asia/Tokyo "}},
         [](const UserSettings &s) {
             // 1440 is one past the last minute of a day, 1439, so it gives the default and is
             // neither clamped nor wrapped to 0.
             EXPECT_EQ(s.weeklySummaryTimeMinutes, 540);
             EXPECT_EQ(s.timezone, QStringLiteral("Asia/Tokyo"));
         }},
        {json{{"weekly_summary_time_minutes", "ten"}, {"timezone", nullptr}, {"language", nullptr}},
         [](const UserSettings &s) {
             EXPECT_EQ(s.weeklySummaryTimeMinutes, 540);
             EXPECT_EQ(s.timezone, QString());
             EXPECT_EQ(s.language, QStringLiteral("en-US"));
         }},
        {json{{"critical_rating_threshold", 3.0}},
         [](const UserSettings &s) { EXPECT_EQ(s.criticalRatingThreshold, 3); }},
        {json{{"critical_rating_threshold", -2.7}},
         [](const UserSettings &s) { EXPECT_EQ(s.criticalRatingThreshold, -2); }},
        {json{{"critical_rating_threshold", 9}},
         [](const UserSettings &s) { EXPECT_EQ(s.criticalRatingThreshold, 9); }},
    };
    // Each case starts from a new row that has only the user and a time, so the fields it does not
    // name show their defaults.
    for (const auto &[extra, check] : cases) {
        json row{{"user_id", "u1"}, {"updated_at", "2026-01-01T00:00:00Z"}};
        row.update(extra);
        SCOPED_TRACE(row.dump());
        check(UserSettings::fromJson(row));
    }
}

TEST(UserSettingsTest, AValueThatCannotBeReadTakesItsDefaultAndTheOthersStay)
{
    const UserSettings full = UserSettings::fromJson(fullRow());
    // A row with only a user id supplies the defaults, so the cases below need not repeat them.
    const UserSettings d = UserSettings::fromJson(json{{"user_id", "u1"}});
    EXPECT_EQ(d.updatedAt, ZInstant());
    // Pairs unusable values with the fields that must fall back. The threshold does not accept
    // text, so "3" gives 2, although the weekly time does accept "600". 1e12 does not fit an int,
    // and flags must be JSON booleans: 0 does not count as false.
    const std::pair<json, UserSettings::Changes> cases[] = {
        {json{{"critical_rating_threshold", "abc"}}, {.criticalRatingThreshold = d.criticalRatingThreshold}},
        {json{{"critical_rating_threshold", "3"}}, {.criticalRatingThreshold = d.criticalRatingThreshold}},
        {json{{"critical_rating_threshold", 1e12}}, {.criticalRatingThreshold = d.criticalRatingThreshold}},
        {json{{"critical_rating_threshold", json::array({3})}}, {.criticalRatingThreshold = d.criticalRatingThreshold}},
        {json{{"newsletter_subscribed", "true"}, {"email_weekly_summary", 0}, {"email_critical_alerts", "no"}},
         {.newsletterSubscribed = d.newsletterSubscribed,
          .emailWeeklySummary = d.emailWeeklySummary,
          .emailCriticalAlerts = d.emailCriticalAlerts}},
        {json{{"weekly_summary_weekday", 5}, {"weekly_summary_time_minutes", json::object()}},
         {.weeklySummaryWeekday = d.weeklySummaryWeekday, .weeklySummaryTimeMinutes = d.weeklySummaryTimeMinutes}},
        {json{{"language", 7}, {"timezone", false}, {"selected_restaurant_id", 12}},
         {.language = d.language, .timezone = d.timezone, .selectedRestaurantId = std::optional<QString>()}},
        {json{{"updated_at", "yesterday"}}, {.updatedAt = ZInstant()}},
        {json{{"updated_at", 20260101}}, {.updatedAt = ZInstant()}},
    };
    // The expected value is the full row with just the named fields set to their defaults, so a
    // bad value that disturbs a neighbouring field fails as well.
    for (const auto &[odd, defaults] : cases) {
        json row = fullRow();
        row.update(odd);
        EXPECT_EQ(UserSettings::fromJson(row), full.copyWith(defaults)) << odd.dump();
    }
}

TEST(UserSettingsTest, RejectsRowsWithoutTheirUser)
{
    // The user id is absent, null and a number in turn; the last case is not an object at all.
    const json cases[] = {json{{"updated_at", "2026-01-01T00:00:00Z"}},
                          json{{"user_id", nullptr}, {"updated_at", "2026-01-01T00:00:00Z"}},
                          json{{"user_id", 7}, {"updated_at", "2026-01-01T00:00:00Z"}}, json::array()};
    for (const json &row : cases)
        EXPECT_THROW(UserSettings::fromJson(row), ZFormatException) << row.dump();
}

TEST(UserSettingsTest, EqualityComparesEveryFieldAndTheKindOfTime)
{
    const UserSettings base = UserSettings::fromJson(fullRow());
    // The same row read from JSON that keeps its key order gives an equal value.
    EXPECT_EQ(base, UserSettings::fromJson(nlohmann::ordered_json(fullRow())));
    // Each entry changes a single field, so a field left out of the comparison would be noticed.
    // For the selection, an empty optional clears it, while leaving the field out keeps it, as the
    // empty change below shows.
    const UserSettings::Changes changes[] = {{.language = QStringLiteral("de-AT")},
                                             {.newsletterSubscribed = false},
                                             {.weeklySummaryTimeMinutes = 601},
                                             {.selectedRestaurantId = std::optional<QString>()},
                                             {.updatedAt = base.updatedAt.addMicroseconds(1)},
                                             // The same instant as a local time is another value.
                                             {.updatedAt = base.updatedAt.toLocal()}};
    for (const UserSettings::Changes &change : changes)
        EXPECT_NE(base.copyWith(change), base);
    EXPECT_EQ(base.copyWith({}), base);
    // Setting a field to the value it already has gives an equal value: equality looks at the
    // contents and not at whether a change was made.
    EXPECT_EQ(base.copyWith({.language = QStringLiteral("de-DE")}), base);
}

// A time without an offset is read as local and must be written without one again. Adding a Z
// would turn it into another kind of time, and the round trip would no longer give an equal value.
TEST(UserSettingsTest, LocalTimesAreWrittenWithoutAnOffset)
{
    json row = fullRow();
    row["updated_at"] = "2026-07-01T12:00:00.000001";
    const UserSettings settings = UserSettings::fromJson(row);
    EXPECT_FALSE(settings.updatedAt.isUtc());
    EXPECT_EQ(settings.toJson()["updated_at"], "2026-07-01T12:00:00.000001");
    EXPECT_EQ(UserSettings::fromJson(settings.toJson()), settings);
}

} // namespace
