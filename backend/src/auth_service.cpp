/*
 * Answers the account endpoints: sign-up, sign-in, token refresh, mailed links, sign-out and
 * changes to the user. One service object is built per request; it parses the body of a POST or
 * PUT, routes by path and method, and turns a thrown AuthFailure into the error reply. A session
 * is a row that access tokens name and hashed refresh tokens belong to. For mailed links, mailLink
 * stores a token hash, spendToken consumes it once and applyVerified carries out what it confirms,
 * after which a session or an auth code is issued. Work inside a Transaction has to be committed
 * explicitly before the reply is returned.
 */
#include "auth_service.h"

#include "access.h"
#include "api_error.h"
#include "crypto.h"
#include "email_address.h"
#include "json_input.h"
#include "jwt.h"
#include "pending_tokens.h"
#include "redirect_allow_list.h"
#include "text_util.h"
#include "time_util.h"
#include "url_encoding.h"

#include <algorithm>
#include <cctype>

namespace backend {

namespace {

// Thrown by value from the endpoint methods and caught in AuthService::run. It has no base class,
// so a handler for std::exception does not see it. The members are filled by position in the throw
// expressions, which makes their order part of the contract.
struct AuthFailure {
    int status;
    std::string code;
    std::string message;
    Json extra = Json::object();
    std::int64_t retryAfterSeconds = 0; // above 0: sent as Retry-After
};

// The first parameter of that name wins when it is repeated. An absent parameter and an empty one
// both read as empty text, and the callers treat them alike.
std::string param(const AuthRequest &request, const std::string &name)
{
    for (const auto &[key, value] : request.params) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// The lookups in this code pass lower-case names, so the header map has to find its entries under
// those.
std::string header(const AuthRequest &request, const std::string &name)
{
    const auto it = request.headers.find(name);
    return it == request.headers.end() ? std::string() : it->second;
}

// A missing member and one of another type both give empty text, so the endpoints need a single
// emptiness check. The contains test has to come first, because operator[] on a const JSON object
// requires the key to exist.
std::string textMember(const Json &body, const char *name)
{
    if (body.contains(name) && body[name].is_string()) {
        return body[name].get<std::string>();
    }
    return {};
}

// A redirect address is kept only when its scheme, host and port are those of the site URL or of an allowed address.
std::string redirectFor(const BackendContext &context, const AuthRequest &request)
{
    std::string wanted = param(request, "redirect_to");
    if (wanted.empty()) {
        wanted = header(request, "redirect_to");
    }
    const std::vector<std::string> &allowed = context.settings.allowedRedirects;
    return RedirectAllowList(context.settings.siteUrl, allowed.empty() ? RedirectAllowList::defaultPatterns() : allowed)
        .resolve(wanted);
}

// The query has to go before the fragment, or a browser would treat it as part of the fragment.
// With `/a?x=1#top` and `code=5` the base is `/a?x=1`, which already has a question mark, so the
// result is `/a?x=1&code=5#top`.
std::string appendQuery(const std::string &url, const std::string &query)
{
    const auto hash = url.find('#');
    const std::string base = hash == std::string::npos ? url : url.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? std::string() : url.substr(hash);
    return base + (base.find('?') == std::string::npos ? "?" : "&") + query + fragment;
}

// The tokens of an e-mail change asked for through the user endpoint: one mailed to the new address, one to the
// current; the change applies when both have been followed.
constexpr const char *kEmailChangeToNew = "email_change";
// A kind used only in the token table: links and mails name both halves of a change
// `email_change`, and kindsForType maps that type back to the two kinds.
constexpr const char *kEmailChangeFromCurrent = "email_change_current";
// What a followed link of an e-mail change answers while the other is still to be followed.
constexpr const char *kOtherLinkPending =
    "Confirmation link accepted. Please proceed to confirm link sent to the other email";

// An address longer than this cannot be delivered to (RFC 5321's path limit).
constexpr std::size_t kMaxEmailLength = 254;
// The window over which failed password sign-ins are counted.
constexpr std::int64_t kSignInWindowMicros = 300 * kMicrosPerSecond;
// User metadata goes into every access token, which must fit in one request header.
constexpr std::size_t kMaxUserMetadataBytes = 4096;

// Gives the refusal text, or nullopt for an acceptable password. signUp and updateUser both turn
// the text into a 422 weak_password failure.
std::optional<std::string> weakPasswordMessage(const std::string &password)
{
    if (password.size() < 6) {
        return "Password should be at least 6 characters.";
    }
    return std::nullopt;
}

class AuthService {
public:
    // The presence of the version header selects the newer error format; its value is not looked
    // at.
    AuthService(BackendContext &context, const AuthRequest &request)
        : _context(context), _db(*context.db), _request(request),
          _newErrors(!header(request, "x-supabase-api-version").empty())
    {}

    // Only AuthFailure becomes a reply here. Any other exception, such as one from the database
    // layer, passes on to the caller of handleAuth.
    HttpReply run()
    {
        try {
            return dispatch();
        } catch (const AuthFailure &failure) {
            return failureReply(failure);
        }
    }

private:
    // Paths are compared exactly and without the `/auth/v1` prefix that the mailed links carry, so
    // the caller has to strip it. A known path with the wrong method ends in the 404 at the
    // bottom, except for health and settings, which accept every method.
    HttpReply dispatch()
    {
        const std::string &path = _request.path;
        const std::string &method = _request.method;
        // A followed mail link is a plain GET with its values in the query, so it is handled
        // before any body is considered.
        if (path == "/verify" && method == "GET") {
            return verifyLink();
        }
        if (path == "/health" || path == "/settings") {
            return HttpReply::json(200, Json{{"name", "auth"},
                                             {"external", {{"email", true}}},
                                             {"mailer_autoconfirm", !_context.config.confirmationRequired}});
        }
        // The handlers below read _body, so it has to be filled before they run. As a result a
        // broken body is answered with 400 bad_json even when the path is unknown.
        if (method == "POST" || method == "PUT") {
            parseBody();
        }
        if (path == "/signup" && method == "POST") {
            return signUp();
        }
        if (path == "/token" && method == "POST") {
            const std::string grant = param(_request, "grant_type");
            if (grant == "password") {
                return passwordGrant();
            }
            if (grant == "refresh_token") {
                return refreshGrant();
            }
            if (grant == "pkce") {
                return pkceGrant();
            }
            throw AuthFailure{400, "invalid_credentials", "unsupported_grant_type"};
        }
        if (path == "/logout" && method == "POST") {
            return logout();
        }
        if (path == "/recover" && method == "POST") {
            return recover();
        }
        if (path == "/verify" && method == "POST") {
            return verifyPost();
        }
        if (path == "/resend" && method == "POST") {
            return resend();
        }
        if (path == "/user" && method == "GET") {
            const Caller caller = requireUser();
            return HttpReply::json(200, userJson(caller.userId));
        }
        if (path == "/user" && method == "PUT") {
            return updateUser();
        }
        throw AuthFailure{404, "not_found", "Unsupported path: " + path};
    }

    HttpReply failureReply(const AuthFailure &failure) const
    {
        Json body;
        if (_newErrors) {
            // Current clients take the code from `code` once the reply names its API version, older ones from
            // `error_code`.
            body["code"] = failure.code;
            body["error_code"] = failure.code;
            body["message"] = failure.message;
        } else {
            // In the older format `code` is the HTTP status as a number and the text is under
            // `msg`; in the newer one `code` is the error name and the text is under `message`.
            body["code"] = failure.status;
            body["error_code"] = failure.code;
            body["msg"] = failure.message;
        }
        // Extra members are copied last, so one named like a standard member would replace it.
        for (const auto &[key, value] : failure.extra.items()) {
            body[key] = value;
        }
        HttpReply reply = HttpReply::json(failure.status, body);
        reply.headers["x-sb-error-code"] = failure.code;
        if (failure.retryAfterSeconds > 0) {
            reply.headers["Retry-After"] = std::to_string(failure.retryAfterSeconds);
        }
        if (_newErrors) {
            reply.headers["X-Supabase-Api-Version"] = "2024-01-01";
        }
        return reply;
    }

    void parseBody()
    {
        // An empty body counts as an empty object, so a POST that needs no input, such as a
        // sign-out, is accepted.
        if (_request.body.empty()) {
            _body = Json::object();
            return;
        }
        JsonInput input = parseJsonInput(_request.body);
        // Valid JSON that is not an object, such as `[1]`, is refused as well, because the
        // handlers look members up by name.
        if (!input.value || !input.value->is_object()) {
            throw AuthFailure{400, "bad_json",
                              "Could not parse request body as JSON: "
                                  + (input.value ? std::string("invalid JSON object") : input.problem)};
        }
        _body = std::move(*input.value);
    }

    // --- users and sessions ---

    std::optional<std::string> userIdByEmail(const std::string &email)
    {
        // insertUser stores addresses in the form emailForLookup gives, so the search text has to
        // go through the same function to match.
        const auto rows = _db.query("SELECT id FROM users WHERE email = ?", {emailForLookup(email)});
        if (rows.empty()) {
            return std::nullopt;
        }
        return std::get<std::string>(rows[0][0]);
    }

    // A user as the service shows it; the times are microseconds, 0 where the event has not happened.
    struct UserRecord {
        std::string id;
        std::string email;
        std::int64_t confirmedAt = 0;
        std::int64_t confirmationSentAt = 0;
        std::int64_t recoverySentAt = 0;
        std::int64_t emailChangeSentAt = 0;
        std::string newEmail;
        std::int64_t lastSignInAt = 0;
        Json metadata = Json::object();
        std::int64_t createdAt = 0;
        std::int64_t updatedAt = 0;
    };

    // Both real users and the invented one in signUp are rendered here, which keeps the two
    // answers in the same shape. A field added here therefore shows up in both.
    static Json userJsonOf(const UserRecord &record)
    {
        const auto optionalTime = [](Json &out, const char *key, std::int64_t micros) {
            // A time of 0 leaves the key out altogether instead of writing null or a date in 1970.
            if (micros != 0) {
                out[key] = formatTimestamp(micros);
            }
        };
        Json user;
        user["id"] = record.id;
        user["aud"] = "authenticated";
        user["role"] = "authenticated";
        user["email"] = record.email;
        optionalTime(user, "email_confirmed_at", record.confirmedAt);
        user["phone"] = "";
        optionalTime(user, "confirmed_at", record.confirmedAt);
        optionalTime(user, "confirmation_sent_at", record.confirmationSentAt);
        optionalTime(user, "recovery_sent_at", record.recoverySentAt);
        if (!record.newEmail.empty()) {
            user["new_email"] = record.newEmail;
        }
        optionalTime(user, "email_change_sent_at", record.emailChangeSentAt);
        optionalTime(user, "last_sign_in_at", record.lastSignInAt);
        user["app_metadata"] = Json{{"provider", "email"}, {"providers", Json::array({"email"})}};
        user["user_metadata"] = record.metadata;
        // The single identity is derived from the user record, so its ids are all the user's own
        // id and its address follows the user's.
        Json identity;
        identity["identity_id"] = record.id;
        identity["id"] = record.id;
        identity["user_id"] = record.id;
        identity["identity_data"] = Json{{"email", record.email},
                                         {"email_verified", record.confirmedAt != 0},
                                         {"phone_verified", false},
                                         {"sub", record.id}};
        identity["provider"] = "email";
        identity["email"] = record.email;
        identity["created_at"] = formatTimestamp(record.createdAt);
        identity["updated_at"] = formatTimestamp(record.updatedAt);
        user["identities"] = Json::array({identity});
        user["created_at"] = formatTimestamp(record.createdAt);
        user["updated_at"] = formatTimestamp(record.updatedAt);
        user["is_anonymous"] = false;
        return user;
    }

    Json userJson(const std::string &userId)
    {
        // The result is read by position below, so a column added or moved here needs the indexes
        // of r changed with it.
        const auto rows = _db.query("SELECT id, email, email_confirmed_at, confirmation_sent_at, recovery_sent_at, "
                                    "email_change_sent_at, new_email, "
                                    "last_sign_in_at, user_metadata, created_at, updated_at FROM users WHERE id = ?",
                                    {userId});
        if (rows.empty()) {
            throw AuthFailure{404, "user_not_found", "User not found"};
        }
        const auto &r = rows[0];
        // An event that has not happened is NULL in the table; it becomes 0, which userJsonOf then
        // leaves out.
        const auto micros = [](const SqlValue &value) {
            const auto *time = std::get_if<std::int64_t>(&value);
            return time ? *time : std::int64_t{0};
        };
        UserRecord record;
        record.id = std::get<std::string>(r[0]);
        record.email = std::get<std::string>(r[1]);
        record.confirmedAt = micros(r[2]);
        record.confirmationSentAt = micros(r[3]);
        record.recoverySentAt = micros(r[4]);
        record.emailChangeSentAt = micros(r[5]);
        if (const auto *n = std::get_if<std::string>(&r[6])) {
            record.newEmail = *n;
        }
        record.lastSignInAt = micros(r[7]);
        const JsonInput metadata = parseJsonInput(std::get<std::string>(r[8]));
        // Stored metadata that cannot be read as an object is shown as the empty object the record
        // starts with, so the user can still be loaded.
        if (metadata.value && metadata.value->is_object()) {
            record.metadata = *metadata.value;
        }
        record.createdAt = micros(r[9]);
        record.updatedAt = micros(r[10]);
        return userJsonOf(record);
    }

    // Only the hash is stored, and the returned text is the one copy of the token itself.
    // refreshGrant hashes what a client presents to find the row again. Earlier tokens of the
    // session are left as they are; revoking the one just used is up to refreshGrant.
    std::string newRefreshToken(const std::string &sessionId)
    {
        const std::string token = crypto::randomToken(12);
        _db.run("INSERT INTO refresh_tokens (token_hash, session_id, created_at) VALUES (?, ?, ?)",
                {crypto::sha256Hex(token), sessionId, _context.nowMicros()});
        return token;
    }

    // Builds the reply of every successful sign-in or refresh and signs the access token. Nothing
    // is written here: the session row and the refresh token must exist already. `method` ends up
    // in the token's amr claim.
    Json sessionJson(const std::string &userId, const std::string &sessionId, const std::string &refreshToken,
                     const std::string &method)
    {
        const std::int64_t now = _context.nowSeconds();
        // Token times are in seconds, unlike the microseconds of the table columns. With now at
        // 1000 and a lifetime of 3600, both `exp` in the token and `expires_at` in the reply are
        // 4600.
        const std::int64_t expiresAt = now + _context.config.accessTokenLifetime;
        // The claims below copy address and metadata from this object, so the token and the user
        // in the reply agree.
        Json user = userJson(userId);
        Json claims;
        claims["iss"] = _context.baseUrl + "/auth/v1";
        claims["sub"] = userId;
        claims["aud"] = "authenticated";
        claims["exp"] = expiresAt;
        claims["iat"] = now;
        claims["email"] = user["email"];
        claims["phone"] = "";
        claims["app_metadata"] = user["app_metadata"];
        claims["user_metadata"] = user["user_metadata"];
        claims["role"] = "authenticated";
        claims["aal"] = "aal1";
        claims["amr"] = Json::array({Json{{"method", method}, {"timestamp", now}}});
        // sessionIsLive looks this id up on later requests; it is what lets a deleted session end
        // a token that has not expired.
        claims["session_id"] = sessionId;
        claims["is_anonymous"] = false;
        Json session;
        session["access_token"] = jwt::sign(claims, _context.settings.jwtSecret);
        session["token_type"] = "bearer";
        session["expires_in"] = _context.config.accessTokenLifetime.load();
        session["expires_at"] = expiresAt;
        session["refresh_token"] = refreshToken;
        session["user"] = user;
        return session;
    }

    // Writes a session row, the user's sign-in time and a refresh token, which belong together, so
    // each caller holds an open Transaction and commits after this returns.
    Json newSession(const std::string &userId, const std::string &method)
    {
        const std::string sessionId = crypto::uuidV4();
        const std::int64_t now = _context.nowMicros();
        _db.run("INSERT INTO sessions (id, user_id, created_at, refreshed_at) VALUES (?, ?, ?, ?)",
                {sessionId, userId, now, now});
        // Comes before sessionJson, which reads the user back, so that the reply shows this
        // sign-in as the last one.
        _db.run("UPDATE users SET last_sign_in_at = ?, updated_at = ? WHERE id = ?", {now, now, userId});
        return sessionJson(userId, sessionId, newRefreshToken(sessionId), method);
    }

    // Gives the caller of an endpoint meant for signed-in users or throws. A missing token or one
    // of the shared keys is answered with 401, a user token that cannot be used with 403.
    Caller requireUser()
    {
        const std::string authorization = header(_request, "authorization");
        const BearerResult bearer = resolveBearer(_context, authorization);
        switch (bearer.kind) {
        case BearerResult::Kind::none:
        case BearerResult::Kind::anonKey:
        case BearerResult::Kind::serviceKey:
            throw AuthFailure{401, "no_authorization", "This endpoint requires a valid Bearer token"};
        case BearerResult::Kind::expired:
            throw AuthFailure{
                403, "bad_jwt",
                "invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired"};
        case BearerResult::Kind::malformed:
        case BearerResult::Kind::badSignature:
            throw AuthFailure{403, "bad_jwt", "invalid JWT: unable to parse or verify signature, signature is invalid"};
        case BearerResult::Kind::user:
            break;
        }
        // Signature and expiry were checked without the database, so a token from a session that
        // has since been signed out gets this far and is stopped here.
        if (!sessionIsLive(_context, bearer.caller)) {
            throw AuthFailure{403, "session_not_found", "Session from session_id claim in JWT does not exist"};
        }
        return bearer.caller;
    }

    // The address of a sign-up or change, checked as the users table holds it.
    static std::string checkedEmail(const std::string &text)
    {
        // The limit is applied to the canonical form, the one that gets stored, not to the text as
        // typed.
        const std::optional<std::string> email = canonicalEmail(text);
        if (!email || email->size() > kMaxEmailLength) {
            throw AuthFailure{400, "validation_failed", "Unable to validate email address: invalid format"};
        }
        return *email;
    }

    static void checkMetadataSize(const Json &metadata)
    {
        // Measured on the serialized JSON, so names, quotes and braces count too; exactly 4096
        // bytes is still accepted.
        if (dumpJson(metadata).size() > kMaxUserMetadataBytes) {
            throw AuthFailure{400, "validation_failed",
                              "User metadata may take at most " + std::to_string(kMaxUserMetadataBytes) + " bytes"};
        }
    }

    // --- mailed one-time links ---

    struct Pkce {
        std::string challenge;
        std::string method;
    };

    // Reads the two challenge members of the body. Neither given means a flow without PKCE and
    // yields nullopt; just one of them is an error. The method is returned in lower case, which
    // the later comparisons with `plain` rely on.
    std::optional<Pkce> readPkce()
    {
        const std::string challenge = textMember(_body, "code_challenge");
        const std::string method = lowerText(textMember(_body, "code_challenge_method"));
        if (challenge.empty() && method.empty()) {
            return std::nullopt;
        }
        if (challenge.empty() || method.empty()) {
            throw AuthFailure{400, "validation_failed", "PKCE flow requires code_challenge_method and code_challenge"};
        }
        if (method != "s256" && method != "plain") {
            throw AuthFailure{400, "validation_failed", "Code challenge method not supported"};
        }
        // The character is taken as unsigned because std::isalnum is undefined for negative
        // values, which bytes above 127 would be with a signed char.
        const bool alphabet = std::all_of(challenge.begin(), challenge.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
        });
        // A SHA-256 digest is 32 bytes, which base64url without padding writes as 43 characters,
        // so an s256 challenge just meets the lower bound.
        if (challenge.size() < 43 || challenge.size() > 128 || !alphabet) {
            throw AuthFailure{400, "validation_failed", "Code challenge has to be between 43 and 128 characters"};
        }
        return Pkce{challenge, method};
    }

    // Stores a link token for the user and mails it; the link carries the token hash. The user's earlier links of the
    // kind stop working unless `keepEarlier`.
    void mailLink(const std::string &userId, const std::string &kind, const std::string &redirect,
                  const std::optional<Pkce> &pkce, const std::string &payload = {}, bool keepEarlier = false)
    {
        // A recovery link carries the hash and goes to the redirect address; the other links carry
        // the token itself and go to the verify endpoint here. Only the hash is stored, so
        // verifyPost and verifyLink hash a presented token before they search.
        const std::string token = crypto::randomToken(24);
        const std::string hash = crypto::sha256Hex(token);
        std::string flowId;
        const std::int64_t now = _context.nowMicros();
        if (pkce) {
            // Each mail gets a flow row of its own, even when one request sends two, so that
            // redeeming a link concerns only the flow behind it.
            flowId = crypto::uuidV4();
            _db.run("INSERT INTO flow_states (id, user_id, code_challenge, code_challenge_method, created_at) VALUES "
                    "(?, ?, ?, ?, ?)",
                    {flowId, userId, pkce->challenge, pkce->method, now});
        }
        // Has to run before the insert below, since the new token is of the same user and kind and
        // would otherwise be marked as used at once.
        if (!keepEarlier) {
            _db.run("UPDATE one_time_tokens SET used_at = ? WHERE user_id = ? AND kind = ? AND used_at IS NULL",
                    {now, userId, kind});
        }
        // The expiry is fixed at this point: with a link lifetime of 3600 it lies 3,600,000,000
        // microseconds after now, and a later change of the setting does not move it. A link
        // without PKCE stores NULL as its flow.
        _db.run(
            "INSERT INTO one_time_tokens (token_hash, user_id, kind, payload, flow_state_id, created_at, expires_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {hash, userId, kind, payload, flowId.empty() ? SqlValue(nullptr) : SqlValue(flowId), now,
             now + _context.config.linkLifetime * kMicrosPerSecond});
        // The prefix is only on the text that is mailed; the table holds the plain hash, so
        // stripPkce must remove the prefix before a lookup.
        const std::string prefixedHash = (pkce ? "pkce_" : "") + hash;
        const std::string prefixedToken = (pkce ? "pkce_" : "") + token;
        // The row is read without a check for an empty result, so the user must exist, and in
        // signUp must already be inserted, when mailLink is called.
        const std::string email =
            std::get<std::string>(_db.query("SELECT email FROM users WHERE id = ?", {userId})[0][0]);
        std::string link;
        std::string subject;
        if (kind == "recovery") {
            subject = "Reset your password";
            link = appendQuery(redirect, "token_hash=" + percentEncode(prefixedHash) + "&type=recovery");
            _db.run("UPDATE users SET recovery_sent_at = ? WHERE id = ?", {now, userId});
        } else {
            // Both links of an e-mail change are of the link type email_change: the one to the current address and
            // the one to the new.
            const bool emailChange = kind == kEmailChangeToNew || kind == kEmailChangeFromCurrent;
            subject = kind == "signup"            ? "Confirm your signup"
                      : kind == kEmailChangeToNew ? "Confirm your new e-mail address"
                                                  : "Confirm the change of your e-mail address";
            link = _context.baseUrl + "/auth/v1/verify?token=" + percentEncode(prefixedToken) + "&type="
                   + (emailChange ? std::string(kEmailChangeToNew) : kind) + "&redirect_to=" + percentEncode(redirect);
            if (kind == "signup") {
                _db.run("UPDATE users SET confirmation_sent_at = ? WHERE id = ?", {now, userId});
            }
        }
        // The payload of an e-mail change is the new address. The mail to the new mailbox goes
        // there, while the other kinds go to the address on the account.
        const std::string to = kind == kEmailChangeToNew ? payload : email;
        _context.sendMail(kind == kEmailChangeFromCurrent ? kEmailChangeToNew : kind, to, subject, link, prefixedToken,
                          prefixedHash, userId);
    }

