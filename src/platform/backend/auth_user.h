#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The backend's user record. The application reads the id, the e-mail address and the user metadata; the whole
// record is kept in `raw` so that it can be stored and read back unchanged.
struct ZAuthUser {
    QString id;
    QString email;
    nlohmann::json userMetadata = nlohmann::json::object();
    nlohmann::json raw = nlohmann::json::object();

    // A user from a JSON object that has a text `id`; nothing otherwise.
    static std::optional<ZAuthUser> fromJson(const nlohmann::json &json);
    bool operator==(const ZAuthUser &other) const = default;
};
