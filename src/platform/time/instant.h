#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// A point in time with microsecond precision (QDateTime keeps milliseconds only), as the backend stores its
// timestamps. Like the backend's own values it is either a UTC time or a local time of this machine: parsing
// text with an offset ("Z", "+00:00", "+02:00") gives a UTC time, text without an offset a local one. Equality
// tells the two kinds apart; isBefore/isAfter/isAtSameMomentAs compare the instants alone.
class ZInstant {
public:
    // How a UTC time is marked in text.
    enum class UtcSuffix {
        Z,
        Offset
    };

    // The Unix epoch, UTC.
    ZInstant() = default;

    static ZInstant fromMicrosecondsSinceEpoch(qint64 microseconds, bool isUtc = true);
    // A QDateTime in local time gives a local time, every other kind its instant as a UTC time.
    static ZInstant fromDateTime(const QDateTime &dateTime);
    static ZInstant nowUtc();

    // ISO 8601: "2026-03-29", "2026-03-29T01:30", "2026-03-29T01:30:00.123456+02:00", "... 01:30:00Z", with
    // "T", "t" or a space between date and time, offsets as "Z", "+HH", "+HHMM" or "+HH:MM"; digits of a
    // fraction beyond microseconds are dropped. A local time inside a daylight-saving gap moves forward by the
    // gap's length; one that occurs twice takes the first occurrence.
    static std::optional<ZInstant> tryParse(QStringView text);
    // As tryParse; text that is not such a time fails with ZFormatException.
    static ZInstant parse(const QString &text);

    qint64 microsecondsSinceEpoch() const { return _microseconds; }
    bool isUtc() const { return _utc; }
    ZInstant toUtc() const { return fromMicrosecondsSinceEpoch(_microseconds, true); }
    ZInstant toLocal() const { return fromMicrosecondsSinceEpoch(_microseconds, false); }
    ZInstant addMicroseconds(qint64 microseconds) const;

    // Milliseconds only; UTC or local time as held.
    QDateTime toDateTime() const;
    // "2026-03-29T01:30:00.123456Z" (or "+00:00") for UTC times, "2026-03-29T03:30:00.123456" for local times.
    QString toIso8601String(UtcSuffix suffix = UtcSuffix::Z) const;

    bool isBefore(const ZInstant &other) const { return _microseconds < other._microseconds; }
    bool isAfter(const ZInstant &other) const { return _microseconds > other._microseconds; }
    bool isAtSameMomentAs(const ZInstant &other) const { return _microseconds == other._microseconds; }

    friend bool operator==(const ZInstant &, const ZInstant &) = default;

    // Calendar fields of a count of microseconds since 1970-01-01T00:00 on some wall clock, and back.
    struct WallClock {
        QDate date;
        QTime time; // to the millisecond
        int microsecond = 0; // 0 to 999999 within the second
    };
    static WallClock wallClockOf(qint64 wallMicroseconds);
    static qint64 wallMicrosecondsOf(QDate date, int hour, int minute, int second, int microsecond);

private:
    qint64 _microseconds = 0;
    bool _utc = true;
};
