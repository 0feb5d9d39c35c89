/*
 * Runs the AI insights providers and repository inside an app container, with a signed-in owner
 * and a test backend, and checks both the Dart-like provider state and the requests that were
 * sent. The fixture seeds the rows before the app starts, and the tests share its backend,
 * container and restaurant id. Since providers may hold an earlier result, a test that changes
 * backend data invalidates a provider before relying on a new read. The request log is cleared
 * just before a step whose requests are inspected.
 */
#include "features/ai_insights/data/ai_insights_repository.h"
#include "features/ai_insights/domain/ai_insights_notifier.h"
#include "features/ai_insights/domain/ai_summary_detail_provider.h"
#include "features/ai_insights/domain/current_weekly_summary_status.h"
#include "features/ai_insights/domain/weekly_summary_trigger_notifier.h"
#include "platform/errors/postgrest_exception.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"

#include "support/app/owner_fixture.h"

#include <gtest/gtest.h>

namespace {

using test_support::Json;
using test_support::runTask;

const QString kEmail = QStringLiteral("owner@example.test");

// An owner with one restaurant and two feedbacks of the current week, signed in.
class AIInsightsStateTest : public test_support::OwnerFixture {
protected:
    void SetUp() override
    {
        // The order matters: the owner, restaurant and two feedbacks exist before the app starts
        // and signs in, so the first provider read already finds them.
        OwnerFixture::SetUp();
        ownerId = createOwner(kEmail);
        restaurantId = insertRestaurant(ownerId, QStringLiteral("Bistro"));
        addFeedbacks(2);
        app = &start();
        signIn(*app, kEmail);
    }

    // Ratings cycle from 2 to 5 and restart on each call: indexes 0, 1, 2, 3 and 4 give 2, 3, 4, 5
    // and 2. It needs restaurantId, so it can run only after the restaurant is inserted.
    void addFeedbacks(int count)
    {
        Json rows = Json::array();
        for (int i = 0; i < count; ++i)
            rows.push_back(Json{{"restaurant_id", restaurantId.toStdString()},
                                {"rating", 2 + i % 4},
                                {"comment", "The soup was cold"},
                                {"negative_tags", Json::array({"food"})}});
        // A failed ASSERT leaves this helper only; the calling test or SetUp carries on.
        ASSERT_EQ(backend.insertRows(QStringLiteral("feedbacks"), rows).size(), size_t(count));
    }

    ZProviderContainer &c() { return app->container(); }
    QList<AISummaryModel> summaries() { return runTask(c().readFuture(aiInsightsNotifierProvider)).rows; }
    CurrentWeeklySummaryStatus status() { return runTask(c().readFuture(currentWeeklySummaryStatusProvider)); }

    QString ownerId;
    QString restaurantId;
    // Points at the object that start() returns by reference; it is null until SetUp has run, so
    // c() must not be called earlier.
    test_support::AppContainer *app = nullptr;
};

TEST_F(AIInsightsStateTest, AGenerationShowsTheCurrentWeekAndNewFeedbackMarksItStale)
{
    EXPECT_TRUE(summaries().isEmpty());
    // Feedback without a summary is not stale: the period is known, but there is nothing yet that
    // could be out of date.
    const CurrentWeeklySummaryStatus before = status();
    ASSERT_TRUE(before.period);
    EXPECT_FALSE(before.currentSummary);
    EXPECT_FALSE(before.isStale);

    const auto trigger = c().readNotifier(weeklySummaryTriggerNotifierProvider);
    const WeeklySummaryGenerationResult result = runTask(trigger->trigger(restaurantId));
    EXPECT_GE(result.generatedCount, 1);
    // The outcome is delivered twice, as the task's result and as the notifier's state, and the
    // two must agree.
    EXPECT_EQ(c().read(weeklySummaryTriggerNotifierProvider).value(), result);
    const Json calls =
        bodiesOf(QStringLiteral("/functions/v1/summary-generate-weekly-trigger"), QStringLiteral("POST"));
    ASSERT_EQ(calls.size(), 1u);
    // Comparing the dumped text pins the whole body, so an additional key would fail the test too.
    EXPECT_EQ(calls[0].dump(), (Json{{"restaurantId", restaurantId.toStdString()}}).dump());

    // The list was read as empty above; without this, the next read could return that earlier
    // result.
    c().invalidate(aiInsightsNotifierProvider);
    const QList<AISummaryModel> listed = summaries();
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first().periodType, QStringLiteral("current_weekly"));
    EXPECT_EQ(listed.first().feedbackCount, 2);
    // The first ten characters of the ISO text are the date, which drops the time before the
    // comparison with the period's key.
    EXPECT_EQ(listed.first().periodStart.toIso8601String().left(10), before.period->startDateKey());

