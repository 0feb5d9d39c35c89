#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

class QWidget;

// Work that the next frame of a widget does not show (a pane beside a list, what lies below the fold): run()
// runs `step` once, on the turn after `widget` has next painted, so that the frame is out before the work begins
// (the toolkit paints all that is dirty in one pass); when no paint comes within `latest` (the widget is hidden),
// it runs then: nothing is dropped while the widget lives. It never runs once the widget is gone. A failure escaping
// the step goes to reportUnhandledError.
class ZAfterPaint : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kLatest{3000};

    static void run(QWidget *widget, QString label, std::function<void()> step,
                    std::chrono::milliseconds latest = kLatest);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ZAfterPaint(QWidget *widget, QString label, std::function<void()> step, std::chrono::milliseconds latest);

    // Ends the wait: the step runs on the next turn.
    void release();
    void runStep();

    QWidget *_widget;
    QString _label;
    std::function<void()> _step;
    QTimer _bound;
    bool _released = false;
};
