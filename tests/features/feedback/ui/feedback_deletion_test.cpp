#include "features/feedback/ui/feedback_deletion.h"

#include "platform/router/router_engine.h"
#include "ui/widgets/message_toast.h"

#include "support/app/owner_fixture.h"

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

class FeedbackDeletionTest : public test_support::OwnerFixture {};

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
    config.redirect = [](const ZRouterState &state) -> std::optional<QString> {
        if (state.matchedLocation == QStringLiteral("/feedback"))
            throw std::runtime_error("the feed could not be shown");
        return std::nullopt;
    };
    ZRouterEngine router(std::move(config));
    QWidget caller;
    caller.resize(400, 300);
    caller.show();

    auto deleting = showFeedbackDeleteConfirmation(&caller, app.container(), router, id);
    QDialog *confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("confirmDialog") && widget->isVisible())
                confirm = qobject_cast<QDialog *>(widget);
        }
        return confirm != nullptr;
    }));
    QTest::mouseClick(confirm->findChild<QPushButton *>(QStringLiteral("deleteFeedbackConfirmButton")), Qt::LeftButton);
    EXPECT_NO_THROW(runTask(std::move(deleting)));
    QWidget *notice = ZMessageToast::current(&caller);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->findChild<QLabel *>(QStringLiteral("messageToastText"))->text(),
              QStringLiteral("Could not delete feedback"));
    EXPECT_TRUE(rows(QStringLiteral("/rest/v1/feedbacks?select=id&id=eq.") + id).empty());
}

} // namespace
