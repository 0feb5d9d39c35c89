#pragma once

#include "connection_pool.h"
#include "page_anchors.h"
#include "restaurant_purge.h"
#include "settings.h"
#include "sign_in_throttle.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace backend {

using Json = nlohmann::ordered_json;

// Settings that tests may change while the server runs.
struct RuntimeConfig {
    std::atomic<bool> confirmationRequired{false};
    std::atomic<std::int64_t> accessTokenLifetime{3600}; // seconds
    std::atomic<std::int64_t> sessionLifetime{0}; // seconds a session may be refreshed; 0 = no limit
    std::atomic<std::int64_t> refreshReuseInterval{10}; // seconds a spent refresh token is still honoured
    std::atomic<std::int64_t> linkLifetime{3600}; // seconds a mailed link stays valid
    std::atomic<bool> purgePaused{false}; // the rows of deleted restaurants stay until it is false again
    // How long the reads of one request may run (see StatementDeadline), as the hosted database's statement timeout.
    std::atomic<std::int64_t> statementTimeoutMs{8000};
    // The bytes of a table read's answer after which its page ends: a page of 1,000 large rows would be hundreds of
    // megabytes, held until the caller has read it. A shorter page says in its Content-Range which rows it holds.
    std::atomic<std::int64_t> answerBytes{32 * 1024 * 1024};
    // Failed password sign-ins allowed within five minutes, for one address and from one client.
    std::atomic<std::int64_t> signInFailuresPerAddress{30};
    std::atomic<std::int64_t> signInFailuresPerClient{100};

    void restoreDefaults();
};

// A crash event as it was received: the envelope header and the event payload are kept as their bytes and read
// only when a test asks for them.
struct CrashEventRecord {
    std::string projectId;
    std::string sentryKey;
    std::string envelopeHeader;
    std::string event;
    std::string receivedAt;

    std::size_t bytes() const { return envelopeHeader.size() + event.size() + projectId.size() + sentryKey.size(); }
    // {project_id, sentry_key, envelope_header, event, received_at}
    Json toJson() const;
};

// The state every handler works on. Requests run side by side, each holding `requestGate` shared; the test
// controls hold it exclusively and so run alone. A handler reaches the database through `db` (its thread's own
// connection, see ConnectionPool) and wraps writes that belong together in a `Transaction`. `settings` and
// `baseUrl` do not change while requests run; `config` and the clock may be read freely; the outbox and crash
// events are changed only through the functions below.
class BackendContext {
public:
    // Mails and crash events kept at most; older ones are dropped.
    static constexpr std::size_t kMaxKeptMessages = 1000;
    // The bytes of all kept crash events at most; older ones are dropped.
    static constexpr std::size_t kMaxCrashEventBytes = 8 * 1024 * 1024;

    explicit BackendContext(Settings settings);

    std::shared_mutex requestGate;
    Settings settings;
    ConnectionPool db;
    PageAnchors pageAnchors;
    RuntimeConfig config;
    // Removes the rows of deleted restaurants behind the deletion (started and stopped by the server).
    RestaurantPurge purge{*this};
    SignInThrottle signInThrottle;
    std::atomic<std::int64_t> clockOffsetMicros{0};
    std::string baseUrl; // http://127.0.0.1:<port>
    // Read by the test controls (which run alone); written only through sendMail and recordCrashEvents.
    std::deque<Json> outbox;
    std::deque<CrashEventRecord> crashEvents;

    std::int64_t nowMicros() const;
    std::int64_t nowSeconds() const;
    // A monotonic "now" for row time stamps: two rows written in one request never share an instant.
    std::int64_t nextTimestamp();

    // Records a mail in the outbox and prints it to the log.
    void sendMail(const std::string &kind, const std::string &to, const std::string &subject, const std::string &link,
                  const std::string &token, const std::string &tokenHash, const std::string &userId);
    void recordCrashEvents(std::vector<CrashEventRecord> events);
    void clearCrashEvents();

    // A password hash that no password is known for, made with the configured cost once it is first needed:
    // checked instead of a stored one so that a sign-in without a stored password costs the same time.
    const std::string &decoyPasswordHash();

    // Drops every table and recreates the schema; clears outbox, crash events, sign-in counts and runtime settings.
    void resetDatabase();
    void openDatabase();

private:
    std::mutex _stateMutex; // outbox, crash events, _crashEventBytes, _lastTimestamp, _mailsSent
    std::size_t _crashEventBytes = 0;
    std::once_flag _decoyOnce;
    std::string _decoyPasswordHash;
    std::int64_t _lastTimestamp = 0;
    std::int64_t _mailsSent = 0;
};

} // namespace backend
