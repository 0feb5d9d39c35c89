#pragma once

#include <nlohmann/json.hpp>

#include <QRgb>
#include <QString>

#include <array>
#include <optional>

// Reading rules for the card design JSON (the `design` column of saved designs): every reader takes any JSON value
// and falls back to a default instead of failing. JSON integers and reals are told apart (5 and 5.0 are not the
// same to colour reading).
namespace qr_design_json {

// Any JSON number (integer or real) as a double, else the fallback.
double doubleFrom(const nlohmann::json &value, double fallback);
// doubleFrom; a non-finite result becomes the fallback; then clamped to low..high.
double finiteClamped(const nlohmann::json &value, double fallback, double low, double high);
// The same rule for a value already in memory.
double finiteClamped(double value, double fallback, double low, double high);
// A text (trimmed when asked), the fallback when it is no text or (with a non-empty fallback) empty, cut to
// `maxCodePoints`.
QString boundedString(const nlohmann::json &value, const QString &fallback, qsizetype maxCodePoints, bool trim = true);
QString boundedString(const QString &value, const QString &fallback, qsizetype maxCodePoints, bool trim = true);
// A text trimmed; none when empty or no text; cut to 128 code points.
std::optional<QString> boundedNullableString(const nlohmann::json &value);
std::optional<QString> boundedNullableString(const std::optional<QString> &value);
// ARGB from a JSON integer (its low 32 bits) or a "#" colour text of at most 9 characters; anything else gives the
// fallback.
QRgb colorFrom(const nlohmann::json &value, QRgb fallback);
// A finite number 100, 200, ..., 900 (700 and 700.0 alike), else 700.
int fontWeightFrom(const nlohmann::json &value);
// A JSON boolean as it is; anything else gives true.
bool boolFrom(const nlohmann::json &value);
// The member `key` of an object, or null.
const nlohmann::json &member(const nlohmann::json &object, const char *key);
// The object itself, or none for any other value.
std::optional<nlohmann::json> jsonMap(const nlohmann::json &value);
// The trimmed link when it is an http(s) URL of 1 to 2048 UTF-16 units with a host, no white space and no user
// information; none otherwise.
std::optional<QString> safeNetworkUrl(const std::optional<QString> &value);
std::optional<QString> safeNetworkUrl(const nlohmann::json &value);

// The first value whose name equals the text exactly; the fallback for a missing or unknown name or a non-text.
template <typename Enum, std::size_t N>
Enum enumByName(const std::array<const char *, N> &names, const nlohmann::json &value, Enum fallback)
{
    if (!value.is_string())
        return fallback;
    const std::string &text = value.get_ref<const std::string &>();
    for (std::size_t i = 0; i < N; ++i) {
        if (text == names[i])
            return Enum(i);
    }
    return fallback;
}

} // namespace qr_design_json
