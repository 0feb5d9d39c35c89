/*
 * Drives the account pages with typed text and clicks against a local backend and checks the
 * requests, mails and sessions that result. A test of the fixture starts with one application run;
 * restart builds another over the same secret stores, so a stored session or code verifier can
 * carry over. Links come from the backend's outbox, are reduced to a location inside the
 * application and are opened with go. Answers arrive later, so the tests wait for a view, a
 * location or a logged request before they check what followed. The request log belongs to the
 * backend, not to the application run, and is cleared where a count has to start from zero.
 */
#include "data/supabase/supabase_data_source.h"
#include "features/app/domain/app_link_routes.h"
#include "features/authentication/data/authentication_repository.h"
#include "features/authentication/domain/auth_notifier.h"
#include "features/authentication/ui/pages/account_link_routes.h"
#include "features/authentication/ui/pages/email_verification_page.h"
#include "features/authentication/ui/pages/login_page.h"
#include "features/authentication/ui/pages/password_reset_page.h"
#include "features/authentication/ui/pages/register_page.h"
#include "platform/backend/auth_client.h"
#include "platform/backend/memory_secret_store.h"
#include "platform/errors/auth_exceptions.h"
#include "platform/router/router_engine.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "providers/data_providers.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/text_field.h"

#include "support/app/app_container_fixture.h"
#include "support/backend_fixture.h"
#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace {

using test_support::Json;

QString text(const Json &value) { return QString::fromStdString(value.get<std::string>()); }

// The location inside the application that an e-mail link opens (its path and query).
QString appLocation(const Json &mail)
{
    const QUrl link(text(mail["link"]));
    // The seven characters cut off below are "/portal" without the slash that follows, so
    // "/portal/login" becomes "/login". A path outside the portal is kept as it is.
    QString path = link.path();
    // The stand-in's web portal lives below "/portal".
    if (path.startsWith(QLatin1String("/portal/")))
        path = path.mid(7);
    // The query stays percent-encoded, because a decoded & or = inside a value would be read as a
    // separator when the location is parsed again.
    return path + u'?' + link.query(QUrl::FullyEncoded);
}

