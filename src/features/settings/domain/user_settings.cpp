#include "features/settings/domain/user_settings.h"

#include "features/settings/domain/weekly_summary_schedule.h"
#include "platform/errors/z_exception.h"

#include <cmath>
#include <limits>

namespace {

template <typename Json>
const Json *field(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it == row.end() || it->is_null() ? nullptr : &*it;
}

[[noreturn]] void reject(const char *key, const char *expected)
{
    throw ZFormatException(
        QStringLiteral("user_settings: \"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected)));
}

template <typename Json>
std::optional<QString> text(const Json &row, const char *key)
{
    const Json *value = field(row, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        reject(key, "a text");
    return QString::fromStdString(value->template get<std::string>());
}

template <typename Json>
bool flag(const Json &row, const char *key, bool fallback)
{
    const Json *value = field(row, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        reject(key, "a boolean");
    return value->template get<bool>();
}

template <typename Json>
UserSettings read(const Json &row)
{
    if (!row.is_object())
        throw ZFormatException(QStringLiteral("user_settings: a row must be an object"));
    UserSettings settings;
    const std::optional<QString> userId = text(row, "user_id");
    if (!userId)
        reject("user_id", "present");
    settings.userId = *userId;
    settings.language = text(row, "language").value_or(settings.language);
    settings.newsletterSubscribed = flag(row, "newsletter_subscribed", false);
    settings.emailWeeklySummary = flag(row, "email_weekly_summary", true);
    settings.emailCriticalAlerts = flag(row, "email_critical_alerts", true);
    settings.weeklySummaryWeekday = normalizeWeeklySummaryWeekday(text(row, "weekly_summary_weekday"));
    const Json *minutes = field(row, "weekly_summary_time_minutes");
    settings.weeklySummaryTimeMinutes =
        minutes ? normalizeWeeklySummaryTimeMinutes(nlohmann::json(*minutes)) : defaultWeeklySummaryTimeMinutes;
    settings.timezone = text(row, "timezone").value_or(QString()).trimmed();
    if (const Json *threshold = field(row, "critical_rating_threshold")) {
        if (!threshold->is_number())
            reject("critical_rating_threshold", "a number");
        const double value = std::trunc(threshold->template get<double>());
        if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
            reject("critical_rating_threshold", "a star rating");
        settings.criticalRatingThreshold = threshold->is_number_integer() ? threshold->template get<int>() : int(value);
    }
    settings.selectedRestaurantId = text(row, "selected_restaurant_id");
    const std::optional<QString> updatedAt = text(row, "updated_at");
    if (!updatedAt)
        reject("updated_at", "present");
    settings.updatedAt = ZInstant::parse(*updatedAt);
    return settings;
}

} // namespace

UserSettings UserSettings::fromJson(const nlohmann::json &row) { return read(row); }

UserSettings UserSettings::fromJson(const nlohmann::ordered_json &row) { return read(row); }

nlohmann::ordered_json UserSettings::toJson() const
{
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
    row["selected_restaurant_id"] =
        selectedRestaurantId ? nlohmann::ordered_json(selectedRestaurantId->toStdString()) : nlohmann::ordered_json();
    row["updated_at"] = updatedAt.toIso8601String().toStdString();
    return row;
}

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
    copy.selectedRestaurantId = changes.selectedRestaurantId.value_or(selectedRestaurantId);
    copy.updatedAt = changes.updatedAt.value_or(updatedAt);
    return copy;
}
