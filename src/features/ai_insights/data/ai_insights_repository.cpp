/*
 * Reads, counts and deletes records of one restaurant in the backend, and asks a backend function
 * to generate its weekly summaries. Each public method passes the shared collaborators and its
 * arguments to a static coroutine that does the work. Every table query filters on the restaurant
 * id, so a summary id alone never reaches another restaurant's row. Lists are read with tolerance,
 * leaving out and counting bad rows, while a single row is converted directly and its failure
 * reaches the caller. The combined insights list reuses the raw row readers of the weekly and
 * current-week methods.
 */
#include "features/ai_insights/data/ai_insights_repository.h"

#include "data/supabase/supabase_data_source.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/function_call.h"
#include "platform/backend/skipped_rows.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"
#include "utils/bounded_http_client.h"
#include "utils/code_points.h"
#include "utils/quenlar_logger.h"

#include <QMap>

const ZProvider<std::shared_ptr<ZAIInsightsRepository>> aiInsightsRepositoryProvider{
    QStringLiteral("aiInsightsRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZAIInsightsRepository>(ref.watch(supabaseDataSourceProvider), ref.watch(loggerProvider),
                                                       ref.watch(boundedHttpClientProvider));
    }};

namespace {

const QString kTable = QStringLiteral("ai_summaries");
const QString kWeekly = QStringLiteral("weekly");
// The running week is stored under its own period type, apart from the finished weeks, so a query
// for one kind does not return the other.
const QString kCurrentWeekly = QStringLiteral("current_weekly");
const QString kTriggerFunction = QStringLiteral("summary-generate-weekly-trigger");
// The reply body goes into the failure text; a few hundred characters (whole ones) tell what went wrong.
constexpr qsizetype kFailureBodyLimit = 500;

// The summaries of the rows that can be read; the others are left out and counted.
ZRowList<AISummaryModel> summariesOf(const nlohmann::json &rows, const QString &operation)
{
    // An answer that is not an array fails as a whole, because there are no single rows to leave
    // out. The operation name tells the callers apart in the error text.
    if (!rows.is_array())
        throw ZFormatException(QStringLiteral("ZAIInsightsRepository.") + operation
                               + QStringLiteral(": the answer is not a list"));
    return ZSkippedRows::readList<AISummaryModel>(
        rows, QStringLiteral("ZAIInsightsRepository.") + operation,
        [](const nlohmann::json &row) { return AISummaryModel::fromJson(row); });
}

// A lookup by id accepts both kinds of summary; a row with another period type is treated as not
// found.
QList<ZFilterValue> listedPeriodTypes() { return {kWeekly, kCurrentWeekly}; }

// Bounds are converted to UTC before they become text, so the same moment is sent whatever offset
// it was given in: 02:00 at +02:00 goes out as 00:00 UTC.
QString utcText(const ZInstant &instant) { return instant.toUtc().toIso8601String(); }

} // namespace

ZAIInsightsRepository::ZAIInsightsRepository(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                             std::shared_ptr<QuenlarLogger> logger,
                                             std::shared_ptr<ZBoundedHttpClient> httpClient)
    : _httpClient(std::move(httpClient)), _shared(std::make_shared<const Collaborators>(Collaborators{
                                              std::move(dataSource), std::move(logger), _httpClient.get()}))
{}

QCoro::Task<ZRowList<AISummaryModel>> ZAIInsightsRepository::getWeeklySummaries(const QString &restaurantId) const
{
    // The coroutine takes its strings by value: the reference received here may be gone by the
    // time the reply arrives. The other public methods hand over their arguments in the same way.
    return _weekly(_shared, restaurantId);
}

QCoro::Task<ZRowList<AISummaryModel>> ZAIInsightsRepository::_weekly(Shared shared, QString restaurantId)
{
    QCoro::Task<nlohmann::json> request = _weeklyRows(shared, restaurantId);
    const nlohmann::json rows = co_await std::move(request);
    // Unreadable rows do not fail the call; their number travels to the caller in the returned
    // list.
    ZRowList<AISummaryModel> summaries = summariesOf(rows, QStringLiteral("getWeeklySummaries"));
    shared->logger->d(QStringLiteral("ZAIInsightsRepository.getWeeklySummaries: ")
                      + QString::number(summaries.rows.size()));
    co_return summaries;
}

