#pragma once

#include "features/authentication/domain/used_link_tokens.h"
#include "features/settings/ui/locale/settings_strings.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class AuthFrame;
class AuthNotifier;
class AuthStatusCard;
class ZButton;
class ZProviderContainer;
class ZRouterEngine;

// An account page opened by an e-mail link whose token one request spends: the frame with a back arrow, a status
// card, the page's own confirm button where it has one and "Back to sign in" once the outcome is known. Without a
// confirm button the token is sent once, right after the page's first frame (later shows, resizes and theme
// changes send nothing); with one, only a click sends it. A missing token, or one that this run has already spent,
// is refused without a request; a failure shows the message the state holder gives for it. There is no retry on
// the page: the owner opens the link again.
class AccountLinkStatusPage : public QWidget {
    Q_OBJECT
public:
    // The page's texts: the badge, and the heading and the card's sentence while the token is sent, after a
    // success and after a failure (the card shows the failure's own message where there is one); the card's
    // sentence for a missing or spent token.
    struct Texts {
        ZSettingsStrings badge;
        ZSettingsStrings sending;
        ZSettingsStrings succeeded;
        ZSettingsStrings failed;
        ZSettingsStrings unusableToken;
    };

    // The button that sends the token, shown with a warning card until it is clicked.
    struct Confirmation {
        QString buttonName;
        // The button's text and the heading meanwhile.
        ZSettingsStrings action;
        // The card's sentence meanwhile.
        std::function<QString()> message;
    };

    struct Setup {
        // The object names of the page, its card and its "Back to sign in" button.
        QString pageName;
        QString cardName;
        QString backButtonName;
        Texts texts;
        ZUsedLinkTokens::Kind tokenKind;
        // Spends the token.
        std::function<QCoro::Task<void>(AuthNotifier &notifier, const QString &token)> send;
        std::optional<Confirmation> confirmation;
        // Whether spending the token deletes the account (the back arrow then leads to the sign-in page).
        bool deletesAccount = false;
    };

    AccountLinkStatusPage(ZProviderContainer &container, ZRouterEngine &router, Setup setup, QWidget *parent = nullptr);

    AuthFrame *frame() const { return _frame; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Step {
        confirming,
        sending,
        succeeded,
        failed
    };

    void _start();
    QCoro::Task<void> _processToken();
    void _render();

    ZProviderContainer &_container;
    ZRouterEngine &_router;
    const Setup _setup;
    AuthFrame *_frame;
    AuthStatusCard *_card;
    ZButton *_confirmButton = nullptr;
    ZButton *_backButton;
    bool _scheduled = false;
    bool _isProcessing = false;
    Step _step;
    std::optional<QString> _errorMessage;
};
