/*
 * Shows who is signed in and runs the account actions. A change of the auth state makes the
 * section read the user again, which fills the card, stores the address and decides which buttons
 * are enabled. Each click starts a coroutine that is not awaited; most ask for confirmation, call
 * the auth notifier through runPageAction and go on only when that reports success. The section
 * can be destroyed while such a coroutine is suspended, so the coroutines hold an owner guard and
 * check it after the dialog.
 */
#include "features/settings/ui/widgets/account_section.h"

#include "features/authentication/data/authentication_repository.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/authentication/ui/locale/authentication_strings.h"
#include "features/settings/ui/locale/settings_strings.h"
#include "features/settings/ui/widgets/current_account_card.h"
#include "features/settings/ui/widgets/settings_section_card.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "providers/data_providers.h"
#include "ui/design/colors.h"
#include "ui/design/icons.h"
#include "ui/design/look.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"
#include "ui/widgets/button.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/page_action.h"
#include "utils/app_urls.h"
#include "utils/quenlar_logger.h"

#include <QLabel>
#include <QVBoxLayout>

using enum ZSettingsStrings;

namespace {

// Creates the button without a label or a picture: _applyTexts sets the label, and _applyColors
// draws the icon from the name kept in the "settingsIcon" property. A null `name` leaves the
// object name unset.
ZButton *actionButton(const char *name, const char *icon)
{
    auto *button = new ZButton({}, ZButton::Variant::outlined);
    if (name)
        button->setObjectName(QString::fromLatin1(name));
    button->setProperty("settingsIcon", QString::fromLatin1(icon));
    button->setIconSize(QSize(20, 20));
    return button;
}

QLabel *smallText()
{
    auto *label = new QLabel;
    // Plain text keeps markup characters in a translation from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    ZStyleVariant::setProperty(label, ZStyleVariant::textStyleProperty, "bodySmall");
    ZStyleVariant::setProperty(label, ZStyleVariant::toneProperty, "secondary");
    return label;
}

ZConfirmDialog::Options confirmation(QString title, QStringList paragraphs, QString confirmLabel, bool destructive,
                                     QString confirmObjectName)
{
    // The values fill the options by position, so their order must follow that of
    // ZConfirmDialog::Options.
    return {std::move(title), std::move(paragraphs), std::move(confirmLabel), destructive,
            std::move(confirmObjectName)};
}

QString withEmail(ZSettingsStrings key, const QString &email)
{
    return ::trArgs(key, {{QStringLiteral("email"), email}});
}

// Reads the locale at the moment of the call. Both callers do so after the confirmation, so a
// language change made while the dialog is open still counts for the request.
QString currentLocaleTag() { return ZLocalization::localeTag(ZLocaleState::instance().locale()); }

} // namespace