// The console's account pages over a local backend: a real router and router view in a shown window.
class AccountFlows : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a backend that did not start.
        ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
        restart();
    }

    // A new application run: a new container (and router) over the same stored session.
    void restart()
    {
        // The window goes before the container, because the pages in it were built from that
        // container and must not outlive it.
        window.reset();
        // The shared pointers are copied before the old container is destroyed, which keeps the
        // stores and what they hold alive for the next run. On the first call there is no old run,
        // and both stay null.
        std::shared_ptr<ZMemorySecretStore> store = app ? app->secretStorePointer() : nullptr;
        std::shared_ptr<ZMemorySecretStore> fallback = app ? app->verifierFallbackStorePointer() : nullptr;
        app.reset();
        app = std::make_unique<test_support::AppContainer>(
            backend, test_support::AppContainer::Options{.secretStore = store, .verifierFallbackStore = fallback});
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        ZProviderContainer &container = app->container();
        ZRouterConfig config;
        // The router is handed over as a function because it does not exist yet: the engine takes
        // the finished configuration. Passing the pointer itself would hand over null on the first
        // run and the previous engine after a restart.
        for (ZRoute &route : accountLinkRoutes(container, [this] { return router; }))
            config.routes.emplace_back(std::move(route));
        // This factory and the ones below capture the fixture and read its router when a page is
        // built, by which time the member points to the new engine.
        config.routes.emplace_back(ZRoute{QStringLiteral("/login"), [this, &container](const ZRouterState &) {
                                              return new LoginPage(container, *router);
                                          }});
        config.routes.emplace_back(ZRoute{QStringLiteral("/register"), [this, &container](const ZRouterState &) {
                                              // The legal links are read when the page is built,
                                              // so a test has to set them before it goes to this
                                              // route.
                                              return new RegisterPage(container, *router, legalLinks);
                                          }});
        config.routes.emplace_back(ZRoute{
            QStringLiteral("/verify-email"), [this, &container](const ZRouterState &state) {
                // A missing parameter and an empty one are kept apart: without "email" the page
                // gets no value, while "?email=" gives it an empty string.
                const auto email = state.queryParameters.contains(QStringLiteral("email"))
                                       ? std::optional<QString>(state.queryParameters.value(QStringLiteral("email")))
                                       : std::nullopt;
                return new EmailVerificationPage(container, *router, email);
            }});
        // Blank widgets are enough for these two locations, since the tests check that the router
        // arrives there and not what is shown.
        for (const char *path : {"/", "/settings/account"})
            config.routes.emplace_back(
                ZRoute{QString::fromLatin1(path), [](const ZRouterState &) { return new QWidget; }});
        router = new ZRouterEngine(std::move(config), window.get());
        view = new ZRouterView(router, window.get());
        // No layout ties the view to the window, so it is sized by hand here and again wherever a
        // test resizes the window.
        view->resize(window->size());
        window->show();
    }

    void go(const QString &location)
    {
        // Processing the pending events lets the new page settle, but it does not wait for an
        // answer from the backend. A page that sends a request on opening needs a wait after this
        // call.
        router->go(location);
        QApplication::processEvents();
    }
    QWidget *page() const { return view->currentPage(); }
    template <typename T = QWidget>
    T *find(const char *name) const
    {
        // The search covers the current page, so a call made before a navigation has finished
        // looks at the previous one. A wrong name or type is reported with the name, and the
        // caller receives null.
        T *widget = page() ? page()->findChild<T *>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void type(const char *field, const QString &value)
    {
        // Clearing first makes the value replace the earlier text, so typing an empty string
        // leaves the field empty. The characters then arrive as key events, as they would from a
        // keyboard.
        QLineEdit *input = find<ZTextField>(field)->lineEdit();
        input->clear();
        QTest::keyClicks(input, value);
    }
    void click(const char *button) { test_support::click(find<QAbstractButton>(button), Qt::LeftButton); }
    bool showing(const char *name) const
    {
        // Unlike find, a missing widget is an ordinary false here and no failure, so the method
        // can be polled in a wait and used to check that something is absent. Visibility is judged
        // relative to the page: a widget inside a hidden container counts as not showing.
        QWidget *widget = page() ? page()->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
        return widget && widget->isVisibleTo(page());
    }
    QString title() const { return find<QLabel>("authTitle")->text(); }
    QString cardText(const char *card) const
    {
        // The label is searched inside the named card because cards on the same page use the same
        // label name. Searching the whole page could return the text of another card.
        return find<QWidget>(card)->findChild<QLabel *>(QStringLiteral("authStatusMessage"))->text();
    }
    bool waitForLocation(const QString &location)
    {
        // The comparison includes the query, so a location with parameters has to be given in
        // full.
        return test_support::waitUntil([&] { return router->currentLocation() == location; });
    }
    // The text of the notice on the page, waiting for one; the notice is closed afterwards.
    QString takeToast()
    {
        // When no notice appears the result is an empty string, which makes the caller's
        // comparison with the expected text fail.
        if (!test_support::waitUntil([&] { return ZMessageToast::current(page()) != nullptr; }))
            return {};
        QWidget *toast = ZMessageToast::current(page());
        QStringList texts;
        for (QLabel *label : toast->findChildren<QLabel *>())
            texts << label->text();
        // The notice is deleted at once and not with deleteLater, so the next call cannot find it
        // again and take it for the answer to a later action.
        delete toast;
        return texts.join(u' ').trimmed();
    }
    ZAuthState authState() { return app->container().read(authNotifierProvider); }
    // Counts what the backend has logged for this path since the log was last cleared, across
    // restarts too.
    std::size_t requests(const char *path) { return backend.requestLog(QString::fromLatin1(path)).size(); }
    bool loggedAnywhere(const QString &secret) const
    {
        // A secret is found inside a longer entry as well, for instance within a logged address.
        // An empty secret would match the first entry, so callers have to pass a value that was
        // really present in the link.
        for (const QString &entry : app->logEntries()) {
            if (entry.contains(secret))
                return true;
        }
        return false;
    }
    QString currentEmail() const
    {
        // Signed out, there is no user and the result is an empty string.
        const auto user = app->container().read(authenticationRepositoryProvider)->getCurrentUser();
        return user ? user->email : QString();
    }
    // Waits until the page asks whose account a link opens, checks that it names `account` (and `signedIn` as the
    // account that would be signed out, when given), then continues with it.
    void continueWithLinkAccount(const QString &account, const QString &signedIn = {})
    {
        // A failed assertion leaves this helper but not the calling test, which then goes on to
        // its own wait for the next view.
        ASSERT_TRUE(test_support::waitUntil([&] { return showing("linkAccountContinueButton"); }));
        EXPECT_EQ(title(), "Confirm the account");
        EXPECT_EQ(cardText("linkAccountCard"), QStringLiteral("This link belongs to %1.").arg(account));
        // The card about the account to be signed out must be there exactly when the caller names
        // one. Leaving out signedIn therefore also checks that the page does not announce a
        // sign-out.
        EXPECT_EQ(showing("linkAccountSwitchCard"), !signedIn.isEmpty());
        if (!signedIn.isEmpty()) {
            // One call of arg fills both places, because it replaces each occurrence of the lowest
            // numbered marker.
            EXPECT_EQ(cardText("linkAccountSwitchCard"),
                      QStringLiteral("You are signed in as %1. If you continue, %1 is signed out of this console.")
                          .arg(signedIn));
        }
        click("linkAccountContinueButton");
    }
    // A recovery link for `email` asked for without a code challenge: the link alone opens a session.
    QString recoveryLinkWithoutChallenge(const QString &email)
    {
        // The redirect address becomes a value inside another query, so its own colon, slashes and
        // question mark have to be encoded.
        const QString redirect = QString::fromLatin1(QUrl::toPercentEncoding(
            app->container().read(authenticationRepositoryProvider)->_passwordResetRedirectUrl()));
        // The request goes to the backend directly and carries the address alone. Going through
        // the application's resetPassword would take the path that keeps a code verifier.
        const auto sent = backend.rest("POST", QStringLiteral("/auth/v1/recover?redirect_to=") + redirect,
                                       Json{{"email", email.toStdString()}});
        EXPECT_EQ(sent.status, 200);
        // The newest mail is taken, because a test may ask for a second link for the same address.
        return appLocation(backend.outbox(email).back());
    }
    // The route a sign-in link of the code flow leads to: its mail's link as the browser would follow it.
    QString codeRouteOf(const QString &email)
    {
        const QUrl mailed(text(backend.outbox(email).back()["link"]));
        // The answer has to be the redirect itself and not the page behind it, since its Location
        // header holds the address with the code that the application needs.
        const auto followed = backend.request("GET", mailed.path() + u'?' + mailed.query(QUrl::FullyEncoded));
        EXPECT_EQ(followed.status, 303);
        // The redirect target is wrapped like a mail so that appLocation can reduce it to a path
        // and query in the same way.
        Json mail = Json::object();
        mail["link"] = followed.header("Location").toStdString();
        return appLocation(mail);
    }
    void signInAs(const QString &email, const QString &password)
    {
        // Signs in through the notifier and not through the login page, so the current location is
        // not part of what this step sets up.
        test_support::runTask(app->container().readNotifier(authNotifierProvider)->signIn(email, password));
        ASSERT_EQ(authState(), ZAuthState::authenticated);
    }

    // The order of these members matters: they are destroyed from the bottom up, so the window
    // goes before the container and the container before the backend it talks to.
    test_support::LocalBackend backend;
    std::unique_ptr<test_support::AppContainer> app;
    std::unique_ptr<QWidget> window;
    // A restart replaces the router and the view, so a test must not keep a pointer to either, or
    // to a page or widget, across one.
    ZRouterEngine *router = nullptr;
    ZRouterView *view = nullptr;
    RegisterPage::LegalLinks legalLinks;
};