    struct SpentToken {
        std::string userId;
        std::string kind;
        std::string payload;
        std::string flowStateId;
    };

    // Consumes a link token and returns what it stood for. An unknown, used, expired or wrong-kind
    // token gives nullopt without telling which, and is not changed. Callers hold a transaction,
    // so the mark made here lasts only if they commit.
    std::optional<SpentToken> spendToken(const std::string &hash, const std::vector<std::string> &kinds)
    {
        const auto rows = _db.query("SELECT user_id, kind, payload, flow_state_id, expires_at, used_at FROM "
                                    "one_time_tokens WHERE token_hash = ?",
                                    {hash});
        if (rows.empty()) {
            return std::nullopt;
        }
        const auto &r = rows[0];
        const std::string kind = std::get<std::string>(r[1]);
        // A NULL used_at means the token is still unused, and one whose expiry equals the present
        // moment is still accepted.
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end() || !std::holds_alternative<std::nullptr_t>(r[5])
            || std::get<std::int64_t>(r[4]) < _context.nowMicros()) {
            return std::nullopt;
        }
        _db.run("UPDATE one_time_tokens SET used_at = ? WHERE token_hash = ?", {_context.nowMicros(), hash});
        SpentToken spent;
        spent.userId = std::get<std::string>(r[0]);
        spent.kind = kind;
        // Payload and flow are optional columns; NULL leaves the member empty, and callers test
        // flowStateId for emptiness to recognize a link without PKCE.
        if (const auto *p = std::get_if<std::string>(&r[2])) {
            spent.payload = *p;
        }
        if (const auto *f = std::get_if<std::string>(&r[3])) {
            spent.flowStateId = *f;
        }
        return spent;
    }

