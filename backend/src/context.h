#pragma once

#include "database.h"
#include "settings.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace backend {

using Json = nlohmann::ordered_json;

// Settings that tests may change while the server runs.
struct RuntimeConfig {
    bool confirmationRequired = false;
    std::int64_t accessTokenLifetime = 3600; // seconds
    std::int64_t sessionLifetime = 0; // seconds a session may be refreshed; 0 = no limit
    std::int64_t refreshReuseInterval = 10; // seconds a spent refresh token is still honoured
    std::int64_t linkLifetime = 3600; // seconds a mailed link stays valid
};

// The state every handler works on. Handlers run with `mutex` held; nothing here is touched without it.
class BackendContext {
public:
    explicit BackendContext(Settings settings);

    std::mutex mutex;
    Settings settings;
    std::unique_ptr<Database> db;
    RuntimeConfig config;
    std::int64_t clockOffsetMicros = 0;
    std::string baseUrl; // http://127.0.0.1:<port>
    std::vector<Json> outbox;
    std::vector<Json> crashEvents;

    std::int64_t nowMicros() const;
    std::int64_t nowSeconds() const;
    // A monotonic "now" for row time stamps: two rows written in one request never share an instant.
    std::int64_t nextTimestamp();

    // Records a mail in the outbox and prints it to the log.
    void sendMail(const std::string &kind, const std::string &to, const std::string &subject, const std::string &link,
                  const std::string &token, const std::string &tokenHash, const std::string &userId);

    // Drops every table and recreates the schema; clears outbox, crash events and runtime settings.
    void resetDatabase();
    void openDatabase();

private:
    std::int64_t _lastTimestamp = 0;
};

} // namespace backend
