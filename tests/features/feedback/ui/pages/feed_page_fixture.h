#pragma once

#include "features/authentication/domain/auth_notifier.h"
#include "features/feedback/ui/pages/feedback_feed_page.h"
#include "features/feedback/ui/widgets/feedback_card.h"
#include "features/restaurant/domain/restaurant_notifier.h"
#include "platform/state/provider_container.h"

#include "support/app/routed_app_fixture.h"
#include "support/click.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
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
    // The shown widget of that type and name in any top-level window, or none.
    template <typename T>
    static T *shown(const QString &name)
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (T *found : top->findChildren<T *>(name)) {
                if (found->isVisible())
                    return found;
            }
        }
        return nullptr;
    }
    // Presses the shown delete button of that name once it is there; returns the confirmation it opens (or none).
    static QDialog *askToDelete(const QString &button)
    {
        QToolButton *remove = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (remove = shown<QToolButton>(button)) != nullptr; }))
            << button.toStdString();
        if (!remove)
            return nullptr;
        test_support::click(remove, Qt::LeftButton);
        return openDialog<QDialog>(QStringLiteral("confirmDialog"));
    }
    static void confirmDeletion(QDialog *confirm)
    {
        test_support::click(confirm->findChild<QPushButton *>(QStringLiteral("deleteFeedbackConfirmButton")),
                            Qt::LeftButton);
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
