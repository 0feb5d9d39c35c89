#pragma once

#include <QString>
#include <QWidget>

#include <QCoroTask>

class AuthFrame;
class AuthStatusCard;
class LinkAccountPrompt;
class ZProviderContainer;
class ZRouterEngine;
class ZStateViews;

// The page at /link-sign-in?next=<route>, where an e-mail link that signs in (a confirmation or e-mail change link
// of the code flow: `next` is the link's route with its "code") waits for the owner. Once shown, it redeems the
// code without signing in, names the account the link opens and, when another account is signed in, says that
// continuing signs it out. "Continue" signs in and goes to `next`; "Cancel" and the back arrow end the link's
// session at the backend and go back as from any account action. A code that does not redeem is explained.
class LinkSignInPage : public QWidget {
    Q_OBJECT
public:
    LinkSignInPage(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent = nullptr);

    AuthFrame *frame() const { return _frame; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Step {
        checking,
        account,
        unavailable
    };

    QString _next() const;
    QCoro::Task<void> _check();
    void _leave();
    void _render();

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    AuthFrame *_frame;
    // The card while the code is checked or could not be redeemed, the prompt once it was.
    ZStateViews *_views;
    AuthStatusCard *_card;
    LinkAccountPrompt *_prompt;
    bool _scheduled = false;
    Step _step = Step::checking;
};
