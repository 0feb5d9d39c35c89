/*
 * Builds the sign-up form, checks it and sends it to the auth notifier, then leaves for the home
 * route or the e-mail verification route. The constructor wires the widgets once, and their texts
 * come from _applyTexts. Both submit paths, Enter in the last field and the button, run _submit
 * only while _loading is false. That flag is not set by _submit but follows the auth state watched
 * through the container, so the form locks on the notifier's progress. The legal sentence is a
 * label of links, which either flip the terms check box or open a page through an asynchronous
 * lookup and launch.
 */
#include "features/authentication/ui/pages/register_page.h"

#include "features/authentication/domain/auth_notifier.h"
#include "features/authentication/ui/locale/authentication_strings.h"
#include "features/authentication/ui/widgets/account_field_rules.h"
#include "features/authentication/ui/widgets/auth_frame.h"
#include "platform/async/fire_and_forget.h"
#include "platform/async/owner_guard.h"
#include "platform/http/http_request.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "platform/state/watch.h"
#include "providers/data_providers.h"
#include "ui/design/colors.h"
#include "ui/design/style_sheet.h"
#include "ui/design/style_variant.h"
#include "ui/locale/locale_state.h"
#include "ui/locale/localization.h"
#include "ui/locale/strings/general_strings.h"
#include "ui/widgets/button.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/navigation_actions.h"
#include "ui/widgets/page_action.h"
#include "ui/widgets/text_field.h"
#include "utils/app_error.h"
#include "utils/app_urls.h"
#include "utils/quenlar_logger.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QUrlQuery>
#include <QVBoxLayout>

using enum ZAuthenticationStrings;

namespace {

// These keys serve as the link targets in the legal text and are compared again in
// _onLegalLinkActivated. They are internal names, not addresses, so both sides have to use the
// same constants.
constexpr auto kAcceptLink = "accept";
constexpr auto kTermsLink = "terms";
constexpr auto kPrivacyLink = "privacy";

// Parts left out fall back to the link table and the system's browser.
RegisterPage::LegalLinks withStandardLegalLinks(RegisterPage::LegalLinks links)
{
    // Each part is tested by itself, as an empty std::function counts as false. A caller can
    // therefore replace just the launch function, say, and keep both standard address lookups.
    if (!links.termsUrl)
        links.termsUrl = [](ZAppLocale locale) { return getTermsAndConditionsURL(locale.toQLocale()); };
    if (!links.privacyUrl)
        links.privacyUrl = [](ZAppLocale locale) { return getPrivacyPolicyURL(locale.toQLocale()); };
    if (!links.launch)
        links.launch = [](QUrl url) { return launchExternalURL(std::move(url)); };
    return links;
}

} // namespace

