/*
 * Builds a FeedbackModel from one parsed JSON row and works out which categories the feedback
 * touches. fromJson() takes texts through the feedback_json readers and leaves the rating, the tag
 * lists and the analysis to the local helpers, which hold the looser rules for those keys. Errors
 * leave as ZFormatException before a record exists, so a caller gets a whole record or none.
 */
#include "features/feedback/domain/feedback_model.h"

#include "features/feedback/domain/feedback_json.h"
#include "platform/backend/json_members.h"
#include "platform/errors/z_exception.h"

#include <cmath>
#include <limits>

namespace {

constexpr const char *kFeedbackRecord = "FeedbackModel";

// Tries the signed, unsigned and fractional forms in turn. A number that fits none of them falls
// through to the "out of range" error at the end.
qint64 readRating(const nlohmann::json &row)
{
    const nlohmann::json *found = json_members::member(row, "rating");
    if (!found)
        throw ZFormatException(QStringLiteral("FeedbackModel: \"rating\" is missing"));
    const nlohmann::json &value = *found;
    // nlohmann's is_number_integer() is true for unsigned values as well, so the second test is
    // needed to single out the signed ones.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<qint64>();
    // The limit is checked before the cast, since a larger value would not survive it.
    if (value.is_number_unsigned() && value.get<quint64>() <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(value.get<quint64>());
    if (value.is_number_float()) {
        // Cutting comes before the range check, so 4.7 gives 4 and -0.5 gives 0. Converting a
        // double outside the range of qint64 is undefined in C++, which is why the check must stay
        // ahead of the cast.
        const double number = std::trunc(value.get<double>());
        // 2^63 itself is out of range; every double below it and at or above -2^63 converts exactly.
        if (std::isfinite(number) && number >= -9223372036854775808.0 && number < 9223372036854775808.0)
            return qint64(number);
    }
    // Tested here so that a text or null is reported as a wrong type and not as out of range.
    if (!value.is_number())
        throw ZFormatException(QStringLiteral("FeedbackModel: \"rating\" is not a number"));
    throw ZFormatException(QStringLiteral("FeedbackModel: \"rating\" is out of range"));
}

// Appends in the order of the JSON list. An absent or null member gives an empty list, but any
// other value that is no list throws.
QList<FeedbackCategory> readCategories(const nlohmann::json &row, const char *key)
{
    QList<FeedbackCategory> categories;
    const nlohmann::json *found = json_members::member(row, key);
    if (!found || found->is_null())
        return categories;
    const nlohmann::json &list = *found;
    if (!list.is_array())
        throw ZFormatException(QStringLiteral("FeedbackModel: \"%1\" is not a list").arg(QLatin1String(key)));
    for (const nlohmann::json &element : list) {
        // Only a text can spell a category id; other elements are dropped like unknown ids.
        if (!element.is_string())
            continue;
        if (const auto category = FeedbackCategoryX::fromId(QString::fromStdString(element.get<std::string>())))
            categories.append(*category);
    }
    return categories;
}

std::optional<FeedbackAIAnalysis> readAnalysis(const nlohmann::json &row)
{
    const nlohmann::json *analysis = json_members::member(row, "ai_analysis");
    // An analysis of another type does not fail the row, unlike a tag list of the wrong type.
    if (!analysis || !analysis->is_object())
        return std::nullopt;
    return FeedbackAIAnalysis::fromJson(*analysis);
}

} // namespace

FeedbackModel::FeedbackModel(QString id, QString restaurantId, std::optional<QString> tableId, qint64 rating,
                             std::optional<QString> comment, std::optional<QString> ipHash,
                             QList<FeedbackCategory> tags, QList<FeedbackCategory> negativeTags,
                             std::optional<FeedbackAIAnalysis> aiAnalysis, ZInstant createdAt)
    : _id(std::move(id)), _restaurantId(std::move(restaurantId)), _tableId(std::move(tableId)), _rating(rating),
      _comment(std::move(comment)), _ipHash(std::move(ipHash)), _tags(std::move(tags)),
      _negativeTags(std::move(negativeTags)), _aiAnalysis(std::move(aiAnalysis)), _createdAt(createdAt)
{}

FeedbackModel FeedbackModel::fromJson(const nlohmann::json &row)
{
    if (!row.is_object())
        throw ZFormatException(QStringLiteral("FeedbackModel: the row is not an object"));
    // Declaration order is evaluation order here: the first bad key ends the reading.
    QString id = feedback_json::requiredText(row, "id", kFeedbackRecord);
    QString restaurantId = feedback_json::requiredText(row, "restaurant_id", kFeedbackRecord);
    std::optional<QString> tableId = feedback_json::optionalText(row, "table_id", kFeedbackRecord);
    const qint64 rating = readRating(row);
    std::optional<QString> comment = feedback_json::optionalText(row, "comment", kFeedbackRecord);
    std::optional<QString> ipHash = feedback_json::optionalText(row, "ip_hash", kFeedbackRecord);
    QList<FeedbackCategory> tags = readCategories(row, "tags");
    QList<FeedbackCategory> negativeTags = readCategories(row, "negative_tags");
    std::optional<FeedbackAIAnalysis> analysis = readAnalysis(row);
    // Read last, so a bad time is reported only when all the keys before it were good.
    const ZInstant createdAt = ZInstant::parse(feedback_json::requiredText(row, "created_at", kFeedbackRecord));
    return FeedbackModel(std::move(id), std::move(restaurantId), std::move(tableId), rating, std::move(comment),
                         std::move(ipHash), std::move(tags), std::move(negativeTags), std::move(analysis), createdAt);
}

// Walks the full category list and not the tags, which gives the fixed order and keeps a category
// that is ticked twice, or both tagged and mentioned, from appearing twice.
QList<FeedbackCategory> FeedbackModel::relevantCategories() const
{
    QList<FeedbackCategory> relevant;
    for (FeedbackCategory category : FeedbackCategoryX::all()) {
        // The test of _aiAnalysis must come before its use, as feedback without an analysis holds
        // an empty optional.
        if (_tags.contains(category) || _negativeTags.contains(category)
            || (_aiAnalysis && _aiAnalysis->analysisFor(category).mentioned()))
            relevant.append(category);
    }
    return relevant;
}
