#include "features/ai_insights/domain/ai_summary_highlight.h"

#include "features/ai_insights/domain/ai_summary_fields.h"

namespace {

constexpr const char *kRecord = "AISummaryHighlight";

} // namespace

AISummaryHighlight AISummaryHighlight::fromJson(const nlohmann::json &object)
{
    using namespace ai_summary_fields;
    AISummaryHighlight highlight;
    highlight.summary = optionalText(object, "summary", kRecord).value_or(QString());
    highlight.type = optionalText(object, "type", kRecord).value_or(highlight.type);
    highlight.severity = optionalText(object, "severity", kRecord).value_or(highlight.severity);
    highlight.category = optionalText(object, "category", kRecord);
    return highlight;
}
