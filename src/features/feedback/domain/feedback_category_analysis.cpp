#include "features/feedback/domain/feedback_category_analysis.h"

#include "features/feedback/domain/feedback_json.h"

FeedbackCategoryAnalysis::FeedbackCategoryAnalysis(bool mentioned, FeedbackPolarity polarity, double confidence,
                                                   std::optional<QString> evidence)
    : _mentioned(mentioned), _polarity(polarity), _confidence(confidence), _evidence(std::move(evidence))
{}

FeedbackCategoryAnalysis FeedbackCategoryAnalysis::fromJson(const nlohmann::json &object)
{
    const bool mentioned =
        object.contains("mentioned") && object.at("mentioned").is_boolean() && object.at("mentioned").get<bool>();
    FeedbackPolarity polarity = FeedbackPolarity::none;
    if (const std::optional<QString> word =
            feedback_json::optionalText(object, "polarity", "FeedbackCategoryAnalysis")) {
        if (*word == QLatin1String("positive"))
            polarity = FeedbackPolarity::positive;
        else if (*word == QLatin1String("negative"))
            polarity = FeedbackPolarity::negative;
        else if (*word == QLatin1String("mixed"))
            polarity = FeedbackPolarity::mixed;
    }
    const double confidence =
        feedback_json::optionalNumber(object, "confidence", "FeedbackCategoryAnalysis").value_or(0.0);
    return FeedbackCategoryAnalysis(mentioned, polarity, confidence,
                                    feedback_json::optionalText(object, "evidence", "FeedbackCategoryAnalysis"));
}
