#include "json_input.h"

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