    // Applies what a spent link confirms. False when the link was one of the two of an e-mail change and the other
    // is still to be followed: nothing changes yet and nobody is signed in.
    bool applyVerified(const SpentToken &spent)
    {
        const std::int64_t now = _context.nowMicros();
        if (spent.kind == "signup") {
            // COALESCE keeps the first confirmation time, so following a further link does not
            // move it.
            _db.run(
                "UPDATE users SET email_confirmed_at = COALESCE(email_confirmed_at, ?), updated_at = ? WHERE id = ?",
                {now, now, spent.userId});
            // The address is confirmed: the other confirmation links mailed for it are spent with this one.
            _db.run("UPDATE one_time_tokens SET used_at = ? WHERE user_id = ? AND kind = 'signup' AND used_at IS NULL",
                    {now, spent.userId});
        } else if (spent.kind == "recovery") {
            // A recovery link confirms the address too; a password set by a sign-up that was never confirmed came
            // from whoever typed the address, not necessarily from its owner, so it is not kept.
            _db.run("UPDATE users SET encrypted_password = CASE WHEN email_confirmed_at IS NULL THEN NULL ELSE "
                    "encrypted_password END, email_confirmed_at = COALESCE(email_confirmed_at, ?), updated_at = ? "
                    "WHERE id = ?",
                    {now, now, spent.userId});
            // The flow of this link is named in the call because it is still in use: verifyLink
            // writes an auth code into its row after this method returns.
            voidPendingTokens(_db, spent.userId, now, spent.flowStateId);
        } else if (spent.kind == kEmailChangeToNew || spent.kind == kEmailChangeFromCurrent) {
            if (!otherEmailChangeLinkFollowed(spent)) {
                return false;
            }
            // Checked again because the address may have been registered between the mail and the
            // click. The exception leaves the caller's transaction uncommitted, so the link is not
            // recorded as used by this request.
            if (userIdByEmail(spent.payload)) {
                throw AuthFailure{422, "email_exists", "A user with this email address has already been registered"};
            }
            // Stored in lookup form as insertUser does, or later sign-ins with the new address
            // would not find the account.
            _db.run("UPDATE users SET email = ?, new_email = NULL, updated_at = ? WHERE id = ?",
                    {emailForLookup(spent.payload), now, spent.userId});
            voidPendingTokens(_db, spent.userId, now, spent.flowStateId);
        }
        return true;
    }