TEST_F(AccountFlows, RegisterWithAndWithoutConfirmationThenSignInAndOut)
{
    // Fills the whole form and submits it. Earlier values are overwritten, so the helper can run
    // again on a page that has just shown an error.
    const auto fill = [&](const QString &email, const QString &password, const QString &confirmation) {
        type("registerNameField", QStringLiteral("Ana Owner"));
        type("registerEmailField", email);
        type("registerPasswordField", password);
        type("registerConfirmPasswordField", confirmation);
        find<QCheckBox>("registerTermsCheckBox")->setChecked(true);
        click("registerSubmitButton");
    };

    // A weak password and a mismatch never reach the backend.
    go(QStringLiteral("/register"));
    // Five characters, one fewer than the minimum of six that the message names.
    fill(QStringLiteral("direct@example.test"), QStringLiteral("12345"), QStringLiteral("12345"));
    EXPECT_EQ(find<ZTextField>("registerPasswordField")->errorText(), "Password must be at least 6 characters");
    // The two passwords differ only in the case of the last letter, which shows that the
    // comparison respects case.
    fill(QStringLiteral("direct@example.test"), QStringLiteral("secret-pass"), QStringLiteral("secret-pasS"));
    EXPECT_EQ(find<ZTextField>("registerConfirmPasswordField")->errorText(), "Passwords do not match");
    EXPECT_EQ(requests("/auth/v1/signup"), 0u);

    // Without confirmation the new owner is signed in at once.
    backend.setConfirmationRequired(false);
    // The blanks around the address do not become part of the account: the same address without
    // them is refused below as already registered.
    fill(QStringLiteral(" direct@example.test "), QStringLiteral("secret-pass"), QStringLiteral("secret-pass"));
    ASSERT_TRUE(waitForLocation(QStringLiteral("/")));
    EXPECT_EQ(authState(), ZAuthState::authenticated);
    test_support::runTask(app->container().readNotifier(authNotifierProvider)->signOut());
    EXPECT_EQ(authState(), ZAuthState::unauthenticated);

    // The same address again.
    go(QStringLiteral("/register"));
    fill(QStringLiteral("direct@example.test"), QStringLiteral("secret-pass"), QStringLiteral("secret-pass"));
    EXPECT_EQ(takeToast(), "An account with this email already exists.");
    EXPECT_EQ(router->currentLocation(), "/register");

    // With confirmation: the verification page names the address; signing in waits for the link.
    backend.setConfirmationRequired(true);
    fill(QStringLiteral("  <i>later</i>@example.test "), QStringLiteral("secret-pass"), QStringLiteral("secret-pass"));
    // The location carries the address as a parameter, so the test waits for its beginning and not
    // for an exact match.
    ASSERT_TRUE(test_support::waitUntil([&] { return router->currentLocation().startsWith("/verify-email?"); }));
    EXPECT_EQ(takeToast(), "Account created. Please verify your email to continue.");
    // The address contains markup on purpose. As rich text the label would show "later" in italics
    // and hide the tags; as plain text it shows the address as it was entered.
    EXPECT_EQ(find<QLabel>("authStatusMessage")->textFormat(), Qt::PlainText);
    EXPECT_TRUE(find<QLabel>("authStatusMessage")
                    ->text()
                    .startsWith("We sent a verification link to <i>later</i>@example.test."));
    click("emailVerificationBackButton");
    ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
    type("loginEmailField", QStringLiteral("<i>later</i>@example.test"));
    type("loginPasswordField", QStringLiteral("secret-pass"));
    click("loginSubmitButton");
    EXPECT_EQ(takeToast(), "Please verify your email address before signing in.");

    const Json mails = backend.outbox(QStringLiteral("<i>later</i>@example.test"));
    ASSERT_EQ(mails.size(), 1u);
    const QUrl confirm(text(mails[0]["link"]));
    // The mailed link is fetched from the backend as a browser would do it, which confirms the
    // address without the application taking part.
    const auto confirmed = backend.request("GET", confirm.path() + u'?' + confirm.query(QUrl::FullyEncoded));
    // A page and a redirect are both accepted, because what matters is that the sign-in below now
    // succeeds.
    EXPECT_TRUE(confirmed.status == 200 || confirmed.status == 303 || confirmed.status == 302) << confirmed.status;
    // The form still holds the address and password of the refused attempt. The wait is needed
    // because a click on a button that is still disabled would do nothing.
    ASSERT_TRUE(test_support::waitUntil([&] { return find<QPushButton>("loginSubmitButton")->isEnabled(); }));
    click("loginSubmitButton");
    ASSERT_TRUE(waitForLocation(QStringLiteral("/")));
    EXPECT_EQ(authState(), ZAuthState::authenticated);
}

TEST_F(AccountFlows, LegalLinksOpenOnlyWebAddresses)
{
    QList<QUrl> launched;
    // A file address stands for a target that is not on the web. It must not reach launch, and the
    // checks below expect an https address ending in "/en/terms" in its place.
    legalLinks.termsUrl = [](ZAppLocale) -> QCoro::Task<QUrl> {
        co_return QUrl(QStringLiteral("file:///C:/Windows/System32/calc.exe"));
    };
    legalLinks.privacyUrl = [](ZAppLocale) -> QCoro::Task<QUrl> {
        co_return QUrl(QStringLiteral("https://example.test/privacy"));
    };
    // Records the address instead of opening a browser. The closure refers to the local list, so
    // the list has to exist for as long as a page can call it.
    legalLinks.launch = [&launched](QUrl url) -> QCoro::Task<bool> {
        launched << url;
        co_return true;
    };
    go(QStringLiteral("/register"));
    auto *legal = find<QLabel>("registerLegalText");
    // The signal is raised by name, which reaches the page's handler without having to find the
    // position of the link inside the label's text.
    QMetaObject::invokeMethod(legal, "linkActivated", Q_ARG(QString, QStringLiteral("terms")));
    QMetaObject::invokeMethod(legal, "linkActivated", Q_ARG(QString, QStringLiteral("privacy")));
    ASSERT_TRUE(test_support::waitUntil([&] { return launched.size() == 2; }));
    // The first entry belongs to the terms and the second to the privacy policy, in the order in
    // which the links were activated.
    EXPECT_EQ(launched[0].scheme(), "https");
    EXPECT_TRUE(launched[0].path().endsWith("/en/terms")) << launched[0].toString().toStdString();
    EXPECT_EQ(launched[1], QUrl(QStringLiteral("https://example.test/privacy")));
}

