#pragma once

#include "platform/time/instant.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// A row of the backend table `restaurants`. Immutable value record; equal when all eight fields are equal (the
// settings object by content).
class RestaurantModel {
public:
    RestaurantModel(QString id, QString ownerId, QString name, std::optional<QString> logoUrl,
                    std::optional<nlohmann::json> settings, std::optional<ZInstant> lockedAt, ZInstant createdAt,
                    ZInstant updatedAt);

    // Fails with ZFormatException when a required key is missing or of another type, or a date is malformed.
    static RestaurantModel fromJson(const nlohmann::json &row);
    // The eight keys in column order; instants as ISO-8601 texts, "locked_at" null when none.
    nlohmann::ordered_json toJson() const;

    struct Changes {
        std::optional<QString> id;
        std::optional<QString> ownerId;
        std::optional<QString> name;
        std::optional<std::optional<QString>> logoUrl;
        std::optional<std::optional<nlohmann::json>> settings;
        std::optional<std::optional<ZInstant>> lockedAt;
        std::optional<ZInstant> createdAt;
        std::optional<ZInstant> updatedAt;
    };
    RestaurantModel copyWith(const Changes &changes) const;

    const QString &id() const { return _id; }
    const QString &ownerId() const { return _ownerId; }
    const QString &name() const { return _name; }
    const std::optional<QString> &logoUrl() const { return _logoUrl; }
    const std::optional<nlohmann::json> &settings() const { return _settings; }
    const std::optional<ZInstant> &lockedAt() const { return _lockedAt; }
    const ZInstant &createdAt() const { return _createdAt; }
    const ZInstant &updatedAt() const { return _updatedAt; }

    friend bool operator==(const RestaurantModel &, const RestaurantModel &) = default;

private:
    QString _id;
    QString _ownerId;
    QString _name;
    std::optional<QString> _logoUrl;
    std::optional<nlohmann::json> _settings;
    std::optional<ZInstant> _lockedAt;
    ZInstant _createdAt;
    ZInstant _updatedAt;
};

size_t qHash(const RestaurantModel &restaurant, size_t seed = 0);
