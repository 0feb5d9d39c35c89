#include "features/ai_insights/domain/ai_summary_topic.h"

#include "features/ai_insights/domain/ai_summary_fields.h"

namespace {

constexpr const char *kTopicRecord = "AISummaryTopic";

} // namespace

AISummaryTopic AISummaryTopic::fromJson(const nlohmann::json &object)
{
    using namespace ai_summary_fields;
    AISummaryTopic topic;
    for (const char *key : {"label", "topic", "name"}) {
        if (member(object, key)) {
            topic.label = *optionalText(object, key, kTopicRecord);
            break;
        }
    }
    topic.category = optionalText(object, "category", kTopicRecord);
    topic.polarity = optionalText(object, "polarity", kTopicRecord);
    topic.mentionCount = optionalInteger(object, "mention_count", kTopicRecord).value_or(0);
    return topic;
}
