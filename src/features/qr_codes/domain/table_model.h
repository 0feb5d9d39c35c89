#pragma once

#include "platform/time/instant.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

// A row of the backend table `restaurant_tables`: one table of a restaurant and the token of its guest link.
// Immutable value record; equal when all five fields are equal.
class TableModel {
public:
    TableModel(QString id, QString restaurantId, QString label, QString qrCodeToken, ZInstant createdAt);

    // Fails with ZFormatException when a key is missing or not a text, or "created_at" is no ISO-8601 time.
    static TableModel fromJson(const nlohmann::json &row);
    // The five keys in column order, "created_at" as ISO-8601 text.
    nlohmann::ordered_json toJson() const;

    // The guest link of the table's QR card, on the guest feedback web address of this build.
    QString qrUrl() const;
    // The guest link on `baseUrl`: its scheme and host, its port unless it is the scheme's default one, then
    // "/feedback/" and the token, percent-encoded as one path segment. The base's path, query and fragment are not
    // carried over.
    QString qrUrlOn(const QString &baseUrl) const;

    const QString &id() const { return _id; }
    const QString &restaurantId() const { return _restaurantId; }
    const QString &label() const { return _label; }
    const QString &qrCodeToken() const { return _qrCodeToken; }
    const ZInstant &createdAt() const { return _createdAt; }

    friend bool operator==(const TableModel &, const TableModel &) = default;

private:
    QString _id;
    QString _restaurantId;
    QString _label;
    QString _qrCodeToken;
    ZInstant _createdAt;
};

// The number after the highest automatic label among `tables` ("Table 7" and the like in any of the app's
// languages, blanks around the label ignored), 1 when there is none. Numbers too large for 64 bits are skipped.
qint64 nextAutoTableNumber(const QList<TableModel> &tables);
