#include "features/ai_insights/domain/ai_summary_topic.h"

#include "features/ai_insights/domain/ai_summary_fields.h"

namespace {

constexpr const char *kRecord = "AISummaryTopic";

} // namespace

AISummaryTopic AISummaryTopic::fromJson(const nlohmann::json &object)
{
    using namespace ai_summary_fields;
    AISummaryTopic topic;
    for (const char *key : {"label", "topic", "name"}) {
        if (member(object, key)) {
            topic.label = *optionalText(object, key, kRecord);
            break;
        }
    }
    topic.category = optionalText(object, "category", kRecord);
    topic.polarity = optionalText(object, "polarity", kRecord);
    topic.mentionCount = optionalInteger(object, "mention_count", kRecord).value_or(0);
    return topic;
}
