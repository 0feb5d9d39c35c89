#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace test_support {

// Runs the layouts that are waiting. A widget shown a moment ago gets its place only when its layouts have run, and a
// press goes to whatever the window holds at the point, as the owner's does: aimed before that, it lands beside the
// widget. A layout that runs may ask its parent's to run again, hence a few passes.
inline void settleLayouts()
{
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// A click where the page has laid `widget` out (its centre unless `pos` is given).
inline void click(QWidget *widget, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {},
                  QPoint pos = {})
{
    settleLayouts();
    QTest::mouseClick(widget, button, modifiers, pos);
}

inline void click(QWindow *window, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {},
                  QPoint pos = {})
{
    settleLayouts();
    QTest::mouseClick(window, button, modifiers, pos);
}

} // namespace test_support
