/*
 * Converts between microseconds since 1970 in UTC, day counts and their text forms, without the C
 * library's calendar functions. Formatting splits a time into a day and a rest and turns the day
 * into a calendar date; parsing runs the other way through `readDate` and `daysFromCivil`. The
 * parsers move one shared position through the text and keep syntax errors apart from well-formed
 * values that are out of range.
 */
#include "time_util.h"

#include <cctype>
#include <cstdio>

namespace backend {

std::int64_t daysFromCivil(int year, unsigned month, unsigned day)
{
    // Years are counted from March, which puts the leap day at the very end. 1970-01-01 thus falls
    // in year 1969: era 4, year 369 of the era, day 306 of the year, day 135080 of the era. 4 *
    // 146097 + 135080 - 719468 gives 0.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1 and year 399 within it.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    // Numbers the months from March as 0; the formula gives the days before each, 31 for April and
    // 61 for May. The -3 wraps around in unsigned arithmetic and still yields the right month.
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t days, int &year, unsigned &month, unsigned &day)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    // The corrections take out the leap days before dividing by 365. Day 1460 of an era is the
    // leap day ending year 3: 1459 / 365 gives 3, where 1460 / 365 would already give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula of `daysFromCivil`: day 30 gives 0, still March, and day 31 gives
    // 1, April.
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0));
}

// Rounds toward negative infinity where plain division rounds toward zero: -1 over 10 gives -1,
// not 0. `b` must not be 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

