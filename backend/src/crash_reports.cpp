#include "crash_reports.h"

#include "time_util.h"

#include <cstdio>

namespace backend {

namespace {

std::string keyFromAuthHeader(const std::string &header)
{
    const auto at = header.find("sentry_key=");
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + 11;
    const auto end = header.find_first_of(", ", start);
    return header.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

HttpReply bad(const std::string &detail) { return HttpReply::json(400, Json{{"detail", detail}}); }

} // namespace

HttpReply handleEnvelope(BackendContext &context, const std::string &projectId,
                         const std::map<std::string, std::string> &headers, const std::string &sentryKeyParam,
                         const std::string &body)
{
    std::string key;
    if (const auto it = headers.find("x-sentry-auth"); it != headers.end()) {
        key = keyFromAuthHeader(it->second);
    }
    if (key.empty()) {
        key = sentryKeyParam;
    }
    const std::size_t firstEnd = body.find('\n');
    const std::string headerLine = body.substr(0, firstEnd);
    const auto envelopeHeader = Json::parse(headerLine, nullptr, false);
    if (envelopeHeader.is_discarded() || !envelopeHeader.is_object()) {
        return bad("invalid envelope header");
    }
    if (key.empty() && envelopeHeader.contains("dsn") && envelopeHeader["dsn"].is_string()) {
        const std::string dsn = envelopeHeader["dsn"].get<std::string>();
        const auto scheme = dsn.find("://");
        const auto at = dsn.find('@');
        if (scheme != std::string::npos && at != std::string::npos && at > scheme) {
            key = dsn.substr(scheme + 3, at - scheme - 3);
            key = key.substr(0, key.find(':'));
        }
    }
    if (key.empty()) {
        return HttpReply::json(403, Json{{"detail", "missing authorization information"}});
    }
    std::size_t pos = firstEnd == std::string::npos ? body.size() : firstEnd + 1;
    std::string lastId = envelopeHeader.value("event_id", "");
    int recorded = 0;
    while (pos < body.size()) {
        const std::size_t lineEnd = body.find('\n', pos);
        const std::string itemLine = body.substr(pos, lineEnd == std::string::npos ? std::string::npos : lineEnd - pos);
        if (itemLine.empty()) {
            pos = lineEnd == std::string::npos ? body.size() : lineEnd + 1;
            continue;
        }
        const auto itemHeader = Json::parse(itemLine, nullptr, false);
        if (itemHeader.is_discarded() || !itemHeader.is_object()) {
            return bad("invalid item header");
        }
        pos = lineEnd == std::string::npos ? body.size() : lineEnd + 1;
        std::string payload;
        if (itemHeader.contains("length") && itemHeader["length"].is_number_unsigned()) {
            const auto length = itemHeader["length"].get<std::size_t>();
            if (pos + length > body.size()) {
                return bad("item payload shorter than its length");
            }
            payload = body.substr(pos, length);
            pos += length;
            if (pos < body.size() && body[pos] == '\n') {
                ++pos;
            }
        } else {
            const std::size_t payloadEnd = body.find('\n', pos);
            payload = body.substr(pos, payloadEnd == std::string::npos ? std::string::npos : payloadEnd - pos);
            pos = payloadEnd == std::string::npos ? body.size() : payloadEnd + 1;
        }
        if (itemHeader.value("type", "") != "event") {
            continue;
        }
        const auto event = Json::parse(payload, nullptr, false);
        if (event.is_discarded() || !event.is_object()) {
            return bad("invalid event payload");
        }
        Json record;
        record["project_id"] = projectId;
        record["sentry_key"] = key;
        record["envelope_header"] = envelopeHeader;
        record["event"] = event;
        record["received_at"] = formatTimestamp(context.nowMicros());
        context.crashEvents.push_back(record);
        if (lastId.empty()) {
            lastId = event.value("event_id", "");
        }
        ++recorded;
    }
    std::fprintf(stderr, "[crash] project=%s events=%d id=%s\n", projectId.c_str(), recorded, lastId.c_str());
    return HttpReply::json(200, Json{{"id", lastId}});
}

} // namespace backend
