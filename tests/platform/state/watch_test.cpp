/*
 * Ties provider callbacks to the life of a QObject: zWatch calls back at once with the current
 * value and again on changes, until the owner is destroyed or the watch is closed. The watch goes
 * away with its owner, so the tests never delete it themselves.
 */
#include "container_test_providers.h"

#include "platform/async/next_turn.h"
#include "platform/state/watch.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>

#include <memory>

using namespace container_test;

TEST(ZWatchBinding, FollowsTheProviderUntilTheWidgetIsDestroyed)
{
    journal().reset();
    ZProviderContainer container;
    auto label = std::make_unique<QLabel>();
    label->setObjectName(QStringLiteral("counterLabel"));
    QLabel *raw = label.get();
    // A QPointer turns null when its object is destroyed, which lets the test see that the watch
    // died with the label.
    QPointer<ZWatch> watch =
        zWatch(raw, container, counterProvider, [raw](const int &value) { raw->setText(QString::number(value)); });
    EXPECT_EQ(raw->text(), QStringLiteral("0"));
    container.readNotifier(counterProvider)->set(4);
    EXPECT_EQ(raw->text(), QStringLiteral("4"));

    int autoCalls = 0;
    zWatch(raw, container, autoProvider, [&](const int &) { ++autoCalls; });
    label.reset();
    EXPECT_TRUE(watch.isNull());
    // The widget is gone: no callback touches it, and the auto-dispose provider it watched goes after the turn.
    container.readNotifier(counterProvider)->set(5);
    // Disposal happens in a later turn of the event loop, so a few turns must run before the
    // check.
    for (int i = 0; i < 3; ++i)
        test_support::runTask(nextTurn());
    EXPECT_FALSE(container.exists(autoProvider));
    EXPECT_EQ(autoCalls, 1);
    journal().reset();
}

TEST(ZWatchBinding, ClosingEarlyStopsCallbacks)
{
    journal().reset();
    ZProviderContainer container;
    QObject owner;
    int calls = 0;
    ZWatch *watch = zWatch(&owner, container, counterProvider, [&](const int &) { ++calls; });
    watch->close();
    container.readNotifier(counterProvider)->set(2);
    // The single call is the one made while binding; the change after close() adds none.
    EXPECT_EQ(calls, 1);
    journal().reset();
}
