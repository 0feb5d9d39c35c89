#pragma once

#include "features/feedback/domain/feedback_model.h"

#include <QColor>
#include <QList>
#include <QString>

class QWidget;

// How the feed card and the detail views put a feedback into words and colours.

// The tone of a guest's own choice of a category: ticked as good, as bad, or both.
enum class FeedbackBadgeTone {
    positive,
    negative,
    mixed,
};

struct FeedbackCategoryBadge {
    FeedbackCategory category;
    FeedbackBadgeTone tone;

    // The category's name after "+ ", "- " or "+/- ".
    QString label() const;
    QColor color() const;

    friend bool operator==(const FeedbackCategoryBadge &, const FeedbackCategoryBadge &) = default;
};

// One badge per category the guest ticked, in canonical order.
QList<FeedbackCategoryBadge> buildCategoryBadges(const FeedbackModel &feedback);
// The categories only the AI analysis mentions (relevant, but in neither tag list), in canonical order.
QList<FeedbackCategory> analysisOnlyCategories(const FeedbackModel &feedback);

// The colour of an AI verdict's polarity in the light or dark theme.
QColor feedbackPolarityColor(FeedbackPolarity polarity, bool dark);

// "5m ago", "3h ago", "6d ago" from whole minutes, hours and days before `now` (cut toward zero, so a time less
// than a minute ahead gives "0m ago"), else the day, month and year of the time as stored ("5/3/2026"). A time a
// minute or more after `now` reads as its date and time (feedbackDateTimeText).
QString feedbackAgeText(const ZInstant &createdAt, const ZInstant &now);
// "7/3/2026 at 09:05" in the current locale's form, from the fields of the time as stored.
QString feedbackDateTimeText(const ZInstant &createdAt);
// The comment as the card shows it: up to 120 UTF-16 units whole, a longer one cut to 120 (one less when the
// cut would split a surrogate pair) and followed by "...".
QString feedbackCommentPreview(const QString &comment);
// The confidence as a whole percentage, halves rounded away from zero; a confidence below 0, above 1 or not a
// number reads as 0, 1 and 0.
int feedbackConfidencePercent(double confidence);
