/*
 * Turns a backend row into a summary and filters its highlights by kind. The required members are
 * read first, so a row lacking one fails before its text is looked at. The summary text is then
 * tried as an embedded payload, and topics and highlights come from the column or the payload,
 * whichever has entries. The list readers are lenient about shape: a value that is not a list
 * gives an empty list, and unusable entries are dropped.
 */
#include "features/ai_insights/domain/ai_summary_model.h"

#include "features/ai_insights/domain/ai_summary_fields.h"
#include "features/ai_insights/domain/embedded_summary_payload.h"
#include "platform/backend/json_members.h"
#include "platform/errors/z_exception.h"

namespace {

constexpr const char *kSummaryRecord = "AISummaryModel";

// Lives as long as the program, so that a reference to it can stand for an absent member.
const nlohmann::json kNull;

// The result refers into `row` or to the shared null, never to a temporary, and can be passed on
// without a copy.
const nlohmann::json &memberOrNull(const nlohmann::json &row, const char *key)
{
    const nlohmann::json *value = ai_summary_fields::member(row, key);
    return value ? *value : kNull;
}

bool isFilledList(const nlohmann::json &value) { return value.is_array() && !value.empty(); }

// A non-empty column wins over the payload, a non-empty payload list over an empty or missing column.
const nlohmann::json &firstNonEmptyList(const nlohmann::json &first, const nlohmann::json &second)
{
    if (isFilledList(first))
        return first;
    if (isFilledList(second))
        return second;
    // Neither has entries here: a null column yields whatever the payload holds, any other column
    // is kept. Both cases end as an empty list in the readers.
    return first.is_null() ? second : first;
}

// A string gives its bare text, without the quotes that dump() would add; other values give their
// JSON text, so 42 becomes "42".
QString textForm(const nlohmann::json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

QList<AISummaryTopic> readTopics(const nlohmann::json &list)
{
    QList<AISummaryTopic> topics;
    if (!list.is_array())
        return topics;
    for (const nlohmann::json &item : list) {
        // An entry need not be an object: ["Service", 42] gives two topics labelled "Service" and
        // "42", with no category or polarity and a mention count of 0.
        AISummaryTopic topic =
            item.is_object() ? AISummaryTopic::fromJson(item) : AISummaryTopic{.label = textForm(item)};
        if (!topic.label.isEmpty())
            topics.append(std::move(topic));
    }
    return topics;
}

QList<AISummaryHighlight> readHighlights(const nlohmann::json &list)
{
    QList<AISummaryHighlight> highlights;
    if (!list.is_array())
        return highlights;
    for (const nlohmann::json &item : list) {
        // Unlike a topic, a highlight that is not an object is skipped, with no attempt to use it
        // as text.
        if (!item.is_object())
            continue;
        AISummaryHighlight highlight = AISummaryHighlight::fromJson(item);
        if (!highlight.summary.isEmpty())
            highlights.append(std::move(highlight));
    }
    return highlights;
}

// Takes the test as a pointer to a member function, so both public filters share one loop. The
// chosen highlights are copies in their original order.
QList<AISummaryHighlight> highlightsWhere(const QList<AISummaryHighlight> &highlights,
                                          bool (AISummaryHighlight::*test)() const)
{
    QList<AISummaryHighlight> chosen;
    for (const AISummaryHighlight &highlight : highlights) {
        if ((highlight.*test)())
            chosen.append(highlight);
    }
    return chosen;
}

} // namespace

AISummaryModel AISummaryModel::fromJson(const nlohmann::json &row)
{
    using namespace ai_summary_fields;
    AISummaryModel summary;
    summary.id = requiredText(row, "id", kSummaryRecord);
    summary.restaurantId = requiredText(row, "restaurant_id", kSummaryRecord);
    summary.periodType = requiredText(row, "period_type", kSummaryRecord);
    summary.periodStart = requiredInstant(row, "period_start", kSummaryRecord);
    summary.periodEnd = requiredInstant(row, "period_end", kSummaryRecord);
    summary.createdAt = requiredInstant(row, "created_at", kSummaryRecord);
    const QString raw = json_members::textIfAny(row, "summary_text").value_or(QString());
    const std::optional<EmbeddedSummaryPayload> payload = EmbeddedSummaryPayload::tryParse(raw);
    // A null that takes the place of the payload's list when there is no payload; the column then
    // decides alone.
    const nlohmann::json noList;
    summary.topics = readTopics(firstNonEmptyList(memberOrNull(row, "topics"), payload ? payload->topics : noList));
    summary.highlights =
        readHighlights(firstNonEmptyList(memberOrNull(row, "highlights"), payload ? payload->highlights : noList));
    // Without a payload the text is shown exactly as stored, untrimmed.
    summary.summaryText = payload ? payload->summaryText : raw;
    summary.avgRating = json_members::numberIfAny(row, "avg_rating");
    summary.feedbackCount = integerIfAny(row, "feedback_count");
    return summary;
}

QList<AISummaryHighlight> AISummaryModel::problemHighlights() const
{
    return highlightsWhere(highlights, &AISummaryHighlight::isProblem);
}

QList<AISummaryHighlight> AISummaryModel::opportunityHighlights() const
{
    return highlightsWhere(highlights, &AISummaryHighlight::isOpportunity);
}
