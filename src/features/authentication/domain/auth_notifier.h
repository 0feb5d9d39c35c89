#pragma once

#include "features/authentication/domain/auth_state.h"
#include "platform/async/completion.h"
#include "platform/backend/auth_session.h"
#include "platform/backend/auth_state_change.h"
#include "platform/backend/auth_user.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

class LocaleNotifier;
class QuenlarLogger;
class ZAbortTrigger;
class ZAuthenticationRepository;
class ZSettingsRepository;

// The application's signed-in state. It follows the backend's authentication events (a sign-out, or a session of
// another user, resets the container's per-user state), runs the account operations of the pages, brings the
// interface language in line with the signed-in user's profile after every sign-in, and writes the first settings
// row of a new account.
//
// Every operation reports its failure once (ZAppError::report, under "AuthNotifier.<operation> failed") and
// rethrows it unchanged; pages show ZAppError::message of it. Overlapping operations are not serialised: each
// sets the state when its own step completes. Results that arrive after the holder was rebuilt are dropped.
class AuthNotifier : public ZNotifier<ZAuthState> {
public:
    ZAuthState build() override;

    // loading, then authenticated or unauthenticated by session. Bounded by authOperationTimeoutProvider ("Sign in
    // timed out"); after any failure the local session is cleared, also when a timed-out request answers late.
    QCoro::Task<void> signIn(QString email, QString password);
    // loading, then by session. When the backend signs the new user in at once, the language is applied and the
    // settings row written (the full default row when there is none, else language and newsletter only).
    QCoro::Task<void> signUp(QString email, QString password, QString name, QString localeTag, bool newsletterConsent);
    // loading, then unauthenticated in every case.
    QCoro::Task<void> signOut();
    // Sends the sign-up confirmation e-mail to `email` again (the registration page's address).
    QCoro::Task<void> resendSignupConfirmation(QString email);
    QCoro::Task<void> resetPassword(QString email);
    QCoro::Task<void> updatePassword(QString newPassword);
    QCoro::Task<void> verifyPasswordRecoveryToken(QString tokenHash);
    // A link from an e-mail may belong to another account than the signed-in one, so it is redeemed first and
    // signed in with only once the owner has seen whose it is. The checks return the session that the recovery
    // link's token hash or the sign-in link's code opens and leave the state unchanged. acceptLinkSession signs
    // in with it and ends the session it replaces: passwordRecovery for a recovery link, else by session.
    // declineLinkSession ends it at the backend and never fails.
    QCoro::Task<ZAuthSession> checkPasswordRecoveryLink(QString tokenHash);
    QCoro::Task<ZAuthSession> checkSignInLinkCode(QString code);
    QCoro::Task<void> acceptLinkSession(ZAuthSession session, bool recovery);
    QCoro::Task<void> declineLinkSession(ZAuthSession session);
    QCoro::Task<void> requestEmailChange(QString localeTag);
    QCoro::Task<void> requestEmailChangeVerification(QString token, QString newEmail, QString localeTag);
    QCoro::Task<void> completeEmailChange(QString token, QString localeTag);
    QCoro::Task<void> requestAccountDeletion(QString localeTag);
    // unauthenticated when the deleted account is the signed-in one (signed out, a failed sign-out ignored),
    // else by session.
    QCoro::Task<void> completeAccountDeletion(QString token);

    // The language of the user metadata: "language", else "locale"; only a text counts, and a "language" that is
    // present but no text gives none.
    static std::optional<QString> _metadataLanguage(const ZAuthUser &user);

    // True once after the backend ended the session without the owner's doing (a refused renewal), until the
    // next sign-in: the sign-in page tells the owner why they are there.
    bool takeSessionEndedNotice() { return std::exchange(_sessionEndedNotice, false); }

private:
    void _onAuthStateChanged(const ZAuthStateChange &change);
    QCoro::Task<void> _hydrateLanguageFromProfile(QString source);
    bool _isLanguageHydrationCurrent(const std::shared_ptr<ZAuthenticationRepository> &repository,
                                     const QString &userId, int generation) const;
    static bool _isCurrentUserSession(const std::shared_ptr<ZAuthenticationRepository> &repository,
                                      const QString &userId);
    // Where a sign-up that signed the new user in applies and stores the language.
    struct SignupLanguageTargets {
        std::shared_ptr<ZSettingsRepository> settings;
        std::shared_ptr<LocaleNotifier> locale;
    };
    // Neither reads the container: both run after awaits, when the holder may have been rebuilt.
    QCoro::Task<void> _persistSignupLanguage(std::shared_ptr<ZAuthenticationRepository> repository,
                                             std::shared_ptr<QuenlarLogger> logger, SignupLanguageTargets targets,
                                             QString localeTag, bool newsletterConsent);
    // Never fails.
    QCoro::Task<void> _clearLocalSessionAfterFailedSignIn(std::shared_ptr<ZAuthenticationRepository> repository,
                                                          std::shared_ptr<QuenlarLogger> logger,
                                                          std::chrono::milliseconds timeout);
    // A sign-in that `abandon` aborts; `ended` completes when it is over, however it ends.
    static QCoro::Task<void> _signInUnlessAbandoned(std::shared_ptr<ZAuthenticationRepository> repository,
                                                    QString email, QString password,
                                                    std::shared_ptr<ZAbortTrigger> abandon, ZCompletion<void> ended);
    // Awaits `work`, reports its failure under `context` and rethrows it.
    QCoro::Task<void> _reported(QString context, QCoro::Task<void> work);
    QCoro::Task<ZAuthSession> _reportedLinkCheck(QString context, QCoro::Task<ZAuthSession> check);
    std::shared_ptr<ZAuthenticationRepository> _repository();
    std::shared_ptr<QuenlarLogger> _log();
    ZAuthState _bySession(const std::shared_ptr<ZAuthenticationRepository> &repository) const;
    std::chrono::milliseconds _operationTimeout();
    void _setStateIfAlive(ZAuthState state);

    std::unique_ptr<QObject> _authEventsContext;
    QMetaObject::Connection _authEventsSubscription;
    int _languageHydrationGeneration = 0;
    // The user of the session last seen; a session of another user, or none, starts the per-user state afresh.
    QString _ownerId;
    bool _sessionEndedNotice = false;
};

// Lives as long as the container (not disposed automatically).
extern const ZNotifierProvider<AuthNotifier> authNotifierProvider;
// The time-out of a sign-in and of the session cleanup after a failed one; zero or less means 15 seconds.
extern const ZProvider<std::chrono::milliseconds> authOperationTimeoutProvider;
