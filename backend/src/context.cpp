/*
 * Implements the state that request handlers share: an adjustable clock, the bounded outbox and
 * crash-event queues, the decoy password hash and the database's opening and reset. One mutex
 * guards both queues, their counters and the last timestamp, while the runtime settings and the
 * clock offset are atomics. Mails and events enter at the back of their queues and the oldest
 * leave at the front. A reset closes the pool, deletes the files and reopens before it clears this
 * state.
 */
#include "context.h"

#include "crypto.h"
#include "json_input.h"
#include "schema.h"
#include "text_util.h"
#include "time_util.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace backend {

void RuntimeConfig::restoreDefaults()
{
    // Atomics cannot be copied as a whole, so each member is loaded and stored by itself; a
    // setting added to the struct needs its own line here.
    const RuntimeConfig defaults;
    confirmationRequired = defaults.confirmationRequired.load();
    accessTokenLifetime = defaults.accessTokenLifetime.load();
    sessionLifetime = defaults.sessionLifetime.load();
    refreshReuseInterval = defaults.refreshReuseInterval.load();
    linkLifetime = defaults.linkLifetime.load();
    purgePaused = defaults.purgePaused.load();
    statementTimeoutMs = defaults.statementTimeoutMs.load();
    answerBytes = defaults.answerBytes.load();
    signInFailuresPerAddress = defaults.signInFailuresPerAddress.load();
    signInFailuresPerClient = defaults.signInFailuresPerClient.load();
}

Json CrashEventRecord::toJson() const
{
    const JsonInput header = parseJsonInput(envelopeHeader);
    const JsonInput payload = parseJsonInput(event);
    Json out;
    out["project_id"] = projectId;
    out["sentry_key"] = sentryKey;
    // Bytes that do not parse as JSON are given back as a plain string, so a malformed record can
    // still be inspected.
    out["envelope_header"] = header.value ? *header.value : Json(envelopeHeader);
    out["event"] = payload.value ? *payload.value : Json(event);
    out["received_at"] = receivedAt;
    return out;
}

BackendContext::BackendContext(Settings s) : settings(std::move(s))
{
    config.confirmationRequired = settings.confirmations;
}

std::int64_t BackendContext::nowMicros() const
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count() + clockOffsetMicros;
}

std::int64_t BackendContext::nowSeconds() const { return nowMicros() / kMicrosPerSecond; }

std::int64_t BackendContext::nextTimestamp()
{
    std::int64_t now = nowMicros();
    std::lock_guard lock(_stateMutex);
    // If the clock stands still or the offset moves it back, time advances by one microsecond from
    // the last value: after 1000, a reading of 1000 or 990 gives 1001.
    if (now <= _lastTimestamp) {
        now = _lastTimestamp + 1;
    }
    _lastTimestamp = now;
    return now;
}

void BackendContext::sendMail(const std::string &kind, const std::string &to, const std::string &subject,
                              const std::string &link, const std::string &token, const std::string &tokenHash,
                              const std::string &userId)
{
    Json mail;
    // Holds the first place for the id, since ordered_json keeps insertion order; the real number
    // is assigned under the lock.
    mail["id"] = 0;
    mail["kind"] = kind;
    mail["to"] = to;
    mail["subject"] = subject;
    mail["link"] = link;
    mail["token"] = token;
    mail["token_hash"] = tokenHash;
    mail["user_id"] = userId;
    mail["created_at"] = formatTimestamp(nowMicros());
    {
        std::lock_guard lock(_stateMutex);
        // The count goes on when old mails are dropped, so an id is not a position in the outbox.
        mail["id"] = ++_mailsSent;
        outbox.push_back(std::move(mail));
        while (outbox.size() > kMaxKeptMessages) {
            outbox.pop_front();
        }
    }
    std::fprintf(stderr, "[mail] kind=%s to=%s link=%s\n", logSafe(kind).c_str(), logSafe(to).c_str(),
                 logSafe(link).c_str());
    std::fflush(stderr);
}

void BackendContext::recordCrashEvents(std::vector<CrashEventRecord> events)
{
    std::lock_guard lock(_stateMutex);
    for (CrashEventRecord &event : events) {
        _crashEventBytes += event.bytes();
        crashEvents.push_back(std::move(event));
    }
    // The whole batch is added before trimming, so its own earliest events may go too. With 7 MB
    // kept and a 2 MB event added, the front is dropped until the total is at most 8 MB.
    while (!crashEvents.empty() && (crashEvents.size() > kMaxKeptMessages || _crashEventBytes > kMaxCrashEventBytes)) {
        _crashEventBytes -= crashEvents.front().bytes();
        crashEvents.pop_front();
    }
}

void BackendContext::clearCrashEvents()
{
    std::lock_guard lock(_stateMutex);
    crashEvents.clear();
    _crashEventBytes = 0;
}

const std::string &BackendContext::decoyPasswordHash()
{
    // Concurrent first callers wait for one hash to be made. If hashing throws, the flag stays
    // unset and the next call tries again.
    std::call_once(_decoyOnce, [this] {
        _decoyPasswordHash = crypto::hashPassword(crypto::randomToken(24), settings.passwordIterations);
    });
    return _decoyPasswordHash;
}

void BackendContext::openDatabase()
{
    // This only stores the path; the next line opens the calling thread's connection and runs the
    // schema on it.
    db.open(settings.dbPath);
    db->exec(schemaSql());
}

void BackendContext::resetDatabase()
{
    db.close();
    // SQLite keeps a write-ahead log and its shared-memory index beside the database; a log left
    // behind could belong to the deleted file.
    for (const char *suffix : {"", "-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::remove(settings.dbPath + suffix, ignored);
    }
    openDatabase();
    pageAnchors.clear();
    std::lock_guard lock(_stateMutex);
    outbox.clear();
    crashEvents.clear();
    _crashEventBytes = 0;
    config.restoreDefaults();
    signInThrottle.clear();
    // Must follow restoreDefaults(), which sets the built-in value rather than the configured one.
    config.confirmationRequired = settings.confirmations;
    clockOffsetMicros = 0;
    _lastTimestamp = 0;
    _mailsSent = 0;
}

} // namespace backend
