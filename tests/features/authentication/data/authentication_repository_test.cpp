/*
 * Checks the authentication repository at two levels: the link tests build it directly, without a
 * backend client, while the fixture tests read it from an app container connected to a local
 * backend. The fixture tests inject a canned answer for a function path, call the repository, and
 * then compare the thrown message, the returned value or the backend's request log. An answer has
 * to be injected before the call it is meant for, and the log is cleared before calls whose
 * requests are counted.
 */
#include "features/authentication/data/authentication_repository.h"

#include "data/supabase/supabase_data_source.h"
#include "platform/backend/auth_client.h"
#include "platform/config/build_settings.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

#include "support/app/app_container_fixture.h"
#include "support/backend_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

using test_support::AppContainer;
using test_support::LocalBackend;
using test_support::runTask;

namespace {

// Runs the task to its end and turns a ZException into its message. Success gives an empty string,
// so an empty expected text means that the call must succeed. Exceptions of unrelated types are
// not caught and fail the test.
QString failureText(QCoro::Task<void> task)
{
    try {
        runTask(std::move(task));
        return {};
    } catch (const ZException &e) {
        return e.message();
    }
}

TEST(AuthenticationRepositoryLinks, AppActionUrlsLeadToThePortalWithTryApp)
{
    auto logger = std::make_shared<QuenlarLogger>([](QuenlarLogger::Level, const QStringList &) {});
    // The data source may be null here because this test calls nothing but the URL builders.
    ZAuthenticationRepository repository(nullptr, logger);
    const QUrl portal(ZBuildSettings::webPortalUrl());
    for (const QString &path : {QStringLiteral("/verify-email"), QStringLiteral("/password-reset/update")}) {
        // The password reset builder takes no path, so its result is compared with the path from
        // the list, which pins the route that the repository itself chooses.
        const QUrl url(path == QStringLiteral("/verify-email") ? repository._appActionUrl(path)
                                                               : repository._passwordResetRedirectUrl());
        EXPECT_EQ(url.scheme(), portal.scheme());
        EXPECT_EQ(url.host(), portal.host());
        EXPECT_EQ(url.port(), portal.port());
        EXPECT_EQ(url.path(), path);
        // Comparing the whole list also rejects an extra or repeated parameter, which a lookup of
        // tryApp alone would miss.
        EXPECT_EQ(QUrlQuery(url).queryItems(),
                  (QList<QPair<QString, QString>>{{QStringLiteral("tryApp"), QStringLiteral("true")}}));
    }
}

TEST(AuthenticationRepositoryLinks, WithoutABackendClientTheSessionChecksFallBack)
{
    auto log = std::make_shared<QStringList>();
    auto logger = std::make_shared<QuenlarLogger>(
        [log](QuenlarLogger::Level, const QStringList &lines) { log->append(lines.join(u'\n')); });
    auto dataSource = std::make_shared<ZSupabaseDataSource>(std::chrono::seconds(1));
    ZAuthenticationRepository repository(dataSource, logger);
    // Neither call may throw without a client: the first drops its failure and the second answers
    // false. The log lines checked below are the remaining trace of what went wrong.
    runTask(repository.clearLocalSession());
    EXPECT_FALSE(repository.hasCurrentSession());
    EXPECT_TRUE(log->join(u'\n').contains(QLatin1String("ZAuthenticationRepository.clearLocalSession ignored (")));
    EXPECT_TRUE(log->join(u'\n').contains(QLatin1String("ZAuthenticationRepository.hasCurrentSession fallback (")));
}

class AuthenticationRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // backend that did not start.
        ASSERT_TRUE(backend.isRunning()) << backend.errorText().toStdString();
        backend.createUser(QStringLiteral("edge@example.test"), QStringLiteral("secret-pass"));
        app = std::make_unique<AppContainer>(backend);
        repository = app->container().read(authenticationRepositoryProvider);
    }

    // Replaces the previous answer instead of adding to it, so a loop over several statuses gets
    // exactly the one set last. It removes injections for other paths as well.
    void answer(const QString &function, int status, const QByteArray &body = "{}")
    {
        backend.clearInjections();
        backend.inject({.path = QStringLiteral("/functions/v1/") + function, .status = status, .body = body});
    }

    // Members are destroyed in reverse order, so the repository and the container go before the
    // backend they talk to.
    LocalBackend backend;
    std::unique_ptr<AppContainer> app;
    std::shared_ptr<ZAuthenticationRepository> repository;
};

