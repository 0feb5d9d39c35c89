/*
 * Tests a queue that holds steps back until a window has painted, or until a time bound passes
 * without a paint. The cases cover the order of the steps, that they run once, and that a throwing
 * step is reported without stopping those behind it.
 */
#include "platform/app/after_first_paint.h"

#include "platform/async/scoped_unhandled_error_handler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// Turns of the event loop without anything painting.
void turns(int count)
{
    for (int i = 0; i < count; ++i)
        QCoreApplication::processEvents();
}

TEST(ZAfterFirstPaint, StepsWaitForTheFirstPaintThenRunOnceInTheirOrder)
{
    // An hour is far beyond the test's length, so only the paint can release the steps.
    ZAfterFirstPaint queue(1h);
    QStringList ran;
    queue.defer(QStringLiteral("fonts"), [&] { ran << QStringLiteral("fonts"); });
    queue.defer(QStringLiteral("theme"), [&] { ran << QStringLiteral("theme"); });
    turns(20);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_FALSE(queue.released());
    EXPECT_EQ(queue.pending(), (QStringList{QStringLiteral("fonts"), QStringLiteral("theme")}));

    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // An exposed window does not mean the steps have run yet, so their result is polled.
    QTRY_COMPARE_WITH_TIMEOUT(ran.size(), 2, 5000);
    EXPECT_TRUE(queue.released());
    EXPECT_EQ(ran, (QStringList{QStringLiteral("fonts"), QStringLiteral("theme")}));
    EXPECT_TRUE(queue.pending().isEmpty());

    // Put off after the paint: runs on a later turn, once.
    queue.defer(QStringLiteral("late"), [&] { ran << QStringLiteral("late"); });
    // No event has been handled since defer(), so this shows that it does not call the step
    // directly, even when already released.
    EXPECT_EQ(ran.size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(ran.size(), 3, 5000);
    // Further turns would bring a second run to light.
    turns(20);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("fonts"), QStringLiteral("theme"), QStringLiteral("late")}));
}

TEST(ZAfterFirstPaint, WithoutAPaintTheStepsRunWhenTheTimeBoundPasses)
{
    // This test has no window, which leaves the bound as the only release.
    ZAfterFirstPaint queue(200ms);
    QElapsedTimer clock;
    clock.start();
    bool ran = false;
    queue.defer(QStringLiteral("reachability"), [&] { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
    EXPECT_GE(clock.elapsed(), 200);
}

TEST(ZAfterFirstPaint, AFailingStepIsReportedAndTheNextStillRuns)
{
    QStringList reported;
    // Declared before the queue, so it is destroyed after it and is in place for every step.
    ZScopedUnhandledErrorHandler handler([&](std::exception_ptr error, QString) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            reported << QString::fromUtf8(e.what());
        }
    });
    ZAfterFirstPaint queue(10ms);
    bool next = false;
    queue.defer(QStringLiteral("failing"), [] { throw std::runtime_error("no keychain"); });
    queue.defer(QStringLiteral("next"), [&] { next = true; });
    // `next` is queued behind the failing step, so once it has run the error has been reported.
    QTRY_VERIFY_WITH_TIMEOUT(next, 5000);
    EXPECT_EQ(reported, QStringList{QStringLiteral("no keychain")});
}

} // namespace
