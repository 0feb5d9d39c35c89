#include "features/dashboard/data/issue_theme_repository.h"

#include "data/supabase/supabase_data_source.h"

#include "features/dashboard/domain/issue_theme_exception.h"
#include "features/dashboard/domain/issue_theme_notifier.h"
#include "platform/backend/auth_client.h"
#include "platform/errors/auth_exceptions.h"
#include "platform/errors/z_exception.h"
#include "platform/http/abort_trigger.h"
#include "providers/data_providers.h"

#include "support/app/owner_fixture.h"

#include <gtest/gtest.h>

#include <QTimer>

using test_support::Json;
using test_support::runTask;

namespace {

const QString kFunctionPath = QStringLiteral("/functions/v1/dashboard-issue-theme");

class IssueThemeTest : public test_support::OwnerFixture {
protected:
    void SetUp() override
    {
        OwnerFixture::SetUp();
        owner = createOwner(QStringLiteral("owner@example.test"));
        restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
        app = &start();
        signIn(*app, QStringLiteral("owner@example.test"));
        repository = app->container().read(issueThemeRepositoryProvider);
    }

    // Feedback whose service complaints give the backend enough to name a theme.
    void insertServiceComplaints()
    {
        Json rows = Json::array();
        for (const char *comment : {"We waited forty minutes for the waiter", "The waiter forgot our order",
                                    "Nobody came, the waiter was gone"}) {
            rows.push_back(Json{{"restaurant_id", restaurant.toStdString()},
                                {"rating", 2},
                                {"negative_tags", Json::array({"service"})},
                                {"comment", comment}});
        }
        ASSERT_EQ(backend.insertRows(QStringLiteral("feedbacks"), rows).size(), 3u);
    }

    IssueThemeRequest request(FeedbackCategory category = FeedbackCategory::service,
                              const QString &fingerprint = QStringLiteral("weekly|service|3|1"))
    {
        return IssueThemeRequest{restaurant, DashboardPeriod::weekly, category, fingerprint};
    }

    IssueTheme fetch(const IssueThemeRequest &r) { return runTask(repository->fetchTheme(r, {})); }

    // The failure of a fetch as an issue theme failure (the test fails when it is another kind).
    std::optional<IssueThemeException> fetchFailure(const IssueThemeRequest &r)
    {
        try {
            fetch(r);
        } catch (const IssueThemeException &e) {
            return e;
        }
        return std::nullopt;
    }

    void answerWith(int status, const QByteArray &body, int times = 1)
    {
        backend.inject({.path = kFunctionPath, .status = status, .body = body, .times = times});
    }

