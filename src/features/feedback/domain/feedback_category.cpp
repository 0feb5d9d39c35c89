/*
 * Translates categories to their id texts and back; the switch in id() is the one place that
 * spells them, and fromId searches all() through it, so a category left out of all() would never
 * be found.
 */
#include "features/feedback/domain/feedback_category.h"

std::optional<FeedbackCategory> FeedbackCategoryX::fromId(const QString &id)
{
    for (FeedbackCategory category : all()) {
        if (FeedbackCategoryX::id(category) == id)
            return category;
    }
    return std::nullopt;
}

QString FeedbackCategoryX::id(FeedbackCategory category)
{
    // There is no default label, so a compiler that warns about switches can point to a category
    // added to the enum but not here.
    switch (category) {
    case FeedbackCategory::food:
        return QStringLiteral("food");
    case FeedbackCategory::drinks:
        return QStringLiteral("drinks");
    case FeedbackCategory::service:
        return QStringLiteral("service");
    case FeedbackCategory::atmosphere:
        return QStringLiteral("atmosphere");
    case FeedbackCategory::value:
        return QStringLiteral("value");
    }
    // Reached only with a value outside the enum; the result is an empty text.
    return {};
}

const QList<FeedbackCategory> &FeedbackCategoryX::all()
{
    static const QList<FeedbackCategory> categories = {FeedbackCategory::food, FeedbackCategory::drinks,
                                                       FeedbackCategory::service, FeedbackCategory::atmosphere,
                                                       FeedbackCategory::value};
    return categories;
}