    // Only the list was invalidated by hand, so this also checks that the status has moved on from
    // its earlier reading without a summary.
    const CurrentWeeklySummaryStatus fresh = status();
    ASSERT_TRUE(fresh.currentSummary);
    EXPECT_EQ(fresh.currentSummary->id, listed.first().id);
    EXPECT_FALSE(fresh.isStale);

    // Clearing the log keeps earlier counts out of the checks below. The summary covers 2
    // feedbacks and the week now has 3, which makes it stale.
    backend.clearRequestLog();
    addFeedbacks(1);
    c().invalidate(currentWeeklySummaryStatusProvider);
    EXPECT_TRUE(status().isStale);
    // The week's feedbacks are counted by the backend, not by the rows of one reply.
    const Json counts = backend.requestLog(QStringLiteral("/rest/v1/feedbacks"));
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back()["headers"]["prefer"], "count=exact");
    EXPECT_NE(counts.back()["query"].get<std::string>().find("limit=0"), std::string::npos);

    // The lookup by id finds the restaurant's own summaries only.
    EXPECT_TRUE(runTask(c().readFuture(aiSummaryDetailNotifierProvider(listed.first().id))));
}

TEST_F(AIInsightsStateTest, DeletionAndLookupsStayWithinTheOwnersRestaurant)
{
    const QString mallory = createOwner(QStringLiteral("mallory@example.test"));
    const QString foreignRestaurant = insertRestaurant(mallory, QStringLiteral("Mallory's"));
    // Returns the new row's id, or an empty string if nothing was inserted. All rows share one
    // period_end; the cases differ in restaurant, type and start date.
    const auto insertSummary = [&](const QString &restaurant, const char *type, const char *start) {
        const Json rows = backend.insertRows(QStringLiteral("ai_summaries"),
                                             Json::array({Json{{"restaurant_id", restaurant.toStdString()},
                                                               {"period_type", type},
                                                               {"period_start", start},
                                                               {"period_end", "2026-01-11"},
                                                               {"summary_text", "Text"},
                                                               {"feedback_count", 3}}}));
        return rows.empty() ? QString() : QString::fromStdString(rows[0]["id"].get<std::string>());
    };
    const QString own = insertSummary(restaurantId, "weekly", "2026-01-05");
    const QString older = insertSummary(restaurantId, "weekly", "2025-12-29");
    const QString monthly = insertSummary(restaurantId, "monthly", "2026-01-01");
    const QString foreign = insertSummary(foreignRestaurant, "weekly", "2026-01-05");

    QStringList ids;
    for (const AISummaryModel &summary : summaries())
        ids << summary.id;
    // The order is part of the check: the period starting 2026-01-05 comes before 2025-12-29. The
    // monthly and foreign rows must be absent.
    EXPECT_EQ(ids, (QStringList{own, older}));

    const auto repository = c().read(aiInsightsRepositoryProvider);
    // A lookup succeeds only for a weekly summary of the owner's restaurant. Passing the foreign
    // restaurant's matching id does not help, and neither does the provider, which is given just
    // the summary id.
    EXPECT_TRUE(runTask(repository->getWeeklySummaryById(restaurantId, own)));
    EXPECT_FALSE(runTask(repository->getWeeklySummaryById(restaurantId, monthly)));
    EXPECT_FALSE(runTask(repository->getWeeklySummaryById(restaurantId, foreign)));
    EXPECT_FALSE(runTask(repository->getWeeklySummaryById(foreignRestaurant, foreign)));
    EXPECT_FALSE(runTask(c().readFuture(aiSummaryDetailNotifierProvider(foreign))));
    // An id that tries to add a filter stays one value (which is no id at all).
    backend.clearRequestLog();
    EXPECT_THROW(runTask(repository->getWeeklySummaryById(restaurantId, own + QStringLiteral("&id=neq.x"))),
                 PostgrestException);
    const Json lookups = backend.requestLog(QStringLiteral("/rest/v1/ai_summaries"));
    // One logged request shows that the lookup was sent; its query must carry "&" as %26 and "="
    // as %3D, inside the id value.
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_NE(lookups[0]["query"].get<std::string>().find("%26id%3Dneq.x"), std::string::npos);

    // This first deletion must succeed. In the loop the same id is already gone and the other
    // belongs to another restaurant, yet both give the same message.
    runTask(repository->deleteSummary(restaurantId, own));
    for (const QString &target : {own, foreign}) {
        try {
            runTask(repository->deleteSummary(restaurantId, target));
            // ADD_FAILURE records the problem without leaving the test, so the second target is
            // still tried.
            ADD_FAILURE() << "deleted " << target.toStdString();
        } catch (const ZStateError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Summary could not be deleted."));
        }
    }
    // The error message alone does not tell what happened to the rows, so they are queried: the
    // foreign one remains and the owner's is gone.
    EXPECT_EQ(rows(QStringLiteral("/rest/v1/ai_summaries?select=id&id=eq.") + foreign).size(), 1u);
    EXPECT_TRUE(rows(QStringLiteral("/rest/v1/ai_summaries?select=id&id=eq.") + own).empty());
}

