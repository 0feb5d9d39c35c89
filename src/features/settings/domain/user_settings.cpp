/*
 * Turns a settings row from JSON into a UserSettings record and back, and makes changed copies of
 * a record. Both fromJson overloads run the same template, read, which draws on small lookup
 * helpers that answer a missing, null or wrongly typed value with none or a fallback. Of its own
 * checks, only a row that is not an object or has no text user_id throws. toJson writes the same
 * keys that read looks up, so a key renamed on one side must be renamed on the other.
 */
#include "features/settings/domain/user_settings.h"

#include "features/settings/domain/weekly_summary_schedule.h"
#include "platform/errors/z_exception.h"

#include <cmath>
#include <limits>

namespace {

// A key's value, or none when it is missing or null.
template <typename Json>
const Json *field(const Json &row, const char *key)
{
    // The returned pointer refers into the row itself, so it is usable only while that row lives
    // unchanged.
    const auto it = row.find(key);
    return it == row.end() || it->is_null() ? nullptr : &*it;
}

// A text value; none when the key holds anything else.
template <typename Json>
std::optional<QString> text(const Json &row, const char *key)
{
    const Json *value = field(row, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->template get<std::string>());
}

// Nothing but a JSON boolean counts: the number 1 or the text "true" gives the fallback.
template <typename Json>
bool flag(const Json &row, const char *key, bool fallback)
{
    const Json *value = field(row, key);
    return value && value->is_boolean() ? value->template get<bool>() : fallback;
}

// A number truncated towards zero, when it fits an int.
template <typename Json>
std::optional<int> wholeNumber(const Json &row, const char *key)
{
    const Json *value = field(row, key);
    if (!value || !value->is_number())
        return std::nullopt;
    // 3.9 becomes 3 and -3.9 becomes -3.
    const double whole = std::trunc(value->template get<double>());
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined; 2147483648 gives none. The negated form also rejects NaN, for which both
    // comparisons are false.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(whole);
}

template <typename Json>
UserSettings read(const Json &row)
{
    if (!row.is_object())
        throw ZFormatException(QStringLiteral("user_settings: a row must be an object"));
    const std::optional<QString> userId = text(row, "user_id");
    if (!userId)
        throw ZFormatException(QStringLiteral("user_settings: \"user_id\" must be a text"));
    // Every other value that cannot be read takes its default, as a missing one does: one odd value never
    // makes the whole row unreadable.
    UserSettings settings;
    settings.userId = *userId;
    // Each fallback is the value the fresh record already holds, so the defaults stay with the
    // type.
    settings.language = text(row, "language").value_or(settings.language);
    settings.newsletterSubscribed = flag(row, "newsletter_subscribed", settings.newsletterSubscribed);
    settings.emailWeeklySummary = flag(row, "email_weekly_summary", settings.emailWeeklySummary);
    settings.emailCriticalAlerts = flag(row, "email_critical_alerts", settings.emailCriticalAlerts);
    settings.weeklySummaryWeekday = normalizeWeeklySummaryWeekday(text(row, "weekly_summary_weekday"));
    // Passed on as raw JSON because numeric text is accepted as well as a number; the copy gives
    // both row types the same argument type.
    const Json *minutes = field(row, "weekly_summary_time_minutes");
    settings.weeklySummaryTimeMinutes =
        minutes ? normalizeWeeklySummaryTimeMinutes(nlohmann::json(*minutes)) : defaultWeeklySummaryTimeMinutes;
    // A blank zone such as "  " ends up empty, just like a missing one.
    settings.timezone = text(row, "timezone").value_or(QString()).trimmed();
    settings.criticalRatingThreshold =
        wholeNumber(row, "critical_rating_threshold").value_or(settings.criticalRatingThreshold);
    settings.selectedRestaurantId = text(row, "selected_restaurant_id");
    // Text that does not parse leaves the record's initial time in place.
    if (const std::optional<QString> updatedAt = text(row, "updated_at")) {
        if (const std::optional<ZInstant> parsed = ZInstant::tryParse(*updatedAt))
            settings.updatedAt = *parsed;
    }
    return settings;
}

} // namespace

UserSettings UserSettings::fromJson(const nlohmann::json &row) { return read(row); }

UserSettings UserSettings::fromJson(const nlohmann::ordered_json &row) { return read(row); }

nlohmann::ordered_json UserSettings::toJson() const
{
    // The ordered type keeps keys in the order they are assigned below.
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    row["user_id"] = userId.toStdString();
    row["language"] = language.toStdString();
    row["newsletter_subscribed"] = newsletterSubscribed;
    row["email_weekly_summary"] = emailWeeklySummary;
    row["email_critical_alerts"] = emailCriticalAlerts;
    row["weekly_summary_weekday"] = weeklySummaryWeekday.toStdString();
    row["weekly_summary_time_minutes"] = weeklySummaryTimeMinutes;
    row["timezone"] = timezone.toStdString();
    row["critical_rating_threshold"] = criticalRatingThreshold;
    // No selection is written as an explicit null, which read turns back into none.
    row["selected_restaurant_id"] =
        selectedRestaurantId ? nlohmann::ordered_json(selectedRestaurantId->toStdString()) : nlohmann::ordered_json();
    row["updated_at"] = updatedAt.toIso8601String().toStdString();
    return row;
}

// A given change wins even when it is false, zero or empty. Values are taken as they are, without
// the trimming and normalizing that read applies.
UserSettings UserSettings::copyWith(const Changes &changes) const
{
    UserSettings copy = *this;
    copy.userId = changes.userId.value_or(userId);
    copy.language = changes.language.value_or(language);
    copy.newsletterSubscribed = changes.newsletterSubscribed.value_or(newsletterSubscribed);
    copy.emailWeeklySummary = changes.emailWeeklySummary.value_or(emailWeeklySummary);
    copy.emailCriticalAlerts = changes.emailCriticalAlerts.value_or(emailCriticalAlerts);
    copy.weeklySummaryWeekday = changes.weeklySummaryWeekday.value_or(weeklySummaryWeekday);
    copy.weeklySummaryTimeMinutes = changes.weeklySummaryTimeMinutes.value_or(weeklySummaryTimeMinutes);
    copy.timezone = changes.timezone.value_or(timezone);
    copy.criticalRatingThreshold = changes.criticalRatingThreshold.value_or(criticalRatingThreshold);
    // This change is an optional within an optional: leaving it out keeps the current selection,
    // while giving an empty inner value clears it.
    copy.selectedRestaurantId = changes.selectedRestaurantId.value_or(selectedRestaurantId);
    copy.updatedAt = changes.updatedAt.value_or(updatedAt);
    return copy;
}
