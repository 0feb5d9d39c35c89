/*
 * Serves two flows chosen by the mode: asking for a reset link, and setting a new password from
 * such a link. Each flow has its own views, and _render picks the current one from the page's
 * flags; the update flow also looks at the location, the account prompt and the auth state. In the
 * update flow a token hash from the location is checked first, the resulting session waits in the
 * prompt for the owner's consent, and only then does the password form appear. Coroutines change
 * the flags and render again, testing after each wait that the page still exists.
 */
#include "features/authentication/ui/pages/password_reset_page.h"

#include "features/authentication/domain/auth_notifier.h"
#include "features/authentication/domain/used_link_tokens.h"
#include "features/authentication/ui/locale/authentication_strings.h"
#include "features/authentication/ui/widgets/account_field_rules.h"
#include "features/authentication/ui/widgets/auth_frame.h"
#include "features/authentication/ui/widgets/auth_status_card.h"
#include "features/authentication/ui/widgets/link_account_prompt.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/errors/auth_exceptions.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "providers/data_providers.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/navigation_actions.h"
#include "ui/widgets/page_action.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/state_views.h"
#include "ui/widgets/text_field.h"
#include "utils/app_error.h"
#include "utils/quenlar_logger.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QUrlQuery>
#include <QVBoxLayout>

using enum ZAuthenticationStrings;

namespace {

// Gives the views a common spacing of 14 without margins; a view that needs margins sets them on
// the returned layout, as the checking view does.
QVBoxLayout *column(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    return layout;
}

} // namespace

// "?type=recovery&token_hash=ab12" gives "ab12". Another type, a missing hash or one made of
// spaces gives nullopt, so a returned hash is not empty. The type must match exactly, including
// its case.
std::optional<QString> passwordRecoveryTokenHashFromUri(const QUrl &uri)
{
    const QUrlQuery query(uri);
    if (query.queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded) != QLatin1String("recovery"))
        return std::nullopt;
    const QString tokenHash = query.queryItemValue(QStringLiteral("token_hash"), QUrl::FullyDecoded).trimmed();
    if (tokenHash.isEmpty())
        return std::nullopt;
    return tokenHash;
}

// An exception_ptr does not reveal its type, so the error is thrown again and caught by type. Null
// and errors other than AuthException give false.
bool isReusedPasswordUpdateError(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const AuthException &authError) {
        if (authError.code() == QLatin1String("same_password"))
            return true;
        // Without the code the wording decides, and all three parts must be there. "New password
        // should be different from the old password" matches; "New password must differ from old
        // password" does not, as it contains neither "different" nor "same".
        const QString message = authError.message().toLower();
        return message.contains(QLatin1String("new password")) && message.contains(QLatin1String("old password"))
               && (message.contains(QLatin1String("different")) || message.contains(QLatin1String("same")));
    } catch (...) {
        return false;
    }
}

// The reused password is tested first because it has a text of its own that tells the owner what
// to change; other errors go through the general conversion.
QString passwordUpdateErrorMessage(const std::exception_ptr &error)
{
    if (isReusedPasswordUpdateError(error))
        return ::tr(newPasswordSameAsOld);
    return ZAppError::message(error, ::tr(passwordUpdateFailed));
}

