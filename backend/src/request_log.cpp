/*
 * Keeps a bounded, mutex-guarded queue of requests and renders it as JSON. A body passes through
 * keptBody on its way in, so the stored copy is already redacted and cut when entries reads it.
 * Adding, listing and clearing may run on different threads, since each takes the same lock around
 * the queue.
 */
#include "request_log.h"

#include "json_input.h"
#include "text_util.h"

#include <malloc.h>

#include <array>
#include <string_view>

namespace backend {

namespace {

constexpr std::array<std::string_view, 6> kSecretKeys = {"password",      "new_password",  "current_password",
                                                         "refresh_token", "code_verifier", "old_password"};

bool isSecretKey(const std::string &key)
{
    const std::string lowered = lowerText(key);
    for (const std::string_view secret : kSecretKeys) {
        if (lowered == secret) {
            return true;
        }
    }
    return false;
}

// Walks nested objects and arrays and reports whether anything was replaced. A secret member is
// replaced whole, even when it is an object, while a null one stays null.
bool redact(Json &value)
{
    bool changed = false;
    if (value.is_object()) {
        for (auto &[key, member] : value.items()) {
            if (isSecretKey(key) && !member.is_null()) {
                member = "[redacted]";
                changed = true;
            } else {
                // The recursive call stands first: with the operands swapped, an earlier
                // replacement would short-circuit it and leave later members unvisited.
                changed = redact(member) || changed;
            }
        }
    } else if (value.is_array()) {
        for (Json &item : value) {
            changed = redact(item) || changed;
        }
    }
    return changed;
}

// A cheap text search that spares most bodies a JSON parse. "password" also covers the new,
// current and old variants.
bool mayHoldSecret(const std::string &body)
{
    const std::string lowered = lowerText(body);
    return lowered.find("password") != std::string::npos || lowered.find("refresh_token") != std::string::npos
           || lowered.find("code_verifier") != std::string::npos;
}

} // namespace

std::string RequestLog::keptBody(const std::string &body)
{
    std::string kept = body;
    if (mayHoldSecret(body)) {
        JsonInput input = parseJsonInput(body);
        // When nothing was replaced, the body stays byte for byte as received instead of being
        // written out again.
        if (input.value && redact(*input.value)) {
            kept = dumpJson(*input.value);
        } else if (!input.value) {
            // Not JSON, so not read by any service either; keep nothing that could be a password.
            kept = "[redacted]";
        }
    }
    // Cutting comes after redaction, because a body cut first would no longer parse and would be
    // lost whole.
    if (kept.size() > kMaxBodyBytes) {
        kept.resize(kMaxBodyBytes);
    }
    return kept;
}

void RequestLog::add(Request request)
{
    // The size is taken before keptBody replaces the body, and that work is done before the lock
    // so that parsing does not hold up other threads.
    const std::size_t bodySize = request.body.size();
    request.body = keptBody(request.body);
    std::lock_guard lock(_mutex);
    _entries.push_back({_nextId++, std::move(request), bodySize});
    while (_entries.size() > kMaxEntries) {
        _entries.pop_front();
    }
}

Json RequestLog::entries(const std::string &path) const
{
    std::lock_guard lock(_mutex);
    Json list = Json::array();
    for (const Entry &entry : _entries) {
        const Request &r = entry.request;
        if (!path.empty() && r.path != path) {
            continue;
        }
        Json item;
        item["id"] = entry.id;
        item["method"] = r.method;
        item["path"] = r.path;
        item["query"] = r.query;
        Json params = Json::array();
        for (const auto &[key, value] : r.params) {
            params.push_back(Json::array({key, value}));
        }
        item["params"] = params;
        Json headers = Json::object();
        for (const auto &[key, value] : r.headers) {
            headers[key] = value;
        }
        item["headers"] = headers;
        item["body"] = r.body;
        // Present only when the kept body is shorter than the received one; a body that grew
        // because "[redacted]" is longer than its secret has no body_size.
        if (r.body.size() < entry.bodySize) {
            item["body_size"] = entry.bodySize;
        }
        item["received_at"] = r.receivedAt;
        list.push_back(std::move(item));
    }
    return list;
}

void RequestLog::clear()
{
    // The swap keeps the lock brief, and the entries are freed after it is released. Numbering is
    // not reset, so ids continue from where they were.
    std::deque<Entry> dropped;
    {
        std::lock_guard lock(_mutex);
        dropped.swap(_entries);
    }
    dropped.clear();
    ::malloc_trim(0);
}

} // namespace backend
