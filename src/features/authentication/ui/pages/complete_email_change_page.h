#pragma once

#include <QWidget>

#include <QCoroTask>

#include <optional>

class AuthFrame;
class AuthStatusCard;
class ZButton;
class ZProviderContainer;
class ZRouterEngine;

// The page at /complete-email-change, opened by the link sent to the new address. Once shown it completes the
// change with the link's token, one time per page, and shows the outcome in its card. There is no retry on the page;
// the owner opens the link again. A token that this run has already spent is refused without a request.
class CompleteEmailChangePage : public QWidget {
    Q_OBJECT
public:
    CompleteEmailChangePage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent = nullptr);

    AuthFrame *frame() const { return _frame; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> _processToken();
    void _render();

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    AuthFrame *_frame;
    AuthStatusCard *_card;
    ZButton *_backButton;
    bool _scheduled = false;
    bool _isProcessing = true;
    bool _isSuccess = false;
    std::optional<QString> _errorMessage;
};
