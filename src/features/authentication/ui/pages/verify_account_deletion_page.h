#pragma once

#include <QWidget>

#include <QCoroTask>

#include <optional>

class AuthFrame;
class AuthStatusCard;
class ZButton;
class ZProviderContainer;
class ZRouterEngine;

// The page at /verify-delete-account, opened by the link that confirms an account deletion. Nothing happens on
// arrival: only the "Delete account" button sends the link's token, after which the page shows the outcome, also
// when the deletion signed the owner out. A token that this run has already spent is refused without a request.
class VerifyAccountDeletionPage : public QWidget {
    Q_OBJECT
public:
    VerifyAccountDeletionPage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent = nullptr);

    AuthFrame *frame() const { return _frame; }

private:
    QCoro::Task<void> _processToken();
    void _render();

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    AuthFrame *_frame;
    AuthStatusCard *_card;
    ZButton *_deleteButton;
    ZButton *_backButton;
    bool _isProcessing = false;
    bool _isDeleted = false;
    std::optional<QString> _errorMessage;
};