QCoro::Task<nlohmann::json> ZAIInsightsRepository::_weeklyRows(Shared shared, QString restaurantId)
{
    shared->logger->d(QStringLiteral("ZAIInsightsRepository.getWeeklySummaries: restaurantId=") + restaurantId
                      + QStringLiteral(" limit=") + QString::number(kWeeklyLimit));
    // Requests and their tasks are locals: GCC 12 destroys some temporaries of a co_await expression twice.
    ZPostgrestQueryBuilder query = shared->dataSource->client().from(kTable);
    // Sorting newest first before the limit decides which weeks are dropped. Were the limit 2,
    // weeks starting on 1, 8 and 15 January would give the 15th and the 8th, and the oldest would
    // fall off.
    query.select()
        .eq(QStringLiteral("restaurant_id"), restaurantId)
        .eq(QStringLiteral("period_type"), kWeekly)
        .order(QStringLiteral("period_start"), ZSortDirection::descending)
        .limit(kWeeklyLimit);
    QCoro::Task<ZPostgrestResponse> request = query.execute();
    const ZPostgrestResponse response = co_await std::move(request);
    // The rows are returned as raw JSON so that _insights can join them with the current week
    // before anything is converted.
    co_return response.data;
}

QCoro::Task<std::optional<AISummaryModel>>
ZAIInsightsRepository::getCurrentWeeklySummary(const QString &restaurantId, const QString &periodStartKey) const
{
    return _current(_shared, restaurantId, periodStartKey);
}

QCoro::Task<std::optional<AISummaryModel>> ZAIInsightsRepository::_current(Shared shared, QString restaurantId,
                                                                           QString key)
{
    QCoro::Task<std::optional<nlohmann::json>> reading = _currentRow(shared, restaurantId, key);
    const std::optional<nlohmann::json> row = co_await std::move(reading);
    // No row for that week is a normal answer and gives nullopt. A row that exists but cannot be
    // read is not left out as in the lists: the exception from fromJson goes to the caller.
    if (!row)
        co_return std::nullopt;
    co_return AISummaryModel::fromJson(*row);
}

// Gives the raw row, without converting it, because getCurrentWeeklySummary and
// getInsightSummaries treat an unreadable one differently: the first fails, the second leaves it
// out.
QCoro::Task<std::optional<nlohmann::json>> ZAIInsightsRepository::_currentRow(Shared shared, QString restaurantId,
                                                                              QString key)
{
    shared->logger->d(QStringLiteral("ZAIInsightsRepository.getCurrentWeeklySummary: restaurantId=") + restaurantId
                      + QStringLiteral(" periodStart=") + key);
    ZPostgrestQueryBuilder query = shared->dataSource->client().from(kTable);
    // If a week has several current rows, the one created last wins. The limit of 1 keeps the
    // reply within the single row that maybeSingle expects.
    query.select()
        .eq(QStringLiteral("restaurant_id"), restaurantId)
        .eq(QStringLiteral("period_type"), kCurrentWeekly)
        .eq(QStringLiteral("period_start"), key)
        .order(QStringLiteral("created_at"), ZSortDirection::descending)
        .limit(1);
    QCoro::Task<std::optional<nlohmann::json>> request = query.maybeSingle();
    co_return co_await std::move(request);
}

// The builder is taken by value so that it stays alive in this coroutine's frame until the reply
// has arrived.
QCoro::Task<std::optional<AISummaryModel>> ZAIInsightsRepository::_maybeOne(ZPostgrestQueryBuilder query)
{
    QCoro::Task<std::optional<nlohmann::json>> request = query.maybeSingle();
    const std::optional<nlohmann::json> row = co_await std::move(request);
    if (!row)
        co_return std::nullopt;
    co_return AISummaryModel::fromJson(*row);
}

QCoro::Task<ZRowList<AISummaryModel>>
ZAIInsightsRepository::getInsightSummaries(const QString &restaurantId, const QString &currentPeriodStartKey) const
{
    return _insights(_shared, restaurantId, currentPeriodStartKey);
}

