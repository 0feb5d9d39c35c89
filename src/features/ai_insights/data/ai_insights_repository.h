#pragma once

#include "features/ai_insights/domain/ai_summary_model.h"
#include "features/ai_insights/domain/weekly_summary_generation_result.h"
#include "platform/backend/postgrest_query_builder.h"
#include "platform/backend/row_list.h"
#include "platform/time/instant.h"
#include "utils/bounded_http_client_handle.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class QuenlarLogger;
class ZBoundedHttpClient;
class ZSupabaseDataSource;

// The AI weekly summaries: the table ai_summaries and the edge function summary-generate-weekly-trigger. It keeps the
// data source, the logger and the HTTP client (a private one with its defaults when none is given, closed with the
// repository); its weekly-summary generation request is fixed at 60 seconds. Nothing is caught but the deletion
// check: backend failures reach the caller unchanged; a row of a list that AISummaryModel::fromJson rejects is left
// out of it and counted (one crash report per list), a single row it rejects fails its read. Every read
// is restricted to the given restaurant; the backend decides whose restaurants a user may read.
class ZAIInsightsRepository {
public:
    static constexpr std::chrono::seconds kRequestTimeout{60};
    static constexpr int kWeeklyLimit = 10;

    ZAIInsightsRepository(std::shared_ptr<ZSupabaseDataSource> dataSource, std::shared_ptr<QuenlarLogger> logger,
                          std::shared_ptr<ZBoundedHttpClient> httpClient = nullptr);

    const std::shared_ptr<ZBoundedHttpClient> &httpClient() const { return _httpClient.get(); }
    bool ownsHttpClient() const { return _httpClient.isOwned(); }

    // The ten newest finished weeks, newest period first.
    QCoro::Task<ZRowList<AISummaryModel>> getWeeklySummaries(const QString &restaurantId) const;
    // The newest summary of the week in progress that starts on `periodStartKey` ("yyyy-MM-dd"), or none.
    QCoro::Task<std::optional<AISummaryModel>> getCurrentWeeklySummary(const QString &restaurantId,
                                                                       const QString &periodStartKey) const;
    // The current week's summary, when there is one, then the finished weeks.
    QCoro::Task<ZRowList<AISummaryModel>> getInsightSummaries(const QString &restaurantId,
                                                              const QString &currentPeriodStartKey) const;
    // The restaurant's weekly or current-week summary of that id, or none.
    QCoro::Task<std::optional<AISummaryModel>> getWeeklySummaryById(const QString &restaurantId,
                                                                    const QString &summaryId) const;
    // How many of the restaurant's feedbacks were created from `start` to `end`, both included: the backend's
    // exact count, however many rows one reply may carry.
    QCoro::Task<qint64> getFeedbackCountInPeriod(const QString &restaurantId, const ZInstant &start,
                                                 const ZInstant &end) const;
    // Deletes one summary of the restaurant; fails with ZStateError "Summary could not be deleted." when no row
    // was deleted (already gone, or another restaurant's).
    QCoro::Task<void> deleteSummary(const QString &restaurantId, const QString &summaryId) const;
    // Asks the backend to write the restaurant's current summaries (one attempt, 60 seconds).
    QCoro::Task<WeeklySummaryGenerationResult> triggerWeeklySummaryGeneration(const QString &restaurantId) const;

private:
    struct Collaborators {
        std::shared_ptr<ZSupabaseDataSource> dataSource;
        std::shared_ptr<QuenlarLogger> logger;
        std::shared_ptr<ZBoundedHttpClient> httpClient;
    };
    using Shared = std::shared_ptr<const Collaborators>;

    // The coroutines hold their collaborators by value, so a call outlives the repository object safely.
    static QCoro::Task<ZRowList<AISummaryModel>> _weekly(Shared shared, QString restaurantId);
    static QCoro::Task<nlohmann::json> _weeklyRows(Shared shared, QString restaurantId);
    static QCoro::Task<std::optional<AISummaryModel>> _current(Shared shared, QString restaurantId, QString key);
    static QCoro::Task<std::optional<nlohmann::json>> _currentRow(Shared shared, QString restaurantId, QString key);
    static QCoro::Task<ZRowList<AISummaryModel>> _insights(Shared shared, QString restaurantId, QString key);
    static QCoro::Task<std::optional<AISummaryModel>> _byId(Shared shared, QString restaurantId, QString summaryId);
    static QCoro::Task<qint64> _count(Shared shared, QString restaurantId, ZInstant start, ZInstant end);
    static QCoro::Task<void> _delete(Shared shared, QString restaurantId, QString summaryId);
    static QCoro::Task<WeeklySummaryGenerationResult> _trigger(Shared shared, QString restaurantId);
    // The row of a zero-or-one read as a summary.
    static QCoro::Task<std::optional<AISummaryModel>> _maybeOne(ZPostgrestQueryBuilder query);

    ZBoundedHttpClientHandle _httpClient;
    Shared _shared;
};