TEST_F(AccountFlows, PasswordRecoveryFromRequestToNewPassword)
{
    ASSERT_FALSE(backend.createUser(QStringLiteral("owner@example.test"), QStringLiteral("old-secret")).isEmpty());
    go(QStringLiteral("/login"));
    click("loginForgotPasswordButton");
    ASSERT_TRUE(waitForLocation(QStringLiteral("/password-reset")));
    EXPECT_EQ(title(), "Reset password");
    // This address has no @ sign, so the page rejects it and the backend sees no request; the log
    // below holds one request, from the valid attempt.
    type("passwordResetEmailField", QStringLiteral("owner.example.test"));
    click("passwordResetSendButton");
    EXPECT_EQ(find<ZTextField>("passwordResetEmailField")->errorText(), "Enter a valid email");
    type("passwordResetEmailField", QStringLiteral(" owner@example.test "));
    // The Return key has to send the form just as the button does.
    QTest::keyClick(find<ZTextField>("passwordResetEmailField")->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("passwordResetSentView"); }));
    EXPECT_EQ(title(), "Check your email");
    // The card repeats the address with the blanks that were typed, which gives two spaces after
    // "to" and one before the full stop.
    EXPECT_EQ(cardText("passwordResetSentCard"), "We sent a password reset link to  owner@example.test .");
    const Json recover = backend.requestLog(QStringLiteral("/auth/v1/recover"));
    ASSERT_EQ(recover.size(), 1u);
    // What is sent differs from what is shown: the body contains the address but not the address
    // with a blank before it, so it was trimmed on the way.
    const std::string recoverBody = recover[0]["body"].dump();
    EXPECT_NE(recoverBody.find("owner@example.test"), std::string::npos) << recoverBody;
    EXPECT_EQ(recoverBody.find(" owner@example.test"), std::string::npos) << recoverBody;

    const Json mails = backend.outbox(QStringLiteral("owner@example.test"));
    ASSERT_EQ(mails.size(), 1u);
    const QString link = appLocation(mails[0]);
    ASSERT_TRUE(link.startsWith("/password-reset/update?")) << link.toStdString();
    go(link);
    // Nobody is signed in at this point, so no second account is named and the card about signing
    // out must be absent.
    continueWithLinkAccount(QStringLiteral("owner@example.test"));
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("passwordResetUpdateForm"); }));
    EXPECT_EQ(title(), "Choose a new password");
    // The recovery has a state of its own, distinct from an ordinary sign-in, although a user is
    // present in both.
    EXPECT_EQ(authState(), ZAuthState::passwordRecovery);

    type("passwordResetPasswordField", QStringLiteral("new-secret"));
    // An empty confirmation is asked for with its own message and is not reported as a mismatch.
    type("passwordResetConfirmPasswordField", QString());
    click("passwordResetUpdateButton");
    EXPECT_EQ(find<ZTextField>("passwordResetConfirmPasswordField")->errorText(), "Confirm password");
    type("passwordResetConfirmPasswordField", QStringLiteral("new-secreT"));
    click("passwordResetUpdateButton");
    EXPECT_EQ(find<ZTextField>("passwordResetConfirmPasswordField")->errorText(), "Passwords do not match");

    // The old password passes the checks of the form, and its refusal arrives as a notice. The
    // form stays usable, so the next attempt continues in the same recovery session.
    type("passwordResetPasswordField", QStringLiteral("old-secret"));
    type("passwordResetConfirmPasswordField", QStringLiteral("old-secret"));
    click("passwordResetUpdateButton");
    EXPECT_EQ(takeToast(), "The new password cannot be the same as your old password.");

    type("passwordResetPasswordField", QStringLiteral("new-secret"));
    type("passwordResetConfirmPasswordField", QStringLiteral("new-secret"));
    QTest::keyClick(find<ZTextField>("passwordResetConfirmPasswordField")->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("passwordResetCompleteView"); }));
    EXPECT_EQ(title(), "Password updated");
    // The link was verified once, when it was opened. The refused attempts to set a password did
    // not verify it again, which matters because the token works a single time.
    EXPECT_EQ(requests("/auth/v1/verify"), 1u);
    click("passwordResetContinueButton");
    ASSERT_TRUE(waitForLocation(QStringLiteral("/")));
    // The backend is asked directly, so the result does not depend on the session that the
    // application now holds.
    EXPECT_TRUE(
        backend.signIn(QStringLiteral("owner@example.test"), QStringLiteral("old-secret")).accessToken.isEmpty());
    EXPECT_FALSE(
        backend.signIn(QStringLiteral("owner@example.test"), QStringLiteral("new-secret")).accessToken.isEmpty());

    // The token in the link is a credential, so it must not show up in the log of this run, even
    // as part of a longer entry.
    const QString tokenHash = QUrlQuery(QUrl(link)).queryItemValue(QStringLiteral("token_hash"));
    EXPECT_FALSE(loggedAnywhere(tokenHash));
}

