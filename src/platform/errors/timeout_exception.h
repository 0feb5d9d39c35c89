#pragma once

#include "platform/errors/z_exception.h"

#include <chrono>

// The standard time-out failure: a message and the exceeded duration.
// Text form: "TimeoutException after 0:00:12.000000: <message>".
class TimeoutException : public ZException {
public:
    TimeoutException(QString message, std::chrono::milliseconds duration);
    std::chrono::milliseconds duration() const { return _duration; }
    QString typeName() const override;
    QString toString() const override;

private:
    std::chrono::milliseconds _duration;
};

// A duration as "H:MM:SS.ffffff" (the form of time-out texts and of rejected durations in argument errors).
QString durationText(std::chrono::milliseconds duration);

bool isTimeoutFailure(const std::exception_ptr &error);
