/*
 * Drives the login, registration, password reset and email verification pages through their real
 * widgets against a local backend, and checks what the user is told and, where it matters, where
 * the router ends up and what the backend was asked. The first tests build a page by hand beside a
 * router with blank routes; the later routed ones navigate and take the page from the view. An
 * attempt fills the fields by object name, submits and polls for the toast. Where another attempt
 * follows, the old toast must be gone first, or the next wait would end at once on the old
 * message.
 */
#include "features/authentication/domain/auth_notifier.h"
#include "features/authentication/ui/pages/email_verification_page.h"
#include "features/authentication/ui/pages/login_page.h"
#include "features/authentication/ui/pages/register_page.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "ui/design/colors.h"
#include "ui/design/design.h"
#include "ui/widgets/message_toast.h"
#include "ui/widgets/text_field.h"

#include "support/app/app_container_fixture.h"
#include "support/app/routed_app_fixture.h"
#include "support/backend_fixture.h"
#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <optional>

namespace {

// Each path leads to a blank widget, because the tests using this router build the real page
// themselves and look only at the location. A path that a page navigates to has to be in the list,
// such as "/" after a sign-in or "/login" from the back button.
ZRouterEngine *emptyRouter(QObject *owner)
{
    ZRouterConfig config;
    for (const char *path : {"/", "/login", "/register", "/verify-email", "/password-reset"})
        config.routes.emplace_back(ZRoute{QString::fromLatin1(path), [](const ZRouterState &) { return new QWidget; }});
    return new ZRouterEngine(std::move(config), owner);
}

// Callers poll this until it is not empty, so no toast and a toast without text look the same. The
// texts of all labels below the toast are joined with a space: "Saved" and "Undo" would give
// "Saved Undo". The exact comparisons in the tests therefore cover every label, not just the main
// one.
QString toastText(QWidget *context)
{
    QWidget *toast = ZMessageToast::current(context);
    if (!toast)
        return {};
    QStringList texts;
    for (QLabel *label : toast->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(u' ');
}

// The text arrives as key events, as from a user. Key clicks add to what the field holds, so it is
// cleared first; otherwise the second round of a loop would submit both texts run together. The
// page must have a ZTextField of the given object name, since the result of the search is used
// unchecked.
void type(QWidget *page, const char *field, const QString &text)
{
    auto *input = page->findChild<ZTextField *>(QString::fromLatin1(field))->lineEdit();
    input->clear();
    QTest::keyClicks(input, text);
}

class LoginPageTest : public testing::Test {
protected:
    // The login page in a shown window, on a container of the backend.
    LoginPage *showPage()
    {
        // The container is built here and not with the fixture, so a test can create accounts and
        // configure the backend first. Call this once per test: a second call would destroy the
        // container that the first page still uses.
        app.emplace(backend);
        window.resize(1280, 800);
        router = emptyRouter(&window);
        // The page is not created by the router, so the location is set by hand to match it; the
        // later checks that the user stayed on "/login" depend on this.
        router->go(QStringLiteral("/login"));
        auto *page = new LoginPage(app->container(), *router, &window);
        page->resize(window.size());
        window.show();
        return page;
    }

    // Members are destroyed from the last to the first, so the window takes its page down while
    // the container still exists, and the container goes before the backend. Keep this order.
    test_support::LocalBackend backend;
    std::optional<test_support::AppContainer> app;
    QWidget window;
    ZRouterEngine *router = nullptr;
};

// Goes from input the page rejects itself, through sign-ins the backend refuses, to one that
// succeeds, all on the same page, so each step also shows that the one before left the form
// usable.
TEST_F(LoginPageTest, SignsInWithTheTrimmedAddressAndRefusesBadInput)
{
    ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
    ASSERT_FALSE(backend.createUser(QStringLiteral("owner@example.test"), QStringLiteral("secret-pass")).isEmpty());
    // The closing false leaves this account unconfirmed; with the right password it still gets the
    // request to verify the address below.
    ASSERT_FALSE(
        backend.createUser(QStringLiteral("new@example.test"), QStringLiteral("secret-pass"), {}, false).isEmpty());
    LoginPage *page = showPage();
    auto *submit = page->findChild<QPushButton *>(QStringLiteral("loginSubmitButton"));
    auto *email = page->findChild<ZTextField *>(QStringLiteral("loginEmailField"));
    auto *password = page->findChild<ZTextField *>(QStringLiteral("loginPasswordField"));

    struct Invalid {
        const char *email;
        const char *password;
        const char *emailError;
        const char *passwordError;
    };
    // Three blanks count as no address, and "owner.example.test" fails for want of an @. The
    // second case also expects both errors from one click, so the check of the password must not
    // stop at a bad address.
    for (const Invalid c : {Invalid{"   ", "x", "Enter your email", ""},
                            Invalid{"owner.example.test", "", "Enter a valid email", "Enter your password"}}) {
        type(page, "loginEmailField", QString::fromLatin1(c.email));
        type(page, "loginPasswordField", QString::fromLatin1(c.password));
        test_support::click(submit, Qt::LeftButton);
        // The errors are read straight after the click, without waiting, so the page has to set
        // them while it handles the click.
        EXPECT_EQ(email->errorText(), c.emailError);
        EXPECT_EQ(password->errorText(), c.passwordError);
    }
    EXPECT_EQ(router->currentLocation(), "/login");

    struct Failure {
        const char *email;
        const char *password;
        const char *message;
    };
    // Both addresses are well formed and both passwords are filled in, so these attempts get past
    // the field checks and the message depends on the backend's answer, which comes later and has
    // to be waited for.
    for (const Failure c :
         {Failure{"owner@example.test", "wrong-pass", "Your email or password is incorrect."},
          Failure{"new@example.test", "secret-pass", "Please verify your email address before signing in."}}) {
        type(page, "loginEmailField", QString::fromLatin1(c.email));
        type(page, "loginPasswordField", QString::fromLatin1(c.password));
        test_support::click(submit, Qt::LeftButton);
        ASSERT_TRUE(test_support::waitUntil([&] { return !toastText(page).isEmpty(); }));
        EXPECT_EQ(toastText(page).toStdString(), c.message);
        EXPECT_EQ(router->currentLocation(), "/login");
        // deleteLater() takes effect only once the event loop runs, hence the wait for the toast
        // to disappear before the next attempt.
        ZMessageToast::current(page)->deleteLater();
        ASSERT_TRUE(test_support::waitUntil([&] { return ZMessageToast::current(page) == nullptr; }));
        // A click on a disabled button does nothing, so the next round starts only when the page
        // accepts input again.
        ASSERT_TRUE(test_support::waitUntil([&] { return submit->isEnabled(); }));
    }

    type(page, "loginEmailField", QStringLiteral("  owner@example.test "));
    type(page, "loginPasswordField", QStringLiteral("secret-pass"));
    QTest::keyClick(password->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(test_support::waitUntil([&] { return router->currentLocation() == "/"; }));
    EXPECT_EQ(app->container().read(authNotifierProvider), ZAuthState::authenticated);
    // One entry on the stack means that "/" replaced the login page instead of being put on top of
    // it, so there is no way back to the form.
    EXPECT_EQ(router->stack().size(), 1u);
}

// Past the backend's limit of failed sign-ins for an address, the page tells the owner to wait instead of calling
// the password wrong.
TEST_F(LoginPageTest, TellsOfTooManyAttemptsWhenTheBackendThrottlesSignIns)
{
    ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
    ASSERT_FALSE(backend.createUser(QStringLiteral("owner@example.test"), QStringLiteral("secret-pass")).isEmpty());
    // With a limit of 1 the first wrong password is still answered as such and uses up the
    // allowance; the second, identical attempt is the one that is throttled.
    backend.setConfig(test_support::Json{{"sign_in_failures_per_address", 1}});
    LoginPage *page = showPage();
    auto *submit = page->findChild<QPushButton *>(QStringLiteral("loginSubmitButton"));
    for (const char *message :
         {"Your email or password is incorrect.", "Too many attempts. Please wait a few minutes and try again."}) {
        type(page, "loginEmailField", QStringLiteral("owner@example.test"));
        type(page, "loginPasswordField", QStringLiteral("wrong-pass"));
        test_support::click(submit, Qt::LeftButton);
        ASSERT_TRUE(test_support::waitUntil([&] { return !toastText(page).isEmpty(); }));
        EXPECT_EQ(toastText(page).toStdString(), message);
        EXPECT_EQ(router->currentLocation(), "/login");
        ZMessageToast::current(page)->deleteLater();
        ASSERT_TRUE(test_support::waitUntil([&] { return ZMessageToast::current(page) == nullptr; }));
        ASSERT_TRUE(test_support::waitUntil([&] { return submit->isEnabled(); }));
    }
    // Two attempts, two requests: the page neither held the second one back on its own nor
    // repeated it after being throttled.
    EXPECT_EQ(backend.requestLog(QStringLiteral("/auth/v1/token")).size(), 2u);
}

// Two pages are built in turn in one window: the first with markup around its address, the second
// with blanks in place of one.
TEST(EmailVerificationPageTest, ShowsTheAddressAsPlainTextAndRefusesToResendWithoutOne)
{
    test_support::LocalBackend backend;
    ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
    test_support::AppContainer app(backend);
    QWidget window;
    window.resize(420, 860);
    ZRouterEngine *router = emptyRouter(&window);
    auto *withAddress =
        new EmailVerificationPage(app.container(), *router, QStringLiteral("  <b>a@b.test</b> "), &window);
    // A label that detects rich text would swallow the tags and show a bold address. In plain text
    // format they stay visible as typed, and only the outer blanks are trimmed.
    auto *message = withAddress->findChild<QLabel *>(QStringLiteral("authStatusMessage"));
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_TRUE(message->text().startsWith("We sent a verification link to <b>a@b.test</b>."));
    // The first page goes before the second is created in the same window, so that the searches
    // and clicks below concern a single page.
    delete withAddress;

    auto *page = new EmailVerificationPage(app.container(), *router, QStringLiteral("   "), &window);
    page->resize(window.size());
    window.show();
    EXPECT_TRUE(page->findChild<QLabel *>(QStringLiteral("authStatusMessage"))
                    ->text()
                    .startsWith("We sent a verification link to your email address."));
    // Emptied just before the click, so that the empty log expected below speaks for this click
    // alone.
    backend.clearRequestLog();
    test_support::click(page->findChild<QPushButton *>(QStringLiteral("emailVerificationResendButton")),
                        Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return !toastText(page).isEmpty(); }));
    EXPECT_EQ(toastText(page),
              "We could not determine which email address to resend to. Please go back and sign up again.");
    // The toast alone would not show that the page stopped by itself; the missing request does.
    EXPECT_TRUE(backend.requestLog(QStringLiteral("/auth/v1/resend")).empty());

    test_support::click(page->findChild<QPushButton *>(QStringLiteral("emailVerificationBackButton")), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return router->currentLocation() == "/login"; }));
}

