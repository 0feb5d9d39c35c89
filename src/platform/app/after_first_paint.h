#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>

// Start-up work that the first window does not need yet (the other theme, reading the reachability checker...):
// each step waits until a widget of this process has painted for the first time, then runs once, in the order the
// steps were put off, each on an event-loop turn of its own so that input and repaints go in between. A step put
// off after that paint runs on a later turn, still after every step put off before it. When nothing paints within
// `latest` of the first step put off (no window is ever shown), the steps run then: nothing put off is dropped.
// A failure escaping a step goes to reportUnhandledError and the steps after it still run.
class ZAfterFirstPaint : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kLatest{3000};

    explicit ZAfterFirstPaint(std::chrono::milliseconds latest = kLatest, QObject *parent = nullptr);
    ~ZAfterFirstPaint() override;

    // The one queue of the program.
    static ZAfterFirstPaint &instance();

    void defer(QString label, std::function<void()> step);

    // Whether a widget has painted (or the time bound has passed): from then on steps run without waiting.
    bool released() const { return _released; }
    // The labels of the steps not run yet, oldest first.
    QStringList pending() const;

signals:
    // After a step has run (or failed).
    void ran(const QString &label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Step {
        QString label;
        std::function<void()> run;
    };

    void release();
    void scheduleNext();
    void runNext();

    std::deque<Step> _steps;
    QTimer _bound;
    bool _released = false;
    bool _watching = false;
    bool _scheduled = false;
};