TEST_F(AccountFlows, ReusedAndExpiredRecoveryLinksShowTheExpiredViewOnce)
{
    ASSERT_FALSE(backend.createUser(QStringLiteral("owner@example.test"), QStringLiteral("old-secret")).isEmpty());
    test_support::runTask(
        app->container().readNotifier(authNotifierProvider)->resetPassword(QStringLiteral("owner@example.test")));
    const QString link = appLocation(backend.outbox(QStringLiteral("owner@example.test"))[0]);
    go(link);
    continueWithLinkAccount(QStringLiteral("owner@example.test"));
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("passwordResetUpdateForm"); }));
    // Ending the recovery session makes sure that the second opening depends on the link alone and
    // cannot simply continue the first one.
    test_support::runTask(app->container().readNotifier(authNotifierProvider)->signOut());

    // The same link again in this run: refused without a request.
    backend.clearRequestLog();
    // Leaving the page first makes the next step a real change of location; the link's page was
    // the last one opened.
    go(QStringLiteral("/login"));
    go(link);
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("passwordResetLinkButtons"); }));
    EXPECT_EQ(title(), "Reset link expired");
    // The run remembers which links it has opened, so it can answer without asking. The restart
    // below loses that memory, and there the same link costs one request.
    EXPECT_EQ(requests("/auth/v1/verify"), 0u);

    // After a restart the backend refuses it.
    restart();
    go(link);
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("passwordResetLinkButtons"); }));
    EXPECT_EQ(title(), "Reset link expired");
    EXPECT_TRUE(showing("passwordResetRetryButton"));
    EXPECT_TRUE(showing("passwordResetRequestLinkButton"));
    EXPECT_EQ(requests("/auth/v1/verify"), 1u);

    // An expired link; resizing the window does not verify it again, Retry does.
    test_support::runTask(
        app->container().readNotifier(authNotifierProvider)->resetPassword(QStringLiteral("owner@example.test")));
    const QString second = appLocation(backend.outbox(QStringLiteral("owner@example.test")).back());
    // Moving the backend's clock makes the link expire without any real waiting.
    backend.advanceClock(2 * 3600);
    backend.clearRequestLog();
    go(second);
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("passwordResetLinkButtons"); }));
    EXPECT_EQ(title(), "Reset link expired");
    // A page that was built again or restarted its work on a resize would send the token once
    // more. The widths go from narrow to wide and back to something between.
    for (const QSize size : {QSize(420, 860), QSize(1280, 800), QSize(959, 700)}) {
        window->resize(size);
        view->resize(size);
        QApplication::processEvents();
    }
    // That something does not happen cannot be waited for, so a fixed pause gives an unwanted
    // request time to reach the log before the count is read.
    QTest::qWait(50);
    EXPECT_EQ(requests("/auth/v1/verify"), 1u);
    click("passwordResetRetryButton");
    // Both conditions are needed. The buttons are already showing from the first failure, so
    // waiting for them alone could end before the second request was made.
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return requests("/auth/v1/verify") == 2u && showing("passwordResetLinkButtons"); }));
    EXPECT_EQ(title(), "Reset link expired");

    // Without a token, signed out: the link is required; an error from the portal counts as expired.
    go(QStringLiteral("/login"));
    // The token belongs to a link of type signup, so for a recovery it counts as no token at all.
    // Retry stays hidden because there is nothing to verify again.
    go(QStringLiteral("/password-reset/update?type=signup&token_hash=abc"));
    EXPECT_EQ(title(), "Reset link required");
    EXPECT_FALSE(showing("passwordResetRetryButton"));
    go(QStringLiteral("/login"));
    // An error in the location changes the title to the expired one, but there is still no token,
    // so Retry stays hidden here too.
    go(QStringLiteral("/password-reset/update?error_description=Link+expired"));
    EXPECT_EQ(title(), "Reset link expired");
    EXPECT_FALSE(showing("passwordResetRetryButton"));
    click("passwordResetRequestLinkButton");
    EXPECT_EQ(router->currentLocation(), "/password-reset");
}

TEST_F(AccountFlows, ARecoveryLinkOfAnotherAccountSignsInOnlyWhenTheOwnerContinues)
{
    ASSERT_FALSE(backend.createUser(QStringLiteral("owner@example.test"), QStringLiteral("secret-pass")).isEmpty());
    ASSERT_FALSE(backend.createUser(QStringLiteral("other@example.test"), QStringLiteral("other-pass")).isEmpty());
    signInAs(QStringLiteral("owner@example.test"), QStringLiteral("secret-pass"));

    // The page names the link's account and says that the owner would be signed out; nothing has changed yet.
    go(recoveryLinkWithoutChallenge(QStringLiteral("other@example.test")));
    // Waiting for the cancel button shows that the page has learned the account of the link and is
    // now waiting for a decision.
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("linkAccountCancelButton"); }));
    EXPECT_EQ(title(), "Confirm the account");
    EXPECT_EQ(cardText("linkAccountCard"), "This link belongs to other@example.test.");
    EXPECT_EQ(cardText("linkAccountSwitchCard"), "You are signed in as owner@example.test. If you continue, "
                                                 "owner@example.test is signed out of this console.");
    EXPECT_FALSE(showing("passwordResetUpdateForm"));
    EXPECT_EQ(authState(), ZAuthState::authenticated);
    EXPECT_EQ(currentEmail(), "owner@example.test");

    // Cancelled: the owner stays signed in, also after a restart, and the link's session is ended.
    backend.clearRequestLog();
    click("linkAccountCancelButton");
    ASSERT_TRUE(waitForLocation(QStringLiteral("/settings/account")));
    EXPECT_EQ(authState(), ZAuthState::authenticated);
    EXPECT_EQ(currentEmail(), "owner@example.test");
    // This one request ends the session that the link opened. The owner's own session is still
    // there, as the restart shows.
    EXPECT_TRUE(test_support::waitUntil([&] { return requests("/auth/v1/logout") == 1u; }));
    // The new run reads its session from the store. It proves that the stored session was not
    // replaced by the link's, which the running application alone would not show.
    restart();
    EXPECT_EQ(authState(), ZAuthState::authenticated);
    EXPECT_EQ(currentEmail(), "owner@example.test");

    // Continued: the other account's recovery replaces the owner's session, which is signed out as well.
    backend.clearRequestLog();
    // A new link is requested, since the first one was already used when its page opened.
    go(recoveryLinkWithoutChallenge(QStringLiteral("other@example.test")));
    continueWithLinkAccount(QStringLiteral("other@example.test"), QStringLiteral("owner@example.test"));
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("passwordResetUpdateForm"); }));
    EXPECT_EQ(authState(), ZAuthState::passwordRecovery);
    EXPECT_EQ(currentEmail(), "other@example.test");
    EXPECT_TRUE(test_support::waitUntil([&] { return requests("/auth/v1/logout") == 1u; }));
}

