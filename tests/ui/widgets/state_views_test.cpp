#include "ui/widgets/state_views.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

QWidget *viewOfHeight(int height)
{
    auto *view = new QWidget;
    view->setMinimumHeight(height);
    return view;
}

} // namespace

// The views are as tall as the one shown; a view at the top stands at its own height with the rest of the room
// empty, a filling one takes all of it.
TEST(StateViews, TheViewShownAloneTakesRoomAndATopViewLeavesTheRestEmpty)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *views = new ZStateViews;
    layout->addWidget(views);
    QWidget *tall = views->add(viewOfHeight(400));
    auto *shortCard = views->add(new QLabel(QStringLiteral("Nothing here yet")), ZStateViews::Placement::top);
    shortCard->setFixedHeight(50);
    views->setCurrent(shortCard);
    EXPECT_LT(views->minimumSizeHint().height(), 400);
    window.resize(300, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    EXPECT_EQ(shortCard->geometry(), QRect(0, 0, 300, 50));
    EXPECT_TRUE(tall->isHidden());

    views->setCurrent(tall);
    QApplication::processEvents();
    EXPECT_EQ(tall->geometry(), QRect(0, 0, 300, 600));
    EXPECT_TRUE(shortCard->isHidden());
    EXPECT_EQ(views->current(), tall);
}

// A view that is hidden and shown again is the same object, with what was typed in it.
TEST(StateViews, SwitchingKeepsTheViewsAndWhatTheyHold)
{
    ZStateViews views;
    auto *form = views.add(new QWidget);
    QPointer<QLineEdit> field = new QLineEdit(form);
    QWidget *loading = views.add(new QWidget);
    views.setCurrent(form);
    views.show();
    QTest::keyClicks(field, QStringLiteral("half a name"));
    views.setCurrent(loading);
    views.setCurrent(form);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->parentWidget(), form);
    EXPECT_EQ(field->text(), QStringLiteral("half a name"));
    EXPECT_TRUE(field->isVisible());
    // A widget that is not one of the views is not shown.
    views.setCurrent(field);
    EXPECT_EQ(views.current(), form);
}

// A focus in the view that goes moves to the first Tab stop of the view shown, else to the views themselves; a
// focus elsewhere in the window stays where it is.
TEST(StateViews, AFocusInTheHiddenViewMovesIntoTheViewShown)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QPushButton(QStringLiteral("Refresh"));
    layout->addWidget(before);
    auto *views = new ZStateViews;
    layout->addWidget(views);
    auto *after = new QPushButton(QStringLiteral("Help"));
    layout->addWidget(after);

    auto *form = views->add(new QWidget);
    auto *field = new QLineEdit(form);
    auto *error = views->add(new QWidget);
    auto *message = new QLabel(QStringLiteral("Could not load"), error);
    auto *retry = new QPushButton(QStringLiteral("Retry"), error);
    auto *errorColumn = new QVBoxLayout(error);
    errorColumn->addWidget(message);
    errorColumn->addWidget(retry);
    QWidget *loading = views->add(new QLabel(QStringLiteral("Loading")));
    views->setCurrent(form);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    views->setCurrent(error);
    EXPECT_EQ(QApplication::focusWidget(), retry);
    views->setCurrent(loading);
    EXPECT_EQ(QApplication::focusWidget(), views);

    before->setFocus();
    views->setCurrent(form);
    EXPECT_EQ(QApplication::focusWidget(), before);
}
