#include "platform/time/instant.h"

#include "platform/errors/z_exception.h"
#include "platform/time/zoned_date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <chrono>

namespace {

constexpr qint64 microsPerSecond = 1'000'000;
constexpr qint64 microsPerDay = 86'400 * microsPerSecond;
constexpr qint64 julianDayOfEpoch = 2'440'588;

qint64 floorDiv(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

QString digits(qint64 value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

} // namespace

ZInstant ZInstant::fromMicrosecondsSinceEpoch(qint64 microseconds, bool isUtc)
{
    ZInstant instant;
    instant._microseconds = microseconds;
    instant._utc = isUtc;
    return instant;
}

ZInstant ZInstant::fromDateTime(const QDateTime &dateTime)
{
    return fromMicrosecondsSinceEpoch(dateTime.toMSecsSinceEpoch() * 1000, dateTime.timeSpec() != Qt::LocalTime);
}

ZInstant ZInstant::nowUtc()
{
    using namespace std::chrono;
    return fromMicrosecondsSinceEpoch(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count(),
                                      true);
}

ZInstant::WallClock ZInstant::wallClockOf(qint64 wallMicroseconds)
{
    const qint64 day = floorDiv(wallMicroseconds, microsPerDay);
    const qint64 inDay = wallMicroseconds - day * microsPerDay;
    const qint64 seconds = inDay / microsPerSecond;
    const int microsecond = int(inDay % microsPerSecond);
    return WallClock{QDate::fromJulianDay(day + julianDayOfEpoch),
                     QTime(int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60), microsecond / 1000),
                     microsecond};
}

qint64 ZInstant::wallMicrosecondsOf(QDate date, int hour, int minute, int second, int microsecond)
{
    return (date.toJulianDay() - julianDayOfEpoch) * microsPerDay
           + ((hour * 60 + minute) * 60 + second) * microsPerSecond + microsecond;
}

std::optional<ZInstant> ZInstant::tryParse(QStringView text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[Tt ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?(?:([zZ])|([+-])(\d{2})(?::?(\d{2}))?)?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const int hour = number(4);
    const int minute = number(5);
    const int second = number(6);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const QString fraction = match.captured(7).left(6).leftJustified(6, QLatin1Char('0'));
    const int microsecond = fraction.toInt();
    const qint64 wall = wallMicrosecondsOf(date, hour, minute, second, microsecond);

    if (!match.capturedView(8).isEmpty())
        return fromMicrosecondsSinceEpoch(wall, true);
    if (!match.capturedView(9).isEmpty()) {
        const int offsetHours = number(10);
        const int offsetMinutes = number(11);
        if (offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        const qint64 offset = (offsetHours * 60 + offsetMinutes) * 60 * microsPerSecond;
        return fromMicrosecondsSinceEpoch(match.capturedView(9) == u"+" ? wall - offset : wall + offset, true);
    }
    const qint64 wallSeconds = floorDiv(wall, microsPerSecond);
    const qint64 utcSeconds = ZZonedDateTime::resolveWallClockSeconds(wallSeconds, QTimeZone::systemTimeZone());
    return fromMicrosecondsSinceEpoch(utcSeconds * microsPerSecond + (wall - wallSeconds * microsPerSecond), false);
}

ZInstant ZInstant::parse(const QString &text)
{
    if (const std::optional<ZInstant> instant = tryParse(text))
        return *instant;
    throw ZFormatException(QStringLiteral("Invalid date format: ") + text);
}

ZInstant ZInstant::addMicroseconds(qint64 microseconds) const
{
    return fromMicrosecondsSinceEpoch(_microseconds + microseconds, _utc);
}

QDateTime ZInstant::toDateTime() const
{
    const qint64 milliseconds = floorDiv(_microseconds, 1000);
    return _utc ? QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC)
                : QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime);
}

QString ZInstant::toIso8601String(UtcSuffix suffix) const
{
    qint64 wall = _microseconds;
    if (!_utc) {
        const qint64 seconds = floorDiv(_microseconds, microsPerSecond);
        wall += ZZonedDateTime::offsetAt(QTimeZone::systemTimeZone(), seconds) * microsPerSecond;
    }
    const WallClock clock = wallClockOf(wall);
    const int year = clock.date.year();
    const QString yearText = year >= 0 && year <= 9999
                                 ? digits(year, 4)
                                 : (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + digits(qAbs(year), 6);
    QString text = yearText + QLatin1Char('-') + digits(clock.date.month(), 2) + QLatin1Char('-')
                   + digits(clock.date.day(), 2) + QLatin1Char('T') + digits(clock.time.hour(), 2) + QLatin1Char(':')
                   + digits(clock.time.minute(), 2) + QLatin1Char(':') + digits(clock.time.second(), 2)
                   + QLatin1Char('.') + digits(clock.microsecond, 6);
    if (_utc)
        text += suffix == UtcSuffix::Z ? QStringLiteral("Z") : QStringLiteral("+00:00");
    return text;
}
