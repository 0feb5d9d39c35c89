/*
 * Holds the verdict on one category and reads it from JSON, checking the flag and the polarity
 * word in place and leaving confidence and evidence to the shared member helpers.
 */
#include "features/feedback/domain/feedback_category_analysis.h"

#include "platform/backend/json_members.h"

FeedbackCategoryAnalysis::FeedbackCategoryAnalysis(bool mentioned, FeedbackPolarity polarity, double confidence,
                                                   std::optional<QString> evidence)
    : _mentioned(mentioned), _polarity(polarity), _confidence(confidence), _evidence(std::move(evidence))
{}

FeedbackCategoryAnalysis FeedbackCategoryAnalysis::fromJson(const nlohmann::json &object)
{
    const nlohmann::json *flag = json_members::member(object, "mentioned");
    // The type test has to come before get<bool>(), which throws on other types. The text "true"
    // or the number 1 therefore reads as false.
    const bool mentioned = flag && flag->is_boolean() && flag->get<bool>();
    FeedbackPolarity polarity = FeedbackPolarity::none;
    // The word as stored, compared without making a text of it first: every row of a long list is read here.
    if (const nlohmann::json *word = json_members::member(object, "polarity"); word && word->is_string()) {
        // This refers to the text inside `object` and copies nothing; get_ref would throw if the
        // value were not a string.
        const std::string &spelled = word->get_ref<const std::string &>();
        if (spelled == "positive")
            polarity = FeedbackPolarity::positive;
        else if (spelled == "negative")
            polarity = FeedbackPolarity::negative;
        else if (spelled == "mixed")
            polarity = FeedbackPolarity::mixed;
    }
    // No range is enforced here, so callers get the number as stored.
    const double confidence = json_members::numberIfAny(object, "confidence").value_or(0.0);
    return FeedbackCategoryAnalysis(mentioned, polarity, confidence, json_members::textIfAny(object, "evidence"));
}