    // Whether the other link of the change that `spent` belongs to has been followed. The two are mailed together
    // and every event that spends one unfollowed spends the other as well (a new change, a new password...), so
    // while `spent` was still good, the latest token of the other kind is its partner, and a used partner is one
    // that was followed.
    bool otherEmailChangeLinkFollowed(const SpentToken &spent)
    {
        const char *other = spent.kind == kEmailChangeToNew ? kEmailChangeFromCurrent : kEmailChangeToNew;
        // The rowid settles the order of rows created in the same microsecond. Only the latest
        // token of the other kind is looked at, so one from an earlier change does not stand in
        // for it.
        const auto rows = _db.query("SELECT used_at, payload FROM one_time_tokens WHERE user_id = ? AND kind = ? "
                                    "ORDER BY created_at DESC, rowid DESC LIMIT 1",
                                    {spent.userId, std::string(other)});
        return !rows.empty() && !std::holds_alternative<std::nullptr_t>(rows[0][0])
               && std::holds_alternative<std::string>(rows[0][1]) && std::get<std::string>(rows[0][1]) == spent.payload;
    }

    // A link whose flow began with a code challenge is redeemed only with the matching code verifier: whoever
    // holds the link alone (a forwarded mail, a logged address) gets no session from it.
    void requireFlowVerifier(const std::string &hash)
    {
        const auto rows = _db.query("SELECT f.code_challenge, f.code_challenge_method FROM one_time_tokens t "
                                    "JOIN flow_states f ON f.id = t.flow_state_id WHERE t.token_hash = ?",
                                    {hash});
        // No row means a link without PKCE or an unknown hash. Neither is decided here;
        // spendToken, which runs next, refuses the unknown one.
        if (rows.empty()) {
            return;
        }
        const std::string verifier = textMember(_body, "code_verifier");
        const std::string challenge = std::get<std::string>(rows[0][0]);
        // For `plain` the verifier itself must equal the challenge; for s256 its SHA-256 digest in
        // base64url must. The method was stored in lower case by readPkce, so an exact comparison
        // is enough.
        const std::string computed =
            std::get<std::string>(rows[0][1]) == "plain" ? verifier : crypto::base64UrlEncode(crypto::sha256(verifier));
        if (verifier.empty() || !crypto::constantTimeEquals(computed, challenge)) {
            throw AuthFailure{400, "bad_code_verifier", "code challenge does not match previously saved code verifier"};
        }
    }

