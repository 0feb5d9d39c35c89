/*
 * Reads one topic object of an AI summary, accepting several names for its label and a count of
 * any odd form.
 */
#include "features/ai_insights/domain/ai_summary_topic.h"

#include "features/ai_insights/domain/ai_summary_fields.h"
#include "platform/backend/json_members.h"

AISummaryTopic AISummaryTopic::fromJson(const nlohmann::json &object)
{
    using namespace ai_summary_fields;
    AISummaryTopic topic;
    // The order of the keys is their priority: {"name": "B", "topic": "A"} gives the label "A".
    for (const char *key : {"label", "topic", "name"}) {
        if (std::optional<QString> label = json_members::textIfAny(object, key)) {
            topic.label = *std::move(label);
            break;
        }
    }
    topic.category = json_members::textIfAny(object, "category");
    topic.polarity = json_members::textIfAny(object, "polarity");
    topic.mentionCount = integerIfAny(object, "mention_count").value_or(0);
    return topic;
}
