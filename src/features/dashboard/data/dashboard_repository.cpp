/*
 * Reads feedback rows from the backend and turns them into dashboard figures, a daily rating trend
 * or a short raw list. Each of the three reads hands its arguments to a static coroutine that
 * takes them by value. The statistics and the trend share periodQuery() and the paged read, where
 * a decode step handles a response and a fold step adds it to the coroutine's own totals. The
 * statistics parse their rows in decode, the trend in fold. The recent list is a single limited
 * request without row checks.
 */
#include "features/dashboard/data/dashboard_repository.h"

#include "data/supabase/supabase_data_source.h"
#include "features/dashboard/domain/dashboard_stats_accumulator.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/paged_read.h"
#include "platform/backend/skipped_rows.h"
#include "platform/errors/z_exception.h"
#include "platform/http/abort_trigger.h"
#include "platform/time/instant.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

#include <QHash>

#include <optional>

const ZProvider<std::shared_ptr<ZDashboardRepository>> dashboardRepositoryProvider{
    QStringLiteral("dashboardRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZDashboardRepository>(ref.watch(supabaseDataSourceProvider), ref.watch(loggerProvider));
    }};

namespace {

const QString kTable = QStringLiteral("feedbacks");
// Every column of a feedback row except the guest's address hash.
const QString kFeedbackColumns =
    QStringLiteral("id,restaurant_id,table_id,rating,comment,tags,negative_tags,ai_analysis,created_at");
// The trend needs only a day and a rating from a row, so the larger columns are not transferred.
const QString kTrendColumns = QStringLiteral("rating,created_at");

// The restaurant's rows since `start` (all of them without a start), oldest first.
ZPostgrestQueryBuilder periodQuery(const ZSupabaseDataSource &dataSource, const QString &columns,
                                   const QString &restaurantId, const std::optional<QDateTime> &start)
{
    ZPostgrestQueryBuilder query = dataSource.client().from(kTable);
    query.select(columns).eq(QStringLiteral("restaurant_id"), restaurantId);
    // The bound is inclusive and sent in UTC, so a range starting at midnight in UTC+2 asks for
    // rows from 22:00 of the day before.
    if (start)
        query.gte(QStringLiteral("created_at"), ZInstant::fromDateTime(*start).toUtc().toIso8601String());
    // Rows with the same creation time need a second key: without it their order could differ
    // between page requests, and a row at a page border could be read twice or missed.
    query.order(QStringLiteral("created_at")).order(QStringLiteral("id"));
    return query;
}

ZFormatException notAList()
{
    return ZFormatException(QStringLiteral("ZDashboardRepository: the answer is not a list"));
}

const nlohmann::json &requireRows(const nlohmann::json &data)
{
    // An empty list passes; null or an object throws. The result refers to the argument, which
    // must outlive it.
    if (!data.is_array())
        throw notAList();
    return data;
}

// A JSON number as a whole number, cut toward zero; anything else fails the read.
qint64 ratingOf(const nlohmann::json &row)
{
    const auto rating = row.find("rating");
    if (rating == row.end() || !rating->is_number())
        throw ZFormatException(QStringLiteral("ZDashboardRepository.getRatingTrend: a row has no numeric rating"));
    // Whole numbers are taken directly, since a detour through double could lose digits beyond
    // 2^53.
    if (rating->is_number_integer())
        return rating->get<qint64>();
    const double value = rating->get<double>();
    // Converting a double outside the range of qint64 is undefined, and that range ends near
    // 9.22e18. Written as a negation, the test also rejects NaN, for which both comparisons are
    // false.
    if (!(value > -9.2e18 && value < 9.2e18))
        throw ZFormatException(QStringLiteral("ZDashboardRepository.getRatingTrend: a rating is out of range"));
    return qint64(value);
}

// The local calendar day of a row's creation time: "yyyy-MM-dd", the year always with four digits.
QString localDayKeyOf(const nlohmann::json &row)
{
    const auto createdAt = row.find("created_at");
    if (createdAt == row.end() || !createdAt->is_string())
        throw ZFormatException(QStringLiteral("ZDashboardRepository.getRatingTrend: a row has no created_at text"));
    const ZInstant instant = ZInstant::parse(QString::fromStdString(createdAt->get<std::string>()));
    // The day is taken after the change to local time: a row created at 23:30 UTC belongs to the
    // next day for a user in UTC+1.
    const QDate day = instant.toLocal().toDateTime().date();
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

} // namespace

ZDashboardRepository::ZDashboardRepository(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                           std::shared_ptr<QuenlarLogger> logger)
    : _dataSource(std::move(dataSource)), _logger(std::move(logger))
{}

QCoro::Task<DashboardStats> ZDashboardRepository::getDashboardStats(const QString &restaurantId, DashboardPeriod period,
                                                                    std::shared_ptr<ZAbortTrigger> cancel) const
{
    return _stats(_dataSource, _logger, restaurantId, period, std::move(cancel));
}

QCoro::Task<DashboardStats> ZDashboardRepository::_stats(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                         std::shared_ptr<QuenlarLogger> logger, QString restaurantId,
                                                         DashboardPeriod period, std::shared_ptr<ZAbortTrigger> cancel)
{
    logger->d(QStringLiteral("ZDashboardRepository.getDashboardStats: restaurantId=") + restaurantId
              + QStringLiteral(" period=") + dashboardPeriodName(period));
    // The start is fixed once before the first request, so the pages filter by the same moment
    // even when the read takes long.
    const std::optional<QDateTime> start = DashboardPeriodX::rangeStart(period, QDateTime::currentDateTime());
    // Each page is folded into statistics of its own on a worker thread as it comes in, row by row with the
    // record's own reading (a row it rejects is left out there and counted), each record dropped once added; the
    // pages' statistics are appended here, in page order. A page waiting for its turn holds its tallies only.
    const QString operation = QStringLiteral("ZDashboardRepository.getDashboardStats");
    struct FoldedPage {
        DashboardStatsAccumulator statistics;
        ZSkippedRows skipped;
        std::optional<qint64> received; // the rows of the answer; nothing when it is no list
        bool complete = true; // the body is read in full: the page is kept without it
    };
    // Captures the operation name by copy and tallies only into the page it returns, so pages
    // decoded at the same time share no totals.
    const auto decode = [operation](const ZHttpResponse &response) {
        FoldedPage page{DashboardStatsAccumulator::forPart(), ZSkippedRows(operation), {}};
        page.received = ZPostgrestQueryBuilder::readRows(response, [&page](const nlohmann::json &row) {
            std::optional<FeedbackModel> feedback;
            // The record is added only after fromJson() has finished, so a rejected row leaves no
            // partial tally behind.
            if (page.skipped.attempt([&] { feedback.emplace(FeedbackModel::fromJson(row)); }))
                page.statistics.add(*feedback);
        });
        return page;
    };
    DashboardStatsAccumulator statistics;
    // A row that cannot be read is left out of every figure and counted.
    ZSkippedRows skipped(operation);
    // References to the coroutine's locals are enough here, because its frame stays alive while it
    // waits for the read below.
    const auto fold = [&statistics, &skipped](const ZHttpResponse &, FoldedPage &page) {
        statistics.append(page.statistics);
        skipped.add(page.skipped);
        return page.received;
    };
    QCoro::Task<void> reading = ZPagedRead::fetch(periodQuery(*dataSource, kFeedbackColumns, restaurantId, start),
                                                  decode, fold, std::move(cancel));
    co_await std::move(reading);
    logger->d(QStringLiteral("ZDashboardRepository.getDashboardStats: total=") + QString::number(statistics.count()));
    if (skipped.count() > 0)
        logger->w(QStringLiteral("ZDashboardRepository.getDashboardStats: skipped=")
                  + QString::number(skipped.count()));
    skipped.report();
    DashboardStats stats = statistics.finish(period);
    // The accumulator gets only the rows that could be read, so the others are reported
    // separately: of 100 rows with 3 rejected, 97 are added and this becomes 3.
    stats.skippedFeedbacks = skipped.count();
    co_return stats;
}

QCoro::Task<QList<RatingTrendPoint>> ZDashboardRepository::getRatingTrend(const QString &restaurantId,
                                                                          DashboardPeriod period) const
{
    return _trend(_dataSource, _logger, restaurantId, period);
}

QCoro::Task<QList<RatingTrendPoint>> ZDashboardRepository::_trend(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                                  std::shared_ptr<QuenlarLogger> logger,
                                                                  QString restaurantId, DashboardPeriod period)
{
    logger->d(QStringLiteral("ZDashboardRepository.getRatingTrend: restaurantId=") + restaurantId
              + QStringLiteral(" period=") + dashboardPeriodName(period));
    const std::optional<QDateTime> start = DashboardPeriodX::rangeStart(period, QDateTime::currentDateTime());
    struct Day {
        QString key;
        double sum = 0.0;
        int count = 0;
    };
    // Rows arrive oldest first, so appending a day at its first row leaves the list in date order.
    // The hash finds a day by its key and stores positions, which stay right when the list grows
    // and moves its elements.
    QList<Day> days;
    QHash<QString, qsizetype> indexOfDay;
    // A row that cannot be read is left out of the trend.
    ZSkippedRows skipped(QStringLiteral("ZDashboardRepository.getRatingTrend"));
    const auto readRow = [&](const nlohmann::json &row) {
        if (!row.is_object())
            throw ZFormatException(QStringLiteral("ZDashboardRepository.getRatingTrend: a row is no object"));
        // Both values are read before any total changes. A row with a good date but no rating is
        // thus dropped without creating a day of count zero.
        const QString key = localDayKeyOf(row);
        const qint64 rating = ratingOf(row);
        auto found = indexOfDay.constFind(key);
        if (found == indexOfDay.constEnd()) {
            // The size before the append is the position of the new day: with two days present,
            // the third gets index 2.
            found = indexOfDay.insert(key, days.size());
            days.append(Day{key});
        }
        Day &day = days[*found];
        day.sum += double(rating);
        ++day.count;
    };
    const auto addRow = [&](const nlohmann::json &row) { skipped.attempt([&] { readRow(row); }); };
    // The rows are few columns; they are read where they are folded.
    const auto decode = [](const ZHttpResponse &) { return ZPagedRead::Unread(); };
    const auto fold = [&addRow](const ZHttpResponse &response, ZPagedRead::Unread) {
        return ZPostgrestQueryBuilder::readRows(response, addRow);
    };
    QCoro::Task<void> reading =
        ZPagedRead::fetch(periodQuery(*dataSource, kTrendColumns, restaurantId, start), decode, fold);
    co_await std::move(reading);
    skipped.report();
    QList<RatingTrendPoint> points;
    points.reserve(days.size());
    // A day is created together with its first rating, so the count is at least 1 and the division
    // is defined. Ratings of 5, 4 and 4 give 13 / 3, about 4.33.
    for (const Day &day : days)
        points.append(RatingTrendPoint{day.key, day.sum / day.count, day.count});
    logger->d(QStringLiteral("ZDashboardRepository.getRatingTrend: points=") + QString::number(points.size()));
    co_return points;
}

QCoro::Task<QList<nlohmann::json>> ZDashboardRepository::getRecentFeedbacks(const QString &restaurantId) const
{
    return _recent(_dataSource, _logger, restaurantId);
}

QCoro::Task<QList<nlohmann::json>> ZDashboardRepository::_recent(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                                 std::shared_ptr<QuenlarLogger> logger,
                                                                 QString restaurantId)
{
    logger->d(QStringLiteral("ZDashboardRepository.getRecentFeedbacks: restaurantId=") + restaurantId
              + QStringLiteral(" limit=") + QString::number(kRecentFeedbackCount));
    ZPostgrestQueryBuilder query = dataSource->client().from(kTable);
    // No start bound is set, so older rows fill the list when recent days have few; a restaurant
    // with fewer rows than the limit gets a shorter list.
    query.select(kFeedbackColumns)
        .eq(QStringLiteral("restaurant_id"), restaurantId)
        .order(QStringLiteral("created_at"), ZSortDirection::descending)
        .limit(kRecentFeedbackCount);
    QCoro::Task<ZPostgrestResponse> request = query.execute();
    const ZPostgrestResponse response = co_await std::move(request);
    QList<nlohmann::json> rows;
    // An answer that is not a list fails the call here, while the rows themselves are copied
    // unchecked. The reference from requireRows() points into response, which outlives the loop.
    for (const nlohmann::json &row : requireRows(response.data))
        rows.append(row);
    logger->d(QStringLiteral("ZDashboardRepository.getRecentFeedbacks: ") + QString::number(rows.size()));
    co_return rows;
}
