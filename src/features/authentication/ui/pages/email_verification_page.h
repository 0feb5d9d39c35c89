#pragma once

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class AuthFrame;
class AuthStatusCard;
class ZButton;
class ZProviderContainer;
class ZRouterEngine;

// The page at /verify-email, where registration leads when the new address must be confirmed first. It names the
// address from the link's query (trimmed; shown as plain text), sends the confirmation e-mail again on request and
// leads back to the sign-in page, signing out on the way. Both actions are AuthNotifier's; the page shows how they
// ended.
class EmailVerificationPage : public QWidget {
    Q_OBJECT
public:
    EmailVerificationPage(ZProviderContainer &container, ZRouterEngine &router, std::optional<QString> email,
                          QWidget *parent = nullptr);

    AuthFrame *frame() const { return _frame; }
    // The address to confirm, trimmed; empty when the link named none.
    QString trimmedEmail() const;

private:
    QCoro::Task<void> _resend();
    QCoro::Task<void> _backToSignIn();
    void _applyTexts();

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    std::optional<QString> _email;
    AuthFrame *_frame;
    AuthStatusCard *_card;
    ZButton *_resendButton;
    ZButton *_backButton;
};
