#pragma once

#include "json_input.h"

#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>
#include <string>

namespace backend {

using Json = nlohmann::ordered_json;

// A failure that becomes an HTTP answer: status, JSON body and extra headers.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, Json body, std::map<std::string, std::string> headers = {})
        : std::runtime_error(dumpJson(body)), status(status), body(std::move(body)), headers(std::move(headers))
    {}

    int status;
    Json body;
    std::map<std::string, std::string> headers;
};

// The table and procedure interface's error body: {"code","message","details","hint"}.
inline ApiError pgError(int status, const std::string &code, const std::string &message, const Json &details = nullptr,
                        const Json &hint = nullptr)
{
    Json body;
    body["code"] = code;
    body["details"] = details;
    body["hint"] = hint;
    body["message"] = message;
    return ApiError(status, std::move(body));
}

// Edge functions answer errors as {"error": "..."}.
inline ApiError functionError(int status, const std::string &error) { return ApiError(status, Json{{"error", error}}); }

} // namespace backend
