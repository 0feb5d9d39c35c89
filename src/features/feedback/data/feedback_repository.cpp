/*
 * Turns feed requests, lookups by id and deletions into backend calls, and the JSON answers into
 * FeedbackModel values. Each public method hands over to a static coroutine that does the work.
 * The feed goes through a procedure that continues from a cursor, while the lookup and the
 * deletion address the table directly and expect one row or none. Nothing is caught here, so a
 * failure travels to whoever awaits the task.
 */
#include "features/feedback/data/feedback_repository.h"

#include "data/supabase/supabase_data_source.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/skipped_rows.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

const ZProvider<std::shared_ptr<ZFeedbackRepository>> feedbackRepositoryProvider{
    QStringLiteral("feedbackRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZFeedbackRepository>(ref.watch(supabaseDataSourceProvider), ref.watch(loggerProvider));
    }};

namespace {

const QString kFeedbackTable = QStringLiteral("feedbacks");
// Only the lookup by id names its columns; for the feed, the procedure decides what a row holds.
const QString kDetailColumns =
    QStringLiteral("id, restaurant_id, table_id, rating, comment, tags, negative_tags, ai_analysis, created_at");

// An empty optional becomes JSON null instead of a missing key: a rating of 4 gives 4, no rating
// gives null.
template <typename T, typename F>
nlohmann::ordered_json orNull(const std::optional<T> &value, F write)
{
    return value ? nlohmann::ordered_json(write(*value)) : nlohmann::ordered_json();
}

QString orNullText(const std::optional<QString> &value) { return value.value_or(QStringLiteral("null")); }

} // namespace

ZFeedbackRepository::ZFeedbackRepository(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                         std::shared_ptr<QuenlarLogger> logger)
    : _dataSource(std::move(dataSource)), _logger(std::move(logger))
{}

QString ZFeedbackRepository::wireInstant(const ZInstant &instant)
{
    // The removal below counts from the end and relies on six fraction digits before the "Z". The
    // last four characters are then "000Z", and taking three of them at size - 4 leaves the
    // milliseconds and the "Z".
    QString text = instant.toUtc().toIso8601String(ZInstant::UtcSuffix::Z);
    // "...:00.123000Z" -> "...:00.123Z" when the instant has no microseconds of its own.
    if (instant.microsecondsSinceEpoch() % 1000 == 0)
        text.remove(text.size() - 4, 3);
    return text;
}

QCoro::Task<ZRowList<FeedbackModel>> ZFeedbackRepository::getFeedbacks(PageRequest request) const
{
    // The shared pointers are copied into the static coroutine's frame. A member coroutine would
    // keep only `this`, which may be gone by the time the answer arrives.
    return _page(_dataSource, _logger, std::move(request));
}

