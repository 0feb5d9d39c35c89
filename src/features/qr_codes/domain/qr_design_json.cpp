/*
 * Turns untrusted-shape JSON values into bounded C++ values, replacing what does not fit with a
 * fallback or with none. The JSON overloads check the type first and then pass the value to the
 * overload for values in memory, so both sources obey the same limits. Colours and links have
 * stricter readers of their own, which reject a text as soon as one condition fails. None of these
 * functions keeps state apart from the shared null value of member().
 */
#include "features/qr_codes/domain/qr_design_json.h"

#include "utils/code_points.h"

#include <QUrl>

#include <cmath>

namespace qr_design_json {

double doubleFrom(const nlohmann::json &value, double fallback)
{
    return value.is_number() ? value.get<double>() : fallback;
}

// Infinity becomes the fallback and not the nearer limit: with fallback 58 and limits 20 to 100,
// infinity gives 58 while 500 gives 100. The fallback is clamped too, and `low` must not exceed
// `high`, as std::clamp requires.
double finiteClamped(double value, double fallback, double low, double high)
{
    const double finite = std::isfinite(value) ? value : fallback;
    return std::clamp(finite, low, high);
}

double finiteClamped(const nlohmann::json &value, double fallback, double low, double high)
{
    return finiteClamped(doubleFrom(value, fallback), fallback, low, high);
}

QString boundedString(const QString &value, const QString &fallback, qsizetype maxCodePoints, bool trim)
{
    QString text = trim ? value.trimmed() : value;
    // Emptiness is judged after trimming, so a blank text counts as empty when `trim` is set. The
    // fallback is not trimmed, but it is cut to the limit like any other text.
    if (text.isEmpty() && !fallback.isEmpty())
        text = fallback;
    return truncateToCodePoints(text, maxCodePoints);
}

QString boundedString(const nlohmann::json &value, const QString &fallback, qsizetype maxCodePoints, bool trim)
{
    if (!value.is_string())
        return truncateToCodePoints(fallback, maxCodePoints);
    return boundedString(QString::fromStdString(value.get<std::string>()), fallback, maxCodePoints, trim);
}

std::optional<QString> boundedNullableString(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    // Trimming comes before the cut, so leading white space does not use up the 128 code points.
    const QString text = value->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return truncateToCodePoints(text, 128);
}

std::optional<QString> boundedNullableString(const nlohmann::json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return boundedNullableString(std::optional<QString>(QString::fromStdString(value.get<std::string>())));
}

namespace {

// A base-16 integer with an optional sign and white space around it; no "0x" prefix.
std::optional<qint64> parseHex(const QString &text)
{
    QString digits = text.trimmed();
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-'))) {
        negative = digits.front() == QLatin1Char('-');
        digits.remove(0, 1);
    }
    // A lone sign or a blank text leaves no digits and is no number, not zero.
    if (digits.isEmpty())
        return std::nullopt;
    // The sum has no overflow check, so the caller must bound the length. colorFrom() passes at
    // most 9 characters, which is 36 bits and fits easily.
    qint64 number = 0;
    for (QChar c : digits) {
        // isDigit() also accepts digits of other scripts, for which subtracting '0' would give
        // nonsense; the test below 128 keeps ASCII digits alone.
        const int digit = c.isDigit() && c.unicode() < 128                   ? c.unicode() - '0'
                          : (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ? c.unicode() - 'a' + 10
                          : (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ? c.unicode() - 'A' + 10
                                                                             : -1;
        if (digit < 0)
            return std::nullopt;
        number = number * 16 + digit;
    }
    return negative ? -number : number;
}

} // namespace

QRgb colorFrom(const nlohmann::json &value, QRgb fallback)
{
    // The number is read in the type it is stored as, then cut to 32 bits: -1 gives 0xFFFFFFFF and
    // 4278190080 gives 0xFF000000. A real such as 5.0 fails this test and the text test, so it
    // ends at the fallback.
    if (value.is_number_integer())
        return QRgb(value.is_number_unsigned() ? quint32(value.get<std::uint64_t>())
                                               : quint32(std::uint64_t(value.get<std::int64_t>())));
    if (!value.is_string())
        return fallback;
    QString text = QString::fromStdString(value.get<std::string>());
    // Nine characters are "#" and eight hex digits. The length is checked before anything is
    // removed, which also bounds the work of parseHex().
    if (text.size() > 9)
        return fallback;
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        text.remove(hash, 1);
    const std::optional<qint64> number = parseHex(text);
    if (!number)
        return fallback;
    // Up to six characters after removing "#" carry no alpha and are made opaque: "#112233" gives
    // 0xFF112233. Longer texts are taken as they are, so "#80112233" keeps its alpha of 0x80.
    const qint64 argb = text.size() > 6 ? *number : (*number | qint64(0xFF000000));
    return QRgb(quint32(quint64(argb)));
}

int fontWeightFrom(const nlohmann::json &value)
{
    if (!value.is_number())
        return 700;
    const double weight = value.get<double>();
    // The comparison is exact, with no rounding to the nearest step: 400 gives 400, while 450 and
    // 1000 give 700.
    for (int candidate = 100; candidate <= 900; candidate += 100) {
        if (weight == candidate)
            return candidate;
    }
    return 700;
}

bool boolFrom(const nlohmann::json &value) { return value.is_boolean() ? value.get<bool>() : true; }

const nlohmann::json &member(const nlohmann::json &object, const char *key)
{
    // A shared null lets the function return a reference even when nothing is found. A found
    // member is a reference into `object`, so the object must outlive its use; do not pass a
    // temporary and keep the result.
    static const nlohmann::json null;
    if (!object.is_object())
        return null;
    const auto found = object.find(key);
    return found == object.end() ? null : *found;
}

std::optional<nlohmann::json> jsonMap(const nlohmann::json &value)
{
    if (!value.is_object())
        return std::nullopt;
    return value;
}

std::optional<QString> safeNetworkUrl(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    const QString text = value->trimmed();
    // The cheap tests come before parsing. An empty text would not be a link anyway, and the
    // length is counted in UTF-16 units after trimming.
    if (text.isEmpty() || text.size() > 2048 || containsWhiteSpace(text))
        return std::nullopt;
    // Strict mode makes QUrl refuse malformed text, where its tolerant mode would repair it. This
    // matters because the text itself is returned, not the parsed form.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return std::nullopt;
    if (!url.userInfo().isEmpty())
        return std::nullopt;
    // The authority as written: between "//" and the first "/", "?" or "#".
    const qsizetype start = text.indexOf(QStringLiteral("//"));
    // The user information test above misses an authority with "@" but nothing before it, since
    // the parsed part is then empty. The raw text is therefore searched as well.
    if (start < 0)
        return std::nullopt;
    qsizetype end = text.size();
    for (QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = text.indexOf(stop, start + 2);
        if (at >= 0)
            end = std::min(end, at);
    }
    // With "//" at position 6 and the next "/" at 12, the four characters from position 8 are
    // searched. An "@" further on, as in the path "/@menu", is allowed.
    if (text.mid(start + 2, end - start - 2).contains(QLatin1Char('@')))
        return std::nullopt;
    return text;
}

std::optional<QString> safeNetworkUrl(const nlohmann::json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return safeNetworkUrl(std::optional<QString>(QString::fromStdString(value.get<std::string>())));
}

} // namespace qr_design_json
