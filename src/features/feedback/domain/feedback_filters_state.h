#pragma once

#include "features/feedback/domain/feedback_category.h"
#include "platform/time/instant.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

// The filters of the feed. `all` never restricts. The names of the values are what saved filters store and
// what the sentiment scope sends to the backend.
enum class FeedbackFilter {
    all,
    food,
    drinks,
    service,
    atmosphere,
    value,
};
enum class FeedbackPolarityScope {
    all,
    positiveOnly,
    neutralOnly,
    negativeOnly,
    issueEvidence,
};
enum class FeedbackRatingScope {
    all,
    oneStar,
    twoStars,
    threeStars,
    fourStars,
    fiveStars,
};
enum class FeedbackPeriodScope {
    all,
    last24h,
    last7Days,
    last30Days,
};

// Names of the filter values ("last7Days"), their log form ("FeedbackPeriodScope.last7Days") and the reading
// back of a name (exact, case-sensitive; none for any other text).
struct FeedbackFilterNames {
    static QString name(FeedbackFilter value);
    static QString name(FeedbackPolarityScope value);
    static QString name(FeedbackRatingScope value);
    static QString name(FeedbackPeriodScope value);
    static QString logText(FeedbackFilter value);
    static QString logText(FeedbackPolarityScope value);
    static QString logText(FeedbackRatingScope value);
    static QString logText(FeedbackPeriodScope value);

    static std::optional<FeedbackFilter> filterFromName(const QString &name);
    static std::optional<FeedbackPolarityScope> polarityFromName(const QString &name);
    static std::optional<FeedbackRatingScope> ratingFromName(const QString &name);
    static std::optional<FeedbackPeriodScope> periodFromName(const QString &name);

    // The category a filter selects; none for `all`.
    static std::optional<FeedbackCategory> categoryOf(FeedbackFilter filter);
    static FeedbackFilter filterFor(FeedbackCategory category);
    // The star count 1 to 5; none for `all`.
    static std::optional<int> starsOf(FeedbackRatingScope rating);
};

// The first instant of a period: exact durations before `now` (86,400, 604,800 and 2,592,000 seconds), none for
// `all`.
struct FeedbackPeriodScopeX {
    static std::optional<ZInstant> rangeStart(FeedbackPeriodScope period, const ZInstant &now);
};

// The feed's current filters. Immutable value record; equal when all five fields are equal.
class FeedbackFiltersState {
public:
    FeedbackFiltersState() = default;
    FeedbackFiltersState(FeedbackFilter category, FeedbackPolarityScope polarity, FeedbackRatingScope rating,
                         FeedbackPeriodScope period, std::optional<QString> tableId);

    // The shared default: every filter `all`, no table.
    static const FeedbackFiltersState &defaults();

    struct Changes {
        std::optional<FeedbackFilter> category;
        std::optional<FeedbackPolarityScope> polarity;
        std::optional<FeedbackRatingScope> rating;
        std::optional<FeedbackPeriodScope> period;
        std::optional<QString> tableId;
        bool clearTableId = false; // wins over tableId
    };
    FeedbackFiltersState copyWith(const Changes &changes) const;

    // The form inside a saved filter: {"period", "rating", "tableId", "category", "polarity"} in this order,
    // values by their names, the table id or null.
    nlohmann::ordered_json toPresetJson() const;
    // Never fails: names that match no value read as `all`; "tableId" counts only as a non-empty text; anything
    // but an object reads as the default.
    static FeedbackFiltersState fromPresetJson(const nlohmann::json &json);

    // The number of filters that are not `all` (a table counts as one).
    int activeCount() const;
    // "FeedbackFiltersState(category: FeedbackFilter.all, ...)" for the logs.
    QString toString() const;

    FeedbackFilter category() const { return _category; }
    FeedbackPolarityScope polarity() const { return _polarity; }
    FeedbackRatingScope rating() const { return _rating; }
    FeedbackPeriodScope period() const { return _period; }
    const std::optional<QString> &tableId() const { return _tableId; }

    friend bool operator==(const FeedbackFiltersState &, const FeedbackFiltersState &) = default;

private:
    FeedbackFilter _category = FeedbackFilter::all;
    FeedbackPolarityScope _polarity = FeedbackPolarityScope::all;
    FeedbackRatingScope _rating = FeedbackRatingScope::all;
    FeedbackPeriodScope _period = FeedbackPeriodScope::all;
    std::optional<QString> _tableId;
};
