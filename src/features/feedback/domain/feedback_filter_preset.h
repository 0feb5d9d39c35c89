#pragma once

#include "features/feedback/domain/feedback_filters_state.h"
#include "platform/time/instant.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

// A saved set of feed filters of one restaurant: a row of the backend table `restaurant_feedback_filter_presets`.
// Immutable value record; equal when all six fields are equal.
class FeedbackFilterPreset {
public:
    FeedbackFilterPreset(QString id, QString restaurantId, QString name, FeedbackFiltersState filters,
                         ZInstant createdAt, ZInstant updatedAt);

    // "id", "restaurant_id", "created_at" and "updated_at" are required (ZFormatException otherwise); a null or
    // absent "name" reads as "Filter"; "filters" that is not an object reads as the default filters.
    static FeedbackFilterPreset fromJson(const nlohmann::json &row);
    // The six keys, the filters as their saved form and the instants as ISO-8601 texts.
    nlohmann::ordered_json toJson() const;

    const QString &id() const { return _id; }
    const QString &restaurantId() const { return _restaurantId; }
    const QString &name() const { return _name; }
    const FeedbackFiltersState &filters() const { return _filters; }
    const ZInstant &createdAt() const { return _createdAt; }
    const ZInstant &updatedAt() const { return _updatedAt; }

    friend bool operator==(const FeedbackFilterPreset &, const FeedbackFilterPreset &) = default;

private:
    QString _id;
    QString _restaurantId;
    QString _name;
    FeedbackFiltersState _filters;
    ZInstant _createdAt;
    ZInstant _updatedAt;
};

// The name proposed for a new saved filter: "Filter " and one more than the highest n among the presets named
// "Filter n" (blanks around the name ignored, ASCII digits, case-sensitive; numbers beyond 64 bits skipped),
// "Filter 1" when there is none. The word is the same in every language.
QString nextGeneratedFilterName(const QList<FeedbackFilterPreset> &presets);
