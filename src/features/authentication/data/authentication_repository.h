#pragma once

#include "platform/backend/auth_session.h"
#include "platform/backend/auth_state_change.h"
#include "platform/backend/auth_user.h"
#include "platform/backend/function_call.h"
#include "platform/http/http_response.h"

#include <nlohmann/json.hpp>

#include <QMetaObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QuenlarLogger;
class ZAbortTrigger;
class ZBoundedHttpClient;
class ZSupabaseDataSource;

// The one place that talks to the backend's authentication service and to the five account edge functions. The
// session itself lives in the backend client; this class keeps no state of its own.
//
// Failures of the authentication service (wrong credentials, unconfirmed address, weak password, network,
// time-outs) reach the caller unchanged; ZAppError::message words them. Nothing is retried. No log line carries a
// password, a token or a token hash.
class ZAuthenticationRepository {
public:
    static constexpr std::chrono::milliseconds edgeFunctionTimeout = std::chrono::seconds(20);

    // Without `httpClient` a client of its own is made (the application passes the shared one).
    ZAuthenticationRepository(std::shared_ptr<ZSupabaseDataSource> dataSource, std::shared_ptr<QuenlarLogger> logger,
                              std::shared_ptr<ZBoundedHttpClient> httpClient = nullptr);

    // `abortTrigger` (optional) abandons the sign-in: its request is aborted and its session never applied.
    QCoro::Task<void> signIn(const QString &email, const QString &password,
                             std::shared_ptr<ZAbortTrigger> abortTrigger = {}) const;
    // The user metadata holds "name", "language" (a locale tag) and "newsletter_consent"; the confirmation link
    // leads to the web portal's /verify-email.
    QCoro::Task<void> signUp(const QString &email, const QString &password, const QString &name,
                             const QString &languageTag, bool newsletterConsent) const;
    // Mails the sign-up confirmation again; its link leads to the web portal's /verify-email, as sign-up's does.
    QCoro::Task<void> resendSignupConfirmation(const QString &email) const;
    // Mails a recovery link that leads to the web portal's /password-reset/update.
    QCoro::Task<void> resetPassword(const QString &email) const;
    // Verifies the token hash of a recovery link; the backend client stores the session and announces
    // passwordRecovery.
    QCoro::Task<void> verifyPasswordRecoveryToken(const QString &tokenHash) const;
    // A link from an e-mail may belong to another account: these redeem a recovery link's token hash or a sign-in
    // link's code and return the session it opens without signing in with it. installLinkSession signs in with
    // it (recovery: announced as passwordRecovery, else as signedIn) and ends the session it replaces at the
    // backend; discardSession ends a held session at the backend and never fails.
    QCoro::Task<ZAuthSession> checkPasswordRecoveryLink(const QString &tokenHash) const;
    QCoro::Task<ZAuthSession> checkSignInLinkCode(const QString &code) const;
    QCoro::Task<void> installLinkSession(const ZAuthSession &session, bool recovery) const;
    QCoro::Task<void> discardSession(const ZAuthSession &session) const;
    QCoro::Task<void> updatePassword(const QString &newPassword) const;
    // Signs this device out: the stored session is removed and signedOut announced.
    QCoro::Task<void> signOut() const;
    // The same sign-out, but it never fails (also not before the backend client exists): failures are logged.
    QCoro::Task<void> clearLocalSession() const;

    std::optional<ZAuthUser> getCurrentUser() const;
    // Whether a session exists that has not expired. Never fails: when the session cannot be read, whether there
    // is a current user.
    bool hasCurrentSession() const;
    // Whether `session` has expired by the backend client's clock.
    bool isSessionExpired(const ZAuthSession &session) const;
    // Every authentication event while `context` lives; a new listener first gets the latest one (next turn).
    QMetaObject::Connection onAuthStateChange(QObject *context,
                                              std::function<void(const ZAuthStateChange &)> listener) const;

    // The account edge functions. Those that act for the signed-in user fail with "Not authenticated" (sending
    // nothing) without a session; the link functions send the anonymous key as bearer. A status outside 200-299
    // fails with "<function> failed (HTTP <status>)".
    QCoro::Task<void> requestEmailChange(const QString &languageTag) const;
    QCoro::Task<void> requestEmailChangeVerification(const QString &token, const QString &newEmail,
                                                     const QString &languageTag) const;
    QCoro::Task<void> completeEmailChange(const QString &token, const QString &languageTag) const;
    QCoro::Task<void> requestAccountDeletion(const QString &languageTag) const;
    // The id of the deleted user; "Invalid account deletion response" when the reply names none.
    QCoro::Task<QString> completeAccountDeletion(const QString &token) const;

    // The web portal's address with `path` and the single query tryApp=true.
    QString _appActionUrl(const QString &path) const;
    QString _passwordResetRedirectUrl() const;

private:
    struct Collaborators {
        std::shared_ptr<ZSupabaseDataSource> dataSource;
        std::shared_ptr<QuenlarLogger> logger;
        std::shared_ptr<ZBoundedHttpClient> httpClient;
    };
    using Shared = std::shared_ptr<const Collaborators>;

    // The coroutines hold the collaborators, so a call may outlive the repository object.
    static QCoro::Task<void> _logged(Shared shared, QString operation, QCoro::Task<void> work);
    static QCoro::Task<void> _clearLocalSession(Shared shared);
    static QCoro::Task<void> _installLinkSession(Shared shared, ZAuthSession session, bool recovery);
    static QCoro::Task<void> _requestForUser(Shared shared, QString function, nlohmann::ordered_json body);
    static QCoro::Task<void> _postIgnoringReply(Shared shared, QString function, nlohmann::ordered_json body);
    static QCoro::Task<QString> _completeAccountDeletion(Shared shared, nlohmann::ordered_json body);
    // POSTs `body` to the edge function `name` (ZFunctionCall) through the bounded client, 20 seconds overall. The
    // response when its status is 200-299.
    static QCoro::Task<ZHttpResponse> _post(Shared shared, QString name, nlohmann::ordered_json body,
                                            ZFunctionCall::Bearer bearer);

    Shared _shared;
};
