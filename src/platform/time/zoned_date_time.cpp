#include "platform/time/zoned_date_time.h"

#include <algorithm>

namespace {

constexpr qint64 secondsPerDay = 86'400;

} // namespace

ZZonedDateTime::ZZonedDateTime(const ZInstant &instant, const QTimeZone &zone) : _instant(instant.toUtc()), _zone(zone)
{}

int ZZonedDateTime::offsetAt(const QTimeZone &zone, qint64 utcSeconds)
{
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC));
}

qint64 ZZonedDateTime::resolveWallClockSeconds(qint64 wallSeconds, const QTimeZone &zone)
{
    // The offsets in force a day before and a day after; zones change their offset at most once in that span.
    const int before = offsetAt(zone, wallSeconds - secondsPerDay);
    const int after = offsetAt(zone, wallSeconds + secondsPerDay);
    const qint64 withBefore = wallSeconds - before;
    const qint64 withAfter = wallSeconds - after;
    const bool beforeFits = offsetAt(zone, withBefore) == before;
    const bool afterFits = offsetAt(zone, withAfter) == after;
    if (beforeFits && afterFits)
        return std::min(withBefore, withAfter); // shown twice: the first time
    if (afterFits)
        return withAfter;
    // Either the offset before is right, or the time lies in a gap: reading it with the offset before the gap
    // moves it forward by the gap's length.
    return withBefore;
}

ZZonedDateTime ZZonedDateTime::fromWallClock(QDate date, QTime time, const QTimeZone &zone, int microsecond)
{
    const qint64 wall = ZInstant::wallMicrosecondsOf(date, time.hour(), time.minute(), time.second(), 0) / 1'000'000;
    const qint64 utcSeconds = resolveWallClockSeconds(wall, zone);
    return ZZonedDateTime(
        ZInstant::fromMicrosecondsSinceEpoch(utcSeconds * 1'000'000 + time.msec() * 1000 + microsecond), zone);
}

int ZZonedDateTime::offsetFromUtc() const
{
    const qint64 micros = _instant.microsecondsSinceEpoch();
    const qint64 seconds = micros >= 0 ? micros / 1'000'000 : -((-micros + 999'999) / 1'000'000);
    return offsetAt(_zone, seconds);
}

QDate ZZonedDateTime::date() const
{
    return ZInstant::wallClockOf(_instant.microsecondsSinceEpoch() + qint64(offsetFromUtc()) * 1'000'000).date;
}

QTime ZZonedDateTime::time() const
{
    return ZInstant::wallClockOf(_instant.microsecondsSinceEpoch() + qint64(offsetFromUtc()) * 1'000'000).time;
}

QDateTime ZZonedDateTime::toDateTime() const
{
    const qint64 micros = _instant.microsecondsSinceEpoch();
    const qint64 milliseconds = micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);
    return QDateTime::fromMSecsSinceEpoch(milliseconds, _zone);
}
