/*
 * Turns each account operation into one call on the backend client's authentication service or one
 * POST to an account edge function, and logs how it goes. Most public methods are plain functions:
 * they log, start the work and return the task of a static coroutine that holds its own copy of
 * the shared collaborators. Authentication calls mostly run through _logged, edge function calls
 * through _post, which turns a bad HTTP status into an exception. The session stays in the backend
 * client, so one call sees what an earlier one did only by asking that client. Errors go on to the
 * caller, except in clearLocalSession and hasCurrentSession, which catch and log them.
 */
#include "features/authentication/data/authentication_repository.h"

#include "data/supabase/supabase_data_source.h"
#include "platform/backend/auth_client.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/function_call.h"
#include "platform/config/build_settings.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"
#include "utils/bounded_http_client.h"
#include "utils/quenlar_logger.h"

#include <QDateTime>
#include <QMap>
#include <QUrl>
#include <QUrlQuery>

const ZProvider<std::shared_ptr<ZAuthenticationRepository>> authenticationRepositoryProvider{
    QStringLiteral("authenticationRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZAuthenticationRepository>(
            ref.watch(supabaseDataSourceProvider), ref.watch(loggerProvider), ref.watch(boundedHttpClientProvider));
    }};

namespace {

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

// The three collaborators go into one shared constant object, so a coroutine that copies `_shared`
// keeps them all alive with a single reference. `httpClient` is tested before it is moved, so a
// null argument gives a new client and _post can use it unchecked. `dataSource` and `logger` are
// used without a test and must not be null.
ZAuthenticationRepository::ZAuthenticationRepository(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                     std::shared_ptr<QuenlarLogger> logger,
                                                     std::shared_ptr<ZBoundedHttpClient> httpClient)
    : _shared(std::make_shared<Collaborators>(
        Collaborators{std::move(dataSource), std::move(logger),
                      httpClient ? std::move(httpClient) : std::make_shared<ZBoundedHttpClient>()}))
{}

// Writes the done line only after success: an exception leaves through the co_await, so a start
// line without a done line marks a call that failed or is still running. The parameters are taken
// by value because the coroutine outlives the statement that called it; a reference could dangle
// after the first suspension.
QCoro::Task<void> ZAuthenticationRepository::_logged(Shared shared, QString operation, QCoro::Task<void> work)
{
    // `work` started with the call; only its outcome is awaited here.
    co_await std::move(work);
    shared->logger->d(QStringLiteral("ZAuthenticationRepository.") + operation + QStringLiteral(": done"));
}

// Being a plain function, this starts the request before the caller awaits anything, and an
// exception thrown by auth() comes out of the call itself, not out of the task.
QCoro::Task<void> ZAuthenticationRepository::signIn(const QString &email, const QString &password,
                                                    std::shared_ptr<ZAbortTrigger> abortTrigger) const
{
    _shared->logger->d(QStringLiteral("ZAuthenticationRepository.signIn: start"));
    // The continuation drops the response, which gives the void task that _logged takes. A failure
    // skips the continuation and reaches _logged as an exception.
    return _logged(_shared, QStringLiteral("signIn"),
                   _shared->dataSource->auth()
                       .signInWithPassword(email, password, std::move(abortTrigger))
                       .then([](const ZAuthResponse &) {}));
}

QCoro::Task<void> ZAuthenticationRepository::signUp(const QString &email, const QString &password, const QString &name,
                                                    const QString &languageTag, bool newsletterConsent) const
{
    // Only the language and the consent go into the log; the address and the name stay out of it.
    _shared->logger->d(QStringLiteral("ZAuthenticationRepository.signUp: start language=") + languageTag
                       + QStringLiteral(" newsletter=") + boolText(newsletterConsent));
    nlohmann::ordered_json metadata = nlohmann::ordered_json::object();
    // toStdString gives UTF-8, the encoding nlohmann::json expects, so accents survive: "Zoë" is
    // stored as four bytes.
    metadata["name"] = name.toStdString();
    metadata["language"] = languageTag.toStdString();
    metadata["newsletter_consent"] = newsletterConsent;
    // Since the response is dropped, success does not tell the caller whether a session was
    // opened; AuthNotifier::signUp asks hasCurrentSession for that.
    return _logged(_shared, QStringLiteral("signUp"),
                   _shared->dataSource->auth()
                       .signUp(email, password, std::move(metadata), _appActionUrl(QStringLiteral("/verify-email")))
                       .then([](const ZAuthResponse &) {}));
}

QCoro::Task<void> ZAuthenticationRepository::resendSignupConfirmation(const QString &email) const
{
    _shared->logger->d(QStringLiteral("ZAuthenticationRepository.resendSignupConfirmation: start"));
    return _logged(
        _shared, QStringLiteral("resendSignupConfirmation"),
        _shared->dataSource->auth().resend(ZOtpType::signup, email, _appActionUrl(QStringLiteral("/verify-email"))));
}

QCoro::Task<void> ZAuthenticationRepository::resetPassword(const QString &email) const
{
    _shared->logger->d(QStringLiteral("ZAuthenticationRepository.resetPassword: start"));
    return _logged(_shared, QStringLiteral("resetPassword"),
                   _shared->dataSource->auth().resetPasswordForEmail(email, _passwordResetRedirectUrl()));
}

QCoro::Task<void> ZAuthenticationRepository::verifyPasswordRecoveryToken(const QString &tokenHash) const
{
    _shared->logger->d(QStringLiteral("ZAuthenticationRepository.verifyPasswordRecoveryToken: start"));
    return _logged(
        _shared, QStringLiteral("verifyPasswordRecoveryToken"),
        _shared->dataSource->auth().verifyOtp(ZOtpType::recovery, tokenHash).then([](const ZAuthResponse &) {}));
}

// Returns the auth client's task directly, as _logged carries no result; a success therefore
// leaves no done line. The caller has to end the matter with installLinkSession or discardSession,
// otherwise the session it was given stays open at the backend.
QCoro::Task<ZAuthSession> ZAuthenticationRepository::checkPasswordRecoveryLink(const QString &tokenHash) const
{
    _shared->logger->d(QStringLiteral("ZAuthenticationRepository.checkPasswordRecoveryLink: start"));
    return _shared->dataSource->auth().verifyLinkToken(ZOtpType::recovery, tokenHash);
}

// Takes the same direct path as checkPasswordRecoveryLink, with a code in place of a token hash.
QCoro::Task<ZAuthSession> ZAuthenticationRepository::checkSignInLinkCode(const QString &code) const
{
    _shared->logger->d(QStringLiteral("ZAuthenticationRepository.checkSignInLinkCode: start"));
    return _shared->dataSource->auth().exchangeLinkCode(code);
}

// The coroutine called here takes the session by value, so the caller's object may go away while
// the installation is still running.
QCoro::Task<void> ZAuthenticationRepository::installLinkSession(const ZAuthSession &session, bool recovery) const
{
    _shared->logger->d(QStringLiteral("ZAuthenticationRepository.installLinkSession: start"));
    return _logged(_shared, QStringLiteral("installLinkSession"), _installLinkSession(_shared, session, recovery));
}

// Swaps the session and then ends the old one. With token A replaced by token B, A is discarded.
// When both tokens are A, discarding would end the session just installed, so nothing more is
// done; the same holds when there was no earlier session.
QCoro::Task<void> ZAuthenticationRepository::_installLinkSession(Shared shared, ZAuthSession session, bool recovery)
{
    ZAuthClient &auth = shared->dataSource->auth();
    // Copied before the installation, which puts another session in its place; afterwards the old
    // token could no longer be read from the client.
    const std::optional<ZAuthSession> replaced = auth.currentSession();
    // A failure leaves the coroutine here, so the earlier session is not ended at the backend when
    // the new one could not be installed.
    co_await auth.installLinkSession(session,
                                     recovery ? ZAuthChangeEvent::passwordRecovery : ZAuthChangeEvent::signedIn);
    // The owner chose the link's account: the session it replaced is signed out, not left open at the backend.
    if (replaced && replaced->accessToken != session.accessToken)
        co_await auth.discardSession(*replaced);
}

QCoro::Task<void> ZAuthenticationRepository::discardSession(const ZAuthSession &session) const
{
    _shared->logger->d(QStringLiteral("ZAuthenticationRepository.discardSession: start"));
    return _logged(_shared, QStringLiteral("discardSession"), _shared->dataSource->auth().discardSession(session));
}

QCoro::Task<void> ZAuthenticationRepository::updatePassword(const QString &newPassword) const
{
    _shared->logger->d(QStringLiteral("ZAuthenticationRepository.updatePassword: start"));
    ZUserAttributes attributes;
    attributes.password = newPassword;
    return _logged(_shared, QStringLiteral("updatePassword"),
                   _shared->dataSource->auth().updateUser(std::move(attributes)).then([](const ZAuthUser &) {}));
}

// Here a failure reaches the caller; clearLocalSession is the variant for callers that have to go
// on regardless.
QCoro::Task<void> ZAuthenticationRepository::signOut() const
{
    _shared->logger->d(QStringLiteral("ZAuthenticationRepository.signOut: start"));
    return _logged(_shared, QStringLiteral("signOut"), _shared->dataSource->auth().signOut());
}

// Hands over to a static coroutine instead of being one: a member coroutine would keep just
// `this`, which dangles once the repository is destroyed during a suspension.
QCoro::Task<void> ZAuthenticationRepository::clearLocalSession() const { return _clearLocalSession(_shared); }

QCoro::Task<void> ZAuthenticationRepository::_clearLocalSession(Shared shared)
{
    shared->logger->d(QStringLiteral("ZAuthenticationRepository.clearLocalSession: start"));
    std::exception_ptr failure;
    try {
        // auth() is called inside the try as well, so a backend client that does not exist yet is
        // handled like a failed sign-out.
        co_await shared->dataSource->auth().signOut();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        shared->logger->w(QStringLiteral("ZAuthenticationRepository.clearLocalSession ignored (")
                          + errorTypeName(failure) + QStringLiteral(")"));
        // Returning normally makes the task succeed for the caller, and it skips the done line, so
        // the log still tells the two outcomes apart.
        co_return;
    }
    shared->logger->d(QStringLiteral("ZAuthenticationRepository.clearLocalSession: done"));
}

// The answer says nothing about expiry; hasCurrentSession is the test for a session that can still
// be used.
std::optional<ZAuthUser> ZAuthenticationRepository::getCurrentUser() const
{
    std::optional<ZAuthUser> user = _shared->dataSource->currentUser();
    _shared->logger->d(QStringLiteral("ZAuthenticationRepository.getCurrentUser: ")
                       + (user ? user->id : QStringLiteral("null")));
    return user;
}

bool ZAuthenticationRepository::hasCurrentSession() const
{
    try {
        const std::optional<ZAuthSession> session = _shared->dataSource->auth().currentSession();
        // The && guards the dereference. Without a session `expired` is merely false, so the next
        // line has to test `session` again: no session gives false, a live one true, an expired
        // one false.
        const bool expired = session && isSessionExpired(*session);
        const bool answer = session && !expired;
        // Without a session the log shows expired=null, which keeps that case apart from a session
        // that is still valid.
        _shared->logger->d(QStringLiteral("ZAuthenticationRepository.hasCurrentSession: hasSession=")
                           + boolText(bool(session)) + QStringLiteral(" expired=")
                           + (session ? boolText(expired) : QStringLiteral("null"))
                           + QStringLiteral(" requireUnexpired=true -> ") + boolText(answer));
        return answer;
    } catch (...) {
        _shared->logger->w(QStringLiteral("ZAuthenticationRepository.hasCurrentSession fallback (")
                           + errorTypeName(std::current_exception()) + QStringLiteral(")"));
        // Expiry is not looked at on this path: a known user is enough for true.
        return getCurrentUser().has_value();
    }
}

// The device clock is the fallback for the time before the backend client exists. If the device
// says 1000 and the client's context says 880, then 880 is what goes to isExpired, so this class
// and the client judge a session by the same time.
bool ZAuthenticationRepository::isSessionExpired(const ZAuthSession &session) const
{
    qint64 now = QDateTime::currentSecsSinceEpoch();
    if (ZBackendClient *client = ZSupabaseDataSource::_initializedSupabase())
        now = client->context()->nowSeconds();
    return session.isExpired(now);
}

// The returned connection lets the caller stop listening before `context` dies, as AuthNotifier
// does when its build ends.
QMetaObject::Connection
ZAuthenticationRepository::onAuthStateChange(QObject *context,
                                             std::function<void(const ZAuthStateChange &)> listener) const
{
    return _shared->dataSource->onAuthStateChange(context, std::move(listener));
}

// The body names no user: the bearer token of the session, which _requestForUser insists on, tells
// the function who is asking.
QCoro::Task<void> ZAuthenticationRepository::requestEmailChange(const QString &languageTag) const
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["language"] = languageTag.toStdString();
    return _requestForUser(_shared, QStringLiteral("account-request-email-change"), std::move(body));
}

