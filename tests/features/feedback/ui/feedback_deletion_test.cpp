/*
 * Drives the deletion of a feedback through its confirmation dialog, against the test backend, and
 * checks what the user and the rest of the app see afterwards. The deletion is a task that waits
 * for the dialog, so the helper starts it, finds the dialog, clicks, and hands the task back for
 * the test to finish. One test lets the navigation after the deletion fail and expects a notice
 * instead of an exception. The other counts how often the dashboard and the AI insights load
 * again.
 */
#include "features/feedback/ui/feedback_deletion.h"

#include "features/ai_insights/domain/ai_insights_notifier.h"
#include "features/dashboard/domain/dashboard_notifier.h"
#include "features/feedback/domain/feedback_deletions_notifier.h"
#include "platform/router/router_engine.h"
#include "platform/state/provider_container.h"
#include "ui/widgets/message_toast.h"

#include "support/app/owner_fixture.h"
#include "support/click.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

#include <gtest/gtest.h>

using test_support::Json;
using test_support::runTask;
using test_support::waitUntil;

namespace {

// Both tests need a visible caller window and a router of their own, which have to outlive the
// task they are passed to.
class FeedbackDeletionTest : public test_support::OwnerFixture {
protected:
    // Asks from `caller` to delete `id` and confirms; the deletion, still to be run to its end.
    QCoro::Task<void> deleteConfirmed(QWidget &caller, test_support::AppContainer &app, ZRouterEngine &router,
                                      const QString &id)
    {
        // This is a plain function and not a coroutine: the task is started here and kept, because
        // running it to its end before the click would wait for an answer that never comes.
        QCoro::Task<void> deleting = showFeedbackDeleteConfirmation(&caller, app.container(), router, id);
        QDialog *confirm = nullptr;
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
        // Without a dialog the click is skipped and the task is returned as it is.
        EXPECT_TRUE(waitUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                // The dialog is a window of its own, so it is looked for among the top-level
                // widgets. Only a visible one counts.
                if (widget->objectName() == QStringLiteral("confirmDialog") && widget->isVisible())
                    confirm = qobject_cast<QDialog *>(widget);
            }
            return confirm != nullptr;
        }));
        if (confirm)
            test_support::click(confirm->findChild<QPushButton *>(QStringLiteral("deleteFeedbackConfirmButton")),
                                Qt::LeftButton);
        return deleting;
    }
};

TEST_F(FeedbackDeletionTest, AFailureAfterTheDeletionGivesTheErrorNotice)
{
    const QString owner = createOwner(QStringLiteral("deleting@example.test"));
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    const Json stored = backend.insertRows(
        QStringLiteral("feedbacks"), Json::array({Json{{"restaurant_id", restaurant.toStdString()}, {"rating", 2}}}));
    ASSERT_EQ(stored.size(), 1u);
    const QString id = QString::fromStdString(stored[0]["id"].get<std::string>());
    auto &app = start();
    signIn(app, QStringLiteral("deleting@example.test"));
    // The way back to the feed fails once the feedback is gone.
    ZRouterConfig config;
    // Throws for the feed's location only; other locations pass without a redirect.
    config.redirect = [](const ZRouterState &state) -> std::optional<QString> {
        if (state.matchedLocation == QStringLiteral("/feedback"))
            throw std::runtime_error("the feed could not be shown");
        return std::nullopt;
    };
    ZRouterEngine router(std::move(config));
    QWidget caller;
    caller.resize(400, 300);
    caller.show();

    // The error from the router must be caught inside the deletion and turned into the notice, not
    // leave the task.
    EXPECT_NO_THROW(runTask(deleteConfirmed(caller, app, router, id)));
    QWidget *notice = ZMessageToast::current(&caller);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->findChild<QLabel *>(QStringLiteral("messageToastText"))->text(),
              QStringLiteral("Could not delete feedback"));
    // The row is gone in spite of the notice, which shows that the failure came after the deletion
    // and did not undo it.
    EXPECT_TRUE(rows(QStringLiteral("/rest/v1/feedbacks?select=id&id=eq.") + id).empty());
}

TEST_F(FeedbackDeletionTest, EveryDeletionCountsOnceAndWhatWatchesTheCountLoadsAgain)
{
    const QString owner = createOwner(QStringLiteral("counting@example.test"));
    const QString restaurant = insertRestaurant(owner, QStringLiteral("Bistro"));
    const Json stored = backend.insertRows(
        QStringLiteral("feedbacks"), Json::array({Json{{"restaurant_id", restaurant.toStdString()}, {"rating", 2}},
                                                  Json{{"restaurant_id", restaurant.toStdString()}, {"rating", 5}}}));
    ASSERT_EQ(stored.size(), 2u);
    auto &app = start();
    signIn(app, QStringLiteral("counting@example.test"));
    ZProviderContainer &container = app.container();
    // The dashboard's statistics and the AI insights, shown and settled.
    int statisticsLoads = 0;
    int summaryLoads = 0;
    // Adds one for each change into a loading state. The subscription has to be kept in a variable
    // for the whole test, and the state at the time of listening is not reported.
    const ZSubscription statistics = container.listen(
        dashboardNotifierProvider, [&](const auto &, const auto &state) { statisticsLoads += state.isLoading(); },
        ZListenOptions{.fireImmediately = false});
    const ZSubscription summaries = container.listen(
        aiInsightsNotifierProvider, [&](const auto &, const auto &state) { summaryLoads += state.isLoading(); },
        ZListenOptions{.fireImmediately = false});
    // Both must have settled, with the dashboard counting the two stored rows, before the counters
    // go back to zero. Otherwise the first loads would be counted as reloads.
    ASSERT_TRUE(waitUntil([&] {
        const ZAsyncValue<DashboardStats> stats = container.read(dashboardNotifierProvider);
        return stats.isData() && stats.valueOrNull()->totalFeedbacks == 2
               && container.read(aiInsightsNotifierProvider).isData();
    }));
    EXPECT_EQ(container.read(feedbackDeletionsProvider), 0);
    statisticsLoads = 0;
    summaryLoads = 0;

    // Has no redirect, so here the way back does not fail.
    ZRouterEngine router{ZRouterConfig{}};
    QWidget caller;
    caller.resize(400, 300);
    caller.show();
    runTask(deleteConfirmed(caller, app, router, QString::fromStdString(stored[0]["id"].get<std::string>())));

    EXPECT_EQ(container.read(feedbackDeletionsProvider), 1);
    // The total must fall from 2 to 1: a dashboard that merely holds data could still be showing
    // the old count.
    EXPECT_TRUE(waitUntil([&] {
        const ZAsyncValue<DashboardStats> stats = container.read(dashboardNotifierProvider);
        return stats.isData() && stats.valueOrNull()->totalFeedbacks == 1
               && container.read(aiInsightsNotifierProvider).isData();
    }));
    // Exactly one load each: 0 would mean that the deletion went unnoticed, 2 that it set off a
    // second load.
    EXPECT_EQ(statisticsLoads, 1);
    EXPECT_EQ(summaryLoads, 1);
}

} // namespace
