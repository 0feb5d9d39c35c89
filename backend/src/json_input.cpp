#include "json_input.h"

namespace backend {

bool nestsTooDeeply(std::string_view text)
{
    int depth = 0;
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
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

JsonInput parseJsonInput(std::string_view text)
{
    JsonInput input;
    if (nestsTooDeeply(text)) {
        input.problem = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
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
