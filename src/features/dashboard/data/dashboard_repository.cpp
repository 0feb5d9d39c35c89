#include "features/dashboard/data/dashboard_repository.h"

#include "data/supabase/supabase_data_source.h"
#include "features/dashboard/domain/dashboard_stats_accumulator.h"
#include "features/feedback/domain/feedback_list_reader.h"
#include "platform/async/worker_thread.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/skipped_rows.h"
#include "platform/errors/z_exception.h"
#include "platform/http/abort_trigger.h"
#include "platform/time/instant.h"
#include "utils/quenlar_logger.h"

#include <QHash>
#include <QScopeGuard>

#include <deque>
#include <functional>
#include <optional>
#include <type_traits>

namespace {

const QString kTable = QStringLiteral("feedbacks");
// Every column of a feedback row except the guest's address hash.
const QString kFeedbackColumns =
    QStringLiteral("id,restaurant_id,table_id,rating,comment,tags,negative_tags,ai_analysis,created_at");
const QString kTrendColumns = QStringLiteral("rating,created_at");

// The restaurant's rows since `start` (all of them without a start), oldest first.
ZPostgrestQueryBuilder periodQuery(const ZSupabaseDataSource &dataSource, const QString &columns,
                                   const QString &restaurantId, const std::optional<QDateTime> &start)
{
    ZPostgrestQueryBuilder query = dataSource.client().from(kTable);
    query.select(columns).eq(QStringLiteral("restaurant_id"), restaurantId);
    if (start)
        query.gte(QStringLiteral("created_at"), ZInstant::fromDateTime(*start).toUtc().toIso8601String());
    query.order(QStringLiteral("created_at")).order(QStringLiteral("id"));
    return query;
}

ZFormatException notAList()
{
    return ZFormatException(QStringLiteral("ZDashboardRepository: the answer is not a list"));
}

const nlohmann::json &requireRows(const nlohmann::json &data)
{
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
    if (rating->is_number_integer())
        return rating->get<qint64>();
    const double value = rating->get<double>();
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
    const QDate day = instant.toLocal().toDateTime().date();
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

// What a page whose body is read where it is folded is read into beforehand.
struct Unread {};

// A page's answer and what its body was read into off the calling thread.
template <typename Decoded>
struct DecodedPage {
    ZHttpResponse response;
    Decoded decoded;
};

// A page's answer, its body then read by `decode` on a worker thread: pages come in and are read side by side,
// while the calling thread folds the ones before them. A page that needs no reading (Unread) stays here; one
// that `decode` read in full (`complete`) is kept without its body.
template <typename Decode>
QCoro::Task<DecodedPage<std::invoke_result_t<Decode &, const ZHttpResponse &>>> decodedAnswer(ZHttpResponse response,
                                                                                              Decode decode)
{
    using Decoded = std::invoke_result_t<Decode &, const ZHttpResponse &>;
    if constexpr (std::is_same_v<Decoded, Unread>) {
        co_return DecodedPage<Decoded>{std::move(response), {}};
    } else {
        auto work = [decode, response] { return decode(response); };
        QCoro::Task<Decoded> reading = onWorkerThread(std::move(work));
        Decoded decoded = co_await std::move(reading);
        // What was read in full needs its body no longer; the page may wait for its turn a while.
        if (decoded.complete)
            response.body = QByteArray();
        co_return DecodedPage<Decoded>{std::move(response), std::move(decoded)};
    }
}

// The pages of a read after the first, in order. At most `kPagesInFlight` requests are out at a time, and the
// next one is asked as soon as an answer is in, while the answers before it are read and folded; at most
// `kPagesHeld` pages wait behind the one being folded, so that a late page holds up only so much. A page holds the
// window weakly: one that ends after the read is over touches nothing of it.
template <typename Decoded>
class PageWindow : public std::enable_shared_from_this<PageWindow<Decoded>> {
public:
    using Ask = std::function<QCoro::Task<ZHttpResponse>(qint64 offset)>;
    using Read = std::function<QCoro::Task<DecodedPage<Decoded>>(ZHttpResponse)>;
    static constexpr qsizetype kPagesHeld = ZDashboardRepository::kPagesInFlight;

    // `lastPlanned`: the last offset that is asked without waiting for the pages before it; once `stop` fired (the
    // read was cancelled or is over) nothing more is asked.
    PageWindow(Ask ask, Read read, qint64 next, qint64 lastPlanned, std::shared_ptr<ZAbortTrigger> stop)
        : _ask(std::move(ask)), _read(std::move(read)), _next(next), _lastPlanned(lastPlanned), _stop(std::move(stop))
    {}

    // Asks the planned pages there is room for.
    void fill()
    {
        // A page answered while it is being asked (by a transport that answers at once) does not ask from inside.
        if (_filling || _stop->isTriggered())
            return;
        _filling = true;
        while (_requestsOut < ZDashboardRepository::kPagesInFlight && qsizetype(_pages.size()) < kPagesHeld
               && _next <= _lastPlanned)
            askNext();
        _filling = false;
    }

    // The next page; past the planned ones (rows added since the count) it is asked now, one at a time.
    QCoro::Task<DecodedPage<Decoded>> take()
    {
        // Every answer and every take fills the window, so it is empty only past the planned pages.
        if (_pages.empty())
            askNext();
        QCoro::Task<DecodedPage<Decoded>> page = std::move(_pages.front());
        _pages.pop_front();
        // The room the page leaves: the answers behind it may all be in already, and none would ask again.
        fill();
        return page;
    }

private:
    void askNext()
    {
        ++_requestsOut;
        _pages.push_back(page(this->weak_from_this(), _ask(_next)));
        _next += ZDashboardRepository::kPageSize;
    }

    static QCoro::Task<DecodedPage<Decoded>> page(std::weak_ptr<PageWindow> window, QCoro::Task<ZHttpResponse> request)
    {
        std::optional<ZHttpResponse> response;
        std::exception_ptr failure;
        try {
            response = co_await std::move(request);
        } catch (...) {
            failure = std::current_exception();
        }
        Read read;
        if (const std::shared_ptr<PageWindow> self = window.lock()) {
            --self->_requestsOut;
            read = self->_read;
            // A failed page ends the read at its turn: nothing more is asked for it.
            if (!failure)
                self->fill();
        }
        if (failure)
            std::rethrow_exception(failure);
        if (!read)
            co_return DecodedPage<Decoded>{};
        QCoro::Task<DecodedPage<Decoded>> reading = read(std::move(*response));
        co_return co_await std::move(reading);
    }

    Ask _ask;
    Read _read;
    qint64 _next;
    qint64 _lastPlanned;
    std::shared_ptr<ZAbortTrigger> _stop;
    int _requestsOut = 0;
    bool _filling = false;
    std::deque<QCoro::Task<DecodedPage<Decoded>>> _pages;
};

// Every row of a filtered and ordered query, page by page. Each page's answer is read by `decode` on a worker
// thread (safe there: it owns its copy of the answer) and then given with what it read to `fold` on the calling
// thread, strictly in page order; `fold` gives the page's number of rows, or nothing when the body is no list.
// `cancel` (optional) aborts the pages in flight.
template <typename Decode, typename Fold>
QCoro::Task<void> fetchFeedbackRows(std::shared_ptr<ZBackendContext> context, ZPostgrestQueryBuilder query,
                                    Decode decode, Fold fold, std::shared_ptr<ZAbortTrigger> cancel)
{
    using Decoded = std::invoke_result_t<Decode &, const ZHttpResponse &>;
    constexpr qint64 kPageSize = ZDashboardRepository::kPageSize;
    // Every page of this read carries its own trigger: it fires with `cancel`, and when the read ends for any
    // reason, so that no page is left running once the read is over.
    const auto pages = std::make_shared<ZAbortTrigger>();
    if (cancel) {
        if (cancel->isTriggered())
            pages->trigger();
        QObject::connect(cancel.get(), &ZAbortTrigger::triggered, pages.get(), &ZAbortTrigger::trigger);
    }
    const auto endOfRead = qScopeGuard([&pages] { pages->trigger(); });
    query.abortOn(pages);
    const auto request = [context](ZPostgrestQueryBuilder pageQuery, qint64 offset) {
        pageQuery.range(offset, offset + kPageSize - 1);
        return ZPostgrestQueryBuilder::send(context, pageQuery.buildRequest(ZPostgrestQueryBuilder::Cardinality::list));
    };
    const auto read = [decode](ZHttpResponse response) { return decodedAnswer(std::move(response), decode); };
    // A page is folded when it is its turn and dropped then: at most the pages of the window are held besides.
    const auto foldPage = [&fold](DecodedPage<Decoded> &page) {
        const std::optional<qint64> rows = fold(page.response, page.decoded);
        if (!rows)
            throw notAList();
        return *rows;
    };

    // The first page also says how many rows there are: the pages after it are asked as soon as its answer is
    // in, while it is read.
    ZPostgrestQueryBuilder firstQuery = query;
    firstQuery.countExact();
    // Requests and their tasks are locals: GCC 12 destroys some temporaries of a co_await expression twice.
    QCoro::Task<ZHttpResponse> firstRequest = request(firstQuery, 0);
    ZHttpResponse firstResponse = co_await std::move(firstRequest);
    const std::optional<qint64> total = ZPostgrestQueryBuilder::totalCount(firstResponse);
    // The offsets that count still holds rows at, a multiple of 1000 included (its page comes back empty and ends
    // the read). Without a count the pages are asked one after the other.
    const qint64 lastPlanned = total ? *total / kPageSize * kPageSize : 0;
    const auto window = std::make_shared<PageWindow<Decoded>>(
        [request, query](qint64 offset) { return request(query, offset); }, read, kPageSize, lastPlanned, pages);
    window->fill();
    QCoro::Task<DecodedPage<Decoded>> firstReading = read(std::move(firstResponse));
    DecodedPage<Decoded> firstPage = co_await std::move(firstReading);
    // A short first page ends the read, whatever the count said; the pages asked beside it are dropped.
    if (foldPage(firstPage) < kPageSize)
        co_return;
    firstPage = {};
    for (;;) {
        QCoro::Task<DecodedPage<Decoded>> waiting = window->take();
        DecodedPage<Decoded> page = co_await std::move(waiting);
        if (foldPage(page) < kPageSize)
            co_return;
    }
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
    const std::optional<QDateTime> start = DashboardPeriodX::rangeStart(period, QDateTime::currentDateTime());
    // Each row is folded into the statistics as its page comes in, and dropped. A page of plain rows is read
    // straight into records on a worker thread; any other page is read row by row as JSON on this one, which also
    // says what is wrong with it.
    struct Records {
        std::vector<FeedbackModel> rows;
        bool complete = false; // the body was a list of plain rows, all of them read
    };
    const auto decode = [](const ZHttpResponse &response) {
        Records records;
        records.complete = FeedbackListReader::read(response.body, records.rows);
        return records;
    };
    DashboardStatsAccumulator statistics;
    // A row that cannot be read is left out of every figure and counted.
    ZSkippedRows skipped(QStringLiteral("ZDashboardRepository.getDashboardStats"));
    const auto fold = [&statistics, &skipped](const ZHttpResponse &response,
                                              Records &records) -> std::optional<qint64> {
        if (records.complete) {
            for (const FeedbackModel &feedback : records.rows)
                statistics.add(feedback);
            return qint64(records.rows.size());
        }
        return ZPostgrestQueryBuilder::readRows(response, [&statistics, &skipped](const nlohmann::json &row) {
            skipped.attempt([&] { statistics.add(FeedbackModel::fromJson(row)); });
        });
    };
    QCoro::Task<void> reading = fetchFeedbackRows(dataSource->client().context(),
                                                  periodQuery(*dataSource, kFeedbackColumns, restaurantId, start),
                                                  decode, fold, std::move(cancel));
    co_await std::move(reading);
    logger->d(QStringLiteral("ZDashboardRepository.getDashboardStats: total=") + QString::number(statistics.count()));
    if (skipped.count() > 0)
        logger->w(QStringLiteral("ZDashboardRepository.getDashboardStats: skipped=")
                  + QString::number(skipped.count()));
    skipped.report();
    DashboardStats stats = statistics.finish(period);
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
    QList<Day> days;
    QHash<QString, qsizetype> indexOfDay;
    // A row that cannot be read is left out of the trend.
    ZSkippedRows skipped(QStringLiteral("ZDashboardRepository.getRatingTrend"));
    const auto readRow = [&](const nlohmann::json &row) {
        if (!row.is_object())
            throw ZFormatException(QStringLiteral("ZDashboardRepository.getRatingTrend: a row is no object"));
        const QString key = localDayKeyOf(row);
        const qint64 rating = ratingOf(row);
        auto found = indexOfDay.constFind(key);
        if (found == indexOfDay.constEnd()) {
            found = indexOfDay.insert(key, days.size());
            days.append(Day{key});
        }
        Day &day = days[*found];
        day.sum += double(rating);
        ++day.count;
    };
    const auto addRow = [&](const nlohmann::json &row) { skipped.attempt([&] { readRow(row); }); };
    // The rows are few columns; they are read where they are folded.
    const auto decode = [](const ZHttpResponse &) { return Unread(); };
    const auto fold = [&addRow](const ZHttpResponse &response, Unread) {
        return ZPostgrestQueryBuilder::readRows(response, addRow);
    };
    QCoro::Task<void> reading = fetchFeedbackRows(
        dataSource->client().context(), periodQuery(*dataSource, kTrendColumns, restaurantId, start), decode, fold, {});
    co_await std::move(reading);
    skipped.report();
    QList<RatingTrendPoint> points;
    points.reserve(days.size());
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
    query.select(kFeedbackColumns)
        .eq(QStringLiteral("restaurant_id"), restaurantId)
        .order(QStringLiteral("created_at"), ZSortDirection::descending)
        .limit(kRecentFeedbackCount);
    QCoro::Task<ZPostgrestResponse> request = query.execute();
    const ZPostgrestResponse response = co_await std::move(request);
    QList<nlohmann::json> rows;
    for (const nlohmann::json &row : requireRows(response.data))
        rows.append(row);
    logger->d(QStringLiteral("ZDashboardRepository.getRecentFeedbacks: ") + QString::number(rows.size()));
    co_return rows;
}
