#include "features/ai_insights/domain/ai_summary_highlight.h"

#include "features/ai_insights/domain/ai_summary_fields.h"

namespace {

constexpr const char *kHighlightRecord = "AISummaryHighlight";

} // namespace

AISummaryHighlight AISummaryHighlight::fromJson(const nlohmann::json &object)
{
    using namespace ai_summary_fields;
    AISummaryHighlight highlight;
    highlight.summary = optionalText(object, "summary", kHighlightRecord).value_or(QString());
    highlight.type = optionalText(object, "type", kHighlightRecord).value_or(highlight.type);
    highlight.severity = optionalText(object, "severity", kHighlightRecord).value_or(highlight.severity);
    highlight.category = optionalText(object, "category", kHighlightRecord);
    return highlight;
}