TEST_F(AuthenticationRepositoryTest, EdgeFunctionsSucceedOnlyWithA2xxStatus)
{
    // Without a session the call must fail before it reaches the network; the empty request log
    // below proves that the message did not come from the server.
    EXPECT_EQ(failureText(repository->requestEmailChange(QStringLiteral("en-US"))),
              QStringLiteral("Not authenticated"));
    EXPECT_TRUE(backend.requestLog(QStringLiteral("/functions/v1/account-request-email-change")).empty());

    runTask(app->signIn(QStringLiteral("edge@example.test"), QStringLiteral("secret-pass")));
    // The cases sit on both sides of the limits: 299 still succeeds while 300 and 199 fail, and
    // the failure text carries the function name and the status.
    const struct {
        int status;
        QString failure;
    } cases[] = {{204, {}},
                 {200, {}},
                 {299, {}},
                 {300, QStringLiteral("account-request-email-change failed (HTTP 300)")},
                 {199, QStringLiteral("account-request-email-change failed (HTTP 199)")},
                 {401, QStringLiteral("account-request-email-change failed (HTTP 401)")}};
    for (const auto &c : cases) {
        // A 204 answer has no content, so this case also shows that success does not depend on a
        // JSON body.
        answer(QStringLiteral("account-request-email-change"), c.status,
               c.status == 204 ? QByteArray() : QByteArray("{}"));
        EXPECT_EQ(failureText(repository->requestEmailChange(QStringLiteral("en-US"))), c.failure) << c.status;
    }

    // The link functions send the anonymous key as bearer, with the body keys in order.
    answer(QStringLiteral("account-verify-email-change"), 200);
    backend.clearRequestLog();
    runTask(repository->requestEmailChangeVerification(QStringLiteral("tok"), QStringLiteral("new@example.test"),
                                                       QStringLiteral("de-DE")));
    const test_support::Json log = backend.requestLog(QStringLiteral("/functions/v1/account-verify-email-change"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["method"], "POST");
    EXPECT_EQ(log[0]["body"], R"({"token":"tok","newEmail":"new@example.test","language":"de-DE"})");
    // The user is still signed in at this point, so the check also proves that the session's own
    // token is not sent.
    EXPECT_EQ(log[0]["headers"]["authorization"], "Bearer " + backend.anonKey().toStdString());
    EXPECT_EQ(log[0]["headers"]["apikey"], backend.anonKey().toStdString());
    // Cuts off parameters after the first semicolon: "application/json; charset=utf-8" would still
    // compare as "application/json".
    EXPECT_EQ(QString::fromStdString(log[0]["headers"]["content-type"].get<std::string>()).section(u';', 0, 0),
              QStringLiteral("application/json"));
}

// An account function made for the signed-in user takes a fresh token, as every function call does: a session the
// local clock calls expired is refreshed before the call, not sent as it is.
TEST_F(AuthenticationRepositoryTest, AnAccountFunctionRefreshesAnExpiredSessionFirst)
{
    // A token without any lifetime counts as expired at once.
    backend.setTokenLifetimes(0);
    runTask(app->signIn(QStringLiteral("edge@example.test"), QStringLiteral("secret-pass")));
    const QByteArray expired = app->dataSource().auth().currentSession()->accessToken;
    // A token minted in the same second with the same claims would read the same as the old one.
    backend.advanceClock(2);
    answer(QStringLiteral("account-request-account-deletion"), 200);
    // Signing in uses the token path too. Without clearing the log, the count below would include
    // that request and not just the refresh.
    backend.clearRequestLog();
    runTask(repository->requestAccountDeletion(QStringLiteral("en-US")));
    EXPECT_EQ(backend.requestLog(QStringLiteral("/auth/v1/token")).size(), 1u);
    const QByteArray refreshed = app->dataSource().auth().currentSession()->accessToken;
    EXPECT_NE(refreshed, expired);
    const test_support::Json log = backend.requestLog(QStringLiteral("/functions/v1/account-request-account-deletion"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["headers"]["authorization"], "Bearer " + refreshed.toStdString());
    EXPECT_EQ(log[0]["body"], R"({"language":"en-US"})");
}

TEST_F(AuthenticationRepositoryTest, AccountDeletionNeedsTheDeletedUsersId)
{
    // All three bodies come with status 200, so the refusal rests on the content alone: an empty
    // id, an id that is a number, and no id at all.
    const QByteArray invalid[] = {R"({"deletedUserId":""})", R"({"deletedUserId":5})", R"({})"};
    for (const QByteArray &body : invalid) {
        answer(QStringLiteral("account-complete-account-deletion"), 200, body);
        try {
            runTask(repository->completeAccountDeletion(QStringLiteral("tok")));
            ADD_FAILURE() << body.toStdString();
        } catch (const ZException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid account deletion response")) << body.toStdString();
        }
    }
    // Valid JSON of the wrong shape, an array instead of an object, is reported as a format error
    // and not with the message above.
    answer(QStringLiteral("account-complete-account-deletion"), 200, "[1]");
    EXPECT_THROW(runTask(repository->completeAccountDeletion(QStringLiteral("tok"))), ZFormatException);
    answer(QStringLiteral("account-complete-account-deletion"), 200, R"({"deletedUserId":"u-1"})");
    EXPECT_EQ(runTask(repository->completeAccountDeletion(QStringLiteral("tok"))), QStringLiteral("u-1"));
}

} // namespace
