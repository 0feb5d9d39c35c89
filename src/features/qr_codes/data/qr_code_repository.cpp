/*
 * Reads and changes a restaurant's tables and QR code designs through a Supabase backend, turning
 * JSON rows into TableModel and ZQrCodeDesignRecord values. Each public method hands its
 * arguments, the data source and the logger to an underscore-prefixed coroutine that does the
 * work. Lists and single-table changes use query builders, while bulk creation and design changes
 * call database functions. The repository caches no rows, so callers work with the values a call
 * returns.
 */
#include "features/qr_codes/data/qr_code_repository.h"

#include "data/supabase/supabase_data_source.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/paged_read.h"
#include "platform/errors/z_exception.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

#include <QUuid>

// Passes no UUID generator, so a repository obtained here makes its tokens with newToken().
const ZProvider<std::shared_ptr<ZQRCodeRepository>> qrCodeRepositoryProvider{
    QStringLiteral("qrCodeRepositoryProvider"), [](ZRef &ref) {
        return std::make_shared<ZQRCodeRepository>(ref.watch(supabaseDataSourceProvider), ref.watch(loggerProvider));
    }};

namespace {

const QString kTable = QStringLiteral("restaurant_tables");
const QString kDesignTable = QStringLiteral("restaurant_qr_designs");

// Gives a random UUID in its 36-character form with hyphens and without the braces QUuid adds by
// default.
QString newToken() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

} // namespace

// An empty generator is replaced by newToken(), so createTable() can call _uuidGenerator without
// testing it first.
ZQRCodeRepository::ZQRCodeRepository(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                     std::shared_ptr<QuenlarLogger> logger, UuidGenerator uuidGenerator)
    : _dataSource(std::move(dataSource)), _logger(std::move(logger)),
      _uuidGenerator(uuidGenerator ? std::move(uuidGenerator) : UuidGenerator(&newToken))
{}

// Not a coroutine itself: it returns the task of _getTables, which holds copies of the arguments.
// The caller's string and this repository therefore need not outlive the request.
QCoro::Task<ZRowList<TableModel>> ZQRCodeRepository::getTables(const QString &restaurantId) const
{
    return _getTables(_dataSource, _logger, restaurantId);
}

// Parameters are taken by value because a coroutine keeps its parameters in its frame. A reference
// could dangle once the caller moves on while the request is suspended. The other
// underscore-prefixed coroutines follow the same rule, and _createBulkTables also awaits this one
// directly.
QCoro::Task<ZRowList<TableModel>> ZQRCodeRepository::_getTables(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                                std::shared_ptr<QuenlarLogger> logger,
                                                                QString restaurantId)
{
    logger->d(QStringLiteral("ZQRCodeRepository.getTables: restaurantId=") + restaurantId);
    // Requests and their tasks are locals: GCC 12 destroys some temporaries of a co_await expression twice.
    ZPostgrestQueryBuilder query = dataSource->client().from(kTable);
    // Oldest tables come first, and rows without a creation time go last. The id breaks ties, so
    // tables created at the same moment keep one fixed order between requests.
    query.select()
        .eq(QStringLiteral("restaurant_id"), restaurantId)
        .order(QStringLiteral("created_at"), ZSortDirection::ascending, ZNullsPlacement::nullsLast)
        .order(QStringLiteral("id"));
    // The query is moved into the read and must not be used afterwards. The lambda converts one
    // row at a time.
    QCoro::Task<ZRowList<TableModel>> request =
        ZPagedRead::readList<TableModel>(std::move(query), QStringLiteral("ZQRCodeRepository.getTables"),
                                         [](const nlohmann::json &row) { return TableModel::fromJson(row); });
    ZRowList<TableModel> tables = co_await std::move(request);
    logger->d(QStringLiteral("ZQRCodeRepository.getTables: ") + QString::number(tables.rows.size()));
    // Skipped rows do not fail the call. The count is logged and also stays in the returned
    // ZRowList, so a caller can tell that the list is incomplete.
    if (tables.skipped > 0)
        logger->w(QStringLiteral("ZQRCodeRepository.getTables: skipped=") + QString::number(tables.skipped));
    co_return tables;
}

