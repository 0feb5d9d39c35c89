#include "context.h"

#include "schema.h"
#include "time_util.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace backend {

BackendContext::BackendContext(Settings s) : settings(std::move(s)) {}

std::int64_t BackendContext::nowMicros() const
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count() + clockOffsetMicros;
}

std::int64_t BackendContext::nowSeconds() const { return nowMicros() / kMicrosPerSecond; }

std::int64_t BackendContext::nextTimestamp()
{
    std::int64_t now = nowMicros();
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
    mail["id"] = static_cast<std::int64_t>(outbox.size() + 1);
    mail["kind"] = kind;
    mail["to"] = to;
    mail["subject"] = subject;
    mail["link"] = link;
    mail["token"] = token;
    mail["token_hash"] = tokenHash;
    mail["user_id"] = userId;
    mail["created_at"] = formatTimestamp(nowMicros());
    outbox.push_back(mail);
    std::fprintf(stderr, "[mail] kind=%s to=%s link=%s\n", kind.c_str(), to.c_str(), link.c_str());
    std::fflush(stderr);
}

void BackendContext::openDatabase()
{
    db = std::make_unique<Database>(settings.dbPath);
    db->exec(schemaSql());
}

void BackendContext::resetDatabase()
{
    db.reset();
    for (const char *suffix : {"", "-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::remove(settings.dbPath + suffix, ignored);
    }
    openDatabase();
    outbox.clear();
    crashEvents.clear();
    config = RuntimeConfig{};
    clockOffsetMicros = 0;
    _lastTimestamp = 0;
}

} // namespace backend
