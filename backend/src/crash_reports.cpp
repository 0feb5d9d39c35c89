#include "crash_reports.h"

#include "crypto.h"
#include "json_input.h"
#include "text_util.h"
#include "time_util.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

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

// A member that must be text when present: its text (empty when absent or null), or none when it is not text.
std::optional<std::string> envelopeText(const Json &object, const char *name)
{
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        return std::string();
    }
    if (!it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

// A member that is only used when it is text: its text, or empty when it is absent, null or of another type.
std::string textIfText(const Json &object, const char *name)
{
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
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
    const JsonInput envelopeInput = parseJsonInput(std::string_view(body).substr(0, firstEnd));
    if (!envelopeInput.value || !envelopeInput.value->is_object()) {
        return bad("invalid envelope header");
    }
    const Json &envelopeHeader = *envelopeInput.value;
    // The event id names the answer, so it must be text when it is given; the DSN only stands in for a key that
    // came no other way.
    if (!envelopeText(envelopeHeader, "event_id")) {
        return bad("invalid envelope header");
    }
    if (key.empty()) {
        const std::string dsn = textIfText(envelopeHeader, "dsn");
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
    if (!crypto::constantTimeEquals(key, context.settings.crashKey)) {
        return HttpReply::json(401, Json{{"detail", "invalid project key"}});
    }
    // Every item is read and checked before any event is kept, so a refused envelope stores nothing and a client's
    // retry of it cannot store an event twice.
    std::size_t pos = firstEnd == std::string::npos ? body.size() : firstEnd + 1;
    std::string lastId = *envelopeText(envelopeHeader, "event_id");
    const std::string headerBytes(body.substr(0, firstEnd == std::string::npos ? body.size() : firstEnd));
    std::vector<CrashEventRecord> records;
    while (pos < body.size()) {
        const std::size_t lineEnd = body.find('\n', pos);
        const std::string_view itemLine =
            std::string_view(body).substr(pos, lineEnd == std::string::npos ? std::string::npos : lineEnd - pos);
        if (itemLine.empty()) {
            pos = lineEnd == std::string::npos ? body.size() : lineEnd + 1;
            continue;
        }
        const JsonInput itemInput = parseJsonInput(itemLine);
        if (!itemInput.value || !itemInput.value->is_object()) {
            return bad("invalid item header");
        }
        const Json &itemHeader = *itemInput.value;
        const auto type = envelopeText(itemHeader, "type");
        if (!type) {
            return bad("invalid item type");
        }
        pos = lineEnd == std::string::npos ? body.size() : lineEnd + 1;
        std::string_view payload;
        if (itemHeader.contains("length") && !itemHeader["length"].is_null()) {
            if (!itemHeader["length"].is_number_unsigned()) {
                return bad("invalid item length");
            }
            const auto length = itemHeader["length"].get<std::uint64_t>();
            if (length > body.size() - pos) {
                return bad("item payload shorter than its length");
            }
            payload = std::string_view(body).substr(pos, static_cast<std::size_t>(length));
            pos += static_cast<std::size_t>(length);
            if (pos < body.size() && body[pos] == '\n') {
                ++pos;
            }
        } else {
            const std::size_t payloadEnd = body.find('\n', pos);
            payload = std::string_view(body).substr(pos, payloadEnd == std::string::npos ? std::string::npos
                                                                                         : payloadEnd - pos);
            pos = payloadEnd == std::string::npos ? body.size() : payloadEnd + 1;
        }
        if (*type != "event") {
            continue;
        }
        {
            // Read only to check it; what is kept is the payload's bytes.
            const JsonInput eventInput = parseJsonInput(payload);
            if (!eventInput.value || !eventInput.value->is_object() || !envelopeText(*eventInput.value, "event_id")) {
                return bad("invalid event payload");
            }
            if (lastId.empty()) {
                lastId = *envelopeText(*eventInput.value, "event_id");
            }
        }
        records.push_back({projectId, key, headerBytes, std::string(payload), formatTimestamp(context.nowMicros())});
    }
    const int recorded = static_cast<int>(records.size());
    context.recordCrashEvents(std::move(records));
    std::fprintf(stderr, "[crash] project=%s events=%d id=%s\n", logSafe(projectId).c_str(), recorded,
                 logSafe(lastId).c_str());
    return HttpReply::json(200, Json{{"id", lastId}});
}

} // namespace backend
