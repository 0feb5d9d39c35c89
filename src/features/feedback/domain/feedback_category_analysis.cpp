#include "features/feedback/domain/feedback_category_analysis.h"

#include "platform/backend/json_members.h"

FeedbackCategoryAnalysis::FeedbackCategoryAnalysis(bool mentioned, FeedbackPolarity polarity, double confidence,
                                                   std::optional<QString> evidence)
    : _mentioned(mentioned), _polarity(polarity), _confidence(confidence), _evidence(std::move(evidence))
{}

FeedbackCategoryAnalysis FeedbackCategoryAnalysis::fromJson(const nlohmann::json &object)
{
    const bool mentioned =
        object.contains("mentioned") && object.at("mentioned").is_boolean() && object.at("mentioned").get<bool>();
    FeedbackPolarity polarity = FeedbackPolarity::none;
    if (const std::optional<QString> word = json_members::textIfAny(object, "polarity")) {
        if (*word == QLatin1String("positive"))
            polarity = FeedbackPolarity::positive;
        else if (*word == QLatin1String("negative"))
            polarity = FeedbackPolarity::negative;
        else if (*word == QLatin1String("mixed"))
            polarity = FeedbackPolarity::mixed;
    }
    const double confidence = json_members::numberIfAny(object, "confidence").value_or(0.0);
    return FeedbackCategoryAnalysis(mentioned, polarity, confidence, json_members::textIfAny(object, "evidence"));
}
