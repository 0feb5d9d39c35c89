#pragma once

#include "features/qr_codes/domain/qr_code_design.h"
#include "platform/time/instant.h"

#include <nlohmann/json.hpp>

#include <QString>

// A row of the backend table `restaurant_qr_designs`: one named card design a restaurant keeps. Immutable value;
// equal when all seven fields are equal.
class ZQrCodeDesignRecord {
public:
    // The record's name when the row has none.
    static QString defaultName() { return QStringLiteral("QR design"); }

    ZQrCodeDesignRecord(QString id, QString restaurantId, QString name, ZQrCodeDesign design, bool isDefault,
                        ZInstant createdAt, ZInstant updatedAt);

    // Fails with ZFormatException when "id" or "restaurant_id" is no text or "created_at" or "updated_at" is no
    // ISO-8601 time. The design is read leniently (a missing or bad "design" gives the default design) and carries
    // the row's id and the row's name (or the design's own name when the row has none).
    static ZQrCodeDesignRecord fromJson(const nlohmann::json &row);
    // The seven columns; the design with its id, the times as ISO-8601 texts.
    nlohmann::ordered_json toJson() const;

    const QString &id() const { return _id; }
    const QString &restaurantId() const { return _restaurantId; }
    const QString &name() const { return _name; }
    const ZQrCodeDesign &design() const { return _design; }
    bool isDefault() const { return _isDefault; }
    const ZInstant &createdAt() const { return _createdAt; }
    const ZInstant &updatedAt() const { return _updatedAt; }

    friend bool operator==(const ZQrCodeDesignRecord &, const ZQrCodeDesignRecord &) = default;

private:
    QString _id;
    QString _restaurantId;
    QString _name;
    ZQrCodeDesign _design;
    bool _isDefault;
    ZInstant _createdAt;
    ZInstant _updatedAt;
};

size_t qHash(const ZQrCodeDesignRecord &record, size_t seed = 0);
