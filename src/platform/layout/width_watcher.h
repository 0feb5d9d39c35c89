#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// The width rule of the console's layouts and the one way they follow it. A layout is wide from a window width of
// kWideFrom logical pixels on: the width is that of the whole window, not of the space the widget is given. The
// watcher finds the widget's window again each time the widget is shown, gets a new parent or is resized, and runs
// `onResized` on every resize of that window (not when the widget is its own window: its own resizeEvent tells it
// then). It is the widget's child.
//
//     new ZWidthWatcher(this, [this] { applyLayout(); });
//     const bool wide = ZWidthWatcher::isWide(this);
//
// A widget whose rule measures its own width watches with Measure::widget: `onResized` then runs on every resize of
// the widget itself. The router's view and the shell fill the window, so their own width is the window's; the card
// designer is wide from a width of its own (the width inside its content constraint, from 900 pixels).
class ZWidthWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 960;

    enum class Measure {
        window,
        widget,
    };

    ZWidthWatcher(QWidget *widget, std::function<void()> onResized, Measure measure = Measure::window);

    // Whether the window `widget` is in is at least kWideFrom wide.
    static bool isWide(const QWidget *widget);
    // Whether a window `width` logical pixels wide is wide.
    static constexpr bool isWideWidth(int width) { return width >= kWideFrom; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindow();

    QWidget *_widget;
    std::function<void()> _onResized;
    Measure _measure;
    QPointer<QWidget> _window;
};
