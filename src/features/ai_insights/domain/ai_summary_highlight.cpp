/*
 * Reads one highlight object of an AI summary; a missing summary becomes an empty text, which the
 * summary model's reader then drops.
 */
#include "features/ai_insights/domain/ai_summary_highlight.h"

#include "platform/backend/json_members.h"

AISummaryHighlight AISummaryHighlight::fromJson(const nlohmann::json &object)
{
    AISummaryHighlight highlight;
    highlight.summary = json_members::textIfAny(object, "summary").value_or(QString());
    // The member still holds its default here, so it serves as its own fallback.
    highlight.type = json_members::textIfAny(object, "type").value_or(highlight.type);
    highlight.severity = json_members::textIfAny(object, "severity").value_or(highlight.severity);
    highlight.category = json_members::textIfAny(object, "category");
    return highlight;
}
