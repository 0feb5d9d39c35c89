// Confirmation links of the backend's code flow reach the console as app links: the page they lead to exchanges
// the code they carry with the verifier the sign-up kept, names the account and signs in once the owner goes on;
// the redirect then takes the new owner on.
#include "data/supabase/supabase_data_source.h"
#include "features/app/domain/app_link_notifier.h"
#include "features/app/ui/router/router.h"
#include "features/authentication/domain/auth_notifier.h"
#include "platform/links/app_link_source.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"

#include "support/app/routed_app_fixture.h"
#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QUrlQuery>

using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

class TestLinkSource final : public ZAppLinkSource {
public:
    QCoro::Task<std::optional<QUrl>> initialLink() override { co_return std::nullopt; }
    void deliver(const QUrl &link) { Q_EMIT linkReceived(link); }
};

class AppLinkSignInTest : public test_support::RoutedAppTest {
protected:
    test_support::AppContainer::Options containerOptions() override
    {
        test_support::AppContainer::Options options;
        options.overrides.push_back(appLinkNavigatorThroughRouter());
        options.overrides.push_back(appLinkSourceProvider.overrideWithValue(source));
        return options;
    }

    void SetUp() override
    {
        RoutedAppTest::SetUp();
        app->container().read(appLinkProvider);
    }

    // Signs up an address that must be confirmed; returns the app link the confirmation e-mail ends in.
    QUrl signUpAndConfirm(const QString &email)
    {
        backend->setConfirmationRequired(true);
        runTask(
            app->container()
                .readNotifier(authNotifierProvider)
                ->signUp(email, QStringLiteral("secret-pass"), QStringLiteral("Ana"), QStringLiteral("en-US"), false));
        EXPECT_EQ(state(), ZAuthState::unauthenticated);
        const Json mails = backend->outbox(email);
        if (mails.size() != 1u) {
            ADD_FAILURE() << "mails: " << mails.dump();
            return {};
        }
        // Opening the mailed link in the browser confirms the address and sends the browser on with a code.
        const QUrl mailed(QString::fromStdString(mails[0]["link"].get<std::string>()));
        const auto opened = backend->request("GET", mailed.path() + u'?' + mailed.query(QUrl::FullyEncoded));
        EXPECT_EQ(opened.status, 303);
        const QUrl landing(QString::fromUtf8(opened.header("location")));
        EXPECT_TRUE(QUrlQuery(landing).hasQueryItem(QStringLiteral("code"))) << landing.toString().toStdString();
        EXPECT_EQ(landing.path(), QStringLiteral("/verify-email"));
        // The web portal hands it to the console under the console's own scheme.
        QUrl link(QStringLiteral("quenlar:///verify-email"));
        link.setQuery(landing.query(QUrl::FullyEncoded), QUrl::StrictMode);
        return link;
    }

    ZAuthState state() { return app->container().read(authNotifierProvider); }
    // The shown widget of this name on the current page, once there is one.
    template <typename T>
    T *shown(const char *name) const
    {
        T *found = nullptr;
        waitUntil([&] {
            QWidget *page = view->currentPage();
            found = page ? page->findChild<T *>(QString::fromLatin1(name)) : nullptr;
            return found && found->isVisibleTo(page);
        });
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString cardText(const char *card) const
    {
        QWidget *widget = shown<QWidget>(card);
        return widget ? widget->findChild<QLabel *>(QStringLiteral("authStatusMessage"))->text() : QString();
    }
    QString location() const { return engine().currentLocation(); }
    std::size_t tokenRequests() const { return backend->requestLog(QStringLiteral("/auth/v1/token")).size(); }
    int failures() const
    {
        int count = 0;
        for (const QString &entry : app->logEntries())
            count += entry.contains(QStringLiteral("Failed to handle app link (")) ? 1 : 0;
        return count;
    }

    std::shared_ptr<TestLinkSource> source = std::make_shared<TestLinkSource>();
};

TEST_F(AppLinkSignInTest, AConfirmationLinkWithACodeSignsTheNewOwnerInAndLeadsToOnboarding)
{
    const QUrl link = signUpAndConfirm(QStringLiteral("new-owner@example.test"));
    ASSERT_TRUE(link.isValid());
    ASSERT_EQ(location(), QStringLiteral("/login"));
    source->deliver(link);
    // Nothing is signed in before the owner has seen whose account the link opens.
    EXPECT_EQ(cardText("linkAccountCard"), QStringLiteral("This link belongs to new-owner@example.test."));
    EXPECT_TRUE(location().startsWith(QLatin1String("/link-sign-in?"))) << location().toStdString();
    EXPECT_EQ(state(), ZAuthState::unauthenticated);
    // Signed out: nobody is signed out by going on.
    QWidget *switchCard = view->currentPage()->findChild<QWidget *>(QStringLiteral("linkAccountSwitchCard"));
    ASSERT_NE(switchCard, nullptr);
    EXPECT_FALSE(switchCard->isVisible());
    QAbstractButton *proceed = shown<QAbstractButton>("linkAccountContinueButton");
    ASSERT_NE(proceed, nullptr);
    test_support::click(proceed, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return location() == QLatin1String("/onboarding"); })) << location().toStdString();
    EXPECT_EQ(state(), ZAuthState::authenticated);
    ASSERT_TRUE(app->dataSource().currentUser().has_value());
    EXPECT_EQ(app->dataSource().currentUser()->email, QStringLiteral("new-owner@example.test"));
    EXPECT_EQ(failures(), 0);
    // The code itself never reaches the log.
    const QString code = QUrlQuery(link).queryItemValue(QStringLiteral("code"));
    for (const QString &entry : app->logEntries())
        EXPECT_FALSE(entry.contains(code)) << entry.toStdString();
}

TEST_F(AppLinkSignInTest, ACodeThatDoesNotExchangeIsReportedOnceAndExplained)
{
    QUrl link = signUpAndConfirm(QStringLiteral("unknown-code@example.test"));
    ASSERT_TRUE(link.isValid());
    // A code the backend never issued (a mistyped or foreign link): the verifier is there, the exchange fails.
    QUrlQuery query(link);
    query.removeQueryItem(QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("code"), QStringLiteral("00000000-0000-4000-8000-000000000000"));
    link.setQuery(query);
    backend->clearRequestLog();

    source->deliver(link);
    EXPECT_TRUE(waitUntil([&] {
        return cardText("linkSignInCard") == QLatin1String("This link is invalid, has expired or was already used.");
    }));
    EXPECT_TRUE(app->logged(QStringLiteral("AuthNotifier.checkSignInLinkCode failed")));
    // The same link again at once is the duplicate that app links skip: no second exchange, no second report.
    source->deliver(link);
    EXPECT_TRUE(app->logged(QStringLiteral("Skipping duplicate app link: /verify-email")));
    EXPECT_EQ(failures(), 0);
    EXPECT_EQ(tokenRequests(), 1u);
    EXPECT_EQ(state(), ZAuthState::unauthenticated);
    // Nothing is followed; the back arrow leads to the sign-in page.
    QAbstractButton *back = shown<QAbstractButton>("authBackButton");
    ASSERT_NE(back, nullptr);
    test_support::click(back, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return location() == QLatin1String("/login"); })) << location().toStdString();
}

} // namespace