QCoro::Task<ZRowList<AISummaryModel>> ZAIInsightsRepository::_insights(Shared shared, QString restaurantId, QString key)
{
    shared->logger->d(QStringLiteral("ZAIInsightsRepository.getInsightSummaries: restaurantId=") + restaurantId
                      + QStringLiteral(" currentPeriodStart=") + key + QStringLiteral(" weeklyLimit=")
                      + QString::number(kWeeklyLimit));
    // The two reads run one after the other, and a failure of either fails the whole call: the
    // finished weeks are not returned alone when the current week could not be requested.
    QCoro::Task<std::optional<nlohmann::json>> currentRequest = _currentRow(shared, restaurantId, key);
    const std::optional<nlohmann::json> current = co_await std::move(currentRequest);
    QCoro::Task<nlohmann::json> weeklyRequest = _weeklyRows(shared, restaurantId);
    nlohmann::json rows = co_await std::move(weeklyRequest);
    // This is checked before the insert below, which on anything but an array would throw the JSON
    // library's own type error instead of one that names this operation.
    if (!rows.is_array())
        throw ZFormatException(QStringLiteral("ZAIInsightsRepository.getInsightSummaries: the answer is not a list"));
    // The current week's row and the finished weeks are one list: a row of either that cannot be read is left out.
    if (current)
        rows.insert(rows.begin(), *current);
    // The current week, if there is one, now stands at index 0, ahead of the finished weeks. With
    // one current and four weekly rows, one of them unreadable, four summaries come back and
    // skipped is 1.
    ZRowList<AISummaryModel> summaries = summariesOf(rows, QStringLiteral("getInsightSummaries"));
    shared->logger->d(QStringLiteral("ZAIInsightsRepository.getInsightSummaries: ")
                      + QString::number(summaries.rows.size()));
    if (summaries.skipped > 0)
        shared->logger->w(QStringLiteral("ZAIInsightsRepository.getInsightSummaries: skipped=")
                          + QString::number(summaries.skipped));
    co_return summaries;
}

QCoro::Task<std::optional<AISummaryModel>> ZAIInsightsRepository::getWeeklySummaryById(const QString &restaurantId,
                                                                                       const QString &summaryId) const
{
    return _byId(_shared, restaurantId, summaryId);
}

QCoro::Task<std::optional<AISummaryModel>> ZAIInsightsRepository::_byId(Shared shared, QString restaurantId,
                                                                        QString summaryId)
{
    shared->logger->d(QStringLiteral("ZAIInsightsRepository.getWeeklySummaryById: restaurantId=") + restaurantId
                      + QStringLiteral(" summaryId=") + summaryId);
    ZPostgrestQueryBuilder query = shared->dataSource->client().from(kTable);
    // An id that belongs to another restaurant matches nothing and gives nullopt, just like an id
    // that does not exist.
    query.select()
        .eq(QStringLiteral("restaurant_id"), restaurantId)
        .in_(QStringLiteral("period_type"), listedPeriodTypes())
        .eq(QStringLiteral("id"), summaryId);
    QCoro::Task<std::optional<AISummaryModel>> reading = _maybeOne(std::move(query));
    co_return co_await std::move(reading);
}

QCoro::Task<qint64> ZAIInsightsRepository::getFeedbackCountInPeriod(const QString &restaurantId, const ZInstant &start,
                                                                    const ZInstant &end) const
{
    return _count(_shared, restaurantId, start, end);
}

QCoro::Task<qint64> ZAIInsightsRepository::_count(Shared shared, QString restaurantId, ZInstant start, ZInstant end)
{
    shared->logger->d(QStringLiteral("ZAIInsightsRepository.getFeedbackCountInPeriod: restaurantId=") + restaurantId
                      + QStringLiteral(" start=") + start.toIso8601String() + QStringLiteral(" end=")
                      + end.toIso8601String());
    // The count comes from the backend's Content-Range total, so no row cap of a reply can cut it short and
    // no row is sent.
    ZPostgrestQueryBuilder query = shared->dataSource->client().from(QStringLiteral("feedbacks"));
    // Both bounds are inclusive: feedbacks exactly at the start, in between and exactly at the end
    // count as 3. Two periods that share a bound would both count a feedback created at that
    // moment, so their counts cannot simply be added.
    query.select(QStringLiteral("id"))
        .eq(QStringLiteral("restaurant_id"), restaurantId)
        .gte(QStringLiteral("created_at"), utcText(start))
        .lte(QStringLiteral("created_at"), utcText(end))
        .limit(0)
        .countExact();
    QCoro::Task<ZPostgrestResponse> request = query.execute();
    const ZPostgrestResponse response = co_await std::move(request);
    // A missing total is an error and is not taken as zero. A period without feedback still
    // passes, because the test asks whether a count is present, not whether it is above zero.
    if (!response.count)
        throw ZFormatException(
            QStringLiteral("ZAIInsightsRepository.getFeedbackCountInPeriod: the answer carries no row count"));
    shared->logger->d(QStringLiteral("ZAIInsightsRepository.getFeedbackCountInPeriod: ")
                      + QString::number(*response.count));
    co_return *response.count;
}

