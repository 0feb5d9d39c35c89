#include "platform/layout/width_watcher.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <memory>

using test_support::waitUntil;

namespace {

// Resizes a shown window and lets every event of the resize arrive.
void resizeWindow(QWidget &window, int width)
{
    window.resize(width, 600);
    ASSERT_TRUE(waitUntil([&] { return window.width() == width; }));
    QCoreApplication::processEvents();
}

} // namespace

TEST(ZWidthWatcherTest, FollowsTheResizesOfTheWindowTheWidgetIsInNow)
{
    QWidget first;
    first.resize(959, 600);
    auto *frame = new QWidget(&first);
    auto *widget = new QWidget(frame);
    int resizes = 0;
    new ZWidthWatcher(widget, [&] { ++resizes; });
    first.show();
    ASSERT_TRUE(waitUntil([&] { return widget->isVisible(); }));
    EXPECT_FALSE(ZWidthWatcher::isWide(widget));

    // The width is the window's, not the widget's; 960 itself is wide.
    resizes = 0;
    resizeWindow(first, 960);
    EXPECT_GE(resizes, 1);
    EXPECT_TRUE(ZWidthWatcher::isWide(widget));
    EXPECT_LT(widget->width(), 960);

    // In another window, that window's resizes count and the first one's no longer do.
    QWidget second;
    second.resize(1280, 600);
    second.show();
    widget->setParent(&second);
    widget->show();
    ASSERT_TRUE(waitUntil([&] { return widget->isVisible(); }));
    EXPECT_TRUE(ZWidthWatcher::isWide(widget));
    resizes = 0;
    resizeWindow(first, 700);
    EXPECT_EQ(resizes, 0);
    resizeWindow(second, 959);
    EXPECT_GE(resizes, 1);
    EXPECT_FALSE(ZWidthWatcher::isWide(widget));

    // A window of its own: its own resizeEvent tells it, the watcher runs nothing.
    std::unique_ptr<QWidget> alone(widget);
    alone->setParent(nullptr);
    alone->show();
    ASSERT_TRUE(waitUntil([&] { return alone->isVisible(); }));
    resizes = 0;
    resizeWindow(*alone, 1000);
    EXPECT_EQ(resizes, 0);
    EXPECT_TRUE(ZWidthWatcher::isWide(alone.get()));
    resizeWindow(second, 1280);
    EXPECT_EQ(resizes, 0);
}

// A rule of the widget's own width (the card designer's): its own resizes count, also when it is its own window,
// and its window's resizes only when they resize it.
TEST(ZWidthWatcherTest, WithMeasureWidgetFollowsTheWidgetsOwnResizes)
{
    QWidget window;
    window.resize(1280, 600);
    auto *widget = new QWidget(&window);
    widget->setGeometry(0, 0, 500, 300);
    int resizes = 0;
    new ZWidthWatcher(
        widget, [&] { ++resizes; }, ZWidthWatcher::Measure::widget);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return widget->isVisible(); }));
    resizes = 0;
    resizeWindow(window, 1000);
    EXPECT_EQ(resizes, 0);
    widget->resize(700, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(resizes, 1);

    std::unique_ptr<QWidget> alone(widget);
    alone->setParent(nullptr);
    alone->show();
    ASSERT_TRUE(waitUntil([&] { return alone->isVisible(); }));
    resizes = 0;
    resizeWindow(*alone, 900);
    EXPECT_GE(resizes, 1);
}
