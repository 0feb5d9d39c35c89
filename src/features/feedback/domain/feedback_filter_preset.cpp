/*
 * Converts a saved filter between its backend row and the value record, and derives the next
 * generated name from the presets already there. The form of the filters themselves is left to
 * FeedbackFiltersState in both directions.
 */
#include "features/feedback/domain/feedback_filter_preset.h"

#include "features/feedback/domain/feedback_json.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr const char *kRecord = "FeedbackFilterPreset";

} // namespace

FeedbackFilterPreset::FeedbackFilterPreset(QString id, QString restaurantId, QString name, FeedbackFiltersState filters,
                                           ZInstant createdAt, ZInstant updatedAt)
    : _id(std::move(id)), _restaurantId(std::move(restaurantId)), _name(std::move(name)), _filters(std::move(filters)),
      _createdAt(createdAt), _updatedAt(updatedAt)
{}

FeedbackFilterPreset FeedbackFilterPreset::fromJson(const nlohmann::json &row)
{
    QString id = feedback_json::requiredText(row, "id", kRecord);
    QString restaurantId = feedback_json::requiredText(row, "restaurant_id", kRecord);
    QString name = feedback_json::optionalText(row, "name", kRecord).value_or(QStringLiteral("Filter"));
    // at() would throw on an absent key, so the key is tested first and its absence is passed on
    // as JSON null.
    FeedbackFiltersState filters =
        FeedbackFiltersState::fromPresetJson(row.contains("filters") ? row.at("filters") : nlohmann::json());
    const ZInstant createdAt = ZInstant::parse(feedback_json::requiredText(row, "created_at", kRecord));
    const ZInstant updatedAt = ZInstant::parse(feedback_json::requiredText(row, "updated_at", kRecord));
    return FeedbackFilterPreset(std::move(id), std::move(restaurantId), std::move(name), std::move(filters), createdAt,
                                updatedAt);
}

nlohmann::ordered_json FeedbackFilterPreset::toJson() const
{
    // ordered_json keeps the keys in the order written here, where plain json would sort them by
    // name.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = _id.toStdString();
    json["restaurant_id"] = _restaurantId.toStdString();
    json["name"] = _name.toStdString();
    json["filters"] = _filters.toPresetJson();
    json["created_at"] = _createdAt.toIso8601String().toStdString();
    json["updated_at"] = _updatedAt.toIso8601String().toStdString();
    return json;
}

// Gaps are not filled. With "Filter 2", "Filter 07" and "Lunch" the highest number is 7, so the
// proposal is "Filter 8", although "Filter 1" is free.
QString nextGeneratedFilterName(const QList<FeedbackFilterPreset> &presets)
{
    // Anchored at both ends, so "Filter 3b" and "My Filter 3" do not count. That is also why names
    // are trimmed before matching.
    static const QRegularExpression pattern(QStringLiteral("^Filter\\s+([0-9]+)$"));
    quint64 highest = 0;
    for (const FeedbackFilterPreset &preset : presets) {
        const QRegularExpressionMatch match = pattern.match(preset.name().trimmed());
        if (!match.hasMatch())
            continue;
        bool ok = false;
        // Conversion fails above 2^63 - 1 and clears `ok`; such a name is passed over and cannot
        // overflow the result.
        const qint64 number = match.captured(1).toLongLong(&ok);
        if (ok)
            highest = std::max(highest, quint64(number));
    }
    // At most 2^63 - 1, so one more still fits an unsigned 64-bit number.
    return QStringLiteral("Filter ") + QString::number(highest + 1);
}