// The page's two actions are the state holder's: the resend mails the owner a new confirmation whose link leads back
// to the verification page; a failed one is reported once, under the state holder's name, and told on the page.
TEST(EmailVerificationPageTest, ResendsAndSignsOutThroughTheStateHolder)
{
    test_support::LocalBackend backend;
    ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
    ASSERT_FALSE(
        backend.createUser(QStringLiteral("ana@example.test"), QStringLiteral("secret-pass"), {}, false).isEmpty());
    test_support::AppContainer app(backend);
    QWidget window;
    window.resize(420, 860);
    ZRouterEngine *router = emptyRouter(&window);
    router->go(QStringLiteral("/verify-email"));
    auto *page = new EmailVerificationPage(app.container(), *router, QStringLiteral(" ana@example.test "), &window);
    page->resize(window.size());
    window.show();
    auto *resend = page->findChild<QPushButton *>(QStringLiteral("emailVerificationResendButton"));

    // Creating the account may already have sent a mail, so the outbox is compared with its size
    // before the click: 1 before has to become 2 after.
    const std::size_t mailed = backend.outbox(QStringLiteral("ana@example.test")).size();
    test_support::click(resend, Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return !toastText(page).isEmpty(); }));
    EXPECT_EQ(toastText(page), "Verification email resent.");
    const test_support::Json mails = backend.outbox(QStringLiteral("ana@example.test"));
    ASSERT_EQ(mails.size(), mailed + 1);
    // The last mail in the outbox is taken as the new one. The return address may sit
    // percent-encoded inside the link, so only "verify-email" is looked for, which encoding leaves
    // unchanged.
    const QUrl link(QString::fromStdString(mails.back()["link"].get<std::string>()));
    EXPECT_TRUE(link.toString().contains(QLatin1String("verify-email"))) << link.toString().toStdString();
    ZMessageToast::current(page)->deleteLater();
    ASSERT_TRUE(test_support::waitUntil([&] { return ZMessageToast::current(page) == nullptr; }));

    // The injected 500 is limited to one answer, enough for the single click that follows.
    backend.inject({.path = QStringLiteral("/auth/v1/resend"),
                    .method = QStringLiteral("POST"),
                    .status = 500,
                    .body = R"({"message":"boom"})",
                    .times = 1});
    test_support::click(resend, Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return !toastText(page).isEmpty(); }));
    // The pair of checks shows who reports the failure: the entry of the state holder must be
    // there, and a second one from the page must not.
    EXPECT_TRUE(app.logged(QStringLiteral("AuthNotifier.resendSignupConfirmation failed")));
    EXPECT_FALSE(app.logged(QStringLiteral("EmailVerificationPage.resend failed")));

    test_support::click(page->findChild<QPushButton *>(QStringLiteral("emailVerificationBackButton")), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return router->currentLocation() == "/login"; }));
    EXPECT_EQ(app.container().read(authNotifierProvider), ZAuthState::unauthenticated);
}

} // namespace

