/*
 * Implements the time-out failure and the duration format its text uses.
 */
#include "platform/errors/timeout_exception.h"

TimeoutException::TimeoutException(QString message, std::chrono::milliseconds duration)
    : ZException(std::move(message)), _duration(duration)
{}

QString TimeoutException::typeName() const { return QStringLiteral("TimeoutException"); }

QString durationText(std::chrono::milliseconds duration)
{
    const bool negative = duration.count() < 0;
    // The sign is split off first, because division and remainder of a negative count would put a
    // minus into each part.
    const qint64 ms = negative ? -duration.count() : duration.count();
    const qint64 hours = ms / 3600000;
    const qint64 minutes = (ms / 60000) % 60;
    const qint64 seconds = (ms / 1000) % 60;
    const qint64 micros = (ms % 1000) * 1000;
    // Hours are neither padded nor wrapped at 24; the other parts have fixed widths. For -3725042
    // ms the parts are 1, 2, 5 and 42000, which gives "-1:02:05.042000".
    return QStringLiteral("%1%2:%3:%4.%5")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(micros, 6, 10, QLatin1Char('0'));
}

QString TimeoutException::toString() const
{
    QString text = QStringLiteral("TimeoutException after ") + durationText(_duration);
    // An empty message leaves out the colon as well, so the text ends with the duration.
    if (!message().isEmpty())
        text += QStringLiteral(": ") + message();
    return text;
}

bool isTimeoutFailure(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const TimeoutException &) {
        return true;
    } catch (...) {
        return false;
    }
}