TEST_F(AccountFlows, ASignInLinkWaitsForTheOwnerOnAPageThatNamesItsAccount)
{
    ASSERT_FALSE(backend.createUser(QStringLiteral("owner@example.test"), QStringLiteral("secret-pass")).isEmpty());
    signInAs(QStringLiteral("owner@example.test"), QStringLiteral("secret-pass"));
    // With confirmation required, signing up sends a mail with a link and does not sign the new
    // account in.
    backend.setConfirmationRequired(true);
    // Signing up goes through the notifier while the owner is signed in. The owner's session has
    // to survive it, which the check of the current address below confirms.
    const auto signUp = [&](const QString &email) {
        test_support::runTask(app->container()
                                  .readNotifier(authNotifierProvider)
                                  ->signUp(email, QStringLiteral("new-secret"), QStringLiteral("New Owner"),
                                           QStringLiteral("en-US"), false));
        return codeRouteOf(email);
    };

    // A confirmation link of the code flow: nothing is signed in until the owner continues.
    const QString first = signUp(QStringLiteral("first@example.test"));
    ASSERT_TRUE(first.startsWith("/verify-email?")) << first.toStdString();
    // The link's route is wrapped in a location that asks first. Once the owner continues, the
    // router goes on to the wrapped route itself, as the last part of this test checks.
    go(linkSignInLocation(first));
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("linkAccountCancelButton"); }));
    EXPECT_EQ(cardText("linkAccountCard"), "This link belongs to first@example.test.");
    EXPECT_TRUE(showing("linkAccountSwitchCard"));
    EXPECT_EQ(currentEmail(), "owner@example.test");
    backend.clearRequestLog();
    // The back arrow counts as declining, just like the cancel button: the owner stays and the
    // session of the link is ended.
    click("authBackButton");
    ASSERT_TRUE(waitForLocation(QStringLiteral("/settings/account")));
    EXPECT_EQ(currentEmail(), "owner@example.test");
    EXPECT_TRUE(test_support::waitUntil([&] { return requests("/auth/v1/logout") == 1u; }));

    // The same code again cannot be used: said so, with the way back.
    go(linkSignInLocation(first));
    ASSERT_TRUE(test_support::waitUntil([&] { return title() == "Link not valid"; }));
    EXPECT_EQ(cardText("linkSignInCard"), "This link is invalid, has expired or was already used.");
    EXPECT_FALSE(showing("linkAccountContinueButton"));
    click("authBackButton");
    ASSERT_TRUE(waitForLocation(QStringLiteral("/settings/account")));

    // Continued: signed in with the link's account, then on to the link's route.
    const QString second = signUp(QStringLiteral("second@example.test"));
    go(linkSignInLocation(second));
    continueWithLinkAccount(QStringLiteral("second@example.test"), QStringLiteral("owner@example.test"));
    // The whole route is compared, including its query, so the wrapped location has to come out
    // unchanged.
    ASSERT_TRUE(waitForLocation(second));
    EXPECT_EQ(authState(), ZAuthState::authenticated);
    EXPECT_EQ(currentEmail(), "second@example.test");
}

TEST_F(AccountFlows, LeavingARecoveryKeepsTheOwnerSignedOutAfterARestart)
{
    ASSERT_FALSE(backend.createUser(QStringLiteral("owner@example.test"), QStringLiteral("old-secret")).isEmpty());
    test_support::runTask(
        app->container().readNotifier(authNotifierProvider)->resetPassword(QStringLiteral("owner@example.test")));
    go(appLocation(backend.outbox(QStringLiteral("owner@example.test"))[0]));
    continueWithLinkAccount(QStringLiteral("owner@example.test"));
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("passwordResetUpdateForm"); }));
    ASSERT_EQ(authState(), ZAuthState::passwordRecovery);
    // Leaving the form ends the recovery without setting a password and leads to the sign-in page,
    // since no ordinary session was there before.
    click("authBackButton");
    ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
    EXPECT_EQ(authState(), ZAuthState::unauthenticated);
    restart();
    // A recovery session left in the store would be picked up here as a sign-in, although the
    // owner never entered a password.
    EXPECT_EQ(authState(), ZAuthState::unauthenticated);
    // The old password still works, so abandoning the recovery changed nothing in the account.
    EXPECT_FALSE(
        backend.signIn(QStringLiteral("owner@example.test"), QStringLiteral("old-secret")).accessToken.isEmpty());
}

TEST_F(AccountFlows, ThePasswordUpdatePageIsAPageOfItsOwnAndItsBackArrowNeverShowsTheRequestForm)
{
    // Signed out without a recovery session: back to the sign-in page.
    go(QStringLiteral("/password-reset/update"));
    // With a single entry on the stack there is no page below to return to, so the back arrow has
    // to choose its target from the sign-in state.
    EXPECT_EQ(router->stack().size(), 1u);
    EXPECT_EQ(title(), QStringLiteral("Reset link required"));
    click("authBackButton");
    ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));

    // Signed in: to the account settings.
    ASSERT_FALSE(backend.createUser(QStringLiteral("owner@example.test"), QStringLiteral("secret-pass")).isEmpty());
    signInAs(QStringLiteral("owner@example.test"), QStringLiteral("secret-pass"));
    go(QStringLiteral("/password-reset/update"));
    EXPECT_EQ(router->stack().size(), 1u);
    // An ordinary session is enough to show the form, without a link and without waiting for the
    // backend.
    ASSERT_TRUE(showing("passwordResetUpdateForm"));
    click("authBackButton");
    ASSERT_TRUE(waitForLocation(QStringLiteral("/settings/account")));
}

