/*
 * Drives the feedback page through a simulated backend fault and checks that a later refresh
 * brings the screen back in line with the data. Each test signs in, opens the feed, injects a
 * fault through the fixture's backend and presses the page's own refresh button. Results arrive
 * through the event loop, so the tests poll with waitUntil and look up cards, pane and feed afresh
 * on each poll.
 */
#include "features/authentication/domain/auth_notifier.h"
#include "features/feedback/ui/pages/feedback_feed_page.h"
#include "features/feedback/ui/widgets/feedback_card.h"
#include "features/feedback/ui/widgets/feedback_detail_view.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/state/provider_container.h"

#include "features/feedback/ui/pages/feed_page_fixture.h"
#include "support/app/routed_app_fixture.h"
#include "support/click.h"
#include "support/run_task.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include <gtest/gtest.h>

using test_support::runTask;
using test_support::waitUntil;

namespace {

// The feed on the demo data with a backend fault turned on and off again.
class FeedbackRecoveryTest : public test_support::FeedPageTest {
protected:
    // Cards that name no table although their feedback has one.
    int cardsWithoutTheirTable() const
    {
        // Zero also results when there are no cards at all, so callers pair this count with a
        // check that cards() is not empty.
        int count = 0;
        for (FeedbackCard *card : cards())
            count += card->feedback().tableId().has_value() && !card->tableLabel();
        return count;
    }
    void clickRefresh()
    {
        // If several visible buttons carry the name, the last one found is clicked. A failed wait
        // leaves only this helper, not the test that called it.
        QPushButton *found = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QPushButton *button : feed()->findChildren<QPushButton *>(QStringLiteral("feedbackRefreshButton"))) {
                if (button->isVisible())
                    found = button;
            }
            return found != nullptr;
        }));
        test_support::click(found, Qt::LeftButton);
    }
    QString notice() const
    {
        // An empty string stands for no toast or a toast without its text label, so a non-empty
        // result means a message is on screen.
        QWidget *current = ZMessageToast::current(&window);
        QLabel *text = current ? current->findChild<QLabel *>(QStringLiteral("messageToastText")) : nullptr;
        return text ? text->text() : QString();
    }
};

TEST_F(FeedbackRecoveryTest, CardsNameTheirTablesAgainOnceTheTableListLoadsAfterAFailure)
{
    // An unreadable answer is not retried automatically: the table list stays failed until something asks again.
    backend->inject({.path = QStringLiteral("/rest/v1/restaurant_tables"),
                     .method = QStringLiteral("GET"),
                     .status = 200,
                     .body = "[{\"id\": "});
    signInAsDemoOwner();
    engine().go(QStringLiteral("/feedback"));
    ASSERT_TRUE(waitUntil([&] { return feed() && !cards().isEmpty() && cardsWithoutTheirTable() > 0; }));

    // The fault has no count set, so it is cleared before the refresh; otherwise the new request
    // could get the same cut-off body.
    backend->clearInjections();
    clickRefresh();
    EXPECT_TRUE(waitUntil([&] { return !cards().isEmpty() && cardsWithoutTheirTable() == 0; }));
}

TEST_F(FeedbackRecoveryTest, ADeletionAppliedAlthoughItsAnswerFailedLeavesThePaneOffTheDeletedFeedback)
{
    signInAsDemoOwner();
    engine().go(QStringLiteral("/feedback"));
    ASSERT_TRUE(waitUntil([&] { return feed() && !cards().isEmpty(); }));
    // The owner picks a feedback: the pane follows that one, not the first of the list.
    const QString id = cards().last()->feedback().id();
    test_support::click(cards().last(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        FeedbackDetailView *pane = feed() ? feed()->detailPane() : nullptr;
        return pane && pane->feedbackId() == id && pane->hasFeedback();
    }));

    // The row is deleted; the answer is a gateway failure.
    backend->inject({.path = QStringLiteral("/rest/v1/feedbacks"),
                     .method = QStringLiteral("DELETE"),
                     .status = 502,
                     .afterHandler = true,
                     .body = "<html><body>Bad gateway</body></html>",
                     .contentType = "text/html",
                     .times = 1});
    QDialog *confirm = askToDelete(QStringLiteral("feedbackDeleteButton"));
    ASSERT_NE(confirm, nullptr);
    confirmDeletion(confirm);
    // The notice marks the end of the delete attempt; refreshing earlier could read the list
    // before the row is gone.
    ASSERT_TRUE(waitUntil([&] { return !notice().isEmpty(); }));

    clickRefresh();
    EXPECT_TRUE(waitUntil([&] {
        // One list is held so that begin and end belong to the same container.
        const QList<FeedbackCard *> shown = cards();
        FeedbackDetailView *pane = feed() ? feed()->detailPane() : nullptr;
        // The pane passes if it shows another feedback, or still carries the old id but has no
        // feedback loaded.
        return feed() && !shown.isEmpty()
               && std::none_of(shown.begin(), shown.end(), [&](FeedbackCard *c) { return c->feedback().id() == id; })
               && pane && !(pane->feedbackId() == id && pane->hasFeedback());
    }));
}

} // namespace
