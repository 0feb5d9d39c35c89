#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace backend {

using Json = nlohmann::ordered_json;

// The requests the server saw while test controls are on, oldest first, for tests to inspect. It keeps at most
// kMaxEntries (dropping the oldest) and the first kMaxBodyBytes of each body; passwords, refresh tokens and code
// verifiers in JSON bodies are replaced by "[redacted]" before anything is kept.
class RequestLog {
public:
    static constexpr std::size_t kMaxEntries = 2000;
    static constexpr std::size_t kMaxBodyBytes = 16 * 1024;

    struct Request {
        std::string method;
        std::string path;
        std::string query;
        std::vector<std::pair<std::string, std::string>> params;
        std::vector<std::pair<std::string, std::string>> headers; // lower-case names
        std::string body;
        std::string receivedAt;
    };

    void add(Request request);
    // [{id, method, path, query, params, headers, body, received_at}], only those for `path` when it is not empty.
    Json entries(const std::string &path) const;
    // Forgets every entry and gives their memory back.
    void clear();

    // The body as it is kept: secrets replaced, cut to kMaxBodyBytes.
    static std::string keptBody(const std::string &body);

private:
    struct Entry {
        std::int64_t id;
        Request request;
        std::size_t bodySize;
    };

    mutable std::mutex _mutex;
    std::deque<Entry> _entries;
    std::int64_t _nextId = 1;
};

} // namespace backend
