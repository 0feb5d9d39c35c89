#pragma once

#include "features/feedback/domain/feedback_category.h"
#include "features/feedback/domain/feedback_category_analysis.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <map>

// The AI analysis of one feedback: a summary and a verdict for each of the five categories. Immutable value
// record; equal when the summary and every verdict are equal.
class FeedbackAIAnalysis {
public:
    // An empty summary and the default verdict for every category.
    FeedbackAIAnalysis();
    FeedbackAIAnalysis(QString summary, std::map<FeedbackCategory, FeedbackCategoryAnalysis> categories);

    // Reads the stored analysis object: "categories" that is not an object counts as empty, an entry that is
    // absent or not an object gives the default verdict, keys that are no category are ignored; "summary"
    // absent or null gives "". Wrongly typed values inside fail with ZFormatException.
    static FeedbackAIAnalysis fromJson(const nlohmann::json &object);

    const QString &summary() const { return _summary; }
    // Always all five categories.
    const std::map<FeedbackCategory, FeedbackCategoryAnalysis> &categories() const { return _categories; }
    // The verdict on `category`; the default verdict when none is held.
    FeedbackCategoryAnalysis analysisFor(FeedbackCategory category) const;
    // The categories whose verdict is `mentioned`, in canonical order.
    QList<FeedbackCategory> mentionedCategories() const;

    friend bool operator==(const FeedbackAIAnalysis &, const FeedbackAIAnalysis &) = default;

private:
    QString _summary;
    std::map<FeedbackCategory, FeedbackCategoryAnalysis> _categories;
};
