#pragma once

#include "features/ai_insights/domain/ai_summary_highlight.h"
#include "features/ai_insights/domain/ai_summary_topic.h"
#include "platform/time/instant.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <optional>

// One row of the backend table ai_summaries: a weekly summary ("weekly", a finished week) or the summary of the
// week in progress ("current_weekly"). An immutable value; equal when all eleven fields are.
struct AISummaryModel {
    QString id;
    QString restaurantId;
    QString periodType;
    // Dates without a time read as local midnight of that date; times with an offset as UTC.
    ZInstant periodStart;
    ZInstant periodEnd;
    QString summaryText;
    QList<AISummaryTopic> topics;
    QList<AISummaryHighlight> highlights;
    std::optional<double> avgRating;
    std::optional<qint64> feedbackCount;
    ZInstant createdAt;

    // Reads a row of any backend generation: the summary text may hold a JSON payload (see
    // EmbeddedSummaryPayload) whose text is shown and whose lists stand in for empty or missing columns; a
    // non-empty column wins. Topics without a label and highlights without a summary are dropped. A missing or
    // wrongly typed required member, a time that does not parse and a member of the wrong kind fail with
    // ZFormatException; a malformed payload never does.
    static AISummaryModel fromJson(const nlohmann::json &row);

    QList<AISummaryHighlight> problemHighlights() const;
    QList<AISummaryHighlight> opportunityHighlights() const;

    friend bool operator==(const AISummaryModel &, const AISummaryModel &) = default;
};