    // Searching backwards from position 0 can match only at the start, so `pkce_ab12` becomes
    // `ab12` and a value without the prefix is returned unchanged.
    static std::string stripPkce(const std::string &value)
    {
        return value.rfind("pkce_", 0) == 0 ? value.substr(5) : value;
    }

    // Maps the type a client names to the token kinds it may spend; several types stand for the
    // sign-up confirmation. An unknown type gives an empty list: verifyPost refuses it outright,
    // and in verifyLink no token matches.
    static std::vector<std::string> kindsForType(const std::string &type)
    {
        if (type == "recovery") {
            return {"recovery"};
        }
        if (type == "signup" || type == "email" || type == "invite" || type == "magiclink") {
            return {"signup"};
        }
        if (type == "email_change") {
            return {kEmailChangeToNew, kEmailChangeFromCurrent};
        }
        return {};
    }

    // --- endpoints ---

    HttpReply signUp()
    {
        const std::string password = textMember(_body, "password");
        // Tested before checkedEmail so that a missing or blank address gets its own message
        // instead of the one about an invalid format.
        if (trimmedText(textMember(_body, "email")).empty()) {
            throw AuthFailure{400, "validation_failed", "To signup, please provide your email"};
        }
        const std::string email = checkedEmail(textMember(_body, "email"));
        if (const auto weak = weakPasswordMessage(password)) {
            throw AuthFailure{422, "weak_password", *weak, Json{{"weak_password", {{"reasons", {"length"}}}}}};
        }
        // Everything that can be refused from the request alone is checked before the costly
        // password hash and before the transaction opens.
        const auto pkce = readPkce();
        const Json metadata = _body.contains("data") && _body["data"].is_object() ? _body["data"] : Json::object();
        checkMetadataSize(metadata);
        const std::string redirect = redirectFor(_context, _request);
        // Hashed before the transaction, so that no write waits for it.
        const std::string passwordHash = crypto::hashPassword(password, _context.settings.passwordIterations);
        Transaction transaction(_db);
        // Looked up inside the transaction so that the insert below acts on the same state of the
        // table that this answer came from.
        const auto existing = userIdByEmail(email);
        if (!_context.config.confirmationRequired) {
            if (existing) {
                throw AuthFailure{422, "user_already_exists", "User already registered"};
            }
            // With no confirmation required the account is inserted as confirmed and signed in at
            // once, and no mail is sent.
            const std::string id = insertUser(_context, email, passwordHash, metadata, true);
            Json session = newSession(id, "password");
            transaction.commit();
            return HttpReply::json(200, session);
        }
        if (existing) {
            const bool confirmed = !std::holds_alternative<std::nullptr_t>(
                _db.query("SELECT email_confirmed_at FROM users WHERE id = ?", {*existing})[0][0]);
            if (confirmed) {
                // Hide which addresses exist: answer with a user made up of the address asked and new values, as a
                // new address is answered, but without identities (as the hosted service marks it).
                transaction.commit();
                const std::int64_t now = _context.nowMicros();
                UserRecord made;
                made.id = crypto::uuidV4();
                made.email = email;
                // A truly new account has this time set by mailLink, so the invented user needs it
                // as well or the missing key would tell the two apart.
                made.confirmationSentAt = now;
                made.metadata = metadata;
                made.createdAt = now;
                made.updatedAt = now;
                Json fake = userJsonOf(made);
                fake["identities"] = Json::array();
                return HttpReply::json(200, fake);
            }
            // Not confirmed yet: whoever signs up again may not be whoever signed up first, so nothing of the
            // pending account changes (its password, its data, the link already mailed); its confirmation is mailed
            // once more.
            mailLink(*existing, "signup", redirect, pkce, {}, true);
            Json user = userJson(*existing);
            transaction.commit();
            return HttpReply::json(200, user);
        }
        const std::string id = insertUser(_context, email, passwordHash, metadata, false);
        // mailLink records when the confirmation was sent, so it has to run before userJson reads
        // the row; in the other order the reply would lack confirmation_sent_at.
        mailLink(id, "signup", redirect, pkce);
        Json user = userJson(id);
        transaction.commit();
        return HttpReply::json(200, user);
    }

