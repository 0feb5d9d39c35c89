/*
 * Reads typed values out of JSON objects, with one shared idea of absence: a missing key and a
 * null are the same. The optional readers build on the member lookup and turn absence into none,
 * the required ones build on the optional text reader and turn it into a failure. A value of the
 * wrong kind is refused by throwing, except in the lenient count reader, which catches that
 * failure.
 */
#include "features/ai_insights/domain/ai_summary_fields.h"

#include "platform/errors/z_exception.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace ai_summary_fields {

namespace {

[[noreturn]] void reject(const char *record, const char *key, const char *expected)
{
    throw ZFormatException(QStringLiteral("%1: \"%2\" must be %3")
                               .arg(QLatin1String(record), QLatin1String(key), QLatin1String(expected)));
}

} // namespace

// The pointer refers into `object`, so it is valid only while that object lives unchanged.
// Anything but an object counts as having no members.
const nlohmann::json *member(const nlohmann::json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::optional<QString> optionalText(const nlohmann::json &object, const char *key, const char *record)
{
    const nlohmann::json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        reject(record, key, "a text");
    return QString::fromStdString(value->get<std::string>());
}

QString requiredText(const nlohmann::json &object, const char *key, const char *record)
{
    // Checked first because the lookup below would treat a non-object as a missing member and
    // blame the key instead of the row.
    if (!object.is_object())
        throw ZFormatException(QStringLiteral("%1: a row must be an object").arg(QLatin1String(record)));
    std::optional<QString> value = optionalText(object, key, record);
    if (!value)
        reject(record, key, "present");
    return *std::move(value);
}

ZInstant requiredInstant(const nlohmann::json &object, const char *key, const char *record)
{
    return ZInstant::parse(requiredText(object, key, record));
}

std::optional<double> optionalNumber(const nlohmann::json &object, const char *key, const char *record)
{
    const nlohmann::json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        reject(record, key, "a number");
    return value->get<double>();
}

std::optional<qint64> optionalInteger(const nlohmann::json &object, const char *key, const char *record)
{
    const nlohmann::json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (value->is_number_integer()) {
        // An unsigned value above the qint64 maximum would turn negative in the conversion, so it
        // is refused before it is read.
        if (value->is_number_unsigned()
            && value->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            reject(record, key, "a finite count");
        return value->get<qint64>();
    }
    if (!value->is_number())
        reject(record, key, "a number");
    const double whole = std::trunc(value->get<double>());
    // The maximum, 2^63 - 1, rounds up to 2^63 as a double, hence the strict `<`. The negated form
    // also refuses NaN, for which both comparisons are false. Truncation goes towards zero: 3.9
    // gives 3 and -3.9 gives -3.
    if (!(whole >= double(std::numeric_limits<qint64>::min()) && whole < double(std::numeric_limits<qint64>::max())))
        reject(record, key, "a finite count");
    return qint64(whole);
}

std::optional<qint64> integerIfAny(const nlohmann::json &object, const char *key)
{
    try {
        // The record name can be empty because the failure text is thrown away below.
        return optionalInteger(object, key, "");
    } catch (const ZFormatException &) {
        return std::nullopt;
    }
}

} // namespace ai_summary_fields
