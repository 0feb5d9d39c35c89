/*
 * Signs users in, up and out at the backend's authentication service and keeps the resulting
 * session, mirroring its access token in the shared ZBackendContext. initialize() restores a
 * stored session; later sign-ins and sign-outs pass through applySession(), which sets, stores and
 * announces the change. Refreshes pass through refreshWith(), where one request runs at a time and
 * further callers join it. _sessionGeneration grows with each applySession(), so an answer
 * requested under an older session does not overwrite a newer one. After an await, the owner guard
 * is tested before a member is touched.
 */
#include "platform/backend/auth_client.h"

#include "platform/async/owner_guard.h"
#include "platform/backend/backend_error_parser.h"
#include "platform/backend/pkce.h"
#include "platform/errors/auth_exceptions.h"
#include "platform/errors/http_exceptions.h"
#include "platform/errors/z_exception.h"
#include "platform/http/abort_trigger.h"

#include <QCoreApplication>

namespace {

using ordered_json = nlohmann::ordered_json;

QString otpTypeName(ZOtpType type)
{
    switch (type) {
    case ZOtpType::signup:
        return QStringLiteral("signup");
    case ZOtpType::recovery:
        return QStringLiteral("recovery");
    case ZOtpType::email:
        return QStringLiteral("email");
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new enumerator is not handled.
    return {};
}

// Gives the whole query part, or nothing for an empty target, so it can be appended to a path as
// it is. The target is percent-encoded to stay one value: "a/b&c" becomes
// "?redirect_to=a%2Fb%26c".
QString redirectQuery(const QString &redirectTo)
{
    if (redirectTo.isEmpty())
        return {};
    return QStringLiteral("?redirect_to=") + QString::fromLatin1(QUrl::toPercentEncoding(redirectTo));
}

// Built apart from throwClosed() because the destructor needs the error as an exception pointer
// for waiting callers, without throwing it.
ZStateError closedError()
{
    return ZStateError(QStringLiteral("The backend client was shut down during the request."));
}

[[noreturn]] void throwClosed() { throw closedError(); }

// One request to the authentication service. `bearer` is the user's access token; empty sends the anonymous key.
// The answer's JSON (null for an empty body) when the status is 200-299; a typed authentication failure otherwise.
// Only the method and path are logged: bodies carry passwords, tokens and verifiers.
QCoro::Task<nlohmann::json> authRequest(std::shared_ptr<ZBackendContext> context, QByteArray method, QString path,
                                        std::optional<ordered_json> body, QByteArray bearer,
                                        std::shared_ptr<ZAbortTrigger> abortTrigger = {})
{
    ZHttpRequest request;
    request.abortTrigger = std::move(abortTrigger);
    request.method = method;
    request.url = context->url(QStringLiteral("/auth/v1") + path);
    request.setHeader("apikey", context->anonKey);
    request.setHeader("Authorization", QByteArrayLiteral("Bearer ") + (bearer.isEmpty() ? context->anonKey : bearer));
    request.setHeader("Accept", "application/json");
    request.setHeader("X-Supabase-Api-Version", "2024-01-01");
    // Every request that may carry a body says what it is, also one with nothing to say (the sign-out): the
    // transport would otherwise guess a form encoding.
    if (body || method != "GET")
        request.setHeader("Content-Type", "application/json");
    if (body)
        request.body = QByteArray::fromStdString(body->dump());
    // Taken before the request is moved into fetch(). path() leaves out the query, so a redirect
    // target does not reach the log.
    const QString what = QString::fromLatin1(method) + QLatin1Char(' ') + request.url.path();
    context->log(ZBackendLogLevel::debug, QStringLiteral("Auth request %1").arg(what));

    std::exception_ptr transportError;
    ZHttpResponse response;
    try {
        response = co_await context->transport->fetch(std::move(request));
    } catch (...) {
        transportError = std::current_exception();
    }
    if (transportError) {
        // Programming errors pass through unchanged, so that they are not mistaken for a network
        // problem; other transport failures are turned into authentication errors.
        if (isProgrammingError(transportError))
            std::rethrow_exception(transportError);
        context->log(ZBackendLogLevel::debug,
                     QStringLiteral("Auth request %1 did not complete: %2").arg(what, errorTypeName(transportError)));
        std::rethrow_exception(ZBackendErrorParser::authTransportError(transportError));
    }

    const int status = response.statusCode();
    // A redirect that reaches this point, such as a 302, counts as a failure too.
    if (status < 200 || status > 299) {
        context->log(ZBackendLogLevel::debug, QStringLiteral("Auth request %1 failed (HTTP %2)").arg(what).arg(status));
        std::rethrow_exception(ZBackendErrorParser::authError(response));
    }
    if (response.body.trimmed().isEmpty())
        co_return nlohmann::json();
    // With exceptions turned off, the parser marks bad input as discarded instead of throwing, so
    // the caller gets the typed error below and not a parser error.
    auto json = nlohmann::json::parse(response.body.cbegin(), response.body.cend(), nullptr, false);
    if (json.is_discarded())
        throw AuthUnknownException(QStringLiteral("The authentication service answered with a body that is not JSON"),
                                   status);
    co_return json;
}

// Accepts both shapes of answer: a session that contains its user, or a bare user with no session.
// The current time is passed on for reading the session.
ZAuthResponse parseAuthResponse(const nlohmann::json &json, qint64 nowSeconds)
{
    ZAuthResponse response;
    response.session = ZAuthSession::fromJson(json, nowSeconds);
    if (response.session) {
        response.user = response.session->user;
        return response;
    }
    response.user = ZAuthUser::fromJson(json);
    return response;
}

// For calls that are useless without a session. `call` only names the request in the error text.
ZAuthSession requireSession(const ZAuthResponse &response, const char *call)
{
    if (!response.session)
        throw AuthUnknownException(QStringLiteral("The %1 answer holds no session").arg(QLatin1String(call)));
    return *response.session;
}

} // namespace

// Hooks the client to its timer and to the shared context, but starts nothing: the timer runs from
// startAutoRefresh() on, which initialize() calls when the options ask for it.
ZAuthClient::ZAuthClient(std::shared_ptr<ZBackendContext> context, Options options, QObject *parent)
    : QObject(parent), _context(std::move(context)), _options(std::move(options))
{
    connect(&_ticker, &QTimer::timeout, this, [this] {
        // Detached on purpose: the check catches every failure itself and guards its object.
        [[maybe_unused]] auto check = runAutoRefreshCheck();
    });
    // The context is shared and may outlive this client, so the raw pointer travels with a guard
    // that is tested before the pointer is used.
    _context->renewSession = [this, alive = ZOwnerGuard(this)](QByteArray rejectedToken) {
        return renewRejectedSession(this, alive, std::move(rejectedToken));
    };
}

ZAuthClient::~ZAuthClient()
{
    // Removed first, so that a request still using the context does not ask a dying client for a
    // new token.
    _context->renewSession = {};
    if (!_refreshRun)
        return;
    // Callers that joined the refresh still running learn on the next turn of the event loop that it ends without
    // an answer (not inside this destructor, where what they go on to touch may be half gone).
    ZCompletion<void> run = std::move(*_refreshRun);
    _refreshRun.reset();
    const auto fail = [run] {
        // The lambda's captured copy is const and fail() is not. Copies share one state, so
        // failing this one wakes everybody waiting on the run.
        ZCompletion<void> waiters = run;
        waiters.fail(std::make_exception_ptr(closedError()));
    };
    // Without an application object there is no event loop to post to, so the waiters are failed
    // at once rather than left suspended.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), fail, Qt::QueuedConnection);
    else
        fail();
}

// Tells the context whether a request refused with `rejectedToken` is worth repeating: true when a
// newer token is in place. It is static and takes the guard by value because the client may be
// destroyed while the refresh runs.
QCoro::Task<bool> ZAuthClient::renewRejectedSession(ZAuthClient *client, ZOwnerGuard alive, QByteArray rejectedToken)
{
    if (!alive || !client->_session)
        co_return false;
    // Another request renewed the session after this one was sent: repeat it with the newer token.
    if (client->_session->accessToken != rejectedToken)
        co_return true;
    bool renewed = false;
    try {
        co_await client->refreshSession();
        renewed = true;
    } catch (...) {
        // A refused or failed refresh only means "do not repeat", so it becomes false; a
        // programming error still surfaces.
        if (isProgrammingError(std::current_exception()))
            throw;
    }
    // The order matters: `alive` is tested before `client` is dereferenced. The session is checked
    // as well because a sign-out may have ended it during the refresh.
    co_return renewed &&alive && client->_session.has_value();
}

// Restores the session in a fixed order: read it, refresh it if expired, announce the outcome,
// then start the timer. Subscribers therefore get one initialSession event that already reflects
// the refresh.
QCoro::Task<void> ZAuthClient::initialize()
{
    const ZOwnerGuard alive(this);
    auto store = _options.secretStore;
    std::optional<ZAuthSession> restored;
    if (store) {
        const ZSecretReadResult stored = co_await store->read(_options.storageKey);
        if (!alive)
            co_return;
        // Only an unavailable store turns persistence off. A status that is neither this nor ok
        // leaves `restored` empty, and the start goes on signed out.
        if (stored.status == ZSecretStoreStatus::unavailable) {
            noteStoreFailure(QStringLiteral("read"), stored.errorText);
        } else if (stored.status == ZSecretStoreStatus::ok) {
            const auto json = nlohmann::json::parse(stored.value.cbegin(), stored.value.cend(), nullptr, false);
            restored = ZAuthSession::fromStoredJson(json);
            if (!restored) {
                _context->log(ZBackendLogLevel::warning,
                              QStringLiteral("The stored backend session is unreadable and was removed"));
                // Removed so that the next start does not meet the same unreadable entry again.
                co_await store->remove(_options.storageKey);
                if (!alive)
                    co_return;
            }
        }
    } else {
        // With no store configured, memory-only operation is the chosen setup, so no warning is
        // logged.
        _persistent = false;
    }

    if (restored) {
        // Set directly, not through applySession(): the session came from the store, so it needs
        // no writing back, and its event follows below.
        setSession(restored);
        if (restored->isExpired(_context->nowSeconds())) {
            _context->log(ZBackendLogLevel::debug, QStringLiteral("The stored backend session expired; refreshing"));
            try {
                // False keeps the refresh from announcing its own event ahead of initialSession.
                co_await refreshWith(false);
            } catch (const std::exception &) {
                // refreshWith ended the session if the service refused it; a network failure keeps it for the
                // automatic refresh to try again.
                if (alive)
                    _context->log(ZBackendLogLevel::warning,
                                  QStringLiteral("Refreshing the stored backend session failed: %1")
                                      .arg(errorTypeName(std::current_exception())));
            }
            if (!alive)
                co_return;
        }
    }
    _context->log(
        ZBackendLogLevel::debug,
        QStringLiteral("Backend session restored: %1").arg(_session ? QStringLiteral("yes") : QStringLiteral("no")));
    // A stored session whose renewal the service refused has ended: the start says so.
    announce(ZAuthChangeEvent::initialSession, restored && !_session);
    if (_options.autoRefresh)
        startAutoRefresh();
}

// The session becomes current only after the answer passed three checks: the client still exists,
// the caller has not aborted, and the answer holds a session. A failure in any of them leaves the
// previous session in place.
QCoro::Task<ZAuthResponse> ZAuthClient::signInWithPassword(QString email, QString password,
                                                           std::shared_ptr<ZAbortTrigger> abortTrigger)
{
    const ZOwnerGuard alive(this);
    ordered_json body = {{"email", email.toStdString()}, {"password", password.toStdString()}};
    const auto json = co_await authRequest(_context, "POST", QStringLiteral("/token?grant_type=password"),
                                           std::move(body), {}, abortTrigger);
    if (!alive)
        throwClosed();
    // A caller that gave up on the sign-in never receives its session, even when the answer was already read.
    if (abortTrigger && abortTrigger->isTriggered())
        throw RequestAbortedException();
    ZAuthResponse response = parseAuthResponse(json, _context->nowSeconds());
    co_await applySession(requireSession(response, "sign-in"), ZAuthChangeEvent::signedIn);
    co_return response;
}

// The answer may hold a user without a session; then nothing is applied and the caller sees an
// empty `session`. The code challenge is created before the request, so its verifier is already
// kept when a link from this sign-up is followed.
QCoro::Task<ZAuthResponse> ZAuthClient::signUp(QString email, QString password, nlohmann::ordered_json data,
                                               QString emailRedirectTo)
{
    const ZOwnerGuard alive(this);
    const QByteArray challenge = co_await createCodeChallenge();
    if (!alive)
        throwClosed();
    ordered_json body = {{"email", email.toStdString()}, {"password", password.toStdString()}};
    // A null value is sent as an empty object, so the field is always a JSON value other than
    // null.
    body["data"] = data.is_null() ? ordered_json::object() : std::move(data);
    body["code_challenge"] = challenge.toStdString();
    body["code_challenge_method"] = "s256";
    const auto json = co_await authRequest(_context, "POST", QStringLiteral("/signup") + redirectQuery(emailRedirectTo),
                                           std::move(body), {});
    if (!alive)
        throwClosed();
    ZAuthResponse response = parseAuthResponse(json, _context->nowSeconds());
    if (response.session)
        co_await applySession(response.session, ZAuthChangeEvent::signedIn);
    co_return response;
}

// Ends the session at the backend first, while its token is still at hand, then locally whatever
// the backend said. With a 500 answer, for instance, the local session is removed and stored as
// gone, and only then is the failure rethrown. With no session, no request is sent but signedOut
// is still announced.
QCoro::Task<void> ZAuthClient::signOut()
{
    const ZOwnerGuard alive(this);
    std::exception_ptr failure;
    if (_session) {
        try {
            co_await authRequest(_context, "POST", QStringLiteral("/logout?scope=local"), std::nullopt,
                                 _session->accessToken);
        } catch (const AuthApiException &e) {
            // The server no longer knows the session (or the token): the local sign-out goes on all the same.
            const int status = e.statusCode().value_or(0);
            if (status != 401 && status != 403 && status != 404)
                failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive)
            throwClosed();
    }
    // Comes before the rethrow, so that a network failure cannot keep the user signed in on this
    // machine.
    co_await applySession(std::nullopt, ZAuthChangeEvent::signedOut);
    if (failure)
        std::rethrow_exception(failure);
}

// Changes no session. It leaves a code verifier behind, which redeemTokenHash() or
// exchangeLinkCode() picks up when the link is opened.
QCoro::Task<void> ZAuthClient::resetPasswordForEmail(QString email, QString redirectTo)
{
    const ZOwnerGuard alive(this);
    const QByteArray challenge = co_await createCodeChallenge();
    if (!alive)
        throwClosed();
    ordered_json body = {
        {"email", email.toStdString()}, {"code_challenge", challenge.toStdString()}, {"code_challenge_method", "s256"}};
    co_await authRequest(_context, "POST", QStringLiteral("/recover") + redirectQuery(redirectTo), std::move(body), {});
}

// Redeems the token and makes its session current at once. A recovery is announced as
// passwordRecovery rather than signedIn, so listeners can tell the two apart.
QCoro::Task<ZAuthResponse> ZAuthClient::verifyOtp(ZOtpType type, QString tokenHash)
{
    const ZOwnerGuard alive(this);
    ZAuthResponse response = co_await redeemTokenHash(type, tokenHash);
    if (!alive)
        throwClosed();
    if (response.session)
        co_await applySession(response.session, type == ZOtpType::recovery ? ZAuthChangeEvent::passwordRecovery
                                                                           : ZAuthChangeEvent::signedIn);
    co_return response;
}

// Unlike verifyOtp(), leaves the current session as it is. The caller decides what happens to the
// result: installLinkSession() makes it current and discardSession() ends it at the backend.
QCoro::Task<ZAuthSession> ZAuthClient::verifyLinkToken(ZOtpType type, QString tokenHash)
{
    const ZAuthResponse response = co_await redeemTokenHash(type, tokenHash);
    co_return requireSession(response, "link verification");
}

// Shared by both verify calls; it returns the parsed answer and applies nothing.
QCoro::Task<ZAuthResponse> ZAuthClient::redeemTokenHash(ZOtpType type, QString tokenHash)
{
    const ZOwnerGuard alive(this);
    ordered_json body = {{"type", otpTypeName(type).toStdString()}, {"token_hash", tokenHash.toStdString()}};
    // A link of a flow that began with a code challenge is redeemed with its verifier, so the link alone opens
    // no session.
    bool withVerifier = false;
    if (tokenHash.startsWith(QLatin1String("pkce_"))) {
        const QByteArray verifier = co_await takeCodeVerifier();
        if (!alive)
            throwClosed();
        // When no verifier is found, the request still goes out without one and the service
        // decides about it.
        withVerifier = !verifier.isEmpty();
        if (withVerifier)
            body["code_verifier"] = verifier.toStdString();
    }
    const auto json = co_await authRequest(_context, "POST", QStringLiteral("/verify"), std::move(body), {});
    if (!alive)
        throwClosed();
    // Forgotten only after the service accepted the request, so a try that failed on the network
    // can be repeated with the same verifier.
    if (withVerifier) {
        co_await forgetCodeVerifier();
        if (!alive)
            throwClosed();
    }
    co_return parseAuthResponse(json, _context->nowSeconds());
}

// Needs no guard, because nothing of the client is touched after the await.
QCoro::Task<void> ZAuthClient::resend(ZOtpType type, QString email, QString redirectTo)
{
    ordered_json body = {{"type", otpTypeName(type).toStdString()}, {"email", email.toStdString()}};
    co_await authRequest(_context, "POST", QStringLiteral("/resend") + redirectQuery(redirectTo), std::move(body), {});
}

// Sends just the attributes that are set. An expired session is refreshed first, since the request
// carries its access token.
QCoro::Task<ZAuthUser> ZAuthClient::updateUser(ZUserAttributes attributes)
{
    const ZOwnerGuard alive(this);
    if (!_session)
        throw AuthSessionMissingException();
    if (_session->isExpired(_context->nowSeconds())) {
        co_await refreshSession();
        if (!alive)
            throwClosed();
        // The session may have ended during the refresh, so it is tested again before its token is
        // used.
        if (!_session)
            throw AuthSessionMissingException();
    }
    ordered_json body = ordered_json::object();
    if (attributes.email)
        body["email"] = attributes.email->toStdString();
    if (attributes.password)
        body["password"] = attributes.password->toStdString();
    if (attributes.data)
        body["data"] = *attributes.data;
    // A new address brings a confirmation link, so this case gets a code challenge; a change of
    // password or data alone does not.
    if (attributes.email) {
        const QByteArray challenge = co_await createCodeChallenge();
        if (!alive)
            throwClosed();
        body["code_challenge"] = challenge.toStdString();
        body["code_challenge_method"] = "s256";
    }
    const quint64 generation = _sessionGeneration;
    const auto json =
        co_await authRequest(_context, "PUT", QStringLiteral("/user"), std::move(body), _session->accessToken);
    if (!alive)
        throwClosed();
    auto user = ZAuthUser::fromJson(json);
    if (!user)
        throw AuthUnknownException(QStringLiteral("The user update answer holds no user"));
    // A sign-in or sign-out during the request raised the generation, and the answer then belongs
    // to an earlier session. A plain refresh does not raise it, so the copy taken here starts from
    // the renewed tokens and replaces only the user.
    if (_session && generation == _sessionGeneration) {
        ZAuthSession updated = *_session;
        updated.user = *user;
        co_await applySession(updated, ZAuthChangeEvent::userUpdated);
    }
    co_return *user;
}

QCoro::Task<ZAuthSession> ZAuthClient::refreshSession() { return refreshWith(true); }

// Renews the session with its refresh token. The first caller sends the request and later ones
// wait for that run and share its outcome. `announceRefresh` turns off both the success and the
// sign-out event, for a caller that reports the result itself.
QCoro::Task<ZAuthSession> ZAuthClient::refreshWith(bool announceRefresh)
{
    const ZOwnerGuard alive(this);
    if (_refreshRun) {
        // A copy sharing the state, because the member is reset before the waiters are resumed.
        const ZCompletion<void> run = *_refreshRun;
        co_await run.wait();
        if (!alive)
            throwClosed();
        // The completion carries no value, so a joined caller reads the outcome from the members
        // the run left behind.
        if (_lastRefreshError)
            std::rethrow_exception(_lastRefreshError);
        if (!_session)
            throw AuthSessionMissingException();
        // A copy: co_return of a member moves it out (see scripts/check-coroutines).
        co_return ZAuthSession(*_session);
    }
    if (!_session || _session->refreshToken.isEmpty())
        throw AuthSessionMissingException();

    // Set before the first await, so that a second call made while the request runs joins this one
    // and does not send the same refresh token again.
    _refreshRun.emplace();
    _lastRefreshError = nullptr;
    const quint64 generation = _sessionGeneration;
    std::optional<ZAuthSession> refreshed;
    // Kept instead of thrown at once: the run must first be completed below, or the joined callers
    // would wait on.
    std::exception_ptr failure;
    try {
        ordered_json body = {{"refresh_token", _session->refreshToken.toStdString()}};
        const auto json = co_await authRequest(_context, "POST", QStringLiteral("/token?grant_type=refresh_token"),
                                               std::move(body), {});
        if (alive)
            refreshed = requireSession(parseAuthResponse(json, _context->nowSeconds()), "refresh");
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        throwClosed();

    // False when a sign-in or sign-out came in during the request; then the answer, good or bad,
    // leaves the newer session alone. For example, a run begun at generation 3 that returns at
    // generation 4 stores nothing. A retryable network failure also changes nothing, so a later
    // check can try again.
    const bool current = generation == _sessionGeneration;
    if (current && refreshed) {
        setSession(refreshed);
        co_await persistSession();
        if (!alive)
            throwClosed();
        if (announceRefresh && generation == _sessionGeneration)
            announce(ZAuthChangeEvent::tokenRefreshed);
    } else if (current && failure && !isAuthRetryableFetchFailure(failure) && isAuthFailure(failure)) {
        // The service refused the refresh token: the session is over.
        _context->log(ZBackendLogLevel::info,
                      QStringLiteral("The backend refused the refresh token (%1); signing out locally")
                          .arg(errorTypeName(failure)));
        setSession(std::nullopt);
        co_await persistSession();
        if (!alive)
            throwClosed();
        // The second argument marks a session ended by the service, which signOut() does not set
        // for a sign-out the user asked for.
        if (announceRefresh)
            announce(ZAuthChangeEvent::signedOut, true);
    }
    // The order matters: complete() resumes the waiters synchronously, so by then the run must be
    // gone from the member and the error in place for them to read.
    ZCompletion<void> run = std::move(*_refreshRun);
    _refreshRun.reset();
    _lastRefreshError = failure;
    run.complete();
    if (failure)
        std::rethrow_exception(failure);
    co_return *refreshed;
}

// Makes a session obtained by verifyLinkToken() or exchangeLinkCode() the current one, with the
// event the caller chooses.
QCoro::Task<void> ZAuthClient::installLinkSession(ZAuthSession session, ZAuthChangeEvent event)
{
    co_await applySession(std::move(session), event);
}

// Ends a session that was never made current or has been replaced. Failures are logged and not
// passed on, and only the local copy of the context is used after the await.
QCoro::Task<void> ZAuthClient::discardSession(ZAuthSession session)
{
    const std::shared_ptr<ZBackendContext> context = _context;
    try {
        co_await authRequest(context, "POST", QStringLiteral("/logout?scope=local"), std::nullopt, session.accessToken);
    } catch (...) {
        // It is not the current session, so nothing here changes; at the backend it runs out by itself.
        context->log(ZBackendLogLevel::info,
                     QStringLiteral("A session no longer in use could not be ended at the backend (%1)")
                         .arg(errorTypeName(std::current_exception())));
    }
}

// Trades a link's code for a session without installing it. Here a missing verifier is an error
// before any request is sent, while redeemTokenHash() goes on without one.
QCoro::Task<ZAuthSession> ZAuthClient::exchangeLinkCode(QString code)
{
    const ZOwnerGuard alive(this);
    const QByteArray verifier = co_await takeCodeVerifier();
    if (!alive)
        throwClosed();
    if (verifier.isEmpty())
        throw AuthPKCEGrantCodeExchangeError(QStringLiteral("Code verifier could not be found in local storage."));
    ordered_json body = {{"auth_code", code.toStdString()}, {"code_verifier", verifier.toStdString()}};
    const auto json =
        co_await authRequest(_context, "POST", QStringLiteral("/token?grant_type=pkce"), std::move(body), {});
    if (!alive)
        throwClosed();
    ZAuthSession session = requireSession(parseAuthResponse(json, _context->nowSeconds()), "code exchange");
    // Done after the session was read from the answer, so a failed exchange leaves the verifier in
    // place.
    co_await forgetCodeVerifier();
    if (!alive)
        throwClosed();
    co_return session;
}

std::optional<ZAuthUser> ZAuthClient::currentUser() const
{
    if (!_session)
        return std::nullopt;
    return _session->user;
}

// Connects a listener and, if an event was already announced, replays the latest one on a later
// turn of the event loop, so a late subscriber learns the current state. It is never called from
// inside subscribe() itself.
QMetaObject::Connection ZAuthClient::subscribe(QObject *context, std::function<void(const ZAuthStateChange &)> listener)
{
    // Shared because the connection and the replay each copy `deliver`; both then call the same
    // listener object with the same captured state.
    auto shared = std::make_shared<std::function<void(const ZAuthStateChange &)>>(std::move(listener));
    auto logger = _context;
    auto deliver = [shared, logger](const ZAuthStateChange &change) {
        // An exception is stopped here, so that one failing listener neither keeps the others from
        // the event nor breaks the operation that announced it.
        try {
            (*shared)(change);
        } catch (...) {
            logger->log(
                ZBackendLogLevel::error,
                QStringLiteral("An authentication listener failed: %1").arg(errorText(std::current_exception())));
        }
    };
    auto connection = connect(this, &ZAuthClient::authStateChanged, context, deliver);
    if (_lastEvent) {
        const ZAuthStateChange latest = *_lastEvent;
        // If the serial is 4 here and event 5 is announced before the timer fires, the listener
        // gets 5 through the connection and the replay of 4 is dropped.
        const quint64 serial = _eventSerial;
        const ZOwnerGuard alive(this);
        QTimer::singleShot(0, context, [this, alive, latest, serial, connection, deliver] {
            // A listener that already received a newer event, or that was disconnected, gets no replay.
            if (!alive || _eventSerial != serial || !connection)
                return;
            deliver(latest);
        });
    }
    return connection;
}

void ZAuthClient::startAutoRefresh()
{
    applyAutoRefreshTick();
    _ticker.start();
}

// Shortens the interval for sessions with a small expiry margin, so a check falls inside that
// margin. With a 30 s tick and a margin of 10 s the timer runs every 10 s; a margin of 0 or less
// gives 1 s, never a zero interval.
void ZAuthClient::applyAutoRefreshTick()
{
    std::chrono::milliseconds tick = _options.autoRefreshTick;
    if (_session)
        tick = std::min(tick, std::chrono::milliseconds(std::max<qint64>(1, _session->expiryMarginSeconds()) * 1000));
    // Setting the interval of a running QTimer restarts its countdown, so an unchanged value is
    // not set again.
    if (_ticker.intervalAsDuration() != tick)
        _ticker.setInterval(tick);
}

void ZAuthClient::stopAutoRefresh() { _ticker.stop(); }

// Refreshes when the time left is within autoRefreshTicks ticks: with 3 ticks of 30000 ms, once
// 90000 ms or less remain, and also when the expiry has passed. Without a known expiry it does
// nothing, and a refresh already running is left to finish.
QCoro::Task<void> ZAuthClient::runAutoRefreshCheck()
{
    if (!_session || !_session->expiresAt || _refreshRun)
        co_return;
    const qint64 expiresInMs = *_session->expiresAt * 1000 - _context->nowMs();
    if (expiresInMs > qint64(_options.autoRefreshTicks) * _options.autoRefreshTick.count())
        co_return;
    // Held locally because the client may be gone when the failure is logged.
    auto context = _context;
    try {
        co_await refreshSession();
    } catch (...) {
        context->log(
            ZBackendLogLevel::warning,
            QStringLiteral("The automatic session refresh failed: %1").arg(errorTypeName(std::current_exception())));
    }
}

// Replaces the session, or ends it when empty, in this order: memory, store, event. The in-memory
// change happens before the first suspension, so requests started meanwhile use the new token.
QCoro::Task<void> ZAuthClient::applySession(std::optional<ZAuthSession> session, std::optional<ZAuthChangeEvent> event)
{
    const ZOwnerGuard alive(this);
    setSession(std::move(session));
    // Raised even for a sign-out, so a refresh still running finds its generation outdated and
    // drops its outcome.
    ++_sessionGeneration;
    const quint64 generation = _sessionGeneration;
    co_await persistSession();
    if (!alive)
        throwClosed();
    // A sign-in or sign-out that came in while this one was stored announces itself; this one stays quiet.
    if (event && generation == _sessionGeneration)
        announce(*event);
}

// Writes the current session to the store, or removes the entry when there is none. If a write is
// already running, this call returns at once and leaves the work to it, so returning does not mean
// the state is stored.
QCoro::Task<void> ZAuthClient::persistSession()
{
    _persistDirty = true;
    // One writer at a time, and it always writes the newest state: a write that overtook an older one could
    // otherwise leave a signed-out session in the store.
    if (_persistRunning || !_persistent || !_options.secretStore)
        co_return;
    _persistRunning = true;
    const ZOwnerGuard alive(this);
    auto store = _options.secretStore;
    const QString key = _options.storageKey;
    while (alive && _persistDirty && _persistent) {
        // Cleared before the write, so a change during the write sets it again. A sign-out while a
        // sign-in is being written thus leads to a second round, which removes the entry.
        _persistDirty = false;
        ZSecretReadResult result;
        if (_session) {
            const QByteArray value = QByteArray::fromStdString(_session->toJson().dump());
            result = co_await store->write(key, value);
        } else {
            result = co_await store->remove(key);
        }
        if (alive && result.status == ZSecretStoreStatus::unavailable)
            noteStoreFailure(QStringLiteral("write"), result.errorText);
    }
    if (alive)
        _persistRunning = false;
}

// Makes a new verifier, keeps it and returns its challenge for the request. Each call replaces the
// verifier before it, so only the link of the newest flow can be redeemed with it.
QCoro::Task<QByteArray> ZAuthClient::createCodeChallenge()
{
    const ZOwnerGuard alive(this);
    const std::shared_ptr<ZBackendContext> context = _context;
    const QByteArray verifier = ZPkce::generateVerifier();
    _codeVerifier = verifier;
    const QString key = verifierKey();
    auto fallback = _options.verifierFallbackStore;
    bool kept = false;
    if (_persistent && _options.secretStore) {
        auto store = _options.secretStore;
        const ZSecretReadResult result = co_await store->write(key, verifier);
        kept = result.status == ZSecretStoreStatus::ok;
        if (alive && result.status == ZSecretStoreStatus::unavailable)
            noteStoreFailure(QStringLiteral("write"), result.errorText);
    }
    // The fallback store is used only when the secret store is absent, switched off or did not
    // accept the verifier.
    if (!kept && fallback) {
        const ZSecretReadResult result = co_await fallback->write(key, verifier);
        if (result.status != ZSecretStoreStatus::ok)
            context->log(ZBackendLogLevel::warning,
                         QStringLiteral("The code verifier is kept in memory only (%1): a link followed after a "
                                        "restart will not open")
                             .arg(result.errorText));
    }
    co_return ZPkce::challenge(verifier);
}

// Looks in memory, then in the secret store, then in the fallback, and returns an empty array when
// none has it. It removes nothing: forgetCodeVerifier() does that once the verifier was used.
QCoro::Task<QByteArray> ZAuthClient::takeCodeVerifier()
{
    // Returned as a copy, since co_return of the member itself would move it out and a repeated
    // attempt would find it empty.
    if (!_codeVerifier.isEmpty())
        co_return QByteArray(_codeVerifier);
    const ZOwnerGuard alive(this);
    const QString key = verifierKey();
    auto fallback = _options.verifierFallbackStore;
    if (_persistent && _options.secretStore) {
        auto store = _options.secretStore;
        const ZSecretReadResult result = co_await store->read(key);
        if (result.status == ZSecretStoreStatus::ok)
            co_return result.value;
        if (alive && result.status == ZSecretStoreStatus::unavailable)
            noteStoreFailure(QStringLiteral("read"), result.errorText);
    }
    if (fallback) {
        const ZSecretReadResult result = co_await fallback->read(key);
        if (result.status == ZSecretStoreStatus::ok)
            co_return result.value;
    }
    co_return QByteArray();
}

// Clears memory and both stores, since the verifier may have been kept in either. The key and the
// fallback are copied before the first await, so the rest runs without the client.
QCoro::Task<void> ZAuthClient::forgetCodeVerifier()
{
    _codeVerifier.clear();
    const ZOwnerGuard alive(this);
    const QString key = verifierKey();
    auto fallback = _options.verifierFallbackStore;
    if (_persistent && _options.secretStore) {
        auto store = _options.secretStore;
        co_await store->remove(key);
    }
    if (fallback)
        co_await fallback->remove(key);
}

// The one place that assigns _session, which keeps the context's token and the timer interval in
// step with it. It neither stores nor announces, and leaves the generation as it was.
void ZAuthClient::setSession(std::optional<ZAuthSession> session)
{
    _session = std::move(session);
    _context->accessToken = _session ? _session->accessToken : QByteArray();
    applyAutoRefreshTick();
}

void ZAuthClient::announce(ZAuthChangeEvent event, bool sessionEnded)
{
    _lastEvent = ZAuthStateChange{event, _session, sessionEnded};
    // Raised before the signal, so that replays still waiting for an older event find themselves
    // outdated.
    ++_eventSerial;
    _context->log(ZBackendLogLevel::debug, QStringLiteral("Auth event %1").arg(ZAuthStateChange::eventName(event)));
    // A local copy, because a listener may cause another announcement that replaces _lastEvent
    // while this signal is still being delivered.
    const ZAuthStateChange change = *_lastEvent;
    Q_EMIT authStateChanged(change);
}

// Switches to memory-only operation for the rest of this client's life: nothing turns _persistent
// on again, so the warning appears once and the secret store is left alone afterwards.
void ZAuthClient::noteStoreFailure(const QString &what, const QString &reason)
{
    if (!_persistent)
        return;
    _persistent = false;
    _context->log(ZBackendLogLevel::warning,
                  QStringLiteral("The credential store failed to %1 (%2); the backend session is kept in memory only "
                                 "and a new sign-in is needed at the next start")
                      .arg(what, reason));
}

#include "moc_auth_client.cpp"