    // Failed sign-ins are counted per address and per client; past either limit the sign-in is refused before its
    // password is checked, so that guessing costs the server nothing and other owners' sign-ins do not wait for it.
    HttpReply passwordGrant()
    {
        const std::string email = emailForLookup(textMember(_body, "email"));
        const SignInThrottle::Limits limits{_context.config.signInFailuresPerAddress,
                                            _context.config.signInFailuresPerClient, kSignInWindowMicros};
        // Addresses that long cannot be delivered to; their counts share a key of the longest length.
        const SignInThrottle::Decision decision = _context.signInThrottle.admit(
            email.substr(0, kMaxEmailLength + 1), _request.client, _context.nowMicros(), limits);
        if (!decision.admitted) {
            throw AuthFailure{429, "over_request_rate_limit", "Request rate limit reached", Json::object(),
                              decision.retryAfterSeconds};
        }
        try {
            // The admission stands as a counted failure until it is forgiven. Counting first means
            // that sign-ins running at the same time count against each other before any password
            // result is known.
            HttpReply reply = passwordSignIn(email);
            _context.signInThrottle.forgive(*decision.admitted);
            return reply;
        } catch (const AuthFailure &failure) {
            // Only wrong credentials stay counted. An unconfirmed address is reported after its
            // password has matched, so that attempt was not a guess and is taken back.
            if (failure.code != "invalid_credentials") {
                _context.signInThrottle.forgive(*decision.admitted);
            }
            throw;
        } catch (...) {
            // A failure of the server itself says nothing about the password, so it does not use
            // up the caller's attempts.
            _context.signInThrottle.forgive(*decision.admitted);
            throw;
        }
    }

    // Expects the address in lookup form, as passwordGrant passes it. The slow password check runs
    // outside any transaction; only the writing of the session is inside one.
    HttpReply passwordSignIn(const std::string &email)
    {
        const std::string password = textMember(_body, "password");
        const auto rows =
            _db.query("SELECT id, encrypted_password, email_confirmed_at FROM users WHERE email = ?", {email});
        // An account can exist without a password: a recovery link clears the one of an account
        // that was not confirmed. Such an account is answered like an unknown address.
        const bool hasPassword = !rows.empty() && std::holds_alternative<std::string>(rows[0][1]);
        // Without a stored password a hash is checked all the same, so that the answer takes as long as for a
        // wrong password and does not tell which addresses exist.
        const bool matches = crypto::verifyPassword(password, hasPassword ? std::get<std::string>(rows[0][1])
                                                                          : _context.decoyPasswordHash());
        if (!hasPassword || !matches) {
            throw AuthFailure{400, "invalid_credentials", "Invalid login credentials"};
        }
        // Comes after the password check, so only someone who knows the password learns that the
        // address is unconfirmed.
        if (std::holds_alternative<std::nullptr_t>(rows[0][2])) {
            throw AuthFailure{400, "email_not_confirmed", "Email not confirmed"};
        }
        const std::string userId = std::get<std::string>(rows[0][0]);
        Transaction transaction(_db);
        // The account may have been deleted while the password was checked; no writer comes in from here on.
        if (_db.query("SELECT 1 FROM users WHERE id = ?", {userId}).empty()) {
            throw AuthFailure{400, "invalid_credentials", "Invalid login credentials"};
        }
        Json session = newSession(userId, "password");
        transaction.commit();
        return HttpReply::json(200, session);
    }