// The token in the body takes the place of a session, so the call is sent whether or not anyone is
// signed in.
QCoro::Task<void> ZAuthenticationRepository::requestEmailChangeVerification(const QString &token,
                                                                            const QString &newEmail,
                                                                            const QString &languageTag) const
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["token"] = token.toStdString();
    body["newEmail"] = newEmail.toStdString();
    body["language"] = languageTag.toStdString();
    return _postIgnoringReply(_shared, QStringLiteral("account-verify-email-change"), std::move(body));
}

QCoro::Task<void> ZAuthenticationRepository::completeEmailChange(const QString &token, const QString &languageTag) const
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["token"] = token.toStdString();
    body["language"] = languageTag.toStdString();
    return _postIgnoringReply(_shared, QStringLiteral("account-complete-email-change"), std::move(body));
}

QCoro::Task<void> ZAuthenticationRepository::requestAccountDeletion(const QString &languageTag) const
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["language"] = languageTag.toStdString();
    return _requestForUser(_shared, QStringLiteral("account-request-account-deletion"), std::move(body));
}

// Has a coroutine of its own because, unlike with the other link functions, the reply's content is
// needed.
QCoro::Task<QString> ZAuthenticationRepository::completeAccountDeletion(const QString &token) const
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["token"] = token.toStdString();
    return _completeAccountDeletion(_shared, std::move(body));
}

