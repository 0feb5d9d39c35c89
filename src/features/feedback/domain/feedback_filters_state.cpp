/*
 * Turns the filter enumerations into names and back, and builds, copies, counts and serialises the
 * immutable state made of them. The name tables at the top are the single source for log text, for
 * saved filters and for the mapping to feedback categories. Writing takes a value through its
 * table to a name, and reading searches the same table, with unknown names falling back to `all`.
 * Renaming an entry therefore changes what is written and makes filters saved under the old name
 * read as `all`.
 */
#include "features/feedback/domain/feedback_filters_state.h"

#include <array>

namespace {

// The names of each enumeration in declaration order.
constexpr std::array<const char *, 6> kFilterNames = {"all", "food", "drinks", "service", "atmosphere", "value"};
constexpr std::array<const char *, 5> kPolarityNames = {"all", "positiveOnly", "neutralOnly", "negativeOnly",
                                                        "issueEvidence"};
constexpr std::array<const char *, 6> kRatingNames = {"all",        "oneStar",   "twoStars",
                                                      "threeStars", "fourStars", "fiveStars"};
constexpr std::array<const char *, 4> kPeriodNames = {"all", "last24h", "last7Days", "last30Days"};

// The enumerator's number is the index into the table, so a value added or moved in an enumeration
// needs the same change in its table. A number outside the table, including a negative one, which
// becomes huge as size_t, gives a null string instead of reading past the end.
template <typename E, std::size_t N>
QString nameOf(const std::array<const char *, N> &names, E value)
{
    const auto index = std::size_t(value);
    return index < N ? QString::fromLatin1(names[index]) : QString();
}

// The inverse of nameOf: the position of the match becomes the value, so "last7Days" at index 2 of
// kPeriodNames gives FeedbackPeriodScope::last7Days. E appears only in the return type, so callers
// must name it.
template <typename E, std::size_t N>
std::optional<E> valueOf(const std::array<const char *, N> &names, const QString &name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i]))
            return E(i);
    }
    return std::nullopt;
}

// A missing key, a value that is not text and an unknown name all end as `all`, so one unreadable
// entry loosens only its own filter and the others are still read. `read` is the FromName function
// for the same enumeration.
template <typename E>
E nameOrAll(const nlohmann::json &json, const char *key, std::optional<E> (*read)(const QString &))
{
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string())
        return E::all;
    return read(QString::fromStdString(found->get<std::string>())).value_or(E::all);
}

} // namespace

QString FeedbackFilterNames::name(FeedbackFilter value) { return nameOf(kFilterNames, value); }
QString FeedbackFilterNames::name(FeedbackPolarityScope value) { return nameOf(kPolarityNames, value); }
QString FeedbackFilterNames::name(FeedbackRatingScope value) { return nameOf(kRatingNames, value); }
QString FeedbackFilterNames::name(FeedbackPeriodScope value) { return nameOf(kPeriodNames, value); }

QString FeedbackFilterNames::logText(FeedbackFilter value) { return QStringLiteral("FeedbackFilter.") + name(value); }
QString FeedbackFilterNames::logText(FeedbackPolarityScope value)
{
    return QStringLiteral("FeedbackPolarityScope.") + name(value);
}
QString FeedbackFilterNames::logText(FeedbackRatingScope value)
{
    return QStringLiteral("FeedbackRatingScope.") + name(value);
}
QString FeedbackFilterNames::logText(FeedbackPeriodScope value)
{
    return QStringLiteral("FeedbackPeriodScope.") + name(value);
}

std::optional<FeedbackFilter> FeedbackFilterNames::filterFromName(const QString &name)
{
    return valueOf<FeedbackFilter>(kFilterNames, name);
}
std::optional<FeedbackPolarityScope> FeedbackFilterNames::polarityFromName(const QString &name)
{
    return valueOf<FeedbackPolarityScope>(kPolarityNames, name);
}
std::optional<FeedbackRatingScope> FeedbackFilterNames::ratingFromName(const QString &name)
{
    return valueOf<FeedbackRatingScope>(kRatingNames, name);
}
std::optional<FeedbackPeriodScope> FeedbackFilterNames::periodFromName(const QString &name)
{
    return valueOf<FeedbackPeriodScope>(kPeriodNames, name);
}

std::optional<FeedbackCategory> FeedbackFilterNames::categoryOf(FeedbackFilter filter)
{
    if (filter == FeedbackFilter::all)
        return std::nullopt;
    // The step from filter to category goes through text, so the ids known to FeedbackCategoryX
    // must be spelt like the entries of kFilterNames.
    return FeedbackCategoryX::fromId(name(filter));
}

FeedbackFilter FeedbackFilterNames::filterFor(FeedbackCategory category)
{
    // A category whose id has no entry in kFilterNames gives `all`, which means no restriction by
    // category.
    return filterFromName(FeedbackCategoryX::id(category)).value_or(FeedbackFilter::all);
}