    QString owner;
    QString restaurant;
    test_support::AppContainer *app = nullptr;
    std::shared_ptr<ZIssueThemeRepository> repository;
};

TEST_F(IssueThemeTest, AsksTheFunctionAndReadsItsAnswer)
{
    insertServiceComplaints();
    const IssueTheme first = fetch(request());
    EXPECT_FALSE(first.headline.isEmpty());
    EXPECT_FALSE(first.cached);
    // The same fingerprint again: the backend answers from its cache.
    EXPECT_TRUE(fetch(request()).cached);

    const Json log = backend.requestLog(kFunctionPath);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["method"], "POST");
    EXPECT_EQ(log[0]["body"].get<std::string>(), Json({{"restaurantId", restaurant.toStdString()},
                                                       {"period", "weekly"},
                                                       {"category", "service"},
                                                       {"fingerprint", "weekly|service|3|1"}})
                                                     .dump());
    const Json headers = log[0]["headers"];
    const auto header = [&](const char *name) {
        for (auto it = headers.begin(); it != headers.end(); ++it) {
            if (QString::fromStdString(it.key()).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return QString::fromStdString(it.value().is_array() ? it.value()[0].get<std::string>()
                                                                    : it.value().get<std::string>());
        }
        return QString();
    };
    EXPECT_EQ(header("authorization"),
              QStringLiteral("Bearer ") + QString::fromUtf8(app->dataSource().auth().currentSession()->accessToken));
    EXPECT_EQ(header("apikey"), backend.anonKey());
    EXPECT_TRUE(header("content-type").startsWith(QStringLiteral("application/json")));
    EXPECT_TRUE(app->logged(QStringLiteral("ZIssueThemeRepository.fetchTheme: restaurantId=") + restaurant
                            + QStringLiteral(" period=weekly category=service fingerprint=weekly|service|3|1")));
}

TEST_F(IssueThemeTest, TellsTooLittleEvidenceApartFromFailures)
{
    // No complaints about food: the backend finds too little evidence.
    const auto insufficient = fetchFailure(request(FeedbackCategory::food, QStringLiteral("weekly|food|0|0")));
    ASSERT_TRUE(insufficient.has_value());
    EXPECT_EQ(insufficient->error(), IssueThemeError::insufficientEvidence);
    EXPECT_EQ(insufficient->detail(), std::nullopt);
    EXPECT_EQ(insufficient->toString(), QStringLiteral("IssueThemeException(IssueThemeError.insufficientEvidence)"));

    struct Case {
        int status;
        QByteArray body;
        const char *message;
        int times = 1;
    };
    const Case cases[] = {{500, R"({"error":"boom"})", "status=500"},
                          {204, "", "status=204"},
                          // Refused again after the session was renewed.
                          {401, R"({"message":"Invalid JWT"})", "status=401", 2},
                          {200, R"({"headline":"   ","description":"x"})", "Empty headline"},
                          {200, R"({"description":"x"})", "Empty headline"},
                          {200, R"({"headline":null})", "Empty headline"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        answerWith(c.status, c.body, c.times);
        const auto failure = fetchFailure(request());
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->error(), IssueThemeError::transport);
        EXPECT_EQ(failure->detail(), QString::fromLatin1(c.message));
        EXPECT_EQ(failure->toString(), QStringLiteral("IssueThemeException(IssueThemeError.transport: ")
                                           + QString::fromLatin1(c.message) + QLatin1Char(')'));
    }
}

TEST_F(IssueThemeTest, ReadsTheAnswerStrictlyButTolerantOfMissingMembers)
{
    answerWith(200, R"({"headline":"  Long waits  ","cached":"true"})");
    EXPECT_EQ(fetch(request()), (IssueTheme{QStringLiteral("Long waits"), QString(), false}));
    answerWith(200, R"({"headline":"Long waits","description":"  At peak hours ","cached":true})");
    EXPECT_EQ(fetch(request()), (IssueTheme{QStringLiteral("Long waits"), QStringLiteral("At peak hours"), true}));
    // Answers of the wrong shape are no issue theme failures but plain errors.
    for (const QByteArray &body : {QByteArray("[1, 2]"), QByteArray("not json"), QByteArray(R"({"headline":42})"),
                                   QByteArray(R"({"headline":"H","description":["x"]})")}) {
        answerWith(200, body);
        EXPECT_THROW(fetch(request()), ZFormatException) << body.toStdString();
    }
}

TEST_F(IssueThemeTest, RefreshesAnExpiredSessionAndFailsPlainlyWithoutOne)
{
    answerWith(200, R"({"headline":"H"})");
    // A token without any lifetime counts as expired at once (a short one keeps a margin of a third of its life).
    backend.setTokenLifetimes(0);
    runTask(app->signIn(QStringLiteral("owner@example.test"), password));
    const QByteArray expired = app->dataSource().auth().currentSession()->accessToken;
    // A token minted in the same second with the same claims would read the same as the old one.
    backend.advanceClock(2);
    backend.clearRequestLog();
    EXPECT_EQ(fetch(request()).headline, QStringLiteral("H"));
    EXPECT_EQ(backend.requestLog(QStringLiteral("/auth/v1/token")).size(), 1u);
    const QByteArray refreshed = app->dataSource().auth().currentSession()->accessToken;
    EXPECT_NE(refreshed, expired);
    EXPECT_NE(backend.requestLog(kFunctionPath)[0]["headers"].dump().find(refreshed.toStdString()), std::string::npos);

    // Signed out there is nothing to refresh: the refresh's own failure, and no request.
    runTask(app->dataSource().auth().signOut());
    backend.clearRequestLog();
    EXPECT_THROW(fetch(request()), AuthSessionMissingException);
    EXPECT_TRUE(backend.requestLog(kFunctionPath).empty());
}

TEST_F(IssueThemeTest, TheCancelSignalAbortsTheRequest)
{
    // The answer comes far later than the bound below: only the cancel ends the call in time, however long a busy
    // machine takes to get the request to the backend.
    backend.inject({.path = kFunctionPath, .delayMs = 15000});
    auto cancel = std::make_shared<ZAbortTrigger>();
    // Fires once the request reached the backend: looked at on each turn of the call's own loop, not in a loop of
    // its own inside it (which held the call's answers back while it waited).
    QTimer reached;
    reached.setInterval(5);
    QObject::connect(&reached, &QTimer::timeout, [&] {
        if (backend.requestLog(kFunctionPath).empty())
            return;
        reached.stop();
        cancel->trigger();
    });
    reached.start();
    try {
        runTask(repository->fetchTheme(request(), cancel), std::chrono::seconds(12));
        FAIL() << "not cancelled";
    } catch (const IssueThemeException &e) {
        EXPECT_EQ(e.error(), IssueThemeError::transport);
        EXPECT_TRUE(e.detail()->contains(QStringLiteral("cancelled"))) << e.detail()->toStdString();
    }
    EXPECT_TRUE(app->logged(QStringLiteral("ZIssueThemeRepository.fetchTheme: transport error: ")));
}

TEST_F(IssueThemeTest, AnEntryNoLongerWatchedCancelsItsRequestAndAsksNoMore)
{
    insertServiceComplaints();
    ZProviderContainer &container = app->container();
    const IssueThemeRequest weekly = request(FeedbackCategory::service, QStringLiteral("weekly|service|3|1"));
    const IssueThemeRequest daily{restaurant, DashboardPeriod::daily, FeedbackCategory::service,
                                  QStringLiteral("daily|service|3|1")};
    // The weekly request hangs; the card then moves on to the daily period.
    backend.inject({.path = kFunctionPath, .delayMs = 3000, .times = 1});
    auto watching = container.listen(issueThemeNotifierProvider(weekly), [](const auto &, const auto &) {});
    ASSERT_TRUE(test_support::waitUntil([&] { return backend.requestLog(kFunctionPath).size() == 1; }));
    std::optional<ZAsyncValue<IssueTheme>> shown;
    auto next = container.listen(issueThemeNotifierProvider(daily),
                                 [&](const auto &, const ZAsyncValue<IssueTheme> &state) { shown = state; });
    watching.close();
    ASSERT_TRUE(test_support::waitUntil([&] { return shown && shown->isData(); }, std::chrono::seconds(8)));
    // The weekly entry is gone, so no retry can ask for it again; its request was aborted.
    ASSERT_TRUE(test_support::waitUntil([&] { return !container.exists(issueThemeNotifierProvider(weekly)); }));
    EXPECT_TRUE(test_support::waitUntil(
        [&] { return app->logged(QStringLiteral("ZIssueThemeRepository.fetchTheme: transport error: ")); }));
    int weeklyRequests = 0;
    for (const Json &entry : backend.requestLog(kFunctionPath))
        weeklyRequests += entry["body"].get<std::string>().find("weekly|service") != std::string::npos ? 1 : 0;
    EXPECT_EQ(weeklyRequests, 1);
    // Watching a request that has its theme sends nothing more.
    const size_t before = backend.requestLog(kFunctionPath).size();
    auto again = container.listen(issueThemeNotifierProvider(daily), [](const auto &, const auto &) {});
    EXPECT_TRUE(container.read(issueThemeNotifierProvider(daily)).isData());
    EXPECT_EQ(backend.requestLog(kFunctionPath).size(), before);
}

TEST(IssueFingerprint, SummarisesTheCategoryEvidence)
{
    ExpandedCategoryStat stat;
    stat.category = FeedbackCategory::service;
    stat.negativeSignalCount = 3;
    EXPECT_EQ(computeIssueFingerprint(FeedbackCategory::service, stat, DashboardPeriod::weekly),
              QStringLiteral("weekly|service|3|0"));
    IssueEvidence older;
    older.createdAt = ZInstant::parse(QStringLiteral("2024-05-03T12:00:00.123456Z"));
    IssueEvidence newer;
    newer.createdAt = ZInstant::parse(QStringLiteral("2024-05-04T12:00:00.999999+02:00"));
    stat.evidences = {older, newer};
    stat.negativeSignalCount = 12;
    EXPECT_EQ(computeIssueFingerprint(FeedbackCategory::service, stat, DashboardPeriod::allTime),
              QStringLiteral("allTime|service|12|") + QString::number(qint64(1714816800999)));
    // Equal requests share one key.
    const IssueThemeRequest a{QStringLiteral("r"), DashboardPeriod::weekly, FeedbackCategory::food,
                              QStringLiteral("weekly|food|3|0")};
    IssueThemeRequest b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.fingerprint = QStringLiteral("weekly|food|4|0");
    EXPECT_NE(a, b);
}

} // namespace
