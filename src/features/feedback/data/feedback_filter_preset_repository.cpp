/*
 * Reads, creates and deletes a restaurant's saved feedback filters in one backend table. Each
 * public method hands its arguments, with copies of the two shared pointers, to a static coroutine
 * that builds the query, awaits it and logs. Rows become FeedbackFilterPreset objects through
 * fromJson, both when listing and after an insert.
 */
#include "features/feedback/data/feedback_filter_preset_repository.h"

#include "data/supabase/supabase_data_source.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/paged_read.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

const ZProvider<std::shared_ptr<ZFeedbackFilterPresetRepository>> feedbackFilterPresetRepositoryProvider{
    QStringLiteral("feedbackFilterPresetRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZFeedbackFilterPresetRepository>(ref.watch(supabaseDataSourceProvider),
                                                                 ref.watch(loggerProvider));
    }};

namespace {

const QString kPresetTable = QStringLiteral("restaurant_feedback_filter_presets");

} // namespace

ZFeedbackFilterPresetRepository::ZFeedbackFilterPresetRepository(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                                 std::shared_ptr<QuenlarLogger> logger)
    : _dataSource(std::move(dataSource)), _logger(std::move(logger))
{}

QCoro::Task<ZRowList<FeedbackFilterPreset>> ZFeedbackFilterPresetRepository::getPresets(QString restaurantId) const
{
    // This method is not a coroutine itself. The task it returns belongs to _list, which has no
    // `this`, so a read in progress does not need the repository to stay alive.
    return _list(_dataSource, _logger, std::move(restaurantId));
}

// The parameters are taken by value because a coroutine keeps them in its frame; a reference could
// dangle once the caller has moved on and the task is still suspended.
QCoro::Task<ZRowList<FeedbackFilterPreset>>
ZFeedbackFilterPresetRepository::_list(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                       std::shared_ptr<QuenlarLogger> logger, QString restaurantId)
{
    logger->d(QStringLiteral("ZFeedbackFilterPresetRepository.getPresets: restaurantId=") + restaurantId);
    ZPostgrestQueryBuilder query = dataSource->client().from(kPresetTable);
    // The second order key settles ties between presets with the same creation time. A paged read
    // needs such a fixed order, or a row could turn up on two pages or on none.
    query.select()
        .eq(QStringLiteral("restaurant_id"), restaurantId)
        .order(QStringLiteral("created_at"), ZSortDirection::ascending, ZNullsPlacement::nullsLast)
        .order(QStringLiteral("id"));
    // The query is moved into the reader and must not be used after this statement.
    QCoro::Task<ZRowList<FeedbackFilterPreset>> request = ZPagedRead::readList<FeedbackFilterPreset>(
        std::move(query), QStringLiteral("ZFeedbackFilterPresetRepository.getPresets"),
        [](const nlohmann::json &row) { return FeedbackFilterPreset::fromJson(row); });
    ZRowList<FeedbackFilterPreset> presets = co_await std::move(request);
    logger->d(QStringLiteral("ZFeedbackFilterPresetRepository.getPresets: ") + QString::number(presets.rows.size()));
    // Skipped rows do not fail the read: the others are returned, and the caller finds the number
    // in presets.skipped.
    if (presets.skipped > 0)
        logger->w(QStringLiteral("ZFeedbackFilterPresetRepository.getPresets: skipped=")
                  + QString::number(presets.skipped));
    co_return presets;
}

QCoro::Task<FeedbackFilterPreset>
ZFeedbackFilterPresetRepository::createPreset(FeedbackFiltersState filters, QString name, QString restaurantId) const
{
    return _create(_dataSource, _logger, std::move(filters), std::move(name), std::move(restaurantId));
}

QCoro::Task<FeedbackFilterPreset>
ZFeedbackFilterPresetRepository::_create(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                         std::shared_ptr<QuenlarLogger> logger, FeedbackFiltersState filters,
                                         QString name, QString restaurantId)
{
    logger->d(QStringLiteral("ZFeedbackFilterPresetRepository.createPreset: restaurantId=") + restaurantId
              + QStringLiteral(" name=") + name);
    // ordered_json keeps the keys in the order they are added, where plain nlohmann::json sorts
    // them. toStdString() gives UTF-8, which the JSON library expects.
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    row["restaurant_id"] = restaurantId.toStdString();
    row["name"] = name.toStdString();
    row["filters"] = filters.toPresetJson();
    ZPostgrestQueryBuilder query = dataSource->client().from(kPresetTable);
    // select() asks for the inserted row back and single() for one object instead of an array. The
    // returned preset is therefore built from what the database stored, including values that were
    // not in the row sent.
    query.insert(row).select();
    QCoro::Task<nlohmann::json> request = query.single();
    const nlohmann::json stored = co_await std::move(request);
    co_return FeedbackFilterPreset::fromJson(stored);
}

QCoro::Task<void> ZFeedbackFilterPresetRepository::deletePreset(QString id, QString restaurantId) const
{
    return _delete(_dataSource, _logger, std::move(id), std::move(restaurantId));
}

QCoro::Task<void> ZFeedbackFilterPresetRepository::_delete(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                           std::shared_ptr<QuenlarLogger> logger, QString id,
                                                           QString restaurantId)
{
    logger->d(QStringLiteral("ZFeedbackFilterPresetRepository.deletePreset: restaurantId=") + restaurantId
              + QStringLiteral(" id=") + id);
    ZPostgrestQueryBuilder query = dataSource->client().from(kPresetTable);
    // Both conditions must match, so an id that belongs to another restaurant deletes nothing.
    // Each filter narrows the delete; without them it would address the whole table.
    query.delete_().eq(QStringLiteral("restaurant_id"), restaurantId).eq(QStringLiteral("id"), id);
    QCoro::Task<ZPostgrestResponse> request = query.execute();
    co_await std::move(request);
    // If awaiting the request throws, this line is not reached and the exception goes to whoever
    // awaits the task.
    logger->d(QStringLiteral("ZFeedbackFilterPresetRepository.deletePreset: done"));
}
