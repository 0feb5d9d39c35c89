#pragma once

#include "platform/time/instant.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

// An instant together with the zone whose wall clock reads it.
class ZZonedDateTime {
public:
    ZZonedDateTime(const ZInstant &instant, const QTimeZone &zone);

    // The instant at which the zone's wall clock shows `date` and `time` (plus `microsecond` within the millisecond). A
    // wall-clock time that the zone skips (a daylight-saving gap) is moved forward by the length of the gap, that is
    // read with the offset in force before the gap (02:30 on a night that jumps from 02:00 to 03:00 gives 03:30). A
    // wall-clock time that occurs twice (the hour repeated when the clocks go back) takes its first occurrence.
    static ZZonedDateTime fromWallClock(QDate date, QTime time, const QTimeZone &zone, int microsecond = 0);
    // The same rule on seconds: the UTC seconds since the epoch at which `zone` shows the wall-clock seconds
    // `wallSeconds` (counted as if the wall clock were UTC).
    static qint64 resolveWallClockSeconds(qint64 wallSeconds, const QTimeZone &zone);
    // The zone's offset from UTC in seconds at an instant.
    static int offsetAt(const QTimeZone &zone, qint64 utcSeconds);

    const ZInstant &instant() const { return _instant; }
    const QTimeZone &zone() const { return _zone; }
    int offsetFromUtc() const;
    // The wall-clock date and time in the zone.
    QDate date() const;
    QTime time() const;
    // Milliseconds only.
    QDateTime toDateTime() const;

private:
    ZInstant _instant;
    QTimeZone _zone;
};