namespace {

// Reads exactly `count` digits. On failure neither `pos` nor `out` changes; callers pass small
// counts, so the value fits an int.
bool readDigits(std::string_view text, std::size_t &pos, std::size_t count, int &out)
{
    if (pos + count > text.size()) {
        return false;
    }
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

bool validDate(int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1) {
        return false;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int max = month == 2 && leap ? 29 : kDays[month - 1];
    return day <= max;
}

} // namespace

std::string formatDate(std::int64_t days)
{
    int y = 0;
    unsigned m = 0;
    unsigned d = 0;
    civilFromDays(days, y, m, d);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", y, m, d);
    return buffer;
}

namespace {

// Writes `value` (0 <= value < 10^width) with `width` digits, leading zeros included.
char *putDigits(char *at, std::int64_t value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return at + width;
}

} // namespace

void appendTimestamp(std::string &out, std::int64_t micros)
{
    // Rounding down keeps the rest of the day from going negative before 1970: -1 microsecond is
    // day -1 with 86399999999 left, written as 1969-12-31T23:59:59.999999+00:00.
    const std::int64_t days = floorDiv(micros, kMicrosPerDay);
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(days, year, month, day);
    if (year < 0 || year > 9999) {
        // Rare enough to take the general way.
        out += formatDate(days);
    }
    const std::int64_t rest = micros - days * kMicrosPerDay;
    const std::int64_t seconds = rest / kMicrosPerSecond;
    std::int64_t fraction = rest % kMicrosPerSecond;
    char buffer[40];
    char *at = buffer;
    if (year >= 0 && year <= 9999) {
        at = putDigits(at, year, 4);
        *at++ = '-';
        at = putDigits(at, month, 2);
        *at++ = '-';
        at = putDigits(at, day, 2);
    }
    *at++ = 'T';
    at = putDigits(at, seconds / 3600, 2);
    *at++ = ':';
    at = putDigits(at, seconds / 60 % 60, 2);
    *at++ = ':';
    at = putDigits(at, seconds % 60, 2);
    if (fraction != 0) {
        // Trailing zeros are dropped while the width keeps the leading ones: 120000 becomes .12
        // and 5000 becomes .005. The loop ends because the fraction is not 0.
        int digits = 6;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        *at++ = '.';
        at = putDigits(at, fraction, digits);
    }
    for (const char c : std::string_view("+00:00")) {
        *at++ = c;
    }
    out.append(buffer, at);
}

std::string formatTimestamp(std::int64_t micros)
{
    std::string out;
    appendTimestamp(out, micros);
    return out;
}

namespace {

constexpr int kLastYear = 9999;
// Accepted time stamps run from the start of year 1 up to, but not including, the start of year
// 10000.
const std::int64_t kFirstMicros = daysFromCivil(1, 1, 1) * kMicrosPerDay;
const std::int64_t kEndMicros = daysFromCivil(kLastYear + 1, 1, 1) * kMicrosPerDay;

// The date at the start of `text`: a year of four or more digits, "-MM-dd". A year of more than four digits is
// read only as far as saying that it lies beyond the years kept here.
bool readDate(std::string_view text, std::size_t &pos, std::int64_t &days, TimeTextFault &fault)
{
    // False means that the text does not have the form of a date. An impossible date such as
    // 2023-02-30 returns true with `fault` set and `days` untouched, so the caller can go on
    // checking the syntax of what follows.
    std::size_t yearDigits = 0;
    while (pos + yearDigits < text.size() && std::isdigit(static_cast<unsigned char>(text[pos + yearDigits]))) {
        ++yearDigits;
    }
    int y = 0;
    int mo = 0;
    int d = 0;
    if (yearDigits < 4) {
        return false;
    }
    if (yearDigits == 4) {
        readDigits(text, pos, 4, y);
    } else {
        // The digits are skipped without being converted, since a long run of them could overflow
        // an int.
        pos += yearDigits;
    }
    if (pos >= text.size() || text[pos++] != '-' || !readDigits(text, pos, 2, mo) || pos >= text.size()
        || text[pos++] != '-' || !readDigits(text, pos, 2, d)) {
        return false;
    }
    if (yearDigits > 4) {
        fault = TimeTextFault::outOfRange;
    } else if (y == 0 || !validDate(y, mo, d)) {
        fault = TimeTextFault::fieldRange;
    } else {
        days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    }
    return true;
}

} // namespace

std::optional<std::int64_t> parseDate(std::string_view text, TimeTextFault &fault)
{
    fault = TimeTextFault::none;
    std::size_t pos = 0;
    std::int64_t days = 0;
    // Text after the date is allowed when a time separator comes first, but is not read:
    // "2024-05-01Tx" gives the date. A syntax fault replaces any range fault found before.
    if (!readDate(text, pos, days, fault)
        || (pos != text.size() && text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')) {
        fault = TimeTextFault::syntax;
    }
    if (fault != TimeTextFault::none) {
        return std::nullopt;
    }
    return days;
}

std::optional<std::int64_t> parseDate(std::string_view text)
{
    TimeTextFault fault = TimeTextFault::none;
    return parseDate(text, fault);
}

std::optional<std::int64_t> parseTimestamp(std::string_view text, TimeTextFault &fault)
{
    fault = TimeTextFault::none;
    // The whole text is read before a field out of range is reported: what is no time stamp at all says so.
    const auto syntax = [&fault]() -> std::optional<std::int64_t> {
        fault = TimeTextFault::syntax;
        return std::nullopt;
    };
    std::size_t pos = 0;
    std::int64_t days = 0;
    if (!readDate(text, pos, days, fault)) {
        return syntax();
    }
    // After a range fault `days` is still 0; the sum goes on from there and is thrown away at the
    // end. A date alone means midnight UTC.
    std::int64_t micros = days * kMicrosPerDay;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ') {
            return syntax();
        }
        ++pos;
        int h = 0;
        int mi = 0;
        int s = 0;
        if (!readDigits(text, pos, 2, h) || pos >= text.size() || text[pos++] != ':' || !readDigits(text, pos, 2, mi)) {
            return syntax();
        }
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!readDigits(text, pos, 2, s)) {
                return syntax();
            }
        }
        // Hour 24 is accepted at 24:00:00 and second 60 as a leap second; the plain sum below
        // carries them into the next day or minute. An earlier fault is kept.
        if ((h > 24 || mi > 59 || s > 60 || (h == 24 && (mi != 0 || s != 0))) && fault == TimeTextFault::none) {
            fault = TimeTextFault::fieldRange;
        }
        std::int64_t fraction = 0;
        if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
            ++pos;
            std::size_t digits = 0;
            while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
                // Digits past the sixth are cut off, not rounded: .1234567 counts as 123456
                // microseconds.
                if (digits < 6) {
                    fraction = fraction * 10 + (text[pos] - '0');
                }
                ++digits;
                ++pos;
            }
            if (digits == 0) {
                return syntax();
            }
            // Scales a short fraction up to microseconds, so .5 becomes 500000.
            for (std::size_t i = digits; i < 6; ++i) {
                fraction *= 10;
            }
        }
        micros += (static_cast<std::int64_t>(h) * 3600 + mi * 60 + s) * kMicrosPerSecond + fraction;
        // A final Z and no zone at all both leave the time as UTC.
        if (pos < text.size() && !((text[pos] == 'Z' || text[pos] == 'z') && pos + 1 == text.size())) {
            const char zone = text[pos++];
            int zh = 0;
            int zm = 0;
            if ((zone != '+' && zone != '-') || !readDigits(text, pos, 2, zh)) {
                return syntax();
            }
            if (pos < text.size()) {
                // The offset may be written +02, +0230 or +02:30, but a colon must be followed by
                // minutes.
                if (text[pos] == ':') {
                    ++pos;
                }
                if (!readDigits(text, pos, 2, zm)) {
                    return syntax();
                }
            }
            // An offset too large is reported as a syntax fault, not as a field out of range.
            if (pos != text.size() || zh > 15 || zm > 59) {
                return syntax();
            }
            const std::int64_t offset = (static_cast<std::int64_t>(zh) * 3600 + zm * 60) * kMicrosPerSecond;
            // Local time ahead of UTC is moved back: 12:00+02:00 is 10:00 UTC.
            micros += zone == '+' ? -offset : offset;
        }
    }
    // Tested after the offset is applied, since that can cross the limit:
    // 9999-12-31T23:00:00-02:00 falls in year 10000 and is out of range.
    if (fault == TimeTextFault::none && (micros < kFirstMicros || micros >= kEndMicros)) {
        fault = TimeTextFault::outOfRange;
    }
    if (fault != TimeTextFault::none) {
        return std::nullopt;
    }
    return micros;
}

std::optional<std::int64_t> parseTimestamp(std::string_view text)
{
    TimeTextFault fault = TimeTextFault::none;
    return parseTimestamp(text, fault);
}

} // namespace backend