PasswordResetPage::PasswordResetPage(ZProviderContainer &container, ZRouterEngine &router, PasswordResetMode mode,
                                     QWidget *parent)
    : QWidget(parent), _container(container), _router(router), _mode(mode), _frame(new AuthFrame(this)),
      _views(new ZStateViews)
{
    setObjectName(QStringLiteral("passwordResetPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    _views->setObjectName(QStringLiteral("passwordResetContent"));
    // Only the widgets of the current mode are built. Code for one mode must therefore stay away
    // from the other's widgets, which is why _render splits by mode and the link check returns
    // early for a request.
    if (_mode == PasswordResetMode::request) {
        _views->add(_buildRequestForm());
        _views->add(_buildSentView());
    } else {
        _views->add(_buildCheckingView());
        _views->add(_buildAccountPrompt());
        _views->add(_buildUpdateForm());
        _views->add(_buildLinkButtons());
        _views->add(_buildCompleteView());
    }
    _frame->setContent(_views);
    _frame->setShowBackButton(true);
    // An update may have a held or a recovery session to end before leaving, so it has its own way
    // out. A completed request goes straight to /login instead of back through the history.
    _frame->setOnBack([this] {
        if (_mode == PasswordResetMode::update)
            fireAndForget(_leavePasswordRecoveryDeepLink(),
                          QStringLiteral("PasswordResetPage._leavePasswordRecoveryDeepLink"));
        else if (_isComplete)
            _router.go(QStringLiteral("/login"));
        else
            popOrGo(_router, QStringLiteral("/login"));
    });

    // The verification starts before the first render, which then shows the checking view.
    _verifyRecoveryTokenFromUrl();
    // The location can change under a living page, for example when a second link is opened. A new
    // hash starts a new check; the same one is skipped while it is being checked or once it is
    // verified, and the page is just drawn again.
    connect(&_router, &ZRouterEngine::locationChanged, this, [this] {
        // A page that the router has put aside (below the top, or on its way out) leaves the new location alone.
        if (isHidden())
            return;
        _verifyRecoveryTokenFromUrl();
        _render();
    });
    ZLocaleState::bindTexts(this, [this] { _render(); });
    // Only the update views depend on the auth state; the request views are drawn from the page's
    // own flags.
    if (_mode == PasswordResetMode::update)
        zWatch(this, _container, authNotifierProvider, [this](const ZAuthState &) { _render(); });
}

// Request: the address and the note.
QWidget *PasswordResetPage::_buildRequestForm()
{
    _requestForm = new QWidget;
    _requestForm->setObjectName(QStringLiteral("passwordResetRequestForm"));
    QVBoxLayout *request = column(_requestForm);
    _emailField = new ZTextField;
    _emailField->setObjectName(QStringLiteral("passwordResetEmailField"));
    _emailField->setLeadingIcon(QStringLiteral("mail"));
    _emailField->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase
                                                 | Qt::ImhNoPredictiveText);
    _emailField->setValidator(zAccountEmailError);
    connect(_emailField, &ZTextField::submitted, this, [this] {
        // Enter in the field bypasses the button, so both handlers test _isSubmitting to keep a
        // second request from starting.
        if (!_isSubmitting)
            fireAndForget(_submit(), QStringLiteral("PasswordResetPage._submit"));
    });
    request->addWidget(_emailField);
    // _submit validates this form, which is separate from the one for the new password.
    _requestFormFields.add(_emailField);
    auto *note = new QFrame;
    note->setObjectName(QStringLiteral("passwordResetNote"));
    ZStyleVariant::set(note, ZStyleVariant::tile);
    auto *noteLayout = new QHBoxLayout(note);
    noteLayout->setContentsMargins(14, 12, 14, 12);
    _securityNote = new QLabel;
    _securityNote->setObjectName(QStringLiteral("passwordResetSecurityNote"));
    _securityNote->setTextFormat(Qt::PlainText);
    _securityNote->setWordWrap(true);
    ZStyleVariant::setProperty(_securityNote, ZStyleVariant::textStyleProperty, "bodyMedium");
    noteLayout->addWidget(_securityNote);
    request->addWidget(note);
    _sendButton = new ZButton({}, ZButton::Variant::filled);
    _sendButton->setObjectName(QStringLiteral("passwordResetSendButton"));
    connect(_sendButton, &QPushButton::clicked, this, [this] {
        if (!_isSubmitting)
            fireAndForget(_submit(), QStringLiteral("PasswordResetPage._submit"));
    });
    request->addWidget(_sendButton);
    return _requestForm;
}

// Request: the link is on its way.
QWidget *PasswordResetPage::_buildSentView()
{
    // The view is built without texts; _renderRequest sets them, so they follow the language and
    // the address in the field.
    _sentView = new QWidget;
    _sentView->setObjectName(QStringLiteral("passwordResetSentView"));
    QVBoxLayout *sent = column(_sentView);
    _sentCard = new AuthStatusCard;
    _sentCard->setObjectName(QStringLiteral("passwordResetSentCard"));
    _sentCard->setIcon(QStringLiteral("mark_email_read"), AuthStatusCard::Tone::primary);
    sent->addWidget(_sentCard);
    _sentBackButton = new ZButton({}, ZButton::Variant::filled);
    _sentBackButton->setObjectName(QStringLiteral("passwordResetSentBackButton"));
    connect(_sentBackButton, &QPushButton::clicked, this, [this] { _router.go(QStringLiteral("/login")); });
    sent->addWidget(_sentBackButton);
    return _sentView;
}

// Update: checking the link.
QWidget *PasswordResetPage::_buildCheckingView()
{
    _checkingView = new QWidget;
    _checkingView->setObjectName(QStringLiteral("passwordResetCheckingView"));
    QVBoxLayout *checking = column(_checkingView);
    // Replaces the zero margins from column() to keep the spinner clear of the content above and
    // below.
    checking->setContentsMargins(0, 24, 0, 24);
    auto *spinner = new ZSpinner(36, 3.0);
    spinner->setObjectName(QStringLiteral("passwordResetCheckingSpinner"));
    checking->addWidget(spinner, 0, Qt::AlignHCenter);
    return _checkingView;
}

// Update: whose account the link opens, before it is signed in with.
QWidget *PasswordResetPage::_buildAccountPrompt()
{
    _accountPrompt = new LinkAccountPrompt(_container);
    _accountPrompt->setObjectName(QStringLiteral("passwordResetAccountPrompt"));
    connect(_accountPrompt, &LinkAccountPrompt::accepted, this, [this] {
        // A successful check leaves its hash in _verifyingTokenHash until the owner agrees.
        // Without this copy the location's hash would still count as unverified, and _renderUpdate
        // would keep showing the checking view once the prompt holds nothing.
        _verifiedTokenHash = _verifyingTokenHash;
        _render();
    });
    // Nothing changed here: the owner goes back as from any account action.
    connect(_accountPrompt, &LinkAccountPrompt::declined, this,
            [this] { exitAccountAction(_router, _container.read(authNotifierProvider)); });
    return _accountPrompt;
}

// Update: the new password.
QWidget *PasswordResetPage::_buildUpdateForm()
{
    _updateForm = new QWidget;
    _updateForm->setObjectName(QStringLiteral("passwordResetUpdateForm"));
    QVBoxLayout *update = column(_updateForm);
    _passwordField = new ZTextField;
    _passwordField->setObjectName(QStringLiteral("passwordResetPasswordField"));
    _passwordField->setLeadingIcon(QStringLiteral("lock"));
    _passwordField->setPassword(true);
    // The length counts UTF-16 code units of the value as typed.
    _passwordField->setValidator(zNewPasswordError);
    _confirmPasswordField = new ZTextField;
    connect(_passwordField, &ZTextField::submitted, this, [this] { _confirmPasswordField->lineEdit()->setFocus(); });
    _confirmPasswordField->setObjectName(QStringLiteral("passwordResetConfirmPasswordField"));
    _confirmPasswordField->setLeadingIcon(QStringLiteral("lock_reset"));
    _confirmPasswordField->setPassword(true);
    // The empty case comes first so that an untouched field asks for a confirmation instead of
    // reporting a mismatch. The comparison is exact and reads the first field at the moment of
    // validation, so an edit there counts too.
    _confirmPasswordField->setValidator([this](const QString &value) {
        if (value.isEmpty())
            return ::tr(confirmPassword);
        return value == _passwordField->text() ? QString() : ::tr(passwordsDoNotMatch);
    });
    connect(_confirmPasswordField, &ZTextField::submitted, this, [this] {
        // As in the request form, Enter and the button share one flag, so the two cannot start
        // parallel updates.
        if (!_isSubmitting)
            fireAndForget(_updatePassword(), QStringLiteral("PasswordResetPage._updatePassword"));
    });
    update->addWidget(_passwordField);
    update->addWidget(_confirmPasswordField);
    _updateFormFields.add(_passwordField);
    _updateFormFields.add(_confirmPasswordField);
    _updateButton = new ZButton({}, ZButton::Variant::filled);
    _updateButton->setObjectName(QStringLiteral("passwordResetUpdateButton"));
    connect(_updateButton, &QPushButton::clicked, this, [this] {
        if (!_isSubmitting)
            fireAndForget(_updatePassword(), QStringLiteral("PasswordResetPage._updatePassword"));
    });
    update->addWidget(_updateButton);
    return _updateForm;
}

// Update: a link that cannot be used.
QWidget *PasswordResetPage::_buildLinkButtons()
{
    // One view serves both expired and invalid links; _renderUpdate changes the heading and
    // decides whether the retry button shows.
    _linkButtons = new QWidget;
    _linkButtons->setObjectName(QStringLiteral("passwordResetLinkButtons"));
    QVBoxLayout *links = column(_linkButtons);
    _retryButton = new ZButton({}, ZButton::Variant::filled);
    _retryButton->setObjectName(QStringLiteral("passwordResetRetryButton"));
    connect(_retryButton, &QPushButton::clicked, this, [this] { _retryRecoveryTokenVerification(); });
    links->addWidget(_retryButton);
    _requestLinkButton = new ZButton({}, ZButton::Variant::outlined);
    _requestLinkButton->setObjectName(QStringLiteral("passwordResetRequestLinkButton"));
    // Leads to the request flow, where a new link can be ordered.
    connect(_requestLinkButton, &QPushButton::clicked, this, [this] { _router.go(QStringLiteral("/password-reset")); });
    links->addWidget(_requestLinkButton);
    return _linkButtons;
}

// Update: done.
QWidget *PasswordResetPage::_buildCompleteView()
{
    _completeView = new QWidget;
    _completeView->setObjectName(QStringLiteral("passwordResetCompleteView"));
    QVBoxLayout *complete = column(_completeView);
    _completeCard = new AuthStatusCard;
    _completeCard->setObjectName(QStringLiteral("passwordResetCompleteCard"));
    _completeCard->setIcon(QStringLiteral("check_circle"), AuthStatusCard::Tone::positive);
    complete->addWidget(_completeCard);
    _continueButton = new ZButton({}, ZButton::Variant::filled);
    _continueButton->setObjectName(QStringLiteral("passwordResetContinueButton"));
    connect(_continueButton, &QPushButton::clicked, this, [this] { _router.go(QStringLiteral("/")); });
    complete->addWidget(_continueButton);
    return _completeView;
}

// Parsed from the router's location on each call, so the result follows a location change without
// a stored copy to keep in step.
std::optional<QString> PasswordResetPage::_currentTokenHash() const
{
    return passwordRecoveryTokenHashFromUri(QUrl(_router.currentLocation()));
}

void PasswordResetPage::_render()
{
    if (_mode == PasswordResetMode::request)
        _renderRequest();
    else
        _renderUpdate();
}

void PasswordResetPage::_renderRequest()
{
    _frame->setBadge(::tr(passwordRecoveryBadge));
    // _isComplete alone decides between the form and the confirmation, and only _submit sets it in
    // this mode.
    _views->setCurrent(_isComplete ? _sentView : _requestForm);
    if (_isComplete) {
        _frame->setTitle(::tr(checkYourEmailTitle));
        _frame->setSubtitle(::tr(resetLinkOnWaySubtitle));
        // The address as typed; the card shows it as plain text.
        _sentCard->setText(::trArgs(resetEmailSentBody, {{QStringLiteral("email"), _emailField->text()}}));
        _sentBackButton->setText(::tr(backToSignIn));
    } else {
        _frame->setTitle(::tr(resetPassword));
        _frame->setSubtitle(::tr(resetPasswordFormSubtitle));
    }
    _emailField->setLabel(::tr(email));
    _emailField->setHint(::tr(ZGeneralStrings::emailPlaceholder));
    _securityNote->setText(::tr(resetLinkSecurityNote));
    _sendButton->setText(::tr(sendResetLinkButton));
    _sendButton->setBusy(_isSubmitting);
}

// Derives the view from scratch on each call, so there is no stored view that could disagree with
// the flags. The order of the tests is the rule: the first one that holds wins.
void PasswordResetPage::_renderUpdate()
{
    const std::optional<QString> tokenHash = _currentTokenHash();
    const ZAuthState state = _container.read(authNotifierProvider);
    enum class View {
        complete,
        account,
        checking,
        form,
        expired,
        required
    };
    View view = View::required;
    // Completion is tested first because the owner can still be signed in after the update, and
    // the auth state would then bring the password form back.
    if (_isComplete) {
        view = View::complete;
    } else if (_accountPrompt->isHolding()) {
        view = View::account;
    } else if (_isVerifyingToken || (tokenHash && tokenHash != _verifiedTokenHash && !_tokenVerificationFailed)) {
        // A hash that is neither verified nor failed also counts as being checked. This keeps the
        // form from showing for an account that is already signed in while the link's own account
        // is still unknown.
        view = View::checking;
    } else if (state == ZAuthState::passwordRecovery || state == ZAuthState::authenticated) {
        // No hash is needed here: an owner who is signed in without a link also gets the form.
        view = View::form;
    } else {
        // A link can arrive with an error in its query instead of a hash. The presence of one of
        // the three names is enough, whatever its value: "?error_code=x" gives the expired view,
        // while a location with no query gives the required one.
        const QUrlQuery query(QUrl(_router.currentLocation()));
        const bool linkError = query.hasQueryItem(QStringLiteral("error"))
                               || query.hasQueryItem(QStringLiteral("error_code"))
                               || query.hasQueryItem(QStringLiteral("error_description"));
        view = _tokenVerificationFailed || linkError ? View::expired : View::required;
    }

    _frame->setBadge(::tr(passwordRecoveryBadge));
    switch (view) {
    case View::complete:
        _frame->setTitle(::tr(passwordUpdatedTitle));
        _frame->setSubtitle(::tr(passwordUpdatedSubtitle));
        break;
    case View::account:
        _frame->setTitle(::tr(linkAccountTitle));
        _frame->setSubtitle(::tr(linkAccountSubtitle));
        break;
    case View::checking:
        _frame->setTitle(::tr(resetPassword));
        _frame->setSubtitle(::tr(chooseNewPasswordSubtitle));
        break;
    case View::form:
        _frame->setTitle(::tr(chooseNewPasswordTitle));
        _frame->setSubtitle(::tr(chooseNewPasswordSubtitle));
        break;
    case View::expired:
        _frame->setTitle(::tr(resetLinkExpiredTitle));
        _frame->setSubtitle(::tr(resetLinkExpiredSubtitle));
        break;
    case View::required:
        _frame->setTitle(::tr(resetLinkInvalidTitle));
        _frame->setSubtitle(::tr(resetLinkInvalidSubtitle));
        break;
    }
    switch (view) {
    case View::complete:
        _views->setCurrent(_completeView);
        break;
    case View::account:
        _views->setCurrent(_accountPrompt);
        break;
    case View::checking:
        _views->setCurrent(_checkingView);
        break;
    case View::form:
        _views->setCurrent(_updateForm);
        break;
    // Both cases offer the same buttons and differ only in the heading set above.
    case View::expired:
    case View::required:
        _views->setCurrent(_linkButtons);
        break;
    }
    // Retrying needs a hash to send again. For a location with only error parameters the button
    // stays hidden and requesting a new link is what remains.
    _retryButton->setVisible(tokenHash.has_value() && _tokenVerificationFailed);

    // Texts are set for the hidden views too, so a view that comes up later is already in the
    // current language.
    _completeCard->setText(::tr(passwordUpdatedBody));
    _continueButton->setText(::tr(continueToApp));
    _passwordField->setLabel(::tr(password));
    _confirmPasswordField->setLabel(::tr(confirmPassword));
    _updateButton->setText(::tr(updatePasswordButton));
    _updateButton->setBusy(_isSubmitting);
    _retryButton->setText(::tr(ZGeneralStrings::retry));
    _requestLinkButton->setText(::tr(sendResetLinkButton));
}

QCoro::Task<void> PasswordResetPage::_submit()
{
    if (!_requestFormFields.validate())
        co_return;
    // The guard is taken before the wait, and no member is touched afterwards until it has been
    // tested.
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    // Set before rendering so that the button turns busy, and before the request starts so that a
    // second Enter is refused.
    _isSubmitting = true;
    _render();
    const auto notifier = container.readNotifier(authNotifierProvider);
    auto acting =
        runPageAction({.page = this, .container = &container, .fallback = ::tr(resetEmailSendFailed)},
                      [notifier, email = _emailField->text().trimmed()] { return notifier->resetPassword(email); });
    const bool sent = co_await std::move(acting);
    if (!alive)
        co_return;
    if (sent)
        _isComplete = true;
    // Cleared after success and failure alike; after a failure the form is still the current view
    // and can be sent again.
    _isSubmitting = false;
    _render();
}

// Starts a check only for a hash that is new to the page. With "a1" verified, another location
// change carrying "a1" does nothing, while "b2" starts a check.
void PasswordResetPage::_verifyRecoveryTokenFromUrl()
{
    if (_mode != PasswordResetMode::update || _isComplete)
        return;
    const std::optional<QString> tokenHash = _currentTokenHash();
    if (!tokenHash || tokenHash == _verifyingTokenHash || tokenHash == _verifiedTokenHash)
        return;
    // The flags must be set before the coroutine starts. A QCoro task runs at once up to its first
    // suspension, and for a used hash there is none, so flags set afterwards would undo its result
    // and leave the page checking.
    _beginRecoveryTokenVerification(*tokenHash);
    fireAndForget(_verifyRecoveryToken(*tokenHash), QStringLiteral("PasswordResetPage._verifyRecoveryToken"));
}

void PasswordResetPage::_beginRecoveryTokenVerification(const QString &tokenHash)
{
    // Whatever the prompt still holds comes from an earlier check and must not be accepted for
    // this hash.
    _accountPrompt->drop();
    _verifyingTokenHash = tokenHash;
    _tokenVerificationFailed = false;
    _isVerifyingToken = true;
}

// The hash is taken by value because the coroutine outlives the caller's local optional; a
// reference would dangle after the first suspension.
QCoro::Task<void> PasswordResetPage::_verifyRecoveryToken(QString tokenHash)
{
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    const auto usedTokens = container.read(usedLinkTokensProvider);
    const auto notifier = container.readNotifier(authNotifierProvider);
    bool verified = false;
    std::optional<ZAuthSession> held;
    if (usedTokens->isUsed(ZUsedLinkTokens::Kind::passwordRecovery, tokenHash)) {
        // A link is good for one verification. Opened again, it counts as verified only while the session it
        // opened is still there; nothing is sent.
        const ZAuthState state = container.read(authNotifierProvider);
        // Both states allow the password form, so a used link leads back to it; in other states it
        // ends as a failed check.
        verified = state == ZAuthState::passwordRecovery || state == ZAuthState::authenticated;
    } else {
        try {
            QCoro::Task<ZAuthSession> check = notifier->checkPasswordRecoveryLink(tokenHash);
            held = co_await std::move(check);
            // Marked only after the check succeeded, so a failed attempt can be retried with the
            // same hash. It happens before the page is tested, so the hash counts as used even if
            // the page has closed meanwhile.
            usedTokens->markUsed(ZUsedLinkTokens::Kind::passwordRecovery, tokenHash);
        } catch (...) {
            // The state holder has reported it; the expired view explains it.
        }
    }
    // With the page gone there is no prompt to hold the session, so it is declined through the
    // local notifier.
    if (!alive) {
        if (held)
            fireAndForget(notifier->declineLinkSession(*held), QStringLiteral("PasswordResetPage.declineLinkSession"));
        co_return;
    }
    if (held) {
        // Signed in with only once the owner has seen whose account it is.
        _accountPrompt->hold(std::move(*held), true);
    } else if (verified) {
        // Reached only for a used hash whose session is still there; a fresh one goes through the
        // prompt and is recorded when the owner accepts.
        _verifiedTokenHash = tokenHash;
    } else {
        // Forgetting the failed hash lets a later location change with the same hash start a new
        // check.
        if (_verifyingTokenHash == tokenHash)
            _verifyingTokenHash.reset();
        _tokenVerificationFailed = true;
    }
    // Must come before rendering: with the flag still set, a verified or failed hash would go on
    // showing the checking view.
    _isVerifyingToken = false;
    _render();
}

// Repeats the check for the hash now in the location, and only when no check is running and that
// hash is not verified yet.
void PasswordResetPage::_retryRecoveryTokenVerification()
{
    if (_isVerifyingToken)
        return;
    const std::optional<QString> tokenHash = _currentTokenHash();
    if (!tokenHash || tokenHash == _verifiedTokenHash)
        return;
    _beginRecoveryTokenVerification(*tokenHash);
    // Drawn before the coroutine starts, so the checking view appears at once and the coroutine's
    // own rendering has the last word even if it finishes without waiting.
    _render();
    fireAndForget(_verifyRecoveryToken(*tokenHash), QStringLiteral("PasswordResetPage._verifyRecoveryToken"));
}

// Follows the same order as _submit: validate, set the flag, render, wait, test the guard, then
// store the outcome. Validation has already compared the two fields, so only the first one is
// sent.
QCoro::Task<void> PasswordResetPage::_updatePassword()
{
    if (!_updateFormFields.validate())
        co_return;
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    _isSubmitting = true;
    _render();
    const auto notifier = container.readNotifier(authNotifierProvider);
    auto acting =
        runPageAction({.page = this, .container = &container, .message = passwordUpdateErrorMessage},
                      [notifier, password = _passwordField->text()] { return notifier->updatePassword(password); });
    const bool updated = co_await std::move(acting);
    if (!alive)
        co_return;
    // Completion takes precedence in _renderUpdate, so setting it is enough to replace the form
    // with the final view.
    if (updated)
        _isComplete = true;
    _isSubmitting = false;
    _render();
}

// Has three ways out: a held session is declined, a state other than recovery is left without
// signing out here, and a recovery session is signed out before going to /login.
QCoro::Task<void> PasswordResetPage::_leavePasswordRecoveryDeepLink()
{
    if (_accountPrompt->isHolding()) {
        _accountPrompt->decline();
        co_return;
    }
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    ZRouterEngine &router = _router;
    const ZAuthState state = container.read(authNotifierProvider);
    // Only a session opened for the recovery is ended here; an ordinary one is none of this page's
    // business.
    if (state != ZAuthState::passwordRecovery) {
        exitAccountAction(router, state);
        co_return;
    }
    const auto notifier = container.readNotifier(authNotifierProvider);
    try {
        // The sign-out is awaited so that the sign-in page opens after it has finished, not while
        // the recovery state is still in place.
        QCoro::Task<void> work = notifier->signOut();
        co_await std::move(work);
    } catch (...) {
        // The owner leaves the recovery in any case.
    }
    // Reached after a failed sign-out too, but skipped when the page was destroyed during the
    // wait, so a closed page does not move the router.
    if (alive)
        router.go(QStringLiteral("/login"));
}

#include "moc_password_reset_page.cpp"
