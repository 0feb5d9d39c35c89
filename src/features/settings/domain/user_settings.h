#pragma once

#include "platform/time/instant.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// The user's row of the backend table user_settings, as an immutable value: build one with fromJson or as an
// aggregate, change it with copyWith. Equality compares every field, updatedAt with its kind (UTC or local).
struct UserSettings {
    // What copyWith replaces; fields left empty keep their value.
    struct Changes {
        std::optional<QString> userId;
        std::optional<QString> language;
        std::optional<bool> newsletterSubscribed;
        std::optional<bool> emailWeeklySummary;
        std::optional<bool> emailCriticalAlerts;
        std::optional<QString> weeklySummaryWeekday;
        std::optional<int> weeklySummaryTimeMinutes;
        std::optional<QString> timezone;
        std::optional<int> criticalRatingThreshold;
        // An empty inner value clears the selection.
        std::optional<std::optional<QString>> selectedRestaurantId;
        std::optional<ZInstant> updatedAt;
    };

    QString userId;
    QString language = QStringLiteral("en-US");
    bool newsletterSubscribed = false;
    bool emailWeeklySummary = true;
    bool emailCriticalAlerts = true;
    QString weeklySummaryWeekday = QStringLiteral("monday");
    int weeklySummaryTimeMinutes = 540;
    QString timezone;
    int criticalRatingThreshold = 2;
    std::optional<QString> selectedRestaurantId;
    ZInstant updatedAt;

    // Reads a row. A missing or null key, and a value of the wrong kind or out of range, takes its default
    // ("updated_at": the Unix epoch, older than any real change); weekday and time are normalised and the zone
    // is trimmed. Only a row that is no object or has no text "user_id" fails, with ZFormatException.
    static UserSettings fromJson(const nlohmann::json &row);
    static UserSettings fromJson(const nlohmann::ordered_json &row);
    // The eleven columns in table order; "updated_at" with microseconds, ending in "Z" for a UTC time and
    // without an offset for a local one.
    nlohmann::ordered_json toJson() const;
    UserSettings copyWith(const Changes &changes) const;

    friend bool operator==(const UserSettings &, const UserSettings &) = default;
};
