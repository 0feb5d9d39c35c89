/*
 * Converts between microsecond counts since 1970, calendar fields and ISO 8601 text. Parsing reads
 * the fields, turns them into a wall-clock count as if the clock were UTC, then takes off the
 * offset: the one in the text, or that of this machine's zone as resolved by ZZonedDateTime.
 * Formatting goes the other way, adding the zone's offset for local times before splitting the
 * count into fields. Both directions round down, not toward zero, so that times before 1970 keep a
 * fraction that is not negative.
 */
#include "platform/time/instant.h"

#include "platform/errors/z_exception.h"
#include "platform/time/zoned_date_time.h"

#include <QTimeZone>

#include <chrono>

namespace {

constexpr qint64 microsPerSecond = 1'000'000;
constexpr qint64 microsPerDay = 86'400 * microsPerSecond;
constexpr qint64 julianDayOfEpoch = 2'440'588;

// Rounds toward negative infinity, where plain division rounds toward zero: -1 by 1,000,000 has
// quotient 0 and a remainder, the signs differ, and the result is -1.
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

// Rounding the day down keeps the rest within 0 to 86,399,999,999: -1 gives day -1 and its last
// microsecond, 1969-12-31 23:59:59.999999. The milliseconds appear both in the time and in the
// microsecond field, so a caller must not add the two.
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

// Checks no ranges: tryParse validates the fields before it calls this.
qint64 ZInstant::wallMicrosecondsOf(QDate date, int hour, int minute, int second, int microsecond)
{
    return (date.toJulianDay() - julianDayOfEpoch) * microsPerDay
           + ((hour * 60 + minute) * 60 + second) * microsPerSecond + microsecond;
}

std::optional<ZInstant> ZInstant::tryParse(QStringView text)
{
    // Read by hand, the text once from left to right: this runs for every row of a long list.
    // A single line break at the very end is allowed, as a pattern's end anchor allows it.
    if (text.endsWith(u'\n'))
        text.chop(1);
    // Shared by the readers below. They move it only on success, so a failed readOneOf can stand
    // for an optional part that is absent.
    qsizetype at = 0;
    const auto isDigitAt = [&text](qsizetype i) { return i < text.size() && text[i] >= u'0' && text[i] <= u'9'; };
    // `count` ASCII digits as a number, moving past them.
    const auto readDigits = [&](int count, int &value) {
        int read = 0;
        for (int i = 0; i < count; ++i) {
            if (!isDigitAt(at + i))
                return false;
            read = read * 10 + (text[at + i].unicode() - u'0');
        }
        at += count;
        value = read;
        return true;
    };
    // One of `units` (Latin-1 characters), moving past it.
    const auto readOneOf = [&](const char *units) {
        if (at >= text.size())
            return false;
        for (const char *unit = units; *unit; ++unit) {
            if (text[at] == QLatin1Char(*unit)) {
                ++at;
                return true;
            }
        }
        return false;
    };

    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;
    std::optional<bool> utc; // "Z" given: true; an offset: false
    bool ahead = false;
    int offsetHours = 0;
    int offsetMinutes = 0;
    if (!readDigits(4, year) || !readOneOf("-") || !readDigits(2, month) || !readOneOf("-") || !readDigits(2, day))
        return std::nullopt;
    // A date alone skips this block and means local midnight.
    if (at < text.size()) {
        if (!readOneOf("Tt ") || !readDigits(2, hour) || !readOneOf(":") || !readDigits(2, minute))
            return std::nullopt;
        if (readOneOf(":")) {
            if (!readDigits(2, second))
                return std::nullopt;
            if (readOneOf(".,")) {
                if (!isDigitAt(at))
                    return std::nullopt;
                // Digits beyond microseconds are dropped; fewer are filled up with zeros.
                int kept = 0;
                // ".5" keeps one digit and gains five zeros, 500000; ".1234567" keeps 123456.
                for (; isDigitAt(at); ++at) {
                    if (kept < 6) {
                        microsecond = microsecond * 10 + (text[at].unicode() - u'0');
                        ++kept;
                    }
                }
                for (; kept < 6; ++kept)
                    microsecond *= 10;
            }
        }
        if (readOneOf("zZ")) {
            utc = true;
        } else if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
            utc = false;
            ahead = text[at] == u'+';
            ++at;
            if (!readDigits(2, offsetHours))
                return std::nullopt;
            // Minutes are optional, and so is the colon, but a colon without minutes fails.
            if (at < text.size()) {
                readOneOf(":");
                if (!readDigits(2, offsetMinutes))
                    return std::nullopt;
            }
        }
        if (at != text.size())
            return std::nullopt;
    }
    const QDate date(year, month, day);
    // QDate refuses days such as February 30; hour 24 and second 60 are refused here too.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const qint64 wall = wallMicrosecondsOf(date, hour, minute, second, microsecond);

    // An empty optional equals neither true nor false, so text without a zone mark passes both
    // tests and reaches the local branch.
    if (utc == true)
        return fromMicrosecondsSinceEpoch(wall, true);
    if (utc == false) {
        if (offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        const qint64 offset = (offsetHours * 60 + offsetMinutes) * 60 * microsPerSecond;
        // 01:30 at +02:00 is 23:30 UTC the day before: an offset ahead of UTC is subtracted.
        return fromMicrosecondsSinceEpoch(ahead ? wall - offset : wall + offset, true);
    }
    // The zone lookup works in whole seconds, so the fraction is set aside and added back after
    // it. Rounding down keeps it within 0 to 999,999.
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
    // -1 microsecond becomes -1 millisecond, not 0, so the result is never later than the instant.
    const qint64 milliseconds = floorDiv(_microseconds, 1000);
    return _utc ? QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC)
                : QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime);
}

QString ZInstant::toIso8601String(UtcSuffix suffix) const
{
    qint64 wall = _microseconds;
    if (!_utc) {
        // The offset is looked up at the instant itself, so it is the one in force then, not
        // today's.
        const qint64 seconds = floorDiv(_microseconds, microsPerSecond);
        wall += ZZonedDateTime::offsetAt(QTimeZone::systemTimeZone(), seconds) * microsPerSecond;
    }
    const WallClock clock = wallClockOf(wall);
    const int year = clock.date.year();
    // Other years get a sign and six digits: 12345 becomes "+012345". tryParse reads the
    // four-digit form only.
    const QString yearText = year >= 0 && year <= 9999
                                 ? digits(year, 4)
                                 : (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + digits(qAbs(year), 6);
    QString text = yearText + QLatin1Char('-') + digits(clock.date.month(), 2) + QLatin1Char('-')
                   + digits(clock.date.day(), 2) + QLatin1Char('T') + digits(clock.time.hour(), 2) + QLatin1Char(':')
                   + digits(clock.time.minute(), 2) + QLatin1Char(':') + digits(clock.time.second(), 2)
                   + QLatin1Char('.') + digits(clock.microsecond, 6);
    // A local time gets no mark, so tryParse reads it back as local.
    if (_utc)
        text += suffix == UtcSuffix::Z ? QStringLiteral("Z") : QStringLiteral("+00:00");
    return text;
}
