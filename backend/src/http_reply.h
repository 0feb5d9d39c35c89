#pragma once

#include "json_input.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace backend {

// What a handler answers; the HTTP layer copies it into the response.
struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    std::map<std::string, std::string> headers;

    static HttpReply json(int status, const nlohmann::ordered_json &value)
    {
        HttpReply reply;
        reply.status = status;
        reply.body = dumpJson(value);
        return reply;
    }
    static HttpReply empty(int status)
    {
        HttpReply reply;
        reply.status = status;
        reply.contentType.clear();
        return reply;
    }
};

} // namespace backend
