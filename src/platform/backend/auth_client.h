#pragma once

#include "platform/async/completion.h"
#include "platform/async/owner_guard.h"
#include "platform/backend/auth_response.h"
#include "platform/backend/auth_state_change.h"
#include "platform/backend/backend_context.h"
#include "platform/backend/secret_store.h"
#include "platform/backend/user_attributes.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class ZAbortTrigger;

enum class ZOtpType {
    signup,
    recovery,
    email
};

// The authentication half of the backend client (/auth/v1): sign-in, sign-up, sign-out, recovery, one-time-token
// verification, user updates, token refresh and the PKCE code exchange. The session lives in memory and in the
// secret store under `storageKey` (the PKCE verifier under `storageKey` + "-code-verifier", removed once a link
// used it); when the secret store does not answer, the session stays in memory only and a warning is logged, and
// the verifier goes to `verifierFallbackStore`, so that a mailed link still opens after a restart. Every change of the
// session is announced with authStateChanged; subscribe() also hands a new listener the latest event.
//
// Failures: AuthApiException / AuthWeakPasswordException / AuthUnknownException for answers of the service,
// AuthRetryableFetchException when a request did not complete (5xx, transport failure, time-out),
// AuthSessionMissingException when an operation needs a session and there is none.
class ZAuthClient : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::shared_ptr<ZSecretStore> secretStore;
        // Where the PKCE verifier is kept when `secretStore` does not answer (a verifier opens nothing by itself: it
        // only completes the token of a link mailed to the owner); null: in memory only.
        std::shared_ptr<ZSecretStore> verifierFallbackStore;
        QString storageKey;
        bool autoRefresh = true;
        // The session is checked every tick and refreshed once it expires within `autoRefreshTicks` ticks.
        std::chrono::milliseconds autoRefreshTick = std::chrono::seconds(30);
        int autoRefreshTicks = 3;
    };

    ZAuthClient(std::shared_ptr<ZBackendContext> context, Options options, QObject *parent = nullptr);
    ~ZAuthClient() override;

    // Restores the stored session (refreshing it when it has expired), announces initialSession and starts the
    // automatic refresh. Never fails for store or network trouble: those are logged.
    QCoro::Task<void> initialize();

    // `abortTrigger` (optional) cancels the sign-in: the request is aborted and no session is applied.
    QCoro::Task<ZAuthResponse> signInWithPassword(QString email, QString password,
                                                  std::shared_ptr<ZAbortTrigger> abortTrigger = {});
    // `data` becomes the user metadata; `emailRedirectTo` the address of the confirmation link (empty: the
    // backend's default). A session in the answer signs the user in; a bare user means "confirm your e-mail".
    QCoro::Task<ZAuthResponse> signUp(QString email, QString password,
                                      nlohmann::ordered_json data = nlohmann::ordered_json::object(),
                                      QString emailRedirectTo = {});
    // Signs out this device. The local session is removed and signedOut announced in every case, also when the
    // server no longer knows the session; a request that did not complete is rethrown afterwards.
    QCoro::Task<void> signOut();
    QCoro::Task<void> resetPasswordForEmail(QString email, QString redirectTo = {});
    // Verifies a one-time token by its hash. A session in the answer is stored; recovery announces
    // passwordRecovery, the other types signedIn.
    QCoro::Task<ZAuthResponse> verifyOtp(ZOtpType type, QString tokenHash);
    // Links from e-mails may belong to another account than the signed-in one, so their session can be held
    // aside until the owner has seen whose it is: verifyLinkToken redeems a link's token as verifyOtp does and
    // exchangeLinkCode its code with the stored PKCE verifier, both without storing or announcing the session (an
    // answer without a session fails); installLinkSession then stores and announces it. discardSession ends a
    // session that is not the current one (a held one, or the one a link's session replaced) at the backend;
    // failures are logged, never thrown.
    QCoro::Task<ZAuthSession> verifyLinkToken(ZOtpType type, QString tokenHash);
    QCoro::Task<ZAuthSession> exchangeLinkCode(QString code);
    QCoro::Task<void> installLinkSession(ZAuthSession session, ZAuthChangeEvent event);
    QCoro::Task<void> discardSession(ZAuthSession session);
    QCoro::Task<void> resend(ZOtpType type, QString email, QString redirectTo = {});
    // Changes the signed-in user (an expired session is refreshed first) and announces userUpdated.
    QCoro::Task<ZAuthUser> updateUser(ZUserAttributes attributes);
    // Exchanges the refresh token for a new session and announces tokenRefreshed. Concurrent calls share one
    // request (a refresh token is good for one use). A refresh token the service refuses ends the session
    // (signedOut with sessionEnded).
    QCoro::Task<ZAuthSession> refreshSession();

    std::optional<ZAuthSession> currentSession() const { return _session; }
    std::optional<ZAuthUser> currentUser() const;
    // True while sessions reach the secret store; false once it failed to answer (memory only).
    bool isPersistent() const { return _persistent; }
    const QString &storageKey() const { return _options.storageKey; }

    // Calls `listener` for every event while `context` lives, and once, on the next loop turn, with the latest
    // event so far (unless a newer one reached it first). Disconnect the result to stop.
    QMetaObject::Connection subscribe(QObject *context, std::function<void(const ZAuthStateChange &)> listener);

    void startAutoRefresh();
    void stopAutoRefresh();
    // One check of the automatic refresh (what every tick runs). Never fails.
    QCoro::Task<void> runAutoRefreshCheck();

Q_SIGNALS:
    void authStateChanged(const ZAuthStateChange &change);

private:
    // What the table interface calls after a 401 (ZBackendContext::renewSession).
    static QCoro::Task<bool> renewRejectedSession(ZAuthClient *client, ZOwnerGuard alive, QByteArray rejectedToken);
    QCoro::Task<ZAuthSession> refreshWith(bool announce);
    QCoro::Task<void> applySession(std::optional<ZAuthSession> session, std::optional<ZAuthChangeEvent> event);
    QCoro::Task<void> persistSession();
    QCoro::Task<QByteArray> createCodeChallenge();
    QCoro::Task<QByteArray> takeCodeVerifier();
    // Removes the verifier a link has used, from memory and from both stores.
    QCoro::Task<void> forgetCodeVerifier();
    QCoro::Task<ZAuthResponse> redeemTokenHash(ZOtpType type, QString tokenHash);
    void setSession(std::optional<ZAuthSession> session);
    // The automatic check runs at least once per expiry margin of the session, so that a short-lived token is
    // renewed before it counts as expired.
    void applyAutoRefreshTick();
    void announce(ZAuthChangeEvent event, bool sessionEnded = false);
    void noteStoreFailure(const QString &what, const QString &reason);
    QString verifierKey() const { return _options.storageKey + QStringLiteral("-code-verifier"); }

    std::shared_ptr<ZBackendContext> _context;
    Options _options;
    std::optional<ZAuthSession> _session;
    std::optional<ZAuthStateChange> _lastEvent;
    quint64 _eventSerial = 0;
    // Counts sign-ins and sign-outs, so that a refresh that ends after one of them is dropped.
    quint64 _sessionGeneration = 0;
    QByteArray _codeVerifier;
    bool _persistent = true;
    bool _persistRunning = false;
    bool _persistDirty = false;
    // Set while a refresh request runs: callers that join it wait on it. It completes when the request ends and
    // fails when the client is destroyed first, so that no joined caller waits for ever.
    std::optional<ZCompletion<void>> _refreshRun;
    std::exception_ptr _lastRefreshError;
    QTimer _ticker;
};