namespace {

// The sentence carries its colours inside its own text, where a new style sheet or palette does
// not reach, so the page has to write the text anew whenever the theme changes.
TEST(RegisterPageTest, TheAcceptanceSentenceFollowsAThemeChange)
{
    test_support::LocalBackend backend;
    ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
    test_support::AppContainer app(backend);
    // This test applies the themes through a design object of its own, which has to be initialized
    // before the first apply(). Light is set before the page exists, so the starting colours are
    // known.
    ZDesign design;
    test_support::runTask(design.initialize({}));
    design.apply(*qApp, ZBrightness::light);
    QWidget window;
    window.resize(1280, 800);
    ZRouterEngine *router = emptyRouter(&window);
    auto *page = new RegisterPage(app.container(), *router, {}, &window);
    page->resize(window.size());
    window.show();
    auto *sentence = page->findChild<QLabel *>(QStringLiteral("registerLegalText"));
    ASSERT_NE(sentence, nullptr);
    // QColor::name() gives the colour as "#rrggbb" in lower case; the comparisons ignore case so
    // that the page may write its hex digits either way.
    const auto colours = [&](ZBrightness brightness) {
        return QStringList{ZColors::textPrimary(brightness).name(), ZColors::primary(brightness).name()};
    };
    for (const QString &colour : colours(ZBrightness::light))
        EXPECT_TRUE(sentence->text().contains(colour, Qt::CaseInsensitive)) << colour.toStdString();

    // Dark first and then light, so the change is checked in both directions and not just away
    // from the initial theme.
    for (const ZBrightness brightness : {ZBrightness::dark, ZBrightness::light}) {
        design.apply(*qApp, brightness);
        // Gives change events that were queued by the new theme a chance to reach the page before
        // its text is read.
        QApplication::processEvents();
        for (const QString &colour : colours(brightness))
            EXPECT_TRUE(sentence->text().contains(colour, Qt::CaseInsensitive)) << colour.toStdString();
        const ZBrightness other = brightness == ZBrightness::dark ? ZBrightness::light : ZBrightness::dark;
        // Finding the new colours is not enough, as the old ones could still be there beside them.
        // The text colour of the other theme must be gone, which requires that the two themes do
        // not share it.
        EXPECT_FALSE(sentence->text().contains(ZColors::textPrimary(other).name(), Qt::CaseInsensitive));
    }
    // Style sheet and palette belong to the application and would carry over into later tests.
    // Without a platform palette, a default one is set.
    qApp->setStyleSheet(QString());
    QApplication::setPalette(ZDesign::platformPalette().value_or(QPalette()));
}

} // namespace

