/*
 * Keeps a spinner hidden until a single-shot timer runs out; construction and each restart begin
 * the same wait.
 */
#include "features/feedback/ui/widgets/delayed_loading_indicator.h"

#include "ui/widgets/spinner.h"

#include <QTimer>
#include <QVBoxLayout>

FeedbackDelayedLoadingIndicator::FeedbackDelayedLoadingIndicator(const QString &name, QWidget *parent)
    : QWidget(parent), _spinner(new ZSpinner(36, 3.0, this)), _timer(new QTimer(this))
{
    setObjectName(name);
    _spinner->setObjectName(name + QStringLiteral("Spinner"));
    _spinner->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->addWidget(_spinner, 0, Qt::AlignCenter);
    _timer->setSingleShot(true);
    // A coarse timer may fire up to 5% early: the spinner must not show before the whole delay.
    _timer->setTimerType(Qt::PreciseTimer);
    connect(_timer, &QTimer::timeout, _spinner, &QWidget::show);
    _timer->start(delayMs);
}

void FeedbackDelayedLoadingIndicator::restart()
{
    _spinner->hide();
    // Starting a running timer drops its old countdown: a restart after 200 ms shows the spinner
    // at 500 ms, not at 300.
    _timer->start(delayMs);
}

// Reads the spinner's own hidden flag, so the answer holds even while the indicator itself is not
// on screen.
bool FeedbackDelayedLoadingIndicator::isSpinnerVisible() const { return !_spinner->isHidden(); }

#include "moc_delayed_loading_indicator.cpp"
