#pragma once

#include "features/feedback/domain/feedback_ai_analysis.h"
#include "features/feedback/domain/feedback_category.h"
#include "features/feedback/domain/feedback_category_analysis.h"
#include "platform/time/instant.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <optional>

// One guest's feedback on a visit: a row of the backend table `feedbacks` (or of the feed procedure, whose rows
// have the same keys). Only read and deleted by this program, so it has no JSON writer. Immutable value record;
// equal when all ten fields are equal.
class FeedbackModel {
public:
    FeedbackModel(QString id, QString restaurantId, std::optional<QString> tableId, qint64 rating,
                  std::optional<QString> comment, std::optional<QString> ipHash, QList<FeedbackCategory> tags,
                  QList<FeedbackCategory> negativeTags, std::optional<FeedbackAIAnalysis> aiAnalysis,
                  ZInstant createdAt);

    // Reads the keys in column order and stops at the first bad one with ZFormatException: "id",
    // "restaurant_id" and "created_at" (ISO 8601, kept in the zone of the text) must be texts and "rating" a
    // number (a fraction is cut toward zero; a value outside the 64-bit range fails); "table_id", "comment" and
    // "ip_hash" may be absent or null; "tags" and "negative_tags" are lists of category ids or absent or null
    // (ids that name no category are dropped, repeats kept); "ai_analysis" is read when it is an object and
    // ignored otherwise.
    static FeedbackModel fromJson(const nlohmann::json &row);

    const QString &id() const { return _id; }
    const QString &restaurantId() const { return _restaurantId; }
    const std::optional<QString> &tableId() const { return _tableId; }
    qint64 rating() const { return _rating; }
    const std::optional<QString> &comment() const { return _comment; }
    const std::optional<QString> &ipHash() const { return _ipHash; }
    // The categories the guest ticked as good, and as bad.
    const QList<FeedbackCategory> &tags() const { return _tags; }
    const QList<FeedbackCategory> &negativeTags() const { return _negativeTags; }
    const std::optional<FeedbackAIAnalysis> &aiAnalysis() const { return _aiAnalysis; }
    const ZInstant &createdAt() const { return _createdAt; }

    // The categories in either tag list or mentioned by the analysis, each once, in canonical order.
    QList<FeedbackCategory> relevantCategories() const;

    friend bool operator==(const FeedbackModel &, const FeedbackModel &) = default;

private:
    QString _id;
    QString _restaurantId;
    std::optional<QString> _tableId;
    qint64 _rating;
    std::optional<QString> _comment;
    std::optional<QString> _ipHash;
    QList<FeedbackCategory> _tags;
    QList<FeedbackCategory> _negativeTags;
    std::optional<FeedbackAIAnalysis> _aiAnalysis;
    ZInstant _createdAt;
};
