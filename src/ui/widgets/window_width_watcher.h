#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// The width rule of the layouts that are wide from a window width of kWideFrom logical pixels on: the width is that
// of the whole window, not of the space the widget is given. The watcher finds the widget's window again each time
// the widget is shown, gets a new parent or is resized, and runs `onWindowResized` on every resize of that window
// (not when the widget is its own window: its own resizeEvent tells it then). It is the widget's child.
//
//     new ZWindowWidthWatcher(this, [this] { applyLayout(); });
//     const bool wide = ZWindowWidthWatcher::isWide(this);
class ZWindowWidthWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 960;

    ZWindowWidthWatcher(QWidget *widget, std::function<void()> onWindowResized);

    // Whether the window `widget` is in is at least kWideFrom wide.
    static bool isWide(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindow();

    QWidget *_widget;
    std::function<void()> _onWindowResized;
    QPointer<QWidget> _window;
};