QCoro::Task<ZRowList<FeedbackModel>> ZFeedbackRepository::_page(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                                std::shared_ptr<QuenlarLogger> logger,
                                                                PageRequest request)
{
    logger->d(QStringLiteral("ZFeedbackRepository.getFeedbacks: restaurantId=") + request.restaurantId
              + QStringLiteral(" filterCategory=")
              + (request.category ? QStringLiteral("FeedbackCategory.") + FeedbackCategoryX::id(*request.category)
                                  : QStringLiteral("null"))
              + QStringLiteral(" polarityScope=") + FeedbackFilterNames::logText(request.polarityScope)
              + QStringLiteral(" rating=")
              + (request.rating ? QString::number(*request.rating) : QStringLiteral("null"))
              + QStringLiteral(" tableId=") + orNullText(request.tableId) + QStringLiteral(" since=")
              + (request.since ? request.since->toIso8601String() : QStringLiteral("null")) + QStringLiteral(" limit=")
              + QString::number(pageSize) + QStringLiteral(" hasCursor=")
              + (request.cursor ? QStringLiteral("true") : QStringLiteral("false")));
    // Because this runs inside the coroutine, the failure reaches the caller when it awaits the
    // task, not at the call itself. An offset of 20 with a cursor passes and is then ignored, as
    // only the cursor places the page.
    if (request.offset != 0 && !request.cursor)
        throw ZArgumentError(QStringLiteral("offset"),
                             QStringLiteral("Offset pagination is not stable; provide the previous page cursor."),
                             QString::number(request.offset));
    const auto text = [](const QString &value) { return value.toStdString(); };
    const auto instant = [](const ZInstant &value) { return wireInstant(value).toStdString(); };
    // Every parameter is set on every call, with null where a filter is absent.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["p_restaurant_id"] = request.restaurantId.toStdString();
    params["p_category"] = orNull(
        request.category, [](FeedbackCategory category) { return FeedbackCategoryX::id(category).toStdString(); });
    params["p_polarity_scope"] = FeedbackFilterNames::name(request.polarityScope).toStdString();
    params["p_rating"] = orNull(request.rating, [](int stars) { return stars; });
    params["p_table_id"] = orNull(request.tableId, text);
    params["p_since"] = orNull(request.since, instant);
    // The two cursor parameters are either both set or both null, since they come from the same
    // optional. The instant goes through wireInstant and keeps its microseconds; rounding it would
    // shift the point where the page continues.
    params["p_cursor_created_at"] =
        request.cursor ? nlohmann::ordered_json(instant(request.cursor->createdAt)) : nlohmann::ordered_json();
    params["p_cursor_id"] =
        request.cursor ? nlohmann::ordered_json(request.cursor->id.toStdString()) : nlohmann::ordered_json();
    params["p_limit"] = pageSize;
    QCoro::Task<nlohmann::json> call = dataSource->client().rpc(QStringLiteral("feedback_feed_page"), params);
    const nlohmann::json reply = co_await std::move(call);
    // An answer that is no list fails the whole page, unlike a single unreadable row, which is
    // only left out below.
    if (!reply.is_array())
        throw ZFormatException(QStringLiteral("ZFeedbackRepository.getFeedbacks: the answer is not a list"));
    // The rows alone do not tell whether the page was full: 20 received rows of which 2 cannot be
    // read give 18 rows and a skipped count of 2. Add both before comparing with pageSize.
    ZRowList<FeedbackModel> page =
        ZSkippedRows::readList<FeedbackModel>(reply, QStringLiteral("ZFeedbackRepository.getFeedbacks"),
                                              [](const nlohmann::json &row) { return FeedbackModel::fromJson(row); });
    logger->d(QStringLiteral("ZFeedbackRepository.getFeedbacks: count=") + QString::number(page.rows.size()));
    if (page.skipped > 0)
        logger->w(QStringLiteral("ZFeedbackRepository.getFeedbacks: skipped=") + QString::number(page.skipped));
    co_return page;
}

QCoro::Task<std::optional<FeedbackModel>> ZFeedbackRepository::getFeedbackById(QString id) const
{
    return _byId(_dataSource, _logger, std::move(id));
}

QCoro::Task<std::optional<FeedbackModel>> ZFeedbackRepository::_byId(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                                     std::shared_ptr<QuenlarLogger> logger, QString id)
{
    logger->d(QStringLiteral("ZFeedbackRepository.getFeedbackById: id=") + id);
    ZPostgrestQueryBuilder query = dataSource->client().from(kFeedbackTable);
    query.select(kDetailColumns).eq(QStringLiteral("id"), id);
    QCoro::Task<std::optional<nlohmann::json>> request = query.maybeSingle();
    const std::optional<nlohmann::json> row = co_await std::move(request);
    // A missing row is an ordinary result here, whereas the deletion below treats it as a failure.
    if (!row)
        co_return std::nullopt;
    co_return FeedbackModel::fromJson(*row);
}

QCoro::Task<void> ZFeedbackRepository::deleteFeedback(QString id) const
{
    return _delete(_dataSource, _logger, std::move(id));
}

QCoro::Task<void> ZFeedbackRepository::_delete(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                               std::shared_ptr<QuenlarLogger> logger, QString id)
{
    logger->d(QStringLiteral("ZFeedbackRepository.deleteFeedback: id=") + id);
    ZPostgrestQueryBuilder query = dataSource->client().from(kFeedbackTable);
    // The deletion asks for the id of the deleted row. Without that, the answer could not tell a
    // deletion from a filter that matched nothing.
    query.delete_().eq(QStringLiteral("id"), id).select(QStringLiteral("id"));
    QCoro::Task<std::optional<nlohmann::json>> request = query.maybeSingle();
    const std::optional<nlohmann::json> deleted = co_await std::move(request);
    // A second deletion of the same id ends here too, because the first one left no row to return.
    if (!deleted) {
        logger->w(QStringLiteral("ZFeedbackRepository.deleteFeedback: no rows deleted for id=") + id);
        throw ZStateError(QStringLiteral("Feedback could not be deleted."));
    }
}
