/*
 * Serves the `/__test/...` routes with which tests inspect and steer the running backend, and
 * keeps the scripted injections that change how matching requests are answered. A control request
 * has its body parsed first and then falls through a chain of path and method checks, each
 * answering from the context or from the control state. An injection is added over HTTP, picked up
 * by `take` when a request matches it, and blocks that request in `hold` if it is a held one,
 * until another thread releases it. One mutex guards the injections, the released marks and the
 * count of held requests, and one condition variable wakes the waiting threads.
 */
#include "test_controls.h"

#include "auth_service.h"
#include "crypto.h"
#include "json_input.h"
#include "seed.h"
#include "time_util.h"

#include <algorithm>
#include <limits>

namespace backend {

namespace {

HttpReply badRequest(const std::string &message) { return HttpReply::json(400, Json{{"error", message}}); }

// A missing parameter reads as empty text, the same as one given without a value; for the outbox
// both mean no filter.
std::string paramOf(const std::map<std::string, std::string> &params, const std::string &name)
{
    const auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

} // namespace

// Searches in the order of adding, so an older injection wins over a newer one that matches as
// well. Matching and counting down happen under one lock, so two requests running at once cannot
// both get the last use.
std::optional<Injection> ControlState::take(const std::string &method, const std::string &path,
                                            const std::string &query)
{
    std::lock_guard lock(_mutex);
    for (auto it = _injections.begin(); it != _injections.end(); ++it) {
        if (!it->method.empty() && it->method != method) {
            continue;
        }
        const bool prefix = !it->path.empty() && it->path.back() == '*';
        const bool matches = prefix ? path.rfind(it->path.substr(0, it->path.size() - 1), 0) == 0 : path == it->path;
        // An empty `queryContains` is found at position 0 of any query, so it needs no case of its
        // own.
        if (!matches || query.find(it->queryContains) == std::string::npos) {
            continue;
        }
        // Copied before the erase below, which destroys the element the iterator points to.
        Injection found = *it;
        // Only a positive count runs down: with 2, the first take leaves 1 and the second reaches
        // 0 and removes the injection. The default of -1 skips the decrement and stays for good.
        if (it->remaining > 0 && --it->remaining == 0) {
            _injections.erase(it);
        }
        return found;
    }
    return std::nullopt;
}

// Ids start at 1 and are not reused, even after clearing. The released marks depend on this, since
// a reused id could count as released before its request was ever held.
std::int64_t ControlState::addInjection(Injection injection)
{
    std::lock_guard lock(_mutex);
    injection.id = _nextInjectionId++;
    _injections.push_back(std::move(injection));
    return _injections.back().id;
}

void ControlState::clearInjections()
{
    {
        std::lock_guard lock(_mutex);
        _injections.clear();
        // Every id handed out so far is below `_nextInjectionId`, so raising the bound releases
        // them all at once and the single marks can go. With 5 as the next id, 1 to 4 are released
        // and 5 will hold again. Taking the maximum keeps the bound set by `endHolds` from being
        // lowered.
        _releasedBelow = std::max(_releasedBelow, _nextInjectionId);
        _released.clear();
    }
    // All waiters share this condition variable whatever id they wait for, so waking just one
    // could reach a thread whose id is still held. The lock is given up first, so that the woken
    // threads can take it.
    _holdWake.notify_all();
}

// The caller must hold `_mutex`. Locking here would deadlock, because `hold` calls this from its
// wait with the mutex already locked.
bool ControlState::released(std::int64_t id) const { return id < _releasedBelow || _released.contains(id); }

// The wait gives up the mutex while it sleeps, which lets `release` and `holding` run meanwhile.
// The condition is tested before the first sleep, so a release that arrives ahead of the hold is
// not lost, and a spurious wake-up goes back to sleep.
void ControlState::hold(std::int64_t id)
{
    std::unique_lock lock(_mutex);
    ++_holding;
    _holdWake.wait(lock, [&] { return released(id); });
    --_holding;
}

int ControlState::holding() const
{
    std::lock_guard lock(_mutex);
    return _holding;
}

// The id stays in the set after its waiter has gone, so later requests taking the same injection
// pass through without blocking until the injections are cleared.
void ControlState::release(std::int64_t id)
{
    {
        std::lock_guard lock(_mutex);
        _released.insert(id);
    }
    _holdWake.notify_all();
}

void ControlState::endHolds()
{
    {
        std::lock_guard lock(_mutex);
        // The largest possible bound puts every id that can be handed out below it, so a hold that
        // begins after this call returns at once.
        _releasedBelow = std::numeric_limits<std::int64_t>::max();
    }
    _holdWake.notify_all();
}

bool testControlRunsBesideRequests(const std::string &method, const std::string &path)
{
    return (method == "POST" && path == "/__test/release") || (method == "GET" && path == "/__test/writers");
}

namespace {

HttpReply serveTestControl(BackendContext &context, ControlState &controls, const std::string &method,
                           const std::string &path, const std::map<std::string, std::string> &params,
                           const std::string &body)
{
    // An absent body counts as an empty object, so the branches below can read their optional
    // values with defaults in either case.
    Json input = Json::object();
    if (!body.empty()) {
        JsonInput parsed = parseJsonInput(body);
        if (!parsed.value || !parsed.value->is_object()) {
            return badRequest("body must be a JSON object");
        }
        input = std::move(*parsed.value);
    }
    if (path == "/__test/keys" && method == "GET") {
        return HttpReply::json(200, Json{{"anon_key", context.settings.anonKey},
                                         {"service_key", context.settings.serviceKey},
                                         {"jwt_secret", context.settings.jwtSecret},
                                         {"base_url", context.baseUrl}});
    }
    // DELETE empties the outbox and any other method lists it; the request log and the crash
    // events below follow the same pattern.
    if (path == "/__test/outbox") {
        if (method == "DELETE") {
            context.outbox.clear();
            return HttpReply::empty(204);
        }
        const std::string to = paramOf(params, "to");
        Json mails = Json::array();
        for (const Json &mail : context.outbox) {
            if (to.empty() || mail["to"] == to) {
                mails.push_back(mail);
            }
        }
        return HttpReply::json(200, mails);
    }
    if (path == "/__test/requests") {
        if (method == "DELETE") {
            controls.log.clear();
            return HttpReply::empty(204);
        }
        return HttpReply::json(200, controls.log.entries(paramOf(params, "path")));
    }
    if (path == "/__test/crash-events") {
        if (method == "DELETE") {
            context.clearCrashEvents();
            return HttpReply::empty(204);
        }
        Json events = Json::array();
        for (const CrashEventRecord &event : context.crashEvents) {
            events.push_back(event.toJson());
        }
        return HttpReply::json(200, events);
    }
    if (path == "/__test/inject") {
        if (method == "DELETE") {
            controls.clearInjections();
            return HttpReply::empty(204);
        }
        if (method != "POST" || !input.contains("path") || !input["path"].is_string()) {
            return badRequest("inject needs {\"path\": ...}");
        }
        Injection injection;
        injection.path = input["path"].get<std::string>();
        // `value` falls back to its default only when the key is absent. A value that cannot be
        // converted throws a type error, which `handleTestControl` answers with 400.
        injection.method = input.value("method", "");
        injection.queryContains = input.value("query_contains", "");
        injection.delayMs = input.value("delay_ms", std::int64_t{0});
        injection.replyDelayMs = input.value("reply_delay_ms", std::int64_t{0});
        injection.afterHandler = input.value("after_handler", false);
        injection.held = input.value("held", false);
        injection.heldBeforeCommit = input.value("held_before_commit", false);
        // A status that is not an integer is passed over, not refused, and leaves the injection
        // without a scripted status.
        if (input.contains("status") && input["status"].is_number_integer()) {
            injection.status = input["status"].get<int>();
        }
        if (input.contains("body")) {
            // A string is sent as its bare text and any other JSON as its serialized form: "hi"
            // becomes hi, while {"a":1} keeps its braces and quotes. Header values below are
            // treated alike.
            injection.body = input["body"].is_string() ? input["body"].get<std::string>() : input["body"].dump();
        }
        injection.contentType = input.value("content_type", injection.contentType);
        if (input.contains("headers") && input["headers"].is_object()) {
            for (const auto &[key, value] : input["headers"].items()) {
                injection.headers[key] = value.is_string() ? value.get<std::string>() : value.dump();
            }
        }
        injection.remaining = input.value("times", std::int64_t{-1});
        // Zero has to be refused, because `take` counts down only from a positive number and would
        // hand out such an injection without end.
        if (injection.remaining == 0) {
            return badRequest("times must be positive or -1");
        }
        return HttpReply::json(200, Json{{"id", controls.addInjection(std::move(injection))}});
    }
    if (path == "/__test/release" && method == "POST") {
        const std::int64_t id = input.value("id", std::int64_t{0});
        // Ids begin at 1, so the default of 0 stands for a missing id.
        if (id <= 0) {
            return badRequest("release needs {\"id\": <injection id>}");
        }
        controls.release(id);
        return HttpReply::empty(204);
    }
    if (path == "/__test/writers" && method == "GET") {
        return HttpReply::json(200, Json{{"waiting", context.db.writersWaiting()}, {"held", controls.holding()}});
    }
    if (path == "/__test/purges" && method == "GET") {
        const RestaurantPurge::Pending pending = RestaurantPurge::pending(*context.db);
        return HttpReply::json(200, Json{{"restaurants", pending.restaurants}, {"rows", pending.rows}});
    }
    if (path == "/__test/config" && method == "POST") {
        // Each setting falls back to its current value, so a body names just those to change and
        // an empty one changes nothing. The reply reads the settings back after the update.
        RuntimeConfig &config = context.config;
        config.confirmationRequired = input.value("confirmation_required", config.confirmationRequired.load());
        config.accessTokenLifetime = input.value("access_token_lifetime", config.accessTokenLifetime.load());
        config.sessionLifetime = input.value("session_lifetime", config.sessionLifetime.load());
        config.refreshReuseInterval = input.value("refresh_reuse_interval", config.refreshReuseInterval.load());
        config.linkLifetime = input.value("link_lifetime", config.linkLifetime.load());
        config.purgePaused = input.value("purge_paused", config.purgePaused.load());
        config.statementTimeoutMs = input.value("statement_timeout_ms", config.statementTimeoutMs.load());
        config.answerBytes = input.value("answer_bytes", config.answerBytes.load());
        config.signInFailuresPerAddress =
            input.value("sign_in_failures_per_address", config.signInFailuresPerAddress.load());
        config.signInFailuresPerClient =
            input.value("sign_in_failures_per_client", config.signInFailuresPerClient.load());
        return HttpReply::json(200, Json{{"confirmation_required", config.confirmationRequired.load()},
                                         {"access_token_lifetime", config.accessTokenLifetime.load()},
                                         {"session_lifetime", config.sessionLifetime.load()},
                                         {"refresh_reuse_interval", config.refreshReuseInterval.load()},
                                         {"link_lifetime", config.linkLifetime.load()},
                                         {"purge_paused", config.purgePaused.load()},
                                         {"statement_timeout_ms", config.statementTimeoutMs.load()},
                                         {"answer_bytes", config.answerBytes.load()},
                                         {"sign_in_failures_per_address", config.signInFailuresPerAddress.load()},
                                         {"sign_in_failures_per_client", config.signInFailuresPerClient.load()}});
    }
    if (path == "/__test/clock") {
        if (method == "POST") {
            const double seconds = input.value("advance_seconds", 0.0);
            // Advances add up: two of 60 seconds shift the clock by 120, and a negative one turns
            // it back. Fractions count, so 1.5 adds 1500000 microseconds. A request other than
            // POST just reports the clock.
            context.clockOffsetMicros += static_cast<std::int64_t>(seconds * 1e6);
        }
        return HttpReply::json(200, Json{{"now", formatTimestamp(context.nowMicros())},
                                         {"offset_seconds", static_cast<double>(context.clockOffsetMicros) / 1e6}});
    }
    if (path == "/__test/users" && method == "POST") {
        const std::string email = input.value("email", "");
        const std::string password = input.value("password", "");
        if (email.empty() || password.empty()) {
            return badRequest("users needs email and password");
        }
        const Json metadata = input.contains("user_metadata") ? input["user_metadata"] : Json::object();
        try {
            // The user counts as confirmed unless the body says otherwise. A database error while
            // creating the user is answered with 409.
            const std::string id = createUser(context, email, password, metadata, input.value("confirmed", true));
            return HttpReply::json(201, Json{{"id", id}, {"email", email}});
        } catch (const DbError &) {
            return HttpReply::json(409, Json{{"error", "user already exists"}});
        }
    }
    if (path == "/__test/password-hashing" && method == "GET") {
        const crypto::PasswordHashing hashing = crypto::passwordHashing();
        return HttpReply::json(200, Json{{"runs", hashing.runs}, {"iterations", hashing.iterations}});
    }
    if (path == "/__test/reset" && method == "POST") {
        // Seeding comes last, so that the demo data lands in the fresh database. Clearing the
        // injections also lets go of requests still held from the previous test.
        context.resetDatabase();
        controls.log.clear();
        controls.clearInjections();
        if (input.value("seed", "") == "demo") {
            seedDemo(context);
        }
        return HttpReply::empty(204);
    }
    // A known path with a method that no branch above takes ends here too, such as GET on the
    // reset route.
    return HttpReply::json(404, Json{{"error", "unknown test control " + method + " " + path}});
}

} // namespace

HttpReply handleTestControl(BackendContext &context, ControlState &controls, const std::string &method,
                            const std::string &path, const std::map<std::string, std::string> &params,
                            const std::string &body)
{
    // Catching type errors in this one place lets the branches read values without checking each
    // type. Other exceptions pass on to the caller.
    try {
        return serveTestControl(context, controls, method, path, params, body);
    } catch (const Json::type_error &error) {
        return badRequest(std::string("a value has the wrong type: ") + error.what());
    }
}

} // namespace backend
