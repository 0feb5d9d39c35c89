#pragma once

#include "ui/widgets/form.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

class AuthFrame;
class AuthStatusCard;
class QLabel;
class ZButton;
class ZProviderContainer;
class ZRouterEngine;
class ZStateViews;
class ZSubmitOnEnter;
class ZTextField;

// The page at /email-change, opened by the link that confirms the current address of an e-mail change. The owner
// enters the new address, which the backend confirms with a second link sent there. Works without a session: the
// link's token is the proof. Failures show under the field; a token that this run has already spent is refused
// without a request.
class VerifyEmailChangePage : public QWidget {
    Q_OBJECT
public:
    VerifyEmailChangePage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent = nullptr);

    AuthFrame *frame() const { return _frame; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> _submit();
    void _render();

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    AuthFrame *_frame;
    ZStateViews *_views;
    QWidget *_formView;
    ZTextField *_emailField;
    QLabel *_errorLabel;
    ZButton *_submitButton;
    ZSubmitOnEnter *_submitOnEnter;
    QWidget *_successView;
    AuthStatusCard *_successCard;
    ZButton *_backButton;
    ZForm _form;
    bool _isSubmitting = false;
    bool _verificationSent = false;
    bool _focused = false;
    std::optional<QString> _sentEmail;
    std::optional<QString> _errorMessage;
};
