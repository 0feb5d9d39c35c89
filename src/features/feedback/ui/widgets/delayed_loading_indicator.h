#pragma once

#include <QWidget>

class QTimer;
class ZSpinner;

// Shows nothing for 300 ms, then a centred spinner; a load that ends sooner never shows one. The spinner carries
// the indicator's object name with "Spinner" appended.
class FeedbackDelayedLoadingIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int delayMs = 300;

    explicit FeedbackDelayedLoadingIndicator(const QString &name, QWidget *parent = nullptr);

    bool isSpinnerVisible() const;
    // Hides the spinner and waits the delay again (a load that starts anew).
    void restart();

private:
    ZSpinner *_spinner;
    QTimer *_timer;
};