std::optional<int> FeedbackFilterNames::starsOf(FeedbackRatingScope rating)
{
    if (rating == FeedbackRatingScope::all)
        return std::nullopt;
    // Relies on `all` being 0 and the stars following in rising order: twoStars is the third
    // enumerator, number 2, and so means 2 stars.
    return int(rating);
}

std::optional<ZInstant> FeedbackPeriodScopeX::rangeStart(FeedbackPeriodScope period, const ZInstant &now)
{
    // Microseconds in a second. The 64-bit type matters: 30 days are 2,592,000,000,000
    // microseconds, far beyond a 32-bit int.
    constexpr qint64 second = 1'000'000;
    switch (period) {
    case FeedbackPeriodScope::all:
        return std::nullopt;
    case FeedbackPeriodScope::last24h:
        return now.addMicroseconds(-86'400 * second);
    case FeedbackPeriodScope::last7Days:
        return now.addMicroseconds(-604'800 * second);
    case FeedbackPeriodScope::last30Days:
        return now.addMicroseconds(-2'592'000 * second);
    }
    // Reached only by a number that is no enumerator, which is treated like `all`.
    return std::nullopt;
}

FeedbackFiltersState::FeedbackFiltersState(FeedbackFilter category, FeedbackPolarityScope polarity,
                                           FeedbackRatingScope rating, FeedbackPeriodScope period,
                                           std::optional<QString> tableId)
    : _category(category), _polarity(polarity), _rating(rating), _period(period), _tableId(std::move(tableId))
{}

const FeedbackFiltersState &FeedbackFiltersState::defaults()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const FeedbackFiltersState state;
    return state;
}

FeedbackFiltersState FeedbackFiltersState::copyWith(const Changes &changes) const
{
    // Clearing comes first, then a given id, then the present one: with clearTableId set and
    // tableId "t1" the result has no table.
    std::optional<QString> tableId = changes.clearTableId ? std::nullopt : changes.tableId ? changes.tableId : _tableId;
    // A field left empty in `changes` keeps its present value, so {.rating = fiveStars} applied to
    // a last7Days state still has last7Days.
    return FeedbackFiltersState(changes.category.value_or(_category), changes.polarity.value_or(_polarity),
                                changes.rating.value_or(_rating), changes.period.value_or(_period), std::move(tableId));
}

nlohmann::ordered_json FeedbackFiltersState::toPresetJson() const
{
    // ordered_json keeps keys in the order they are inserted, while plain json sorts them, so the
    // order of the assignments below is the order in the output.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["period"] = FeedbackFilterNames::name(_period).toStdString();
    json["rating"] = FeedbackFilterNames::name(_rating).toStdString();
    // A default-constructed json value is null, so the key is written even without a table, and
    // fromPresetJson reads that null back as no table.
    json["tableId"] = _tableId ? nlohmann::ordered_json(_tableId->toStdString()) : nlohmann::ordered_json();
    json["category"] = FeedbackFilterNames::name(_category).toStdString();
    json["polarity"] = FeedbackFilterNames::name(_polarity).toStdString();
    return json;
}

FeedbackFiltersState FeedbackFiltersState::fromPresetJson(const nlohmann::json &json)
{
    if (!json.is_object())
        return defaults();
    std::optional<QString> tableId;
    const auto table = json.find("tableId");
    // The type is tested before get, which would throw for a value that is not text.
    if (table != json.end() && table->is_string() && !table->get<std::string>().empty())
        tableId = QString::fromStdString(table->get<std::string>());
    // Values are looked up by key, so the order in the stored object does not matter, but the
    // arguments must follow the constructor: category, polarity, rating, period, table.
    return FeedbackFiltersState(
        nameOrAll<FeedbackFilter>(json, "category", &FeedbackFilterNames::filterFromName),
        nameOrAll<FeedbackPolarityScope>(json, "polarity", &FeedbackFilterNames::polarityFromName),
        nameOrAll<FeedbackRatingScope>(json, "rating", &FeedbackFilterNames::ratingFromName),
        nameOrAll<FeedbackPeriodScope>(json, "period", &FeedbackFilterNames::periodFromName), std::move(tableId));
}

int FeedbackFiltersState::activeCount() const
{
    // Each comparison adds 0 or 1, giving 0 to 5: last7Days with a table and the rest at `all`
    // gives 2.
    return int(_period != FeedbackPeriodScope::all) + int(_rating != FeedbackRatingScope::all) + int(bool(_tableId))
           + int(_category != FeedbackFilter::all) + int(_polarity != FeedbackPolarityScope::all);
}

QString FeedbackFiltersState::toString() const
{
    // Fields appear in constructor order, unlike in toPresetJson, and a missing table is shown as
    // null.
    return QStringLiteral("FeedbackFiltersState(category: ") + FeedbackFilterNames::logText(_category)
           + QStringLiteral(", polarity: ") + FeedbackFilterNames::logText(_polarity) + QStringLiteral(", rating: ")
           + FeedbackFilterNames::logText(_rating) + QStringLiteral(", period: ")
           + FeedbackFilterNames::logText(_period) + QStringLiteral(", tableId: ")
           + _tableId.value_or(QStringLiteral("null")) + u')';
}