TEST_F(AIInsightsStateTest, AFailedTriggerBecomesTheTriggerState)
{
    test_support::RouteInjection failure;
    failure.path = QStringLiteral("/functions/v1/summary-generate-weekly-trigger");
    failure.status = 500;
    failure.body = R"({"error":"model unavailable"})";
    // The injected reply serves one request, so the second half of the test has to inject again.
    failure.times = 1;
    backend.inject(failure);
    const auto trigger = c().readNotifier(weeklySummaryTriggerNotifierProvider);
    try {
        runTask(trigger->trigger(restaurantId));
        FAIL() << "the trigger succeeded";
    } catch (const ZException &e) {
        // The message is a fixed prefix followed by the reply body as received, without parsing
        // its JSON.
        EXPECT_EQ(e.message(),
                  QStringLiteral(R"(Failed to trigger weekly summary generation: {"error":"model unavailable"})"));
    }
    // The exception reaches the caller and is also kept as the notifier's state, which must no
    // longer be loading.
    const auto state = c().read(weeklySummaryTriggerNotifierProvider);
    EXPECT_TRUE(state.hasError());
    EXPECT_FALSE(state.isLoading());

    // A long reply is cut between characters, never inside one: here the 500th is a two-byte "é".
    const QString kept = QString(499, u'x') + QStringLiteral("\u00E9");
    // The kept part is 500 characters but 501 bytes in UTF-8, so a cut at 500 bytes would split
    // the last character. The expected message keeps it whole and drops " and more".
    failure.body = (kept + QStringLiteral(" and more")).toUtf8();
    backend.inject(failure);
    try {
        runTask(trigger->trigger(restaurantId));
        FAIL() << "the trigger succeeded";
    } catch (const ZException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Failed to trigger weekly summary generation: ") + kept);
    }
}

} // namespace