    // Exchanges a refresh token for a new access token and a new refresh token of the same
    // session. The join with sessions means that a token whose session is gone counts as not
    // found.
    HttpReply refreshGrant()
    {
        const std::string token = textMember(_body, "refresh_token");
        if (token.empty()) {
            Json body{{"error", "invalid_request"}, {"error_description", "refresh_token required"}};
            return HttpReply::json(400, body);
        }
        Transaction transaction(_db);
        const auto rows = _db.query("SELECT r.session_id, r.revoked_at, s.user_id, s.created_at FROM refresh_tokens r "
                                    "JOIN sessions s ON s.id = r.session_id "
                                    "WHERE r.token_hash = ?",
                                    {crypto::sha256Hex(token)});
        if (rows.empty()) {
            throw AuthFailure{400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found"};
        }
        const std::string sessionId = std::get<std::string>(rows[0][0]);
        const std::string userId = std::get<std::string>(rows[0][2]);
        const std::int64_t now = _context.nowMicros();
        // The age runs from the creation of the session, not from its last refresh, so regular use
        // does not extend it. A lifetime of 0 or below switches the limit off.
        if (_context.config.sessionLifetime > 0
            && now - std::get<std::int64_t>(rows[0][3]) > _context.config.sessionLifetime * kMicrosPerSecond) {
            throw AuthFailure{400, "session_expired", "Invalid Refresh Token: Session Expired"};
        }
        if (const auto *revokedAt = std::get_if<std::int64_t>(&rows[0][1])) {
            // A client may repeat a refresh when the reply was lost or two requests crossed. With
            // an interval of 10, a token revoked 4 seconds ago still gets a fresh pair, while one
            // revoked 11 seconds ago ends the session.
            if (now - *revokedAt > _context.config.refreshReuseInterval * kMicrosPerSecond) {
                // A spent token presented again: treat the session as stolen and end it.
                _db.run("DELETE FROM sessions WHERE id = ?", {sessionId});
                // Committed before the throw, because the removal of the session has to last even
                // though the request is answered with an error.
                transaction.commit();
                throw AuthFailure{400, "refresh_token_already_used", "Invalid Refresh Token: Already Used"};
            }
        } else {
            // Only the first use sets this time. A repeat within the interval leaves it alone, so
            // repeating does not lengthen the interval.
            _db.run("UPDATE refresh_tokens SET revoked_at = ? WHERE token_hash = ?", {now, crypto::sha256Hex(token)});
        }
        _db.run("UPDATE sessions SET refreshed_at = ? WHERE id = ?", {now, sessionId});
        Json session = sessionJson(userId, sessionId, newRefreshToken(sessionId), "password");
        transaction.commit();
        return HttpReply::json(200, session);
    }

    // Second half of the PKCE flow: verifyLink put an auth code into the flow row and sent it to
    // the redirect address, and the client now trades it, together with its verifier, for a
    // session.
    HttpReply pkceGrant()
    {
        const std::string code = textMember(_body, "auth_code");
        const std::string verifier = textMember(_body, "code_verifier");
        if (code.empty() || verifier.empty()) {
            throw AuthFailure{400, "validation_failed",
                              "invalid request: both auth code and code verifier should be non-empty"};
        }
        Transaction transaction(_db);
        const auto rows = _db.query("SELECT id, user_id, code_challenge, code_challenge_method, created_at FROM "
                                    "flow_states WHERE auth_code = ?",
                                    {code});
        if (rows.empty()) {
            throw AuthFailure{404, "flow_state_not_found", "invalid flow state, no valid flow state found"};
        }
        const auto &r = rows[0];
        // verifyLink sets created_at anew when it issues the code, so the time is measured from
        // the click. With a link lifetime of 3600 the code holds for 300 + 3600 = 3900 seconds.
        if (_context.nowMicros() - std::get<std::int64_t>(r[4])
            > 300 * kMicrosPerSecond + _context.config.linkLifetime * kMicrosPerSecond) {
            throw AuthFailure{422, "flow_state_expired", "invalid flow state, flow state has expired"};
        }
        const std::string challenge = std::get<std::string>(r[2]);
        const std::string method = std::get<std::string>(r[3]);
        const std::string computed = method == "plain" ? verifier : crypto::base64UrlEncode(crypto::sha256(verifier));
        if (!crypto::constantTimeEquals(computed, challenge)) {
            throw AuthFailure{400, "bad_code_verifier", "code challenge does not match previously saved code verifier"};
        }
        // Deleting the row makes the code good for one use. It shares the transaction with the new
        // session, so the code is not spent without a session being stored.
        _db.run("DELETE FROM flow_states WHERE id = ?", {std::get<std::string>(r[0])});
        Json session = newSession(std::get<std::string>(r[1]), "pkce");
        transaction.commit();
        return HttpReply::json(200, session);
    }

    HttpReply logout()
    {
        const Caller caller = requireUser();
        const std::string scope = param(_request, "scope");
        if (scope == "local") {
            _db.run("DELETE FROM sessions WHERE id = ?", {caller.sessionId});
        } else if (scope == "others") {
            // Keeps the session that made the request and ends the user's others.
            _db.run("DELETE FROM sessions WHERE user_id = ? AND id <> ?", {caller.userId, caller.sessionId});
        } else {
            // Any other scope, including an absent one, signs the user out everywhere and also
            // voids what is still pending by mail. The two changes are committed together; the
            // scopes above need a single statement each.
            Transaction transaction(_db);
            _db.run("DELETE FROM sessions WHERE user_id = ?", {caller.userId});
            voidPendingTokens(_db, caller.userId, _context.nowMicros());
            transaction.commit();
        }
        return HttpReply::empty(204);
    }

    HttpReply recover()
    {
        const std::string email = emailForLookup(textMember(_body, "email"));
        if (email.empty()) {
            throw AuthFailure{400, "validation_failed", "Password recovery requires an email"};
        }
        // Read before the address is looked up, so a bad challenge is refused in the same way
        // whether or not the account exists.
        const auto pkce = readPkce();
        Transaction transaction(_db);
        // An unknown address sends no mail but gets the same empty 200 reply, so the reply does
        // not tell which addresses are registered.
        if (const auto id = userIdByEmail(email)) {
            mailLink(*id, "recovery", redirectFor(_context, _request), pkce);
        }
        transaction.commit();
        return HttpReply::json(200, Json::object());
    }

    HttpReply resend()
    {
        const std::string type = textMember(_body, "type");
        const std::string email = emailForLookup(textMember(_body, "email"));
        if (type != "signup" && type != "email_change") {
            throw AuthFailure{400, "validation_failed",
                              "Missing one of these types: signup, email_change, sms, phone_change"};
        }
        if (email.empty()) {
            throw AuthFailure{400, "validation_failed", "An email address is required"};
        }
        const auto pkce = readPkce();
        Transaction transaction(_db);
        if (const auto id = userIdByEmail(email); id && type == "signup") {
            const bool confirmed = !std::holds_alternative<std::nullptr_t>(
                _db.query("SELECT email_confirmed_at FROM users WHERE id = ?", {*id})[0][0]);
            // A confirmed address has nothing left to confirm. It is answered with the same 200 as
            // an unknown one, while a pending account gets a new link that replaces its earlier
            // ones.
            if (!confirmed) {
                mailLink(*id, "signup", redirectFor(_context, _request), pkce);
            }
        }
        transaction.commit();
        return HttpReply::json(200, Json::object());
    }

    HttpReply verifyPost()
    {
        const std::string type = textMember(_body, "type");
        const std::string tokenHash = textMember(_body, "token_hash");
        const std::string token = textMember(_body, "token");
        // A token hash identifies the link by itself, so a request that also names an address, a
        // phone number or a redirect is refused instead of having them ignored.
        if (!tokenHash.empty()
            && (!textMember(_body, "email").empty() || !textMember(_body, "phone").empty()
                || !param(_request, "redirect_to").empty())) {
            throw AuthFailure{400, "validation_failed", "Only the token_hash and type should be provided"};
        }
        // The two tests are equal when both values are given or both are missing; exactly one is
        // required.
        if (tokenHash.empty() == token.empty()) {
            throw AuthFailure{400, "validation_failed", "Verify requires either a token or a token hash"};
        }
        const auto kinds = kindsForType(type);
        if (kinds.empty()) {
            throw AuthFailure{400, "validation_failed", "Verify requires a verification type"};
        }
        // Both forms lead to the same stored value: a token is hashed after its prefix is removed,
        // while a token hash only loses the prefix.
        const std::string hash = tokenHash.empty() ? crypto::sha256Hex(stripPkce(token)) : stripPkce(tokenHash);
        Transaction transaction(_db);
        // Runs before spendToken so that a wrong verifier leaves the link unused and the rightful
        // client can still redeem it.
        requireFlowVerifier(hash);
        const auto spent = spendToken(hash, kinds);
        if (!spent) {
            throw AuthFailure{403, "otp_expired", "Email link is invalid or has expired"};
        }
        if (!applyVerified(*spent)) {
            // The first link of an e-mail change must be stored as used although nobody is signed
            // in, because the second link checks for exactly that.
            transaction.commit();
            return HttpReply::json(200, Json{{"msg", kOtherLinkPending}, {"code", 200}});
        }
        // The verifier has been proved by now and the session is issued directly, so the flow is
        // finished and gets no auth code.
        if (!spent->flowStateId.empty()) {
            _db.run("DELETE FROM flow_states WHERE id = ?", {spent->flowStateId});
        }
        Json session = newSession(spent->userId, spent->kind == "recovery" ? "recovery" : "otp");
        transaction.commit();
        return HttpReply::json(200, session);
    }

    // Handles a link opened in a browser, so every outcome, failures included, is a 303 to the
    // redirect address. Errors and tokens go into the fragment, which browsers do not send to a
    // server; an auth code goes into the query.
    HttpReply verifyLink()
    {
        const std::string token = param(_request, "token");
        const std::string type = param(_request, "type");
        const std::string redirect = redirectFor(_context, _request);
        HttpReply reply = HttpReply::empty(303);
        Transaction transaction(_db);
        const auto spent =
            token.empty() ? std::nullopt : spendToken(crypto::sha256Hex(stripPkce(token)), kindsForType(type));
        if (!spent) {
            reply.headers["Location"] = redirect
                                        + "#error=access_denied&error_code=otp_expired"
                                          "&error_description=Email+link+is+invalid+or+has+expired";
            return reply;
        }
        bool complete = false;
        try {
            complete = applyVerified(*spent);
        } catch (const AuthFailure &failure) {
            reply.headers["Location"] = redirect + "#error=access_denied&error_code=" + failure.code;
            return reply;
        }
        if (!complete) {
            reply.headers["Location"] = redirect + "#message=" + percentEncode(kOtherLinkPending);
        } else if (!spent->flowStateId.empty()) {
            const std::string code = crypto::uuidV4();
            _db.run("UPDATE flow_states SET auth_code = ?, created_at = ? WHERE id = ?",
                    {code, _context.nowMicros(), spent->flowStateId});
            reply.headers["Location"] = appendQuery(redirect, "code=" + code);
        } else {
            const Json session = newSession(spent->userId, "otp");
            reply.headers["Location"] = redirect + "#access_token=" + session["access_token"].get<std::string>()
                                        + "&expires_at=" + std::to_string(session["expires_at"].get<std::int64_t>())
                                        + "&expires_in=" + std::to_string(session["expires_in"].get<std::int64_t>())
                                        + "&refresh_token=" + session["refresh_token"].get<std::string>()
                                        + "&token_type=bearer&type=" + type;
        }
        // Reached by all three successful outcomes, the half-finished e-mail change among them,
        // since each has marked its link as used.
        transaction.commit();
        return reply;
    }

    // Password, metadata and address may all be changed in one request, and one transaction covers
    // the writes: a refused address also leaves the password as it was. The password part runs
    // first, so that its voiding of pending links does not reach the links mailed further down.
    HttpReply updateUser()
    {
        const Caller caller = requireUser();
        // Password hashing takes long: it runs before the transaction, so that no write waits for it.
        std::optional<std::string> newPasswordHash;
        if (_body.contains("password") && _body["password"].is_string()) {
            const std::string password = _body["password"].get<std::string>();
            if (const auto weak = weakPasswordMessage(password)) {
                throw AuthFailure{422, "weak_password", *weak, Json{{"weak_password", {{"reasons", {"length"}}}}}};
            }
            const auto stored = _db.query("SELECT encrypted_password FROM users WHERE id = ?", {caller.userId});
            if (stored.empty()) {
                throw AuthFailure{404, "user_not_found", "User not found"};
            }
            // An account without a stored password has nothing to compare with, so any acceptable
            // password may be set.
            if (const auto *hash = std::get_if<std::string>(&stored[0][0]);
                hash && crypto::verifyPassword(password, *hash)) {
                throw AuthFailure{422, "same_password", "New password should be different from the old password."};
            }
            newPasswordHash = crypto::hashPassword(password, _context.settings.passwordIterations);
        }
        Transaction transaction(_db);
        const std::int64_t now = _context.nowMicros();
        if (newPasswordHash) {
            _db.run("UPDATE users SET encrypted_password = ?, updated_at = ? WHERE id = ?",
                    {*newPasswordHash, now, caller.userId});
            // A new password ends every other session: whoever knew the old one (or held one of its refresh tokens)
            // is signed out, and no link mailed before it opens anything.
            _db.run("DELETE FROM sessions WHERE user_id = ? AND id <> ?", {caller.userId, caller.sessionId});
            voidPendingTokens(_db, caller.userId, now);
        }
        if (_body.contains("data") && _body["data"].is_object()) {
            const auto stored = _db.query("SELECT user_metadata FROM users WHERE id = ?", {caller.userId});
            const JsonInput storedMetadata =
                parseJsonInput(stored.empty() ? std::string() : std::get<std::string>(stored[0][0]));
            Json metadata = storedMetadata.value ? *storedMetadata.value : Json::object();
            if (!metadata.is_object()) {
                metadata = Json::object();
            }
            // The given members are laid over the stored ones at the top level: stored
            // `{"a":1,"b":2}` with data `{"b":3}` becomes `{"a":1,"b":3}`. A nested object is
            // replaced as a whole.
            for (const auto &[key, value] : _body["data"].items()) {
                metadata[key] = value;
            }
            // The limit applies to the merged result, since several small updates could otherwise
            // add up to more than a token may carry.
            checkMetadataSize(metadata);
            _db.run("UPDATE users SET user_metadata = ?, updated_at = ? WHERE id = ?",
                    {metadata.dump(), now, caller.userId});
        }
        if (_body.contains("email") && _body["email"].is_string()) {
            const std::string email = checkedEmail(_body["email"].get<std::string>());
            if (const auto other = userIdByEmail(email); other && *other != caller.userId) {
                throw AuthFailure{422, "email_exists", "A user with this email address has already been registered"};
            }
            const auto pkce = readPkce();
            // The account keeps its present address for now; new_email only shows the pending
            // change until applyVerified makes the move.
            _db.run("UPDATE users SET new_email = ?, email_change_sent_at = ? WHERE id = ?",
                    {email, now, caller.userId});
            // A session alone (perhaps a stolen one) does not move the account: the current mailbox confirms the
            // change as well as the new one.
            const std::string redirect = redirectFor(_context, _request);
            // Both links get the same payload, which is how otherEmailChangeLinkFollowed
            // recognizes them as a pair.
            mailLink(caller.userId, kEmailChangeFromCurrent, redirect, pkce, email);
            mailLink(caller.userId, kEmailChangeToNew, redirect, pkce, email);
        }
        // Read within the transaction after all the updates, so the reply shows their outcome. If
        // the user has been deleted meanwhile, this throws user_not_found and nothing is
        // committed.
        Json user = userJson(caller.userId);
        transaction.commit();
        return HttpReply::json(200, user);
    }

    BackendContext &_context;
    Database &_db;
    // Held by reference like the context, so the request must outlive the service object;
    // handleAuth guarantees that by using the object for one call.
    const AuthRequest &_request;
    bool _newErrors;
    Json _body = Json::object();
};

} // namespace

HttpReply handleAuth(BackendContext &context, const AuthRequest &request)
{
    return AuthService(context, request).run();
}

// For callers that hold a plain password. It hashes the password and leaves the rest to
// insertUser, so a caller with a transaction open keeps it open during the slow hashing; signUp
// avoids that by hashing first.
std::string createUser(BackendContext &context, const std::string &email, const std::string &password,
                       const Json &metadata, bool confirmed)
{
    return insertUser(context, email, crypto::hashPassword(password, context.settings.passwordIterations), metadata,
                      confirmed);
}

// Takes a finished hash, not a password, and returns the new id. It neither looks for an existing
// user with the address nor opens a transaction; signUp does both before it calls this.
std::string insertUser(BackendContext &context, const std::string &email, const std::string &passwordHash,
                       const Json &metadata, bool confirmed)
{
    const std::string id = crypto::uuidV4();
    const std::int64_t now = context.nowMicros();
    context.db->run(
        "INSERT INTO users (id, email, encrypted_password, email_confirmed_at, user_metadata, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {id, emailForLookup(email), passwordHash, confirmed ? SqlValue(now) : SqlValue(nullptr),
         metadata.is_object() ? metadata.dump() : "{}", now, now});
    return id;
}

} // namespace backend