namespace {

// A console whose anonymous key the backend refuses: every account request is answered with 401 and
// {"message":"Invalid API key"}, a body that names neither a known error nor a code.
class RefusedKeyAccountPagesTest : public test_support::RoutedAppTest {
protected:
    // Only the key differs; every other option keeps its default, so the refusals come from the
    // key and not from a different setup.
    test_support::AppContainer::Options containerOptions() override
    {
        test_support::AppContainer::Options options;
        options.anonKey = QStringLiteral("not-the-project-key");
        return options;
    }
};

TEST_F(RefusedKeyAccountPagesTest, EveryActionThatFailsSaysSo)
{
    struct Field {
        const char *name;
        const char *text;
    };
    // One page and one action on it. The object name of the button serves twice: it is what gets
    // clicked, and finding it tells that the right page has arrived.
    struct Case {
        const char *location;
        std::vector<Field> fields;
        const char *checkBox; // ticked before the action, when given
        const char *button;
    };
    const std::vector<Case> cases = {
        {"/login",
         {{"loginEmailField", "owner@example.test"}, {"loginPasswordField", "secret-pass"}},
         nullptr,
         "loginSubmitButton"},
        {"/register",
         {{"registerNameField", "Ana"},
          {"registerEmailField", "ana@example.test"},
          {"registerPasswordField", "secret-pass"},
          {"registerConfirmPasswordField", "secret-pass"}},
         "registerTermsCheckBox",
         "registerSubmitButton"},
        {"/password-reset", {{"passwordResetEmailField", "owner@example.test"}}, nullptr, "passwordResetSendButton"},
        {"/verify-email?email=ana%40example.test", {}, nullptr, "emailVerificationResendButton"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        engine().go(QString::fromLatin1(c.location));
        QWidget *page = nullptr;
        // After go() the view may still show the page of the previous case, or none. Looking for
        // the button of this case tells them apart, and the page found last stays in the variable
        // for the steps below.
        ASSERT_TRUE(test_support::waitUntil([&] {
            page = view->currentPage();
            return page && page->findChild<QPushButton *>(QString::fromLatin1(c.button));
        }));
        for (const Field &field : c.fields)
            type(page, field.name, QString::fromLatin1(field.text));
        if (c.checkBox)
            page->findChild<QCheckBox *>(QString::fromLatin1(c.checkBox))->setChecked(true);
        auto *button = page->findChild<QPushButton *>(QString::fromLatin1(c.button));
        // The wait comes after the fields and the check box, since a page may keep its button
        // disabled until they are filled.
        ASSERT_TRUE(test_support::waitUntil([&] { return button->isEnabled(); }));
        test_support::click(button, Qt::LeftButton);
        // The current page is asked for again on each poll, not kept from above, so a page
        // replaced in the meantime is not touched. On a timeout the location shows where the
        // router went instead.
        ASSERT_TRUE(test_support::waitUntil([&] { return !toastText(view->currentPage()).isEmpty(); }))
            << engine().currentLocation().toStdString();
        EXPECT_EQ(toastText(view->currentPage()), "Authentication failed. Please try again.");
        ZMessageToast::current(view->currentPage())->deleteLater();
        ASSERT_TRUE(test_support::waitUntil([&] { return ZMessageToast::current(view->currentPage()) == nullptr; }));
    }
}

} // namespace

namespace {

// Sign-in answers in shapes the error parser does not expect: each one ends in a message, and the page is still
// there to try again. A sign-in that "succeeds" with a session already expired on arrival (a lifetime of none left)
// leaves the owner signed out: that is a failure too, and says so.
using LoginOddAnswerTest = test_support::RoutedAppTest;

// Each case makes the backend give one prepared answer to the password sign-in, then submits a
// form that is valid in itself, so the toast depends on nothing but that answer.
TEST_F(LoginOddAnswerTest, EveryOddAnswerToASignInSaysSo)
{
    const QString failed = QStringLiteral("Authentication failed. Please try again.");
    const QString notSignedIn = QStringLiteral("We could not sign you in right now. Please try again.");
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        QByteArray contentType;
        QString toast;
    };
    // The status alone does not decide: two answers with 200 fail like the refusals, because they
    // hold no session. Only the last case has all the parts of a session, with a token and a user,
    // and gets the other message because no lifetime is left.
    const std::vector<Case> cases = {
        {"refused key, message only", 401, R"({"message":"Invalid API key"})", "application/json", failed},
        {"refused key from a gateway", 403, R"({"message":"Invalid API key"})", "application/json", failed},
        {"an array", 400, R"(["Invalid API key"])", "application/json", failed},
        {"a message that is a number", 400, R"({"message":42,"code":7})", "application/json", failed},
        {"plain text", 401, "Invalid API key", "text/plain", failed},
        {"no body", 401, "", "application/json", failed},
        {"a success without a session", 200, R"({"message":"Invalid API key"})", "application/json", failed},
        {"a success that is not JSON", 200, "<html>ok</html>", "text/html", failed},
        {"a gateway page", 502, "<html><body>Bad gateway</body></html>", "text/html", failed},
        {"a session expired on arrival", 200,
         R"({"access_token":"opaque","token_type":"bearer","expires_in":0,"expires_at":1000,)"
         R"("refresh_token":"not-a-refresh-token","user":{"id":"00000000-0000-4000-8000-000000000001",)"
         R"("email":"owner@example.test"}})",
         "application/json", notSignedIn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No number of uses is set on the injections here, so the one from the previous case is
        // removed first and cannot answer in place of the new one.
        backend->clearInjections();
        test_support::RouteInjection injection;
        injection.path = QStringLiteral("/auth/v1/token");
        // Narrows the injection to sign-ins by password; a request to the same path with another
        // grant type does not match it.
        injection.queryContains = QStringLiteral("grant_type=password");
        injection.status = c.status;
        injection.body = c.body;
        injection.contentType = c.contentType;
        backend->inject(injection);
        // From the second case on the router is already at "/login", so the same page may stay,
        // with its old entries. This is harmless because type() clears each field before writing.
        engine().go(QStringLiteral("/login"));
        QWidget *page = nullptr;
        ASSERT_TRUE(test_support::waitUntil([&] {
            page = view->currentPage();
            return page && page->findChild<QPushButton *>(QStringLiteral("loginSubmitButton"));
        }));
        type(page, "loginEmailField", QStringLiteral("owner@example.test"));
        type(page, "loginPasswordField", QStringLiteral("secret-pass"));
        auto *button = page->findChild<QPushButton *>(QStringLiteral("loginSubmitButton"));
        ASSERT_TRUE(test_support::waitUntil([&] { return button->isEnabled(); }));
        test_support::click(button, Qt::LeftButton);
        ASSERT_TRUE(test_support::waitUntil([&] { return !toastText(view->currentPage()).isEmpty(); }));
        EXPECT_EQ(toastText(view->currentPage()), c.toast);
        EXPECT_EQ(engine().currentLocation(), "/login");
        // The button has to come back after every failure, or the owner could read the message but
        // not try again.
        ASSERT_TRUE(test_support::waitUntil([&] { return button->isEnabled(); }));
        ZMessageToast::current(view->currentPage())->deleteLater();
        ASSERT_TRUE(test_support::waitUntil([&] { return ZMessageToast::current(view->currentPage()) == nullptr; }));
    }
}

} // namespace