QCoro::Task<void> ZAuthenticationRepository::_requestForUser(Shared shared, QString function,
                                                             nlohmann::ordered_json body)
{
    shared->logger->d(QStringLiteral("ZAuthenticationRepository.") + function + QStringLiteral(": start"));
    // Signed out, nothing is sent; a session the local clock calls expired is refreshed before the call.
    const std::optional<ZAuthSession> session = shared->dataSource->auth().currentSession();
    // An empty access token counts as signed out, since it would give a bearer with nothing in it.
    // The exception is thrown inside the coroutine, so the caller meets it when awaiting the task.
    if (!session || session->accessToken.isEmpty())
        throw ZException(QStringLiteral("Not authenticated"));
    // The response is dropped; _post has thrown already if its status was outside the accepted
    // range, so the done line stands for a success.
    co_await _post(shared, function, std::move(body), ZFunctionCall::Bearer::session);
    shared->logger->d(QStringLiteral("ZAuthenticationRepository.") + function + QStringLiteral(": done"));
}

// The counterpart of _requestForUser for calls made from a link: no session is looked up.
QCoro::Task<void> ZAuthenticationRepository::_postIgnoringReply(Shared shared, QString function,
                                                                nlohmann::ordered_json body)
{
    shared->logger->d(QStringLiteral("ZAuthenticationRepository.") + function + QStringLiteral(": start"));
    co_await _post(shared, function, std::move(body), ZFunctionCall::Bearer::anonymousKey);
    shared->logger->d(QStringLiteral("ZAuthenticationRepository.") + function + QStringLiteral(": done"));
}

