#pragma once

#include "features/feedback/domain/feedback_category.h"
#include "features/feedback/domain/feedback_category_analysis.h"

#include <QString>

// The localized names of a category ("Food") and of a polarity ("Not mentioned" for none) in the current locale.
QString feedbackCategoryLabel(FeedbackCategory category);
QString feedbackPolarityLabel(FeedbackPolarity polarity);
