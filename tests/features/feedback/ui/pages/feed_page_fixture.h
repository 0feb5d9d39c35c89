#pragma once

#include "features/authentication/domain/auth_notifier.h"
#include "features/feedback/ui/pages/feedback_feed_page.h"
#include "features/feedback/ui/widgets/feedback_card.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/state/provider_container.h"

#include "support/app/routed_app_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <QWidget>

namespace test_support {

// The routed console signed in as the demo owner, with the feed page's cards at hand.
class FeedPageTest : public RoutedAppTest {
protected:
    void signInAsDemoOwner()
    {
        runTask(app->signIn(backend->demoEmail(), backend->demoPassword()));
        ASSERT_TRUE(
            waitUntil([&] { return app->container().read(authNotifierProvider) == ZAuthState::authenticated; }));
        ASSERT_TRUE(waitUntil([&] { return app->container().read(restaurantNotifierProvider).isData(); }));
    }
    // The feed page shown (a replaced one may still wait for its deletion).
    FeedbackFeedPage *feed() const
    {
        for (FeedbackFeedPage *page : window.findChildren<FeedbackFeedPage *>()) {
            if (page->isVisible())
                return page;
        }
        return nullptr;
    }
    QList<FeedbackCard *> cards() const
    {
        FeedbackFeedPage *page = feed();
        QList<FeedbackCard *> shown = page ? page->findChildren<FeedbackCard *>() : QList<FeedbackCard *>();
        // Cards of a replaced list may still wait for their deletion.
        shown.removeIf([](FeedbackCard *card) { return !card->isVisible(); });
        return shown;
    }
    // The visible top-level window of that name, once it is open.
    template <typename T>
    static T *openDialog(const QString &name)
    {
        T *found = nullptr;
        waitUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == name && widget->isVisible())
                    found = qobject_cast<T *>(widget);
            }
            return found != nullptr;
        });
        return found;
    }
};

} // namespace test_support