TEST_F(AccountFlows, EmailChangeThroughBothLinks)
{
    ASSERT_FALSE(backend.createUser(QStringLiteral("old@example.test"), QStringLiteral("secret-pass")).isEmpty());
    // Without a token nothing is sent.
    go(QStringLiteral("/email-change"));
    // The form can be filled without a token; the missing token is reported when it is submitted,
    // and the request count below stays at zero.
    type("emailChangeNewEmailField", QStringLiteral("new@example.test"));
    click("emailChangeSubmitButton");
    EXPECT_EQ(find<QLabel>("emailChangeErrorText")->text(), "Invalid or expired email change link.");
    EXPECT_EQ(find<QLabel>("emailChangeErrorText")->textFormat(), Qt::PlainText);
    EXPECT_EQ(requests("/functions/v1/account-verify-email-change"), 0u);
    go(QStringLiteral("/complete-email-change"));
    // This page starts its work on opening and not on a click, so the test waits for the result
    // right after going there.
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("completeEmailChangeBackToSignInButton"); }));
    EXPECT_EQ(title(), "We could not start the email change right now.");
    EXPECT_EQ(cardText("completeEmailChangeCard"), "Invalid or expired email change link.");
    EXPECT_EQ(requests("/functions/v1/account-complete-email-change"), 0u);

    signInAs(QStringLiteral("old@example.test"), QStringLiteral("secret-pass"));
    test_support::runTask(
        app->container().readNotifier(authNotifierProvider)->requestEmailChange(QStringLiteral("en-US")));
    const Json first = backend.outbox(QStringLiteral("old@example.test"));
    ASSERT_EQ(first.size(), 1u);
    const QString verifyLink = appLocation(first[0]);
    // This link went to the current address. It opens the form for the new one, and submitting
    // that form sends the second link to the new address.
    go(verifyLink);
    EXPECT_EQ(title(), "Change email address");
    auto *field = find<ZTextField>("emailChangeNewEmailField");
    // The focus is read from the window and not from the application, because the window need not
    // be the active one while the tests run.
    EXPECT_EQ(window->focusWidget(), field->lineEdit());
    // The keys go straight to the field that already has the focus, as if the owner began typing
    // at once.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("  new@example.test "));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    // Enter on the number pad arrives while the first request may still be running, and Return
    // follows once more after the sent view appears. Just one request may come out of the three
    // key presses.
    QTest::keyClick(field->lineEdit(), Qt::Key_Enter);
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("emailChangeSentView"); }));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    const Json sent = backend.requestLog(QStringLiteral("/functions/v1/account-verify-email-change"));
    ASSERT_EQ(sent.size(), 1u);
    const std::string sentBody = sent[0]["body"].dump();
    EXPECT_NE(sentBody.find("new@example.test"), std::string::npos) << sentBody;
    // As with the password reset, the blanks typed around the address must not be sent.
    EXPECT_EQ(sentBody.find(" new@example.test"), std::string::npos) << sentBody;
    EXPECT_EQ(find<QLabel>("authSubtitle")->text(),
              "Verification email sent to new@example.test. Please check that inbox.");

    const Json second = backend.outbox(QStringLiteral("new@example.test"));
    ASSERT_EQ(second.size(), 1u);
    const QString completeLink = appLocation(second[0]);
    go(completeLink);
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("completeEmailChangeBackToSignInButton"); }));
    EXPECT_EQ(title(), "Your email address has been changed.");
    // The new address works with the unchanged password, and the backend confirms it independently
    // of what the page says.
    EXPECT_FALSE(
        backend.signIn(QStringLiteral("new@example.test"), QStringLiteral("secret-pass")).accessToken.isEmpty());

    // Both links are spent: opened again they send nothing.
    backend.clearRequestLog();
    go(QStringLiteral("/login"));
    go(verifyLink);
    type("emailChangeNewEmailField", QStringLiteral("other@example.test"));
    click("emailChangeSubmitButton");
    EXPECT_EQ(find<QLabel>("emailChangeErrorText")->text(), "Invalid or expired email change link.");
    go(QStringLiteral("/login"));
    go(completeLink);
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("completeEmailChangeBackToSignInButton"); }));
    EXPECT_EQ(cardText("completeEmailChangeCard"), "Invalid or expired email change link.");
    EXPECT_EQ(requests("/functions/v1/account-verify-email-change"), 0u);
    EXPECT_EQ(requests("/functions/v1/account-complete-email-change"), 0u);
    // Both tokens are looked up in the log, the one sent to the old address and the one sent to
    // the new address.
    for (const QString &link : {verifyLink, completeLink})
        EXPECT_FALSE(loggedAnywhere(QUrlQuery(QUrl(link)).queryItemValue(QStringLiteral("token"))));

    // Signed in and with no page below, the back arrow leads to the account settings.
    click("authBackButton");
    EXPECT_EQ(router->currentLocation(), "/settings/account");
}

TEST_F(AccountFlows, AccountDeletionOnlyOnConfirmation)
{
    ASSERT_FALSE(backend.createUser(QStringLiteral("gone@example.test"), QStringLiteral("secret-pass")).isEmpty());
    signInAs(QStringLiteral("gone@example.test"), QStringLiteral("secret-pass"));

    // No token: the failure, without a request.
    go(QStringLiteral("/verify-delete-account"));
    // Without a token the failure is known at once, so the title can be checked without waiting.
    click("accountDeletionConfirmButton");
    EXPECT_EQ(title(), "There was an error deleting your account.");
    EXPECT_EQ(cardText("accountDeletionCard"), "There was an error deleting your account.");
    EXPECT_FALSE(showing("accountDeletionConfirmButton"));

    test_support::runTask(
        app->container().readNotifier(authNotifierProvider)->requestAccountDeletion(QStringLiteral("en-US")));
    const QString link = appLocation(backend.outbox(QStringLiteral("gone@example.test"))[0]);
    // The link opens the same path with a token added, so the page that already shows the failure
    // is left first.
    go(QStringLiteral("/login"));
    go(link);
    // Opening the link must not delete anything by itself. The pause gives an unwanted request
    // time to appear in the log before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(title(), "Delete account");
    // The link names the account it deletes.
    EXPECT_EQ(cardText("accountDeletionCard"), "This link deletes the account gone@example.test.\n\nAre you sure you "
                                               "want to delete your account? This action cannot be undone.");
    EXPECT_EQ(requests("/functions/v1/account-complete-account-deletion"), 0u);
    // Before the deletion the back arrow would lead a signed-in owner to the settings; press twice, one request.
    auto *confirm = find<QPushButton>("accountDeletionConfirmButton");
    test_support::click(confirm, Qt::LeftButton);
    test_support::click(confirm, Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("accountDeletionBackToSignInButton"); }));
    EXPECT_EQ(title(), "Your account has been successfully deleted.");
    EXPECT_EQ(requests("/functions/v1/account-complete-account-deletion"), 1u);
    // The deletion also ends the local session, without a separate sign-out by the test. That is
    // why the back arrow now leads to the sign-in page.
    EXPECT_EQ(authState(), ZAuthState::unauthenticated);
    EXPECT_TRUE(
        backend.signIn(QStringLiteral("gone@example.test"), QStringLiteral("secret-pass")).accessToken.isEmpty());
    click("authBackButton");
    EXPECT_EQ(router->currentLocation(), "/login");

    // The spent link again: refused without a request.
    go(link);
    click("accountDeletionConfirmButton");
    EXPECT_EQ(title(), "There was an error deleting your account.");
    // The log was not cleared in between, so the count of one is still the deletion above and the
    // spent link added nothing.
    EXPECT_EQ(requests("/functions/v1/account-complete-account-deletion"), 1u);
    EXPECT_FALSE(loggedAnywhere(QUrlQuery(QUrl(link)).queryItemValue(QStringLiteral("token"))));
}

