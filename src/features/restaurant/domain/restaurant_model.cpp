/*
 * Turns a restaurant row into a model and back, and copies a model with changes. fromJson checks
 * the optional columns itself and leaves the required ones to requireText and requireInstant,
 * which build on requireKey; a required key that is missing or a value of the wrong JSON type ends
 * in ZFormatException. For optional columns null and a missing key both become an empty optional,
 * which toJson writes as null.
 */
#include "features/restaurant/domain/restaurant_model.h"

#include "platform/errors/z_exception.h"

#include <QHash>

namespace {

// The returned reference points into `row`, which must outlive its use. A key holding null passes
// here and is refused by requireText as not a text.
const nlohmann::json &requireKey(const nlohmann::json &row, const char *key)
{
    if (!row.is_object() || !row.contains(key))
        throw ZFormatException(QStringLiteral("RestaurantModel: missing \"%1\"").arg(QLatin1String(key)));
    return row.at(key);
}

QString requireText(const nlohmann::json &row, const char *key)
{
    const auto &value = requireKey(row, key);
    if (!value.is_string())
        throw ZFormatException(QStringLiteral("RestaurantModel: \"%1\" is not a text").arg(QLatin1String(key)));
    return QString::fromStdString(value.get<std::string>());
}

ZInstant requireInstant(const nlohmann::json &row, const char *key) { return ZInstant::parse(requireText(row, key)); }

} // namespace

RestaurantModel::RestaurantModel(QString id, QString ownerId, QString name, std::optional<QString> logoUrl,
                                 std::optional<nlohmann::json> settings, std::optional<ZInstant> lockedAt,
                                 ZInstant createdAt, ZInstant updatedAt)
    : _id(std::move(id)), _ownerId(std::move(ownerId)), _name(std::move(name)), _logoUrl(std::move(logoUrl)),
      _settings(std::move(settings)), _lockedAt(lockedAt), _createdAt(createdAt), _updatedAt(updatedAt)
{}

RestaurantModel RestaurantModel::fromJson(const nlohmann::json &row)
{
    std::optional<QString> logoUrl;
    // contains() is false for anything but an object, so a row that is an array or null passes the
    // three optional checks and fails at the required columns.
    if (row.contains("logo_url") && !row.at("logo_url").is_null()) {
        if (!row.at("logo_url").is_string())
            throw ZFormatException(QStringLiteral("RestaurantModel: \"logo_url\" is not a text"));
        logoUrl = QString::fromStdString(row.at("logo_url").get<std::string>());
    }
    std::optional<nlohmann::json> settings;
    if (row.contains("settings") && !row.at("settings").is_null()) {
        if (!row.at("settings").is_object())
            throw ZFormatException(QStringLiteral("RestaurantModel: \"settings\" is not an object"));
        settings = row.at("settings");
    }
    std::optional<ZInstant> lockedAt;
    // Null must be filtered out first, since requireInstant would reject it.
    if (row.contains("locked_at") && !row.at("locked_at").is_null())
        lockedAt = requireInstant(row, "locked_at");
    return RestaurantModel(requireText(row, "id"), requireText(row, "owner_id"), requireText(row, "name"),
                           std::move(logoUrl), std::move(settings), lockedAt, requireInstant(row, "created_at"),
                           requireInstant(row, "updated_at"));
}

nlohmann::ordered_json RestaurantModel::toJson() const
{
    nlohmann::ordered_json json;
    json["id"] = _id.toStdString();
    json["owner_id"] = _ownerId.toStdString();
    json["name"] = _name.toStdString();
    // A default-made ordered_json is null, so the key is written even without a logo.
    json["logo_url"] = _logoUrl ? nlohmann::ordered_json(_logoUrl->toStdString()) : nlohmann::ordered_json();
    json["settings"] = _settings ? nlohmann::ordered_json(*_settings) : nlohmann::ordered_json();
    json["locked_at"] =
        _lockedAt ? nlohmann::ordered_json(_lockedAt->toIso8601String(ZInstant::UtcSuffix::Offset).toStdString())
                  : nlohmann::ordered_json();
    json["created_at"] = _createdAt.toIso8601String(ZInstant::UtcSuffix::Offset).toStdString();
    json["updated_at"] = _updatedAt.toIso8601String(ZInstant::UtcSuffix::Offset).toStdString();
    return json;
}

// An empty change keeps the field. The nullable logo has three cases: an empty outer optional
// keeps it, one holding nullopt clears it, and one holding a text replaces it.
RestaurantModel RestaurantModel::copyWith(const Changes &changes) const
{
    return RestaurantModel(changes.id.value_or(_id), changes.ownerId.value_or(_ownerId), changes.name.value_or(_name),
                           changes.logoUrl.value_or(_logoUrl), changes.settings.value_or(_settings),
                           changes.lockedAt.value_or(_lockedAt), changes.createdAt.value_or(_createdAt),
                           changes.updatedAt.value_or(_updatedAt));
}

// Leaves out logo, settings and lock, so models differing only there share a hash, which costs
// lookups a comparison. A field hashed here must also count in equality, or equal models could
// hash differently.
size_t qHash(const RestaurantModel &restaurant, size_t seed)
{
    return qHashMulti(seed, restaurant.id(), restaurant.ownerId(), restaurant.name(),
                      restaurant.createdAt().microsecondsSinceEpoch(), restaurant.updatedAt().microsecondsSinceEpoch());
}
