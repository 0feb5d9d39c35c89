/*
 * Turns each HTTP request into a call of the matching service and each outcome into a reply.
 * HttpServer asks the small functions at the top for a request's body limit, lane and client, then
 * calls dispatch, which applies any test injection, takes the request gate and calls route. The
 * route method picks the handler by path prefix, after checking keys and callers where the
 * interface needs them. Refusals travel as exceptions, which dispatch turns into replies. A
 * shutdown has to wake requests parked in a delay or hold before the HTTP server is stopped.
 */
#include "server.h"

#include "url_encoding.h"

#include "access.h"
#include "api_error.h"
#include "auth_service.h"
#include "crash_reports.h"
#include "functions.h"
#include "http_server.h"
#include "procedures.h"
#include "rest_service.h"
#include "storage.h"
#include "text_util.h"
#include "time_util.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <shared_mutex>

namespace backend {

namespace {

// Names are lowercased so that lookups work however the client wrote them. When a header is
// repeated, the last value replaces the earlier ones, so a header whose repeats matter has to be
// read from request.headers instead.
std::map<std::string, std::string> headerMap(const HttpRequest &request)
{
    std::map<std::string, std::string> headers;
    for (const auto &[key, value] : request.headers) {
        headers[lowerText(key)] = value;
    }
    return headers;
}

// The query string of the request target, decoded, in its order. (Form bodies never count as parameters.)
std::vector<std::pair<std::string, std::string>> queryParams(const HttpRequest &request)
{
    std::vector<std::pair<std::string, std::string>> params;
    const auto question = request.target.find('?');
    if (question == std::string::npos) {
        return params;
    }
    std::string query = request.target.substr(question + 1);
    const auto hash = query.find('#');
    if (hash != std::string::npos) {
        query.resize(hash);
    }
    std::size_t start = 0;
    // The bound includes query.size() and each step goes one past the separator, which ends the
    // loop after the last part. For "a=1&b" the parts are [0,3) and [4,5), then start is 6 and the
    // loop stops. Empty parts, as in "a=1&&b" or after a trailing "&", are skipped.
    while (start <= query.size()) {
        const auto end = std::min(query.find('&', start), query.size());
        const std::string part = query.substr(start, end - start);
        if (!part.empty()) {
            // Splitting comes before decoding, so an encoded "&" or "=" stays inside its key or
            // value. Only the first "=" separates: "a=b=c" gives "a" and "b=c", while a bare
            // "flag" gets an empty value.
            const auto eq = part.find('=');
            params.emplace_back(percentDecode(part.substr(0, eq), true),
                                eq == std::string::npos ? std::string() : percentDecode(part.substr(eq + 1), true));
        }
        start = end + 1;
    }
    return params;
}

// Leaves out the apikey parameter, which route checks itself, so the auth and table handlers see
// only their own parameters. Order and duplicates are kept.
std::vector<std::pair<std::string, std::string>> paramList(const HttpRequest &request)
{
    std::vector<std::pair<std::string, std::string>> params;
    for (const auto &[key, value] : queryParams(request)) {
        if (key != "apikey") {
            params.emplace_back(key, value);
        }
    }
    return params;
}

// The first match wins when a parameter is repeated. An absent parameter and an empty one both
// come back as an empty string.
std::string queryParam(const HttpRequest &request, const std::string &name)
{
    for (const auto &[key, value] : queryParams(request)) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// The name must be given in lower case, because headerMap stores its keys that way.
std::string headerValue(const std::map<std::string, std::string> &headers, const std::string &name)
{
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

// The header takes precedence; an empty header counts as absent and lets the query parameter
// decide.
std::string apiKeyOf(const HttpRequest &request, const std::map<std::string, std::string> &headers)
{
    std::string key = headerValue(headers, "apikey");
    if (key.empty()) {
        key = queryParam(request, "apikey");
    }
    return key;
}

// Returns only for an accepted key. A refusal leaves as an ApiError, so callers can go on without
// testing a result.
void requireApiKey(const BackendContext &context, const std::string &apikey)
{
    switch (checkApiKey(context, apikey)) {
    case KeyCheck::ok:
        return;
    case KeyCheck::missing:
        throw ApiError(401, Json{{"message", "No API key found in request"},
                                 {"hint", "No `apikey` request header or url param was found."}});
    case KeyCheck::invalid:
        throw ApiError(401, Json{{"message", "Invalid API key"},
                                 {"hint", "Double check your Supabase `anon` or `service_role` API key."}});
    }
}

// The caller of the table interface, from the bearer or else the apikey.
Caller restCaller(BackendContext &context, const std::string &apikey, const std::string &authorization)
{
    // A bearer that is present decides the caller, even when the apikey stands for another one;
    // the apikey decides only when there is no bearer. A bad or expired bearer is refused and does
    // not fall back to the apikey.
    const BearerResult bearer = resolveBearer(context, authorization);
    switch (bearer.kind) {
    case BearerResult::Kind::none:
        return callerFromKey(context, apikey);
    case BearerResult::Kind::anonKey:
    case BearerResult::Kind::serviceKey:
        return bearer.caller;
    case BearerResult::Kind::user:
        // A valid signature and an unexpired token are not enough: the session behind it must
        // still be live, so ending a session cuts off its access tokens here before they expire.
        if (!sessionIsLive(context, bearer.caller)) {
            ApiError error = pgError(401, "PGRST303", "JWT session has ended");
            error.headers["WWW-Authenticate"] =
                "Bearer error=\"invalid_token\", error_description=\"JWT session has ended\"";
            throw error;
        }
        return bearer.caller;
    case BearerResult::Kind::expired: {
        ApiError error = pgError(401, "PGRST303", "JWT expired");
        error.headers["WWW-Authenticate"] = "Bearer error=\"invalid_token\", error_description=\"JWT expired\"";
        throw error;
    }
    case BearerResult::Kind::malformed:
    case BearerResult::Kind::badSignature: {
        ApiError error = pgError(401, "PGRST301",
                                 bearer.kind == BearerResult::Kind::malformed
                                     ? "JWSError (CompactDecodeError Invalid number of parts)"
                                     : "JWSError JWSInvalidSignature");
        error.headers["WWW-Authenticate"] = "Bearer error=\"invalid_token\", error_description=\"invalid signature\"";
        throw error;
    }
    }
    return callerFromKey(context, apikey);
}

// Searching backwards from position 0 can match only at the start, so the rest of a long text is
// not scanned.
bool startsWith(const std::string &text, const std::string &prefix) { return text.rfind(prefix, 0) == 0; }

HttpServer::Limits httpLimits(const Settings &settings)
{
    HttpServer::Limits limits;
    limits.readTime = std::chrono::milliseconds(settings.readTimeoutMs);
    limits.idleTime = std::chrono::milliseconds(settings.readTimeoutMs);
    limits.maxConnections = static_cast<std::size_t>(settings.maxConnections);
    return limits;
}

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

// The largest body each route has a use for; a larger one is refused with 413 before it is read.
std::size_t bodyLimitFor(const HttpRequest &request)
{
    const std::string &path = request.path;
    if (startsWith(path, "/__test/")) {
        return 32 * kMiB;
    }
    // The longer prefix has to be tested first. Under "/rest/v1/" alone, a function call would get
    // the 16 MiB meant for table requests.
    if (startsWith(path, "/rest/v1/rpc/")) {
        return 2 * kMiB;
    }
    if (startsWith(path, "/rest/v1/")) {
        return 16 * kMiB;
    }
    if (startsWith(path, "/api/")) {
        return kMaxEnvelopeBytes;
    }
    return 64 * kKiB;
}

// Requests that hash a password run on a lane of their own.
HttpServer::Lane laneFor(const HttpRequest &request)
{
    const std::string &path = request.path;
    // Only the method and the whole path are compared, so every POST to the token path takes the
    // hashing lane, whatever its parameters ask for.
    const bool hashes =
        (request.method == "POST" && (path == "/auth/v1/token" || path == "/auth/v1/signup" || path == "/__test/users"))
        || (request.method == "PUT" && path == "/auth/v1/user");
    return hashes ? HttpServer::Lane::hashing : HttpServer::Lane::quick;
}

// The workers are shared by the owner a request is signed for: the user of a valid access token, else nobody in
// particular.
std::string clientOf(const BackendContext &context, const HttpRequest &request)
{
    // The session is not looked up here, so a token whose session has ended still counts under its
    // user until restCaller refuses it. All requests without a valid user token share the empty
    // name.
    const BearerResult bearer = resolveBearer(context, request.header("authorization"));
    return bearer.kind == BearerResult::Kind::user ? bearer.caller.userId : std::string();
}

// Paths and query parameters arrive percent-decoded and may hold any bytes.
bool utf8Request(const HttpRequest &request)
{
    // Percent-decoding can produce bytes that are not text: "%FF" becomes a byte that never occurs
    // in UTF-8.
    if (!isValidUtf8(request.path)) {
        return false;
    }
    for (const auto &[key, value] : queryParams(request)) {
        if (!isValidUtf8(key) || !isValidUtf8(value)) {
            return false;
        }
    }
    return true;
}

} // namespace

// The routes capture this, so the Server has to stay at its address for as long as _http can call
// them.
Server::Server(BackendContext &context) : _context(context)
{
    HttpServer::Routes routes;
    routes.handle = [this](const HttpRequest &request) { return dispatch(request); };
    routes.bodyLimit = bodyLimitFor;
    routes.lane = laneFor;
    routes.client = [this](const HttpRequest &request) { return clientOf(_context, request); };
    // The test controls reset and seed the data; their bodies are the tests' own.
    routes.bodyBudgeted = [](const HttpRequest &request) { return !startsWith(request.path, "/__test/"); };
    _http = std::make_unique<HttpServer>(httpLimits(context.settings), std::move(routes));
    // Goes on with what a deletion before a restart left.
    _context.purge.start();
}

// After an explicit stop() this calls purge.stop() a second time, so that call has to bear
// repetition.
Server::~Server() { _context.purge.stop(); }

int Server::bind(int port) { return _http->bind(port); }

bool Server::serve() { return _http->serve(); }

void Server::stop()
{
    _stopping = true;
    {
        // Taking the mutex and letting it go closes a gap: a thread in pause() that has just seen
        // _stopping as false still holds it until it sleeps. Without this step the notification
        // could fall in between and be lost, and that request would sleep out its full delay.
        std::lock_guard lock(_pauseMutex);
    }
    _pauseWake.notify_all();
    _controls.endHolds();
    _context.purge.stop();
    _http->stop();
}

void Server::pause(std::int64_t milliseconds)
{
    std::unique_lock lock(_pauseMutex);
    // The wait gives up the mutex while sleeping, so several requests can pause at once. A
    // spurious wake-up does not shorten the delay, and once _stopping is set the call returns
    // immediately.
    _pauseWake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return _stopping.load(); });
}

HttpReply Server::dispatch(const HttpRequest &request)
{
    std::optional<Injection> injection;
    const bool control = startsWith(request.path, "/__test/");
    // Test controls are neither logged nor matched against injections, so a test that inspects the
    // log or sets up a fault does not disturb its own setup.
    if (_context.settings.testControls && !control) {
        RequestLog::Request entry;
        entry.method = request.method;
        entry.path = request.path;
        const auto question = request.target.find('?');
        entry.query = question == std::string::npos ? std::string() : request.target.substr(question + 1);
        entry.params = queryParams(request);
        for (const auto &[key, value] : request.headers) {
            entry.headers.emplace_back(lowerText(key), value);
        }
        entry.body = request.body;
        entry.receivedAt = formatTimestamp(_context.nowMicros());
        // Copied because the entry is moved into the log before the injection is looked up.
        const std::string query = entry.query;
        _controls.log.add(std::move(entry));
        injection = _controls.take(request.method, request.path, query);
    }
    // Delays and holds at this point come before the gate is taken, so a waiting request does not
    // keep out a control that needs to run alone.
    if (injection && injection->delayMs > 0) {
        pause(injection->delayMs);
    }
    if (injection && injection->held) {
        _controls.hold(injection->id);
    }
    if (injection && injection->heldBeforeCommit) {
        // This hold happens inside the handler, while the shared gate is held. It has to be
        // released by a control that runs beside requests, since one that locks the gate
        // exclusively would wait for this very request.
        Transaction::holdBeforeNextCommit([this, id = injection->id] { _controls.hold(id); });
    }
    HttpReply reply;
    // The injection's scripted answer, in place of the handler's or after it ran.
    const auto answerAsScripted = [&] {
        // Call this only when the injection has a status. It replaces the whole reply, including
        // headers the handler had set.
        reply.status = *injection->status;
        reply.body = injection->body;
        reply.contentType = injection->contentType;
        reply.headers = injection->headers;
    };
    // Here the handler does not run at all, so the scripted answer leaves the data untouched and
    // needs no gate.
    if (injection && injection->status && !injection->afterHandler) {
        answerAsScripted();
    } else {
        // The test controls reset and inspect everything, so they run alone; all else runs side by side.
        std::shared_lock shared(_context.requestGate, std::defer_lock);
        // Both locks start open and at most one is taken; a control that may run beside requests
        // takes neither. They last to the end of this block, so the gate stays held while an
        // exception is turned into a reply.
        std::unique_lock exclusive(_context.requestGate, std::defer_lock);
        if (control && !testControlRunsBesideRequests(request.method, request.path)) {
            exclusive.lock();
        } else if (!control) {
            shared.lock();
        }
        try {
            reply = route(request);
        } catch (const ApiError &error) {
            reply = HttpReply::json(error.status, error.body);
            reply.headers = error.headers;
        } catch (const DbError &error) {
            // The details go to the log only, and the client gets a fixed text. XX000 is the
            // PostgreSQL code for an internal error.
            std::fprintf(stderr, "[error] %s %s: %s\n", logSafe(request.method).c_str(), logSafe(request.path).c_str(),
                         logSafe(error.what()).c_str());
            reply = HttpReply::json(
                500, Json{{"code", "XX000"}, {"message", "internal error"}, {"details", nullptr}, {"hint", nullptr}});
        } catch (const std::exception &error) {
            std::fprintf(stderr, "[error] %s %s: %s\n", logSafe(request.method).c_str(), logSafe(request.path).c_str(),
                         logSafe(error.what()).c_str());
            reply = HttpReply::json(500, Json{{"message", "internal error"}});
        }
    }
    // Clears the hook for requests that never reached a commit, such as a failed one or one with a
    // scripted answer; otherwise it would stay set for a later commit.
    Transaction::holdBeforeNextCommit(nullptr);
    // The handler's changes stand although the client sees the scripted status. With a 503, for
    // example, a test can play a write that succeeded but whose answer was lost.
    if (injection && injection->status && injection->afterHandler) {
        answerAsScripted();
    }
    // The gate has been released by now, so a slow reply holds up no other request.
    if (injection && injection->replyDelayMs > 0) {
        pause(injection->replyDelayMs);
    }
    return reply;
}

HttpReply Server::route(const HttpRequest &request)
{
    const std::string &path = request.path;
    const auto headers = headerMap(request);
    if (startsWith(path, "/__test/")) {
        if (!_context.settings.testControls) {
            return HttpReply::json(404, Json{{"message", "not found"}});
        }
        std::map<std::string, std::string> params;
        // The last of several equal names wins here, unlike in queryParam.
        for (const auto &[key, value] : queryParams(request)) {
            params[key] = value;
        }
        return handleTestControl(_context, _controls, request.method, path, params, request.body);
    }
    // Checked before the handlers below, so none of them meets invalid text in a path or
    // parameter. Bodies are not covered. The error takes the shape of the interface being called.
    if (!utf8Request(request)) {
        const std::string message = "The request path or query is not valid UTF-8";
        if (startsWith(path, "/rest/v1/")) {
            throw pgError(400, "PGRST100", message);
        }
        throw ApiError(
            400, Json{{"code", 400}, {"error_code", "validation_failed"}, {"msg", message}, {"message", message}});
    }
    // Answered for every path outside the test controls, before any key is asked for.
    if (request.method == "OPTIONS") {
        HttpReply reply = HttpReply::empty(204);
        reply.headers["Allow"] = "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS";
        return reply;
    }
    if (startsWith(path, "/auth/v1/")) {
        AuthRequest auth;
        auth.method = request.method;
        // Cuts "/auth/v1" but keeps the slash, so "/auth/v1/token" becomes "/token". The table
        // interface below cuts nine characters and drops the slash.
        auth.path = path.substr(8);
        auth.params = paramList(request);
        auth.headers = headers;
        auth.body = request.body;
        auth.client = request.clientAddress;
        // These need no apikey, since a browser that simply follows a link cannot add the header.
        // The exemption is for GET alone; another method on the same path needs the key.
        const bool open = request.method == "GET"
                          && (auth.path == "/verify" || auth.path == "/callback" || auth.path == "/authorize"
                              || auth.path == "/health");
        if (!open) {
            requireApiKey(_context, apiKeyOf(request, headers));
        }
        return handleAuth(_context, auth);
    }
    if (startsWith(path, "/rest/v1/")) {
        const std::string apikey = apiKeyOf(request, headers);
        // The key is required even with a valid bearer, and it is checked first, so a request
        // lacking both is told about the key.
        requireApiKey(_context, apikey);
        const Caller caller = restCaller(_context, apikey, headerValue(headers, "authorization"));
        const std::string rest = path.substr(9);
        if (startsWith(rest, "rpc/")) {
            if (request.method != "POST") {
                throw pgError(405, "PGRST101", "Only POST is served for these functions");
            }
            return handleProcedure(_context, caller, rest.substr(4), request.body, headerValue(headers, "accept"));
        }
        RestRequest rr;
        rr.method = request.method;
        rr.table = rest;
        rr.params = paramList(request);
        rr.body = request.body;
        rr.accept = headerValue(headers, "accept");
        rr.range = headerValue(headers, "range");
        // Prefer may be sent several times, and the header map keeps just one value per name.
        // Reading the original list preserves each value in order.
        for (const auto &[key, value] : request.headers) {
            if (lowerText(key) == "prefer") {
                rr.prefer.push_back(value);
            }
        }
        return handleRest(_context, caller, rr);
    }
    if (startsWith(path, "/functions/v1/")) {
        if (request.method != "POST") {
            return HttpReply::json(405, Json{{"error", "method not allowed"}});
        }
        // No caller is resolved here; the function gets the authorization header as it came, or an
        // empty string.
        return handleFunction(_context, path.substr(14), headerValue(headers, "authorization"), request.body);
    }
    if (startsWith(path, "/storage/v1/object/public/")) {
        if (request.method != "GET" && request.method != "HEAD") {
            return HttpReply::json(
                405, Json{{"statusCode", "405"}, {"error", "method_not_allowed"}, {"message", "Method not allowed"}});
        }
        HttpReply reply = handlePublicObject(_context, path.substr(26));
        return reply;
    }
    if (startsWith(path, "/api/") && request.method == "POST") {
        const std::string rest = path.substr(5);
        // For "/api/42/envelope/" the rest is "42/envelope/", which splits at the first slash into
        // "42" and "/envelope/". The closing slash is required: without it, or with a further
        // segment in between, the request falls through to the 404 at the end.
        const auto slash = rest.find('/');
        if (slash != std::string::npos && rest.substr(slash) == "/envelope/") {
            const std::string key = queryParam(request, "sentry_key");
            return handleEnvelope(_context, rest.substr(0, slash), headers, key, request.body);
        }
    }
    // Needs no key and does not look at the data, so it shows only that requests are being served.
    if (path == "/" || path == "/health") {
        return HttpReply::json(200, Json{{"status", "ok"}});
    }
    return HttpReply::json(404, Json{{"message", "no route for " + request.method + " " + path}});
}

} // namespace backend