QCoro::Task<void> ZAIInsightsRepository::deleteSummary(const QString &restaurantId, const QString &summaryId) const
{
    return _delete(_shared, restaurantId, summaryId);
}

QCoro::Task<void> ZAIInsightsRepository::_delete(Shared shared, QString restaurantId, QString summaryId)
{
    shared->logger->d(QStringLiteral("ZAIInsightsRepository.deleteSummary: restaurantId=") + restaurantId
                      + QStringLiteral(" summaryId=") + summaryId);
    ZPostgrestQueryBuilder query = shared->dataSource->client().from(kTable);
    // Asking for the id of the deleted row is what makes success visible, since a delete that
    // matches nothing is not an error for the backend. Unlike the lookup by id, this does not
    // filter on the period type.
    query.delete_()
        .eq(QStringLiteral("restaurant_id"), restaurantId)
        .eq(QStringLiteral("id"), summaryId)
        .select(QStringLiteral("id"));
    QCoro::Task<std::optional<nlohmann::json>> request = query.maybeSingle();
    const std::optional<nlohmann::json> deleted = co_await std::move(request);
    // Nothing came back, so no row of this restaurant had that id. Deleting the same summary a
    // second time therefore ends here with an exception.
    if (!deleted) {
        shared->logger->w(QStringLiteral("ZAIInsightsRepository.deleteSummary: no rows deleted for summaryId=")
                          + summaryId);
        throw ZStateError(QStringLiteral("Summary could not be deleted."));
    }
}

QCoro::Task<WeeklySummaryGenerationResult>
ZAIInsightsRepository::triggerWeeklySummaryGeneration(const QString &restaurantId) const
{
    return _trigger(_shared, restaurantId);
}

// Sends the restaurant id to the generating function under the user's session and returns the
// function's parsed reply. It does not read the summaries table, so callers fetch new summaries
// with the other methods.
QCoro::Task<WeeklySummaryGenerationResult> ZAIInsightsRepository::_trigger(Shared shared, QString restaurantId)
{
    shared->logger->d(QStringLiteral("ZAIInsightsRepository.triggerWeeklySummaryGeneration: restaurantId=")
                      + restaurantId);
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // toStdString gives UTF-8, the encoding the JSON library requires for its strings.
    body["restaurantId"] = restaurantId.toStdString();
    const std::shared_ptr<ZBoundedHttpClient> httpClient = shared->httpClient;
    // The first callback sends the prepared request through the bounded HTTP client with this
    // repository's own timeout, not through the transport of the backend client. The second
    // supplies the exception for a call made without a valid session.
    QCoro::Task<ZHttpResponse> request = ZFunctionCall::post(
        shared->dataSource->client(), kTriggerFunction, std::move(body), ZFunctionCall::Bearer::session,
        [httpClient](QUrl url, QString text, QMap<QString, QString> headers) {
            return httpClient->post(url, text, headers, kRequestTimeout);
        },
        [] {
            return std::make_exception_ptr(
                ZException(QStringLiteral("No valid Supabase session available for AI backfill trigger")));
        });
    const ZHttpResponse response = co_await std::move(request);
    // Only 200 counts as success; another 2xx status such as 202 or 204 is reported as a failure
    // too. The log line gets the status alone, while the shortened body goes into the exception.
    if (response.statusCode() != 200) {
        shared->logger->e(QStringLiteral("ZAIInsightsRepository.triggerWeeklySummaryGeneration: status=")
                          + QString::number(response.statusCode()));
        throw ZException(QStringLiteral("Failed to trigger weekly summary generation: ")
                         + truncateToCodePoints(QString::fromUtf8(response.body), kFailureBodyLimit));
    }
    // The last argument turns parse exceptions off, so an empty or malformed body gives a
    // discarded value. That case and valid JSON of another shape, such as a list, then end in the
    // same ZFormatException.
    const nlohmann::json reply = nlohmann::json::parse(response.body.cbegin(), response.body.cend(), nullptr, false);
    if (reply.is_discarded() || !reply.is_object())
        throw ZFormatException(
            QStringLiteral("ZAIInsightsRepository.triggerWeeklySummaryGeneration: the reply is not a JSON object"));
    shared->logger->d(QStringLiteral("ZAIInsightsRepository.triggerWeeklySummaryGeneration: reply=")
                      + QString::fromStdString(reply.dump()));
    co_return WeeklySummaryGenerationResult::fromJson(reply);
}