TEST_F(AccountFlows, DeletionBackArrowAndNetworkFailure)
{
    ASSERT_FALSE(backend.createUser(QStringLiteral("stay@example.test"), QStringLiteral("secret-pass")).isEmpty());
    signInAs(QStringLiteral("stay@example.test"), QStringLiteral("secret-pass"));
    // The token is made up, which is enough here because going back sends no request.
    go(QStringLiteral("/verify-delete-account?token=abc"));
    click("authBackButton");
    EXPECT_EQ(router->currentLocation(), "/settings/account");

    go(QStringLiteral("/verify-delete-account?token=abc"));
    // The backend answers this path with the prepared failure, so the outcome does not depend on
    // whether the token is valid.
    backend.inject(
        test_support::RouteInjection{.path = QStringLiteral("/functions/v1/account-complete-account-deletion"),
                                     .status = 500,
                                     .body = R"({"error":"boom"})"});
    click("accountDeletionConfirmButton");
    ASSERT_TRUE(test_support::waitUntil([&] { return showing("accountDeletionBackToSignInButton"); }));
    EXPECT_EQ(title(), "There was an error deleting your account.");
    // The text is checked only for being present, since its wording is not fixed for a failure of
    // the server.
    EXPECT_FALSE(cardText("accountDeletionCard").isEmpty());
    // A failed deletion must leave the owner signed in, because the account still exists.
    EXPECT_EQ(authState(), ZAuthState::authenticated);
}

TEST(PasswordResetHelpers, TokenHashAndReusedPasswordErrors)
{
    struct Case {
        const char *location;
        std::optional<QString> tokenHash;
    };
    // In the first case "%20abc%20" decodes to abc with a blank on either side and is trimmed to
    // "abc". In the second, two blanks trim to nothing and count as no token. The last two show
    // that the type has to be present and written in lower case.
    for (const Case &c : {Case{"/password-reset/update?type=recovery&token_hash=%20abc%20", QStringLiteral("abc")},
                          Case{"/password-reset/update?type=recovery&token_hash=%20%20", std::nullopt},
                          Case{"/password-reset/update?type=Recovery&token_hash=abc", std::nullopt},
                          Case{"/password-reset/update?token_hash=abc", std::nullopt}})
        EXPECT_EQ(passwordRecoveryTokenHashFromUri(QUrl(QString::fromLatin1(c.location))), c.tokenHash) << c.location;

    // The exception is taken by value with its own type, so the pointer holds that type and the
    // helpers can tell the kinds of exception apart.
    const auto error = [](auto exception) { return std::make_exception_ptr(exception); };
    // The error code decides on its own here; the message "x" says nothing about passwords.
    EXPECT_TRUE(isReusedPasswordUpdateError(
        error(AuthApiException(QStringLiteral("x"), 422, QStringLiteral("same_password")))));
    // Without a code the wording of the message is enough to recognise the case. The next check
    // has the same status and also speaks of a new password, but does not compare it with the old
    // one.
    EXPECT_TRUE(isReusedPasswordUpdateError(
        error(AuthApiException(QStringLiteral("New password should be different from the old password."), 422))));
    EXPECT_FALSE(
        isReusedPasswordUpdateError(error(AuthApiException(QStringLiteral("New password is too short"), 422))));
    // Similar words in an exception that does not come from the authentication client are not
    // recognised.
    EXPECT_FALSE(isReusedPasswordUpdateError(error(std::runtime_error("new password same as old password"))));
    EXPECT_EQ(
        passwordUpdateErrorMessage(error(AuthApiException(QStringLiteral("x"), 422, QStringLiteral("same_password")))),
        "The new password cannot be the same as your old password.");
}

// A reset asked for in one run of the console opens in the next: the link's code verifier was kept in the store of
// the session, or where no credential store answers, in the console's own secrets. It is gone once the link opened.
TEST_F(AccountFlows, ARecoveryLinkOpensAfterARestartAndItsVerifierIsThenGone)
{
    // Both rounds share one fixture and one backend, so they use different accounts, and the end
    // of the loop puts the store and the application back into their starting state.
    for (const bool credentialStore : {true, false}) {
        SCOPED_TRACE(credentialStore ? "with a credential store" : "without one");
        const QString email =
            credentialStore ? QStringLiteral("owner@example.test") : QStringLiteral("other@example.test");
        ASSERT_FALSE(backend.createUser(email, QStringLiteral("old-secret")).isEmpty());
        // The availability is set before the reset is requested, because that is when the code
        // verifier is stored. The restart takes over both stores, so the new run has to find the
        // verifier where the first one left it.
        app->secretStore().setAvailable(credentialStore);
        go(QStringLiteral("/password-reset"));
        type("passwordResetEmailField", email);
        click("passwordResetSendButton");
        ASSERT_TRUE(test_support::waitUntil([&] { return showing("passwordResetSentView"); }));
        const QString link = appLocation(backend.outbox(email).back());

        restart();
        // The key is built from the storage key of the new run. The link opens only if both runs
        // arrive at the same name.
        const QString verifierKey = app->dataSource().auth().storageKey() + QStringLiteral("-code-verifier");
        go(link);
        continueWithLinkAccount(email);
        // Waiting for either outcome lets a refused link show up as a wrong title below instead of
        // as a wait that ran out.
        ASSERT_TRUE(test_support::waitUntil(
            [&] { return showing("passwordResetUpdateForm") || showing("passwordResetLinkButtons"); }));
        EXPECT_EQ(title(), "Choose a new password");
        EXPECT_EQ(authState(), ZAuthState::passwordRecovery);
        // Both stores are checked in both rounds, so a copy left behind in the other place would
        // be noticed as well.
        EXPECT_FALSE(app->secretStore().contains(verifierKey));
        EXPECT_FALSE(app->verifierFallbackStore().contains(verifierKey));

        test_support::runTask(app->container().readNotifier(authNotifierProvider)->signOut());
        // The store is made available again before the restart, so the next round starts with a
        // working one and with nobody signed in.
        app->secretStore().setAvailable(true);
        restart();
    }
}

} // namespace