QCoro::Task<QString> ZAuthenticationRepository::_completeAccountDeletion(Shared shared, nlohmann::ordered_json body)
{
    shared->logger->d(QStringLiteral("ZAuthenticationRepository.completeAccountDeletion: start"));
    QCoro::Task<ZHttpResponse> request = _post(shared, QStringLiteral("account-complete-account-deletion"),
                                               std::move(body), ZFunctionCall::Bearer::anonymousKey);
    const ZHttpResponse response = co_await std::move(request);
    // The last argument, false, turns off parse exceptions: malformed text gives a discarded value
    // instead. An empty body and the text [1] thus both end in the ZFormatException below, the
    // first as unparsable, the second as JSON that is not an object.
    const nlohmann::json reply = nlohmann::json::parse(response.body.toStdString(), nullptr, false);
    if (reply.is_discarded() || !reply.is_object())
        throw ZFormatException(QStringLiteral("The account deletion reply is not a JSON object."));
    const auto id = reply.find("deletedUserId");
    // The order of the tests matters: the end iterator must not be dereferenced, and
    // get<std::string> throws an error of its own on a number. A missing id, the number 7 and ""
    // all give the same message.
    if (id == reply.end() || !id->is_string() || id->get<std::string>().empty())
        throw ZException(QStringLiteral("Invalid account deletion response"));
    // The id lets the caller find out whether the deleted account is the one signed in on this
    // device.
    const QString deletedUserId = QString::fromStdString(id->get<std::string>());
    shared->logger->d(QStringLiteral("ZAuthenticationRepository.completeAccountDeletion: done"));
    co_return deletedUserId;
}

