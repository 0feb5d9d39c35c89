#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The changes of an update of the signed-in user; members left empty are not sent.
struct ZUserAttributes {
    std::optional<QString> email;
    std::optional<QString> password;
    std::optional<nlohmann::ordered_json> data; // user metadata
};
