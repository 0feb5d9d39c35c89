#pragma once

#include "ui/widgets/form.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <optional>

class AuthFrame;
class LinkAccountPrompt;
class AuthStatusCard;
class QLabel;
class ZButton;
class ZProviderContainer;
class ZRouterEngine;
class ZStateViews;
class ZTextField;

enum class PasswordResetMode {
    request,
    update
};

// The token hash of a recovery link: the query value "token_hash", trimmed, when "type" is exactly "recovery" and
// the trimmed value is not empty; otherwise none.
std::optional<QString> passwordRecoveryTokenHashFromUri(const QUrl &uri);
// Whether a failed password update means that the new password equals the old one: the authentication service's
// error code "same_password", or a message that speaks of the new and the old password being the same or
// having to differ.
bool isReusedPasswordUpdateError(const std::exception_ptr &error);
// The text shown for a failed password update.
QString passwordUpdateErrorMessage(const std::exception_ptr &error);

// Both halves of a password reset. Request mode (/password-reset): the account's address, to which the backend
// sends a recovery e-mail. Update mode (/password-reset/update): the recovery link's token is verified once, which
// opens a recovery session, and the owner chooses a new password; missing, expired and already used links are
// explained, with a retry of a failed verification and the way back to a new request. Leaving a recovery session
// with the back arrow signs it out.
//
// A recovery link may belong to another account than the signed-in one: the session it opens is held aside
// until the owner, shown whose account it is (and that the signed-in one would be signed out), continues with
// it. Cancelling, the back arrow or leaving the page ends the held session at the backend and changes nothing
// here.
//
// The token is verified when the page is created and when the router's location changes, never on a resize or a
// theme change. A token that this run has already verified is not sent again.
//
// Each step has a view of its own, built once for the page's mode; a state change shows another one and changes
// texts in place, so what the owner typed stays.
class PasswordResetPage : public QWidget {
    Q_OBJECT
public:
    PasswordResetPage(ZProviderContainer &container, ZRouterEngine &router, PasswordResetMode mode,
                      QWidget *parent = nullptr);

    PasswordResetMode mode() const { return _mode; }
    AuthFrame *frame() const { return _frame; }

private:
    QCoro::Task<void> _submit();
    QCoro::Task<void> _updatePassword();
    void _verifyRecoveryTokenFromUrl();
    void _beginRecoveryTokenVerification(const QString &tokenHash);
    QCoro::Task<void> _verifyRecoveryToken(QString tokenHash);
    void _retryRecoveryTokenVerification();
    QCoro::Task<void> _leavePasswordRecoveryDeepLink();

    QWidget *_buildRequestForm();
    QWidget *_buildSentView();
    QWidget *_buildCheckingView();
    QWidget *_buildAccountPrompt();
    QWidget *_buildUpdateForm();
    QWidget *_buildLinkButtons();
    QWidget *_buildCompleteView();

    std::optional<QString> _currentTokenHash() const;
    void _render();
    void _renderRequest();
    void _renderUpdate();

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    const PasswordResetMode _mode;
    AuthFrame *_frame;
    ZStateViews *_views;
    // Request mode.
    QWidget *_requestForm = nullptr;
    ZTextField *_emailField = nullptr;
    QLabel *_securityNote = nullptr;
    ZButton *_sendButton = nullptr;
    QWidget *_sentView = nullptr;
    AuthStatusCard *_sentCard = nullptr;
    ZButton *_sentBackButton = nullptr;
    // Update mode.
    QWidget *_checkingView = nullptr;
    LinkAccountPrompt *_accountPrompt = nullptr;
    QWidget *_updateForm = nullptr;
    ZTextField *_passwordField = nullptr;
    ZTextField *_confirmPasswordField = nullptr;
    ZButton *_updateButton = nullptr;
    QWidget *_linkButtons = nullptr;
    ZButton *_retryButton = nullptr;
    ZButton *_requestLinkButton = nullptr;
    QWidget *_completeView = nullptr;
    AuthStatusCard *_completeCard = nullptr;
    ZButton *_continueButton = nullptr;

    ZForm _requestFormFields;
    ZForm _updateFormFields;
    bool _isSubmitting = false;
    bool _isComplete = false;
    bool _isVerifyingToken = false;
    bool _tokenVerificationFailed = false;
    std::optional<QString> _verifyingTokenHash;
    std::optional<QString> _verifiedTokenHash;
};