// The token is generated here, before the coroutine is entered, so _createTable needs no access to
// the generator member.
QCoro::Task<TableModel> ZQRCodeRepository::createTable(const QString &restaurantId, const QString &label) const
{
    return _createTable(_dataSource, _logger, restaurantId, label, _uuidGenerator());
}

QCoro::Task<TableModel> ZQRCodeRepository::_createTable(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                        std::shared_ptr<QuenlarLogger> logger, QString restaurantId,
                                                        QString label, QString token)
{
    logger->d(QStringLiteral("ZQRCodeRepository.createTable: restaurantId=") + restaurantId + QStringLiteral(" label=")
              + label);
    // Only these three columns are sent. The id and any other column of the new row are known only
    // from the stored row that comes back.
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    row["restaurant_id"] = restaurantId.toStdString();
    row["label"] = label.toStdString();
    row["qr_code_token"] = token.toStdString();
    ZPostgrestQueryBuilder query = dataSource->client().from(kTable);
    // select() after insert() asks for the inserted row in the answer; without it there would be
    // no row to build the TableModel from.
    query.insert(row).select();
    // single() asks for one object instead of a list, which is the shape TableModel::fromJson gets
    // here.
    QCoro::Task<nlohmann::json> request = query.single();
    const nlohmann::json stored = co_await std::move(request);
    TableModel created = TableModel::fromJson(stored);
    logger->d(QStringLiteral("ZQRCodeRepository.createTable: id=") + created.id());
    co_return created;
}

// Adds count tables labelled with the prefix and consecutive numbers, and returns the rows the
// database reports back. No tokens are passed from here, unlike in createTable().
QCoro::Task<QList<TableModel>> ZQRCodeRepository::createBulkTables(const QString &restaurantId, int count,
                                                                   const QString &prefix) const
{
    return _createBulkTables(_dataSource, _logger, restaurantId, count, prefix);
}

// Works in two round trips: it first reads the existing tables to find the starting number, then
// sends all new labels in one database call.
QCoro::Task<QList<TableModel>> ZQRCodeRepository::_createBulkTables(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                                    std::shared_ptr<QuenlarLogger> logger,
                                                                    QString restaurantId, int count, QString prefix)
{
    logger->d(QStringLiteral("ZQRCodeRepository.createBulkTables: restaurantId=") + restaurantId
              + QStringLiteral(" count=") + QString::number(count));
    // Checked before any request is made. As this is a coroutine, the exception reaches the caller
    // when the task is awaited. Zero is allowed: both requests still run, the second with an empty
    // label list.
    if (count < 0)
        throw ZArgumentError(QStringLiteral("count"), QStringLiteral("Must not be negative."), QString::number(count));
    QCoro::Task<ZRowList<TableModel>> existing = _getTables(dataSource, logger, restaurantId);
    const ZRowList<TableModel> tables = co_await std::move(existing);
    // The starting number depends on the tables just read, so this read has to finish before
    // labels can be built.
    const qint64 first = nextAutoTableNumber(tables.rows);
    nlohmann::ordered_json labels = nlohmann::ordered_json::array();
    // With prefix "Table", first = 5 and count = 3 the labels are "Table 5", "Table 6" and "Table
    // 7". The sum is computed in 64 bits because first is a qint64.
    for (int i = 0; i < count; ++i)
        labels.push_back((prefix + QLatin1Char(' ') + QString::number(first + i)).toStdString());
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["p_restaurant_id"] = restaurantId.toStdString();
    params["p_labels"] = labels;
    // One call carries the whole list, so the number of requests does not grow with count.
    QCoro::Task<nlohmann::json> call =
        dataSource->client().rpc(QStringLiteral("create_restaurant_tables_bulk"), params);
    const nlohmann::json reply = co_await std::move(call);
    // Iterating a JSON object would visit its values as if they were rows, so anything other than
    // a list is refused first. An empty list passes and gives an empty result.
    if (!reply.is_array())
        throw ZFormatException(QStringLiteral("ZQRCodeRepository.createBulkTables: the answer is not a list"));
    QList<TableModel> created;
    created.reserve(qsizetype(reply.size()));
    for (const nlohmann::json &row : reply)
        created.append(TableModel::fromJson(row));
    logger->d(QStringLiteral("ZQRCodeRepository.createBulkTables: ") + QString::number(created.size()));
    co_return created;
}

