#include "features/feedback/domain/feedback_ai_analysis.h"

#include "platform/backend/json_members.h"

namespace {

std::map<FeedbackCategory, FeedbackCategoryAnalysis>
withEveryCategory(std::map<FeedbackCategory, FeedbackCategoryAnalysis> categories)
{
    for (FeedbackCategory category : FeedbackCategoryX::all())
        categories.try_emplace(category);
    return categories;
}

} // namespace

FeedbackAIAnalysis::FeedbackAIAnalysis() : _categories(withEveryCategory({})) {}

FeedbackAIAnalysis::FeedbackAIAnalysis(QString summary, std::map<FeedbackCategory, FeedbackCategoryAnalysis> categories)
    : _summary(std::move(summary)), _categories(withEveryCategory(std::move(categories)))
{}

FeedbackAIAnalysis FeedbackAIAnalysis::fromJson(const nlohmann::json &object)
{
    static const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json &entries =
        object.contains("categories") && object.at("categories").is_object() ? object.at("categories") : empty;
    std::map<FeedbackCategory, FeedbackCategoryAnalysis> categories;
    for (FeedbackCategory category : FeedbackCategoryX::all()) {
        const auto entry = entries.find(FeedbackCategoryX::id(category).toStdString());
        categories.emplace(category, entry != entries.end() && entry->is_object()
                                         ? FeedbackCategoryAnalysis::fromJson(*entry)
                                         : FeedbackCategoryAnalysis());
    }
    QString summary = json_members::textIfAny(object, "summary").value_or(QString());
    return FeedbackAIAnalysis(std::move(summary), std::move(categories));
}

FeedbackCategoryAnalysis FeedbackAIAnalysis::analysisFor(FeedbackCategory category) const
{
    const auto found = _categories.find(category);
    return found == _categories.end() ? FeedbackCategoryAnalysis() : found->second;
}

QList<FeedbackCategory> FeedbackAIAnalysis::mentionedCategories() const
{
    QList<FeedbackCategory> mentioned;
    for (FeedbackCategory category : FeedbackCategoryX::all()) {
        if (analysisFor(category).mentioned())
            mentioned.append(category);
    }
    return mentioned;
}
