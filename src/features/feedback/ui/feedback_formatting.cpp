/*
 * Turns a feedback's raw values into what the screens show: badges, colours, age and date texts, a
 * shortened comment and a percentage. The functions keep no state; the caller passes in the
 * current time and the theme, while the words come from the current locale. An age gives way to a
 * date at both ends: with the time of day for a moment in the future, and as a short date from
 * seven days on.
 */
#include "features/feedback/ui/feedback_formatting.h"

#include "features/feedback/ui/feedback_category_localization.h"
#include "ui/design/colors.h"
#include "ui/locale/localization.h"
#include "ui/locale/strings/general_strings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype kCommentPreviewLength = 120;

// The calendar fields of the time as the record holds it: UTC fields for a UTC time, local ones otherwise.
QDateTime wallClock(const ZInstant &instant) { return instant.toDateTime(); }

// Pads with zeros to two places: 9 gives 09 and 12 stays 12.
QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

} // namespace

QString FeedbackCategoryBadge::label() const
{
    const QString prefix = tone == FeedbackBadgeTone::positive   ? QStringLiteral("+ ")
                           : tone == FeedbackBadgeTone::negative ? QStringLiteral("- ")
                                                                 : QStringLiteral("+/- ");
    return prefix + feedbackCategoryLabel(category);
}

QColor FeedbackCategoryBadge::color() const
{
    switch (tone) {
    case FeedbackBadgeTone::positive:
        return ZColors::goodTone();
    case FeedbackBadgeTone::negative:
        return ZColors::poorTone();
    case FeedbackBadgeTone::mixed:
        return ZColors::middlingTone();
    }
    return {};
}

QList<FeedbackCategoryBadge> buildCategoryBadges(const FeedbackModel &feedback)
{
    QList<FeedbackCategoryBadge> badges;
    for (FeedbackCategory category : FeedbackCategoryX::all()) {
        const bool good = feedback.tags().contains(category);
        const bool bad = feedback.negativeTags().contains(category);
        // Both lists have to be tested together first, since a category ticked as good and bad
        // would otherwise match the next branch and lose its good half.
        if (good && bad)
            badges.append({category, FeedbackBadgeTone::mixed});
        else if (bad)
            badges.append({category, FeedbackBadgeTone::negative});
        else if (good)
            badges.append({category, FeedbackBadgeTone::positive});
    }
    return badges;
}

QList<FeedbackCategory> analysisOnlyCategories(const FeedbackModel &feedback)
{
    QList<FeedbackCategory> categories;
    // The result keeps the order of relevantCategories, so the canonical order comes from there.
    for (FeedbackCategory category : feedback.relevantCategories()) {
        if (!feedback.tags().contains(category) && !feedback.negativeTags().contains(category))
            categories.append(category);
    }
    return categories;
}

QColor feedbackPolarityColor(FeedbackPolarity polarity, bool dark)
{
    const ZBrightness brightness = dark ? ZBrightness::dark : ZBrightness::light;
    switch (polarity) {
    case FeedbackPolarity::positive:
        return ZColors::positive(brightness);
    case FeedbackPolarity::negative:
        return ZColors::error(brightness);
    case FeedbackPolarity::mixed:
        return ZColors::caution(brightness);
    case FeedbackPolarity::none:
        return ZColors::textSecondary(brightness);
    }
    return {};
}

QString feedbackAgeText(const ZInstant &createdAt, const ZInstant &now)
{
    const qint64 micros = now.microsecondsSinceEpoch() - createdAt.microsecondsSinceEpoch();
    // Integer division cuts toward zero: 59 seconds ahead gives 0, while 60 seconds ahead gives -1
    // and is caught below.
    const qint64 minutes = micros / (60 * qint64(1'000'000));
    // A time a minute or more ahead of this clock (one of the two clocks is wrong) has no age: its date and time.
    if (minutes < 0)
        return feedbackDateTimeText(createdAt);
    const auto n = [](qint64 value) { return ZTextArgs{{QStringLiteral("n"), QString::number(value)}}; };
    if (minutes < 60)
        return trArgs(ZGeneralStrings::relativeMinutesAgo, n(minutes));
    // Counts again from the microseconds: 90 minutes give 1 hour, and 23 hours 59 minutes give 23.
    const qint64 hours = micros / (3600 * qint64(1'000'000));
    if (hours < 24)
        return trArgs(ZGeneralStrings::relativeHoursAgo, n(hours));
    // The qint64 factor keeps the product in 64 bits; 86,400,000,000 would overflow a 32-bit int.
    const qint64 days = micros / (86'400 * qint64(1'000'000));
    if (days < 7)
        return trArgs(ZGeneralStrings::relativeDaysAgo, n(days));
    return trArgs(ZGeneralStrings::shortDate, ZLocalization::of().dateArgs(wallClock(createdAt).date()));
}

QString feedbackDateTimeText(const ZInstant &createdAt)
{
    const QDateTime at = wallClock(createdAt);
    ZTextArgs args = ZLocalization::of().dateArgs(at.date());
    args.insert(QStringLiteral("hour"), twoDigits(at.time().hour()));
    args.insert(QStringLiteral("minute"), twoDigits(at.time().minute()));
    return trArgs(ZGeneralStrings::dateAtTime, args);
}

QString feedbackCommentPreview(const QString &comment)
{
    if (comment.size() <= kCommentPreviewLength)
        return comment;
    // At least 121 units are present here, so index 120 exists. When the units at 119 and 120 form
    // a surrogate pair, 119 units are kept, so no half character is shown.
    qsizetype length = kCommentPreviewLength;
    if (comment.at(length - 1).isHighSurrogate() && comment.at(length).isLowSurrogate())
        --length;
    return comment.left(length) + QStringLiteral("...");
}

int feedbackConfidencePercent(double confidence)
{
    // The backend's number is not checked: a confidence outside 0 to 1 (or none at all) shows as the nearest bound.
    const double bounded = std::isnan(confidence) ? 0.0 : std::clamp(confidence, 0.0, 1.0);
    // Rounding comes before the cast, which alone would cut: 0.875 gives 87.5 and then 88, not 87.
    return int(std::round(bounded * 100.0));
}
