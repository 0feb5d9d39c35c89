#include "json_input.h"

#include <charconv>
#include <system_error>

namespace backend {

std::string costProblem(std::string_view text)
{
    int depth = 0;
    std::size_t elements = 1;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                return "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            }
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' || c == ':') {
            if (++elements > kMaxJsonElements) {
                return "JSON of more than " + std::to_string(kMaxJsonElements) + " elements";
            }
        }
    }
    return {};
}

namespace {

// Reads JSON text the way nlohmann's strict parser does, building nothing; every read returns whether the text from
// `at` on starts with what it reads, and moves `at` past it. Nesting is bounded by costProblem beforehand. (The
// parser's own accept() takes three times as long over a page of feedback rows.)
class JsonChecker {
public:
    explicit JsonChecker(std::string_view text) : _at(text.data()), _end(text.data() + text.size()) {}

    bool document()
    {
        // A byte order mark may lead the text.
        if (_end - _at >= 3 && static_cast<unsigned char>(_at[0]) == 0xEF && static_cast<unsigned char>(_at[1]) == 0xBB
            && static_cast<unsigned char>(_at[2]) == 0xBF) {
            _at += 3;
        }
        if (!value()) {
            return false;
        }
        space();
        // The parser reads a NUL as the end of its input.
        return _at == _end || *_at == '\0';
    }

private:
    void space()
    {
        while (_at != _end && (*_at == ' ' || *_at == '\t' || *_at == '\n' || *_at == '\r')) {
            ++_at;
        }
    }

    bool literal(std::string_view word)
    {
        if (static_cast<std::size_t>(_end - _at) < word.size() || std::string_view(_at, word.size()) != word) {
            return false;
        }
        _at += word.size();
        return true;
    }

    bool digits()
    {
        const char *start = _at;
        while (_at != _end && *_at >= '0' && *_at <= '9') {
            ++_at;
        }
        return _at != start;
    }

    bool number()
    {
        const char *start = _at;
        if (_at != _end && *_at == '-') {
            ++_at;
        }
        if (_at == _end) {
            return false;
        }
        const char *integer = _at;
        if (*_at == '0') {
            ++_at;
        } else if (!digits()) {
            return false;
        }
        const auto integerDigits = _at - integer;
        const char *fraction = nullptr;
        if (_at != _end && *_at == '.') {
            fraction = ++_at;
            if (!digits()) {
                return false;
            }
        }
        const char *exponent = nullptr;
        if (_at != _end && (*_at == 'e' || *_at == 'E')) {
            ++_at;
            if (_at != _end && (*_at == '+' || *_at == '-')) {
                ++_at;
            }
            exponent = _at;
            if (!digits()) {
                return false;
            }
        }
        // Integers too long for 64 bits are read as floating point, like every number with a fraction or an
        // exponent, and one beyond the largest double is refused.
        if (!fraction && !exponent && integerDigits <= 18) {
            return true;
        }
        double value = 0;
        const auto read = std::from_chars(start, _at, value);
        if (read.ec != std::errc::result_out_of_range) {
            return read.ec == std::errc();
        }
        // Out of range: too large, or too small (read as zero, which is accepted). The first digit other than zero
        // tells which, with the exponent.
        long long magnitude = 0;
        if (exponent) {
            const bool negative = exponent[-1] == '-';
            for (const char *digit = exponent; digit != _at && magnitude < 100000; ++digit) {
                magnitude = magnitude * 10 + (*digit - '0');
            }
            magnitude = negative ? -magnitude : magnitude;
        }
        const char *digit = integer;
        while (digit != _at && (*digit == '0' || *digit == '.')) {
            ++digit;
        }
        if (digit - integer > integerDigits) {
            magnitude -= (digit - fraction) + 1; // zeros after the point
        } else {
            magnitude += integerDigits - (digit - integer) - 1;
        }
        return magnitude < 0;
    }

    // The four hexadecimal digits of a \u escape.
    bool hex(unsigned &unit)
    {
        if (_end - _at < 4) {
            return false;
        }
        unit = 0;
        for (int i = 0; i < 4; ++i, ++_at) {
            const char c = *_at;
            unsigned digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                return false;
            }
            unit = unit * 16 + digit;
        }
        return true;
    }

    bool escape()
    {
        if (_at == _end) {
            return false;
        }
        const char c = *_at++;
        if (c != 'u') {
            return c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't';
        }
        unsigned unit = 0;
        if (!hex(unit) || (unit >= 0xDC00 && unit <= 0xDFFF)) {
            return false;
        }
        if (unit < 0xD800 || unit > 0xDBFF) {
            return true;
        }
        // A high surrogate needs its low one right after it.
        unsigned low = 0;
        return literal("\\u") && hex(low) && low >= 0xDC00 && low <= 0xDFFF;
    }

    // The continuation bytes of a UTF-8 sequence whose first byte was `lead`, the first of them in [low, high].
    bool continuation(unsigned char lead)
    {
        int count = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        for (int i = 0; i < count; ++i, ++_at) {
            if (_at == _end) {
                return false;
            }
            const auto byte = static_cast<unsigned char>(*_at);
            if (byte < (i == 0 ? low : 0x80) || byte > (i == 0 ? high : 0xBF)) {
                return false;
            }
        }
        return true;
    }

    bool string()
    {
        ++_at; // the opening quote
        while (_at != _end) {
            const auto byte = static_cast<unsigned char>(*_at++);
            if (byte == '"') {
                return true;
            }
            if (byte == '\\') {
                if (!escape()) {
                    return false;
                }
            } else if (byte < 0x20 || (byte >= 0x80 && !continuation(byte))) {
                return false;
            }
        }
        return false;
    }

    // The elements of an array or the members of an object, up to `close`.
    bool elements(char close)
    {
        ++_at; // the opening bracket
        space();
        if (_at != _end && *_at == close) {
            ++_at;
            return true;
        }
        while (true) {
            if (close == '}') {
                space();
                if (_at == _end || *_at != '"' || !string()) {
                    return false;
                }
                space();
                if (_at == _end || *_at++ != ':') {
                    return false;
                }
            }
            if (!value()) {
                return false;
            }
            space();
            if (_at == _end) {
                return false;
            }
            const char c = *_at++;
            if (c == close) {
                return true;
            }
            if (c != ',') {
                return false;
            }
        }
    }

    bool value()
    {
        space();
        if (_at == _end) {
            return false;
        }
        switch (*_at) {
        case '{':
            return elements('}');
        case '[':
            return elements(']');
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }

    const char *_at;
    const char *_end;
};

} // namespace

bool readableJson(std::string_view text) { return costProblem(text).empty() && JsonChecker(text).document(); }

JsonInput parseJsonInput(std::string_view text)
{
    JsonInput input;
    if (std::string problem = costProblem(text); !problem.empty()) {
        input.problem = std::move(problem);
        return input;
    }
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        input.problem = text.empty() ? "empty body" : "invalid JSON";
        return input;
    }
    input.value = std::move(value);
    return input;
}

std::string dumpJson(const Json &value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

} // namespace backend