AccountSection::AccountSection(ZProviderContainer &container, ZRouterEngine &router, QWidget *parent)
    : QWidget(parent), _container(container), _router(&router), _accountCard(new CurrentAccountCard),
      _actionsCard(new SettingsSectionCard), _portalText(smallText()),
      _portalButton(actionButton("settingsOpenWebPortalButton", "open_in_new")),
      _changeEmailButton(actionButton("settingsChangeEmailButton", "email")),
      _changePasswordButton(actionButton("settingsChangePasswordButton", "lock_reset")),
      _logoutButton(actionButton("settingsLogoutButton", "logout")), _deleteText(smallText()),
      _deleteButton(actionButton("settingsDeleteAccountButton", "delete_forever"))
{
    setObjectName(QStringLiteral("accountSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(_accountCard);
    layout->addWidget(_actionsCard);

    auto *actions = new QWidget;
    auto *column = new QVBoxLayout(actions);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_portalText);
    column->addSpacing(10);
    // The column has no spacing of its own, so every gap is added by hand: 10 pixels below each of
    // these buttons, then 14 below the logout button. With the 14 pixel margin of the deletion
    // box, the deletion text starts 28 pixels below the logout button.
    for (ZButton *button : {_portalButton, _changeEmailButton, _changePasswordButton}) {
        column->addWidget(button);
        column->addSpacing(10);
    }
    column->addWidget(_logoutButton);
    column->addSpacing(14);
    auto *deletion = new QWidget;
    auto *deletionColumn = new QVBoxLayout(deletion);
    deletionColumn->setContentsMargins(14, 14, 14, 14);
    deletionColumn->setSpacing(12);
    deletionColumn->addWidget(_deleteText);
    // The deletion button draws its text and outline in the error colour.
    ZStyleVariant::setProperty(_deleteButton, ZStyleVariant::toneProperty, "error");
    deletionColumn->addWidget(_deleteButton);
    column->addWidget(deletion);
    _actionsCard->setContent(actions);

    ZLook::bind(this, [this] { _applyColors(); });

    // The lambda captures nothing, so opening the portal does not depend on the section once it
    // has started.
    connect(_portalButton, &QPushButton::clicked, this,
            [] { fireAndForget(launchPortalURL(), QStringLiteral("launchPortalURL")); });
    connect(_changeEmailButton, &QPushButton::clicked, this,
            [this] { fireAndForget(_requestEmailChange(), QStringLiteral("AccountSection._requestEmailChange")); });
    connect(_changePasswordButton, &QPushButton::clicked, this, [this] {
        fireAndForget(_requestPasswordChange(), QStringLiteral("AccountSection._requestPasswordChange"));
    });
    connect(_logoutButton, &QPushButton::clicked, this,
            [this] { fireAndForget(_logout(), QStringLiteral("AccountSection._logout")); });
    connect(_deleteButton, &QPushButton::clicked, this, [this] {
        fireAndForget(_requestAccountDeletion(), QStringLiteral("AccountSection._requestAccountDeletion"));
    });

    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
    // The state passed in is ignored and serves only as the signal to read the user again from the
    // repository.
    zWatch(this, _container, authNotifierProvider, [this](const ZAuthState &) { _refreshAccount(); });
}

// With "name" set to "  Chef  " the result is "Chef". Metadata that is null or a list, a missing
// entry, a number and a text of blanks all give no name.
std::optional<QString> AccountSection::accountDisplayName(const nlohmann::json &metadata)
{
    if (!metadata.is_object())
        return std::nullopt;
    const auto name = metadata.find("name");
    // The type is checked first because get<std::string>() throws on a value that is not a string.
    if (name == metadata.end() || !name->is_string())
        return std::nullopt;
    const QString trimmed = QString::fromStdString(name->get<std::string>()).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// An icon is drawn in one fixed colour, so new colours mean building every icon again from its
// stored name. Only the deletion button takes the error colour.
void AccountSection::_applyColors()
{
    const QColor error = ZColors::error(this);
    for (ZButton *button : {_portalButton, _changeEmailButton, _changePasswordButton, _logoutButton, _deleteButton}) {
        const QColor color = button == _deleteButton ? error : ZColors::primary(this);
        button->setIcon(ZIcons::icon(button->property("settingsIcon").toString(), color));
    }
}

void AccountSection::_applyTexts()
{
    _actionsCard->setTexts(::tr(account));
    _portalText->setText(::tr(webPortalDescription));
    _portalButton->setText(::tr(openWebPortal));
    _changeEmailButton->setText(::tr(changeEmailAddress));
    _changePasswordButton->setText(::tr(changePassword));
    _logoutButton->setText(::tr(logout));
    _deleteText->setText(::tr(deleteAccountDescription));
    _deleteButton->setText(::tr(deleteAccount));
}

// Without a user, or with an address of only blanks, the card gets no e-mail and the two actions
// that need an address are disabled. The portal, logout and deletion buttons are left as they are.
void AccountSection::_refreshAccount()
{
    const std::optional<ZAuthUser> user = _container.read(authenticationRepositoryProvider)->getCurrentUser();
    std::optional<QString> email;
    std::optional<QString> displayName;
    if (user) {
        const QString trimmed = user->email.trimmed();
        if (!trimmed.isEmpty())
            email = trimmed;
        displayName = accountDisplayName(user->userMetadata);
    }
    // An empty string stands for "no address" here, and both request methods test for it.
    _email = email.value_or(QString());
    _accountCard->setAccount(email, displayName);
    _changeEmailButton->setEnabled(!_email.isEmpty());
    _changePasswordButton->setEnabled(!_email.isEmpty());
}

QCoro::Task<void> AccountSection::_requestEmailChange()
{
    const ZOwnerGuard alive(this);
    // The local reference lets the lines after a suspension reach the container without going
    // through a member of the section.
    ZProviderContainer &container = _container;
    // _refreshAccount can replace _email while the dialog is open. The copy keeps the question and
    // the later notice on the same address.
    const QString email = _email;
    if (email.isEmpty())
        co_return;
    auto options = confirmation(::tr(changeEmailAddress), {withEmail(emailChangeCurrentEmailDialogMessage, email)},
                                ::tr(sendVerificationEmail), false, QStringLiteral("settingsChangeEmailSubmitButton"));
    const bool confirmed = co_await ZConfirmDialog::ask(this, std::move(options));
    // The guard is tested first: the section may have gone while the dialog was open, and nothing
    // below may use it then.
    if (!alive || !confirmed)
        co_return;
    const auto notifier = container.readNotifier(authNotifierProvider);
    // The address appears only in the texts; the request itself carries just the locale tag. The
    // fallback text is translated here, before the action is awaited.
    auto acting = runPageAction(
        {.page = this, .container = &container, .fallback = ::tr(emailChangeFailed), .keepAlive = notifier},
        notifier->requestEmailChange(currentLocaleTag()));
    // A false result ends the coroutine without the success notice.
    if (!co_await std::move(acting))
        co_return;
    ZMessageToast(*container.read(loggerProvider)).showSuccess(this, withEmail(emailChangeVerificationSent, email));
}

// Follows the same steps as _requestEmailChange, but the address is part of the request.
QCoro::Task<void> AccountSection::_requestPasswordChange()
{
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    const QString email = _email;
    if (email.isEmpty())
        co_return;
    auto options =
        confirmation(::tr(changePassword), {withEmail(changePasswordDialogMessage, email)}, ::tr(sendPasswordResetLink),
                     false, QStringLiteral("settingsChangePasswordSubmitButton"));
    const bool confirmed = co_await ZConfirmDialog::ask(this, std::move(options));
    if (!alive || !confirmed)
        co_return;
    const auto notifier = container.readNotifier(authNotifierProvider);
    auto acting = runPageAction(
        {.page = this, .container = &container, .fallback = ::tr(passwordChangeFailed), .keepAlive = notifier},
        notifier->resetPassword(email));
    if (!co_await std::move(acting))
        co_return;
    ZMessageToast(*container.read(loggerProvider)).showSuccess(this, ::tr(passwordChangeEmailSent));
}

// Signs out without asking first. When the action does not succeed, the user stays on this page.
QCoro::Task<void> AccountSection::_logout()
{
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    const auto notifier = container.readNotifier(authNotifierProvider);
    auto acting = runPageAction({.page = this,
                                 .container = &container,
                                 .fallback = ::tr(ZAuthenticationStrings::signOutFailedToast),
                                 .keepAlive = notifier},
                                notifier->signOut());
    if (!co_await std::move(acting))
        co_return;
    // The guard must come before _router, which is a member and may be read only while the section
    // exists. _router is a QPointer and turns null when the engine is destroyed.
    if (alive && _router)
        _router->go(QStringLiteral("/login"));
}

// Needs no e-mail address, unlike the two requests above, so there is no early return for an empty
// one.
QCoro::Task<void> AccountSection::_requestAccountDeletion()
{
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    // The texts are two paragraphs, and the title doubles as the label of the confirm button. The
    // `true` marks the action as destructive.
    auto options =
        confirmation(::tr(deleteAccount), {::tr(deleteAccountConfirmMessage), ::tr(deleteAccountEmailConfirmMessage)},
                     ::tr(deleteAccount), true, QStringLiteral("settingsDeleteAccountSubmitButton"));
    const bool confirmed = co_await ZConfirmDialog::ask(this, std::move(options));
    if (!alive || !confirmed)
        co_return;
    const auto notifier = container.readNotifier(authNotifierProvider);
    auto acting = runPageAction(
        {.page = this, .container = &container, .fallback = ::tr(deleteAccountRequestFailed), .keepAlive = notifier},
        notifier->requestAccountDeletion(currentLocaleTag()));
    if (!co_await std::move(acting))
        co_return;
    // Success means only that the request went through, so the method neither signs out nor
    // navigates.
    ZMessageToast(*container.read(loggerProvider)).showSuccess(this, ::tr(deleteAccountEmailSent));
}

#include "moc_account_section.cpp"
