#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

// Times one state change of a page in `window` from its answer to the end of the page's next paint. arm() readies
// the clock for a change and says how to tell that the page has taken the answer in; start() is called at the
// moment the answer is there (once per arm). The paint is the window's (its update request, painted and flushed as
// the event loop delivers it) that ends with the answer taken in, and the paints that the events posted by then
// bring (the layouts that follow it, deletions): the clock stops at the end of the last of them, once the posted
// events have run out. A page that has taken the answer in without asking for a paint (what it shows stays as it
// was) stops the clock once the events it posted have run: that change counts as not painted.
class PaintClock : public QObject {
public:
    struct Reading {
        double ms = 0;
        bool painted = false;
        // Paints from the answer to the end.
        int paints = 0;
    };

    explicit PaintClock(QWidget *window);
    ~PaintClock() override;

    // Runs what is pending first, so that none of it counts for this change.
    void arm(std::function<bool()> taken);
    // The answer is there: the armed clock runs from now. Nothing when it is not armed or already runs.
    void start();
    // Runs the event loop until the armed change is painted or taken in without a paint; none when it was not
    // within a minute.
    std::optional<Reading> wait();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs the posted events until they bring no further paint.
    void _runPosted();

    QPointer<QWidget> _window;
    std::function<bool()> _taken;
    QElapsedTimer _clock;
    bool _armed = false;
    bool _started = false;
    // Update requests of the window being delivered (one may be sent from inside another).
    int _painting = 0;
    int _paints = 0;
    // The end of the last paint with the answer taken in, in ms from the answer.
    std::optional<double> _paintedAt;
};
