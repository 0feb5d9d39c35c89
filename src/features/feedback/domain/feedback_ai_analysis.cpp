/*
 * Builds the analysis of one feedback from its stored JSON and answers which categories it speaks
 * about. Both constructors pass their map through one helper that fills the gaps, so later lookups
 * need not care how the object was made. Reading walks the known categories rather than the stored
 * keys, which is how unknown keys drop out.
 */
#include "features/feedback/domain/feedback_ai_analysis.h"

#include "platform/backend/json_members.h"

#include <array>
#include <string>

namespace {

// try_emplace leaves a present verdict untouched: a map with only `food` keeps that one and gains
// four default verdicts.
std::map<FeedbackCategory, FeedbackCategoryAnalysis>
withEveryCategory(std::map<FeedbackCategory, FeedbackCategoryAnalysis> categories)
{
    for (FeedbackCategory category : FeedbackCategoryX::all())
        categories.try_emplace(category);
    return categories;
}

// The categories' ids as the stored object spells its keys, made once: every row of a long list is read here.
const std::array<std::string, 5> &categoryKeys()
{
    // The size 5 has to follow FeedbackCategoryX::all(); with a sixth category the assertion below
    // stops a debug build.
    static const std::array<std::string, 5> keys = [] {
        std::array<std::string, 5> made;
        const QList<FeedbackCategory> categories = FeedbackCategoryX::all();
        Q_ASSERT(size_t(categories.size()) == made.size());
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = FeedbackCategoryX::id(categories[qsizetype(i)]).toStdString();
        return made;
    }();
    return keys;
}

} // namespace

FeedbackAIAnalysis::FeedbackAIAnalysis() : _categories(withEveryCategory({})) {}

FeedbackAIAnalysis::FeedbackAIAnalysis(QString summary, std::map<FeedbackCategory, FeedbackCategoryAnalysis> categories)
    : _summary(std::move(summary)), _categories(withEveryCategory(std::move(categories)))
{}

FeedbackAIAnalysis FeedbackAIAnalysis::fromJson(const nlohmann::json &object)
{
    // Static, so that `entries` can refer to it without a new object for each row.
    static const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json *listed = json_members::member(object, "categories");
    const nlohmann::json &entries = listed && listed->is_object() ? *listed : empty;
    std::map<FeedbackCategory, FeedbackCategoryAnalysis> categories;
    const QList<FeedbackCategory> all = FeedbackCategoryX::all();
    for (qsizetype i = 0; i < all.size(); ++i) {
        // The index fits both lists because categoryKeys() is filled in the order of all().
        const auto entry = entries.find(categoryKeys()[size_t(i)]);
        categories.emplace(all[i], entry != entries.end() && entry->is_object()
                                       ? FeedbackCategoryAnalysis::fromJson(*entry)
                                       : FeedbackCategoryAnalysis());
    }
    QString summary = json_members::textIfAny(object, "summary").value_or(QString());
    return FeedbackAIAnalysis(std::move(summary), std::move(categories));
}

FeedbackCategoryAnalysis FeedbackAIAnalysis::analysisFor(FeedbackCategory category) const
{
    // A moved-from analysis may hold an empty map, so the lookup still checks for a missing entry.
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