// Changes the label alone; the returned model is built from the row as stored, not from the
// arguments.
QCoro::Task<TableModel> ZQRCodeRepository::updateTableLabel(const QString &tableId, const QString &label) const
{
    return _updateTableLabel(_dataSource, _logger, tableId, label);
}

QCoro::Task<TableModel> ZQRCodeRepository::_updateTableLabel(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                             std::shared_ptr<QuenlarLogger> logger, QString tableId,
                                                             QString label)
{
    logger->d(QStringLiteral("ZQRCodeRepository.updateTableLabel: id=") + tableId + QStringLiteral(" label=") + label);
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    values["label"] = label.toStdString();
    ZPostgrestQueryBuilder query = dataSource->client().from(kTable);
    // The eq() filter limits the update to one table; without it the new label would apply to
    // every row the request may change. select() makes the changed row come back.
    query.update(values).eq(QStringLiteral("id"), tableId).select();
    QCoro::Task<nlohmann::json> request = query.single();
    const nlohmann::json stored = co_await std::move(request);
    TableModel updated = TableModel::fromJson(stored);
    logger->d(QStringLiteral("ZQRCodeRepository.updateTableLabel: done"));
    co_return updated;
}

// Completes without a value once the request has finished.
QCoro::Task<void> ZQRCodeRepository::deleteTable(const QString &tableId) const
{
    return _deleteTable(_dataSource, _logger, tableId);
}

QCoro::Task<void> ZQRCodeRepository::_deleteTable(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                  std::shared_ptr<QuenlarLogger> logger, QString tableId)
{
    logger->d(QStringLiteral("ZQRCodeRepository.deleteTable: id=") + tableId);
    ZPostgrestQueryBuilder query = dataSource->client().from(kTable);
    // The id filter is what confines the deletion to a single table, so it must stay on this
    // query.
    query.delete_().eq(QStringLiteral("id"), tableId);
    QCoro::Task<ZPostgrestResponse> request = query.execute();
    // The response is awaited but not examined, so the caller is not told how many rows were
    // removed.
    co_await std::move(request);
    logger->d(QStringLiteral("ZQRCodeRepository.deleteTable: done"));
}

// Like getTables(), returns the readable rows together with the number skipped.
QCoro::Task<ZRowList<ZQrCodeDesignRecord>> ZQRCodeRepository::getQrDesigns(const QString &restaurantId) const
{
    return _getQrDesigns(_dataSource, _logger, restaurantId);
}

QCoro::Task<ZRowList<ZQrCodeDesignRecord>>
ZQRCodeRepository::_getQrDesigns(std::shared_ptr<ZSupabaseDataSource> dataSource, std::shared_ptr<QuenlarLogger> logger,
                                 QString restaurantId)
{
    logger->d(QStringLiteral("ZQRCodeRepository.getQrDesigns: restaurantId=") + restaurantId);
    ZPostgrestQueryBuilder query = dataSource->client().from(kDesignTable);
    // Default designs come first, since true sorts after false and the order is descending.
    // nullsLast matters here because PostgreSQL otherwise puts nulls first in a descending sort.
    // Within each group the oldest design leads, and the id settles ties.
    query.select()
        .eq(QStringLiteral("restaurant_id"), restaurantId)
        .order(QStringLiteral("is_default"), ZSortDirection::descending, ZNullsPlacement::nullsLast)
        .order(QStringLiteral("created_at"), ZSortDirection::ascending, ZNullsPlacement::nullsLast)
        .order(QStringLiteral("id"));
    QCoro::Task<ZRowList<ZQrCodeDesignRecord>> request = ZPagedRead::readList<ZQrCodeDesignRecord>(
        std::move(query), QStringLiteral("ZQRCodeRepository.getQrDesigns"),
        [](const nlohmann::json &row) { return ZQrCodeDesignRecord::fromJson(row); });
    ZRowList<ZQrCodeDesignRecord> records = co_await std::move(request);
    logger->d(QStringLiteral("ZQRCodeRepository.getQrDesigns: ") + QString::number(records.rows.size()));
    if (records.skipped > 0)
        logger->w(QStringLiteral("ZQRCodeRepository.getQrDesigns: skipped=") + QString::number(records.skipped));
    co_return records;
}

