/*
 * Maps the two enums to text keys and lets tr look up the wording, so a changed text belongs in
 * the string catalogue and not here.
 */
#include "features/feedback/ui/feedback_category_localization.h"

#include "features/feedback/ui/locale/feedback_strings.h"

QString feedbackCategoryLabel(FeedbackCategory category)
{
    switch (category) {
    case FeedbackCategory::food:
        return tr(ZFeedbackStrings::categoryFood);
    case FeedbackCategory::drinks:
        return tr(ZFeedbackStrings::categoryDrinks);
    case FeedbackCategory::service:
        return tr(ZFeedbackStrings::categoryService);
    case FeedbackCategory::atmosphere:
        return tr(ZFeedbackStrings::categoryAtmosphere);
    case FeedbackCategory::value:
        return tr(ZFeedbackStrings::categoryValue);
    }
    // Reached by a value none of the cases names; the label is then an empty string.
    return {};
}

QString feedbackPolarityLabel(FeedbackPolarity polarity)
{
    switch (polarity) {
    case FeedbackPolarity::positive:
        return tr(ZFeedbackStrings::polarityPositive);
    case FeedbackPolarity::negative:
        return tr(ZFeedbackStrings::polarityNegative);
    case FeedbackPolarity::mixed:
        return tr(ZFeedbackStrings::polarityMixed);
    // `none` has a wording of its own, so it does not show as a blank.
    case FeedbackPolarity::none:
        return tr(ZFeedbackStrings::polarityNone);
    }
    return {};
}
