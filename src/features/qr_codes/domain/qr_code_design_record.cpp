/*
 * Turns a backend row into a record and a record back into JSON. Reading is strict about the two
 * ids and the two times, which go through the throwing helpers first, and lenient about the
 * design, the name and the default flag, which fall back instead of failing. One bad id or time
 * therefore rejects the whole row before its design is looked at.
 */
#include "features/qr_codes/domain/qr_code_design_record.h"

#include "features/qr_codes/domain/qr_design_json.h"
#include "platform/errors/z_exception.h"

#include <QHashFunctions>

namespace {

QString requireText(const nlohmann::json &row, const char *key)
{
    // The object test comes first because the later tests look the key up. A JSON null or a number
    // fails like a missing key, while an empty text passes.
    if (!row.is_object() || !row.contains(key) || !row.at(key).is_string())
        throw ZFormatException(
            QStringLiteral("ZQrCodeDesignRecord: \"%1\" is missing or not a text").arg(QLatin1String(key)));
    return QString::fromStdString(row.at(key).get<std::string>());
}

ZInstant requireTime(const nlohmann::json &row, const char *key)
{
    const std::optional<ZInstant> time = ZInstant::tryParse(requireText(row, key));
    if (!time)
        throw ZFormatException(
            QStringLiteral("ZQrCodeDesignRecord: \"%1\" is not an ISO-8601 time").arg(QLatin1String(key)));
    return *time;
}

std::optional<QString> textOf(const nlohmann::json &value)
{
    // Null, a number or a missing value gives none, but an empty text still counts as a text, so
    // an empty row name wins over the design's own name.
    if (!value.is_string())
        return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

} // namespace

ZQrCodeDesignRecord::ZQrCodeDesignRecord(QString id, QString restaurantId, QString name, ZQrCodeDesign design,
                                         bool isDefault, ZInstant createdAt, ZInstant updatedAt)
    : _id(std::move(id)), _restaurantId(std::move(restaurantId)), _name(std::move(name)), _design(std::move(design)),
      _isDefault(isDefault), _createdAt(createdAt), _updatedAt(updatedAt)
{}

ZQrCodeDesignRecord ZQrCodeDesignRecord::fromJson(const nlohmann::json &row)
{
    const QString id = requireText(row, "id");
    const QString restaurantId = requireText(row, "restaurant_id");
    const ZInstant createdAt = requireTime(row, "created_at");
    const ZInstant updatedAt = requireTime(row, "updated_at");
    const nlohmann::json designObject =
        qr_design_json::jsonMap(qr_design_json::member(row, "design")).value_or(nlohmann::json::object());
    const std::optional<QString> rowName = textOf(qr_design_json::member(row, "name"));
    // The row's values as they are: neither trimmed nor cut.
    ZQrCodeDesign::Changes changes;
    changes.id = id;
    // The design and the record fall back differently. With no row name and a design named
    // "Summer", the design keeps "Summer" while the record is called "QR design".
    if (rowName)
        changes.name = *rowName;
    else if (const std::optional<QString> designName = textOf(qr_design_json::member(designObject, "name")))
        changes.name = *designName;
    const ZQrCodeDesign design = ZQrCodeDesign::fromJson(designObject).copyWith(changes);
    // The type is tested before get<bool>(), which throws on other types. A 1 or the text "true"
    // therefore reads as not default.
    const nlohmann::json &isDefault = qr_design_json::member(row, "is_default");
    return ZQrCodeDesignRecord(id, restaurantId, rowName.value_or(defaultName()), design,
                               isDefault.is_boolean() && isDefault.get<bool>(), createdAt, updatedAt);
}

nlohmann::ordered_json ZQrCodeDesignRecord::toJson() const
{
    // An ordered_json keeps its keys in insertion order, so the order of these assignments is the
    // order of the output.
    nlohmann::ordered_json json;
    json["id"] = _id.toStdString();
    json["restaurant_id"] = _restaurantId.toStdString();
    json["name"] = _name.toStdString();
    json["design"] = _design.toJson(true);
    json["is_default"] = _isDefault;
    json["created_at"] = _createdAt.toIso8601String(ZInstant::UtcSuffix::Offset).toStdString();
    json["updated_at"] = _updatedAt.toIso8601String(ZInstant::UtcSuffix::Offset).toStdString();
    return json;
}

// Covers the same seven fields as operator==, because equal records must have equal hashes in a
// QHash or QSet. A field added to the class belongs here too.
size_t qHash(const ZQrCodeDesignRecord &record, size_t seed)
{
    return qHashMulti(seed, record.id(), record.restaurantId(), record.name(), record.design(), record.isDefault(),
                      record.createdAt().toIso8601String(), record.createdAt().isUtc(),
                      record.updatedAt().toIso8601String(), record.updatedAt().isUtc());
}