// Stores a design, new or existing, as the restaurant's default and returns the record the
// database answers with.
QCoro::Task<ZQrCodeDesignRecord> ZQRCodeRepository::upsertQrDesign(const ZQrCodeDesign &design,
                                                                   const QString &restaurantId) const
{
    return _upsertQrDesign(_dataSource, _logger, design, restaurantId);
}

QCoro::Task<ZQrCodeDesignRecord> ZQRCodeRepository::_upsertQrDesign(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                                    std::shared_ptr<QuenlarLogger> logger,
                                                                    ZQrCodeDesign design, QString restaurantId)
{
    // Name, id and design data are all taken from the normalized copy, so the stored name and JSON
    // cannot disagree with each other. The caller's design stays unchanged.
    const ZQrCodeDesign normalized = design.normalizedForRendering();
    logger->d(QStringLiteral("ZQRCodeRepository.upsertQrDesign: restaurantId=") + restaurantId
              + QStringLiteral(" name=") + normalized.name() + QStringLiteral(" isDefault=true"));
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["p_restaurant_id"] = restaurantId.toStdString();
    // A design without an id sends JSON null. The explicit ordered_json gives both branches a
    // common type; with a bare std::string, the nullptr branch would be converted to a string
    // instead.
    params["p_design_id"] = normalized.id() ? nlohmann::ordered_json(normalized.id()->toStdString()) : nullptr;
    params["p_name"] = normalized.name().toStdString();
    params["p_design"] = normalized.toJson(false);
    // Fixed to true, so a design cannot be saved as non-default through this method.
    params["p_is_default"] = true;
    params["p_reuse_default_when_missing"] = false;
    QCoro::Task<nlohmann::json> call = dataSource->client().rpc(QStringLiteral("upsert_restaurant_qr_design"), params);
    const nlohmann::json reply = co_await std::move(call);
    // Exactly one row: the object itself, or a list of one.
    const nlohmann::json *row = &reply;
    // Unwraps a list of one. An empty list or a list of two leaves row pointing at the list
    // itself, which the object check below then rejects, as it does a null reply. The pointer
    // refers into reply, which lives until the coroutine ends.
    if (reply.is_array() && reply.size() == 1)
        row = &reply.at(0);
    if (!row->is_object())
        throw ZFormatException(QStringLiteral("ZQRCodeRepository.upsertQrDesign: expected exactly one row"));
    ZQrCodeDesignRecord stored = ZQrCodeDesignRecord::fromJson(*row);
    logger->d(QStringLiteral("ZQRCodeRepository.upsertQrDesign: id=") + stored.id());
    co_return stored;
}

// Takes the restaurant as well as the design, because the database function receives both ids.
QCoro::Task<void> ZQRCodeRepository::deleteQrDesign(const QString &designId, const QString &restaurantId) const
{
    return _deleteQrDesign(_dataSource, _logger, designId, restaurantId);
}

QCoro::Task<void> ZQRCodeRepository::_deleteQrDesign(std::shared_ptr<ZSupabaseDataSource> dataSource,
                                                     std::shared_ptr<QuenlarLogger> logger, QString designId,
                                                     QString restaurantId)
{
    logger->d(QStringLiteral("ZQRCodeRepository.deleteQrDesign: restaurantId=") + restaurantId + QStringLiteral(" id=")
              + designId);
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["p_restaurant_id"] = restaurantId.toStdString();
    params["p_design_id"] = designId.toStdString();
    QCoro::Task<nlohmann::json> call = dataSource->client().rpc(QStringLiteral("delete_restaurant_qr_design"), params);
    // Awaited so that the task ends only after the call has; the JSON answer is dropped.
    co_await std::move(call);
    logger->d(QStringLiteral("ZQRCodeRepository.deleteQrDesign: done"));
}