// The fields, check boxes and buttons start without a parent. They get one when the layouts of the
// content widget take them in, and from then on Qt's parent tree owns them.
RegisterPage::RegisterPage(ZProviderContainer &container, ZRouterEngine &router, LegalLinks legalLinks, QWidget *parent)
    : QWidget(parent), _container(container), _router(router),
      _legalLinks(withStandardLegalLinks(std::move(legalLinks))), _frame(new AuthFrame(this)),
      _nameField(new ZTextField), _emailField(new ZTextField), _passwordField(new ZTextField),
      _confirmPasswordField(new ZTextField), _newsletterCheckBox(new QCheckBox), _termsCheckBox(new QCheckBox),
      _legalText(new QLabel), _submitButton(new ZButton({}, ZButton::Variant::filled)), _haveAccountLabel(new QLabel),
      _loginButton(new ZButton({}, ZButton::Variant::text))
{
    setObjectName(QStringLiteral("registerPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("registerForm"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    _nameField->setObjectName(QStringLiteral("registerNameField"));
    _nameField->setLeadingIcon(QStringLiteral("person"));
    // An empty result means that the value is accepted. A name of blanks only, such as three
    // spaces, trims to nothing and is refused; _submit trims the name in the same way before
    // sending it.
    _nameField->setValidator(
        [](const QString &value) { return value.trimmed().isEmpty() ? ::tr(enterYourName) : QString(); });
    _emailField->setObjectName(QStringLiteral("registerEmailField"));
    _emailField->setLeadingIcon(QStringLiteral("mail"));
    // The hints only steer an on-screen keyboard and do not restrict what can be typed, so the
    // validator below still has to check the address.
    _emailField->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase
                                                 | Qt::ImhNoPredictiveText);
    _emailField->setValidator(zAccountEmailError);
    _passwordField->setObjectName(QStringLiteral("registerPasswordField"));
    _passwordField->setLeadingIcon(QStringLiteral("lock"));
    _passwordField->setPassword(true);
    // The length counts UTF-16 code units of the value as typed.
    _passwordField->setValidator(zNewPasswordError);
    _confirmPasswordField->setObjectName(QStringLiteral("registerConfirmPasswordField"));
    _confirmPasswordField->setLeadingIcon(QStringLiteral("lock"));
    _confirmPasswordField->setPassword(true);
    // The first password is read when the check runs, not when the validator is set, so the
    // comparison uses its current text. It is exact, without trimming: "Secret12" and "Secret12 "
    // do not match. Two empty fields do match, which leaves an empty password to the rule of the
    // password field.
    _confirmPasswordField->setValidator([this](const QString &value) {
        return value == _passwordField->text() ? QString() : ::tr(passwordsDoNotMatch);
    });
    for (ZTextField *field : {_nameField, _emailField, _passwordField, _confirmPasswordField}) {
        column->addWidget(field);
        _form.add(field);
    }
    connect(_nameField, &ZTextField::submitted, this, [this] { _emailField->lineEdit()->setFocus(); });
    connect(_emailField, &ZTextField::submitted, this, [this] { _passwordField->lineEdit()->setFocus(); });
    connect(_passwordField, &ZTextField::submitted, this, [this] { _confirmPasswordField->lineEdit()->setFocus(); });
    // Enter moves the focus through the first three fields and submits from this one. This path
    // does not go through the button, so the button's busy state cannot hold it back and the flag
    // has to be tested here as well.
    connect(_confirmPasswordField, &ZTextField::submitted, this, [this] {
        if (!_loading)
            fireAndForget(_submit(), QStringLiteral("RegisterPage._submit"));
    });

    _newsletterCheckBox->setObjectName(QStringLiteral("registerNewsletterCheckBox"));
    column->addWidget(_newsletterCheckBox);

    // A QCheckBox cannot show rich text with links, so the box stays without text and the sentence
    // sits in a label beside it. The label's accept links make its plain words clickable, like the
    // text of an ordinary check box.
    auto *termsBox = new QFrame;
    termsBox->setObjectName(QStringLiteral("registerTermsBox"));
    ZStyleVariant::set(termsBox, ZStyleVariant::tile);
    auto *termsRow = new QHBoxLayout(termsBox);
    termsRow->setContentsMargins(14, 12, 14, 12);
    termsRow->setSpacing(10);
    _termsCheckBox->setObjectName(QStringLiteral("registerTermsCheckBox"));
    termsRow->addWidget(_termsCheckBox, 0, Qt::AlignTop);
    _legalText->setObjectName(QStringLiteral("registerLegalText"));
    _legalText->setTextFormat(Qt::RichText);
    _legalText->setWordWrap(true);
    _legalText->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external links on, QLabel would try to open the internal keys itself and would not emit
    // linkActivated, which the handler below depends on.
    _legalText->setOpenExternalLinks(false);
    ZStyleVariant::setProperty(_legalText, ZStyleVariant::textStyleProperty, "bodyMedium");
    connect(_legalText, &QLabel::linkActivated, this, &RegisterPage::_onLegalLinkActivated);
    termsRow->addWidget(_legalText, 1);
    column->addWidget(termsBox);

    _submitButton->setObjectName(QStringLiteral("registerSubmitButton"));
    connect(_submitButton, &QPushButton::clicked, this, [this] {
        if (!_loading)
            fireAndForget(_submit(), QStringLiteral("RegisterPage._submit"));
    });
    column->addWidget(_submitButton);

    auto *loginRow = new QHBoxLayout;
    loginRow->setSpacing(0);
    loginRow->addStretch(1);
    _haveAccountLabel->setObjectName(QStringLiteral("registerHaveAccountLabel"));
    _haveAccountLabel->setTextFormat(Qt::PlainText);
    loginRow->addWidget(_haveAccountLabel);
    _loginButton->setObjectName(QStringLiteral("registerLoginButton"));
    connect(_loginButton, &QPushButton::clicked, this, [this] { popOrGo(_router, QStringLiteral("/login")); });
    loginRow->addWidget(_loginButton);
    loginRow->addStretch(1);
    column->addLayout(loginRow);

    _frame->setShowBackButton(true);
    // The arrow stays usable while the sign-up runs.
    _frame->setOnBack([this] { popOrGo(_router, QStringLiteral("/login")); });
    _frame->setContent(content);
    ZLocaleState::bindTexts(this, [this] { _applyTexts(); });
    // The loading state belongs to the notifier, not to this page, so the form also locks when
    // something else puts the notifier into loading.
    zWatch(this, _container, authNotifierProvider,
           [this](const ZAuthState &state) { _setLoading(state == ZAuthState::loading); });
}

void RegisterPage::_applyTexts()
{
    _frame->setTitle(::tr(createYourAccountTitle));
    _frame->setSubtitle(::tr(registerSubtitle));
    _frame->setHeroTitle(::tr(launchPolishedWorkflowHero));
    _frame->setHeroDescription(::tr(createWorkspaceHeroDescription));
    _nameField->setLabel(::tr(name));
    _nameField->setHint(::tr(yourNameHint));
    _emailField->setLabel(::tr(email));
    _emailField->setHint(::tr(ZGeneralStrings::emailPlaceholder));
    _passwordField->setLabel(::tr(password));
    _confirmPasswordField->setLabel(::tr(confirmPassword));
    _newsletterCheckBox->setText(::tr(newsletterSubscribe));
    _submitButton->setText(::tr(createAccountButton));
    // The row has a spacing of 0, so this trailing space is what separates the question from the
    // login button.
    _haveAccountLabel->setText(::tr(alreadyHaveAccount) + u' ');
    _loginButton->setText(::tr(login));

    _applyLegalText();
}

// The colours are written into the text as inline styles, so a changed palette reaches the
// sentence only when this method runs again.
void RegisterPage::_applyLegalText()
{
    // Four pieces, each a link: the plain words toggle the acceptance, the two names open their pages. The texts
    // are escaped, so nothing in them is read as markup.
    const QString plain =
        QStringLiteral("color: %1; text-decoration: none;").arg(ZStyleSheet::colorText(ZColors::textPrimary(this)));
    const QString link = QStringLiteral("color: %1; text-decoration: underline; font-weight: 600;")
                             .arg(ZStyleSheet::colorText(ZColors::primary(this)));
    const auto piece = [](const char *href, const QString &style, const QString &text) {
        // The spaces are replaced after the escaping: in the other order the ampersand of the
        // entity would be escaped too, and the code would show up as text. Passing all three
        // values to one arg call fills the markers in a single pass, so a "%2" inside a translated
        // text is left as it is.
        return QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>")
            .arg(QLatin1String(href), style, text.toHtmlEscaped().replace(u' ', QStringLiteral("&#32;")));
    };
    _legalText->setText(
        QStringLiteral("<span style=\"line-height: 145%;\">") + piece(kAcceptLink, plain, ::tr(acceptTermsPrefix))
        + piece(kTermsLink, link, ::tr(termsAndConditions)) + piece(kAcceptLink, plain, ::tr(acceptTermsConnector))
        + piece(kPrivacyLink, link, ::tr(privacyPolicyLower)) + QStringLiteral("</span>"));
}

void RegisterPage::_setLoading(bool loading)
{
    _loading = loading;
    _submitButton->setBusy(loading);
    _loginButton->setEnabled(!loading);
}

// The accept key occurs twice in the sentence, before and between the two names, and both places
// flip the same check box. A link that matches none of the keys is ignored.
void RegisterPage::_onLegalLinkActivated(const QString &link)
{
    if (link == QLatin1String(kAcceptLink))
        _termsCheckBox->setChecked(!_termsCheckBox->isChecked());
    else if (link == QLatin1String(kTermsLink))
        fireAndForget(_openLegalLink(QStringLiteral("terms"), _legalLinks.termsUrl),
                      QStringLiteral("RegisterPage._openLegalLink"));
    else if (link == QLatin1String(kPrivacyLink))
        fireAndForget(_openLegalLink(QStringLiteral("privacy"), _legalLinks.privacyUrl),
                      QStringLiteral("RegisterPage._openLegalLink"));
}

// The key and the address function are taken by value because a coroutine outlives the call that
// starts it: references to the caller's temporary key or to a page member could dangle after the
// first co_await.
QCoro::Task<void> RegisterPage::_openLegalLink(QString key, std::function<QCoro::Task<QUrl>(ZAppLocale)> address)
{
    // The page can be destroyed while the lookup or the launch is waiting. What is needed between
    // the two awaits is therefore copied into locals first, and the guard is tested before the
    // page is used again.
    const ZOwnerGuard alive(this);
    ZProviderContainer &container = _container;
    const auto launch = _legalLinks.launch;
    bool opened = false;
    std::exception_ptr failure;
    try {
        if (address && launch) {
            const ZAppLocale locale = ZLocaleState::instance().locale();
            QCoro::Task<QUrl> lookup = address(locale);
            QUrl url = co_await std::move(lookup);
            // Only web pages are opened: any other address gives way to the product web site's own page.
            if (!isHttpOrHttpsUrl(url))
                url = QUrl(fallbackAppURL(key, locale.toQLocale()));
            QCoro::Task<bool> launching = launch(url);
            opened = co_await std::move(launching);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Without an exception, opened can still be false, because the launch reported failure or a
    // function was empty. That case gets the general message below, while an exception goes
    // through ZAppError with the same text as fallback.
    if (!alive || opened)
        co_return;
    ZMessageToast(*container.read(loggerProvider))
        .showError(this, failure ? ZAppError::message(failure, ::tr(openLegalLinkFailed)) : ::tr(openLegalLinkFailed));
}

// The field checks come first, so the request to accept the terms appears only once the fields are
// valid. Nothing is sent until both have passed.
QCoro::Task<void> RegisterPage::_submit()
{
    if (!_form.validate())
        co_return;
    ZProviderContainer &container = _container;
    const ZMessageToast toast(*container.read(loggerProvider));
    if (!_termsCheckBox->isChecked()) {
        toast.showInfo(this, ::tr(pleaseAcceptTerms));
        co_return;
    }
    const QString address = _emailField->text().trimmed();
    const QString languageTag =
        ZLocalization::localeTag(ZLocalization::localeForLanguageCode(ZLocaleState::instance().locale().tag()));
    const auto notifier = container.readNotifier(authNotifierProvider);
    auto acting =
        runPageAction({.page = this, .container = &container, .fallback = ::tr(accountCreationFailed)},
                      [notifier, address, password = _passwordField->text(), name = _nameField->text().trimmed(),
                       languageTag, newsletter = _newsletterCheckBox->isChecked()] {
                          return notifier->signUp(address, password, name, languageTag, newsletter);
                      });
    if (!co_await std::move(acting))
        co_return;
    // A successful sign-up can end in two ways. If the auth state is already authenticated, the
    // user goes straight to the home route; otherwise the address still has to be confirmed, and
    // the next page receives it in the query.
    if (container.read(authNotifierProvider) == ZAuthState::authenticated) {
        _router.go(QStringLiteral("/"));
        co_return;
    }
    toast.showSuccess(this, ::tr(accountCreatedVerifyEmail));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("email"), QString::fromUtf8(QUrl::toPercentEncoding(address)));
    _router.go(QStringLiteral("/verify-email?") + query.toString(QUrl::FullyEncoded));
}

#include "moc_register_page.cpp"
