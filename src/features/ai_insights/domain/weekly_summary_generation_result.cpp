/*
 * Checks the JSON reply field by field, keeps two counts and the reasons, and derives from them
 * why a run produced nothing. A wrongly typed field throws before a result is returned, so callers
 * get no half-read reply.
 */
#include "features/ai_insights/domain/weekly_summary_generation_result.h"

#include "features/ai_insights/domain/ai_summary_fields.h"
#include "platform/errors/z_exception.h"

namespace {

constexpr const char *kRecord = "WeeklySummaryGenerationResult";

} // namespace

WeeklySummaryGenerationResult WeeklySummaryGenerationResult::fromJson(const nlohmann::json &reply)
{
    using namespace ai_summary_fields;
    if (!reply.is_object())
        throw ZFormatException(QStringLiteral("%1: the reply is not a JSON object").arg(QLatin1String(kRecord)));
    WeeklySummaryGenerationResult result;
    result.generatedCount = optionalInteger(reply, "generatedCount", kRecord).value_or(0);
    // Read for its type check alone; the value is dropped.
    optionalInteger(reply, "skippedCount", kRecord);
    result.failedCount = optionalInteger(reply, "failedCount", kRecord).value_or(0);
    if (const nlohmann::json *results = member(reply, "results")) {
        if (!results->is_array())
            throw ZFormatException(QStringLiteral("%1: \"results\" must be a list").arg(QLatin1String(kRecord)));
        for (const nlohmann::json &item : *results) {
            const nlohmann::json *reason = member(item, "reason");
            if (reason && reason->is_string())
                result.reasons.append(QString::fromStdString(reason->get<std::string>()));
        }
    }
    return result;
}

bool WeeklySummaryGenerationResult::isAlreadyUpToDate() const
{
    // Counts 0 and 0 with reasons ["already_generated", "no_feedback_in_period"] make this and
    // hadNoEligibleFeedback both true, so the order in which a caller asks them matters. One
    // failure makes both false.
    return generatedCount <= 0 && failedCount <= 0 && reasons.contains(QStringLiteral("already_generated"));
}

bool WeeklySummaryGenerationResult::hadNoEligibleFeedback() const
{
    return generatedCount <= 0 && failedCount <= 0 && reasons.contains(QStringLiteral("no_feedback_in_period"));
}
