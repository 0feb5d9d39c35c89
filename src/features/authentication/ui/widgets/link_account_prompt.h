#pragma once

#include "platform/backend/auth_session.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class AuthNotifier;
class AuthStatusCard;
class ZButton;
class ZProviderContainer;

// Holds the session that a link from an e-mail opened until the owner answers, since the link may belong to
// another account than the signed-in one. It names the link's account and, when another account is signed in,
// says that continuing signs that one out. "Continue" signs in with the session (then `accepted`; a failure is
// shown and the session stays held); "Cancel" ends it at the backend (then `declined`). A prompt destroyed while
// it holds a session ends it too. Object names: "linkAccountCard", "linkAccountSwitchCard",
// "linkAccountContinueButton", "linkAccountCancelButton".
class LinkAccountPrompt : public QWidget {
    Q_OBJECT
public:
    explicit LinkAccountPrompt(ZProviderContainer &container, QWidget *parent = nullptr);
    ~LinkAccountPrompt() override;

    // Holds `session` (a recovery link's when `recovery`), replacing and ending one held before.
    void hold(ZAuthSession session, bool recovery);
    // True from hold() until the owner's answer has been carried out.
    bool isHolding() const { return _session.has_value() || _answering; }
    // Cancel, as if the owner had pressed it (the back arrows of the pages).
    void decline();
    // Ends the held session without an answer and without a signal.
    void drop();

Q_SIGNALS:
    void accepted();
    void declined();

private:
    QCoro::Task<void> _accept();
    QCoro::Task<void> _decline();
    void _setBusy(bool busy);
    void _applyTexts();

    ZProviderContainer &_container;
    AuthStatusCard *_card;
    AuthStatusCard *_switchCard;
    ZButton *_continueButton;
    ZButton *_cancelButton;
    std::optional<ZAuthSession> _session;
    std::shared_ptr<AuthNotifier> _notifier;
    bool _recovery = false;
    bool _answering = false;
};
