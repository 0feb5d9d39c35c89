/*
 * Runs ZAfterPaint::run against real widgets and the real event loop. The first case shows that a
 * step follows the showing of its own widget's window, not of another, and runs once. The second
 * lets the bound pass for a widget that is never shown, and for one destroyed while its step was
 * pending. The steps write to locals captured by reference, so whether one ran is read from those.
 */
#include "platform/app/after_paint.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

using namespace std::chrono_literals;

// Turns of the event loop.
void spin(int count)
{
    for (int i = 0; i < count; ++i)
        QCoreApplication::processEvents();
}

TEST(ZAfterPaint, TheStepWaitsForItsWidgetsPaintNotAnothers)
{
    QWidget other;
    other.resize(200, 100);
    QWidget window;
    window.resize(200, 100);
    auto *pane = new QWidget(&window);
    pane->resize(100, 50);
    int ran = 0;
    // The bound of one hour cannot pass during the test, so a run of the step has to come from
    // painting.
    ZAfterPaint::run(
        pane, QStringLiteral("pane"), [&] { ++ran; }, 1h);

    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    spin(20);
    EXPECT_EQ(ran, 0);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(ran, 1, 5000);
    pane->update();
    spin(20);
    EXPECT_EQ(ran, 1);
}

TEST(ZAfterPaint, AWidgetNeverPaintedGetsItsStepAtTheBoundAndAWidgetGoneNever)
{
    auto hidden = std::make_unique<QWidget>();
    QElapsedTimer clock;
    clock.start();
    bool ran = false;
    ZAfterPaint::run(
        hidden.get(), QStringLiteral("hidden"), [&] { ran = true; }, 200ms);
    QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
    EXPECT_GE(clock.elapsed(), 200);

    // A witness put off as long, after it: once its step has run, the bound of the one gone has passed too.
    QWidget witness;
    bool ranForGone = false;
    bool witnessRan = false;
    ZAfterPaint::run(
        hidden.get(), QStringLiteral("gone"), [&] { ranForGone = true; }, 10ms);
    ZAfterPaint::run(
        &witness, QStringLiteral("witness"), [&] { witnessRan = true; }, 10ms);
    // Destroyed before the event loop turns again, so the 10 ms bound passes with the widget
    // already gone.
    hidden.reset();
    QTRY_VERIFY_WITH_TIMEOUT(witnessRan, 5000);
    spin(20);
    EXPECT_FALSE(ranForGone);
}

} // namespace
