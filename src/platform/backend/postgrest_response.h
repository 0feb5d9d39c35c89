#pragma once

#include <nlohmann/json.hpp>

#include <optional>

// The answer of a table request: the HTTP status, the decoded body (null for an empty body, as after a write
// that returns no rows) and the exact row count when one was asked for.
struct ZPostgrestResponse {
    int status = 0;
    nlohmann::json data;
    std::optional<qint64> count;
};