// Scheme, host and port come from the build setting, while path and query are replaced whole: a
// base ending in /a?b=1 gives /verify-email?tryApp=true, with neither /a nor b=1 left. `path` must
// start with a slash, as a QUrl with a host is invalid without it.
QString ZAuthenticationRepository::_appActionUrl(const QString &path) const
{
    QUrl url(ZBuildSettings::webPortalUrl());
    url.setPath(path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("tryApp"), QStringLiteral("true"));
    url.setQuery(query);
    return url.toString();
}

QString ZAuthenticationRepository::_passwordResetRedirectUrl() const
{
    return _appActionUrl(QStringLiteral("/password-reset/update"));
}

QCoro::Task<ZHttpResponse> ZAuthenticationRepository::_post(Shared shared, QString name, nlohmann::ordered_json body,
                                                            ZFunctionCall::Bearer bearer)
{
    // Copied into the callback below, so the HTTP client lives as long as the callback that uses
    // it.
    const std::shared_ptr<ZBoundedHttpClient> httpClient = shared->httpClient;
    // The task is a local: GCC 12 destroys some temporaries of a co_await expression twice.
    QCoro::Task<ZHttpResponse> request =
        ZFunctionCall::post(shared->dataSource->client(), name, std::move(body), bearer,
                            [httpClient](QUrl url, QString text, QMap<QString, QString> headers) {
                                // The callback does just the sending; address, text and headers
                                // arrive ready from ZFunctionCall.
                                return httpClient->post(url, text, headers, edgeFunctionTimeout);
                            });
    const ZHttpResponse response = co_await std::move(request);
    // 200 and 299 pass, 199 and 300 do not, so a redirect answer that gets this far counts as a
    // failure too.
    if (response.statusCode() < 200 || response.statusCode() > 299) {
        // Name and status are all the message holds, for example "account-verify-email-change
        // failed (HTTP 410)"; the reply's body goes neither into the log nor into the exception.
        const QString failure =
            name + QStringLiteral(" failed (HTTP ") + QString::number(response.statusCode()) + QStringLiteral(")");
        shared->logger->e(failure);
        throw ZException(failure);
    }
    co_return response;
}
